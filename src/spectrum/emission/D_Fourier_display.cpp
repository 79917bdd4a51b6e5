// The emission window's page "Display" and its data grids: axes, zoom, the dB
// unit, the "Show" boxes, the curve grid with its popup menu and colours,
// memorised and removed curves, and the redrawing.
#include "spectrum/emission/D_Fourier.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "spectrum/emission/D_Fourier_families.h"
#include "util/eng_number.h"

#include <algorithm>
#include <tuple>

using namespace emission_window;

void TFormFourier::BuildDisplayTab() {
    plat::FormBuilder b(TabDisplay);
    // Restores default axes, refreshes the bound edits, releases any zoom button, then repaints.
    sbRedrawS = b.AddSpeedButton("sbRedrawS", "Redraw", {4, 4, 62, 26}, [this] {
        graph_->RedrawWithDefaultOptions();
        UpdateEditBounds();
        StopZoom();
        PaintBoxFourier->Invalidate();
    });
    sbMemo1 = b.AddSpeedButton("sbMemo1", "Memo", {70, 4, 60, 26}, [this] { sbMemo1Click(); });
    sbRemoveCurve = b.AddSpeedButton("sbRemoveCurve", "Remove", {134, 4, 60, 26}, [this] { sbRemoveCurveClick(); });
    sbPrintMode = b.AddSpeedButton("sbPrintMode", "Print Mode", {198, 4, 62, 26}, [this] {
        if (graph_->InPrintMode())
            graph_->ExitPrintMode();
        else
            graph_->GoInPrintMode();
        PaintBoxFourier->Invalidate();
    });
    // Each zoom button is bound by BindZoomButton to the plot operation named in its row.
    const struct {
        const char *name, *caption, *hint, *operation;
        int x;
        plat::SpeedButton** button;
    } zooms[] = {{"sbzoomin", "Zoom in", "Zoom In (x2)", "ZoomIn", 4, &sbzoomin},
                 {"sbzoomout", "Zoom out", "Zoom Out (/2)", "ZoomOut", 90, &sbzoomout},
                 {"sbZoomCustom", "Zoom area", "Zoom in custom", "ZoomInCustom", 176, &sbZoomCustom}};
    for (const auto& z : zooms) {
        *z.button = b.AddSpeedButton(z.name, z.caption, {z.x, 34, 82, 26});
        (*z.button)->SetHint(z.hint);
        BindZoomButton(*z.button, *graph_, z.operation);
    }
    b.AddLabel("LabelDisplayed", "Displayed curves", {6, 66});
    // Row 0 holds headings; curve rows follow in the order Simu, Meas, Mem, as RowCurve expects.
    StringGridDisplay = new plat::StringGrid(TabDisplay, "StringGridDisplay");
    StringGridDisplay->SetBounds(4, 84, 256, 130);
    StringGridDisplay->SetDefaultRowHeight(20);
    StringGridDisplay->OnSelectCell = [this](int col, int row, bool&) { StringGridDisplaySelectCell(col, row); };
    // The yes/no items write their word into the cell last selected in the curve grid.
    PopupMenuDisplay = new plat::PopupMenu(TabDisplay, "PopupMenuDisplay");
    PopupMenuDisplay->Add("yes", "SelYes", [this] { SelYesClick(); });
    PopupMenuDisplay->Add("no", "SelNo", [this] { SelNoClick(); });

    // The two axis groups: lin/log, the scale buttons, the bound edits.
    const struct {
        const char *name, *caption;
        int top;
        bool x;
        const char *lin, *log, *linHint, *logHint, *larger, *smaller, *largerHint, *smallerHint;
        const char *minLabel, *maxLabel, *minCaption, *maxCaption, *minEdit, *maxEdit;
    } axes[] = {{"GroupXaxis", "X axis parameters", 220, true, "sbLinX", "sbLogX", "X Axis Lin", "X Axis Log",
                 "sbFScaleLarge", "sbFScaleSmall", "Larger X Scale", "Smaller X scale", "LabelXstart", "LabelXstop",
                 "Freq min (Hz):", "Freq max (Hz):", "EditXstart", "EditXstop"},
                {"GroupYaxis", "Y Axis parameters", 326, false, "sbLinY", "sbLogY", "Y Axis Lin", "Y Axis Log",
                 "sbScaleBig", "sbScaleSmall", "Smaller Y Scale", "Larger Y Scale", "LabelYStart", "LabelYStop",
                 "Ampl min (dBuV)", "Ampl max (dBuV)", "EditYStart", "EditYStop"}};
    // Builds the X group and then the Y group from the table. Each group gets Lin/Log buttons, +/-
    // scale buttons and the min/max edits, which are stored in the members for that axis.
    for (const auto& a : axes) {
        b.On(TabDisplay);
        b.On(b.Add<plat::GroupBox>(a.name, a.caption, {4, a.top, 256, 102}));
        plat::SpeedButton* lin = b.AddSpeedButton(a.lin, "Lin", {8, 20, 44, 24}, [this, x = a.x] {
            graph_->SwitchLinLogAxis("Lin", x ? "X" : "Y");
            UpdateEditBounds();
            PaintBoxFourier->Invalidate();
        });
        plat::SpeedButton* log = b.AddSpeedButton(a.log, "Log", {54, 20, 44, 24}, [this, x = a.x] {
            graph_->SwitchLinLogAxis("Log", x ? "X" : "Y");
            UpdateEditBounds();
            PaintBoxFourier->Invalidate();
        });
        lin->SetHint(a.linHint);
        log->SetHint(a.logHint);
        // Group index 2 for X and 3 for Y keeps Lin and Log mutually exclusive within each axis
        // without affecting the other.
        for (plat::SpeedButton* s : {lin, log}) s->SetGroupIndex(a.x ? 2 : 3);
        (a.x ? sbLinX : sbLinY) = lin;
        (a.x ? sbLogX : sbLogY) = log;
        // Shared by both scale buttons of the group; x selects the axis and enlarge selects the
        // direction.
        const auto scale = [this](bool x, bool enlarge) {
            if (enlarge)
                graph_->EnlargeAxisSize(x);
            else
                graph_->ReduceAxisSize(x);
            UpdateEditBounds();
            PaintBoxFourier->Invalidate();
        };
        b.AddSpeedButton(a.larger, "+", {104, 20, 30, 24}, [scale, x = a.x] { scale(x, true); })->SetHint(a.largerHint);
        b.AddSpeedButton(a.smaller, "-", {136, 20, 30, 24}, [scale, x = a.x] { scale(x, false); })
            ->SetHint(a.smallerHint);
        plat::Label* minLabel = b.AddLabel(a.minLabel, a.minCaption, {8, 50});
        plat::Label* maxLabel = b.AddLabel(a.maxLabel, a.maxCaption, {130, 50});
        plat::Edit* minEdit = b.AddEdit(a.minEdit, {8, 68, 116, 24});
        plat::Edit* maxEdit = b.AddEdit(a.maxEdit, {130, 68, 116, 24});
        if (a.x) {
            EditXstart = minEdit;
            EditXstop = maxEdit;
        } else {
            EditYStart = minEdit;
            EditYStop = maxEdit;
            LabelYStart = minLabel;
            LabelYStop = maxLabel;
        }
        // Each edit is bound to its axis and to "Min" or "Max". The label caption names the field
        // in the messages sent to status panel 0, and the plot repaints when a value is accepted.
        for (auto [edit, which, label] : {std::tuple{minEdit, "Min", minLabel}, std::tuple{maxEdit, "Max", maxLabel}})
            BindAxisBoundEdit(edit, *graph_, a.x, which, label->Caption(), [this] { PaintBoxFourier->Invalidate(); },
                              FieldStatus([this](const std::string& line) { StatusFourier->SetPanelText(0, line); }));
    }
    // Still added inside the Y group, the last one the builder was put on. Being alone in group 4
    // with AllowAllUp makes it a toggle whose Down state sbdBClick reads.
    sbdB = b.AddSpeedButton("sbdB", "dB", {200, 20, 46, 24}, [this] { sbdBClick(); });
    sbdB->SetGroupIndex(4);
    sbdB->SetAllowAllUp(true);

    b.On(TabDisplay);
    b.On(b.Add<plat::GroupBox>("GroupShow", "Show", {4, 432, 256, 92}));
    CheckSimu = b.AddCheck("CheckSimu", "Simulation curves", {8, 20, 200, 22});
    CheckMeasure = b.AddCheck("CheckMeasure", "Measurement curves", {8, 42, 200, 22});
    CheckMemo1 = b.AddCheck("CheckMemo1", "Memo curve", {8, 64, 200, 22});
    const std::pair<plat::CheckBox*, const char*> shows[] = {{CheckSimu, Simu}, {CheckMeasure, Meas}, {CheckMemo1, Mem}};
    // family is one of the Simu, Meas and Mem pointers, and the comparisons here and in Records
    // test pointer identity, so only those exact constants select a family.
    for (const auto& [check, family] : shows)
        check->OnClick = [this, check = check, family = family] {
            graph_->ShowOrHideAllCurve(check->Checked() ? "show" : "hide", family);
            // Only the simulated curves feed the Y title, so only their box changes it.
            if (family == Simu) UpdateYAxisTitle();
            PaintBoxFourier->Invalidate();
        };
}

