#pragma once
// The string grid a plot may keep its per-curve texts in, as the plot kit sees
// it: a table of texts with a column and row count, cells addressed from 0 by
// column and row. A window adapts its grid control to this; tests use a table.
#include <string>

class PlotStringGrid {
public:
    virtual ~PlotStringGrid() = default;
    virtual int ColCount() const = 0;
    virtual void SetColCount(int n) = 0;
    virtual int RowCount() const = 0;
    virtual void SetRowCount(int n) = 0;
    virtual void SetColWidth(int col, int pixels) = 0;
    virtual std::string Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, const std::string& text) = 0;
};
