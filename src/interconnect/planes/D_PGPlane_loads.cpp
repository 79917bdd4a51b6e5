// The power-ground plane window's second page, "Port loading": the load table
// and details, and the RLC, S-parameter or empty loads of each port.
#include "interconnect/planes/D_PGPlane.h"

#include "interconnect/planes/D_PGPlane_shared.h"
#include "interconnect/planes/pg_plane_board_view.h"
#include "platform/form_builder.h"
#include "util/eng_number.h"
#include "util/file_io.h"

using namespace pg_plane_window;

void TFormPGPlane::BuildLoadingPage() {
    plat::FormBuilder b(TabSheetLoading);
    b.AddLabel("LabelLoadList", "Load list", {8, 4, 120, 18});
    StringGridLoad = b.Add<plat::StringGrid>("StringGridLoad", {8, 24, 486, 220});
    // Row 0 is the header and rows 1 to NbPort are the ports, as StringGridLoadSelectCell reads
    // them.
    StringGridLoad->SetColCount(7);
    StringGridLoad->SetDefaultRowHeight(22);
    // A cell choice goes to StringGridLoadSelectCell, which records the port row and column that
    // the menu and buttons below act on.
    StringGridLoad->OnSelectCell = [this](int c, int r, bool&) { StringGridLoadSelectCell(c, r); };
    PopupMenuLoad = new plat::PopupMenu(this, "PopupMenuLoad");
    // The yes/no menu acts on the port row chosen last: the model's flag is set, the column 2 cell
    // is changed at once when the row exists, then the whole table is refilled from the model.
    const auto loaded = [this](bool yes) {
        if (!ModelCreated) return;
        PGPlaneModel->SetPortLoad(SelectedPortRow, yes);
        if (SelectedPortRow >= 1 && SelectedPortRow < StringGridLoad->RowCount())
            StringGridLoad->SetCells(2, SelectedPortRow, yes ? "yes" : "no");
        UpdateStringGridLoad();
    };
    PopupMenuLoad->Add("yes", "MenuItem1", [loaded] { loaded(true); });
    PopupMenuLoad->Add("no", "MenuItem2", [loaded] { loaded(false); });

    b.AddLabel("LabelSelPortLoad", "Selected port", {8, 256, 110, 18});
    EditSelPortLoad = b.AddEdit("EditSelPortLoad", {120, 252, 100, 22});
    EditSelPortLoad->SetReadOnly(true);
    b.AddLabel("LabelSelLoad", "Select load number", {232, 256, 130, 18});
    ComboBoxSelPortLoad = b.Add<plat::ComboBox>("ComboBoxSelPortLoad", {364, 252, 100, 24});
    ComboBoxSelPortLoad->SetStyle(plat::ComboStyle::DropDownList);
    // The item index is 0-based and load numbers 1-based; with nothing chosen, -1 becomes 0, which
    // UpdatePageControlLoad rejects.
    ComboBoxSelPortLoad->OnChange = [this] { UpdatePageControlLoad(SelectedPortRow, ComboBoxSelPortLoad->ItemIndex() + 1); };
    sbAddLoadPort = b.AddSpeedButton("sbAddLoadPort", "Add Load", {8, 284, 110, 26}, [this] { sbAddLoadPortClick(); });
    sbRemoveLoadPort =
        b.AddSpeedButton("sbRemoveLoadPort", "Remove Load", {124, 284, 110, 26}, [this] { sbRemoveLoadPortClick(); });
    RemoveAllLoadsOnePort = b.AddSpeedButton("RemoveAllLoadsOnePort", "Remove All Load", {240, 284, 130, 26},
                                             [this] { RemoveAllLoadsOnePortClick(); });
    LabelMaxLoadPerPort = b.AddLabel("LabelMaxLoadPerPort", "", {8, 318, 240, 18});

    PageControlLoad = b.Add<plat::PageControl>("PageControlLoad", {8, 342, 486, 200});
    TabSheetLoadRLC = new plat::TabSheet(PageControlLoad, "TabSheetLoadRLC", "RLC load");
    TabSheetSparamLoad = new plat::TabSheet(PageControlLoad, "TabSheetSparamLoad", "S parameter");
    TabSheetNoLoad = new plat::TabSheet(PageControlLoad, "TabSheetNoLoad", "No Load");
    b.On(TabSheetLoadRLC);
    EditRs1 = Field(b, "EditRs1", "Rs (ohms)", 8, 10, 80, 100);
    EditLs1 = Field(b, "EditLs1", "Ls (nH)", 8, 40, 80, 100);
    EditCs1 = Field(b, "EditCs1", "Cs (nF)", 8, 70, 80, 100);
    // The series R-L-C of the load, drawn as boxes on a wire.
    auto* picture = b.Add<plat::Label>("ImageRsLsCs1", "o--[Rs]--[Ls]--||Cs--o", {220, 44, 240, 20});
    picture->SetAutoSize(false);
    // The numbers 0, 1 and 2 passed by the three Set Load buttons are the same page numbers that
    // ShownLoadPage returns for these pages.
    ButtonSetRLCLoadVal = b.AddSpeedButton("ButtonSetRLCLoadVal", "Set Load", {8, 104, 100, 26}, [this] { SetLoadClick(0); });
    b.On(TabSheetSparamLoad);
    b.AddLabel("LabelLoadTouchstone", "Touchstone file (1 or 2 ports only)", {8, 10, 260, 18});
    EditLoadTouchstone = b.AddEdit("EditLoadTouchstone", {8, 32, 400, 22});
    sbLoadTouchstone = b.AddSpeedButton("sbLoadTouchstone", "...", {412, 32, 30, 22}, [this] { sbLoadTouchstoneClick(); });
    ButtonSetTouchstoneLoad =
        b.AddSpeedButton("ButtonSetTouchstoneLoad", "Set Load", {8, 64, 100, 26}, [this] { SetLoadClick(1); });
    b.On(TabSheetNoLoad);
    ButtonSetNoneLoad = b.AddSpeedButton("ButtonSetNoneLoad", "Set Load", {8, 10, 100, 26}, [this] { SetLoadClick(2); });

    b.On(TabSheetLoading);
    b.AddLabel("LabelLoadDetails", "Load details", {506, 4, 120, 18});
    RichEditLoadDetails = b.Add<plat::RichEdit>("RichEditLoadDetails", {506, 24, 560, 518});
    RichEditLoadDetails->SetReadOnly(true);
    RichEditLoadDetails->SetWordWrap(false);
    RichEditLoadDetails->SetScrollBars(plat::ScrollStyle::Both);
}

