// The form builder and the engineering-value edit as the windows use them.
#include "platform/form_builder.h"
#include "testkit/testkit.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace plat;
using testkit::WindowTest;

namespace {

TEST_F(WindowTest, BuilderPlacesControlsOnItsParentWithItsSizesAndHandlers) {
    Form form;
    auto* sheet = new Panel(&form, "Sheet");
    FormBuilder b(&form);
    int changes = 0, clicks = 0, browsed = 0;
    b.OnEditChange = [&] { ++changes; };
    b.OnCheckClick = [&] { ++clicks; };
    b.LabelSize = {155, 18};
    b.EditSize = {110, 22};
    b.CheckSize = {150, 20};
    b.LabelDrop = 3;
    // AddLabel is called before On, so this label goes on the form itself; with no size given it
    // is auto-sized.
    Label* autoSized = b.AddLabel({}, "Lib file", {8, 12});
    // On switches the parent for the controls added after it; the later label, edit, checks and
    // browse row all land on the sheet.
    b.On(sheet);
    // The edit takes EditSize at (170, 120), and its label takes LabelSize with LabelDrop added to
    // the edit's top, so 120 + 3 gives the label's y of 123.
    Edit* field = b.AddLabelledEdit("LabelFstart", "Start frequency (Hz)", 10, "EditFstart", {170, 120}, "1k");
    CheckBox* check = b.AddCheck("CheckBoxIC", "Use Initial Conditions", {10, 150});
    // A size given with the position overrides CheckSize: 110 wide here instead of 150.
    CheckBox* narrow = b.AddCheck("CheckBoxGMIN", "GMIN", {10, 180, 110, 20});
    // AddBrowseRow returns the edit and its "..." button; the lambda is the button's click
    // handler.
    auto [edit, button] =
        b.AddBrowseRow("EditFileLib", {60, 8, 350, 24}, "sbFileLib", {416, 8, 32, 24}, [&] { ++browsed; });

    EXPECT_EQ(FormOf(autoSized), &form);
    EXPECT_EQ(autoSized->pos(), QPoint(8, 12));
    EXPECT_TRUE(autoSized->AutoSize());
    auto* label = testkit::GetControl<Label>(sheet, "LabelFstart");
    // Each control: its parent, its bounds.
    const struct {
        QWidget* control;
        QRect bounds;
    } placed[] = {
        {label, {10, 123, 155, 18}},  {field, {170, 120, 110, 22}}, {check, {10, 150, 150, 20}},
        {narrow, {10, 180, 110, 20}}, {edit, {60, 8, 350, 24}},     {button, {416, 8, 32, 24}},
    };
    for (const auto& p : placed) {
        SCOPED_TRACE(p.control->objectName().toStdString());
        EXPECT_EQ(p.control->parentWidget(), sheet);
        EXPECT_EQ(p.control->geometry(), p.bounds);
    }
    EXPECT_EQ(label->Caption(), "Start frequency (Hz)");
    EXPECT_EQ(field->Text(), "1k");  // the first text is no change
    EXPECT_EQ(button->Caption(), "...");
    EXPECT_EQ(changes, 0);

    form.Show();
    field->SetText("2k");
    edit->SetText("a.lib");
    testkit::Click(check);
    testkit::Click(button);
    // Both SetText calls count, so OnEditChange serves the labelled edit and the browse row's edit
    // alike; the first text "1k" did not count.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(browsed, 1);
}

// Read returns nullopt and shows the reader's error box when the text does not parse. A comma is
// taken as the decimal separator, an empty text reads as 0, and a space inside the number is
// rejected.
TEST_F(WindowTest, EngEditReadsEngineeringValuesAndShowsTheReadersError) {
    const struct {
        const char* text;
        std::optional<double> value;
        const char* error;
    } cases[] = {
        {"10k", 10e3, ""},
        {"2,2u", 2.2e-6, ""},
        {"10MEG", 1e7, ""},
        {"", 0.0, ""},
        {"1 k", std::nullopt, "' ' n'est pas une valeur entière correcte"},
        {"1x", std::nullopt, "'x' n'est pas une valeur entière correcte"},
        {"1e99999999999", std::nullopt, "Débordement d'entier"},
    };
    Form form;
    auto* edit = FormBuilder(&form).AddEngEdit("EditFmin", {10, 10, 100, 22});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The record is cleared for each case, so Messages() holds only the box of the current
        // case.
        ui.dialogs.shown.clear();
        edit->SetText(c.text);
        const std::optional<double> read = edit->Read();
        ASSERT_EQ(read.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_DOUBLE_EQ(*read, *c.value);
            EXPECT_DOUBLE_EQ(edit->Value(), *c.value);
            EXPECT_TRUE(ui.Messages().empty());
        } else {
            EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.error});
            // In a handler the error abandons it through the guard, which shows the same text.
            ui.dialogs.shown.clear();
            // Value throws where Read failed; Guard catches the exception, shows its box and
            // returns false.
            EXPECT_FALSE(Guard([&] { edit->Value(); }));
            EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.error});
        }
    }
}

}  // namespace
