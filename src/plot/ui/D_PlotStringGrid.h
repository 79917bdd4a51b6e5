#pragma once
// The string grid of a plot (PlotStringGrid) over a window-layer string grid, for
// the windows that keep a row of texts per curve beside their plot.
#include "plot/plot_string_grid.h"

namespace plat {
class StringGrid;
}

class D_PlotStringGrid : public PlotStringGrid {
public:
    explicit D_PlotStringGrid(plat::StringGrid& grid) : grid_(grid) {}
    int ColCount() const override;
    void SetColCount(int n) override;
    int RowCount() const override;
    void SetRowCount(int n) override;
    void SetColWidth(int col, int pixels) override;
    std::string Cell(int col, int row) const override;
    void SetCell(int col, int row, const std::string& text) override;

private:
    plat::StringGrid& grid_;
};
