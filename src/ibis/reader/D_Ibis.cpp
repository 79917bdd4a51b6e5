/*
 * The IBIS interface window. Its constructor lays out the input text, the component parameters and
 * four tabs: pins, models with the curve viewer, file infos, and the package map. It keeps a
 * document of its own, Doc. The import and reset commands fill Doc through free functions, and
 * then ShowDocument copies it into every control; UpdateOptions empties the controls, Doc and
 * parts of the shared IBIS tables. Clicks on the pin grid select the pin in the pin list and
 * scroll the input text. The conversion buttons pass the selected row and the package fields to
 * the converters and call ZoomToFit unless refused.
 */
#include "ibis/reader/D_Ibis.h"

#include "ibis/reader/ibis_tables.h"
#include "ibis/reader/package_map_style.h"
#include "util/eng_number.h"
#include "ibis/reader/ibis_to_schematic.h"
#include "mainwindow/D_Symbols.h"
#include "platform/dialogs.h"
#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "schematic/view_commands.h"


#include <cctype>

namespace {
// Case-insensitive prefix test; an empty prefix matches any text.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (prefix.size() > s.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Column titles of the pin grid. ShowDocument fills each row from an IbisPinRow in this order.
const char* const kPinHeaders[] = {"N°", "Name", "Model", "R", "L", "C"};
// Eleven titles, one per model grid column, matching modelWidths in the constructor.
const char* const kModelHeaders[] = {"Model",       "Type",      "C_comp", "PullUp",  "PullDown", "Power_Clamp",
                                     "Gnd_Clamp",   "Rising",    "Falling", "Supply", "Calls"};
// The symbol properties window reads the bond wires of the laid-out pins.
TFormSymProps* ConnectSymbolProperties() {
    // Null when the window is not registered. The callback is set only once. It maps a laid-out
    // pin number to its bond-wire path, or to nothing when PackagePinPathOf finds none.
    auto* props = plat::Registry().Get<TFormSymProps>("FormSymProps");
    if (props && !props->PackagePinOf)
        props->PackagePinOf = [](int n) -> std::optional<PackagePinPath> {
            IbisPinPath p;
            if (!PackagePinPathOf(n, p)) return std::nullopt;
            return PackagePinPath{p.Xs, p.Ys, p.Xe, p.Ye, p.BondInductancePerLength, p.LeadAltitude};
        };
    return props;
}
}  // namespace

