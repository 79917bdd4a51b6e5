/*
 * Builds the netlist editor window and the simulator launcher that it shares with the simulation
 * command. The constructor fills the window with a memo and puts its controls on a panel docked at
 * the bottom. Each button only moves text between the memo, the file-name field and free functions
 * that import, save, save-and-run, or make output-control lines. StartSimulatorProcess turns a
 * simulator request into a platform process request. LaunchSimulatorProcess wraps it with the
 * fixed wait and reduces the returned handle to a started or not-started flag.
 */
#include "spice/D_EditNetlist.h"

#include "platform/form_builder.h"
#include "schematic/messages.h"
#include "spice/tools/netlist_editor.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"
#include "util/ui_port.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

namespace {

// The pictures that tell the two "SPICE netlist" buttons apart: a disk to save,
// a green arrow to run. The bottom-left pixel stays the transparent colour.
QImage SaveGlyph() {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    // The disk covers x 2..13 and y 1..14, so column 0 and row 15 keep the magenta fill.
    p.fillRect(2, 1, 12, 14, QColor(40, 70, 160));
    p.fillRect(4, 2, 8, 5, Qt::white);
    p.fillRect(5, 10, 6, 4, QColor(200, 200, 200));
    return img;
}

QImage RunGlyph() {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    // With antialiasing the triangle's slanted edges are blended with the magenta background.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 150, 40));
    p.drawPolygon(QPolygon({QPoint(3, 2), QPoint(14, 8), QPoint(3, 14)}));
    return img;
}

}  // namespace

// Standard output and standard error both go to the same log file, so the log holds both streams.
// The end callback is moved through to the platform call unchanged.
plat::ProcessHandle StartSimulatorProcess(const SimulatorProcessRequest& r, int waitMs, SimulatorEndEvent onEnd) {
    plat::ProcessRequest request;
    request.program = r.Program;
    request.arguments = r.Arguments;
    request.workingDir = r.WorkingDir;
    request.stdoutFile = r.LogFile;
    request.stderrFile = r.LogFile;
    return plat::StartProcessAndWait(request, waitMs, std::move(onEnd));
}

// Only FailedToStart counts as failure, so a process that is still running after the wait, or one
// that has already ended, both give true.
bool LaunchSimulatorProcess(const SimulatorProcessRequest& request, SimulatorEndEvent onEnd) {
    return StartSimulatorProcess(request, SimulatorWaitMs, std::move(onEnd)).State() !=
           plat::ProcessState::FailedToStart;
}