// ---- loads ------------------------------------------------------------------

void TFormPGPlane::UpdateStringGridLoad() {
    // The table is refilled first and then the details text, so both show the model's present
    // loads.
    FillGrid(StringGridLoad, PGLoadTableRows(*PGPlaneModel));
    UpdateRichEditLoadDetails();
}

void TFormPGPlane::UpdateRichEditLoadDetails() {
    RichEditLoadDetails->Lines().Clear();
    for (const std::string& line : PGLoadDetailsLines(*PGPlaneModel)) RichEditLoadDetails->Lines().Add(line);
}

void TFormPGPlane::FillLoadSelector(int count, int selected) {
    // For example, count 3 and selected 0 give Load1, Load2 and Load3 with Load1 chosen; count 0
    // leaves the list empty with no choice.
    ComboBoxSelPortLoad->Items().Clear();
    for (int k = 1; k <= count; ++k) ComboBoxSelPortLoad->Items().Add("Load" + Str(k));
    ComboBoxSelPortLoad->SetItemIndex(count > 0 ? selected : -1);
}

void TFormPGPlane::StringGridLoadSelectCell(int col, int row) {
    if (!ModelCreated) return;
    // A row outside 1..NbPort, such as the header, clears the port name and the load list, but
    // SelectedPortRow keeps the port chosen before.
    if (row < 1 || row > PGPlaneModel->NbPort) {
        EditSelPortLoad->SetText("");
        FillLoadSelector(0, -1);
        return;
    }
    SelectedPortRow = row;
    SelectedGridColumn = col;
    // A click in column 2 opens the yes/no menu for the port's load flag.
    if (col == 2) PopupMenuLoad->PopupAtMouse();
    EditSelPortLoad->SetText(PGPlaneModel->GetPortName(row));
    // The port's first load is chosen and its page shown; with no loads the index is -1 and
    // UpdatePageControlLoad does nothing.
    FillLoadSelector(PGPlaneModel->GetPortLoadNb(row), 0);
    UpdatePageControlLoad(row, ComboBoxSelPortLoad->ItemIndex() + 1);
}

void TFormPGPlane::UpdatePageControlLoad(int PortNb, int LoadNb) {
    if (!ModelCreated || PortNb < 1 || PortNb > PGPlaneModel->NbPort || LoadNb < 1 ||
        LoadNb > PGPlane::NbLoadMaxPerPort)
        return;
    const PGPlane& m = *PGPlaneModel;
    // Port and load numbers are 1-based, hence the minus one on both indexes.
    const LoadCaracType& e = m.PortCarac[std::size_t(PortNb - 1)].PortLoads.LoadCarac[std::size_t(LoadNb - 1)];
    // A load nature other than these three leaves the page and its fields as they were.
    if (e.LoadNature == "None") {
        PageControlLoad->SetActivePage(TabSheetNoLoad);
    } else if (e.LoadNature == "RLC") {
        PageControlLoad->SetActivePage(TabSheetLoadRLC);
        EditRs1->SetText(FloatToStrDot(e.R));
        // L and C are kept in henries and farads and shown in nH and nF: L = 2.5e-9 shows as 2.5.
        EditLs1->SetText(FloatToStrDot(e.L * 1e9));
        EditCs1->SetText(FloatToStrDot(e.C * 1e9));
    } else if (e.LoadNature == "Touchstone") {
        PageControlLoad->SetActivePage(TabSheetSparamLoad);
        // TouchFileModel is a 1-based index into TouchstoneModel; when it is out of range, the
        // file edit keeps its old text.
        if (e.TouchFileModel >= 1 && e.TouchFileModel <= m.NbTouchstoneModel())
            EditLoadTouchstone->SetText(m.TouchstoneModel[std::size_t(e.TouchFileModel - 1)].FileName);
    }
}

