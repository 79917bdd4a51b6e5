/*
 * Holds one line's inputs and outputs under text keys. Constant tables pair each key with a member
 * pointer, so set, get and validation share one list. SetParamIn runs Valid_Parameter_Value and
 * writes only while StatusrlcgLine is still true. The Get functions read through the tables.
 * ExtractRLCGParam dispatches by kind to a Compute routine that first zeroes all outputs.
 * FillListParamIn and FillListParamOut fill the 1-based key and unit lists and the default sweep
 * range of a kind. Failures set StatusrlcgLine false with a message, which stays until
 * EraseErrorMessage or InitRLCGLine.
 */
#include "interconnect/lines/rlcg_line.h"

#include "util/eng_number.h"

#include <cmath>
#include <iterator>

namespace {

// Length-like input keys: the field and the message of a negative value.
struct RealInputKey {
    // The two keys differ only for the buried height, set as "HB" and read as "BH"; getting "HB"
    // or setting "BH" is an unknown key.
    const char* setKey;
    const char* getKey;
    // A pointer to member lets one entry serve both writing and reading of the same field. The
    // table also holds epsr, Cond, LossTan and F.
    double rlcgLine::* field;
};

constexpr RealInputKey kRealInputs[] = {
    {"W", "W", &rlcgLine::Width},
    {"T", "T", &rlcgLine::Thick},
    {"H", "H", &rlcgLine::Height},
    {"HB", "BH", &rlcgLine::BurriedHeight},
    {"B", "B", &rlcgLine::Burried},
    {"Leng", "Leng", &rlcgLine::Length},
    {"S", "S", &rlcgLine::Spacing},
    {"Diam", "Diam", &rlcgLine::Diameter},
    {"G", "G", &rlcgLine::Gap},
    {"ViaR", "ViaR", &rlcgLine::ViaRadius},
    {"ViaH", "ViaH", &rlcgLine::ViaHeight},
    {"ViaPltT", "ViaPltT", &rlcgLine::ViaPlatingThick},
    {"AntiR", "AntiR", &rlcgLine::AntipadRad},
    {"PlnT", "PlnT", &rlcgLine::PlaneThick},
    {"CoatDiam", "CoatDiam", &rlcgLine::DielecCoatingDiam},
    {"InDiam", "InDiam", &rlcgLine::InnerDiam},
    {"OutDiam", "OutDiam", &rlcgLine::OuterDiam},
    {"InsuDiam", "InsuDiam", &rlcgLine::InsulatorDiam},
    {"epsr", "epsr", &rlcgLine::epsrDielec},
    {"Cond", "Cond", &rlcgLine::Cond},
    {"LossTan", "LossTan", &rlcgLine::LossTan},
    {"F", "F", &rlcgLine::Freq},
};

// The element fields of a load, by key without the end digit.
struct LoadFieldKey {
    // The key has no end digit. Validation accepts the bare key and the keys ending in 1 or 2, but
    // SetParamIn and GetParamIn act only on the digit forms, 1 for Load1 and 2 for Load2.
    const char* key;
    double LineLoadType::* field;
    const char* message;
};

constexpr LoadFieldKey kLoadFields[] = {
    {"Res_s", &LineLoadType::Res_s, "The series resistance of the load must be greater than zero."},
    {"Capa_s", &LineLoadType::Capa_s, "The series capacitance of the load must be greater than zero."},
    {"Induc_s", &LineLoadType::Induc_s, "The series inductance of the load must be greater than zero."},
    {"Res_p", &LineLoadType::Res_p, "The parallel resistance of the load must be greater than zero."},
    {"Capa_p", &LineLoadType::Capa_p, "The parallel capacitance of the load must be greater than zero."},
    {"Induc_p", &LineLoadType::Induc_p, "The parallel inductance of the load must be greater than zero."},
};

// Checks whose only rule is "value < 0 is refused", in the order of validation.
struct NonNegativeCheck {
    const char* key;
    const char* message;
};

// These are checked before N and the other keys, and only a negative value is refused, so zero
// passes.
constexpr NonNegativeCheck kLengthChecks[] = {
    {"W", "The width (W) of the line must be greater than zero."},
    {"T", "The thickness (T) of the conductor must be greater than zero."},
    {"H", "The height (H) of the line must be greater than zero."},
    {"HB", "The burried height (B) of the line must be greater than zero."},
    {"B", "The burried deepness (B) of the line must be greater than zero."},
    {"Leng", "The length (Leng) of the line must be greater than zero."},
    {"S", "The spacing (S) between the line must be greater than zero."},
    {"Diam", "The Diameter (Diam) of the conductor must be greater than zero."},
    {"G", "The gap (G) between the line and the ref. plane must be greater than zero."},
};

constexpr NonNegativeCheck kViaAndCableChecks[] = {
    {"ViaR", "The radius of the via (ViaR) must be greater than zero."},
    {"ViaH", "The length of the via (ViaH) must be greater than zero."},
    {"ViaPltT", "The thickness of the via plating (ViaPltH) must be greater than zero."},
    {"AntiR", "The radius of the via antipad (AntiR) must be greater than zero."},
    {"PlnT", "The thickness of the plane (PlnT) must be greater than zero."},
    {"CoatDiam", "The diameter of the dielectric coating (CoatDiam) must be greater than zero."},
    {"InDiam", "The diameter of the inner conductor (InDiam) must be greater than zero."},
    {"OutDiam", "The diameter of the outer conductor (OutDiam) must be greater than zero."},
    {"InsuDiam", "The diameter of the insulator (InsuDiam) must be greater than zero."},
};

struct ScalarOutputKey {
    const char* key;
    double rlcgLine::* field;
};

// Key "C12Tot" reads member C12tot. GetParamOut passes every value through Finite.
constexpr ScalarOutputKey kScalarOutputs[] = {
    {"L11PUL", &rlcgLine::L11PUL},       {"L11Tot", &rlcgLine::L11Tot},     {"L12PUL", &rlcgLine::L12PUL},
    {"L12Tot", &rlcgLine::L12Tot},       {"C11PUL", &rlcgLine::C11PUL},     {"C11Tot", &rlcgLine::C11Tot},
    {"C12PUL", &rlcgLine::C12PUL},       {"C12Tot", &rlcgLine::C12tot},     {"R11DCPUL", &rlcgLine::R11DCPUL},
    {"R11DCTot", &rlcgLine::R11DCTot},   {"R11ACPUL", &rlcgLine::R11ACPUL}, {"R11ACTot", &rlcgLine::R11ACTot},
    {"GPUL", &rlcgLine::GPUL},           {"GTot", &rlcgLine::GTot},         {"K", &rlcgLine::Coef_K},
    {"Skin", &rlcgLine::SkinDepth},      {"e_eff", &rlcgLine::eps_eff},     {"Zc", &rlcgLine::Zc_se},
    {"Zdm", &rlcgLine::Zdiff},           {"Zcm", &rlcgLine::Zcommon},       {"Zodd", &rlcgLine::Zodd},
    {"Zeven", &rlcgLine::Zeven},         {"Loss_PUL", &rlcgLine::LossdBPUL}, {"Loss_Tot", &rlcgLine::LossdBTot},
    {"F_lamb4", &rlcgLine::FreqLambdaSur4}, {"L_lamb10", &rlcgLine::LongLambdaSur10},
};

struct MatrixOutputKey {
    const char* key;
    LineMatrixReal rlcgLine::* field;
};

// Keys that read entry [1, 1] through GetParamOut and the whole array through
// GetParamMatRealOut.
constexpr MatrixOutputKey kTimingOutputs[] = {
    {"Vp", &rlcgLine::Vp}, {"Vp_mod", &rlcgLine::Vpmodal}, {"Tp", &rlcgLine::Tp},
    {"Tp_mod", &rlcgLine::Tpmodal}, {"Tp_PUL", &rlcgLine::TpPUL}, {"Tp_mod_PUL", &rlcgLine::TpmodalPUL},
};

// These keys are known only to GetParamMatRealOut; GetParamOut reports them as unknown.
constexpr MatrixOutputKey kMatrixOutputs[] = {
    {"L_PUL", &rlcgLine::InducPUL}, {"C_PUL", &rlcgLine::CapaPUL}, {"Rdc_PUL", &rlcgLine::ResDCPUL},
    {"Rac_PUL", &rlcgLine::ResACPUL}, {"G_PUL", &rlcgLine::CondPUL}, {"L_tot", &rlcgLine::InducTot},
    {"C_tot", &rlcgLine::CapaTot}, {"Rdc_tot", &rlcgLine::ResDCTot}, {"Rac_tot", &rlcgLine::ResACTot},
    {"G_tot", &rlcgLine::CondTot},
};

struct ComplexOutputKey {
    const char* key;
    complexe rlcgLine::* field;
};

constexpr ComplexOutputKey kComplexOutputs[] = {
    {"Gamma", &rlcgLine::Gamma_se}, {"Gamma_dm", &rlcgLine::Gamma_diff}, {"Gamma_cm", &rlcgLine::Gamma_common},
    {"Gamma_odd", &rlcgLine::Gamma_odd}, {"Gamma_even", &rlcgLine::Gamma_even},
};

struct ComplexMatrixOutputKey {
    const char* key;
    LineMatrixComplex rlcgLine::* field;
};

constexpr ComplexMatrixOutputKey kComplexMatrixOutputs[] = {
    {"Zc_mat", &rlcgLine::Zcarac}, {"Zmod", &rlcgLine::Zmodal},
};

// A linear search returning the first entry whose key matches, or nullptr. It serves any table
// whose entries have a `key` member.
template <typename Table>
auto FindKey(const Table& table, const std::string& key) -> decltype(&table[0]) {
    for (const auto& entry : table)
        if (key == entry.key) return &entry;
    return nullptr;
}

// NaN and both infinities become +1e18, so -inf is also reported as 1e18.
double Finite(double x) { return std::isfinite(x) ? x : 1e18; }

// Parameter lists per kind.
struct ParamListEntry {
    const char* key;
    const char* unit;
};

using ParamList = std::initializer_list<ParamListEntry>;

// The order here is the order of ListParamIn, so it fixes the index by which a sweep names its
// parameter.
const ParamList kStripIn = {{"W", "m"}, {"T", "m"}, {"H", "m"}, {"epsr", ""}, {"Cond", "S/m"}, {"LossTan", ""},
                            {"F", "Hz"}};
const ParamList kWireIn = {{"Diam", "m"}, {"H", "m"}, {"epsr", ""}, {"Cond", "S/m"}, {"LossTan", ""}, {"F", "Hz"}};
const ParamList kBurriedIn = {{"W", "m"},    {"T", "m"},     {"H", "m"},       {"B", "m"},
                              {"epsr", ""}, {"Cond", "S/m"}, {"LossTan", ""}, {"F", "Hz"}};
const ParamList kSpacedIn = {{"W", "m"},    {"T", "m"},     {"H", "m"},       {"S", "m"},
                             {"epsr", ""}, {"Cond", "S/m"}, {"LossTan", ""}, {"F", "Hz"}};
const ParamList kViaIn = {{"ViaR", "m"}, {"ViaH", "m"},    {"ViaPltT", "m"}, {"AntiR", "m"}, {"PlnT", "m"},
                          {"epsr", ""},  {"Cond", "S/m"}, {"LossTan", ""},  {"F", "Hz"}};
const ParamList kCoplanarIn = {{"W", "m"},    {"T", "m"},     {"H", "m"},       {"G", "m"},
                               {"epsr", ""}, {"Cond", "S/m"}, {"LossTan", ""}, {"F", "Hz"}};
const ParamList kCoaxIn = {{"InDiam", "m"}, {"InsuDiam", "m"}, {"OutDiam", "m"}, {"epsr", ""},
                           {"Cond", "S/m"}, {"LossTan", ""},   {"F", "Hz"}};
const ParamList kBifilarIn = {{"Diam", "m"}, {"S", "m"}, {"epsr", ""}, {"Cond", "S/m"}, {"LossTan", ""}, {"F", "Hz"}};
const ParamList kBifilarGndIn = {{"Diam", "m"},     {"H", "m"},     {"S", "m"}, {"epsr", ""},
                                 {"Cond", "S/m"}, {"LossTan", ""}, {"F", "Hz"}};
const ParamList kShieldedIn = {{"Diam", "m"}, {"S", "m"},       {"InsuDiam", "m"}, {"OutDiam", "m"},
                               {"epsr", ""},  {"Cond", "S/m"}, {"LossTan", ""},   {"F", "Hz"}};

const ParamList kSingleOut = {{"Zc", "ohms"},        {"Vp", "m/s"},          {"Tp_PUL", "s/m"},
                              {"L11PUL", "H/m"},     {"C11PUL", "F/m"},      {"R11DCPUL", "ohms/m"},
                              {"R11ACPUL", "ohms/m"}, {"Skin", "m"}};
const ParamList kCoupledOut = {{"Zc", "ohms"},     {"Zdm", "ohms"},   {"Zcm", "ohms"},     {"Vp", "m/s"},
                               {"Tp_PUL", "s/m"},  {"L11PUL", "H/m"}, {"L12PUL", "H/m"},   {"K", ""},
                               {"C11PUL", "F/m"},  {"C12PUL", "F/m"}, {"R11DCPUL", "ohms/m"},
                               {"R11ACPUL", "ohms/m"}, {"Skin", "m"}};
const ParamListEntry kLossOut = {"Loss_PUL", "dB/m"};

// count is raised before each write, so a list started at 0 fills from index 1. A second call
// appends after the first, as the loss entry does.
void FillList(std::string* keys, std::string* units, int& count, const ParamList& list) {
    for (const auto& entry : list) {
        ++count;
        keys[count] = entry.key;
        units[count] = entry.unit;
    }
}

// All 8×8 entries are cleared, whatever NbCond is.
void ZeroMatrix(LineMatrixReal& m) {
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 8; ++j) m(i, j) = 0;
}

