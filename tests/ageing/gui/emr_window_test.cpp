// The ageing expert as the user drives it: series chosen through the file
// dialogs and imported, curves added on a log axis, harmonics extracted (twice),
// the analysis launched on them, error probabilities computed and the report
// saved over an older file; the list arrows without a selection; a short series
// file stopping the import.
#include "ageing/D_EMR.h"

#include "common/refused_fields.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"
#include "util/eng_number.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

// An emission spectrum from 1 to 200 MHz in 0.5 MHz steps: a floor of 5 and a
// peak at every harmonic of 10 MHz falling with frequency, shifted by `offset`.
std::string Spectrum(const std::string& header, double offset, const char* sep) {
    std::string t = header;
    for (int i = 2; i <= 400; ++i) {
        const double f = i * 0.5e6;
        const bool peak = i % 20 == 0;
        const double a = peak ? 60 - 20 * std::log10(f / 10e6) + offset : 5 + 0.1 * (i % 7);
        t += FloatToStrDot(f) + sep + FloatToStrDot(std::round(a * 1000) / 1000) + "\n";
    }
    return t;
}

class EmrWindow : public testkit::WindowTest {
protected:
    TestFolder dir{"emr_window"};

    // "Import" refused with `why`: said in a box and on the status line, and
    // both tabs of the series and analysis imported before stay.
    void ExpectImportRefused(TFormEMR& form, const std::string& why) {
        const std::size_t shown = ui.Messages().size();
        testkit::Click(form.ButtonImportFiles);
        ASSERT_EQ(ui.Messages().size(), shown + 1);
        EXPECT_EQ(ui.Messages().back(), why + " What was imported before stays.");
        EXPECT_EQ(form.StatusBarEMR->SimpleText(), ui.Messages().back());
        EXPECT_TRUE(form.TabAnalysis->TabVisible());
        EXPECT_TRUE(form.TabDisplay->TabVisible());
    }
};

