/*
 * Builds the "Insert analysis" dialog and keeps its command line in step with its fields. Every
 * edit and check made through the FormBuilder, together with the combo, radio and page-change
 * handlers, calls CreateLine. CreateLine takes a snapshot of all fields through Fields() and
 * passes it, with the active tab, to CreateAnalysisLine. The result is cached in AnalysisLine,
 * AnalysisLineSyntax and AnalysisLineValid, and it is shown below the tabs. UpdateOptions fills
 * the source lists and restores the default texts. sbCloseClick empties those lists again, and
 * Insert passes on only a line that was found valid.
 */
#include "spice/D_InsertAnalysis.h"

#include "platform/form_builder.h"

#include <QTabBar>
#include <initializer_list>

namespace {

// Col0 is the left x of labels, FieldLeft is the x of the edits in the first column, and Row is
// the vertical pitch of 28 px between rows.
constexpr int Col0 = 10, FieldLeft = 170, Row = 28;

}  // namespace

TFormInsertAnalysis::TFormInsertAnalysis() : Form(nullptr, "FormInsertAnalysis") {
    SetCaption("Insert analysis");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(560, 500);
    // Switching tabs rebuilds the line, because the active page decides which kind of line is
    // built.
    AnalysisControl = new plat::PageControl(this, "AnalysisControl");
    AnalysisControl->SetBounds(4, 4, 552, 330);
    AnalysisControl->OnChange = [this] { CreateLine(); };
    // Every sheet is parented to AnalysisControl in the order of creation. That order gives the
    // page index, which CreateLine casts straight to AnalysisTab, so reordering the sheets changes
    // which builder each tab uses.
    auto sheet = [this](const char* name, const char* caption) {
        return new plat::TabSheet(AnalysisControl, name, caption);
    };
    plat::FormBuilder build(this);
    // The hooks are set before any control is added, so every edit and check that the builder
    // makes calls CreateLine.
    build.OnEditChange = [this] { CreateLine(); };
    build.OnCheckClick = [this] { CreateLine(); };
    build.LabelSize = {155, 18};
    build.EditSize = {110, 22};
    build.CheckSize = {150, 20};
    // LabelDrop moves labels 3 px down so that their text lines up with the 22-px edits beside
    // them; the manual AddLabel calls add it by hand.
    build.LabelDrop = 3;

    plat::TabSheet* dc = sheet("TabDC", "DC analysis");
    build.On(dc);
    build.AddLabel("LabelSource1", "First Source", {Col0, 10 + build.LabelDrop});
    ComboBoxSource1 = new plat::ComboBox(dc, "ComboBoxSource1");
    ComboBoxSource1->SetBounds(FieldLeft, 10, 110, 22);
    ComboBoxSource1->OnChange = [this] { CreateLine(); };
    const char* dcLabels[] = {"Start value", "Stop value", "Step"};
    plat::Edit** dc1[] = {&EditVstart1, &EditVstop1, &EditVstep1};
    plat::Edit** dc2[] = {&EditVstart2, &EditVstop2, &EditVstep2};
    const char* dc1Names[] = {"EditVstart1", "EditVstop1", "EditVstep1"};
    const char* dc2Names[] = {"EditVstart2", "EditVstop2", "EditVstep2"};
    // Row i of the first source is at y = 10 + (i + 1) * 28, which gives 38, 66 and 94, under the
    // source combo at y 10.
    for (int i = 0; i < 3; ++i) {
        *dc1[i] = build.AddLabelledEdit(std::string("LabelDC1_") + std::to_string(i), dcLabels[i], Col0, dc1Names[i],
                                        {FieldLeft, 10 + (i + 1) * Row});
    }
    CheckBoxDCSource2 = build.AddCheck("CheckBoxDCSource2", "Enabled", {300, 10});
    build.AddLabel("LabelSource2", "Second Source", {300, 36 + build.LabelDrop});
    ComboBoxSource2 = new plat::ComboBox(dc, "ComboBoxSource2");
    ComboBoxSource2->SetBounds(420, 36, 110, 22);
    ComboBoxSource2->OnChange = [this] { CreateLine(); };
    // The second source uses the column at x 300/420 and starts under its combo at y 36, so its
    // rows sit at 64, 92 and 120.
    for (int i = 0; i < 3; ++i) {
        *dc2[i] = build.AddLabelledEdit(std::string("LabelDC2_") + std::to_string(i), dcLabels[i], 300, dc2Names[i],
                                        {420, 36 + (i + 1) * Row});
    }

    plat::TabSheet* ac = sheet("TabAC", "AC analysis");
    build.On(ac);
    RadioGroupSweepAC = new plat::RadioGroup(ac, "RadioGroupSweepAC", "Frequency sweep type");
    // The item order gives the index that Fields copies into SweepAC unchanged; UpdateOptions
    // selects index 1, the logarithmic sweep.
    for (const char* item : {"Linear sweep (total nb points)", "Logarithmic sweep (nb points per decade)",
                             "Octave sweep (nb points per octave)"})
        RadioGroupSweepAC->Items().Add(item);
    RadioGroupSweepAC->SetBounds(Col0, 6, 520, 100);
    RadioGroupSweepAC->OnClick = [this] { CreateLine(); };
    EditFstart = build.AddLabelledEdit("LabelFstart", "Start frequency (Hz)", Col0, "EditFstart", {FieldLeft, 120});
    EditFstop = build.AddLabelledEdit("LabelFstop", "Stop frequency (Hz)", Col0, "EditFstop", {FieldLeft, 120 + Row});
    EditFstep = build.AddLabelledEdit("LabelFstep", "Step number", Col0, "EditFstep", {FieldLeft, 120 + 2 * Row});

    plat::TabSheet* tran = sheet("TabTran", "Transient analysis");
    build.On(tran);
    EdittimeStep = build.AddLabelledEdit("LabelTimeStep", "Step time (s)", Col0, "EdittimeStep", {FieldLeft, 10});
    EditTimeStop = build.AddLabelledEdit("LabelTimeStop", "Stop time (s)", Col0, "EditTimeStop", {FieldLeft, 10 + Row});
    EdittimeStart =
        build.AddLabelledEdit("LabelTimeStart", "Start time (s)", Col0, "EdittimeStart", {FieldLeft, 10 + 2 * Row});
    CheckBoxEnableTimeStart = build.AddCheck("CheckBoxEnableTimeStart", "Enabled", {300, 10 + 2 * Row});
    EditMaxTimeStep = build.AddLabelledEdit("LabelMaxTimeStep", "Max. step time (s)", Col0, "EditMaxTimeStep",
                                            {FieldLeft, 10 + 3 * Row});
    CheckBoxEnableMaxTimeStep = build.AddCheck("CheckBoxEnableMaxTimeStep", "Enabled", {300, 10 + 3 * Row});
    CheckBoxIC = build.AddCheck("CheckBoxIC", "Use Initial Conditions", {Col0, 10 + 4 * Row});

    plat::TabSheet* temp = sheet("TabTemp", "Temperature sweep");
    build.On(temp);
    RadioGroupTempAnalysis = new plat::RadioGroup(temp, "RadioGroupTempAnalysis", "Temperature mode");
    RadioGroupTempAnalysis->Items().Add("Set temperature");
    RadioGroupTempAnalysis->Items().Add("Sweep temperature");
    RadioGroupTempAnalysis->SetBounds(Col0, 6, 250, 70);
    // Visibility and the start label are updated before the line is rebuilt.
    RadioGroupTempAnalysis->OnClick = [this] {
        ShowTemperatureMode();
        CreateLine();
    };
    // The literal is split after the escape because a following "c" is a hex digit and would
    // otherwise extend the \xB0 escape.
    LabelTempStart = build.AddLabel("LabelTempStart",
                                    "Set temperature (\xC2\xB0"
                                    "c)",
                                    {Col0, 90 + build.LabelDrop});
    EditTempStart = build.AddEdit("EditTempStart", {FieldLeft, 90});
    LabelTempStop = build.AddLabel("LabelTempStop",
                                   "Stop temperature (\xC2\xB0"
                                   "c)",
                                   {Col0, 90 + Row + build.LabelDrop});
    EditTempStop = build.AddEdit("EditTempStop", {FieldLeft, 90 + Row});
    LabelTempStep = build.AddLabel("LabelTempStep",
                                   "Step (\xC2\xB0"
                                   "c)",
                                   {Col0, 90 + 2 * Row + build.LabelDrop});
    EditTempStep = build.AddEdit("EditTempStep", {FieldLeft, 90 + 2 * Row});

    plat::TabSheet* options = sheet("TabOptions", "SPICE options");
    build.On(options);
    CheckBoxEnableMethod = build.AddCheck("CheckBoxEnableMethod", "Integration method", {Col0, 8});
    ComboBoxMethod = new plat::ComboBox(options, "ComboBoxMethod", plat::ComboStyle::DropDownList);
    ComboBoxMethod->Items().Add("Gear");
    ComboBoxMethod->Items().Add("Trapezoidal");
    ComboBoxMethod->SetItemIndex(0);
    ComboBoxMethod->SetBounds(FieldLeft, 8, 110, 22);
    ComboBoxMethod->OnChange = [this] { CreateLine(); };
    // The first seven options fill column 0 in rows 1..7, and the rest fill column 1 from row 1,
    // under the method row. For example, i = 8 gives column 1, row 2: the check at x 280, y 64 and
    // the edit at x 395.
    for (int i = 0; i < AnalysisOptionCount; ++i) {
        const int column = i < 7 ? 0 : 1, row = i < 7 ? i + 1 : i - 6;
        const std::string name = AnalysisOptionNames[static_cast<size_t>(i)];
        OptionChecks[static_cast<size_t>(i)] =
            build.AddCheck("CheckBox" + name, AnalysisOptionLabels[static_cast<size_t>(i)],
                           {Col0 + column * 270, 8 + row * Row, 110, 20});
        OptionEdits[static_cast<size_t>(i)] = build.AddEdit("Edit" + name, {Col0 + column * 270 + 115, 8 + row * Row});
    }
    // Typing a voltage tolerance counts only at the next rebuild of the options line.
    OptionEdits[1]->OnChange = nullptr;

    plat::TabSheet* scan = sheet("TabScan", "Near-field scan options");
    build.On(scan);
    const char* scanLabels[] = {"Scan step (mm)",       "Scan altitude (mm)",  "Dipole altitude (mm)",
                                "Start frequency (Hz)", "Stop frequency (Hz)", "Frequency step number"};
    const char* scanNames[] = {"EditScanStep",   "EditScanAlt",   "EditDipoleAlt",
                               "EditFScanStart", "EditFScanStop", "EditFScanStep"};
    plat::Edit** scanEdits[] = {&EditScanStep,   &EditScanAlt,   &EditDipoleAlt,
                                &EditFScanStart, &EditFScanStop, &EditFScanStep};
    for (int i = 0; i < 6; ++i) {
        *scanEdits[i] = build.AddLabelledEdit(std::string("LabelScan") + std::to_string(i), scanLabels[i], Col0,
                                              scanNames[i], {FieldLeft, 10 + i * Row});
    }

    // The panel starts at y 338, just under the page control, which ends at y 334.
    PanelInsertLine = new plat::Panel(this, "PanelInsertLine");
    PanelInsertLine->SetBounds(4, 338, 552, 158);
    sbInsertLine = new plat::Button(PanelInsertLine, "sbInsertLine", "Insert");
    sbInsertLine->SetBounds(8, 8, 80, 26);
    sbInsertLine->OnClick = [this] { sbInsertLineClick(); };
    sbClose = new plat::Button(PanelInsertLine, "sbClose", "Close");
    sbClose->SetBounds(96, 8, 80, 26);
    sbClose->OnClick = [this] { sbCloseClick(); };
    LabelError = new plat::Label(PanelInsertLine, "LabelError", "");
    LabelError->SetBounds(190, 12, 350, 18);
    LabelError->SetFontColor(plat::clRed);
    LabelExplain = new plat::Label(PanelInsertLine, "LabelExplain", "");
    LabelExplain->SetBounds(8, 42, 536, 18);
    RichEditLine = new plat::RichEdit(PanelInsertLine, "RichEditLine");
    RichEditLine->SetBounds(8, 66, 536, 84);
    // Called once here and again when the window is shown.
    FitTabRow();
    OnShow = [this] { FitTabRow(); };  // the style's tab metrics are final once shown
}

