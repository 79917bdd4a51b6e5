/*
 * Builds the Deembedding window and turns each control's action into a call on the de-embedding
 * logic, all working on the one DeembedData the window holds. A measurement must be loaded first:
 * choose a file, then press Load raw meas. Only then does a matched-line or fixture de-embedding
 * act, and one of them must have made curve 2 before Save writes anything. File reads go through
 * ReadOrRefuse, which turns a refused file into a status line and keeps the earlier data. Command
 * repaints after load, de-embed and fixture actions, even when they throw. Each paint rebuilds the
 * curves from data_ and settles the axis bounds, which view_ shares with the axis edits.
 */
#include "sparam/deembed/D_deembed.h"

#include "platform/form_builder.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_number.h"
#include "util/field_reader.h"
#include "util/text_words.h"
#include "util/file_io.h"

namespace {

// Shown when a command needs a measurement and no refusal of a chosen file is kept to say why.
constexpr const char* NoDeembedMeasurement =
    "No measurement loaded: choose a file with \"...\" and press \"Load raw meas.\" first.";

}  // namespace

TFormDeembed::TFormDeembed() : Form(nullptr, "FormDeembed") {
    SetCaption("Deembedding");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1000, 620);

    StatusBarDeembed = new plat::StatusBar(this, "StatusBarDeembed");
    StatusBarDeembed->SetAlign(plat::Align::Bottom);
    StatusBarDeembed->SetHeight(22);
    StatusBarDeembed->SetSimplePanel(true);
    auto* left = new plat::Panel(this, "PanelDeembed");
    left->SetWidth(300);
    left->SetAlign(plat::Align::Left);
    PaintBoxDeembed = new plat::PaintBox(this, "PaintBoxDeembed");
    PaintBoxDeembed->SetColor(plat::clWhite);
    PaintBoxDeembed->SetAlign(plat::Align::Client);
    // Every paint redraws the graph from data_, so handlers only invalidate or repaint after
    // changing data or options.
    PaintBoxDeembed->OnPaint = [this] { UpdateGraph(); };
    PaintBoxDeembed->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintBoxDeembedMouseDown(x, y);
    };
    // port_ wraps the paint box canvas; both UpdateGraph and the mouse read-out draw through it.
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxDeembed->Canvas());

    // FormBuilder places controls inside the parent last given to On(); each later On(left)
    // returns to the panel after a group or tab is filled.
    plat::FormBuilder b(left);
    auto* meas = b.Add<plat::GroupBox>("GroupBoxMeas", "Measurement", {8, 6, 284, 96});
    b.On(meas);
    std::tie(EditFileName, SpeedButtonFileIn) = b.AddBrowseRow(
        "EditFileName", {8, 24, 230, 24}, "SpeedButtonFileIn", {244, 24, 32, 24}, [this] { SpeedButtonFileClick(); });
    EditFileName->SetReadOnly(true);
    // Load runs inside Command so the graph repaints even when the load throws.
    sbLoad = b.AddSpeedButton("sbLoad", "Load raw meas.", {8, 56, 130, 30}, [this] { Command([this] { sbLoadClick(); }); });
    sbLoad->SetHint("Load raw measurement");
    sbSave = b.AddSpeedButton("sbSave", "Save", {146, 56, 130, 30}, [this] { sbSaveClick(); });
    sbSave->SetHint("Save deembedded results");

    b.On(left);
    PageControlDeembed = b.Add<plat::PageControl>("PageControlDeembed", {8, 110, 284, 176});
    TabSheetLine = new plat::TabSheet(PageControlDeembed, "TabSheetLine", "Matched Line");
    TabSheetSmatrix = new plat::TabSheet(PageControlDeembed, "TabSheetSmatrix", "Unmatched Line");
    b.On(TabSheetLine);
    b.EditSize = {80, 24};
    // These starting texts are replaced by UpdateOptions at the end of construction, so EditTd
    // ends as "10", not "0".
    EditTd = b.AddLabelledEdit("LabelTd", "Delay (ns)", 8, "EditTd", {110, 8}, "0");
    EditEpsr = b.AddLabelledEdit("LabelEpsr", "Epsr", 8, "EditEpsr", {110, 40}, "2.2");
    EditLength = b.AddLabelledEdit("LabelLength", "Length (m)", 8, "EditLength", {110, 72}, "1");
    ButtonTD = b.AddButton("ButtonTD", "Refresh Td", {8, 108, 124, 30}, [this] { ButtonTDClick(); });
    ButtonDeembed =
        b.AddButton("ButtonDeembed", "Deembedding", {140, 108, 124, 30}, [this] { Command([this] { ButtonDeembClick(); }); });
    b.On(TabSheetSmatrix);
    b.AddLabel("LabelFileMatrix", "Touchstone File", {8, 10});
    std::tie(EditFileMatrix, SpeedButtonFileMatrix) =
        b.AddBrowseRow("EditFileMatrix", {8, 32, 226, 24}, "SpeedButtonFileMatrix", {238, 32, 32, 24},
                       [this] { Command([this] { SpeedButtonFileMatrixClick(); }); });

    b.On(left);
    RadioGroupConversion = b.Add<plat::RadioGroup>("RadioGroupConversion", "Conversion", {8, 294, 284, 52});
    RadioGroupConversion->SetColumns(2);
    RadioGroupConversion->Items().Assign(std::vector<std::string>{"S parameters", "Z parameters"});
    // Item 1 is "Z parameters", which ZParams() tests by index; reordering the items would swap
    // what the graph and curves show.
    RadioGroupConversion->SetItemIndex(1);
    RadioGroupConversion->OnClick = [this] { RadioGroupConversionClick(); };

    // Builds one axis group with min and max edits and a Log box, handing them back through the
    // reference parameters so the caller's members are set. Log repaints directly, and a key in
    // either edit goes to AxisEditKeyDown.
    const auto axisBox = [&](const char* name, const char* caption, int y, const char* minCaption,
                             const char* maxCaption, const char* prefix, plat::Edit*& lo, plat::Edit*& hi,
                             plat::CheckBox*& log) {
        auto* box = b.Add<plat::GroupBox>(name, caption, {8, y, 284, 84});
        b.On(box);
        b.EditSize = {90, 24};
        const std::string p = prefix;
        lo = b.AddLabelledEdit("Label" + p + "min", minCaption, 8, "Edit" + p + "min", {104, 22});
        hi = b.AddLabelledEdit("Label" + p + "max", maxCaption, 8, "Edit" + p + "max", {104, 52});
        log = b.AddCheck("CheckBox" + p + "log", "Log", {206, 24, 60, 22});
        log->OnClick = [this] { PaintBoxDeembed->Repaint(); };
        for (plat::Edit* e : {lo, hi})
            e->OnKeyDown = [this, e](int& key, plat::ShiftState) { AxisEditKeyDown(e, key); };
        // Returns the builder to the left panel so the next control is not placed inside this
        // group.
        b.On(left);
    };
    axisBox("GroupBoxX", "X Axis", 354, "F min (MHz)", "F max (MHz)", "X", EditXmin, EditXmax, CheckBoxXlog);
    axisBox("GroupBoxY", "Y Axis", 446, "Y min", "Y max", "Y", EditYmin, EditYmax, CheckBoxYlog);
    sbClose = b.AddSpeedButton("sbClose", "Close", {162, 540, 130, 30}, [this] { sbCloseClick(); });

    OpenDialogS11in.Filter = DeembedOpenFilter;
    SaveDialog.Filter = DeembedSaveFilter;
    OpenDialogMAtrix.Filter = DeembedFixtureFilter;
    OnResize = [this] { PaintBoxDeembed->Invalidate(); };
    // Gives the new window the same starting state as each later refresh.
    UpdateOptions();
}

