#pragma once
// The package pin map of the IBIS window: every pin of the current die as a
// small coloured mark at its place, the outline with its pin-1 mark, the row
// and column names, and the highlighted pins (the located one, and those of a
// chosen name or kind) each joined to the centre. Also the grid size and family
// typed in the Package tab, and the model table summary file "out.ibs".
#include "ibis/reader/ibis_tables.h"
#include "ibis/reader/ibis_viewer.h"
#include "ibis/reader/package_map_style.h"
#include "util/recording_canvas.h"

#include <string>
#include <vector>

struct PackageMapRequest {
    int Width = 764, Height = 490;
    bool RearView = false;
    bool ShowCoordinates = true;
    bool Monochrome = false;
    std::string Family = "*";  // the pin family chosen: a name prefix, "+" model_signal, or "all ..."
};

struct PackageMap {
    std::vector<CanvasCall> Picture;
    int Columns = 1, Rows = 1;  // the grid size drawn
    int Matches = 0;            // highlighted pins
    // "N pins match this name" for grid and four-sided packages, else empty.
    std::string FoundText;
};

// Draws the map of the current die of Ibis() with the colours and located pin of
// IbisPackagePicture().
PackageMap DrawPackageMap(const PackageMapRequest& r);

class FieldReader;

// A grid size typed in EditPinX or EditPinY (named `caption`): a number above 0,
// rounded halves to even, and held to 1 .. the 256 columns and rows the pin grid
// has; anything else is refused in `fields`.
int PackageGridSizeOf(const std::string& text, const std::string& caption, FieldReader& fields);
// The family of a ComboPackage item ("BGA", "PGA", "QFP", "CSP", "SOP", "TSSOP",
// "DIL", "QFN", "SOIC"); -1 for another text.
int PackageTypeOfItem(const std::string& item);

// The summary of the model grid: "| Model table", one line per grid row ("|"
// and each cell followed by a tab), then the table shown ("[Pullup]",
// "[Pulldown]", "[GND_Clamp]", "[Power_Clamp]", "[Rising Waveform]" or
// "[Falling Waveform]").
std::vector<std::string> ModelSummaryLines(const std::vector<std::vector<std::string>>& grid, IbisCurveKind shown);
