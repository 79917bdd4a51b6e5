// The package pin map: row names, pin colours, where each family puts its pins
// (found by locating each pin and following its line from the centre), the
// coordinates written beside the map, the highlights of a family, the rear view,
// the grid size typed by the user and the model table summary.
#include "ibis/reader/package_map.h"

#include "plot/pixel.h"
#include "util/field_reader.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using plat::clBlack;
using plat::clBlue;
using plat::clGray;
using plat::clRed;

TEST(PackageMap, GridRowNames) {
    const std::pair<int, const char*> cases[] = {{1, "A"},   {8, "H"},   {9, "J"},   {20, "Y"},  {21, "AA"},
                                                 {40, "AY"}, {41, "BA"}, {256, "MT"}, {0, ""}};
    for (const auto& [row, name] : cases) EXPECT_EQ(GridRowLabel(row), name) << row;
}

TEST(PackageMap, FamiliesAndPinColours) {
    const std::pair<int, PackageMapFamily> families[] = {
        {pfBga, PackageMapFamily::Grid},       {pfPga, PackageMapFamily::Grid},     {pfDil, PackageMapFamily::TwoRow},
        {pfSop, PackageMapFamily::TwoRow},     {pfTssop, PackageMapFamily::TwoRow}, {pfSoic, PackageMapFamily::TwoRow},
        {pfQfp, PackageMapFamily::FourSided},  {pfQfn, PackageMapFamily::FourSided}, {pfCsp, PackageMapFamily::NoPins},
        {99, PackageMapFamily::NoPins}};
    for (const auto& [type, family] : families) EXPECT_EQ(MapFamilyOf(type), family) << type;
    const IbisPinColours user;
    const std::pair<int, TColor> colours[] = {{pkGround, clBlue}, {pkPower, clRed},       {pkNotConnected, clGray},
                                              {pkSignal, 0x00DFF7}, {pkOutput, 0x008000}, {pkInput, 0x00BFBF}};
    for (const auto& [kind, colour] : colours) {
        TColor c = 0;
        EXPECT_TRUE(PinKindColour(kind, user, c));
        EXPECT_EQ(c, colour) << kind;
    }
    TColor c = 0;
    EXPECT_FALSE(PinKindColour(pkEmpty, user, c));
    // Names are written in the pin's colour unless it cannot be read on the background.
    EXPECT_EQ(ReadableTextColour(clBlue, user.Back), clBlue);
    EXPECT_EQ(ReadableTextColour(user.Signal, user.Back), clBlack);
    EXPECT_EQ(ReadableTextColour(user.Signal, clBlack), user.Signal);
    EXPECT_EQ(ReadableTextColour(clBlue, clBlack), plat::clWhite);
}

TEST(PackageMap, TypedGridSizesStayInsideThePinGrid) {
    // 5000 is accepted by the edit but would run past the 256 columns and rows;
    // 0, a negative size and texts that are no number are refused by name.
    const std::pair<const char*, int> cases[] = {{"12", 12}, {"2.5", 2}, {"3.5", 4}, {"5000", 256}, {"257", 256},
                                                 {"0", 0},   {"-4", 0},  {"abc", 0}, {"nan", 0},    {"", 0}};
    for (const auto& [text, size] : cases) {
        FieldReader fields;
        const int n = PackageGridSizeOf(text, "X", fields);
        EXPECT_EQ(fields.Ok(), size != 0) << text;
        if (size != 0) {
            EXPECT_EQ(n, size) << text;
        } else {
            EXPECT_NE(fields.Error().find("\"X\""), std::string::npos) << text;
        }
    }
    EXPECT_EQ(PackageTypeOfItem("TSSOP"), pfTssop);
    EXPECT_EQ(PackageTypeOfItem("tssop"), -1);
}

// A component of n pins numbered 1..n in cells (1, n) (two-row and four-sided
// families) or a c x r grid of cells (grid families); pin k's model is "GND"
// for k = 1, else "IO", and its signal "S<k>".
void Component(std::uint8_t type, int columns, int rows, int pins) {
    IbisState& s = Ibis();
    s.PackageType = type;
    s.GridMaxColumn[1] = columns;
    s.GridMaxRow[1] = rows;
    s.PinCount = pins;
    auto store = [&](int col, int row, int k) {
        IbisPinCell& cell = s.PinGrid(col, row, 1);
        cell.PinType = k == 1 ? pkGround : pkSignal;
        cell.ModelName = k == 1 ? "GND" : "IO";
        cell.SignalName = "S" + std::to_string(k);
        SetPinListEntry(k, 1, col, row);
    };
    if (MapFamilyOf(type) == PackageMapFamily::Grid) {
        int k = 0;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= columns; ++c) store(c, r, ++k);
    } else {
        for (int k = 1; k <= pins; ++k) store(1, k, k);
    }
}

