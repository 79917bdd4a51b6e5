/*
 * Builds the initial-condition dialog in code and wires its insert half. The browse button picks
 * an .ic file, checks it and keeps the verdict in ICFileValid; the Insert button acts only on that
 * verdict and then closes. UpdateOptions clears both the verdict and the field, so a check from an
 * earlier opening does not carry into a later one.
 */
#include "spice/D_InsertIC.h"

#include "platform/form_builder.h"
#include "spice/tools/ic_file.h"
#include "util/file_io.h"

#include <tuple>

TFormInsertIC::TFormInsertIC() : Form(nullptr, "FormInsertIC") {
    SetCaption("Save / Insert Schematic Initial Conditions (.IC)");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(460, 230);

    PanelSaveIC = new plat::GroupBox(this, "PanelSaveIC", "Save Schematic Initial Conditions");
    PanelSaveIC->SetBounds(8, 8, 444, 90);
    plat::FormBuilder build(PanelSaveIC);
    build.AddLabel({}, "Transient simulation file (.txt)", {10, 22});
    std::tie(EditSaveIC, sbSaveIC) =
        build.AddBrowseRow("EditSaveIC", {10, 42, 300, 24}, "sbSaveIC", {314, 42, 30, 24}, {});
    ButtonSaveIC = build.AddButton("ButtonSaveIC", "Save", {354, 40, 80, 28});

    PanelInsertIC = new plat::GroupBox(this, "PanelInsertIC", "Insert Schematic Initial Conditions");
    PanelInsertIC->SetBounds(8, 106, 444, 76);
    build.On(PanelInsertIC);
    std::tie(EditInsertIC, sbInsertIC) = build.AddBrowseRow("EditInsertIC", {10, 30, 300, 24}, "sbInsertIC",
                                                            {314, 30, 30, 24}, [this] { sbInsertICClick(); });
    ButtonInsertIC = build.AddButton("ButtonInsertIC", "Insert", {354, 28, 80, 28}, [this] { ButtonInsertICClick(); });

    sbClose = build.On(this).AddSpeedButton("sbClose", "Close", {372, 192, 80, 30}, [this] { Close(); });

    // Only the insert row's browse button uses this dialog, so only .ic files are offered to the
    // check.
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
    // The check gets a copy of the path as its second argument, and the field afterwards shows
    // whatever text the check leaves in that copy.
    std::string field = OpenDialogIC.FileName;
    ICFileValid = ValidateICFile(OpenDialogIC.FileName, field);
    EditInsertIC->SetText(field);
}

void TFormInsertIC::ButtonInsertICClick() {
    // Without a passed check nothing is inserted and the window stays open.
    if (!ICFileValid) return;
    // The reference is built from the text the field holds now, which is the check's output from
    // the last pick.
    InsertICReference(EditInsertIC->Text());
    Close();
}
