// The power-ground plane window's first page, "Plane and port definition": the
// board's geometry and material, the port table, the board drawing with its
// cursor, and the adding, removing and random placing of ports.
#include "interconnect/planes/D_PGPlane.h"

#include "interconnect/planes/D_PGPlane_shared.h"
#include "interconnect/planes/pg_plane_board_view.h"
#include "platform/form_builder.h"
#include "util/eng_number.h"
#include "util/field_reader.h"

using namespace pg_plane_window;

void TFormPGPlane::BuildGeometryPage() {
    plat::FormBuilder b(TabSheetGeometry);
    auto* geo = b.Add<plat::GroupBox>("GroupBoxGeometry", "PG Plane Geometry:", {8, 4, 250, 110});
    auto* elec = b.Add<plat::GroupBox>("GroupBoxElec", "PG Plane Electrical Parameters", {266, 4, 250, 110});
    b.On(geo);
    EditWidth = Field(b, "EditWidth", "Width (mm)", 8, 20);
    EditLength = Field(b, "EditLength", "Length (mm)", 8, 48);
    EditThick = Field(b, "EditThick", "Thickness (mm)", 8, 76);
    b.On(elec);
    EditEpsr = Field(b, "EditEpsr", "epsr", 8, 20);
    EditTanLoss = Field(b, "EditTanLoss", "Loss tangent", 8, 48);
    EditCond = Field(b, "EditCond", "Conductivity (S/m)", 8, 76);
    // Each box is paired with the key under which SetParamPGPlane stores its value.
    const std::pair<plat::Edit*, const char*> params[] = {{EditWidth, "Wpcb"}, {EditLength, "Lpcb"},
                                                          {EditThick, "Tpcb"}, {EditEpsr, "epsr"},
                                                          {EditTanLoss, "TanD"}, {EditCond, "Cond"}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [edit, key] : params) {
        // Width, length and thickness are entered in mm and passed to the model in metres through
        // the factor 0.001; permittivity, loss tangent and conductivity pass unscaled.
        const bool mm = edit == EditWidth || edit == EditLength || edit == EditThick;
        // Only width and length feed the drawing's scale, so only these two trigger a redraw.
        const bool redraw = edit == EditWidth || edit == EditLength;
        edit->OnKeyDown = [this, edit = edit, key = key, mm, redraw](int& k, plat::ShiftState) {
            // Any key but Enter is ignored, and nothing acts before a model exists.
            if (!Enter(k) || !ModelCreated) return;
            const std::optional<double> v = EnteredValue(edit, mm ? 0.001 : 1.0);
            // A refused text leaves the model's value as it was; EnteredValue has already reported
            // it.
            if (!v) return;
            PGPlaneModel->SetParamPGPlane(key, *v);
            if (redraw) UpdatePaintBoxShowGeo();
        };
    }

    b.On(TabSheetGeometry);
    b.AddLabel("LabelPortPosition", "Port position:", {8, 122, 120, 18});
    StringGridPort = b.Add<plat::StringGrid>("StringGridPort", {8, 142, 360, 210});
    StringGridPort->SetColCount(5);
    StringGridPort->SetDefaultRowHeight(22);
    StringGridPort->SetOptions(StringGridPort->Options() | plat::goEditing);
    // Selecting a cell records it for the Enter and menu handlers; column 4 also opens the
    // observation menu.
    StringGridPort->OnSelectCell = [this](int c, int r, bool&) { StringGridPortSelectCell(c, r); };
    StringGridPort->OnKeyDown = [this](int& k, plat::ShiftState) {
        if (Enter(k)) StringGridPortEnter();
    };
    // Enter in a cell's editor ends the edit: the text is applied then.
    StringGridPort->OnSetEditText = [this](int c, int r, const std::string&) {
        SelectedGridColumn = c;
        SelectedPortRow = r;
        // The edited cell is recorded first, because StringGridPortEnter reads the cell from
        // SelectedGridColumn and SelectedPortRow.
        StringGridPortEnter();
    };
    PopupMenuPortObserv = new plat::PopupMenu(this, "PopupMenuPortObserv");
    // Both menu items share this lambda; it uses the row recorded at the last cell selection.
    const auto observ = [this](bool yes) {
        if (!ModelCreated) return;
        PGPlaneModel->SetPortObserv(SelectedPortRow, yes);
        // Row 0 is the header, so the cell is written only for a data row inside the grid.
        if (SelectedPortRow >= 1 && SelectedPortRow < StringGridPort->RowCount())
            StringGridPort->SetCells(4, SelectedPortRow, yes ? "yes" : "no");
        UpdatePaintBoxShowGeo();
    };
    PopupMenuPortObserv->Add("yes", "SelYes", [observ] { observ(true); });
    PopupMenuPortObserv->Add("no", "SelNo", [observ] { observ(false); });

    b.AddLabel("LabelPortNb", "Port number", {376, 146, 90, 18});
    EditPortNb = b.AddEdit("EditPortNb", {376, 166, 60, 22});
    // Read-only, so the port count changes only through the up-down beside it.
    EditPortNb->SetReadOnly(true);
    UpDownPortNb = b.Add<plat::UpDown>("UpDownPortNb", {436, 166, 18, 22});
    UpDownPortNb->SetAssociate(EditPortNb);
    UpDownPortNb->OnClick = [this](plat::UpDownButton) { UpDownPortNbClick(); };
    LabelMaxPortNumber = b.AddLabel("LabelMaxPortNumber", "", {376, 194, 140, 18});
    // The buttons share the x 376 and the width 140; each call gives the y of its row, 28 px
    // apart.
    const auto button = [&](plat::SpeedButton*& s, const char* name, const char* caption, int y,
                            std::function<void()> click) { s = b.AddSpeedButton(name, caption, {376, y, 140, 24}, click); };
    button(sbRemovePort, "sbRemovePort", "Remove port", 216, [this] { sbRemovePortClick(); });
    button(sbRemoveAllPort, "sbRemoveAllPort", "Remove all", 244, [this] { sbRemoveAllPortClick(); });
    // The observation state is set in the model first; the grid and the drawing are then rebuilt
    // from it.
    button(sbSetAllObsPort, "sbSetAllObsPort", "All Observation", 272, [this] {
        if (!ModelCreated) return;
        PGPlaneModel->SetAllPortObserv();
        UpdateStringGridPort();
        UpdatePaintBoxShowGeo();
    });
    button(sbSetNonObsPort, "sbSetNonObsPort", "None Observation", 300, [this] {
        if (!ModelCreated) return;
        PGPlaneModel->SetNonePortObserv();
        UpdateStringGridPort();
        UpdatePaintBoxShowGeo();
    });
    button(sbImportPortCoord, "sbImportPortCoord", "Import Port coord.", 328, [this] { sbImportPortCoordClick(); });
    button(sbExportPortCoord, "sbExportPortCoord", "Export Port coord.", 356, [this] { sbExportPortCoordClick(); });

    PanelRandPos = b.Add<plat::Panel>("PanelRandPos", {8, 388, 508, 150});
    b.On(PanelRandPos);
    b.AddLabel("LabelRandTitle", "Place port randomly", {8, 6, 200, 18});
    b.AddLabel("LabelRandRange", "Place in the range:", {8, 28, 200, 18});
    EditXminRangeRand = Field(b, "EditXminRangeRand", "Xmin (mm)", 8, 50, 80, 80);
    EditXmaxRangeRand = Field(b, "EditXmaxRangeRand", "Xmax (mm)", 180, 50, 80, 80);
    EditYminRangeRand = Field(b, "EditYminRangeRand", "Ymin (mm)", 8, 80, 80, 80);
    EditYmaxRangeRand = Field(b, "EditYmaxRangeRand", "Ymax (mm)", 180, 80, 80, 80);
    // Item 0 moves the selected port and item 1 moves all ports; sbPlacePortRandomClick reads this
    // index.
    RadioGroupPortRandomPlace = b.Add<plat::RadioGroup>("RadioGroupPortRandomPlace", "", {360, 40, 140, 60});
    RadioGroupPortRandomPlace->Items().Add("Selected port");
    RadioGroupPortRandomPlace->Items().Add("All ports");
    sbPlacePortRandom = b.AddSpeedButton("sbPlacePortRandom", "Place random", {360, 110, 140, 26},
                                         [this] { sbPlacePortRandomClick(); });

    b.On(TabSheetGeometry);
    PaintBoxShowGeo = new plat::PaintBox(TabSheetGeometry, "PaintBoxShowGeo");
    PaintBoxShowGeo->setGeometry(530, 4, 536, 490);
    // The adapter draws on the paint box's canvas; the paint handler passes it to DrawPGBoard.
    boardPort_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxShowGeo->Canvas());
    PaintBoxShowGeo->OnPaint = [this] {
        if (!ModelCreated) return;
        // Each paint stores the scale it drew with; the cursor handlers need it, and a BoardScale
        // of 0 before the first draw disables them.
        BoardScale = DrawPGBoard(*boardPort_, *PGPlaneModel, PaintBoxShowGeo->width(), PaintBoxShowGeo->height(),
                                 {CheckBoxShowGeoAxis->Checked(), CheckBoxShowGeoPortName->Checked()});
    };
    PaintBoxShowGeo->OnMouseMove = [this](plat::ShiftState, int x, int y) { PaintBoxShowGeoMouseMove(x, y); };
    PaintBoxShowGeo->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintBoxShowGeoMouseDown(x, y);
    };
    b.AddLabel("LabelCursor", "Cursor:", {530, 502, 60, 18});
    LabelCursorXPaintBoxGeo = b.AddLabel("LabelCursorXPaintBoxGeo", "X=0mm", {590, 502, 130, 18});
    LabelCursorYPaintBoxGeo = b.AddLabel("LabelCursorYPaintBoxGeo", "Y=0mm", {724, 502, 130, 18});
    b.AddLabel("LabelPick", "Select position (click board)", {530, 530, 190, 18});
    EditXpick = b.AddEdit("EditXpick", {724, 526, 90, 22}, "0");
    EditYpick = b.AddEdit("EditYpick", {820, 526, 90, 22}, "0");
    ButtonAddPickPort = b.AddSpeedButton("ButtonAddPickPort", "Add port", {916, 524, 90, 26},
                                         [this] { ButtonAddPickPortClick(); });
    CheckBoxShowGeoAxis = b.AddCheck("CheckBoxShowGeoAxis", "Show Axis", {530, 556, 120, 20});
    CheckBoxShowGeoPortName = b.AddCheck("CheckBoxShowGeoPortName", "Show Port Name", {660, 556, 140, 20});
    // Both boxes start checked, and toggling either one repaints the board.
    for (plat::CheckBox* c : {CheckBoxShowGeoAxis, CheckBoxShowGeoPortName}) {
        c->SetChecked(true);
        c->OnClick = [this] { UpdatePaintBoxShowGeo(); };
    }
}

