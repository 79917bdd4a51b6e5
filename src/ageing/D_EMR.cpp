/*
 * Runs the ageing window. The user picks a before-ageing and an after-ageing file and imports them
 * into sets_. The user can then view sample curves and extract harmonics or an upper envelope into
 * ext_. Samples picked for analysis go into analysis_, and error probabilities into proba_. Each
 * stage reads what the one before left, so the display and analysis tabs stay hidden until an
 * import or an analysis fills them, and each new import or launch clears what came from the old
 * data. Two AgeingGraphPane objects, meas_ and result_, draw the graphs with bounds that are
 * either fitted to the curves or typed by the user.
 */
#include "ageing/D_EMR.h"

#include "platform/form_builder.h"
#include "schematic/messages.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_reader.h"
#include "util/file_io.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const OverwriteQuestion = "This file already exist. Will you overwrite it?";

// A statistic held as NaN shows as "n/a" in the summary edits instead of as a number.
std::string Fixed2(double v) { return std::isnan(v) ? std::string("n/a") : FormatFixed(v, 2); }

// The sample number at the start of a list line ("12. name"): one character when
// the second is '.', else two.
int SampleNumberOf(const std::string& line) {
    const std::string digits = line.size() > 1 && line[1] == '.' ? line.substr(0, 1) : line.substr(0, 2);
    // The prefix must be all digits. For example, "12. chip" gives 12 and "3. chip" gives 3, while
    // "a. chip" throws ConversionError. The number is 1-based: AnalysisSamples subtracts one.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) throw ConversionError(digits);
    return std::stoi(digits);
}

// SampleLine(3, "chip") gives "3. chip". The same text is matched exactly against the analysis
// list to refuse duplicates, and it is parsed back by SampleNumberOf.
std::string SampleLine(int k, const std::string& name) { return std::to_string(k) + ". " + name; }

// The "X axis" and "Y axis" groups of a graph side by side at `top`; the builder
// is left on the "Y axis" group for a last control below its edits.
struct AxisControls {
    // These are handed back so the caller can keep them in its own fields and bind them to a graph
    // pane.
    plat::Edit *Xmin, *Xmax, *Ymin, *Ymax;
    plat::CheckBox* Log;
};
// Both groups are 178 wide and 106 high, at x 8 and x 192. The suffix keeps the control names
// apart between tabs, for example "EditXminMeas" and "EditXminResult". b.On(parent) comes before
// each group so that the Y group is placed on the panel and not inside the X group.
AxisControls AddAxisGroups(plat::FormBuilder& b, QWidget* parent, int top, const std::string& suffix,
                           const std::string& logName, const std::string& yMinCaption) {
    AxisControls a;
    b.On(parent);
    b.On(b.Add<plat::GroupBox>("GroupBoxX" + suffix, "X axis", {8, top, 178, 106}));
    a.Xmin = b.AddLabelledEdit({}, "Fmin (MHz)", 8, "EditXmin" + suffix, {96, 20});
    a.Xmax = b.AddLabelledEdit({}, "Fmax (MHz)", 8, "EditXmax" + suffix, {96, 48});
    a.Log = b.AddCheck(logName, "Log Scale", {8, 78, 120, 20});
    b.On(parent);
    b.On(b.Add<plat::GroupBox>("GroupBoxY" + suffix, "Y axis", {192, top, 178, 106}));
    a.Ymin = b.AddLabelledEdit({}, yMinCaption, 8, "EditYmin" + suffix, {100, 20});
    a.Ymax = b.AddLabelledEdit({}, "Amplitude max", 8, "EditYmax" + suffix, {100, 48});
    return a;
}

}  // namespace

// Keeps raw pointers to the box, port, check box and edits; the form owns them. redraw is copied
// into every Enter handler, so it must stay callable for as long as the edits exist.
void AgeingGraphPane::Bind(plat::PaintBox* box, CanvasPort* port, plat::CheckBox* log, std::array<plat::Edit*, 4> edits,
                           std::function<void()> redraw) {
    Box = box;
    Port = port;
    Log = log;
    Edits = edits;
    for (plat::Edit* e : Edits) {
        // Any change of the texts, also the one the automatic fit writes, keeps
        // the bounds until "Fit Scale"; Enter draws with them.
        e->OnChange = [this] { Manual = true; };
        e->OnKeyDown = [this, redraw](int& key, plat::ShiftState) {
            // Key code 13 is Return; every other key is left to the edit.
            if (key != 13) return;
            Manual = true;
            redraw();
        };
    }
}

// Chooses the bounds and then repaints. When Manual is set, the four edits are read in MHz and
// stored in Hz: "10" gives 1e7. Otherwise a non-empty extent is fitted to decade bounds and
// written back in MHz. An empty extent with Manual unset keeps the previous Bounds. The verdict of
// CheckAgeingGraph is stored in Check, which Paint and MouseDown test.
void AgeingGraphPane::Redraw(const AgeingExtent& extent) {
    if (Manual) {
        // Bounds that are no numbers are refused by name; the graph keeps its own.
        FieldReader fields;
        const double f0 = fields.Number(Edits[0]->Text(), "Fmin (MHz)"), f1 = fields.Number(Edits[1]->Text(), "Fmax (MHz)");
        const double a0 = fields.Number(Edits[2]->Text(), "Amplitude min");
        const double a1 = fields.Number(Edits[3]->Text(), "Amplitude max");
        // The return comes before Check is updated and before the repaint, so the graph stays as
        // it was drawn.
        if (!fields.Ok()) {
            ErrorBox(fields.Error());
            return;
        }
        Bounds = {f0 * 1e6, f1 * 1e6, a0, a1};
    } else if (!extent.Empty()) {
        // Each SetText below fires the edit's OnChange, which sets Manual. Later redraws therefore
        // read these same texts back, and the bounds hold until "Fit Scale" clears Manual again.
        Bounds = DecadeBounds(extent);
        Edits[0]->SetText(FloatToStrDot(Bounds.Fmin / 1e6));
        Edits[1]->SetText(FloatToStrDot(Bounds.Fmax / 1e6));
        Edits[2]->SetText(FloatToStrDot(Bounds.Amin));
        Edits[3]->SetText(FloatToStrDot(Bounds.Amax));
    }
    // Check is computed even when there are no curves; the warning below is skipped in that case.
    Check = CheckAgeingGraph(Bounds, Log->Checked(), extent);
    Box->Repaint();
    // The warning comes after the drawing, once per redraw the user asked for.
    if (Check != AgeingGraphCheck::Ok && !Curves.empty())
        plat::MessageBox(AgeingGraphCheckText(Check), "Warning", MB_OKCANCEL | MB_ICONQUESTION);
}

// Bounds that failed the check, or an empty curve list, get only the frame. DrawAgeingGraph is
// reached only with bounds that passed CheckAgeingGraph.
void AgeingGraphPane::Paint() {
    const int w = Box->width(), h = Box->height();
    if (Curves.empty() || Check != AgeingGraphCheck::Ok)
        DrawAgeingFrame(*Port, w, h);
    else
        DrawAgeingGraph(*Port, w, h, Bounds, Log->Checked(), Curves, Legend);
}

