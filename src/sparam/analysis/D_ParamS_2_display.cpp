// The analysis window's display side: plot defaults, the frequency and Smith
// modes, axes, zoom, mouse and cursor read-out, legend and print mode, the
// curve list and its popup menus, and the markers.
#include "sparam/analysis/D_ParamS_2.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "util/eng_number.h"

#include <cmath>

namespace {

constexpr const char* Families[] = {"Simu", "Meas", "Mem"};

}  // namespace

// Applies the frequency-plot kit defaults, then styles five slots each of simulation, measurement
// and simulation-trend curves plus their markers. Trend curves start hidden and dotted, while the
// other two kinds are solid and visible.
void TFormParamS2::SetDefaultGraphParamS() {
    Graph2D& g = *graph_;
    SetFrequencyPlotDefaults(g, "Value", "%.2f");
    g.Curseur.ZoomMode = g.Curseur.ZoomModeMem = "None";
    SetDottedCursor(g);
    const TColor simu[5] = {plat::RGBColor(255, 0, 0), plat::RGBColor(0, 128, 0), plat::RGBColor(0, 0, 255), plat::RGBColor(255, 128, 0),
                            plat::RGBColor(255, 0, 255)};
    const TColor meas[5] = {plat::RGBColor(128, 0, 0), plat::RGBColor(0, 240, 15), plat::RGBColor(0, 128, 255), plat::RGBColor(255, 255, 0),
                            plat::RGBColor(128, 0, 64)};
    const TColor trend[5] = {plat::RGBColor(255, 64, 16), plat::RGBColor(0, 128, 0), plat::RGBColor(0, 0, 255), plat::RGBColor(255, 128, 0),
                             plat::RGBColor(255, 0, 255)};
    const char* forms[5] = {"Ellipse", "Carre", "Triangle", "Plus", "Croix"};
    // k runs 1..5 because the graph's curve and marker accessors are indexed from 1; the local
    // colour and shape arrays are read at k - 1.
    for (int k = 1; k <= 5; ++k) {
        // Reference members let the three curve kinds share one loop. Writing through l.look
        // changes the graph's own properties even though the loop variable is const, because const
        // does not reach through a reference.
        const struct {
            CourbeProperties& look;
            TColor color;
            bool visible;
            const char* line;
        } looks[] = {{g.CourbesSimuProperties(k), simu[k - 1], true, "psSolid"},
                     {g.CourbesMeasProperties(k), meas[k - 1], true, "psSolid"},
                     {g.CourbesTrendSimuProperties(k), trend[k - 1], false, "psDot"}};
        for (const auto& l : looks) {
            SetCurveLook(l.look, l.color, l.line, l.visible, forms[k - 1]);
            // Set after SetCurveLook, so width 2 and point radius 2 override whatever that call
            // leaves.
            l.look.CurveWidth = 2;
            l.look.RayonPoint = 2;
        }
        // Each of the five marker slots gets the same small label size and number formats, so
        // markers stay uniform whichever curve they land on.
        MarkerType& m = g.TabMarker(k);
        m.MarkerTxtProp.Size = 7;
        m.MarkerTxtProp.FormatNb = "%3f";
        m.MarkerTxtProp.FormatNb2 = "suffix_2";
    }
    // The kit's default windows but for linear ones of 0..2 by 1 over 0..1e10 Hz in one step.
    g.Window_max_default_Lin_Freq = {1e10, 2};
    g.delta_X_default_Freq = 1e10;
    // Called after every property and window is set, so the graph is rebuilt once with the final
    // values.
    g.UpdateGraph();
}

