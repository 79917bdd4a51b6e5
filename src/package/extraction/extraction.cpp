#include "package/extraction/extraction.h"

#include "package/extraction/capacitance_solver.h"
#include "package/extraction/extraction_memory.h"
#include "package/extraction/geometry_check.h"

#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/plain_decimal.h"
#include "util/rounding.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>

ExtractionState::ExtractionState() : capacitanceSolver(SolveCapacitance), inductanceSolver(SolveInductance) {}

ExtractionState& Extraction() {
    static ExtractionState state;
    return state;
}

namespace {
// Back to no result and the program's own solvers.
const GlobalStateReset extractionReset([] { Extraction() = ExtractionState{}; });

constexpr double kMu0 = 1.2566370614359173e-06;
constexpr long double kFourPi = 12.566370614359172954L;
constexpr long double kTwoPi = 6.283185307179586477L;
constexpr long double kPi = 3.1415926535897932385L;
constexpr int kProgressIntervalMs = 50;

std::string Number(double v) { return FormatFixed(v, 3); }

struct Summary {
    double min = 0, typ = 0, max = 0;
};

// Min, mean and max of |x[i]|, i = 1..n (n >= 1).
template <class At>
Summary Diagonal(int n, At at) {
    Summary s;
    s.min = s.max = std::fabs(at(1));
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double v = std::fabs(at(i));
        if (v < s.min) s.min = v;
        if (v > s.max) s.max = v;
        sum += v;
    }
    s.typ = sum / n;
    return s;
}

// Lines 2 to 6 of a result file and the grid row's texts.
void SummaryLines(std::string& out, const char* units, const Summary& s, double scale,
                  std::array<std::string, 3>& grid) {
    grid = {Number(s.min * scale), Number(s.typ * scale), Number(s.max * scale)};
    out += std::string("*Units in ") + units + "\n*\n*Min Typ Max\n";
    out += grid[0] + "\t" + grid[1] + "\t" + grid[2] + "\n*\n";
}

void Emit(const std::function<void(bool)>& f, bool v) {
    if (f) f(v);
}
void Emit(const std::function<void(const std::string&)>& f, const std::string& v) {
    if (f) f(v);
}

// A matrix file: header, summary and the rows of |m[i][j]| * scale, each value
// followed by two blanks; the progress advances per row. A matrix with a
// problem (CapacitanceMatrixProblem, InductanceMatrixProblem) is refused and
// nothing is written.
void WriteMatrixFile(const std::string& path, const char* what, const char* units, const TDynamicMatrix& m, int n,
                     double scale, ComputeProgress& progress, std::array<std::string, 3>& grid,
                     const std::string& problem) {
    if (!problem.empty()) throw ExtractionRefused(problem + ": no file written");
    std::string out = std::string("*This file contains the matrix of ") + what +
                      " between each lead of the package " + path + "\n";
    SummaryLines(out, units, Diagonal(n, [&](int i) { return m[i][i]; }), scale, grid);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) out += Number(std::fabs(m[i][j]) * scale) + "  ";
        out += "\n";
        progress.Set(i, n);
    }
    WriteTextFileAtomic(path, out);
}

// An element (i, j), 1..n, that is not a number, or an empty text.
std::string NotANumber(const char* what, const TDynamicMatrix& m, int n) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (!std::isfinite(m[i][j]))
                return std::string("The ") + what + " between leads " + std::to_string(i) + " and " +
                       std::to_string(j) + " is not a number";
    return {};
}

std::string Leads(int i, int j) { return "leads " + std::to_string(i) + " and " + std::to_string(j); }

// The capacitance solver holds one charge density per face of a segment (one
// per round segment) and sums far panels between clusters: a mutual term
// comes out within about a percent of the self terms, the same on a finer
// mesh. The tiny mutual capacitance of two far, shielded leads may then come
// out slightly positive, and the row of a lead shielded all round slightly
// above its self term (in a 400-ball BGA whose bond wires pass over other
// leads: a mutual 0.7 % positive, a row 0.5 % above). The checks allow that much.
constexpr double kFarSums = 1e-2;