// Clicks do nothing on a frame-only graph. Otherwise the box is repainted first and the readout is
// then drawn on the port at the click. AgeingPixelToData turns the click's pixel into data
// coordinates using the current bounds and log setting.
void AgeingGraphPane::MouseDown(int x, int y) {
    if (Curves.empty() || Check != AgeingGraphCheck::Ok) return;
    const int w = Box->width(), h = Box->height();
    Box->Repaint();
    DrawAgeingReadOut(*Port, x, y, w, h, AgeingPixelToData(Bounds, Log->Checked(), w, h, x, y));
    Box->update();
}

// The status bar, page control and three tab sheets are made before the Build calls, which place
// their controls on those sheets.
TFormEMR::TFormEMR() : Form(nullptr, "FormEMR") {
    SetCaption("Ageing expert");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(993, 639);
    setMinimumSize(800, 600);
    setMaximumSize(1200, 860);

    StatusBarEMR = new plat::StatusBar(this, "StatusBarEMR");
    StatusBarEMR->SetAlign(plat::Align::Bottom);
    StatusBarEMR->SetHeight(22);
    StatusBarEMR->SetSimplePanel(true);
    PageControlEMR = new plat::PageControl(this, "PageControlEMR");
    PageControlEMR->SetAlign(plat::Align::Client);
    TabImport = new plat::TabSheet(PageControlEMR, "TabImport", "Files Importation");
    TabDisplay = new plat::TabSheet(PageControlEMR, "TabDisplay", "Measurement Display");
    TabAnalysis = new plat::TabSheet(PageControlEMR, "TabAnalysis", "EMR Analysis");
    BuildImportTab();
    BuildDisplayTab();
    BuildAnalysisTab();

    OpenDialogEMR.Filter = ".txt|*.txt";
    SaveDialogEMR.Filter = "Fichier texte|*.txt";
    SaveDialogEMR.DefaultExt = "txt";
    // A resize only invalidates the two boxes; each repaints through its OnPaint handler at the
    // new size.
    OnResize = [this] {
        PaintBoxMeas->Invalidate();
        PaintBoxAnalysis->Invalidate();
    };
    // UpdateOptions touches controls of all three tabs and both graph panes, so it must come after
    // the three Build calls.
    UpdateOptions();
}

void TFormEMR::BuildImportTab() {
    // The builder places each control on the widget last given to On, at coordinates inside that
    // widget.
    plat::FormBuilder b(TabImport);
    b.EditSize = {80, 24};
    b.AddLabel("LabelSelect", "Select measurement files", {10, 10, 0, 0});
    b.AddLabel("LabelMeasType", "Measurement type", {10, 44, 0, 0});
    ComboBoxMeasType = b.Add<plat::ComboBox>("ComboBoxMeasType", {150, 40, 160, 24});
    ComboBoxMeasType->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxMeasType->Items().Assign({"Emission", "Susceptibility", "Impedance"});
    ComboBoxMeasType->OnChange = [this] { ComboBoxMeasTypeChange(); };
    b.AddLabel("LabelFilesSel", "Files Selection (select the file #1)", {10, 82, 0, 0});
    b.AddLabel("LabelBefore", "Before aging", {10, 112, 0, 0});
    std::tie(EditNameBefore, SpeedButtonNameBefore) = b.AddBrowseRow(
        "EditNameBefore", {110, 108, 320, 24}, "SpeedButtonNameBefore", {436, 108, 30, 24},
        [this] { SpeedButtonNameBeforeClick(); });
    b.AddLabel("LabelAfter", "After aging", {10, 144, 0, 0});
    std::tie(EditNameAfter, SpeedButtonNameAfter) = b.AddBrowseRow(
        "EditNameAfter", {110, 140, 320, 24}, "SpeedButtonNameAfter", {436, 140, 30, 24},
        [this] { SpeedButtonNameAfterClick(); });
    // The name edits take text only from the file dialogs, so they always show what chosen_ holds.
    EditNameBefore->SetReadOnly(true);
    EditNameAfter->SetReadOnly(true);
    // Passed as text to ImportBeforeSeries at import time; the default is one header line.
    EditNbEntete = b.AddLabelledEdit("LabelNbEntete", "Header line number", 10, "EditNbEntete", {150, 172, 60, 24}, "1");
    ButtonImportFiles = b.AddButton("ButtonImportFiles", "Import", {10, 212, 100, 30}, [this] { ButtonImportFilesClick(); });
    SpeedButtonSaveCourbesBrutes = b.AddSpeedButton("SpeedButtonSaveCourbesBrutes", "Save", {120, 212, 100, 30},
                                                    [this] { SpeedButtonSaveCourbesBrutesClick(); });
    // Merge controls go inside this group until b.On(TabImport) switches the builder back to the
    // tab.
    auto* merge = b.Add<plat::GroupBox>("GroupBoxMerge", "File merging", {10, 262, 460, 126});
    b.On(merge);
    EditFile1 = b.AddLabelledEdit("LabelFile1", "File 1", 10, "EditFile1", {60, 24, 390, 24});
    EditFile2 = b.AddLabelledEdit("LabelFile2", "File 2", 10, "EditFile2", {60, 54, 390, 24});
    EditFile1->SetReadOnly(true);
    EditFile2->SetReadOnly(true);
    ButtonImportFileMerge = b.AddButton("ButtonImportFileMerge", "Import Files", {60, 86, 120, 28},
                                        [this] { ButtonImportFileMergeClick(); });
    ButtonMergeFile = b.AddButton("ButtonMergeFile", "Merge Files", {190, 86, 120, 28}, [this] { ButtonMergeFileClick(); });
    b.On(TabImport);
    sbClose1 = b.AddSpeedButton("sbClose1", "Close", {10, 540, 100, 30}, [this] { sbCloseClick(); });

    LabelEmissionEnvelop = b.AddLabel("LabelEmissionEnvelop", "Emission Spectrum Envelop Extraction", {510, 10, 0, 0});
    LabelFundFreq = b.AddLabel("LabelFundFreq", "Fundamental Frequency (MHz)", {510, 44, 0, 0});
    EditFreqFund = b.AddEdit("EditFreqFund", {740, 40, 0, 0}, "10");
    CheckBoxSecondHarmo = b.AddCheck("CheckBoxSecondHarmo", "2nd Fundamental Freq", {510, 74, 220, 22});
    CheckBoxSecondHarmo->OnClick = [this] { CheckBoxSecondHarmoClick(); };
    Label2ndHarmo = b.AddLabel("Label2ndHarmo", "2nd Fundamental Frequency (MHz)", {510, 108, 0, 0});
    EditFreqFund2 = b.AddEdit("EditFreqFund2", {740, 104, 0, 0}, "10");
    LabelNbHarmo = b.AddLabel("LabelNbHarmo", "N First harmonics", {510, 140, 0, 0});
    EditNbHarmo = b.AddEdit("EditNbHarmo", {740, 136, 60, 24}, "1");
    // The up-down is tied to EditNbHarmo and steps it between 1 and 1000. Extract_Envelop reads
    // the edit's text, not the up-down's position.
    UpDownNbHarmo = b.Add<plat::UpDown>("UpDownNbHarmo", {800, 136, 18, 24});
    UpDownNbHarmo->SetMin(1);
    UpDownNbHarmo->SetMax(1000);
    UpDownNbHarmo->SetAssociate(EditNbHarmo);
    UpDownNbHarmo->SetPosition(1);
    LabelFreqTol = b.AddLabel("LabelFreqTol", "Frequency tolerance (%)", {510, 172, 0, 0});
    EditFreqTol = b.AddEdit("EditFreqTol", {740, 168, 0, 0}, "5");
    LabelThreshold = b.AddLabel("LabelThreshold", "Emission level threshold", {510, 204, 0, 0});
    EditThreshold = b.AddEdit("EditThreshold", {740, 200, 0, 0}, "0");
    // Item 1 (relative) is the default, which matches the "5" and the percent caption given to the
    // tolerance above.
    RadioGroupHarmoSel = b.Add<plat::RadioGroup>("RadioGroupHarmoSel", "Harmonic selection", {510, 236, 310, 76});
    RadioGroupHarmoSel->Items().Assign({"Absolute Tolerance Criterion", "Relative Tolerance Criterion"});
    RadioGroupHarmoSel->SetItemIndex(1);
    RadioGroupHarmoSel->OnClick = [this] { RadioGroupHarmoSelClick(); };
}

