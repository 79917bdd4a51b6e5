/*
 * Computes the package summary values and the bond-wire coupling on the shared IbisState.
 * CandidateCells lists the written cells of the current die. SummarizeCandidates feeds the
 * non-empty ones to RlcSummary and stores the typical, minimum and maximum R, L and C.
 * ComputePackageCoupling pairs the cells whose segment kind matches, adds mutual L and C into
 * those cells and lists the pairs above the filter in PackageRlcState, which CouplingGridRows
 * formats. RecomputePackageRLC applies the filter text before the coupling, so the new filter is
 * the one used.
 */
#include "ibis/package/package_rlc.h"

#include "ibis/reader/ibis_tables.h"
#include "ibis/package/leadframe.h"
#include "interconnect/lines/interco_listing.h"
#include "schematic/messages.h"
#include "schematic/spice_names.h"
#include "util/eng_number.h"
#include "util/global_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

PackageRlcState& State() {
    static PackageRlcState state;
    return state;
}
// The reset puts back a default state: a filter of 0.2 and no listed pairs.
const GlobalStateReset reset([] { State() = PackageRlcState{}; });

bool IsGridFamily(int type) { return type == pfBga || type == pfPga; }
bool IsPeripheralFamily(int type) {
    return type == pfDil || type == pfSop || type == pfTssop || type == pfQfp || type == pfQfn || type == pfSoic;
}

// Running minimum, maximum and sum of the three values over the pins visited.
struct RlcSummary {
    // The first Add sets the minimum and maximum to its own values. Store divides by Count, or by
    // 1 when Count is 0, so with no pin every value becomes 0. Example: R values of 0.1 and 0.3
    // give typical 0.2, minimum 0.1 and maximum 0.3.
    int Count = 0;
    double Sum[3]{}, Min[3]{}, Max[3]{};
    void Add(const IbisPinCell& c) {
        const double v[3] = {c.PinR, c.PinL, c.PinC};
        for (int k = 0; k < 3; ++k) {
            Min[k] = Count == 0 ? v[k] : std::min(Min[k], v[k]);
            Max[k] = Count == 0 ? v[k] : std::max(Max[k], v[k]);
            Sum[k] += v[k];
        }
        ++Count;
    }
    void Store(IbisState& s) const {
        const double n = Count > 0 ? Count : 1;
        s.RPackTyp = Sum[0] / n, s.RPackMin = Min[0], s.RPackMax = Max[0];
        s.LPackTyp = Sum[1] / n, s.LPackMin = Min[1], s.LPackMax = Max[1];
        s.CPackTyp = Sum[2] / n, s.CPackMin = Min[2], s.CPackMax = Max[2];
    }
};

// The cells of the current die that the package computations visit, in order:
// grid families column by column, peripheral families pin by pin. Never-written
// cells are left out (they hold no pin). Empty when the family has none or the
// peripheral count does not fit a column (`fits` false then).
struct Candidate {
    IbisPinCell* cell;
    int column, row;
};
// Find only tests that a cell exists; the indexing that follows gives the writable cell. Grid
// sizes are cut to IbisGridSize, while a peripheral count above it is refused.
std::vector<Candidate> CandidateCells(bool& fits) {
    IbisState& s = Ibis();
    std::vector<Candidate> cells;
    fits = true;
    const int d = s.CurrentDie;
    if (d < 1 || d > IbisDies) return cells;
    const size_t di = static_cast<size_t>(d);
    if (IsGridFamily(s.PackageType)) {
        const int nc = std::min(s.GridMaxColumn[di], IbisGridSize), nr = std::min(s.GridMaxRow[di], IbisGridSize);
        for (int i = 1; i <= nc; ++i)
            for (int j = 1; j <= nr; ++j)
                if (s.PinGrid.Find(i, j, d)) cells.push_back({&s.PinGrid(i, j, d), i, j});
    } else if (IsPeripheralFamily(s.PackageType)) {
        if (s.PinCount > IbisGridSize) {
            fits = false;
            ShowStatus(TooManyPinsText(s.PinCount));
            return cells;
        }
        for (int n = 1; n <= s.PinCount; ++n)
            if (s.PinGrid.Find(1, n, d)) cells.push_back({&s.PinGrid(1, n, d), 1, n});
    }
    return cells;
}

// Returns false only when the pins do not fit, and the stored values are then left as they were. A
// die out of range gives no cells and stores zeros.
bool SummarizeCandidates() {
    bool fits = true;
    const std::vector<Candidate> cells = CandidateCells(fits);
    if (!fits) return false;
    RlcSummary sum;
    for (const Candidate& c : cells)
        if (!c.cell->Empty()) sum.Add(*c.cell);
    sum.Store(Ibis());
    return true;
}

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace

PackageRlcState& PackageRlc() { return State(); }

bool ComputeAverageRLCBga() { return SummarizeCandidates(); }

bool ComputeAverageRLCQfpDil(const PackageTrace& debug) {
    const IbisState& s = Ibis();
    if (debug) {
        debug("---ComputeAverageRLCQfpDil---");
        debug("> io number : " + Str(s.PinCount));
        debug("> actual die : " + Str(s.CurrentDie));
    }
    const bool ok = SummarizeCandidates();
    if (ok && debug) debug("> rPackTyp : " + FixedDot(s.RPackTyp, 4, 2));
    return ok;
}

