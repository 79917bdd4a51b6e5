// The plot object's redraw, layout, window and grid, coordinate transforms and
// axis commands.
#include "plot/Graph2D.h"
#include "plot/axis_scale.h"
#include "plot/number_format.h"
#include "util/errors.h"
#include "util/rounding.h"
#include "util/ui_port.h"

#include <algorithm>
#include <cmath>

#include <numbers>

namespace {

// The two warning texts of a redraw; a scale problem on either axis is named before a log-scale
// one.
constexpr const char* kScaleProblem = "Scale Problem";
constexpr const char* kLogScaleProblem = "Scale Problem with Log Scale";

}  // namespace

// ---- redraw

void Graph2D::UpdateGraph() {
    // UpdateGraph may be entered again while a redraw runs; only the outermost call clears the
    // problem noted in this redraw and reports it, so an inner call never shows a box in the
    // middle of the paint.
    const bool outermost = redrawDepth_ == 0;
    if (outermost) problemThisRedraw_.clear();
    ++redrawDepth_;
    // The depth is restored before an exception passes on, so a failed redraw does not leave every
    // later redraw counted as an inner one.
    try {
        RedrawPass(false);
    } catch (...) {
        --redrawDepth_;
        throw;
    }
    --redrawDepth_;
    if (!outermost) return;
    // A scale problem is told once per change: a repaint that meets the same
    // problem again shows nothing, and the box is shown after the paint has ended.
    if (problemThisRedraw_.empty()) {
        lastProblem_.clear();
        return;
    }
    if (problemThisRedraw_ == lastProblem_) return;
    lastProblem_ = problemThisRedraw_;
    // The text is captured by value: with a paint box the message is shown after this redraw has
    // ended, when problemThisRedraw_ may already have been cleared by the next one.
    auto show = [text = problemThisRedraw_] { Ui().MessageBox(text, "Warning", MB_OKCANCEL | MB_ICONQUESTION); };
    if (MyPaintBox)
        MyPaintBox->Defer(show);
    else
        show();
}

// Only the first problem of a redraw is kept, so the fall-back pass's own problem does not replace
// the one that caused it.
void Graph2D::NoteProblem(const char* message) {
    if (problemThisRedraw_.empty()) problemThisRedraw_ = message;
}

