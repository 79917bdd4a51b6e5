/*
 * Maps symbol kind codes to their library names, sorts kinds into input and output ports, and
 * turns the core's error codes into message text. SymbolKindToLibName finds a kind in the sorted
 * table by binary search. ShowSchematicError records the code in the shared schematic state,
 * builds the text through SchematicErrorMessage with that state's error subject, and uses
 * IsSchematicWarning to choose a warning box or an error box.
 */
#include "schematic/symbol_kinds.h"

#include "schematic/messages.h"
#include "schematic/tables.h"

#include <algorithm>

// Entries must stay in strictly increasing Kind order, because SymbolKindToLibName finds them by
// binary search; an entry out of order can make a kind that is present read as "?". The array size
// comes from SymbolKindEntryCount, so adding a kind also means raising that count.
const SymbolKindEntry SymbolKindTable[SymbolKindEntryCount] = {
    {0, "vss"},
    {1, "vdd"},
    {49, "light"},
    {59, "button"},
    {60, "pad"},
    {62, "padout"},
    {68, "pwl"},
    {69, "clock"},
    {70, "sinus"},
    {72, "rfi"},
    {81, "display"},
    {82, "io"},
    {85, "kbd"},
    {86, "kbdSigned"},
    {88, "7seg"},
    {89, "digit"},
    {101, "inv"},
    {111, "buf"},
    {121, "notif1"},
    {143, "mux"},
    {202, "nand2"},
    {203, "nand3"},
    {204, "nand4"},
    {302, "nor2"},
    {303, "nor3"},
    {304, "nor4"},
    {402, "and2"},
    {403, "and3"},
    {502, "or2"},
    {503, "or3"},
    {602, "xor2"},
    {603, "xor3"},
    {612, "xnor2"},
    {702, "pip"},
    {710, "matrix"},
    {723, "lut"},
    {730, "fuse"},
    {732, "onoff"},
    {850, "latch"},
    {860, "dreg"},
    {890, "tgate"},
    {900, "capa"},
    {901, "nmos"},
    {902, "pmos"},
    {904, "diode"},
    {907, "chf"},
    {908, "rhf"},
    {909, "lhf"},
    {911, "nmos4"},
    {912, "pmos4"},
    {915, "coupler"},
    {920, "res"},
    {921, "res90"},
    {922, "load"},
    {930, "self"},
    {932, "tline"},
    {935, "arrow"},
    {937, "darrow"},
    {938, "probe"},
    {939, "probez"},
    {942, "rlc"},
    {947, "box"},
    {950, "aop"},
    {960, "isource"},
    {965, "vsource"},
    {967, "vcvs"},
    {968, "vcis"},
    {970, "mutual"},
    {972, "belement"},
    {981, "ic"},
    {985, "info"},
    {992, "aline"},
    {993, "aprobev"},
    {995, "avsource"},
    {1008, "SPort"},
    {1009, "TDR"},
    {1010, "DigOscillo"},
    {1011, "EyeDiag"},
    {1012, "probeI"},
    {1013, "probeVDiff"},
    {1014, "nmosA"},
    {1015, "pmosA"},
    {1016, "Interco"},
    {1017, "npn"},
    {1018, "pnp"},
    {1019, "BufferOut"},
    {1020, "BufferIn"},
    {1021, "BufferDiffOut"},
    {1022, "BufferDiffIn"},
    {1023, "ProbeVCM"},
    {1024, "ProbeVratio"},
    {1025, "ProbeICM"},
    {1026, "ProbeIDM"},
    {1030, "LossyInterco"},
    {1031, "Switch"},
};

std::string SymbolKindToLibName(SymbolKindType kind) {
    const SymbolKindEntry* end = SymbolKindTable + SymbolKindEntryCount;
    // lower_bound returns the first entry whose Kind is not below the key. For 900 that is {900,
    // "capa"}; for 61 it is {62, "padout"}, whose Kind differs, so 61 gives "?".
    const SymbolKindEntry* it = std::lower_bound(
        SymbolKindTable, end, kind, [](const SymbolKindEntry& e, SymbolKindType k) { return e.Kind < k; });
    if (it != end && it->Kind == kind) return it->LibName;
    return "?";
}

