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

}  // namespace