void ZeroMatrix(LineMatrixComplex& m) {
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 8; ++j) m(i, j) = MakeComplex(0, 0);
}

}  // namespace

// This compares enumerator order: every kind up to ShieldedPair has a model except
// EdgeCoupledStrip.
bool LineModelAvailable(LineName kind) { return kind <= ShieldedPair && kind != EdgeCoupledStrip; }

rlcgLine::rlcgLine() { InitRLCGLine(); }

void rlcgLine::InitRLCGLine() {
    ReinitAllParamIn();
    ReinitAllParamOut();
    // A reinit also clears any earlier failure.
    StatusrlcgLine = true;
    MessageError.clear();
}

// A later failure replaces the earlier message, so only the most recent one is kept.
void rlcgLine::SetFailure(const std::string& message) {
    StatusrlcgLine = false;
    MessageError = message;
}

void rlcgLine::SetUnknownParameter(const std::string& key) { SetFailure("The parameter " + key + " is unknown."); }

void rlcgLine::EraseErrorMessage() {
    MessageError.clear();
    StatusrlcgLine = true;
}

void rlcgLine::ReinitAllParamIn() {
    LineType = Microstrip;
    Width = 1e-3;
    Thick = 35e-6;
    Height = 150e-6;
    Length = 1e-3;
    Spacing = 1e-3;
    Diameter = 100e-6;
    Gap = 150e-6;
    GndPlane = false;
    epsrDielec = 4.5;
    Cond = 5.8e7;
    LossTan = 0.01;
    Freq = 1e8;
    NbCond = 1;
    ViaRadius = 100e-6;
    ViaHeight = 200e-6;
    ViaPlatingThick = 30e-6;
    AntipadRad = 2e-3;
    PlaneThick = 35e-6;
    DielecCoatingDiam = 4e-3;
    InnerDiam = 0.5e-3;
    OuterDiam = 2e-3;
    InsulatorDiam = 1.8e-3;
    Xstart = 0.01;
    Ystart = 0.02;
    // The default course starts at the strip's height and runs along x for exactly Length.
    Zstart = Height;
    Xstop = Xstart + Length;
    Ystop = Ystart;
    Zstop = Zstart;
    NbParamIn = 0;
    NbParamOut = 0;
    IncludeConductorLossModel = false;
    IncludeDielecLossModel = false;
    AllowScan = false;
    for (LineLoadType* load : {&Load1, &Load2}) {
        load->LoadType = res;
        load->Res_s = 50;
        load->Zc = 50;
    }
    ComputeLoadOneWireImpedance(1, 1e6, 0, 0);
    ComputeLoadOneWireImpedance(2, 1e6, 0, 0);
    // All 64 entries of both load matrices get the same resistive 50 Ω default.
    for (LineLoadMatrix* mtl : {&Load1MTL, &Load2MTL})
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 8; ++j) {
                LineLoadType& load = (*mtl)(i, j);
                load.LoadType = res;
                load.Res_s = 50;
                load.Zc = 50;
            }
}

