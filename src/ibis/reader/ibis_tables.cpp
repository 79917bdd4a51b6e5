/*
 * Holds the one IBIS state behind Ibis() and the bounds-checked accessors over it. The pin grid,
 * the curves and the pin lists grow on the first write to an index. Reads of indices never written
 * give a cleared cell, a zero point or 0 without storing anything. Indices outside the fixed
 * ranges throw RangeError rather than growing storage. PackagePinPathOf combines the pin lists,
 * the grid and the package and die values into one bond-wire path.
 */
#include "ibis/reader/ibis_tables.h"

#include "util/errors.h"
#include "util/global_state.h"

#include <algorithm>

namespace {

IbisState& State() {
    static IbisState state;
    return state;
}

// The global reset puts every field of the shared state back at its declared default, including
// the grid and the model slots.
const GlobalStateReset reset([] { State() = IbisState{}; });

void CheckPinListIndex(int n, int die) {
    if (n < 1 || n > IbisPinListSize || die < 1 || die > IbisDies) throw RangeError();
}

}  // namespace

IbisState& Ibis() { return State(); }

// SegmentKind outlives the reset, and the position is set to the grid numbers so that a cleared
// cell matches one never written.
void IbisPinCell::Clear(int column, int row) {
    const std::uint8_t kind = SegmentKind;
    *this = IbisPinCell{};
    SegmentKind = kind;
    PosX = column;
    PosY = row;
}

void IbisPinGrid::Check(int column, int row, int die) {
    if (column < 1 || column > IbisGridSize || row < 1 || row > IbisGridSize || die < 1 || die > IbisDies)
        throw RangeError();
}

// Writing (3, 5, 1) on an empty die adds three column vectors but gives only column 3 five cells;
// each new cell is cleared at its own column and row.
IbisPinCell& IbisPinGrid::operator()(int column, int row, int die) {
    Check(column, row, die);
    auto& columns = dies_[static_cast<size_t>(die - 1)];
    while (static_cast<int>(columns.size()) < column) columns.emplace_back();
    auto& cells = columns[static_cast<size_t>(column - 1)];
    while (static_cast<int>(cells.size()) < row) {
        cells.emplace_back();
        cells.back().Clear(column, static_cast<int>(cells.size()));
    }
    return cells[static_cast<size_t>(row - 1)];
}

const IbisPinCell* IbisPinGrid::Find(int column, int row, int die) const {
    Check(column, row, die);
    const auto& columns = dies_[static_cast<size_t>(die - 1)];
    // A column or row beyond the stored part reads as never written; an index out of range still
    // throws in Check.
    if (static_cast<int>(columns.size()) < column) return nullptr;
    const auto& cells = columns[static_cast<size_t>(column - 1)];
    if (static_cast<int>(cells.size()) < row) return nullptr;
    return &cells[static_cast<size_t>(row - 1)];
}

std::int32_t IbisPinGrid::PinType(int column, int row, int die) const {
    const IbisPinCell* cell = Find(column, row, die);
    return cell ? cell->PinType : pkEmpty;
}

void IbisPinGrid::ClearDie(int die) {
    Check(1, 1, die);
    dies_[static_cast<size_t>(die - 1)].clear();
}

int IbisPinGrid::StoredColumns(int die) const {
    Check(1, 1, die);
    return static_cast<int>(dies_[static_cast<size_t>(die - 1)].size());
}

int IbisPinGrid::StoredRows(int die) const {
    Check(1, 1, die);
    size_t rows = 0;
    // Columns grow separately, so the stored row count is the longest column.
    for (const auto& cells : dies_[static_cast<size_t>(die - 1)]) rows = std::max(rows, cells.size());
    return static_cast<int>(rows);
}

IbisPoint& IbisCurve::Point(int i) {
    if (i < 1 || i > IbisMaxCurvePoints) throw RangeError();
    // Growing to i leaves any skipped points at zero; Count is not changed here.
    if (static_cast<int>(Points.size()) < i) Points.resize(static_cast<size_t>(i));
    return Points[static_cast<size_t>(i - 1)];
}