bool TFormPGPlane::ReadRLCEdits(double& R, double& L, double& C) {
    // Each field is read only if the one before it was accepted, so the first bad entry stops the
    // reading and R, L and C are left untouched; L and C pass 1e-9, the inverse of the factor used
    // to show them.
    const std::optional<double> r = EnteredValue(EditRs1);
    const std::optional<double> l = r ? EnteredValue(EditLs1, 1e-9) : std::nullopt;
    const std::optional<double> c = l ? EnteredValue(EditCs1, 1e-9) : std::nullopt;
    if (!c) return false;
    R = *r, L = *l, C = *c;
    return true;
}

int TFormPGPlane::ShownLoadPage() const {
    const plat::TabSheet* page = PageControlLoad->ActivePage();
    // Any page other than RLC or S parameter, including the No Load page, counts as 2.
    return page == TabSheetLoadRLC ? 0 : page == TabSheetSparamLoad ? 1 : 2;
}

void TFormPGPlane::SetLoadClick(int page) {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int p = SelectedPortRow, k = ComboBoxSelPortLoad->ItemIndex();
    // k is the 0-based item index; with no load chosen it is -1, and nothing is set.
    if (p < 1 || p > m.NbPort || k < 0) return;
    ApplyLoadPage(page, p, k + 1);
    UpdateStringGridLoad();
}

void TFormPGPlane::ApplyLoadPage(int page, int port, int load) {
    PGPlane& m = *PGPlaneModel;
    if (page == 0) {
        double R, L, C;
        // Entries that do not read as numbers leave the load as it was, with no message.
        if (ReadRLCEdits(R, L, C)) m.SetRLCLoad(port, load, R, L, C);
    } else if (page == 1) {
        m.SetTouchstoneLoad(port, load, EditLoadTouchstone->Text());
    } else {
        m.SetLoadToNone(port, load);
    }
}

void TFormPGPlane::sbAddLoadPortClick() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int p = SelectedPortRow;
    const int n = m.GetPortLoadNb(p);
    // With no loads the list is cleared first, so the new item becomes Load1 at index 0.
    if (n == 0) ComboBoxSelPortLoad->Items().Clear();
    // At most NbLoadMaxPerPort loads: for a port with two loads, the new item is Load3, chosen as
    // index 2.
    if (p >= 1 && p <= m.NbPort && n < PGPlane::NbLoadMaxPerPort) {
        ComboBoxSelPortLoad->Items().Add("Load" + Str(n + 1));
        ComboBoxSelPortLoad->SetItemIndex(n);
        m.AddLoad(p, true);
        // The new load takes its values from whichever load page is visible, not from a Set Load
        // button.
        ApplyLoadPage(ShownLoadPage(), p, n + 1);
    }
    // The table is refilled even when nothing was added.
    UpdateStringGridLoad();
}

void TFormPGPlane::sbRemoveLoadPortClick() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int p = SelectedPortRow, k = ComboBoxSelPortLoad->ItemIndex();
    // k <= 0 also refuses index 0, so this button never removes the first load of a port.
    if (p < 1 || p > m.NbPort || k <= 0) return;
    m.DeleteOneLoadOnePort(p, k + 1);
    // The list is rebuilt from the model's new count, and load 1 is chosen and shown when any load
    // is left.
    FillLoadSelector(m.GetPortLoadNb(p), 0);
    UpdateStringGridLoad();
    if (m.GetPortLoadNb(p) > 0) UpdatePageControlLoad(p, 1);
}

void TFormPGPlane::RemoveAllLoadsOnePortClick() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int p = SelectedPortRow;
    if (p < 1 || p > m.NbPort) return;
    m.EraseAllLoadPort(p);
    // The list is rebuilt from the count left after the erase; at zero it is empty with no choice.
    FillLoadSelector(m.GetPortLoadNb(p), 0);
    UpdateStringGridLoad();
}

void TFormPGPlane::sbLoadTouchstoneClick() {
    if (!OpenDialogTouchstone.Execute()) return;
    // Only the edit's text changes; the model takes the file when Set Load is pressed on the S
    // parameter page.
    if (FileExists(OpenDialogTouchstone.FileName)) EditLoadTouchstone->SetText(OpenDialogTouchstone.FileName);
}
