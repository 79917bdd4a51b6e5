/*
 * Builds the dialog that reads a SPICE library into Library and turns one of its sub-circuits into
 * a symbol file. The browse button, the Read button and UpdateOptions all read through
 * ReadWhenPresent into ReadLibFileAndExtractSubckt, which fills the text view, the sub-circuit
 * list and the pad count. Insert and Save both call Chosen for the sub-circuit number (from 1) and
 * the pad count, then WriteSymbol with the pressed design button. Insert writes to a temporary
 * file and hands it to the main window's place-symbol mode.
 */
#include "mainwindow/D_CreateSub_FromLib.h"

#include "mainwindow/Frame.h"
#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "mainwindow/canvas_state.h"
#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/text_words.h"
#include "util/ui_port.h"

#include <cstdlib>

namespace {

// A reading of the pad count as a decimal integer; ConversionError otherwise.
int DecimalInteger(const std::string& text) {
    const std::string t = TrimBlanks(text);
    char* end = nullptr;
    // Blanks are trimmed, then strtol must consume the whole text: " 12 " gives 12, while "12a",
    // an empty text or 2000000 throw ConversionError.
    const long v = std::strtol(t.c_str(), &end, 10);
    if (t.empty() || *end != '\0' || v > 1000000 || v < -1000000) throw ConversionError(text);
    return static_cast<int>(v);
}

std::string JoinReports(const std::vector<std::string>& reports) {
    std::string text;
    // Each report ends with a newline, so one warning box lists them line by line.
    for (const std::string& r : reports) text += r + "\n";
    return text;
}

}  // namespace

TFormCreateSubFromLib::TFormCreateSubFromLib() : Form(nullptr, "FormCreateSubFromLib") {
    SetCaption("Generate subcircuit from Library file");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(640, 480);

    (new plat::Label(this, "LabelLibFile", "Library file"))->SetBounds(8, 12, 80, 20);
    EditLibFile = new plat::Edit(this, "EditLibFile");
    EditLibFile->SetBounds(90, 8, 420, 24);
    sbOpenLibFile = new plat::SpeedButton(this, "sbOpenLibFile", "...");
    sbOpenLibFile->SetBounds(516, 8, 30, 24);
    sbOpenLibFile->OnClick = [this] { sbOpenLibFileClick(); };
    sbReadLibFile = new plat::SpeedButton(this, "sbReadLibFile", "Read");
    sbReadLibFile->SetBounds(552, 8, 80, 24);
    sbReadLibFile->OnClick = [this] { sbReadLibFileClick(); };
    LabelNbSubckt = new plat::Label(this, "LabelNbSubckt", "");
    LabelNbSubckt->SetBounds(8, 38, 400, 20);
    RichEditLib = new plat::RichEdit(this, "RichEditLib");
    RichEditLib->SetBounds(8, 60, 400, 412);
    RichEditLib->SetReadOnly(true);
    RichEditLib->SetWordWrap(false);
    RichEditLib->SetScrollBars(plat::ScrollStyle::Both);

    (new plat::Label(this, "LabelSelSub", "Select Subcircuit"))->SetBounds(416, 64, 200, 20);
    ComboBoxSelSub = new plat::ComboBox(this, "ComboBoxSelSub", plat::ComboStyle::DropDownList);
    ComboBoxSelSub->SetBounds(416, 86, 216, 24);
    ComboBoxSelSub->OnChange = [this] { ComboBoxSelSubChange(); };
    (new plat::Label(this, "LabelNbPad", "Number of I/O pads"))->SetBounds(416, 120, 140, 20);
    EditNbPad = new plat::Edit(this, "EditNbPad", "0");
    EditNbPad->SetBounds(560, 116, 72, 24);

    (new plat::Label(this, "LabelDesign", "Symbol design"))->SetBounds(416, 156, 200, 20);
    plat::FormBuilder build(this);
    sbLeftRight = build.AddSpeedButton("sbLeftRight", "L/R", {416, 178, 64, 28});
    sbTopBottom = build.AddSpeedButton("sbTopBottom", "T/B", {488, 178, 64, 28});
    sbFourSides = build.AddSpeedButton("sbFourSides", "4", {560, 178, 64, 28});
    const std::pair<plat::SpeedButton*, const char*> hints[] = {{sbLeftRight, "Pads on left/right sides"},
                                                                {sbTopBottom, "Pads on top/bottom sides"},
                                                                {sbFourSides, "Pads on four sides"}};
    for (const auto& [button, hint] : hints) {
        // The three design buttons share group index 1; Design reads which one is down, and
        // left/right starts down.
        button->SetGroupIndex(1);
        button->SetHint(hint);
    }
    sbLeftRight->SetDown(true);

    sbInsertSub = new plat::Button(this, "sbInsertSub", "Insert");
    sbInsertSub->SetBounds(416, 360, 216, 30);
    sbInsertSub->OnClick = [this] { sbInsertSubClick(); };
    sbSaveSymFile = new plat::Button(this, "sbSaveSymFile", "Save .sym file");
    sbSaveSymFile->SetBounds(416, 400, 216, 30);
    sbSaveSymFile->OnClick = [this] { sbSaveSymFileClick(); };
    sbClose = new plat::Button(this, "sbClose", "Close");
    sbClose->SetBounds(416, 440, 216, 30);
    sbClose->Cancel = true;
    // sbCloseClick does nothing; closing rests on the button's ModalResult and Cancel settings.
    sbClose->ModalResult = plat::mrOk;
    sbClose->OnClick = [this] { sbCloseClick(); };

    OpenDialogLibFile.Filter = ".lib|*.lib|.mod|*.mod|.ckt|*.ckt|.sub|*.sub|.txt|*.txt";
    SaveDialogSym.Filter = "Symbol file (.sym)|*.sym";
}