// Any pointer other than Simu or Meas falls through to the memorised records.
EmissionCurves& TFormFourier::Records(const char* family) {
    return family == Simu ? simu_ : family == Meas ? meas_ : mem_;
}

// Turns a grid row into a family and a 1-based number, counting the Simu, Meas and Mem records in
// turn. With 2 Simu and 3 Meas records, row 4 gives k 4, minus 2 leaves 2, so Meas curve 2. Row 0
// or rows past the end give false.
bool TFormFourier::RowCurve(int row, const char*& family, int& k) {
    k = row;
    for (const char* f : {Simu, Meas, Mem}) {
        const int n = static_cast<int>(Records(f).size());
        if (k >= 1 && k <= n) {
            family = f;
            return true;
        }
        k -= n;
    }
    return false;
}

// Copies every source point of the selected Simu or Meas curve into a new Mem curve. Memorised
// rows and a full Mem family are refused. m is the new curve's number, since CreateCourbe appends;
// the name comes from the grid row and the type from the source record.
void TFormFourier::sbMemo1Click() {
    const char* family = nullptr;
    int k = 0;
    if (!RowCurve(SelectedCurveRow, family, k) || family == Mem) return;
    if (static_cast<int>(mem_.size()) >= EmissionFamilyCapacity) return;
    graph_->CreateCourbe(Mem);
    const int m = graph_->ReturnNbCourbesSource(Mem);
    const int n = graph_->ReturnNbPtCourbesSource(family, k);
    for (int i = 1; i <= n; ++i) graph_->AddPointSource(graph_->ReturnPointSource(family, k, i), Mem, m);
    graph_->FillGraphVT(Mem, m);
    const std::string name = StringGridDisplay->Cells(0, SelectedCurveRow);
    graph_->CourbesMemProperties(m).Name = "Mem-" + name;
    mem_.push_back({name, m, "Spectrum", true, Records(family)[static_cast<std::size_t>(k - 1)].TypeData});
    Redraw();
}

