/*
 * Runs the "Generate Spice Sub-Circuit" dialog. UpdateOptions fills the name, the save path, the
 * sub-circuit text and the pin grid, and records the number of pin rows shown in IOPinCount.
 * BuildSymbol reads those grid rows back: mode 0 draws a preview and lists the sub-circuit lines,
 * mode 1 writes the symbol file. The width and Refresh buttons change the shared symbol state and
 * redraw. RunGenerateSubcircuit drives the sequence: extract the circuit, refresh the window, show
 * it modally, then reveal the last-symbol menu entries when a file was recorded.
 */
#include "mainwindow/D_SchemaToSym.h"

#include "platform/window_registry.h"
#include "mainwindow/canvas_state.h"
#include "platform/bitmap.h"
#include "platform/canvas_port_adapter.h"
#include "platform/form_builder.h"
#include "schematic/extraction.h"
#include "schematic/messages.h"
#include "schematic/selection_edit.h"
#include "schematic/spice_names.h"
#include "schematic/tables.h"
#include "spice/netlist/subcircuit_body.h"
#include "util/file_io.h"
#include "util/path_names.h"
#include "util/text_words.h"
#include "util/ui_port.h"

#include <tuple>

namespace {
// The grid's row count including its header row, so at most 199 pins are shown.
constexpr int GridRowCount = 200;
}

TFormSchToSym::TFormSchToSym() : Form(nullptr, "FormSchToSym") {
    SetCaption("Generate Spice Sub-Circuit");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::ScreenCenter);
    SetClientSize(720, 470);
    // The shared symbol tools get the function that writes the sub-circuit body file.
    SymbolTools().WriteSubcircuitBody = WriteSubcircuitBodyFile;

    plat::FormBuilder b(this);
    PageControl1 = b.Add<plat::PageControl>("PageControl1", {8, 8, 420, 412});
    TabIOs = new plat::TabSheet(PageControl1, "TabIOs", "I/Os");
    TabSpice = new plat::TabSheet(PageControl1, "TabSpice", "Spice");
    b.On(TabIOs);
    StringGrid1 = b.Add<plat::StringGrid>("StringGrid1", {4, 4, 404, 300});
    StringGrid1->SetColCount(3);
    StringGrid1->SetRowCount(GridRowCount);
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetOptions(plat::goEditing);
    RadioOrder = b.Add<plat::RadioGroup>("RadioOrder", "Sort by", {4, 310, 404, 64});
    RadioOrder->Items().Add("Increasing order");
    RadioOrder->Items().Add("Decreasing order");
    // The second choice, decreasing order, is the sort in force at first.
    RadioOrder->SetItemIndex(1);
    RadioOrder->OnClick = [this] { RadioOrderClick(); };
    richEdit = b.On(TabSpice).AddAligned<plat::RichEdit>("richEdit", plat::Align::Client);
    richEdit->SetReadOnly(true);
    richEdit->SetWordWrap(false);
    richEdit->SetScrollBars(plat::ScrollStyle::Both);

    b.On(this);
    GroupPreview = b.Add<plat::GroupBox>("GroupPreview", "Symbol preview", {436, 8, 276, 270});
    b.On(GroupPreview);
    imagePreview = b.Add<plat::Image>("imagePreview", {8, 20, 220, 220});
    sbRefresh = b.AddSpeedButton("sbRefresh", "Refresh", {232, 20, 40, 24}, [this] { sbRefreshClick(); });
    sbFat = b.AddSpeedButton("sbFat", "<->", {232, 50, 40, 24}, [this] { sbFatClick(); });
    sbThin = b.AddSpeedButton("sbThin", ">-<", {232, 80, 40, 24}, [this] { sbThinClick(); });

    b.On(this);
    GroupProps = b.Add<plat::GroupBox>("GroupProps", "Symbol Properties", {436, 284, 276, 136});
    b.On(GroupProps);
    b.AddLabel("LabelName", "Name :", {8, 28, 70, 20});
    EditName = b.AddEdit("EditName", {80, 24, 186, 24});
    b.AddLabel("LabelSave", "Save as :", {8, 64, 70, 20});
    std::tie(EditSave, sbEdit) = b.AddBrowseRow("EditSave", {80, 60, 150, 24}, "sbEdit", {236, 60, 30, 24},
                                                [this] { sbEditClick(); });

    b.On(this);
    btnOk = b.AddButton("btnOk", "OK", {540, 430, 80, 30}, [this] { OKBtnClick(); });
    btnOk->SetDefault(true);
    btnCancel = b.AddButton("btnCancel", "Cancel", {630, 430, 80, 30}, [this] { CancelBtnClick(); });
    // Cancel closes the modal window with mrCancel by itself; its click handler does nothing.
    btnCancel->Cancel = true;
    btnCancel->ModalResult = plat::mrCancel;

    SaveSymbol.Title = "Save Symbol as";
    SaveSymbol.Filter = "Symbol File (*.sym)|*.sym|All files (*.*)|*.*";
    SaveSymbol.DefaultExt = "*.sym";
    SaveSymbol.FileName = "default";
    OnActivate = [this] { FormActivate(); };
}

