// The "LC resonator and filter" window: the schematic's capacitor and inductor
// values offered on opening (a value that is no plain number leaves the default
// with a note), the derived values, the structure and filter controls, the dB
// display, a custom zoom that recomputes the sweep, the report, the menu
// binding, and grabs of both pages.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "passives/lc/D_LC_v2.h"
#include "passives/D_Windows.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/text_words.h"

#include <QLineEdit>

#include <cmath>
#include <numbers>

namespace {

// Adds a symbol named "C" for a capacitor and "L" for anything else, then sets the kind and first
// property of the symbol just added, found at index SymbolCount. The kind, not the name, decides
// which list a value joins: the resistor of the second opening case is offered in neither combo.
void PlaceValue(SymbolKindType kind, const std::string& value) {
    std::int32_t err = 0;
    AddSymbol(kind == skCapacitor ? "C" : "L", err);
    Sch().Symbols[Sch().SymbolCount].Kind = kind;
    Sch().Symbols[Sch().SymbolCount].Props[1] = value;
}

// Copies the combo's entries in order so they can be compared with a vector.
std::vector<std::string> Items(plat::ComboBox* c) {
    std::vector<std::string> items;
    for (int i = 0; i < c->Items().Count(); ++i) items.push_back(c->Items()[i]);
    return items;
}

// Each test gets a fresh window, sized and shown before the test body runs, so that layout and
// plot exist when the checks start.
class LCWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.resize(1100, 720);
        w.Show();
    }
    // The edits take their value only on Return, so setting the text alone would not reach the
    // model.
    void Enter(plat::Edit* e, const std::string& text) {
        e->SetText(text);
        testkit::PressKey(e, plat::VK_RETURN);
    }
    // Counts the points of one curve of the "Simu" source.
    int Points(int curve) { return w.Plot()->ReturnNbPtCourbesSource("Simu", curve); }
    // Every point of the curve lies within the plot's axes.
    void ExpectCurveInsideTheAxes(int curve) {
        Graph2D& g = *w.Plot();
        const double x0 = g.ReturnAxisBound("X", "Min"), x1 = g.ReturnAxisBound("X", "Max");
        const double y0 = g.ReturnAxisBound("Y", "Min"), y1 = g.ReturnAxisBound("Y", "Max");
        ASSERT_GT(Points(curve), 0);
        for (int i = 1; i <= Points(curve); ++i) {
            const Point2DType p = g.ReturnPointSource("Simu", curve, i);
            // The x test allows a relative slack of 1e-9 because the sweep ends sit on the axis
            // bounds, while y must lie strictly inside them.
            EXPECT_TRUE(p.x >= x0 * (1 - 1e-9) && p.x <= x1 * (1 + 1e-9) && p.y > y0 && p.y < y1)
                << "point " << i << " (" << p.x << ", " << p.y << ") outside " << x0 << ".." << x1 << " x " << y0
                << ".." << y1;
            // Stops at the first failure so that one bad curve does not print 500 messages.
            if (::testing::Test::HasFailure()) return;
        }
    }
    TFormLCv2 w;
};

