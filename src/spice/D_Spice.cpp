/*
 * Builds the "Generate Spice File" window and keeps its controls and the shared options record
 * (Spice().Options with the library and script file names) in step. The constructor lays out the
 * parameter group and the bottom button row, hooks every option control to ReadControls, and fills
 * the controls once through ShowOptions. ReadControls copies controls into the record and
 * ShowOptions copies the record back, with showing_ set so that handlers fired by that filling do
 * not read half-filled controls. UpdateOptions reads, refreshes through RefreshSpiceOptions and
 * shows again. sbToSpiceClick checks the temperature, names and writes the netlist, and ShowRun
 * displays what the run reports.
 */
#include "spice/D_Spice.h"

#include "platform/form_builder.h"
#include "schematic/messages.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_options.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"

TFormSpice::TFormSpice() : Form(nullptr, "FormSpice") {
    SetCaption("Generate Spice File");
    SetPosition(plat::FormPosition::ScreenCenter);
    SetClientSize(1008, 700);

    RichSpice = new plat::RichEdit(this, "RichSpice");
    RichSpice->SetBounds(0, 0, 560, 640);
    RichSpice->SetReadOnly(true);
    RichSpice->SetWordWrap(false);
    RichSpice->SetScrollBars(plat::ScrollStyle::Both);
    RichSpice->SetFontName("Courier New");

    PageControl = new plat::PageControl(this, "PageControl");
    PageControl->SetBounds(568, 0, 432, 640);
    TabSpice = new plat::TabSheet(PageControl, "TabSpice", SimWinSpice);
    GroupParameters = new plat::GroupBox(TabSpice, "GroupParameters", "Parameters");
    GroupParameters->SetBounds(4, 4, 416, 596);
    QWidget* g = GroupParameters;
    plat::FormBuilder build(g);
    build.LabelSize = {200, 16};
    build.CheckSize = {380, 22};

    LabelVdd = build.AddLabel("LabelVdd", "Supply VDD(V):", {12, 24});
    ComboAnalysis = new plat::ComboBox(g, "ComboAnalysis");
    ComboAnalysis->SetBounds(12, 48, 392, 24);
    for (const char* item : AnalysisItems) ComboAnalysis->Items().Add(item);
    build.AddLabel("LabelOpt", "Options:", {12, 84});
    ComboOpt = new plat::ComboBox(g, "ComboOpt");
    ComboOpt->SetBounds(12, 104, 392, 24);
    for (const char* item : OptionItems) ComboOpt->Items().Add(item);
    build.AddLabel("LabelTemp", "Temperature (°C) :", {12, 142});
    EditTemp = build.AddEdit("EditTemp", {160, 138, 80, 24});
    CheckCircuit = build.AddCheck("CheckCircuit", "Add node list", {12, 176});
    CheckDump = build.AddCheck("CheckDump", "Dump to file", {12, 204});
    build.AddLabel("LabelOutFile", "Output file", {12, 234});
    EditOutFile = build.AddEdit("EditOutFile", {12, 254, 392, 24});
    CheckSpiceLib = build.AddCheck("CheckSpiceLib", "Use MOS model described in LIB file ", {12, 292});
    PaintFileError = new plat::PaintBox(g, "PaintFileError");
    PaintFileError->SetBounds(12, 326, 12, 17);
    EditLibFile = build.AddEdit("EditLibFile", {30, 322, 336, 24});
    sbFile = build.AddSpeedButton("sbFile", "...", {372, 320, 32, 28});
    CheckPlot = build.AddCheck("CheckPlot", "Plot the result in a SPICE window", {12, 360});
    CheckScript = build.AddCheck("CheckScript", "Add script from text file", {12, 392});
    EditScriptFile = build.AddEdit("EditScriptFile", {12, 420, 354, 24});
    sbScript = build.AddSpeedButton("sbScript", "...", {372, 418, 32, 28});
    // The script controls stay hidden, yet ReadControls and ShowOptions still read and set them,
    // so the record keeps its script values.
    CheckScript->Hide();
    EditScriptFile->Hide();
    sbScript->Hide();
    sbToSpice = build.AddSpeedButton("sbToSpice", "Update SPICE file", {12, 556, 180, 28});

    Panel1 = new plat::Panel(this, "Panel1");
    Panel1->SetBounds(0, 644, 1008, 56);
    const struct {
        const char* name;
        const char* caption;
        plat::SpeedButton** button;
    } bottom[] = {
        {"sbfft", "Emission window", &sbfft},     {"sbScan", "Near-Field Scan", &sbScan},
        {"sbDbm", "Susceptibility", &sbDbm},      {"sbTime", "Time window", &sbTime},
        {"sbImpedance", "Impedance window", &sbImpedance}, {"sbSParam", "S Parameters", &sbSParam},
        {"sbOk", "OK", &sbOk},
    };
    // Redirects the builder from the parameter group to the bottom panel, so the buttons below are
    // placed there.
    build.On(Panel1);
    int left = 8;
    // Buttons are 130 wide and 140 apart from x=8, so the seventh (OK) starts at 8 + 6*140 = 848
    // and ends at 978, inside the 1008-wide panel.
    for (const auto& b : bottom) {
        *b.button = build.AddSpeedButton(b.name, b.caption, {left, 14, 130, 28});
        left += 140;
    }
    sbScan->SetHint("Near-field Scan Window");

    OpenLib.Filter = "Lib file (*.lib)|*.lib|All files (*.*)|*.*";
    OpenLib.DefaultExt = "*.lib";
    OpenLib.FileName = "spice.lib";
    OpenScript.Filter = "Script file (*.txt)|*.txt|All files (*.*)|*.*";
    OpenScript.DefaultExt = "*.txt";
    OpenScript.FileName = "script.txt";

    // Calls the connection only when it is set, so an empty std::function does nothing instead of
    // throwing std::bad_function_call.
    const auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    sbfft->OnClick = [this, call] { call(ShowEmissionWindow); };
    sbScan->OnClick = [this, call] { call(ShowNearFieldScan); };
    sbDbm->OnClick = [this, call] { call(ShowSusceptibility); };
    sbImpedance->OnClick = [this, call] { call(ShowImpedanceWindow); };
    sbSParam->OnClick = [this, call] { call(ShowSParameters); };
    // The time window goes through sbTimeClick because it takes the result file path, which is
    // worked out at click time.
    sbTime->OnClick = [this] { sbTimeClick(); };
    sbOk->OnClick = [this] { Close(); };
    // A result window not yet connected leaves its button disabled, as the main
    // menu does with items whose window is not part of the program; each
    // connection enables its button as it is made.
    OnShow = [this] { EnableResultButtons(); };
    // Also run once now, so the buttons have the right state before the first OnShow.
    EnableResultButtons();
    sbToSpice->OnClick = [this] { sbToSpiceClick(); };
    sbFile->OnClick = [this] { sbFileClick(); };
    sbScript->OnClick = [this] { sbScriptClick(); };
    CheckScript->OnClick = [this] { CheckScriptClick(); };
    CheckDump->OnClick = [this] { CheckDumpClick(); };
    PaintFileError->OnPaint = [this] { PaintLibraryStatus(); };
    // What the user changes counts at once for the next run.
    const auto read = [this] {
        // While ShowOptions or ShowRun fills the controls, any change events they raise are
        // ignored; reading then would copy partly filled controls back over the record.
        if (!showing_) ReadControls();
    };
    for (plat::ComboBox* c : {ComboAnalysis, ComboOpt}) c->OnChange = read;
    for (plat::Edit* e : {EditTemp, EditOutFile, EditLibFile, EditScriptFile}) e->OnChange = read;
    // CheckDump and CheckScript are left out because their own click handlers change enabled
    // states first and then read.
    for (plat::CheckBox* c : {CheckCircuit, CheckSpiceLib, CheckPlot}) c->OnClick = read;
    // Closing gives the current file name back its value of the last refresh.
    OnClose = [](plat::CloseAction&) {
        // An empty saved name leaves the current file name as it is.
        if (!Spice().SavedCurrentFileName.empty()) SetCurrentFileName(Spice().SavedCurrentFileName);
    };

    // The options in force: the start state (the result file "out.txt", the
    // first analysis) unless a run set others before the window was first opened.
    ShowOptions();
    SetWidth(1000);
}