void TFormEMR::BuildDisplayTab() {
    // The left panel, 377 wide, holds the controls; the paint box fills the rest of the tab.
    auto* left = new plat::Panel(TabDisplay, "PanelMeas");
    left->SetWidth(377);
    left->SetAlign(plat::Align::Left);
    PaintBoxMeas = new plat::PaintBox(TabDisplay, "PaintBoxMeas");
    PaintBoxMeas->SetColor(plat::clWhite);
    PaintBoxMeas->SetAlign(plat::Align::Client);
    PaintBoxMeas->OnPaint = [this] { UpdateGraphMeas(); };
    PaintBoxMeas->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) { PaintBoxMeasMouseDown(x, y); };
    // The adapter is owned here by unique_ptr; meas_ gets only its raw pointer in Bind.
    measPort_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxMeas->Canvas());

    plat::FormBuilder b(left);
    b.EditSize = {70, 22};
    b.AddLabel("LabelSelAge", "Display measurement", {8, 6, 0, 0});
    ComboBoxSelAge = b.Add<plat::ComboBox>("ComboBoxSelAge", {8, 24, 170, 24});
    ComboBoxSelAge->SetStyle(plat::ComboStyle::DropDownList);
    b.AddLabel("LabelAllSamples", "Samples List", {8, 54, 0, 0});
    ListBoxAllSamples = b.Add<plat::ListBox>("ListBoxAllSamples", {8, 72, 170, 150});
    ButtonAddCurve = b.AddButton("ButtonAddCurve", "Add Curve", {186, 72, 90, 26}, [this] { ButtonAddCurveClick(); });
    ButtonDelCurve = b.AddButton("ButtonDelCurve", "Delete", {186, 102, 90, 26}, [this] { ButtonDelCurveClick(); });
    ButtonFitCurve = b.AddButton("ButtonFitCurve", "Fit Scale", {186, 132, 90, 26}, [this] { ButtonFitCurveClick(); });
    sbClose2 = b.AddSpeedButton("sbClose2", "Close", {186, 192, 90, 28}, [this] { sbCloseClick(); });

    // The axis groups start at y 228 on the left panel. The builder is left on the Y group, so the
    // check box below lands inside it, under its edits.
    const AxisControls axes = AddAxisGroups(b, left, 228, "Meas", "CheckBoxLogFreq", "Amplitude min");
    EditXminMeas = axes.Xmin, EditXmaxMeas = axes.Xmax, EditYminMeas = axes.Ymin, EditYmaxMeas = axes.Ymax;
    CheckBoxLogFreq = axes.Log;
    CheckBoxLogFreq->OnClick = [this] { RedrawMeas(); };
    CheckBoxViewMargin = b.AddCheck("CheckBoxViewMargin", "View Margin", {8, 78, 150, 20});
    // Bind runs after all four edits and the log check box exist, since it installs handlers on
    // each of them.
    meas_.Bind(PaintBoxMeas, measPort_.get(), CheckBoxLogFreq, {EditXminMeas, EditXmaxMeas, EditYminMeas, EditYmaxMeas},
               [this] { RedrawMeas(); });
    meas_.Legend = true;
    // Back on the panel, so the extraction buttons are placed below the axis groups and not inside
    // them.
    b.On(left);
    ButtonExtractMax = b.AddButton("ButtonExtractMax", "Extract N Harmonics", {8, 342, 178, 26}, [this] { ButtonExtractMaxClick(); });
    ButtonExtractEnv = b.AddButton("ButtonExtractEnv", "Extract Envelop", {192, 342, 178, 26}, [this] { ButtonExtractEnvClick(); });
    CheckBoxUpEnv = b.AddCheck("CheckBoxUpEnv", "Upper envelop", {8, 374, 150, 20});
    ButtonSaveEnvelop = b.AddButton("ButtonSaveEnvelop", "Save Harmonics/Envelop", {192, 370, 178, 26},
                                    [this] { ButtonSaveEnvelopClick(); });
    CheckBoxEMmax = b.AddCheck("CheckBoxEMmax", "Use Spectrum Envelop for Analysis", {8, 400, 360, 20});
    CheckBoxEMmax->OnClick = [this] { CheckBoxEMmaxClick(); };

    // The add/remove buttons and the analysis list below are children of this group.
    auto* sel = b.Add<plat::GroupBox>("GroupBoxSelect", "Selection for Analysis", {8, 424, 362, 166});
    b.On(sel);
    SpeedButtonAddsample = b.AddSpeedButton("SpeedButtonAddsample", "-->", {8, 40, 44, 24}, [this] { SpeedButtonAddsampleClick(); });
    SpeedButtonRemSample = b.AddSpeedButton("SpeedButtonRemSample", "<--", {8, 70, 44, 24}, [this] { SpeedButtonRemSampleClick(); });
    ButtonAddAllSample = b.AddButton("ButtonAddAllSample", "Add All", {8, 100, 90, 26}, [this] { ButtonAddAllSampleClick(); });
    ButtonRemAllSample = b.AddButton("ButtonRemAllSample", "Remove all", {8, 130, 90, 26}, [this] { ButtonRemAllSampleClick(); });
    b.AddLabel("LabelAnalysisList", "Analysis List", {108, 20, 0, 0});
    ListBoxsampleSelect = b.Add<plat::ListBox>("ListBoxsampleSelect", {108, 38, 140, 120});
    ButtonLaunchAnalysis = b.AddButton("ButtonLaunchAnalysis", "EMR Analysis", {256, 38, 98, 40},
                                       [this] { ButtonLaunchAnalysisClick(); });
}

