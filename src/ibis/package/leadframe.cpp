/*
 * Computes the package leadframe of the loaded component. Each layout stores every cell's position
 * in the pin grid of Ibis(), clears the totals of the cells holding a pin, and records their
 * segments through AddPinSegment, which sums each segment's R, L and C into the pin. Segment
 * values come from ComputeSegmentRLC: length times the package's per-unit values. AddPinSegment
 * writes to s.CurrentDie, so the grid layout reads that die and LayoutLoadedPackage steps it
 * before any segment is added.
 */
#include "ibis/package/leadframe.h"

#include "ibis/reader/ibis_tables.h"
#include "schematic/messages.h"

#include <algorithm>
#include <cmath>

namespace {

// Clears what a layout adds to a pin: totals, line length and recorded segments.
void ClearPinTotals(IbisPinCell& cell) {
    cell.PinR = cell.PinL = cell.PinC = 0;
    cell.LineLength = 0;
    cell.SegmentCount = 0;
    for (auto* seg : {&cell.SegR, &cell.SegL, &cell.SegC, &cell.SegX1, &cell.SegY1, &cell.SegX2, &cell.SegY2})
        seg->fill(0);
}

// The point where the line from a pin at (x, y) meets the edge of a square of
// half-size (hx along x, hy along y) about the centre, the along-edge offset
// scaled by (x - cx) / cx as the layouts draw it. `along` divides the edge size.
void EdgePoint(double x, double y, double cx, double cy, double width, double height, double along, double& ex,
               double& ey) {
    // The pin goes to the top or bottom edge when it is farther from the centre in y than in x,
    // else to a side. Example with cx = 10, x = 15, width = 4, along = 2: ex = 10 + 2 * 5 / 10 =
    // 11.
    if (std::fabs(y - cy) > std::fabs(x - cx)) {
        ey = y > cy ? cy + height / 2 : cy - height / 2;
        ex = cx + (width / along) * (x - cx) / cx;
    } else {
        ex = x > cx ? cx + width / 2 : cx - width / 2;
        ey = cy + (height / along) * (y - cy) / cy;
    }
}

// One pin of a four-sided or two-row package: pin n at (x, y), cell [1, n].
void LayoutPeripheralPin(int n, double x, double y, double cx, double cy) {
    IbisState& s = Ibis();
    IbisPinCell& cell = s.PinGrid(1, n, s.CurrentDie);
    cell.PosX = x;
    cell.PosY = y;
    // The position is stored even for an empty cell, but only a cell holding a pin is cleared and
    // given segments, so an empty cell keeps whatever totals it had.
    if (cell.Empty()) return;
    ClearPinTotals(cell);
    double cavX = 0, cavY = 0;
    EdgePoint(x, y, cx, cy, s.PackageCavity, s.PackageCavity, 2, cavX, cavY);
    // Unlike the grid layout, a peripheral layout records only the segments whose check boxes are
    // on, and adds nothing to LineLength.
    if (s.LayoutPinToCavity) {
        const SegmentRLC seg = ComputeSegmentRLC(x, y, cavX, cavY);
        AddPinSegment(1, n, lsLead, seg.R, seg.L, seg.C, x, y, cavX, cavY);
    }
    // A not-connected pin stops at the cavity with no bond wire; the die edge uses die 1's size
    // whatever the current die.
    if (s.LayoutCavityToIc && cell.PinType != pkNotConnected) {
        double icX = 0, icY = 0;
        EdgePoint(cavX, cavY, cx, cy, s.DieWidth[1], s.DieHeight[1], 1.5, icX, icY);
        const SegmentRLC seg = ComputeSegmentRLC(cavX, cavY, icX, icY);
        AddPinSegment(1, n, lsBondWire, seg.R, seg.L, seg.C, cavX, cavY, icX, icY);
    }
}

bool GeometryFits() {
    const std::string problem = PackageGeometryProblem();
    if (problem.empty()) return true;
    ShowStatus(problem);
    return false;
}

// Refuses a peripheral layout of more pins than the cells of a column hold, or
// of a package whose geometry is refused.
bool PeripheralFits(int pins) {
    // IbisGridSize is the number of rows one column holds, and peripheral pin n uses cell [1, n].
    if (pins > IbisGridSize) {
        ShowStatus(TooManyPinsText(pins));
        return false;
    }
    return GeometryFits();
}

}  // namespace

