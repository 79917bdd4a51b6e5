// The converter window: the start state, both conversion directions, a dB unit
// change converting again in the last direction, the power on the impedance, and
// the ladder drawn.
#include "spectrum/converters/D_Converter.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace {

class ConverterWindow : public testkit::WindowTest {};

TEST_F(ConverterWindow, ConvertsBothWaysAndFollowsTheUnits) {
    TFormConverter form;
    form.UpdateOptions();
    form.Show();
    EXPECT_EQ(form.EditLinear->Text(), "1.0");
    EXPECT_EQ(form.EditDB->Text(), "0");
    EXPECT_EQ(form.Label50Ohm->Caption(), "I=20.000m A");
    EXPECT_EQ(form.LabelPower->Caption(), "P=20.000m W");

    testkit::Click(form.sbDBu);
    EXPECT_EQ(form.EditDB->Text(), "120.000");
    EXPECT_EQ(form.LabelUnitdB->Caption(), "dBuV");
    EXPECT_EQ(form.LabelInfo->Caption(), "Y=20.log(X.1e6)");

    // After a dB-to-linear conversion a dB unit change converts the dB field again.
    form.EditDB->SetText("100");
    testkit::Click(form.sbdBToLinear);
    EXPECT_EQ(form.EditLinear->Text(), "100.000m");
    EXPECT_TRUE(form.ConverterDirection);
    testkit::Click(form.sbDbm);
    EXPECT_EQ(form.EditLinear->Text(), "100.000");
    EXPECT_EQ(form.EditDB->Text(), "100");

    // A linear unit change converts the linear field; the power stays until "Update".
    testkit::Click(form.sbW);
    EXPECT_FALSE(form.ConverterDirection);
    EXPECT_EQ(form.EditDB->Text(), "50.000");
    EXPECT_EQ(form.LabelUnitLinear->Caption(), "W");
    EXPECT_EQ(form.Label50Ohm->Caption(), "I=20.000m A");
    form.ComboZc->SetText("2");
    testkit::Click(form.sbLinear50Ohm);
    EXPECT_EQ(form.ConverterZ0, 2);
    EXPECT_EQ(form.Label50Ohm->Caption(), "U=14.142 V");
    EXPECT_EQ(form.LabelPower->Caption(), "I=7.071 A");

    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "converter_window").empty());
    testkit::Click(form.sbOk);
    EXPECT_FALSE(form.Visible());
}

// A value or impedance that does not read, or whose conversion passes what a
// number holds: the status line names the field, the other field and the power
// labels keep what they showed, and a valid value converts again and clears it.
TEST_F(ConverterWindow, RefusedFieldsNameTheFieldAndKeepTheResults) {
    TFormConverter form;
    form.UpdateOptions();
    form.Show();
    ASSERT_EQ(form.EditDB->Text(), "0");
    ASSERT_EQ(form.StatusConverter->SimpleText(), "");
    const struct {
        plat::Edit* field;
        const char* text;
        plat::SpeedButton* button;
        const char* says;
    } cases[] = {
        {form.EditLinear, "nan", form.sbLinearToDb, "The field \"Value (Linear)\" needs a number: \"nan\" is not one."},
        {form.EditLinear, "", form.sbLinearToDb, "The field \"Value (Linear)\" is empty: give it a number."},
        {form.EditLinear, "1e999", form.sbLinearToDb,
         "The field \"Value (Linear)\" holds \"1e999\", which is too large a number."},
        {form.EditLinear, "abc", form.sbLinear50Ohm, "The field \"Value (Linear)\" needs a number: \"abc\" is not one."},
        {form.EditLinear, "1e305", form.sbDBu,
         "The field \"Value (Linear)\" holds \"1e305\", whose value in dBuV is too large a number."},
        {form.EditDB, "inf", form.sbdBToLinear, "The field \"Value (Decibel)\" needs a number: \"inf\" is not one."},
        {form.EditDB, "", form.sbdBToLinear, "The field \"Value (Decibel)\" is empty: give it a number."},
        {form.EditDB, "7000", form.sbdBToLinear,
         "The field \"Value (Decibel)\" holds \"7000\", whose value in V is too large a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        testkit::Click(form.sbDb);
        testkit::ReplaceText(form.EditLinear, "1.0");
        testkit::Click(form.sbLinearToDb);
        ASSERT_EQ(form.EditDB->Text(), "0");
        testkit::ReplaceText(c.field, c.text);
        testkit::Click(c.button);
        EXPECT_EQ(form.StatusConverter->SimpleText(), c.says);
        EXPECT_EQ((c.field == form.EditDB ? form.EditLinear : form.EditDB)->Text(), c.field == form.EditDB ? "1.0" : "0");
        EXPECT_EQ(form.Label50Ohm->Caption(), "I=20.000m A");
    }
    // The impedance, read when "Update" is pressed.
    testkit::ReplaceText(form.EditLinear, "1.0");
    for (const char* z : {"nan", "", "ohm", "0"}) {
        SCOPED_TRACE(z);
        form.ComboZc->SetText(z);
        testkit::Click(form.sbLinear50Ohm);
        EXPECT_EQ(form.StatusConverter->SimpleText().rfind("The field \"Z0\" ", 0), 0u) << form.StatusConverter->SimpleText();
        EXPECT_EQ(form.ConverterZ0, 50);
        EXPECT_EQ(form.Label50Ohm->Caption(), "I=20.000m A");
    }
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "converter_window_refused").empty());
    form.ComboZc->SetText("100");
    testkit::Click(form.sbLinear50Ohm);
    EXPECT_EQ(form.StatusConverter->SimpleText(), "");
    EXPECT_EQ(form.Label50Ohm->Caption(), "I=10.000m A");
    testkit::ReplaceText(form.EditLinear, "nan");
    testkit::Click(form.sbLinearToDb);
    testkit::ReplaceText(form.EditLinear, "10");
    testkit::Click(form.sbLinearToDb);
    EXPECT_EQ(form.EditDB->Text(), "20.000");
    EXPECT_EQ(form.StatusConverter->SimpleText(), "");
    EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