// Lays out the controls under the plot: the axis group, the zoom buttons on the parent, then the
// cursor read-out group. Each b.On call changes where later widgets go, so the order of these
// blocks sets their parents.
void TFormParamS2::BuildUnderPlot(QWidget* parent) {
    plat::FormBuilder b(parent);
    auto* axes = b.Add<plat::GroupBox>("GroupBoxAxis", "Axis settings", {4, 2, 330, 124});
    b.On(axes);
    const struct {
        const char *label, *caption, *name;
        int x, y, w;
        bool xAxis, min;
        plat::Edit** edit;
    } bounds[] = {{"LabelXstart", "F min (Hz):", "EditXstart", 8, 22, 84, true, true, &EditXstart},
                  {"LabelXstop", "F max (Hz):", "EditXstop", 8, 52, 84, true, false, &EditXstop},
                  {"LabelYStart", "Y min:", "EditYStart", 182, 22, 90, false, true, &EditYStart},
                  {"LabelYStop", "Y max:", "EditYStop", 182, 52, 90, false, false, &EditYStop}};
    // Each label sits 4 px below its edit's top. X edits start 76 px right of the label and Y
    // edits 46 px, so EditXstart lands at x = 84 and EditYStart at x = 228.
    for (const auto& e : bounds) {
        b.AddLabel(e.label, e.caption, {e.x, e.y + 4});
        *e.edit = b.AddEdit(e.name, {e.x + (e.xAxis ? 76 : 46), e.y, e.w, 24});
        // The binding gets the axis, "Min" or "Max", and the caption. Its callback only repaints,
        // so the typed bound shows on the next paint.
        BindAxisBoundEdit(*e.edit, *graph_, e.xAxis, e.min ? "Min" : "Max", e.caption,
                          [this] { PaintBoxParamS->Invalidate(); }, Fields());
    }
    const struct {
        const char *name, *caption, *hint;
        int x;
        bool xAxis, lin;
        plat::SpeedButton** button;
    } switches[] = {{"sbLinX", "Lin X", "X Axis Lin", 8, true, true, &sbLinX},
                    {"sbLogX", "Log X", "X Axis Log", 66, true, false, &sbLogX},
                    {"sbLinY", "Lin Y", "Y Axis Lin", 130, false, true, &sbLinY},
                    {"sbLogY", "Log Y", "Y Axis Log", 188, false, false, &sbLogY}};
    // The lambda copies xAxis and lin, because the table entry s goes out of scope once building
    // ends. Group index 2 ties the X pair together and 3 the Y pair.
    for (const auto& s : switches) {
        *s.button = b.AddSpeedButton(s.name, s.caption, {s.x, 86, 56, 26},
                                     [this, x = s.xAxis, lin = s.lin] { SwitchAxis(x, lin); });
        (*s.button)->SetHint(s.hint);
        (*s.button)->SetGroupIndex(s.xAxis ? 2 : 3);
    }
    // Log X and linear Y start pressed. SwitchAxis then keeps both buttons of a pair in step with
    // the axis mode.
    sbLogX->SetDown(true);
    sbLinY->SetDown(true);
    sbRedrawS = b.AddSpeedButton("sbRedrawS", "Redraw", {252, 86, 70, 26}, [this] { sbRedrawSClick(); });

    b.On(parent);
    const struct {
        const char *name, *caption, *hint, *operation;
        int x, w;
        plat::SpeedButton** button;
    } zooms[] = {{"sbzoomin", "Zoom in", "Zoom In (x2)", "ZoomIn", 336, 76, &sbzoomin},
                 {"sbzoomout", "Zoom out", "Zoom Out (/2)", "ZoomOut", 414, 78, &sbzoomout},
                 {"sbZoomCustom", "Zoom area", "Zoom in custom", "ZoomInCustom", 494, 82, &sbZoomCustom}};
    // The zoom buttons are created with no click handler. BindZoomButton attaches the behaviour
    // named by the operation string.
    for (const auto& z : zooms) {
        *z.button = b.AddSpeedButton(z.name, z.caption, {z.x, 6, z.w, 26}, nullptr);
        (*z.button)->SetHint(z.hint);
        BindZoomButton(*z.button, *graph_, z.operation);
    }
    auto* cursor = b.Add<plat::GroupBox>("GroupBoxCursor", "Cursor:", {336, 36, 242, 90});
    b.On(cursor);
    const struct {
        const char *label, *caption, *name;
        int x, y;
        plat::Label** labelSlot;
        plat::Edit** edit;
    } reads[] = {{"LabelUnitCursorX", "f=", "EditCursorX", 8, 22, &LabelUnitCursorX, &EditCursorX},
                 {"LabelUnitCursorY", "val=", "EditCursorY", 122, 22, &LabelUnitCursorY, &EditCursorY},
                 {"LabelZreSmith", "Re(Z)=", "EditZreSmith", 8, 56, &LabelZreSmith, &EditZreSmith},
                 {"LabelZimSmith", "Im(Z)=", "EditZimSmith", 122, 56, &LabelZimSmith, &EditZimSmith}};
    // Each read-out edit sits 50 px right of its label. It is read-only because only
    // UpdateCursorInfo fills it.
    for (const auto& r : reads) {
        *r.labelSlot = b.AddLabel(r.label, r.caption, {r.x, r.y + 4});
        *r.edit = b.AddEdit(r.name, {r.x + 50, r.y, 62, 24});
        (*r.edit)->SetReadOnly(true);
    }
}

