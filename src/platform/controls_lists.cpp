// The item lists: list boxes and combo boxes with their item lists.
#include "platform/controls.h"

#include "util/errors.h"

namespace plat {

// ---- ListBox -------------------------------------------------------------

namespace {
// Adapts a list widget to StringList; each call checks its index with CheckIndex before it touches
// the widget.
class ListItems : public StringList {
public:
    explicit ListItems(QListWidget* list) : list_(list) {}
    int Count() const override { return list_->count(); }
    std::string Get(int i) const override {
        CheckIndex(i, Count());
        return FromQ(list_->item(i)->text());
    }
    void Put(int i, const std::string& s) override {
        CheckIndex(i, Count());
        list_->item(i)->setText(ToQ(s));
    }
    void Insert(int i, const std::string& s) override {
        // Count() itself is a valid index here, and it appends.
        CheckIndex(i, Count() + 1);
        list_->insertItem(i, ToQ(s));
    }
    void Delete(int i) override {
        CheckIndex(i, Count());
        // takeItem only unlinks the item from the list, so it is deleted here.
        delete list_->takeItem(i);
    }
    void Clear() override { list_->clear(); }

private:
    QListWidget* list_;
};
}  // namespace

ListBox::ListBox(QWidget* parent, const std::string& name)
    : Control(parent, name), items_(std::make_unique<ListItems>(this)) {
    // A new list box lets one row at a time be selected.
    setSelectionMode(QAbstractItemView::SingleSelection);
}

ListBox::~ListBox() = default;

void ListBox::SetItemIndex(int i) {
    // -1 is allowed and means no current row.
    if (i < -1 || i >= count()) throw RangeError();
    setCurrentRow(i);
    // Selected rows are cleared as well, so -1 leaves nothing selected in multi-select mode
    // either.
    if (i < 0) clearSelection();
}

void ListBox::SetMultiSelect(bool m) {
    // Multi-select uses extended selection, with Shift and Ctrl choosing several rows.
    setSelectionMode(m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool ListBox::Selected(int i) const {
    // Out-of-range indexes throw RangeError here, unlike the plain readers of other controls.
    if (i < 0 || i >= count()) throw RangeError();
    return item(i)->isSelected();
}

void ListBox::SetSelected(int i, bool s) {
    if (i < 0 || i >= count()) throw RangeError();
    item(i)->setSelected(s);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    const int before = currentRow();
    Control::keyPressEvent(e);
    // A key that leaves the current row where it was does not fire.
    if (currentRow() != before) Fire(OnClick);  // a keyboard choice is a click too
}

// ---- ComboBox ------------------------------------------------------------

class ComboItems : public StringList {
public:
    explicit ComboItems(QComboBox* combo) : combo_(combo) {}
    int Count() const override { return combo_->count(); }
    std::string Get(int i) const override {
        CheckIndex(i, Count());
        return FromQ(combo_->itemText(i));
    }
    void Put(int i, const std::string& s) override {
        CheckIndex(i, Count());
        combo_->setItemText(i, ToQ(s));
    }
    void Insert(int i, const std::string& s) override {
        CheckIndex(i, Count() + 1);
        // Adding items selects none and keeps a drop-down's text, unlike Qt,
        // which selects the first item added to an empty box.
        const int index = combo_->currentIndex();
        const QString text = combo_->currentText();
        combo_->insertItem(i, ToQ(s));
        // A box that already had a current item keeps Qt's handling unchanged.
        if (index < 0) {
            combo_->setCurrentIndex(-1);
            if (combo_->isEditable()) combo_->setEditText(text);
        }
    }
    void Delete(int i) override {
        CheckIndex(i, Count());
        combo_->removeItem(i);
    }
    void Clear() override { combo_->clear(); }

protected:
    // Replaces all items in one pass and leaves none selected, while a drop-down keeps any text
    // typed into it.
    void AssignAll(const std::vector<std::string>& items) override {
        QStringList list;
        for (const std::string& s : items) list << ToQ(s);
        const QString text = combo_->currentText();
        combo_->clear();
        combo_->addItems(list);
        combo_->setCurrentIndex(-1);
        if (combo_->isEditable()) combo_->setEditText(text);
    }

private:
    QComboBox* combo_;
};

ComboBox::ComboBox(QWidget* parent, const std::string& name, ComboStyle style)
    : Control(parent, name), items_(std::make_unique<ComboItems>(this)) {
    clickFromMouse_ = false;
    SetStyle(style);
    // activated comes only from a user's choice, not from setCurrentIndex, so setting the index in
    // code raises no OnChange.
    connect(this, &QComboBox::activated, this, [this](int) { Fire(OnChange); });
}

ComboBox::~ComboBox() = default;

void ComboBox::SetStyle(ComboStyle s) {
    const QString text = currentText();
    // Only DropDown is editable; the current text is carried over into its new line edit.
    setEditable(s == ComboStyle::DropDown);
    if (QLineEdit* le = lineEdit()) {
        le->setText(text);
        // textEdited covers typing only, so SetText on an editable box raises no OnChange.
        connect(le, &QLineEdit::textEdited, this, [this](const QString&) { Fire(OnChange); });
    }
}

void ComboBox::SetItemIndex(int i) {
    if (i < -1 || i >= count()) throw RangeError();
    setCurrentIndex(i);
}

void ComboBox::SetText(const std::string& t) {
    if (isEditable())
        setEditText(ToQ(t));
    else
        setCurrentIndex(findText(ToQ(t), Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void ComboBox::UserSelect(int i) {
    // An index out of range is ignored.
    if (i < 0 || i >= count()) return;
    setCurrentIndex(i);
    // Emits activated as a user's choice would, so OnChange fires.
    emit activated(i);
}

}  // namespace plat