// The bottom panel is 96 px high and the memo is client-aligned, so the memo takes the remaining
// area. A monospace font with no word wrap keeps netlist columns and long lines as written.
TFormEditNetlist::TFormEditNetlist() : Form(nullptr, "FormEditNetlist") {
    SetCaption("Create/Edit netlist");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(680, 520);

    PanelControls = new plat::Panel(this, "PanelControls");
    PanelControls->SetHeight(96);
    PanelControls->SetAlign(plat::Align::Bottom);
    PanelControls->SetBevelOuter(plat::BevelCut::None);

    MemoNetlist = new plat::Memo(this, "MemoNetlist");
    MemoNetlist->SetAlign(plat::Align::Client);
    MemoNetlist->SetScrollBars(plat::ScrollStyle::Both);
    MemoNetlist->SetWordWrap(false);
    MemoNetlist->SetFontName("Courier New");
    MemoNetlist->SetFontSize(10);
    MemoNetlist->Lines().Assign(EditNetlistPrompt());

    QWidget* p = PanelControls;
    plat::FormBuilder build(p);
    build.AddLabel({}, "Netlist file name", {8, 8});
    EditFileName = build.AddEdit("EditFileName", {8, 26, 330, 24});
    sbFile = build.AddSpeedButton("sbFile", "...", {342, 26, 28, 24}, [this] { sbFileClick(); });

    build.AddLabel({}, "Simulation type", {380, 8});
    ComboBoxAnalysis = new plat::ComboBox(p, "ComboBoxAnalysis", plat::ComboStyle::DropDownList);
    ComboBoxAnalysis->SetBounds(380, 26, 80, 24);
    ComboBoxAnalysis->Items().Assign({"DC", "AC", "Tran"});
    // ButtonAddCtrlLineClick passes both item indices to OutputControlLines unchanged, so the
    // order of these items must match the naTran and nsWinSPICE index constants.
    ComboBoxAnalysis->SetItemIndex(naTran);

    build.AddLabel({}, "Simulator", {470, 8});
    ComboBoxSimulator = new plat::ComboBox(p, "ComboBoxSimulator", plat::ComboStyle::DropDownList);
    ComboBoxSimulator->SetBounds(470, 26, 100, 24);
    ComboBoxSimulator->Items().Assign({"WinSPICE", "LTSPICE", "Ngspice"});
    ComboBoxSimulator->SetItemIndex(nsWinSPICE);

    build.AddLabel({}, "Output Control:", {8, 64});
    ButtonAddCtrlLine = build.AddButton("ButtonAddCtrlLine", "Add output control lines", {104, 58, 170, 28},
                                        [this] { ButtonAddCtrlLineClick(); });

    sbImportSPICE =
        build.AddSpeedButton("sbImportSPICE", "Import SPICE netlist", {290, 58, 130, 28}, [this] { ImportNetlist(); });
    sbSaveNetlist =
        build.AddSpeedButton("sbSaveNetlist", "SPICE netlist", {424, 58, 110, 28}, [this] { SaveNetlist(); });
    sbSaveNetlist->SetGlyph(SaveGlyph());
    sbLaunchSPICE =
        build.AddSpeedButton("sbLaunchSPICE", "SPICE netlist", {538, 58, 110, 28}, [this] { sbLaunchSPICEClick(); });
    sbLaunchSPICE->SetGlyph(RunGlyph());
    sbClose = build.AddSpeedButton("sbClose", "Close", {588, 26, 60, 26}, [this] { sbCloseClick(); });

    OpenDialogNetlist.Filter = "Spice file (*.cir)|*.cir";
    OpenDialogNetlist.DefaultExt = "cir";
}

// A cancelled dialog changes nothing. The chosen name goes both into the field and into the shared
// NetlistEditor state.
void TFormEditNetlist::sbFileClick() {
    if (!OpenDialogNetlist.Execute()) return;
    ShowStatus("Select netlist file");
    EditFileName->SetText(OpenDialogNetlist.FileName);
    NetlistEditor().EditedNetlistFile = OpenDialogNetlist.FileName;
}

// The memo is replaced only when the import succeeds; otherwise its current text stays.
void TFormEditNetlist::ImportNetlist() {
    std::vector<std::string> lines;
    if (::ImportNetlist(EditFileName->Text(), lines)) MemoNetlist->Lines().Assign(lines);
}

// Saves under the name currently in the field, which may have been typed rather than picked in the
// dialog, and returns the result of the save.
bool TFormEditNetlist::SaveNetlist() { return ::SaveNetlist(EditFileName->Text(), MemoNetlist->Lines().ToVector()); }

// LaunchSimulatorProcess is passed as the starter, so a run from this window uses the same fixed
// wait as the simulation command.
void TFormEditNetlist::sbLaunchSPICEClick() {
    SaveAndRunNetlist(EditFileName->Text(), MemoNetlist->Lines().ToVector(), LaunchSimulatorProcess);
}

// The lines are appended at the end of the memo, so every click adds another copy.
void TFormEditNetlist::ButtonAddCtrlLineClick() {
    for (const std::string& line : OutputControlLines(ComboBoxSimulator->ItemIndex(), ComboBoxAnalysis->ItemIndex(),
                                                      EditFileName->Text(), Spice().SimulationTemperature,
                                                      SimSettings().LaunchMode == lmBatch))
        MemoNetlist->Lines().Add(line);
}

// Cancel, or any answer other than Yes or No, falls to the default branch and keeps the window
// open.
void TFormEditNetlist::sbCloseClick() {
    switch (Ui().MessageBox("Do you want to save before leaving?", "Warning", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        SaveNetlist();
        Close();
        break;
    case IDNO:
        Close();
        break;
    default:
        break;
    }
}
