// The scan map's colour scale, mapping and plane tools: palette bands at their
// edges, the value-to-index rounding and clamping, "Color Fit", a plane without
// data, the pointer read-out and the simulated display plane.
#include "nearfield/scan/scan_display.h"
#include "nearfield/scan/package_outline.h"
#include "plot/color_scale.h"
#include "util/recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct Band {
    bool grey, temperature;
    double x;
    int r, g, b;
};

const Band Bands[] = {
    // colour palette
    {false, false, 0, 0, 0, 250}, {false, false, 24, 0, 240, 10}, {false, false, 25, 0, 250, 0},
    {false, false, 49, 240, 10, 0}, {false, false, 50, 250, 0, 0}, {false, false, 74, 250, 240, 0},
    {false, false, 75, 250, 250, 0}, {false, false, 100, 250, 250, 250},
    // 24.5 rounds to 24 and 25.5 to 26 (halves to even); out of range clamps
    {false, false, 24.5, 0, 240, 10}, {false, false, 25.5, 10, 240, 0},
    {false, false, -7, 0, 0, 250}, {false, false, 1e9, 250, 250, 250},
    // temperature palette
    {false, true, 49, 245, 0, 0}, {false, true, 50, 250, 0, 0}, {false, true, 0, 0, 0, 0},
    {false, true, 100, 250, 250, 250},
    // grey: 255 - 2.5 n, 252.5 rounds to 252 and 247.5 to 248; grey wins over temperature
    {true, false, 1, 252, 252, 252}, {true, false, 3, 248, 248, 248}, {true, false, 100, 5, 5, 5},
    {true, true, 0, 255, 255, 255},
};

TEST(ScanColourScale, PaletteBandsAtTheirEdges) {
    for (const Band& b : Bands) {
        SCOPED_TRACE(std::to_string(b.x) + (b.grey ? " grey" : b.temperature ? " temperature" : " colour"));
        ScalePalette().GrayDown = b.grey;
        ScalePalette().TemperatureDown = b.temperature;
        EXPECT_EQ(ValueToScaleColor(b.x), plat::RGBColor(b.r, b.g, b.b));
    }
}

TEST(ScanColourScale, StartScaleRunsFromMinus80To20AndClamps) {
    const struct {
        double db;
        int index;
    } cases[] = {{-80, 0}, {20, 100}, {-90, 0}, {30, 100}, {-30, 50}, {-29.5, 50}, {-28.5, 52}};
    for (const auto& c : cases) EXPECT_EQ(DbToScaleIndex(c.db), c.index) << c.db;
    EXPECT_DOUBLE_EQ(ScaleIndexToDb(0), -80);
    EXPECT_DOUBLE_EQ(ScaleIndexToDb(100), 20);
}

TEST(ScanColourScale, ColorFitSpreadsTheLastRangeOverTheScale) {
    ScanViewState& v = ScanView();
    v.MapMin = -60, v.MapMax = -45;
    EXPECT_TRUE(ColorFit());
    EXPECT_DOUBLE_EQ(v.ColorScaleGain, 100.0 / 15);
    EXPECT_DOUBLE_EQ(v.ColorScaleOffset, 400);
    EXPECT_EQ(DbToScaleIndex(-60), 0);
    EXPECT_EQ(DbToScaleIndex(-45), 100);
    // A range of exactly 10 dB leaves the scale as it is.
    v.MapMin = -50, v.MapMax = -40;
    EXPECT_FALSE(ColorFit());
    EXPECT_DOUBLE_EQ(v.ColorScaleGain, 100.0 / 15);
}

void UnitMapping() {
    ScanViewState& v = ScanView();
    v.ScaleX = v.ScaleY = 2;
    v.ZoomX = v.ZoomY = 1.5;  // 3 pixels per grid step
}

TEST(ScanRender, PlaneWithoutDataDrawsTheBackgroundAndReadsMinus80To0) {
    UnitMapping();
    ScanImage image;
    RenderScanPlane(Scan().Planes, 1, 40, 30, image);
    EXPECT_FALSE(ScanView().MapExtremesFound);
    EXPECT_DOUBLE_EQ(ScanView().MapMin, -80);
    EXPECT_DOUBLE_EQ(ScanView().MapMax, 0);
    for (std::uint32_t p : image.Pixels) ASSERT_EQ(p, 0xFF000000u);  // black: temperature palette
}