// Each Compute routine starts here, so outputs a kind does not set read 0 rather than values left
// by an earlier kind.
void rlcgLine::ReinitAllParamOut() {
    for (LineMatrixReal* m : {&InducPUL, &CapaPUL, &ResDCPUL, &ResACPUL, &CondPUL, &InducTot, &CapaTot, &ResDCTot,
                              &ResACTot, &CondTot, &Vp, &Vpmodal, &Tp, &Tpmodal, &TpPUL, &TpmodalPUL})
        ZeroMatrix(*m);
    for (LineMatrixComplex* m : {&Zcarac, &Zmodal, &Gamma_modal}) ZeroMatrix(*m);
    for (double* x : {&L11PUL, &L12PUL, &C11PUL, &C12PUL, &R11DCPUL, &R11ACPUL, &GPUL, &L11Tot, &L12Tot, &C11Tot,
                      &C12tot, &R11DCTot, &R11ACTot, &GTot, &Coef_K, &SkinDepth, &eps_eff, &Zc_se, &Zdiff,
                      &Zcommon, &Zodd, &Zeven, &LossdBPUL, &LossdBTot, &FreqLambdaSur4, &LongLambdaSur10})
        *x = 0;
    for (complexe* z : {&Gamma_se, &Gamma_diff, &Gamma_common, &Gamma_odd, &Gamma_even}) *z = MakeComplex(0, 0);
}

