#pragma once
// The passive-component model: one resistor, capacitor, inductor, ferrite bead
// or common-mode choke under study, with its frequency grid, its measured and
// smoothed impedance, the elements of its equivalent circuit, the impedance that
// circuit gives, the figures of merit of a fit, the texts the exports write and
// the log of the last fit. The modelling window owns one; the impedance, the
// analyses, the fits and the exports read and write its fields directly.
//
// Every curve and cell array is a fixed array held in the object and indexed
// from 1, so the computations repeated inside the fits allocate nothing. The
// object is large (about 0.8 MB): create it on the heap (CreatePassive).
#include "passives/model/one_based.h"
#include "util/complex_math.h"
#include "util/points.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

// Points of a curve and cells of each kind.
constexpr int PassiveMaxPoints = 2001;
constexpr int PassiveMaxCells = 5;

enum class ComposantType : std::uint8_t {
    Resistor,
    CeramicCapa,
    AluCapa,
    TantalumCapa,
    FilmCapa,
    Inductor,
    FerriteBead,
    CMC,  // common-mode choke
};
enum class ModeleComposantType : std::uint8_t { SimpleHF, MultiResonant, SimpleHF_ESR, SimpleHF_ur_disp };
enum class FormatESRCells : std::uint8_t { parallel_cells, ladder };

using CourbeZ = OneBased<double, PassiveMaxPoints>;
using CourbeZComplex = OneBased<complexe, PassiveMaxPoints>;
using CellArray = OneBased<double, PassiveMaxCells>;
using CellIndexArray = OneBased<std::int32_t, PassiveMaxCells>;

// The message texts of the checks of the primary values.
namespace passive_messages {
inline constexpr const char* NegativeC0 = "The capacitance cannot be negative !";
inline constexpr const char* NegativeL0 = "The inductance cannot be negative or equal to 0 !";
inline constexpr const char* NegativeR0 = "The series resistance cannot be negative !";
inline constexpr const char* NegativeRp0 = "The parallel resistance cannot be negative !";
inline constexpr const char* NegativeC0DM = "The DM capacitance cannot be negative !";
inline constexpr const char* NegativeL0DM = "The DM inductance cannot be negative or equal to 0 !";
inline constexpr const char* NegativeR0DM = "The DM series resistance cannot be negative !";
inline constexpr const char* NegativeRp0DM = "The DM parallel resistance cannot be negative !";
}  // namespace passive_messages

class Passive {
public:
    explicit Passive(bool DebugActivated);

    // Defaults of every field; DebugMode takes the argument.
    void InitPassive(bool DebugActivated);

    // The log of the last fit: at most 40 lines, later ones dropped.
    void InitDebugResultLine() { NbDebugLines = 0; }
    void AddDebugResultLine(const std::string& myLine) {
        if (NbDebugLines < DebugResultLines.Capacity) DebugResultLines[++NbDebugLines] = myLine;
    }

    void ResetModelDetailsLines();
    // Appends a line; lines after the tenth are dropped and not counted.
    void AddModelDetailsLines(const std::string& myLine);

    // Stores the value in the field the name gives ("C0", "Rp3", "Ferrite_RCL_C2",
    // ...). Only the characters that select the field are tested. A name too
    // short for them, or a cell number that is not a decimal integer from 1 to 5,
    // raises RangeError and stores nothing; a name that selects nothing stores
    // nothing. The value comes first: a call with the name second does not compile.
    void SetParamModel(const std::string& myParam, double myVal);
    template <typename V, typename S>
        requires std::is_arithmetic_v<V> && (!std::is_arithmetic_v<S>)
    void SetParamModel(V, S) = delete;

    std::string GiveDefaultComponentName() const;

