// End loads of a line: the impedance of each kind of lumped network, series and
// parallel combinations, the reflection coefficient against the line and the
// impedance matrix of a two-conductor Pi network.
#include "interconnect/lines/rlcg_line.h"

#include <cmath>
#include <iterator>

namespace {

// Stored as long double and cast to double once per evaluation, so w = 2πf; for example, 1 MHz
// gives w ≈ 6.283e6 rad/s.
constexpr long double kTwoPi = 6.283185307179586477L;

// Capacitor impedance is −j/(wC): 1 nF at w = 1e6 gives −1000j ohm. A zero C or w makes the
// imaginary part infinite, which the finiteness check in EvaluateLoad then rejects.
complexe CapaZ(double C, double w) { return MakeComplex(0, -1.0 / (w * C)); }
// Inductor impedance is jwL. A zero w or L gives an exact zero here, which only becomes a failure
// once a parallel combination inverts it.
complexe InducZ(double L, double w) { return MakeComplex(0, w * L); }

// Both parts must be finite. NaN also fails, since isfinite is false for it.
bool IsFinite(complexe z) { return std::isfinite(z.Re) && std::isfinite(z.Im); }

}  // namespace

// A load number other than 1 or 2 changes no load and clears the status. A valid number leaves the
// status as it was, so an earlier failure is still returned.
bool rlcgLine::SetLoadType(int LoadNb, ElectricLoadType LoadType) {
    if (LoadNb == 1)
        Load1.LoadType = LoadType;
    else if (LoadNb == 2)
        Load2.LoadType = LoadType;
    else
        StatusrlcgLine = false;
    return StatusrlcgLine;
}

complexe rlcgLine::Put2LoadsInSeries(complexe ZL1, complexe ZL2) { return ComplexAdd(ZL1, ZL2); }

// Combines through the admittance sum, 1/(1/Z1 + 1/Z2): two 100 ohm loads give 0.01 + 0.01 = 0.02,
// inverted to 50 ohm. A zero branch divides by zero here, and EvaluateLoad's check turns that into
// a failure.
complexe rlcgLine::Put2LoadsInParallel(complexe ZL1, complexe ZL2) {
    return ComplexInv(ComplexAdd(ComplexInv(ZL1), ComplexInv(ZL2)));
}

namespace {

// Result of the side-effect-free evaluation. Only LoadImpedance turns it into changes of the
// line's status and message.
enum class LoadResult { Good, UnknownKind, DivisionByZero };

// Zre and Zim are read only for Zconstant. The series kinds use the _s element values, and
// parallel branches use the _p values. On any failure z is reset to 0, so callers never receive a
// non-finite impedance.
LoadResult EvaluateLoad(const LineLoadType& myLoad, double Freq, double Zre, double Zim, complexe& z) {
    const double w = static_cast<double>(kTwoPi * Freq);
    // The static members are taken as plain function pointers so the nested combinations below
    // stay short.
    const auto par = rlcgLine::Put2LoadsInParallel;
    const auto ser = rlcgLine::Put2LoadsInSeries;
    const complexe Rs = MakeComplex(myLoad.Res_s, 0);
    const complexe Rp = MakeComplex(myLoad.Res_p, 0);
    switch (myLoad.LoadType) {
    case Zconstant: z = MakeComplex(Zre, Zim); break;
    case res: z = Rs; break;
    case induc: z = InducZ(myLoad.Induc_s, w); break;
    case capa: z = CapaZ(myLoad.Capa_s, w); break;
    // Written directly as R − j/(wC): R = 50, C = 1 nF and w = 1e6 give 50 − 1000j.
    case RC_ser: z = MakeComplex(myLoad.Res_s, -1.0 / (w * myLoad.Capa_s)); break;
    case RC_par: z = par(Rp, CapaZ(myLoad.Capa_p, w)); break;
    case RL_ser: z = MakeComplex(myLoad.Res_s, w * myLoad.Induc_s); break;
    case RL_par: z = par(Rp, InducZ(myLoad.Induc_p, w)); break;
    case LC_ser: z = ser(InducZ(myLoad.Induc_s, w), CapaZ(myLoad.Capa_s, w)); break;
    case LC_par: z = par(InducZ(myLoad.Induc_p, w), CapaZ(myLoad.Capa_p, w)); break;
    case RLC_ser: z = ser(ser(InducZ(myLoad.Induc_s, w), CapaZ(myLoad.Capa_s, w)), Rs); break;
    case RLC_par: z = par(par(InducZ(myLoad.Induc_p, w), CapaZ(myLoad.Capa_p, w)), Rp); break;
    // An R-L series branch placed in parallel with a capacitor.
    case RL_ser_C_par: z = par(MakeComplex(myLoad.Res_s, w * myLoad.Induc_s), CapaZ(myLoad.Capa_p, w)); break;
    case RL_ser_RC_par:
        z = par(MakeComplex(myLoad.Res_s, w * myLoad.Induc_s), par(Rp, CapaZ(myLoad.Capa_p, w)));
        break;
    // Kinds outside the switch give zero and UnknownKind, which the caller turns into a cleared
    // status without a message.
    default: z = MakeComplex(0, 0); return LoadResult::UnknownKind;
    }
    // A zero capacitance, inductance or frequency, or a zero or resonant branch
    // of a parallel combination, divides by zero somewhere above.
    if (!IsFinite(z)) {
        z = MakeComplex(0, 0);
        return LoadResult::DivisionByZero;
    }
    return LoadResult::Good;
}

}  // namespace