TEST_F(LCWindowTest, OpeningOffersTheSchematicValuesAndShowsTheDerivedValues) {
    struct Case {
        std::vector<std::pair<SymbolKindType, std::string>> symbols;
        std::vector<std::string> inductors, capacitors;
        std::string resonance, z0, zl, zc;
    };
    // The values follow f = 1/(2π√(LC)), Z0 = √(L/C) and the reactances at the 1 MHz default. With
    // 1u and 100n: √(1e-13) = 3.162e-7, giving 503.292k and Z0 = √10 = 3.162; Z(L) = 2π·1e6·1e-6 =
    // 6.28 and Z(C) = 1/(2π·1e6·1e-7) = 1.59. With 10n the resonance is 1.592M and Z0 = 10. With
    // 4.7u it is 232.151k and Z0 = √47 = 6.856.
    const std::vector<Case> cases = {
        {{}, {"1u"}, {"100n"}, "503.292k", "3.162", "Z(L) is 6.28 ohm", "Z(C) is 1.59 ohm"},
        {{{skCapacitor, "10n"}, {skResistor, "5k"}, {skCapacitor, "47n"}},
         {"1u"}, {"10n", "47n"}, "1.592M", "10.000", "Z(L) is 6.28 ohm", "Z(C) is 15.92 ohm"},
        {{{skInductor, "4.7u"}, {skInductor, "10u"}}, {"4.7u", "10u"}, {"100n"}, "232.151k", "6.856",
         "Z(L) is 29.53 ohm", "Z(C) is 1.59 ohm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resonance);
        // Clears the schematic between cases so symbols placed by an earlier case do not join the
        // lists.
        ResetAllGlobalState();
        for (const auto& [kind, value] : c.symbols) PlaceValue(kind, value);
        // UpdateOptions is the opening step: it reads the schematic's values, fills both lists and
        // computes.
        w.UpdateOptions();
        EXPECT_EQ(Items(w.ComboL), c.inductors);
        EXPECT_EQ(Items(w.ComboC), c.capacitors);
        // Each combo opens on the first entry of its list.
        EXPECT_EQ(w.ComboL->Text(), c.inductors[0]);
        EXPECT_EQ(w.ComboC->Text(), c.capacitors[0]);
        EXPECT_EQ(w.EditLC->Text(), c.resonance);
        EXPECT_EQ(w.EditZ0->Text(), c.z0);
        EXPECT_EQ(w.LabelZofL->Caption(), c.zl);
        EXPECT_EQ(w.LabelZofC->Caption(), c.zc);
        EXPECT_EQ(w.StatusBarLC->SimpleText(), "");
        EXPECT_EQ(w.EditFreq->Text(), "1.00M");
        EXPECT_EQ(w.EditXstart->Text(), "10.00k");
        EXPECT_EQ(w.EditXstop->Text(), "100.00M");
        // Lets queued events run so the plot exists before it is inspected.
        testkit::Pump();
        // The resonator page: three curves of the sweep's 500 points.
        ASSERT_NE(w.Plot(), nullptr);
        EXPECT_EQ(w.Plot()->ReturnNbCourbesSource("Simu"), 3);
        EXPECT_EQ(Points(1), 500);
        EXPECT_EQ(w.Plot()->CourbesSimuProperties(1).Name, "Z_LC(f)");
        EXPECT_EQ(w.Plot()->LabelYAxis, "Impedance (Ohms)");
        // The impedance plot opens with both axes logarithmic.
        EXPECT_FALSE(w.Plot()->X_axis_Lin);
        EXPECT_FALSE(w.Plot()->Y_axis_Lin);
    }
    // None of the three openings raised a message box.
    EXPECT_TRUE(ui.Messages().empty()) << testing::PrintToString(ui.Messages());
}

TEST_F(LCWindowTest, ValueThatIsNoPlainNumberKeepsTheDefaultWithANote) {
    // A parameter and a value with a blank: the window opens on its defaults,
    // without an error box, and says which value it left aside.
    PlaceValue(skCapacitor, "{cval}");
    // "22n" reads as a number and is listed, yet the combo shows the default 100n rather than the
    // first entry.
    PlaceValue(skCapacitor, "22n");
    PlaceValue(skInductor, "10 u");
    // A second opening must give the same list and the same note, without duplicated entries.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_NO_THROW(w.UpdateOptions());
        EXPECT_TRUE(ui.Messages().empty());
        EXPECT_EQ(Items(w.ComboC), (std::vector<std::string>{"{cval}", "22n"}));
        EXPECT_EQ(w.ComboC->Text(), "100n");
        EXPECT_EQ(w.ComboL->Text(), "1u");
        EXPECT_EQ(w.StatusBarLC->SimpleText(),
                  "The inductor value \"10 u\" of the schematic is not a number: 1u is used. "
                  "The capacitor value \"{cval}\" of the schematic is not a number: 100n is used.");
        // The model computes with the defaults, not with any listed entry.
        EXPECT_DOUBLE_EQ(w.Model().C1, 1e-7);
        EXPECT_DOUBLE_EQ(w.Model().L1, 1e-6);
        EXPECT_EQ(w.EditLC->Text(), "503.292k");
        ASSERT_NE(w.Plot(), nullptr);
        EXPECT_EQ(Points(1), 500);
    }
    // Choosing a plain value of the list computes with it; the note is kept.
    w.ComboC->UserSelect(1);
    // The value is taken as soon as it is chosen; with 22n, Z0 = √(1e-6/22e-9) = 6.742.
    EXPECT_DOUBLE_EQ(w.Model().C1, 22e-9);
    EXPECT_EQ(w.EditZ0->Text(), "6.742");
}

