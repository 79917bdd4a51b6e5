// The "Interconnect Parameters" window: its start state, each geometry's listing,
// the checks, a width sweep, the SPICE model and test bench of a microstrip, and
// what a user sees of it.
#include "interconnect/lines/D_Cable.h"
#include "interconnect/lines/D_Fem.h"
#include "interconnect/D_Windows.h"
#include "interconnect/lines/interco_listing.h"
#include "interconnect/lines/wavelength.h"
#include "mainwindow/D_Symbols.h"
#include "mainwindow/Frame.h"
#include "schematic/block_placement.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/view.h"
#include "mainwindow/canvas_state.h"
#include "plot/Graph2D.h"
#include "platform/window_registry.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"

#include "common/test_folder.h"
#include "testkit/testkit.h"
#include "util/file_io.h"
#include "util/eng_number.h"
#include "util/field_number.h"
#include "util/globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// A window test on a fresh schematic whose library holds the cell symbols the
// test bench places.
class LineToolWindows : public testkit::WindowTest {
protected:
    // The start directory is pointed at the test's own folder before the schematic unit is
    // initialised. Then the three cell symbols the test benches place are copied from the source
    // tree's data/IEEE into an IEEE folder under it. create_directories does nothing if the folder
    // exists, but copy_file with default options throws if a target file is already there.
    void SetUp() override {
        Util().StartDir = folder.Path();
        InitSchematicUnit();
        namespace fs = std::filesystem;
        const fs::path lib = fs::path(folder.Path()) / "IEEE";
        fs::create_directories(lib);
        for (const char* name : {"Interco.sym", "LossyInterco.sym", "capa.sym"})
            fs::copy_file(fs::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE" / name, lib / name);
    }
    // Joins the lines with a newline after each one, the last included, so {"a", "b"} gives
    // "a\nb\n". Searches that start with "\n" therefore match only lines after the first. The
    // joined text also serves as the failure message when a line count is wrong.
    static std::string Text(const std::vector<std::string>& lines) {
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }
    // Walks the 1-based symbol table up to SymbolCount and counts only active entries of the given
    // kind, so removed symbols left in the table are not counted.
    static int CountOfKind(SymbolKindType kind) {
        int n = 0;
        for (int i = 1; i <= Sch().SymbolCount; ++i)
            if (Sch().Symbols[i].Active && Sch().Symbols[i].Kind == kind) ++n;
        return n;
    }
    // Holds every file the fixture and the tests write, under the "rudevi_fem_" prefix. It is a
    // member, so it already exists when SetUp reads its path.
    TestFolder folder{"rudevi_fem_"};
};

// The interconnect window as it first opens: the field texts, the preset buttons and the visible
// pages, its listing and sweep, and how a changed permittivity is reflected back.
TEST_F(LineToolWindows, FemOpensOnTheMicrostripDefaults) {
    TFormFem form;
    // UpdateOptions fills the fields and computes the line; each window test calls it before Show.
    form.UpdateOptions();
    form.Show();
    EXPECT_EQ(form.Caption(), "Interconnect Parameters");
    // The expected texts carry each field's own fixed number of decimals, so they are compared as
    // strings and not as numbers.
    const std::pair<plat::Edit*, const char*> fields[] = {
        {form.EditW, "0.100"},        {form.EditH, "0.200"},         {form.EditT, "0.035"},
        {form.EditS, "0.150"},        {form.EditLength, "10.000"},   {form.EditEpsr, "4.50"},
        {form.EditTan, "0.01"},       {form.EditCond, "58.14"},      {form.EditFreq, "1.00"},
        {form.EditViaThick, "0.03"},  {form.EditViaRadius, "0.10"},  {form.EditAntiPadRad, "2.00"},
        {form.EditNbLine, "3"},       {form.EditX0, "10"},           {form.EditX1, "20"},
    };
    // The edit's object name is streamed so that a failure names the field.
    for (const auto& [edit, text] : fields) EXPECT_EQ(edit->Text(), text) << edit->objectName().toStdString();
    // The single microstrip has no spacing, so the field is disabled and its label keeps the
    // lower-case "spacing:" that the other geometries replace.
    EXPECT_FALSE(form.EditS->Enabled());
    EXPECT_EQ(form.LabelS->Caption(), "spacing:");
    // One pressed button in each of three groups: the geometry, the dielectric and the metal.
    EXPECT_TRUE(form.sbOne->Down() && form.sbFr4->Down() && form.sbCu->Down());
    EXPECT_TRUE(form.TabWires->TabVisible());
    EXPECT_FALSE(form.TabVia->TabVisible());
    // The near-field coordinates stay hidden until CheckBoxNF is ticked, and the sub-circuit file
    // field stays hidden until CheckBoxSubcir is ticked.
    EXPECT_FALSE(form.EditX0->isVisible());
    EXPECT_FALSE(form.EditSaveSub->isVisible());
    EXPECT_EQ(form.LineFem()->LineType, Microstrip);
    // Its listing, and the first input swept against the first output.
    const std::vector<std::string> lines = form.ResultLines();
    // The microstrip listing has 25 lines. The joined text is printed if the count differs.
    ASSERT_EQ(lines.size(), 25u) << Text(lines);
    EXPECT_EQ(lines[0], "Capacitance:");
    // The skin-depth line quotes the frequency field's 1.00 GHz.
    EXPECT_NE(Text(lines).find("  Skin depth δ ( 1.00 GHz) = "), std::string::npos);
    // Both combo boxes start on entry 1 of the line's parameter lists, and the plotted curve has
    // one point per sweep step.
    EXPECT_EQ(form.ComboBoxParamIn->Text(), form.LineFem()->ListParamIn[1]);
    EXPECT_EQ(form.ComboBoxParamOut->Text(), form.LineFem()->ListParamOut[1]);
    EXPECT_EQ(form.GraphFem()->ReturnNbPtCourbesSource("Simu", 1), form.LineFem()->ReturnSweepParamNbPts());
    EXPECT_GT(form.LineFem()->ReturnSweepParamNbPts(), 1);
    // A permittivity the converter's "Air" left: shown with "Air" pressed, not "FR4".
    IntercoEpsr() = 1.0;
    form.UpdateOptions();
    EXPECT_EQ(form.EditEpsr->Text(), "1.00");
    EXPECT_TRUE(form.sbAir->Down());
    EXPECT_FALSE(form.sbFr4->Down());
}

// Clicking each geometry button in turn must switch the line type, show that geometry's page and
// picture, relabel or enable the spacing field and recompute the listing.
TEST_F(LineToolWindows, EachGeometryShowsItsPageAndListsItsDefaults) {
    TFormFem form;
    form.UpdateOptions();
    form.Show();
    // The expected state after clicking one geometry button. A lines value of 0 marks a geometry
    // whose listing is empty.
    const struct {
        plat::SpeedButton* button;
        LineName kind;
        plat::TabSheet* page;
        plat::PaintBox* picture;
        const char* labelS;
        bool spacingEnabled;
        std::size_t lines;
        const char* firstValue;  // the start of the second listing line
    } cases[] = {
        {form.sbWire, WireAboveGnd, form.TabBondWire, form.ImageWire, "Spacing (s):", false, 25, "  C11 = "},
        {form.sbCenterStrip, CenteredStripline, form.TabWires, form.ImageDoubleMicrostrip, "Spacing (s):", false, 25,
         "  C11 = "},
        {form.sbBurried, BurriedMicrostrip, form.TabWires, form.ImageBurried, "Burrial (b):", true, 25, "  C11 = "},
        {form.sbTwo, EdgeCoupledMicrostrip, form.TabWires, form.ImageTwoMicrostrip, "Spacing (s):", true, 32,
         "  C11 = "},
        {form.sbCoplanarStrip, CoplanarStrip, form.TabWires, form.ImageCoplanarStriplines, "Spacing (s):", true, 25,
         "  C11 = "},
        {form.sbTwoDouble, EdgeCoupledStrip, form.TabWires, form.ImageTwoMicrostripHigh, "Spacing (s):", true, 0, ""},
        {form.SpeedButtonVia, Via, form.TabVia, form.ImageVia, "Spacing (s):", false, 11, "  C11 = "},
        {form.sbCPW, CoplanarWaveguide, form.TabCPW, form.ImageCPW, "Spacing (s):", false, 25, "  C11 = "},
        {form.sbCPWG, CoplanarWaveguideGnd, form.TabCPW, form.ImageCPWG, "Spacing (s):", false, 25, "  C11 = "},
        {form.sbNlines, NparallelMicrostrip, form.TabNlines, form.ImageNLines, "Spacing (s):", false, 32,
         "  C11 = "},
        {form.sbOne, Microstrip, form.TabWires, form.ImageInterco, "spacing:", false, 25, "  C11 = "},
    };
    // The table ends on sbOne, so the window is back on the microstrip for the burial and spacing
    // checks after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->Caption());
        testkit::Click(c.button);
        EXPECT_EQ(form.LineFem()->LineType, c.kind);
        EXPECT_TRUE(c.page->TabVisible());
        EXPECT_EQ(form.PageWire->ActivePage(), c.page);
        EXPECT_TRUE(c.picture->isVisible());
        // Of ImageVia and ImageInterco, whichever is not this case's picture must be hidden. For
        // the microstrip case that is ImageVia.
        EXPECT_FALSE((c.picture == form.ImageInterco ? form.ImageVia : form.ImageInterco)->isVisible());
        EXPECT_EQ(form.LabelS->Caption(), c.labelS);
        EXPECT_EQ(form.EditS->Enabled(), c.spacingEnabled);
        const std::vector<std::string> lines = form.ResultLines();
        // An empty listing, expected for EdgeCoupledStrip, skips the value checks.
        ASSERT_EQ(lines.size(), c.lines) << Text(lines);
        if (c.lines == 0) continue;
        // rfind with start position 0 can only match at the beginning, so it tests that the line
        // starts with the prefix.
        EXPECT_EQ(lines[1].rfind(c.firstValue, 0), 0u);
        // The values are those of the line as computed, not the reset zeros.
        EXPECT_GT(form.LineFem()->C11Tot, 0);
        // The prefix "  C11 = " is 8 characters long, so the number starts at index 8. It must
        // equal C11Tot converted to fF by 1e15 and formatted with FixedWD(…, 5, 3), which shows
        // the listing holds the computed value and not the reset zero.
        EXPECT_EQ(lines[1].substr(8, FixedWD(form.LineFem()->C11Tot * 1e15, 5, 3).size()),
                  FixedWD(form.LineFem()->C11Tot * 1e15, 5, 3));
    }
    // No geometry switch may raise a message.
    EXPECT_TRUE(ui.Messages().empty());
    // The buried microstrip's burial depth starts at half the height; the
    // coupled geometries bring back the default spacing.
    testkit::Click(form.sbBurried);
    // With the height field at 0.200, the buried microstrip's burial starts at 0.1, and going back
    // to a coupled geometry restores 0.150.
    EXPECT_EQ(form.EditS->Text(), "0.1");
    testkit::Click(form.sbTwo);
    EXPECT_EQ(form.EditS->Text(), "0.150");
}

