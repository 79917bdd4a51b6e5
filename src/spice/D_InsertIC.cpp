#include "spice/D_InsertIC.h"

#include "spice/tools/ic_file.h"
#include "util/file_io.h"

TFormInsertIC::TFormInsertIC() : Form(nullptr, "FormInsertIC") {
    SetCaption("Save / Insert Schematic Initial Conditions (.IC)");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(460, 230);

    PanelSaveIC = new plat::GroupBox(this, "PanelSaveIC", "Save Schematic Initial Conditions");
    PanelSaveIC->SetBounds(8, 8, 444, 90);
    (new plat::Label(PanelSaveIC, {}, "Transient simulation file (.txt)"))->move(10, 22);
    EditSaveIC = new plat::Edit(PanelSaveIC, "EditSaveIC");
    EditSaveIC->SetBounds(10, 42, 300, 24);
    sbSaveIC = new plat::SpeedButton(PanelSaveIC, "sbSaveIC", "...");
    sbSaveIC->SetBounds(314, 42, 30, 24);
    ButtonSaveIC = new plat::Button(PanelSaveIC, "ButtonSaveIC", "Save");
    ButtonSaveIC->SetBounds(354, 40, 80, 28);

    PanelInsertIC = new plat::GroupBox(this, "PanelInsertIC", "Insert Schematic Initial Conditions");
    PanelInsertIC->SetBounds(8, 106, 444, 76);
    EditInsertIC = new plat::Edit(PanelInsertIC, "EditInsertIC");
    EditInsertIC->SetBounds(10, 30, 300, 24);
    sbInsertIC = new plat::SpeedButton(PanelInsertIC, "sbInsertIC", "...");
    sbInsertIC->SetBounds(314, 30, 30, 24);
    sbInsertIC->OnClick = [this] { sbInsertICClick(); };
    ButtonInsertIC = new plat::Button(PanelInsertIC, "ButtonInsertIC", "Insert");
    ButtonInsertIC->SetBounds(354, 28, 80, 28);
    ButtonInsertIC->OnClick = [this] { ButtonInsertICClick(); };

    sbClose = new plat::SpeedButton(this, "sbClose", "Close");
    sbClose->SetBounds(372, 192, 80, 30);
    sbClose->OnClick = [this] { Close(); };

    OpenDialogIC.Filter = "Schematic initial condition file *.ic|*.ic";
}

void TFormInsertIC::UpdateOptions() {
    ICFileValid = false;
    EditInsertIC->SetText("");
}

void TFormInsertIC::sbInsertICClick() {
    if (!OpenDialogIC.Execute() || !FileExists(OpenDialogIC.FileName)) return;
    EditInsertIC->SetText(OpenDialogIC.FileName);
    ICFileValid = false;  // stays false when the check throws
    std::string field = OpenDialogIC.FileName;
    ICFileValid = ValidateICFile(OpenDialogIC.FileName, field);
    EditInsertIC->SetText(field);
}

void TFormInsertIC::ButtonInsertICClick() {
    if (!ICFileValid) return;
    InsertICReference(EditInsertIC->Text());
    Close();
}