std::string PackageGeometryProblem() {
    const IbisState& s = Ibis();
    // Only grid families check more than die 1's pitch; DieCount is clamped to 1..IbisDies, so a
    // count of 0 still checks die 1.
    const bool grid = s.PackageType == pfBga || s.PackageType == pfPga;
    const int dies = grid ? std::min(std::max(s.DieCount, 1), IbisDies) : 1;
    for (int d = 1; d <= dies; ++d) {
        const double pitch = s.PackagePitch[static_cast<size_t>(d)];
        // !(pitch > 0) rejects NaN as well as zero and negatives; isfinite adds infinity.
        if (!(pitch > 0) || !std::isfinite(pitch))
            return "Package refused: the package pitch (pack_pitch) must be above 0.";
    }
    const struct {
        const char* what;
        double v;
    } sizes[] = {{"width (pack_width)", s.PackageWidth}, {"height (pack_height)", s.PackageHeight}};
    for (const auto& z : sizes)
        if (!(z.v > 0) || !std::isfinite(z.v))
            return std::string("Package refused: the package ") + z.what + " must be above 0.";
    return {};
}

std::string TooManyPinsText(int pins) {
    return "Package layout refused: " + std::to_string(pins) + " pins, at most " + std::to_string(IbisGridSize) +
           " per layout.";
}

SegmentRLC ComputeSegmentRLC(double x1, double y1, double x2, double y2) {
    const IbisState& s = Ibis();
    SegmentRLC seg;
    // Example: (0, 0) to (0.003, 0.004) gives a length of 0.005, so R = PackageRPul * 0.005, and L
    // and C scale alike.
    seg.Length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    seg.R = s.PackageRPul * seg.Length;
    seg.L = s.PackageLPul * seg.Length;
    seg.C = s.PackageCPul * seg.Length;
    return seg;
}

void AddPinSegment(int column, int row, std::uint8_t kind, double r, double l, double c, double x1, double y1,
                   double x2, double y2) {
    IbisState& s = Ibis();
    IbisPinCell& cell = s.PinGrid(column, row, s.CurrentDie);
    // Totals grow even when the segment table is full, so the pin's R, L and C stay complete while
    // only the first IbisMaxSegments segments are kept.
    cell.PinR += r;
    cell.PinL += l;
    cell.PinC += c;
    if (cell.SegmentCount >= IbisMaxSegments) return;
    // The pre-increment makes segments 1-based: slot 0 is never written here, and readers loop k
    // from 1 to SegmentCount.
    const size_t k = static_cast<size_t>(++cell.SegmentCount);
    cell.SegR[k] = r;
    cell.SegL[k] = l;
    cell.SegC[k] = c;
    cell.SegX1[k] = x1;
    cell.SegY1[k] = y1;
    cell.SegX2[k] = x2;
    cell.SegY2[k] = y2;
    cell.SegmentKind = kind;
}

bool GenerateQfpLeadframe(double x0, double y0) {
    const IbisState& s = Ibis();
    const int nx = s.GridMaxColumn[1], ny = s.GridMaxRow[1];
    if (nx < 0 || ny < 0 || !PeripheralFits(2 * (nx + ny))) return false;
    const double p = s.PackagePitch[1], w = s.PackageWidth, h = s.PackageHeight;
    // Margins centre the pins on each edge. Example: h = 10, ny = 3, p = 2 gives my = (10 - 4) / 2
    // = 3, so the left pins sit at y0 + 3, 5 and 7.
    const double mx = (w - (nx - 1) * p) / 2, my = (h - (ny - 1) * p) / 2;
    const double cx = x0 + w / 2, cy = y0 + h / 2;
    int n = 1;
    // Numbering runs round the outline without a break: up the left edge, along the top edge (y0 +
    // h), down the right edge and back along the bottom.
    for (int k = 0; k < ny; ++k) LayoutPeripheralPin(n++, x0, y0 + my + k * p, cx, cy);
    for (int k = 0; k < nx; ++k) LayoutPeripheralPin(n++, x0 + mx + k * p, y0 + h, cx, cy);
    for (int k = 0; k < ny; ++k) LayoutPeripheralPin(n++, x0 + w, y0 + h - my - k * p, cx, cy);
    for (int k = 0; k < nx; ++k) LayoutPeripheralPin(n++, x0 + w - mx - k * p, y0, cx, cy);
    return true;
}

bool GenerateDilLeadframe(double x0, double y0) {
    const IbisState& s = Ibis();
    const int ny = s.GridMaxRow[1];
    if (ny < 0 || !PeripheralFits(2 * ny)) return false;
    const double p = s.PackagePitch[1], w = s.PackageWidth, h = s.PackageHeight;
    const double my = (h - (ny - 1) * p) / 2;
    const double cx = x0 + w / 2, cy = y0 + h / 2;
    int n = 1;
    for (int k = 0; k < ny; ++k) LayoutPeripheralPin(n++, x0, y0 + my + k * p, cx, cy);
    for (int k = 0; k < ny; ++k) LayoutPeripheralPin(n++, x0 + w, y0 + h - my - k * p, cx, cy);
    return true;
}

