// The power-ground plane window's fourth page, "Results": the impedance plot
// with its axis bar, the target template, the curve list, memorised curves and
// the L/C extraction.
#include "interconnect/planes/D_PGPlane.h"

#include "interconnect/planes/D_PGPlane_shared.h"
#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "util/eng_number.h"

using namespace pg_plane_window;

void TFormPGPlane::BuildResultsPage() {
    plat::FormBuilder b(TabSheetResults);
    auto* select = b.Add<plat::GroupBox>("GroupBoxSelect", "Select Impedance curve", {4, 2, 304, 124});
    b.On(select);
    b.AddLabel("LabelPort1", "Port 1", {8, 22, 50, 18});
    ComboBoxChoosePort1 = b.Add<plat::ComboBox>("ComboBoxChoosePort1", {58, 18, 90, 24});
    b.AddLabel("LabelPort2", "Port 2", {156, 22, 50, 18});
    ComboBoxChoosePort2 = b.Add<plat::ComboBox>("ComboBoxChoosePort2", {206, 18, 90, 24});
    // Drop-down lists take no typed text; sbAddResultClick reads each item index plus one as a
    // port number.
    for (plat::ComboBox* c : {ComboBoxChoosePort1, ComboBoxChoosePort2}) c->SetStyle(plat::ComboStyle::DropDownList);
    CheckBoxPGEffectOnly = b.AddCheck("CheckBoxPGEffectOnly", "Plot PG effect only", {8, 48, 180, 20});
    CheckBoxGetAccessInduc = b.AddCheck("CheckBoxGetAccessInduc", "Get access inductance", {8, 70, 180, 20});
    sbAddResult = b.AddSpeedButton("sbAddResult", "Add Result", {196, 60, 100, 28}, [this] { sbAddResultClick(); });

    b.On(TabSheetResults);
    auto* charac = b.Add<plat::GroupBox>("GroupBoxCharac", "Basic characteristics of PG plane pair", {4, 128, 304, 92});
    b.On(charac);
    EditCplane = Field(b, "EditCplane", "C plane (pF)", 8, 18, 170, 110);
    EditLplane = Field(b, "EditLplane", "L plane (nH)", 8, 42, 170, 110);
    EditFantires = Field(b, "EditFantires", "1st antires. freq (MHz)", 8, 66, 170, 110);
    // The three plane characteristics are for display only.
    for (plat::Edit* e : {EditCplane, EditLplane, EditFantires}) e->SetReadOnly(true);

    b.On(TabSheetResults);
    b.AddLabel("LabelDisplayed", "Displayed curves", {4, 224, 200, 18});
    StringGridDisplay = b.Add<plat::StringGrid>("StringGridDisplay", {4, 242, 304, 104});
    StringGridDisplay->SetColCount(4);
    StringGridDisplay->SetDefaultRowHeight(20);
    // A cell choice goes to StringGridDisplaySelectCell: column 2 opens the visible menu and
    // column 3 a colour dialog.
    StringGridDisplay->OnSelectCell = [this](int c, int r, bool&) { StringGridDisplaySelectCell(c, r); };
    PopupMenuDisplay = new plat::PopupMenu(this, "PopupMenuDisplay");
    // The menu writes yes or no for the curve row chosen last in the grid.
    PopupMenuDisplay->Add("yes", "MenuItem3", [this] { DisplayMenuClick(true); });
    PopupMenuDisplay->Add("no", "MenuItem4", [this] { DisplayMenuClick(false); });
    // Clear removes simulation curves only; memorised curves stay on the plot.
    SpeedButtonClear = b.AddSpeedButton("SpeedButtonClear", "Clear", {4, 350, 96, 26}, [this] { ClearPlot(); });
    SpeedButtonClear->SetHint("Clear Spectral Data");
    sbMemo1 = b.AddSpeedButton("sbMemo1", "Memo", {108, 350, 96, 26}, [this] { sbMemo1Click(); });
    sbMemo1->SetHint("Memorize Spectrum");
    sbRemoveCurve = b.AddSpeedButton("sbRemoveCurve", "Remove", {212, 350, 96, 26}, [this] { sbRemoveCurveClick(); });
    sbRemoveCurve->SetHint("Remove curve");

    auto* show = b.Add<plat::GroupBox>("GroupDisplay", "Show:", {4, 380, 200, 70});
    b.On(show);
    // Two rows at full height: three rows would not fit above the export group.
    CheckSimu = b.AddCheck("CheckSimu", "Simulation curves", {8, 20, 180, 20});
    CheckMemo1 = b.AddCheck("CheckMemo1", "Memo curve", {8, 44, 100, 20});
    CheckBoxZt = b.AddCheck("CheckBoxZt", "Ztarget", {112, 44, 84, 20});
    CheckSimu->OnClick = UserOnly([this] {
        if (!GraphCreated) return;
        // The box shows or hides every simulation curve at once; single curves are switched from
        // the Visible column.
        ResultGraph->ShowOrHideAllCurve(CheckSimu->Checked() ? "show" : "hide", Simu);
        Redraw();
    });
    CheckMemo1->OnClick = UserOnly([this] {
        if (!GraphCreated) return;
        ResultGraph->ShowOrHideAllCurve(CheckMemo1->Checked() ? "show" : "hide", Mem);
        Redraw();
    });
    CheckBoxZt->OnClick = UserOnly([this] {
        if (!GraphCreated) return;
        // Template curve 1 is the target impedance profile filled by FillGraphZtarget.
        ResultGraph->CourbesGabaritProperties(1).CurveVisible = CheckBoxZt->Checked();
        Redraw();
    });
    b.On(TabSheetResults);
    // The one button switches the graph into print mode or out of it, whichever it is in.
    sbPrintMode = b.AddSpeedButton("sbPrintMode", "Print Mode", {212, 390, 96, 26}, [this] {
        if (!GraphCreated) return;
        if (ResultGraph->InPrintMode()) ResultGraph->ExitPrintMode();
        else ResultGraph->GoInPrintMode();
    });

    auto* exports = b.Add<plat::GroupBox>("GroupBoxExport", "Export (SPICE/Touchstone)", {4, 452, 304, 136});
    b.On(exports);
    sbSaveTouchstone =
        b.AddSpeedButton("sbSaveTouchstone", "Save Touchstone", {8, 22, 130, 26}, [this] { sbSaveTouchstoneClick(); });
    RadioGroupExportTouchstoneFormat =
        b.Add<plat::RadioGroup>("RadioGroupExportTouchstoneFormat", "Touchstone data format:", {146, 14, 152, 52});
    // Item 0 is S and item 1 is Z; sbSaveTouchstoneClick writes Z data only for index 1.
    RadioGroupExportTouchstoneFormat->Items().Add("S");
    RadioGroupExportTouchstoneFormat->Items().Add("Z");
    RadioGroupExportTouchstoneFormat->SetColumns(2);
    CheckBoxExportTouchPGOnly = b.AddCheck("CheckBoxExportTouchPGOnly", "Export PG only in Touchstone", {8, 72, 240, 20});
    sbSaveSubSPICE =
        b.AddSpeedButton("sbSaveSubSPICE", "SPICE subcircuit", {8, 100, 130, 26}, [this] { sbSaveSubSPICEClick(); });
    sbSaveCurve = b.AddSpeedButton("sbSaveCurve", "Save Curves", {146, 100, 130, 26}, [this] { sbSaveCurveClick(); });

    // The plot with its axis bar above and its cursor and extraction bar below.
    b.On(TabSheetResults);
    // x0 is the left edge of the plot column, to the right of the 304-pixel-wide groups on the
    // left.
    const int x0 = 316;
    // Group 0 leaves a button ungrouped; group 1 holds the X axis pair, 2 the Y axis pair and 3
    // the three zoom buttons.
    const auto tool = [&](plat::SpeedButton*& s, const char* name, const char* caption, const char* hint, int x, int w,
                          int group) {
        s = b.AddSpeedButton(name, caption, {x, 2, w, 26});
        s->SetHint(hint);
        if (group) s->SetGroupIndex(group);
    };
    tool(sbRedrawS, "sbRedrawS", "Redraw", "Redraw", x0, 64, 0);
    tool(sbzoomin, "sbzoomin", "+", "Zoom In (x2)", x0 + 70, 30, 3);
    tool(sbzoomout, "sbzoomout", "-", "Zoom Out (/2)", x0 + 102, 30, 3);
    tool(sbZoomCustom, "sbZoomCustom", "[ ]", "Zoom in custom", x0 + 134, 30, 3);
    tool(sbLinX, "sbLinX", "LinX", "X Axis Lin", x0 + 176, 44, 1);
    tool(sbLogX, "sbLogX", "LogX", "X Axis Log", x0 + 222, 44, 1);
    tool(sbLinY, "sbLinY", "LinY", "Y Axis Lin", x0 + 276, 44, 2);
    tool(sbLogY, "sbLogY", "LogY", "Y Axis Log", x0 + 322, 44, 2);
    // The zoom buttons may all be up at once, the state with no zoom mode.
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetAllowAllUp(true);
    b.AddLabel("LabelAxis", "Axis settings", {x0 + 380, 8, 100, 18});
    // Each bound is a label at x with its edit 92 pixels to the right, on the row under the axis
    // buttons.
    const auto bound = [&](plat::Edit*& e, const char* name, const char* caption, int x) {
        b.AddLabel(std::string("Label") + name, caption, {x, 36, 90, 18});
        e = b.AddEdit(name, {x + 92, 32, 88, 22});
    };
    bound(EditXstart, "EditXstart", "Freq min (Hz):", x0);
    bound(EditXstop, "EditXstop", "Freq max (Hz):", x0 + 188);
    bound(EditYStart, "EditYStart", "Z min (ohm):", x0 + 376);
    bound(EditYStop, "EditYStop", "Z max (ohm):", x0 + 564);

    PaintBoxGraph = new plat::PaintBox(TabSheetResults, "PaintBoxGraph");
    PaintBoxGraph->setGeometry(x0, 60, 750, 484);
    PaintBoxGraph->SetColor(plat::clWhite);
    // graphBox_ draws into the paint box; the Graph2D holding the curves is made each time the
    // results page opens.
    graphBox_ = std::make_unique<D_Graph2D>(*PaintBoxGraph);

    b.AddLabel("LabelCursorPlot", "Cursor :", {x0, 554, 60, 18});
    EditCursorX = b.AddEdit("EditCursorX", {x0 + 60, 550, 100, 22});
    b.AddLabel("LabelCursorUnitX", "Hz", {x0 + 164, 554, 24, 18});
    EditCursorY = b.AddEdit("EditCursorY", {x0 + 190, 550, 100, 22});
    b.AddLabel("LabelCursorUnitY", "Ohms", {x0 + 294, 554, 40, 18});
    sbGetCapa = b.AddSpeedButton("sbGetCapa", "Get C", {x0 + 346, 548, 56, 26});
    sbGetInduc = b.AddSpeedButton("sbGetInduc", "Get L", {x0 + 404, 548, 56, 26});
    // Get C and Get L share group 4, and their click handlers below keep exactly one of them down.
    for (plat::SpeedButton* s : {sbGetCapa, sbGetInduc}) s->SetGroupIndex(4);
    CheckBoxExtractLC = b.AddCheck("CheckBoxExtractLC", "Extract L/C", {x0 + 468, 552, 100, 20});
    EditExtractLC = b.AddEdit("EditExtractLC", {x0 + 572, 550, 100, 22});
    EditExtractLC->SetReadOnly(true);
    LabelExtractLC = b.AddLabel("LabelExtractLC", "F", {x0 + 676, 554, 30, 18});
    // Switching kind clears the last value, which belonged to the other kind, and sets the unit
    // label to F or H.
    const auto extractKind = [this](bool capa) {
        sbGetCapa->SetDown(capa);
        sbGetInduc->SetDown(!capa);
        EditExtractLC->SetText("");
        LabelExtractLC->SetCaption(capa ? "F" : "H");
    };
    sbGetCapa->OnClick = [extractKind] { extractKind(true); };
    sbGetInduc->OnClick = [extractKind] { extractKind(false); };
    // Turning extraction on or off stops any zoom mode and hides template curve 2, the trend left
    // by the last extraction.
    CheckBoxExtractLC->OnClick = UserOnly([this] {
        if (!GraphCreated) return;
        StopZoom(*ResultGraph, {sbzoomin, sbzoomout, sbZoomCustom});
        ResultGraph->CourbesGabaritProperties(2).CurveVisible = false;
        Redraw();
    });
}

