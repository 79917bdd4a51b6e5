/*
 * Holds the one palette state shared by the scan map and the spectrogram, cleared with the rest of
 * the global state, and maps a level to a colour packed as red, green and blue from the low byte
 * up.
 */
#include "plot/color_scale.h"

#include "util/global_state.h"
#include "util/rounding.h"

#include <cmath>

namespace {

ScalePaletteState palette;
const GlobalStateReset paletteReset([] { palette = ScalePaletteState{}; });

plat::TColor Rgb(int r, int g, int b) {
    return static_cast<plat::TColor>(r) | (static_cast<plat::TColor>(g) << 8) | (static_cast<plat::TColor>(b) << 16);
}

}  // namespace

ScalePaletteState& ScalePalette() { return palette; }

int ScaleIndex(double x) {
    if (std::isnan(x) || x <= 0) return 0;
    if (x >= 100) return 100;
    return RoundToInt(x);
}

plat::TColor ValueToScaleColor(double x) {
    const int n = ScaleIndex(x);
    if (palette.GrayDown) {
        const int g = RoundToInt(255.0L - 2.5L * n);
        return Rgb(g, g, g);
    }
    // Every band ramps one channel by 10 per level, e.g. level 60 gives (250, 100, 0); the
    // temperature palette replaces the two lower bands with a red ramp, 5 per level.
    if (n >= 75) return Rgb(250, 250, 10 * (n - 75));
    if (n >= 50) return Rgb(250, 10 * (n - 50), 0);
    if (palette.TemperatureDown) return Rgb(5 * n, 0, 0);
    if (n >= 25) return Rgb(10 * (n - 25), 10 * (50 - n), 0);
    return Rgb(0, 10 * n, 10 * (25 - n));
}