// After the plot drops curve k, later curves move down one number. Their looks and the records are
// shifted the same way, so colours and grid rows stay with the right curves.
void TFormFourier::sbRemoveCurveClick() {
    const char* family = nullptr;
    int k = 0;
    if (!RowCurve(SelectedCurveRow, family, k)) return;
    graph_->RemoveCourbe(family, k);
    MoveLooksDown(family == Simu   ? graph_->CourbesSimuProperties
                  : family == Meas ? graph_->CourbesMeasProperties
                                   : graph_->CourbesMemProperties,
                  k);
    EmissionCurves& records = Records(family);
    records.erase(records.begin() + (k - 1));
    Redraw();
}

// Column 1's heading is written only when a grid has a curve column, since FillDataGrid sizes
// grids to curves plus one.
void TFormFourier::ShowDecibelTexts() {
    LabelYStart->SetCaption(DecibelMode ? "Ampl min (dBuV)" : "Ampl min (V)");
    LabelYStop->SetCaption(DecibelMode ? "Ampl max (dBuV)" : "Ampl max (V)");
    LabelUnitCursorY->SetCaption(DecibelMode ? "dB\u00B5V" : "V");
    for (plat::StringGrid* g : {StringSimuData, StringMeasData}) {
        g->SetCells(0, 0, "Freq (Hz)");
        if (g->ColCount() > 1) g->SetCells(1, 0, DecibelMode ? "Ampl (dBuV)" : "Ampl (V)");
    }
}