// ---- result plot ------------------------------------------------------------

void TFormPGPlane::OpenResultsPage() {
    // The target starts at 0.1 ohm and 1e8 Hz; EditFT0 shows 100 because it is in MHz.
    TargetZt0 = 0.1;
    TargetFt0 = 1e8;
    EditZt0->SetText("0.1");
    EditFT0->SetText("100");
    // Item 1 is the choice that ComputeZtarget passes as true; the frequency field is shown with
    // it.
    RadioGroupZt->SetItemIndex(1);
    EditFT0->SetVisible(true);
    LabelFt0->SetVisible(true);
    ResultAvailable = false;
    // Both port lists start empty, so sbAddResultClick refuses until they are filled and a port is
    // chosen in each.
    for (plat::ComboBox* c : {ComboBoxChoosePort1, ComboBoxChoosePort2}) {
        c->Items().Clear();
        c->SetItemIndex(-1);
    }
    // A new Graph2D replaces the one ResultGraph held and is attached to the drawing box.
    ResultGraph = std::make_unique<Graph2D>(graphBox_.get(), 2);
    graphBox_->Attach(ResultGraph.get());
    GraphCreated = true;
    // The plot's mouse: the cursor read-out after a move, the bounds after a
    // press or a release, and a press while "Extract L/C" is checked reads the
    // cursor instead.
    plotDown_ = PaintBoxGraph->OnMouseDown;
    PaintBoxGraph->OnMouseDown = [this](plat::MouseButton mb, plat::ShiftState, int x, int y) {
        if (mb == plat::MouseButton::Left) PaintBoxGraphMouseDown(x, y);
    };
    const plat::MouseMoveEvent move = PaintBoxGraph->OnMouseMove;
    // The earlier move handler runs first, then the graph's cursor text is copied into the two
    // read-out edits.
    PaintBoxGraph->OnMouseMove = [this, move](plat::ShiftState s, int x, int y) {
        move(s, x, y);
        if (!GraphCreated) return;
        EditCursorX->SetText(ResultGraph->Curseur.PositionTextX);
        EditCursorY->SetText(ResultGraph->Curseur.PositionTextY);
    };
    const plat::MouseEvent up = PaintBoxGraph->OnMouseUp;
    // After the earlier release handler runs, the bound edits are reread from the graph.
    PaintBoxGraph->OnMouseUp = [this, up](plat::MouseButton mb, plat::ShiftState s, int x, int y) {
        up(mb, s, x, y);
        if (GraphCreated) UpdateEditBounds();
    };
    Graph2D& g = *ResultGraph;
    BindZoomButton(sbzoomin, g, "ZoomIn");
    BindZoomButton(sbzoomout, g, "ZoomOut");
    BindZoomButton(sbZoomCustom, g, "ZoomInCustom");
    // Set again after binding, keeping the three zoom buttons in group 3.
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetGroupIndex(3);
    // true binds the X axis and false the Y axis; each edit sets the Min or Max of its axis.
    BindAxisBoundEdit(EditXstart, g, true, "Min", "Freq min (Hz)", {}, Fields());
    BindAxisBoundEdit(EditXstop, g, true, "Max", "Freq max (Hz)", {}, Fields());
    BindAxisBoundEdit(EditYStart, g, false, "Min", "Z min (ohm)", {}, Fields());
    BindAxisBoundEdit(EditYStop, g, false, "Max", "Z max (ohm)", {}, Fields());
    // The pair's down states follow the mode, the graph switches that axis, then the bound edits
    // are reread.
    const auto axis = [this](plat::SpeedButton* lin, plat::SpeedButton* log, const char* mode, const char* which) {
        lin->SetDown(std::string(mode) == "Lin");
        log->SetDown(std::string(mode) == "Log");
        ResultGraph->SwitchLinLogAxis(mode, which);
        UpdateEditBounds();
    };
    sbLinX->OnClick = [axis, this] { axis(sbLinX, sbLogX, "Lin", "X"); };
    sbLogX->OnClick = [axis, this] { axis(sbLinX, sbLogX, "Log", "X"); };
    sbLinY->OnClick = [axis, this] { axis(sbLinY, sbLogY, "Lin", "Y"); };
    sbLogY->OnClick = [axis, this] { axis(sbLinY, sbLogY, "Log", "Y"); };
    // Redraw goes back to the default window and releases all three zoom buttons.
    sbRedrawS->OnClick = [this] {
        ResultGraph->RedrawWithDefaultOptions();
        UpdateEditBounds();
        for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
    };
    // This must come before the template curves: the trend placeholder below uses the default log
    // window set there.
    SetDefaultGraphParameters();

    // Template curve 1 is the target (black) and curve 2 the L/C trend (red); both start hidden, 2
    // pixels wide and dashed.
    g.CreateCourbe(Gab);
    g.CreateCourbe(Gab);
    const plat::TColor colors[] = {plat::clBlack, plat::clRed};
    for (int k = 1; k <= 2; ++k) {
        CourbeProperties& c = g.CourbesGabaritProperties(k);
        c.CurveVisible = false;
        c.Color = colors[k - 1];
        c.CurveWidth = 2;
        c.CurveForm = "psDash";
    }
    // Curve 2 gets two points spanning the default log window, from (Fmin, 0.1) to (Fmax, 1000),
    // until ExtractLC replaces them.
    g.AddPointSource(g.Window_min_default_Log_Freq, Gab, 2);
    g.AddPointSource(g.Window_max_default_Log_Freq, Gab, 2);
    g.FillGraphVT(Gab, 2);
    // Fills template curve 1 from the target settings just set above.
    ComputeZtarget();
    UpdateEditBounds();

    CheckSimu->SetChecked(true);
    CheckMemo1->SetChecked(true);
    CheckBoxZt->SetChecked(false);
    CheckBoxExtractLC->SetChecked(false);
    EditExtractLC->SetText("");
    sbGetCapa->SetDown(true);
    sbGetInduc->SetDown(false);
    LabelExtractLC->SetCaption("F");
    RadioGroupExportTouchstoneFormat->SetItemIndex(0);
    CheckBoxExportTouchPGOnly->SetChecked(true);

    // A header row plus one blank row, the fewest rows the grid keeps.
    StringGridDisplay->SetColCount(4);
    StringGridDisplay->SetRowCount(2);
    SelectedCurveRow = 0;
    // Wide enough for the names of memorised curves and six-digit colours.
    const int widths[] = {110, 50, 50, 80};
    for (int c = 0; c < 4; ++c) StringGridDisplay->SetColWidths(c, widths[c]);
    const char* titles[] = {"Curves", "Type", "Visible", "Color"};
    for (int c = 0; c < 4; ++c) {
        StringGridDisplay->SetCells(c, 0, titles[c]);
        StringGridDisplay->SetCells(c, 1, "");
    }
    // Slots 1 to 5 of both tables are reset; slot 0 is not used, as curves are numbered from 1.
    for (int k = 1; k <= 5; ++k) SimuCurveTable[k] = MemCurveTable[k] = CourbeProperties{};
}