TEST_F(LCWindowTest, StructureAndFilterControls) {
    w.UpdateOptions();
    const auto choose = [&](int i) {
        w.RadioGroupResoStruct->ItemButton(i)->click();
        testkit::Pump();
    };
    // Item 1 is the parallel structure: the resistor field and R1 become 1000 and the parallel
    // image replaces the series one.
    choose(1);
    EXPECT_EQ(w.EditRes->Text(), "1000");
    EXPECT_EQ(w.Model().StructResoLC, TypeResonateurLC::Parallel);
    EXPECT_DOUBLE_EQ(w.Model().R1, 1000);
    EXPECT_TRUE(w.ImageRLCParallel->isVisibleTo(&w));
    EXPECT_FALSE(w.ImageRLCSeries->isVisibleTo(&w));
    EXPECT_FALSE(w.EditL2->isVisibleTo(&w));
    // Item 2 brings in the second inductor, whose value is entered separately as L2.
    choose(2);
    EXPECT_EQ(w.EditRes->Text(), "0.1");
    EXPECT_TRUE(w.EditL2->isVisibleTo(&w));
    EXPECT_TRUE(w.ImageTwoRLCSeries->isVisibleTo(&w));
    Enter(w.EditL2, "2u");
    EXPECT_DOUBLE_EQ(w.Model().L2, 2e-6);
    // Back on item 0 the resistor keeps 0.1 and the second-element fields are hidden again.
    choose(0);
    EXPECT_EQ(w.EditRes->Text(), "0.1");
    EXPECT_FALSE(w.EditC2->isVisibleTo(&w));

    // A refused value stops the reading: the results are cleared and the field
    // named, without a box; a good value brings them back.
    Enter(w.EditRes, "0");
    EXPECT_EQ(w.EditLC->Text(), "");
    EXPECT_EQ(w.Plot()->ReturnNbCourbesSource("Simu"), 0);
    EXPECT_EQ(w.StatusBarLC->SimpleText(),
              "\"Resistor (ohm)\": The resistance must be greater than 0 ! No result is shown until it is mended.");
    EXPECT_TRUE(ui.Messages().empty()) << testing::PrintToString(ui.Messages());
    Enter(w.EditRes, "0.1");
    EXPECT_EQ(w.EditLC->Text(), "503.292k");
    EXPECT_EQ(w.StatusBarLC->SimpleText(), "");

    // The filter page replaces the three impedance curves with a single insertion-loss curve.
    testkit::SelectTab(w.PageControlLC, 1);
    EXPECT_TRUE(w.FilterShown());
    EXPECT_EQ(w.Plot()->ReturnNbCourbesSource("Simu"), 1);
    EXPECT_EQ(w.Plot()->CourbesSimuProperties(1).Name, "IL(f)");
    EXPECT_EQ(w.Plot()->LabelYAxis, "Insertion loss");
    EXPECT_TRUE(w.ImageFilter2_LC->isVisibleTo(&w));
    EXPECT_EQ(w.EditF3dB->Text(), "63.408k");
    EXPECT_EQ(w.EditFasym->Text(), "711.763k");
    // List item 5 selects the third-order CLC filter, which changes its image and its -3 dB
    // frequency.
    w.ComboBoxLCfilter->UserSelect(5);
    EXPECT_EQ(w.Model().StructFiltreLC, TypeFiltreLC::Ordre3_CLC);
    EXPECT_TRUE(w.ImageFilter3_CLC->isVisibleTo(&w));
    EXPECT_FALSE(w.ImageFilter2_LC->isVisibleTo(&w));
    EXPECT_EQ(w.EditF3dB->Text(), "252.643k");
    // Without decibels the cursor's y unit stays blank.
    EXPECT_EQ(w.LabelCursorUnitY->Caption(), "");

    // Closing drops the plot; the next opening starts from the defaults.
    testkit::Click(w.sbClose);
    // Closing drops the plot.
    EXPECT_EQ(w.Plot(), nullptr);
    // Reopening resets the page, the filter choice and the sweep.
    w.UpdateOptions();
    EXPECT_FALSE(w.FilterShown());
    EXPECT_EQ(w.PageControlLC->ActivePageIndex(), 0);
    EXPECT_EQ(w.Model().StructFiltreLC, TypeFiltreLC::Ordre2_LC);
    EXPECT_EQ(w.ComboBoxLCfilter->Text(), "2nd order - LC");
    EXPECT_EQ(Points(1), 500);
}