// One pass: fill the whole box, then either draw the Smith chart, or choose the window, lay out
// the areas, frame the curve area and draw the grid, curves, labels, marker and legend when both
// axes can be shown. fallback is true on the second pass, which follows a problem.
void Graph2D::RedrawPass(bool fallback) {
    CanvasPort* canvas = MyPaintBox ? &MyPaintBox->Canvas() : nullptr;
    if (canvas) {
        canvas->SetBrushColor(DrawnColor(BackgroundGraph));
        canvas->SetPenColor(plat::clBlack);
        canvas->SetPenStyle(PortPenStyle::Solid);
        canvas->SetPenWidth(1);
        // The box as it is now: the layout below takes its new size only after
        // this fill, and a box grown since the last draw kept a strip of its own ground.
        canvas->FillRect(0, 0, MyPaintBox->Width(), MyPaintBox->Height());
    }
    // The Smith chart takes no window or grid: it is centred in the box and only its curves,
    // marker, legend and string grid are drawn.
    if (ModeDisplay == "Smith") {
        if (MyPaintBox) {
            const int w = MyPaintBox->Width(), h = MyPaintBox->Height();
            Xc_Smith = w / 2;
            Yc_Smith = h / 2;
            // The radius comes from the smaller side: a 600 x 450 box gives round(450 / 1.5) - 100
            // = 200 pixels.
            R_smith = RoundToInt(std::min(w, h) / 1.5L) - 100;
        }
        DisplayCurvesSmithDiag();
        DisplayMarker();
        DisplayLegend();
        if (StringGridActive) UpdateStringGridDisplay();
        return;
    }
    // The window first: the column of the y-axis numbers is as wide as they are.
    Recherche_Bornes_All_Courbes();
    SetWindowBornes();
    UpdateGraphAreas();
    if (canvas) {
        canvas->SetBrushColor(DrawnColor(BackGroundCurveArea));
        canvas->SetPenStyle(PortPenStyle::Solid);
        canvas->SetPenWidth(1);
        canvas->SetPenColor(plat::clBlack);
        // Corners of the curve area, from graph-window coordinates to canvas pixels, rounded to
        // whole pixels for the frame.
        const Point2DType a = chgt_repere_GraphWindow(Curve_Area_Start);
        const Point2DType b =
            chgt_repere_GraphWindow({Curve_Area_Start.x + Curve_Area_Width, Curve_Area_Start.y + Curve_Area_Height});
        canvas->Rectangle(RoundToInt(a.x), RoundToInt(a.y), RoundToInt(b.x),
                          RoundToInt(b.y));
        canvas->SetBrushColor(DrawnColor(BackgroundGraph));
    }
    // An empty or inverted window cannot be mapped, and a log axis cannot reach 0 or below; any of
    // these four flags stops the drawing below.
    ScaleXPb = Window_min.x >= Window_max.x;
    ScaleYPb = Window_min.y >= Window_max.y;
    LogXPb = !X_axis_Lin && (Window_min.x <= 0 || Window_max.x <= 0);
    LogYPb = !Y_axis_Lin && (Window_min.y <= 0 || Window_max.y <= 0);
    // A log window that starts at or below 0 but ends above it is repaired before the flags decide
    // whether to draw.
    RepairLogAxis(true);
    RepairLogAxis(false);
    if (!ScaleXPb && !ScaleYPb && !LogXPb && !LogYPb) {
        // The pen is set back to width 1 between stages, so no stage starts with another stage's
        // width.
        if (canvas) canvas->SetPenWidth(1);
        if (ShowQuadrillage) DrawQuadrillage();
        if (canvas) canvas->SetPenWidth(1);
        DisplayCurves();
        DisplayAxisLabel();
        if (canvas) canvas->SetPenWidth(1);
        DisplayMarker();
        DisplayLegend();
        if (canvas) canvas->SetPenWidth(1);
        if (StringGridActive) UpdateStringGridDisplay();
        return;
    }
    NoteProblem(ScaleXPb || ScaleYPb ? kScaleProblem : kLogScaleProblem);
    // One fall-back to the default options; when that meets a problem again the
    // plot stays empty rather than redrawing for ever.
    if (!fallback) {
        // Drops the user's window, any zoom and the reduce/enlarge ladder position, so the second
        // pass takes its window from the data; passing true stops a third pass.
        user_change_axis = false;
        inhib_zoom_action();
        divideXaxis = divideYaxis = 1;
        RedrawPass(true);
    }
}

// Moves the start of a log window that starts at or below 0 but ends above it to the smallest
// positive displayed value of that axis, then chooses the window again in user mode, which now
// holds for both axes. A window wholly at or below 0, or no positive value to start from, stays a
// problem; the negated comparisons also leave a NaN bound unrepaired.
void Graph2D::RepairLogAxis(bool xAxis) {
    bool& problem = xAxis ? LogXPb : LogYPb;
    double& lo = xAxis ? Window_min.x : Window_min.y;
    const double hi = xAxis ? Window_max.x : Window_max.y;
    if (!problem || !(lo <= 0) || !(hi > 0)) return;
    const double v = Recherche_min_Positif_DisplayedCurves(xAxis ? "X" : "Y");
    if (!(v > 0)) return;
    lo = v;
    user_change_axis = true;
    SetWindowBornes();
    problem = false;
}

void Graph2D::AdjustPaintBox() { UpdateGraph(); }

// Forgets the user's window so the redraw takes it from the data again; zoom and ladder position
// are kept, unlike RedrawWithDefaultOptions.
void Graph2D::ReInit_Axis_Bound() {
    user_change_axis = false;
    UpdateGraph();
}

void Graph2D::RedrawWithDefaultOptions() {
    user_change_axis = false;
    inhib_zoom_action();
    divideXaxis = divideYaxis = 1;
    UpdateGraph();
}

// ---- layout and transforms

