#pragma once
// The transmission-line model object: one line cross-section of one of fifteen
// kinds, its geometry, materials, frequency, length and end loads, and the
// per-unit-length and total R, L, C, G, impedances and propagation its models
// compute. Inputs and outputs are reached by short text keys so that windows
// can list, sweep and plot any of them without knowing the fields.
//
// Everything is SI: metres, S/m, Hz, ohms, henries, farads, siemens, per metre.
// Failures are reported through a status latch and a message, not exceptions:
// the status stays false after a failure until EraseErrorMessage.
#include "util/complex_math.h"
#include "util/fixed_matrix.h"

#include <cstdint>
#include <string>

enum LineName : std::uint8_t {
    Microstrip = 0,
    WireAboveGnd = 1,
    CenteredStripline = 2,
    BurriedMicrostrip = 3,
    EdgeCoupledMicrostrip = 4,
    CoplanarStrip = 5,
    EdgeCoupledStrip = 6,
    Via = 7,
    CoplanarWaveguide = 8,
    CoplanarWaveguideGnd = 9,
    NparallelMicrostrip = 10,
    Coaxial = 11,
    Bifilar = 12,
    BifilarGnd = 13,
    ShieldedPair = 14,
};

enum ParamSweepMethod : std::uint8_t { Linear = 0, Logarithmic = 1 };

// Lumped networks of a line end, built from a series R, L, C and a parallel R, L, C.
enum ElectricLoadType : std::uint8_t {
    Zconstant = 0,
    res = 1,
    induc = 2,
    capa = 3,
    RC_ser = 4,
    RC_par = 5,
    RL_ser = 6,
    RL_par = 7,
    LC_ser = 8,
    LC_par = 9,
    RLC_ser = 10,
    RLC_par = 11,
    RL_ser_C_par = 12,
    RL_ser_RC_par = 13,
};

struct LineLoadType {
    complexe Impedance;  // at the last computed frequency (ohms)
    complexe Refl;       // against the line's Zc_se at that moment
    double Zc;           // reference impedance of the load; no operation reads it
    ElectricLoadType LoadType;
    double Res_s, Capa_s, Induc_s;
    double Res_p, Capa_p, Induc_p;
};

struct AnalyseParamPoint {
    double x;
    double y;
};

using LineMatrixReal = FixedMatrix<double, 8, false>;
using LineMatrixComplex = FixedMatrix<complexe, 8, false>;
using LineLoadMatrix = FixedMatrix<LineLoadType, 8, false>;

// The message of a model that computes nothing (the edge-coupled stripline).
inline constexpr const char* ModelNotAvailableMessage = "model not available";
// The message of a load whose impedance divides by zero (a capacitance, an
// inductance or a frequency of 0, a resonant parallel branch).
inline constexpr const char* LoadDivisionByZeroMessage =
    "The impedance of the load cannot be computed: it divides by zero (a capacitance, an inductance or the "
    "frequency is zero, or a parallel branch is resonant).";

// False for kinds whose model computes nothing: sweeps and exports refuse them.
bool LineModelAvailable(LineName kind);

class rlcgLine {
public:
    rlcgLine();  // CreateRLCGLine: runs InitRLCGLine

    // ---- inputs ----
    LineName LineType = Microstrip;
    double Width = 0, Thick = 0, Height = 0, Length = 0, Spacing = 0, Diameter = 0, Gap = 0;
    double Burried = 0, BurriedHeight = 0;
    int NbCond = 1;
    double ViaRadius = 0, ViaHeight = 0, ViaPlatingThick = 0, AntipadRad = 0, PlaneThick = 0;
    double DielecCoatingDiam = 0, InnerDiam = 0, OuterDiam = 0, InsulatorDiam = 0;
    bool GndPlane = false;
    double epsrDielec = 0, Cond = 0, LossTan = 0, Freq = 0;
    double Xstart = 0, Ystart = 0, Zstart = 0, Xstop = 0, Ystop = 0, Zstop = 0;

    // ---- outputs ----
    double L11PUL = 0, L12PUL = 0, C11PUL = 0, C12PUL = 0, R11DCPUL = 0, R11ACPUL = 0, GPUL = 0;
    double L11Tot = 0, L12Tot = 0, C11Tot = 0, C12tot = 0, R11DCTot = 0, R11ACTot = 0, GTot = 0;
    LineMatrixReal InducPUL, CapaPUL, ResDCPUL, ResACPUL, CondPUL;
    LineMatrixReal InducTot, CapaTot, ResDCTot, ResACTot, CondTot;
    double Coef_K = 0, SkinDepth = 0, eps_eff = 0;
    LineMatrixComplex Zcarac;
    double Zc_se = 0, Zdiff = 0, Zcommon = 0, Zodd = 0, Zeven = 0;
    LineMatrixComplex Zmodal;
    LineMatrixReal Vp, Vpmodal, Tp, Tpmodal, TpPUL, TpmodalPUL;
    complexe Gamma_se{}, Gamma_diff{}, Gamma_common{}, Gamma_odd{}, Gamma_even{};
    LineMatrixComplex Gamma_modal;
    double LossdBPUL = 0, LossdBTot = 0, FreqLambdaSur4 = 0, LongLambdaSur10 = 0;

