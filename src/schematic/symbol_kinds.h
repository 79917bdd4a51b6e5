#pragma once
// The two shared vocabularies of the schematic core: the numeric symbol kinds
// (the "MODEL" code of a symbol file, which also names its library file) and the
// coded messages of the core.
#include <cstdint>
#include <string>

using SymbolKindType = std::int32_t;

// Kinds that have a library symbol (the file is SymbolLibDir/<library name>.SYM).
constexpr SymbolKindType skGround = 0;  // ground (node 0)
constexpr SymbolKindType skSupply = 1;  // supply
constexpr SymbolKindType skLight = 49;  // digital light
constexpr SymbolKindType skButton = 59;  // push button
constexpr SymbolKindType skPad = 60;  // input pad
constexpr SymbolKindType skPadOut = 62;  // output pad
constexpr SymbolKindType skPwl = 68;  // piecewise-linear source
constexpr SymbolKindType skClock = 69;  // clock
constexpr SymbolKindType skSine = 70;  // sine source
constexpr SymbolKindType skRfi = 72;  // RFI injection source
constexpr SymbolKindType skDisplay = 81;  // digital display
constexpr SymbolKindType skIO = 82;  // sub-circuit input/output connector
constexpr SymbolKindType skKeyboard = 85;  // digital keyboard
constexpr SymbolKindType skKeyboardSigned = 86;  // signed digital keyboard
constexpr SymbolKindType skSevenSegment = 88;  // 7-segment display
constexpr SymbolKindType skDigit = 89;  // digit display
constexpr SymbolKindType skInverter = 101;  // CMOS inverter
constexpr SymbolKindType skBuffer = 111;  // buffer gate
constexpr SymbolKindType skNotif1 = 121;  // tri-state inverter
constexpr SymbolKindType skMux = 143;  // multiplexer
constexpr SymbolKindType skNand2 = 202;  // 2-input NAND
constexpr SymbolKindType skNand3 = 203;  // 3-input NAND
constexpr SymbolKindType skNand4 = 204;  // 4-input NAND
constexpr SymbolKindType skNor2 = 302;  // 2-input NOR
constexpr SymbolKindType skNor3 = 303;  // 3-input NOR
constexpr SymbolKindType skNor4 = 304;  // 4-input NOR
constexpr SymbolKindType skAnd2 = 402;  // 2-input AND
constexpr SymbolKindType skAnd3 = 403;  // 3-input AND
constexpr SymbolKindType skOr2 = 502;  // 2-input OR
constexpr SymbolKindType skOr3 = 503;  // 3-input OR
constexpr SymbolKindType skXor2 = 602;  // 2-input XOR
constexpr SymbolKindType skXor3 = 603;  // 3-input XOR
constexpr SymbolKindType skXnor2 = 612;  // 2-input XNOR
constexpr SymbolKindType skPip = 702;  // pip
constexpr SymbolKindType skMatrix = 710;  // matrix
constexpr SymbolKindType skLut = 723;  // look-up table
constexpr SymbolKindType skFuse = 730;  // fuse
constexpr SymbolKindType skOnOff = 732;  // on/off switch
constexpr SymbolKindType skLatch = 850;  // latch
constexpr SymbolKindType skDReg = 860;  // D register
constexpr SymbolKindType skTGate = 890;  // transmission gate
constexpr SymbolKindType skCapacitor = 900;  // capacitor
constexpr SymbolKindType skNmos = 901;  // n-channel MOS
constexpr SymbolKindType skPmos = 902;  // p-channel MOS
constexpr SymbolKindType skDiode = 904;  // diode
constexpr SymbolKindType skCapacitorHF = 907;  // HF capacitor model
constexpr SymbolKindType skResistorHF = 908;  // HF resistor model
constexpr SymbolKindType skInductorHF = 909;  // HF inductor model
constexpr SymbolKindType skNmos4 = 911;  // 4-terminal n-channel MOS
constexpr SymbolKindType skPmos4 = 912;  // 4-terminal p-channel MOS
constexpr SymbolKindType skCoupler = 915;  // bidirectional coupler
constexpr SymbolKindType skResistor = 920;  // resistor
constexpr SymbolKindType skResistor90 = 921;  // resistor drawn at 90 degrees
constexpr SymbolKindType skLoad = 922;  // load
constexpr SymbolKindType skInductor = 930;  // inductor
constexpr SymbolKindType skTLine = 932;  // transmission line
constexpr SymbolKindType skNodeArrow = 935;  // node label: labels of the same name share a node
constexpr SymbolKindType skNodeArrowDouble = 937;  // double node arrow
constexpr SymbolKindType skVoltageProbe = 938;  // voltage probe
constexpr SymbolKindType skImpedanceProbe = 939;  // impedance probe
constexpr SymbolKindType skRlc = 942;  // RLC line section
constexpr SymbolKindType skBox = 947;  // box (drawing frame)
constexpr SymbolKindType skOpAmp = 950;  // operational amplifier
constexpr SymbolKindType skCurrentSource = 960;  // current source
constexpr SymbolKindType skVoltageSource = 965;  // voltage source
constexpr SymbolKindType skVcvs = 967;  // voltage-controlled voltage source
constexpr SymbolKindType skVcis = 968;  // voltage-controlled current source
constexpr SymbolKindType skMutual = 970;  // mutual coupling
constexpr SymbolKindType skBElement = 972;  // behavioural source
constexpr SymbolKindType skInitialConditions = 981;  // initial conditions
constexpr SymbolKindType skInfo = 985;  // information text
constexpr SymbolKindType skALine = 992;  // aline
constexpr SymbolKindType skAProbeV = 993;  // aprobev
constexpr SymbolKindType skAVSource = 995;  // avsource
constexpr SymbolKindType skSParamPort = 1008;  // S-parameter port probe
constexpr SymbolKindType skTdr = 1009;  // TDR generator
constexpr SymbolKindType skDigitalOscillo = 1010;  // digital oscilloscope
constexpr SymbolKindType skEyeDiagram = 1011;  // eye-diagram probe
constexpr SymbolKindType skCurrentProbe = 1012;  // current probe
constexpr SymbolKindType skDiffVoltageProbe = 1013;  // differential voltage probe
constexpr SymbolKindType skNmosAlpha = 1014;  // alpha-power-law n-channel MOS
constexpr SymbolKindType skPmosAlpha = 1015;  // alpha-power-law p-channel MOS
constexpr SymbolKindType skInterco = 1016;  // radiated interconnect
constexpr SymbolKindType skNpn = 1017;  // NPN bipolar transistor
constexpr SymbolKindType skPnp = 1018;  // PNP bipolar transistor
constexpr SymbolKindType skBufferOut = 1019;  // output buffer
constexpr SymbolKindType skBufferIn = 1020;  // input buffer
constexpr SymbolKindType skBufferDiffOut = 1021;  // differential output buffer
constexpr SymbolKindType skBufferDiffIn = 1022;  // differential input buffer
constexpr SymbolKindType skCommonModeVoltageProbe = 1023;  // common-mode voltage probe
constexpr SymbolKindType skVoltageRatioProbe = 1024;  // voltage ratio probe
constexpr SymbolKindType skCommonModeCurrentProbe = 1025;  // common-mode current probe
constexpr SymbolKindType skDiffModeCurrentProbe = 1026;  // differential-mode current probe
constexpr SymbolKindType skLossyInterco = 1030;  // lossy interconnect
constexpr SymbolKindType skSwitch = 1031;  // voltage-controlled switch