void TFormEMR::BuildAnalysisTab() {
    auto* left = new plat::Panel(TabAnalysis, "PanelAnalysis");
    left->SetWidth(377);
    left->SetAlign(plat::Align::Left);
    // Mirrors the display tab: a left panel of controls and a paint box that fills the rest, drawn
    // through resultPort_.
    PaintBoxAnalysis = new plat::PaintBox(TabAnalysis, "PaintBoxAnalysis");
    PaintBoxAnalysis->SetColor(plat::clWhite);
    PaintBoxAnalysis->SetAlign(plat::Align::Client);
    PaintBoxAnalysis->OnPaint = [this] { UpdateGraphAnalysis(); };
    PaintBoxAnalysis->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintBoxAnalysisMouseDown(x, y);
    };
    resultPort_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxAnalysis->Canvas());

    plat::FormBuilder b(left);
    b.EditSize = {70, 22};
    b.AddLabel("LabelSelAnalysis", "Select Analysis", {8, 4, 0, 0});
    // Left empty here; ButtonLaunchAnalysisClick gives it its items.
    RadioGroupAnalysis = b.Add<plat::RadioGroup>("RadioGroupAnalysis", "Analysis Selection", {8, 20, 200, 104});
    RadioGroupAnalysis->OnClick = [this] { RadioGroupAnalysisClick(); };
    b.AddLabel("LabelGraphType", "Graph type", {8, 134, 0, 0});
    ComboBoxGraphAnalysis = b.Add<plat::ComboBox>("ComboBoxGraphAnalysis", {90, 130, 280, 24});
    ComboBoxGraphAnalysis->SetStyle(plat::ComboStyle::DropDownList);
    ButtonAddResult = b.AddButton("ButtonAddResult", "Add Curve", {216, 28, 75, 26}, [this] { ButtonAddResultClick(); });
    ButtonDelResult = b.AddButton("ButtonDelResult", "Delete", {296, 28, 75, 26}, [this] { ButtonDelResultClick(); });

    auto* stats = b.Add<plat::GroupBox>("GroupBoxStats", "Statistical Results", {8, 160, 362, 78});
    // The four summary edits live in this group. Min and standard deviation are shown only for the
    // drift analysis.
    b.On(stats);
    EditMoy = b.AddLabelledEdit("LabelMoy", "Mean Value", 8, "EditMoy", {100, 20});
    EditMax = b.AddLabelledEdit("LabelMax", "Max Value", 8, "EditMax", {100, 48});
    LabelMin = b.AddLabel("LabelMin", "Min Value", {185, 24, 0, 0});
    EditMin = b.AddEdit("EditMin", {285, 20});
    LabelSD = b.AddLabel("LabelSD", "Standard deviation", {185, 52, 0, 0});
    EditSD = b.AddEdit("EditSD", {285, 48});
    b.On(left);
    // This is the same pair of axis groups as on the display tab. With the builder left on the Y
    // group, Button1 ("Fit Scale") is placed inside it.
    const AxisControls axes = AddAxisGroups(b, left, 242, "Result", "CheckBoxLogResult", "Amplitude min ");
    EditXminResult = axes.Xmin, EditXmaxResult = axes.Xmax, EditYminResult = axes.Ymin, EditYmaxResult = axes.Ymax;
    CheckBoxLogResult = axes.Log;
    CheckBoxLogResult->OnClick = [this] { RedrawAnalysis(); };
    Button1 = b.AddButton("Button1", "Fit Scale", {8, 76, 90, 24}, [this] { Button1Click(); });
    result_.Bind(PaintBoxAnalysis, resultPort_.get(), CheckBoxLogResult,
                 {EditXminResult, EditXmaxResult, EditYminResult, EditYmaxResult}, [this] { RedrawAnalysis(); });
    b.On(left);
    auto* risk = b.Add<plat::GroupBox>("GroupBoxRisk", "Risk Evaluation", {8, 352, 362, 206});
    b.On(risk);
    // Item 0 (constant margin) is the default; the captions follow it through
    // RadioGroupMarginClick.
    RadioGroupMargin = b.Add<plat::RadioGroup>("RadioGroupMargin", "Margin Selection", {8, 20, 160, 72});
    RadioGroupMargin->Items().Assign({"Constant Margin", "Constant Limit"});
    RadioGroupMargin->SetItemIndex(0);
    RadioGroupMargin->OnClick = [this] { RadioGroupMarginClick(); };
    LabelMargin = b.AddLabel("LabelMargin", "Margin (dB)", {180, 28, 0, 0});
    EditMargin = b.AddEdit("EditMargin", {280, 24}, "3");
    EditUncertainty = b.AddLabelledEdit("LabelUncertainty", "Meas. uncertainties (dB)", 8, "EditUncertainty", {180, 98}, "3");
    EditMeasRepeat = b.AddLabelledEdit("LabelMeasRepeat", "Meas. repeatability (dB)", 8, "EditMeasRepeat", {180, 124}, "1");
    ComboBoxProbaSel = b.Add<plat::ComboBox>("ComboBoxProbaSel", {8, 152, 160, 24});
    ComboBoxProbaSel->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxProbaSel->OnChange = [this] { ComboBoxProbaSelChange(); };
    ButtonComputeError = b.AddButton("ButtonComputeError", "Error estimation", {180, 150, 170, 26},
                                     [this] { ButtonComputeErrorClick(); });
    EditProbaError = b.AddLabelledEdit("LabelProbaError", "Error  Estimation (%)", 8, "EditProbaError", {180, 180});
    b.On(left);
    ButtonSaveAnalysis = b.AddButton("ButtonSaveAnalysis", "Save Analysis", {8, 561, 130, 24}, [this] { ButtonSaveAnalysisClick(); });
    sbClose3 = b.AddSpeedButton("sbClose3", "Close", {270, 561, 100, 24}, [this] { sbCloseClick(); });
}

// Shows or hides the extraction inputs together. The second fundamental is unchecked, and its
// label and edit are hidden, whichever way the switch goes. Turning the controls off also hides
// the envelope save and analysis check. Turning them on leaves those two hidden until an
// extraction shows them.
void TFormEMR::ShowEmissionControls(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{LabelFundFreq, EditFreqFund, ButtonExtractMax, LabelNbHarmo,
                                                      EditNbHarmo, UpDownNbHarmo, LabelFreqTol, EditFreqTol,
                                                      LabelThreshold, EditThreshold, CheckBoxSecondHarmo,
                                                      LabelEmissionEnvelop, RadioGroupHarmoSel})
        w->setVisible(on);
    CheckBoxSecondHarmo->SetChecked(false);
    if (!on) {
        ButtonSaveEnvelop->setVisible(false);
        CheckBoxEMmax->setVisible(false);
    }
    Label2ndHarmo->setVisible(false);
    EditFreqFund2->setVisible(false);
}

// Puts the window in its starting state, with Susceptibility (index 1) selected. Data derived from
// earlier work is cleared, but the chosen file names are copied into the empty sets. Both tabs
// after import are hidden, and UpdateGraphs clears Manual so the next draws fit their bounds.
void TFormEMR::UpdateOptions() {
    PageControlEMR->SetActivePage(TabImport);
    ComboBoxMeasType->SetItemIndex(1);
    MeasType = "susceptibility";
    ShowEmissionControls(false);
    EditNameBefore->SetText("");
    EditNameAfter->SetText("");
    SpeedButtonSaveCourbesBrutes->setVisible(false);
    RadioGroupHarmoSel->SetItemIndex(1);
    LabelFreqTol->SetCaption("Frequency toleance (%)");
    EditFreqTol->SetText("5");
    // No series is loaded: the sets name the files chosen.
    sets_ = {};
    sets_.BeforeFile = chosen_.BeforeFile;
    sets_.AfterFile = chosen_.AfterFile;
    ext_ = {};
    analysis_ = {};
    proba_ = {};
    AnalysisPointCount = 0;
    meas_.Curves.clear();
    result_.Curves.clear();
    ListBoxAllSamples->Items().Clear();
    ListBoxsampleSelect->Items().Clear();
    ButtonImportFiles->setVisible(false);
    TabDisplay->SetTabVisible(false);
    TabAnalysis->SetTabVisible(false);
    ButtonExtractMax->setVisible(false);
    ButtonSaveEnvelop->setVisible(false);
    CheckBoxEMmax->setVisible(false);
    CheckBoxEMmax->SetChecked(false);
    ComboBoxSelAge->Items().Clear();
    ComboBoxProbaSel->Items().Clear();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelMin, EditMin, LabelSD, EditSD}) w->setVisible(false);
    RadioGroupMargin->SetItemIndex(0);
    // The handler is called directly so the margin captions match the index just set.
    RadioGroupMarginClick();
    StatusBarEMR->SetSimpleText("");
    UpdateGraphs();
}

