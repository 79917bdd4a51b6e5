#pragma once
// What the susceptibility tools hand to the FFT window: the display mode of a
// power sweep for the schematic's analysis, the thresholds put into the
// simulation plane, and the failure criterion that the waveform mode draws.
// Plain C++.
#include "spectrum/fft/fft_drawing.h"
#include "spectrum/fft/fft_engine.h"
#include "spectrum/susceptibility/threshold_extraction.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The power display of a sweep: watts read from the thresholds after a
// transient analysis (kind 1), dBm read from the AC result otherwise.
FFTdisplayType SusceptibilityDisplayMode(std::uint8_t analysisKind);

// The thresholds become plane 0, held at the frequencies run (what the plane
// held before goes).
void PutForwardPower(FftData& d, const ForwardPowerPlot& plot);
// A frequency of such a point as the tables list it: MHz to the hertz, in the
// shortest form ("3.162278", "50.5").
std::string FreqPointText(double freqMHz);
// What the power display shows of them: "Forward power at threshold: 3
// frequencies, 1 to 100 MHz" (or "at 100 MHz" for one frequency).
std::string ForwardPowerShown(const std::vector<FftFreqPoint>& points);
// A logarithmic frequency axis around the points (MHz): a fifth of margin
// beyond the lowest and the highest, and one decade at least. False, leaving
// the axis, when there is no point.
bool FitFrequencyAxis(const std::vector<FftFreqPoint>& points, FftPlotScale& axis);

// A power at a frequency (Hz) into plane 0, keeping the larger of it and the
// bin's value; bins outside 1 .. the plane's last are left out.
void AddPowerAtFreq(FftData& d, double myFreq, double myData);

// The rows of the page "Data": for rows 1 .. the largest of rowCount and the
// two time-mode counts, the time in ns (4:2) and the simulated and measured
// samples in mV (5:3); a sample beyond its buffer reads 0.
std::vector<std::array<std::string, 3>> TimeTableRows(const FftData& d, int rowCount);

// The criterion of the time plot: the voltage limits that the criterion uses,
// or the loaded mask with its failure voltage.
FftTimeCriterion TimeCriterionOf(const SusceptibilityState& st);
