// Placement of a measured plane (quarter turn, shifts, alignment on the package
// start) and the text export along X, Y and of the measured maxima.
#include "nearfield/scan/scan_placement.h"

#include "util/field_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Tag encodes a cell's own position, so a value that moves shows where it came from. For example,
// Tag(10, 20) = 10020. This works because iy never exceeds 150.
double Tag(int ix, int iy) { return ix * 1000 + iy; }

void FillTagged(ScanPlanes& p, int plane) {
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) p.At(ix, iy, plane) = Tag(ix, iy);
}

// Splits text at newlines. A trailing newline adds no empty last element, so a header of three
// lines gives exactly three entries.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The expectations below show a quarter turn sends the source (ix, iy) to (150 - iy, ix). So (10,
// 20) lands at (130, 10), and (0, 0) lands at (150, 0).
TEST(ScanPlacement, QuarterTurnAndFourTurns) {
    auto p = std::make_unique<ScanPlanes>();
    FillTagged(*p, 3);
    RotatePlane(*p, 3);
    EXPECT_EQ(p->At(130, 10, 3), Tag(10, 20));
    EXPECT_EQ(p->At(150, 0, 3), Tag(0, 0));
    // Three more turns make four in all, which must restore every sampled cell to its own tag.
    for (int k = 0; k < 3; ++k) RotatePlane(*p, 3);
    for (int ix = 0; ix <= ScanGridLast; ix += 7)
        for (int iy = 0; iy <= ScanGridLast; iy += 5) ASSERT_EQ(p->At(ix, iy, 3), Tag(ix, iy));
}

// Each case moves a plane by n cells in the (dx, dy) direction. The kept point lies where no
// shifted source arrives. For example, shifting by 5 in y leaves rows 0..4 holding their old
// values.
TEST(ScanPlacement, ShiftsAtTheEdgesAndMoveStepField) {
    struct Case {
        int n, dx, dy;
        int srcX, srcY, dstX, dstY;  // a moved point
        int keptX, keptY;            // a point no source reaches keeps its value
    } cases[] = {
        {1, 1, 0, 149, 7, 150, 7, 0, 7},
        {1, -1, 0, 1, 7, 0, 7, 150, 7},
        {5, 0, 1, 3, 145, 3, 150, 3, 4},
        {100, 0, -1, 9, 100, 9, 0, 9, 150},
    };
    for (const Case& c : cases) {
        auto p = std::make_unique<ScanPlanes>();
        FillTagged(*p, 1);
        ShiftPlane(*p, 1, c.n, c.dx, c.dy);
        EXPECT_EQ(p->At(c.dstX, c.dstY, 1), Tag(c.srcX, c.srcY)) << c.n << " " << c.dx << " " << c.dy;
        EXPECT_EQ(p->At(c.keptX, c.keptY, 1), Tag(c.keptX, c.keptY));
    }
    // A Step with n = 0 means FieldReader reports failure. Accepted texts are limited to 100 and
    // rounded, as in "200" -> 100 and "2.6" -> 3, while "0.3" still gives 1. The returned step is
    // compared only when the text is accepted.
    struct Step {
        const char* text;
        int n;
        // 0: refused
    } steps[] = {{"0", 0}, {"abc", 0}, {"200", 100}, {"2.6", 3}, {"", 0}, {"-4", 0}, {"0.3", 1}};
    for (const Step& s : steps) {
        FieldReader fields;
        const int n = MoveStepOfText(s.text, fields);
        EXPECT_EQ(fields.Ok(), s.n != 0) << s.text;
        if (s.n != 0) {
            EXPECT_EQ(n, s.n) << s.text;
        }
    }
}

TEST(ScanPlacement, AlignOnThePackageStart) {
    auto p = std::make_unique<ScanPlanes>();
    FillTagged(*p, 2);
    FillTagged(*p, 1);
    // A start of 0.024 with a step of 0.001 is an offset of 24 cells on both axes. So the source
    // (0, 0) lands at (24, 24), and (150, 6) lands at (150, 30).
    AlignPlane(*p, 2, 0.001, 0.024, 0.024);
    EXPECT_EQ(p->At(24, 24, 2), Tag(0, 0));
    EXPECT_EQ(p->At(150, 150, 2), Tag(150, 150));  // sources from 126 on pile up; 150 comes last
    EXPECT_EQ(p->At(150, 30, 2), Tag(150, 6));
    EXPECT_EQ(p->At(10, 10, 2), -100);  // before the package start
    // Only the aligned plane is touched: another measured frequency keeps its data.
    EXPECT_EQ(p->At(10, 10, 1), Tag(10, 10));
}

