#pragma once
// The standard controls of the window layer. Each is a thin Qt widget with the
// classic API on top (see control.h for what every control has). Texts are UTF-8.
//
// What setting a property in code does, as the windows rely on it:
//  - Edit::SetText fires OnChange when the text changes.
//  - ComboBox::SetItemIndex / SetText fire nothing; a user's choice fires OnChange.
//  - SpeedButton::SetDown fires no click; a user click toggles Down within the
//    group (GroupIndex > 0, buttons of one parent) and fires OnClick. A group
//    without AllowAllUp keeps one button down: releasing it (by click or code)
//    is refused. GroupIndex 0 buttons never stay down.
//  - CheckBox::SetChecked, RadioButton::SetChecked and RadioGroup::SetItemIndex
//    fire OnClick when the state changes, as a user click does.
//  - TrackBar::SetPosition fires OnChange; UpDown::SetPosition fires no click but
//    writes the associated edit (whose OnChange then runs).
//  - ListBox::SetItemIndex and PageControl::SetActivePage fire nothing; user
//    choices fire OnClick / OnChange.
#include "platform/control.h"
#include "platform/strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;

namespace plat {

enum class TextAlign { Left, Right, Center };

// ---- Static texts, buttons -----------------------------------------------

class Label : public Control<QLabel> {
public:
    explicit Label(QWidget* parent, const std::string& name = {}, const std::string& caption = {});
    std::string Caption() const { return FromQ(text()); }
    void SetCaption(const std::string& c);
    // Auto-sized labels (the default) take the size of their text.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool a);
    void SetAlignment(TextAlign a);
    void SetWordWrap(bool w);

private:
    bool autoSize_ = true;
};

class Button : public Control<QPushButton> {
public:
    explicit Button(QWidget* parent, const std::string& name = {}, const std::string& caption = {});
    std::string Caption() const { return FromQ(text()); }
    void SetCaption(const std::string& c) { setText(ToQ(c)); }
    // A non-zero result closes the modal form with it when the button is clicked.
    int ModalResult = 0;
    // Enter on the form clicks the default button; Escape the cancel button.
    bool Default() const { return default_; }
    void SetDefault(bool d);
    bool Cancel = false;
    // A click as the user makes it (also used by Enter and Escape on the form).
    void Click() { animateClick(); }

private:
    bool default_ = false;
};

class SpeedButton : public Control<QToolButton> {
public:
    explicit SpeedButton(QWidget* parent, const std::string& name = {}, const std::string& caption = {});
    std::string Caption() const { return FromQ(text()); }
    void SetCaption(const std::string& c);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int g);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool a);  // for every button of the group
    bool Down() const { return isChecked(); }
    void SetDown(bool d);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool f) { setAutoRaise(f); }
    // The picture: the colour of its bottom-left pixel is transparent; with
    // numGlyphs > 1 the image holds that many pictures side by side, the first
    // one is shown.
    void SetGlyph(const QImage& image, int numGlyphs = 1);
    bool LoadGlyph(const std::string& path, int numGlyphs = 1);
    // A click as the user makes it.
    void Click() { click(); }

protected:
    void nextCheckState() override;

private:
    std::vector<SpeedButton*> GroupMembers() const;
    void ReleaseOthers();
    void UpdateStyle();
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
};

class CheckBox : public Control<QCheckBox> {
public:
    explicit CheckBox(QWidget* parent, const std::string& name = {}, const std::string& caption = {});
    std::string Caption() const { return FromQ(text()); }
    void SetCaption(const std::string& c) { setText(ToQ(c)); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool c) { setChecked(c); }
};

class RadioButton : public Control<QRadioButton> {
public:
    explicit RadioButton(QWidget* parent, const std::string& name = {}, const std::string& caption = {});
    std::string Caption() const { return FromQ(text()); }
    void SetCaption(const std::string& c) { setText(ToQ(c)); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool c) { setChecked(c); }
};

// ---- Containers ----------------------------------------------------------

enum class BevelCut { None, Lowered, Raised };