TEST_F(EmrWindow, ImportExtractAnalyseAndReport) {
    for (int n = 1; n <= 3; ++n) {
        dir.Write("dut" + std::to_string(n) + ".txt", Spectrum("Freq;Level\n", 0.7 * n, ";"));
        dir.Write("aged" + std::to_string(n) + ".txt",
                  Spectrum("* EMI receiver\n\nFreq [Hz]   |   Amplitude [in selected units]\n", 1.5 + 0.9 * n, "\t"));
    }
    TFormEMR form;
    form.resize(993, 639);
    form.UpdateOptions();
    form.Show();
    EXPECT_FALSE(form.TabDisplay->TabVisible());
    form.ComboBoxMeasType->UserSelect(0);
    EXPECT_EQ(form.MeasType, "emission");
    EXPECT_FALSE(form.ButtonExtractMax->isHidden());

    ui.dialogs.AnswerFile(dir.Path() + "/dut1.txt");
    testkit::Click(form.SpeedButtonNameBefore);
    ui.dialogs.AnswerFile(dir.Path() + "/aged1.txt");
    testkit::Click(form.SpeedButtonNameAfter);
    testkit::Click(form.ButtonImportFiles);
    ASSERT_TRUE(form.TabDisplay->TabVisible());
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "emr_import").empty());
    ASSERT_EQ(form.Sets().SampleCount(), 3);
    EXPECT_EQ(form.Sets().AfterSampleCount(), 3);
    EXPECT_EQ(form.ListBoxsampleSelect->Items().ToVector(), (std::vector<std::string>{"1. dut1", "2. dut2", "3. dut3"}));
    EXPECT_EQ(form.ComboBoxSelAge->Items().Count(), 2);

    // The arrows without a selected line change nothing.
    form.ListBoxAllSamples->SetItemIndex(-1);
    form.ListBoxsampleSelect->SetItemIndex(-1);
    testkit::Click(form.SpeedButtonRemSample);
    testkit::Click(form.SpeedButtonAddsample);
    EXPECT_EQ(form.ListBoxsampleSelect->Items().Count(), 3);
    // A sample already in the list is not added twice, also after a removal.
    form.ListBoxsampleSelect->SetItemIndex(0);
    testkit::Click(form.SpeedButtonRemSample);
    form.ListBoxAllSamples->SetItemIndex(0);
    testkit::Click(form.SpeedButtonAddsample);
    testkit::Click(form.SpeedButtonAddsample);
    EXPECT_EQ(form.ListBoxsampleSelect->Items().ToVector(), (std::vector<std::string>{"2. dut2", "3. dut3", "1. dut1"}));

    testkit::ReplaceText(form.EditNbHarmo, "12");
    testkit::Click(form.ButtonExtractMax);
    testkit::Click(form.ButtonExtractMax);
    EXPECT_EQ(form.Extraction().HarmonicCount, 12);
    // The second extraction replaces the lines of the first.
    EXPECT_EQ(form.ListBoxAllSamples->Items().Count(), 6);
    EXPECT_EQ(form.ListBoxAllSamples->Items()[3], "1. envelop_dut1");

    form.PageControlEMR->SetActivePage(form.TabDisplay);
    for (int line : {0, 1, 3, 4}) {
        form.ListBoxAllSamples->SetItemIndex(line);
        testkit::Click(form.ButtonAddCurve);
    }
    form.CheckBoxLogFreq->SetChecked(true);
    EXPECT_EQ(form.MeasCurveCount(), 4);
    EXPECT_DOUBLE_EQ(form.MeasBounds().Fmin, 1e5);
    EXPECT_DOUBLE_EQ(form.MeasBounds().Fmax, 1e9);
    EXPECT_TRUE(ui.Messages().empty());
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "emr_display_harmonics").empty());

    form.CheckBoxEMmax->SetChecked(true);
    testkit::Click(form.ButtonLaunchAnalysis);
    ASSERT_TRUE(form.TabAnalysis->TabVisible());
    EXPECT_EQ(form.AnalysisPointCount, 12);
    EXPECT_EQ(form.RadioGroupAnalysis->Items().Count(), 3);
    // Samples k have offsets 0.7 k: mean absolute deviation 0.467 at every harmonic.
    EXPECT_EQ(form.EditMoy->Text(), "0.47");
    testkit::Click(form.ButtonComputeError);
    EXPECT_FALSE(form.EditProbaError->Text().empty());
    EXPECT_EQ(form.RadioGroupAnalysis->Items().Count(), 4);
    // A refused field of the estimate gives way to the next valid estimate.
    ExpectRefusalGivesWay({{form.EditMargin, "abc", "4", "Margin (dB)"},
                           {form.EditUncertainty, "nan", "2", "Meas. uncertainties (dB)"},
                           {form.EditMeasRepeat, "", "0.5", "Meas. repeatability (dB)"}},
                          [&](plat::Edit*) { testkit::Click(form.ButtonComputeError); },
                          [&] { return form.StatusBarEMR->SimpleText(); },
                          [&](const MendedField&) {
                              return "Error probability (%): " + ProbabilityPercentText(form.Probabilities().Before) +
                                     " before ageing, " + ProbabilityPercentText(form.Probabilities().After) + " after.";
                          });
    EXPECT_EQ(form.RadioGroupAnalysis->Items().Count(), 4);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "emr_error_probability").empty());

    form.PageControlEMR->SetActivePage(form.TabAnalysis);
    form.CheckBoxLogResult->SetChecked(true);
    for (int choice : {0, 1, 2, 3}) {
        form.ComboBoxGraphAnalysis->SetItemIndex(choice);
        testkit::Click(form.ButtonAddResult);
    }
    EXPECT_EQ(form.ResultCurveCount(), 4);
    EXPECT_TRUE(ui.Messages().empty());
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "emr_analysis").empty());

    form.RadioGroupAnalysis->SetItemIndex(2);
    EXPECT_TRUE(form.EditMin->isVisibleTo(&form));
    const std::string out = dir.Write("report.txt", "older report\n");
    ui.dialogs.AnswerFile(out);
    ui.dialogs.AnswerMessage(IDOK);
    testkit::Click(form.ButtonSaveAnalysis);
    const std::string report = TestFolder::Read(out);
    EXPECT_EQ(report.rfind("Aging drift analysis - Files from " + dir.Path() + "/dut1.txt\n", 0), 0u) << report;
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], "This file already exist. Will you overwrite it?");

    // An empty analysis list: statistics that are not numbers show as such.
    testkit::Click(form.ButtonRemAllSample);
    testkit::Click(form.ButtonLaunchAnalysis);
    EXPECT_EQ(form.EditMoy->Text(), "n/a");
    testkit::Click(form.ButtonComputeError);
    EXPECT_EQ(form.EditProbaError->Text(), "n/a");
}