TEST_F(LCWindowTest, DecibelsKeepALinearAxis) {
    w.UpdateOptions();
    testkit::Click(w.sbdB);
    EXPECT_TRUE(w.DecibelsShown());
    // In decibels the y axis is forced linear and the linear button is shown pressed.
    EXPECT_TRUE(w.Plot()->Y_axis_Lin);
    EXPECT_TRUE(w.sbLinY->Down());
    EXPECT_EQ(w.Plot()->LabelYAxis, "Impedance (dBohms)");
    EXPECT_EQ(w.LabelCursorUnitY->Caption(), "dBohms");
    const Point2DType p = w.Plot()->ReturnPointSource("Simu", 1, 1);
    // The first plotted point is 20·log10 of the magnitude of the imaginary part of the first
    // impedance sample.
    EXPECT_NEAR(p.y, 20 * std::log10(std::abs(w.Model().Zf[0].Im)), 1e-3);
    // Asking for a logarithmic y axis while decibels are shown leaves it linear.
    testkit::Click(w.sbLogY);
    EXPECT_TRUE(w.Plot()->Y_axis_Lin);
    EXPECT_TRUE(w.sbLinY->Down());
    testkit::Click(w.sbdB);
    EXPECT_FALSE(w.DecibelsShown());
    // Once decibels are off, the logarithmic y axis is taken again.
    testkit::Click(w.sbLogY);
    EXPECT_FALSE(w.Plot()->Y_axis_Lin);
    // A logarithmic axis takes no bound of 0: the edit shows the bound in force.
    const double yMin = w.Plot()->ReturnAxisBound("Y", "Min");
    Enter(w.EditYStart, "0");
    // The refused 0 is replaced in the edit by the bound still in force.
    EXPECT_EQ(w.EditYStart->Text(), FloatToStrDot(yMin));
    EXPECT_EQ(w.StatusBarLC->SimpleText(),
              "The field \"Ampl min\" needs a number above 0: \"0\" is not one. The plot is kept.");
    // A valid bound is applied at once.
    Enter(w.EditYStop, "500");
    EXPECT_DOUBLE_EQ(w.Plot()->ReturnAxisBound("Y", "Max"), 500);
}