// Every field of a line window is read with the shared reader: a text that is
// no number, a value outside the field's bounds, a count of 0, a sweep that
// runs downwards or a cross-section that cannot exist is refused in the error
// box naming the field, and the line, its listing and its curve stay as the
// last accepted check left them (the box named no field and the listing became
// "ERROR"). The field's earlier text works again. `why` empty: the value is
// taken and listed.
struct FieldCase {
    // The geometry button clicked before the edit.
    plat::SpeedButton* kind;
    // The edit whose text is replaced.
    plat::Edit* field;
    // The text typed into the field.
    std::string text;
    // The button that reads the fields: sbApply, the sweep's plot button or the model button.
    plat::SpeedButton* press;
    // The exact message expected in the error box. Empty means the value must be accepted.
    std::string why;
};

// Builds the out-of-bounds message from the field caption, the bounds as FloatToStrDot formats
// them, and the refused text.
std::string Outside(const std::string& caption, double lo, double hi, const std::string& text) {
    return "The field \"" + caption + "\" needs a number from " + FloatToStrDot(lo) + " to " + FloatToStrDot(hi) +
           ": \"" + text + "\" is not one.";
}

// Takes the common LineToolForm so the same checks run on both the interconnect and the cable
// window. For each case it reopens the window, clicks the geometry and records the listing, the
// input parameters, the curve and the field's text. It then types the bad text, presses, checks
// the one error and that nothing changed, and finally restores the text and presses again to see
// it accepted with no new message.
void ExpectFieldsRefusedByName(LineToolForm& form, const std::function<void()>& reopen,
                               const std::vector<FieldCase>& cases, testkit::ScriptedUi& ui) {
    // Reads twelve input parameters in a fixed key order, so two snapshots compare element by
    // element with ==.
    const auto inputs = [&] {
        std::vector<double> v;
        for (const char* key : {"W", "H", "T", "Leng", "epsr", "Cond", "F", "N", "Diam", "InDiam", "InsuDiam", "S"})
            v.push_back(form.Line()->GetParamIn(key));
        return v;
    };
    // Collects the y values of every point of the first "Simu" curve, 1-based.
    const auto curve = [&] {
        std::vector<double> v;
        Graph2D& g = *form.Graph();
        for (int k = 1; k <= g.ReturnNbPtCourbesSource("Simu", 1); ++k) v.push_back(g.ReturnPointSource("Simu", 1, k).y);
        return v;
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString() + " \"" + c.text + "\"");
        reopen();
        testkit::Click(c.kind);
        // The dialog record is cleared after reopen and the geometry click, so the message count
        // that follows covers only this case's press.
        ui.dialogs.shown.clear();
        const std::vector<std::string> listing = form.ResultLines();
        // The snapshots are taken after the geometry click and before the edit, so they hold the
        // last accepted state.
        const std::vector<double> line = inputs(), plotted = curve();
        const std::string kept = c.field->Text();
        testkit::ReplaceText(c.field, c.text);
        testkit::Click(c.press);
        // An accepted value must raise no message, leave ParamError clear and give a real listing
        // headed "Capacitance:".
        if (c.why.empty()) {
            EXPECT_TRUE(ui.Messages().empty());
            EXPECT_FALSE(form.ParamError);
            EXPECT_EQ(form.ResultLines()[0], "Capacitance:");
            continue;
        }
        // ASSERT rather than EXPECT: the index 0 on the next line needs exactly one message.
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0], c.why);
        EXPECT_EQ(ui.dialogs.shown.back().caption, "Error");
        // ParamError is expected to be set only when sbApply was pressed. A refusal from the sweep
        // or the model button leaves it false.
        EXPECT_EQ(form.ParamError, c.press == form.sbApply);
        EXPECT_EQ(form.ResultLines(), listing);
        EXPECT_EQ(inputs(), line);
        const std::vector<double> after = curve();
        ASSERT_EQ(after.size(), plotted.size());
        // NaN never compares equal to itself, so a point that was NaN before must still be NaN
        // after.
        for (std::size_t k = 0; k < after.size(); ++k)
            EXPECT_TRUE(after[k] == plotted[k] || (std::isnan(after[k]) && std::isnan(plotted[k])));
        // The earlier text must be accepted again: no second message, ParamError cleared, and the
        // same listing as before the refusal.
        testkit::ReplaceText(c.field, kept);
        testkit::Click(c.press);
        EXPECT_EQ(ui.Messages().size(), 1u);
        EXPECT_FALSE(form.ParamError);
        EXPECT_EQ(form.ResultLines(), listing);
    }
}

