/*
 * Adds fields and buttons to the builder's current parent; edits and check boxes get the default
 * size and the shared change or click handler.
 */
#include "platform/form_builder.h"

namespace plat {

template <class T>
T* FormBuilder::AddField(const std::string& name, Bounds b, const std::string& text) {
    // A zero width and height take EditSize: {170, 10, 0, 0} with EditSize {110, 22} becomes {170,
    // 10, 110, 22}.
    T* e = Add<T>(name, text, Sized(b, EditSize));
    // An unset OnEditChange leaves the edit's own handler untouched.
    if (OnEditChange) e->OnChange = OnEditChange;
    return e;
}

Edit* FormBuilder::AddEdit(const std::string& name, Bounds b, const std::string& text) {
    return AddField<Edit>(name, b, text);
}

EngEdit* FormBuilder::AddEngEdit(const std::string& name, Bounds b, const std::string& text) {
    return AddField<EngEdit>(name, b, text);
}

CheckBox* FormBuilder::AddCheck(const std::string& name, const std::string& caption, Bounds b) {
    CheckBox* c = Add<CheckBox>(name, caption, Sized(b, CheckSize));
    if (OnCheckClick) c->OnClick = OnCheckClick;
    return c;
}

SpeedButton* FormBuilder::AddSpeedButton(const std::string& name, const std::string& caption, Bounds b,
                                         NotifyEvent onClick) {
    SpeedButton* s = Add<SpeedButton>(name, caption, b);
    if (onClick) s->OnClick = std::move(onClick);
    return s;
}

Button* FormBuilder::AddButton(const std::string& name, const std::string& caption, Bounds b, NotifyEvent onClick) {
    Button* s = Add<Button>(name, caption, b);
    if (onClick) s->OnClick = std::move(onClick);
    return s;
}

Edit* FormBuilder::AddLabelledEdit(const std::string& labelName, const std::string& caption, int labelX,
                                   const std::string& name, Bounds b, const std::string& text) {
    // The label is given zero size, so it takes LabelSize or auto-sizes; an edit at y 10 with
    // LabelDrop 4 puts it at y 14.
    AddLabel(labelName, caption, {labelX, b.y + LabelDrop, 0, 0});
    return AddEdit(name, b, text);
}

}  // namespace plat