// Nothing is returned; a refusal goes through SetFailure. Each key is matched once, and the first
// table or test that names it decides.
void rlcgLine::Valid_Parameter_Value(const std::string& MyParam, double MyVal) {
    for (const auto& check : kLengthChecks)
        if (MyParam == check.key) {
            if (MyVal < 0) SetFailure(check.message);
            return;
        }
    if (MyParam == "N") {
        // The value passes only if its FloatToStrDot text is made of digits alone. A '.' or '-' in
        // that text fails, so 2.5 and -1 are refused as non-integers.
        if (!IsAllDigits(FloatToStrDot(MyVal)))
            SetFailure("The number (N) of conductors must be an integer.");
        else if (MyVal < 1 || MyVal > 8)
            SetFailure("The number (N) of conductors must be defined between 1 and 8.");
        return;
    }
    for (const auto& check : kViaAndCableChecks)
        if (MyParam == check.key) {
            if (MyVal < 0) SetFailure(check.message);
            return;
        }
    if (MyParam == "epsr") {
        if (MyVal < 1) SetFailure("The electric permittivity (epsr) must be greater or equal than 1.");
        return;
    }
    if (MyParam == "Cond") {
        if (MyVal < 0) SetFailure("The electric conductivity must be greater than zero.");
        return;
    }
    if (MyParam == "LossTan") {
        // Both ends are accepted, so 0 and 1 pass.
        if (MyVal < 0 || MyVal > 1) SetFailure("The loss tangent (LossTan) must be defined between 0 and 1.");
        return;
    }
    if (MyParam == "F") {
        if (MyVal < 0) SetFailure("The frequency (Freq) must be greater than zero.");
        return;
    }
    for (const auto& load : kLoadFields) {
        const std::string base = load.key;
        if (MyParam == base || MyParam == base + "1" || MyParam == base + "2") {
            if (MyVal < 0) SetFailure(load.message);
            return;
        }
    }
    // Any key not matched above, including output keys, is refused here, so SetParamIn returns
    // false for it.
    SetUnknownParameter(MyParam);
}