// extra is the tab bar's preferred width plus an 8-px margin, minus the current width. A hint of
// 600 against a width of 552 gives 56, so the four widgets and the client area each grow by 56 px.
// The window never shrinks, and a second call after growing finds extra ≤ 0 unless the metrics
// have changed.
void TFormInsertAnalysis::FitTabRow() {
    // The window widens until the six tab captions fit whole, without scroll arrows.
    const int extra = AnalysisControl->tabBar()->sizeHint().width() + 8 - AnalysisControl->Width();
    if (extra <= 0) return;
    for (QWidget* w : std::initializer_list<QWidget*>{AnalysisControl, PanelInsertLine, LabelExplain, RichEditLine})
        w->resize(w->width() + extra, w->height());
    SetClientSize(ClientWidth() + extra, ClientHeight());
}

// Index 1 means sweep; in set mode the stop and step rows are hidden and the start label reads as
// the set value.
void TFormInsertAnalysis::ShowTemperatureMode() {
    const bool sweep = RadioGroupTempAnalysis->ItemIndex() == 1;
    LabelTempStart->SetCaption(sweep ? "Start temperature (\xC2\xB0" "c)" : "Set temperature (\xC2\xB0" "c)");
    for (plat::Label* l : {LabelTempStop, LabelTempStep}) l->SetVisible(sweep);
    for (plat::Edit* e : {EditTempStop, EditTempStep}) e->SetVisible(sweep);
}