    // The grid of NbFreq points (set beforehand; below 2 or above 2001 it becomes
    // 2001) from Fmin to Fmax, linear or logarithmic. False, nothing changed, for
    // a negative bound (a linear grid) or a bound not above 0 (a logarithmic one).
    bool FillFreqVector(double Fmin, double Fmax, bool LinOrLog);
    // Puls from Freq; false when NbFreq is outside 1..2001.
    bool ComputePulsation();
    // The index of the grid point nearest to a frequency (the lower one on a tie).
    int GetIndiceFreq(double myFreq) const;
    // Refreshes the moduli of the measured ("Meas") or simulated ("Simu")
    // impedance; 4 ports also refreshes the differential-mode curves.
    void ComputeZModule(const std::string& SimuOrMeas, int NbPorts);
    // Checks the primary values in a fixed order; the first bad one is repaired,
    // shown in a "Warning" box and gives false. A zero capacitance becomes 1e-18 F
    // and ends the check with true.
    bool VerifyModelParams();

    // The equivalent-circuit impedance over the grid indices indFmin..indFmax
    // (passive_impedance.cpp), then the error terms over the same range.
    bool LaunchCalculModele(int indFmin, int indFmax);
    bool ComputeErrorTerms(int indFmin, int indFmax);
    bool ComputeZsimuResistor(int indFmin, int indFmax);
    bool ComputeZsimuCeramicCapa(int indFmin, int indFmax);
    bool ComputeZsimuAluCapa(int indFmin, int indFmax);
    bool ComputeZsimuInductor(int indFmin, int indFmax);
    bool ComputeZsimuFerrite(int indFmin, int indFmax);
    bool ComputeZsimuCMC(int indFmin, int indFmax);

    // Measured-curve analysis (passive_analysis.cpp). The smoothing always uses
    // a 9-point Savitzky-Golay window, whatever Largeur says.
    bool SmoothMeasResults(int Largeur);
    // A rational fit of order myOrder (numerator and denominator) of the smoothed
    // curve up to indFreqMax, into the Zfit curves; true once the curve is smoothed.
    bool FitPolyOnZsmmoth(int myOrder, int indFreqMax);
    // The first sign change of the smoothed imaginary part within
    // indFmin..indFMax: upwards for capacitors, downwards for the other kinds.
    bool FindPrimaryResonance(int indFmin, int indFMax, bool DM);
    // Up to five secondary resonance and anti-resonance pairs above the primary one.
    bool FindResoAntiRes(bool NoisyCurve);
    bool FindResoAntiResDM(bool NoisyCurve);
    // The mean of myCurve[indMin..indMax]; 0 when indMax < indMin.
    static double MeanValueCurve(const CourbeZ& myCurve, int indMin, int indMax);

    // Fit machinery (passive_extraction.cpp). Tunes the named parameter by
    // multiplicative steps (at most 25 trials, each measured by Erreur_RMS_rel
    // over indmin..indmax) and returns the best value; the parameter keeps the
    // best value with UpdateParam, else the last trial's.
    double OptimizParamDichotomie(const std::string& myParam, double ValInit, int NbPasseMax, int indmin, int indmax,
                                  bool UpdateParam);
    // A primary value read from a flat stretch of the smoothed measurement within
    // an index band; 0 when no stretch is flat.
    double ExtractResistorFromZre(int indRmin, int indRmax, bool UpdateR0, bool Optimize);
    double ExtractCapaFromZimag(int indCmin, int indCmax, bool UpdateC0, bool Optimize);
    double ExtractCapaDMFromZimag(int indCmin, int indCmax, bool UpdateC0, bool Optimize);
    double ExtractInducFromZimag(int indLmin, int indLmax, bool UpdateL0, bool Optimize);
    double ExtractInducDMFromZimag(int indLmin, int indLmax, bool UpdateL0, bool Optimize);

