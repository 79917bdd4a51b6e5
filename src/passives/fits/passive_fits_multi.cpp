// The multi-resonant fits: after the simple fit, one secondary cell per
// secondary anti-resonance (capacitors: series R-L-C branches in parallel) or
// per secondary resonance (inductors, ferrite beads, choke windings: parallel
// C-L-Rp groups in series) is placed in closed form on the measured events,
// then refined by a two-parameter Nelder-Mead search on the modulus and by the
// one-parameter search.
#include "passives/fits/fit_support.h"
#include "passives/fits/nelder_mead.h"
#include "passives/model/passive_model.h"

#include "util/eng_number.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace fit_support;

namespace {

// Iteration limit and scaled-size threshold of each two-parameter cell search.
constexpr int CellSearchSteps = 80;
constexpr double CellSearchEps = 1e-11;
// The capacitance of an inductor cell beyond the last anti-resonance.
constexpr double NoCellCapacitance = 1e-15;

// For example, ("L", 2) gives "L2", the parameter name SetParamModel takes.
std::string Numbered(const char* name, int q) { return name + std::to_string(q); }

// A coordinate of a trial point that leaves the valid range (not above 0, or
// not a number) is moved back to a millionth of the start's.
double KeepPositive(double v, double start) { return v > 0 ? v : std::fabs(start) * 1e-6; }
// Each coordinate is checked against the start point's own coordinate.
Point2DType KeepPositive(Point2DType p, Point2DType s) { return {KeepPositive(p.x, s.x), KeepPositive(p.y, s.y)}; }
Point3DType KeepPositive(Point3DType p, Point3DType s) {
    return {KeepPositive(p.x, s.x), KeepPositive(p.y, s.y), KeepPositive(p.z, s.z)};
}

// a and b in series (capacitances) or in parallel (inductances).
double Combined(double a, double b) { return a * b / (a + b); }

// Logs whether the simplex fell below eps, the iterations used and the final simplex size.
template <typename P>
void LogSearch(Passive& p, const std::string& names, const NelderMeadOutcome<P>& out) {
    if (!p.DebugMode) return;
    p.AddDebugResultLine("Optim of" + names + ":");
    p.AddDebugResultLine(out.converged ? "Optimum Found" : "Optimum Not Found");
    p.AddDebugResultLine("Nb step=" + std::to_string(out.steps) + ", eps=" + FormatEngValue(out.size, 3));
}

// The iteration limit arrives as a double and is clamped to 1..1e9 before truncation, so 80 gives
// 80 and 0.5 gives 1.
int WholeSteps(double kmax) { return static_cast<int>(std::clamp(kmax, 1.0, 1e9)); }

// The secondary events of the CM (or DM) curve as the fit log reports them.
void LogEvents(Passive& p, bool dm) {
    // The CM log lines carry no tag. The DM lines add "_DM" to the names and " DM" before the
    // counts.
    const std::string tag = dm ? "_DM" : "";
    const std::string word = dm ? " DM=" : "=";
    p.AddDebugResultLine("Fres0" + tag + "(MHz)=" + MHz(dm ? p.Fres0DM : p.Fres0));
    p.AddDebugResultLine("Nb 2nd cell" + word + std::to_string(dm ? p.NbCellSecondDM : p.NbCellSecond));
    const int nr = dm ? p.NbResoSecondDM : p.NbResoSecond, na = dm ? p.NbAntiResoSecondDM : p.NbAntiResoSecond;
    p.AddDebugResultLine("Nb 2nd reso" + word + std::to_string(nr));
    for (int n = 1; n <= nr; ++n)
        p.AddDebugResultLine("Freso" + tag + "_MHz #" + std::to_string(n) + "=" +
                             MHz(dm ? p.Fres_n_DM[n] : p.Fres_n[n]));
    p.AddDebugResultLine("Nb 2nd antireso" + word + std::to_string(na));
    for (int n = 1; n <= na; ++n)
        p.AddDebugResultLine("Fantireso" + tag + "_MHz #" + std::to_string(n) + "=" +
                             MHz(dm ? p.Fanti_res_n_DM[n] : p.Fanti_res_n[n]));
}

// The first index whose smoothed imaginary part has the sign asked (negative for
// a capacitor, positive for an inductor), scanning up to the last point.
int FirstReactivePoint(const CourbeZ& im, int n, bool capacitive) {
    // Returns n when no earlier point qualifies. Callers treat n as nothing found, even if point n
    // itself has the sign.
    int k = 1;
    while (k < n && (capacitive ? im[k] >= 0 : im[k] <= 0)) ++k;
    return k;
}

}  // namespace