void Resize(TDynamicMatrix& m, int n) {
    m.resize(static_cast<std::size_t>(n) + 1);
    for (auto& row : m) row.resize(static_cast<std::size_t>(n) + 1);
}

// The lower triangle from the upper one.
void Mirror(TDynamicMatrix& m, int n) {
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j < i; ++j) m[i][j] = m[j][i];
}
}  // namespace

std::string PackageEpsrProblem(const std::string& text) {
    if (StrToVal(text) >= 1) return {};
    return "The field " + Quoted("epsr package") + " needs a relative permittivity of 1 or more: " + Quoted(text) +
           " is not one (no dielectric has one below 1).";
}

void CheckExtractionChoice(const ExtractionSettings& settings) {
    if (!settings.computeC && !settings.computeL && !settings.computeR)
        throw ExtractionRefused("Nothing to compute: tick \"Extract L matrix\", \"Extract C matrix\" or \"Extract R "
                                "matrix\"");
}

void CheckExtractionInput(const ExtractionSettings& settings, const PackageState& package) {
    CheckExtractionChoice(settings);
    if (package.LeadCount < 1 || static_cast<std::size_t>(package.LeadCount) >= package.Leads.size())
        throw ExtractionRefused("No lead in the package model");
    CheckLeadGeometry(package);
    if (settings.computeC)
        if (const std::string problem = PackageEpsrProblem(settings.epsr); !problem.empty())
            throw ExtractionRefused(problem);
    if (settings.computeR)
        if (!(StrToVal(settings.freqMHz) > 0) || !(StrToVal(settings.condMS) > 0))
            throw ExtractionRefused("Frequency and conductivity must be positive");
}

void CheckLeadGeometry(const PackageState& package) {
    for (int i = 1; i <= package.LeadCount; ++i) {
        const LeadType& lead = package.Leads[i];
        if (lead.nb_tronc < 1)
            throw ExtractionRefused("Lead " + std::to_string(i) + " (" + lead.name + ") has no segment: nothing computed");
        for (int k = 1; k <= lead.nb_tronc && k <= MaxSegmentsPerPin; ++k) {
            const std::string problem = SegmentGeometryProblem(lead.tronc_tab[k]);
            if (!problem.empty()) throw ExtractionRefused(LeadProblemText(i, lead, k, problem) + ": nothing computed");
        }
    }
}

std::string CapacitanceMatrixProblem(const TDynamicMatrix& c, int n) {
    if (std::string p = NotANumber("capacitance", c, n); !p.empty()) return p;
    const std::string head = "The capacitance matrix is not physical: ";
    for (int i = 1; i <= n; ++i) {
        if (!(c[i][i] > 0))
            return head + "lead " + std::to_string(i) + " has a self capacitance of " + FormatEngValue(c[i][i], 3) + "F";
        long double mutual = 0;
        for (int j = 1; j <= n; ++j) {
            if (j == i) continue;
            if (c[i][j] > kFarSums * std::sqrt(c[i][i] * std::fabs(c[j][j])))
                return head + Leads(i, j) + " have a positive mutual capacitance (" + FormatEngValue(c[i][j], 3) +
                       "F)";
            mutual += std::fabs(c[i][j]);
        }
        if (mutual > c[i][i] * (1 + kFarSums))
            return head + "the mutual capacitances of lead " + std::to_string(i) + " (" +
                   FormatEngValue(static_cast<double>(mutual), 3) + "F in all) exceed its self capacitance (" +
                   FormatEngValue(c[i][i], 3) + "F)";
    }
    return {};
}

std::string InductanceMatrixProblem(const TDynamicMatrix& l, int n) {
    if (std::string p = NotANumber("inductance", l, n); !p.empty()) return p;
    const std::string head = "The inductance matrix is not physical: ";
    for (int i = 1; i <= n; ++i)
        if (!(l[i][i] > 0))
            return head + "lead " + std::to_string(i) + " has a self inductance of " + FormatFixed(l[i][i], 3) + " nH";
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const double mean = std::sqrt(l[i][i] * l[j][j]);
            if (j != i && !(std::fabs(l[i][j]) < mean))
                return head + "the mutual inductance of " + Leads(i, j) + " (" + FormatFixed(l[i][j], 3) +
                       " nH) is not below the geometric mean of their self inductances (" + FormatFixed(mean, 3) +
                       " nH)";
        }
    return {};
}