// With Manual cleared, the next Redraw of each pane fits its bounds to the data instead of reading
// the edits.
void TFormEMR::UpdateGraphs() {
    meas_.Manual = result_.Manual = false;
    PaintBoxMeas->Invalidate();
    PaintBoxAnalysis->Invalidate();
}

// Only index 0 gives "emission"; indexes 1 and 2 both give "susceptibility".
// ButtonComputeErrorClick compares this string.
void TFormEMR::ComboBoxMeasTypeChange() {
    const bool emission = ComboBoxMeasType->ItemIndex() == 0;
    MeasType = emission ? "emission" : "susceptibility";
    ShowEmissionControls(emission);
}

void TFormEMR::CheckBoxSecondHarmoClick() {
    Label2ndHarmo->setVisible(CheckBoxSecondHarmo->Checked());
    EditFreqFund2->setVisible(CheckBoxSecondHarmo->Checked());
}

// Each click rewrites the tolerance with the default for its unit: 500 for the kHz caption, 5 for
// percent.
void TFormEMR::RadioGroupHarmoSelClick() {
    const bool absolute = RadioGroupHarmoSel->ItemIndex() == 0;
    LabelFreqTol->SetCaption(absolute ? "Frequency tolerance (KHz)" : "Frequency tolerance (%)");
    EditFreqTol->SetText(absolute ? "500" : "5");
}

// A cancelled dialog changes nothing. A chosen name goes into chosen_ only; sets_ takes it at the
// next successful import.
void TFormEMR::SpeedButtonNameBeforeClick() {
    if (!OpenDialogEMR.Execute()) return;
    chosen_.BeforeFile = OpenDialogEMR.FileName;
    EditNameBefore->SetText(chosen_.BeforeFile);
    ButtonImportFiles->setVisible(true);
}

void TFormEMR::SpeedButtonNameAfterClick() {
    if (!OpenDialogEMR.Execute()) return;
    chosen_.AfterFile = OpenDialogEMR.FileName;
    EditNameAfter->SetText(chosen_.AfterFile);
    ButtonImportFiles->setVisible(true);
}

// Notes are joined by single spaces; an empty list clears the status bar.
void TFormEMR::ShowNotes(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& n : notes) text += (text.empty() ? "" : " ") + n;
    StatusBarEMR->SetSimpleText(text);
}

void TFormEMR::ButtonImportFilesClick() {
    // Both series are read into new sets first: a file or a field that does not
    // read leaves the sets (with the names of their files), the tabs and the
    // analysis imported before as they were.
    AgeingSets next = sets_;
    next.BeforeFile = chosen_.BeforeFile;
    next.AfterFile = chosen_.AfterFile;
    next.Notes.clear();
    // The after series is read only when a before series was loaded into next by this same import.
    const bool before = !next.BeforeFile.empty();
    bool after = false, afterFound = false;
    try {
        if (before) ImportBeforeSeries(next, EditNbEntete->Text());
        after = !next.AfterFile.empty() && next.BeforeLoaded;
        if (after) afterFound = ImportAfterSeries(next);
    } catch (const RudeviError& e) {
        const std::string why = std::string(e.what()) + " What was imported before stays.";
        StatusBarEMR->SetSimpleText(why);
        ErrorBox(why);
        return;
    }
    // The read succeeded, so next is committed. The old extraction and the displayed curves belong
    // to the previous data and are dropped.
    sets_ = std::move(next);
    ext_ = {};
    meas_.Curves.clear();
    // Finish's destructor runs at every exit from here on, including the early return when the
    // after file is not found. Every committed import therefore refills the lists, shows the notes
    // and repaints.
    struct Finish {
        TFormEMR& w;
        ~Finish() {
            w.FillSampleLists();
            w.ShowNotes(w.sets_.Notes);
            w.PaintBoxMeas->Invalidate();
        }
    } finish{*this};
    // The display state is reset first, and the display tab is then shown only if the import
    // brought at least one sample.
    if (before) {
        TabDisplay->SetTabVisible(false);
        TabAnalysis->SetTabVisible(false);
        ButtonSaveEnvelop->setVisible(false);
        CheckBoxEMmax->setVisible(false);
        CheckBoxEMmax->SetChecked(false);
        ComboBoxSelAge->Items().Clear();
        ComboBoxProbaSel->Items().Clear();
        const bool any = sets_.SampleCount() > 0;
        TabDisplay->SetTabVisible(any);
        SpeedButtonSaveCourbesBrutes->setVisible(any);
        if (any) {
            ComboBoxSelAge->Items().Add("Before Ageing");
            ComboBoxSelAge->SetItemIndex(0);
            ComboBoxProbaSel->Items().Add("Before Aging");
            ComboBoxProbaSel->SetItemIndex(0);
        }
    }
    if (after) {
        // When ImportAfterSeries reports no after file, the display tab is hidden even though the
        // before series stays in sets_.
        if (!afterFound) {
            TabDisplay->SetTabVisible(false);
            return;
        }
        TabDisplay->SetTabVisible(true);
        ComboBoxSelAge->Items().Add("After Ageing");
        ComboBoxProbaSel->Items().Add("After Aging");
        // The probability selector is kept on its before-ageing entry.
        ComboBoxProbaSel->SetItemIndex(0);
    }
}

// ListBoxAllSamples holds the measured samples first, then, after an extraction, one envelope line
// per sample. An index s at or beyond SampleCount is an extracted line for sample s − SampleCount.
// For example, with 3 samples, index 4 stands for sample 2's envelope. The analysis list is
// refilled with every sample, so earlier picks are lost.
void TFormEMR::FillSampleLists() {
    ListBoxAllSamples->Items().Clear();
    ListBoxsampleSelect->Items().Clear();
    for (int k = 1; k <= sets_.SampleCount(); ++k) {
        ListBoxAllSamples->Items().Add(SampleLine(k, sets_.Before[k - 1].Name));
        ListBoxsampleSelect->Items().Add(SampleLine(k, sets_.Before[k - 1].Name));
    }
    // The lines of the extracted curves, one set for the last extraction.
    if (ext_.Done)
        for (int k = 1; k <= sets_.SampleCount(); ++k)
            ListBoxAllSamples->Items().Add(std::to_string(k) + ". envelop_" + sets_.Before[k - 1].Name);
    if (sets_.SampleCount() > 0) ListBoxAllSamples->SetItemIndex(0);
}

