/*
 * Splits a plot box into the curve area and the bands of axis titles and grid numbers, and
 * converts points between data units and canvas pixels. LayoutPlotAreas measures each text in its
 * own style on the canvas, so the canvas ends in the style measured last. It then takes the
 * visible bands off the box. DataToCanvas and CanvasToData use a PlotFrame built from that area,
 * and they flip y between the graph-window frame (y up) and the canvas (y down).
 */
#include "plot/plot_layout.h"

#include "plot/axis_scale.h"
#include "util/rounding.h"

unsigned FontStyleBits(const std::string& styleName) {
    // Only these four exact names give a bit; "fsNormal", or any other text, gives 0.
    if (styleName == "fsBold") return PortFontBold;
    if (styleName == "fsItalic") return PortFontItalic;
    if (styleName == "fsUnderline") return PortFontUnderline;
    if (styleName == "fsStrikeOut") return PortFontStrikeOut;
    return 0;
}

int SizeToHeightInPixels(const CanvasPort& canvas, int points) {
    // E.g. 12 points at 96 pixels per inch give 12 * 96 / 72 = 16 pixels, and 10 points give
    // 13.33, which rounds to 13.
    return RoundToInt(static_cast<long double>(points) * canvas.PixelsPerInch() / 72);
}

int StyledTextWidth(CanvasPort& canvas, const std::string& text, const PoliceText& style) {
    // Size and style are set before measuring because TextWidth measures in the canvas's current
    // font; the previous font is not restored.
    canvas.SetFontSize(style.Size);
    canvas.SetFontStyle(FontStyleBits(style.Style));
    return canvas.TextWidth(text);
}

PlotAreas LayoutPlotAreas(CanvasPort& canvas, const PlotLayoutInput& in) {
    PlotAreas a;
    a.Screen_Width = in.Width;
    a.Screen_Height = in.Height;
    // Title bands are the font's pixel height plus 2. Number bands add 2 for x and 3 for y, and
    // their widths are measured on the sample numbers.
    a.LabelX_Height = SizeToHeightInPixels(canvas, in.PoliceLabelXAxis.Size) + 2;
    a.LabelY_Height = SizeToHeightInPixels(canvas, in.PoliceLabelYAxis.Size) + 2;
    a.LabelX_Width = StyledTextWidth(canvas, in.LabelXAxis, in.PoliceLabelXAxis) + 2;
    a.LabelY_Width = StyledTextWidth(canvas, in.LabelYAxis, in.PoliceLabelYAxis) + 2;
    a.QuadLabelX_Height = SizeToHeightInPixels(canvas, in.PoliceXAxis.Size) + 2;
    a.QuadLabelY_Height = SizeToHeightInPixels(canvas, in.PoliceYAxis.Size) + 3;
    a.QuadLabelX_Width = StyledTextWidth(canvas, in.SampleNumberX, in.PoliceXAxis) + 2;
    a.QuadLabelY_Width = StyledTextWidth(canvas, in.SampleNumberY, in.PoliceYAxis) + 3;

    const bool titleYHorizontal = in.PoliceLabelYAxis.Orientation == Horizontal;
    const bool titleXHorizontal = in.PoliceLabelXAxis.Orientation == Horizontal;
    // A horizontal band takes its text's measured width across the axis, and a vertical one its
    // height. Number bands are only taken off when they stand outside the area. E.g. width 700, a
    // vertical y title 18 high and outside y numbers 43 wide give 700 - 15 - 18 - 43 = 624.
    a.Curve_Area_Width = in.Width - 15;
    if (in.PoliceLabelYAxis.Visible) a.Curve_Area_Width -= titleYHorizontal ? a.LabelY_Width : a.LabelY_Height;
    if (in.PoliceYAxis.Visible && !in.QuadLabelYIn)
        a.Curve_Area_Width -= in.PoliceYAxis.Orientation == Horizontal ? a.QuadLabelY_Width : a.QuadLabelY_Height;
    a.Curve_Area_Height = in.Height - 14;
    if (in.PoliceLabelXAxis.Visible) a.Curve_Area_Height -= titleXHorizontal ? a.LabelX_Height : a.LabelX_Width;
    if (in.PoliceXAxis.Visible && !in.QuadLabelXIn)
        a.Curve_Area_Height -= in.PoliceXAxis.Orientation == Horizontal ? a.QuadLabelX_Height : a.QuadLabelX_Width;

    // Lower-left corner in graph-window pixels, which leaves 5 pixels to the box's right and top
    // edges; with width 700 and curve width 624, x = 71.
    a.Curve_Area_Start = {static_cast<double>(in.Width - 5 - a.Curve_Area_Width),
                          static_cast<double>(in.Height - 5 - a.Curve_Area_Height)};
    const double cx = a.Curve_Area_Start.x + a.Curve_Area_Width / 2.0;
    const double cy = a.Curve_Area_Start.y + a.Curve_Area_Height / 2.0;
    // Each title is centred on the curve area along its axis, by its width when horizontal and by
    // its height when vertical. The small fixed offsets put it at the box's bottom or left edge.
    a.LabelX_Area_Start = titleXHorizontal
                              ? Point2DType{static_cast<double>(Round(cx - a.LabelX_Width / 2.0)), 3.75}
                              : Point2DType{static_cast<double>(Round(cx - a.LabelX_Height / 2.0)), 2.5};
    a.LabelY_Area_Start = titleYHorizontal
                              ? Point2DType{2.5, static_cast<double>(Round(cy - a.LabelY_Height / 2.0))}
                              : Point2DType{2.5, static_cast<double>(Round(cy - a.LabelY_Width / 2.0))};
    // With the numbers inside, the band's corner sits 2 pixels below (x) or left (y) of the area's
    // corner; outside, the band's own height or width is taken off as well.
    a.QuadLabelX_Start = in.QuadLabelXIn
                             ? Point2DType{a.Curve_Area_Start.x, a.Curve_Area_Start.y - 2}
                             : Point2DType{a.Curve_Area_Start.x, a.Curve_Area_Start.y - a.QuadLabelX_Height - 2};
    a.QuadLabelY_Start = in.QuadLabelYIn
                             ? Point2DType{a.Curve_Area_Start.x - 2, a.Curve_Area_Start.y}
                             : Point2DType{a.Curve_Area_Start.x - a.QuadLabelY_Width - 2, a.Curve_Area_Start.y};
    return a;
}