void TFormParamS2::BuildDisplayPage(plat::TabSheet* tab) {
    plat::FormBuilder b(tab);
    sbCartesian = b.AddSpeedButton("sbCartesian", "Cartesian", {4, 6, 90, 26}, [this] { sbCartesianClick(); });
    sbCartesian->SetHint("Draw cartesian chart");
    sbSmith = b.AddSpeedButton("sbSmith", "Smith Chart", {98, 6, 100, 26}, [this] { sbSmithClick(); });
    sbSmith->SetHint("Draw Smith chart");
    // Shared group index 5 pairs the Cartesian and Smith buttons; Cartesian starts pressed.
    sbCartesian->SetGroupIndex(5);
    sbSmith->SetGroupIndex(5);
    sbCartesian->SetDown(true);
    sbPrintMode = b.AddSpeedButton("sbPrintMode", "Print Mode", {204, 6, 100, 26}, [this] { sbPrintModeClick(); });
    b.AddLabel("LabelLegend", "Legend", {6, 42});
    CheckBoxShowLegend = b.AddCheck("CheckBoxShowLegend", "Show", {60, 38, 64, 24});
    CheckBoxShowLegend->SetChecked(true);
    CheckBoxShowLegend->OnClick = [this] { CheckBoxShowLegendClick(); };
    b.AddLabel("LabelPosLegend", "Position", {130, 42});
    ComboBoxPosLegend = new plat::ComboBox(tab, "ComboBoxPosLegend", plat::ComboStyle::DropDownList);
    ComboBoxPosLegend->SetBounds(190, 38, 130, 24);
    // The item order must match the positions table in ComboBoxPosLegendChange, which maps the
    // selected index to a legend corner.
    for (const char* p : {"Up right", "Up left", "Bottom right", "Bottom left"}) ComboBoxPosLegend->Items().Add(p);
    ComboBoxPosLegend->SetItemIndex(0);
    ComboBoxPosLegend->OnChange = [this] { ComboBoxPosLegendChange(); };

    b.AddLabel("LabelDisplayed", "Displayed curves", {6, 70});
    StringGridDisplay = new plat::StringGrid(tab, "StringGridDisplay");
    StringGridDisplay->SetBounds(4, 88, 336, 168);
    StringGridDisplay->SetDefaultRowHeight(20);
    // The third argument is ignored, so every cell selection goes through as far as this handler
    // is concerned.
    StringGridDisplay->OnSelectCell = [this](int col, int row, bool&) { StringGridDisplaySelectCell(col, row); };
    sbRemoveCurve = b.AddSpeedButton("sbRemoveCurve", "Remove", {4, 262, 80, 26}, [this] { sbRemoveCurveClick(); });

    b.AddLabel("LabelShow", "Show", {6, 296});
    CheckSimu = b.AddCheck("CheckSimu", "Simulation curves", {6, 314, 160, 22});
    CheckMeasure = b.AddCheck("CheckMeasure", "Measurement curves", {6, 336, 160, 22});
    CheckMemo1 = b.AddCheck("CheckMemo1", "Memo curve", {6, 358, 160, 22});
    // These family names are the keys used by curves_ and the graph, so they must match the
    // Families spellings.
    const std::pair<plat::CheckBox*, const char*> shows[] = {{CheckSimu, "Simu"}, {CheckMeasure, "Meas"}, {CheckMemo1, "Mem"}};
    for (const auto& [check, family] : shows)
        check->OnClick = [this, check = check, family = family] { CheckFamilyClick(family, check->Checked()); };

    auto* markers = b.Add<plat::GroupBox>("GroupBoxMarker", "Markers (up to 5)", {4, 390, 322, 118});
    b.On(markers);
    sbAddMarker = b.AddSpeedButton("sbAddMarker", "Add Marker", {8, 22, 110, 26}, [this] { sbAddMarkerClick(); });
    sbClearMarker = b.AddSpeedButton("sbClearMarker", "Clear all marker", {124, 22, 130, 26}, [this] { sbClearMarkerClick(); });
    b.AddLabel("LabelListMarker", "List of marker", {8, 58});
    // The marker list is an editable drop-down. Its 0-based index k stands for marker k + 1 in
    // every marker handler below.
    ComboBoxMarker = new plat::ComboBox(markers, "ComboBoxMarker", plat::ComboStyle::DropDown);
    ComboBoxMarker->SetBounds(104, 54, 100, 24);
    sbMoveMarkerLeft = b.AddSpeedButton("sbMoveMarkerLeft", "<", {212, 53, 32, 26}, [this] { MoveSelectedMarker(-1); });
    sbMoveMarkerLeft->SetHint("Move marker left");
    sbMoveMarkerRight = b.AddSpeedButton("sbMoveMarkerRight", ">", {248, 53, 32, 26}, [this] { MoveSelectedMarker(1); });
    sbMoveMarkerRight->SetHint("Move marker right");
    sbPlaceMarkerOnMax =
        b.AddSpeedButton("sbPlaceMarkerOnMax", "Place on max", {8, 84, 110, 26}, [this] { PlaceSelectedMarker("Max"); });
    sbPlaceMarkerOnMin =
        b.AddSpeedButton("sbPlaceMarkerOnMin", "Place on min", {124, 84, 110, 26}, [this] { PlaceSelectedMarker("Min"); });

    PopupMenuDisplayYN = new plat::PopupMenu(tab, "PopupMenuDisplayYN");
    PopupMenuDisplayYN->Add("yes", "SelYes", [this] { SetSelectedVisible(true); });
    PopupMenuDisplayYN->Add("no", "SelNo", [this] { SetSelectedVisible(false); });
    PopupMenuType = new plat::PopupMenu(tab, "PopupMenuType");
    const std::pair<const char*, TypeSParam> types[] = {
        {"S", TypeSParam::S}, {"Z", TypeSParam::Z}, {"Y", TypeSParam::Y}, {"ABCD", TypeSParam::ABCD}};
    // Each caption also forms the item name, such as "SelZ". The captured enum is what
    // SetSelectedType receives.
    for (const auto& [caption, type] : types)
        PopupMenuType->Add(caption, std::string("Sel") + caption, [this, type = type] { SetSelectedType(type); });
    PopupMenuFormat = new plat::PopupMenu(tab, "PopupMenuFormat");
    const char* formats[6][2] = {{"MagLin", "SelMagLin"}, {"MagdB", "SelMagdB"},       {"Re", "SelRe"},
                                 {"Im", "SelIm"},         {"PhaseDeg", "SelPhaseDeg"}, {"PhaseRad", "SelPhaseRad"}};
    // The row index k goes through SFormatOfIndex, so the row order here must follow that mapping.
    for (int k = 0; k < 6; ++k)
        PopupMenuFormat->Add(formats[k][0], formats[k][1], [this, k] { SetSelectedFormat(SFormatOfIndex(k)); });
}

