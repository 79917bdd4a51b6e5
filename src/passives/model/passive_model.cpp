/*
 * Keeps the state of one passive-component model: its defaults, the model-details lines, element
 * values set by text name, the frequency grid with its angular frequencies, the moduli of measured
 * and simulated curves, and the check of the main element values. Grid arrays run 1-based up to
 * NbFreq. FillFreqVector or a reader fills Freq, and ComputePulsation derives Puls from it.
 * ComputeZModule only acts once Meas_loaded or Simu_Loaded has been set. VerifyModelParams may
 * rewrite element values before a simulation.
 */
#include "passives/model/passive_model.h"

#include "util/ui_port.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Passive::Passive(bool DebugActivated) { InitPassive(DebugActivated); }

std::unique_ptr<Passive> CreatePassive(bool DebugActivated) { return std::make_unique<Passive>(DebugActivated); }

// The element values set here are the same ones that VerifyModelParams writes back when it repairs
// a value.
void Passive::InitPassive(bool DebugActivated) {
    Name.clear();
    CompoType = ComposantType::Resistor;
    ModelCompoType = ModeleComposantType::SimpleHF;
    Port1A.clear();
    Port1B.clear();
    Port2A.clear();
    Port2B.clear();
    ModelDetails.Fill({});
    NbLineModelDetails = 0;
    NbFreq = 0;
    FreqLinOrLog = true;
    Meas_loaded = false;
    Simu_Loaded = false;
    LissageDone = false;
    for (CourbeZComplex* c : {&Zmes, &Zmes_dm, &Zsimu, &Zsimu_dm}) c->Fill(MakeComplex(0, 0));
    for (CourbeZ* c : {&Zmes_abs, &Zmes_im, &Zmes_dm_abs, &Zmes_dm_im, &Zsimu_abs, &Zsimu_dm_abs}) c->Fill(0);
    C0 = C0DM = 1e-7;
    L0 = L0DM = 1e-9;
    R0 = R0Dm = 0.01;
    Rp0 = Rp0DM = 10000;
    NbCellSecond = NbCellSecondDM = 0;
    for (CellArray* c : {&C_n, &C_n_DM}) c->Fill(1e-10);
    for (CellArray* c : {&L_n, &L_n_DM}) c->Fill(1e-10);
    for (CellArray* c : {&R_n, &R_n_DM}) c->Fill(0.1);
    for (CellArray* c : {&Rp_n, &Rp_n_DM}) c->Fill(0);
    NbESR_RC_Cells = NbESR_RL_Cells = 0;
    Format_ESR_RC_Cells = Format_ESR_RL_Cells = FormatESRCells::parallel_cells;
    RCesr_n.Fill(0.1);
    Cesr_n.Fill(1e-6);
    RLesr_n.Fill(0.1);
    Lesr_n.Fill(1e-10);
    NbFerrite_RL_Cells = NbFerrite_RC_L_Cells = 0;
    R_RLFerrite_n.Fill(100);
    L_RLFerrite_n.Fill(1e-6);
    R_RC_LFerrite_n.Fill(100);
    L_RC_LFerrite_n.Fill(1e-6);
    C_RC_LFerrite_n.Fill(1e-11);
    ForceC0 = ForceL0 = ForceR0 = ForceRp0 = false;
    ForceC0DM = ForceL0DM = ForceR0DM = ForceRp0DM = false;
    Erreur_max_abs = Erreur_max_rel = Erreur_RMS_abs = Erreur_RMS_rel = 0;
    MessageStatusFitting.clear();
    DebugMode = DebugActivated;
    DebugResultLines.Fill({});
    NbDebugLines = 0;
}

void Passive::ResetModelDetailsLines() {
    ModelDetails.Fill({});
    NbLineModelDetails = 0;
}

void Passive::AddModelDetailsLines(const std::string& myLine) {
    // Lines fill positions 1 upward; once the count reaches Capacity, any further lines are
    // dropped without notice.
    if (NbLineModelDetails >= ModelDetails.Capacity) return;
    ModelDetails[++NbLineModelDetails] = myLine;
}

namespace {

// The character at a 1-based position; RangeError past the end of the name.
char At(const std::string& name, std::size_t pos) {
    if (pos < 1 || pos > name.size()) throw RangeError();
    return name[pos - 1];
}

// The cell number written from a 1-based position to the end: decimal digits
// only, 1 to 5.
int CellNumber(const std::string& name, std::size_t from) {
    if (from < 1 || from > name.size()) throw RangeError();
    const std::string digits = name.substr(from - 1);
    int n = 0;
    for (char d : digits) {
        if (d < '0' || d > '9') throw RangeError();
        // Clamping at 1000 while reading keeps a long digit string from overflowing int, and the
        // range test below then rejects it.
        n = std::min(n * 10 + (d - '0'), 1000);
    }
    if (n < 1 || n > PassiveMaxCells) throw RangeError();
    return n;
}

}  // namespace