// Follows the toggle's Down state. The default windows change first, then every curve is
// converted: factor 1e6 going to dB, 1e-6 going back. The limit is redrawn, the plot refilled and
// its bounds reset before the Y edits show the new bounds to 3 decimals.
void TFormFourier::sbdBClick() {
    DecibelMode = sbdB->Down();
    ShowDecibelTexts();
    graph_->LabelYAxis = DecibelMode ? "Voltage (dB\u00B5V)" : "Voltage (V)";
    SetDefaultWindows();
    graph_->ConvertAllCourbeSourcedB(DecibelMode, 20, DecibelMode ? 1e6 : 1e-6);
    // The plot leaves its limit curve as it is: the limit is drawn again in
    // the unit of the spectra.
    RedrawLimit();
    graph_->RefillAllGraph();
    graph_->ReInit_Axis_Bound();
    Redraw();
    EditYStart->SetText(FormatFixed(graph_->ReturnAxisBound("Y", "Min"), 3));
    EditYStop->SetText(FormatFixed(graph_->ReturnAxisBound("Y", "Max"), 3));
}

void TFormFourier::StopZoom() { ::StopZoom(*graph_, {sbzoomin, sbzoomout, sbZoomCustom}); }

// Clicks outside curve rows change nothing. Visible (column 2) and Envelop (column 3) open the
// yes/no menu at the mouse; Color (column 4) opens a colour dialog. Other columns only record the
// selection used by Memo and Remove.
void TFormFourier::StringGridDisplaySelectCell(int col, int row) {
    const char* family = nullptr;
    int k = 0;
    if (!RowCurve(row, family, k)) return;
    SelectedCurveRow = row;
    SelectedCurveCol = col;
    if (col == 2 || col == 3) {
        int x = 0, y = 0;
        plat::MouseCursorPos(x, y);
        PopupMenuDisplay->Popup(x, y);
        return;
    }
    if (col != 4) return;
    plat::ColorDialog dialog;
    dialog.Color = graph_->ReturnCurveColor(family, k);
    // A cancelled dialog leaves the colour and the cell as they were.
    if (!dialog.Execute()) return;
    StringGridDisplay->SetCells(4, row, EmissionColorText(dialog.Color));
    graph_->ChangeCurveColor(family, k, dialog.Color);
    PaintBoxFourier->Invalidate();
}

// Only the Visible column changes the curve and its record; a word in the Envelop column only
// changes the cell text.
void TFormFourier::SetSelected(const char* word) {
    const char* family = nullptr;
    int k = 0;
    if (!RowCurve(SelectedCurveRow, family, k)) return;
    StringGridDisplay->SetCells(SelectedCurveCol, SelectedCurveRow, word);
    if (SelectedCurveCol == 2) {
        const bool visible = std::string(word) == "yes";
        Records(family)[static_cast<std::size_t>(k - 1)].Visible = visible;
        graph_->ShowOrHideCurve(visible ? "show" : "hide", family, k);
    }
    PaintBoxFourier->Invalidate();
}

