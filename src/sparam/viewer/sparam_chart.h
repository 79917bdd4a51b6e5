#pragma once
// The curves of the S-parameter window and their drawing, as plain rules over a
// canvas: curve names and colours, the curve tables (36 simulated and 36
// measured at most), the points of a curve for the chosen conversion and
// display, and the chart itself -- Cartesian axes with automatic or typed bounds,
// linear or logarithmic, grid, curves, point marks and legend; or the Smith
// chart of the plot engine with the curves as chains of Smith points -- and the
// cursor read-outs of both displays.
//
// Drawing shows no message: a chart that cannot be drawn says why in its
// result, and the window reports it once the paint has ended. Points whose
// value is not finite (a logarithm of 0, a singular conversion) are left out of
// the bounds and of the drawing.
#include "plot/own_canvas_interaction.h"
#include "sparam/data/sparam_convert.h"
#include "sparam/viewer/sparam_data.h"
#include "util/canvas_port.h"
#include "util/points.h"

#include <optional>
#include <string>
#include <vector>

inline constexpr int MaxSParamCurves = 36;
inline constexpr int SParamColorCount = 20;

inline constexpr const char* SParamCurveLimitMessage =
    "36 curves of this kind are shown already: clear the graph before adding another.";
inline constexpr const char* LogAxisProblemMessage = "Log of a negative number";
inline constexpr const char* ScaleProblemMessage = "Scale Problem";

// The colour of curve `index` (from 1, simulated curves first, then the measured
// ones): the 20 colours of the table, again from the first after the twentieth.
TColor SParamCurveColor(int index);

// Conversions of the "Conversion" group.
enum SParamConversion { ConvS = 0, ConvZ = 1, ConvMixedS = 2, ConvMixedZ = 3 };

// A curve's label: first + " " + second; under Z and mixed-mode Z the first
// character of `first` becomes "Z". Any other conversion: empty.
std::string MakeCurveName(const std::string& first, const std::string& second, int conversion);
// A label carried to another conversion: its first character becomes "S" or "Z".
std::string RenameCurve(const std::string& name, int conversion);

struct SParamCurve {
    std::string Name;
    int Value = 0;  // the parameter (slot) shown, from 1
    int Form = 0;   // the value option 0 .. 5
    std::vector<Point2DType> Points;
    // The points are (frequency, value) on both displays ("S diff" and the
    // immunity curves): the Smith chart leaves them out.
    bool FrequencyPairs = false;
};

// The four sets a kind of curves (simulated or measured) reads.
struct SParamSets {
    const SParamSet* S = nullptr;
    const SParamSet* Z = nullptr;
    const SParamSet* MixedS = nullptr;
    const SParamSet* MixedZ = nullptr;
    const SParamSet* Of(int conversion) const;
};

enum class SParamDisplay { Cartesian, Smith };

// The points of parameter k for a value option: on the Cartesian display
// (frequency, ConvertValue of the conversion's set); on the Smith display the
// SmithPoint of the Z set (S and Z) or the mixed-mode Z set (mixed modes) for
// the reference. No points when the set does not hold parameter k.
std::vector<Point2DType> SParamCurvePoints(const SParamSets& sets, int k, int form, int conversion,
                                           SParamDisplay display, double reference);

// Why a chart shows only its frame.
enum class ChartProblem { None, LogAxis, Scale };
const char* ChartProblemMessage(ChartProblem p);

// What the chart draws from.
struct SParamChartInput {
    SParamDisplay Display = SParamDisplay::Cartesian;
    const std::vector<SParamCurve>* Simu = nullptr;
    const std::vector<SParamCurve>* Meas = nullptr;
    bool ManualBounds = false;
    // Typed bounds (X in hertz); used while ManualBounds is set.
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    bool XLog = false, YLog = false;
    bool PrintMode = false;
};

class SParamChart {
public:
    // The paint box's size; the Smith chart's centre and radius follow it.
    void Adjust(int width, int height);

    // Clears the box and draws the chart; returns why nothing beyond the frame
    // was drawn. Automatic bounds are left in Axis* for the edits.
    ChartProblem Draw(CanvasPort& c, const SParamChartInput& in);

    // Cartesian data <-> pixel (unrounded pixel on the way in is rounded; a
    // non-finite point has no pixel).
    std::optional<PortPoint> PlotToScreen(Point2DType p, bool xLog, bool yLog) const;
    Point2DType ScreenToPlot(int px, int py, bool xLog, bool yLog) const;
    std::optional<PortPoint> SmithToScreen(Point2DType p) const;

    // The Cartesian read-out of a click: a circle and "(x ; y)" beside it; returns the text.
    std::string DrawCartesianReadOut(CanvasPort& c, int x, int y, bool xLog, bool yLog) const;

    // The Smith point nearest to a click, the last of equal distances.
    struct Nearest {
        bool Measured = false;
        int Curve = 0;  // from 1
        int Point = 0;  // from 1
        PortPoint Pixel{0, 0};
    };
    std::optional<Nearest> NearestSmithPoint(const std::vector<SParamCurve>& simu,
                                             const std::vector<SParamCurve>& meas, int x, int y) const;
    // A circle around the point and "(freq ; mag ; phase)" beside it; returns the text.
    static std::string DrawSmithReadOut(CanvasPort& c, PortPoint at, const SType& record);

    int PaintWidth = 600, PaintHeight = 560;
    int SmithCenterX = 300, SmithCenterY = 280, SmithRadius = 250;
    double DataXMin = 0, DataXMax = 0, DataYMin = 0, DataYMax = 0;
    double AxisXMin = 0, AxisXMax = 1, AxisYMin = 0, AxisYMax = 1;
    ChartProblem LastCartesianProblem = ChartProblem::None;

private:
    bool ComputeDataBounds(const SParamChartInput& in);
    ChartProblem DrawCartesian(CanvasPort& c, const SParamChartInput& in);
    void DrawCartesianGrid(CanvasPort& c, const SParamChartInput& in) const;
    void DrawSmith(CanvasPort& c, const SParamChartInput& in) const;
    void DrawLegend(CanvasPort& c, const SParamChartInput& in) const;
};

// The nice-step rule of the linear Y axis: the grid step of a span (> 0).
double SParamNiceStep(double span);