// Every map cell is set to 1, which exports as 0 dB, so only the two cells changed below stand out
// in a row.
struct ExportFixture : ::testing::Test {
    std::unique_ptr<ScanMaps> maps = std::make_unique<ScanMaps>();
    ScanState scan;
    ScanFileState files;
    void SetUp() override {
        maps->Computed[1] = true;
        for (int ix = 0; ix <= ScanGridLast; ++ix)
            for (int iy = 0; iy <= ScanGridLast; ++iy)
                for (int m = 0; m < ScanMapCount; ++m) maps->Maps[m].At(ix, iy, 1) = 1;  // 0 dB
        maps->Maps[HxMap].At(12, 40, 1) = 10;  // 20 dB
        // 20 * log10(0.5) = -6.021 dB, the last column of the exported row.
        maps->Maps[EtotMap].At(12, 40, 1) = 0.5;
        // This value is printed whole as "Freq = 100000000" in the first header line.
        scan.DisplayFrequency = 1e8;
    }
};

TEST_F(ExportFixture, EveryGridLineAlongXAndYOnTwoSteps) {
    for (double step : {0.001, 0.0005}) {
        scan.ScanStep = step;
        for (ScanExportAxis axis : {ScanExportAxis::X, ScanExportAxis::Y})
            for (int line = 0; line <= ScanGridLast; ++line) {
                const std::string coord = std::to_string(line * step * 1000);  // "12.000000": any spelling
                const ScanExportResult r = BuildScanTextExport(axis, coord, 1, maps.get(), scan, files);
                ASSERT_TRUE(r.Ok);
                const std::vector<std::string> l = Lines(r.Text);
                // Three header lines precede one row for each grid line from 0 to 150, which is
                // 151 rows.
                ASSERT_EQ(l.size(), 3u + 151) << step << " line " << line;
                EXPECT_EQ(l[1], "units: mm for distance, dBA/m for H field, dBV/m for E field");
                EXPECT_EQ(l[2], "Coordinates Hx Hy Hz Htang Htot Ex Ey Ez Etang Etot");
                EXPECT_EQ(l[3], "0 0 0 0 0 0 0 0 0 0 0");  // every number has a digit
            }
    }
    scan.ScanStep = 0.001;
    ScanExportResult r = BuildScanTextExport(ScanExportAxis::Y, "12", 1, maps.get(), scan, files);
    std::vector<std::string> l = Lines(r.Text);
    EXPECT_EQ(l[0], "Freq = 100000000,Along Y axis, X = 12 mm");
    // With a 1 mm step, "12" selects column 12. Row 3 + 40 is then iy = 40, where Hx is 20 dB and
    // Etot is -6.021.
    EXPECT_EQ(l[3 + 40], "40 20 0 0 0 0 0 0 0 0 -6.021");
    r = BuildScanTextExport(ScanExportAxis::X, "40", 1, maps.get(), scan, files);
    l = Lines(r.Text);
    EXPECT_EQ(l[0], "Freq = 100000000, Along X axis, Y = 40 mm");
    EXPECT_EQ(l[3 + 12], "12 20 0 0 0 0 0 0 0 0 -6.021");
    scan.ScanStep = 0.0005;
    l = Lines(BuildScanTextExport(ScanExportAxis::X, "0.5", 1, maps.get(), scan, files).Text);
    EXPECT_EQ(l[4].substr(0, 4), "0.5 ");
    // A coordinate between grid lines: the header lines only.
    EXPECT_EQ(Lines(BuildScanTextExport(ScanExportAxis::X, "0.25", 1, maps.get(), scan, files).Text).size(), 3u);
}

