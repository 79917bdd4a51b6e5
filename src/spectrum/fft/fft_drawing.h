#pragma once
// The drawings of the FFT window on its own canvas: the frequency plot of up to
// four spectrum planes with its level and frequency grids, limit lines, peak and
// harmonic marks and legend; the time plot of the waveform mode; and the peak
// and harmonic marking of the page "Peaks". Bins without value (NoBinValue) and
// levels that are not finite are left out of the drawings.
#include "spectrum/fft/fft_engine.h"
#include "util/canvas_port.h"

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

inline constexpr TColor FftBlack = 0x000000, FftWhite = 0xFFFFFF, FftRed = 0x0000FF, FftBlue = 0xFF0000,
                        FftGreen = 0x008000, FftSilver = 0xC0C0C0;

// The failure criterion of a susceptibility run, drawn over the time plot of
// the waveform mode: the voltage limits, or a loaded mask (times in seconds,
// lower and upper edges in volts) with the voltage at its failure and the time
// just after the last sample read.
struct FftTimeCriterion {
    bool upperLimit = true, lowerLimit = false;
    double upperVolt = 0.5, lowerVolt = -0.5;
    bool mask = false;
    std::span<const double> maskTime, maskLower, maskUpper;
    double maskFailVoltage = 0;
};
inline constexpr TColor FftMaskGreen = 0x00AA00;

// The controls and settings the drawing reads.
struct FftView {
    bool checkSimu = true, checkMeasure = false, checkMemo = false, checkMemo2 = false;
    bool checkLimit = false;
    std::string limitText = "60.0";  // the text of the limit list
    bool checkShowPeaks = false;
    double yStartLog = -20;  // level-axis start of a logarithmic level axis
    double techVdd = 5;      // the technology's supply, for a linear level axis
    std::array<std::string, 4> curveNames{"Simulation Curve", "Measure Curve", "Memo Curve 1", "Memo Curve 2"};
    std::array<TColor, 4> curveColors{FftBlack, FftRed, FftBlue, FftGreen};
    TColor gridColor = FftBlack;
    bool drawAsLines = true;
    std::string signalName = "V(1)";
    // The time plot.
    double timeMin = 0, timeMax = 5e-7, measTimeShift = 0;
    FftTimeCriterion criterion;
};

// What a frequency drawing leaves: the scales it used, the label unit, and the
// status text of the highest simulated bin in the FFT mode (empty otherwise).
struct FftFreqDrawing {
    FftPlotScale scale;
    bool xInGHz = false;
    std::string status;
};

// The grid step of a level range (the 1-2-5 table of the frequency plot).
double LevelGridStep(double range);
// The level drawn by a limit text, and a falling class line: see DrawFreqData.
// A horizontal level for "(<letter>...)", or for a number within -50 .. 120.
bool HorizontalLimitLevel(const std::string& text, double& level, bool& thick);

// Draws the frequency plot into a width x height canvas (already cleared white).
// scale carries freqStart, freqStop and linearX in; the level range and the
// frequency scale are set here. Writes localF0 of the drawn planes.
FftFreqDrawing DrawFreqData(CanvasPort& c, FftData& d, const FftView& v, int width, int height, FftPlotScale scale);

// Draws the time plot (waveform mode) into the canvas; yMin/yMax of scale are
// the level range.
void DrawTimeData(CanvasPort& c, const FftData& d, const FftView& v, int width, int height, FftPlotScale& scale);

// "At f=<MHz>MHz, max is <mV>mV (<dBuV> dBµV)" for a highest bin m of a plane.
std::string PeakStatusText(double f0MHz, double level);

// The peaks of a plane (the item of the peak list: 0 .. 3) at or above the
// threshold text: rows (frequency in MHz, level) as 4:2 texts, and the marks of
// energyPeak. False, with nothing changed, when the threshold is not a number
// within -50 .. 120.
bool ExtractPeaks(FftData& d, const std::string& thresholdText, int plane,
                  std::vector<std::pair<std::string, std::string>>& rows);

// The harmonics of the fundamental given in MHz (the text of a peak row) in
// the active plane: local maxima at or above the threshold within h bins of the
// h-th multiple are marked with h, up to 10 GHz, bin 8191 and harmonic 127, the
// last number the marks hold. The plot is to be redrawn in every case.
void MarkHarmonics(FftData& d, const std::string& fundamentalText, const std::string& thresholdText);
