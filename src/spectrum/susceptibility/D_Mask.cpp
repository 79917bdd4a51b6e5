/*
 * A window that loads a reference transient signal from a text file, builds a mask around it from
 * a skip time and time and voltage margins, and saves the mask to a file. Its state lives in ref_,
 * mask_, MaskRefLoaded and MaskCurveCount. A count of 0 means nothing is loaded, 1 the reference
 * alone, and 3 the reference with a built mask. The count decides what is drawn, whether a click
 * gives a read-out and whether saving is allowed. Painting and the click read-out both draw
 * through port_, an adapter on the paint box's canvas.
 */
#include "spectrum/susceptibility/D_Mask.h"

#include "platform/form_builder.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/text_words.h"

TFormMask::TFormMask() : Form(nullptr, "FormMask") {
    SetCaption("Mask Generation");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(984, 662);

    StatusBarMask = new plat::StatusBar(this, "StatusBarMask");
    StatusBarMask->SetAlign(plat::Align::Bottom);
    StatusBarMask->SetHeight(22);
    StatusBarMask->SetSimplePanel(true);
    auto* left = new plat::Panel(this, "PanelMask");
    left->SetWidth(230);
    left->SetAlign(plat::Align::Left);
    PaintBoxMask = new plat::PaintBox(this, "PaintBoxMask");
    PaintBoxMask->SetColor(plat::clWhite);
    PaintBoxMask->SetAlign(plat::Align::Client);
    PaintBoxMask->OnPaint = [this] { UpdateGraph(); };
    PaintBoxMask->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintBoxMaskMouseDown(x, y);
    };
    // Made after the paint box, whose canvas it wraps; the paint and click handlers both draw
    // through it.
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxMask->Canvas());

    plat::FormBuilder b(left);
    auto* refBox = b.Add<plat::GroupBox>("GroupBoxRef", "Reference Signal", {6, 6, 218, 60});
    b.On(refBox);
    std::tie(EditDataRef, sbDataRef) =
        b.AddBrowseRow("EditDataRef", {8, 24, 164, 24}, "sbDataRef", {178, 24, 32, 24}, [this] { sbDataRefClick(); });
    b.On(left);
    auto* params = b.Add<plat::GroupBox>("GroupBoxMaskParams", "Mask parameters", {6, 74, 218, 120});
    b.On(params);
    b.EditSize = {70, 24};
    EditSkip = b.AddLabelledEdit({}, "Skip (ns)", 8, "EditSkip", {136, 22}, "10");
    EditMargT = b.AddLabelledEdit({}, "Time margin (ns)", 8, "EditMargT", {136, 52}, "1");
    EditMargV = b.AddLabelledEdit({}, "Voltage margin (mV)", 8, "EditMargV", {136, 82}, "100");
    b.On(left);
    sbMask = b.AddSpeedButton("sbMask", "Build Mask", {6, 204, 106, 30}, [this] { sbMaskClick(); });
    sbMask->SetHint("Mask");
    SpeedButtonClear =
        b.AddSpeedButton("SpeedButtonClear", "Clear Mask", {118, 204, 106, 30}, [this] { SpeedButtonClearClick(); });
    SpeedButtonClear->SetHint("Clear Spectral Data");
    sbSaveMask = b.AddSpeedButton("sbSaveMask", "Save Mask", {6, 240, 106, 30}, [this] { sbSaveMaskClick(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {118, 240, 106, 30}, [this] { sbCloseClick(); });

    OpenDialogRef.Filter = ".txt|*.txt";
    SaveDialogMask.Filter = "Mask .txt|*.txt";
    OnResize = [this] { PaintBoxMask->Invalidate(); };
    // The window starts with nothing loaded and the default skip and margins.
    UpdateOptions();
}

void TFormMask::UpdateOptions() {
    // Drops the reference and mask and restores the default fields; the invalidate repaints the
    // empty graph.
    ref_.clear();
    mask_ = {};
    MaskRefLoaded = false;
    MaskCurveCount = 0;
    EditSkip->SetText("10");
    EditMargT->SetText("1");
    EditMargV->SetText("100");
    PaintBoxMask->Invalidate();
}

void TFormMask::UpdateGraph() {
    // The count applies only while a reference is loaded, so a leftover count draws no curves.
    DrawMaskGraph(*port_, PaintBoxMask->width(), PaintBoxMask->height(), ref_, mask_,
                  MaskRefLoaded ? MaskCurveCount : 0);
}

void TFormMask::sbDataRefClick() {
    if (!OpenDialogRef.Execute()) return;
    const std::string name = OpenDialogRef.FileName;
    EditDataRef->SetText(name);
    // A name chosen for a file that does not exist only updates the edit box; the loaded state
    // stays as it was.
    if (!FileExists(name)) return;
    // The state is cleared before reading, so a refused or unreadable file leaves nothing loaded
    // rather than the previous signal.
    MaskCurveCount = 0;
    mask_ = {};
    MaskRefLoaded = false;
    // A file that reads as a listing can still be refused by MaskReferenceRefusal; either refusal
    // clears ref_ below.
    const bool listing = ReadMaskReference(name, ref_);
    const std::string refusal = listing ? MaskReferenceRefusal(ref_) : std::string();
    MaskRefLoaded = listing && refusal.empty();
    if (MaskRefLoaded) {
        MaskCurveCount = 1;
        StatusBarMask->SetSimpleText(name + " read.");
    } else {
        ref_.clear();
        StatusBarMask->SetSimpleText(listing ? refusal + " No mask can be built around it."
                                             : "No transient simulation result file (.txt) found!");
    }
    PaintBoxMask->Repaint();
}

void TFormMask::sbMaskClick() {
    // A refused build leaves the mask built before on show and for "Save Mask",
    // as the status bar says.
    const auto refuse = [this](const std::string& why) {
        StatusBarMask->SetSimpleText(MaskCurveCount == 3 ? why + " The mask on show is the one built before."
                                                         : why);
    };
    if (!MaskRefLoaded || ref_.empty()) {
        refuse("No reference signal is loaded: choose its file with \"...\" first, then build the mask.");
        return;
    }
    // The margins widen the mask and the skip runs from the start: a negative
    // one is refused rather than taken as its opposite.
    FieldReader fields;
    // Converted to SI units: 100 mV gives 0.1 V and 1 ns gives 1e-9 s. All three fields are read
    // before Ok is checked.
    const double marginV = fields.NotNegative(EditMargV->Text(), "Voltage margin (mV)") * 0.001;
    const double marginT = fields.NotNegative(EditMargT->Text(), "Time margin (ns)") * 1e-9;
    const double skip = fields.NotNegative(EditSkip->Text(), "Skip (ns)") * 1e-9;
    if (!fields.Ok()) {
        refuse(fields.Error() + " No mask is built.");
        return;
    }
    MaskCurves built;
    // built is moved into mask_ only on success, so a refused build keeps the former mask.
    if (!BuildMask(ref_, skip, marginT, marginV, built)) {
        refuse("The skip of " + EditSkip->Text() + " ns reaches past the end of the reference signal (" +
               FormatEngValue(ref_.back().Time * 1e9, 3) + " ns): no mask is built.");
        return;
    }
    mask_ = std::move(built);
    // 3 marks the reference with its mask; drawing, clicks and saving all go by it.
    MaskCurveCount = 3;
    StatusBarMask->SetSimpleText("Mask built.");
    PaintBoxMask->Repaint();
}

void TFormMask::SpeedButtonClearClick() {
    // Clearing only hides the mask: mask_ keeps its data, but saving needs a count of 3, so the
    // mask must be built again before it can be saved.
    if (MaskRefLoaded) MaskCurveCount = 1;
    PaintBoxMask->Repaint();
}

void TFormMask::sbSaveMaskClick() {
    if (MaskCurveCount != 3) {
        StatusBarMask->SetSimpleText("No mask to save: build it with \"Build Mask\" first.");
        return;
    }
    if (!SaveDialogMask.Execute()) return;
    const std::string name = SaveDialogMask.FileName;
    // An existing file is overwritten only after the user confirms with OK.
    if (FileExists(name) && plat::MessageBox("This file already exist. Will you overwrite it?", "Warning",
                                             MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The text is built from the reference file's name as it stands in the edit box, the reference
    // signal and the mask.
    WriteTextFileAtomic(name, MaskFileText(EditDataRef->Text(), ref_, mask_));
    // The status bar tells of the save in place of an earlier refusal.
    StatusBarMask->SetSimpleText("Mask saved in " + Quoted(name) + ".");
}

void TFormMask::sbCloseClick() {
    ref_.clear();
    // Gives the reference's memory back, not only its contents.
    ref_.shrink_to_fit();
    mask_ = {};
    MaskRefLoaded = false;
    MaskCurveCount = 0;
    Close();
}

void TFormMask::PaintBoxMaskMouseDown(int x, int y) {
    // No read-out while no curve is drawn.
    if (!MaskRefLoaded || MaskCurveCount == 0) return;
    const int w = PaintBoxMask->width(), h = PaintBoxMask->height();
    // The scale comes from the reference, the mask and the curve count; an invalid scale makes the
    // click do nothing.
    const MaskScale s = NiceMaskScale(ref_, mask_, MaskCurveCount);
    if (!s.Valid()) return;
    DrawMaskClick(*port_, w, h, s, x, y);
    PaintBoxMask->update();
}
