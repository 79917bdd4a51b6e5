/*
 * Plots one-dimensional cuts of the simulated near-field scan maps. Each cut is taken along X or Y
 * at a typed coordinate, for the quantity chosen in the list, and is added to cuts_. UpdateGraph
 * draws all cuts on each paint and after each change. Bounds come from the cuts and are written
 * into the four bound fields; once Enter is pressed in one of them, the typed values are used
 * instead until UpdateOptions resets them. A click shows the data coordinates under the cursor.
 */
#include "nearfield/scan/D_NF2D.h"

#include "nearfield/scan/scan_xml_writer.h"
#include "platform/dialogs.h"
#include "platform/form_builder.h"
#include "plot/own_canvas_plot.h"
#include "util/eng_number.h"
#include "util/field_reader.h"

// The paint box fills what the right panel and the bottom status bar leave. port_ wraps its
// canvas, and all drawing below goes through port_.
TFormNF2D::TFormNF2D() : Form(nullptr, "FormNF2D") {
    SetCaption("2 D display of near field");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(900, 560);

    StatusParamS = new plat::StatusBar(this, "StatusParamS");
    StatusParamS->SetAlign(plat::Align::Bottom);
    StatusParamS->AddPanel(250);
    StatusParamS->AddPanel(100);
    Panel2D = new plat::Panel(this, "Panel2D");
    Panel2D->SetAlign(plat::Align::Right);
    Panel2D->SetWidth(153);
    PaintBox2D = new plat::PaintBox(this, "PaintBox2D");
    PaintBox2D->SetAlign(plat::Align::Client);
    PaintBox2D->SetColor(plat::clWhite);
    PaintBox2D->OnPaint = [this] { UpdateGraph(); };
    PaintBox2D->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) { PaintBox2DMouseDown(x, y); };
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintBox2D->Canvas());

    plat::FormBuilder b(Panel2D);
    RadioGroupAxis = b.Add<plat::RadioGroup>("RadioGroupAxis", "Along Axis", {6, 4, 141, 62});
    RadioGroupAxis->Items().Add("X");
    RadioGroupAxis->Items().Add("Y");
    RadioGroupAxis->SetItemIndex(0);
    RadioGroupAxis->OnClick = [this] { RadioGroupAxisClick(); };
    LabelCoordSave = b.AddLabel("LabelCoordSave", "At coordinate of axis Y (mm):", {6, 72, 141, 32});
    LabelCoordSave->SetWordWrap(true);
    ComboBoxCoord = b.Add<plat::ComboBox>("ComboBoxCoord", {6, 106, 141, 24});
    b.AddLabel("Label1", "Field:", {6, 136, 141, 18});
    ComboCompute = b.Add<plat::ComboBox>("ComboCompute", {6, 154, 141, 24});
    ComboCompute->SetStyle(plat::ComboStyle::DropDownList);
    // The index of this list is passed to AddCut as the quantity, so the order of CutQuantityTexts
    // decides what each entry cuts.
    for (const std::string& t : CutQuantityTexts()) ComboCompute->Items().Add(t);
    ComboCompute->SetItemIndex(0);
    btnAddMeasure = b.AddButton("btnAddMeasure", "Add Simu", {6, 186, 141, 26}, [this] { btnAddMeasureClick(); });
    SpeedButton1 = b.AddSpeedButton("SpeedButton1", "Clear", {6, 216, 141, 26}, [this] { SpeedButton1Click(); });

    plat::FormBuilder g(b.Add<plat::GroupBox>("GroupBoxXaxis", "X Axis", {6, 250, 141, 96}));
    g.AddLabel("LabelXmin", "X min (mm)", {8, 20, 125, 16});
    EditXmin = g.AddEdit("EditXmin", {8, 36, 125, 22});
    g.AddLabel("LabelXmax", "X max (mm)", {8, 58, 125, 16});
    EditXmax = g.AddEdit("EditXmax", {8, 72, 125, 22});
    plat::FormBuilder h(b.Add<plat::GroupBox>("GroupBoxYaxis", "Y Axis", {6, 352, 141, 96}));
    h.AddLabel("LabelYmin", "Y min", {8, 20, 125, 16});
    EditYmin = h.AddEdit("EditYmin", {8, 36, 125, 22});
    h.AddLabel("LabelYmax", "Y max", {8, 58, 125, 16});
    EditYmax = h.AddEdit("EditYmax", {8, 72, 125, 22});
    for (plat::Edit* e : {EditXmin, EditXmax, EditYmin, EditYmax})
        e->OnKeyDown = [this](int& key, plat::ShiftState) { BoundKeyDown(key); };
    sbClose = b.AddSpeedButton("sbClose", "Close", {6, 460, 141, 26}, [this] { sbCloseClick(); });
}