    // Simple high-frequency fits (passive_fits_simple.cpp): the primary elements
    // from the smoothed measurement; true when the fit produced a model.
    bool FitResistorModel_SimpleHF();
    bool FitCeramicCapaModel_SimpleHF();  // ceramic and aluminium capacitors
    bool FitInductorModel_SimpleHF(bool NoisyCurve);  // inductor, ferrite bead, CM winding of a choke
    bool FitDMInductorModel_SimpleHF(bool NoisyCurve);  // DM winding of a choke
    bool FitFerriteModel_SimpleHF();
    bool FitCMCModel_SimpleHF();
    // ESR fits of capacitors (passive_fits_esr.cpp): the simple fit, then loss
    // cells read from the real poles of a rational fit of what it leaves.
    bool FitCeramicCapaModel_SimpleHF_ESR();  // R-L cells of the falling inductance
    bool FitAluCapaModel_SimpleHF_ESR_R_RC();  // R0 and R-C cells of the falling ESR
    bool FitAluCapaModel_SimpleHF_ESR_RC();  // R-C cells only, R0 0
    // Dispersion fits (passive_fits_ferrite.cpp): after the simple inductor fit,
    // the apparent inductance of what R0 and C0 leave is fitted by a strictly
    // proper rational function; a real pole gives an R-L cell, a complex pair an
    // R-C-L cell; then Rp0 is tuned above the resonance.
    bool FitFerriteModel_DispersionModel();
    bool FitCMCModel_DispersionModel();  // the CM circuit as a ferrite bead, then the DM winding
    // Multi-resonant fits (passive_fits_multi.cpp): the simple fit, then up to
    // five secondary cells placed on the secondary resonances and anti-resonances
    // and refined one by one.
    bool FitCeramicCapaModel_MultiResonant();  // ceramic and aluminium capacitors
    bool FitInductorModel_MultiResonant();
    bool FitDMInductorModel_MultiResonant();
    bool FitFerriteModel_MultiResonant();
    bool FitCMCModel_MultiResonant();
    // The cells indCell_min..indCell_max in closed form.
    void Prefit_RLC_SecondaryCell_Capa(int indCell_min, int indCell_max);
    void Prefit_RLC_SecondaryCell_Induc(int indCell_min, int indCell_max);
    void Prefit_RLC_SecondaryCell_Induc_DM(int indCell_min, int indCell_max);
    // The inductance and capacitance of one cell by a Nelder-Mead search over
    // indFmin..indFmax; false, nothing changed, for a cell beyond the model's or
    // an empty band. Rcell0 is not used.
    bool Optimiz_RLC_SecondaryCell_Capa(int indCell, int indFmin, int indFmax, double Rcell0, double Lcell0,
                                        double Ccell0);
    bool Optimiz_RLC_SecondaryCell_Induc(int indCell, int indFmin, int indFmax, double Rcell0, double Lcell0,
                                         double Ccell0, bool DM);
    // Nelder-Mead over two (three) named parameters from X0; returns the best
    // vertex and leaves the model at the last point evaluated. A trial point
    // with a coordinate not above 0 is moved to a millionth of the start's.
    Point2DType Zfit_NelderMead_2params(Point2DType X0, const std::string& Param1, const std::string& Param2,
                                        int indFmin, int indFmax, double kmax, double eps, bool DM);
    Point3DType Zfit_NelderMead_3params(Point3DType X0, const std::string& Param1, const std::string& Param2,
                                        const std::string& Param3, int indFmin, int indFmax, double kmax, double eps);
    // The sum over indFmin..indFmax of the squared relative differences of the
    // smoothed measured and the model moduli, the parameters set to the point.
    double Fonction_Objectif_Zfit_NelderMead_2Params(Point2DType myX, const std::string& Param1,
                                                     const std::string& Param2, int indFmin, int indFmax, bool DM);
    double Fonction_Objectif_Zfit_NelderMead_3Params(Point3DType myX, const std::string& Param1,
                                                     const std::string& Param2, const std::string& Param3,
                                                     int indFmin, int indFmax);

    // The fit of the component kind and model kind (passive_fit_dispatch.cpp);
    // false, nothing changed, for a pair without a fit.
    bool LaunchFitModel();

    // The impedances at one angular frequency, as the computations above store
    // them: the common-mode (or only) circuit and the differential-mode circuit.
    complexe CircuitImpedance(double w) const;
    complexe CircuitImpedanceDM(double w) const;

    std::string Name;
    ComposantType CompoType = ComposantType::Resistor;
    ModeleComposantType ModelCompoType = ModeleComposantType::SimpleHF;
    std::string Port1A, Port1B, Port2A, Port2B;
    OneBased<std::string, 10> ModelDetails;
    int NbLineModelDetails = 0;

    int NbFreq = 0;
    bool FreqLinOrLog = true;
    CourbeZ Freq, Puls;