// Controls are placed in client pixels of a 1180 by 700 window. The builder's On chooses the
// parent of the controls added after it.
TFormIbis::TFormIbis() : Form(nullptr, "FormIbis") {
    SetCaption("Ibis Interface");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1180, 700);

    plat::FormBuilder b(this);
    // Left: the file as read.
    auto* input = b.Add<plat::GroupBox>("GroupInput", "Input text", {4, 4, 380, 646});
    b.On(input);
    RichEditIbis = b.Add<plat::RichEdit>("RichEditIbis", {6, 20, 368, 620});
    RichEditIbis->SetReadOnly(true);
    RichEditIbis->SetWordWrap(false);
    RichEditIbis->SetScrollBars(plat::ScrollStyle::Both);

    b.On(this);
    auto* parameters = b.Add<plat::GroupBox>("GroupParameters", "Parameters", {390, 2, 786, 52});
    b.On(parameters);
    b.AddLabel("LabelComponent", "Component:", {8, 26, 90, 18});
    EditComponent = b.AddEdit("EditComponent", {100, 22, 300, 22});

    b.On(this);
    // The page control and its tabs are made directly, in the order I/O, Models, Infos, Package.
    PageControlIbis = new plat::PageControl(this, "PageControlIbis");
    PageControlIbis->SetBounds(390, 56, 786, 594);
    TabIO = new plat::TabSheet(PageControlIbis, "TabIO", "I/O");
    TabModels = new plat::TabSheet(PageControlIbis, "TabModels", "Models");
    TabInfos = new plat::TabSheet(PageControlIbis, "TabInfos", "Infos");
    TabPackage = new plat::TabSheet(PageControlIbis, "TabPackage", "Package");

    // "I/O": the pins.
    b.On(TabIO);
    StringIO = b.Add<plat::StringGrid>("StringIO", {6, 6, 520, 550});
    StringIO->SetColCount(6);
    StringIO->SetRowCount(1);
    StringIO->SetFixedCols(0);
    StringIO->SetDefaultRowHeight(20);
    // The Name and Model columns are wider than the others.
    for (int c = 0; c < 6; ++c) StringIO->SetColWidths(c, c == 1 || c == 2 ? 120 : 64);
    // Row 0 is the title row, so only data rows act.
    StringIO->OnSelectCell = [this](int, int row, bool&) {
        if (row >= 1) PinRowClick(row);
    };
    b.AddLabel("LabelPins", "Pins", {536, 8, 200, 18});
    ComboPins = b.Add<plat::ComboBox>("ComboPins", {536, 28, 236, 24});
    ComboPins->SetStyle(plat::ComboStyle::DropDownList);
    ComboPins->OnChange = [this] { ComboPinsChange(); };
    LabelModel = b.AddLabel("LabelModel", "Model :", {536, 58, 236, 18});
    CheckClamp = b.AddCheck("CheckClamp", "Add Gnd/Power clamps", {536, 82, 236, 20});
    CheckMos = b.AddCheck("CheckMos", "Add Pull Up/Pull Down", {536, 106, 236, 20});
    sbPinToRlc = b.AddSpeedButton("sbPinToRlc", "One pin into RLC", {536, 132, 236, 28}, [this] { sbPinToRlcClick(); });
    b.AddLabel("LabelSupplies", "Supplies", {536, 180, 200, 18});
    ComboSupply = b.Add<plat::ComboBox>("ComboSupply", {536, 200, 236, 24});
    ComboSupply->SetStyle(plat::ComboStyle::DropDownList);
    sbConvertSupply = b.AddSpeedButton("sbConvertSupply", "Supply merged into RLC", {536, 230, 236, 28},
                                        [this] { sbConvertSupplyClick(); });

    // "Models": the model grid and the curve viewer's controls.
    b.On(TabModels);
    StringModel = b.Add<plat::StringGrid>("StringModel", {6, 6, 766, 200});
    StringModel->SetColCount(11);
    StringModel->SetRowCount(1);
    StringModel->SetFixedCols(0);
    StringModel->SetDefaultRowHeight(20);
    const int modelWidths[] = {96, 62, 60, 60, 66, 86, 76, 58, 58, 58, 40};
    for (int c = 0; c < 11; ++c) StringModel->SetColWidths(c, modelWidths[c]);
    PaintIbis = new plat::PaintBox(TabModels, "PaintIbis");
    PaintIbis->setGeometry(6, 212, 560, 346);
    PaintIbis->SetColor(plat::clWhite);
    int x = 574;
    // The six curve buttons are laid out 33 pixels apart and share group 1; Pu starts down.
    const struct {
        plat::SpeedButton** button;
        const char *name, *caption;
    } curves[] = {{&sbPu, "sbPu", "Pu"}, {&sbPd, "sbPd", "Pd"}, {&sbGc, "sbGc", "Gc"},
                  {&sbPc, "sbPc", "Pc"}, {&sbRw, "sbRw", "rw"}, {&sbFw, "sbFw", "fw"}};
    for (const auto& c : curves) {
        *c.button = b.AddSpeedButton(c.name, c.caption, {x, 212, 32, 24});
        (*c.button)->SetGroupIndex(1);
        x += 33;
    }
    sbPu->SetDown(true);
    // The sign button has its own group 2 and may be left up.
    sbSign = b.AddSpeedButton("sbSign", "-sign", {574, 240, 60, 24});
    sbSign->SetGroupIndex(2);
    sbSign->SetAllowAllUp(true);
    sbSimu = b.AddSpeedButton("sbSimu", "Add data", {640, 240, 90, 24});
    ComboModel = b.Add<plat::ComboBox>("ComboModel", {574, 270, 196, 24});
    ComboModel->SetStyle(plat::ComboStyle::DropDownList);
    LabelSelectModel = b.AddLabel("LabelSelectModel", "", {574, 298, 196, 18});
    LabelError = b.AddLabel("LabelError", "", {574, 318, 196, 18});
    LabelV = b.AddLabel("LabelV", "", {574, 338, 196, 18});
    b.AddLabel("LabelYFrom", "Y from", {574, 364, 60, 18});
    EditYFrom = b.AddEdit("EditYFrom", {636, 360, 70, 22});
    b.AddLabel("LabelYTo", "to", {574, 390, 60, 18});
    EditYTo = b.AddEdit("EditYTo", {636, 386, 70, 22});
    sbRedraw = b.AddSpeedButton("sbRedraw", "Draw", {712, 360, 58, 48});
    sbYScaleUp = b.AddSpeedButton("sbYScaleUp", "Y+", {574, 416, 46, 24});
    sbYScaleDown = b.AddSpeedButton("sbYScaleDown", "Y-", {624, 416, 46, 24});
    sb0Ion = b.AddSpeedButton("sb0Ion", "Ion", {674, 416, 46, 24});
    sbViewAll = b.AddSpeedButton("sbViewAll", "All", {574, 444, 46, 24});
    sbViewFull = b.AddSpeedButton("sbViewFull", "Full", {624, 444, 46, 24});
    sbDump = b.AddSpeedButton("sbDump", "Dump", {674, 444, 46, 24});

    // "Infos": what the file says about itself, and the reader's messages.
    b.On(TabInfos);
    // Each field is a label set 4 pixels lower than its edit, both on row y.
    auto field = [&b](const std::string& name, const std::string& caption, int y) {
        b.AddLabel("Label" + name, caption, {8, y + 4, 110, 18});
        return b.AddEdit(name, {120, y, 260, 22});
    };
    EditDate = field("EditDate", "Date:", 8);
    EditManufacturer = field("EditManufacturer", "Foundry", 36);
    EditVoltage = field("EditVoltage", "Voltage :", 64);
    EditR = field("EditR", "R package :", 92);
    EditL = field("EditL", "L package :", 120);
    EditC = field("EditC", "C package :", 148);
    LabelIbisVersion = b.AddLabel("LabelIbisVersion", "", {400, 12, 370, 18});
    LabelIO = b.AddLabel("LabelIO", "", {400, 40, 370, 18});
    LabelNc = b.AddLabel("LabelNc", "", {400, 68, 370, 18});
    LabelFilename = b.AddLabel("LabelFilename", "", {400, 96, 370, 18});
    MemoIbis = b.Add<plat::Memo>("MemoIbis", {8, 180, 764, 376});
    MemoIbis->SetReadOnly(true);
    MemoIbis->SetScrollBars(plat::ScrollStyle::Both);

    // "Package": the package map's controls.
    b.On(TabPackage);
    ComboPackage = b.Add<plat::ComboBox>("ComboPackage", {8, 8, 120, 24});
    b.AddLabel("LabelPinX", "X", {136, 12, 14, 18});
    EditPinX = b.AddEdit("EditPinX", {152, 8, 50, 22});
    b.AddLabel("LabelPinY", "Y", {208, 12, 14, 18});
    EditPinY = b.AddEdit("EditPinY", {224, 8, 50, 22});
    sbDraw = b.AddSpeedButton("sbDraw", "Draw", {282, 6, 60, 26});
    ComboView = b.Add<plat::ComboBox>("ComboView", {350, 8, 120, 24});
    CheckPinNames = b.AddCheck("CheckPinNames", "Pin names", {480, 10, 100, 20});
    CheckXY = b.AddCheck("CheckXY", "X/Y", {584, 10, 60, 20});
    CheckXY->SetChecked(true);
    ComboPins2 = b.Add<plat::ComboBox>("ComboPins2", {8, 38, 180, 24});
    ComboPins2->SetStyle(plat::ComboStyle::DropDownList);
    ComboFamily = b.Add<plat::ComboBox>("ComboFamily", {196, 38, 160, 24});
    ComboFamily->SetStyle(plat::ComboStyle::DropDownList);
    LabelDie = b.AddLabel("LabelDie", "Die", {364, 42, 30, 18});
    ComboDie = b.Add<plat::ComboBox>("ComboDie", {396, 38, 120, 24});
    ComboDie->SetStyle(plat::ComboStyle::DropDownList);
    // Hidden until ShowDocument finds die names.
    LabelDie->Hide();
    ComboDie->Hide();
    LabelPinFound = b.AddLabel("LabelPinFound", "", {524, 42, 160, 18});
    sbIOColor = b.AddSpeedButton("sbIOColor", "I/O", {690, 38, 40, 24});
    sbBackColor = b.AddSpeedButton("sbBackColor", "Back", {732, 38, 40, 24});
    PaintPackage = new plat::PaintBox(TabPackage, "PaintPackage");
    PaintPackage->setGeometry(8, 68, 764, 490);
    PaintPackage->SetColor(plat::clWhite);

    // Bottom.
    b.On(this);
    sbOk = b.AddSpeedButton("sbOk", "OK", {390, 660, 100, 30}, [this] { sbOkClick(); });
    // The 3D and advanced windows are opened by their registered names.
    sbDraw3d = b.AddSpeedButton("sbDraw3d", "3D Draw", {500, 660, 100, 30},
                                [] { plat::Registry().Open("FormView3d"); });
    sbGenerateSpice = b.AddSpeedButton("sbGenerateSpice", "Advanced SPICE and IBIS", {610, 660, 200, 30},
                                       [] { plat::Registry().Open("FormPackageInfo"); });

    ConnectViews();
    // Its own document only: the shared tables are reset at start-up and by
    // "Load Ibis file", so making the window keeps what other windows set.
    ResetIbisDocument(Doc);
}