    // ---- state, lists and settings ----
    bool StatusrlcgLine = true;
    std::string MessageError;
    std::string ListParamIn[41], ListParamInUnit[41], ListParamOut[41], ListParamOutUnit[41];  // [1..40]
    int NbParamIn = 0, NbParamOut = 0;
    int ParamInChosen = 0, ParamOutChosen = 0;
    ParamSweepMethod ParamSweepType = Linear;
    double ParamInSweep_min = 0, ParamInSweep_max = 0;
    int ParamInSweep_Nb = 0;
    AnalyseParamPoint ResuAnalyseParam[101]{};  // [1..100]
    bool IncludeConductorLossModel = false, IncludeDielecLossModel = false, AllowScan = false;
    LineLoadType Load1{}, Load2{};
    LineLoadMatrix Load1MTL, Load2MTL;

    // ---- parameter interface ----
    void InitRLCGLine();
    bool SetParamIn(const std::string& MyParam, double MyVal);
    double GetParamIn(const std::string& MyParam);
    bool SetGndPlane(bool Plane);
    void ReinitAllParamIn();
    void ReinitAllParamOut();
    double GetParamOut(const std::string& MyParam);
    complexe GetParamComplexOut(const std::string& MyParam);
    double GetParamMatRealOut(const std::string& MyParam, int indRow, int indCol);
    complexe GetParamMatComplexOut(const std::string& MyParam, int indRow, int indCol);
    bool ExtractRLCGParam(LineName MyLineType);
    std::string ReturnNameLine() const;
    std::string ReadErrorMessage() const { return MessageError; }
    void EraseErrorMessage();
    void Valid_Parameter_Value(const std::string& MyParam, double MyVal);
    int ReturnNbParamIn(LineName) const { return NbParamIn; }
    int ReturnNbParamOut(LineName) const { return NbParamOut; }
    double ReturnSweepParamMin() const { return ParamInSweep_min; }
    double ReturnSweepParamMax() const { return ParamInSweep_max; }
    int ReturnSweepParamNbPts() const { return ParamInSweep_Nb; }
    void SetSweepParamMin(double MyVal) { ParamInSweep_min = MyVal; }
    void SetSweepParamMax(double MyVal) { ParamInSweep_max = MyVal; }
    void SetSweepParamNbPts(int MyVal) { ParamInSweep_Nb = MyVal; }
    void SetSweepParamLinear() { ParamSweepType = Linear; }
    void SetSweepParamLog() { ParamSweepType = Logarithmic; }
    void SetParamInChosen(int MyIndex) { ParamInChosen = MyIndex; }
    void SetParamOutChosen(int MyIndex) { ParamOutChosen = MyIndex; }
    void FillListParamIn(LineName MyLineType);
    void FillListParamOut(LineName MyLineType);
    void CopyParamGeoElecToClone(rlcgLine& MyLineClone) const;

    // ---- end loads (line_loads.cpp) ----
    bool SetLoadType(int LoadNb, ElectricLoadType LoadType);
    static complexe Put2LoadsInSeries(complexe ZL1, complexe ZL2);
    static complexe Put2LoadsInParallel(complexe ZL1, complexe ZL2);
    // Gives (0, 0) and sets the status false when the kind is unknown, and
    // also the message LoadDivisionByZeroMessage when the impedance divides by
    // zero (never an infinite or undefined value).
    complexe ComputeLoadImpedance(const LineLoadType& myLoad, double Freq, double Zre, double Zim);
    complexe ComputeReflCoefLoad(const LineLoadType& myLoad) const;
    // A load whose impedance cannot be computed keeps its Impedance and Refl.
    bool ComputeLoadOneWireImpedance(int LoadNb, double Freq, double Zre, double Zim);
    static std::string ReturnNameLoad(ElectricLoadType LoadType);
    bool SetLoadMTL(int NumLoad, int indRow, int indCol, const std::string& MyParam, double MyVal);
    bool ComputeLoadMTLImpedance(int NumLoad, double Freq, double Zre, double Zim);