bool GenerateBgaLeadframe(double x0, double y0) {
    IbisState& s = Ibis();
    const int d = s.CurrentDie;
    // The grid layout writes die d directly, so a die outside 1..IbisDies is refused before any
    // cell is touched.
    if (d < 1 || d > IbisDies) {
        ShowStatus("Package layout refused: no die " + std::to_string(d) + ".");
        return false;
    }
    if (!GeometryFits()) return false;
    const size_t di = static_cast<size_t>(d);
    const int nc = s.GridMaxColumn[di], nr = s.GridMaxRow[di];
    if (nc < 1 || nc > IbisGridSize || nr < 1 || nr > IbisGridSize) {
        ShowStatus("Package layout refused: a grid of " + std::to_string(nc) + " by " + std::to_string(nr) +
                   " balls, at most " + std::to_string(IbisGridSize) + " by " + std::to_string(IbisGridSize) + ".");
        return false;
    }
    const double p = s.PackagePitch[di], w = s.PackageWidth, h = s.PackageHeight, cav = s.PackageCavity;
    const double cx = x0 + w / 2, cy = y0 + h / 2;
    int emptyCells = 0;
    double x = x0 + (w - (nc - 1) * p) / 2;
    for (int i = 1; i <= nc; ++i, x += p) {
        double y = y0 + (h - (nr - 1) * p) / 2;
        for (int j = 1; j <= nr; ++j, y += p) {
            IbisPinCell& cell = s.PinGrid(i, j, d);
            if (cell.Empty()) ++emptyCells;
            cell.PosX = x;
            cell.PosY = y;
            if (cell.Empty()) continue;
            ClearPinTotals(cell);
            double cavX = 0, cavY = 0;
            // The cavity point follows EdgePoint with along = 2, plus a tenth of the ball's signed
            // distance from the cavity edge on the chosen axis, added on the other axis.
            if (std::fabs(y - cy) > std::fabs(x - cx)) {
                cavY = y > cy ? cy + cav / 2 : cy - cav / 2;
                cavX = (y - cavY) / 10 + cx + (cav / 2) * (x - cx) / cx;
            } else {
                cavX = x > cx ? cx + cav / 2 : cx - cav / 2;
                cavY = (x - cavX) / 10 + cy + (cav / 2) * (y - cy) / cy;
            }
            // Every grid pin starts with a zero-length ball segment carrying the fixed values
            // BallR, BallL and BallC.
            AddPinSegment(i, j, lsBall, BallR, BallL, BallC, x, y, x, y);
            // A lead is recorded only when the cavity point differs from the ball in both
            // coordinates.
            if (cavX != x && cavY != y) {
                const SegmentRLC seg = ComputeSegmentRLC(x, y, cavX, cavY);
                cell.LineLength += seg.Length;
                AddPinSegment(i, j, lsLead, seg.R, seg.L, seg.C, x, y, cavX, cavY);
            }
            if (cell.PinType != pkNotConnected) {
                double icX = 0, icY = 0;
                EdgePoint(cavX, cavY, cx, cy, s.DieWidth[di], s.DieHeight[di], 1.5, icX, icY);
                const SegmentRLC seg = ComputeSegmentRLC(cavX, cavY, icX, icY);
                cell.LineLength += seg.Length;
                AddPinSegment(i, j, lsBondWire, seg.R, seg.L, seg.C, cavX, cavY, icX, icY);
            }
            // Outer-ring balls get a trace straight to the package edge. The column tests run
            // after the row tests, so at a corner they win: ball [1, 1] goes to x0.
            if (i == 1 || i == nc || j == 1 || j == nr) {
                double bx = x, by = y;
                if (j == 1) bx = x, by = y0;
                if (j == nr) bx = x, by = y0 + h;
                if (i == 1) bx = x0, by = y;
                if (i == nc) bx = x0 + w, by = y;
                const SegmentRLC seg = ComputeSegmentRLC(x, y, bx, by);
                cell.LineLength += seg.Length;
                AddPinSegment(i, j, lsBoundary, seg.R, seg.L, seg.C, x, y, bx, by);
            }
        }
    }
    ShowStatus("No number  :" + std::to_string(emptyCells));
    return true;
}

bool LayoutCurrentDie() {
    switch (Ibis().PackageType) {
    case pfBga:
    case pfPga: return GenerateBgaLeadframe(0, 0);
    case pfDil:
    case pfSop:
    case pfTssop:
    case pfSoic: return GenerateDilLeadframe(0, 0);
    case pfQfp:
    case pfQfn: return GenerateQfpLeadframe(0, 0);
    default: return true;
    }
}

bool LayoutLoadedPackage() {
    IbisState& s = Ibis();
    if (s.PackageType != pfBga && s.PackageType != pfPga) return LayoutCurrentDie();
    bool ok = true;
    // Each die in turn becomes the current die, which stays at the last one laid out; a die count
    // of 0 lays out nothing and returns true.
    for (int d = 1; d <= s.DieCount && d <= IbisDies; ++d) {
        s.CurrentDie = d;
        // The layout runs before the &&, so a failing die does not stop the later dies; ok ends
        // false if any failed.
        ok = LayoutCurrentDie() && ok;
    }
    return ok;
}