    bool Meas_loaded = false;
    CourbeZComplex Zmes, Zmes_dm;
    CourbeZ Zmes_abs, Zmes_im, Zmes_dm_abs, Zmes_dm_im;
    bool Simu_Loaded = false;
    CourbeZComplex Zsimu, Zsimu_dm;
    CourbeZ Zsimu_abs, Zsimu_dm_abs;
    CourbeZ Zliss_re, Zliss_im, Zliss_phase, Zliss_abs;
    CourbeZ Zliss_dm_re, Zliss_dm_im, Zliss_dm_phase, Zliss_dm_abs;
    bool LissageDone = false;
    CourbeZ Zfit_re, Zfit_im, Zfit_abs, Zfit_phase;
    int OrdreFitZ = 0;

    double C0 = 0, L0 = 0, R0 = 0, Rp0 = 0;
    double Lmain = 0;
    double Fres0 = 0;
    int indZmin = 0, indZmax = 0, indRes = 0, ind_Fcapa_min = 0, ind_Fcapa_max = 0, ind_Finduc_min = 0,
        ind_Finduc_max = 0, ind_Fres_min = 0, ind_Fres_max = 0;
    double C0DM = 0, L0DM = 0, R0Dm = 0, Rp0DM = 0;
    double Fres0DM = 0;
    int indResDM = 0, indZminDM = 0, indZmaxDM = 0, ind_Fcapa_dm_min = 0, ind_Fcapa_dm_max = 0,
        ind_Finduc_dm_min = 0, ind_Finduc_dm_max = 0;

    int NbCellSecond = 0, NbResoSecond = 0, NbAntiResoSecond = 0;
    CellArray C_n, L_n, R_n, Rp_n, Fres_n, Fanti_res_n;
    CellIndexArray indFres_n, indFanti_res_n;
    int NbCellSecondDM = 0, NbResoSecondDM = 0, NbAntiResoSecondDM = 0;
    CellArray C_n_DM, L_n_DM, R_n_DM, Rp_n_DM, Fres_n_DM, Fanti_res_n_DM;
    CellIndexArray indFres_n_DM, indFanti_res_n_DM;

    int NbESR_RC_Cells = 0;
    FormatESRCells Format_ESR_RC_Cells = FormatESRCells::parallel_cells;
    CellArray RCesr_n, Cesr_n;
    int NbESR_RL_Cells = 0;
    FormatESRCells Format_ESR_RL_Cells = FormatESRCells::parallel_cells;
    CellArray RLesr_n, Lesr_n;
    int NbFerrite_RL_Cells = 0;
    CellArray R_RLFerrite_n, L_RLFerrite_n;
    int NbFerrite_RC_L_Cells = 0;
    CellArray R_RC_LFerrite_n, L_RC_LFerrite_n, C_RC_LFerrite_n;

    bool ForceC0 = false, ForceL0 = false, ForceR0 = false, ForceRp0 = false;
    bool ForceC0DM = false, ForceL0DM = false, ForceR0DM = false, ForceRp0DM = false;

    double Erreur_max_abs = 0, Erreur_max_rel = 0, Erreur_dm_max_abs = 0, Erreur_dm_max_rel = 0;
    double Erreur_RMS_abs = 0, Erreur_RMS_rel = 0, Erreur_dm_RMS_abs = 0, Erreur_dm_RMS_rel = 0;
    std::string MessageStatusFitting;

    bool DebugMode = false;
    // Set while a fit runs: a primary value out of range is repaired, its
    // message goes to the fit log instead of a box, and the computation goes on.
    bool FitInProgress = false;
    OneBased<std::string, 40> DebugResultLines;
    int NbDebugLines = 0;

private:
    bool SecondaryEvents(bool NoisyCurve, bool DM);
    double ExtractReactive(int indMin, int indMax, bool update, bool optimize, bool capacitance, bool dm);
    bool FitWinding(bool NoisyCurve, bool dm);
    bool EsrSimpleStart(bool aluminium);
    bool FitAluCapaEsr(bool seriesResistance);
    void PrefitInductorCells(int m, int M, bool dm);
    bool FitMultiWinding(bool dm);
    double ModulusMisfit(int indFmin, int indFmax, bool dm) const;
};

// The object on the heap, initialised (CreatePassive of the model's users).
std::unique_ptr<Passive> CreatePassive(bool DebugActivated);
