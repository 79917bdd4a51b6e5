// The "Mask Generation" window: a reference read through the file dialog, the
// mask built and saved (an existing file only after the overwrite question), the
// mask cleared, and a flat reference drawn without any box raised.
#include "spectrum/susceptibility/D_Mask.h"

#include "common/test_folder.h"
#include "testkit/testkit.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

namespace {

std::string Listing(const std::vector<std::pair<double, double>>& rows) {
    std::string text = "  * amp\n  Transient Analysis\n-----\nIndex   time   v(out)\n-----\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += std::to_string(i) + "\t" + FloatToStrDot(rows[i].first) + "\t" + FloatToStrDot(rows[i].second) + "\t\n";
    return text;
}

class MaskWindow : public testkit::WindowTest {
protected:
    TestFolder dir{"mask_window"};
};

TEST_F(MaskWindow, BuildsSavesAndClearsTheMask) {
    TFormMask form;
    form.resize(984, 662);
    form.UpdateOptions();
    form.Show();
    const std::string ref =
        dir.Write("ref.txt", Listing({{0, 0}, {5e-9, 0.5}, {1.2e-8, 1.5}, {1.3e-8, 3.3}, {2e-8, 3.1}}));
    const std::string bad = dir.Write("bad.txt", "no listing\n");

    ui.dialogs.AnswerFile(bad);
    testkit::Click(form.sbDataRef);
    EXPECT_FALSE(form.MaskRefLoaded);
    EXPECT_EQ(form.StatusBarMask->SimpleText(), "No transient simulation result file (.txt) found!");
    // Saving without a mask does nothing.
    testkit::Click(form.sbSaveMask);
    EXPECT_TRUE(ui.dialogs.shown.size() == 1u);

    ui.dialogs.AnswerFile(ref);
    testkit::Click(form.sbDataRef);
    ASSERT_TRUE(form.MaskRefLoaded);
    EXPECT_EQ(form.MaskCurveCount, 1);
    EXPECT_EQ(form.StatusBarMask->SimpleText(), ref + " read.");
    testkit::Click(form.sbMask);
    EXPECT_EQ(form.MaskCurveCount, 3);
    ASSERT_EQ(form.Mask().Upper.size(), 5u);
    EXPECT_DOUBLE_EQ(form.Mask().Upper[2].Voltage, 3.4);

    const std::string out = dir.Write("mask.txt", "older mask\n");
    ui.dialogs.AnswerFile(out);
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(form.sbSaveMask);
    EXPECT_EQ(TestFolder::Read(out), "older mask\n");
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "This file already exist. Will you overwrite it?");
    ui.dialogs.AnswerFile(out);
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(form.sbSaveMask);
    EXPECT_EQ(TestFolder::Read(out), "//Limits extracted from Ref signal in : " + ref +
                                         "\n\n0 0 0\n5E-9 0.5 0.5\n1.2E-8 1.4 3.4\n1.3E-8 1.4 3.4\n2E-8 3 3.2\n");
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "mask_window_built").empty());

    testkit::Click(form.SpeedButtonClear);
    EXPECT_EQ(form.MaskCurveCount, 1);
    testkit::Click(form.sbClose);
    EXPECT_FALSE(form.Visible());
    EXPECT_FALSE(form.MaskRefLoaded);
}

