#pragma once
// Cuts through the simulated near-field maps: the values of one field quantity
// along a grid line, at one frequency, kept as up to 16 curves of 151 points
// for the cut window.
#include "nearfield/scan/scan_store.h"
#include "util/canvas_port.h"
#include "util/points.h"

#include <array>
#include <string>
#include <vector>

constexpr int CutCurveMax = 16;
// Quantities 0..15 cut a map; 16..21 name differences that have no map.
constexpr int CutQuantityCount = 22;
constexpr int CutMapQuantities = 16;

// The texts of the quantity list, in item order.
const std::array<std::string, CutQuantityCount>& CutQuantityTexts();
// The map of quantities 0..15 and whether it is converted to dB (magnitudes)
// or taken as it stands (phases in degrees).
ScanMapId CutQuantityMap(int quantity);
bool CutQuantityInDb(int quantity);

// The grid line i (0..150) whose coordinate i x step equals `mm` within a
// relative 1e-9 (an absolute 1e-9 mm at 0); -1 when no line lies there.
int GridLineOfCoordinate(double mm, double stepMetres);

enum class CutAxis { X, Y };

struct CutCurve {
    std::array<Point2DType, ScanGridSize> Points{};
    std::string Name;
};

enum class CutAddResult { Added, Full, NoMap, NoLine, NoMaps, NoFrequency, NotComputed };

struct CutBounds {
    double Xmin = 0, Xmax = 150, Ymin = 0, Ymax = 1;
};

struct CutState {
    std::vector<CutCurve> Curves;  // at most CutCurveMax
    bool ManualBounds = false;
};

// Adds the cut of `quantity` along `axis` at the coordinate `coordMm` for the
// frequency index `freq` (1..10). The title is the quantity's text, the axis
// phrase, `coordText` and " mm". Refused: a 17th curve, the quantities without
// a map, a coordinate between grid lines, maps not yet allocated, a frequency
// index outside 1..10 and a frequency whose maps were never computed.
CutAddResult AddCut(CutState& s, const ScanMaps* maps, double stepMetres, CutAxis axis, int quantity,
                    const std::string& coordText, double coordMm, int freq);

// The automatic bounds: abscissa 0..150 x step in mm, values from the decade at
// or below the minimum to the decade at or above the maximum of the points of
// all curves that have a value (a magnitude of 0 cut in dB has none).
CutBounds AutoCutBounds(const CutState& s, double stepMetres);
// Equal bounds of an axis are moved apart (by 1, or by a tenth of the value's
// size when larger) so that no pixel becomes infinite.
CutBounds WidenEqualBounds(CutBounds b);

// The fixed colours of the curves, by curve index 0..15.
TColor CutCurveColor(int index);