void Graph2D::UpdateGraphAreas() {
    // Without a paint box the areas keep their last values.
    if (!MyPaintBox) return;
    PlotLayoutInput in;
    in.Width = MyPaintBox->Width();
    in.Height = MyPaintBox->Height();
    in.LabelXAxis = LabelXAxis;
    in.LabelYAxis = LabelYAxis;
    in.PoliceLabelXAxis = PoliceLabelXAxis;
    in.PoliceLabelYAxis = PoliceLabelYAxis;
    in.PoliceXAxis = PoliceXAxis;
    in.PoliceYAxis = PoliceYAxis;
    in.QuadLabelXIn = QuadLabelXIn;
    in.QuadLabelYIn = QuadLabelYIn;
    in.SampleNumberX = SetNombreFormat(-std::numbers::pi, PoliceXAxis.FormatNb);
    // The widest y-axis number: that of -pi, or of a bound of the window or the
    // grid when it is longer (up to 16 characters), so no number runs into the
    // curve area.
    in.SampleNumberY = SetNombreFormat(-std::numbers::pi, PoliceYAxis.FormatNb);
    for (const double y : {Window_min.y, Window_max.y, min_quad.y, max_quad.y}) {
        if (!std::isfinite(y)) continue;
        const std::string text = SetNombreFormat(y, PoliceYAxis.FormatNb);
        if (text.size() > in.SampleNumberY.size() && text.size() <= 16) in.SampleNumberY = text;
    }
    // The numbers the axis writes, which may take more decimals than its format.
    if (std::isfinite(Window_min.y) && std::isfinite(Window_max.y) && (Y_axis_Lin ? delta_Y > 0 : min_quad.y > 0)) {
        try {
            for (const std::string& text :
                 AxisLabelTexts(AxisLabelValues(CurrentAxisScale(false), Y_axis_Lin), PoliceYAxis.FormatNb, Y_axis_Lin))
                if (text.size() > in.SampleNumberY.size() && text.size() <= 16) in.SampleNumberY = text;
        } catch (const OverflowError&) {
            // A grid too fine to count draws no numbers either.
        }
    }
    // The layout is computed on the box's own canvas, and every area it returns is copied onto the
    // plot for the transforms and drawing.
    const PlotAreas a = LayoutPlotAreas(MyPaintBox->Canvas(), in);
    Screen_Width = a.Screen_Width;
    Screen_Height = a.Screen_Height;
    Curve_Area_Width = a.Curve_Area_Width;
    Curve_Area_Height = a.Curve_Area_Height;
    Curve_Area_Start = a.Curve_Area_Start;
    LabelX_Area_Start = a.LabelX_Area_Start;
    LabelY_Area_Start = a.LabelY_Area_Start;
    LabelX_Width = a.LabelX_Width;
    LabelX_Height = a.LabelX_Height;
    LabelY_Width = a.LabelY_Width;
    LabelY_Height = a.LabelY_Height;
    QuadLabelX_Width = a.QuadLabelX_Width;
    QuadLabelX_Height = a.QuadLabelX_Height;
    QuadLabelY_Width = a.QuadLabelY_Width;
    QuadLabelY_Height = a.QuadLabelY_Height;
    QuadLabelX_Start = a.QuadLabelX_Start;
    QuadLabelY_Start = a.QuadLabelY_Start;
}

// One snapshot of the curve area and window for every transform below, so they all map with the
// same layout; it reflects the last UpdateGraphAreas and SetWindowBornes.
PlotFrame Graph2D::Frame() const {
    PlotFrame f;
    f.Start = Curve_Area_Start;
    f.Width = Curve_Area_Width;
    f.Height = Curve_Area_Height;
    f.ScreenHeight = Screen_Height;
    f.WindowMin = Window_min;
    f.WindowMax = Window_max;
    f.XLin = X_axis_Lin;
    f.YLin = Y_axis_Lin;
    return f;
}

// Data to canvas pixels within the current frame; recup_coord is the inverse, and
// IsPointInCurveArea tests a canvas point against the same frame.
Point2DType Graph2D::chgt_repere_CurveArea(Point2DType myPoint_init) const { return DataToCanvas(Frame(), myPoint_init); }