// Selects the first item, or nothing when the list is empty.
void TFormIbis::FillCombo(plat::ComboBox* c, const std::vector<std::string>& items) {
    c->Items().Assign(items);
    c->SetItemIndex(items.empty() ? -1 : 0);
}

// Blanks the window for a new file. Fields go back to "unknown" or "0" and grids to their title
// row. All lists are emptied except the family list's "*" and the second pin list's "(none)". It
// also clears the shared model names, the symbol properties' pin list, the located pin column and
// the buffer device count.
void TFormIbis::UpdateOptions() {
    RichEditIbis->SetText("");
    EditComponent->SetText("unknown");
    EditManufacturer->SetText("unknown");
    EditDate->SetText("unknown");
    LabelIbisVersion->SetCaption("unknown");
    LabelError->SetCaption("");
    SetCaption("IBIS Interface - " + Ibis().FileName);
    FillCombo(ComboFamily, {"*"});
    StringIO->SetRowCount(1);
    StringModel->SetRowCount(1);
    for (int c = 0; c < 6; ++c) StringIO->SetCells(c, 0, kPinHeaders[c]);
    for (int c = 0; c < 11; ++c) StringModel->SetCells(c, 0, kModelHeaders[c]);
    EditR->SetText("0");
    EditL->SetText("0");
    EditC->SetText("0");
    MemoIbis->SetText("");
    Ibis().ModelCount = 0;
    // Models are indexed from 1 to 64.
    for (int m = 1; m <= 64; ++m) Ibis().Models[m].Name.clear();
    FillCombo(ComboPins, {});
    FillCombo(ComboSupply, {});
    FillCombo(ComboModel, {});
    FillCombo(ComboPins2, {"(none)"});
    if (TFormSymProps* props = ConnectSymbolProperties(); props && props->ComboPins) FillCombo(props->ComboPins, {});
    Doc.Lines.clear();
    Doc.PinRows.clear();
    Doc.ModelRows.clear();
    Doc.PinItems.clear();
    Doc.Supplies.clear();
    Doc.ModelItems.clear();
    Doc.Memo.clear();
    Doc.Families = {"*"};
    IbisPackagePicture().LocatedPinColumn = 0;
    IbisBufferDeviceCount() = 0;
}