PadDesign TFormCreateSubFromLib::Design() const {
    // Top/bottom is checked before four sides; with neither down the design is left/right.
    if (sbTopBottom->Down()) return PadDesign::TopBottom;
    if (sbFourSides->Down()) return PadDesign::FourSides;
    return PadDesign::LeftRight;
}

void TFormCreateSubFromLib::ReadWhenPresent(const std::string& fileName) {
    // An empty or missing file name is ignored without a message, and the current view stays as it
    // is.
    if (!fileName.empty() && FileExists(fileName)) ReadLibFileAndExtractSubckt(fileName);
}

void TFormCreateSubFromLib::UpdateOptions() {
    RichEditLib->Lines().Clear();
    ComboBoxSelSub->Items().Clear();
    EditNbPad->SetText("0");
    // Everything, Library included, is cleared before rereading, and an empty path is filled with
    // FindLibReference.
    Library = SpiceLibrary{};
    LabelNbSubckt->SetCaption("");
    if (EditLibFile->Text().empty()) EditLibFile->SetText(FindLibReference());
    ReadWhenPresent(EditLibFile->Text());
}

void TFormCreateSubFromLib::sbOpenLibFileClick() {
    if (!OpenDialogLibFile.Execute()) return;
    EditLibFile->SetText(OpenDialogLibFile.FileName);
    ReadWhenPresent(OpenDialogLibFile.FileName);
}

void TFormCreateSubFromLib::sbReadLibFileClick() { ReadWhenPresent(EditLibFile->Text()); }

void TFormCreateSubFromLib::ReadLibFileAndExtractSubckt(const std::string& fileName) {
    RichEditLib->Lines().Clear();
    ComboBoxSelSub->Items().Clear();
    EditNbPad->SetText("0");
    LabelNbSubckt->SetCaption("");
    Library = ::ReadLibFileAndExtractSubckt(fileName);
    plat::StringList& view = RichEditLib->Lines();
    for (const std::string& l : Library.View) view.Add(l);
    for (const SubModelFound& s : Library.Subcircuits) ComboBoxSelSub->Items().Add(s.Name);
    const int count = static_cast<int>(Library.Subcircuits.size());
    // The combo counts from 0 and sub-circuits from 1, so item 0 matches the 1 passed to
    // ReturnNbIOPadSubCircuit below.
    ComboBoxSelSub->SetItemIndex(count > 0 ? 0 : -1);
    EditNbPad->SetText(std::to_string(ReturnNbIOPadSubCircuit(Library, 1)));
    LabelNbSubckt->SetCaption("Number of loaded subcircuits: " + std::to_string(count));
    if (!Library.Reports.empty()) WarningBox(JoinReports(Library.Reports));
}