Point2DType Graph2D::chgt_repere_GraphWindow(Point2DType myPoint_init) const {
    return GraphWindowToCanvas(Screen_Height, myPoint_init);
}

Point2DType Graph2D::recup_coord(Point2DType myPoint_Canvas) const { return CanvasToData(Frame(), myPoint_Canvas); }

bool Graph2D::IsPointInCurveArea(Point2DType myPoint_Canvas) const {
    return IsCanvasPointInWindow(Frame(), myPoint_Canvas);
}

// With no paint box there is no canvas to measure, so the height is 0.
int Graph2D::SizeToHeightInPixels(int Size) const {
    return MyPaintBox ? ::SizeToHeightInPixels(MyPaintBox->Canvas(), Size) : 0;
}

// Any orientation other than Horizontal gives 900, the font orientation of vertical text in tenths
// of a degree.
int Graph2D::ReturnAngleOrientation(OrientationText MyOrientation) const {
    return MyOrientation == Horizontal ? 0 : 900;
}

std::string Graph2D::SetNombreFormat(double myNb, const std::string& myFormat) const {
    return ::SetNombreFormat(myNb, myFormat);
}

// ---- window and grid

void Graph2D::SetWindowBornes() {
    // hasCurves turns true when any family of the source holds a curve; with no source it stays
    // false.
    bool hasCurves = false;
    for (CurveFamily f : AllCurveFamilies)
        if (source_ && source_->NbCourbes(f) > 0) hasCurves = true;
    const bool time = ModeDisplay == "Time", freq = ModeDisplay == "Freq", histo = ModeDisplay == "Histo";

    // Fallbacks by display mode: x takes the time defaults in Time and Histo on a linear axis only
    // and the frequency defaults in Freq; y takes the time defaults in Time and the frequency
    // defaults in Freq and Histo. A log axis gets no step. Any other case leaves the fallback
    // empty, so the axis keeps its current parts.
    AxisFallback fx;
    if ((time || histo) && X_axis_Lin) {
        fx = {delta_X_default_Time, Window_min_default_Lin_Time.x, Window_max_default_Lin_Time.x};
    } else if (freq) {
        fx = X_axis_Lin ? AxisFallback{delta_X_default_Freq, Window_min_default_Lin_Freq.x, Window_max_default_Lin_Freq.x}
                        : AxisFallback{std::nullopt, Window_min_default_Log_Freq.x, Window_max_default_Log_Freq.x};
    }
    AxisFallback fy;
    if (time) {
        fy = Y_axis_Lin ? AxisFallback{delta_Y_default_Time, Window_min_default_Lin_Time.y, Window_max_default_Lin_Time.y}
                        : AxisFallback{std::nullopt, Window_min_default_Log_Time.y, Window_max_default_Log_Time.y};
    } else if (freq || histo) {
        fy = Y_axis_Lin ? AxisFallback{delta_Y_default_Freq, Window_min_default_Lin_Freq.y, Window_max_default_Lin_Freq.y}
                        : AxisFallback{std::nullopt, Window_min_default_Log_Freq.y, Window_max_default_Log_Freq.y};
    }

    // In user mode the current window is the input and only the grid is fitted to it; otherwise
    // the data bounds are, and the window follows them.
    const double loX = user_change_axis ? Window_min.x : Borne_min.x;
    const double hiX = user_change_axis ? Window_max.x : Borne_max.x;
    const double loY = user_change_axis ? Window_min.y : Borne_min.y;
    const double hiY = user_change_axis ? Window_max.y : Borne_max.y;
    // The smallest positive value is passed as a function, so the displayed curves are scanned
    // only when a log window starts at or below 0.
    const AxisScale x = ChooseAxisScale(X_axis_Lin, user_change_axis, loX, hiX, hasCurves, fx,
                                        [this] { return Recherche_min_Positif_DisplayedCurves("X"); }, CurrentAxisScale(true));
    const AxisScale y = ChooseAxisScale(Y_axis_Lin, user_change_axis, loY, hiY, hasCurves, fy,
                                        [this] { return Recherche_min_Positif_DisplayedCurves("Y"); }, CurrentAxisScale(false));
    Window_min = {x.WindowMin, y.WindowMin};
    Window_max = {x.WindowMax, y.WindowMax};
    min_quad = {x.GridMin, y.GridMin};
    max_quad = {x.GridMax, y.GridMax};
    delta_X = x.Step;
    delta_Y = y.Step;
    // GridPositionCount raises OverflowError beyond 32 bits, after the window, grid and steps
    // above have already been stored.
    nb_quadrX = GridPositionCount(x, X_axis_Lin);
    nb_QuadrY = GridPositionCount(y, Y_axis_Lin);
}