// ---- modes

void TFormParamS2::sbSmithClick() {
    // Zoom actions are inhibited first, so the mode change does not get mixed up with a zoom in
    // progress. Only a switch from Freq refills points, and then only for Simu and Meas curves
    // whose source resolves; Mem curves are not refilled. The redraw and cursor update run even
    // when the mode was already Smith.
    graph_->inhib_zoom_action();
    if (graph_->ModeDisplay == "Freq") {
        graph_->ModeDisplay = "Smith";
        for (const char* family : {"Simu", "Meas"})
            for (int k = 1; k <= curves_.Count(family); ++k)
                if (SParamMatrix* s = Source(family, curves_.At(family, k).Source)) FillCurvePoints(family, k, *s);
        if (OnDisplayModeChanged) OnDisplayModeChanged("Smith");
        graph_->SwitchMarkerSmithCartesian("Smith");
    }
    Redraw();
    UpdateCursorInfo();
}

// Restores every curve's frequency data by re-applying its stored format. Forced = true makes the
// refill happen even though the format is unchanged. Mem entries are skipped inside
// ChangeFormatDataCurve, yet each call still redraws, so a switch redraws once per curve and once
// more at the end.
void TFormParamS2::sbCartesianClick() {
    if (graph_->ModeDisplay == "Smith") {
        graph_->ModeDisplay = "Freq";
        for (const char* family : Families)
            for (int k = 1; k <= curves_.Count(family); ++k)
                ChangeFormatDataCurve(family, k, curves_.At(family, k).Format, true);
        if (OnDisplayModeChanged) OnDisplayModeChanged("Freq");
        graph_->SwitchMarkerSmithCartesian("Freq");
    }
    Redraw();
    UpdateCursorInfo();
}