TEST(ScanRender, EmptyPlaneLegendTexts) {
    ScanImage image;
    RenderScanPlane(Scan().Planes, 1, 200, 270, image);
    RecordingCanvas c;
    DrawColorLegend(c, 200, 270, true);
    std::vector<std::string> texts;
    int bands = 0;
    for (const CanvasCall& k : c.Calls) {
        if (k.Op == "TextOut") texts.push_back(k.Text);
        if (k.Op == "FillRect") ++bands;
    }
    EXPECT_EQ(bands, 101);
    EXPECT_EQ(texts, (std::vector<std::string>{" -80 dB", " -55 dB", " -30 dB", "  -5 dB", "  20 dB",
                                               "Max: 0.00 dB", "Min: -80.00 dB"}));
    // Bands 2 pixels high from 240 upwards: band 0 fills rows 239 and 240.
    EXPECT_EQ(c.Calls.front().Op, "FillRect");
    EXPECT_EQ(c.Calls.front().Y1, 239);
    EXPECT_EQ(c.Calls.front().Y2, 241);
}

// Until the user fits or moves the colour scale, it follows each plane drawn:
// a map far below the default -80..20 dB still takes the whole scale.
TEST(ScanRender, ScaleFollowsThePlaneUntilTheUserSetsIt) {
    UnitMapping();
    ScanPlanes& p = Scan().Planes;
    p.At(1, 0, 15) = -137;
    p.At(2, 0, 15) = -79;
    ScanImage image;
    RenderScanPlane(p, ComputedPlane, 20, 10, image);
    const auto at = [&](int x, int y) { return image.Pixels[static_cast<std::size_t>(y) * image.Width + x]; };
    const auto colour = [](int index) {
        const TColor c = ValueToScaleColor(index);
        return 0xFF000000u | (static_cast<std::uint32_t>(plat::ColorRed(c)) << 16) |
               (static_cast<std::uint32_t>(plat::ColorGreen(c)) << 8) | static_cast<std::uint32_t>(plat::ColorBlue(c));
    };
    EXPECT_EQ(at(3, 0), colour(0));
    EXPECT_EQ(at(6, 0), colour(100));
    EXPECT_NEAR(ScaleIndexToDb(0), -137, 1e-9);
    EXPECT_NEAR(ScaleIndexToDb(100), -79, 1e-9);
    // "Color Fit" (or a scale button) takes the scale over: it no longer moves.
    ColorFit();
    p.At(2, 0, 15) = -20;
    RenderScanPlane(p, ComputedPlane, 20, 10, image);
    EXPECT_NEAR(ScaleIndexToDb(100), -79, 1e-9);
}

TEST(ScanRender, CellsTakeTheirColourAndNonFiniteValuesAreSkipped) {
    UnitMapping();
    ScanView().ColorScaleSet = true;  // the scale as the user left it: -80..20 dB
    ScanPlanes& p = Scan().Planes;
    p.At(1, 0, 15) = -30;  // index 50: (250, 0, 0)
    p.At(2, 0, 15) = std::numeric_limits<double>::quiet_NaN();
    p.At(3, 0, 15) = std::numeric_limits<double>::infinity();
    p.At(0, 1, 15) = -40;
    p.At(1, 1, 15) = -40;  // equal value later: the first cell stays the minimum
    ScanImage image;
    RenderScanPlane(p, ShownPlane(false, false), 20, 10, image);
    const auto at = [&](int x, int y) { return image.Pixels[static_cast<std::size_t>(y) * image.Width + x]; };
    EXPECT_EQ(at(3, 0), 0xFFFA0000u);
    EXPECT_EQ(at(5, 2), 0xFFFA0000u);
    EXPECT_EQ(at(6, 0), 0xFF000000u);  // NaN
    EXPECT_EQ(at(9, 0), 0xFF000000u);  // infinity
    EXPECT_DOUBLE_EQ(ScanView().MapMax, -30);
    EXPECT_DOUBLE_EQ(ScanView().MapMin, -40);
    EXPECT_EQ(ScanView().MapMinPixel.x, 0);
    EXPECT_EQ(ScanView().MapMinPixel.y, 3);
}