// Packs one axis's window, grid and step into an AxisScale, the form ChooseAxisScale and
// AxisLabelValues take.
AxisScale Graph2D::CurrentAxisScale(bool xAxis) const {
    return xAxis ? AxisScale{Window_min.x, Window_max.x, min_quad.x, max_quad.x, delta_X}
                 : AxisScale{Window_min.y, Window_max.y, min_quad.y, max_quad.y, delta_Y};
}

// ---- axis commands

void Graph2D::EndAxisCommand() {
    // Every axis command ends here: the zoom is dropped and the window is taken as the user's, so
    // the next redraw keeps it and only fits the grid to it.
    inhib_zoom_action();
    user_change_axis = true;
}

// An unknown axis does nothing; an unknown MinOrMax changes no bound but still turns the window to
// user mode and redraws.
void Graph2D::ChangeAxisBound(const std::string& Axis, const std::string& MinOrMax, double Value) {
    if (Axis != "X" && Axis != "Y") return;
    double* bound = nullptr;
    if (MinOrMax == "Min") bound = Axis == "X" ? &Window_min.x : &Window_min.y;
    if (MinOrMax == "Max") bound = Axis == "X" ? &Window_max.x : &Window_max.y;
    if (bound) *bound = Value;
    EndAxisCommand();
    UpdateGraph();
}

// Any unknown axis or bound name reads 0.
double Graph2D::ReturnAxisBound(const std::string& Axis, const std::string& MinOrMax) const {
    if (Axis != "X" && Axis != "Y") return 0;
    if (MinOrMax == "Min") return Axis == "X" ? Window_min.x : Window_min.y;
    if (MinOrMax == "Max") return Axis == "X" ? Window_max.x : Window_max.y;
    return 0;
}

// The current window is kept as the user's on the new scales; a log window that now starts at or
// below 0 is repaired or reported by the redraw.
void Graph2D::SwitchToLinOrLogMode(bool XAxis_Lin, bool YAxis_Lin) {
    EndAxisCommand();
    X_axis_Lin = XAxis_Lin;
    Y_axis_Lin = YAxis_Lin;
    UpdateGraph();
}

// An unknown mode leaves the axis as it is but still turns the window to user mode and redraws.
void Graph2D::SwitchLinLogAxis(const std::string& LinLogMode, const std::string& Axis) {
    if (Axis != "X" && Axis != "Y") return;
    bool& lin = Axis == "X" ? X_axis_Lin : Y_axis_Lin;
    if (LinLogMode == "Lin") lin = true;
    if (LinLogMode == "Log") lin = false;
    EndAxisCommand();
    UpdateGraph();
}

void Graph2D::ReduceAxisSize(bool XorY_Axis) { ResizeAxis(XorY_Axis, false); }

void Graph2D::EnlargeAxisSize(bool XorY_Axis) { ResizeAxis(XorY_Axis, true); }

// Only the maximum moves: a 0..10 window at divide 1 reduces to 0..8 (divide 2) or enlarges to
// 0..15 (divide 3).
void Graph2D::ResizeAxis(bool xAxis, bool enlarge) {
    EndAxisCommand();
    StepAxisMaximum(xAxis ? Window_min.x : Window_min.y, xAxis ? Window_max.x : Window_max.y,
                    xAxis ? divideXaxis : divideYaxis, enlarge);
    UpdateGraph();
}