// ---- axes, zoom, mouse, cursor

void TFormParamS2::UpdateEditBounds() { ShowAxisBounds(*graph_, EditXstart, EditXstop, EditYStart, EditYStop); }

// Keeps both buttons of the pair in step with the new axis mode. The bound edits are refreshed
// because a lin/log switch can change the shown bounds.
void TFormParamS2::SwitchAxis(bool xAxis, bool lin) {
    graph_->SwitchLinLogAxis(lin ? "Lin" : "Log", xAxis ? "X" : "Y");
    (xAxis ? sbLinX : sbLinY)->SetDown(lin);
    (xAxis ? sbLogX : sbLogY)->SetDown(!lin);
    UpdateEditBounds();
    PaintBoxParamS->Invalidate();
}

void TFormParamS2::sbRedrawSClick() {
    graph_->RedrawWithDefaultOptions();
    UpdateEditBounds();
    // A reset to the default view ends any zoom, so all three zoom buttons are released.
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
    PaintBoxParamS->Invalidate();
}

void TFormParamS2::StopZoom() { ::StopZoom(*graph_, {sbzoomin, sbzoomout, sbZoomCustom}); }

void TFormParamS2::PaintBoxParamSMouseDown(int X, int Y) {
    // The graph handles the click first, since it may move the view or add or move a marker. The
    // bound edits and the marker list are refreshed only afterwards.
    graph_->MouseDownScreen(X, Y);
    UpdateEditBounds();
    UpdateListMarker();
    // The click answers the marker prompt, which then goes; any other text (a
    // refusal naming a file or a field) stays until its own input changes.
    if (!graph_->MarkerAddMode && markerPrompt_) SetErrorStatus(false, "");
    // NumSelectMarker is 1-based and the list index 0-based, so marker 3 selects entry 2.
    if (graph_->MarkerMoveMode) ComboBoxMarker->SetItemIndex(graph_->NumSelectMarker - 1);
    PaintBoxParamS->Invalidate();
}

void TFormParamS2::PaintBoxParamSMouseUp(int X, int Y) {
    graph_->MouseUpScreen(X, Y);
    UpdateEditBounds();
    PaintBoxParamS->Invalidate();
}

void TFormParamS2::PaintBoxParamSMouseMove(int X, int Y) {
    graph_->MouseMoveScreen(X, Y);
    UpdateCursorInfo();
}