// The package outline twice (at its corners and shifted by one pixel), the die
// three times (enlarged by 0, 1 and 2 pixels) in red, yellow and blue; nothing
// of an outline holding an infinite value.
TEST(ScanOverlayDrawing, PackageAndDieOutlines) {
    UnitMapping();  // 3 pixels per millimetre
    PackageXStart() = PackageYStart() = 0.01;
    PackageWidth() = PackageHeight() = 0.01;
    ICXStart() = ICYStart() = 0.002;
    ICWidth() = ICHeight() = 0.004;
    ScalePalette().TemperatureDown = false;
    ScanOverlay o;
    o.IcCoordinates = true;
    RecordingCanvas c;
    DrawScanOverlay(c, 300, 300, o);
    std::vector<std::pair<PortPoint, TColor>> starts;
    for (const CanvasCall& k : c.Calls)
        if (k.Op == "MoveTo") starts.push_back({{k.X1, k.Y1}, k.Pen});
    ASSERT_GE(starts.size(), 5u);
    const std::pair<PortPoint, TColor> expected[] = {{{30, 30}, plat::clBlack}, {{31, 31}, plat::clBlack},
                                                     {{36, 36}, plat::clRed},   {{35, 35}, plat::clYellow},
                                                     {{34, 34}, plat::clBlue}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(starts[i].first.x, expected[i].first.x) << i;
        EXPECT_EQ(starts[i].first.y, expected[i].first.y) << i;
        EXPECT_EQ(starts[i].second, expected[i].second) << i;
    }
    ICWidth() = std::numeric_limits<double>::infinity();
    RecordingCanvas d;
    DrawScanOverlay(d, 300, 300, o);
    int moves = 0;
    for (const CanvasCall& k : d.Calls) moves += k.Op == "MoveTo";
    EXPECT_EQ(moves, 2);  // the origin cross only
}

TEST(ScanMapping, GridAndPixelsRoundHalvesToEven) {
    ScanViewState& v = ScanView();
    v.ScaleX = v.ScaleY = 1;
    v.ZoomX = v.ZoomY = 2.5;
    EXPECT_EQ(GridToPixelX(1), 2);  // 2.5
    EXPECT_EQ(GridToPixelX(3), 8);  // 7.5
    v.OffsetY = -1;
    EXPECT_EQ(GridToPixelY(2), 2);  // 2.5
    EXPECT_EQ(PixelToGridX(5), 2);
    EXPECT_EQ(PixelToGridY(5), 3);
    Scan().ScanStep = 0.002;
    EXPECT_EQ(MetresToPixelX(0.002), 2);
}

TEST(ScanPointer, ReadOutGivesIndexDistanceAndValue) {
    ScanViewState& v = ScanView();
    v.ScaleX = v.ScaleY = 1;
    v.ZoomX = v.ZoomY = 2;
    Scan().Planes.At(5, 7, 0) = -42.26;
    Scan().Planes.At(5, 7, 1) = -3;
    EXPECT_EQ(PointerReadout(Scan().Planes, 10, 14, false), "At   5( 5.00 mm),  7 (7.00 mm), dB=-42.3");
    EXPECT_EQ(PointerReadout(Scan().Planes, 10, 14, true), "At   5( 5.00 mm),  7 (7.00 mm), dB=-3.0");
    v.ReferenceActive = true;
    v.ReferenceIndex = {2, 9};
    EXPECT_EQ(PointerReadout(Scan().Planes, 10, 14, false),
              "At   5( dist =3.00 mm),  7 ( dist=-2.00 mm), dB=-42.3");
    EXPECT_EQ(PointerReadout(Scan().Planes, 400, 14, false), "");
    EXPECT_EQ(v.PointerIndex.x, 200);
}