ComputeProgress::ComputeProgress(std::function<void(int)> show, std::function<std::uint64_t()> clockMs)
    : show_(std::move(show)), clockMs_(clockMs ? std::move(clockMs) : [] { return GetTickCount64(); }) {}

void ComputeProgress::Set(int done, int total) {
    if (!show_ || total == 0) return;
    const int percent = static_cast<int>(Trunc(static_cast<long double>(static_cast<std::int64_t>(done) * 100) / total));
    if (percent == shown_) return;
    const std::uint64_t now = clockMs_();
    const bool edge = shown_ < 0 || percent == 0 || percent >= 100;
    if (!edge && now - shownAt_ < kProgressIntervalMs) return;
    shown_ = percent;
    shownAt_ = now;
    show_(percent);
}

std::string ResultFileName(const std::string& geoFile, char letter) {
    const std::size_t slash = geoFile.find_last_of("/\\");
    const std::size_t nameLength = slash == std::string::npos ? geoFile.size() : geoFile.size() - slash - 1;
    if (nameLength <= 3)
        throw ExtractionRefused("Geometry file name too short for the result files: \"" + geoFile + "\"");
    return geoFile.substr(0, geoFile.size() - 3) + letter;
}

double SkinDepth(double f, double sigma) {
    return static_cast<double>(std::sqrt(2 / (kTwoPi * f * kMu0 * sigma)));
}

namespace {
// The conducting section of a round wire of radius r at the skin depth delta:
// the whole disc while delta reaches r; below, the ring of depth
// d = delta (1 + 0.8 s^2 (1 - s)^2), s = delta / r. A ring of depth delta alone
// overstates the resistance where delta nears r / 2 (by 5 % against the exact
// Bessel solution of the wire: the current still fills much of the core); the
// widened depth keeps the whole disc at delta = r and the thin ring far above,
// shrinks steadily with delta, and stays within 2.5 % of the Bessel solution.
long double RoundConductingArea(long double r, long double delta) {
    if (delta >= r) return kPi * r * r;
    const long double s = delta / r, d = delta * (1 + 0.8L * s * s * (1 - s) * (1 - s));
    return kPi * d * (2 * r - d);
}

// The conducting section of a W x T strip at the skin depth delta: the whole
// section while delta reaches half its smaller side; below, the band of depth
// delta round its edge, 2 delta (W + T) - 4 delta^2, which equals W T there and
// shrinks steadily with delta.
long double StripConductingArea(long double w, long double t, long double delta) {
    if (2 * delta >= std::min(w, t)) return w * t;
    return 2 * delta * (w + t) - 4 * delta * delta;
}
}  // namespace

double LeadResistance(const LeadType& lead, double delta, double sigma) {
    long double r = 0;
    for (int k = 1; k <= lead.nb_tronc && k <= MaxSegmentsPerPin; ++k) {
        const LeadSegmentType& t = lead.tronc_tab[k];
        const long double length = t.long_line * 0.001;
        switch (t.typ) {
        case Bonding:
            r += length / (sigma * RoundConductingArea(t.w * 0.001L / 2, delta));
            break;
        case Lead:  // tapered: the section three quarters of the way along
            r += length / (sigma * StripConductingArea((3 * t.w_end + t.w) / 4 * 0.001L,
                                                       (3 * t.e_end + t.e) / 4 * 0.001L, delta));
            break;
        case LeadRect:
            r += length / (sigma * StripConductingArea(t.w * 0.001L, t.e * 0.001L, delta));
            break;
        case Ball:
        case Via:
            break;
        }
    }
    return static_cast<double>(r);
}