// Kinds without a library symbol.
constexpr SymbolKindType skMultiplier = 982;         // made by the netlist writers
constexpr SymbolKindType skUserSubcircuit = 3000;    // user symbol holding a sub-circuit

struct SymbolKindEntry {
    SymbolKindType Kind;
    const char* LibName;
};
// The kinds with a library symbol, in increasing code order.
constexpr int SymbolKindEntryCount = 95;
extern const SymbolKindEntry SymbolKindTable[SymbolKindEntryCount];

// The library name of a kind; "?" for a code without a library symbol.
std::string SymbolKindToLibName(SymbolKindType kind);
// Input ports: 59, 61, 68, 72, 82, 85. Output ports: 49, 60, 62, 81, 85, 86, 88, 89.
bool IsInputSymbolKind(SymbolKindType kind);
bool IsOutputSymbolKind(SymbolKindType kind);

using SchematicErrorCode = std::int32_t;
constexpr SchematicErrorCode ecNone = 0;
constexpr SchematicErrorCode ecTooManyPins = 1;
constexpr SchematicErrorCode ecTooManyLines = 2;
constexpr SchematicErrorCode ecTooManySymbols = 3;
constexpr SchematicErrorCode ecTooManyNodes = 4;
constexpr SchematicErrorCode ecTooManyDelay = 5;
constexpr SchematicErrorCode ecReadError = 6;
constexpr SchematicErrorCode ecWriteError = 7;  // also a full figure-line table
constexpr SchematicErrorCode ecFormatError = 8;
constexpr SchematicErrorCode ecDuplicateSpiceName = 9;
constexpr SchematicErrorCode ecNothingInArea = 10;
constexpr SchematicErrorCode ecNothingHere = 11;
constexpr SchematicErrorCode ecSymbolTooNear = 12;
constexpr SchematicErrorCode ecLineFloating = 13;
constexpr SchematicErrorCode ecFoundryFile = 14;
constexpr SchematicErrorCode ecRealValue = 15;
constexpr SchematicErrorCode ecDuplicateIOName = 16;
constexpr SchematicErrorCode ecModuleNameUsed = 17;
constexpr SchematicErrorCode ecCriticalPath = 18;
constexpr SchematicErrorCode ecIbisNotFound = 20;
constexpr SchematicErrorCode ecSimFileNotFound = 22;
constexpr SchematicErrorCode ecSymbolReadError = 23;
constexpr SchematicErrorCode ecTooManyConnectors = 24;
constexpr SchematicErrorCode ecBmpTooLarge = 25;
constexpr SchematicErrorCode ecTooManyTexts = 54;  // has no message of its own
constexpr SchematicErrorCode ecDebug = 99;

// The message of a code with `subject` in place of the error subject, and
// whether it is shown as a warning (else as an error).
std::string SchematicErrorMessage(SchematicErrorCode code, const std::string& subject);
bool IsSchematicWarning(SchematicErrorCode code);
// Stores the code in LastErrorCode and shows its message (subject: Sch().ErrorSubject)
// in ErrorBox or WarningBox.
void ShowSchematicError(SchematicErrorCode code);
// The same with a text added after the message (what else it names).
void ShowSchematicError(SchematicErrorCode code, const std::string& addition);