// Controls are refreshed only on a successful read; on failure they keep what they showed.
bool TFormIbis::ImportIbisCommand(const std::string& path) {
    const bool read = ::ImportIbisCommand(path, Doc);
    if (read) ShowDocument();
    return read;
}

void TFormIbis::ResetIbisData() {
    ::ResetIbisData(Doc);
    // "All" returns to the range in force now.
    IbisViewerState& v = IbisViewer();
    v.SavedYmin = v.Ymin;
    v.SavedYmax = v.Ymax;
    // Shown with width 5 and 3 decimals.
    EditYFrom->SetText(FixedDot(v.Ymin, 5, 3));
    EditYTo->SetText(FixedDot(v.Ymax, 5, 3));
    ShowDocument();
}

bool TFormIbis::ImportIbisFromSchematic() {
    const bool read = ::ImportIbisFromSchematic(Doc);
    if (read) ShowDocument();
    return read;
}

// Copies Doc into every control. Grids get one row per document row after the title row. The
// caption changes only when Doc has one. The second pin list gets "(none)" followed by the pins.
// The pin coordinate dump and the model scan run last.
void TFormIbis::ShowDocument() {
    ConnectSymbolProperties();
    RichEditIbis->Lines().Assign(Doc.Lines);
    if (!Doc.Caption.empty()) SetCaption(Doc.Caption);
    EditComponent->SetText(Doc.Component);
    EditManufacturer->SetText(Doc.Manufacturer);
    EditDate->SetText(Doc.Date);
    LabelIbisVersion->SetCaption(Doc.Version);
    EditR->SetText(Doc.EditR);
    EditL->SetText(Doc.EditL);
    EditC->SetText(Doc.EditC);
    EditVoltage->SetText(Doc.Voltage);
    LabelError->SetCaption(Doc.LabelError);
    LabelIO->SetCaption(Doc.LabelIO);
    LabelNc->SetCaption(Doc.LabelNc);
    LabelFilename->SetCaption(Ibis().FileName);
    StringIO->SetRowCount(static_cast<int>(Doc.PinRows.size()) + 1);
    for (int c = 0; c < 6; ++c) StringIO->SetCells(c, 0, kPinHeaders[c]);
    for (size_t r = 0; r < Doc.PinRows.size(); ++r)
        for (int c = 0; c < 6; ++c) StringIO->SetCells(c, static_cast<int>(r) + 1, Doc.PinRows[r][c]);
    StringModel->SetRowCount(static_cast<int>(Doc.ModelRows.size()) + 1);
    for (int c = 0; c < 11; ++c) StringModel->SetCells(c, 0, kModelHeaders[c]);
    for (size_t r = 0; r < Doc.ModelRows.size(); ++r)
        for (int c = 0; c < 11; ++c) StringModel->SetCells(c, static_cast<int>(r) + 1, Doc.ModelRows[r][c]);
    // The title row is made fixed only when a data row follows it.
    if (StringIO->RowCount() > 1) StringIO->SetFixedRows(1);
    if (StringModel->RowCount() > 1) StringModel->SetFixedRows(1);
    FillCombo(ComboPins, Doc.PinItems);
    FillCombo(ComboSupply, Doc.Supplies);
    FillCombo(ComboModel, Doc.ModelItems);
    std::vector<std::string> pins2{"(none)"};
    pins2.insert(pins2.end(), Doc.PinItems.begin(), Doc.PinItems.end());
    FillCombo(ComboPins2, pins2);
    FillCombo(ComboFamily, Doc.Families.empty() ? std::vector<std::string>{"*"} : Doc.Families);
    ComboDie->Items().Assign(Doc.DieNames);
    // The die choice shows only for a file with dies, with the first die selected.
    const bool dies = !Doc.DieNames.empty();
    ComboDie->SetItemIndex(dies ? 0 : -1);
    ComboDie->SetVisible(dies);
    LabelDie->SetVisible(dies);
    MemoIbis->Lines().Assign(Doc.Memo);
    DumpPinXY();
    ScanValidModels();
}