IbisPoint IbisCurve::PointAt(int i) const {
    if (i < 1 || i > IbisMaxCurvePoints) throw RangeError();
    if (static_cast<int>(Points.size()) < i) return {};
    return Points[static_cast<size_t>(i - 1)];
}

std::string PackageTypeName(int type) {
    static const char* const names[] = {"bga", "pga", "csp", "dil", "sop", "tssop", "qfp", "qfn", "soic"};
    if (type < 0 || type > 8) return "?";
    return names[type];
}

int FindIbisModel(const std::string& name) {
    const IbisState& s = Ibis();
    // Searching downward makes the highest slot win when two models share a name; slot 0 is never
    // matched.
    for (int i = s.ModelCount; i >= 1; --i)
        if (s.Models[static_cast<size_t>(i)].Name == name) return i;
    return 0;
}

std::int32_t PinListColumnOf(int n, int die) {
    CheckPinListIndex(n, die);
    const auto& list = Ibis().PinListColumn;
    // Entries are [n - 1][die]; index 0 of each array is unused.
    return static_cast<int>(list.size()) < n ? 0 : list[static_cast<size_t>(n - 1)][static_cast<size_t>(die)];
}

std::int32_t PinListRowOf(int n, int die) {
    CheckPinListIndex(n, die);
    const auto& list = Ibis().PinListRow;
    return static_cast<int>(list.size()) < n ? 0 : list[static_cast<size_t>(n - 1)][static_cast<size_t>(die)];
}

void SetPinListEntry(int n, int die, std::int32_t column, std::int32_t row) {
    CheckPinListIndex(n, die);
    IbisState& s = Ibis();
    // Both lists are resized together so that a row and column entry always exist for the same n.
    if (static_cast<int>(s.PinListColumn.size()) < n) {
        s.PinListColumn.resize(static_cast<size_t>(n));
        s.PinListRow.resize(static_cast<size_t>(n));
    }
    s.PinListColumn[static_cast<size_t>(n - 1)][static_cast<size_t>(die)] = column;
    s.PinListRow[static_cast<size_t>(n - 1)][static_cast<size_t>(die)] = row;
}

void ClearPinLists() {
    Ibis().PinListColumn.clear();
    Ibis().PinListRow.clear();
}

bool PackagePinPathOf(int n, IbisPinPath& path) {
    const IbisState& s = Ibis();
    const int d = s.CurrentDie;
    if (n < 1 || n > IbisPinListSize - 1 || d < 1 || d > IbisDies) return false;
    const int row = PinLayoutRow(n, d), column = PinLayoutColumn(n, d);
    // Row or column 0 is what an entry never written reads as, so that pin gives no path.
    if (row < 1 || column < 1) return false;
    const IbisPinCell* cell = s.PinGrid.Find(column, row, d);
    const double x = cell ? cell->PosX : column, y = cell ? cell->PosY : row;
    const size_t di = static_cast<size_t>(d);
    path.Xs = s.PackageXStart + x;
    path.Ys = s.PackageYStart + y;
    if (s.DieDefined[1]) {
        path.Xe = s.PackageXStart + s.DieXStart[di] + s.DieWidth[di] / 2;
        path.Ye = s.PackageYStart + s.DieYStart[di] + s.DieHeight[di] / 2;
    } else {
        // Without die geometry the end is the grid's half extent in pitches: pitch 0.001 and 30
        // half columns give Xe = 0.03 + 0.024 = 0.054.
        path.Xe = s.PackagePitch[di] * s.GridHalfColumns + s.PackageXStart;
        path.Ye = s.PackagePitch[di] * s.GridHalfRows + s.PackageYStart;
    }
    path.BondInductancePerLength = s.PackageLPul;
    path.LeadAltitude = s.LeadAltitude[1];
    return true;
}
