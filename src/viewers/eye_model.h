#pragma once
// The eye diagram's logic: the probe on the schematic, the data and clock
// waveforms read from a result file, the clock's period and rising edges, the
// folding of the data into traces two unit intervals long, the indicators
// measured on the folded eye, and the saved folded-eye file. No Qt here; the
// eye window shows what these functions give.
#include "plot/own_canvas_plot.h"
#include "simresults/sim_result.h"
#include "util/points.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int EyeMaxPoints = 200000;   // samples read and points folded
inline constexpr int EyeMaxClockEdges = 1000;

// An enabled eye probe: node names (decimal texts) of its data pin, clock pin and
// the data's reference pin (empty or "0" for ground).
struct EyeProbe {
    std::string DataNode, ClockNode, RefNode;
};

// The probe the eye uses among the enabled ones, in schematic order: the first.
// Warning is set when more than one is enabled (empty otherwise); Found is
// false when there is none.
struct EyeProbeChoice {
    bool Found = false;
    EyeProbe Probe;
    std::string Warning;
};
EyeProbeChoice ChooseEyeProbe(const std::vector<EyeProbe>& enabled);

// The list entry of a probe's data signal: "V(" + data node + ")".
std::string EyeSignalText(const EyeProbe& probe);

// Whether a result column (a print-table header word or a raw-file variable
// name) holds this node's voltage, V(node) or V(node)-V(ref), in either case,
// also as cut to 15 characters by ngspice.
bool EyeColumnMatches(const std::string& column, const std::string& node, const std::string& ref);

// The data and clock samples of one probe, read from a print table (".txt") or an
// LTspice raw file (".raw"), at most EyeMaxPoints of them. The clock and the
// folding step forward through the times: a time column that TimeColumnRefusal
// refuses gives no samples and its text in Refusal.
struct EyeSamples {
    bool Found = false;  // the file was read and holds the probe's data signal
    ResultStatus Status = ResultStatus::Missing;
    std::string Refusal;
    std::vector<double> Time, Data, Clock;
    int Count() const { return static_cast<int>(Time.size()); }
};
EyeSamples ReadEyeSamples(const std::string& fileName, const EyeProbe& probe);
// The same from a result already read (the clock is the column named after the
// clock node over the same reference, or the column right after the data when
// none is).
EyeSamples EyeSamplesOf(const SimResult& result, const EyeProbe& probe);

// The clock: its extremes, its period (the unit interval) and its rising edges.
struct EyeClock {
    double Min = 0, Max = 0, Period = 0;
    std::vector<double> Edges;  // times of the rising edges, increasing
    bool HasPeriod = false;     // two rising crossings were found
};
// Edges are collected from one period up to two periods before the last sample;
// a rising edge is a passage through the mid level after the clock was at or
// below its 10 % level.
EyeClock ExtractEyeClock(const std::vector<double>& time, const std::vector<double>& clock);
// The clock frequency text of the window, MHz with one decimal, right-aligned in
// 4 characters.
std::string EyeClockFrequencyText(double period);

// The folded eye: points (time after the trace's clock edge, data value), the
// traces one after another; Traces is the number of edges folded.
struct EyeFold {
    std::vector<Point2DType> Points;
    int Traces = 0;
};
EyeFold FoldEye(const std::vector<double>& time, const std::vector<double>& data, const EyeClock& clock);

// The bounds of a fold (x of its first and last points, y extremes); equal bounds
// widened by 1 on each side.
struct EyeBounds {
    Point2DType Min{0, 0}, Max{0, 0};
};
EyeBounds FoldBounds(const std::vector<Point2DType>& points);

// The eye plot on its own canvas: folded traces, "Time (s)" and "Amplitude (V)",
// the horizontal grid one step beyond the top of the window.
OwnCanvasStyle EyePlotStyle();
inline constexpr TColor EyeCurveColors[5] = {0x0000FF, 0x008000, 0xFF0000, 0x0080FF, 0xFF00FF};

// The text of the saved folded eye: two header lines and one "x y" line a point.
std::string FoldedEyeFileText(const std::string& schematicFile, const EyeFold& fold);
// The name written for a name chosen in the save dialog: its extension becomes ".txt".
std::string FoldedEyeFileName(const std::string& chosen);

// ---- Indicators -----------------------------------------------------------

struct EyeStatRecord {
    double Min = 0, Max = 0, Mean = 0, Range = 0, StdDev = 0, Median = 0;
    int Count = 0;
};

struct EyeHistogramClass {
    double Centre = 0;
    int Count = 0;
    double Mean = 0, StdDev = 0;
};
inline constexpr int EyeMaxClasses = 500;
struct EyeHistogram {
    std::vector<EyeHistogramClass> Classes;  // ClassCount of them
    double Min = 0, Max = 0, Mode = 0, Width = 0;
    EyeStatRecord Stat;
    int ClassCount() const { return static_cast<int>(Classes.size()); }
};
enum class EyeAxis { X, Y };
// Classes of the chosen coordinate (3 x trunc(1 + 3.3 log10 N), at most 500),
// each with the mean and spread of the other coordinate; Stat over all points.
EyeHistogram BuildEyeHistogram(const std::vector<Point2DType>& points, EyeAxis axis);
// The median from the class counts (the last class when they never reach it).
double HistogramMedian(const EyeHistogram& h);

struct EyeIndicators {
    EyeStatRecord CrossLevel, CrossLevel1, CrossLevel2, CrossTime1, CrossTime2, Width, Level1, Level0, Amplitude,
        Height, SNR, JitterPP, RiseTime, FallTime;
    bool CrossingsFound = false;
    bool LevelsFound = false;
};
// Crossing levels and times, the levels, and from them the other indicators;
// rise and fall times on the raw data waveform.
EyeIndicators ComputeEyeIndicators(const std::vector<Point2DType>& fold, double period, const EyeBounds& bounds,
                                   const std::vector<double>& time, const std::vector<double>& data);
EyeStatRecord ComputeRiseTime(const std::vector<double>& time, const std::vector<double>& data, double low,
                              double high);
EyeStatRecord ComputeFallTime(const std::vector<double>& time, const std::vector<double>& data, double low,
                              double high);

// The indicator table: 12 rows of 5 cells, headings in row 0 and column 0,
// "_" where an indicator has no such value; Status is the message of a
// measurement that failed (empty otherwise).
struct EyeIndicatorTable {
    std::array<std::array<std::string, 5>, 12> Cells;
    std::string Status;
};
EyeIndicatorTable EmptyEyeIndicatorTable();
EyeIndicatorTable EyeIndicatorTableOf(const EyeIndicators& ind, double period);
// Numbers of the table: a pattern ("0.###", "0.##") or FormatEngValue with the
// given decimals; "undefined" for a value that is not a number, "infinite"
// (with its sign) for an infinite one.
std::string EyePatternText(const char* pattern, double v);
std::string EyeEngText(double v, int decimals);
