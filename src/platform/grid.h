#pragma once
// StringGrid: a table of text cells. Fixed rows and columns (at the top and on
// the left) are the grey heading cells and cannot be selected; Cells(col, row)
// reads and writes every cell, fixed ones included. Before the current cell
// moves (a click, the arrow keys, or Row/Col set in code) OnSelectCell runs and
// may refuse the move.
#include "platform/control.h"

#include <QTableWidget>
#include <functional>
#include <string>

namespace plat {

enum GridOption : unsigned {
    goEditing = 1u << 0,     // the user can type into the non-fixed cells
    goRowSelect = 1u << 1,   // the whole row is selected
    goRangeSelect = 1u << 2, // several cells can be selected
    goColSizing = 1u << 3,   // columns can be resized
};

class StringGrid : public Control<QTableWidget> {
public:
    explicit StringGrid(QWidget* parent, const std::string& name = {});

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    void SetColCount(int n);
    void SetRowCount(int n);
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    void SetFixedCols(int n);
    void SetFixedRows(int n);

    // Outside the grid: reading gives "", writing throws RangeError.
    std::string Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);
    // Empties every cell (fixed ones included).
    void ClearCells();

    int ColWidths(int col) const { return columnWidth(col); }
    void SetColWidths(int col, int width) { setColumnWidth(col, width); }
    int RowHeights(int row) const { return rowHeight(row); }
    void SetRowHeights(int row, int height) { setRowHeight(row, height); }
    void SetDefaultColWidth(int w);
    void SetDefaultRowHeight(int h);

    // The current cell.
    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }
    void SetCol(int c) { MoveTo(c, Row()); }
    void SetRow(int r) { MoveTo(Col(), r); }
    // Moves the current cell as a user would: OnSelectCell first. Returns false when refused.
    bool MoveTo(int col, int row);

    unsigned Options() const { return options_; }
    void SetOptions(unsigned o);

    // Stores the text of a cell being typed into, as leaving the cell does, and
    // closes its editor; nothing when no cell is being edited.
    void CommitEdit();

    // The cell at a point of the grid's client area; false outside every cell.
    bool MouseToCell(int x, int y, int& col, int& row) const;

    std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
    // The user changed a cell's text by editing it.
    std::function<void(int col, int row, const std::string& text)> OnSetEditText;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    bool AskSelect(int col, int row);
    void StyleCell(int col, int row);
    void RestyleAll();
    QTableWidgetItem* ItemAt(int col, int row);

    int fixedCols_ = 1;
    int fixedRows_ = 1;
    unsigned options_ = 0;
    int defaultRowHeight_ = 24;
    bool inCode_ = false;
};

}  // namespace plat
