#pragma once
// The scan map's display: grid to pixel mapping, the colour scale over the
// shared palette, the map rendered into a retained picture, the outlines, grid,
// extremes and legend drawn over it, the pointer read-out and the plane tools
// ("Mem", "Color Fit", the simulated display plane).
#include "nearfield/scan/scan_store.h"
#include "util/canvas_port.h"

#include <cstdint>
#include <string>
#include <vector>

struct ScanViewState {
    double ScaleX = 1, ScaleY = 1;    // pixels per grid step before zoom
    double OffsetX = 0, OffsetY = 0;  // grid steps
    double ZoomX = 1.7, ZoomY = 1.7;
    double ColorScaleOffset = 80, ColorScaleGain = 1;
    // Set once the user fits or moves the colour scale; until then every
    // drawn plane fits the scale to its own extremes.
    bool ColorScaleSet = false;
    // Extremes of the last drawn plane and the cells they were found in.
    double MapMin = -80, MapMax = 20;
    PortPoint MapMinPixel, MapMaxPixel;
    bool MapExtremesFound = false;
    // Pointer state.
    PortPoint PressPixel;
    bool ReferenceActive = false;
    PortPoint ReferenceIndex, PointerIndex;
};

// The display settings live for the run (zoom, offsets and colour scale
// survive closing the window).
ScanViewState& ScanView();

int GridToPixelX(double g);
int GridToPixelY(double g);
int MetresToPixelX(double x);
int MetresToPixelY(double y);
int PixelToGridX(int px);
int PixelToGridY(int py);

// Whether a plane value is drawn: neither NoDataValue nor NaN nor infinite.
bool HasScanValue(double v);
// The colour index 0..100 of a plane value on the current colour scale.
int DbToScaleIndex(double v);
TColor DbToScaleColor(double v);
double ScaleIndexToDb(int n);

// The background of the map on the current palette: white (grey), black
// (temperature) or blue (colour).
TColor ScanBackground();

// The cells of a plane, rendered as 0xAARRGGBB pixels of the paint box size.
struct ScanImage {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
};
// Fills the background and every cell with data, and sets MapMin, MapMax and
// their cells (a plane without data reads -80 to 0).
void RenderScanPlane(const ScanPlanes& planes, int plane, int width, int height, ScanImage& image);

// The marks drawn over the cells.
struct ScanOverlay {
    bool IcCoordinates = false;  // package and die outlines
    bool Dipoles = false;        // the current dipoles of the dipole table
    bool DipoleNames = false;    // their names
    bool Axis = false;           // grid every 5 steps and axis labels
    bool MinMax = false;         // extremes at their cells and in the legend
    bool Legend = false;         // the colour legend
};
void DrawScanOverlay(CanvasPort& c, int width, int height, const ScanOverlay& o);

// A dipole drawn with the right mouse button, from the grid point under the
// press pixel to the one under the release pixel, both at the dipole altitude:
// appended to the dipole table as "d" + number. Returns the status text.
std::string AddDipoleBetweenPixels(PortPoint press, PortPoint release);
void DrawColorLegend(CanvasPort& c, int width, int height, bool minMax);

// The plane the map shows: 0 with "Simul. scan" down, MeasuredPlane with
// "Meas. scan" down, else 15.
int ShownPlane(bool simulDown, bool measDown);

// The status text of the pointer at pixel (x, y), "" outside the grid.
std::string PointerReadout(const ScanPlanes& planes, int x, int y, bool measDown);

// The value text a click writes at pixel (x, y): plane MeasuredPlane with
// "Meas. scan" down, else plane 0, as 3/1 followed by "dB"; "" outside the grid.
std::string ClickValueText(const ScanPlanes& planes, int x, int y, bool measDown);

// "Color Fit": spreads the last drawn range over the whole scale when it spans
// more than 10 dB; returns whether the scale changed.
bool ColorFit();

// "Mem": copies the shown source plane into plane 14; returns the status text.
std::string MemorizePlane(ScanPlanes& planes, bool simulDown, bool measDown);

// The value of a simulated map as display item `item` (0..24) shows it.
double DisplayTransform(int item, double v);
// Refills plane 0 from the simulated maps at frequency item `freqItem` (from 0).
// Returns "" when done, the status text of a refused frequency item (only
// 10 frequencies are simulated), or NotComputedFrequencyText when the item's
// maps were never computed (the plane then holds no value).
std::string ModifyDataToDisplay(ScanPlanes& planes, int displayItem, int freqItem);
// The text of a frequency item of the plan whose maps need a new simulation.
std::string NotComputedFrequencyText(int freqItem);
// The status text of a frequency item without a simulated map.
std::string NoSimulatedFrequencyText(int freqItem);

// The effect of choosing item `index` of `count` items of the frequency box
// whose text is `itemText`: MeasuredPlane (16 for the last item), and
// DisplayFrequency when the item is a number ("Max of all freqs" keeps it).
void ApplyFrequencyChoice(int index, int count, const std::string& itemText);

// Plane 15 := plane 0 - plane 1 where both hold data, no data elsewhere.
void PlaneDifference(ScanPlanes& planes);

// An integer right-aligned in a field of `width` characters.
std::string RightAligned(int n, int width);
