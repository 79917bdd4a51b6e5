#pragma once
// Placement of a measured scan on the grid (quarter turn, shifts by whole grid
// steps, alignment on the package start) and the scan window's text export of
// field values along a grid line or of the measured maxima per frequency.
#include "nearfield/scan/scan_file.h"
#include "nearfield/scan/scan_store.h"

#include <string>

// The plane turned by a quarter turn: (ix, iy) goes to (150 - iy, ix). Plane
// 16 serves as the scratch copy.
void RotatePlane(ScanPlanes& p, int plane);
// The plane shifted by n grid steps in the direction (dx, dy); targets outside
// the grid are dropped and points no source reaches keep their values.
void ShiftPlane(ScanPlanes& p, int plane, int n, int dx, int dy);
class FieldReader;

// The move step of the arrows from its field "Step": a number above 0, rounded
// and held to 1..100; anything else is refused in `fields`.
int MoveStepOfText(const std::string& text, FieldReader& fields);
// The plane moved by the package start (metres) in grid steps, targets clamped
// to the grid; points no source reaches read -100.
void AlignPlane(ScanPlanes& p, int plane, double stepMetres, double xStart, double yStart);

enum class ScanExportAxis { X, Y, AtMax };

struct ScanExportResult {
    bool Ok = false;
    std::string Text;   // the file's text when Ok
    std::string Error;  // why it was refused otherwise
};

constexpr int ScanExportColumnMax = 16;

// The text export. Along X or Y: the simulated maps at frequency index `freq`
// on the grid line at `coordText` (mm), one line per grid point, refused
// unless `freq` is 1..10 and the maps hold that frequency. At max: the largest
// value of each measured plane per file frequency, refused beyond 16 of them.
ScanExportResult BuildScanTextExport(ScanExportAxis axis, const std::string& coordText, int freq,
                                     const ScanMaps* maps, const ScanState& scan, const ScanFileState& files);