void TFormPGPlane::SetDefaultGraphParameters() {
    Graph2D& g = *ResultGraph;
    SetFrequencyPlotDefaults(g, "Impedance (ohms)", "%.2f");
    // Y starts on a log scale, matching the LogY button set down below.
    g.Y_axis_Lin = false;
    g.PositionCurveLegend = HautGauche;
    // Five slots each of simulated and measured curves get 2-pixel lines and a point radius of 2.
    for (int k = 1; k <= 5; ++k)
        for (CourbeProperties* c : {&g.CourbesSimuProperties(k), &g.CourbesMeasProperties(k)}) {
            c->CurveWidth = 2;
            c->RayonPoint = 2;
        }
    Curseur2D& c = g.Curseur;
    c.CursorCouleur = plat::clBlack;
    c.CursorForm = "Ellipse";
    c.CursorRayon = 2;
    c.CursorVisible = true;
    c.ArrowForm = "Dot";
    c.ArrowCouleur = plat::clRed;
    c.ArrowWidth = 1;
    // There is no zoom mode at the start; ZoomIn doubles and ZoomOut halves, as the button hints
    // say.
    c.ZoomMode = c.ZoomModeMem = "None";
    c.ZoomInRatio = 2.0;
    c.ZoomOutRatio = 0.5;
    const PGPlane& m = *PGPlaneModel;
    // The linear window runs X from 0 to Fmax and Y from 0 to 1000 ohms; the log window starts X
    // at Fmin and Y at 0.1 ohm, since a log axis cannot reach 0.
    g.Window_min_default_Lin_Freq = {0, 0};
    g.Window_max_default_Lin_Freq = {m.Fmax, 1000};
    // The X step is a tenth of ValDefaultFmax and the Y step 200 ohms.
    g.delta_X_default_Freq = m.ValDefaultFmax / 10;
    g.delta_Y_default_Freq = 200;
    g.Window_min_default_Log_Freq = {m.Fmin, 0.1};
    g.Window_max_default_Log_Freq = {m.Fmax, 1000};
    sbLogX->SetDown(true);
    sbLogY->SetDown(true);
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
    // Applied last, so the plot opens on the defaults just set.
    g.RedrawWithDefaultOptions();
}

