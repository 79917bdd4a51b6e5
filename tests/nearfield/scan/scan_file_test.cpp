// The measured-scan readers (XML with inline points or data files, priority
// lists and probe factors; XY) on small hand-written files, their refusals of
// hostile input, and the XML writer read back to the same maps.
#include "common/test_folder.h"
#include "nearfield/scan/scan_file.h"
#include "nearfield/scan/scan_store.h"
#include "nearfield/scan/scan_xml_writer.h"
#include "schematic/tables.h"
#include "util/errors.h"
#include "util/scalar_math.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <sstream>

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// P reads the planes of the current scan at grid x, y and a plane index. Planes 1, 2, … follow the
// read frequencies. The expected values below make plane 16 the largest value of the point, e.g.
// 60 out of -40, 30, -50 and 60.
double P(int ix, int iy, int plane) { return Scan().Planes.At(ix, iy, plane); }

// Returns true as soon as any memo line contains part as a substring, and false for an empty memo.
// It is used where a whole line is not spelled out.
bool MemoHas(const ScanReadResult& r, const std::string& part) {
    for (const std::string& m : r.Memo)
        if (m.find(part) != std::string::npos) return true;
    return false;
}

// The head of a file with inline points, its letter case mixed on purpose.
std::string InlineScan(const std::string& format, const std::string& points, const std::string& extra = "") {
    // The file holds the probe field Hy, an Xstep of 1e-3 m, the frequencies 100 and 200 MHz and
    // coordinates in mm. A point at 12 mm therefore lands on grid index 12 / 1 mm = 12. extra goes
    // right after the Xstep, and the list tags mix "LIST" and "List" on purpose.
    return "<?xml version=\"1.0\"?>\n<EmissionScan>\n<Probe><FIELD>Hy</FIELD></Probe>\n<DATA>\n"
           "<Xstep>1e-3</Xstep>\n" + extra +
           "<Frequencies><Unit>MHz</Unit><LIST>100 200</List></Frequencies>\n"
           "<Measurement><Format>" + format + "</Format><Unit_x>mm</Unit_x>\n<List>\n" + points +
           "</List>\n</Measurement>\n</DATA>\n</EmissionScan>\n";
}

TEST(ScanXmlRead, InlinePointsInTagsOfAnyLetterCase) {
    TestFolder dir("scanxml", false);
    // A plain format: one column per value; "ma": the angle after each magnitude is skipped.
    const ScanReadResult r =
        ReadEmissionScanFile(dir.Write("a.xml", InlineScan("dB", "12 5 1 -40\n0 0 1 -40 30 -50 60\n")));
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Points, 2);
    // The first point carries a single value, so plane 1 and the maximum plane 16 both hold -40.
    EXPECT_EQ(P(12, 5, 1), -40);
    EXPECT_EQ(P(12, 5, 16), -40);
    EXPECT_EQ(P(0, 0, 1), -40);
    // The four values of the second point fill consecutive planes in the plain dB format, although
    // only two frequencies are listed.
    EXPECT_EQ(P(0, 0, 2), 30);
    EXPECT_EQ(P(0, 0, 16), 60);
    EXPECT_EQ(r.DisplayItem, 2);  // the probe field "Hy"
    EXPECT_EQ(r.Caption, "Near field scan - a.xml");
    // The items are the frequencies in MHz with four decimals, followed by the entry for the
    // maximum.
    EXPECT_EQ(r.FreqItems, (std::vector<std::string>{"100.0000", "200.0000", "Max of all freqs"}));
    EXPECT_EQ(r.Status, "Read 2 scan values");
    EXPECT_THAT(r.Memo, Contains("XML - Read 2 scan frequencies"));
    // The unit tag "MHz" sets the factor that turns the file frequencies into Hz.
    EXPECT_DOUBLE_EQ(ScanFiles().FrequencyUnit, 1e6);

    // With "ma" the values 30 and 60 are skipped as angles. Planes 1 and 2 get -40 and -50, and
    // the maximum plane gets max(-40, -50) = -40.
    const ScanReadResult ma = ReadEmissionScanFile(dir.Write("b.xml", InlineScan("ma", "0 0 1 -40 30 -50 60\n")));
    EXPECT_EQ(P(0, 0, 1), -40);
    EXPECT_EQ(P(0, 0, 2), -50);
    EXPECT_EQ(P(0, 0, 16), -40);
    EXPECT_EQ(P(12, 5, 1), NoDataValue);  // every read starts from empty planes
}