// ---- board and ports ----------------------------------------------------------

void TFormPGPlane::UpdatePCB_Geometry_ElecParams() {
    const PGPlane& m = *PGPlaneModel;
    // The model holds metres; each box shows mm, so 0.1 is shown as 100.
    EditWidth->SetText(FloatToStrDot(m.Wpcb * 1000));
    EditLength->SetText(FloatToStrDot(m.Lpcb * 1000));
    EditThick->SetText(FloatToStrDot(m.Tpcb * 1000));
    EditEpsr->SetText(FloatToStrDot(m.epsr));
    EditTanLoss->SetText(FloatToStrDot(m.TanD));
    EditCond->SetText(FloatToStrDot(m.cond));
    // The up-down runs from 0 to the model's port maximum and starts at the current port count.
    UpDownPortNb->SetMin(0);
    UpDownPortNb->SetMax(PGPlane::NbPortMax);
    UpDownPortNb->SetPosition(m.NbPort);
}

void TFormPGPlane::UpdateStringGridPort() { FillGrid(StringGridPort, PGPortTableRows(*PGPlaneModel)); }

void TFormPGPlane::UpdatePaintBoxShowGeo() {
    if (!ModelCreated) return;
    // The scale is recomputed from the paint box and board sizes before the repaint, so the cursor
    // text is right even before the paint handler runs.
    BoardScale = PGBoardScale(PaintBoxShowGeo->width(), PaintBoxShowGeo->height(), PGPlaneModel->Wpcb, PGPlaneModel->Lpcb);
    PaintBoxShowGeo->Repaint();
}