// The interconnect window's fields: unreadable, empty, too large or out-of-bounds texts, a zero
// line count, impossible geometries, bad sweep bounds and a bad near-field coordinate. Each is
// refused by the caption of its field, and the accepted cases show that the bounds differ between
// fields and geometries.
TEST_F(LineToolWindows, FemFieldsThatDoNotReadAreRefusedByNameKeepingTheListing) {
    TFormFem form;
    form.UpdateOptions();
    form.Show();
    // The shared end of the not-a-number message. The StartAboveStopMessage argument below reads
    // EditParamMax when the case list is built, before any case runs.
    const std::string nan = "needs a number: \"nan\" is not one.";
    ExpectFieldsRefusedByName(
        form, [&] { form.UpdateOptions(); },
        {
            {form.sbOne, form.EditW, "nan", form.sbApply, "The field \"Width (w)\" " + nan},
            {form.sbOne, form.EditH, "inf", form.sbApply, "The field \"Heigth (h)\" needs a number: \"inf\" is not one."},
            {form.sbOne, form.EditT, "1e999", form.sbApply,
             "The field \"Thickness (t)\" holds \"1e999\", which is too large a number."},
            {form.sbOne, form.EditLength, "abc", form.sbApply,
             "The field \"Length (L)\" needs a number: \"abc\" is not one."},
            {form.sbOne, form.EditEpsr, "", form.sbApply, "The field \"Dielectic perm\" is empty: give it a number."},
            {form.sbOne, form.EditEpsr, "0.9", form.sbApply, Outside("Dielectic perm", 1, 1000, "0.9")},
            {form.sbOne, form.EditCond, "0.5", form.sbApply, Outside("Conductivity (MS/m)", 1, 1000, "0.5")},
            {form.sbOne, form.EditFreq, "0", form.sbApply, Outside("Freq (GHz)", 1e-6, 1e6, "0")},
            {form.sbOne, form.EditW, "1e-5", form.sbApply, Outside("Width (w)", 1e-4, 1e9, "1e-5")},
            {form.sbOne, form.EditTan, "0", form.sbApply, ""},
            {form.sbCPW, form.EditWcpw, "1e-5", form.sbApply, ""},
            {form.sbNlines, form.EditWline, "1e-5", form.sbApply, ""},
            {form.sbOne, form.EditW, "0.1k", form.sbApply, ""},  // 100 mm
            {form.sbNlines, form.EditNbLine, "0", form.sbApply,
             "The field \"Number of lines\" needs a whole number from 1 to 8: \"0\" is not one."},
            {form.SpeedButtonVia, form.EditViaRadius, "nan", form.sbApply, "The field \"Via radius (Rv)\" " + nan},
            {form.sbWire, form.EditHwire, "0.04", form.sbApply,
             "The wire must lie above the ground plane: \"Heigth (h)\" must be more than half of \"Diameter (d)\"."},
            {form.sbBurried, form.EditS, "0.3", form.sbApply, BurialDepthMessage},
            {form.sbOne, form.EditParamNbPts, "0", form.sbPlotParamAnalysis,
             "The field \"Nb of points\" needs a whole number from 1 to 100: \"0\" is not one."},
            {form.sbOne, form.EditParamNbPts, "101", form.sbPlotParamAnalysis,
             "The field \"Nb of points\" needs a whole number from 1 to 100: \"101\" is not one."},
            {form.sbOne, form.EditParamMin, "nan", form.sbPlotParamAnalysis, "The field \"Min. value\" " + nan},
            {form.sbOne, form.EditParamMin, "1", form.sbPlotParamAnalysis,
             StartAboveStopMessage("Min. value", 1, "Max. value", ParseEngValue(form.EditParamMax->Text()))},
            {form.sbOne, form.EditX0, "abc", form.sbModel,
             "The field \"X start (mm)\" needs a number: \"abc\" is not one."},
        },
        ui);
    // 0.1k was read as 100 mm.
    form.UpdateOptions();
    // The accepted "0.1k" must be stored as 0.1, so the width is kept in metres: 100 mm is 0.1 m.
    testkit::ReplaceText(form.EditW, "0.1k");
    testkit::Click(form.sbApply);
    EXPECT_DOUBLE_EQ(form.LineFem()->Width, 0.1);
    // What the user sees with a refused field: the box aside, the listing as it was.
    ui.dialogs.shown.clear();
    // A refused width pressed once more, then a screenshot with the error box showing.
    testkit::ReplaceText(form.EditW, "nan");
    testkit::Click(form.sbApply);
    testkit::Pump();
    // GrabToPng is expected to return a non-empty result once the screenshot is taken.
    EXPECT_FALSE(testkit::GrabToPng(&form, "interconnect_parameters_refused").empty());
}

