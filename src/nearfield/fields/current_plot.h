#pragma once
// The current plot of the scan window's "Current" tab: one dipole's resampled
// current against time and, below it, its amplitude spectrum, in pixels of a
// W x H box. The current scale A is the current over the full height, the time
// scale T the share of the width the samples take.
#include "util/types.h"

#include <vector>

struct CurrentPlotPoint {
    int x = 0, y = 0;
};

// 2^position * 0.001, for the current and time track bars (positions 0..20).
double CurrentPlotScale(int position);

// Sample i (1-based) at x = round(i * W * T / count), y = H / 2 - round(sample * H / A).
std::vector<CurrentPlotPoint> CurrentTimeCurve(const std::vector<double>& samples, int count, int W, int H, double A,
                                               double T);
// Lines i = 1..N/2 of an amplitude spectrum (entries 0..N/2): x = round(5 * i * W / (N/2)),
// y = H - round(amplitude * H / A) - 1; the lowest fifth of the lines spans the width.
std::vector<CurrentPlotPoint> CurrentSpectrumCurve(const std::vector<double>& amplitude, int W, int H, double A);

// The pen of dipole number s (1-based): black in grey-scale, otherwise by s mod 5
// blue, purple, maroon, green and (96, 96, 255).
plat::TColor CurrentPlotPen(int s, bool greyScale);
