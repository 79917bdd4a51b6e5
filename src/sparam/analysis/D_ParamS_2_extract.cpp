// The pages "Post-Processing" (series and shunt impedance, L or C of a source)
// and "Mixed-Mode" (mixed-mode S, Z or Y of a two- or four-port) of the
// analysis window, and the derived curves they make, computed again from the
// sources' core data when the display mode changes. The computation and the
// files live in sparam_extraction; this file reads the controls and draws.
#include "sparam/analysis/D_ParamS_2.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "sparam/analysis/sparam_extraction.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/ui_port.h"

#include <functional>

namespace {

// Status texts shared by the Add and Save handlers; NoSourceLoaded is passed through
// NothingLoadedText, and the other two are shown as they stand.
constexpr const char* NoSourceLoaded = "No simulation/measurement data have been loaded";
constexpr const char* NoSourceDefined = "No data source defined.";
constexpr const char* NoElementSelected = "Select a parameter of the source.";
// Scale factor for each entry of the L or C unit list, by index. Index 3 (nH or nF) multiplies by
// 1e9, so 2e-9 H reads 2. sbAddLCClick falls back to 1 for an out-of-range index.
constexpr std::array<double, 5> UnitScales = {1, 1e3, 1e6, 1e9, 1e12};
// The entries a source list may offer, in this order. Each has five characters: the family in the
// first four and the source number in the last. EntrySource and the loaded checks split an entry
// back into these two parts.
const std::vector<std::string> FamilyEntries = {"Simu1", "Simu2", "Meas1", "Meas2"};

// The family ("Simu" or "Meas") and number of a source entry; false for no entry.
bool EntrySource(const plat::ComboBox* list, std::string& family, int& n) {
    // With no selection the text is empty, and the length test then returns false.
    const std::string entry = list->ItemIndex() >= 0 ? list->Text() : std::string();
    // Only five-character entries are read. For "Simu2" the family is "Simu" and the number is '2'
    // - '0' = 2.
    if (entry.size() != 5) return false;
    family = entry.substr(0, 4);
    n = entry[4] - '0';
    return true;
}

// A bold caption, sized to its bold text.
void BoldLabel(plat::FormBuilder& b, const std::string& name, const std::string& caption, plat::Bounds at) {
    plat::Label* label = b.AddLabel(name, caption, at);
    // Bold is set before adjustSize so that the label's width fits the bold glyphs.
    label->SetFontStyle(true);
    label->adjustSize();
}

// There is one entry per caption of SFormatCaptions. A format list's index is therefore what
// SFormatOfIndex turns back into a TypeFormatSParam.
std::vector<std::string> FormatItems() { return {SFormatCaptions.begin(), SFormatCaptions.end()}; }

// A read-only drop-down list holding items. An empty list gets index -1 whatever index is passed,
// so source lists start with no selection until they are filled.
plat::ComboBox* ListBox(plat::FormBuilder& b, const std::string& name, plat::Bounds at,
                        const std::vector<std::string>& items, int index) {
    auto* c = b.Add<plat::ComboBox>(name, at);
    c->SetStyle(plat::ComboStyle::DropDownList);
    c->Items().Assign(items);
    c->SetItemIndex(items.empty() ? -1 : index);
    return c;
}

// The save dialog, then, when the file the chosen name gives exists, the
// overwrite question; false when either is declined.
bool ChooseFile(plat::SaveDialog& dialog, std::string& chosen,
                const std::function<std::string(const std::string&)>& written) {
    // The function written maps the dialog's name to the file actually written. The overwrite
    // question concerns that file, not the name typed.
    if (!dialog.Execute()) return false;
    chosen = dialog.FileName;
    // The question is asked only when the file exists. OK means overwrite; Cancel returns false.
    return !FileExists(written(chosen)) ||
           plat::MessageBox("This file already exist. Will you overwrite it?", "Warning", MB_OKCANCEL | MB_ICONQUESTION) ==
               IDOK;
}

}  // namespace