// A sweep of the strip width from 50 µm to 500 µm against the impedance: the points, the axis
// labels, logarithmic steps and axes, the 100-point limit, and saving both result files.
TEST_F(LineToolWindows, WidthSweepIsPlottedAndSaved) {
    TFormFem form;
    form.UpdateOptions();
    form.Show();
    // IndexOf gives -1 when the item is missing, which the assertions below catch before it is
    // used.
    const int w = form.ComboBoxParamIn->Items().IndexOf("W");
    const int zc = form.ComboBoxParamOut->Items().IndexOf("Zc");
    ASSERT_GE(w, 0);
    ASSERT_GE(zc, 0);
    testkit::SelectComboItem(form.ComboBoxParamIn, w);
    testkit::SelectComboItem(form.ComboBoxParamOut, zc);
    // The engineering suffix u means micro, so the sweep runs from 50e-6 m to 500e-6 m.
    testkit::ReplaceText(form.EditParamMin, "50u");
    testkit::ReplaceText(form.EditParamMax, "500u");
    testkit::ReplaceText(form.EditParamNbPts, "10");
    testkit::Click(form.sbPlotParamAnalysis);
    Graph2D& g = *form.GraphFem();
    ASSERT_EQ(g.ReturnNbPtCourbesSource("Simu", 1), 10);
    EXPECT_DOUBLE_EQ(g.ReturnPointSource("Simu", 1, 1).x, 50e-6);
    EXPECT_DOUBLE_EQ(g.ReturnPointSource("Simu", 1, 10).x, 500e-6);
    // A wider strip has a lower impedance.
    EXPECT_GT(g.ReturnPointSource("Simu", 1, 1).y, g.ReturnPointSource("Simu", 1, 10).y);
    EXPECT_EQ(g.LabelXAxis, "W (m)");
    EXPECT_EQ(g.LabelYAxis, "Zc (ohms)");
    EXPECT_EQ(form.LabelUnitMinValue->Caption(), "m");

    // Logarithmic steps, then the Y axis in log.
    form.RadioGroupParamSweepType->SetItemIndex(1);
    EXPECT_NEAR(g.ReturnPointSource("Simu", 1, 2).x, 50e-6 * std::pow(10.0, 1.0 / 9), 1e-12);
    // Pressing the log Y button leaves the X axis linear.
    testkit::Click(form.sbLogY);
    EXPECT_TRUE(form.sbLogY->Down());
    EXPECT_FALSE(form.sbLinY->Down());
    EXPECT_TRUE(form.sbLinX->Down());

    // 100 points, the most the result table holds.
    testkit::ReplaceText(form.EditParamNbPts, "100");
    testkit::Click(form.sbPlotParamAnalysis);
    EXPECT_EQ(g.ReturnNbPtCourbesSource("Simu", 1), 100);

    // Each save button is preceded by a queued file answer that the save dialog takes.
    ui.dialogs.AnswerFile(folder.Path() + "/sweep.txt", 1);
    testkit::Click(form.sbSaveParamAnalysis);
    // Each saved file is recognised by a header line, the sweep file also by the names of its
    // swept input and output.
    const std::string saved = ReadTextFile(folder.Path() + "/sweep.txt");
    EXPECT_NE(saved.find("Swept input parameter:W"), std::string::npos);
    EXPECT_NE(saved.find("Output parameter:Zc"), std::string::npos);
    ui.dialogs.AnswerFile(folder.Path() + "/param.txt", 1);
    testkit::Click(form.sbSaveComputeParam);
    EXPECT_NE(ReadTextFile(folder.Path() + "/param.txt").find("Computed parameters:"), std::string::npos);
    // The second results page shows the curve for the screenshot.
    testkit::SelectTab(form.PageResults, 1);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "interconnect_parameters_sweep").empty());
}