// A field the extraction or the error estimation cannot use is named in the
// status line and nothing is computed; saves without data say why and write
// nothing, and a merge whose output name is cancelled writes no file.
TEST_F(EmrWindow, UnusableFieldsAndEmptySavesAreRefused) {
    for (int n = 1; n <= 2; ++n) dir.Write("m" + std::to_string(n) + ".txt", Spectrum("h\n", n, ";"));
    TFormEMR form;
    form.UpdateOptions();
    form.Show();
    form.ComboBoxMeasType->UserSelect(0);
    ui.dialogs.AnswerFile(dir.Path() + "/m1.txt");
    testkit::Click(form.SpeedButtonNameBefore);
    testkit::Click(form.ButtonImportFiles);
    ASSERT_EQ(form.Sets().SampleCount(), 2);

    // A button without its selection says so.
    form.ListBoxAllSamples->SetItemIndex(-1);
    form.ButtonAddCurveClick();
    EXPECT_EQ(form.StatusBarEMR->SimpleText(), "Select a sample in the list first.");
    EXPECT_EQ(form.MeasCurveCount(), 0);

    const std::size_t asked = ui.dialogs.shown.size();
    form.ButtonSaveEnvelopClick();
    EXPECT_NE(form.StatusBarEMR->SimpleText().find("Nothing to save"), std::string::npos);
    // The tolerance's label names its unit, which the window may change.
    const std::string tolerance = form.LabelFreqTol->Caption();
    ExpectRefusedByName({{form.EditNbHarmo, "0", "N First harmonics"},
                         {form.EditNbHarmo, "abc", "N First harmonics"},
                         {form.EditFreqFund, "nan", "Fundamental Frequency (MHz)"},
                         {form.EditFreqFund, "0", "Fundamental Frequency (MHz)"},
                         {form.EditFreqTol, "", tolerance.c_str()},
                         {form.EditThreshold, "inf", "Emission level threshold"}},
                        [&] { testkit::Click(form.ButtonExtractMax); },
                        [&] { return form.StatusBarEMR->SimpleText(); },
                        [&] { EXPECT_FALSE(form.Extraction().Done); });
    testkit::ReplaceText(form.EditMargin, "abc");
    form.ButtonComputeErrorClick();
    EXPECT_NE(form.StatusBarEMR->SimpleText().find("\"Margin (dB)\""), std::string::npos);
    EXPECT_EQ(ui.dialogs.shown.size(), asked);

    // Merging: both files chosen, the output name cancelled.
    ui.dialogs.AnswerFile(dir.Path() + "/m1.txt");
    ui.dialogs.AnswerFile(dir.Path() + "/m2.txt");
    testkit::Click(form.ButtonImportFileMerge);
    ui.dialogs.CancelFile();
    const auto before = std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator());
    testkit::Click(form.ButtonMergeFile);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), before);
    EXPECT_FALSE(FileExists("1.txt"));
}

TEST_F(EmrWindow, ShortSeriesFileStopsTheImportNamingIt) {
    dir.Write("m1.txt", Spectrum("h\n", 0, ";"));
    dir.Write("m2.txt", Spectrum("h\n", 1, ";"));
    const std::string shortFile = dir.Write("m3.txt", "h\n1e6;3\n");
    TFormEMR form;
    form.UpdateOptions();
    form.Show();
    ui.dialogs.AnswerFile(dir.Path() + "/m1.txt");
    testkit::Click(form.SpeedButtonNameBefore);
    testkit::Click(form.ButtonImportFiles);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find(shortFile), std::string::npos) << ui.Messages()[0];
    EXPECT_EQ(form.Sets().SampleCount(), 0);
    EXPECT_FALSE(form.TabDisplay->TabVisible());
}

// After-ageing files whose header is shorter than the before-ageing one (here
// a line naming the columns) hold as many data lines: they are read whole. A
// re-import whose after-ageing file is short, or holds a word that is no
// number, is refused naming the file (and the line and word): the series, the
// tabs and the analysis imported before stay.
TEST_F(EmrWindow, AfterSeriesWithAShorterHeaderComparesDataLines) {
    for (int n = 1; n <= 2; ++n) {
        dir.Write("dut" + std::to_string(n) + ".txt", Spectrum("Receiver\nRun 4\nFreq;Level\n", 0.7 * n, ";"));
        dir.Write("aged" + std::to_string(n) + ".txt", Spectrum("Freq Ampl\n", 1.5 + n, "\t"));
    }
    TFormEMR form;
    form.UpdateOptions();
    form.Show();
    form.EditNbEntete->SetText("3");
    ui.dialogs.AnswerFile(dir.Path() + "/dut1.txt");
    testkit::Click(form.SpeedButtonNameBefore);
    ui.dialogs.AnswerFile(dir.Path() + "/aged1.txt");
    testkit::Click(form.SpeedButtonNameAfter);
    testkit::Click(form.ButtonImportFiles);
    ASSERT_TRUE(ui.Messages().empty()) << ui.Messages().back();
    ASSERT_EQ(form.Sets().AfterSampleCount(), 2);
    EXPECT_EQ(form.Sets().After[1].Points.size(), 399u);
    EXPECT_EQ(form.Sets().PointCount(), 399);
    testkit::Click(form.ButtonLaunchAnalysis);
    ASSERT_TRUE(form.TabAnalysis->TabVisible());
    const double aged = form.Sets().After[1].Points[5].y;

    const std::string aged2 = dir.Path() + "/aged2.txt";
    std::string badWord = Spectrum("Freq Ampl\n", 2, "\t");
    const std::size_t amplitude = badWord.find("\n3500000\t") + 9;  // on line 7
    badWord.replace(amplitude, badWord.find('\n', amplitude) - amplitude, "abc");
    const struct {
        std::string text, why;
    } refused[] = {
        {"1e6\t3\n2e6\t4\n\n", "The file " + aged2 + " holds 2 data lines, fewer than the 399 data lines of " +
                                     dir.Path() + "/dut1.txt: the import stops there."},
        {badWord, "Line 7 of \"" + aged2 + "\" holds \"abc\", which is not a number: the file is not read."},
    };
    for (const auto& r : refused) {
        dir.Write("aged2.txt", r.text);
        ExpectImportRefused(form, r.why);
        EXPECT_EQ(form.Sets().AfterSampleCount(), 2);
        EXPECT_EQ(form.Sets().After[1].Points[5].y, aged);
        EXPECT_EQ(form.ComboBoxSelAge->Items().Count(), 2);
    }
}