void TFormIbis::StringIOClick() { PinRowClick(StringIO->Row()); }

// Rows outside the data rows are ignored. The pin is matched by its name in column 1 and the model
// label is taken from column 2. The input text is then scrolled to a line counted from the file's
// first pin line.
void TFormIbis::PinRowClick(int r) {
    if (r < 1 || r >= StringIO->RowCount()) return;
    UpdateRLCList(StringIO->Cells(1, r));
    LabelModel->SetCaption("Model : " + StringIO->Cells(2, r));
    const int line = Ibis().FirstPinLine + r + 25;
    RichEditIbis->ShowLine(line);
}

// Needs at least two characters. The first list item starting with the name wins, so "D0" selects
// "D01(5)" if that item comes first. Each outcome is logged in both Doc.Memo and the memo, so
// ShowDocument shows it again.
void TFormIbis::UpdateRLCList(const std::string& s) {
    const std::string quote = "\"";
    if (s.size() >= 2)
        for (int i = 0; i < ComboPins->Items().Count(); ++i)
            if (ComboPins->Items()[i].compare(0, s.size(), s) == 0) {
                ComboPins->SetItemIndex(i);
                Doc.Memo.push_back("> Select pin " + quote + s + quote);
                MemoIbis->Lines().Add(Doc.Memo.back());
                return;
            }
    Doc.Memo.push_back("> pin " + quote + s + quote + " not found in list");
    MemoIbis->Lines().Add(Doc.Memo.back());
}