TEST(ScanXmlRead, RealImaginaryPairsAndPhasedMagnitudesGiveOnePlanePerFrequency) {
    TestFolder dir("scanxml", false);
    // "ri": 3 + 4j is 5 A/m; "m" with two values per listed frequency: magnitude and phase.
    const struct {
        const char* format;
        const char* point;
        double plane1, plane2;
    } cases[] = {{"ri", "3 4 1 3 4 0 0.1\n", TwentyLog10(5), TwentyLog10(0.1)},
                 {"m", "3 4 1 -20 45 -30 90\n", -20, -30},
                 {"m", "3 4 1 -20 -30\n", -20, -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.point);
        ReadEmissionScanFile(dir.Write("a.xml", InlineScan(c.format, c.point)));
        EXPECT_NEAR(P(3, 4, 1), c.plane1, 1e-12);
        EXPECT_NEAR(P(3, 4, 2), c.plane2, 1e-12);
        // Only two frequencies are listed, so plane 3 stays empty.
        EXPECT_EQ(P(3, 4, 3), NoDataValue);
    }
}

TEST(ScanXmlRead, DataFilesWithAndWithoutPriorityAndProbeFactors) {
    TestFolder dir("scanxml", false);
    // Each point is x, y, a third word, then three magnitude–angle pairs, one per file frequency
    // 100, 101 and 300 Hz. Since Xstep is 1 mm, the point 1 2 lands on index (1, 2).
    dir.Write("sub/d1.txt", "1 2 0 -10 0 -20 0 -30 0\n4 5 0 -11 0 -21 0 -31 0\n");
    const std::string head =
        "<EmissionScan><Probe><Frequencies><List>1e6 2e6</List></Frequencies>"
        "<Perf_factor><Unit>dB</Unit><List>10.5 -3</List></Perf_factor></Probe>\n"
        "<Data><Xstep>0.001</Xstep><Frequencies><Unit>Hz</Unit>";
    const std::string tail =
        "<List>100 101 300</List></Frequencies>\n<Measurement><Format>ma</Format><Unit_x>mm</Unit_x></Measurement>\n"
        "<Data_files>missing.txt</Data_files><Data_files>\\sub\\d1.txt</Data_files>\n</Data></EmissionScan>\n";

    ScanReadResult r = ReadEmissionScanFile(dir.Write("plain.xml", head + tail));
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Points, 2);
    EXPECT_EQ(r.DataFiles, 1);
    EXPECT_EQ(P(1, 2, 1), -10);
    EXPECT_EQ(P(4, 5, 3), -31);
    EXPECT_EQ(r.Status, "Read 2 scan values in 1 data files");
    EXPECT_TRUE(MemoHas(r, "XML - ERROR: subfile \"missing.txt\" not found"));
    // The probe frequencies 1e6 and 2e6 come back as 1 and 2.
    EXPECT_EQ(ScanFiles().PPFFrequencies, (std::vector<double>{1, 2}));
    EXPECT_EQ(ScanFiles().PPFValues, (std::vector<double>{10.5, -3}));
    EXPECT_EQ(ScanFiles().PPFUnit, "PPF Unit : dB");

    // Priority 100: file frequencies 100 and 101 lie within 2 %, 300 not.
    r = ReadEmissionScanFile(dir.Write("prio.xml", head + "<Priority>100 300</Priority>" + tail));
    // 100 Hz and 300 Hz show as 0.0001 and 0.0003 MHz.
    EXPECT_EQ(r.FreqItems, (std::vector<std::string>{"0.0001", "0.0003", "Max of all freqs"}));
    // Plane 1 takes the 100 Hz column (-10), since 101 is within |101 - 100| / 100 = 1 %. Plane 2
    // takes the 300 Hz column (-30), whose value 300 lies 200 % away from 100.
    EXPECT_EQ(P(1, 2, 1), -10);
    EXPECT_EQ(P(1, 2, 2), -30);
    EXPECT_EQ(P(4, 5, 1), -11);
    EXPECT_THAT(r.Memo, Contains("XML - Read 2 priority scan frequencies"));
}