Point2DType TFormPGPlane::BoardPointToScreen(Point2DType p, double scale) const {
    return ::BoardPointToScreen(p, scale, PaintBoxShowGeo->width(), PaintBoxShowGeo->height());
}

// The load table lists ports too, so any change in ports refreshes it with the port table and the
// drawing.
void TFormPGPlane::RefreshPorts() {
    UpdateStringGridPort();
    UpdateStringGridLoad();
    UpdatePaintBoxShowGeo();
}

void TFormPGPlane::StringGridPortSelectCell(int col, int row) {
    // Grid rows count from 1 because row 0 is the header; selections outside 1 .. NbPort are
    // ignored.
    if (!ModelCreated || row < 1 || row > PGPlaneModel->NbPort) return;
    SelectedPortRow = row;
    SelectedGridColumn = col;
    if (col == 4) PopupMenuPortObserv->PopupAtMouse();
}

void TFormPGPlane::StringGridPortEnter() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int r = SelectedPortRow;
    if (r < 1 || r > m.NbPort) return;
    const std::string text = StringGridPort->Cells(SelectedGridColumn, r);
    // Column 1 renames the port; the load table shows port names, so it is rebuilt, and no number
    // is parsed.
    if (SelectedGridColumn == 1) {
        m.SetPortName(r, text);
        UpdateStringGridLoad();
        return;
    }
    // Only the x (2) and y (3) columns hold positions; edits in any other column change nothing.
    if (SelectedGridColumn != 2 && SelectedGridColumn != 3) return;
    const bool xColumn = SelectedGridColumn == 2;
    Point2DType p = m.GetPortPos(r);
    // The refusal names the header cell and the port, for example a header "X" and port P2 give "X
    // of port P2".
    const std::string caption = StringGridPort->Cells(SelectedGridColumn, 0) + " of port " + m.GetPortName(r);
    FieldReader read;
    const double v = read.Number(text, caption);
    if (!read.Ok()) {
        Fields().Refuse(read.Error() + " The port stays where it was.");
        // The cell is rewritten from the model's position in mm, so the grid again shows where the
        // port stays.
        StringGridPort->SetCells(SelectedGridColumn, r, FloatToStrDot((xColumn ? p.x : p.y) * 1000));
        return;
    }
    (xColumn ? p.x : p.y) = v * 0.001;
    if (m.IsPortPosOnBoard(p.x, p.y)) {
        m.SetPortPos(r, p.x, p.y);
        Fields().Took(caption, FloatToStrDot(v));
        UpdatePaintBoxShowGeo();
        return;
    }
    // An off-board position is not stored; after the warning, the cell is restored from the
    // model's unchanged position.
    plat::MessageBox(PGPortOffBoardMessage, "Warning", WarningFlags);
    const Point2DType now = m.GetPortPos(r);
    StringGridPort->SetCells(SelectedGridColumn, r, FloatToStrDot((xColumn ? now.x : now.y) * 1000));
}