// Runs an action and repaints whatever it did; on an exception the graph is repainted first and
// the same exception is rethrown to the event's caller.
template <class F>
void TFormDeembed::Command(F f) {
    try {
        f();
    } catch (...) {
        PaintBoxDeembed->Repaint();
        throw;
    }
    PaintBoxDeembed->Repaint();
}

// Drops the loaded data by zeroing the counts and MeasLoaded; the arrays keep their points, but
// DeembedCurve and DeembedFileText stop at PointCount. DeembedMeasFile is kept while EditFileName
// is emptied.
void TFormDeembed::UpdateOptions() {
    data_.PointCount = 0;
    data_.CurveCount = 0;
    data_.MeasLoaded = false;
    data_.UserAxes = false;
    measRefusal_.clear();
    fixtureRefusal_.clear();
    axisRefusal_.clear();
    PageControlDeembed->SetActivePageIndex(0);
    EditFileName->SetText("");
    EditFileMatrix->SetText("");
    EditTd->SetText("10");
    EditLength->SetText("1");
    EditEpsr->SetText("2.2");
    RadioGroupConversion->SetItemIndex(1);
    CheckBoxXlog->SetChecked(false);
    CheckBoxYlog->SetChecked(false);
    Status("");
    PaintBoxDeembed->Invalidate();
}

