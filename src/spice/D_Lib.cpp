/*
 * Builds the library-choice dialog and ties its path field, status line and preview together.
 * UpdateOptions clears the status, runs FindLibTextInSchematic, then shows and previews
 * Spice().LibFileName. The browse button previews a picked file. OK previews whatever the field
 * holds, asks LibraryRefusal for a reason, and only when that reason is empty inserts the
 * reference and closes with mrOk. Each preview load passes LibFileFound to the loader, which can
 * change it.
 */
#include "spice/D_Lib.h"

#include "platform/form_builder.h"
#include "spice/tools/library_reference.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"

#include <tuple>

TFormLib::TFormLib() : Form(nullptr, "FormLib") {
    SetCaption("Component Library Selection");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(560, 440);

    GroupPath = new plat::GroupBox(this, "GroupPath", "Library path");
    GroupPath->SetHeight(124);
    GroupPath->SetAlign(plat::Align::Top);
    plat::FormBuilder build(GroupPath);
    std::tie(EditNameLib, sbNameLib) = build.AddBrowseRow("EditNameLib", {10, 24, 494, 24}, "sbNameLib",
                                                          {510, 24, 36, 24}, [this] { sbNameLibClick(); });
    OKBtn = new plat::Button(GroupPath, "OKBtn", "OK");
    OKBtn->SetBounds(370, 56, 84, 28);
    OKBtn->SetDefault(true);
    // OK closes the window only once the library is inserted.
    OKBtn->OnClick = [this] { OKBtnClick(); };
    CancelBtn = new plat::Button(GroupPath, "CancelBtn", "Cancel");
    CancelBtn->SetBounds(462, 56, 84, 28);
    CancelBtn->Cancel = true;
    // The modal result alone closes the window; the handler below only resets the found flag and
    // empties the preview.
    CancelBtn->ModalResult = plat::mrCancel;
    CancelBtn->OnClick = [this] { CancelBtnClick(); };

    // The status line is two rows high with wrapping, so a long refusal reason stays readable.
    LabelLibStatus = build.AddLabel("LabelLibStatus", "", {10, 88, 536, 32});
    LabelLibStatus->SetAutoSize(false);
    LabelLibStatus->SetWordWrap(true);

    GroupContent = new plat::GroupBox(this, "GroupContent", "Library content");
    GroupContent->SetAlign(plat::Align::Client);
    RichEditLib = new plat::RichEdit(GroupContent, "RichEditLib");
    RichEditLib->SetAlign(plat::Align::Client);
    RichEditLib->SetReadOnly(true);
    RichEditLib->SetScrollBars(plat::ScrollStyle::Both);
    RichEditLib->SetWordWrap(false);

    OpenDialogLib.Filter =
        "Library File (.lib)|*.lib|MOS library file (.mos)|*.mos|Diode library file (.dio)|*.dio|BJT library file "
        "(.bjt)|*.bjt|Model fil (.mod)|*.mod";
}

void TFormLib::LoadLibPreview(const std::string& fileName) {
    // The free function of the same name fills the preview lines and receives LibFileFound as its
    // second argument.
    RichEditLib->Lines().Assign(::LoadLibPreview(fileName, LibFileFound));
}

void TFormLib::UpdateOptions() {
    LibFileFound = false;
    LabelLibStatus->SetCaption("");
    // This runs before the field is filled, so the field and preview show Spice().LibFileName as
    // that call leaves it.
    FindLibTextInSchematic();
    EditNameLib->SetText(Spice().LibFileName);
    LoadLibPreview(Spice().LibFileName);
}

void TFormLib::sbNameLibClick() {
    if (!OpenDialogLib.Execute() || !FileExists(OpenDialogLib.FileName)) return;
    EditNameLib->SetText(OpenDialogLib.FileName);
    LabelLibStatus->SetCaption("");
    // The status and the old preview are cleared before the picked file is loaded.
    RichEditLib->Lines().Clear();
    LoadLibPreview(OpenDialogLib.FileName);
}

void TFormLib::OKBtnClick() {
    // The path as it stands in the field, typed or picked: previewed, then
    // inserted, or the reason shown and the window left open.
    const std::string typed = EditNameLib->Text();
    RichEditLib->Lines().Clear();
    LoadLibPreview(typed);
    const std::string refusal = LibraryRefusal(typed);
    // The caption is set even when the reason is empty, which erases a reason left by an earlier
    // OK.
    LabelLibStatus->SetCaption(refusal);
    if (!refusal.empty()) return;
    InsertLibReference(typed);
    // Only this line closes the window; a refusal returns before it and the dialog stays up with
    // the reason shown.
    SetModalResult(plat::mrOk);
}

void TFormLib::CancelBtnClick() {
    LibFileFound = false;
    RichEditLib->Lines().Clear();
}