// Names of the main elements are matched whole first. Any other name is parsed by position into a
// cell array and an index. A name that matches no array is ignored, while a name that is too short
// or has a bad cell number throws RangeError.
void Passive::SetParamModel(const std::string& myParam, double myVal) {
    struct Whole {
        const char* name;
        double Passive::*field;
    };
    static constexpr Whole wholeNames[] = {
        {"C0", &Passive::C0},     {"L0", &Passive::L0},     {"R0", &Passive::R0},     {"Rp0", &Passive::Rp0},
        {"C0DM", &Passive::C0DM}, {"L0DM", &Passive::L0DM}, {"R0DM", &Passive::R0Dm}, {"Rp0DM", &Passive::Rp0DM},
    };
    for (const Whole& w : wholeNames) {
        if (myParam == w.name) {
            this->*w.field = myVal;
            return;
        }
    }
    const std::string& p = myParam;
    CellArray* cells = nullptr;
    int n = 0;
    switch (At(p, 1)) {
    case 'C':
    case 'L': {
        const bool dm = At(p, 2) == 'D';
        // When the second character is 'D' the number starts at the fourth character, otherwise at
        // the second, so "C3" sets C_n[3].
        n = CellNumber(p, dm ? 4 : 2);
        if (p[0] == 'C') cells = dm ? &C_n_DM : &C_n;
        else cells = dm ? &L_n_DM : &L_n;
        break;
    }
    case 'R':
        if (At(p, 2) == 'p') {
            const bool dm = At(p, 3) == 'D';
            n = CellNumber(p, dm ? 5 : 3);
            cells = dm ? &Rp_n_DM : &Rp_n;
        } else {
            const bool dm = At(p, 2) == 'D';
            n = CellNumber(p, dm ? 4 : 2);
            cells = dm ? &R_n_DM : &R_n;
        }
        break;
    case 'E': {
        // The number is read before the letters are tested, so a bad number throws even when the
        // letters match no array.
        n = CellNumber(p, 9);
        const char family = At(p, 6), element = At(p, 8);
        if (family == 'C') cells = element == 'R' ? &RCesr_n : element == 'C' ? &Cesr_n : nullptr;
        else if (family == 'L') cells = element == 'R' ? &RLesr_n : element == 'L' ? &Lesr_n : nullptr;
        break;
    }
    case 'F':
        // The tenth character picks the R-L cells or the R-C-L cells; any other letter sets
        // nothing.
        if (At(p, 10) == 'L') {
            n = CellNumber(p, 13);
            const char element = At(p, 12);
            cells = element == 'R' ? &R_RLFerrite_n : element == 'L' ? &L_RLFerrite_n : nullptr;
        } else if (At(p, 10) == 'C') {
            n = CellNumber(p, 14);
            const char element = At(p, 13);
            cells = element == 'R'   ? &R_RC_LFerrite_n
                    : element == 'L' ? &L_RC_LFerrite_n
                    : element == 'C' ? &C_RC_LFerrite_n
                                     : nullptr;
        }
        break;
    default:
        break;
    }
    if (cells) (*cells)[n] = myVal;
}

std::string Passive::GiveDefaultComponentName() const {
    static constexpr const char* names[] = {"ResitorModel", "CeramicCapaModel", "AluCapaModel", "TantalumCapa",
                                            "FilmCapa",     "Inductor",         "FerriteBead",  "CMC"};
    return names[static_cast<int>(CompoType)];
}

bool Passive::FillFreqVector(double Fmin, double Fmax, bool LinOrLog) {
    // A linear grid may start at 0 Hz, but a logarithmic one needs both ends above 0 to form the
    // ratio.
    if (LinOrLog ? (Fmin < 0 || Fmax < 0) : (Fmin <= 0 || Fmax <= 0)) return false;
    // A count outside 2..PassiveMaxPoints is replaced by PassiveMaxPoints; at least two points
    // keeps the divisions by NbFreq − 1 finite.
    if (NbFreq < 2 || NbFreq > PassiveMaxPoints) NbFreq = PassiveMaxPoints;
    FreqLinOrLog = LinOrLog;
    if (LinOrLog) {
        const double step = (Fmax - Fmin) / (NbFreq - 1);
        for (int i = 1; i <= NbFreq; ++i) Freq[i] = Fmin + (i - 1) * step;
    } else {
        // Logarithmic spacing uses a constant ratio: Fmin = 1e3, Fmax = 1e6 and 4 points give a
        // ratio of 10 and the grid 1e3, 1e4, 1e5, 1e6.
        const double ratio = std::exp(std::log(Fmax / Fmin) / (NbFreq - 1));
        for (int i = 1; i <= NbFreq; ++i) Freq[i] = Fmin * std::pow(ratio, i - 1);
    }
    return ComputePulsation();
}