void TFormPGPlane::AddPortAt(double x_mm, double y_mm) {
    // The counter advances before the call and never goes back on removal, so after P1 .. P3 and
    // removing P2, the next port is P4.
    ++PortNameCounter;
    // AddPort takes mm here, while IsPortPosOnBoard takes metres; any message it returns is shown
    // as a warning, and the tables are refreshed either way.
    const std::string message = PGPlaneModel->AddPort("P" + Str(PortNameCounter), x_mm, y_mm, true);
    if (!message.empty()) plat::MessageBox(message, "Warning", WarningFlags);
    RefreshPorts();
}

// The edit already holds the up-down's new count; each click adds one port at the origin or
// deletes the last one.
void TFormPGPlane::UpDownPortNbClick() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int n = std::stoi(EditPortNb->Text());
    if (n > m.NbPort) {
        // At the port maximum the click adds nothing.
        if (m.ReachNbMaxPort()) return;
        AddPortAt(0, 0);
    } else if (n < m.NbPort) {
        m.DeleteLastPort();
        RefreshPorts();
    }
}

void TFormPGPlane::sbRemovePortClick() {
    if (!ModelCreated) return;
    PGPlane& m = *PGPlaneModel;
    const int before = m.NbPort;
    m.DeleteOnePort(SelectedPortRow);
    // The selection is cleared after the removal, so a second press without a new selection
    // removes nothing.
    SelectedPortRow = 0;
    // The count follows the model: a press with no port selected removes nothing.
    if (m.NbPort < before) UpDownPortNb->SetPosition(UpDownPortNb->Position() - 1);
    RefreshPorts();
}