// Sums squared relative modulus errors over the inclusive band. A measured 10 against a modelled 9
// adds 0.01.
double Passive::ModulusMisfit(int indFmin, int indFmax, bool dm) const {
    const CourbeZ& measured = dm ? Zliss_dm_abs : Zliss_abs;
    const CourbeZ& model = dm ? Zsimu_dm_abs : Zsimu_abs;
    double sum = 0;
    for (int k = indFmin; k <= indFmax; ++k) {
        const double r = (measured[k] - model[k]) / measured[k];
        sum += r * r;
    }
    return sum;
}

// Leaves the model's parameters at the point evaluated. The search's last call is not at its best
// vertex, so callers must set the best point again.
double Passive::Fonction_Objectif_Zfit_NelderMead_2Params(Point2DType myX, const std::string& Param1,
                                                          const std::string& Param2, int indFmin, int indFmax,
                                                          bool DM) {
    SetParamModel(Param1, myX.x);
    SetParamModel(Param2, myX.y);
    LaunchCalculModele(indFmin, indFmax);
    return ModulusMisfit(indFmin, indFmax, DM);
}

double Passive::Fonction_Objectif_Zfit_NelderMead_3Params(Point3DType myX, const std::string& Param1,
                                                          const std::string& Param2, const std::string& Param3,
                                                          int indFmin, int indFmax) {
    SetParamModel(Param1, myX.x);
    SetParamModel(Param2, myX.y);
    SetParamModel(Param3, myX.z);
    LaunchCalculModele(indFmin, indFmax);
    return ModulusMisfit(indFmin, indFmax, false);
}

Point2DType Passive::Zfit_NelderMead_2params(Point2DType X0, const std::string& Param1, const std::string& Param2,
                                             int indFmin, int indFmax, double kmax, double eps, bool DM) {
    // Trial points are kept positive relative to X0's coordinates, not to the current simplex.
    const auto out = NelderMeadSearch(
        X0,
        [&](Point2DType v) {
            return Fonction_Objectif_Zfit_NelderMead_2Params(v, Param1, Param2, indFmin, indFmax, DM);
        },
        WholeSteps(kmax), eps, [&](Point2DType v) { return KeepPositive(v, X0); });
    LogSearch(*this, Param1 + " " + Param2, out);
    return out.best;
}

Point3DType Passive::Zfit_NelderMead_3params(Point3DType X0, const std::string& Param1, const std::string& Param2,
                                             const std::string& Param3, int indFmin, int indFmax, double kmax,
                                             double eps) {
    const auto out = NelderMeadSearch(
        X0,
        [&](Point3DType v) {
            return Fonction_Objectif_Zfit_NelderMead_3Params(v, Param1, Param2, Param3, indFmin, indFmax);
        },
        WholeSteps(kmax), eps, [&](Point3DType v) { return KeepPositive(v, X0); });
    LogSearch(*this, Param1 + " " + Param2 + " " + Param3, out);
    return out.best;
}

// A capacitor cell is searched the same way as an inductor cell on the CM data. The starting
// resistance is not used, and only L and C move.
bool Passive::Optimiz_RLC_SecondaryCell_Capa(int indCell, int indFmin, int indFmax, double /*Rcell0*/,
                                             double Lcell0, double Ccell0) {
    return Optimiz_RLC_SecondaryCell_Induc(indCell, indFmin, indFmax, 0, Lcell0, Ccell0, false);
}

bool Passive::Optimiz_RLC_SecondaryCell_Induc(int indCell, int indFmin, int indFmax, double /*Rcell0*/,
                                              double Lcell0, double Ccell0, bool DM) {
    // Rejects a cell index outside 1..cell count, or an empty band, before any parameter changes.
    if (indCell < 1 || indCell > (DM ? NbCellSecondDM : NbCellSecond) || indFmin >= indFmax) return false;
    const std::string l = Numbered(DM ? "LDM" : "L", indCell), c = Numbered(DM ? "CDM" : "C", indCell);
    const Point2DType best = Zfit_NelderMead_2params({Lcell0, Ccell0}, l, c, indFmin, indFmax, CellSearchSteps,
                                                     CellSearchEps, DM);
    // Sets the best point back, since the search's last evaluation left other values in the model.
    SetParamModel(l, best.x);
    SetParamModel(c, best.y);
    return true;
}