    // ---- line models; each clears every output before it computes; the wire
    // and cable models refuse a cross-section that cannot exist ----
    bool ComputeMicrostrip();
    bool ComputeBurriedMicrostrip();
    bool ComputeCenteredStripline();
    bool ComputeCoplanarStrip();
    bool ComputeCoplanarWaveguide();
    bool ComputeCoplanarWaveguideGnd();
    bool ComputeWireAboveGnd();
    bool ComputeCoaxial();
    bool ComputeBifilar();
    bool ComputeVia();
    bool ComputeEdgeCoupledMicrostrip_KirschingJansen();
    bool ComputeEdgeCoupledMicrostrip_Hammerstad();
    bool ComputeBifilarGnd();
    bool ComputeShieldedPair();
    bool ComputeNparallelMicrostrip();
    // Computes nothing: reports "model not available" (status false) and leaves
    // the outputs cleared.
    bool ComputeEdgeCoupledStrip();

    // AC resistance per metre of a W x T strip carrying current on both faces.
    static double ComputeRACRect(double W, double T, double Puls, double Conduc);
    // Effective permittivity of a wire pair in a dielectric coating: (epsr + 1) / 2.
    static double DielectricCoating(double epsr);

private:
    void SetFailure(const std::string& message);
    // False, with the reason as the message, when the wire or cable cross-section
    // of `kind` cannot exist (CableGeometryFault).
    bool GeometryExists(LineName kind);
    bool LoadImpedance(const LineLoadType& myLoad, double Freq, double Zre, double Zim, complexe& z);
    void SetUnknownParameter(const std::string& key);
    // Steps shared by the single-line models: from Z0, the permittivity that
    // sets the velocity (ev), the one that sets the wavelengths (el), and the
    // DC and AC resistances per metre.
    void SingleLineCompletion(double Z0, double ev, double el, double Rdc, double Rac);
    double SkinDepthAtFreq() const;
    // Zc_se, Zcarac[1, 1], Zmodal[1, 1], and the velocity of permittivity ev.
    void SetImpedanceAndVelocity(double Z0, double ev);
    // L11PUL, C11PUL and their totals; with `arrays` also the [1, 1] entries.
    void SetSelfInductanceCapacitance(double L, double C, bool arrays);
    // TpPUL, TpmodalPUL, Tp, Tpmodal [1, 1] from L11PUL and C11PUL.
    void SetSingleDelays();
    // Gamma_se and Gamma_modal[1, 1] from R11ACPUL, L11PUL, C11PUL and G.
    void SetSinglePropagation(double G);
    // R11DCPUL, R11ACPUL, their totals and the diagonal entries 1..count.
    void SetResistancesOnDiagonals(double Rdc, double Rac, int count);
    // Wire of circular section, diameter d: DC and AC resistance per metre;
    // writes SkinDepth first.
    void WireResistances(double d, double& Rdc, double& Rac);
    // Attenuation of a wire line in dB per metre, with its log term Lg and
    // geometric factor Gc; writes LossdBPUL and LossdBTot.
    void WireLineAttenuation(double d, double Lg, double Gc);
    void WavelengthOutputs(double el);
    // Odd/even completion of the coupled microstrip models.
    void CoupledCompletion(double Zo, double Ze, double eo, double ee);
    // The 2 x 2 symmetric [[self, mutual], [mutual, self]] into a PUL and a total array.
    void SetPair(LineMatrixReal& pul, LineMatrixReal& tot, double self, double mutual);
    // Self and mutual L and C of a pair: scalars, totals and 2 x 2 arrays.
    void SetCoupledLC(double L11, double L12, double C11, double C12);
    // Zodd, Zeven, Zmodal diagonal, Zdiff = 2 Zodd, Zcommon = Zeven / 2.
    void SetModalImpedances(double Zo, double Ze);
    // Gamma_modal [1, 1] and [2, 2] from R11ACPUL, GPUL and the modes' L and C.
    void SetModalPropagation(double Lodd, double Codd, double Leven, double Ceven);
    // Rdc, SkinDepth, Rac of a rectangular strip, into the scalars and the
    // diagonal entries 1..count of the resistance arrays.
    void StripResistances(int count);
    // DC and AC resistance per metre of the W x T strip.
    void StripRdcRac(double& Rdc, double& Rac) const;
    void WireResistancesOnDiagonals(double d, int count);
    // GPUL from CapaPUL[1, 1] with the diagonal entries 1..count.
    void ConductanceFromCapa(int count);
    void ModalTimesFromVelocities(int count);
    void TimesFromInductanceCapacitance(int count);
};
