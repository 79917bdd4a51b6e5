/*
 * Renders a near-field scan plane into a pixel image, draws overlays on a canvas, and converts
 * between grid indices, metres and pixels. One ScanViewState, restored through GlobalStateReset,
 * holds the view's offsets, scale and zoom, the colour scale's gain and offset, and the extremes
 * found by the last render. RenderScanPlane fills the extremes; DrawScanOverlay, DrawColorLegend
 * and ColorFit read them afterwards, so a plane should be rendered before they are used.
 * ModifyDataToDisplay and PlaneDifference fill planes from the simulated maps or from planes 0 and
 * 1. The pointer, click and dipole functions map mouse pixels back to grid indices.
 */
#include "nearfield/scan/scan_display.h"

#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/package_outline.h"
#include "plot/color_scale.h"
#include "schematic/spice_names.h"
#include "util/eng_number.h"
#include "util/global_state.h"
#include "util/rounding.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <cmath>

namespace {

ScanViewState view;
// The reset object restores the view's defaults when global state is reset.
const GlobalStateReset viewReset([] { view = ScanViewState{}; });

std::uint32_t Argb(TColor c) {
    // Packs a canvas colour into opaque 0xAARRGGBB for the pixel buffer.
    return 0xFF000000u | (static_cast<std::uint32_t>(plat::ColorRed(c)) << 16) |
           (static_cast<std::uint32_t>(plat::ColorGreen(c)) << 8) | static_cast<std::uint32_t>(plat::ColorBlue(c));
}

// Fills [x1, x2) x [y1, y2) clipped to the picture.
void FillCell(ScanImage& image, int x1, int y1, int x2, int y2, std::uint32_t colour) {
    // Clipping first means that cells partly or wholly off the picture, as happens when zoomed or
    // offset, never write outside Pixels.
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, image.Width), y2 = std::min(y2, image.Height);
    if (x1 >= x2 || y1 >= y2) return;  // off the picture
    for (int y = y1; y < y2; ++y) {
        // Rows are Width pixels long, so row y starts at y * Width.
        std::uint32_t* line = image.Pixels.data() + static_cast<std::size_t>(y) * image.Width;
        std::fill(line + x1, line + x2, colour);
    }
}

bool Grey() { return ScalePalette().GrayDown; }
// Grey takes precedence: with both palettes on, the temperature look is not used.
bool Temperature() { return !Grey() && ScalePalette().TemperatureDown; }

void RectOutline(CanvasPort& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y1);
    c.LineTo(x2, y2);
    c.LineTo(x1, y2);
    c.LineTo(x1, y1);
}