void TFormPGPlane::sbRemoveAllPortClick() {
    if (!ModelCreated) return;
    PGPlaneModel->DeleteAllPorts();
    UpdateStringGridPort();
    // With no ports left, naming restarts at P1.
    PortNameCounter = 0;
    UpDownPortNb->SetPosition(0);
    UpdateStringGridLoad();
    UpdatePaintBoxShowGeo();
}

void TFormPGPlane::sbPlacePortRandomClick() {
    // Placement needs at least one port.
    if (!ModelCreated || PGPlaneModel->NbPort < 1) return;
    std::optional<double> range[4];
    plat::Edit* const edits[] = {EditXminRangeRand, EditYminRangeRand, EditXmaxRangeRand, EditYmaxRangeRand};
    // The four bounds are read in order Xmin, Ymin, Xmax, Ymax and converted to metres; the first
    // refused box stops everything, so no port moves.
    for (int i = 0; i < 4; ++i)
        if (!(range[i] = EnteredValue(edits[i], 0.001))) return;
    const Point2DType lo{*range[0], *range[1]}, hi{*range[2], *range[3]};
    // Any index other than 1 moves only the port at SelectedPortRow.
    if (RadioGroupPortRandomPlace->ItemIndex() == 1) PGPlaneModel->PlaceRandomlyAllPorts(lo, hi);
    else PGPlaneModel->PlaceRandomlyOnePort(SelectedPortRow, lo, hi);
    UpdateStringGridPort();
    UpdatePaintBoxShowGeo();
}

void TFormPGPlane::PaintBoxShowGeoMouseMove(int x, int y) {
    // A scale of 0 or less means the board has not been drawn yet, so no position can be derived.
    if (!ModelCreated || BoardScale <= 0) return;
    LabelCursorXPaintBoxGeo->SetCaption("X=" + PGBoardCursorText(x, PaintBoxShowGeo->width(), BoardScale, false) + "mm");
    LabelCursorYPaintBoxGeo->SetCaption("Y=" + PGBoardCursorText(y, PaintBoxShowGeo->height(), BoardScale, true) + "mm");
}

void TFormPGPlane::PaintBoxShowGeoMouseDown(int x, int y) {
    if (!ModelCreated || BoardScale <= 0) return;
    // A click writes the position with an "mm" suffix into the pick boxes; ButtonAddPickPortClick
    // reads them back with PGPickedMillimetres.
    EditXpick->SetText(PGBoardCursorText(x, PaintBoxShowGeo->width(), BoardScale, false) + "mm");
    EditYpick->SetText(PGBoardCursorText(y, PaintBoxShowGeo->height(), BoardScale, true) + "mm");
}

void TFormPGPlane::ButtonAddPickPortClick() {
    if (!ModelCreated) return;
    const double x = PGPickedMillimetres(EditXpick->Text()), y = PGPickedMillimetres(EditYpick->Text());
    // At the maximum, or for a position off the board (checked in metres), the press does nothing
    // and shows no message.
    if (PGPlaneModel->ReachNbMaxPort() || !PGPlaneModel->IsPortPosOnBoard(x * 0.001, y * 0.001)) return;
    // The up-down is raised first, so its count matches the model once AddPortAt has added the
    // port.
    UpDownPortNb->SetPosition(UpDownPortNb->Position() + 1);
    AddPortAt(x, y);
}