// "Build Mask" that cannot build: without a reference, with a field that is no
// number or below 0, with a skip past the end of the signal. The window says
// why, and the mask built before stays on show and is the one "Save Mask"
// writes; valid fields build again.
TEST_F(MaskWindow, RefusedBuildSaysWhyAndKeepsTheMaskBuiltBefore) {
    TFormMask form;
    form.resize(984, 662);
    form.UpdateOptions();
    form.Show();
    testkit::Click(form.sbMask);
    EXPECT_EQ(form.StatusBarMask->SimpleText(),
              "No reference signal is loaded: choose its file with \"...\" first, then build the mask.");
    EXPECT_EQ(form.MaskCurveCount, 0);

    const std::string ref = dir.Write("ref.txt", Listing({{0, 0}, {5e-9, 0.5}, {1.2e-8, 1.5}, {2e-8, 3.1}}));
    ui.dialogs.AnswerFile(ref);
    testkit::Click(form.sbDataRef);
    ASSERT_TRUE(form.MaskRefLoaded);
    testkit::Click(form.sbMask);
    ASSERT_EQ(form.MaskCurveCount, 3);
    const MaskCurves built = form.Mask();
    ASSERT_EQ(built.Upper.size(), 4u);
    const struct {
        plat::Edit* field;
        const char* text;
        const char* status;
    } cases[] = {
        {form.EditMargV, "abc", "The field \"Voltage margin (mV)\" needs a number: \"abc\" is not one. No mask is built."},
        {form.EditMargT, "nan", "The field \"Time margin (ns)\" needs a number: \"nan\" is not one. No mask is built."},
        {form.EditMargV, "1e999", "The field \"Voltage margin (mV)\" holds \"1e999\", which is too large a number. No "
                                  "mask is built."},
        {form.EditSkip, "", "The field \"Skip (ns)\" is empty: give it a number. No mask is built."},
        {form.EditSkip, "1 0", "The field \"Skip (ns)\" needs a number: \"1 0\" is not one. No mask is built."},
        {form.EditSkip, "25", "The skip of 25 ns reaches past the end of the reference signal (20.000 ns): no mask is "
                              "built."},
        // A negative margin or skip is not taken as its opposite.
        {form.EditMargV, "-5", "The field \"Voltage margin (mV)\" needs a number of 0 or more: \"-5\" is not one. No "
                               "mask is built."},
        {form.EditMargT, "-1", "The field \"Time margin (ns)\" needs a number of 0 or more: \"-1\" is not one. No mask "
                               "is built."},
        {form.EditSkip, "-10", "The field \"Skip (ns)\" needs a number of 0 or more: \"-10\" is not one. No mask is "
                               "built."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string kept = c.field->Text();
        testkit::ReplaceText(c.field, c.text);
        testkit::Click(form.sbMask);
        EXPECT_EQ(form.StatusBarMask->SimpleText(), std::string(c.status) + " The mask on show is the one built before.");
        EXPECT_EQ(form.MaskCurveCount, 3);
        ASSERT_EQ(form.Mask().Upper.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(form.Mask().Upper[i].Voltage, built.Upper[i].Voltage) << i;
            EXPECT_EQ(form.Mask().Lower[i].Voltage, built.Lower[i].Voltage) << i;
        }
        testkit::ReplaceText(c.field, kept);
    }
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "mask_window_refused_build_keeps_mask").empty());
    // "Save Mask" after the last refusal writes the mask on show, and the
    // status bar says where in place of the refusal.
    const std::string out = dir.Path() + "/kept.txt";
    ui.dialogs.AnswerFile(out);
    testkit::Click(form.sbSaveMask);
    EXPECT_EQ(TestFolder::Read(out), "//Limits extracted from Ref signal in : " + ref +
                                         "\n\n0 0 0\n5E-9 0.5 0.5\n1.2E-8 1.4 3.2\n2E-8 3 3.2\n");
    EXPECT_EQ(form.StatusBarMask->SimpleText(), "Mask saved in \"" + out + "\".");
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "mask_window_saved_after_refusal").empty());
    // Cleared, the mask is neither shown nor kept by a refusal.
    testkit::Click(form.SpeedButtonClear);
    testkit::ReplaceText(form.EditMargV, "abc");
    testkit::Click(form.sbMask);
    EXPECT_EQ(form.StatusBarMask->SimpleText(),
              "The field \"Voltage margin (mV)\" needs a number: \"abc\" is not one. No mask is built.");
    EXPECT_EQ(form.MaskCurveCount, 1);
    // Valid fields build the new mask and the status bar says so.
    testkit::ReplaceText(form.EditMargV, "200");
    testkit::Click(form.sbMask);
    EXPECT_EQ(form.MaskCurveCount, 3);
    EXPECT_EQ(form.StatusBarMask->SimpleText(), "Mask built.");
    EXPECT_DOUBLE_EQ(form.Mask().Upper[3].Voltage, 3.3);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(MaskWindow, FlatReferenceRaisesNoBoxWhilePainting) {
    TFormMask form;
    form.resize(984, 662);
    form.UpdateOptions();
    form.Show();
    ui.dialogs.AnswerFile(dir.Write("flat.txt", Listing({{0, 0}, {1e-8, 0}, {2e-8, 0}})));
    testkit::Click(form.sbDataRef);
    ASSERT_TRUE(form.MaskRefLoaded);
    for (int i = 0; i < 3; ++i) {
        form.PaintBoxMask->Repaint();
        testkit::Pump();
    }
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(testkit::GrabToPng(&form, "mask_window_flat").empty());
}

// The reference of four rows whose first time comes after the others: with a
// skip of 0 ns "Build Mask" once searched its times as if they rose and read
// past its end. The load now says why the reference is refused.
TEST_F(MaskWindow, ReferenceWhoseTimesFallIsRefusedOnLoading) {
    TFormMask form;
    form.resize(984, 662);
    form.UpdateOptions();
    form.Show();
    testkit::ReplaceText(form.EditSkip, "0");
    ui.dialogs.AnswerFile(dir.Write("falling.txt", Listing({{5e-9, 0}, {1e-9, 1}, {1.1e-9, 2}, {1.2e-9, 3}})));
    testkit::Click(form.sbDataRef);
    EXPECT_FALSE(form.MaskRefLoaded);
    EXPECT_EQ(form.StatusBarMask->SimpleText(),
              "The reference signal: the time of point 2 (1E-9 s) comes before that of point 1 (5E-9 s); the times "
              "must rise. No mask can be built around it.");
    testkit::Click(form.sbMask);
    EXPECT_EQ(form.MaskCurveCount, 0);
    EXPECT_TRUE(form.Mask().Upper.empty());
    EXPECT_EQ(form.StatusBarMask->SimpleText(),
              "No reference signal is loaded: choose its file with \"...\" first, then build the mask.");
    EXPECT_TRUE(ui.Messages().empty());
    // The same file again, for the picture of the refusal.
    ui.dialogs.AnswerFile(dir.Path() + "/falling.txt");
    testkit::Click(form.sbDataRef);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "mask_window_falling_times").empty());
}

}  // namespace