TEST(ScanPlanesTools, MemorizeCopiesTheShownSourceIntoPlane14) {
    ScanPlanes& p = Scan().Planes;
    const struct {
        bool simul, meas;
        int from;
        const char* text;
    } cases[] = {{false, true, 1, "Memorize measure plane"},
                 {true, false, 0, "Memorize simulation plane"},
                 {false, false, 15, "Memorize computing plane"}};
    for (const auto& c : cases) {
        p.At(4, 4, c.from) = c.from + 0.5;
        EXPECT_EQ(MemorizePlane(p, c.simul, c.meas), c.text);
        EXPECT_DOUBLE_EQ(p.At(4, 4, 14), c.from + 0.5);
    }
}

TEST(ScanPlanesTools, SimulatedPlaneFollowsTheDisplayTransform) {
    ScanMaps& m = SimulatedMaps();
    m[HtotMap].At(3, 4, 2) = 0.1;        // 20 log10: -20
    m[HxPhaseMap].At(3, 4, 2) = 45;      // as stored
    m[SMagMap].At(3, 4, 2) = 0.01;       // 10 log10: -20
    m[SxImMap].At(3, 4, 2) = -0.001;     // 10 log10 |x|: -30
    m[EnergyDensityMap].At(3, 4, 2) = 0; // -200
    m.Computed[2] = true;
    const struct {
        int item;
        double db;
    } cases[] = {{HtotMap, -20}, {HxPhaseMap, 45}, {SMagMap, -20}, {SxImMap, -30}, {EnergyDensityMap, -200}};
    for (const auto& c : cases) {
        EXPECT_EQ(ModifyDataToDisplay(Scan().Planes, c.item, 1), "");
        EXPECT_NEAR(Scan().Planes.At(3, 4, 0), c.db, 1e-12) << c.item;
    }
    // A frequency the model has not computed holds no value, and says so.
    EXPECT_EQ(ModifyDataToDisplay(Scan().Planes, HtotMap, 0), NotComputedFrequencyText(0));
    EXPECT_EQ(Scan().Planes.At(3, 4, 0), NoDataValue);
}

// Only ten frequencies are simulated: the eleventh item of a measured list, or
// its "Max of all freqs" item, is refused with a status text and changes nothing.
TEST(ScanPlanesTools, FrequencyItemBeyondTheTenthIsRefused) {
    Scan().Planes.At(0, 0, 0) = 7;
    for (int item : {10, 16, -1}) {
        EXPECT_NO_THROW({
            const std::string text = ModifyDataToDisplay(Scan().Planes, HtotMap, item);
            EXPECT_EQ(text, NoSimulatedFrequencyText(item));
        });
        EXPECT_EQ(Scan().Planes.At(0, 0, 0), 7);
    }
    EXPECT_EQ(NoSimulatedFrequencyText(10), "Frequency item 11 has no simulated map (at most 10 frequencies)");
}

TEST(ScanPlanesTools, FrequencyChoiceSetsPlaneAndFrequency) {
    ApplyFrequencyChoice(2, 5, " 300.000");
    EXPECT_EQ(Scan().MeasuredPlane, 3);
    EXPECT_DOUBLE_EQ(Scan().DisplayFrequency, 3e8);
    // "Max of all freqs" shows plane 16 and keeps the working frequency.
    ApplyFrequencyChoice(16, 17, "Max of all freqs");
    EXPECT_EQ(Scan().MeasuredPlane, 16);
    EXPECT_DOUBLE_EQ(Scan().DisplayFrequency, 3e8);
    // The last item of a list without that entry still selects plane 16.
    ApplyFrequencyChoice(4, 5, " 500.000");
    EXPECT_EQ(Scan().MeasuredPlane, 16);
    EXPECT_DOUBLE_EQ(Scan().DisplayFrequency, 5e8);
}

TEST(ScanPlanesTools, PlaneDifferenceKeepsNoDataWhereEitherPlaneHasNone) {
    ScanPlanes& p = Scan().Planes;
    p.At(1, 1, 0) = -20, p.At(1, 1, 1) = -35;
    p.At(2, 2, 0) = -20;
    PlaneDifference(p);
    EXPECT_DOUBLE_EQ(p.At(1, 1, 15), 15);
    EXPECT_EQ(p.At(2, 2, 15), NoDataValue);
}

}  // namespace
