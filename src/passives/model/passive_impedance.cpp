// The impedance of the equivalent circuit of each component kind over the grid,
// and the error terms that compare it with the measurement.
#include "passives/model/passive_impedance.h"

#include <algorithm>
#include <cmath>

namespace {

// The three-way form combines a with b first, then that result with c.
complexe Par(complexe a, complexe b) { return ParallelImpedance(a, b); }
complexe Par(complexe a, complexe b, complexe c) { return ParallelImpedance(ParallelImpedance(a, b), c); }
complexe Real(double r) { return MakeComplex(r, 0); }
complexe ZC(double C, double w) { return CapacitorImpedance(C, w); }
complexe ZL(double L, double w) { return InductorImpedance(L, w); }
// R, L and C in series.
complexe SeriesRLC(double R, double L, double C, double w) { return MakeComplex(R, w * L - 1 / (w * C)); }
// C, L and R in parallel.
complexe GroupCLR(double C, double L, double R, double w) { return Par(ZC(C, w), ZL(L, w), Real(R)); }

// The inductor circuit: R0 + (C0 || L0 || Rp0), plus the secondary groups of
// the multi-resonant model.
complexe InductorCircuit(const Passive& p, double w, bool multi) {
    // Each secondary group is added in series after the main one, reading cells 1 to NbCellSecond
    // of the 1-based C_n, L_n and Rp_n arrays.
    complexe z = ComplexAdd(Real(p.R0), GroupCLR(p.C0, p.L0, p.Rp0, w));
    if (multi)
        for (int k = 1; k <= p.NbCellSecond; ++k) z = ComplexAdd(z, GroupCLR(p.C_n[k], p.L_n[k], p.Rp_n[k], w));
    return z;
}

// The dispersion circuit: R0 + ((Rp0 + C0) || D), D the chain of the R-L and
// R-C-L cells.
complexe DispersionCircuit(const Passive& p, double w) {
    complexe d = MakeComplex(0, 0);
    // D adds each R-L cell as L || R, then each R-C-L cell as (R + C) || L, all in series; with no
    // cells of either kind, D stays zero.
    for (int k = 1; k <= p.NbFerrite_RL_Cells; ++k)
        d = ComplexAdd(d, Par(ZL(p.L_RLFerrite_n[k], w), Real(p.R_RLFerrite_n[k])));
    for (int k = 1; k <= p.NbFerrite_RC_L_Cells; ++k)
        d = ComplexAdd(d, Par(ComplexAdd(Real(p.R_RC_LFerrite_n[k]), ZC(p.C_RC_LFerrite_n[k], w)),
                              ZL(p.L_RC_LFerrite_n[k], w)));
    return ComplexAdd(Real(p.R0), Par(ComplexAdd(Real(p.Rp0), ZC(p.C0, w)), d));
}

// The R-L ladder of the ceramic capacitor's ESR model, built from its far end.
complexe RLLadder(const Passive& p, double w) {
    const int n = p.NbESR_RL_Cells;
    if (n < 1) return MakeComplex(0, 0);
    complexe t = ComplexAdd(ZL(p.Lesr_n[n], w), Real(p.RLesr_n[n]));
    // Each step puts the part built so far in parallel with the cell's resistor, then in series
    // with the cell's inductor. With two cells, t = L2 + R2 first, then t = ((L2 + R2) || R1) +
    // L1.
    for (int k = n - 1; k >= 1; --k) t = ComplexAdd(Par(t, Real(p.RLesr_n[k])), ZL(p.Lesr_n[k], w));
    return t;
}

complexe CapacitorCircuit(const Passive& p, double w, bool ceramic) {
    // The reactance w·L0 − 1/(w·C0) vanishes at w = 1/√(L0·C0). With L0 = 1e-9 and C0 = 1e-7 that
    // is w = 1e8 rad/s, where z is just R0.
    complexe z = SeriesRLC(p.R0, p.L0, p.C0, w);
    if (p.ModelCompoType == ModeleComposantType::MultiResonant) {
        // Each secondary series R-L-C branch is set in parallel with everything built so far, and
        // the ESR cells are not used.
        for (int k = 1; k <= p.NbCellSecond; ++k) z = Par(SeriesRLC(p.R_n[k], p.L_n[k], p.C_n[k], w), z);
        return z;
    }
    // Any model other than MultiResonant and SimpleHF_ESR keeps only the main branch.
    if (p.ModelCompoType != ModeleComposantType::SimpleHF_ESR) return z;
    // The R-C cells, each C || R in series, are always added for an aluminium capacitor, but for a
    // ceramic one only in the parallel-cells format.
    if (!ceramic || p.Format_ESR_RC_Cells == FormatESRCells::parallel_cells)
        for (int k = 1; k <= p.NbESR_RC_Cells; ++k) z = ComplexAdd(z, Par(ZC(p.Cesr_n[k], w), Real(p.RCesr_n[k])));
    // A ceramic capacitor in ladder format takes its R-L cells as one ladder; every other case
    // adds each R-L cell as L || R in series.
    if (ceramic && p.Format_ESR_RL_Cells == FormatESRCells::ladder) return ComplexAdd(z, RLLadder(p, w));
    for (int k = 1; k <= p.NbESR_RL_Cells; ++k) z = ComplexAdd(z, Par(ZL(p.Lesr_n[k], w), Real(p.RLesr_n[k])));
    return z;
}

// The impedance of the circuit of a component kind (the model's own model kind).
complexe KindImpedance(const Passive& p, ComposantType kind, double w) {
    const bool multi = p.ModelCompoType == ModeleComposantType::MultiResonant;
    switch (kind) {
    case ComposantType::Resistor:
        // R0 in series with L0, the pair shunted by C0.
        return Par(ComplexAdd(Real(p.R0), ZL(p.L0, w)), ZC(p.C0, w));
    case ComposantType::CeramicCapa:
    case ComposantType::AluCapa:
        return CapacitorCircuit(p, w, kind == ComposantType::CeramicCapa);
    case ComposantType::FerriteBead:
    case ComposantType::CMC:
        // The dispersion model uses the R-L and R-C-L chain; any other model shares the inductor
        // circuit.
        if (p.ModelCompoType == ModeleComposantType::SimpleHF_ur_disp) return DispersionCircuit(p, w);
        return InductorCircuit(p, w, multi);
    case ComposantType::Inductor:
        return InductorCircuit(p, w, multi);
    default:
        // Kinds without a case, such as tantalum and film capacitors, give zero.
        return MakeComplex(0, 0);
    }
}

complexe DMImpedance(const Passive& p, double w) {
    // The circuit has the shape of the inductor circuit but uses the DM fields, with
    // NbCellSecondDM secondary groups in the multi-resonant model.
    complexe z = ComplexAdd(Real(p.R0Dm), GroupCLR(p.C0DM, p.L0DM, p.Rp0DM, w));
    if (p.ModelCompoType == ModeleComposantType::MultiResonant)
        for (int k = 1; k <= p.NbCellSecondDM; ++k)
            z = ComplexAdd(z, GroupCLR(p.C_n_DM[k], p.L_n_DM[k], p.Rp_n_DM[k], w));
    return z;
}

}  // namespace