// Called on each paint: copies the size and log choices into view_, then builds one curve per
// CurveCount, in S or Z as the radio group says.
void TFormDeembed::UpdateGraph() {
    view_.Width = PaintBoxDeembed->width();
    view_.Height = PaintBoxDeembed->height();
    view_.XLog = CheckBoxXlog->Checked();
    view_.YLog = CheckBoxYlog->Checked();
    std::vector<std::vector<Point2DType>> curves;
    for (int c = 1; c <= data_.CurveCount; ++c) curves.push_back(DeembedCurve(data_, c, ZParams()));
    bool withAxes = false;
    if (!curves.empty()) {
        DeembedAxisTexts edits{EditXmin->Text(), EditXmax->Text(), EditYmin->Text(), EditYmax->Text()};
        std::string refused;
        // The edit texts go in and come back through edits, and refused gets the reason typed
        // bounds were not used. Writing them back makes the edits show the bounds drawn.
        withAxes = DeembedResolveAxes(curves, view_.XLog, view_.YLog, data_.UserAxes, edits, view_.Axes, refused);
        if (!refused.empty()) AxisRefusal(refused + " The automatic bounds are drawn.");
        EditXmin->SetText(edits.Xmin);
        EditXmax->SetText(edits.Xmax);
        EditYmin->SetText(edits.Ymin);
        EditYmax->SetText(edits.Ymax);
    }
    // With no curve the graph is still drawn, with withAxes false.
    DrawDeembedGraph(*port_, view_, curves, ZParams(), withAxes);
}

// Only records the chosen name; nothing is read until Load raw meas. is pressed, and a cancelled
// dialog keeps the previous name.
void TFormDeembed::SpeedButtonFileClick() {
    if (!OpenDialogS11in.Execute()) return;
    if (OpenDialogS11in.FileName != DeembedMeasFile) measRefusal_.clear();  // the refused file is no longer named
    DeembedMeasFile = OpenDialogS11in.FileName;
    EditFileName->SetText(DeembedMeasFile);
}

// Three cases reach the status line. A kept refusal is shown when no file is loaded and one was
// refused. The general message is shown when none is loaded and none refused. A loaded file with
// zero points gets its own message.
bool TFormDeembed::MeasurementLoaded() {
    if (data_.MeasLoaded && data_.PointCount > 0) return true;
    if (data_.MeasLoaded) Status("The measurement loaded holds no point.");
    else Status(measRefusal_.empty() ? NoDeembedMeasurement : measRefusal_);
    return false;
}