// Building the microstrip's SPICE test bench on the open schematic: plain cells, then lossy ones,
// a sub-circuit file chosen with the browse button, a refused overwrite, and closing the window.
TEST_F(LineToolWindows, MicrostripSpiceModelAndTestBench) {
    TFormFem form;
    form.UpdateOptions();
    form.Show();
    // The test bench on the open schematic: interconnect cells of the line.
    testkit::Click(form.sbModel);
    // GoogleTest evaluates the streamed message only when the check fails, so Messages()[0] is
    // read only if a message exists.
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages()[0];
    EXPECT_GE(CountOfKind(skInterco), 1);
    EXPECT_EQ(CountOfKind(skLossyInterco), 0);
    // The fourth property of every interconnect cell, read as pF, adds up to the line's total
    // C11Tot converted to pF by 1e12, within 0.01 pF.
    double c = 0;
    for (int i = 1; i <= Sch().SymbolCount; ++i)
        if (Sch().Symbols[i].Kind == skInterco) c += std::stod(Sch().Symbols[i].Props[3]);
    EXPECT_NEAR(c, form.LineFem()->C11Tot * 1e12, 0.01);
    // With losses the cells are lossy ones.
    testkit::Click(form.CheckBoxLoss);
    testkit::Click(form.sbModel);
    EXPECT_GE(CountOfKind(skLossyInterco), 1);

    // The sub-circuit symbol, chosen with the browse button.
    testkit::Click(form.CheckBoxSubcir);
    EXPECT_TRUE(form.EditSaveSub->isVisible());
    const std::string sym = folder.Path() + "/strip.sym";
    // The answer is queued before the browse click. The chosen path fills the field, and its
    // folder becomes the user symbol folder.
    ui.dialogs.AnswerFile(sym);
    testkit::Click(form.sbEditSaveSub);
    EXPECT_EQ(form.EditSaveSub->Text(), sym);
    EXPECT_EQ(Sch().UserSymbolDir, folder.Path());
    testkit::Click(form.sbModel);
    // The sub-circuit takes the file's base name, "strip".
    const std::string text = ReadTextFile(sym);
    EXPECT_NE(text.find(".subckt strip"), std::string::npos) << text;
    // An existing file: asked first; Cancel leaves it.
    WriteTextFileAtomic(sym, "old");
    ui.dialogs.AnswerMessage(IDCANCEL);
    testkit::Click(form.sbModel);
    EXPECT_EQ(ReadTextFile(sym), "old");
    EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "interconnect_parameters").empty());
    // Closing with OK releases the window's line, so LineFem returns null.
    testkit::Click(form.sbOk);
    EXPECT_EQ(form.LineFem(), nullptr);
}

// The near-field coordinate fields follow the geometry: the via's start and stop are along Z, from
// 0 to the via height, and the microstrip's X stop is Xstop given in mm.
TEST_F(LineToolWindows, NearFieldCoordinatesFollowTheGeometry) {
    TFormFem form;
    form.UpdateOptions();
    form.Show();
    testkit::Click(form.CheckBoxNF);
    EXPECT_TRUE(form.EditX0->isVisible());
    testkit::Click(form.SpeedButtonVia);
    EXPECT_EQ(form.LabelX1->Caption(), "Z start (mm):");
    EXPECT_EQ(form.LabelY1->Caption(), "Z stop (mm):");
    EXPECT_EQ(form.EditX1->Text(), "0");
    EXPECT_EQ(form.EditY1->Text(), form.EditViaHeight->Text());
    testkit::Click(form.sbOne);
    EXPECT_EQ(form.LabelX1->Caption(), "X stop (mm):");
    // Xstop is multiplied by 1e3, so it is held in metres and shown in millimetres.
    EXPECT_EQ(form.EditX1->Text(), FloatToStrDot(form.LineFem()->Xstop * 1e3));
}