// Builds the three later tabs in display order and then hooks the window's callbacks. Those
// lambdas use the controls that the three Build functions create.
void TFormParamS2::BuildLaterPages() {
    TabPostProcessing = new plat::TabSheet(PageControlParamS, "TabPostProcessing", "Post-Processing");
    TabTrends = new plat::TabSheet(PageControlParamS, "TabTrends", "Trends");
    TabMixedMode = new plat::TabSheet(PageControlParamS, "TabMixedMode", "Mixed-Mode");
    BuildPostProcessingPage(TabPostProcessing);
    BuildTrendPage(TabTrends);
    BuildMixedModePage(TabMixedMode);
    SaveDialogTxtFile.Filter = "Text file|*.txt";

    // After sources change, every source list is refilled. The L/C parameter and unit lists follow
    // inside UpdateComboBoxSourceExtractZ.
    OnSourcesChanged = [this] {
        UpdateComboBoxSourceExtractZ();
        UpdateListSourceMMport();
    };
    OnPostProcessingShown = [this] { UpdateComboBoxSourceExtractZ(); };
    // A refresh redraws an active trend, then resets selections. The series-impedance list is
    // cleared first, so its refill starts from index 0 rather than the old position. Every
    // mixed-mode type, parameter and format list returns to its first entry.
    OnRefresh = [this] {
        if (CheckBoxActiveTrend1->Checked()) {
            UpdateTrend(1);
            graph_->ShowOrHideCurve("show", "TrendSimu", 1);
        }
        ComboBoxSourceZseries->Items().Clear();
        UpdateComboBoxSourceExtractZ();
        ComboBoxSourceZseries->SetItemIndex(ComboBoxSourceZseries->Items().Count() > 0 ? 0 : -1);
        UpdateListSourceMMport();
        for (plat::ComboBox* c : {ComboBoxTypeMM, ComboBoxSelectParamMM, ComboBoxFormatMM, ComboBoxTypeMM4,
                                  ComboBoxSelectParamMM4, ComboBoxFormatMM4})
            c->SetItemIndex(0);
    };
    // Derived curves and trends are computed for one display mode, so each mode switch recomputes
    // them from the sources.
    OnDisplayModeChanged = [this](const std::string&) {
        RefillDerivedCurves();
        RecomputeTrendsForDisplay();
    };
}

// ---- "Post-Processing"

void TFormParamS2::BuildPostProcessingPage(plat::TabSheet* tab) {
    plat::FormBuilder b(tab);
    // Holds the Zseries, Zparallel and L or C subpages. One builder b is moved onto each subpage
    // in turn.
    PageControlExtractZ = b.Add<plat::PageControl>("PageControlExtractZ", {4, 8, 324, 300});
    // Builds one impedance subpage and returns its controls through the reference parameters. The
    // two subpages differ only in names and title.
    const auto impedancePage = [&](const char* title, const std::string& kind, plat::ComboBox*& source,
                                   plat::ComboBox*& format, plat::SpeedButton*& add, const std::string& addName,
                                   plat::SpeedButton*& save, const std::string& saveName) {
        auto* page = new plat::TabSheet(PageControlExtractZ, "TabSheet" + kind, title);
        // Moves the builder onto the new subpage; controls added after this go on it.
        b.On(page);
        b.AddLabel("LabelSource" + kind, "Source:", {8, 14, 0, 0});
        // The source list starts empty; UpdateComboBoxSourceExtractZ fills it from the loaded
        // sources.
        source = ListBox(b, "ComboBoxSource" + kind, {80, 10, 100, 22}, {}, -1);
        b.AddLabel("LabelFormat" + kind, "Format:", {8, 42, 0, 0});
        format = ListBox(b, "ComboBoxFormat" + kind, {80, 38, 120, 22}, FormatItems(), 0);
        add = b.AddSpeedButton(addName, "Add", {8, 72, 90, 26});
        add->SetHint("Add curve");
        save = b.AddSpeedButton(saveName, "Save", {108, 72, 90, 26});
        save->SetHint("Save simulation results in Touchstone .snp file");
        BoldLabel(b, "LabelValid" + kind, "Valid only for two-port simu/meas.", {8, 110, 0, 0});
    };
    impedancePage("Zseries", "Zseries", ComboBoxSourceZseries, ComboBoxFormatZseries, sbAddZSeries, "sbAddZSeries",
                  sbSaveZeries, "sbSaveZeries");
    impedancePage("Zparallel", "Zparallel", ComboBoxSourceZparallel, ComboBoxFormatZparallel, sbAddZparallel,
                  "sbAddZparallel", sbSaveZparallel, "sbSaveZparallel");
    // The buttons are wired only after both calls, because impedancePage sets these pointers.
    sbAddZSeries->OnClick = [this] { sbAddZSeriesClick(); };
    sbSaveZeries->OnClick = [this] { sbSaveZeriesClick(); };
    sbAddZparallel->OnClick = [this] { sbAddZparallelClick(); };
    sbSaveZparallel->OnClick = [this] { sbSaveZparallelClick(); };

    auto* lc = new plat::TabSheet(PageControlExtractZ, "TabSheetLC", "L or C");
    b.On(lc);
    b.AddLabel("LabelSourceLC", "Source:", {8, 14, 0, 0});
    ComboBoxSourceLC = ListBox(b, "ComboBoxSourceLC", {80, 10, 100, 22}, {}, -1);
    // Changing the source refills the parameter list for that source's port count. An entry that
    // cannot be read leaves the list as it was.
    ComboBoxSourceLC->OnChange = [this] {
        std::string family;
        int n = 0;
        if (EntrySource(ComboBoxSourceLC, family, n)) FillListLCParam(family, n);
    };
    b.AddLabel("LabelParamLC", "Parameter:", {8, 42, 0, 0});
    ComboBoxParamLC = ListBox(b, "ComboBoxParamLC", {80, 38, 100, 22}, {}, -1);
    RadioGroupLC = b.Add<plat::RadioGroup>("RadioGroupLC", "Compute:", {200, 4, 110, 62});
    RadioGroupLC->Items().Assign({"L", "C"});
    // L is the default, matching the henry units the unit list starts with.
    RadioGroupLC->SetItemIndex(0);
    RadioGroupLC->OnClick = [this] { RadioGroupLCClick(); };
    b.AddLabel("LabelUnitLC", "Unit:", {8, 70, 0, 0});
    // Default index 3 selects nH. FillListUnitLC keeps the index when L and C swap, so nH becomes
    // nF.
    ComboBoxUnitLC = ListBox(b, "ComboBoxUnitLC", {80, 66, 100, 22}, {"H", "mH", "µH", "nH", "pH"}, 3);
    sbAddLC = b.AddSpeedButton("sbAddLC", "Add", {8, 100, 90, 26}, [this] { sbAddLCClick(); });
    sbAddLC->SetHint("Add curve");
    sbSaveLC = b.AddSpeedButton("sbSaveLC", "Save .txt", {108, 100, 90, 26}, [this] { sbSaveLCClick(); });
    sbSaveLC->SetHint("Save simulation results in .txt file");
    BoldLabel(b, "LabelExtractLC", "Extract L or C from Zij curve.", {8, 138, 0, 0});
}