// Evaluates a load into z; on failure sets the status (and the message of a
// division by zero) and gives false.
bool rlcgLine::LoadImpedance(const LineLoadType& myLoad, double Freq, double Zre, double Zim, complexe& z) {
    // Maps each outcome to the line's state. The return after the switch is reached only for a
    // value outside the enum.
    switch (EvaluateLoad(myLoad, Freq, Zre, Zim, z)) {
    case LoadResult::Good: return true;
    case LoadResult::UnknownKind: StatusrlcgLine = false; return false;
    case LoadResult::DivisionByZero: SetFailure(LoadDivisionByZeroMessage); return false;
    }
    return false;
}

// The success flag is dropped. On failure the returned z is 0 and only StatusrlcgLine records the
// failure, so callers must check it.
complexe rlcgLine::ComputeLoadImpedance(const LineLoadType& myLoad, double Freq, double Zre, double Zim) {
    complexe z;
    LoadImpedance(myLoad, Freq, Zre, Zim, z);
    return z;
}

// Γ = (ZL − Z0)/(ZL + Z0) against the real Zc_se, using the stored Impedance, so it must follow a
// computed impedance. For example, ZL = 100 and Z0 = 50 give 50/150 = 1/3, and a matched load
// gives 0.
complexe rlcgLine::ComputeReflCoefLoad(const LineLoadType& myLoad) const {
    const complexe Z0 = MakeComplex(Zc_se, 0);
    return ComplexDiv(ComplexSub(myLoad.Impedance, Z0), ComplexAdd(myLoad.Impedance, Z0));
}

bool rlcgLine::ComputeLoadOneWireImpedance(int LoadNb, double Freq, double Zre, double Zim) {
    // Any other load number does nothing, and the current status is returned.
    LineLoadType* load = LoadNb == 1 ? &Load1 : LoadNb == 2 ? &Load2 : nullptr;
    if (load) {
        // An impedance that cannot be computed leaves the load as it was
        // (the failure is in the status and the message).
        complexe z;
        if (LoadImpedance(*load, Freq, Zre, Zim, z)) {
            load->Impedance = z;
            load->Refl = ComputeReflCoefLoad(*load);
        }
    }
    return StatusrlcgLine;
}