// The name passes through unchanged; an empty result means the dialog was cancelled.
bool TFormEMR::ChooseOutput(std::string& path) {
    path = plat::ChooseFileToWrite(SaveDialogEMR, [](const std::string& name) { return name; });
    return !path.empty();
}

void TFormEMR::SpeedButtonSaveCourbesBrutesClick() {
    if (sets_.SampleCount() == 0) {
        StatusBarEMR->SetSimpleText("No measurement to save: import a series first.");
        return;
    }
    std::string path;
    if (ChooseOutput(path)) WriteTextFileAtomic(path, RawCurvesText(sets_));
}

// The two dialogs open one after the other. Cancelling one leaves its file, and its edit, as they
// were.
void TFormEMR::ButtonImportFileMergeClick() {
    if (OpenDialogEMR.Execute()) {
        mergeFiles_[0] = OpenDialogEMR.FileName;
        EditFile1->SetText(mergeFiles_[0]);
    }
    if (OpenDialogEMR.Execute()) {
        mergeFiles_[1] = OpenDialogEMR.FileName;
        EditFile2->SetText(mergeFiles_[1]);
    }
}

// The output directory and base name come from the chosen save name. The count of files
// MergeSeries wrote is reported.
void TFormEMR::ButtonMergeFileClick() {
    if (mergeFiles_[0].empty() || mergeFiles_[1].empty()) {
        StatusBarEMR->SetSimpleText("Nothing to merge: choose File 1 and File 2 with \"Import Files\" first.");
        return;
    }
    // Without an output name nothing is written (no series named by numbers alone).
    if (!SaveDialogEMR.Execute()) return;
    const std::string dir = SeriesDirectory(SaveDialogEMR.FileName), base = SeriesBaseName(SaveDialogEMR.FileName);
    const std::vector<std::string> written = MergeSeries(mergeFiles_[0], mergeFiles_[1], dir, base);
    StatusBarEMR->SetSimpleText(std::to_string(written.size()) + " merged files written.");
}

// The loaded and derived data are dropped before the window closes. The chosen names and the list
// contents stay.
void TFormEMR::sbCloseClick() {
    sets_.Before.clear();
    sets_.After.clear();
    ext_ = {};
    analysis_ = {};
    proba_ = {};
    Close();
}

// ---- Measurement display ----------------------------------------------------

void TFormEMR::RedrawMeas() {
    // The extent: of the raw curves; without them, of the extracted curves when
    // none is stored; else the stored one; at last the default.
    std::vector<const std::vector<MeasPoint>*> raw, extracted;
    // Each curve is sorted by its Extracted flag into one of two lists.
    for (const AgeingGraphCurve& c : meas_.Curves) (c.Extracted ? extracted : raw).push_back(&c.Points);
    if (!raw.empty())
        measExtent_ = CurvesExtent(raw);
    else if (measExtent_.Empty() && !extracted.empty())
        measExtent_ = CurvesExtent(extracted);
    // With nothing to fit, the extent falls back to 1 MHz to 1 GHz and 0 to 100.
    if (measExtent_.Empty()) measExtent_ = {1e6, 1e9, 0, 100};
    meas_.Redraw(measExtent_);
}

void TFormEMR::UpdateGraphMeas() { meas_.Paint(); }

void TFormEMR::ButtonAddCurveClick() {
    const int s = ListBoxAllSamples->ItemIndex();
    if (s < 0) {
        StatusBarEMR->SetSimpleText("Select a sample in the list first.");
        return;
    }
    // Index 0 is "Before Ageing"; any later entry reads the after-ageing series.
    const bool after = ComboBoxSelAge->ItemIndex() > 0;
    const auto count = [&](bool extracted) {
        return std::count_if(meas_.Curves.begin(), meas_.Curves.end(),
                             [&](const AgeingGraphCurve& c) { return c.Extracted == extracted; });
    };
    AgeingGraphCurve c;
    const std::string full = "At most " + std::to_string(AgeingMaxSamples) + " curves of a kind are shown.";
    // Measured and extracted curves are each limited to AgeingMaxSamples on the graph.
    if (s < sets_.SampleCount()) {
        if (count(false) >= AgeingMaxSamples) {
            StatusBarEMR->SetSimpleText(full);
            return;
        }
        const AgeingSample& sample = after ? sets_.After[s] : sets_.Before[s];
        if (!sample.Present) {
            StatusBarEMR->SetSimpleText("Sample " + std::to_string(s + 1) + " has no after-ageing measurement.");
            return;
        }
        // At most PointCount points are copied. For example, with PointCount 500, a sample of 800
        // points gives its first 500.
        c.Points.assign(sample.Points.begin(), sample.Points.begin() + std::min<int>(sets_.PointCount(), static_cast<int>(sample.Points.size())));
        c.Name = sample.Name;
    } else {
        if (count(true) >= AgeingMaxSamples) {
            StatusBarEMR->SetSimpleText(full);
            return;
        }
        // e is the sample index behind an extracted line, as laid out by FillSampleLists.
        const int e = s - sets_.SampleCount();
        c.Points = ExtractedCurve(ext_, e, after);
        c.Name = (after ? sets_.After[e].Name : sets_.Before[e].Name) + "_envelop";
        c.Extracted = true;
    }
    meas_.Curves.push_back(std::move(c));
    RedrawMeas();
}

// Forgetting the stored extent lets RedrawMeas fall back to the default extent, since no curve is
// left.
void TFormEMR::ButtonDelCurveClick() {
    meas_.Curves.clear();
    measExtent_ = {};
    RedrawMeas();
}

// Redraw then fits the bounds and writes them into the edits, which sets Manual again through
// their OnChange.
void TFormEMR::ButtonFitCurveClick() {
    meas_.Manual = false;
    RedrawMeas();
}

void TFormEMR::PaintBoxMeasMouseDown(int x, int y) { meas_.MouseDown(x, y); }

// Raw measurements are used unless the envelope check box is both checked and visible. Otherwise
// the source follows the mode of the last extraction.
AgeingSource TFormEMR::Source() const {
    if (!CheckBoxEMmax->Checked() || CheckBoxEMmax->isHidden()) return AgeingSource::Raw;
    return ext_.UpperEnvelope ? AgeingSource::Envelope : AgeingSource::Harmonics;
}

// Only the point count and notes are refreshed here. The analysis is not rerun until "EMR
// Analysis" is pressed.
void TFormEMR::CheckBoxEMmaxClick() {
    const AgeingCurves c = BuildAgeingCurves(sets_, ext_, Source(), AnalysisSamples());
    AnalysisPointCount = c.PointCount;
    ShowNotes(c.Notes);
}

void TFormEMR::ButtonExtractMaxClick() { Extract_Envelop(false); }

void TFormEMR::ButtonExtractEnvClick() { Extract_Envelop(true); }

