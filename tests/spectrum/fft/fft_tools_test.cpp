// The FFT window's tools on its data: the impedance of an ideal part, the
// memories, the envelope, the fits of the time plot, the read-outs, saving a
// table and reading it back, and inserting the ideal part into the schematic.
#include "spectrum/fft/fft_tools.h"

#include "spice/spice_fixture.h"
#include "spice/rc_schematic.h"
#include "common/test_folder.h"
#include "schematic/undo_naming.h"
#include "spectrum/fft/fft_measurement.h"
#include "util/eng_number.h"
#include "spice/netlist/netlist_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <memory>
#include <numbers>
#include <regex>

namespace {

// Sets 1 MHz bins, so bin k stands for k MHz: bin 3 is 3 MHz in the grid read-out and bin 6 is
// written as 6e6 Hz in the saved table.
std::unique_ptr<FftData> MhzBins() {
    auto d = std::make_unique<FftData>();
    d->freqBase = 1.0;
    return d;
}

// Only bins whose index is a power of two get the part's impedance. The expected value is computed
// at i MHz with a relative tolerance of 1e-12, so the plotted value must match the exact formula
// of each part.
TEST(IdealImpedance, PlotsThePartAtTheDoublingBinsOnly) {
    struct Case {
        IdealPart part;
        const char* text;
        double (*z)(double f);
        const char* name;
    };
    const Case cases[] = {
        {IdealPart::C, "10p", [](double f) { return 1 / (2 * std::numbers::pi * f * 10e-12); }, "Z(f) of C 10p"},
        {IdealPart::L, "10n", [](double f) { return 2 * std::numbers::pi * f * 10e-9; }, "Z(f) of L 10n"},
        {IdealPart::R, "50.0", [](double) { return 50.0; }, "Z(f) of R 50.0"},
        // Out of bounds: clamped (R at least a milliohm), not a number: the default.
        {IdealPart::R, "0", [](double) { return 0.001; }, "Z(f) of R 0"},
        {IdealPart::C, "abc", [](double f) { return 1 / (2 * std::numbers::pi * f * 1e-9); }, "Z(f) of C abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = MhzBins();
        d->energy[3][3] = 7;  // a bin between the plotted ones keeps its value
        EXPECT_EQ(PlotIdealImpedance(*d, c.part, c.text), c.name);
        int plotted = 0;
        for (int i = 1; i <= FftBinLast; ++i) {
            // Subtracting one flips the lowest set bit and all bits below it, so the AND is zero
            // only for powers of two. For example, 8 & 7 = 0 but 6 & 5 = 4.
            const bool power = (i & (i - 1)) == 0;
            if (!power) continue;
            ++plotted;
            EXPECT_NEAR(d->energy[3][i], c.z(i * 1e6), c.z(i * 1e6) * 1e-12) << i;
        }
        // Fifteen powers, 1 through 16384, fit in the bins 1 .. FftBinLast.
        EXPECT_EQ(plotted, 15);
        EXPECT_EQ(d->energy[3][3], 7);
        // A fresh plane holds NoBinValue, so bin 5 shows that nothing was written between the
        // powers.
        EXPECT_EQ(d->energy[3][5], NoBinValue);
    }
    EXPECT_EQ(IdealDefaultText(IdealPart::R), "50.0");
    EXPECT_EQ(IdealDefaultText(IdealPart::L), "10n");
    EXPECT_EQ(IdealDefaultText(IdealPart::C), "10p");
}

TEST(Memories, CopyTheActivePlaneWithItsAxisAndSayWhat) {
    auto d = MhzBins();
    d->energy[1][10] = 42;
    d->energy[1][9000] = 43;  // beyond the copied bins
    d->planeLinearY[1] = true;
    // Besides the levels, the copy carries the plane's linear-axis flag and makes the target plane
    // active.
    PlaneToPlane(*d, 1, 3);
    EXPECT_EQ(d->energy[3][10], 42);
    EXPECT_EQ(d->energy[3][9000], NoBinValue);
    EXPECT_TRUE(d->planeLinearY[3]);
    EXPECT_EQ(d->activePlane, 3);

    // Plane 0 and plane 7 both read "simulation", plane 1 reads "measure", and other planes are
    // named by number. Target plane 2 is "memo" and plane 3 is "memo2". Storing a plane onto
    // itself gives an empty status.
    const struct {
        int active, memo;
        const char* status;
    } cases[] = {{0, 2, "Store simulation to memo"}, {1, 2, "Store measure to memo"}, {2, 2, ""},
                 {7, 2, "Store simulation to memo"}, {3, 3, ""},  {2, 3, "Store memo to memo2"},
                 {1, 3, "Store measure to memo2"},   {4, 3, "Store plane 4 to memo2"}};
    for (const auto& c : cases) EXPECT_EQ(MemoStoreStatus(c.active, c.memo), c.status) << c.active << " " << c.memo;
}

TEST(Memories, TheClickedBoxDecidesTheActivePlane) {
    const struct {
        int box;
        std::array<bool, 4> checked;
        int current, active;
    } cases[] = {
        {0, {true, true, false, false}, 2, 0},   {0, {false, false, true, true}, 0, 2},
        {0, {false, false, false, false}, 3, 3}, {2, {true, false, true, false}, 0, 2},
        {2, {true, true, false, true}, 2, 0},    {3, {false, true, true, false}, 3, 1},
        {1, {true, true, false, true}, 0, 3},    {1, {true, false, true, false}, 1, 0},
        {1, {false, false, true, false}, 1, 2},  {1, {false, false, false, false}, 2, 2},
    };
    // With no box checked the current plane stays active. Otherwise the table's expected planes
    // are the rule for each clicked box and the boxes still checked.
    for (const auto& c : cases) EXPECT_EQ(ActivePlaneAfterCheck(c.box, c.checked, c.current), c.active) << c.box;
}

TEST(Envelope, KeepsOneMaximumPerWindowAndClearsTheRest) {
    // Linear axis, 8192 / 1024 = 8 bins a window; a rising curve keeps the last
    // bin of each window (ties: the first).
    auto d = MhzBins();
    // Only bins with i % 8 == 5 rise above the floor of 1, and they grow with i. That makes bin 5
    // of each 8-bin window its single maximum.
    for (int i = 0; i <= FftBinLast; ++i) d->energy[2][i] = i % 8 == 5 ? 10.0 + i : 1.0;
    ComputeEnvelope(*d, 2, 1024, true, 1);
    int kept = 0;
    // Bin 0 and FftBinLast are left out of the count.
    for (int i = 1; i < FftBinLast; ++i)
        if (d->energy[2][i] > NoBinValue) {
            ++kept;
            EXPECT_EQ(i % 8, 5) << i;
        }
    EXPECT_EQ(kept, FftBinLast / 8);

    // Logarithmic axis, 10 points a decade, 0.1 MHz bins from 1 MHz: about ten
    // maxima a decade.
    auto l = std::make_unique<FftData>();
    l->freqBase = 0.1;
    // The sine changes sign about every 8.5 bins, so each logarithmic window holds its own local
    // maximum.
    for (int i = 0; i <= FftBinLast; ++i) l->energy[0][i] = std::sin(i * 0.37);
    ComputeEnvelope(*l, 0, 10, false, 1);
    // Counts kept bins in the half-open range (fromMHz, toMHz], at 0.1 MHz a bin. For example, 10
    // .. 100 MHz covers bins 101 .. 1000.
    auto count = [&](double fromMHz, double toMHz) {
        int n = 0;
        for (int i = 1; i < FftBinLast; ++i)
            if (l->energy[0][i] > NoBinValue && i * 0.1 > fromMHz && i * 0.1 <= toMHz) ++n;
        return n;
    };
    EXPECT_NEAR(count(10, 100), 10, 1);
    EXPECT_NEAR(count(100, 1000), 10, 1);
    // Unreadable text gives 10 points a decade, and 9000 is cut to 5000.
    EXPECT_EQ(EnvelopePoints("abc"), 10);
    EXPECT_EQ(EnvelopePoints("9000"), 5000);
}

TEST(TimeFits, AutoFitAddsMarginsAndManualFitRefusesByName) {
    auto d = MhzBins();
    d->displayMode = modeVofT;
    d->dTime = 1e-9;
    for (double v : {1.0, 3.0, 2.0}) AddPointTemp(*d, v);
    for (double v : {-100.0, 0.0, 5.0}) AddPoint2(*d, v);  // element 1 is not shown
    const TimeFit f = AutoFit(*d);
    // Without the hidden -100, the shown values run from 0 to 5. A 10% margin of that span of 5
    // adds 0.5 at each end.
    EXPECT_DOUBLE_EQ(f.yMin, -0.5);
    EXPECT_DOUBLE_EQ(f.yMax, 5.5);
    EXPECT_DOUBLE_EQ(f.timeMax, 200e-9);

    // A refused range names its field and leaves the ranges as they were.
    const TimeFit before{1e-9, 2e-9, 3, 4};
    const struct {
        const char *x0, *x1, *y0, *y1;
        std::string why;
        TimeFit fit;
    } cases[] = {
        {"10n", "500n", "-1", "2", "", {10e-9, 500e-9, -1, 2}},
        {"500n", "10n", "-1", "2",
         "The field \"X start\" (" + FloatToStrDot(500e-9) + ") is not below the field \"X stop\" (" +
             FloatToStrDot(10e-9) + "): the range would be empty.",
         before},
        {"10n", "500n", "3", "3", "The field \"Y start\" (3) is not below the field \"Y stop\" (3): the range would be empty.",
         before},
        {"", "500n", "-1", "2", "The field \"X start\" is empty: give it a number.", before},
        {"10n", "nan", "-1", "2", "The field \"X stop\" needs a number: \"nan\" is not one.", before},
        {"10n", "500n", "x", "2", "The field \"Y start\" needs a number: \"x\" is not one.", before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from the same ranges, so a refused case that changes any field would
        // fail the comparison with before.
        TimeFit got = before;
        // An empty return means the ranges were accepted and written into got.
        EXPECT_EQ(ManualFit(c.x0, c.x1, c.y0, c.y1, got), c.why);
        EXPECT_DOUBLE_EQ(got.timeMin, c.fit.timeMin);
        EXPECT_DOUBLE_EQ(got.timeMax, c.fit.timeMax);
        EXPECT_DOUBLE_EQ(got.yMin, c.fit.yMin);
        EXPECT_DOUBLE_EQ(got.yMax, c.fit.yMax);
    }
}

TEST(ReadOuts, TimeFrequencyAndImpedance) {
    FftPlotScale s;
    s.height = 425;  // bottom at 400
    s.yMin = 0;
    s.yScale = 100;  // 100 pixels a volt
    // 1 us over 1000 pixels.
    const double timeScale = 1000 / 1e-6;
    // A drag from pixel 100 to 200 at 1000 pixels a microsecond spans 100 ns. One over 100 ns
    // gives the 10 MHz shown in brackets.
    ReadOut drag = TimeReadOut(s, timeScale, 0, 100, 200, 200, 203);
    EXPECT_EQ(drag.memoLines, (std::vector<std::string>{"100.000ns", "(10.0MHz)"}));
    // Pixel 301 is 301 ns. Pixel y 200 is 200 pixels above the bottom at 400, which at 100 pixels
    // a volt is 2 V.
    ReadOut click = TimeReadOut(s, timeScale, 0, 300, 200, 301, 200);
    EXPECT_EQ(click.text, "At 301.000ns, 2.000 V");
    // From y 100 to y 350 is 250 pixels, which gives 2.5 V.
    ReadOut vertical = TimeReadOut(s, timeScale, 0, 300, 100, 301, 350);
    EXPECT_EQ(vertical.text, "2.500V");

    // A drag ending at pixel 25 (25 ns, sample 250 of the 0.1 ns buffers) reads
    // the incident wave for the susceptibility window; past the samples, nothing.
    FftData d;
    d.pointNumber = 300;
    d.points[250] = 1.5;
    d.points2[250] = 0.004;  // 6.021 dBm forward, 6 dB more than the incident wave
    // Pixel 25 is 25 ns at this scale, which is sample 250 on the 0.1 ns step and lies within
    // pointNumber 300.
    const auto labels = CouplerDragLabels(d, timeScale, 25);
    ASSERT_TRUE(labels.has_value());
    EXPECT_EQ(labels->time, "T=25.00ns");
    EXPECT_EQ(labels->voltage, "V=1.500 V");
    EXPECT_EQ(labels->power, "Pinc=0.021 dBm");
    // Pixel 31 is sample 310, past the 300 samples held, so no labels come back.
    EXPECT_FALSE(CouplerDragLabels(d, timeScale, 31).has_value());
    EXPECT_FALSE(CouplerDragLabels(d, timeScale, 0).has_value());

    s.freqScale = 1;  // a megahertz a pixel
    s.yScale = 1;
    s.yMin = -20;
    // The drag spans 200 pixels across and 100 pixels up. At one MHz and one dB a pixel, the text
    // reads 200.0 and the level reads 100.00dB, and the memo line gives the span in Hz.
    ReadOut f = FrequencyReadOut(s, false, 100, 300, 300, 200);
    EXPECT_EQ(f.text, "200.0");
    EXPECT_EQ(f.second, "100.00dB");
    EXPECT_EQ(f.memoLines, (std::vector<std::string>{"200000000.0 100.00dB"}));
    EXPECT_EQ(f.markX, 200);
    s.mode = modeDbm;
    // Moving one pixel down reads as -1 level unit, now labelled in dBm.
    EXPECT_EQ(FrequencyReadOut(s, false, 50, 380, 52, 381).second, "-1.00dBm");

    s.mode = modeZ;
    std::string value;
    // At the bottom the scale reads 0.1 ohm.
    ImpedanceReadOut(s, IdealPart::R, 10, s.Bottom(), value);
    EXPECT_EQ(value, "0.1");
}

// A decimal comma in the program's locale.
struct CommaDecimals : std::numpunct<char> {
    // Replacing the decimal point is enough to make stream output in this locale write a comma.
    char do_decimal_point() const override { return ','; }
};

// A simulated FFT spectrum saved with the simulation and memo 1 checked, under
// a locale with a decimal comma, and the file read back as a measurement.
TEST(SaveTable, SimulatedSpectrumReloadsAsAMeasurementWithTheSameLevels) {
    TestFolder folder("rudevi_fft_save_");
    // The destructor puts the previous global locale back even when an ASSERT returns early from
    // the test.
    struct Restore {
        std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
        ~Restore() { std::locale::global(previous); }
    } comma;
    auto d = MhzBins();
    d->displayMode = modeFFT;
    d->fftHalfSize = 64;
    d->energy[0][3] = 0.01;  // 80 dBuV
    d->energy[0][7] = 2e-6;
    d->energy[2][7] = 12.5;
    d->energy[2][9] = -3.25;
    std::vector<std::vector<Point2DType>> storage;
    // Checking planes 0 and 2 writes the simulation column and the memo 1 column, as the header
    // line below shows.
    const SpectrumTabContent content = FftSaveContent(*d, {true, false, true, false}, SaveDateText(0), storage);
    const std::string path = JoinPath(folder.Path(), "out.tab");
    int asked = 0;
    // The callback is the overwrite question. It counts how often it is asked and returns its
    // answer.
    ASSERT_TRUE(SaveFftTable(path, content, [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 0);
    const std::string text = TestFolder::Read(path);
    // 14 characters of "File created: " are followed by the 19-character date, whose form the
    // regex below checks.
    EXPECT_EQ(text.substr(0, 14 + 19), "File created: " + SaveDateText(0));
    EXPECT_NE(text.find("\nFreq (Hz)  dB\u00B5V  Measurement\n|Frequency (Hz)\tSimulation (dB\u00B5V)\tMemo1 (dB\u00B5V)\n"),
              std::string::npos)
        << text;
    // Bin 9 has only a memo level, so the simulation column holds -100.
    EXPECT_NE(text.find("\n9000000\t-100\t-3.25\n"), std::string::npos) << text;  // no simulated level there
    // No comma appears even though the global locale uses one.
    EXPECT_EQ(text.find(','), std::string::npos);

    // An existing file: written only when the question is answered yes.
    EXPECT_FALSE(SaveFftTable(path, content, [&] { return ++asked, false; }));
    EXPECT_TRUE(SaveFftTable(path, content, [&] { return ++asked, true; }));
    EXPECT_EQ(asked, 2);

    auto back = MhzBins();
    const MeasurementOutcome out = ReadMeasurementFile(*back, path, mkTab);
    EXPECT_TRUE(out.checkMemo);
    // The reloaded simulation column lands in plane 1 in dBuV. For example, 0.01 V comes back as
    // 80 dBuV.
    for (int i : {3, 7}) EXPECT_NEAR(back->energy[1][i], VoltToDbuV(d->energy[0][i]), 1e-9) << i;
    EXPECT_EQ(back->energy[2][7], 12.5);
    EXPECT_EQ(back->energy[2][9], -3.25);
    EXPECT_EQ(back->energy[1][5], NoBinValue);
}

TEST(SaveTable, OnlyTheCheckedCurvesAndTheirBins) {
    auto d = MhzBins();
    d->displayMode = modeZ;
    d->fftHalfSize = 32;
    d->energy[0][4] = 10;
    d->energy[2][6] = 20;
    std::vector<std::vector<Point2DType>> storage;
    // Only plane 2 is checked, so bin 4 of plane 0 is left out, and the single point is bin 6 at
    // 6e6 Hz.
    const SpectrumTabContent c = FftSaveContent(*d, {false, false, true, false}, "x", storage);
    ASSERT_EQ(c.Curves.size(), 1u);
    ASSERT_EQ(c.Curves[0].Points.size(), 1u);
    EXPECT_EQ(c.Curves[0].Points[0].x, 6e6);
    EXPECT_EQ(c.Curves[0].Points[0].y, 20);
    EXPECT_EQ(c.Unit, "Impedance(Ohm)");
    // In the time mode the memo lines are written as they are after the header.
    EXPECT_EQ(SpectrumTabText(FftMemoContent(modeVofT, "x", {"At 1.000ns, 2.000 V", "3.000ns"})),
              "File created: x\nFreq (Hz)  Voltage(V)  Measurement\nAt 1.000ns, 2.000 V\n3.000ns\n");
    // Only the form is checked, so the result does not depend on the local time zone.
    EXPECT_TRUE(std::regex_match(SaveDateText(86400 * 365), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
}

using IdealInsertion = SpiceTest;

TEST_F(IdealInsertion, TheCapacitorEntersWithItsValueAUniqueNameAndUndo) {
    rc::CopySymbolLibrary();
    // A capacitor named C1 is already placed, so the next one must take C2.
    rc::Put(skCapacitor, 0, 0);  // C1 already there
    Sch().SchematicModified = false;
    Sch().SymbolInsertPoint = {100, 70};
    const int i = InsertIdealPart(IdealPart::C, "10p");
    ASSERT_GT(i, 0);
    const PlacedSymbol& p = Sch().Symbols[i];
    EXPECT_EQ(p.Kind, skCapacitor);
    EXPECT_EQ(p.Props[1], "10p");
    EXPECT_EQ(p.SymbolName, "C2");
    // After the insertion the insert point has moved 40 units to the right, from 100 to 140.
    EXPECT_EQ(Sch().SymbolInsertPoint.x, 140);
    EXPECT_TRUE(Sch().SchematicModified);
    UndoLastAction();
    // Undo marks the symbol inactive and keeps its slot, so index i still names it.
    EXPECT_EQ(Sch().Symbols[i].Active, 0);

    const int r = InsertIdealPart(IdealPart::R, "50.0");
    ASSERT_GT(r, 0);
    // No resistor was placed before, so the name starts at R1.
    EXPECT_EQ(Sch().Symbols[r].SymbolName, "R1");
    const std::vector<ParamEntry> list = ParamEntries();
    ASSERT_EQ(list.size(), 2u);  // the resistor first, the undone capacitor left out
    EXPECT_EQ(list[0].name, "R1");
    EXPECT_EQ(list[1].name, "C1");
}

// The stepped value goes into the schematic and the netlist through the writer;
// a schematic the writer refuses leaves the netlist unwritten with its message.
TEST_F(IdealInsertion, SteppedNetlistIsWrittenOrRefusedWithTheWritersMessage) {
    rc::DrawRcLowPass("1k", "10p", ".tran 0.1n 60n");
    Sch().CurrentFileName = JoinPath(Dir(), "rc.sch");
    // The last parameter entry of the drawn low pass is the capacitor, whose name C1 appears in
    // the refusal below.
    const int c = ParamEntries().back().symbol;
    RefreshSpiceOptions(0);
    const std::string netlist = JoinPath(Dir(), "rc.cir");
    // An empty return means the netlist was written.
    ASSERT_EQ(WriteSteppedNetlist(c, "2.0000E-11", netlist), "");
    EXPECT_EQ(Sch().Symbols[c].Props[1], "2.0000E-11");
    EXPECT_NE(ReadBytes(netlist).find("2.0000E-11"), std::string::npos) << ReadBytes(netlist);
    EXPECT_FALSE(Spice().ParamSweepRequested);

    // Removing the file lets the refused case prove that nothing was written.
    std::filesystem::remove(netlist);
    const std::string refusal = WriteSteppedNetlist(c, " ", netlist);
    EXPECT_EQ(refusal.rfind("Netlist not written: ", 0), 0u) << refusal;
    EXPECT_NE(refusal.find("C1"), std::string::npos) << refusal;
    EXPECT_FALSE(FileExists(netlist));
    // With no component chosen nothing changes.
    Sch().Symbols[c].Props[1] = "10p";
    // Symbol 0 means no component is chosen. The call then succeeds and leaves the capacitor's
    // value alone.
    ASSERT_EQ(WriteSteppedNetlist(0, "1.0", netlist), "");
    EXPECT_EQ(Sch().Symbols[c].Props[1], "10p");
}

TEST(ParamStep, ScalesTheValueInScientificNotation) {
    // The value is multiplied and printed with four decimals: 10p × 2 = 2.0000E-11. Unreadable
    // text counts as 1.
    EXPECT_EQ(StepParamValue("10p", 2), "2.0000E-11");
    EXPECT_EQ(StepParamValue("1k", 0.5), "5.0000E+02");
    EXPECT_EQ(StepParamValue("x", 2), "2.0000E+00");
}

}  // namespace

TEST(ScaleButtons, EachButtonMovesItsOwnRange) {
    // Start: level -1 .. 4, time 0 .. 1 us, frequency stop 1000 MHz.
    const PlotRanges start{1.0, 1000, -1, 4, -20, 0, 1e-6, 0, true};
    struct Case {
        ScaleButton button;
        const char* shift;
        PlotRanges want;
    };
    const Case cases[] = {
        {ScaleButton::ScaleUp, "", {1.4, 1000, -1, 4, -20, 0, 1e-6, 0, true}},
        {ScaleButton::ScaleDown, "", {1 / 1.4, 1000, -1, 4, -20, 0, 1e-6, 0, true}},
        {ScaleButton::FScaleSmall, "", {1.0, 1000 / 1.5, -1, 4, -20, 0, 1e-6, 0, true}},
        {ScaleButton::FScaleLarge, "", {1.0, 1500, -1, 4, -20, 0, 1e-6, 0, true}},
        {ScaleButton::VoltDown, "", {1.0, 1000, -1 / 1.5, 4 / 1.5, -20, 0, 1e-6, 0, true}},
        {ScaleButton::VoltUp, "", {1.0, 1000, -1.5, 6, -20, 0, 1e-6, 0, true}},
        {ScaleButton::TimeLarge, "", {1.0, 1000, -1, 4, -20, 0, 1.5e-6, 0, true}},
        {ScaleButton::TimeSmall, "", {1.0, 1000, -1, 4, -20, 0, 1e-6 / 1.5, 0, true}},
        {ScaleButton::ShiftUp, "", {1.0, 1000, 0, 5, -20, 0, 1e-6, 0, true}},
        {ScaleButton::ShiftDown, "", {1.0, 1000, -2, 3, -20, 0, 1e-6, 0, true}},
        {ScaleButton::ShiftLeft, "", {1.0, 1000, -1, 4, -20, -2e-7, 1e-6, 0, true}},
        {ScaleButton::ShiftRight, "", {1.0, 1000, -1, 4, -20, 2e-7, 1e-6, 0, true}},
        // The time shift in ns: right moves the measure earlier; default 1 ns, bounds 1e6 ns.
        {ScaleButton::ShiftTimeRight, "5", {1.0, 1000, -1, 4, -20, 0, 1e-6, -5e-9, true}},
        {ScaleButton::ShiftTimeLeft, "2.5", {1.0, 1000, -1, 4, -20, 0, 1e-6, 2.5e-9, true}},
        {ScaleButton::ShiftTimeLeft, "x", {1.0, 1000, -1, 4, -20, 0, 1e-6, 1e-9, true}},
        {ScaleButton::ShiftTimeRight, "1e9", {1.0, 1000, -1, 4, -20, 0, 1e-6, -1e-3, true}},
        {ScaleButton::LogY, "", {1.0, 1000, -20, 100, -20, 0, 1e-6, 0, false}},
        {ScaleButton::LinY, "", {1.0, 1000, -0.1, 0.1, -20, 0, 1e-6, 0, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        // Each case starts from the same ranges, so a button that moves more than its own range
        // fails the comparison.
        PlotRanges r = start;
        ApplyScaleButton(c.button, r, c.shift);
        const double got[] = {r.scaleEnergy, r.freqStop, r.yMin, r.yMax, r.yStartLog, r.timeMin, r.timeMax,
                              r.measTimeShift};
        const double want[] = {c.want.scaleEnergy, c.want.freqStop, c.want.yMin, c.want.yMax,
                               c.want.yStartLog, c.want.timeMin, c.want.timeMax, c.want.measTimeShift};
        // The absolute 1e-18 lets expected zeros pass, where a purely relative tolerance would be
        // zero.
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], std::abs(want[i]) * 1e-12 + 1e-18) << i;
        EXPECT_EQ(r.linearY, c.want.linearY);
    }
}

TEST(ScaleButtons, LevelStartTakesOnlyANumberInRange) {
    EXPECT_EQ(LevelStartValue("-40"), -40.0);
    EXPECT_EQ(LevelStartValue("200"), 200.0);
    // 200 is the largest accepted value. -100.5 is refused although -40 is accepted.
    EXPECT_EQ(LevelStartValue("201"), std::nullopt);
    EXPECT_EQ(LevelStartValue("-100.5"), std::nullopt);
    EXPECT_EQ(LevelStartValue("abc"), std::nullopt);
}

TEST(FreqGrid, AClickOnARowReadsItsBin) {
    auto d = MhzBins();
    d->energy[0][3] = 0.001;
    d->energy[0][16383] = 0.1;
    const std::pair<int, const char*> cases[] = {
        {3, "Click at  3.0 MHz, V=1.000 mV (60.0 dBuV)"},
        {16383, "Click at 16383.0 MHz, V=100.000 mV (100.0 dBuV)"},
        {0, ""},      // the header row
        {16384, ""},  // past the grid's bins
    };
    // The row is the bin. For example, 0.001 V is 60 dBuV, and row 0 and rows past the grid give
    // an empty text.
    for (const auto& [row, want] : cases) EXPECT_EQ(FreqGridClickText(*d, row), want) << row;
}