void TFormCreateSubFromLib::ComboBoxSelSubChange() {
    // ItemIndex + 1 turns the combo position into the sub-circuit number: the third item reads
    // sub-circuit 3.
    EditNbPad->SetText(std::to_string(ReturnNbIOPadSubCircuit(Library, ComboBoxSelSub->ItemIndex() + 1)));
}

bool TFormCreateSubFromLib::Chosen(int& indSub, int& pads) const {
    if (Library.Subcircuits.empty()) return false;
    // Pad text that is not a whole number throws from DecimalInteger, and the exception reaches
    // the caller.
    pads = DecimalInteger(EditNbPad->Text());
    indSub = ComboBoxSelSub->ItemIndex() + 1;
    // A pad count of 0 or less, or no selection (ItemIndex -1 gives 0), means nothing is written.
    return pads > 0 && indSub >= 1;
}

void TFormCreateSubFromLib::WriteSymbol(int indSub, int pads, const std::string& file) {
    std::vector<std::string> reports;
    // Design is read when writing, so the button pressed now counts, not the one pressed when the
    // library was read.
    WriteSubInSymFile(Library, indSub, pads, Design(), file, reports);
    if (!reports.empty()) WarningBox(JoinReports(reports));
}

void TFormCreateSubFromLib::sbInsertSubClick() {
    int indSub = 0, pads = 0;
    if (!Chosen(indSub, pads)) return;
    // The symbol goes to a temporary file that is placed at once; no file name is asked for.
    const std::string file = TemporarySymbolFileName();
    WriteSymbol(indSub, pads, file);
    InsertSymOnSchema(file);
}

void TFormCreateSubFromLib::sbSaveSymFileClick() {
    int indSub = 0, pads = 0;
    if (!Chosen(indSub, pads) || !SaveDialogSym.Execute()) return;
    const std::string& name = SaveDialogSym.FileName;
    // An existing name is overwritten as typed once the user confirms. A new name gets its
    // extension replaced by .sym, so "a.txt" is written as "a.sym".
    if (FileExists(name)) {
        if (Ui().MessageBox("This file already exist. Will you overwrite it?", "Warning",
                            MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            WriteSymbol(indSub, pads, name);
    } else {
        WriteSymbol(indSub, pads, StripExtension(name) + ".sym");
    }
}

void TFormCreateSubFromLib::InsertSymOnSchema(const std::string& symFileName) {
    ResetToSelectMode();
    ShowStatus("Insert symbol...");
    // The main frame is looked up by name; if it is missing the symbol is still placed, and only
    // the dialog title and menu updates are skipped.
    auto* frame = plat::Registry().Get<Tmdiframe>("mdiframe");
    if (frame) frame->OpenDialog2.Title = "Insert user symbol";
    FrameState& f = FrameGlobals();
    f.CurrentSymbolFile = ShortText(symFileName);
    // ReadSymbolBox gets the shortened name first; placing mode starts only after it, with the
    // shape marked erased and no drag offset.
    ReadSymbolBox(f.CurrentSymbolFile);
    Sch().EditMode = emPlaceSymbol;
    f.ShapeErased = true;
    f.DragOffset = {0, 0};
    // The file becomes the last symbol, shown as the caption of the main frame's last-symbol menu
    // item.
    f.LastSymbolFile = f.CurrentSymbolFile;
    if (frame) {
        frame->mnuBar->SetVisible(true);
        frame->mnuLastSymbol->SetVisible(true);
        frame->mnuLastSymbol->SetCaption(f.LastSymbolFile);
    }
}

void TFormCreateSubFromLib::sbCloseClick() {}
