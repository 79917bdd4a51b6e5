/*
 * Builds a text grid on QTableWidget. Fixed heading rows and columns are kept as grey,
 * unselectable items by RestyleAll, which runs again after every change of count, fixed count or
 * options. The inCode_ flag is saved and restored around each change made in code, so nested calls
 * keep the outer value. It keeps itemChanged from reaching OnSetEditText and lets moveCursor skip
 * OnSelectCell. Clicks, keys and MoveTo all ask AskSelect before the current cell moves. Items are
 * made on demand by ItemAt, so a cell never written has no item and reads as empty.
 */
#include "platform/grid.h"

#include "util/errors.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <algorithm>

namespace plat {

StringGrid::StringGrid(QWidget* parent, const std::string& name) : Control(parent, name) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setMinimumSectionSize(4);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    SetDefaultColWidth(64);
    SetDefaultRowHeight(24);
    SetColCount(5);
    SetRowCount(5);
    // Fires for flag and background changes too; the grid's own changes happen with inCode_ set,
    // so only edits by the user reach the handler.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (inCode_ || !OnSetEditText) return;
        const int c = item->column(), r = item->row();
        const std::string text = FromQ(item->text());
        Guard([&] { OnSetEditText(c, r, text); });
    });
}

// Every visible direct child of the viewport is taken as the editor. Its data is written to the
// item, so OnSetEditText runs as for a user edit, and then it is closed.
void StringGrid::CommitEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    // The in-place editor is a child of the viewport.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible()) continue;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void StringGrid::SetDefaultColWidth(int w) { horizontalHeader()->setDefaultSectionSize(w); }

void StringGrid::SetDefaultRowHeight(int h) {
    defaultRowHeight_ = h;
    verticalHeader()->setDefaultSectionSize(h);
}

// At least one column is kept. New columns have no items until RestyleAll gives the fixed ones
// theirs.
void StringGrid::SetColCount(int n) {
    const bool prev = inCode_;
    inCode_ = true;
    setColumnCount(std::max(n, 1));
    inCode_ = prev;
    RestyleAll();
}

void StringGrid::SetRowCount(int n) {
    const bool prev = inCode_;
    inCode_ = true;
    setRowCount(std::max(n, 1));
    inCode_ = prev;
    RestyleAll();
}

// Clamped so that at least one non-fixed column remains when there is more than one: with 5
// columns, 7 becomes 4; with 1 column, it becomes 0.
void StringGrid::SetFixedCols(int n) {
    fixedCols_ = std::clamp(n, 0, std::max(ColCount() - 1, 0));
    RestyleAll();
}

void StringGrid::SetFixedRows(int n) {
    fixedRows_ = std::clamp(n, 0, std::max(RowCount() - 1, 0));
    RestyleAll();
}

QTableWidgetItem* StringGrid::ItemAt(int col, int row) {
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
        StyleCell(col, row);
    }
    return it;
}

// Fixed cells are only enabled, so they cannot be selected or edited. Clearing the background role
// lets the palette show again when a cell stops being fixed.
void StringGrid::StyleCell(int col, int row) {
    QTableWidgetItem* it = item(row, col);
    if (!it) return;
    const bool fixed = col < fixedCols_ || row < fixedRows_;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (!fixed) {
        f |= Qt::ItemIsSelectable;
        if (options_ & goEditing) f |= Qt::ItemIsEditable;
    }
    it->setFlags(f);
    if (fixed)
        it->setBackground(palette().color(QPalette::Button));
    else
        it->setData(Qt::BackgroundRole, QVariant());
}

void StringGrid::RestyleAll() {
    const bool prev = inCode_;
    inCode_ = true;
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            // Fixed cells always carry an item so that they are painted grey.
            if (c < fixedCols_ || r < fixedRows_)
                ItemAt(c, r);
            StyleCell(c, r);
        }
    }
    inCode_ = prev;
}

// Negative indices are caught here, and indices past the end make item() return null, so both read
// as empty.
std::string StringGrid::Cells(int col, int row) const {
    const QTableWidgetItem* it = (col >= 0 && row >= 0) ? item(row, col) : nullptr;
    return it ? FromQ(it->text()) : std::string();
}

void StringGrid::SetCells(int col, int row, const std::string& text) {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) throw RangeError();
    const bool prev = inCode_;
    inCode_ = true;
    ItemAt(col, row)->setText(ToQ(text));
    inCode_ = prev;
}

void StringGrid::ClearCells() {
    const bool prev = inCode_;
    inCode_ = true;
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) it->setText(QString());
    inCode_ = prev;
}

void StringGrid::SetOptions(unsigned o) {
    options_ = o;
    setSelectionBehavior(o & goRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(o & goRangeSelect ? QAbstractItemView::ContiguousSelection
                                       : QAbstractItemView::SingleSelection);
    setEditTriggers(o & goEditing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    RestyleAll();
}

// canSelect starts true, so no handler, or one that leaves it alone, allows the move. A throwing
// handler is shown by Guard and counts as a refusal.
bool StringGrid::AskSelect(int col, int row) {
    bool canSelect = true;
    if (OnSelectCell && !Guard([&] { OnSelectCell(col, row, canSelect); })) return false;
    return canSelect;
}

bool StringGrid::MoveTo(int col, int row) {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) throw RangeError();
    if (!AskSelect(col, row)) return false;
    const bool prev = inCode_;
    inCode_ = true;
    setCurrentCell(row, col);
    inCode_ = prev;
    return true;
}

bool StringGrid::MouseToCell(int x, int y, int& col, int& row) const {
    const QModelIndex idx = indexAt(QPoint(x, y));
    if (!idx.isValid()) return false;
    col = idx.column();
    row = idx.row();
    return true;
}

// A left click on a fixed or refused cell skips the base handler, which would move the current
// cell, but OnMouseDown still sees it. Other buttons, and clicks outside every cell, go straight
// to the base.
void StringGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && e->button() == Qt::LeftButton) {
        const bool fixed = idx.column() < fixedCols_ || idx.row() < fixedRows_;
        // A fixed cell, or a move refused by OnSelectCell, leaves the current cell.
        if (fixed || !AskSelect(idx.column(), idx.row())) {
            if (OnMouseDown) {
                const QPoint p = e->position().toPoint();
                Guard([&] { OnMouseDown(MouseButton::Left, ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y()); });
            }
            e->accept();
            return;
        }
    }
    Control::mousePressEvent(e);
}

// Qt's key navigation asks this for the next index, and returning the current one cancels the
// move. Fixed targets are refused without asking OnSelectCell, and while inCode_ is set a move is
// allowed without asking.
QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    QModelIndex target = QTableWidget::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    if (!target.isValid() || target == current) return target;
    // Keys never land on a fixed cell.
    if (target.row() < fixedRows_ || target.column() < fixedCols_) return current;
    if (inCode_) return target;
    return AskSelect(target.column(), target.row()) ? target : current;
}

}  // namespace plat