void ComputePackageParasitics(const ExtractionSettings& settings, const ExtractionReport& report,
                              PackageState& package) {
    ExtractionState& st = Extraction();
    const int n = package.LeadCount;
    // Refusals, before any work and any file.
    CheckExtractionInput(settings, package);
    const std::string fileC = ResultFileName(package.CurrentGeoFile, 'C');
    const std::string fileL = ResultFileName(package.CurrentGeoFile, 'L');
    const std::string fileR = ResultFileName(package.CurrentGeoFile, 'R');
    if (settings.computeC && !st.capacitanceSolver) throw ExtractionRefused("The capacitance solver is not available");
    if (settings.computeL && !st.inductanceSolver) throw ExtractionRefused("The inductance solver is not available");
    const double epsr = settings.computeC ? StrToVal(settings.epsr) : 0;
    const double f = settings.computeR ? StrToVal(settings.freqMHz) * 1e6 : 0;
    const double sigma = settings.computeR ? StrToVal(settings.condMS) * 1e6 : 0;
    // The geometry the solvers cannot compute, then what they will take,
    // before they take any of it. Both are linear in the leads, the estimate
    // only for leads that stand apart (on leads heaped on one spot it would
    // pair every lead with every other), which the check has made sure of.
    // (The capacitance mesh's pieces are found once, for the estimate and the solver.)
    CheckSolverGeometry(package, settings);
    const CapacitanceMeshPlan plan = settings.computeC ? PlanCapacitanceMesh(package, epsr) : CapacitanceMeshPlan{};
    CheckExtractionMemory(EstimateExtractionMemory(package, settings, epsr, settings.computeC ? &plan : nullptr),
                          ExtractionMemoryLimit());

    ComputeProgress progress(report.progress);
    const auto advance = [&](int done, int total) {
        progress.Set(done, total);
        if (report.cancelled && report.cancelled()) throw ExtractionCancelled("Computation cancelled");
    };
    const auto startPhase = [&] {
        Emit(report.gauge, true);
        progress.Restart();
        progress.Set(0, 100);
    };
    const auto endPhase = [&](const char* what, const std::string& path) {
        Emit(report.gauge, false);
        st.ResultsAvailable = true;
        Emit(report.status, std::string(what) + " computed. Results saved in " + path);
    };

    if (settings.computeC) {
        startPhase();
        st.PackageEpsr = epsr;
        Resize(st.CapacitanceMatrix, n);
        st.capacitanceSolver(CapacitanceInput{package, epsr, settings, &plan}, st.CapacitanceMatrix, advance);
        progress.Restart();
        WriteMatrixFile(fileC, "capacitance", "pF", st.CapacitanceMatrix, n, 1e12, progress, st.MinTypMax[3],
                        CapacitanceMatrixProblem(st.CapacitanceMatrix, n));
        endPhase("Capacitances", fileC);
    }
    if (settings.computeL) {
        startPhase();
        Resize(st.InductanceMatrix, n);
        st.inductanceSolver(package, settings, st.InductanceMatrix, advance);
        const double toNanohenry = static_cast<double>(1e6 * kMu0 / kFourPi);
        for (int i = 1; i <= n; ++i)
            for (int j = i; j <= n; ++j) st.InductanceMatrix[i][j] *= toNanohenry;
        Mirror(st.InductanceMatrix, n);
        progress.Restart();
        WriteMatrixFile(fileL, "inductance", "nH", st.InductanceMatrix, n, 1, progress, st.MinTypMax[2],
                        InductanceMatrixProblem(st.InductanceMatrix, n));
        endPhase("Inductances", fileL);
    }
    if (settings.computeR) {
        startPhase();
        const double delta = SkinDepth(f, sigma);
        st.ResistanceVector.resize(static_cast<std::size_t>(n) + 1);
        for (int i = 1; i <= n; ++i) {
            st.ResistanceVector[i] = LeadResistance(package.Leads[i], delta, sigma);
            progress.Set(i, n);
        }
        for (int i = 1; i <= n; ++i)
            if (!std::isfinite(st.ResistanceVector[i]))
                throw ExtractionRefused("The resistance of lead " + std::to_string(i) + " is not a number: no file written");
        std::string out = "*This file contains the resistance of each lead of the package " + fileR + "\n";
        SummaryLines(out, "ohms", Diagonal(n, [&](int i) { return st.ResistanceVector[i]; }), 1, st.MinTypMax[1]);
        for (int i = 1; i <= n; ++i) out += Number(st.ResistanceVector[i]) + "\n";
        WriteTextFileAtomic(fileR, out);
        endPhase("Resistances", fileR);
    }
}
