/*
 * Computes the resonant frequencies of a rectangular cavity, either in two dimensions from width,
 * length and permittivity, or in three with a height and a chosen index p. It also fills a table
 * over the indices n and m and saves it as text. UpdateOptions loads the edits from the values
 * stored by Patch() and must run before the window is shown. Generate reads and checks the entries
 * through ReadPatchEntries; when they are accepted it stores them back into Patch(), fills the
 * table from ResonanceTable and sets Generated. A save is possible only once Generated is true and
 * the entries still read.
 */
#include "interconnect/cavity/D_Patch.h"

#include "interconnect/cavity/cavity_resonance.h"
#include "platform/form_builder.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/ui_port.h"

#include <algorithm>

namespace {

// Row 0 and column 0 hold the index headers 0 to 8. Table values go into cells 1 to 9, so orders
// above 9 are cut at the grid edge.
constexpr int GridSize = 10;  // one header row and column, nine values each way

}  // namespace

TFormPatch::TFormPatch() : Form(nullptr, "FormPatch") {
    SetCaption("Cavity resonant frequency");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(720, 470);

    plat::FormBuilder b(this);
    auto* geometry = b.Add<plat::GroupBox>("GroupGeometry", "Rectangular cavity geometry", {8, 8, 300, 300});
    b.On(geometry);
    RadioCavityConfig = b.Add<plat::RadioGroup>("RadioCavityConfig", "Configuration", {10, 22, 280, 48});
    RadioCavityConfig->Items().Add("2 dimensions");
    RadioCavityConfig->Items().Add("3 dimensions");
    RadioCavityConfig->SetColumns(2);
    RadioCavityConfig->SetItemIndex(0);
    RadioCavityConfig->OnClick = [this] { RadioCavityConfigClick(); };
    b.AddLabel("LabelWidth", "Width (mm) : ", {10, 82, 120, 18});
    EditWidth = b.AddEdit("EditWidth", {140, 78, 80, 24});
    b.AddLabel("LabelLength", "Length (mm):", {10, 112, 120, 18});
    EditLength = b.AddEdit("EditLength", {140, 108, 80, 24});
    b.AddLabel("LabelHeight", "Height (mm):", {10, 142, 120, 18});
    EditHeight = b.AddEdit("EditHeight", {140, 138, 80, 24});
    b.AddLabel("LabelEpsr", "Epsr :", {10, 172, 120, 18});
    EditEpsr = b.AddEdit("EditEpsr", {140, 168, 80, 24});
    b.AddLabel("LabelOrder", "Max order (0..n) :", {10, 202, 120, 18});
    EditOrder = b.AddEdit("EditOrder", {140, 198, 80, 24});
    EditOrder->OnChange = [this] { EditOrderChange(); };
    b.AddLabel("LabelP", "Index p :", {10, 232, 120, 18});
    ComboBoxP = b.Add<plat::ComboBox>("ComboBoxP", {140, 228, 80, 24});
    ComboBoxP->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxP->OnChange = [this] { ComboBoxPChange(); };

    b.On(this);
    // The 2D and 3D captions share the same positions. RadioCavityConfigClick shows one pair and
    // hides the other.
    Picture2D = b.AddLabel("Picture2D", "Cavity W x L (n along W, m along L)", {8, 316, 300, 18});
    Formula2D = b.AddLabel("Formula2D", "f(n,m) = c/(2.sqrt(Epsr)).sqrt((n/W)^2+(m/L)^2)", {8, 338, 300, 18});
    Picture3D = b.AddLabel("Picture3D", "Box W x L x H (n along W, m along L, p along H)", {8, 316, 300, 18});
    Formula3D = b.AddLabel("Formula3D", "f(n,m,p) = c/(2.sqrt(Epsr)).sqrt((n/W)^2+(m/L)^2+(p/H)^2)", {8, 338, 300, 18});

    b.AddLabel("LabelGrid", "Resonant frequencies (GHz) for n, m=1,2,3..9 ", {320, 8, 390, 18});
    b.AddLabel("LabelN", "n", {510, 28, 20, 18});
    b.AddLabel("LabelM", "m", {320, 200, 20, 18});
    StringFnm = b.Add<plat::StringGrid>("StringFnm", {340, 48, 370, 290});
    StringFnm->SetColCount(GridSize);
    StringFnm->SetRowCount(GridSize);
    StringFnm->SetDefaultColWidth(36);
    StringFnm->SetDefaultRowHeight(28);

    sbGenerate = b.AddSpeedButton("sbGenerate", "Generate Freqs", {340, 360, 120, 30}, [this] { sbGenerateClick(); });
    sbSave = b.AddSpeedButton("sbSave", "Save", {470, 360, 100, 30}, [this] { sbSaveClick(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {580, 360, 100, 30}, [this] { sbCloseClick(); });
    // The "3D" button is hidden. A 3D table is reached through Generate or through a change of p.
    sb3D = b.AddSpeedButton("sb3D", "3D ", {8, 400, 60, 26}, [this] { sb3DClick(); });
    sb3D->SetVisible(false);
    // Why a table or a save was refused; empty after one that went through.
    LabelStatus = b.AddLabel("LabelStatus", "", {8, 436, 704, 30});
    // The status label has a fixed size and wraps its text, so a long refusal stays within the 704
    // by 30 area.
    LabelStatus->SetAutoSize(false);
    LabelStatus->SetWordWrap(true);
    LabelStatus->SetBounds(8, 436, 704, 30);

    SaveDialogPatch.Filter = "Fichier texte|*.txt";
}

// Stored values are shown with FixedDot(value, 4, 2). The order is padded to two characters with
// leading spaces, so 5 shows as " 5". The p list is reset to "0" alone, and the window always
// opens in 2D mode.
void TFormPatch::UpdateOptions() {
    const PatchValues& v = Patch();
    EditWidth->SetText(FixedDot(v.Width, 4, 2));
    EditLength->SetText(FixedDot(v.Length, 4, 2));
    EditHeight->SetText(FixedDot(v.Height, 4, 2));
    EditEpsr->SetText(FixedDot(v.Epsr, 4, 2));
    std::string order = Str(v.Order);
    if (order.size() < 2) order.insert(0, 2 - order.size(), ' ');
    EditOrder->SetText(order);
    FillComboP(1);
    StringFnm->SetCells(0, 0, "n,m");
    for (int k = 1; k < GridSize; ++k) {
        StringFnm->SetCells(k, 0, Str(k - 1));
        StringFnm->SetCells(0, k, Str(k - 1));
    }
    RadioCavityConfig->SetItemIndex(0);
    RadioCavityConfigClick();
}

void TFormPatch::RadioCavityConfigClick() {
    const bool three = ThreeDimensions();
    EditHeight->SetEnabled(three);
    ComboBoxP->SetEnabled(three);
    Picture2D->SetVisible(!three);
    Formula2D->SetVisible(!three);
    Picture3D->SetVisible(three);
    Formula3D->SetVisible(three);
}

// At least one entry is always listed: a count of 0 or below still gives "0", and a count of 3
// gives 0, 1, 2. The selection returns to 0 after each refill.
void TFormPatch::FillComboP(int count) {
    ComboBoxP->Items().Clear();
    for (int p = 0; p < std::max(count, 1); ++p) ComboBoxP->Items().Add(Str(p));
    ComboBoxP->SetItemIndex(0);
}

PatchTexts TFormPatch::Texts() const {
    return {EditWidth->Text(), EditLength->Text(), EditHeight->Text(), EditEpsr->Text(), EditOrder->Text()};
}

// Returns false, leaving the table and Patch() unchanged, when ReadPatchEntries refuses an entry.
// The caption always takes the refusal text, so success clears an earlier message. In 2D mode, p
// is forced to 0.
bool TFormPatch::FillGrid(bool withHeight, int p) {
    const PatchReading r = ReadPatchEntries(Texts(), withHeight);
    LabelStatus->SetCaption(r.Refusal);
    // A refused entry leaves the table and the stored values as they were.
    if (!r.Refusal.empty()) return false;
    PatchValues& v = Patch();
    v = r.Values;
    Generated = true;
    const auto table = ResonanceTable(v, withHeight ? p : 0);
    // Columns run over n, rows over m; cells beyond the order keep their text.
    for (int i = 1; i <= v.Order && i < GridSize; ++i)
        for (int j = 1; j <= v.Order && j < GridSize; ++j)
            StringFnm->SetCells(i, j, ResonanceCellText(table[std::size_t(j - 1)][std::size_t(i - 1)]));
    return true;
}

void TFormPatch::sb2DClick() { FillGrid(false, 0); }

// A missing p selection (-1) is clamped to 0.
void TFormPatch::sb3DClick() { FillGrid(true, std::max(ComboBoxP->ItemIndex(), 0)); }

// After a successful 3D table the p list is rebuilt from 0 to Order - 1, with Order as now stored.
// In 2D mode only "0" is listed.
void TFormPatch::sbGenerateClick() {
    if (!ThreeDimensions()) {
        if (FillGrid(false, 0)) FillComboP(1);
        return;
    }
    if (FillGrid(true, std::max(ComboBoxP->ItemIndex(), 0))) FillComboP(Patch().Order);
}

void TFormPatch::ComboBoxPChange() { sb3DClick(); }

// Stores the order on every keystroke, before any table is made. The edit is rewritten only when
// PatchOrderChange asks for it and the text differs.
void TFormPatch::EditOrderChange() {
    const PatchOrderEntry e = PatchOrderChange(EditOrder->Text());
    Patch().Order = e.Order;
    if (e.Rewrite && EditOrder->Text() != e.Text) EditOrder->SetText(e.Text);
}

// Entries are read again in the current mode, so a field changed after Generate is checked before
// any dialog opens. The overwrite question is asked about the name the user chose. The written
// text holds both the typed texts and the values read from them, under the name ResonanceFileName
// derives from that choice.
void TFormPatch::sbSaveClick() {
    // Nothing generated, or an entry that does not read: say why, ask for no file.
    if (!Generated) {
        LabelStatus->SetCaption(PatchNothingToSaveMessage);
        return;
    }
    const PatchTexts texts = Texts();
    const PatchReading r = ReadPatchEntries(texts, ThreeDimensions());
    LabelStatus->SetCaption(r.Refusal);
    if (!r.Refusal.empty()) return;
    if (!SaveDialogPatch.Execute()) return;
    const std::string chosen = SaveDialogPatch.FileName;
    if (FileExists(chosen) && plat::MessageBox("This file already exist. Will you overwrite it?", "Warning",
                                               MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    WriteTextFileAtomic(ResonanceFileName(chosen), ResonanceFileText(texts, r.Values, ThreeDimensions()));
}

void TFormPatch::sbCloseClick() { Close(); }