// A data file the XML names many times (or under other spellings of its path)
// is read once: 5000 names of one file are not 5000 reads.
TEST(ScanXmlRead, ADataFileNamedAgainIsReadOnce) {
    TestFolder dir("scanxml", false);
    dir.Write("d.txt", "1 2 0 -10 0\n4 5 0 -11 0\n");
    std::string names;
    // There are 5002 names of one file, counting "./d.txt" and "\\d.txt". All of them must add a
    // single "named again" line, so the memo stays short.
    for (int k = 0; k < 5000; ++k) names += "<Data_files>d.txt</Data_files>\n";
    names += "<Data_files>./d.txt</Data_files><Data_files>\\d.txt</Data_files>\n";
    const std::string xml =
        "<EmissionScan><Data><Xstep>0.001</Xstep><Frequencies><Unit>Hz</Unit><List>100</List></Frequencies>\n"
        "<Measurement><Format>ma</Format><Unit_x>mm</Unit_x></Measurement>\n" +
        names + "</Data></EmissionScan>\n";
    const ScanReadResult r = ReadEmissionScanFile(dir.Write("many.xml", xml));
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.DataFiles, 1);
    EXPECT_EQ(r.Points, 2);
    EXPECT_EQ(P(4, 5, 1), -11);
    int notes = 0;
    for (const std::string& m : r.Memo) notes += m.find("named again") != std::string::npos ? 1 : 0;
    EXPECT_EQ(notes, 1);
}

// The Data_files tag stands outside any Data section. If the reader took it as an opening Data
// tag, the Xstep that follows would change the step.
TEST(ScanXmlRead, DataFilesTagIsNotTheDataTag) {
    TestFolder dir("scanxml", false);
    const double before = Scan().ScanStep;
    ReadEmissionScanFile(dir.Write("a.xml", "<Data_files>none.txt</Data_files><Xstep>0.005</Xstep>"));
    EXPECT_EQ(Scan().ScanStep, before);
}

// Mend: a point beyond the grid is counted and reported; it is not piled onto
// the border, where it would overwrite a measured point.
TEST(ScanXmlRead, PointsOutsideTheGridAreCountedNotStored) {
    TestFolder dir("scanxml", false);
    const ScanReadResult r =
        ReadEmissionScanFile(dir.Write("a.xml", InlineScan("m", "150 3 0 -10\n200 3 0 -5\n3 -7 0 -5\n")));
    // Index 150 is inside the grid and is stored. x = 200 and y = -7 lie outside. P(3, 0) staying
    // empty shows that y = -7 was not clamped to 0.
    EXPECT_EQ(r.Points, 1);
    EXPECT_EQ(r.OutsidePoints, 2);
    EXPECT_EQ(P(150, 3, 1), -10);
    EXPECT_EQ(P(3, 0, 1), NoDataValue);
    EXPECT_THAT(r.Memo, Contains("XML - 2 scan points outside the grid were not stored"));
}

// Mend: a step of 0 or less is refused with a memo line, and the points still
// land where the previous step puts them.
TEST(ScanXmlRead, StepOfZeroOrLessIsRefused) {
    TestFolder dir("scanxml", false);
    for (const char* step : {"0", "-1e-3", "abc"}) {
        SCOPED_TRACE(step);
        // The step is reset on every pass, so each refused text is checked against 0.002.
        Scan().ScanStep = 0.002;
        const ScanReadResult r = ReadEmissionScanFile(
            dir.Write("a.xml", "<Data><Xstep>" + std::string(step) +
                                   "</Xstep><Measurement><Unit_x>mm</Unit_x><List>\n4 6 0 -3\n</List></Measurement></Data>"));
        EXPECT_EQ(Scan().ScanStep, 0.002);
        EXPECT_TRUE(MemoHas(r, "XML - ERROR: Xstep \"" + std::string(step) + "\" refused"));
        // With the kept step of 2 mm, the point 4 mm, 6 mm lands on (4 / 2, 6 / 2) = (2, 3).
        EXPECT_EQ(P(2, 3, 1), -3);
    }
}

