/*
 * Supplies the netlist editor's behaviour: its starting text, analysis and output-control
 * templates by simulator dialect, import and save of the edited file, and saving followed by a
 * simulator start. The single NetlistEditorState holds the last file name given to import or save.
 * SaveAndRunNetlist reads that name back after SaveNetlist has set it. ResetNetlistEditor, handed
 * to GlobalStateReset, returns the name to empty.
 */
#include "spice/tools/netlist_editor.h"

#include "spice/run/simulation_command.h"

#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/line_text.h"
#include "util/text_words.h"
#include "util/ui_port.h"

namespace {

// Every warning box of the editor uses OK and Cancel with the question icon; only the overwrite
// question acts on the answer.
constexpr unsigned WarningFlags = MB_OKCANCEL | MB_ICONQUESTION;

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
    to.insert(to.end(), lines.begin(), lines.end());
}

}  // namespace

NetlistEditorState& NetlistEditor() {
    // A function-local static, created on first use and shared by every caller.
    static NetlistEditorState state;
    return state;
}

void ResetNetlistEditor() { NetlistEditor() = NetlistEditorState{}; }

namespace {
const GlobalStateReset editorReset([] { ResetNetlistEditor(); });
}  // namespace

std::vector<std::string> EditNetlistPrompt() {
    return {"* Add circuit name ate the first line (with comment symbol *)", "*"};
}

std::vector<std::string> AnalysisTemplateLines(int analysisItem) {
    switch (analysisItem) {
    case naDC:
        return {"*DC Simulation:", "*Syntax () = optional: .DC V1_Start V1_Stop V1_Step (V2_Start V2_Stop V2_Step)",
                ".DC V1 0 5 0.1"};
    case naAC:
        return {"*AC Simulation:", "*Syntax : .AC Sweep_Type (LIN/LOG/OCT) Nb_Step Freq_Start Freq_Stop",
                ".AC LIN 100 1MEG 1G"};
    case naTran:
        return {"*Transient simulation:",
                "*Syntax () = optional: .tran Time_Step Time_Stop (Time_Start) (Time_Step_Max) (UIC)", ".tran 1n 100n"};
    default:
        return {};
    }
}

std::vector<std::string> OutputControlLines(int simulatorItem, int analysisItem, const std::string& fileName,
                                            double temperature, bool batchLaunch) {
    const Simulator* simulator = SimulatorOfItem(simulatorItem);
    // An item with no descriptor gives no lines at all, not even the temperature line.
    if (!simulator) return {};
    std::vector<std::string> lines{"* Simulation control:", ".TEMP " + FloatToStrDot(temperature)};
    Append(lines, AnalysisTemplateLines(analysisItem));
    // LTspice gets only the .save line and .END. The other dialects get a .control block that
    // runs, prints and plots.
    if (simulator->IsLTspice()) {
        Append(lines, {"*Export results", "*Export syntax: .save V(node) I(source)", ".save V(1)", ".END"});
        return lines;
    }
    // The print target is the netlist name less its extension, passed through NetlistLineText,
    // plus ".txt"; for "amp.cir" the stem is "amp". The plot line becomes a comment only for
    // Ngspice launched in batch.
    Append(lines, {"*",
                   ".control",
                   "run",
                   "set nobreak",
                   "set width=512",
                   "*",
                   "*Display and export results",
                   "*Export syntax: print V(node) I(source)  > File name",
                   "print V(1) > " + NetlistLineText(StripExtension(fileName)) + ".txt",
                   "*Display syntax: plot V(node) I(source)",
                   simulator->Id == SimulatorId::Ngspice && batchLaunch ? "*plot V(1)" : "plot V(1)",
                   "echo **********************",
                   "echo Simulation completed",
                   "echo **********************",
                   ".endc",
                   ".END"});
    return lines;
}

bool ImportNetlist(const std::string& fileName, std::vector<std::string>& lines) {
    // The name is recorded before any test, so even a failed import, or an empty name, changes
    // EditedNetlistFile.
    NetlistEditor().EditedNetlistFile = fileName;
    if (fileName.empty()) {
        Ui().MessageBox("The file name of the netlist to import has not been defined.", "Warning", WarningFlags);
        return false;
    }
    const std::string path = FindExistingFile(fileName);
    if (path.empty()) {
        Ui().MessageBox("The file " + fileName + " does not exist !", "Warning", WarningFlags);
        return false;
    }
    lines = ReadTextLines(path);
    return true;
}

bool SaveNetlist(const std::string& fileName, const std::vector<std::string>& lines) {
    NetlistEditor().EditedNetlistFile = fileName;
    if (fileName.empty()) {
        Ui().MessageBox("The file name of the netlist has not been defined.", "Warning", WarningFlags);
        return false;
    }
    // FileExists tests the name as given, while import looks it up with FindExistingFile. Cancel
    // leaves the file untouched and returns false.
    if (FileExists(fileName) &&
        Ui().MessageBox("This file already exist. Will you overwrite it?", "Warning", WarningFlags) != IDOK)
        return false;
    WriteTextLinesAtomic(fileName, lines);
    return true;
}

bool SaveAndRunNetlist(const std::string& fileName, const std::vector<std::string>& lines,
                       const SimulatorProcessStarter& start) {
    if (!SaveNetlist(fileName, lines)) return false;
    // EditedNetlistFile equals fileName here, because SaveNetlist sets it before it can succeed.
    return StartSimulatorOn(NetlistEditor().EditedNetlistFile, start);
}
