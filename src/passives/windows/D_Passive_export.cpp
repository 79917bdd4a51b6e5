// The passive modelling window's page "Export": the model as a symbol file, a
// library entry or a drawn circuit with its test bench, and the measured
// impedance as a Touchstone or text file.
#include "passives/windows/D_Passive.h"

#include "passives/model/passive_export.h"
#include "passives/model/passive_meas_export.h"
#include "passives/model/passive_testbench.h"
#include "platform/form_builder.h"
#include "util/file_io.h"
#include "util/text_words.h"

namespace {

using K = ComposantType;

// Shown after the target's path on a line of its own.
constexpr const char* OverwriteQuestion = "This file already exist. Will you overwrite it?";

// Returns true only for OK; any other answer keeps the existing file, and SaveTarget then returns
// an empty name.
bool OverwriteAccepted(const std::string& target) {
    // The question names the file that will be written.
    return plat::MessageBox(target + "\n" + OverwriteQuestion, "Warning", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

}  // namespace

void TFormPassiveModel::BuildExportPage() {
    // The controls are laid out top-down at fixed positions. The four buttons call the save and
    // insert methods below.
    plat::FormBuilder b(TabExport);
    b.AddLabel("LabelSaveHead", "Save in SPICE subcircuit or Lib", {6, 6});
    b.AddLabel("LabelSubName", "Subcircuit name", {6, 28});
    EditSubcircuitName = b.AddEdit("EditSubcircuitName", {6, 46, 200, 22});
    b.AddLabel("LabelDetails", "Details", {6, 74});
    RichEditDetailSubcircuit = b.Add<plat::RichEdit>("RichEditDetailSubcircuit", {6, 92, 200, 90});
    b.AddLabel("LabelSaveSym", "Save in .sym file (subcircuit)", {6, 190});
    sbSaveSymFile =
        b.AddSpeedButton("sbSaveSymFile", "Save .sym file", {6, 208, 200, 26}, [this] { sbSaveSymFileClick(); });
    b.AddLabel("LabelSaveLib", "Save in .lib file (library)", {6, 242});
    // Read only by the library save: it is passed to SaveModelInLibFile, and the symbol save
    // ignores it.
    CheckBoxAddToLib = b.AddCheck("CheckBoxAddToLib", "Add subcircuit to existing lib", {6, 260, 200, 22});
    sbSaveLibFile =
        b.AddSpeedButton("sbSaveLibFile", "Save .lib file", {6, 286, 200, 26}, [this] { sbSaveLibFileClick(); });
    b.AddLabel("LabelInsertHead", "Insert SPICE schematic", {6, 326});
    CheckBoxIncludeTestSetup =
        b.AddCheck("CheckBoxIncludeTestSetup", "Include passive test setup", {6, 344, 200, 22});
    sbInsertSub = b.AddSpeedButton("sbInsertSub", "Insert", {6, 370, 200, 26}, [this] { sbInsertSubClick(); });
    b.AddLabel("LabelExportMeasHead", "Export measured impedance", {6, 410});
    b.AddLabel("LabelFormat", "Format", {6, 434});
    ComboBoxFormatZmeasToExport = b.Add<plat::ComboBox>("ComboBoxFormatZmeasToExport", {60, 430, 146, 24});
    ComboBoxFormatZmeasToExport->SetStyle(plat::ComboStyle::DropDownList);
    // Item 1, "Real-Imag", becomes the format "ReIm" in SaveMeasFile; any other item becomes
    // "MagPhase".
    ComboBoxFormatZmeasToExport->Items().Assign(std::vector<std::string>{"Mag-Phase", "Real-Imag"});
    ComboBoxFormatZmeasToExport->SetItemIndex(0);
    CheckBoxExportSmooth = b.AddCheck("CheckBoxExportSmooth", "Export smooth meas.", {6, 460, 200, 22});
    sbSaveMeasure =
        b.AddSpeedButton("sbSaveMeasure", "Save Meas", {6, 486, 200, 26}, [this] { sbSaveMeasureClick(); });
    sbSaveMeasure->SetHint("Save measurement results in Touchstone .snp file");
}

// ---- export page ---------------------------------------------------------------

std::string TFormPassiveModel::SaveTarget(const std::string& chosen, const std::string& extension) {
    // An existing file is written as chosen; a new name takes the extension of
    // its kind. The question comes only when the file to write exists, and
    // names it.
    const std::string target = FileExists(chosen) ? chosen : StripExtension(chosen) + extension;
    // Example: a new name "cap1" with ".sym" gives "cap1.sym". An existing "cap1.lib" is kept as
    // chosen, and the question comes up for it.
    if (FileExists(target) && !OverwriteAccepted(target)) return {};
    return target;
}

void TFormPassiveModel::SaveModelFile(bool library) {
    // The name and the detail lines are copied into the model before the dialog opens. A cancelled
    // dialog still leaves them set on the model.
    if (!model_) return;
    Passive& p = *model_;
    p.Name = EditSubcircuitName->Text();
    p.ResetModelDetailsLines();
    for (int i = 0; i < RichEditDetailSubcircuit->Lines().Count(); ++i)
        p.AddModelDetailsLines(RichEditDetailSubcircuit->Lines()[i]);
    // Filter entries are counted from 1 here: 2 is the ".lib" entry and 1 is the ".sym" entry, in
    // the order of the filter string.
    SaveDialogModel.FilterIndex = library ? 2 : 1;
    SaveDialogModel.FileName = EditSubcircuitName->Text();
    if (!SaveDialogModel.Execute()) return;
    const std::string target = SaveTarget(SaveDialogModel.FileName, library ? ".lib" : ".sym");
    // An empty target means the overwrite was refused, so nothing is written.
    if (target.empty()) return;
    if (library)
        SaveModelInLibFile(p, target, CheckBoxAddToLib->Checked());
    else
        SaveModelInSymFile(p, target);
}

// Both buttons share one path; only the extension, the filter entry and the writer differ.
void TFormPassiveModel::sbSaveSymFileClick() { SaveModelFile(false); }
void TFormPassiveModel::sbSaveLibFileClick() { SaveModelFile(true); }

void TFormPassiveModel::sbInsertSubClick() {
    // Does nothing before a model exists, for example before any file was read.
    if (model_) DrawSchematic(*model_, CheckBoxIncludeTestSetup->Checked());
}

// chosen is an output. It is cleared when the dialog is cancelled, and otherwise holds the name
// the file takes, even when the overwrite is then refused.
void TFormPassiveModel::SaveMeasFile(bool dm, std::string& chosen) {
    if (!SaveDialogMeas.Execute()) {
        chosen.clear();
        return;
    }
    // Filter entry 1 is Touchstone (".s1p"); the other entry writes text.
    const bool touchstone = SaveDialogMeas.FilterIndex == 1;
    const std::string name = SaveDialogMeas.FileName;
    // A name of a new file gets its extension here; what follows its last point
    // is dropped only when it is short enough to be an extension.
    const std::string target = SaveTarget(name, touchstone ? ".s1p" : ".txt");
    // Built with the same rule as SaveTarget's target, but also when target comes back empty. The
    // caller still gets a base name for a second file.
    chosen = FileExists(name) ? name : StripExtension(name) + (touchstone ? ".s1p" : ".txt");
    if (target.empty()) return;
    const std::string format = ComboBoxFormatZmeasToExport->ItemIndex() == 1 ? "ReIm" : "MagPhase";
    // Smoothed or raw data is chosen on this page alone, whatever the input page's smoothing box
    // shows.
    const bool smooth = CheckBoxExportSmooth->Checked();
    if (touchstone)
        ExportZMeasS1PFile(*model_, target, format, smooth, dm);
    else
        ExportZMeasTxtFile(*model_, target, format, smooth, dm);
}

void TFormPassiveModel::sbSaveMeasureClick() {
    // There is nothing to export until a read has loaded a measurement.
    if (!model_ || !model_->Meas_loaded) return;
    // A choke is saved as two files, common mode first and then differential mode; any other kind
    // is saved as one file.
    const bool choke = model_->CompoType == K::CMC;
    SaveDialogMeas.FileName = "FormPassiveModel";
    SaveDialogMeas.Title =
        choke ? "Save common-mode Z(f) profile in .s1p/.txt file" : "Save Z(f) profile in .s1p/.txt file";
    std::string chosen;
    SaveMeasFile(false, chosen);
    if (!choke) return;
    SaveDialogMeas.Title = "Save diff-mode Z(f) profile in .s1p/.txt file";
    // The proposal is the first name plus "_dm". For example, "cmc.s1p" gives "cmc.s1p_dm". If the
    // first dialog was cancelled, chosen is empty and the proposal is just "_dm".
    SaveDialogMeas.FileName = chosen + "_dm";
    SaveMeasFile(true, chosen);
}