TEST(ScanXmlRead, OriginIsTakenAndAnOtherYstepIsReported) {
    TestFolder dir("scanxml", false);
    const ScanReadResult r = ReadEmissionScanFile(dir.Write(
        "a.xml", InlineScan("m", "12 15 0 -1\n", "<X0>0.010</X0><Y0>0.005</Y0><Ystep>2e-3</Ystep>\n")));
    EXPECT_EQ(Scan().ScanOriginX, 0.010);
    EXPECT_EQ(Scan().ScanOriginY, 0.005);
    // Both indices use the 1 mm Xstep after the origin is subtracted: (12 - 10) / 1 = 2 and (15 -
    // 5) / 1 = 10. The differing Ystep is only reported.
    EXPECT_EQ(P(2, 10, 1), -1);
    EXPECT_TRUE(MemoHas(r, "XML - Ystep 2e-3 differs from Xstep 0.001"));
}

// Mend: points of more than 125 frequencies are read whole, the words beyond
// the 128th dropped, so the next point starts at its own x.
TEST(ScanXmlRead, WidePointsOfADataFileStayAligned) {
    TestFolder dir("scanxml", false);
    // Without a priority list a frequency list ends when the box holds 17
    // items; every further list adds one frequency.
    std::string list = "<List>", data;
    // The first list holds 1 to 17, and then each further list holds one number, up to 130.
    for (int k = 1; k <= 130; ++k) list += std::to_string(k) + (k >= 17 ? "</List><List>" : " ");
    list += "</List>";
    for (int p = 0; p < 2; ++p) {
        // Each point has 3 coordinate words plus 130 values, 133 words in all. The second point
        // sits at x 3, y 4 and holds -2 to -131.
        data += std::to_string(p * 3) + " " + std::to_string(p * 4) + " 0";
        for (int k = 1; k <= 130; ++k) data += " " + std::to_string(-k - p);
        data += "\n";
    }
    dir.Write("wide.dat", data);
    const ScanReadResult r = ReadEmissionScanFile(
        dir.Write("a.xml", "<Data><Xstep>1</Xstep><Frequencies>" + list +
                               "</Frequencies><Data_files>wide.dat</Data_files></Data>"));
    ASSERT_EQ(r.Error, "");
    EXPECT_EQ(r.Points, 2);
    EXPECT_EQ(P(3, 4, 1), -2);
    // Plane k holds -(k + 1) for the second point, e.g. plane 15 holds -16. This shows the second
    // point started at its own x, even though its first line was cut.
    EXPECT_EQ(P(3, 4, 15), -16);
    EXPECT_TRUE(MemoHas(r, "XML - data file points hold 133 words; words beyond 128 were dropped"));
}