// A source counts as selected only when an item is selected and the text is also one of the items,
// so typed text that matches no source is reported as not selected.
AnalysisFields TFormInsertAnalysis::Fields() const {
    AnalysisFields f;
    f.Source1 = ComboBoxSource1->Text();
    f.Source1Selected = ComboBoxSource1->ItemIndex() >= 0 && ComboBoxSource1->Items().IndexOf(f.Source1) >= 0;
    f.Source2 = ComboBoxSource2->Text();
    f.Source2Selected = ComboBoxSource2->ItemIndex() >= 0 && ComboBoxSource2->Items().IndexOf(f.Source2) >= 0;
    f.Vstart1 = EditVstart1->Text();
    f.Vstop1 = EditVstop1->Text();
    f.Vstep1 = EditVstep1->Text();
    f.DCSource2 = CheckBoxDCSource2->Checked();
    f.Vstart2 = EditVstart2->Text();
    f.Vstop2 = EditVstop2->Text();
    f.Vstep2 = EditVstep2->Text();
    f.SweepAC = RadioGroupSweepAC->ItemIndex();
    f.Fstart = EditFstart->Text();
    f.Fstop = EditFstop->Text();
    f.Fstep = EditFstep->Text();
    f.TimeStep = EdittimeStep->Text();
    f.TimeStop = EditTimeStop->Text();
    f.TimeStart = EdittimeStart->Text();
    f.MaxTimeStep = EditMaxTimeStep->Text();
    f.EnableTimeStart = CheckBoxEnableTimeStart->Checked();
    f.EnableMaxTimeStep = CheckBoxEnableMaxTimeStep->Checked();
    f.UseIC = CheckBoxIC->Checked();
    // Any index other than 1, including -1 when nothing is selected, becomes set mode 0.
    f.TempMode = RadioGroupTempAnalysis->ItemIndex() == 1 ? 1 : 0;
    f.TempStart = EditTempStart->Text();
    f.TempStop = EditTempStop->Text();
    f.TempStep = EditTempStep->Text();
    f.EnableMethod = CheckBoxEnableMethod->Checked();
    f.Method = ComboBoxMethod->Text();
    // The option slots follow the order of AnalysisOptionNames in which the constructor made them.
    for (size_t i = 0; i < OptionEdits.size(); ++i) f.Options[i] = {OptionChecks[i]->Checked(), OptionEdits[i]->Text()};
    f.ScanStep = EditScanStep->Text();
    f.ScanAlt = EditScanAlt->Text();
    f.DipoleAlt = EditDipoleAlt->Text();
    f.FScanStart = EditFScanStart->Text();
    f.FScanStop = EditFScanStop->Text();
    f.FScanStep = EditFScanStep->Text();
    return f;
}