TEST_F(LCWindowTest, CustomZoomRecomputesTheSweepOverTheNewRange) {
    w.UpdateOptions();
    testkit::Click(w.sbZoomCustom);
    Graph2D& g = *w.Plot();
    // Turns the data points (1e5, 10) and (1e6, 1) into pixel positions of the curve area, so that
    // the drag below spans one decade of frequency.
    const Point2DType a = g.chgt_repere_CurveArea({1e5, 10}), b = g.chgt_repere_CurveArea({1e6, 1});
    const auto mouse = [&](Point2DType p, bool down) {
        // Picks the press or release handler so that one lambda drives both ends of the drag.
        auto& handler = down ? w.PaintBoxGraph->OnMouseDown : w.PaintBoxGraph->OnMouseUp;
        handler(plat::MouseButton::Left, 0, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    mouse(a, true);
    w.PaintBoxGraph->OnMouseMove(0, static_cast<int>(b.x), static_cast<int>(b.y));
    mouse(b, false);
    // The custom zoom button releases itself after a single drag.
    EXPECT_FALSE(w.sbZoomCustom->Down());
    const double lo = g.ReturnAxisBound("X", "Min"), hi = g.ReturnAxisBound("X", "Max");
    // The bounds come from pixel positions, so they are checked only to within about 10 %.
    EXPECT_NEAR(lo, 1e5, 1e4);
    EXPECT_NEAR(hi, 1e6, 1e5);
    EXPECT_EQ(w.EditXstart->Text(), FormatEngValue(lo, 2));
    // The zoom recomputes the 500-point sweep between the new bounds shown in the edits.
    ASSERT_EQ(w.Model().Freq.size(), 500u);
    EXPECT_NEAR(w.Model().Freq.front(), ParseEngValue(w.EditXstart->Text()), 1e-6);
    EXPECT_NEAR(w.Model().Freq.back(), ParseEngValue(w.EditXstop->Text()), 1e-3);
    EXPECT_EQ(Points(1), 500);
}

TEST_F(LCWindowTest, ReportOfTheFilterPageInDecibels) {
    TestFolder folder("rudevi_lc_report_", false);
    // A fixed clock makes the report's first line predictable.
    SetNowDateTimeSource([] { return std::string("14/12/2026 01:02:03"); });
    w.UpdateOptions();
    testkit::SelectTab(w.PageControlLC, 1);
    testkit::Click(w.sbdB);
    // A name with another extension gets ".txt".
    ui.dialogs.AnswerFile(folder.Path() + "/lc.dat");
    // The answered name "lc.dat" is saved as "lc.txt".
    testkit::Click(w.sbSaveGraph);
    const std::string report = folder.Path() + "/lc.txt";
    ASSERT_TRUE(FileExists(report));
    const std::vector<std::string> lines = SplitTextLines(ReadTextFile(report));
    // Five header lines followed by one line for each of the 500 sweep points.
    ASSERT_EQ(lines.size(), 5u + 500u);
    EXPECT_EQ(lines[0], "File created: 14/12/2026 01:02:03");
    EXPECT_EQ(lines[1], "|Insertion loss of LC filter: 2nd order - LC");
    EXPECT_EQ(lines[2], "|L1 = 1uH, C1= 100nF");
    EXPECT_EQ(lines[3], "|Zsource = 50ohms, Zload= 50ohms");
    EXPECT_EQ(lines[4], "|Frequency(Hz)  IL(dB)  Phase(degree)  ");
    EXPECT_EQ(FieldCount(lines[5], "\t"), 3);
    // The first data line starts at the 10.00k sweep start, printed as 10000.
    EXPECT_EQ(NthField(lines[5], "\t", 1), "10000");
    // The existing file is kept unless the question is answered OK.
    ui.dialogs.AnswerFile(report);
    // Cancels the overwrite question. Saving from the resonator page would have written a
    // different title, so the file keeping the filter title shows it was left untouched.
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::SelectTab(w.PageControlLC, 0);
    testkit::Click(w.sbSaveGraph);
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"This file already exist. Will you overwrite it?"}));
    EXPECT_EQ(SplitTextLines(ReadTextFile(report))[1], "|Insertion loss of LC filter: 2nd order - LC");
    // Restores the default clock source for later tests.
    SetNowDateTimeSource({});
}

TEST_F(LCWindowTest, ToolsMenuItemOpensTheWindow) {
    RegisterPassiveWindows();
    // The Tools menu command is looked up by name and must open the window registered as
    // "FormLCv2".
    const plat::Command* c = plat::Commands().Find("LCResonantfrequency1");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->window, "FormLCv2");
    ASSERT_TRUE(plat::Registry().IsRegistered("FormLCv2"));
    EXPECT_EQ(plat::Registry().Entry("FormLCv2")->places, std::vector<plat::StartupPlace>{plat::StartupPlace::LCv2});
    // Unregisters the window so later tests start from an empty registry.
    plat::Registry().Unregister("FormLCv2");
}

TEST_F(LCWindowTest, BothPagesGrabbed) {
    PlaceValue(skCapacitor, "{cval}");
    w.UpdateOptions();
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "lc_window_resonator").empty());
    w.RadioGroupResoStruct->ItemButton(2)->click();
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "lc_window_two_parallel").empty());
    testkit::SelectTab(w.PageControlLC, 1);
    // Filter list item 4 with decibels; Redraw then resets the ranges before the grab.
    w.ComboBoxLCfilter->UserSelect(4);
    testkit::Click(w.sbdB);
    testkit::Click(w.sbRedraw);
    testkit::Pump();
    // "Redraw" goes back to ranges that hold the whole insertion-loss curve.
    ExpectCurveInsideTheAxes(1);
    // After Redraw the y start edit shows the bound actually in force.
    EXPECT_EQ(w.EditYStart->Text(), FloatToStrDot(w.Plot()->ReturnAxisBound("Y", "Min")));
    EXPECT_FALSE(testkit::GrabToPng(&w, "lc_window_filter").empty());
}

