#pragma once
// The design of a ball grid array package in the BGA editor: substrate layers,
// dies, the automatic ball grid and bonding wires, and the tracks, balls and
// vias placed by hand in the view, all written into the current package model.
// The bonding wires stay in the editor's own table until a track reaches one.
// Placement arithmetic is 32-bit integer arithmetic in hundredths of a
// millimetre (overflow and zero divisors refused); the model holds millimetres.
#include "package/model/geometry_model.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int MaxBgaLayers = 6;
inline constexpr int MaxBgaDies = 6;

struct BgaLayerType {
    double height = 0;           // mm above the package base, the ball diameter included
    double track_width = 0;      // mm
    double track_thickness = 0;  // mm
};

enum class BgaIOConf { FanIn = 0, FanInFanOut = 1, FanOut = 2 };

// The editor's state (one editor).
struct BgaEditorState {
    std::array<BgaLayerType, MaxBgaLayers + 1> BgaLayers{};  // layers 1..6, 1 at the bottom
    int BgaLayerCount = 1;
    int BgaPadCount = 0;
    TDynamicLeadArray BgaBonds;     // wires 1..BgaPadCount, one Bonding segment each
    std::vector<char> BgaBondUsed;  // per wire: joined to a track
    int BgaCurrentPin = 0;
    int BgaSelectedLayer = 1, BgaVisibleLayer = 1;
    bool BgaPlaceLead = false, BgaPlaceBall = false, BgaPlaceVia = false;
    bool BgaLayersDefined = false, BgaReadFromFile = false;
    bool BgaPointSet = false, BgaEndMoved = false;
    int BgaPickedPin = 0;
    double BgaFirstX = 0, BgaFirstY = 0, BgaSecondX = 0, BgaSecondY = 0;
    int BgaMouseX = 0, BgaMouseY = 0;
    int BgaViewX = 0, BgaViewY = 0, BgaViewZ = 0;
    int BgaBaseExtent = 10, BgaExtent = 10;
};

// The name of the ball in grid row `row` and column `column` (both from 1): the
// row's letters as IBIS ball names spell them, then the column number.
std::string BgaBallName(int row, int column);

// The kept positions of an n x n grid: kept[(i - 1) * n + (j - 1)] for column i
// and row j. Fan-In: n = trunc(sqrt(pinCount)), every position. Fan-In/Fan-Out:
// n = side; the outer ring `width` wide and a centre block of `center` rows and
// columns. Fan-Out: no grid (n = 0).
struct BgaGrid {
    int n = 0;
    std::vector<char> kept;
    bool Kept(int column, int row) const { return kept[static_cast<std::size_t>((column - 1) * n + (row - 1))] != 0; }
};
BgaGrid BgaBallGrid(BgaIOConf conf, int pinCount, int side, int width, int center);

// "Ball Placement": one new pin per kept position, appended after LeadCount
// (columns outer, rows inner), each a ball standing on the package base, the
// grid centred on the package and stepping by -Pitch from +x, +y. Leads grows to
// hold the balls. More than MaxPackagePins pins in all are refused
// (GeometryRefused) before any is placed. Throws OverflowError on 32-bit overflow; the balls stored
// before stay.
void PlaceBalls(const BgaGrid& grid, PackageState& package);
// The names the pin list shows after the balls: pins 1..PinCount (those within Leads).
std::vector<std::string> BgaPinListNames(const PackageState& package);

// "Bonding Placement": wires 1.. the total pad count of the dies, pads spread
// along the four die edges to landing points along the four cavity edges, the
// substrate ends on the top layer. RangeError for a wire beyond the table (pads
// added after the layers were confirmed) or a die with 4 to 7 pads (one pad a
// side leaves no pitch); the wires of the dies before stay.
void PlaceBonds(const PackageState& package, BgaEditorState& editor);

// The plane position (mm) under a pixel of a width x height panel.
struct PlanePoint {
    double x = 0, y = 0;
};
PlanePoint PixelToPlane(int X, int Y, int width, int height, const BgaEditorState& editor);

// "OK" of the layer tab: layers[i] = height above the balls, track width and
// thickness (µm); dies[i] = x, y, z of the centre (mm), length and width (µm) and
// pad count. Stores them, sizes the wire table, selects layer 1. RangeError for
// more than six layers or dies (nothing stored then).
struct BgaDieRow {
    double x = 0, y = 0, z = 0, length = 0, width = 0;
    int pads = 0;
};
struct BgaLayerRow {
    double height = 0, trackWidth = 0, trackThickness = 0;
};
void DefineLayers(const std::vector<BgaLayerRow>& layers, const std::vector<BgaDieRow>& dies, PackageState& package,
                  BgaEditorState& editor);

// The pin being edited; RangeError when the current pin is outside Leads.
LeadType& BgaCurrentLead(PackageState& package, const BgaEditorState& editor);
// The layer record k; RangeError outside 1..BgaLayerCount.
const BgaLayerType& BgaLayer(const BgaEditorState& editor, int k);

// A mouse press at plane position p in the modes in force (lead, ball, via).
void BgaMouseDown(const PlanePoint& p, PackageState& package, BgaEditorState& editor);
// A mouse release: the track's end in lead mode.
void BgaMouseUp(const PlanePoint& p, PackageState& package, BgaEditorState& editor);

// What "Validate" reads from the placement fields: track width and thickness
// (mm) and the diameter (µm) of a ball or via.
struct BgaValidateFields {
    double w = 0, t = 0, diameterUm = 0;
};
// "Validate": completes the segment being placed; a track is joined to the
// bonding wire whose substrate end it reaches. After a via the selected layer
// moves up one. RangeError for an eleventh segment or a pin outside Leads;
// GeometryRefused (nothing changed) for a track of no length, width or thickness.
void BgaValidate(const BgaValidateFields& fields, PackageState& package, BgaEditorState& editor);
// "Undo": leaves the placing modes.
void BgaUndo(BgaEditorState& editor);

// The .geo text the editor saves: header, package lines, die and pin sections
// and the end line. pinCount pins are written (NBPIN and PIN lines).
std::string BgaGeometryText(const PackageState& package, int pinCount, const std::string& dateText);
