#pragma once
// The data of the "Transient analysis" window: the signals of one simulator
// result file and of one measured waveform file (up to 5 each, of up to 200000
// samples), their statistics records, the curves on the plot (up to 5 per
// source) with their display tables of at most 5002 points, the rows of the
// statistics and displayed-curves lists, and the plot's window. The window
// itself only reads its controls into this model, calls it and shows what it
// reports. Plain C++.
//
// Indices: a signal is named by its SignalNumber 1..5 and a curve by its slot
// 1..5, as the window's lists show them; the containers below are 0-based.
#include "plot/own_canvas_plot.h"
#include "simresults/sim_result.h"
#include "util/points.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

inline constexpr int DDPMaxSignals = 5;
inline constexpr int DDPMaxSamples = 200000;
inline constexpr int DDPMaxEvents = 2000;
inline constexpr int DDPMaxClasses = 500;
inline constexpr int DDPMaxCurves = 5;
inline constexpr int DDPMaxDisplayPoints = 5002;
inline constexpr int DDPStatRows = 12;
inline constexpr int DDPQuantities = 9;

// The quantities of "Quantity to Display" (item index q) and their axis titles.
extern const std::array<const char*, DDPQuantities> DDPQuantityNames;
extern const std::array<const char*, DDPQuantities> DDPQuantityTitles;

// One timing event of a signal: its time and one value per timing quantity 1..8.
struct TimeStatEvent {
    double EventTime = 0;
    std::array<double, 8> Value{};
};

// Per-signal characteristics.
struct SignalCarac {
    int NbPt = 0;
    std::array<int, 8> NbValues{};  // events held for timing quantities 1..8
    double LowLevel = 0, HighLevel = 0, MinValue = 0, MaxValue = 0, Amplitude = 0, PeakToPeak = 0;
};

struct DistribStat {
    double MinValue = 0, MaxValue = 0, Mean = 0, ValueRange = 0, StdDev = 0;
    int Count = 0;
};

// One distribution per signal of one quantity.
struct DDPRecord {
    std::array<std::vector<Point2DType>, DDPMaxSignals> Pt;  // class position, density
    std::array<int, DDPMaxSignals> NbClass{};
    std::array<double, DDPMaxSignals> ClassMin{}, ClassMax{}, dClass{};
    std::array<DistribStat, DDPMaxSignals> Distrib{};
};

// The display tables of the curves of one source, by slot.
struct VectorRecord {
    std::array<int, DDPMaxCurves> NbPt{};
    std::array<double, DDPMaxCurves> dClass{};
    std::array<std::array<Point2DType, DDPMaxDisplayPoints>, DDPMaxCurves> Pt;
};

// A curve on the plot: its legend text and its SignalNumber. In its own
// namespace: the plot engine's curve look has the same name.
namespace ddp {
struct CourbeProperties {
    std::string Name;
    int Value = 0;
    int Form = 0;
};
}  // namespace ddp

// What one row of the statistics list shows.
struct StringGridStatInfo {
    std::string Typ;  // "Simu" or "Meas"
    int numCourbe = 0;
};

enum class DDPSourceKind { Simu, Meas };

// The signals of one source and its curves on the plot.
struct DDPSource {
    std::array<std::vector<Point2DType>, DDPMaxSignals> VT;        // samples
    std::array<std::vector<TimeStatEvent>, DDPMaxSignals> TimeStat;  // timing events
    std::array<SignalCarac, DDPMaxSignals> Carac{};
    std::array<DDPRecord, DDPQuantities> DDP;  // q = 0 amplitude, 1..8 timing
    std::vector<std::string> SignalNames;      // as the source's combo box lists them
    int NbSignals = 0;
    int NbPt = 0;
    bool Loaded = false;

    std::unique_ptr<VectorRecord> Display;
    int NbDisplayed = 0;
    std::array<ddp::CourbeProperties, DDPMaxCurves> Curves{};
    bool CurvesShown = false;
};

// Display table of a sampled signal: the part of in[0 .. nbPtIn-1] inside
// [xmin, xmax] (the first sample at or after xmin up to, not including, the
// first at or after xmax; the signal's last sample counts when it lies at or
// before xmax), copied when it holds at most 5002 points, else thinned to the
// first sample and the first sample at or after each of 5001 equal steps. Never
// reads past the stop sample nor writes past out[5001]. Returns the points written.
int FillTabGraphAmpl(const std::vector<Point2DType>& in, int nbPtIn, double xmin, double xmax,
                     std::array<Point2DType, DDPMaxDisplayPoints>& out);