// The Smith reference impedance is the port impedance of the first curve's row: Simu first, then
// Meas. A family whose first curve has no resolvable source is passed over, and with no usable
// curve the result is 50 + 0j.
complexe TFormParamS2::SmithReference() {
    for (const char* family : {"Simu", "Meas"})
        if (curves_.Count(family) > 0) {
            const SParamCurveRecord& r = curves_.At(family, 1);
            if (const SParamMatrix* s = Source(family, r.Source)) return s->GetPortImpedanceCarac(r.Row);
        }
    return {50, 0};
}

// In Smith mode the X and Y read-outs show the reflection coefficient. The cursor position is then
// converted to an impedance against SmithReference. The X cursor number format is used for both
// impedance parts, and non-finite values show as "Inf".
void TFormParamS2::UpdateCursorInfo() {
    EditCursorX->SetText(graph_->Curseur.PositionTextX);
    EditCursorY->SetText(graph_->Curseur.PositionTextY);
    const bool smith = graph_->ModeDisplay == "Smith";
    LabelUnitCursorX->SetCaption(smith ? "Re(Γ)=" : "f=");
    LabelUnitCursorY->SetCaption(smith ? "Im(Γ)=" : "val=");
    for (QWidget* w : std::initializer_list<QWidget*>{EditZreSmith, EditZimSmith, LabelZreSmith, LabelZimSmith})
        w->setVisible(smith);
    // In frequency mode the impedance widgets are hidden and left unfilled, so no conversion is
    // done.
    if (!smith) return;
    const complexe z = SmithImpedance(graph_->Curseur.Position, SmithReference());
    const std::string& format = graph_->Curseur.PoliceCurseurX.FormatNb;
    const auto text = [&](double v) { return std::isfinite(v) ? graph_->SetNombreFormat(v, format) : std::string("Inf"); };
    EditZreSmith->SetText(text(z.Re));
    EditZimSmith->SetText(text(z.Im));
}

void TFormParamS2::sbPrintModeClick() {
    if (graph_->InPrintMode())
        graph_->ExitPrintMode();
    else
        graph_->GoInPrintMode();
    PaintBoxParamS->Invalidate();
}

void TFormParamS2::CheckBoxShowLegendClick() {
    graph_->ShowOrHideLegend(CheckBoxShowLegend->Checked() ? "show" : "hide");
    PaintBoxParamS->Invalidate();
}

void TFormParamS2::ComboBoxPosLegendChange() {
    // The order matches the combo items built in BuildDisplayPage. An index of -1 (no selection)
    // or out of range changes nothing but still repaints.
    const PositionOnGraph positions[4] = {HautDroite, HautGauche, BasDroite, BasGauche};
    const int k = ComboBoxPosLegend->ItemIndex();
    if (k >= 0 && k < 4) graph_->SetPositionLegend(positions[k]);
    PaintBoxParamS->Invalidate();
}

void TFormParamS2::Redraw() {
    // The reference is set before the refill, so the Smith data and grid use the current first
    // curve's impedance. The curve list is rebuilt afterwards so it shows any colour, visibility
    // or format change.
    graph_->SetZcaracSmith(SmithReference());
    graph_->RefillAllGraph();
    graph_->UpdateGraph();
    UpdateStringGridDisplay();
    PaintBoxParamS->Invalidate();
}

// ---- the curve list