TFormNF2D::~TFormNF2D() = default;

void TFormNF2D::UpdateOptions() {
    // Drops every cut and returns to automatic bounds; bounds_ keeps its last values until a cut
    // is drawn again.
    cuts_.Curves.clear();
    cuts_.ManualBounds = false;
}

void TFormNF2D::RadioGroupAxisClick() {
    // Along Y (index 1) the cut is at an X coordinate, and the other way round. The caption also
    // names the field in the error message for a bad coordinate.
    LabelCoordSave->SetCaption(RadioGroupAxis->ItemIndex() == 1 ? "At Coordinate of axis X (mm):"
                                                                 : "At Coordinate of axis Y (mm):");
}

void TFormNF2D::btnAddMeasureClick() {
    const int q = ComboCompute->ItemIndex();
    const std::string coordText = ComboBoxCoord->Text();
    FieldReader fields;
    // The coordinate is the typed text of the combo box. A text that is not a number stops here
    // with the reader's message.
    const double c = fields.Number(coordText, LabelCoordSave->Caption());
    if (!fields.Ok()) {
        plat::MessageBox(fields.Error(), "Warning", MB_OK | MB_ICONWARNING);
        return;
    }
    const CutAxis axis = RadioGroupAxis->ItemIndex() == 1 ? CutAxis::Y : CutAxis::X;
    // Without allocated simulated maps, a null pointer goes to AddCut, and its result picks the
    // message.
    const ScanMaps* maps = SimulatedMapsAllocated() ? &SimulatedMaps() : nullptr;
    switch (AddCut(cuts_, maps, Scan().ScanStep, axis, q, coordText, c, SelectedFrequency())) {
    // Full passes without a message and redraws just like Added. Every other result warns and
    // returns without redrawing.
    case CutAddResult::Added:
    case CutAddResult::Full:
        break;
    case CutAddResult::NoMap:
        plat::MessageBox("This quantity cannot be cut: choose a field component.", "Warning",
                         MB_OK | MB_ICONWARNING);
        return;
    case CutAddResult::NoLine:
        plat::MessageBox("No grid line at this coordinate.", "Warning", MB_OK | MB_ICONWARNING);
        return;
    case CutAddResult::NoMaps:
        plat::MessageBox("No simulated scan to cut.", "Warning", MB_OK | MB_ICONWARNING);
        return;
    case CutAddResult::NotComputed:
        plat::MessageBox("The simulated scan is not computed at this frequency.", "Warning", MB_OK | MB_ICONWARNING);
        return;
    case CutAddResult::NoFrequency:
        plat::MessageBox("Choose one of the first 10 frequencies in the scan window.", "Warning",
                         MB_OK | MB_ICONWARNING);
        return;
    }
    UpdateGraph();
}

void TFormNF2D::SpeedButton1Click() {
    // ManualBounds is kept, so cuts added next use the bounds last entered.
    cuts_.Curves.clear();
    UpdateGraph();
}