class Panel : public Control<QFrame> {
public:
    explicit Panel(QWidget* parent, const std::string& name = {}, const std::string& caption = {});
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& c);
    BevelCut BevelOuter() const { return outer_; }
    void SetBevelOuter(BevelCut b);
    BevelCut BevelInner() const { return inner_; }
    void SetBevelInner(BevelCut b);
    void SetBorderWidth(int w);
    void SetCaptionAlignment(TextAlign a);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void UpdateMargins();
    std::string caption_;
    BevelCut outer_ = BevelCut::Raised;
    BevelCut inner_ = BevelCut::None;
    int borderWidth_ = 0;
    TextAlign captionAlign_ = TextAlign::Center;
};

class GroupBox : public Control<QGroupBox> {
public:
    explicit GroupBox(QWidget* parent, const std::string& name = {}, const std::string& caption = {});
    std::string Caption() const { return FromQ(title()); }
    void SetCaption(const std::string& c) { setTitle(ToQ(c)); }

protected:
    void changeEvent(QEvent* e) override;
};

class RadioGroup : public Control<QGroupBox> {
public:
    explicit RadioGroup(QWidget* parent, const std::string& name = {}, const std::string& caption = {});
    ~RadioGroup() override;
    std::string Caption() const { return FromQ(title()); }
    void SetCaption(const std::string& c) { setTitle(ToQ(c)); }
    StringList& Items() { return items_; }
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int i);  // -1 for none
    int Columns() const { return columns_; }
    void SetColumns(int c);
    // The radio button of an item (for tests and look-ups).
    QRadioButton* ItemButton(int i) const;

private:
    void Rebuild();
    void Check(int i);
    MemStringList items_;
    std::vector<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
};

// Controls aligned inside are laid out in the scroll box's inner area, which
// grows to hold every child; the box scrolls over it.
class ScrollBox : public Control<QScrollArea>, public ClientHost {
public:
    explicit ScrollBox(QWidget* parent, const std::string& name = {});
    QWidget* ClientArea() override { return inner_; }
    // Resizes the inner area to the box or to its children's extent, the larger.
    void UpdateExtent();
    // Scrolls up and down only, never cutting its children at the side: the
    // present width is the box's width without a scroll bar, and while the
    // children reach below the box it widens by the bar (an aligned box takes
    // that room from its neighbours). For a side panel of controls that a short
    // window cannot show whole.
    void SetVerticalOnly();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* inner_;
    int narrowWidth_ = -1;  // the width without a scroll bar; -1: scrolls both ways
    bool widening_ = false;
};

enum class BevelShape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };

class Bevel : public Control<QWidget> {
public:
    explicit Bevel(QWidget* parent, const std::string& name = {});
    void SetShape(BevelShape s) {
        shape_ = s;
        update();
    }
    void SetStyle(BevelCut s) {
        style_ = s;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    BevelShape shape_ = BevelShape::Box;
    BevelCut style_ = BevelCut::Lowered;
};

enum class ShapeType { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

class Shape : public Control<QWidget> {
public:
    explicit Shape(QWidget* parent, const std::string& name = {});
    void SetShape(ShapeType s);
    void SetPen(TColor color, int width = 1);
    void SetBrush(TColor color, bool clear = false);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    ShapeType shape_ = ShapeType::Rectangle;
    TColor penColor_ = clBlack;
    int penWidth_ = 1;
    TColor brushColor_ = clWhite;
    bool brushClear_ = false;
};

// A bar aligned between two aligned controls; dragging it resizes the control
// before it (the one on its left for a left-aligned splitter, above it for a
// top-aligned one, and so on).
class Splitter : public Control<QWidget> {
public:
    explicit Splitter(QWidget* parent, const std::string& name = {});
    int MinSize = 30;
    NotifyEvent OnMoved;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QWidget* Neighbour() const;
    QWidget* dragged_ = nullptr;
    QPoint startPos_;
    int startSize_ = 0;
};

// ---- Text entry ----------------------------------------------------------

class Edit : public Control<QLineEdit> {
public:
    explicit Edit(QWidget* parent, const std::string& name = {}, const std::string& text = {});
    std::string Text() const { return FromQ(text()); }
    void SetText(const std::string& t);  // fires OnChange when the text changes
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool r) { setReadOnly(r); }
    // 0: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n);
    void SelectAll() { selectAll(); }
    void SetAlignment(TextAlign a);
    NotifyEvent OnChange;

private:
    int maxLength_ = 0;
};

enum class ScrollStyle { None, Horizontal, Vertical, Both };

class Memo : public Control<QPlainTextEdit> {
public:
    explicit Memo(QWidget* parent, const std::string& name = {});
    ~Memo() override;
    // The lines: a final line end adds no line.
    StringList& Lines() { return *lines_; }
    std::string Text() const { return FromQ(toPlainText()); }
    void SetText(const std::string& t);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool r) { setReadOnly(r); }
    void SetScrollBars(ScrollStyle s);
    // Puts the caret at the start of a line (0-based; past the end: the last line)
    // and scrolls it into view.
    void ShowLine(int line);
    void SetWordWrap(bool w);
    void LoadFromFile(const std::string& path) { lines_->LoadFromFile(path); }
    void SaveToFile(const std::string& path) const { lines_->SaveToFile(path); }
    NotifyEvent OnChange;

private:
    std::unique_ptr<StringList> lines_;
    bool wordWrap_ = true;
    ScrollStyle scrollBars_ = ScrollStyle::None;
};