void TFormParamS2::UpdateStringGridDisplay() {
    plat::StringGrid& g = *StringGridDisplay;
    g.ClearCells();
    g.SetColCount(SParamCurveList::ShownColumns);
    // There are always at least two rows, so the one fixed header row has a body row under it.
    // With 0 curves that gives 2 rows with an empty second row; with 3 curves it gives 4 rows.
    g.SetRowCount(std::max(2, curves_.RowCount() + 1));
    g.SetFixedRows(1);
    // The widths sum to 334 px, just inside the grid's 336 px width.
    const int widths[SParamCurveList::ShownColumns] = {110, 44, 34, 46, 42, 58};
    const char* headings[SParamCurveList::ShownColumns] = {"Curve", "Origin", "Type", "Format", "Visible", "Color"};
    for (int c = 0; c < SParamCurveList::ShownColumns; ++c) {
        g.SetColWidths(c, widths[c]);
        g.SetCells(c, 0, headings[c]);
    }
    for (int row = 1; row <= curves_.RowCount(); ++row) {
        const auto texts = curves_.RowTexts(row);
        for (int c = 0; c < SParamCurveList::ShownColumns; ++c) g.SetCells(c, row, texts[static_cast<std::size_t>(c)]);
    }
}

void TFormParamS2::StringGridDisplaySelectCell(int ACol, int ARow) {
    // Row and column are stored before the row is resolved, because the popup handlers read
    // SelectedCurveRow later. Header and empty rows fail to resolve and stop here.
    SelectedCurveRow = ARow;
    SelectedCurveCol = ACol;
    std::string family;
    int k = 0;
    if (!curves_.Resolve(ARow, family, k)) return;
    int x = 0, y = 0;
    // Columns 2 to 4 open the type, format and visibility popups at the mouse position; columns 0
    // and 1 do nothing.
    if (ACol >= 2 && ACol <= 4) plat::MouseCursorPos(x, y);
    if (ACol == 2) PopupMenuType->Popup(x, y);
    if (ACol == 3) PopupMenuFormat->Popup(x, y);
    if (ACol == 4) PopupMenuDisplayYN->Popup(x, y);
    if (ACol != 5) return;
    plat::ColorDialog dialog;
    dialog.Color = graph_->ReturnCurveColor(family, k);
    if (!dialog.Execute()) return;
    // The chosen colour is written to both the record and the graph, so the list text and the plot
    // agree after Redraw. A cancelled dialog changes neither.
    curves_.At(family, k).Color = dialog.Color;
    graph_->ChangeCurveColor(family, k, dialog.Color);
    Redraw();
}

void TFormParamS2::SetSelectedVisible(bool visible) {
    std::string family;
    int k = 0;
    // The row comes from the last cell selection, so the popup acts on the curve whose cell was
    // clicked.
    if (!curves_.Resolve(SelectedCurveRow, family, k)) return;
    curves_.At(family, k).Visible = visible;
    graph_->ShowOrHideCurve(visible ? "show" : "hide", family, k);
    Redraw();
}

void TFormParamS2::SetSelectedType(TypeSParam type) {
    std::string family;
    int k = 0;
    // Type and format changes apply only in frequency mode; in Smith mode the choice is dropped
    // without notice.
    if (graph_->ModeDisplay == "Freq" && curves_.Resolve(SelectedCurveRow, family, k))
        ChangeTypeDataCurve(family, k, type);
}

void TFormParamS2::SetSelectedFormat(TypeFormatSParam format) {
    std::string family;
    int k = 0;
    if (graph_->ModeDisplay == "Freq" && curves_.Resolve(SelectedCurveRow, family, k))
        ChangeFormatDataCurve(family, k, format, false);
}

void TFormParamS2::ChangeTypeDataCurve(const std::string& mySource, int myNumCurveSource, TypeSParam myNewTypeS) {
    // Mem curves and out-of-range indices are skipped, but the final Redraw still runs.
    if (mySource != "Mem" && myNumCurveSource >= 1 && myNumCurveSource <= curves_.Count(mySource)) {
        SParamCurveRecord& r = curves_.At(mySource, myNumCurveSource);
        SParamMatrix* s = Source(mySource, r.Source);
        const std::string type = SourceTypeNames[static_cast<std::size_t>(myNewTypeS)];
        // SourceLoaded is tested before PrepareBuffer, so *s is only reached for a loaded source.
        // Only single-ended curves change type, and r.Type takes the matrix's reported format
        // string rather than the requested name.
        if (SourceLoaded(mySource, r.Source) && r.Mode == TypeMode::SingleEnded && PrepareBuffer(*s, type, false)) {
            r.Type = s->GetFormatDataString();
            FillCurvePoints(mySource, myNumCurveSource, *s);
        }
    }
    Redraw();
}