bool IsInputSymbolKind(SymbolKindType kind) {
    switch (kind) {
    // Code 85 is also in IsOutputSymbolKind's list, so the keyboard kind is both an input and an
    // output port.
    case 59: case 61: case 68: case 72: case 82: case 85: return true;
    default: return false;
    }
}

bool IsOutputSymbolKind(SymbolKindType kind) {
    switch (kind) {
    case 49: case 60: case 62: case 81: case 85: case 86: case 88: case 89: return true;
    default: return false;
    }
}

bool IsSchematicWarning(SchematicErrorCode code) {
    // These five codes are shown with WarningBox; every other code, unknown ones included, goes to
    // ErrorBox.
    return code == ecNothingInArea || code == ecNothingHere || code == ecCriticalPath || code == ecIbisNotFound ||
           code == ecSimFileNotFound;
}

std::string SchematicErrorMessage(SchematicErrorCode code, const std::string& subject) {
    const std::string tooMany = "Too many ";
    // Messages that use quoted show a subject R1 as "R1"; the others append the subject bare.
    const std::string quoted = "\"" + subject + "\"";
    switch (code) {
    case ecTooManyPins: return tooMany + "pins.";
    case ecTooManyLines: return tooMany + "lines.";
    case ecTooManySymbols: return tooMany + "symbols.";
    case ecTooManyNodes: return tooMany + "nodes.";
    case ecTooManyDelay: return tooMany + "delay. Please decrease the timing unit in simulation option.";
    case ecReadError: return "Read error of " + subject;
    case ecWriteError: return "Write error in " + subject;
    case ecFormatError: return "Format error in " + subject;
    case ecDuplicateSpiceName: return "SPICE syntax : two symbols have the same name " + quoted;
    case ecNothingInArea: return "Nothing included in this area.";
    case ecNothingHere: return "Neither symbole nor node in this place.";
    case ecSymbolTooNear: return "Symbol too near.";
    case ecLineFloating: return "Line floating detected.";
    case ecFoundryFile: return "Cannot open the foundry file";
    case ecRealValue: return "Error decoding the real value " + quoted;
    case ecDuplicateIOName: return "The same name " + quoted + " is used more than once in i/o";
    case ecModuleNameUsed: return "The module name " + quoted + " is already used in the design. Save failed.";
    case ecCriticalPath: return "Critical path needs input and output symbols to run properly";
    case ecIbisNotFound: return "The ibis file " + quoted + " not found.";
    case ecSimFileNotFound: return "Simulation file " + quoted + " not found.";
    // Names the symbol file that could not be read (the caller puts it in the subject).
    case ecSymbolReadError: return "Symbol read error of " + subject;
    case ecTooManyConnectors: return tooMany + "connectors.";
    case ecBmpTooLarge: return "The BMP image is larger than " + subject + " limit.";
    case ecDebug: return "Debug";
    // Any code without a case lands here, among them ecNone and ecTooManyTexts.
    default: return "Unknown error";
    }
}

// Delegates with an empty addition, so the message is shown as built.
void ShowSchematicError(SchematicErrorCode code) { ShowSchematicError(code, std::string()); }

void ShowSchematicError(SchematicErrorCode code, const std::string& addition) {
    SchematicState& s = Sch();
    // LastErrorCode is set for every code, warnings included.
    s.LastErrorCode = code;
    // The subject comes from the state, not from an argument. The addition is appended with no
    // separator, so any space or line break must begin the addition itself.
    const std::string text = SchematicErrorMessage(code, s.ErrorSubject) + addition;
    if (IsSchematicWarning(code))
        WarningBox(text);
    else
        ErrorBox(text);
}
