#pragma once
// Statistics of the signals of the "Transient analysis" window: the amplitude
// and timing distributions (histogram and summary), the levels of a signal and
// its timing events (rise and fall times, periods, frequencies, duty cycles and
// the three jitters), and the texts of a statistics-grid row. Plain C++.
//
// Signal numbers c are 0-based here (the containers' index); the timing
// quantities q are 1..8 as the "Quantity to Display" list numbers them.
#include "viewers/transient_model.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The class of value v among nbClass classes of width d starting at classMin
// (1-based): the class k with classMin + (k-1) d <= v < classMin + k d, the last
// class for a value in none (at or beyond the top, below the bottom, NaN).
// Computed, not searched; gives the same class as those comparisons.
int DDPClassOf(double v, double classMin, double d, int nbClass);

// The amplitude histogram (a density) and summary of signal c: the extremes,
// class count and Count cover all n samples, the classes, Mean and StdDev the
// samples at or after skipTime. With no sample at or after skipTime the signal
// has no histogram (NbClass 0) and Count 0.
void ExtractDDPAmpl(const std::vector<Point2DType>& samples, int n, double skipTime, DDPRecord& out, int c);

// The histogram (relative frequencies) and summary of the first a values of
// timing quantity q (1..8) of signal c. With a < 1 the record is left alone.
void ExtractDDPTiming(const std::vector<TimeStatEvent>& events, int a, int q, DDPRecord& out, int c);

// The levels the user typed ('0' and '1'), when both edits hold numbers.
struct TypedLevels {
    double Low = 0, High = 0;
};

// Extremes, levels and amplitude of signal c. Without typed levels the levels
// are the positions of the two most populated classes of the amplitude
// histogram ampl (the extremes when the signal has no histogram).
void RefreshAmplitudeSignal(const std::vector<Point2DType>& samples, int n, const DDPRecord& ampl, int c,
                            const std::optional<TypedLevels>& levels, SignalCarac& carac);

// The timing events of one signal from its levels in carac: rise and fall
// times between the lo and hi percentages (10/90 or 20/80), then periods,
// frequencies and duty cycles, then the phase, period and cycle-to-cycle
// jitters (thresholds 30, 50 and 70 %). Samples before skipTime are not
// analysed. The reference period of the phase jitter is the mean measured
// period. Fills events (2000 entries) and carac.NbValues.
void TimingAnalysis(const std::vector<Point2DType>& samples, int n, double skipTime, double hi, double lo,
                    SignalCarac& carac, std::vector<TimeStatEvent>& events);

// What the statistics of a refresh read from the window.
struct DDPStatSettings {
    double SkipTime = 0;                 // seconds
    std::optional<TypedLevels> Levels;   // both level edits hold numbers
    bool Ratio2080 = false;              // "20/80%" rather than "10/90%"
};

// Every statistic of signal c of a source: amplitude histogram, levels, timing
// events and the eight timing histograms.
void ComputeCurveStatistics(DDPSource& src, int c, const DDPStatSettings& s);

// The texts of columns 1..5 of a statistics-grid row: mean, standard deviation,
// minimum and maximum in engineering text with 3 decimals, then the count.
std::array<std::string, 5> StatGridValues(const DistribStat& d);

// Columns 1..5 of statistics rows 1 .. DisplayedRows() for the model's quantity:
// each row's set and signal number (StatRows) pick the summary.
std::vector<std::array<std::string, 5>> StatGridRows(const TransientModel& m);

// The statistics of every loaded signal of a source, each over the source's
// sample count.
void ComputeSourceStatistics(DDPSource& src, const DDPStatSettings& s);

// The text "Save graph" writes: the source lines (the last one twice), an empty
// line, the curves' names, then one row per point of the longest display table,
// "x ; y ; " per curve or "_ ; _ ; " past its end. Simulated curves first.
std::string DisplayedCurvesText(const TransientModel& m, const std::string& simuFile, const std::string& measFile);
