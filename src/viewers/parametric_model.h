#pragma once
// The parametric results viewer's logic: the sweep profile (".par") as read back,
// the value lists of its parameters, the lookup of a combination, the legend of
// an added curve, automatic bounds, grid labels and the saved table.
#include "simresults/sim_result.h"
#include "util/points.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxViewerParams = 5;
constexpr int MaxViewerSimuFiles = 1000;
constexpr int MaxViewerVariables = 16;
constexpr int MaxViewerPoints = 50000;
constexpr int MaxViewerCurves = 16;
constexpr int ViewerColourCount = 20;

// One combination: the values of parameters 1..5 (0 beyond the sweep's count)
// and its result file.
struct ParType {
    std::array<double, MaxViewerParams> TabValue{};
    std::string FileName;
};

struct ViewerParam {
    std::string Caption;              // element + " / " + parameter
    std::string SweepType;
    std::vector<std::string> Values;  // the list's entries
};

struct ParSweepFile {
    int NbParam = 0;
    std::string SimuAnalysis;  // ".tran", ".AC", ... as written
    std::vector<ViewerParam> Params;
    std::vector<ParType> Simu;  // at most MaxViewerSimuFiles
    bool TooManyFiles = false;  // lines beyond MaxViewerSimuFiles were left
    std::string Refusal;        // why the profile was not read (no parameter then)
};

inline constexpr const char* TooManyParamsMessage = "The sweep file names more than 5 parameters.";

// Reads a profile; a malformed line throws the number reader's error or
// RangeError. More than MaxViewerParams parameters read nothing and give
// TooManyParamsMessage as the refusal.
ParSweepFile ReadViewerParFile(const std::string& path);

// The values listed for one sweep line, its bounds taken as written (never
// rounded to decades again): the texts the sweep writer gives its
// combinations (empty for a type it does not know).
std::vector<std::string> ViewerSweepValues(const std::string& type, double start, double stop, double value);

// The first combination whose values equal the chosen texts' numbers exactly; -1 when none.
int FindCombination(const ParSweepFile& par, const std::vector<std::string>& chosen);

// The legend of a curve: variable + " " + per parameter caption "=" value " ".
std::string CurveLegend(const std::string& variable, const ParSweepFile& par, const std::vector<std::string>& chosen);

// The 20 pen colours (red, green, blue); curve n (from 1) takes colour
// ((n - 1) mod 20) + 1.
std::array<std::uint32_t, ViewerColourCount> ParamCurveColorTable();
std::uint32_t ParamCurveColor(int n);

// Automatic bounds of one axis from the data's extent: the minimum rounded down
// and the maximum rounded up on the 1, 2, 3, 5, 10 ladder of their decades;
// equal bounds are spread by 10 % (or to -1 .. 1 at 0).
struct AxisBounds {
    double Min = 0, Max = 1;
};
AxisBounds ParamAutoBounds(double lo, double hi);

// The labels of the grid: x in "0.00E+0"; y in "0.###" with a scale letter
// (none below 1e-17); logarithmic y in "0.###".
std::string ParamXLabel(double x);
std::string ParamPlainText(double v);  // "0.###"
std::string ParamYLabel(double y);
// Grid values: linear X at min + k span / 5 (k = 0..4), linear Y at k = 1..5,
// logarithmic at min x 10^k for the decades up to max.
std::vector<double> ParamGridValues(double min, double max, bool log, bool yAxis);
// The point read-out text: "(" x " ; " y with scale letter ")"; empty below 1e-17.
std::string ParamReadoutText(Point2DType c);

// The X column's title for the analysis keyword ("Time", "Freq", "Voltage";
// "X" for another keyword).
std::string ParamXTitle(const std::string& analysis);

// The status after reading a result file of the sweep: "<file> read: 3
// variables, 50000 points." for a file read whole; for a file holding more
// points than were read, where the curves stop and where the file does, in the
// unit of the analysis: "<file> read to 2.58 us of 10 us: the first 50,000
// points, 3 variables." (" of ..." left out when the file's end is not known).
std::string ParamReadStatus(const std::string& file, const SimResult& r, const std::string& analysis);

// The saved table: the title, an empty line, the column titles and one row per
// point of curve 1 (x then each curve's y; a curve shorter than curve 1 repeats
// nothing and leaves its field out).
struct SavedCurve {
    std::string Name;
    std::vector<Point2DType> Points;
};
std::vector<std::string> ParamSavedLines(const std::string& schematic, const std::string& analysis,
                                         const std::vector<SavedCurve>& curves);