// Refills the three source lists with the loaded entries of FamilyEntries. It then refills the L/C
// parameter and unit lists, which depend on the L/C source and on the L or C choice.
void TFormParamS2::UpdateComboBoxSourceExtractZ() {
    std::vector<std::string> loaded;
    for (const std::string& e : FamilyEntries)
        if (SourceLoaded(e.substr(0, 4), e[4] - '0')) loaded.push_back(e);
    for (plat::ComboBox* c : {ComboBoxSourceZseries, ComboBoxSourceZparallel, ComboBoxSourceLC}) {
        // The old position is kept, not the old entry. With index 2 and only two sources now
        // loaded, the index is clamped to 1. No previous selection counts as 0.
        const int kept = std::max(0, c->ItemIndex());
        c->Items().Assign(loaded);
        c->SetItemIndex(loaded.empty() ? -1 : std::min(kept, static_cast<int>(loaded.size()) - 1));
    }
    // Cleared first, so an L/C source that names no entry leaves an empty parameter list rather
    // than an old one.
    ComboBoxParamLC->Items().Clear();
    std::string family;
    int n = 0;
    if (EntrySource(ComboBoxSourceLC, family, n)) FillListLCParam(family, n);
    FillListUnitLC(RadioGroupLC->ItemIndex() == 1 ? "C" : "L");
}

// Lists the parameters for that source's port count and selects the first. A source that is not
// loaded leaves the list untouched.
void TFormParamS2::FillListLCParam(const std::string& Source, int SourceNum) {
    if (!SourceLoaded(Source, SourceNum)) return;
    const std::vector<std::string> items = ParameterListItems(ReturnNbPortSource(Source, SourceNum), false);
    ComboBoxParamLC->Items().Assign(items);
    ComboBoxParamLC->SetItemIndex(items.empty() ? -1 : 0);
}

// Swaps henry and farad units in place. The index is restored so the chosen prefix survives the
// switch.
void TFormParamS2::FillListUnitLC(const std::string& myChoiceLC) {
    const int kept = ComboBoxUnitLC->ItemIndex();
    if (myChoiceLC == "L") ComboBoxUnitLC->Items().Assign({"H", "mH", "µH", "nH", "pH"});
    else ComboBoxUnitLC->Items().Assign({"F", "mF", "µF", "nF", "pF"});
    ComboBoxUnitLC->SetItemIndex(kept);
}