// The frequency fields are read in MHz and stored in Hz. F2 is read only when the second
// fundamental is checked. The tolerance is named by its current label, so an error names the right
// unit. Any refused field stops here with ext_ unchanged.
void TFormEMR::Extract_Envelop(bool upperEnvelope) {
    ExtractionParams p;
    p.UpperEnvelope = upperEnvelope;
    FieldReader fields;
    p.F1 = fields.Positive(EditFreqFund->Text(), "Fundamental Frequency (MHz)") * 1e6;
    p.SecondFundamental = CheckBoxSecondHarmo->Checked();
    if (p.SecondFundamental) p.F2 = fields.Positive(EditFreqFund2->Text(), "2nd Fundamental Frequency (MHz)") * 1e6;
    p.N = fields.Count(EditNbHarmo->Text(), "N First harmonics", 999999);
    p.Window.Relative = RadioGroupHarmoSel->ItemIndex() == 1;
    p.Window.Tolerance = fields.Number(EditFreqTol->Text(), LabelFreqTol->Caption());
    p.Threshold = fields.Number(EditThreshold->Text(), "Emission level threshold");
    if (!fields.Ok()) {
        StatusBarEMR->SetSimpleText(fields.Error());
        return;
    }
    // The new extraction replaces the old one. FillSampleLists then adds the envelope lines and
    // refills the analysis list. The check box is unchecked, so the analysis source goes back to
    // raw until the user checks it.
    ext_ = ExtractHarmonics(sets_, p);
    FillSampleLists();
    ButtonSaveEnvelop->setVisible(true);
    CheckBoxEMmax->setVisible(true);
    CheckBoxEMmax->SetChecked(false);
    StatusBarEMR->SetSimpleText(std::to_string(ext_.HarmonicCount) + " harmonics extracted" +
                                (upperEnvelope ? ", " + std::to_string(ext_.EnvelopeCount) + " envelope points." : "."));
}

// The save follows the mode of the last extraction, not the check box, and takes the samples in
// the analysis list.
void TFormEMR::ButtonSaveEnvelopClick() {
    if (!ext_.Done) {
        StatusBarEMR->SetSimpleText("Nothing to save: extract the harmonics or the envelope first.");
        return;
    }
    const AgeingCurves c = BuildAgeingCurves(sets_, ext_, ext_.UpperEnvelope ? AgeingSource::Envelope : AgeingSource::Harmonics,
                                             AnalysisSamples());
    std::string path;
    if (ChooseOutput(path)) WriteTextFileAtomic(path, HarmonicsFileText(sets_.BeforeFile, c, sets_.BeforeLoaded));
    ShowNotes(c.Notes);
}

// The 0-based sample indexes are parsed back from the analysis list's lines, in list order.
std::vector<int> TFormEMR::AnalysisSamples() const {
    std::vector<int> samples;
    for (int i = 0; i < ListBoxsampleSelect->Items().Count(); ++i)
        samples.push_back(SampleNumberOf(ListBoxsampleSelect->Items()[i]) - 1);
    return samples;
}

void TFormEMR::ButtonAddAllSampleClick() {
    ListBoxsampleSelect->Items().Clear();
    for (int k = 1; k <= sets_.SampleCount(); ++k)
        ListBoxsampleSelect->Items().Add(SampleLine(k, sets_.Before[k - 1].Name));
}

void TFormEMR::ButtonRemAllSampleClick() { ListBoxsampleSelect->Items().Clear(); }

void TFormEMR::SpeedButtonAddsampleClick() {
    const int s = ListBoxAllSamples->ItemIndex();
    // Nothing selected, or a line of an extracted curve (no measured sample of its own).
    if (s < 0 || s >= sets_.SampleCount()) {
        StatusBarEMR->SetSimpleText(s < 0 ? "Select a sample in the list first."
                                          : "An extracted curve is no sample of its own: select a measured sample.");
        return;
    }
    const std::string line = SampleLine(s + 1, sets_.Before[s].Name);
    // A sample already in the analysis list is left as it is, without a message.
    for (int i = 0; i < ListBoxsampleSelect->Items().Count(); ++i)
        if (ListBoxsampleSelect->Items()[i] == line) return;
    ListBoxsampleSelect->Items().Add(line);
}

void TFormEMR::SpeedButtonRemSampleClick() {
    const int s = ListBoxsampleSelect->ItemIndex();
    if (s < 0) {
        StatusBarEMR->SetSimpleText("Select a sample in the analysis list first.");
        return;
    }
    ListBoxsampleSelect->Items().Delete(s);
}

// ---- Analysis ---------------------------------------------------------------

void TFormEMR::ButtonLaunchAnalysisClick() {
    // analysis_ and proba_ are replaced, so the result curves and any error probability from
    // before are dropped. The radio group gets two choices, plus drift when after-ageing data
    // exists. "Error Probability" is added later, by the first error estimation. Notes from the
    // analysis are shown together with a note for each analysed sample that has no after-ageing
    // curve.
    TabAnalysis->SetTabVisible(false);
    const AgeingCurves curves = BuildAgeingCurves(sets_, ext_, Source(), AnalysisSamples());
    AnalysisPointCount = curves.PointCount;
    analysis_ = AnalyseAgeing(curves);
    proba_ = {};
    result_.Curves.clear();
    const bool after = analysis_.HasAfter;
    TabAnalysis->SetTabVisible(true);
    std::vector<std::string> items = {"Measurement repeatability", "Process dispersion"};
    if (after) items.push_back("Ageing drift");
    RadioGroupAnalysis->Items().Assign(items);
    RadioGroupAnalysis->SetItemIndex(0);
    RadioGroupAnalysisClick();
    std::vector<std::string> notes = analysis_.Notes;
    // curves.After is parallel to curves.Samples; an empty entry means that sample has no
    // after-ageing curve.
    for (std::size_t k = 0; k < curves.Samples.size(); ++k)
        if (after && curves.After[k].empty())
            notes.push_back("Sample " + std::to_string(curves.Samples[k] + 1) +
                            " has no after-ageing measurement: it is left out of the after-ageing statistics.");
    ShowNotes(notes);
    PaintBoxAnalysis->Invalidate();
}

// Indexes 0 and 1 both show MadMean and MadMax. Index 2 shows the drift figures and the min and SD
// edits. Index 3 leaves the edits as they were.
void TFormEMR::FillSummary() {
    const int index = RadioGroupAnalysis->ItemIndex();
    const bool drift = index == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelMin, EditMin, LabelSD, EditSD}) w->setVisible(drift);
    if (index == 0 || index == 1) {
        EditMoy->SetText(Fixed2(analysis_.MadMean));
        EditMax->SetText(Fixed2(analysis_.MadMax));
    } else if (drift) {
        EditMoy->SetText(Fixed2(analysis_.DriftMean));
        EditMax->SetText(Fixed2(analysis_.DriftMax));
        EditMin->SetText(Fixed2(analysis_.DriftMin));
        EditSD->SetText(Fixed2(analysis_.DriftSdMean));
    }
}

