// Measurement series of the ageing expert: series naming and scanning, the two
// data-line grammars, header detection, the import of both series (caps, short
// files, missing after-ageing files), the raw-curve table and the merge.
#include "ageing/ageing_import.h"

#include "common/test_folder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds the header, then one line per point: frequency k e6, the separator, then amp + k through
// std::to_string. Spectrum(3, 0) ends with "3e6", a tab and "3.000000", which reads back as 3 MHz
// and 3.
std::string Spectrum(int points, double amp, const std::string& header = "header\n", const char* sep = "\t") {
    std::string t = header;
    for (int k = 1; k <= points; ++k) t += std::to_string(k) + "e6" + sep + std::to_string(amp + k) + "\n";
    return t;
}

// The directory keeps its trailing separator. The base name drops the trailing number and the
// ".txt". SeriesFileName writes forward slashes.
TEST(AgeingSeries, NamesAndGapsInTheNumbering) {
    EXPECT_EQ(SeriesDirectory("C:\\meas\\dut1.txt"), "C:\\meas\\");
    EXPECT_EQ(SeriesBaseName("C:\\meas\\dut1.txt"), "dut");
    EXPECT_EQ(SeriesDirectory("/data/m1.txt"), "/data/");
    EXPECT_EQ(SeriesBaseName("/data/m1.txt"), "m");
    EXPECT_EQ(SeriesFileName("C:\\meas\\", "dut", 12), "C:/meas/dut12.txt");

    TestFolder dir("ageing_series");
    for (int n : {1, 2, 5, 16}) dir.Write("m" + std::to_string(n) + ".txt", Spectrum(3, 0));
    // 6 to 15 are missing, ten in a row: m16 is never reached.
    EXPECT_EQ(ScanSeries(dir.Path() + "/", "m"), (std::vector<int>{1, 2, 5}));
    // The third argument caps the numbers returned, here at two.
    EXPECT_EQ(ScanSeries(dir.Path() + "/", "m", 2), (std::vector<int>{1, 2}));

    AgeingSets sets;
    sets.BeforeFile = dir.Path() + "/m1.txt";
    // With a header count of 1, each file of m1, m2, m5 gives its 3 data lines as points.
    ImportBeforeSeries(sets, "1");
    ASSERT_EQ(sets.SampleCount(), 3);
    EXPECT_EQ(sets.Before[2].Name, "m5");
    EXPECT_EQ(sets.PointCount(), 3);
    EXPECT_DOUBLE_EQ(sets.Before[1].Points[2].x, 3e6);
    EXPECT_DOUBLE_EQ(sets.Before[1].Points[2].y, 3);
}

// The before-ageing grammar takes a semicolon or blanks between fields, a comma as decimal mark, a
// leading '+', ".5", empty fields between separators, and trailing words. The after-ageing grammar
// takes one tab or space between frequency and amplitude and ignores what follows. It refuses
// semicolons and a doubled tab.
TEST(AgeingSeries, DataLinesOfBothGrammars) {
    struct Case {
        const char* line;
        bool afterGrammar;
        double f, a;
    } ok[] = {
        {"1.5e6;-3,25", false, 1.5e6, -3.25},
        {"1,5E6\t\t12.5 dBuV", false, 1.5e6, 12.5},
        {"2e6 ; ;7", false, 2e6, 7},
        {"+3e6;-.5;extra", false, 3e6, -0.5},
        {"1e6\t2,5", true, 1e6, 2.5},
        {"1,25e6 -4\tcomment", true, 1.25e6, -4},
    };
    for (const Case& c : ok) {
        const MeasPoint p = c.afterGrammar ? ParseAfterLine(c.line) : ParseBeforeLine(c.line);
        EXPECT_DOUBLE_EQ(p.x, c.f) << c.line;
        EXPECT_DOUBLE_EQ(p.y, c.a) << c.line;
    }
    struct Bad {
        const char* line;
        bool afterGrammar;
    } bad[] = {{"", false}, {"1e6", false}, {"1e6;inf", false}, {"1k;3", false}, {"1e6;3;", true},
               {"1e6\t\t3", true}, {"1e6;3", true}, {"0x10 3", true}};
    for (const Bad& b : bad)
        EXPECT_THROW(b.afterGrammar ? ParseAfterLine(b.line) : ParseBeforeLine(b.line), ConversionError) << b.line;
}