void TFormPGPlane::ComputeZtarget() {
    // EditFmin and EditFmax are in MHz: an entry of 10 becomes 1e7 Hz; item 1 of RadioGroupZt
    // picks the profile kind passed as true.
    TargetProfile = PGComputeTargetProfile(RadioGroupZt->ItemIndex() == 1, ParseEngValue(EditFmin->Text()) * 1e6,
                                           ParseEngValue(EditFmax->Text()) * 1e6, TargetZt0, TargetFt0);
    FillGraphZtarget();
}

void TFormPGPlane::FillGraphZtarget() {
    // Without a graph only TargetProfile changes; the curve is filled when OpenResultsPage calls
    // ComputeZtarget.
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    // The old points go first, so a new profile replaces the curve instead of adding to it.
    g.RemovePointSource(Gab, 1);
    // The curve takes the first count entries of F and Z as its points.
    for (int k = 0; k < TargetProfile.count; ++k)
        g.AddPointSource({TargetProfile.F[std::size_t(k)], TargetProfile.Z[std::size_t(k)]}, Gab, 1);
    g.CourbesGabaritProperties(1).Name = "Ztarget";
    g.CourbesGabaritProperties(1).TypeData = "Impedance (ohms)";
    g.FillGraphVT(Gab, 1);
    Redraw();
    UpdateEditBounds();
}