// A multi-line text view; in this program it holds plain text like a memo.
class RichEdit : public Memo {
public:
    using Memo::Memo;
};

// ---- Lists ---------------------------------------------------------------

class ListBox : public Control<QListWidget> {
public:
    explicit ListBox(QWidget* parent, const std::string& name = {});
    ~ListBox() override;
    StringList& Items() { return *items_; }
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int i);
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool m);
    bool Selected(int i) const;
    void SetSelected(int i, bool s);
    int SelCount() const { return static_cast<int>(selectedItems().size()); }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::unique_ptr<StringList> items_;
};

enum class ComboStyle { DropDown, DropDownList };

class ComboBox : public Control<QComboBox> {
public:
    explicit ComboBox(QWidget* parent, const std::string& name = {}, ComboStyle style = ComboStyle::DropDown);
    ~ComboBox() override;
    StringList& Items() { return *items_; }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int i);  // fires nothing
    std::string Text() const { return FromQ(currentText()); }
    // A drop-down list selects the matching item (or none); a drop-down takes the text.
    void SetText(const std::string& t);
    ComboStyle Style() const { return isEditable() ? ComboStyle::DropDown : ComboStyle::DropDownList; }
    void SetStyle(ComboStyle s);
    void SetDropDownCount(int n) { setMaxVisibleItems(n); }
    // A choice as the user makes it: selects the item and fires OnChange.
    void UserSelect(int i);
    NotifyEvent OnChange;

private:
    friend class ComboItems;
    std::unique_ptr<StringList> items_;
};

// ---- Pages ---------------------------------------------------------------

class TabSheet;

enum class TabPosition { Top, Bottom, Left, Right };

class PageControl : public Control<QTabWidget> {
public:
    explicit PageControl(QWidget* parent, const std::string& name = {});
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet* Pages(int i) const;
    TabSheet* ActivePage() const;
    void SetActivePage(TabSheet* page);  // fires nothing
    int ActivePageIndex() const;
    void SetActivePageIndex(int i);
    void SetTabPosition(plat::TabPosition p);
    // The user's choice of a tab: the page becomes active and OnChange runs.
    void UserSelect(int i);
    NotifyEvent OnChange;

private:
    friend class TabSheet;
    void AddSheet(TabSheet* sheet);
    std::vector<TabSheet*> pages_;
    bool inCode_ = false;
};

class TabSheet : public Control<QWidget> {
public:
    TabSheet(PageControl* owner, const std::string& name = {}, const std::string& caption = {});
    std::string Caption() const;
    void SetCaption(const std::string& c);
    bool TabVisible() const;
    void SetTabVisible(bool v);
    int PageIndex() const;
    PageControl* Owner() const { return owner_; }

private:
    PageControl* owner_;
};

// ---- Values --------------------------------------------------------------