// A block of lines starting with '*' runs to the "Freq [Hz] | Amplitude" line, and a '|' block
// runs to its closing '|' line. Both are counted whole. A first line that is already data, even
// with a negative frequency, gives 0. A single leading line of words, such as "Freq Ampl", gives
// 1.
TEST(AgeingSeries, HeaderDetection) {
    const std::string starEnd = "Freq [Hz]   |   Amplitude [in selected units]";
    struct Case {
        std::vector<std::string_view> lines;
        int header;
    } cases[] = {
        {{"* Receiver", "", "RBW 9 kHz", "* date", starEnd, "1e6 3"}, 5},
        {{"| run", "", "| end", "1e6 3"}, 3},
        {{"1e6 3", "2e6 4"}, 0},
        {{"* never closed", "1e6 3"}, 2},
        {{"Freq Ampl", "1e6 3"}, 1},
        {{"Freq;Level", "1e6;3"}, 1},
        {{"-1.5e6\t3", "2e6\t4"}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectHeaderLength(c.lines), c.header) << c.lines[0];
    // An empty first line is refused.
    EXPECT_THROW(DetectHeaderLength({"", "1e6 3"}), ConversionError);
}

// 25 files are present, but only s1..s20 are read, and a note says so.
TEST(AgeingSeries, ImportCapsHeaderTextAndReadableForms) {
    TestFolder dir("ageing_caps");
    for (int n = 1; n <= 25; ++n) dir.Write("s" + std::to_string(n) + ".txt", Spectrum(4, n));
    AgeingSets sets;
    sets.BeforeFile = dir.Path() + "/s1.txt";
    ImportBeforeSeries(sets, "1");
    EXPECT_EQ(sets.SampleCount(), 20);
    EXPECT_EQ(sets.Before[19].Name, "s20");
    ASSERT_FALSE(sets.Notes.empty());
    EXPECT_EQ(sets.Notes[0], "Only the first 20 files of the series are read.");
    // A header count that is not a number from 1 up, or leaves no data line,
    // and a series of which no file is left are refused naming the field; the
    // sets keep the series read before.
    const std::string headerWhy = "The field \"Header line number\" needs a number from 1 up, below the 5 lines of \"" +
                                  sets.BeforeFile + "\": ";
    // Each file has 5 lines, 1 header and 4 data, so a header count of 5 leaves no data line. The
    // missing series names the ten numbers it looked for, gone1 to gone10.
    const struct {
        std::string file, header, why;
    } refused[] = {
        {sets.BeforeFile, "0", headerWhy + "\"0\" is not one."},
        {sets.BeforeFile, "abc", headerWhy + "\"abc\" is not one."},
        {sets.BeforeFile, "5", headerWhy + "\"5\" is not one."},
        {dir.Path() + "/gone1.txt", "1",
         "The field \"Before aging\" names \"" + dir.Path() +
             "/gone1.txt\", but its folder holds no file of that series (gone1.txt to gone10.txt)."},
    };
    for (const auto& r : refused) {
        // The import runs on a copy, and the checks after the catch show the refused import left
        // the 20 samples, the loaded flag and the 4 data lines as they were.
        AgeingSets kept = sets;
        kept.BeforeFile = r.file;
        try {
            ImportBeforeSeries(kept, r.header);
            ADD_FAILURE() << r.header << " was taken";
        } catch (const RudeviError& e) {
            EXPECT_EQ(std::string(e.what()), r.why);
        }
        EXPECT_EQ(kept.SampleCount(), 20) << r.header;
        EXPECT_TRUE(kept.BeforeLoaded) << r.header;
        EXPECT_EQ(kept.DataLineCount, 4) << r.header;
    }
    // CRLF line ends and a Latin-1 header (micro sign 0xB5) read as LF and UTF-8.
    dir.Write("c1.txt", "dB\xB5V\r\n1e6;2,5\r\n2e6;3,5\r\n");
    AgeingSets crlf;
    crlf.BeforeFile = dir.Path() + "/c1.txt";
    ImportBeforeSeries(crlf, "1");
    ASSERT_EQ(crlf.SampleCount(), 1);
    EXPECT_DOUBLE_EQ(crlf.Before[0].Points[1].y, 3.5);
}

TEST(AgeingSeries, LargeFirstFileIsCutAtTheLineCap) {
    TestFolder dir("ageing_lines");
    // 60000 data lines plus the header are cut to 50000 read lines, and 1 header leaves 49999
    // points.
    dir.Write("big1.txt", Spectrum(60000, 0));
    AgeingSets sets;
    sets.BeforeFile = dir.Path() + "/big1.txt";
    ImportBeforeSeries(sets, "1");
    EXPECT_EQ(sets.RawLineCount, 50000);
    EXPECT_EQ(sets.PointCount(), 49999);
}

// A file shorter than the first, or holding a word that is no number, stops
// the import with a message naming the file (and the line and the word).
TEST(AgeingSeries, FilesThatDoNotReadStopTheImportNamingThem) {
    TestFolder dir("ageing_short");
    dir.Write("d1.txt", Spectrum(5, 0));
    dir.Write("d2.txt", Spectrum(5, 1));
    const std::string third = dir.Path() + "/d3.txt";
    const struct {
        std::string text, why;
    } cases[] = {
        {Spectrum(2, 2), "The file " + third + " holds 2 data lines, fewer than the 5 data lines of " + dir.Path() +
                             "/d1.txt: the import stops there."},
        {"Freq Ampl\n1e6\t3\n2e6\t4\n3e6\t4,5\n4e6 dB\t7\n5e6\t8\n",
         "Line 5 of \"" + third + "\" holds \"dB\", which is not a number: the file is not read."},
    };
    for (const auto& c : cases) {
        dir.Write("d3.txt", c.text);
        AgeingSets sets;
        sets.BeforeFile = dir.Path() + "/d1.txt";
        try {
            ImportBeforeSeries(sets, "1");
            ADD_FAILURE() << "d3.txt was read";
        } catch (const RudeviError& e) {
            EXPECT_EQ(std::string(e.what()), c.why);
        }
    }
}

// The before series is dut3..dut5, so FirstNumber is 3. The after files aged1 and aged3 fill the
// first two after-ageing samples, and the third is marked absent with a note naming dut5. The
// amplitude 301 is 300 + 1 from aged3's first line. The after files mix space and tab separators
// under a '*' header.
TEST(AgeingSeries, AfterSeriesStartsAtTheFirstBeforeNumberAndMarksMissingSamples) {
    TestFolder dir("ageing_after");
    for (int n : {3, 4, 5}) dir.Write("dut" + std::to_string(n) + ".txt", Spectrum(3, 10 * n));
    const std::string starHeader = "* EMI receiver\nFreq [Hz]   |   Amplitude [in selected units]\n";
    dir.Write("aged1.txt", Spectrum(4, 100, starHeader, " "));
    dir.Write("aged3.txt", Spectrum(4, 300, starHeader, "\t"));
    AgeingSets sets;
    sets.BeforeFile = dir.Path() + "/dut3.txt";
    sets.AfterFile = dir.Path() + "/aged1.txt";
    ImportBeforeSeries(sets, "1");
    ASSERT_EQ(sets.SampleCount(), 3);
    EXPECT_EQ(sets.FirstNumber, 3);
    ASSERT_TRUE(ImportAfterSeries(sets));
    // Files 1 and 3 become the first two after-ageing samples; the third is missing.
    EXPECT_EQ(sets.After[0].Name, "aged_after_1");
    EXPECT_EQ(sets.After[1].Name, "aged_after_3");
    EXPECT_TRUE(sets.After[1].Present);
    EXPECT_FALSE(sets.After[2].Present);
    EXPECT_EQ(sets.AfterSampleCount(), 2);
    EXPECT_DOUBLE_EQ(sets.After[1].Points[0].y, 301);
    ASSERT_FALSE(sets.Notes.empty());
    EXPECT_NE(sets.Notes.back().find("Sample 3 (dut5) has no after-ageing file"), std::string::npos);

    // Without the after-ageing file of the first before-ageing number nothing is read.
    AgeingSets other = sets;
    other.AfterFile = dir.Path() + "/none1.txt";
    EXPECT_FALSE(ImportAfterSeries(other));
    EXPECT_FALSE(other.AfterLoaded);
}

// The before files have a header and comma decimals, and the after files have none and one point
// more. The table has one row per before-ageing point, so 4 MHz from the after files does not
// appear. The columns are both before samples, then both after samples.
TEST(AgeingSeries, RawCurvesTableHoldsEverySample) {
    TestFolder dir("ageing_raw");
    for (int n : {1, 2}) {
        dir.Write("b" + std::to_string(n) + ".txt", "h\n1500000;1,25\n3e6;2\n");
        dir.Write("a" + std::to_string(n) + ".txt", "1500000 4.5\n3e6 5\n4e6 6\n");
    }
    AgeingSets sets;
    sets.BeforeFile = dir.Path() + "/b1.txt";
    sets.AfterFile = dir.Path() + "/a1.txt";
    ImportBeforeSeries(sets, "1");
    ImportAfterSeries(sets);
    EXPECT_EQ(RawCurvesText(sets), "Raw measurement for " + sets.BeforeFile +
                                       "\nAll the samples, before and after ageing\n***\n"
                                       "Freq; Measurements for 2 samples before; 2 after ageing\n"
                                       "1.5E+6\t1.25\t1.25\t4.5\t4.5\n3E+6\t2\t2\t5\t5\n");
}

// The merged m1 keeps x1's '|' header, drops y1's, and appends y1's data after x1's. The number 4
// exists only in the y series, so no m4 is written, and two files are returned.
TEST(AgeingMerge, HeaderOfTheFirstSeriesThenBothDataBlocks) {
    TestFolder dir("ageing_merge");
    dir.Write("x1.txt", "| head\n| end\n1 10\n2 20\n");
    dir.Write("y1.txt", "| other\n| end\n3 30\n4 40\n");
    dir.Write("x3.txt", "5 50\n6 60\n");
    dir.Write("y3.txt", "7 70\n8 80\n");
    dir.Write("y4.txt", "9 90\n");
    const std::vector<std::string> out =
        MergeSeries(dir.Path() + "/x1.txt", dir.Path() + "/y1.txt", dir.Path() + "/", "m");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(TestFolder::Read(dir.Path() + "/m1.txt"), "| head\n| end\n1 10\n2 20\n3 30\n4 40\n");
    EXPECT_EQ(TestFolder::Read(dir.Path() + "/m3.txt"), "5 50\n6 60\n7 70\n8 80\n");
    EXPECT_FALSE(FileExists(dir.Path() + "/m4.txt"));
}

// Two full files make a merged file of 100000 lines, the most the caps allow.
TEST(AgeingMerge, FullFilesMergeWhole) {
    // Each file holds 50000 header-less data lines, and the merged r1 holds all 100000.
    TestFolder dir("ageing_merge_big");
    dir.Write("p1.txt", Spectrum(50000, 0, ""));
    dir.Write("q1.txt", Spectrum(50000, 1, ""));
    MergeSeries(dir.Path() + "/p1.txt", dir.Path() + "/q1.txt", dir.Path() + "/", "r");
    EXPECT_EQ(ReadTextLines(dir.Path() + "/r1.txt").size(), 100000u);
}

}  // namespace