void TFormDeembed::sbLoadClick() {
    if (DeembedMeasFile.empty()) {
        Status("No measurement file chosen: choose one with \"...\" first.");
        return;
    }
    // A missing file is kept as the refusal, so later commands repeat it; an empty name is only
    // reported.
    if (!FileExists(DeembedMeasFile)) {
        measRefusal_ = DeembedMeasFile + " does not exist.";
        Status(measRefusal_);
        return;
    }
    // Cleared first so that after a refusal SimpleText holds only the message ReadOrRefuse set.
    Status("");
    if (!ReadOrRefuse([&] {
            // The dialog's FilterIndex picks the table format, except that a .s1p name is read as
            // Touchstone.
            LoadDeembedMeasurement(data_, DeembedMeasFile, DeembedFormatOf(DeembedMeasFile, OpenDialogS11in.FilterIndex));
        })) {
        // The refusal kept is the status text ReadOrRefuse wrote, so MeasurementLoaded can repeat
        // it.
        measRefusal_ = StatusBarDeembed->SimpleText();
        return;
    }
    measRefusal_.clear();
    // A successful load also drops the fixture refusal, so Save then gives the general "nothing
    // de-embedded" message for the new curve 1.
    fixtureRefusal_.clear();
    // A file without points still counts as loaded; MeasurementLoaded then refuses commands with
    // the no-point message.
    Status(data_.PointCount > 0 ? DeembedMeasFile + " loaded: " + Str(data_.PointCount) + " points."
                                : DeembedMeasFile + " holds no measured point.");
}

void TFormDeembed::ButtonTDClick() {
    std::string error;
    const std::optional<double> epsr = ReadFieldNumber(EditEpsr->Text(), "Epsr", error);
    // Length is read only when Epsr was accepted, so error holds the first refusal and a null
    // length covers both failures. Example: Epsr 2.2 and 1 m give sqrt(2.2) * 1e9 / 3e8 ≈ 4.944
    // ns, shown as "4.944".
    const std::optional<double> length = epsr ? ReadFieldNumber(EditLength->Text(), "Length (m)", error) : std::nullopt;
    if (!length) {
        Status(error);
        return;
    }
    Status("");
    EditTd->SetText(DelayText(MatchedLineDelayNs(*epsr, *length)));
}

void TFormDeembed::ButtonDeembClick() {
    if (!MeasurementLoaded()) return;
    // The delay keeps its plain '.' reading: an empty, "nan" or "inf" text, and
    // one that reader cannot take (a scale letter, a comma), are refused by
    // name before they reach the curves.
    FieldReader field;
    // Two readers in turn: Number gives the general refusal, and ReadDelayNs runs only when that
    // passed.
    field.Number(EditTd->Text(), "Delay (ns)");
    double ns = 0;
    if (field.Ok()) {
        try {
            ns = ReadDelayNs(EditTd->Text());
        } catch (const ConversionError&) {
            field.Refuse("The field \"Delay (ns)\" needs a decimal number with a '.': " + Quoted(EditTd->Text()) +
                         " is not one.");
        }
    }
    if (!field.Ok()) {
        Status(field.Error());
        return;
    }
    // The delay goes in seconds (5 ns becomes 5e-9); the trimmed text as typed states the fixture
    // in the saved file.
    DeembedMatchedLine(data_, ns * 1e-9, TrimBlanks(EditTd->Text()));
    Status("");
}

void TFormDeembed::SpeedButtonFileMatrixClick() {
    // The fixture dialog opens only once a measurement is loaded.
    if (!MeasurementLoaded() || !OpenDialogMAtrix.Execute()) return;
    EditFileMatrix->SetText(OpenDialogMAtrix.FileName);
    // A name that does not exist stays shown, but nothing is read and the status line is left as
    // it was.
    if (!FileExists(OpenDialogMAtrix.FileName)) return;
    if (ReadOrRefuse([&] { DeembedThroughFixtureFile(data_, OpenDialogMAtrix.FileName); })) {
        fixtureRefusal_.clear();
        Status("");
    } else {
        // The refusal text is kept so a later Save says why there is no de-embedded curve.
        fixtureRefusal_ = StatusBarDeembed->SimpleText();
    }
}

// Only RudeviError is caught and turned into a status message; any other exception reaches the
// caller.
template <class F>
bool TFormDeembed::ReadOrRefuse(F read) {
    try {
        read();
        return true;
    } catch (const RudeviError& e) {
        Status(std::string(e.what()) + " The curves loaded before stay.");
        return false;
    }
}