// Places the capacitor cells in order, so each cell sees the inductances of the cells before it.
void Passive::Prefit_RLC_SecondaryCell_Capa(int indCell_min, int indCell_max) {
    const int n = std::clamp(NbFreq, 1, PassiveMaxPoints);
    for (int q = std::max(indCell_min, 1); q <= std::min(indCell_max, PassiveMaxCells); ++q) {
        double Lp = L0;
        // Lp is L0 in parallel with the earlier cells' inductances. L0 = 1 nH and L1 = 1 nH give
        // Lp = 0.5 nH for the second cell.
        for (int j = 1; j < q; ++j) Lp = Combined(Lp, L_n[j]);
        C_n[q] = Resonating(Fanti_res_n[q], Lp);
        if (q <= NbResoSecond) {
            // With a matching secondary resonance, the branch resistance is the measured modulus
            // at it and L places the series resonance there.
            R_n[q] = Zliss_abs[indFres_n[q]];
            L_n[q] = Resonating(Fres_n[q], C_n[q]);
        } else {
            // A branch resistance below 0 is out of range: it stops at 0.
            R_n[q] = std::max((Lp / C_n[q]) / Zliss_abs[indFanti_res_n[q]] - R0, 0.0);
            // Without one, the branch's series resonance is put at four times the last grid
            // frequency, beyond the measured range.
            L_n[q] = Resonating(4 * Freq[n], C_n[q]);
        }
    }
}

void Passive::Prefit_RLC_SecondaryCell_Induc(int m, int M) { PrefitInductorCells(m, M, false); }
void Passive::Prefit_RLC_SecondaryCell_Induc_DM(int m, int M) { PrefitInductorCells(m, M, true); }

void Passive::PrefitInductorCells(int m, int M, bool dm) {
    // Selects the DM or CM set once, so the rest of the method is shared.
    const double c0 = dm ? C0DM : C0, rp0 = dm ? Rp0DM : Rp0;
    CellArray& Cn = dm ? C_n_DM : C_n;
    CellArray& Ln = dm ? L_n_DM : L_n;
    CellArray& Rpn = dm ? Rp_n_DM : Rp_n;
    const CellArray& fres = dm ? Fres_n_DM : Fres_n;
    const CellArray& fanti = dm ? Fanti_res_n_DM : Fanti_res_n;
    const CellIndexArray& indFanti = dm ? indFanti_res_n_DM : indFanti_res_n;
    const int na = dm ? NbAntiResoSecondDM : NbAntiResoSecond;
    const CourbeZ& abs = dm ? Zliss_dm_abs : Zliss_abs;
    m = std::max(m, 1);
    M = std::min(M, PassiveMaxCells);
    // Cs is c0 in series with the earlier cells' capacitances. The cell's inductance resonates
    // with Cs at its secondary resonance.
    auto inductance = [&](int q) {
        double Cs = c0;
        for (int j = 1; j < q; ++j) Cs = Combined(Cs, Cn[j]);
        Ln[q] = Resonating(fres[q], Cs);
    };
    // A cell with an anti-resonance resonates at it; cells beyond the last anti-resonance get the
    // tiny fixed capacitance.
    auto capacitance = [&](int q) { Cn[q] = q <= na ? Resonating(fanti[q], Ln[q]) : NoCellCapacitance; };
    for (int q = m; q <= M; ++q) {
        inductance(q);
        // The parallel resistance is the measured modulus at the anti-resonance. Past the last
        // one, the first cell takes Rp0 and later cells copy the previous cell.
        Rpn[q] = q <= na ? abs[indFanti[q]] : q == 1 ? rp0 : Rpn[q - 1];
        capacitance(q);
    }
    // The first cell takes the inductance the others do not; a reduction that
    // would leave it at or below 0 stops at a millionth of it.
    double others = 0;
    // With L1 = 10 µH and the others summing to 3 µH, L1 becomes 7 µH. If the others sum to 12 µH,
    // L1 becomes 10 pH instead.
    for (int q = m + 1; q <= M; ++q) others += Ln[q];
    if (M >= m) Ln[m] = KeepPositive(Ln[m] - others, Ln[m]);
    // The first cell's capacitance is recomputed first, because each later cell's inductance
    // depends on the capacitances before it.
    for (int q = m; q <= M; ++q) {
        if (q > m) inductance(q);
        capacitance(q);
    }
}