// The sub-circuit text is rebuilt before the grid is filled. The pins are sorted in the order the
// radio group shows before any row is written.
void TFormSchToSym::UpdateOptions() {
    PageControl1->SetActivePage(TabIOs);
    const std::string name = Sch().CircuitName;
    EditName->SetText(name);
    SaveSymbol.InitialDir = CurrentDir();
    // Example: the name "amp" in the current folder gives amp.sym in that folder.
    EditSave->SetText(ReplaceExtension(JoinPath(CurrentDir(), name), ".sym"));
    BuildSubcircuitText();
    StringGrid1->ClearCells();
    StringGrid1->SetCells(0, 0, "Pin Name");
    StringGrid1->SetCells(1, 0, "Position");
    StringGrid1->SetCells(2, 0, "Side");
    std::vector<IoPinRow> rows = FillIoPinRows();
    SortPinRows(rows, RadioOrder->ItemIndex());
    // Pins beyond the 199 data rows are dropped. IOPinCount counts only the rows shown, so
    // GridRows and the built symbol use exactly those rows.
    const int shown = std::min<int>(static_cast<int>(rows.size()), GridRowCount - 1);
    for (int r = 1; r <= shown; ++r) {
        const IoPinRow& row = rows[static_cast<size_t>(r - 1)];
        StringGrid1->SetCells(0, r, row.Name);
        StringGrid1->SetCells(1, r, row.Position);
        StringGrid1->SetCells(2, r, row.Side);
    }
    SymbolTools().IOPinCount = shown;
}

// Reads the cells back as the user edited them. Rows past IOPinCount are ignored even if something
// was typed there.
std::vector<IoPinRow> TFormSchToSym::GridRows() const {
    std::vector<IoPinRow> rows;
    for (int r = 1; r <= SymbolTools().IOPinCount; ++r)
        rows.push_back({StringGrid1->Cells(0, r), StringGrid1->Cells(1, r), StringGrid1->Cells(2, r)});
    return rows;
}

// Both modes lay the symbol out from the same grid rows and minimum width. Mode 1 turns the typed
// name into a Spice name and stores it as the circuit name, but passes the typed text to the file
// writer. It returns whether the write succeeded. Any other mode draws the preview, copies
// SubcircuitLineCount lines into the Spice tab, and returns true.
bool TFormSchToSym::BuildSymbol(int mode) {
    const SymbolLayout layout = BuildSymbolLayout(GridRows(), SymbolTools().SymbolMinWidth);
    if (mode == 1) {
        std::string spiceName = EditName->Text();
        MakeSpiceName(spiceName);
        Sch().CircuitName = spiceName;
        return WriteSubcircuitSymbolFile(EditSave->Text(), layout, EditName->Text());
    }
    // The preview bitmap is at least 40 by 40 pixels, even when the image has not been laid out
    // yet.
    const int w = std::max(imagePreview->width(), 40), h = std::max(imagePreview->height(), 40);
    plat::Bitmap picture(w, h);
    plat::CanvasPortAdapter port(picture.Canvas());
    DrawSymbolPreview(port, layout, w, h);
    imagePreview->SetPicture(picture.Image());
    const SymbolToolState& t = SymbolTools();
    plat::StringList& lines = richEdit->Lines();
    lines.Clear();
    for (int i = 0; i < t.SubcircuitLineCount; ++i) lines.Add(t.SubcircuitLines[static_cast<size_t>(i)]);
    return true;
}