void TFormFourier::UpdateEditBounds() { ShowAxisBounds(*graph_, EditXstart, EditXstop, EditYStart, EditYStop); }

void TFormFourier::UpdateYAxisTitle() { graph_->LabelYAxis = EmissionYAxisTitle(simu_, DecibelMode); }

// Rebuilds the curve grid from the records: one row per curve, in the family order RowCurve uses.
// At least two rows are kept so the heading stays fixed above an empty line. Memorised rows take
// the plot's "Mem-" name.
void TFormFourier::UpdateStringGridDisplay() {
    plat::StringGrid& g = *StringGridDisplay;
    g.ClearCells();
    g.SetColCount(5);
    g.SetRowCount(2);
    const int widths[5] = {58, 38, 40, 50, 64};
    const char* headings[5] = {"Curves", "Type", "Visible", "Envelop", "Color"};
    for (int c = 0; c < 5; ++c) {
        g.SetColWidths(c, widths[c]);
        g.SetCells(c, 0, headings[c]);
    }
    int row = 0;
    for (const char* family : {Simu, Meas, Mem}) {
        const EmissionCurves& records = Records(family);
        for (int k = 1; k <= static_cast<int>(records.size()); ++k) {
            const EmissionCurveRecord& r = records[static_cast<std::size_t>(k - 1)];
            ++row;
            g.SetRowCount(row + 1);
            g.SetCells(0, row, family == Mem ? graph_->CourbesMemProperties(k).Name : r.Name);
            g.SetCells(1, row, family);
            g.SetCells(2, row, r.Visible ? "yes" : "no");
            g.SetCells(3, row, r.Form == "Envelop" ? "yes" : "no");
            g.SetCells(4, row, EmissionColorText(graph_->ReturnCurveColor(family, k)));
        }
    }
    if (row == 0) g.SetRowCount(2);
    // The first curve becomes selected when nothing was, so Memo and Remove act without a click.
    if (SelectedCurveRow == 0 && row > 0) SelectedCurveRow = 1;
}

void TFormFourier::UpdateStringSimuData() {
    FillDataGrid(*StringSimuData, Simu);
}

void TFormFourier::UpdateStringMeasData() { FillDataGrid(*StringMeasData, Meas); }

// The frequency column comes from the first curve, and each curve is cut to its point count n. If
// curve 1 has 1000 points and curve 2 has 1200, only 1000 rows are written; if curve 2 has 800,
// its rows 801..1000 stay empty.
void TFormFourier::FillDataGrid(plat::StringGrid& g, const char* family) {
    const EmissionCurves& records = Records(family);
    g.ClearCells();
    const int curves = static_cast<int>(records.size());
    const int n = curves > 0 ? graph_->ReturnNbPtCourbesSource(family, 1) : 0;
    g.SetColCount(curves + 1);
    g.SetRowCount(n + 1);
    g.SetCells(0, 0, "Freq (Hz)");
    for (int k = 1; k <= curves; ++k) {
        g.SetCells(k, 0, EmissionDataHeading(records[static_cast<std::size_t>(k - 1)], family == Simu, DecibelMode));
        const int nk = std::min(n, graph_->ReturnNbPtCourbesSource(family, k));
        for (int i = 1; i <= nk; ++i) {
            const Point2DType p = graph_->ReturnPointSource(family, k, i);
            if (k == 1) g.SetCells(0, i, FormatEngValue(p.x, 3));
            g.SetCells(k, i, FormatEngValue(p.y, 3));
        }
    }
}

// The Y title is set before the redraw so the axis uses it. The data grids, which can be large,
// are refilled only when their page is the one shown.
void TFormFourier::Redraw() {
    UpdateYAxisTitle();
    graph_->RedrawWithDefaultOptions();
    UpdateStringGridDisplay();
    if (PageControl->ActivePage() == TabSimuData) UpdateStringSimuData();
    if (PageControl->ActivePage() == TabMeasData) UpdateStringMeasData();
    UpdateEditBounds();
    PaintBoxFourier->Invalidate();
}