TEST(ScanXmlRead, HostileNamesTagsAndTextsAreBoundedOrRefused) {
    TestFolder dir("scanxml", false);
    dir.Write("outside.dat", "1 1 0 -5\n");
    // Writing a file into in/ creates that folder. From there "../outside.dat" names a real file,
    // so only the ".." rule can stop it.
    dir.Write("in/ok.xml", "");
    // Opening a pipe that has no writer would block. The "not a regular file" case therefore also
    // keeps the test from hanging.
    ASSERT_EQ(::mkfifo(JoinPath(dir.Path(), "in/pipe.dat").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* memo;
    } refused[] = {{"../outside.dat", "refused: \"..\" in the name"},
                   {"..\\outside.dat", "refused: \"..\" in the name"},
                   {"/etc/passwd", "refused: absolute name"},
                   {"C:\\data\\x.dat", "refused: absolute name"},
                   {"\\\\server\\x.dat", "refused: absolute name"},
                   {"pipe.dat", "is not a regular file"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const ScanReadResult r = ReadEmissionScanFile(dir.Write(
            "in/a.xml", "<Data><Frequencies><List>1</List></Frequencies><Data_files>" + std::string(c.name) +
                            "</Data_files></Data><Image><Path>" + c.name + "</Path></Image>"));
        // Refusals go to the memo, not to Error, and nothing is stored.
        EXPECT_EQ(r.Error, "");
        EXPECT_EQ(r.DataFiles, 0);
        EXPECT_TRUE(MemoHas(r, c.memo));
        EXPECT_EQ(P(1, 1, 1), NoDataValue);
    }
    // A huge tag, an endless text and an endless token are read through in bounded pieces.
    const std::string huge(3'000'000, 'a');
    ScanReadResult r = ReadEmissionScanFile(dir.Write(
        "in/b.xml", "<Revision " + huge + ">\n<Notes>" + huge + "</Notes><Data><Xstep>" + huge + "\n"));
    EXPECT_EQ(r.Error, "");
    ASSERT_FALSE(r.Memo.empty());
    // The first memo line is the note prefix plus exactly ScanXmlTextLimit characters. Long texts
    // are cut to that length rather than refused.
    EXPECT_EQ(r.Memo[0].size(), std::string("XML note :").size() + ScanXmlTextLimit);
    // Endless tags add a bounded number of memo lines.
    std::string tags;
    for (int i = 0; i < 3000; ++i) tags += "<?xml " + std::to_string(i) + ">";
    r = ReadEmissionScanFile(dir.Write("in/c.xml", tags));
    // 3000 tags would each give a memo line. The memo stops at ScanMemoLimit lines plus one
    // closing line.
    ASSERT_EQ(r.Memo.size(), static_cast<std::size_t>(ScanMemoLimit) + 1);
    EXPECT_EQ(r.Memo.back(), "XML - further messages dropped");
    // The main file itself must be a regular file: a pipe is not opened.
    r = ReadScanFile(JoinPath(dir.Path(), "in/pipe.dat"), 1);
    EXPECT_FALSE(r.Opened);
    EXPECT_NE(r.Error, "");
    // Besides Error, the failed open sets the schematic's core error code.
    EXPECT_NE(Sch().CoreErrorCode, 0);
    // A name that does not exist gives a status line naming the file.
    EXPECT_EQ(ReadScanFile("x.xml", 3).Status, "x.xml not founded");
}

TEST(ScanXYRead, FewerMoreAndTooManyValues) {
    TestFolder dir("scanxy", false);
    const struct {
        const char* header;
        int values;
        int read;
        int lastX, lastY;
    } cases[] = {{"3 2 2m hz 50MEG", 4, 4, 1, 2},  // fewer: the rest keeps no data
                 {"3 2 2m hz 50MEG", 9, 6, 3, 2},  // more: the values beyond 3 x 2 are not read
                 {"200 200 2m hz 50MEG", 22600, 22500, 150, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        std::string text = "first line\r\nsecond line\r\n" + std::string(c.header) + "\r\n";
        // The values are -1, -2, …, with a CRLF after every seventh, so the lines break in the
        // middle of rows.
        for (int v = 1; v <= c.values; ++v) text += std::to_string(-v) + (v % 7 ? " " : "\r\n");
        const ScanReadResult r = ReadScanXYFile(dir.Write("a.xy", text));
        ASSERT_EQ(r.Error, "");
        EXPECT_EQ(r.Points, c.read);
        EXPECT_EQ(r.Status, "Read " + std::to_string(c.read) + " values");
        // Each value is stored as read, so the last one read equals minus the count of values
        // read.
        EXPECT_EQ(P(c.lastX, c.lastY, 1), -c.read);
        EXPECT_EQ(P(0, 1, 1), NoDataValue);
        EXPECT_EQ(r.DisplayItem, 3);
        // 50MEG gives a display frequency of 5e7 Hz, shown as 50.00 in MHz. The 2m step gives
        // 0.002 and hz gives display item 3.
        EXPECT_EQ(r.FreqText, "50.00");
        EXPECT_EQ(Scan().ScanStep, 0.002);
        EXPECT_EQ(Scan().DisplayFrequency, 5e7);
        EXPECT_EQ(r.Memo, (std::vector<std::string>{"XY file : first line", "XY file : second line"}));
    }
    // A value that is no number stops the read; a step of 0 is refused.
    Scan().ScanStep = 0.001;
    // The header's step of 0 is refused, and the word "oops", the second value, stops the read.
    // The first value, -1, is already stored at (1, 1).
    const ScanReadResult r = ReadScanXYFile(dir.Write("b.xy", "a\nb\n2 2 0 hx 1e8\n-1 oops -3\n"));
    EXPECT_EQ(r.Error, "XY file : value 2 is not a number: oops");
    EXPECT_EQ(P(1, 1, 1), -1);
    EXPECT_EQ(Scan().ScanStep, 0.001);
    EXPECT_TRUE(MemoHas(r, "XY file : step \"0\" refused"));
}

// Fills the simulated maps of frequencies 1..3 with a field whose magnitude,
// phase and parts agree.
void FillMaps() {
    ScanMaps& m = SimulatedMaps();
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy)
            for (int k = 1; k <= 3; ++k) {
                // The magnitude rises with x, y and frequency: ix 1, iy 2, k 1 gives 1e-3 · 2 · 2
                // · 1 = 4e-3. (7, 9) is kept at zero to test the -200 reading.
                const double mag = (ix == 7 && iy == 9) ? 0 : 1e-3 * (1 + ix) * (1 + 0.5 * iy) * k;
                // The phase lies in -180 … 179 degrees. For ix 1, iy 2, k 1 it is (1 + 4 + 30) %
                // 360 - 180 = -145.
                const double phase = (ix + 2 * iy + 30 * k) % 360 - 180.0;
                m[HzMap].At(ix, iy, k) = mag;
                m[HzPhaseMap].At(ix, iy, k) = ix == 0 ? 0 : phase;  // zero phases: no empty tokens
                // The real and imaginary maps are built from the same magnitude and phase, so "ma"
                // and "ri" files must read back to one result.
                m[HzReMap].At(ix, iy, k) = mag * std::cos(phase * M_PI / 180);
                m[HzImMap].At(ix, iy, k) = mag * std::sin(phase * M_PI / 180);
            }
    // Frequencies 1 to 3 are marked computed, as the writer requires before saving.
    for (int k = 1; k <= 3; ++k) m.Computed[static_cast<std::size_t>(k)] = true;
}

TEST(ScanXmlWrite, BothFormatsReadBackToTheSameMaps) {
    TestFolder dir("scanwrite", false);
    FillMaps();
    ScanState& s = Scan();
    s.ScanStep = 0.0005;
    s.ScanAltitude = 0.0025;
    s.ScanOriginX = 0.004;
    s.ScanOriginY = -0.002;
    s.FreqMin = 10e6;
    s.FreqMax = 210e6;
    s.FreqCount = 3;
    // The plan gives 10, 110 and 210 MHz, which match the three computed map sets.
    s.FreqStep = 100e6;
    for (const ScanXmlFormat format : {ScanXmlFormat::MagnitudePhase, ScanXmlFormat::RealImaginary}) {
        const bool ri = format == ScanXmlFormat::RealImaginary;
        SCOPED_TRACE(ri ? "ri" : "ma");
        ScanXmlWriteOptions o;
        o.Component = 2;
        o.Format = format;
        o.SchematicName = "/some/where/board.sch";
        o.DateText = "14/12/2026";
        // The txt name is turned into an xml name, and the Filename line below shows out.xml.
        const std::string xml = ScanXmlFileName(JoinPath(dir.Path(), "out.txt"));
        std::string picture;
        WriteEmissionScanXml(xml, o, [&](const std::string& p) { picture = p; });
        // The picture is named after the schematic ("board") and placed in the XML's folder, not
        // the schematic's.
        EXPECT_EQ(picture, JoinPath(dir.Path(), "board.bmp"));

        const std::string text = TestFolder::Read(xml);
        // The lines around the grid's, as the format lays them out.
        EXPECT_THAT(text, ::testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<EmissionScan>\r\n"
                                       "\t<Nfs_ver>1.0</Nfs_ver>\r\n\t<Filename>out.xml</Filename>\r\n"
                                       "\t<File_ver>1</File_ver>\r\n\t<Date>14/12/2026</Date>\r\n"));
        EXPECT_THAT(text, HasSubstr("\t \t<Name>board.sch</Name>\r\n\t \t<Manufacturer></Manufacturer>\r\n"));
        EXPECT_THAT(text, HasSubstr("\t \t  <Path>board.bmp</Path>\r\n\t \t  <Unit>mm</Unit>\r\n"));
        EXPECT_THAT(text, HasSubstr("  \t<Data>\r\n     <Coordinates>-xyz</Coordinates>\r\n"));
        // The first point's coordinates are in mm: x and y with three decimals, the 2.5 mm
        // altitude with two.
        EXPECT_THAT(text, HasSubstr("    <Unit_x>mm</Unit_x>\r\n    <Unit_y>mm</Unit_y>\r\n    <Unit_z>mm</Unit_z>\r\n"
                                    "    <List>\r\n0.000 0.000 2.50 "));
        EXPECT_THAT(text, ::testing::EndsWith("\r\n      \t\t</List>\r\n    \t\t</Measurement>\r\n  \t</Data>\r\n"
                                               "</EmissionScan>\r\n"));
        // The origin a measured file gave the display does not move the maps,
        // computed from the grid's corner.
        EXPECT_THAT(text, HasSubstr("     <X0>0</X0>\r\n     <Y0>0</Y0>\r\n     <Z0>0.0025</Z0>\r\n"
                                    "     <Xstep>0.0005</Xstep>\r\n     <Ystep>0.0005</Ystep>\r\n"));
        // The frequencies are written in MHz.
        EXPECT_THAT(text, HasSubstr("       <List>10 110 210</List>\r\n"));
        EXPECT_THAT(text, HasSubstr(ri ? "    <Format>ri</Format>\r\n    <Unit>A/m</Unit>\r\n"
                                       : "    <Format>ma</Format>\r\n    <Unit>dBA/m</Unit>\r\n"));
        EXPECT_THAT(text, HasSubstr("\t<Field>Hz</Field>\r\n\t  <Perf_factor>"));
        // Every point line holds 3 coordinates and two numbers per frequency.
        std::istringstream lines(text);
        std::string line;
        int points = 0;
        while (std::getline(lines, line)) {
            // Point lines begin with a digit or a space and hold no tag. All other lines are
            // skipped.
            if (line.empty() || !(std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == ' ')) continue;
            if (line.find('<') != std::string::npos) continue;
            std::istringstream words(line);
            int n = 0;
            for (std::string w; words >> w; ++n) ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(w.back()))) << line;
            if (!ri) {
                // Only the "ma" lines must be free of double spaces.
                EXPECT_EQ(line.find("  "), std::string::npos) << line;
            }
            // 3 coordinates plus 2 numbers for each of the 3 frequencies make 9 words.
            ASSERT_EQ(n, 9) << line;
            ++points;
        }
        EXPECT_EQ(points, ScanGridSize * ScanGridSize);

        // The state is moved to other values, so the read must restore step and altitude from the
        // file. The written origin of 0 must come back as 0.
        s.ScanStep = 0.001;
        s.ScanAltitude = 0.002;
        s.ScanOriginX = s.ScanOriginY = 0;
        const ScanReadResult r = ReadEmissionScanFile(xml);
        ASSERT_EQ(r.Error, "");
        EXPECT_EQ(r.Points, ScanGridSize * ScanGridSize);
        EXPECT_EQ(r.OutsidePoints, 0);
        EXPECT_EQ(s.ScanStep, 0.0005);
        EXPECT_EQ(s.ScanAltitude, 0.0025);
        EXPECT_EQ(s.ScanOriginX, 0);
        EXPECT_EQ(s.ScanOriginY, 0);
        ASSERT_EQ(ScanFiles().FileFrequencies.size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(ScanFiles().FileFrequencies[k] * ScanFiles().FrequencyUnit, 10e6 + k * 100e6);
        EXPECT_EQ(ScanFiles().ImageFile, picture);
        // The Hz field selects display item 3, the same as "hz" in the XY header.
        EXPECT_EQ(r.DisplayItem, 3);
        const ScanMaps& m = SimulatedMaps();
        // Every 7th x and every 3rd y are checked against the dB magnitude. The tolerance is
        // looser for "ma" (5e-4 dB) than for "ri" (1e-5).
        for (int ix = 0; ix <= ScanGridLast; ix += 7)
            for (int iy = 0; iy <= ScanGridLast; iy += 3)
                for (int k = 1; k <= 3; ++k) {
                    const double want = TwentyLog10(m[HzMap].At(ix, iy, k));
                    ASSERT_NEAR(P(ix, iy, k), want, ri ? 1e-5 : 5e-4) << ix << " " << iy << " " << k;
                }
        EXPECT_EQ(P(7, 9, 1), -200);  // a zero field, written and read as a number
        // The writer's inputs are put back, so the second format writes from the same state as the
        // first.
        s.ScanStep = 0.0005;
        s.ScanAltitude = 0.0025;
        s.ScanOriginX = 0.004;
        s.ScanOriginY = -0.002;
    }
}