Point2DType DataToCanvas(const PlotFrame& f, Point2DType data) {
    // Each axis maps to a fraction of the window, linear or logarithmic as XLin and YLin say. E.g.
    // Start.y 40, Height 500, ScreenHeight 600 and fy 0.5 give canvas y = 600 - (40 + 250) = 310.
    const double fx = AxisFraction(data.x, f.WindowMin.x, f.WindowMax.x, f.XLin);
    const double fy = AxisFraction(data.y, f.WindowMin.y, f.WindowMax.y, f.YLin);
    return {f.Start.x + f.Width * fx, f.ScreenHeight - (f.Start.y + f.Height * fy)};
}

Point2DType CanvasToData(const PlotFrame& f, Point2DType canvas) {
    // Reverses DataToCanvas: y is first flipped back into the graph-window frame, then taken
    // relative to the area's corner.
    const double fx = (canvas.x - f.Start.x) / f.Width;
    const double fy = ((f.ScreenHeight - canvas.y) - f.Start.y) / f.Height;
    return {AxisValue(fx, f.WindowMin.x, f.WindowMax.x, f.XLin), AxisValue(fy, f.WindowMin.y, f.WindowMax.y, f.YLin)};
}

Point2DType GraphWindowToCanvas(int screenHeight, Point2DType p) { return {p.x, screenHeight - p.y}; }

bool IsCanvasPointInWindow(const PlotFrame& f, Point2DType canvas) {
    // The test is made in data units, so it holds on logarithmic axes too; a NaN coordinate
    // compares false and counts as outside.
    const Point2DType d = CanvasToData(f, canvas);
    return f.WindowMin.x <= d.x && d.x <= f.WindowMax.x && f.WindowMin.y <= d.y && d.y <= f.WindowMax.y;
}