void TFormParamS2::ChangeFormatDataCurve(const std::string& mySource, int myNumCurveSource,
                                         TypeFormatSParam myNewFormat, bool Forced) {
    if (mySource != "Mem" && myNumCurveSource >= 1 && myNumCurveSource <= curves_.Count(mySource)) {
        SParamCurveRecord& r = curves_.At(mySource, myNumCurveSource);
        SParamMatrix* s = Source(mySource, r.Source);
        // A plain curve is single-ended with one of the four basic types. Any other curve is
        // derived and takes the branch below.
        const bool plain = r.Mode == TypeMode::SingleEnded &&
                           (r.Type == "S" || r.Type == "Z" || r.Type == "Y" || r.Type == "ABCD");
        // Without Forced, choosing the current format does nothing. sbCartesianClick passes Forced
        // to refill points that Smith mode replaced.
        if ((Forced || myNewFormat != r.Format) && SourceLoaded(mySource, r.Source)) {
            // For a plain curve the new format is kept only if its buffer is prepared. If
            // preparation fails, nothing changes, because the else branch is only for derived
            // curves.
            if (plain && PrepareBuffer(*s, r.Type, false)) {
                r.Format = myNewFormat;
                FillCurvePoints(mySource, myNumCurveSource, *s);
            } else if (!plain) {
                // Curves of the later pages (extractions, mixed mode) are
                // computed from their source's core data, never from a plain
                // buffer.
                const TypeFormatSParam old = r.Format;
                // The new format is stored before the refill, since RefillDerivedCurve takes no
                // format argument. The old format is put back if the refill fails.
                r.Format = myNewFormat;
                if (!RefillDerivedCurve(mySource, myNumCurveSource)) r.Format = old;
            }
        }
    }
    Redraw();
}

// ---- markers

void TFormParamS2::sbAddMarkerClick() {
    // Zoom is stopped first, so the next plot click places a marker instead of zooming.
    StopZoom();
    graph_->activate_Marker_action("");
    SetErrorStatus(false, "Click on graph to place a marker.");
    // The flag lets the next mouse-down clear this prompt once marker add mode has ended.
    markerPrompt_ = true;
}

void TFormParamS2::sbClearMarkerClick() {
    graph_->RemoveAllMarker();
    UpdateListMarker();
    // The editable combo text is cleared too, because it can still show the last marker's name
    // after its items are gone.
    ComboBoxMarker->SetText("");
    Redraw();
}

void TFormParamS2::UpdateListMarker() {
    ComboBoxMarker->Items().Clear();
    // Entries are named Marker1 to MarkerN in graph order. The last is selected, so with zero
    // markers the index becomes -1 and nothing is selected.
    for (int k = 1; k <= graph_->GetNbMarker(); ++k) ComboBoxMarker->Items().Add("Marker" + Str(k));
    ComboBoxMarker->SetItemIndex(graph_->GetNbMarker() - 1);
}

void TFormParamS2::PlaceSelectedMarker(const std::string& MinOrMax) {
    const int k = ComboBoxMarker->ItemIndex();
    // This rejects no selection (-1) and a stale index beyond the marker count. k + 1 converts to
    // the graph's 1-based marker number.
    if (k < 0 || k + 1 > graph_->GetNbMarker()) return;
    graph_->MoveMarkerToMinOrMax(k + 1, MinOrMax);
    PaintBoxParamS->Invalidate();
}

void TFormParamS2::MoveSelectedMarker(int shift) {
    const int k = ComboBoxMarker->ItemIndex();
    if (k < 0 || k + 1 > graph_->GetNbMarker()) return;
    // The shift is -1 or +1 from the arrow buttons and is handed straight to the graph's cursor
    // step.
    graph_->MoveCursorNPosition(k + 1, shift);
    PaintBoxParamS->Invalidate();
}