// For capacitors and ferrite-type kinds the rule works by exclusion: every model kind except the
// named one is accepted.
bool HasEquivalentCircuit(ComposantType kind, ModeleComposantType model) {
    using M = ModeleComposantType;
    switch (kind) {
    case ComposantType::Resistor:
    case ComposantType::Inductor:
        return model == M::SimpleHF || model == M::MultiResonant;
    case ComposantType::CeramicCapa:
    case ComposantType::AluCapa:
        return model != M::SimpleHF_ur_disp;
    case ComposantType::FerriteBead:
    case ComposantType::CMC:
        return model != M::SimpleHF_ESR;
    default:
        return false;
    }
}

complexe Passive::CircuitImpedance(double w) const { return KindImpedance(*this, CompoType, w); }
// Gives the differential-mode circuit whatever CompoType is.
complexe Passive::CircuitImpedanceDM(double w) const { return DMImpedance(*this, w); }

namespace {

// One ComputeZsimu operation for the circuit of `kind`.
bool ComputeKind(Passive& p, ComposantType kind, int indFmin, int indFmax) {
    // The span is inclusive, so 5..14 holds 10 points, and the count must lie in
    // 1..PassiveMaxPoints.
    const int n = indFmax - indFmin + 1;
    if (n < 1 || n > PassiveMaxPoints) return false;
    // VerifyModelParams may repair values in place; when it fails, nothing is simulated and
    // Simu_Loaded keeps its value.
    if (!p.VerifyModelParams()) return false;
    const bool cmc = kind == ComposantType::CMC;
    // Without a circuit for the current model, Zsimu keeps its earlier values, yet Simu_Loaded is
    // still set and the moduli are recomputed.
    if (HasEquivalentCircuit(kind, p.ModelCompoType)) {
        // Each point uses the stored Puls[i], so ComputePulsation must have run on the current
        // grid.
        for (int i = indFmin; i <= indFmax; ++i) p.Zsimu[i] = KindImpedance(p, kind, p.Puls[i]);
        if (cmc)
            for (int i = indFmin; i <= indFmax; ++i) p.Zsimu_dm[i] = DMImpedance(p, p.Puls[i]);
    }
    p.Simu_Loaded = true;
    // Port count 4 makes ComputeZModule refresh Zsimu_dm_abs as well, over the whole grid rather
    // than just the span.
    p.ComputeZModule("Simu", cmc ? 4 : 2);
    return true;
}

}  // namespace