// ScriptEnabled comes from the script field's enabled state, which CheckScriptClick and
// ShowOptions keep equal to the checkbox.
void TFormSpice::ReadControls() {
    NetlistOptions& o = Spice().Options;
    o.Analysis = ComboAnalysis->Text();
    o.Options = ComboOpt->Text();
    o.Temperature = EditTemp->Text();
    o.NodeList = CheckCircuit->Checked();
    o.Dump = CheckDump->Checked();
    o.OutFile = EditOutFile->Text();
    o.UseLibrary = CheckSpiceLib->Checked();
    o.Plot = CheckPlot->Checked();
    o.Script = CheckScript->Checked();
    o.ScriptEnabled = EditScriptFile->Enabled();
    Spice().LibFileName = EditLibFile->Text();
    Spice().ScriptFileName = EditScriptFile->Text();
}

void TFormSpice::ShowOptions() {
    showing_ = true;
    // Copies of the record and file names are taken before any control is set, so every control
    // shows the values held at entry.
    const NetlistOptions o = Spice().Options;
    const std::string lib = Spice().LibFileName, script = Spice().ScriptFileName;
    ComboAnalysis->SetText(o.Analysis);
    ComboOpt->SetText(o.Options);
    EditTemp->SetText(o.Temperature);
    CheckCircuit->SetChecked(o.NodeList);
    CheckDump->SetChecked(o.Dump);
    EditOutFile->SetText(o.OutFile);
    // The output file field is usable only while dumping, the same rule CheckDumpClick applies on
    // a click.
    EditOutFile->SetEnabled(o.Dump);
    CheckSpiceLib->SetChecked(o.UseLibrary);
    CheckPlot->SetChecked(o.Plot);
    CheckScript->SetChecked(o.Script);
    EditLibFile->SetText(lib);
    EditScriptFile->SetText(script);
    EditScriptFile->SetEnabled(o.ScriptEnabled);
    sbScript->SetEnabled(o.ScriptEnabled);
    showing_ = false;
}