void Line(CanvasPort& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// A text on the label colour: blue, or black with the grey palette.
void MapLabel(CanvasPort& c, int x, int y, TColor font, const std::string& text) {
    c.SetBrushStyle(PortBrushStyle::Solid);
    c.SetBrushColor(Grey() ? plat::clBlack : plat::clBlue);
    c.SetFontColor(font);
    c.TextOut(x, y, text);
}

void OutlinesOfPackageAndDie(CanvasPort& c) {
    // An outline with a value that is no finite number is not drawn.
    for (double v : {PackageXStart(), PackageYStart(), PackageWidth(), PackageHeight(), ICXStart(), ICYStart(),
                     ICWidth(), ICHeight()})
        if (!std::isfinite(v)) return;
    const int px1 = MetresToPixelX(PackageXStart()), py1 = MetresToPixelY(PackageYStart());
    const int px2 = MetresToPixelX(PackageXStart() + PackageWidth());
    const int py2 = MetresToPixelY(PackageYStart() + PackageHeight());
    c.SetPenColor(Temperature() ? plat::clWhite : plat::clBlack);
    RectOutline(c, px1, py1, px2, py2);
    // The second rectangle, shifted one pixel right and down, thickens the package outline.
    RectOutline(c, px1 + 1, py1 + 1, px2 + 1, py2 + 1);
    // The die start counts from the package start, so the two are added before converting to
    // pixels.
    const double dx = PackageXStart() + ICXStart(), dy = PackageYStart() + ICYStart();
    const int ix1 = MetresToPixelX(dx), iy1 = MetresToPixelY(dy);
    const int ix2 = MetresToPixelX(dx + ICWidth()), iy2 = MetresToPixelY(dy + ICHeight());
    const TColor colours[3] = {plat::clRed, plat::clYellow, plat::clBlue};
    // Three nested rectangles grow by one pixel per colour; all of them are black with the grey
    // palette.
    for (int k = 0; k < 3; ++k) {
        c.SetPenColor(Grey() ? plat::clBlack : colours[k]);
        RectOutline(c, ix1 - k, iy1 - k, ix2 + k, iy2 + k);
    }
}

void Extreme(CanvasPort& c, PortPoint p, double value, TColor font) {
    c.SetBrushStyle(PortBrushStyle::Solid);
    c.SetBrushColor(plat::clWhite);
    c.SetFontColor(font);
    c.TextOut(p.x, p.y, FixedDot(value, 4, 2) + "dB");
    // A small square marks the exact cell corner under the value text.
    c.FillRect(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
}

}  // namespace

ScanViewState& ScanView() { return view; }

// Adds the offset in grid units, then multiplies by scale and zoom; the PixelToGrid functions
// invert this and round to an index. Example: offset 2, scale 4 and zoom 1.5 give round(12 x 6) =
// 72 for grid 10, and pixel 72 maps back to 72 / 6 - 2 = 10.
int GridToPixelX(double g) { return RoundToInt((g + view.OffsetX) * view.ScaleX * view.ZoomX); }
int GridToPixelY(double g) { return RoundToInt((g + view.OffsetY) * view.ScaleY * view.ZoomY); }
// Metres become fractional grid units by dividing by the scan step.
int MetresToPixelX(double x) { return GridToPixelX(x / Scan().ScanStep); }
int MetresToPixelY(double y) { return GridToPixelY(y / Scan().ScanStep); }
int PixelToGridX(int px) { return RoundToInt(px / (view.ScaleX * view.ZoomX) - view.OffsetX); }
int PixelToGridY(int py) { return RoundToInt(py / (view.ScaleY * view.ZoomY) - view.OffsetY); }

// A cell has a value when it is finite and not the NoDataValue marker. Rendering, extremes and
// plane differences all skip the other cells.
bool HasScanValue(double v) { return std::isfinite(v) && v != NoDataValue; }

// Maps dB linearly to a scale index; ScaleIndexToDb is the inverse used for labels. With gain 2
// and offset 160, -80 dB gives index 0 and -30 dB gives 100.
int DbToScaleIndex(double v) { return ScaleIndex(v * view.ColorScaleGain + view.ColorScaleOffset); }
TColor DbToScaleColor(double v) { return ValueToScaleColor(DbToScaleIndex(v)); }
double ScaleIndexToDb(int n) { return (n - view.ColorScaleOffset) / view.ColorScaleGain; }

TColor ScanBackground() {
    if (Grey()) return plat::clWhite;
    if (Temperature()) return plat::clBlack;
    return plat::RGBColor(0, 0, 255);
}

void RenderScanPlane(const ScanPlanes& planes, int plane, int width, int height, ScanImage& image) {
    image.Width = std::max(width, 0);
    image.Height = std::max(height, 0);
    // Every pixel starts at the background colour, so cells without a value show it.
    image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height, Argb(ScanBackground()));
    // The 101 colours of the scale, looked up once per redraw.
    std::uint32_t colours[101];
    for (int n = 0; n <= 100; ++n) colours[n] = Argb(ValueToScaleColor(n));
    // These sentinels lie beyond the values expected here. If they survive the loop, no cell had a
    // value and the defaults at the end take over.
    view.MapMin = 32000;
    view.MapMax = -32000;
    view.MapExtremesFound = false;
    if (!view.ColorScaleSet) {
        // The scale follows the plane until the user sets it: no map drawn
        // all below (or above) the scale.
        double lo = 32000, hi = -32000;
        for (int ix = 0; ix <= ScanGridLast; ++ix)
            for (int iy = 0; iy <= ScanGridLast; ++iy) {
                const double v = planes.At(ix, iy, plane);
                if (!HasScanValue(v)) continue;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        if (lo <= hi) {
            // The span is at least 10 dB, so a nearly flat plane does not get a huge gain.
            // Example: values -60..-55 give gain 10 and offset 600, placing -60 at index 0 and -55
            // at index 50.
            const double span = std::max(hi - lo, 10.0);
            view.ColorScaleGain = 100 / span;
            view.ColorScaleOffset = -lo * view.ColorScaleGain;
        }
    }
    // Pixel edges are computed once, one more than there are cells, so neighbouring cells share an
    // edge with no gap or overlap.
    int x2s[ScanGridSize + 1], y2s[ScanGridSize + 1];
    for (int g = 0; g <= ScanGridSize; ++g) x2s[g] = GridToPixelX(g), y2s[g] = GridToPixelY(g);
    for (int ix = 0; ix <= ScanGridLast; ++ix) {
        for (int iy = 0; iy <= ScanGridLast; ++iy) {
            const double v = planes.At(ix, iy, plane);
            if (!HasScanValue(v)) continue;
            const PortPoint corner{x2s[ix], y2s[iy]};
            // Each extreme remembers its cell's top-left corner for the labels. The strict tests
            // keep the first of several equal values.
            if (v > view.MapMax) view.MapMax = v, view.MapMaxPixel = corner;
            if (v < view.MapMin) view.MapMin = v, view.MapMinPixel = corner;
            view.MapExtremesFound = true;
            FillCell(image, x2s[ix], y2s[iy], x2s[ix + 1], y2s[iy + 1], colours[DbToScaleIndex(v)]);
        }
    }
    // With no valued cell, the extremes fall back to -80 and 0 for the legend and ColorFit.
    if (view.MapMin == 32000) view.MapMin = -80;
    if (view.MapMax == -32000) view.MapMax = 0;
}

// Each dipole as a black line drawn three times (at its ends and shifted by one
// pixel right and down) with a yellow line inside and a yellow square at its
// start; its name below the start in white.
void DrawDipoles(CanvasPort& c, bool lines, bool names) {
    for (const ScanDipole& d : Dipoles().Table) {
        // Dipole ends are stored in metres and converted through the scan step.
        const int x1 = MetresToPixelX(d.xb), y1 = MetresToPixelY(d.yb);
        const int x2 = MetresToPixelX(d.xh), y2 = MetresToPixelY(d.yh);
        if (lines) {
            c.SetPenColor(plat::clBlack);
            Line(c, x1, y1, x2, y2);
            Line(c, x1 + 1, y1, x2 + 1, y2);
            Line(c, x1, y1 + 1, x2, y2 + 1);
            c.SetPenColor(plat::clYellow);
            Line(c, x1 + 1, y1 + 1, x2 + 1, y2 + 1);
            RectOutline(c, x1 - 2, y1 - 2, x1 + 2, y1 + 2);
        }
        if (names) {
            // A clear brush draws the names without a background box over the map.
            c.SetBrushStyle(PortBrushStyle::Clear);
            c.SetFontColor(plat::clWhite);
            c.TextOut(x1, y1 + 5, d.name);
        }
    }
}

void DrawScanOverlay(CanvasPort& c, int width, int height, const ScanOverlay& o) {
    // A solid 1-pixel copy pen is set first so that the overlays do not inherit an earlier pen.
    c.SetPenMode(PortPenMode::Copy);
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetPenWidth(1);
    if (o.IcCoordinates) OutlinesOfPackageAndDie(c);
    // The grid origin.
    const int ox = GridToPixelX(0), oy = GridToPixelY(0);
    c.SetPenColor(Temperature() ? plat::clWhite : plat::clBlack);
    // A small cross at grid index 0,0, white on the temperature palette's black background.
    Line(c, ox - 2, oy, ox + 3, oy);
    Line(c, ox, oy - 2, ox, oy + 3);
    if (o.Dipoles || o.DipoleNames) DrawDipoles(c, o.Dipoles, o.DipoleNames);
    if (o.Axis) {
        c.SetPenColor(Grey() ? plat::clSilver : plat::RGBColor(96, 96, 255));
        // Grid lines are drawn every 5 indices from 0 to 145, because the loop stops before
        // ScanGridLast.
        for (int g = 0; g < ScanGridLast; g += 5) {
            Line(c, GridToPixelX(g), 0, GridToPixelX(g), height);
            Line(c, 0, GridToPixelY(g), width, GridToPixelY(g));
        }
        MapLabel(c, width / 2, height - 20, plat::clWhite, "X Axis");
        MapLabel(c, 10, 20, plat::clWhite, "Y Axis");
    }
    // The extremes are drawn only after a render has found at least one valued cell.
    if (o.MinMax && view.MapExtremesFound) {
        Extreme(c, view.MapMinPixel, view.MapMin, plat::clBlue);
        Extreme(c, view.MapMaxPixel, view.MapMax, plat::clRed);
    }
    if (o.Legend) DrawColorLegend(c, width, height, o.MinMax);
}

void DrawColorLegend(CanvasPort& c, int width, int height, bool minMax) {
    // The bar is 20 pixels wide near the right edge, and each of the 101 scale steps gets h
    // pixels, so a picture under 170 pixels high gets no bar. Example: height 570 gives h = 5 and
    // a bar rising from y = 540.
    const int left = width - 22, bottom = height - 30, h = (height - 70) / 100;
    if (h > 0) {
        c.SetBrushStyle(PortBrushStyle::Solid);
        for (int n = 0; n <= 100; ++n) {
            c.SetBrushColor(ValueToScaleColor(n));
            c.FillRect(left, bottom - (n + 1) * h + 1, left + 20, bottom - n * h + 1);
        }
        for (int n = 0; n <= 100; n += 25)
            MapLabel(c, left - 40, bottom - n * h, plat::clWhite, FixedDot(ScaleIndexToDb(n), 4, 0) + " dB");
    }
    if (minMax) {
        MapLabel(c, left - 60, 20, plat::clWhite, "Max: " + FixedDot(view.MapMax, 4, 2) + " dB");
        MapLabel(c, left - 60, 40, plat::clWhite, "Min: " + FixedDot(view.MapMin, 4, 2) + " dB");
    }
}

int ShownPlane(bool simulDown, bool measDown) {
    if (simulDown) return SimulatedPlane;
    // The measured plane index is clamped into 0..ScanPlaneLast before use.
    if (measDown) return std::clamp(Scan().MeasuredPlane, 0, ScanPlaneLast);
    return ComputedPlane;
}

std::string RightAligned(int n, int width) {
    std::string s = Str(n);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string PointerReadout(const ScanPlanes& planes, int x, int y, bool measDown) {
    const int ix = PixelToGridX(x), iy = PixelToGridY(y);
    // The pointer's grid index is stored even when it lies off the grid, because the store comes
    // before the range check.
    view.PointerIndex = {ix, iy};
    if (ix < 0 || ix > ScanGridLast || iy < 0 || iy > ScanGridLast) return {};
    // Reads plane 1 when measures are shown, else the simulated plane.
    const double v = planes.At(ix, iy, measDown ? 1 : SimulatedPlane);
    const double mm = Scan().ScanStep * 1000;
    // With a reference set, distances are offsets from the reference index. Example: index 12 with
    // reference 10 and a 0.5 mm step reads 1.00 mm.
    if (view.ReferenceActive)
        return "At " + RightAligned(ix, 3) + "( dist =" + FixedDot((ix - view.ReferenceIndex.x) * mm, 4, 2) + " mm)," +
               RightAligned(iy, 3) + " ( dist=" + FixedDot((iy - view.ReferenceIndex.y) * mm, 4, 2) +
               " mm), dB=" + FixedDot(v, 3, 1);
    return "At " + RightAligned(ix, 3) + "( " + FixedDot(ix * mm, 4, 2) + " mm)," + RightAligned(iy, 3) + " (" +
           FixedDot(iy * mm, 4, 2) + " mm), dB=" + FixedDot(v, 3, 1);
}

std::string ClickValueText(const ScanPlanes& planes, int x, int y, bool measDown) {
    const int ix = PixelToGridX(x), iy = PixelToGridY(y);
    if (ix < 0 || ix > ScanGridLast || iy < 0 || iy > ScanGridLast) return {};
    return FixedDot(planes.At(ix, iy, measDown ? ShownPlane(false, true) : SimulatedPlane), 3, 1) + "dB";
}

bool ColorFit() {
    view.ColorScaleSet = true;
    // The scale is marked as user-set even when the fit is refused, so later renders stop
    // auto-scaling. A span of 10 dB or less, or NaN, returns false and keeps the old gain.
    if (!(view.MapMax - view.MapMin > 10)) return false;
    view.ColorScaleGain = 100 / (view.MapMax - view.MapMin);
    view.ColorScaleOffset = -view.MapMin * view.ColorScaleGain;
    return true;
}

std::string MemorizePlane(ScanPlanes& planes, bool simulDown, bool measDown) {
    // The source plane is chosen in this order of priority: measures, then simulation, then the
    // computed plane.
    const int from = measDown ? 1 : simulDown ? SimulatedPlane : ComputedPlane;
    planes.Copy(from, MemoryPlane);
    return std::string("Memorize ") + (measDown ? "measure plane" : simulDown ? "simulation plane" : "computing plane");
}

double DisplayTransform(int item, double v) {
    // Phases and reactive energy pass through unchanged. SMagMap uses 10 log10; the S components
    // and energy density use 10 log10 of their absolute value; every other item uses 20 log10.
    switch (item) {
        case HxPhaseMap: case HyPhaseMap: case HzPhaseMap:
        case ExPhaseMap: case EyPhaseMap: case EzPhaseMap:
        case ReactiveEnergyMap:
            return v;
        case SMagMap:
            return TenLog10(v);
        case SxReMap: case SyReMap: case SzReMap: case SxImMap: case SyImMap: case SzImMap:
        case EnergyDensityMap:
            return TenLog10(std::fabs(v));
        default:
            return TwentyLog10(v);
    }
}

std::string NoSimulatedFrequencyText(int freqItem) {
    return "Frequency item " + Str(freqItem + 1) + " has no simulated map (at most " + Str(ScanFreqMax) +
           " frequencies)";
}

std::string NotComputedFrequencyText(int freqItem) {
    return "Frequency item " + Str(freqItem + 1) +
           " has no simulated map: the frequency plan differs from the last simulation; press \"Simul. scan\"";
}

std::string ModifyDataToDisplay(ScanPlanes& planes, int displayItem, int freqItem) {
    const int f = freqItem + 1;
    // freqItem is zero-based, while the maps count frequencies from 1.
    if (f < 1 || f > ScanFreqMax) return NoSimulatedFrequencyText(freqItem);
    // An unknown item fills the plane with the current MapMin, and a known item at an uncomputed
    // frequency fills it with NoDataValue. Otherwise the plane gets the transformed map values.
    const bool known = displayItem >= 0 && displayItem <= DisplayItemLast;
    const ScanMaps& maps = SimulatedMaps();
    const bool computed = maps.Computed[static_cast<std::size_t>(f)];
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) {
            double& out = planes.At(ix, iy, SimulatedPlane);
            if (!known)
                out = view.MapMin;
            else if (!computed)
                out = NoDataValue;
            else
                out = DisplayTransform(displayItem, maps[static_cast<ScanMapId>(displayItem)].At(ix, iy, f));
        }
    // Returns an empty text on success or for an unknown item; the message is returned only for a
    // known item at an uncomputed frequency.
    return computed || !known ? std::string() : NotComputedFrequencyText(freqItem);
}

void ApplyFrequencyChoice(int index, int count, const std::string& itemText) {
    // The last list item selects MaxOfFreqsPlane; otherwise item k selects plane k + 1, clamped
    // into range. The item text, in MHz, also sets the displayed frequency in Hz when it parses.
    Scan().MeasuredPlane = index == count - 1 ? MaxOfFreqsPlane : std::clamp(index + 1, 0, ScanPlaneLast);
    double mhz = 0;
    bool ok = false;
    ParseSpiceReal(itemText, mhz, ok, -1e300, 1e300, 0);
    if (ok) Scan().DisplayFrequency = mhz * 1e6;
}

void PlaneDifference(ScanPlanes& planes) {
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) {
            const double a = planes.At(ix, iy, 0), b = planes.At(ix, iy, 1);
            // The computed plane holds plane 0 minus plane 1, or NoDataValue wherever either cell
            // has no value.
            planes.At(ix, iy, ComputedPlane) = HasScanValue(a) && HasScanValue(b) ? a - b : NoDataValue;
        }
}

std::string AddDipoleBetweenPixels(PortPoint press, PortPoint release) {
    const int ix1 = PixelToGridX(press.x), iy1 = PixelToGridY(press.y);
    const int ix2 = PixelToGridX(release.x), iy2 = PixelToGridY(release.y);
    // Grid indices become positions in mm, and both ends sit at the dipole altitude in mm.
    const double mm = Scan().ScanStep * 1000, z = Scan().DipoleAltitude * 1000;
    // The name continues from the current count, for example d4 when three dipoles exist.
    AddDipole("d" + std::to_string(Dipoles().DipoleCount() + 1), ix1 * mm, iy1 * mm, z, ix2 * mm, iy2 * mm, z, 0.0005);
    return "Add current element at " + std::to_string(ix1) + "," + std::to_string(iy1) + " -> " + std::to_string(ix2) +
           "," + std::to_string(iy2);
}