void TFormPGPlane::UpdateEditBounds() {
    if (GraphCreated) ShowAxisBounds(*ResultGraph, EditXstart, EditXstop, EditYStart, EditYStop);
}

void TFormPGPlane::sbAddResultClick() {
    // The model forgets its results when a port, a mark or a load changes after
    // the computation: nothing is read from it then.
    if (!GraphCreated || !HasResult()) return;
    PGPlane& m = *PGPlaneModel;
    Graph2D& g = *ResultGraph;
    const int i1 = ComboBoxChoosePort1->ItemIndex(), i2 = ComboBoxChoosePort2->ItemIndex();
    // Index -1 means no port is chosen in that list; list index i stands for port i + 1.
    if (m.GetNbPortObserv() < 1 || i1 < 0 || i2 < 0) {
        Status("Choose the two ports of the impedance first.");
        return;
    }
    // The limit of five matches the five slots of SimuCurveTable.
    if (g.ReturnNbCourbesSource(Simu) >= 5) {
        Status("At most 5 curves are shown: remove one first.");
        return;
    }
    Status("");
    const int p1 = i1 + 1, p2 = i2 + 1;
    // The new curve is the last one, number n, and is emptied before it is filled.
    g.CreateCourbe(Simu);
    const int n = g.ReturnNbCourbesSource(Simu);
    g.RemovePointSource(Simu, n);
    const bool pgOnly = CheckBoxPGEffectOnly->Checked();
    // Access inductance applies only between two different ports; for p1 == p2 the PG impedance is
    // plotted instead.
    const bool access = CheckBoxGetAccessInduc->Checked() && p1 != p2;
    // One point per computed frequency, with indexes from 1 to GetFreqNb.
    for (int k = 1; k <= m.GetFreqNb(); ++k) {
        const double y = access ? m.GetZAccess_Obs_Module(p1, p2, k, pgOnly) : m.GetZPG_Obs_Module(p1, p2, k, pgOnly);
        g.AddPointSource({m.GetFreq(k), y}, Simu, n);
    }
    // The name is built from the two list items: items A and B give ZA-B.
    const std::string name = "Z" + ComboBoxChoosePort1->Items()[i1] + "-" + ComboBoxChoosePort2->Items()[i2];
    g.CourbesSimuProperties(n).Name = name;
    g.CourbesSimuProperties(n).TypeData = "Impedance (ohms)";
    g.FillGraphVT(Simu, n);
    ShowNewCurve(SimuCurveTable[n], name, Simu, n);
}