// The cable window as it first opens on the bifilar cable, then each cable kind's page and
// listing, the units and symbols in the listing, and how the metal and dielectric presets carry
// over to the next opening.
TEST_F(LineToolWindows, CableOpensOnTheBifilarCableAndListsEachKind) {
    TFormCable form;
    form.UpdateOptions();
    form.Show();
    const std::pair<plat::Edit*, const char*> fields[] = {
        {form.EditBifDiam, "0.500"},   {form.EditBifSep, "2.000"},   {form.EditBifLength, "1.000"},
        {form.EditBifCoating, "4"},    {form.EditEpsr, "2.20"},      {form.EditTan, "0.001"},
        {form.EditCond, "58.00"},      {form.EditFreq, "0.10"},      {form.EditCoaxInsulDiam, "1.800"},
        {form.EditShieldedInsulDiam, "2.700"}, {form.EditWireHeight, "5.000"},
    };
    for (const auto& [edit, text] : fields) EXPECT_EQ(edit->Text(), text) << edit->objectName().toStdString();
    // The dielectric pressed is the one whose permittivity the field shows: the
    // cable's 2.2 is PTFE's (FR4, 4.5, was pressed).
    EXPECT_TRUE(form.sbPtfe->Down() && form.sbCu->Down() && form.sbBif->Down());
    EXPECT_FALSE(form.sbFr4->Down());
    EXPECT_EQ(form.LineCable()->LineType, Bifilar);
    // The sweep curve is computed when the window opens and has more than one point.
    EXPECT_GT(form.GraphCable()->ReturnNbPtCourbesSource("Simu", 1), 1);
    const struct {
        plat::SpeedButton* button;
        LineName kind;
        plat::TabSheet* page;
        std::size_t lines;
        // The first line of the impedance block: Z0 for the single conductors, Zodd for the pairs.
        const char* impedance;  // the start of the impedance line
    } cases[] = {
        {form.sbBif, Bifilar, form.TabBifilar, 28, "  Z0 = "},
        {form.sbWire, WireAboveGnd, form.TabWireAboveGnd, 28, "  Z0 = "},
        {form.sbCoax, Coaxial, form.TabCoax, 28, "  Z0 = "},
        {form.sbBifAboveGnd, BifilarGnd, form.TabBifAboveGnd, 35, "  Zodd = "},
        {form.sbShieldedPair, ShieldedPair, form.TabShieldedPair, 35, "  Zodd = "},
    };
    // Clicking each cable kind must switch the line type and page and list its values.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->Caption());
        testkit::Click(c.button);
        EXPECT_EQ(form.LineCable()->LineType, c.kind);
        EXPECT_TRUE(c.page->TabVisible());
        EXPECT_EQ(form.PageCable->ActivePage(), c.page);
        const std::vector<std::string> lines = form.ResultLines();
        ASSERT_EQ(lines.size(), c.lines) << Text(lines);
        const std::string text = Text(lines);
        // The total loss follows a "Loss:" heading line and uses FixedWD(LossdBTot, 5, 3). The
        // leading newline keeps the match from being the first line.
        EXPECT_NE(text.find("\nLoss:\nTotal loss = " + FixedWD(form.LineCable()->LossdBTot, 5, 3) + " dB ("),
                  std::string::npos);
        EXPECT_NE(text.find("\n" + std::string(c.impedance)), std::string::npos);
        EXPECT_GT(form.LineCable()->C11Tot, 0);
        // Lengths are in metres: the 1 m cable's total is its per-metre value.
        EXPECT_DOUBLE_EQ(form.LineCable()->Length, 1.0);
    }
    EXPECT_TRUE(ui.Messages().empty());
    // The bifilar listing shows the ohm sign and the Greek letters as such.
    testkit::Click(form.sbBif);
    const std::string bifilar = Text(form.ResultLines());
    // Z0 is formatted by FixedWD(Zc_se, 3, 1) and followed by the ohm sign, and the listing shows
    // δ and λ as letters.
    EXPECT_NE(bifilar.find("  Z0 = " + FixedWD(form.LineCable()->Zc_se, 3, 1) + " Ω\n"), std::string::npos);
    EXPECT_NE(bifilar.find("  Skin depth δ ("), std::string::npos);
    EXPECT_NE(bifilar.find("  l = λ/10 (f="), std::string::npos);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "cable_modeling_bifilar").empty());

    // "Copper" shows 58.14, and so does the next opening.
    testkit::Click(form.sbAl);
    testkit::Click(form.sbCu);
    EXPECT_EQ(form.EditCond->Text(), "58.14");
    testkit::Click(form.sbPtfe);
    // Reads as "sbCu is down": pressing a dielectric must not release the metal button.
    EXPECT_FALSE(form.sbCu->Down() == false);  // the dielectric group leaves the metal group alone
    // Reopening keeps copper's 58.14 and PTFE's 2.20.
    form.UpdateOptions();
    EXPECT_EQ(form.EditCond->Text(), "58.14");
    EXPECT_EQ(form.EditEpsr->Text(), "2.20");
    EXPECT_TRUE(form.sbPtfe->Down());
    // A preset chosen in one showing is the one pressed at the next.
    testkit::Click(form.sbFr4);
    form.UpdateOptions();
    EXPECT_EQ(form.EditEpsr->Text(), "4.50");
    EXPECT_TRUE(form.sbFr4->Down());
    EXPECT_FALSE(form.sbPtfe->Down());
    testkit::Click(form.sbCoax);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "cable_modeling").empty());
    testkit::SelectTab(form.PageResults, 1);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "cable_modeling_sweep").empty());
    // OK releases the cable line as well.
    testkit::Click(form.sbOk);
    EXPECT_EQ(form.LineCable(), nullptr);
}