// Every activation redraws the preview and the Spice text.
void TFormSchToSym::FormActivate() { BuildSymbol(0); }

// Re-sorting rebuilds the whole grid from the extracted pins, which discards any edits made in its
// cells.
void TFormSchToSym::RadioOrderClick() {
    UpdateOptions();
    BuildSymbol(0);
}

void TFormSchToSym::sbRefreshClick() {
    std::string name = EditName->Text();
    MakeSpiceName(name);
    Sch().CircuitName = name;
    BuildSubcircuitText();
    BuildSymbol(0);
}

void TFormSchToSym::sbFatClick() {
    // Each click widens the body by 5. Thinning stops at a width of 20.
    SymbolTools().SymbolMinWidth += 5;
    BuildSymbol(0);
}

void TFormSchToSym::sbThinClick() {
    SymbolToolState& t = SymbolTools();
    t.SymbolMinWidth = std::max(20, t.SymbolMinWidth - 5);
    BuildSymbol(0);
}

// The file dialog opens in the user symbol folder. The folder of the chosen file then replaces it.
void TFormSchToSym::sbEditClick() {
    SaveSymbol.InitialDir = Sch().UserSymbolDir;
    SaveSymbol.FileName = EditName->Text();
    if (!SaveSymbol.Execute()) return;
    Sch().UserSymbolDir = ShortText(ExtractDirPart(SaveSymbol.FileName));
    EditSave->SetText(SaveSymbol.FileName);
}

// The sub-circuit text is rebuilt with the typed name before writing, so the file matches the name
// field. LastSymbolFile is set only after a successful write, and RunGenerateSubcircuit compares
// it afterwards.
bool TFormSchToSym::OKBtnClick() {
    const std::string file = EditSave->Text();
    ShowStatus("Save symbol \"" + file + "\"");
    // An existing file is replaced only when the user agrees.
    if (FileExists(file) &&
        Ui().MessageBox("This file already exist. Will you overwrite it?", "Warning", MB_OKCANCEL | MB_ICONQUESTION) !=
            IDOK)
        return false;
    Sch().CircuitName = ShortText(EditName->Text());
    BuildSubcircuitText();
    if (!BuildSymbol(1)) return false;  // reported; the window stays open
    FrameGlobals().LastSymbolFile = ReplaceExtension(file, ".sym");
    SetModalResult(plat::mrOk);
    return true;
}

void TFormSchToSym::CancelBtnClick() {}

void RunGenerateSubcircuit(plat::MenuItem* bar, plat::MenuItem* lastSymbol) {
    auto* w = plat::Registry().Get<TFormSchToSym>("FormSchToSym");
    if (!w) return;
    ExtractCircuit();
    // The value held before the dialog is kept for comparison. The menu entries appear when the
    // recorded file changed, or, if unchanged, when it still names an existing file. An empty
    // value never shows them. Either menu item may be null.
    const std::string before = FrameGlobals().LastSymbolFile;
    w->UpdateOptions();
    w->ShowModal();
    const std::string& last = FrameGlobals().LastSymbolFile;
    if (!last.empty() && (last != before || FileExists(last))) {
        if (bar) bar->SetVisible(true);
        if (lastSymbol) {
            lastSymbol->SetVisible(true);
            lastSymbol->SetCaption(last);
        }
    }
    Ui().ProcessMessages();
    // Pending events are processed before the selection is cleared.
    UnselectAll();
}
