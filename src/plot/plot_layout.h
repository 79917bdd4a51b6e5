#pragma once
// The layout of a plot box into the curve area and the bands of the axis titles
// and grid numbers, and the conversions between data units, graph-window pixels
// (origin bottom-left, y up) and canvas pixels (origin top-left, y down).
#include "plot/plot_types.h"
#include "util/canvas_port.h"

// Font style bits of a text style name ("fsBold", "fsItalic", "fsUnderline",
// "fsStrikeOut"; any other name none).
unsigned FontStyleBits(const std::string& styleName);
// round(points x pixels per inch / 72).
int SizeToHeightInPixels(const CanvasPort& canvas, int points);
// Width of a text in a style (its size and font style), in pixels. The canvas
// keeps that size and style afterwards.
int StyledTextWidth(CanvasPort& canvas, const std::string& text, const PoliceText& style);

struct PlotLayoutInput {
    int Width = 0, Height = 0;  // the box
    std::string LabelXAxis, LabelYAxis;
    PoliceText PoliceLabelXAxis, PoliceLabelYAxis, PoliceXAxis, PoliceYAxis;
    bool QuadLabelXIn = false, QuadLabelYIn = false;
    // The widest grid numbers are taken to be those of -pi in each axis's format.
    std::string SampleNumberX, SampleNumberY;
};

struct PlotAreas {
    int Screen_Width = 0, Screen_Height = 0;
    int Curve_Area_Width = 0, Curve_Area_Height = 0;
    Point2DType Curve_Area_Start{0, 0};  // lower-left corner, graph-window frame
    Point2DType LabelX_Area_Start{0, 0}, LabelY_Area_Start{0, 0};
    int LabelX_Width = 0, LabelX_Height = 0, LabelY_Width = 0, LabelY_Height = 0;
    int QuadLabelX_Width = 0, QuadLabelX_Height = 0, QuadLabelY_Width = 0, QuadLabelY_Height = 0;
    Point2DType QuadLabelX_Start{0, 0}, QuadLabelY_Start{0, 0};
};

// Margins of 5 pixels around the box; the curve area keeps 5 pixels to the right
// and at the top, the title and number bands lie to its left and below it. Texts
// are measured in their own style's size.
PlotAreas LayoutPlotAreas(CanvasPort& canvas, const PlotLayoutInput& in);

// The window of a plot and its axis kinds, with the curve area it maps onto.
struct PlotFrame {
    Point2DType Start{0, 0};  // Curve_Area_Start
    double Width = 0, Height = 0;
    int ScreenHeight = 0;
    Point2DType WindowMin{0, 0}, WindowMax{0, 0};
    bool XLin = true, YLin = true;
};

Point2DType DataToCanvas(const PlotFrame& f, Point2DType data);
Point2DType CanvasToData(const PlotFrame& f, Point2DType canvas);
// Graph-window pixels to canvas pixels: (x, screen height - y).
Point2DType GraphWindowToCanvas(int screenHeight, Point2DType p);
// The data point of a canvas point lies in the window, bounds included.
bool IsCanvasPointInWindow(const PlotFrame& f, Point2DType canvas);