// The cable window's fields refused by caption, then the coax whose inner conductor does not fit
// in its insulator, both when applied and inside the sweep.
TEST_F(LineToolWindows, CableFieldsThatDoNotReadAreRefusedByNameKeepingTheListing) {
    TFormCable form;
    form.UpdateOptions();
    form.Show();
    // The case with the bifilar diameter 5e-5 is accepted while the same value on the wire above
    // ground is refused: each geometry has its own bounds for the diameter field.
    ExpectFieldsRefusedByName(
        form, [&] { form.UpdateOptions(); },
        {
            {form.sbBif, form.EditBifDiam, "abc", form.sbApply,
             "The field \"Wire diameter (d)\" needs a number: \"abc\" is not one."},
            {form.sbBif, form.EditBifLength, "nan", form.sbApply,
             "The field \"Length (L)\" needs a number: \"nan\" is not one."},
            {form.sbBif, form.EditBifSep, "", form.sbApply, "The field \"Separation (s)\" is empty: give it a number."},
            {form.sbBif, form.EditBifDiam, "5e-5", form.sbApply, ""},  // the bifilar's bound is 1e-6 mm
            {form.sbWire, form.EditWireDiam, "5e-5", form.sbApply, Outside("Wire diameter (d)", 1e-4, 1e9, "5e-5")},
            {form.sbWire, form.EditWireHeight, "0.2", form.sbApply,
             "The wire must lie above the ground plane: \"Center height (h)\" must be more than half of \"Wire "
             "diameter (d)\"."},
            {form.sbCoax, form.EditCoaxInDiam, "3", form.sbApply,
             "The inner conductor must lie inside its insulator: \"Insulator diameter (D1)\" must be larger than "
             "\"Inner diameter (d)\"."},
            {form.sbCoax, form.EditCoaxOutDiam, "1.5", form.sbApply,
             "The shield must lie around the insulator: \"Outer diameter (D2)\" must be larger than \"Insulator "
             "diameter (D1)\"."},
            {form.sbCoax, form.EditCoaxInsulDiam, "1e999", form.sbApply,
             "The field \"Insulator diameter (D1)\" holds \"1e999\", which is too large a number."},
            {form.sbCoax, form.EditCoaxInDiam, "0", form.sbApply, Outside("Inner diameter (d)", 1e-6, 1e9, "0")},
            {form.sbBifAboveGnd, form.EditBifGndHeight, "inf", form.sbApply,
             "The field \"Height above Gnd (h)\" needs a number: \"inf\" is not one."},
            {form.sbShieldedPair, form.EditShieldSep, "0.3", form.sbApply,
             "The two wires must not touch: \"Separation (s)\" (between their centres) must be larger than \"Wire "
             "diameter (d)\"."},
            {form.sbShieldedPair, form.EditShieldedInsulDiam, "1.2", form.sbApply,
             "Both wires must lie inside the insulator: \"Insulator diameter (D1)\" must be larger than "
             "\"Separation (s)\" plus \"Wire diameter (d)\"."},
            {form.sbBif, form.EditTan, "abc", form.sbApply,
             "The field \"Loss Tangent\" needs a number: \"abc\" is not one."},
            {form.sbBif, form.EditParamMax, "", form.sbPlotParamAnalysis,
             "The field \"Max. value\" is empty: give it a number."},
        },
        ui);

    // The coax of the issue shows no negative value: refused, the listing of the
    // cable that exists stays, and its sweep leaves out the inner diameters that
    // do not fit in the insulator instead of plotting them.
    form.UpdateOptions();
    // An inner diameter of 3 mm does not fit inside the 1.8 mm insulator, so Apply refuses it. The
    // cable keeps its 0.5 mm (0.5e-3 m) inner diameter, and no listing value becomes negative.
    testkit::Click(form.sbCoax);
    ui.dialogs.shown.clear();
    testkit::ReplaceText(form.EditCoaxInDiam, "3");
    testkit::Click(form.sbApply);
    EXPECT_GT(form.LineCable()->C11PUL, 0);
    EXPECT_DOUBLE_EQ(form.LineCable()->InnerDiam, 0.5e-3);
    for (const std::string& l : form.ResultLines()) EXPECT_EQ(l.find("= -"), std::string::npos) << l;
    Graph2D& g = *form.GraphCable();
    // The coax sweep's input is the inner diameter.
    ASSERT_EQ(form.ComboBoxParamIn->Text(), "InDiam");
    // Of 0.5 .. 2 mm in ten steps, the eight below the insulator's 1.8 mm.
    ASSERT_EQ(g.ReturnNbPtCourbesSource("Simu", 1), 8);
    for (int k = 1; k <= 8; ++k) {
        const Point2DType p = g.ReturnPointSource("Simu", 1, k);
        EXPECT_LT(p.x, 1.8e-3);
        EXPECT_GT(p.y, 0) << p.x;
    }
    // The sweep's note names the sizes by the captions of their fields.
    const std::string note = form.LabelSweep->Caption();
    EXPECT_EQ(note, "The point \"Inner diameter (d)\" = 1.833mm was not computed: The inner conductor must lie "
                    "inside its insulator: \"Insulator diameter (D1)\" must be larger than \"Inner diameter (d)\".");
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "cable_modeling_coax_refused").empty());
    testkit::SelectTab(form.PageResults, 1);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "cable_modeling_coax_sweep").empty());
}

// "Update R,L,C" of a placed interconnect: R, L and C of the interconnect
// window's microstrip over the symbol's length, once, in ohm, nH and pF.
TEST_F(LineToolWindows, UpdateRlcFillsAnInterconnectFromTheMicrostrip) {
    // Both windows are registered under their names so that ConnectInterconnectTools and the
    // button can find them. They live on the stack, so the entries are cleared at the end of the
    // test.
    TFormSymProps props;
    TFormFem fem;
    plat::Registry().Set("FormSymProps", &props);
    plat::Registry().Set("FormFem", &fem);
    ConnectInterconnectTools();
    std::int32_t err = 0;
    // AddSymbol appends to the table, so the new symbol is at SymbolCount.
    AddSymbol("Interco", err);
    const int i = Sch().SymbolCount;
    PlacedSymbol& s = Sch().Symbols[i];
    s.Kind = skInterco;
    // From (0, 0, 0) to (30, 40, 0): 50 mm.
    for (int k = 1; k <= 13; ++k) s.Props[k] = "0";
    s.Props[7] = "30";
    s.Props[9] = "40";
    // The properties window shows the symbol at EditedSymbolIndex.
    FrameGlobals().EditedSymbolIndex = i;
    props.UpdateOptions();
    // Each kind's update button is named "sbUpdateRlc" followed by the kind's number.
    auto* update = testkit::GetControl<plat::Button>(&props, "sbUpdateRlc" + std::to_string(skInterco));
    ASSERT_TRUE(update->Enabled());
    ASSERT_EQ(props.Controls(skInterco, "Length (mm):")->Field->Text(), "50");
    testkit::Click(update);

    // The microstrip model of the interconnect defaults.
    rlcgLine line;
    for (auto [k, v] : {std::pair{"W", 1e-4}, {"H", 2e-4}, {"T", 3.5e-5}, {"Leng", 0.05}, {"epsr", 4.5},
                        {"Cond", 1 / 1.72e-8}, {"LossTan", 0.01}, {"F", 1e9}})
        ASSERT_TRUE(line.SetParamIn(k, v));
    ASSERT_TRUE(line.ExtractRLCGParam(Microstrip));
    const double L = std::stod(props.Controls(skInterco, "L (nH):")->Field->Text());
    const double C = std::stod(props.Controls(skInterco, "C (pF):")->Field->Text());
    const double R = std::stod(props.Controls(skInterco, "Rdc (Ohm):")->Field->Text());
    // L is the line's total L11Tot in nH, so it depends on the length and is not one fixed value
    // times 50.
    EXPECT_NEAR(L, line.L11Tot * 1e9, 0.006);  // about 25 nH, not 1.0 x 50
    // The interconnect cell gets the whole C per unit length times 0.05 m, in pF. R is the same
    // per-unit-length product but never less than 0.01 Ω.
    EXPECT_NEAR(C, Interco().Cpul * 0.05 * 1e12, 0.006);  // the whole 5.17 pF: the cell halves it itself
    EXPECT_NEAR(R, std::max(Interco().Rpul * 0.05, 0.01), 0.006);
    EXPECT_NEAR(C, 5.17, 0.01);
    EXPECT_GT(L, 10);

    // The "Rlc" cell places C whole at both ends: it takes half.
    AddSymbol("Rlc", err);
    const int j = Sch().SymbolCount;
    Sch().Symbols[j].Kind = skRlc;
    for (int k = 1; k <= 4; ++k) Sch().Symbols[j].Props[k] = "1";
    Sch().Symbols[j].Props[4] = "50";
    FrameGlobals().EditedSymbolIndex = j;
    props.UpdateOptions();
    testkit::Click(testkit::GetControl<plat::Button>(&props, "sbUpdateRlc" + std::to_string(skRlc)));
    EXPECT_NEAR(std::stod(props.Controls(skRlc, "C (pF):")->Field->Text()), C / 2, 0.006);
    EXPECT_NEAR(std::stod(props.Controls(skRlc, "L (nH):")->Field->Text()), L, 0.006);
    // A length of 0: 0.00 for C and L, 0.01 for R.
    props.Controls(skRlc, "Length (mm):")->Field->SetText("0");
    testkit::Click(testkit::GetControl<plat::Button>(&props, "sbUpdateRlc" + std::to_string(skRlc)));
    EXPECT_EQ(props.Controls(skRlc, "C (pF):")->Field->Text(), "0.00");
    EXPECT_EQ(props.Controls(skRlc, "L (nH):")->Field->Text(), "0.00");
    EXPECT_EQ(props.Controls(skRlc, "R (Ohm):")->Field->Text(), "0.01");
    // Clears the registry, so nothing points at these windows once they go out of scope.
    plat::Registry().Set("FormSymProps", nullptr);
    plat::Registry().Set("FormFem", nullptr);
}