void TFormSpice::UpdateOptions(int option) {
    // The user's pending edits go into the record first, so the refresh starts from what the
    // controls show.
    ReadControls();
    const SpiceRefreshView view = RefreshSpiceOptions(option);
    TabSpice->SetCaption(view.TabCaption);
    RichSpice->SetText("");
    LabelVdd->SetCaption(view.SupplyLabel);
    // Only the full refresh brings the SPICE tab to the front; other refreshes keep the active
    // page.
    if (option == 0) PageControl->SetActivePage(TabSpice);
    ShowOptions();
    PaintFileError->Invalidate();
    EnableResultButtons();
    // The FFT window gets the output file as the refresh left it in the record.
    if (OnRefresh) OnRefresh(Spice().Options.OutFile, view.ImpedanceView);
}

void TFormSpice::EnableResultButtons() {
    sbfft->SetEnabled(static_cast<bool>(ShowEmissionWindow));
    sbScan->SetEnabled(static_cast<bool>(ShowNearFieldScan));
    sbDbm->SetEnabled(static_cast<bool>(ShowSusceptibility));
    sbTime->SetEnabled(static_cast<bool>(ShowTimeWindow));
    sbImpedance->SetEnabled(static_cast<bool>(ShowImpedanceWindow));
    sbSParam->SetEnabled(static_cast<bool>(ShowSParameters));
}

void TFormSpice::ShowRun(const NetlistResult& result, int mode) {
    showing_ = true;
    // The run may have changed the analysis text; showing_ keeps the combo's change handler from
    // reading the controls back during this set.
    ComboAnalysis->SetText(Spice().Options.Analysis);
    showing_ = false;
    // With nothing written, or for a sub-circuit body, the text pane and library square are left
    // as they were.
    if (!result.Written || mode == nmSubcircuitBody) return;
    RichSpice->SetText(result.Text);
    PaintFileError->Invalidate();
}

void TFormSpice::PaintLibraryStatus() {
    plat::Canvas& c = PaintFileError->Canvas();
    // Any status other than -1, 0 or 1 keeps the brush colour of the last paint.
    switch (LastNetlistResult().LibraryStatus) {
    case -1: c.Brush.Color = plat::clRed; break;
    case 0: c.Brush.Color = plat::clWhite; break;
    case 1: c.Brush.Color = plat::clGreen; break;  // red 0, green 128, blue 0
    default: break;
    }
    c.Pen.Mode = plat::pmCopy;
    c.Pen.Color = plat::clWhite;
    // The 20 by 20 rectangle covers the whole 12 by 17 box.
    c.FillRect({0, 0, 20, 20});
}

void TFormSpice::sbToSpiceClick() {
    // Read first, so the temperature checked below is the text now typed.
    ReadControls();
    // The temperature is written as typed after ".TEMP ": a text that is no
    // number is refused before anything is written.
    if (const std::string fault = TemperatureFault(Spice().Options.Temperature); !fault.empty()) {
        ErrorBox(fault);
        EditTemp->SetFocus();
        return;
    }
    NameNetlistForUpdate();
    // Mode 0 when the configured simulator's name is an LTspice name, 1 for any other; ShowRun
    // only compares it with nmSubcircuitBody.
    const int mode = IsLTspiceName(SimSettings().SimulatorName) ? 0 : 1;
    ShowRun(WriteNetlistForSimulator(SimSettings().SimulatorName), mode);
}

void TFormSpice::sbTimeClick() {
    const std::string& simulator = SimSettings().SimulatorName;
    // An unknown simulator gives an empty result path; the time window, when connected, still
    // opens and gets that empty path.
    const bool known = FindSimulator(simulator) != nullptr;
    const std::string file = known ? ResultFilePath(Sch().CurrentFileName, simulator) : std::string();
    if (ShowTimeWindow) ShowTimeWindow(file);
}

void TFormSpice::sbFileClick() {
    // A cancelled dialog changes nothing; a chosen file is stored in the record and shown in the
    // field.
    if (!OpenLib.Execute()) return;
    ShowStatus("Select library file");
    Spice().LibFileName = OpenLib.FileName;
    EditLibFile->SetText(OpenLib.FileName);
}

void TFormSpice::sbScriptClick() {
    if (!OpenScript.Execute()) return;
    ShowStatus("Select script file");
    Spice().ScriptFileName = OpenScript.FileName;
    EditScriptFile->SetText(OpenScript.FileName);
}

void TFormSpice::CheckScriptClick() {
    EditScriptFile->SetEnabled(CheckScript->Checked());
    sbScript->SetEnabled(CheckScript->Checked());
    // The enabled state set above is what ReadControls stores as ScriptEnabled.
    if (!showing_) ReadControls();
}

void TFormSpice::CheckDumpClick() {
    EditOutFile->SetEnabled(CheckDump->Checked());
    if (!showing_) ReadControls();
}