// Each entry point forces its own kind, whatever CompoType says.
bool Passive::ComputeZsimuResistor(int a, int b) { return ComputeKind(*this, ComposantType::Resistor, a, b); }
bool Passive::ComputeZsimuCeramicCapa(int a, int b) { return ComputeKind(*this, ComposantType::CeramicCapa, a, b); }
bool Passive::ComputeZsimuAluCapa(int a, int b) { return ComputeKind(*this, ComposantType::AluCapa, a, b); }
bool Passive::ComputeZsimuInductor(int a, int b) { return ComputeKind(*this, ComposantType::Inductor, a, b); }
bool Passive::ComputeZsimuFerrite(int a, int b) { return ComputeKind(*this, ComposantType::FerriteBead, a, b); }
bool Passive::ComputeZsimuCMC(int a, int b) { return ComputeKind(*this, ComposantType::CMC, a, b); }

bool Passive::LaunchCalculModele(int indFmin, int indFmax) {
    if (NbFreq < 1 || NbFreq > PassiveMaxPoints) return false;
    bool ok = true;
    // Tantalum and film capacitors skip the simulation but still get Simu_Loaded and error terms.
    switch (CompoType) {
    case ComposantType::TantalumCapa:
    case ComposantType::FilmCapa:
        break;
    default:
        ok = ComputeKind(*this, CompoType, indFmin, indFmax);
        break;
    }
    if (!ok) return false;
    Simu_Loaded = true;
    // Its result is not passed on, so without a measurement the launch still returns true.
    ComputeErrorTerms(indFmin, indFmax);
    return true;
}

namespace {

struct ErrorTerms {
    double maxAbs = 0, maxRel = 0, rmsAbs = 0, rmsRel = 0;
};

ErrorTerms Errors(const CourbeZ& measured, const CourbeZ& simulated, int from, int to) {
    ErrorTerms e;
    double sumAbs = 0, sumRel = 0;
    for (int k = from; k <= to; ++k) {
        const double diff = measured[k] - simulated[k];
        const double a = std::fabs(diff);
        // A point whose measured value is zero counts as 0 relative error.
        const double r = measured[k] == 0 ? 0 : std::fabs(diff / measured[k]);
        e.maxAbs = std::max(e.maxAbs, a);
        e.maxRel = std::max(e.maxRel, r);
        sumAbs += a * a;
        sumRel += r * r;
    }
    const int n = to - from + 1;
    // Each RMS term is the square root of the sum of squares divided by the point count: errors 3
    // and 4 give √25 / 2 = 2.5, with maxAbs 4.
    e.rmsAbs = std::sqrt(sumAbs) / n;
    e.rmsRel = std::sqrt(sumRel) / n;
    return e;
}

}  // namespace

bool Passive::ComputeErrorTerms(int indFmin, int indFmax) {
    // A non-empty span keeps n at least 1 inside Errors.
    if (!Meas_loaded || !Simu_Loaded || indFmax < indFmin) return false;
    const ErrorTerms cm = Errors(Zmes_abs, Zsimu_abs, indFmin, indFmax);
    Erreur_max_abs = cm.maxAbs;
    Erreur_max_rel = cm.maxRel;
    Erreur_RMS_abs = cm.rmsAbs;
    Erreur_RMS_rel = cm.rmsRel;
    // Only a CMC also compares the differential-mode moduli, into separate fields.
    if (CompoType == ComposantType::CMC) {
        const ErrorTerms dm = Errors(Zmes_dm_abs, Zsimu_dm_abs, indFmin, indFmax);
        Erreur_dm_max_abs = dm.maxAbs;
        Erreur_dm_max_rel = dm.maxRel;
        Erreur_dm_RMS_abs = dm.rmsAbs;
        Erreur_dm_RMS_rel = dm.rmsRel;
    }
    return true;
}