void TFormParamS2::RadioGroupLCClick() { FillListUnitLC(RadioGroupLC->ItemIndex() == 1 ? "C" : "L"); }

// Prepares the source's derived buffer for the curve, then adds it through the Meas or Simu path.
// Any family other than "Meas" takes the Simu path.
void TFormParamS2::AddDerivedCurve(const std::string& family, int n, const DerivedCurve& curve,
                                   const std::string& type, TypeFormatSParam format) {
    PrepareDerivedBuffer(*Source(family, n), curve);
    if (family == "Meas") AddMeasCurve(n, type, format, curve.Row, curve.Col, curve.Mode);
    else AddSimuCurve(n, type, format, curve.Row, curve.Col, curve.Mode);
}

// Adds a Zseries or Zparallel curve of the page's source in the page's format. Each failed check
// sets the error status and adds nothing.
void TFormParamS2::AddImpedanceCurve(TypeSParam kind) {
    const bool series = kind == TypeSParam::Zseries;
    const std::string name = series ? "Zseries" : "Zparallel";
    if (!VerifOneSourceLoaded()) {
        SetErrorStatus(true, NothingLoadedText(NoSourceLoaded));
        return;
    }
    std::string family;
    int n = 0;
    if (!EntrySource(series ? ComboBoxSourceZseries : ComboBoxSourceZparallel, family, n)) {
        SetErrorStatus(true, NoSourceDefined);
        return;
    }
    const int ports = ReturnNbPortSource(family, n);
    // Sources with fewer than two ports are refused with a message naming the quantity.
    if (ports < 2) {
        SetErrorStatus(true, name + " can be computed if the simu/meas source has at least 2 ports !");
        return;
    }
    // Not an error: more than two ports still adds the curve, and the status only warns that S12
    // is used. An exact two-port clears the status.
    SetErrorStatus(false, ports == 2 ? ""
                                     : "If the simu/meas source has more than 2 ports, " + name +
                                           " is evaluated based on S12.");
    DerivedCurve curve;
    curve.Type = kind;
    AddDerivedCurve(family, n, curve, name,
                    SFormatOfIndex((series ? ComboBoxFormatZseries : ComboBoxFormatZparallel)->ItemIndex()));
}

// Saves the impedance of the page's source as Touchstone. Unlike the Add path, failed checks
// return without setting any status.
void TFormParamS2::SaveImpedance(TypeSParam kind) {
    std::string family;
    int n = 0;
    if (!VerifOneSourceLoaded() ||
        !EntrySource(kind == TypeSParam::Zseries ? ComboBoxSourceZseries : ComboBoxSourceZparallel, family, n) ||
        ReturnNbPortSource(family, n) < 2)
        return;
    SParamMatrix& s = *Source(family, n);
    DerivedCurve curve;
    curve.Type = kind;
    // The derived buffer is prepared before the dialog opens, so it is filled even when the dialog
    // is declined.
    PrepareDerivedBuffer(s, curve);
    std::string chosen;
    // The written name is made with 1 as TouchstoneFileName's count, where SaveMixed passes its
    // port count.
    if (!ChooseFile(SaveDialogTouchstone, chosen, [](const std::string& c) { return TouchstoneFileName(c, 1); }))
        return;
    const std::string failure =
        SaveExtractionTouchstone(s, chosen, ExtractionOriginLine(family == "Meas", PanelOf(family, n).File->Text()));
    // An empty failure text means success and clears the error status; otherwise the text is shown
    // as the error.
    SetErrorStatus(!failure.empty(), failure);
}

void TFormParamS2::sbAddZSeriesClick() { AddImpedanceCurve(TypeSParam::Zseries); }
void TFormParamS2::sbAddZparallelClick() { AddImpedanceCurve(TypeSParam::Zparallel); }
void TFormParamS2::sbSaveZeriesClick() { SaveImpedance(TypeSParam::Zseries); }
void TFormParamS2::sbSaveZparallelClick() { SaveImpedance(TypeSParam::Zparallel); }