// A text that is no number, or a value the model refuses, in any field: the
// derived values and the curves are cleared at once and the status line names
// the field; the good value brings everything back.
TEST_F(LCWindowTest, BadInputClearsTheResultsAndNamesTheField) {
    // Selects the whole text and types over it as a user would, pressing Return only for the
    // edits.
    const auto typeInto = [](QLineEdit* e, const std::string& text, bool enter) {
        e->selectAll();
        testkit::TypeText(e, text);
        if (enter) testkit::PressKey(e, plat::VK_RETURN);
    };
    const struct {
        QLineEdit* field;
        const char* bad;
        const char* good;
        bool enter;  // the edits take their value on Enter, the combo boxes as they are typed
        const char* status;
        bool all;  // everything is cleared, not only the reactances taken at the frequency
    } cases[] = {
        {w.ComboL->lineEdit(), "abc", "1u", false, "The field \"Inductor (H)\" needs a number: \"abc\" is not one.",
         true},
        {w.ComboC->lineEdit(), "1x", "100n", false, "The field \"Capacitor (F)\" needs a number: \"1x\" is not one.",
         true},
        {w.ComboC->lineEdit(), "0", "100n", false, "\"Capacitor (F)\": The capacitance must be greater than 0 !",
         true},
        {w.EditZS, "-5", "50", true, "\"Source impedance (ohm)\": The source impedance must be greater than 0 !",
         true},
        {w.EditRes, "nan", "0.1", true, "The field \"Resistor (ohm)\" needs a number: \"nan\" is not one.", true},
        {w.EditL2, "2 u", "1000n", true, "The field \"L2 (H)\" needs a number: \"2 u\" is not one.", true},
        {w.EditFreq, "abc", "1.00M", true, "The field \"at\" needs a number: \"abc\" is not one.", false},
        {w.EditFreq, "0", "1.00M", true, "The field \"at\" needs a number above 0: \"0\" is not one.", false},
    };
    w.UpdateOptions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        typeInto(c.field, c.bad, c.enter);
        // The four derived edits are empty exactly when the whole result is cleared. A frequency
        // error clears only the reactances at that frequency and keeps the resonance and the
        // curves.
        for (plat::Edit* e : {w.EditLC, w.EditZ0, w.EditF3dB, w.EditFasym}) EXPECT_EQ(e->Text().empty(), c.all);
        // The reactance labels show "-" in every case, including the frequency errors.
        EXPECT_EQ(w.LabelZofL->Caption(), "Z(L) is - ohm");
        EXPECT_EQ(w.LabelZofC->Caption(), "Z(C) is - ohm");
        EXPECT_EQ(w.Plot()->ReturnNbCourbesSource("Simu"), c.all ? 0 : 3);
        EXPECT_EQ(w.StatusBarLC->SimpleText(), std::string(c.status) + " No result is shown until it is mended.");
        // Typing the good value must restore every result, whichever way the field was broken.
        typeInto(c.field, c.good, c.enter);
        // Everything is computed again as soon as the value reads.
        EXPECT_EQ(w.EditLC->Text(), "503.292k");
        EXPECT_EQ(w.LabelZofL->Caption(), "Z(L) is 6.28 ohm");
        EXPECT_EQ(w.Plot()->ReturnNbCourbesSource("Simu"), 3);
        EXPECT_EQ(w.StatusBarLC->SimpleText(), "");
    }
    EXPECT_TRUE(ui.Messages().empty()) << testing::PrintToString(ui.Messages());
}

