#include "plot/ui/D_PlotStringGrid.h"

#include "platform/grid.h"

int D_PlotStringGrid::ColCount() const { return grid_.ColCount(); }
void D_PlotStringGrid::SetColCount(int n) { grid_.SetColCount(n); }
int D_PlotStringGrid::RowCount() const { return grid_.RowCount(); }
void D_PlotStringGrid::SetRowCount(int n) { grid_.SetRowCount(n); }
void D_PlotStringGrid::SetColWidth(int col, int pixels) { grid_.SetColWidths(col, pixels); }

namespace {

bool Inside(const plat::StringGrid& g, int col, int row) {
    return col >= 0 && row >= 0 && col < g.ColCount() && row < g.RowCount();
}

}  // namespace

// Cells outside the grid read empty and take no text, as the plot clears and
// writes its ten columns whatever the grid holds.
std::string D_PlotStringGrid::Cell(int col, int row) const {
    return Inside(grid_, col, row) ? grid_.Cells(col, row) : std::string();
}

void D_PlotStringGrid::SetCell(int col, int row, const std::string& text) {
    if (Inside(grid_, col, row)) grid_.SetCells(col, row, text);
}