// A curve just filled in the graph: its row of the curve table, then the plot
// and the curve list redrawn.
void TFormPGPlane::ShowNewCurve(CourbeProperties& t, const std::string& name, const std::string& source, int n) {
    t.Name = name;
    t.TypeData = "Impedance";
    t.CurveVisible = true;
    // The colour is read back from the graph, so the table matches the drawn curve.
    t.Color = ResultGraph->ReturnCurveColor(source, n);
    Redraw();
    UpdateStringGridDisplay();
}

void TFormPGPlane::UpdateStringGridDisplay() {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    // Every row is blanked and the grid cut back to a header plus one row before refilling, so
    // rows of removed curves disappear.
    for (int r = 1; r < StringGridDisplay->RowCount(); ++r)
        for (int c = 0; c < 4; ++c) StringGridDisplay->SetCells(c, r, "");
    StringGridDisplay->SetRowCount(2);
    // Simulation curves take rows 1 to a and memorised ones follow: with a = 2 and b2 = 1, row 3
    // is memorised curve 1.
    const int a = g.ReturnNbCourbesSource(Simu), b2 = g.ReturnNbCourbesSource(Mem);
    const auto row = [&](int r, const char* family, int k, const CourbeProperties& t) {
        if (r >= StringGridDisplay->RowCount()) StringGridDisplay->SetRowCount(r + 1);
        // The name comes from the graph and the visibility from the form's table; a curve the
        // graph cannot find shows an empty name.
        const CourbeProperties* look = g.Properties(family == std::string(Simu) ? CurveFamily::Simu : CurveFamily::Mem, k);
        StringGridDisplay->SetCells(0, r, look ? look->Name : "");
        StringGridDisplay->SetCells(1, r, family);
        StringGridDisplay->SetCells(2, r, t.CurveVisible ? "yes" : "no");
        StringGridDisplay->SetCells(3, r, PGCurveColorText(g.ReturnCurveColor(family, k)));
    };
    for (int i = 1; i <= a; ++i) row(i, Simu, i, SimuCurveTable[i]);
    for (int j = 1; j <= b2; ++j) row(a + j, Mem, j, MemCurveTable[j]);
    // When no row was selected, the first curve becomes selected, so Memo and Remove have a
    // target.
    if (SelectedCurveRow == 0 && a + b2 > 0) SelectedCurveRow = 1;
}