// The pull-up/pull-down check starts disabled and is enabled only for a model whose type begins
// with output or 3-stat.
void TFormIbis::ComboPinsChange() {
    CheckMos->SetEnabled(false);
    const int i = ComboPins->ItemIndex();
    if (i < 0) return;
    // The selected pin's row: its item is signal + "(" + pin + ")".
    const std::string item = ComboPins->Items()[i];
    std::string model;
    for (const IbisPinRow& row : Doc.PinRows)
        if (row[1] + "(" + row[0] + ")" == item) {
            model = row[2];
            break;
        }
    // Every model row starting with the model's name sets the check in turn, so the last one
    // decides. With no matching pin the model is empty, and every row matches.
    for (int r = 1; r < StringModel->RowCount(); ++r)
        if (StartsWithNoCase(StringModel->Cells(0, r), model)) {
            const std::string type = StringModel->Cells(1, r);
            CheckMos->SetEnabled(StartsWithNoCase(type, "output") || StartsWithNoCase(type, "3-stat"));
        }
}

void TFormIbis::sbOkClick() { Close(); }

// List item i is taken as grid row i + 1. With no valid selection, the request carries index -1
// and no row.
void TFormIbis::sbPinToRlcClick() {
    PinToRlcRequest request;
    request.SelectedIndex = ComboPins->ItemIndex();
    const int row = request.SelectedIndex + 1;
    if (request.SelectedIndex >= 0 && row < StringIO->RowCount())
        for (int c = 0; c < 6; ++c) request.Row[static_cast<size_t>(c)] = StringIO->Cells(c, row);
    else
        request.SelectedIndex = -1;
    request.Clamps = CheckClamp->Checked();
    request.Transistors = CheckMos->Checked();
    request.PackageR = EditR->Text();
    request.PackageL = EditL->Text();
    request.PackageC = EditC->Text();
    const PinToRlcResult result = ConvertPinToRlc(request);
    // A refusal is shown and stops before the zoom; a notice is shown after it.
    if (!result.Refused.empty()) {
        plat::ShowMessage(result.Refused);
        return;
    }
    ZoomToFit();
    if (!result.Notice.empty()) plat::ShowMessage(result.Notice);
}

void TFormIbis::sbConvertSupplyClick() {
    // The supply name and the package fields go to the converter with all pin rows; an empty reply
    // means success.
    const std::string refused =
        ConvertSupplyToRlc(ComboSupply->Text(), EditR->Text(), EditL->Text(), EditC->Text(), Doc.PinRows);
    if (!refused.empty()) {
        plat::ShowMessage(refused);
        return;
    }
    ZoomToFit();
}