// Looks up by the kind's numeric value, so the table must follow the enum's order. Values at or
// past its 14 entries give an empty string.
std::string rlcgLine::ReturnNameLoad(ElectricLoadType LoadType) {
    static const char* const names[] = {"Zconst", "res",   "induc",  "capa",   "RCser",     "RCpar",     "RLser",
                                        "RLpar",  "LCser", "LCpar", "RLCser", "RLCpar", "RLserCpar", "RLserRCpar"};
    const int kind = static_cast<int>(LoadType);
    return kind < static_cast<int>(std::size(names)) ? names[kind] : std::string();
}

bool rlcgLine::SetLoadMTL(int NumLoad, int indRow, int indCol, const std::string& MyParam, double MyVal) {
    LineLoadMatrix* mtl = NumLoad == 1 ? &Load1MTL : NumLoad == 2 ? &Load2MTL : nullptr;
    // Maps each parameter name to the LineLoadType member it sets, so one lookup serves all six
    // element values.
    static constexpr std::pair<const char*, double LineLoadType::*> fields[] = {
        {"Res_s", &LineLoadType::Res_s}, {"Capa_s", &LineLoadType::Capa_s}, {"Induc_s", &LineLoadType::Induc_s},
        {"Res_p", &LineLoadType::Res_p}, {"Capa_p", &LineLoadType::Capa_p}, {"Induc_p", &LineLoadType::Induc_p},
    };
    if (!mtl) return StatusrlcgLine;
    for (const auto& [key, field] : fields)
        if (MyParam == key) {
            // Valid_Parameter_Value decides the status, and the value is stored only if the status
            // stays true. A name that matches no entry writes nothing.
            Valid_Parameter_Value(MyParam, MyVal);
            if (StatusrlcgLine) (*mtl)(indRow, indCol).*field = MyVal;
            break;
        }
    return StatusrlcgLine;
}

bool rlcgLine::ComputeLoadMTLImpedance(int NumLoad, double Freq, double Zre, double Zim) {
    LineLoadMatrix* mtl = NumLoad == 1 ? &Load1MTL : NumLoad == 2 ? &Load2MTL : nullptr;
    if (!mtl) return StatusrlcgLine;
    LineMatrixComplex Z;
    bool good = true;
    // LoadImpedance is called before `&& good`, so every element is evaluated even after a
    // failure, and good ends false if any element failed.
    for (int i = 1; i <= NbCond; ++i)
        for (int j = 1; j <= NbCond; ++j) good = LoadImpedance((*mtl)(i, j), Freq, Zre, Zim, Z(i, j)) && good;
    // After a failed element, no stored impedance is changed.
    if (!good) return false;
    if (NbCond < 2) {
        // One conductor: its element connects it to the reference on its own.
        (*mtl)(1, 1).Impedance = Z(1, 1);
        return StatusrlcgLine;
    }
    // Za and Zb tie each conductor to the reference and Zm ties them together; (2,1) is evaluated
    // but unused. With D = Za + Zb + Zm, z11 = Za(Zb + Zm)/D, z22 = Zb(Za + Zm)/D and z12 =
    // ZaZb/D. For example, all three at 30 give D = 90, z11 = 1800/90 = 20 and z12 = 900/90 = 10.
    const complexe Za = Z(1, 1), Zb = Z(2, 2), Zm = Z(1, 2);
    const complexe D = ComplexAdd(Zm, ComplexAdd(Za, Zb));
    const complexe z11 = ComplexDiv(ComplexMul(ComplexAdd(Zb, Zm), Za), D);
    const complexe z22 = ComplexDiv(ComplexMul(ComplexAdd(Za, Zm), Zb), D);
    const complexe z12 = ComplexDiv(ComplexMul(Za, Zb), D);
    // A D that sums to zero leaves every stored impedance unchanged.
    if (!IsFinite(z11) || !IsFinite(z22) || !IsFinite(z12)) {
        SetFailure(LoadDivisionByZeroMessage);
        return false;
    }
    (*mtl)(1, 1).Impedance = z11;
    (*mtl)(2, 2).Impedance = z22;
    (*mtl)(1, 2).Impedance = z12;
    (*mtl)(2, 1).Impedance = z12;
    return StatusrlcgLine;
}