bool Passive::ComputePulsation() {
    if (NbFreq < 1 || NbFreq > PassiveMaxPoints) return false;
    // Each point gets w = 2πf; the circuits read these Puls values, not Freq.
    for (int i = 1; i <= NbFreq; ++i) Puls[i] = 2 * std::numbers::pi * Freq[i];
    return true;
}

// Gives the index of the grid point nearest myFreq on an ascending grid, with ties going to the
// lower index. With Freq = 10, 20, 30 and myFreq = 24, the scan stops at i = 3, and since 4 ≤ 6 it
// returns 2.
int Passive::GetIndiceFreq(double myFreq) const {
    // An empty grid, or any value at or below the first point, gives 1; any value at or above the
    // last point gives NbFreq.
    if (NbFreq < 1) return 1;
    if (Freq[1] >= myFreq) return 1;
    if (myFreq >= Freq[NbFreq]) return NbFreq;
    int i = 2;
    while (i < NbFreq && Freq[i] <= myFreq) ++i;
    return myFreq - Freq[i - 1] <= Freq[i] - myFreq ? i - 1 : i;
}

void Passive::ComputeZModule(const std::string& SimuOrMeas, int NbPorts) {
    const int n = std::min(NbFreq, PassiveMaxPoints);
    // Moduli are refreshed only for a loaded curve, and the differential-mode arrays only for port
    // count 4; any other SimuOrMeas text does nothing.
    if (SimuOrMeas == "Meas" && Meas_loaded) {
        for (int i = 1; i <= n; ++i) {
            Zmes_abs[i] = ComplexAbs(Zmes[i]);
            Zmes_im[i] = Zmes[i].Im;
            if (NbPorts == 4) {
                Zmes_dm_abs[i] = ComplexAbs(Zmes_dm[i]);
                Zmes_dm_im[i] = Zmes_dm[i].Im;
            }
        }
    } else if (SimuOrMeas == "Simu" && Simu_Loaded) {
        for (int i = 1; i <= n; ++i) {
            Zsimu_abs[i] = ComplexAbs(Zsimu[i]);
            if (NbPorts == 4) Zsimu_dm_abs[i] = ComplexAbs(Zsimu_dm[i]);
        }
    }
}

bool Passive::VerifyModelParams() {
    using namespace passive_messages;
    struct Check {
        double Passive::*field;
        bool zeroIsBad;   // the value must be above 0 (else: not below 0)
        double repaired;
        const char* message;  // nullptr: the repair is silent and the check passes
    };
    static constexpr Check checks[] = {
        {&Passive::C0, false, 1e-7, NegativeC0},       {&Passive::C0, true, 1e-18, nullptr},
        {&Passive::L0, false, 1e-9, NegativeL0},       {&Passive::R0, false, 0.01, NegativeR0},
        {&Passive::Rp0, false, 10000, NegativeRp0},    {&Passive::C0DM, false, 1e-7, NegativeC0DM},
        {&Passive::C0DM, true, 1e-18, nullptr},        {&Passive::L0DM, false, 1e-9, NegativeL0DM},
        {&Passive::R0Dm, false, 0.01, NegativeR0DM},   {&Passive::Rp0DM, false, 10000, NegativeRp0DM},
    };
    for (const Check& c : checks) {
        double& v = this->*c.field;
        const bool bad = c.zeroIsBad ? v == 0 : v < 0;
        if (!bad) continue;
        v = c.repaired;
        // A silent repair ends the whole check with success, so later entries are not examined in
        // that call. For example, C0 = 0 becomes 1e-18 and L0 onward go unchecked.
        if (!c.message) return true;
        // During a fit, a repaired value is only logged to the debug lines and checking goes on.
        // Otherwise the first message shown stops the check with false, after the value has
        // already been replaced.
        if (FitInProgress) {
            AddDebugResultLine(c.message);
            continue;
        }
        Ui().MessageBox(c.message, "Warning", MB_OKCANCEL | MB_ICONQUESTION);
        return false;
    }
    return true;
}