// A re-import refused by one of its fields, after an import and an analysis: a
// header line number that is no number from 1 up or leaves no data line, a
// series whose files are all gone, and a first file chosen in a folder without
// its series. The message names the field and why; the series (saved under the
// name of its own first file), the analysis, both tabs and "Save" stay.
TEST_F(EmrWindow, RefusedImportFieldsKeepTheSeriesAndTheAnalysis) {
    for (int n = 1; n <= 2; ++n) dir.Write("dut" + std::to_string(n) + ".txt", Spectrum("Freq;Level\n", 0.7 * n, ";"));
    const std::string first = dir.Path() + "/dut1.txt";
    TFormEMR form;
    form.UpdateOptions();
    form.Show();
    ui.dialogs.AnswerFile(first);
    testkit::Click(form.SpeedButtonNameBefore);
    testkit::Click(form.ButtonImportFiles);
    ASSERT_EQ(form.Sets().SampleCount(), 2);
    testkit::Click(form.ButtonLaunchAnalysis);
    ASSERT_TRUE(form.TabAnalysis->TabVisible());
    const double point = form.Sets().Before[1].Points[7].y;
    const std::string mean = form.EditMoy->Text();
    const int analysed = form.Analysis().SampleCount;
    ASSERT_TRUE(ui.Messages().empty()) << ui.Messages().back();

    const std::string header = "The field \"Header line number\" needs a number from 1 up, below the 400 lines of \"" +
                               first + "\": ";
    const std::filesystem::path aside = std::filesystem::path(dir.Path()) / "aside";
    const std::string elsewhere = dir.Path() + "/empty/run1.txt";
    std::filesystem::create_directory(std::filesystem::path(dir.Path()) / "empty");
    enum Series { Kept, Gone, Chosen };
    const struct {
        const char* header;
        Series series;
        std::string why;
    } refused[] = {
        {"0", Kept, header + "\"0\" is not one."},
        {"abc", Kept, header + "\"abc\" is not one."},
        {"400", Kept, header + "\"400\" is not one."},
        {"1", Gone, "The field \"Before aging\" names \"" + first +
                        "\", but its folder holds no file of that series (dut1.txt to dut10.txt)."},
        {"1", Chosen, "The field \"Before aging\" names \"" + elsewhere +
                          "\", but its folder holds no file of that series (run1.txt to run10.txt)."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.why);
        testkit::ReplaceText(form.EditNbEntete, r.header);
        if (r.series == Gone) {
            std::filesystem::create_directory(aside);
            for (const char* f : {"dut1.txt", "dut2.txt"})
                std::filesystem::rename(std::filesystem::path(dir.Path()) / f, aside / f);
        } else if (r.series == Chosen) {
            ui.dialogs.AnswerFile(elsewhere);
            testkit::Click(form.SpeedButtonNameBefore);
        }
        ExpectImportRefused(form, r.why);
        EXPECT_FALSE(form.SpeedButtonSaveCourbesBrutes->isHidden());
        ASSERT_EQ(form.Sets().SampleCount(), 2);
        EXPECT_EQ(form.Sets().Before[1].Points[7].y, point);
        EXPECT_EQ(form.Analysis().SampleCount, analysed);
        EXPECT_EQ(form.EditMoy->Text(), mean);
        EXPECT_EQ(form.ListBoxAllSamples->Items().Count(), 2);
        EXPECT_EQ(form.ComboBoxSelAge->Items().Count(), 1);
    }
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "emr_refused_import_keeps_series").empty());
    const std::string saved = dir.Path() + "/raw.txt";
    ui.dialogs.AnswerFile(saved);
    testkit::Click(form.SpeedButtonSaveCourbesBrutes);
    const std::string raw = TestFolder::Read(saved);
    EXPECT_EQ(raw.rfind("Raw measurement for " + first + "\nAll the samples, before ageing\n", 0), 0u) << raw.substr(0, 200);
}

}  // namespace