void TFormPGPlane::ClearPlot() {
    if (!GraphCreated) return;
    // Only simulation curves go; memorised curves and the template curves stay.
    ResultGraph->RemoveAllCourbe(Simu);
    ResultGraph->inhib_zoom_action();
    Redraw();
    UpdateStringGridDisplay();
}

void TFormPGPlane::StringGridDisplaySelectCell(int col, int row) {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    const int a = g.ReturnNbCourbesSource(Simu), b2 = g.ReturnNbCourbesSource(Mem);
    // The header and the blank rows past the last curve are ignored.
    if (row < 1 || row > a + b2) return;
    SelectedCurveRow = row;
    SelectedCurveColumn = col;
    if (col == 2) {
        PopupMenuDisplay->PopupAtMouse();
        return;
    }
    if (col != 3) return;
    // The row maps to family and number as in UpdateStringGridDisplay: with a = 2, row 3 is
    // memorised curve 1.
    const char* family = row <= a ? Simu : Mem;
    const int k = row <= a ? row : row - a;
    plat::ColorDialog dialog;
    dialog.Color = g.ReturnCurveColor(family, k);
    // Cancelling the dialog leaves the colour unchanged.
    if (!dialog.Execute()) return;
    StringGridDisplay->SetCells(3, row, PGCurveColorText(dialog.Color));
    g.ChangeCurveColor(family, k, dialog.Color);
    Redraw();
}