bool Passive::FitCeramicCapaModel_MultiResonant() {
    // Keeps range repairs in the fit log for the whole multi-resonant fit, including the simple
    // fit inside it.
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    if (!Meas_loaded || !Simu_Loaded || NbFreq < 1) return false;
    const int n = std::min(NbFreq, PassiveMaxPoints);
    SmoothMeasResults(SmoothWidth);
    // Needs a capacitive point before the last grid point; without one the fit stops before any
    // parameter changes.
    const int k = FirstReactivePoint(Zliss_im, n, true);
    if (k >= n) return false;
    indRes = k;
    ModelCompoType = ModeleComposantType::SimpleHF;
    const bool simple = FitCeramicCapaModel_SimpleHF();
    ModelCompoType = ModeleComposantType::MultiResonant;
    if (!simple) return false;
    // Finds the secondary events on the smoothed curve. A failed search is not fatal, only
    // cell-less.
    const bool events = FindResoAntiRes(true);
    // Without a primary resonance there are no secondary events either.
    if (!events) NbResoSecond = NbAntiResoSecond = 0;
    // One cell per secondary anti-resonance.
    NbCellSecond = NbAntiResoSecond;
    if (DebugMode && events) LogEvents(*this, false);
    const int nr = NbResoSecond, na = NbAntiResoSecond;
    // A cell's band starts midway between the previous event and its anti-resonance, or from
    // indRes for the first. With indRes 20 and the first anti-resonance at 60, it starts at 40.
    auto lo = [&](int q) { return (q == 1 ? indRes + indFanti_res_n[1] : indFres_n[q - 1] + indFanti_res_n[q]) / 2; };
    auto hi = [&](int q) {
        // The band ends at n when the cell has no resonance. Otherwise it ends midway to the next
        // anti-resonance, or to n after the last.
        return nr < q ? n : na > q ? (indFres_n[q] + indFanti_res_n[q + 1]) / 2 : (indFres_n[q] + n) / 2;
    };
    auto refine = [&](int q) { return Optimiz_RLC_SecondaryCell_Capa(q, lo(q), hi(q), R_n[q], L_n[q], C_n[q]); };
    bool result = true;
    // Each cell is refined after re-placing it and all later cells, so later placements use the
    // refined inductances before them.
    for (int q = 1; q <= na && result; ++q) {
        Prefit_RLC_SecondaryCell_Capa(q, NbCellSecond);
        result = refine(q);
    }
    for (int q = 1; q <= na && result; ++q) {
        // The second pass searches only L1 for the first cell, then refines it fully at the end.
        if (q == 1) OptimizParamDichotomie("L1", L_n[1], 25, lo(1), hi(1), true);
        else result = refine(q);
    }
    if (result && NbCellSecond >= 1) result = refine(1);
    // ReportFinalError always returns true; it recomputes the model over the whole grid for the
    // error terms.
    return result && ReportFinalError(*this);
}

// Shared by the ferrite and choke fits. The nested fit scopes keep the fitting mark until the
// outermost ends.
bool Passive::FitInductorModel_MultiResonant() {
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    return FitMultiWinding(false);
}

// Starts no new debug log, so inside the choke fit its lines follow those of the CM fit.
bool Passive::FitDMInductorModel_MultiResonant() {
    FitScope scope(*this);
    return FitMultiWinding(true);
}