bool rlcgLine::SetParamIn(const std::string& MyParam, double MyVal) {
    Valid_Parameter_Value(MyParam, MyVal);
    // The flag may also be false from an earlier failure not yet erased; then every set returns
    // false and writes nothing.
    if (!StatusrlcgLine) return false;
    if (MyParam == "N") {
        // The cast is exact here, because validation has already required an integer from 1 to 8.
        NbCond = static_cast<int>(MyVal);
        return true;
    }
    for (const auto& in : kRealInputs)
        if (MyParam == in.setKey) {
            this->*in.field = MyVal;
            return true;
        }
    // Both lines are checked without returning, since at most one suffix can match.
    for (const auto& load : kLoadFields) {
        const std::string base = load.key;
        if (MyParam == base + "1") Load1.*load.field = MyVal;
        if (MyParam == base + "2") Load2.*load.field = MyVal;
    }
    return StatusrlcgLine;
}

// Reading "N" gives NbCond as a double.
double rlcgLine::GetParamIn(const std::string& MyParam) {
    if (MyParam == "N") return NbCond;
    for (const auto& in : kRealInputs)
        if (MyParam == in.getKey) return this->*in.field;
    for (const auto& load : kLoadFields) {
        const std::string base = load.key;
        if (MyParam == base + "1") return Load1.*load.field;
        if (MyParam == base + "2") return Load2.*load.field;
    }
    // An unknown key returns 0, which looks like a real value; only StatusrlcgLine tells the two
    // apart.
    SetUnknownParameter(MyParam);
    return 0;
}