// Names holding markup characters are escaped, and the reader takes the
// picture's name back as it was.
TEST(ScanXmlWrite, NamesWithMarkupAreEscapedAndReadBack) {
    TestFolder dir("scanwrite", false);
    FillMaps();
    ScanState& s = Scan();
    // The plan again names 10, 110 and 210 MHz, which FillMaps marks computed.
    s.FreqMin = 10e6, s.FreqMax = 210e6, s.FreqCount = 3, s.FreqStep = 100e6;
    ScanXmlWriteOptions o;
    o.SchematicName = "/some/where/a<b>&c.sch";
    const std::string xml = JoinPath(dir.Path(), "s&t.xml");
    std::string picture;
    ASSERT_EQ(WriteEmissionScanXml(xml, o, [&](const std::string& p) { picture = p; }), "");
    // The callback gets the raw characters. Only the text inside the file is escaped.
    EXPECT_EQ(picture, JoinPath(dir.Path(), "a<b>&c.bmp"));
    const std::string text = TestFolder::Read(xml);
    EXPECT_THAT(text, HasSubstr("<Filename>s&amp;t.xml</Filename>"));
    // & becomes &amp;, < becomes &lt; and > becomes &gt;.
    EXPECT_THAT(text, HasSubstr("<Name>a&lt;b&gt;&amp;c.sch</Name>"));
    EXPECT_THAT(text, HasSubstr("<Path>a&lt;b&gt;&amp;c.bmp</Path>"));
    ASSERT_EQ(ReadEmissionScanFile(xml).Error, "");
    // The reader unescapes the Path, so the stored image name equals the callback's.
    EXPECT_EQ(ScanFiles().ImageFile, picture);
}

