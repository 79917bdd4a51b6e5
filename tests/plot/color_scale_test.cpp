// The shared colour scale: the three palettes at their band edges, rounding and
// clamping of the level, and grey winning over temperature.
#include "plot/color_scale.h"

#include "util/global_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

plat::TColor Rgb(int r, int g, int b) { return static_cast<plat::TColor>(r | (g << 8) | (b << 16)); }

TEST(ColorScale, PalettesAtTheirBandEdges) {
    ResetAllGlobalState();
    struct Case {
        bool gray, temperature;
        double level;
        plat::TColor colour;
    };
    const Case cases[] = {
        {false, false, 0, Rgb(0, 0, 250)},      {false, false, 24, Rgb(0, 240, 10)},
        {false, false, 25, Rgb(0, 250, 0)},     {false, false, 49, Rgb(240, 10, 0)},
        {false, false, 50, Rgb(250, 0, 0)},     {false, false, 74, Rgb(250, 240, 0)},
        {false, false, 100, Rgb(250, 250, 250)}, {false, true, 0, Rgb(0, 0, 0)},
        {false, true, 49, Rgb(245, 0, 0)},      {false, true, 50, Rgb(250, 0, 0)},
        {false, true, 75, Rgb(250, 250, 0)},    {true, false, 1, Rgb(252, 252, 252)},
        {true, false, 100, Rgb(5, 5, 5)},       {true, true, 0, Rgb(255, 255, 255)},
        // Rounding halves to even, clamping, NaN.
        {false, false, 24.5, Rgb(0, 240, 10)},  {false, false, 25.5, Rgb(10, 240, 0)},
        {false, false, -7, Rgb(0, 0, 250)},     {false, false, 1e9, Rgb(250, 250, 250)},
        {false, false, NAN, Rgb(0, 0, 250)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ScalePalette().GrayDown = c.gray;
        ScalePalette().TemperatureDown = c.temperature;
        EXPECT_EQ(ValueToScaleColor(c.level), c.colour);
    }
    ResetAllGlobalState();
    EXPECT_EQ(ValueToScaleColor(49), Rgb(245, 0, 0));  // temperature at start
}

}  // namespace