class TrackBar : public Control<QSlider> {
public:
    explicit TrackBar(QWidget* parent, const std::string& name = {});
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetMin(int v) { setMinimum(v); }
    void SetMax(int v) { setMaximum(v); }
    void SetRange(int lo, int hi) { setRange(lo, hi); }
    int Position() const { return value(); }
    void SetPosition(int p) { setValue(p); }  // fires OnChange when it moves
    int Frequency() const { return tickInterval(); }
    void SetFrequency(int f) { setTickInterval(f); }
    void SetPageSize(int p) { setPageStep(p); }
    void SetVertical(bool v) { setOrientation(v ? Qt::Vertical : Qt::Horizontal); }
    NotifyEvent OnChange;
};

enum class UpDownButton { Next, Prev };  // up / down arrow

// Two arrow buttons bound to an edit: each click moves Position by Increment
// within Min..Max and writes it into the edit.
class UpDown : public Control<QWidget> {
public:
    explicit UpDown(QWidget* parent, const std::string& name = {});
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetMin(int v);
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int p);
    // The position after taking a whole number typed into the edit (kept within
    // Min..Max); the edit's text is left as typed.
    int PositionFromAssociate();
    int Increment = 1;
    bool Wrap = false;
    Edit* Associate() const { return associate_; }
    // Binds the edit, places the arrows at its right edge and shows the position in it.
    void SetAssociate(Edit* e);
    // A click on an arrow as the user makes it.
    void ClickButton(UpDownButton b);
    std::function<void(UpDownButton)> OnClick;

private:
    void WritePosition();
    QToolButton* up_;
    QToolButton* down_;
    Edit* associate_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

class Gauge : public Control<QProgressBar> {
public:
    explicit Gauge(QWidget* parent, const std::string& name = {});
    int MinValue() const { return minimum(); }
    int MaxValue() const { return maximum(); }
    void SetMinValue(int v) { setMinimum(v); }
    void SetMaxValue(int v) { setMaximum(v); }
    int Progress() const { return value(); }
    void SetProgress(int p);
    void AddProgress(int d) { SetProgress(Progress() + d); }
    void SetShowText(bool s) { setTextVisible(s); }
};

// ---- Status bar ----------------------------------------------------------

// A text longer than its panel wraps onto more lines, and the bar grows to
// show them all (up to kMostLines, the last cut with an ellipsis beyond); it
// takes back the height it was given once its texts fit on one line again. A
// panel is never wider than the part of the bar on screen.
class StatusBar : public Control<QWidget> {
public:
    static constexpr int kMostLines = 6;
    explicit StatusBar(QWidget* parent, const std::string& name = {});
    // Called after the bar took a new height to fit its texts, so that a window
    // that places its controls by hand can give them the room left.
    NotifyEvent OnFitted;
    // Adds a panel of the given width; returns its index.
    int AddPanel(int width, const std::string& text = {});
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    // Panel texts; writing a panel that does not exist does nothing, reading gives "".
    std::string PanelText(int i) const;
    void SetPanelText(int i, const std::string& t);
    int PanelWidth(int i) const;
    void SetPanelWidth(int i, int w);
    bool SimplePanel() const { return simple_; }
    void SetSimplePanel(bool s);
    std::string SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& t);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct PanelData {
        int width;
        std::string text;
    };
    struct Cell {
        QRect frame;
        const std::string* text;
    };
    // The cells on show at the bar's present width, each with its text.
    std::vector<Cell> Cells() const;
    // The lines a text takes in a cell of that frame.
    QStringList Lines(const QRect& frame, const std::string& text) const;
    // Grows or shrinks the bar to the lines its texts take.
    void Fit();

    std::vector<PanelData> panels_;
    bool simple_ = false;
    std::string simpleText_;
    int givenHeight_ = -1;   // the height set from outside; -1 until first fitted
    int fittedHeight_ = -1;  // the height Fit set last
};

// ---- Picture -------------------------------------------------------------

class Image : public Control<QWidget> {
public:
    explicit Image(QWidget* parent, const std::string& name = {});
    void SetPicture(const QImage& image);
    const QImage& Picture() const { return image_; }
    // Reads a BMP, PNG or JPEG file; throws InOutError when it cannot be read.
    void LoadFromFile(const std::string& path);
    void Clear() { SetPicture(QImage()); }
    bool Stretch = false;
    bool Center = false;
    bool Proportional = false;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
};

}  // namespace plat