// The same cut and thinning over timing events, y the value of quantity q (1..8).
int FillTabGraphTimeStat(const std::vector<TimeStatEvent>& in, int nbPtIn, int q, double xmin, double xmax,
                         std::array<Point2DType, DDPMaxDisplayPoints>& out);
// The classes 0 .. nbPtIn-1 from the first at or after xmin up to, not
// including, the first at or after xmax.
int FillTabGraphDDP(const std::vector<Point2DType>& in, int nbPtIn, double xmin, double xmax,
                    std::array<Point2DType, DDPMaxDisplayPoints>& out);
// The moving average of points 0 .. count-1 over a window of 2 floor(N/2) + 1
// points, shortened at both ends; N below 1 acts as 1 and above 200000 as
// 200000. x is unchanged.
void MovingAverage(std::array<Point2DType, DDPMaxDisplayPoints>& table, int count, int n);
// The "Nb samples" text as an integer; ConversionError for any other text.
int ParseAvgFilterNb(const std::string& text);

// The status texts an operation reports (panels 0 and 1 of the status bar).
struct DDPStatus {
    std::string Panel0, Panel1;
};

class TransientModel {
public:
    DDPSource Simu, Meas;
    std::array<StringGridStatInfo, DDPStatRows> StatRows{};

    std::string DisplayModeName = "Time";  // "Time" or "DDP"
    int Quantity = 0;                      // item index of "Quantity to Display"
    bool AvgFilter = false;                // "Enable avg."
    std::string AvgFilterNb = "11";        // "Nb samples"

    double CurvesXmin = 0, CurvesXmax = 1, CurvesYmin = 0, CurvesYmax = 1;
    double GraphXmin = 0, GraphXmax = 1, GraphYmin = 0, GraphYmax = 1;
    double GridStepX = 0.2, GridStepY = 0.2;
    bool UserChangeAxis = false;
    bool PrintModeDDP = false;
    int ScaleStepX = 1, ScaleStepY = 1;
    bool BuffersReleased = true;

    DDPSource& Source(DDPSourceKind k) { return k == DDPSourceKind::Simu ? Simu : Meas; }
    const DDPSource& Source(DDPSourceKind k) const { return k == DDPSourceKind::Simu ? Simu : Meas; }

    // The start of a refresh: the display tables are held (kept when already
    // held), every count is 0, no curve is shown, the display is the time domain
    // of the amplitude with automatic bounds.
    void Acquire();
    // Frees every buffer; the model is empty afterwards.
    void Release();

    // Takes the signals a reader gave (at most 5 of at most 200000 samples) into
    // a source. A result that read nothing empties the source and takes its
    // curves off the plot. Returns whether signals were loaded.
    bool Load(DDPSourceKind k, const SimResult& r);

    // Puts signal numNode (1..5) of a source on the plot under the name the
    // source's combo box shows; reports the status texts.
    DDPStatus AddCurve(DDPSourceKind k, int numNode, const std::string& name);
    // Takes every curve of a source off the plot; the other source's curves move
    // up to the first rows.
    DDPStatus RemoveDisplayedCurves(DDPSourceKind k);
    // Rows 1 .. NbDisplayed of both sources together (StatRows order).
    int DisplayedRows() const { return Simu.NbDisplayed + Meas.NbDisplayed; }
    // The legend name of row n (1-based).
    std::string RowName(int n) const;

    void ReFillTabGraph();
    void Recherche_Bornes_All_Courbes();
    // Automatic window and grid steps from the curves' extent (AutoLinearAxis):
    // a single time or value (one sample, one class) gets a window around it,
    // so its point lies inside and not on the frame.
    void SetGraphBornes();

    // The curves to draw, simulated ones first, with their colours.
    std::vector<OwnCanvasCurve> PlotCurves() const;
    // The plot's texts and constants for the current display.
    OwnCanvasStyle PlotStyle() const;

private:
    int FillSlot(DDPSourceKind k, int slot, int s);
    void SourceBounds(const DDPSource& src);
    std::array<std::string, DDPStatRows> RowNames_{};  // legend name of each row
};

// Colours of curves 1..5 of each source.
extern const std::array<TColor, DDPMaxCurves> ColorsSimu;
extern const std::array<TColor, DDPMaxCurves> ColorsMeas;