// Builds the graph choices for the chosen analysis. For indexes 0 and 1 with after-ageing data,
// the order is mean before, mean after, SD before, SD after. Without it, only the two
// before-ageing entries appear. Index 2 has one drift line per analysis-list sample, named after
// its ". ", so "3. chipA" becomes "Ageing Drift chipA", then the mean and dispersion lines.
void TFormEMR::RadioGroupAnalysisClick() {
    const int index = RadioGroupAnalysis->ItemIndex();
    const bool after = analysis_.HasAfter;
    std::vector<std::string> items;
    if (index == 0 || index == 1) {
        const std::string what = index == 0 ? "repeat." : "process disp.";
        items.push_back("Mean " + what + " before");
        if (after) items.push_back("Mean " + what + " after");
        items.push_back("Standard dev. " + what + " before");
        if (after) items.push_back("Standard dev. " + what + " after");
    } else if (index == 2) {
        for (int i = 0; i < ListBoxsampleSelect->Items().Count(); ++i) {
            const std::string line = ListBoxsampleSelect->Items()[i];
            items.push_back("Ageing Drift " + line.substr(std::min(line.size(), line.find(". ") + 2)));
        }
        items.push_back("Age Mean Drift");
        items.push_back("Age Dispersion drift");
    } else if (index == 3) {
        items = {"Error Probability Before Aging", "Error Probability After Aging"};
    }
    ComboBoxGraphAnalysis->Items().Assign(items);
    ComboBoxGraphAnalysis->SetItemIndex(0);
    FillSummary();
}

void TFormEMR::ButtonAddResultClick() {
    if (result_.Curves.size() >= static_cast<std::size_t>(AgeingMaxSamples)) {
        StatusBarEMR->SetSimpleText("At most " + std::to_string(AgeingMaxSamples) + " curves are shown.");
        return;
    }
    // Refused here: a full result graph, or no graph choice made.
    const int index = RadioGroupAnalysis->ItemIndex(), choice = ComboBoxGraphAnalysis->ItemIndex();
    if (choice < 0) {
        StatusBarEMR->SetSimpleText("Choose a graph type first.");
        return;
    }
    AgeingGraphCurve c;
    c.Name = ComboBoxGraphAnalysis->Items()[choice];
    const auto& stats = analysis_.Stats;
    if (index == 0 || index == 1) {
        // Without after-ageing data the choices are the two before-ageing ones.
        const int which = analysis_.HasAfter ? choice : choice * 2;
        for (const StatRecord& s : stats)
            c.Points.push_back({s.Freq, which == 0 ? s.MadBefore : which == 1 ? s.MadAfter : which == 2 ? s.SdBefore : s.SdAfter});
    } else if (index == 2) {
        const int n = static_cast<int>(analysis_.Drift.size());
        // Choices below n pick one sample's drift row, n picks the mean drift and n + 1 the
        // dispersion. The row's entries match the stats records by index.
        const std::vector<double>& row = choice < n ? analysis_.Drift[choice] : choice == n ? analysis_.MeanDrift : analysis_.SdDrift;
        for (std::size_t r = 0; r < stats.size(); ++r) c.Points.push_back({stats[r].Freq, row[r]});
    } else if (index == 3) {
        c.Points = choice == 0 ? proba_.Before : proba_.After;
    }
    // A choice with no points, such as an error probability not yet computed, is refused instead
    // of drawn.
    if (c.Points.empty()) {
        StatusBarEMR->SetSimpleText("\"" + c.Name + "\" has no values to show.");
        return;
    }
    result_.Curves.push_back(std::move(c));
    RedrawAnalysis();
}

void TFormEMR::ButtonDelResultClick() {
    result_.Curves.clear();
    RedrawAnalysis();
}

// "Fit Scale" of the result graph: clearing Manual makes the redraw fit the bounds to the curves.
void TFormEMR::Button1Click() {
    result_.Manual = false;
    RedrawAnalysis();
}

// There is no stored extent here. With no curves the extent is empty, and Redraw keeps the
// previous bounds unless they were typed.
void TFormEMR::RedrawAnalysis() {
    std::vector<const std::vector<MeasPoint>*> all;
    for (const AgeingGraphCurve& c : result_.Curves) all.push_back(&c.Points);
    result_.Redraw(CurvesExtent(all));
}

void TFormEMR::UpdateGraphAnalysis() { result_.Paint(); }

void TFormEMR::PaintBoxAnalysisMouseDown(int x, int y) { result_.MouseDown(x, y); }

void TFormEMR::ButtonComputeErrorClick() {
    RiskSettings r;
    FieldReader fields;
    // The margin is named by its current label, "Margin (dB)" or "Limit (dB)", in any error.
    r.Margin = fields.Number(EditMargin->Text(), LabelMargin->Caption());
    r.Uncertainty = fields.Number(EditUncertainty->Text(), "Meas. uncertainties (dB)");
    r.Repeatability = fields.Number(EditMeasRepeat->Text(), "Meas. repeatability (dB)");
    const FieldStatus status([this](const std::string& text) { StatusBarEMR->SetSimpleText(text); });
    if (!fields.Ok()) {
        status.Refuse(fields.Error());
        return;
    }
    r.Kind = MeasType == "emission" ? MeasKind::Emission : MeasKind::Susceptibility;
    r.ConstantLimit = RadioGroupMargin->ItemIndex() == 1;
    r.Samples = analysis_.SampleCount;
    // proba_ is cleared by each launch of the analysis, so "Error Probability" is added to the
    // radio group once per analysis.
    const bool first = !proba_.Computed;
    proba_ = ComputeErrorProbabilities(analysis_, r);
    ComboBoxProbaSelChange();
    if (first) {
        const int keep = RadioGroupAnalysis->ItemIndex();
        RadioGroupAnalysis->Items().Add("Error Probability");
        // The radio group is set back to the analysis chosen before the item was added.
        RadioGroupAnalysis->SetItemIndex(keep);
    }
    status.State("Error probability (%): " + ProbabilityPercentText(proba_.Before) + " before ageing, " +
                 ProbabilityPercentText(proba_.After) + " after.");
}

// Item 1 shows the after-ageing figure; any other shows before ageing. Nothing changes until a
// computation exists.
void TFormEMR::ComboBoxProbaSelChange() {
    if (!proba_.Computed) return;
    EditProbaError->SetText(ProbabilityPercentText(ComboBoxProbaSel->ItemIndex() == 1 ? proba_.After : proba_.Before));
}

// Item 1 is the constant-limit mode. The edit's label and the display check box are recaptioned to
// match.
void TFormEMR::RadioGroupMarginClick() {
    const bool limit = RadioGroupMargin->ItemIndex() == 1;
    LabelMargin->SetCaption(limit ? "Limit (dB)" : "Margin (dB)");
    CheckBoxViewMargin->SetCaption(limit ? "View Limit" : "View Margin");
}

void TFormEMR::ButtonSaveAnalysisClick() {
    const int index = RadioGroupAnalysis->ItemIndex();
    // No analysis chosen, or error probability chosen before it was computed, leaves nothing to
    // write.
    if (index < 0 || (index == 3 && !proba_.Computed)) {
        StatusBarEMR->SetSimpleText(index < 0 ? "Nothing to save: choose an analysis first."
                                              : "Nothing to save: press \"Error estimation\" first.");
        return;
    }
    std::string path;
    if (!ChooseOutput(path)) return;
    // The summary edits are saved as they are shown, beside the repeatability and uncertainty
    // texts typed by the user.
    const ReportTexts edits{EditMoy->Text(), EditMax->Text(), EditMin->Text(), EditSD->Text(), EditMeasRepeat->Text(),
                            EditUncertainty->Text()};
    WriteTextFileAtomic(path, AgeingReportText(index, sets_.BeforeFile, analysis_, proba_, edits));
}