// The L or C curve the page's controls name; false with the status set when
// they name none.
bool TFormParamS2::LCCurveOfPage(std::string& family, int& n, DerivedCurve& curve) {
    if (!EntrySource(ComboBoxSourceLC, family, n)) {
        SetErrorStatus(true, NoSourceDefined);
        return false;
    }
    int row = 0, col = 0;
    // List items are passed 1-based: item index 0 becomes 1. No selection (-1) passes 0, which
    // ElementOfListItem judges against the port count.
    if (!ElementOfListItem(ComboBoxParamLC->ItemIndex() + 1, ReturnNbPortSource(family, n), row, col)) {
        SetErrorStatus(true, NoElementSelected);
        return false;
    }
    // Radio index 1 is C and anything else is L, matching how the unit list is filled.
    curve.Type = RadioGroupLC->ItemIndex() == 1 ? TypeSParam::C : TypeSParam::L;
    curve.Row = row;
    curve.Col = col;
    return true;
}

// Adds an L or C curve, always in the Re format. The unit scale and unit text are stored on the
// form before the curve is added.
void TFormParamS2::sbAddLCClick() {
    if (!VerifOneSourceLoaded()) {
        SetErrorStatus(true, NothingLoadedText(NoSourceLoaded));
        return;
    }
    std::string family;
    int n = 0;
    DerivedCurve curve;
    if (!LCCurveOfPage(family, n, curve)) return;
    const int unit = ComboBoxUnitLC->ItemIndex();
    // No selection (-1) or an index beyond the five units falls back to a scale of 1.
    LCUnitScale = unit >= 0 && unit < 5 ? UnitScales[static_cast<std::size_t>(unit)] : 1;
    LCUnitText = ComboBoxUnitLC->Text();
    AddDerivedCurve(family, n, curve, curve.Type == TypeSParam::C ? "C" : "L", TypeFormatSParam::Re);
}

// Writes the L or C table as text. Failed checks and a declined dialog return silently, and no
// status is set after the write.
void TFormParamS2::sbSaveLCClick() {
    if (!VerifOneSourceLoaded()) return;
    std::string family;
    int n = 0;
    DerivedCurve curve;
    if (!LCCurveOfPage(family, n, curve)) return;
    std::string chosen;
    if (!ChooseFile(SaveDialogTxtFile, chosen, ExtractionTableFileName)) return;
    // The text is built from the source, the curve and the parameter's caption. Its origin line
    // tells simulation from measurement and gives the source panel's file name.
    WriteTextFileAtomic(ExtractionTableFileName(chosen), ExtractionTableText(*Source(family, n), curve, ComboBoxParamLC->Text(),
                                                  ExtractionOriginLine(family == "Meas", PanelOf(family, n).File->Text())));
}

// ---- "Mixed-Mode"