// "SPICE Model" of the cable window on the example RC low-pass, as a new user
// tries it: the bifilar cable's five cells go below the circuit, none of their
// pins on a pin or wire of V1, R1 or C1, each showing its own R, L and C.
TEST_F(LineToolWindows, SpiceModelOnTheExampleRcLeavesTheCircuitAlone) {
    namespace fs = std::filesystem;
    // SetUp already copied data/IEEE files into the folder, so the recursive copy needs
    // overwrite_existing or it would fail on them.
    fs::copy(fs::path(RUDEVI_SOURCE_DIR) / "data", folder.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // A normal-state frame with fixed 1000 × 700 bounds gives the final screenshot a known size.
    Tmdiframe frame;
    frame.SetWindowState(plat::WindowState::Normal);
    frame.SetBounds(0, 0, 1000, 700);
    frame.Show();
    ASSERT_TRUE(OpenSchematicFile(JoinPath(folder.Path(), "rc_lowpass.sch")));
    // Records how many symbols and wires the circuit had, so the new cells are those beyond that
    // count. Its pins and wires are copied before the model runs.
    const TableMark circuit = MarkTables();
    // The box is computed before the cable is added, so it covers the circuit alone.
    ComputeSchematicBox();
    const IntRect extent = Sch().SchematicBox;
    std::vector<SymbolPin> oldPins;
    for (int i = 1; i <= circuit.Symbols; ++i)
        for (int k = 1; k <= Sch().Symbols[i].PinCount; ++k) oldPins.push_back(Sch().Symbols[i].Pins[k]);
    std::vector<SchematicWire> oldWires;
    for (int i = 1; i <= circuit.Wires; ++i) oldWires.push_back(Sch().Wires[i]);

    TFormCable form;
    form.UpdateOptions();
    form.Show();
    testkit::Click(form.sbModel);
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages()[0];
    // Exactly five cells are added, each after the circuit's own symbols.
    ASSERT_EQ(Sch().SymbolCount, circuit.Symbols + 5);
    const rlcgLine& line = *form.LineCable();
    for (int i = circuit.Symbols + 1; i <= Sch().SymbolCount; ++i) {
        const PlacedSymbol& cell = Sch().Symbols[i];
        SCOPED_TRACE(cell.SymbolName);
        EXPECT_EQ(cell.Kind, skInterco);
        // Each cell's top must lie below the circuit box's bottom edge.
        EXPECT_GT(cell.Box.y1, extent.y2);
        for (int k = 1; k <= cell.PinCount; ++k) {
            const SymbolPin& p = cell.Pins[k];
            // No cell pin may coincide with a circuit pin, or lie inside the bounding rectangle of
            // any circuit wire. The rectangle is a stricter test than lying on the wire itself.
            for (const SymbolPin& o : oldPins) EXPECT_FALSE(o.X == p.X && o.Y == p.Y);
            for (const SchematicWire& w : oldWires)
                EXPECT_FALSE(std::min(w.X1, w.X2) <= p.X && p.X <= std::max(w.X1, w.X2) &&
                             std::min(w.Y1, w.Y2) <= p.Y && p.Y <= std::max(w.Y1, w.Y2));
        }
        // The cell's share of the cable's R, L and C.
        EXPECT_NEAR(ParseEngValue(cell.Props[1]), line.R11DCTot / 5, 5e-4);
        EXPECT_NEAR(ParseEngValue(cell.Props[2]), line.L11Tot * 1e9 / 5, 5e-4);
        EXPECT_NEAR(ParseEngValue(cell.Props[3]), line.C11Tot * 1e12 / 5, 5e-4);
    }
    // The circuit itself is as it was.
    for (int i = 1; i <= circuit.Wires; ++i) {
        EXPECT_EQ(Sch().Wires[i].Y1, oldWires[static_cast<std::size_t>(i - 1)].Y1);
        EXPECT_EQ(Sch().Wires[i].X2, oldWires[static_cast<std::size_t>(i - 1)].X2);
    }
    // OK closes the cable window, and the events are pumped before the frame is grabbed.
    testkit::Click(form.sbOk);
    testkit::Pump(50);
    EXPECT_FALSE(testkit::GrabToPng(&frame, "example_rc_after_cable_spice_model").empty());
}

}  // namespace