void TFormInsertAnalysis::CreateLine() {
    const int tab = AnalysisControl->ActivePageIndex();
    // With no active page the index is -1, which is clamped to 0, the first tab.
    const AnalysisLineResult r = CreateAnalysisLine(static_cast<AnalysisTab>(tab < 0 ? 0 : tab), Fields());
    AnalysisLine = r.Line;
    AnalysisLineSyntax = r.Syntax;
    AnalysisLineValid = r.Valid;
    LabelExplain->SetCaption(r.Syntax);
    RichEditLine->SetText(r.Line);
    LabelError->SetCaption(r.Error);
}

// The source names are appended rather than replacing the list, so the lists must be empty on
// entry; sbCloseClick empties them.
void TFormInsertAnalysis::UpdateOptions() {
    AnalysisLine.clear();
    AnalysisLineValid = false;
    RichEditLine->SetText("");
    LabelError->SetCaption("");
    for (const std::string& name : AnalysisSourceNames()) {
        ComboBoxSource1->Items().Add(name);
        ComboBoxSource2->Items().Add(name);
    }
    // The selection is set only when at least one source exists; with none, both combos keep no
    // selection.
    if (ComboBoxSource1->Items().Count() > 0) {
        ComboBoxSource1->SetItemIndex(0);
        ComboBoxSource2->SetItemIndex(0);
    }
    // A default-built AnalysisFields supplies the default texts, so the reset and the line builder
    // share one set of defaults.
    const AnalysisFields d;
    const std::pair<plat::Edit*, std::string> texts[] = {
        {EditVstart1, d.Vstart1}, {EditVstop1, d.Vstop1},     {EditVstep1, d.Vstep1},       {EditVstart2, d.Vstart2},
        {EditVstop2, d.Vstop2},   {EditVstep2, d.Vstep2},     {EditFstart, d.Fstart},       {EditFstop, d.Fstop},
        {EditFstep, d.Fstep},     {EdittimeStep, d.TimeStep}, {EditTimeStop, d.TimeStop},   {EdittimeStart, d.TimeStart},
        {EditMaxTimeStep, d.MaxTimeStep}, {EditTempStart, d.TempStart}, {EditTempStop, d.TempStop},
        {EditTempStep, d.TempStep}, {EditScanStep, d.ScanStep}, {EditScanAlt, d.ScanAlt}, {EditDipoleAlt, d.DipoleAlt},
        {EditFScanStart, d.FScanStart}, {EditFScanStop, d.FScanStop}, {EditFScanStep, d.FScanStep}};
    for (const auto& [e, t] : texts) e->SetText(t);
    for (plat::CheckBox* c : {CheckBoxDCSource2, CheckBoxEnableTimeStart, CheckBoxEnableMaxTimeStep, CheckBoxIC,
                              CheckBoxEnableMethod})
        c->SetChecked(false);
    for (size_t i = 0; i < OptionEdits.size(); ++i) {
        OptionChecks[i]->SetChecked(false);
        OptionEdits[i]->SetText(d.Options[i].Value);
    }
    RadioGroupSweepAC->SetItemIndex(1);
    RadioGroupTempAnalysis->SetItemIndex(0);
    // Visibility is set before the final CreateLine. Whatever the hooks built during the resets,
    // that last call builds from the finished defaults.
    ShowTemperatureMode();
    CreateLine();
}

// An invalid line is ignored here; LabelError already shows why it was refused.
void TFormInsertAnalysis::sbInsertLineClick() {
    if (!AnalysisLineValid) return;
    InsertAnalysisLine(AnalysisLine);
}

// The source lists are emptied so that the next UpdateOptions fills them again without repeats.
void TFormInsertAnalysis::sbCloseClick() {
    ComboBoxSource1->Items().Clear();
    ComboBoxSource2->Items().Clear();
    Close();
}