void TFormParamS2::BuildMixedModePage(plat::TabSheet* tab) {
    // Builds the two-port and four-port mixed-mode subpages. Each has a source list, terminal
    // lists, and type, parameter and format lists, read back by MixedSourceOfPage and
    // AddMixedCurve.
    plat::FormBuilder b(tab);
    b.AddLabel("LabelMixedTitle", "Mixed-mode (MM) conversion: ", {8, 8, 0, 0});
    b.AddLabel("LabelMixedPorts", "(for 2 and 4 port devices only)", {8, 26, 0, 0});
    PageControlMixed = b.Add<plat::PageControl>("PageControlMixed", {4, 48, 324, 330});
    TabSheetMixed2port = new plat::TabSheet(PageControlMixed, "TabSheetMixed2port", "Two-ports");
    TabSheetMixed4Ports = new plat::TabSheet(PageControlMixed, "TabSheetMixed4Ports", "Four-ports");
    const std::vector<std::string> types = {"S", "Z", "Y"};

    b.On(TabSheetMixed2port);
    b.AddLabel("LabelSourceMM2", "Data source (Simu/Meas.):", {8, 12, 0, 0});
    ComboBoxSourceMM2ports = ListBox(b, "ComboBoxSourceMM2ports", {180, 8, 90, 22}, {}, -1);
    b.AddLabel("LabelMM2Def", "Port MM 1 def:", {8, 42, 0, 0});
    b.AddLabel("LabelMM2Plus", "Term. +", {110, 42, 0, 0});
    // Term + defaults to Port1 and Term - to Port2, giving a distinct pair before any change.
    ComboBoxMM2TermPlus = ListBox(b, "ComboBoxMM2TermPlus", {160, 38, 66, 22}, {"Port1", "Port2"}, 0);
    b.AddLabel("LabelMM2Moins", "Term. -", {110, 70, 0, 0});
    ComboBoxMM2TermMoins = ListBox(b, "ComboBoxMM2TermMoins", {160, 66, 66, 22}, {"Port1", "Port2"}, 1);
    b.AddLabel("LabelTypeMM", "Type (S, Z, Y)", {8, 102, 0, 0});
    ComboBoxTypeMM = ListBox(b, "ComboBoxTypeMM", {110, 98, 66, 22}, types, 0);
    b.AddLabel("LabelParamMM", "Parameter", {8, 130, 0, 0});
    // Each parameter maps by its 1-based position through ElementOfListItem, with ports set to 2.
    ComboBoxSelectParamMM = ListBox(b, "ComboBoxSelectParamMM", {110, 126, 66, 22}, {"Sdd", "Sdc", "Scd", "Scc"}, 0);
    b.AddLabel("LabelFormatMM", "Format", {8, 158, 0, 0});
    ComboBoxFormatMM = ListBox(b, "ComboBoxFormatMM", {110, 154, 110, 22}, FormatItems(), 0);
    sbAddMM2port = b.AddSpeedButton("sbAddMM2port", "Add", {8, 190, 90, 26}, [this] { sbAddMM2portClick(); });
    sbSaveMM2port = b.AddSpeedButton("sbSaveMM2port", "Save", {108, 190, 90, 26}, [this] { sbSaveMM2portClick(); });

    b.On(TabSheetMixed4Ports);
    b.AddLabel("LabelSourceMM4", "Data source (Simu/Meas.):", {8, 12, 0, 0});
    ComboBoxSourceMM4ports = ListBox(b, "ComboBoxSourceMM4ports", {180, 8, 90, 22}, {}, -1);
    const std::vector<std::string> ports4 = {"Port1", "Port2", "Port3", "Port4"};
    b.AddLabel("LabelMM4Def1", "Port MM 1 def:", {8, 42, 0, 0});
    b.AddLabel("LabelMM4Def2", "Port MM 2 def:", {8, 98, 0, 0});
    // Labels only. The terminal lists below are placed by hand at y 38, 66, 94 and 122, each 4 px
    // above its label at 38 + 56k + 4 or 38 + 56k + 32.
    for (int k = 0; k < 2; ++k) {
        const int y = 38 + 56 * k;
        b.AddLabel("LabelMM4Plus" + std::to_string(k + 1), "Term. +", {110, y + 4, 0, 0});
        b.AddLabel("LabelMM4Moins" + std::to_string(k + 1), "Term. -", {110, y + 32, 0, 0});
    }
    ComboBoxMM4Term1Plus = ListBox(b, "ComboBoxMM4Term1Plus", {160, 38, 66, 22}, ports4, 0);
    // The defaults pair ports 1 and 3 for the first mixed-mode port, and ports 2 and 4 for the
    // second.
    ComboBoxMM4Term1Moins = ListBox(b, "ComboBoxMM4Term1Moins", {160, 66, 66, 22}, ports4, 2);
    ComboBoxMM4Term2Plus = ListBox(b, "ComboBoxMM4Term2Plus", {160, 94, 66, 22}, ports4, 1);
    ComboBoxMM4Term2Moins = ListBox(b, "ComboBoxMM4Term2Moins", {160, 122, 66, 22}, ports4, 3);
    b.AddLabel("LabelTypeMM4", "Type (S, Z, Y)", {8, 158, 0, 0});
    ComboBoxTypeMM4 = ListBox(b, "ComboBoxTypeMM4", {110, 154, 66, 22}, types, 0);
    b.AddLabel("LabelParamMM4", "Parameter", {8, 186, 0, 0});
    // Seventeen entries, the last an empty caption; SetDropDownCount(17) shows them all without
    // scrolling.
    ComboBoxSelectParamMM4 = ListBox(b, "ComboBoxSelectParamMM4", {110, 182, 80, 22},
                                     {"Sdd11", "Sdd12", "Sdc11", "Sdc12", "Sdd21", "Sdd22", "Sdc21", "Sdc22", "Scd11",
                                      "Scd12", "Scc11", "Scc12", "Scd21", "Scd22", "Scc21", "Scc22", ""},
                                     0);
    ComboBoxSelectParamMM4->SetDropDownCount(17);
    b.AddLabel("LabelFormatMM4", "Format", {8, 214, 0, 0});
    ComboBoxFormatMM4 = ListBox(b, "ComboBoxFormatMM4", {110, 210, 110, 22}, FormatItems(), 0);
    sbAddMM4port = b.AddSpeedButton("sbAddMM4port", "Add", {8, 246, 90, 26}, [this] { sbAddMM4portClick(); });
    sbSaveMM4port = b.AddSpeedButton("sbSaveMM4port", "Save", {108, 246, 90, 26}, [this] { sbSaveMM4portClick(); });
    for (plat::SpeedButton* add : {sbAddMM2port, sbAddMM4port}) add->SetHint("Add curve");
    for (plat::SpeedButton* save : {sbSaveMM2port, sbSaveMM4port})
        save->SetHint("Save simulation results in Touchstone .snp file");
}