bool ComputePackageRLC(const PackageTrace& ibisTrace, const PackageTrace& debug) {
    if (ibisTrace) ibisTrace("--ComputePackageRLC--");
    const int type = Ibis().PackageType;
    if (IsGridFamily(type)) return ComputeAverageRLCBga();
    if (IsPeripheralFamily(type)) return ComputeAverageRLCQfpDil(debug);
    return true;
}

void ComputePackageCoupling(std::uint8_t kind) {
    const IbisState& s = Ibis();
    bool fits = true;
    const std::vector<Candidate> cells = CandidateCells(fits);
    // Clears every candidate, not only those of `kind`, so cells of other kinds end with zero
    // mutual values. When the pins do not fit, nothing is cleared but the list is still emptied.
    for (const Candidate& c : cells) c.cell->MutualL = c.cell->MutualC = 0;
    const bool grid = IsGridFamily(s.PackageType);
    const int d = s.CurrentDie;
    // With no valid die, the altitude above the plane is taken as 0.
    const double h = d >= 1 && d <= IbisDies ? s.LeadAltitude[static_cast<size_t>(d)] : 0;
    const double W = BondWireWidth, T = BondWireWidth;
    const double filter = PackageRlc().CouplingFilterK;
    std::vector<PackageCoupling>& listed = PackageRlc().Couplings;
    listed.clear();
    std::vector<Candidate> taking;
    for (const Candidate& c : cells)
        if (c.cell->SegmentKind == kind) taking.push_back(c);

    for (const Candidate& a : taking) {
        IbisPinCell& A = *a.cell;
        for (int si = 1; si <= std::min(A.SegmentCount, IbisMaxSegments); ++si) {
            const size_t sa = static_cast<size_t>(si);
            for (const Candidate& b : taking) {
                // Grid packages skip pairs that share a column or a row; peripheral ones skip only
                // the cell itself. Each pair is visited in both orders, and the length used is
                // that of b's segment, so the two visits can differ.
                if (grid ? (b.column == a.column || b.row == a.row) : b.cell == a.cell) continue;
                IbisPinCell& B = *b.cell;
                for (int ti = 1; ti <= std::min(B.SegmentCount, IbisMaxSegments); ++ti) {
                    const size_t tb = static_cast<size_t>(ti);
                    // The spacing is the mean of the start-to-start and end-to-end distances,
                    // floored at 1e-4 m so the formulas never get zero.
                    const double d1 = Distance(A.SegX1[sa], A.SegY1[sa], B.SegX1[tb], B.SegY1[tb]);
                    const double d2 = Distance(A.SegX2[sa], A.SegY2[sa], B.SegX2[tb], B.SegY2[tb]);
                    const double len = Distance(B.SegX1[tb], B.SegY1[tb], B.SegX2[tb], B.SegY2[tb]);
                    if (len <= MinCouplingLength) continue;
                    const double S = std::max((d1 + d2) / 2, 1e-4);
                    const double lm = len * CoupledLinesMutualInduc(W, S, T, h);
                    B.MutualL += lm;
                    A.MutualL = B.MutualL;
                    // The coupling coefficient is lm / sqrt(LA * LB), and 0 when either self
                    // inductance is 0. Example: lm of 0.5 nH with 2 nH on each pin gives 0.25,
                    // which is above the default filter of 0.2.
                    const double k = A.PinL == 0 || B.PinL == 0 ? 0 : lm / std::sqrt(A.PinL * B.PinL);
                    // Mutual inductance is added for every pair; mutual capacitance and the listed
                    // entry are added only above the filter.
                    if (k > filter) {
                        const double cm = len * CoupledLinesMutualCapa(W, S, T, h, BondWireEpsr);
                        B.MutualC += cm;
                        A.MutualC = B.MutualC;
                        listed.push_back({A.PinName, B.PinName, len, S, lm, cm, k});
                    }
                }
            }
        }
    }
}

// Rows are numbered from 1. Values are in pF or nH with 4 decimals, and length and spacing are in
// mm with 3.
std::vector<std::array<std::string, 9>> CouplingGridRows(bool capacitive) {
    std::vector<std::array<std::string, 9>> rows;
    int n = 0;
    for (const PackageCoupling& c : PackageRlc().Couplings) {
        ++n;
        const std::string value = capacitive ? FixedDot(c.C * 1e12, 1, 4) + " pF" : FixedDot(c.L * 1e9, 1, 4) + " nH";
        rows.push_back({std::to_string(n), c.PinA, c.PinB, capacitive ? "C" : "L", value,
                        FixedDot(c.Length * 1e3, 1, 3) + " mm", FixedDot(c.Spacing * 1e3, 1, 3) + " mm",
                        FixedDot(c.K, 1, 4), ""});
    }
    return rows;
}

std::string NoCouplingText() {
    return "No bond-wire pair couples above the filter K: lower \"Neglect if K (%) less than :\" or lay out the "
           "package with its bond wires.";
}

std::string ApplyCouplingFilterText(const std::string& text) {
    double v = 0;
    bool ok = false;
    // Text that fails to read is returned unchanged, and the previous filter is kept.
    ParseSpiceReal(text, v, ok, 0, 100, 0.1);
    if (ok) PackageRlc().CouplingFilterK = v;
    return ok ? FixedDot(v, 5, 3) : text;
}

std::string RecomputePackageRLC(const std::string& filterText, const PackageTrace& ibisTrace,
                                const PackageTrace& debug) {
    const std::string shown = ApplyCouplingFilterText(filterText);
    ComputePackageRLC(ibisTrace, debug);
    ComputePackageCoupling(lsBondWire);
    return shown;
}