void TFormDeembed::sbSaveClick() {
    // Only a de-embedded curve is saved: the arrays hold nothing else to write.
    if (!MeasurementLoaded()) return;
    // CurveCount below 2 means no de-embedding since the last load; the kept fixture refusal, when
    // there is one, says why.
    if (data_.CurveCount < 2) {
        Status(!fixtureRefusal_.empty() ? fixtureRefusal_
                                        : "Nothing de-embedded yet: press \"Deembedding\" or choose a fixture first.");
        return;
    }
    if (!SaveDialog.Execute()) return;
    const int index = SaveDialog.FilterIndex;
    // Save dialog types 1 to 3 map to Z, S50 and S1P and any other index to Z; DeembedSaveAs may
    // then change the extension and the format.
    const DeembedSaveType type = index >= 1 && index <= 3 ? static_cast<DeembedSaveType>(index) : DeembedSaveType::Z;
    const DeembedSavePlan plan = DeembedSaveAs(SaveDialog.FileName, type);
    // The overwrite question is about the final name, after an extension may have been appended.
    if (FileExists(plan.Name) &&
        plat::MessageBox("This file already exist. Will you overwrite it?", "Warning", MB_OKCANCEL | MB_ICONQUESTION) !=
            IDOK)
        return;
    // The whole text is built before the single write call.
    WriteTextFileAtomic(plan.Name, DeembedFileText(data_, plan.Type));
    Status("De-embedded result saved in " + plan.Name + ".");
}

void TFormDeembed::RadioGroupConversionClick() {
    // Switching S and Z sets UserAxes false, so the next paint takes automatic bounds instead of
    // those typed for the other kind.
    data_.UserAxes = false;
    PaintBoxDeembed->Repaint();
}

void TFormDeembed::AxisEditKeyDown(plat::Edit*, int key) {
    // Only Enter (key 13) acts; the edit argument is unused because all four bounds are checked
    // together.
    if (key != 13) return;
    // A bound that is empty or no number, that its axis cannot place, or a
    // minimum not below its maximum, is refused by name: the edits show the
    // bounds drawn and the graph stays.
    std::string error;
    if (!DeembedReadAxesFor({EditXmin->Text(), EditXmax->Text(), EditYmin->Text(), EditYmax->Text()},
                            CheckBoxXlog->Checked(), CheckBoxYlog->Checked(), error)) {
        AxisRefusal(error);
        if (data_.CurveCount == 0) return;  // no bounds drawn yet
        const DeembedAxisTexts drawn = DeembedAxesTexts(view_.Axes);
        EditXmin->SetText(drawn.Xmin);
        EditXmax->SetText(drawn.Xmax);
        EditYmin->SetText(drawn.Ymin);
        EditYmax->SetText(drawn.Ymax);
        return;
    }
    // UserAxes makes UpdateGraph take its bounds from the edits.
    data_.UserAxes = true;
    // The status line is cleared only while it still shows the axis refusal, so a newer message
    // from another command stays.
    if (!axisRefusal_.empty() && StatusBarDeembed->SimpleText() == axisRefusal_) Status("");
    axisRefusal_.clear();
    PaintBoxDeembed->Repaint();
}

void TFormDeembed::AxisRefusal(const std::string& text) {
    // Kept so a later valid entry can tell whether the status line still shows this refusal.
    axisRefusal_ = text;
    Status(text);
}

void TFormDeembed::PaintBoxDeembedMouseDown(int x, int y) {
    // Repaint redraws the plain graph first, removing the previous read-out, then the read-out for
    // the click point is drawn on top.
    PaintBoxDeembed->Repaint();
    DrawDeembedReadOut(*port_, view_, x, y);
    PaintBoxDeembed->update();
}

// Closes the window; data_ stays as it is until UpdateOptions resets it.
void TFormDeembed::sbCloseClick() { Close(); }