// A bound typed into an axis edit that is no number, or that would run the
// axis downwards, is refused by name: the sweep, the curves and the axes stay.
TEST_F(LCWindowTest, AxisBoundThatIsNoNumberOrRunsDownwardsKeepsThePlot) {
    w.UpdateOptions();
    Graph2D& g = *w.Plot();
    // The bounds and the sweep start are kept before any bad input so that each case can check
    // nothing moved.
    const double x0 = g.ReturnAxisBound("X", "Min"), x1 = g.ReturnAxisBound("X", "Max");
    const double y0 = g.ReturnAxisBound("Y", "Min"), y1 = g.ReturnAxisBound("Y", "Max");
    const double f0 = w.Model().Freq.front();
    const struct {
        plat::Edit* edit;
        std::string text, status;
    } cases[] = {
        {w.EditXstart, "nan", "The field \"Freq min (Hz)\" needs a number: \"nan\" is not one."},
        {w.EditXstop, "", "The field \"Freq max (Hz)\" is empty: give it a number."},
        {w.EditXstart, "1G", "The field \"Freq min (Hz)\" (1000000000) lies above the field \"Freq max (Hz)\" (" +
                                 FloatToStrDot(ParseEngValue(w.EditXstop->Text())) +
                                 "): the start of a range must not lie above its stop."},
        {w.EditYStop, "abc", "The field \"Ampl max\" needs a number: \"abc\" is not one."},
        {w.EditYStart, "1e9", "The field \"Ampl min\" (1000000000) lies above the field \"Ampl max\" (" +
                                  FloatToStrDot(y1) + "): the start of a range must not lie above its stop."},
    };
    const std::string xStart = w.EditXstart->Text(), xStop = w.EditXstop->Text();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Enter(c.edit, c.text);
        EXPECT_EQ(w.StatusBarLC->SimpleText(), c.status + " The plot is kept.");
        EXPECT_EQ(g.ReturnAxisBound("X", "Min"), x0);
        EXPECT_EQ(g.ReturnAxisBound("X", "Max"), x1);
        EXPECT_EQ(g.ReturnAxisBound("Y", "Min"), y0);
        EXPECT_EQ(g.ReturnAxisBound("Y", "Max"), y1);
        EXPECT_EQ(w.Model().Freq.front(), f0);
        EXPECT_EQ(Points(1), 500);
        // The edit texts are set back without pressing Return, so the next case starts from the
        // original range text.
        w.EditXstart->SetText(xStart);
        w.EditXstop->SetText(xStop);
    }
    EXPECT_TRUE(ui.Messages().empty()) << testing::PrintToString(ui.Messages());
}

// The ranges follow the values: the frequency range holds the resonance half a
// decade inside, the sweep spans it, and the value axis holds the whole
// impedance curve, its dip or peak at resonance included.
TEST_F(LCWindowTest, PlotRangesHoldTheResonance) {
    const struct {
        const char *l, *c;
        int structure;  // series, parallel
        const char* png;
    } cases[] = {
        {"1u", "100n", 0, nullptr},     {"1u", "100n", 1, nullptr},
        {"10n", "1p", 0, "lc_window_resonance_above"}, {"1m", "10u", 0, nullptr},
        {"10n", "1p", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.l) + " " + c.c + " " + std::to_string(c.structure));
        ResetAllGlobalState();
        PlaceValue(skInductor, c.l);
        PlaceValue(skCapacitor, c.c);
        w.UpdateOptions();
        if (c.structure != 0) {
            w.RadioGroupResoStruct->ItemButton(c.structure)->click();
            testkit::Pump();
        }
        // Resonance from the case's values. For 10n and 1p, √(1e-20) = 1e-10 gives about 1.59 GHz,
        // so the axis must reach past 5 GHz. For 1m and 10u it is about 1.59 kHz, so the axis must
        // start below about 503 Hz.
        const double f0 = 1 / (2 * std::numbers::pi * std::sqrt(ParseEngValue(c.l) * ParseEngValue(c.c)));
        Graph2D& g = *w.Plot();
        const double x0 = g.ReturnAxisBound("X", "Min"), x1 = g.ReturnAxisBound("X", "Max");
        // Half a decade is a factor of √10 on each side of the resonance.
        EXPECT_LE(x0 * std::sqrt(10.0), f0);
        EXPECT_GE(x1 / std::sqrt(10.0), f0);
        // The default 10k to 100M span is always kept inside the range.
        EXPECT_LE(x0, 1e4);
        EXPECT_GE(x1, 1e8);
        EXPECT_EQ(w.EditXstart->Text(), FormatEngValue(x0, 2));
        EXPECT_NEAR(w.Model().Freq.front(), x0, x0 * 1e-9);
        EXPECT_NEAR(w.Model().Freq.back(), x1, x1 * 1e-9);
        ExpectCurveInsideTheAxes(1);
        EXPECT_TRUE(ui.Messages().empty()) << testing::PrintToString(ui.Messages());
        if (c.png) {
            testkit::Pump();
            EXPECT_FALSE(testkit::GrabToPng(&w, c.png).empty());
        }
    }
    // A range the user sets stays while values change.
    Enter(w.EditXstart, "1M");
    // Changing a value after the user set a bound must leave the bound as typed.
    w.ComboL->UserSelect(0);
    EXPECT_DOUBLE_EQ(w.Plot()->ReturnAxisBound("X", "Min"), 1e6);
}

}  // namespace
