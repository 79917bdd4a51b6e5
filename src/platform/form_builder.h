#pragma once
// Builds the controls of a window: labels, edits, engineering-value edits,
// buttons, check boxes and browse rows, each placed by its bounds, on one parent
// at a time. Every edit built gets OnEditChange and every check box OnCheckClick,
// so a window that reacts to all its fields the same way says so once.
//
//   plat::FormBuilder b(this);
//   b.OnEditChange = [this] { CreateLine(); };
//   b.On(TabTran);
//   b.AddLabel("LabelTimeStep", "Step time (s)", {10, 13, 155, 18});
//   EdittimeStep = b.AddEdit("EdittimeStep", {170, 10, 110, 22});
#include "platform/controls.h"
#include "platform/eng_edit.h"

#include <string>
#include <type_traits>

namespace plat {

// A control's bounds; a zero width and height take the builder's size for that
// kind of control, or only move it when that size is zero too (an auto-sized label).
struct Bounds {
    int x = 0, y = 0, w = 0, h = 0;
};
struct Size {
    int w = 0, h = 0;
};

class FormBuilder {
public:
    explicit FormBuilder(QWidget* parent) : parent_(parent) {}
    // The parent of the controls built from now on.
    FormBuilder& On(QWidget* parent) {
        parent_ = parent;
        return *this;
    }
    QWidget* Parent() const { return parent_; }

    // A control of type T at b, with its caption or text when its kind has one.
    template <class T>
    T* Add(const std::string& name, const std::string& text, Bounds b) {
        T* c = Make<T>(name, text);
        Place(c, b);
        return c;
    }
    template <class T>
    T* Add(const std::string& name, Bounds b) {
        return Add<T>(name, {}, b);
    }
    // A control of type T aligned to a side of its parent (or filling it, Client);
    // size is its height at the top or bottom and its width at the left or right.
    template <class T>
    T* AddAligned(const std::string& name, Align a, int size = 0, const std::string& text = {}) {
        T* c = Make<T>(name, text);
        if (a == Align::Top || a == Align::Bottom) c->SetHeight(size);
        if (a == Align::Left || a == Align::Right) c->SetWidth(size);
        c->SetAlign(a);
        return c;
    }
    Label* AddLabel(const std::string& name, const std::string& caption, Bounds b) {
        return Add<Label>(name, caption, Sized(b, LabelSize));
    }
    Edit* AddEdit(const std::string& name, Bounds b, const std::string& text = {});
    EngEdit* AddEngEdit(const std::string& name, Bounds b, const std::string& text = {});
    CheckBox* AddCheck(const std::string& name, const std::string& caption, Bounds b);
    SpeedButton* AddSpeedButton(const std::string& name, const std::string& caption, Bounds b,
                                NotifyEvent onClick = {});
    Button* AddButton(const std::string& name, const std::string& caption, Bounds b, NotifyEvent onClick = {});
    // A caption at labelX, LabelDrop pixels below the top of the edit that
    // follows it at b.
    Edit* AddLabelledEdit(const std::string& labelName, const std::string& caption, int labelX,
                          const std::string& name, Bounds b, const std::string& text = {});
    // An edit and its "..." button (a SpeedButton or a Button) that runs browse.
    template <class TButton = SpeedButton>
    std::pair<Edit*, TButton*> AddBrowseRow(const std::string& editName, Bounds edit, const std::string& buttonName,
                                            Bounds button, NotifyEvent browse) {
        Edit* e = AddEdit(editName, edit);
        auto* b = Add<TButton>(buttonName, "...", button);
        b->OnClick = std::move(browse);
        return {e, b};
    }

    NotifyEvent OnEditChange;
    NotifyEvent OnCheckClick;
    // The sizes of controls given without one (zero: labels auto-size).
    Size LabelSize, EditSize, CheckSize;
    int LabelDrop = 4;

private:
    template <class T>
    T* Make(const std::string& name, const std::string& text) {
        if constexpr (std::is_constructible_v<T, QWidget*, const std::string&, const std::string&>)
            return new T(parent_, name, text);
        else
            return new T(parent_, name);
    }
    template <class T>
    static void Place(T* c, Bounds b) {
        if (b.w == 0 && b.h == 0)
            c->move(b.x, b.y);
        else
            c->SetBounds(b.x, b.y, b.w, b.h);
    }
    static Bounds Sized(Bounds b, Size s) {
        if (b.w == 0 && b.h == 0) {
            b.w = s.w;
            b.h = s.h;
        }
        return b;
    }
    template <class T>
    T* AddField(const std::string& name, Bounds b, const std::string& text);

    QWidget* parent_;
};

}  // namespace plat