void TFormNF2D::BoundKeyDown(int key) {
    // Only Enter (key 13) acts, and the key, received by value, is left unchanged.
    if (key != 13) return;
    // The bounds are read here, not in the drawing: a text that is no number,
    // or a minimum above its maximum, is refused and the plot keeps its bounds.
    FieldReader fields;
    CutBounds b;
    b.Xmin = fields.Number(EditXmin->Text(), "X min (mm)");
    b.Xmax = fields.Number(EditXmax->Text(), "X max (mm)");
    b.Ymin = fields.Number(EditYmin->Text(), "Y min");
    b.Ymax = fields.Number(EditYmax->Text(), "Y max");
    fields.Ordered(b.Xmin, b.Xmax, "X min (mm)", "X max (mm)");
    fields.Ordered(b.Ymin, b.Ymax, "Y min", "Y max");
    if (!fields.Ok()) {
        plat::MessageBox(fields.Error(), "Warning", MB_OK | MB_ICONWARNING);
        return;
    }
    // Manual bounds stay in force through later cuts until UpdateOptions clears them.
    manualBounds_ = WidenEqualBounds(b);
    cuts_.ManualBounds = true;
    UpdateGraph();
}

void TFormNF2D::UpdateGraph() {
    OwnCanvasFrame f;
    f.Width = PaintBox2D->width();
    f.Height = PaintBox2D->height();
    if (!cuts_.Curves.empty()) {
        // In automatic mode, bounds follow the cuts and the scan step and are written back into
        // the fields, X plainly and Y with three decimals. Pressing Enter in a field then adopts
        // them as manual bounds.
        if (cuts_.ManualBounds) {
            bounds_ = manualBounds_;
        } else {
            bounds_ = AutoCutBounds(cuts_, Scan().ScanStep);
            EditXmin->SetText(FloatToStrDot(bounds_.Xmin));
            EditXmax->SetText(FloatToStrDot(bounds_.Xmax));
            EditYmin->SetText(ThreeDecimalsText(bounds_.Ymin));
            EditYmax->SetText(ThreeDecimalsText(bounds_.Ymax));
        }
    }
    // With no cuts, bounds_ keeps its last values, which the click handler also uses.
    f.Xmin = bounds_.Xmin;
    f.Xmax = bounds_.Xmax;
    f.Ymin = bounds_.Ymin;
    f.Ymax = bounds_.Ymax;
    std::vector<OwnCanvasCurve> curves;
    for (std::size_t k = 0; k < cuts_.Curves.size(); ++k)
        curves.push_back({cuts_.Curves[k].Points.data(), ScanGridSize, CutCurveColor(static_cast<int>(k)),
                          cuts_.Curves[k].Name});
    OwnCanvasStyle style;
    style.FontSize = 0;
    style.Form = OwnCurveForm::MarkedPoints;
    style.XLinesAdjust = -1;
    style.LabelX = style.LabelY = [](double v) { return ThreeDecimalsText(v); };
    style.LegendFromRight = 230;
    port_->SetPenColor(plat::clBlack);
    // Without curves, only a white frame with a one-pixel black border is drawn.
    if (curves.empty()) {
        // The empty frame only.
        port_->SetPenWidth(1);
        port_->SetBrushColor(plat::clWhite);
        port_->Rectangle(0, 0, f.Width, f.Height);
        return;
    }
    // The grid steps split the range into 5 parts along X and 6 along Y. For example, X from -20
    // to 30 mm gives 10 mm steps.
    DrawOwnCanvasPlot(*port_, f, {(f.Xmax - f.Xmin) / 5, (f.Ymax - f.Ymin) / 6}, curves, style);
}

void TFormNF2D::PaintBox2DMouseDown(int x, int y) {
    OwnCanvasFrame f{PaintBox2D->width(), PaintBox2D->height(), bounds_.Xmin, bounds_.Xmax, bounds_.Ymin,
                     bounds_.Ymax};
    // The frame is rebuilt from bounds_ as last drawn, so the point read matches the plot on
    // screen.
    const Point2DType w = OwnCanvasPixelToData(f, {static_cast<double>(x), static_cast<double>(y)});
    // Redrawing first erases the previous label. The coordinates are then written 10 pixels left
    // of and 15 pixels above the cursor.
    UpdateGraph();
    port_->SetFontColor(plat::clBlack);
    port_->TextOut(x - 10, y - 15, "(" + ThreeDecimalsText(w.x) + " ; " + ThreeDecimalsText(w.y) + ")");
}

void TFormNF2D::sbCloseClick() { Close(); }