// Map indices 0 and 11 are refused, as are an uncomputed frequency and absent maps. Seventeen file
// frequencies make the maxima export fail with a message.
TEST_F(ExportFixture, RefusedBeyondTheMapsAndTheColumns) {
    EXPECT_FALSE(BuildScanTextExport(ScanExportAxis::X, "1", 11, maps.get(), scan, files).Ok);
    EXPECT_FALSE(BuildScanTextExport(ScanExportAxis::X, "1", 0, maps.get(), scan, files).Ok);
    EXPECT_FALSE(BuildScanTextExport(ScanExportAxis::X, "1", 2, maps.get(), scan, files).Ok);  // not computed
    EXPECT_FALSE(BuildScanTextExport(ScanExportAxis::Y, "1", 1, nullptr, scan, files).Ok);
    files.FileFrequencies.assign(17, 1e6);
    const ScanExportResult r = BuildScanTextExport(ScanExportAxis::AtMax, "", 1, maps.get(), scan, files);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Error.empty());
}

// With no file frequencies, the output is the title line alone.
TEST_F(ExportFixture, MaximaPerFileFrequency) {
    EXPECT_EQ(BuildScanTextExport(ScanExportAxis::AtMax, "", 1, maps.get(), scan, files).Text,
              "Rudevi - Save max scan values for each freq\n");
    files.FileFrequencies = {100, 2000.7};
    // Each file frequency k reads its maximum from plane k. Values print with two decimals, so
    // 12.346 becomes "12.35". Frequencies are rounded into a 12-wide field, so 2000.7 becomes
    // "2001".
    scan.Planes.At(3, 4, 1) = 12.346;
    scan.Planes.At(3, 4, 2) = -300;  // below the start of -100
    const std::vector<std::string> l =
        Lines(BuildScanTextExport(ScanExportAxis::AtMax, "", 1, maps.get(), scan, files).Text);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1], "         100 12.35");
    EXPECT_EQ(l[2], "        2001 -100.00");
    // With a priority list present, only the title line is written.
    files.PriorityListPresent = true;
    EXPECT_EQ(Lines(BuildScanTextExport(ScanExportAxis::AtMax, "", 1, maps.get(), scan, files).Text).size(), 1u);
}

}  // namespace

// The picture underlay: the dimming by transparency and where its pixels land.
#include "nearfield/scan/scan_underlay.h"

namespace {

TEST(ScanUnderlayDraw, ShadeAndPlacement) {
    EXPECT_EQ(UnderlayShade(0xFFFFFF, 1), 0xD4D4D4u);  // 255 * 5 / 6 = 212
    EXPECT_EQ(UnderlayShade(0xFF0060, 10), 0x550020u);  // a third
    EXPECT_EQ(UnderlayShade(0x0C0C0C, 0), 0x0A0A0Au);   // below 1 counts as 1
    // A 3 x 2 picture is drawn into a 2 x 4 image starting at (1, 1). Picture column 0 fills image
    // column 1, and the remaining picture columns fall outside and are dropped.
    ScanUnderlay u;
    u.ImageWidth = 3;
    u.ImageHeight = 2;
    u.ImagePixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x606060};
    ScanImage img;
    img.Width = 2;
    img.Height = 4;
    img.Pixels.assign(8, 0xFF123456u);
    DrawUnderlay(u, 1, false, img);
    // One pixel per picture pixel from (1, 1); what lies beyond the image is dropped.
    EXPECT_EQ(img.Pixels[0], 0xFF123456u);
    // Pixel 1 * 2 + 1 is row 1, column 1, which receives picture pixel (0, 0) shaded and with
    // alpha forced to 0xFF.
    EXPECT_EQ(img.Pixels[1 * 2 + 1], 0xFF000000u | UnderlayShade(0xFF0000, 1));
    EXPECT_EQ(img.Pixels[2 * 2 + 1], 0xFF000000u | UnderlayShade(0xFFFFFF, 1));
    // Row 3 is past the picture's two rows, so it keeps its old value.
    EXPECT_EQ(img.Pixels[3 * 2 + 1], 0xFF123456u);
    u.ImageXSize = 0.003;
    UpdateImagePixelSize(u, 0.001);
    EXPECT_DOUBLE_EQ(u.ImagePixelSize, 0.001);
    // A zero second argument makes the pixel size 1.0.
    UpdateImagePixelSize(u, 0);
    EXPECT_DOUBLE_EQ(u.ImagePixelSize, 1.0);
}

}  // namespace