// The end of the line drawn from the centre to the located pin, in grid units.
struct Where {
    int col = 0, row = 0;
    bool operator==(const Where&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Where& w) { return os << "(" << w.col << "," << w.row << ")"; }

Where LocatedAt(const PackageMapRequest& r, int col, int row, int gridCols, int gridRows) {
    IbisPackagePicture().LocatedPinColumn = col;
    IbisPackagePicture().LocatedPinRow = row;
    const PackageMap m = DrawPackageMap(r);
    const bool four = MapFamilyOf(Ibis().PackageType) == PackageMapFamily::FourSided;
    const double xmax = 10.0 * (four ? gridCols + 2 : gridCols), ymax = 10.0 * (four ? gridRows + 2 : gridRows);
    const double s = std::min(r.Width / (xmax + 20), r.Height / (ymax + 20));
    for (size_t i = 0; i + 1 < m.Picture.size(); ++i)
        if (m.Picture[i].Op == "MoveTo" && m.Picture[i].Pen == clBlack && m.Picture[i + 1].Op == "LineTo") {
            Where w;
            for (int c = 1; c <= gridCols + 2; ++c)
                if (Pixel(10.0 * c * s) + 10 == m.Picture[i + 1].X1) w.col = c;
            for (int rr = 1; rr <= gridRows + 2; ++rr)
                if (Pixel(10.0 * rr * s) + 10 == m.Picture[i + 1].Y1) w.row = rr;
            return w;
        }
    return {};
}

TEST(PackageMap, EachFamilyPlacesItsPins) {
    PackageMapRequest r;
    r.Width = 400;
    r.Height = 400;
    // A 16-pin dil: 1..8 down the left, 16..9 down the right.
    Component(pfDil, 2, 8, 16);
    const std::map<int, Where> dil = {{1, {1, 1}}, {8, {1, 8}}, {9, {2, 8}}, {16, {2, 1}}};
    for (const auto& [pin, at] : dil) EXPECT_EQ(LocatedAt(r, 1, pin, 2, 8), at) << "dil pin " << pin;
    r.ShowCoordinates = true;
    IbisPackagePicture().LocatedPinColumn = 0;
    RecordingCanvas rec;
    rec.Calls = DrawPackageMap(r).Picture;
    EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"1", "16", "2", "15", "3", "14", "4", "13", "5", "12", "6", "11",
                                                     "7", "10", "8", "9"}));

    // A 12-pin qfp (3 pins a side) counter-clockwise from the top of the left side.
    Ibis().PinGrid.ClearDie(1);
    Component(pfQfp, 3, 3, 12);
    const std::map<int, Where> qfp = {{1, {1, 2}},  {3, {1, 4}},  {4, {2, 5}},  {6, {4, 5}},
                                      {7, {5, 4}},  {9, {5, 2}},  {10, {4, 1}}, {12, {2, 1}}};
    for (const auto& [pin, at] : qfp) EXPECT_EQ(LocatedAt(r, 1, pin, 3, 3), at) << "qfp pin " << pin;

    // A 3 x 2 bga: each ball at its own column and row; the rear view mirrors the columns.
    Ibis().PinGrid.ClearDie(1);
    Component(pfBga, 3, 2, 6);
    EXPECT_EQ(LocatedAt(r, 1, 2, 3, 2), (Where{1, 2}));
    r.RearView = true;
    EXPECT_EQ(LocatedAt(r, 1, 2, 3, 2), (Where{3, 2}));
    r.RearView = false;
    IbisPackagePicture().LocatedPinColumn = 0;
    rec.Calls = DrawPackageMap(r).Picture;
    EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"1", "2", "3", "A", "B"}));
}

TEST(PackageMap, FamilyHighlightsAndCount) {
    Component(pfBga, 4, 4, 16);
    IbisPackagePicture().LocatedPinColumn = 0;
    PackageMapRequest r;
    r.ShowCoordinates = false;
    struct Case {
        const char* family;
        int matches;
    };
    const Case cases[] = {{"all gnd", 1}, {"all io", 15}, {"s1", 8},  // S1, S10..S16
                          {"+gnd", 1},    {"+IO_S2", 1},  {"*", 0}, {"", 0}, {"all nc", 0}};
    for (const Case& c : cases) {
        r.Family = c.family;
        const PackageMap m = DrawPackageMap(r);
        EXPECT_EQ(m.Matches, c.matches) << c.family;
        EXPECT_EQ(m.FoundText, std::to_string(c.matches) + " pins match this name");
        // Each highlighted pin is named beside its mark.
        RecordingCanvas rec;
        rec.Calls = m.Picture;
        EXPECT_EQ(static_cast<int>(rec.Texts().size()), c.matches) << c.family;
    }
    // Two-row packages highlight only the located pin and report no count.
    Ibis().PinGrid.ClearDie(1);
    Component(pfSoic, 2, 4, 8);
    r.Family = "all gnd";
    EXPECT_EQ(DrawPackageMap(r).Matches, 0);
    EXPECT_EQ(DrawPackageMap(r).FoundText, "");
}

TEST(PackageMap, ModelTableSummary) {
    const std::vector<std::vector<std::string>> grid = {{"Model", "Type"}, {"io1", "I/O"}, {"out2", "Output"}};
    EXPECT_EQ(ModelSummaryLines(grid, IbisCurveKind::GndClamp),
              (std::vector<std::string>{"| Model table", "|Model\tType\t", "|io1\tI/O\t", "|out2\tOutput\t",
                                        "[GND_Clamp]"}));
    const std::pair<IbisCurveKind, const char*> lines[] = {
        {IbisCurveKind::Pullup, "[Pullup]"},         {IbisCurveKind::Pulldown, "[Pulldown]"},
        {IbisCurveKind::PowerClamp, "[Power_Clamp]"}, {IbisCurveKind::Rising, "[Rising Waveform]"},
        {IbisCurveKind::Falling, "[Falling Waveform]"}};
    for (const auto& [kind, line] : lines) EXPECT_EQ(ModelSummaryLines({}, kind).back(), line);
    // A model name with a line break opens no IBIS keyword of its own.
    EXPECT_EQ(ModelSummaryLines({{"io\r\n[Component] x", "I/O"}}, IbisCurveKind::Pullup)[1],
              "|io  [Component] x\tI/O\t");
}

}  // namespace