// The multi-resonant inductor fit on the common-mode (or only) data, or on the
// DM data of a choke.
bool Passive::FitMultiWinding(bool dm) {
    if (!Meas_loaded || !Simu_Loaded || NbFreq < 1) return false;
    const int n = std::min(NbFreq, PassiveMaxPoints);
    SmoothMeasResults(SmoothWidth);
    const int k = FirstReactivePoint(dm ? Zliss_dm_im : Zliss_im, n, false);
    if (k >= n) return false;
    // res refers to indRes or indResDM, so the simple fit below starts from this point.
    int& res = dm ? indResDM : indRes;
    res = k;
    ModelCompoType = ModeleComposantType::SimpleHF;
    const bool simple = dm ? FitDMInductorModel_SimpleHF(false) : FitInductorModel_SimpleHF(false);
    ModelCompoType = ModeleComposantType::MultiResonant;
    if (!simple) return false;
    double& l0 = dm ? L0DM : L0;
    double& c0 = dm ? C0DM : C0;
    // Ls keeps the simple fit's total inductance. The cells' inductances are taken out of it
    // below.
    const double Ls = l0;
    const double& fres0 = dm ? Fres0DM : Fres0;
    const bool forceL0 = dm ? ForceL0DM : ForceL0, forceC0 = dm ? ForceC0DM : ForceC0;
    const bool forceRp0 = dm ? ForceRp0DM : ForceRp0;
    int& cells = dm ? NbCellSecondDM : NbCellSecond;
    int& nr = dm ? NbResoSecondDM : NbResoSecond;
    int& na = dm ? NbAntiResoSecondDM : NbAntiResoSecond;
    CellArray& Ln = dm ? L_n_DM : L_n;
    CellArray& Cn = dm ? C_n_DM : C_n;
    CellArray& Rpn = dm ? Rp_n_DM : Rp_n;
    const CellIndexArray& indFres = dm ? indFres_n_DM : indFres_n;
    const CellIndexArray& indFanti = dm ? indFanti_res_n_DM : indFanti_res_n;

    const bool events = dm ? FindResoAntiResDM(false) : FindResoAntiRes(false);
    if (!events) nr = na = 0;
    // One cell per secondary resonance.
    cells = nr;
    if (DebugMode && events) LogEvents(*this, dm);
    PrefitInductorCells(1, cells, dm);
    // Unless forced, L0 is what the cells leave of Ls, and C0 resonates with L0 at Fres0. With Ls
    // = 10 µH and cells of 2 and 1 µH, L0 becomes 7 µH.
    auto primary = [&] {
        if (!forceL0) {
            double sum = 0;
            for (int q = 1; q <= cells; ++q) sum += Ln[q];
            l0 = Ls - sum;
        }
        if (!forceC0) c0 = Resonating(fres0, l0);
    };
    primary();
    // A band starts midway between res and the first resonance, or between the previous
    // anti-resonance and this resonance.
    auto lo = [&](int q) { return (q == 1 ? res + indFres[1] : indFres[q] + indFanti[q - 1]) / 2; };
    // A band ends at n without an anti-resonance. Otherwise it ends midway to the next resonance,
    // or to n after the last.
    auto hi = [&](int q) { return na < q ? n : nr > q ? (indFres[q + 1] + indFanti[q]) / 2 : (indFanti[q] + n) / 2; };
    auto search = [&](const char* name, int q, double start) {
        OptimizParamDichotomie(Numbered(name, q), start, 25, lo(q), hi(q), true);
    };
    bool result = true;
    auto refineAll = [&](int count) {
        for (int q = 1; q <= count && result; ++q) {
            // The primary elements are recomputed after each cell, so L0 plus the cells stays Ls.
            result = Optimiz_RLC_SecondaryCell_Induc(q, lo(q), hi(q), Rpn[q], Ln[q], Cn[q], dm);
            primary();
        }
    };
    // The full cell search is followed by a one-parameter pass on each C, then a second full pass.
    refineAll(nr);
    for (int q = 1; q <= nr && result; ++q) search(dm ? "CDM" : "C", q, Cn[q]);
    refineAll(cells);
    // Without a secondary resonance the band below the first one does not exist.
    if (events && !forceRp0 && nr >= 1)
        OptimizParamDichotomie(dm ? "Rp0DM" : "Rp0", dm ? Rp0DM : Rp0, 25, (2 * res + 2) / 3,
                               (res + indFres[1]) / 2, true);
    // Each cell's parallel resistance is refined last, over the cell's own band.
    for (int q = 1; q <= cells && result; ++q) search(dm ? "RpDM" : "Rp", q, Rpn[q]);
    return result && ReportFinalError(*this);
}

bool Passive::FitFerriteModel_MultiResonant() {
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    // A ferrite bead uses the inductor's multi-resonant fit unchanged.
    return FitInductorModel_MultiResonant();
}

bool Passive::FitCMCModel_MultiResonant() {
    FitScope scope(*this);
    if (DebugMode) InitDebugResultLine();
    // The DM fit runs only when the CM fit succeeded.
    return FitInductorModel_MultiResonant() && FitDMInductorModel_MultiResonant();
}