bool rlcgLine::SetGndPlane(bool Plane) {
    GndPlane = Plane;
    return true;
}

double rlcgLine::GetParamOut(const std::string& MyParam) {
    if (const auto* out = FindKey(kScalarOutputs, MyParam)) return Finite(this->*out->field);
    // Timing keys read entry (1, 1), the only one the single-line routines set.
    if (const auto* out = FindKey(kTimingOutputs, MyParam)) return Finite((this->*out->field)(1, 1));
    SetUnknownParameter(MyParam);
    return 0;
}

complexe rlcgLine::GetParamComplexOut(const std::string& MyParam) {
    if (const auto* out = FindKey(kComplexOutputs, MyParam)) {
        const complexe z = this->*out->field;
        // Real and imaginary parts are replaced separately, so one non-finite part does not alter
        // the other.
        return MakeComplex(Finite(z.Re), Finite(z.Im));
    }
    SetUnknownParameter(MyParam);
    return MakeComplex(0, 0);
}

double rlcgLine::GetParamMatRealOut(const std::string& MyParam, int indRow, int indCol) {
    // Indices are bounded by NbCond, not 8. With NbCond 1, only (1, 1) is accepted.
    if (indRow < 1 || indRow > NbCond || indCol < 1 || indCol > NbCond) {
        SetFailure("The row or column index is not correct");
        return 0;
    }
    // Unlike GetParamOut, matrix values are returned as stored, without Finite.
    if (const auto* out = FindKey(kMatrixOutputs, MyParam)) return (this->*out->field)(indRow, indCol);
    if (const auto* out = FindKey(kTimingOutputs, MyParam)) return (this->*out->field)(indRow, indCol);
    SetUnknownParameter(MyParam);
    return 0;
}

complexe rlcgLine::GetParamMatComplexOut(const std::string& MyParam, int indRow, int indCol) {
    if (indRow < 1 || indRow > NbCond || indCol < 1 || indCol > NbCond) {
        SetFailure("The row or column index is not correct");
        return MakeComplex(0, 0);
    }
    if (const auto* out = FindKey(kComplexMatrixOutputs, MyParam)) return (this->*out->field)(indRow, indCol);
    SetUnknownParameter(MyParam);
    return MakeComplex(0, 0);
}

bool rlcgLine::ExtractRLCGParam(LineName MyLineType) {
    switch (MyLineType) {
    case Microstrip: return ComputeMicrostrip();
    case WireAboveGnd: return ComputeWireAboveGnd();
    case CenteredStripline: return ComputeCenteredStripline();
    case BurriedMicrostrip: return ComputeBurriedMicrostrip();
    case EdgeCoupledMicrostrip: return ComputeEdgeCoupledMicrostrip_KirschingJansen();
    case CoplanarStrip: return ComputeCoplanarStrip();
    case EdgeCoupledStrip: return ComputeEdgeCoupledStrip();
    case Via: return ComputeVia();
    case CoplanarWaveguide: return ComputeCoplanarWaveguide();
    case CoplanarWaveguideGnd: return ComputeCoplanarWaveguideGnd();
    case NparallelMicrostrip: return ComputeNparallelMicrostrip();
    case Coaxial: return ComputeCoaxial();
    case Bifilar: return ComputeBifilar();
    case BifilarGnd: return ComputeBifilarGnd();
    case ShieldedPair: return ComputeShieldedPair();
    }
    // This is reached only for a value outside the listed kinds.
    return false;
}

std::string rlcgLine::ReturnNameLine() const {
    static const char* const names[] = {"Microstripline",
                                        "Wire Above Gnd",
                                        "Centered Stripline",
                                        "Burried Microstrip line",
                                        "Edge-coupled Microstrip line",
                                        "Coplanar stripline",
                                        "Edge-coupled Stripline",
                                        "Via",
                                        "Coplanar waveguide",
                                        "Coplanar waveguide above Gnd",
                                        "N parallel Microstrip line",
                                        "Coaxial cable",
                                        "Bifilar pair",
                                        "Bifilar pair above Gnd",
                                        "Shielded pair"};
    const int kind = static_cast<int>(LineType);
    // The kind indexes the table directly. A value beyond it gives an empty name.
    return kind < static_cast<int>(std::size(names)) ? names[kind] : std::string();
}

