/*
 * Turns current samples and spectra into pixel points and picks pens for the current plot. Every
 * coordinate passes through Pixel, so huge values stay within int range.
 */
#include "nearfield/fields/current_plot.h"

#include "util/rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels far outside the box are held at a distance the drawing still takes.
int Pixel(double v) { return RoundToInt(std::clamp(v, -1e6, 1e6)); }

}  // namespace

// Position 0 gives 0.001 and 10 gives 1.024, each step doubling.
double CurrentPlotScale(int position) { return std::ldexp(0.001, position); }

std::vector<CurrentPlotPoint> CurrentTimeCurve(const std::vector<double>& samples, int count, int W, int H, double A,
                                               double T) {
    std::vector<CurrentPlotPoint> p;
    // count is capped at the samples present, so no index runs past the vector.
    count = std::min<int>(count, static_cast<int>(samples.size()));
    for (int i = 1; i <= count; ++i)
        p.push_back({Pixel(static_cast<double>(i) * W * T / count),
                     H / 2 - Pixel(samples[static_cast<std::size_t>(i - 1)] * H / A)});
    return p;
}

std::vector<CurrentPlotPoint> CurrentSpectrumCurve(const std::vector<double>& amplitude, int W, int H, double A) {
    std::vector<CurrentPlotPoint> p;
    // half is N/2 for N/2 + 1 entries; with one entry or none the loop is empty and nothing
    // divides by zero.
    const int half = static_cast<int>(amplitude.size()) - 1;
    for (int i = 1; i <= half; ++i)
        p.push_back({Pixel(5.0 * i * W / half), H - Pixel(amplitude[static_cast<std::size_t>(i)] * H / A) - 1});
    return p;
}

plat::TColor CurrentPlotPen(int s, bool greyScale) {
    if (greyScale) return plat::clBlack;
    // Dipole 5 wraps to blue like dipole 0; a negative s gives a negative remainder and takes the
    // last colour.
    switch (s % 5) {
    case 0: return plat::clBlue;
    case 1: return plat::clPurple;
    case 2: return plat::clMaroon;
    case 3: return plat::clGreen;
    default: return plat::RGBColor(96, 96, 255);
    }
}