void TFormPGPlane::DisplayMenuClick(bool yes) {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    const int r = SelectedCurveRow;
    // The chosen word goes into the last chosen cell whatever its column, but only column 2
    // changes a curve.
    if (r >= 1 && r < StringGridDisplay->RowCount() && SelectedCurveColumn >= 0 && SelectedCurveColumn < 4)
        StringGridDisplay->SetCells(SelectedCurveColumn, r, yes ? "yes" : "no");
    const int a = g.ReturnNbCourbesSource(Simu), b2 = g.ReturnNbCourbesSource(Mem);
    if (SelectedCurveColumn == 2 && r >= 1 && r <= a + b2) {
        const bool simu = r <= a;
        const int k = simu ? r : r - a;
        (simu ? SimuCurveTable : MemCurveTable)[k].CurveVisible = yes;
        g.ShowOrHideCurve(yes ? "show" : "hide", simu ? Simu : Mem, k);
    }
    Redraw();
}

void TFormPGPlane::sbMemo1Click() {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    const int s = SelectedCurveRow;
    // The selection must be a simulation row, and at most five memorised curves are kept.
    if (s < 1 || s > g.ReturnNbCourbesSource(Simu) || g.ReturnNbCourbesSource(Mem) >= 5) return;
    g.CreateCourbe(Mem);
    const int m = g.ReturnNbCourbesSource(Mem);
    // The source curve's points are copied one by one into the new memorised curve m.
    for (int k = 1; k <= g.ReturnNbPtCourbesSource(Simu, s); ++k) g.AddPointSource(g.ReturnPointSource(Simu, s, k), Mem, m);
    // The grid name of the source row is used; the graph curve is named Mem- plus that name, and
    // the grid shows this prefixed graph name.
    const std::string name = StringGridDisplay->Cells(0, s);
    g.CourbesMemProperties(m).Name = "Mem-" + name;
    g.FillGraphVT(Mem, m);
    ShowNewCurve(MemCurveTable[m], name, Mem, m);
}

void TFormPGPlane::sbRemoveCurveClick() {
    if (!GraphCreated) return;
    Graph2D& g = *ResultGraph;
    const int r = SelectedCurveRow, a = g.ReturnNbCourbesSource(Simu), b2 = g.ReturnNbCourbesSource(Mem);
    // Rows past the simulation curves map to memorised curve r - a; a row out of range removes
    // nothing but still redraws.
    if (r >= 1 && r <= a) g.RemoveCourbe(Simu, r);
    else if (r > a && r <= a + b2) g.RemoveCourbe(Mem, r - a);
    Redraw();
    UpdateStringGridDisplay();
}

void TFormPGPlane::PaintBoxGraphMouseDown(int x, int y) {
    if (!GraphCreated) return;
    if (!CheckBoxExtractLC->Checked()) {
        // Without extraction the press goes to the saved handler with no shift keys, and the
        // bounds are reread afterwards.
        plotDown_(plat::MouseButton::Left, 0, x, y);
        UpdateEditBounds();
        return;
    }
    // With extraction checked, the press reads the cursor instead of zooming or moving the plot.
    ExtractLC();
}

void TFormPGPlane::ExtractLC() {
    Graph2D& g = *ResultGraph;
    // Frequency and impedance are parsed from the cursor's displayed text, not taken from a curve
    // point.
    const double f = ParseEngValue(g.Curseur.PositionTextX), z = ParseEngValue(g.Curseur.PositionTextY);
    g.CourbesGabaritProperties(2).CurveVisible = false;
    // The old trend is hidden and its points cleared before the new one is built.
    g.RemovePointSource(Gab, 2);
    const bool capa = sbGetCapa->Down();
    // PGExtractLC gets the kind, the cursor point and the plot's current X range, and returns the
    // value with its trend points.
    const PGExtraction e = PGExtractLC(capa, f, z, g.Borne_min.x, g.Borne_max.x);
    // The value is shown in F or H, matching the unit label set when the kind was chosen.
    EditExtractLC->SetText(FormatEngValue(e.Value, 3));
    for (const Point2DType& p : e.Trend) g.AddPointSource(p, Gab, 2);
    g.CourbesGabaritProperties(2).Name = capa ? "Capa. trend" : "Induc. trend";
    // Both template curves are refilled before the trend is made visible and the plot redrawn.
    g.FillGraphVT(Gab, 1);
    g.FillGraphVT(Gab, 2);
    g.CourbesGabaritProperties(2).CurveVisible = true;
    Redraw();
}