void rlcgLine::FillListParamIn(LineName MyLineType) {
    NbParamIn = 0;
    const ParamList* list = nullptr;
    // The defaults are a 0.1 to 2 mm range; wire kinds use 50 to 500 µm and coax 0.5 to 2 mm. Ten
    // points are set for every kind.
    double lo = 1e-4, hi = 2e-3;
    switch (MyLineType) {
    case Microstrip:
    case CenteredStripline: list = &kStripIn; break;
    case WireAboveGnd: list = &kWireIn; lo = 5e-5; hi = 5e-4; break;
    case BurriedMicrostrip: list = &kBurriedIn; break;
    case EdgeCoupledMicrostrip:
    case CoplanarStrip:
    case EdgeCoupledStrip:
    case NparallelMicrostrip: list = &kSpacedIn; break;
    case Via: list = &kViaIn; break;
    case CoplanarWaveguide:
    case CoplanarWaveguideGnd: list = &kCoplanarIn; break;
    case Coaxial: list = &kCoaxIn; lo = 5e-4; hi = 2e-3; break;
    case Bifilar: list = &kBifilarIn; lo = 5e-5; hi = 5e-4; break;
    case BifilarGnd: list = &kBifilarGndIn; lo = 5e-5; hi = 5e-4; break;
    case ShieldedPair: list = &kShieldedIn; lo = 5e-5; hi = 5e-4; break;
    }
    // With no list, NbParamIn stays 0 and the sweep settings keep their earlier values.
    if (!list) return;
    FillList(ListParamIn, ListParamInUnit, NbParamIn, *list);
    ParamInSweep_min = lo;
    ParamInSweep_max = hi;
    ParamInSweep_Nb = 10;
}

void rlcgLine::FillListParamOut(LineName MyLineType) {
    NbParamOut = 0;
    // Kinds past ShieldedPair leave the output list empty.
    if (MyLineType > ShieldedPair) return;
    const bool coupled = MyLineType == EdgeCoupledMicrostrip || MyLineType == EdgeCoupledStrip ||
                         MyLineType == NparallelMicrostrip || MyLineType == BifilarGnd || MyLineType == ShieldedPair;
    FillList(ListParamOut, ListParamOutUnit, NbParamOut, coupled ? kCoupledOut : kSingleOut);
    // The loss entry is appended after the base list, so for these kinds it is the last key.
    if (MyLineType == Coaxial || MyLineType == Bifilar || MyLineType == BifilarGnd || MyLineType == ShieldedPair)
        FillList(ListParamOut, ListParamOutUnit, NbParamOut, {kLossOut});
}

// Only geometry, conductor count, ground flag and materials are copied. Loads, course coordinates,
// loss-model flags, scan flag, lists and outputs of the clone are left as they were.
void rlcgLine::CopyParamGeoElecToClone(rlcgLine& MyLineClone) const {
    MyLineClone.LineType = LineType;
    MyLineClone.Width = Width;
    MyLineClone.Thick = Thick;
    MyLineClone.Height = Height;
    MyLineClone.Length = Length;
    MyLineClone.Spacing = Spacing;
    MyLineClone.Diameter = Diameter;
    MyLineClone.Gap = Gap;
    MyLineClone.Burried = Burried;
    MyLineClone.BurriedHeight = BurriedHeight;
    MyLineClone.NbCond = NbCond;
    MyLineClone.ViaRadius = ViaRadius;
    MyLineClone.ViaHeight = ViaHeight;
    MyLineClone.ViaPlatingThick = ViaPlatingThick;
    MyLineClone.AntipadRad = AntipadRad;
    MyLineClone.PlaneThick = PlaneThick;
    MyLineClone.DielecCoatingDiam = DielecCoatingDiam;
    MyLineClone.InnerDiam = InnerDiam;
    MyLineClone.OuterDiam = OuterDiam;
    MyLineClone.InsulatorDiam = InsulatorDiam;
    MyLineClone.GndPlane = GndPlane;
    MyLineClone.epsrDielec = epsrDielec;
    MyLineClone.Cond = Cond;
    MyLineClone.LossTan = LossTan;
    MyLineClone.Freq = Freq;
}