// Refills both mixed-mode lists, two-port first.
void TFormParamS2::UpdateListSourceMMport() {
    UpdateListSourceMM2port();
    UpdateListSourceMM4port();
}

// Lists the loaded sources with exactly the given number of ports, hides the page's tab when there
// are none, and returns the count. The old index is clamped to the new list, and no earlier
// selection gives 0.
int TFormParamS2::FillMixedSourceList(plat::ComboBox* list, plat::TabSheet* page, int ports) {
    const int kept = list->ItemIndex();
    std::vector<std::string> entries;
    for (const std::string& e : FamilyEntries)
        if (SourceLoaded(e.substr(0, 4), e[4] - '0') && ReturnNbPortSource(e.substr(0, 4), e[4] - '0') == ports)
            entries.push_back(e);
    list->Items().Assign(entries);
    // The text is cleared before the index is set, so an empty list shows no leftover entry.
    list->SetText("");
    page->SetTabVisible(!entries.empty());
    if (!entries.empty()) list->SetItemIndex(kept < 0 ? 0 : std::min(kept, static_cast<int>(entries.size()) - 1));
    else list->SetItemIndex(-1);
    return static_cast<int>(entries.size());
}

// The count is kept so the Add and Save handlers can stop early when no two-port source is loaded.
void TFormParamS2::UpdateListSourceMM2port() {
    NbMM2portSources = FillMixedSourceList(ComboBoxSourceMM2ports, TabSheetMixed2port, 2);
}

void TFormParamS2::UpdateListSourceMM4port() {
    NbMM4portSources = FillMixedSourceList(ComboBoxSourceMM4ports, TabSheetMixed4Ports, 4);
}

// What a mixed-mode page's controls name: its source and the curve's
// terminals and kind. The message of what is missing, empty when nothing is.
std::string TFormParamS2::MixedSourceOfPage(int ports, std::string& family, int& n, DerivedCurve& curve) {
    // Terminals are stored 1-based from the list positions. A two-port page has one pair, so the
    // second pair is 0.
    const bool four = ports == 4;
    curve.Mode = TypeMode::Mixed;
    curve.Plus[0] = (four ? ComboBoxMM4Term1Plus : ComboBoxMM2TermPlus)->ItemIndex() + 1;
    curve.Minus[0] = (four ? ComboBoxMM4Term1Moins : ComboBoxMM2TermMoins)->ItemIndex() + 1;
    curve.Plus[1] = four ? ComboBoxMM4Term2Plus->ItemIndex() + 1 : 0;
    curve.Minus[1] = four ? ComboBoxMM4Term2Moins->ItemIndex() + 1 : 0;
    const int type = (four ? ComboBoxTypeMM4 : ComboBoxTypeMM)->ItemIndex();
    // Type position 1 is Z and 2 is Y. Anything else, including no selection, is S.
    curve.Type = type == 1 ? TypeSParam::Z : type == 2 ? TypeSParam::Y : TypeSParam::S;
    // Terminal pairs are checked before the source, so a bad pair's message is reported ahead of
    // an undefined source.
    const std::string wrong = MixedTerminalsMessage(ports, curve);
    if (!wrong.empty()) return wrong;
    return EntrySource(four ? ComboBoxSourceMM4ports : ComboBoxSourceMM2ports, family, n) ? "" : NoSourceDefined;
}

void TFormParamS2::AddMixedCurve(int ports) {
    // Returns with no status when no source of that port count is loaded; FillMixedSourceList has
    // then hidden the tab.
    if ((ports == 4 ? NbMM4portSources : NbMM2portSources) == 0) return;
    const bool four = ports == 4;
    std::string family;
    int n = 0;
    DerivedCurve curve;
    std::string message = MixedSourceOfPage(ports, family, n, curve);
    // The element is resolved only when the page named a source and valid terminals, so only the
    // first problem is reported.
    if (message.empty() &&
        !ElementOfListItem((four ? ComboBoxSelectParamMM4 : ComboBoxSelectParamMM)->ItemIndex() + 1, ports, curve.Row,
                           curve.Col))
        message = NoElementSelected;
    if (!message.empty()) {
        SetErrorStatus(true, message);
        return;
    }
    // The type text passed to the Add path is "Z", "Y" or "S", matching curve.Type.
    AddDerivedCurve(family, n, curve, curve.Type == TypeSParam::Z ? "Z" : curve.Type == TypeSParam::Y ? "Y" : "S",
                    SFormatOfIndex((four ? ComboBoxFormatMM4 : ComboBoxFormatMM)->ItemIndex()));
}