// A plan frequency whose maps were never computed: the writer refuses and the
// previous file stays.
TEST(ScanXmlWrite, MapsNeverComputedAreRefused) {
    TestFolder dir("scanwrite", false);
    FillMaps();
    ScanState& s = Scan();
    s.FreqMin = 10e6, s.FreqMax = 210e6, s.FreqCount = 3, s.FreqStep = 100e6;
    // The second plan frequency is 10 + 1 · 100 = 110 MHz, the one the message names.
    SimulatedMaps().Computed[2] = false;
    const std::string xml = dir.Write("keep.xml", "previous");
    bool picture = false;
    EXPECT_EQ(WriteEmissionScanXml(xml, {}, [&](const std::string&) { picture = true; }),
              "The simulated scan is not computed at 110.000 MHz: run \"Simul. scan\" before saving.");
    // On refusal the picture callback is never called and keep.xml keeps its text.
    EXPECT_FALSE(picture);
    EXPECT_EQ(TestFolder::Read(xml), "previous");
    SimulatedMaps().Computed[2] = true;
    // Once the flag is back, the same call without a callback writes the file.
    EXPECT_EQ(WriteEmissionScanXml(xml, {}), "");
    EXPECT_NE(TestFolder::Read(xml), "previous");
}

TEST(ScanXmlWrite, NumbersAlwaysHoldADigitAndAFailedSaveKeepsTheOldFile) {
    const struct {
        double v;
        const char* three;
        const char* sci;
    } cases[] = {{0, "0", " 0.0000000E+0000"},
                 {-0.0004, "0", "-4.0000000E-0004"},
                 {0.5, "0.5", " 5.0000000E-0001"},
                 {-12.34567, "-12.346", "-1.2345670E+0001"},
                 {1e123, nullptr, " 1.0000000E+0123"}};
    for (const auto& c : cases) {
        if (c.three) {
            EXPECT_EQ(ThreeDecimalsText(c.v), c.three);
        }
        EXPECT_EQ(ScientificField16(c.v), c.sci);
        EXPECT_EQ(ScientificField16(c.v).size(), 16u);
    }
    TestFolder dir("scanwrite", false);
    const std::string xml = dir.Write("keep.xml", "previous");
    SimulatedMaps().Computed[1] = true;
    // The callback throws, and the same InOutError must reach the caller.
    EXPECT_THROW(WriteEmissionScanXml(xml, {}, [](const std::string&) { throw InOutError(5, "picture"); }),
                 InOutError);
    EXPECT_EQ(TestFolder::Read(xml), "previous");
    // After the failure the folder holds only keep.xml, still reading "previous", so no other file
    // is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