// Saves the page's source as mixed-mode Touchstone with the given port count. Unlike
// AddMixedCurve, an empty port class sets an error status.
void TFormParamS2::SaveMixed(int ports) {
    if ((ports == 4 ? NbMM4portSources : NbMM2portSources) == 0) {
        SetErrorStatus(true, "No simulation data have been loaded");
        return;
    }
    std::string family;
    int n = 0;
    DerivedCurve curve;
    // An undefined source or bad terminals return here without a status.
    if (!MixedSourceOfPage(ports, family, n, curve).empty()) return;
    SParamMatrix& s = *Source(family, n);
    const std::string file = PanelOf(family, n).File->Text();
    // Prepared before the dialog opens. The panel's file name, read above, is what the writer
    // receives as the origin.
    PrepareDerivedBuffer(s, curve);
    std::string chosen;
    if (!ChooseFile(SaveDialogTouchstone, chosen, [ports](const std::string& c) { return TouchstoneFileName(c, ports); }))
        return;
    const std::string failure = SaveMixedModeTouchstone(s, chosen, file);
    SetErrorStatus(!failure.empty(), failure);
}

void TFormParamS2::sbAddMM2portClick() { AddMixedCurve(2); }
void TFormParamS2::sbAddMM4portClick() { AddMixedCurve(4); }
void TFormParamS2::sbSaveMM2portClick() { SaveMixed(2); }
void TFormParamS2::sbSaveMM4portClick() { SaveMixed(4); }

// ---- derived curves on a display switch

void TFormParamS2::RefillDerivedCurves() {
    for (const char* family : {"Simu", "Meas"})
        for (int k = 1; k <= curves_.Count(family); ++k) RefillDerivedCurve(family, k);
}

// Recomputes one curve from its source for the current display. It returns false, leaving the
// points as they were, when the curve is neither an extraction type nor mixed mode, or when its
// source is no longer loaded.
bool TFormParamS2::RefillDerivedCurve(const std::string& family, int k) {
    const SParamCurveRecord& r = curves_.At(family, k);
    const TypeSParam type = SParamMatrix::ConvertStringToTypeSParam(r.Type);
    if ((!IsExtractionType(type) && r.Mode != TypeMode::Mixed) || !SourceLoaded(family, r.Source)) return false;
    SParamMatrix& s = *Source(family, r.Source);
    DerivedCurve curve;
    curve.Type = type;
    curve.Mode = r.Mode;
    curve.Row = r.Row;
    curve.Col = r.Col;
    // Restores the two terminal pairs into the curve; index 0 of each pair is the plus terminal
    // and index 1 the minus.
    for (int p = 0; p < 2; ++p) {
        curve.Plus[p] = r.MixedPairs[p][0];
        curve.Minus[p] = r.MixedPairs[p][1];
    }
    // In Smith mode the complex value itself is plotted; otherwise the value in the curve's format
    // is plotted against frequency.
    const bool smith = graph_->ModeDisplay == "Smith";
    const std::vector<complexe> v = smith ? DerivedSmithValues(s, curve) : DerivedCurveValues(s, curve);
    // L and C show in their chosen unit.
    const double scale = type == TypeSParam::L || type == TypeSParam::C ? r.UnitScale : 1;
    // Old points are removed first, so the curve holds only the newly computed ones.
    graph_->RemovePointSource(family, k);
    // Frequencies are 1-based in the source while v is 0-based, hence i - 1. Smith points also get
    // their frequency attached at index i.
    for (int i = 1; i <= s.GetFreqNb(); ++i) {
        const complexe z = v[static_cast<std::size_t>(i - 1)];
        const double f = s.GetFreqPt(i);
        if (smith) {
            graph_->AddPointSource({z.Re, z.Im}, family, k);
            graph_->ChangeFreqSmithSource(f, family, k, i);
        } else {
            // The scale multiplies both parts before formatting: 3.3e-9 H with scale 1e9 becomes
            // 3.3 before the format is applied.
            graph_->AddPointSource({f, ConvertFormatParam(MakeComplex(z.Re * scale, z.Im * scale), r.Format)}, family, k);
        }
    }
    return true;
}
