// Touchstone files read and written.
#include "sparam/touchstone/touchstone.h"

#include "common/test_folder.h"
#include "simresults/sample_checks.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

namespace {

struct Expected {
    int k, f;
    double freq, mag, phase;
};

struct ReadCase {
    const char* name;  // file name, its port digit included
    const char* text;
    char parameter;    // of the values read
    double reference;
    int points;
    std::vector<Expected> values;
};

const double Db6 = std::pow(10.0, -6.0 / 20);

const ReadCase ReadCases[] = {
    {"two.s2p", "# GHz S MA R 50\n1 0.5 -30 0.1 45 0.2 60 0.9 10\n", 'S', 50, 1,
     {{1, 1, 1e9, 0.5, -30}, {3, 1, 1e9, 0.1, 45}, {2, 1, 1e9, 0.2, 60}, {4, 1, 1e9, 0.9, 10}}},
    {"lower.s1p", "# mhz s db r 50\n2 -6 90\n", 'S', 50, 1, {{1, 1, 2e6, Db6, 90}}},
    {"nooptions.s1p", "1.5 0.5 10\n", 'S', 50, 1, {{1, 1, 1.5e9, 0.5, 10}}},
    // The last line without its end.
    {"noend.s1p", "# HZ S MA\n1 0.5 10\n2 0.25 20", 'S', 50, 2, {{1, 2, 2, 0.25, 20}}},
    // The first option line holds; a later one changes nothing.
    {"first.s1p", "# HZ S RI R 50\n100 0.5 0\n# GHZ S MA R 75\n200 0 0.5\n", 'S', 50, 2,
     {{1, 1, 100, 0.5, 0}, {1, 2, 200, 0.5, 90}}},
    // The option line holds for the lines before it too.
    {"late.s1p", "100 0 0.5\n# HZ Z RI R 75\n", 'Z', 75, 1, {{1, 1, 100, 37.5, 90}}},
    // Comments anywhere, blank lines, a leading TAB, padded fields.
    {"comments.s1p", "! head\n\n#hz s ri ! options\n  \n 100   0.5 0 ! trailing\n\t200\t0.25\t0.0\t\n!tail\n", 'S',
     50, 2, {{1, 1, 100, 0.5, 0}, {1, 2, 200, 0.25, 0}}},
    // Z and Y data are normalised to R.
    {"z75.s1p", "# HZ Z RI R 75\n1 2 0\n", 'Z', 75, 1, {{1, 1, 1, 150, 0}}},
    {"y50.s1p", "# HZ Y RI R 50\n1 0.5 0\n", 'Y', 50, 1, {{1, 1, 1, 0.01, 0}}},
    // Three ports: one row a line, rows indented.
    {"tee.s3p",
     "# GHz S RI R 50.0\n330.0 -0.3 0.0 0.6 0.0 0.7 0.0\n 0.1 0.0 -0.2 0.0 0.8 0.0\n  0.4 0.0 0.5 0.0 -0.9 0.0\n",
     'S', 50, 1, {{1, 1, 330e9, 0.3, 180}, {3, 1, 330e9, 0.7, 0}, {4, 1, 330e9, 0.1, 0}, {9, 1, 330e9, 0.9, 180}}},
    // Four ports, each row wrapped over two lines.
    {"wrap.s4p",
     "# HZ S MA\n5 1 0 2 0\n 3 0 4 0\n 5 0 6 0\n 7 0 8 0\n 9 0 10 0\n 11 0 12 0\n 13 0 14 0\n 15 0 16 0\n"
     "6 1 1 2 1 3 1 4 1 5 1 6 1 7 1 8 1 9 1 10 1 11 1 12 1 13 1 14 1 15 1 16 1\n",
     'S', 50, 2, {{1, 1, 5, 1, 0}, {5, 1, 5, 5, 0}, {16, 1, 5, 16, 0}, {7, 2, 6, 7, 1}}},
};

TEST(Touchstone, ReadsTheFormsOfVersionOne) {
    TestFolder dir("ts");
    for (const ReadCase& c : ReadCases) {
        const std::string path = dir.Write(c.name, c.text);
        const TouchstoneData d = ReadTouchstone(path, TouchstonePortCount(path));
        EXPECT_EQ(d.Parameter, c.parameter) << c.name;
        EXPECT_DOUBLE_EQ(d.Options.reference, c.reference) << c.name;
        ASSERT_EQ(d.Values.PointCount(), c.points) << c.name;
        for (const Expected& e : c.values) {
            const SType& p = d.Values.At(e.k, e.f);
            EXPECT_DOUBLE_EQ(p.freq, e.freq) << c.name << " k" << e.k;
            EXPECT_NEAR(p.mag, e.mag, 1e-12) << c.name << " k" << e.k;
            EXPECT_NEAR(p.phase, e.phase, 1e-9) << c.name << " k" << e.k;
        }
    }
}

// The reference read from the file serves the S and Z sets.
TEST(Touchstone, MeasuredSetsUseTheFilesReference) {
    TestFolder dir("ts");
    struct Case {
        const char* text;
        double s, z;  // magnitudes, phase 0
    } cases[] = {{"# HZ Z RI R 75\n1 2 0\n", 1.0 / 3, 150},
                 {"# HZ S RI R 75\n1 0.5 0\n", 0.5, 225},
                 {"# HZ Y RI R 50\n1 1 0\n", 0, 50}};
    for (const Case& c : cases) {
        const MeasuredSParams m = MeasuredSets(ReadTouchstone(dir.Write("m.s1p", c.text), 1));
        EXPECT_NEAR(m.S.At(1, 1).mag, c.s, 1e-12) << c.text;
        EXPECT_NEAR(m.Z.At(1, 1).mag, c.z, 1e-9) << c.text;
        EXPECT_EQ(m.Report.SingularPoints, 0);
    }
}

TEST(Touchstone, RefusedFiles) {
    TestFolder dir("ts");
    using namespace std::string_literals;
    // The start of a PNG image, a '[' on a line of its own further on.
    const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\n[\x08\x06\0\0\0"s;
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {{"[Version] 2.0\n# GHz S MA R 50\n[Number of Ports] 1\n1 0.5 0\n", TouchstoneVersion2Message},
                 {"# GHz H MA R 50\n1 0.5 0\n", TouchstoneParameterMessage},
                 {"", TouchstoneEmptyMessage},
                 {" \r\n\t\n\n", TouchstoneEmptyMessage},
                 {"! only a comment\n# GHz S MA R 50\n", TouchstoneNoPointMessage},
                 {png, TouchstoneBinaryMessage},
                 {"# GHz S MA R 50\n1 0.5 0\n2 0.5\0 0\n"s, TouchstoneBinaryMessage}};
    for (const Case& c : cases) {
        try {
            ReadTouchstone(dir.Write("r.s1p", c.text), 1);
            ADD_FAILURE() << c.text;
        } catch (const TouchstoneError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    // A word that is no number: the file, the line (a CRLF ends one) and the word.
    const std::string words = dir.Write("n.s1p", "! made by hand\r\n\r\n# GHz S RI\r\n1 0.5 0\r\n75.0 abc def\r\n");
    try {
        ReadTouchstone(words, 1);
        ADD_FAILURE() << "read";
    } catch (const SampleValueError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Line 5 of \"" + words + "\" holds \"abc\", which is not a number: the file is not read.");
    }
    EXPECT_THROW(TouchstonePortCount("a.sxp"), ConversionError);
    EXPECT_EQ(TouchstonePortCount("dir.s9/a.s4p"), 4);
}

// A field that is no finite number, wherever it stands (a value of each
// format, a frequency, the reference, a noise line), is refused naming the
// file, its line and the field: "nan" is not read as 0 nano nor "1e400" as an
// infinity. A number below the smallest double is 0 and is read.
TEST(Touchstone, ValuesThatAreNoFiniteNumberAreRefused) {
    TestFolder dir("ts");
    const std::string two = "# GHz S MA R 50\n1 .9 -10 .1 20 .1 20 .8 -5\n2 .8 -20 .2 40 .2 40 .7 -10\n";
    const struct {
        const char* where;
        const char* name;
        std::string text;  // '@' stands for the field
        std::size_t line;  // the field's line
    } places[] = {
        {"real part", "ri.s1p", "! by hand\n# GHz S RI R 50\n1 0.5 0\n2 @ 0.1\n", 4},
        {"angle", "ma.s1p", "# MHz S MA R 50\n1 0.5 0\n2 0.5 @\n", 3},
        {"decibels", "db.s1p", "# HZ S DB R 50\n100 @ 20\n", 2},
        {"frequency", "f.s1p", "# GHz S MA R 50\n@ 0.5 0\n", 2},
        {"wrapped row", "row.s3p", "# HZ S RI\n5 1 0 2 0 3 0\n 4 0 @ 0 6 0\n 7 0 8 0 9 0\n", 3},
        {"reference", "r.s1p", "# GHz S MA R @\n1 0.5 0\n", 1},
        {"reference of port 2", "r.s2p", "# GHz Z MA R 50 @\n1 .9 -10 .1 20 .1 20 .8 -5\n", 1},
        {"noise value", "noise.s2p", two + "1 2.5 .6 70 .3\n2 3 @ 80 .35\n", 5},
        {"noise frequency", "nf.s2p", two + "1 2.5 .6 70 .3\n@ 3 .5 80 .35\n", 5},
    };
    const std::string notFinite = "which is not a finite number";
    const std::string beyond = "beyond the largest number a double holds (about 1.8E308)";
    const struct {
        const char* field;
        const std::string& why;
    } fields[] = {{"nan", notFinite}, {"NaN", notFinite},  {"-nan", notFinite}, {"inf", notFinite},
                  {"INF", notFinite}, {"-inf", notFinite}, {"1e400", beyond},    {"-1e400", beyond}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        const auto with = [&](const std::string& field) {
            std::string text = place.text;
            text.replace(text.find('@'), 1, field);
            return dir.Write(place.name, text);
        };
        const int ports = TouchstonePortCount(place.name);
        for (const auto& f : fields) {
            SCOPED_TRACE(f.field);
            const std::string path = with(f.field);
            try {
                ReadTouchstoneNetwork(path, ports, 100);
                ADD_FAILURE() << "read";
            } catch (const SampleValueError& e) {
                EXPECT_EQ(std::string(e.what()), "Line " + std::to_string(place.line) + " of \"" + path +
                                                     "\" holds \"" + f.field + "\", " + f.why +
                                                     ": the file is not read.");
            }
        }
        // Below the smallest double: 0; a plain number: itself.
        for (const char* field : {"1e-400", "0.25"})
            EXPECT_NO_THROW(ReadTouchstoneNetwork(with(field), ports, 100)) << field;
    }
    const TouchstoneNetwork small =
        ReadTouchstoneNetwork(dir.Write("s.s1p", "# HZ S RI R 1e-400\n1 1e-400 -0.5\n"), 1, 9);
    EXPECT_EQ(small.Options.reference, 0);
    EXPECT_EQ(small.Pair(1, 1, 1).mag, 0.5);
    // Numbers finite as written that are not once read: refused by the point's line.
    const struct {
        const char* name;
        const char* text;
        const char* message;  // '@' stands for the path
    } computed[] = {
        {"db.s1p", "# HZ S DB\n1 0.5 0\n2 7000 45\n",
         "The frequency point of line 3 of @ gives S11 no finite value (7000 45 as DB)"},
        {"ghz.s1p", "# GHZ S MA\n1e300 0.5 0\n",
         "Line 2 of @ holds the frequency 1E300 GHZ, which is no finite number of hertz"},
        {"y.s2p", "# HZ Y RI R 50 0\n1 0.5 0 0 0 0 0 0.5 0\n",
         "The frequency point of line 2 of @ gives Y12 no finite value (0 0 as RI, normalised to 0 ohms)"},
    };
    for (const auto& c : computed) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write(c.name, c.text);
        std::string expected = std::string(c.message) + ": the file is not read.";
        expected.replace(expected.find('@'), 1, "\"" + path + "\"");
        try {
            ReadTouchstoneNetwork(path, TouchstonePortCount(path), 100);
            ADD_FAILURE() << "read";
        } catch (const TouchstoneError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

// A line with a value too many or too few is refused where it stands, naming
// the file, the line, the values it holds and those the point takes; points
// spread over whole lines of whole pairs are read.
TEST(Touchstone, LinesOfTheWrongLengthAreNamed) {
    TestFolder dir("ts");
    const std::string two = "# GHz S MA R 50\n1 .9 -10 .1 20 .1 20 .8 -5\n";
    const std::string three = "# HZ S RI\n5 1 0 2 0 3 0\n 4 0 5 0 6 0\n";
    const struct {
        const char* name;
        std::string text;
        const char* message;  // after "Line N of \"<path>\" holds "; empty: read
    } cases[] = {
        {"more.s1p", "# GHz S MA R 50\n330 0.3 0.8\n331.7 0.3 0.9 0.1\n332 0.3 0.9\n",
         "Line 3 @ 4 values where a frequency point of a 1-port file takes 3 (the frequency and 1 pair)"},
        {"fewer.s1p", "# GHz S MA R 50\n331.7 0.3\n332 0.3 0.9\n",
         "Line 2 @ 2 values where a frequency point of a 1-port file takes 3 (the frequency and 1 pair)"},
        {"cut.s1p", "# HZ S MA\n1 0.5 0\n2",
         "Line 3 @ 1 value where a frequency point of a 1-port file takes 3 (the frequency and 1 pair)"},
        {"more.s2p", two + "2 .9 -10 .1 20 .1 20 .8 -5 0\n",
         "Line 3 @ 10 values where a frequency point of a 2-port file takes 9 (the frequency and 4 pairs)"},
        {"split.s2p", two + "2 .9 -10 .1 20 .1\n 20 .8 -5\n",
         "Line 3 @ 6 values where a frequency point of a 2-port file takes 9 (the frequency and 4 pairs)"},
        {"wrapped.s2p", two + "2 .9 -10 .1 20\n .1 20 .8 -5\n", ""},
        // A row short of a pair: the next point's frequency would be read as a value.
        {"row.s3p", three + " 7 0 8 0\n6 1 0 2 0 3 0\n",
         "Line 5 @ 7 values where the frequency point of line 2 takes 2 more (1 pair)"},
        {"long.s3p", three + " 7 0 8 0 9 0 1 1\n",
         "Line 4 @ 8 values where the frequency point of line 2 takes 6 more (3 pairs)"},
        {"end.s3p", three, "Line 3 @ 6 values where the frequency point of line 2 takes 12 more (6 pairs)"},
        {"whole.s3p", three + " 7 0 8 0 9 0\n6 1 0 2 0 3 0 4 0 5 0 6 0 7 0 8 0 9 0\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write(c.name, c.text);
        const int ports = TouchstonePortCount(path);
        if (!*c.message) {
            EXPECT_EQ(ReadTouchstoneNetwork(path, ports, 100).Points(), 2);
            continue;
        }
        std::string expected = std::string(c.message) + ": the file is not read.";
        expected.replace(expected.find('@'), 1, "of \"" + path + "\" holds");
        try {
            ReadTouchstoneNetwork(path, ports, 100);
            ADD_FAILURE() << "read";
        } catch (const TouchstoneError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

// A file read in blocks: lines longer than a block, lines cut by the end of a
// block, LF, CRLF and lone CR line ends, a byte-order mark, a last line
// without its end.
TEST(Touchstone, LinesAcrossTheBlocksOfALongFile) {
    TestFolder dir("ts");
    const int points = 60000;
    std::string text = "\xEF\xBB\xBF# KHZ S MA R 50\n!" + std::string(700000, 'c') + "\n";
    const char* ends[] = {"\n", "\r\n", "\r"};
    for (int f = 1; f <= points; ++f) {
        text += std::to_string(f) + (f % 10000 == 0 ? std::string(300000, ' ') : " ") + "0.25 -" +
                std::to_string(f % 360) + (f == points ? "" : ends[f % 3]);
    }
    const TouchstoneNetwork t = ReadTouchstoneNetwork(dir.Write("long.s1p", text), 1, points + 1);
    ASSERT_EQ(t.Points(), points);
    EXPECT_FALSE(t.Truncated);
    ASSERT_EQ(t.Comments.size(), 1u);
    EXPECT_EQ(t.Comments[0].size(), 700001u);
    EXPECT_EQ(t.HeaderLine, "# KHZ S MA R 50");
    for (int f : {1, 2, 3, 9999, 10000, 10001, 31415, points}) {
        EXPECT_DOUBLE_EQ(t.Freq[static_cast<std::size_t>(f - 1)], 1e3 * f) << f;
        EXPECT_DOUBLE_EQ(t.Pair(f, 1, 1).mag, 0.25) << f;
        EXPECT_DOUBLE_EQ(t.Pair(f, 1, 1).phase, -(f % 360)) << f;
    }
}

// Once it has the points it keeps the reader reads no further: what follows is
// never looked at.
TEST(Touchstone, ReadingStopsAtTheLastPointKept) {
    TestFolder dir("ts");
    const std::string path = dir.Write("stop.s1p", "# HZ S MA\n1 0.5 0\n2 0.5 0\n3 x y\n[Version] 2.0\n");
    const TouchstoneNetwork t = ReadTouchstoneNetwork(path, 1, 2);
    EXPECT_EQ(t.Points(), 2);
    EXPECT_TRUE(t.Truncated);
    EXPECT_THROW(ReadTouchstoneNetwork(path, 1, 3), SampleValueError);
}

// In a two-port file only a noise line (five numbers, its frequency not above
// the last point's) starts the noise block: a file cut inside its last
// frequency is cut, and a sweep downwards is read whole.
TEST(Touchstone, TwoPortNoiseBlocksAndCutFiles) {
    TestFolder dir("ts");
    const std::string head = "# GHz S MA R 50\n1 .9 -10 .1 20 .1 20 .8 -5\n2 .8 -20 .2 40 .2 40 .7 -10\n";
    const struct {
        std::string text;
        int points;  // -1: cut
        double last;  // frequency of the last point, GHz
    } cases[] = {
        {head + "1", -1, 0},
        {head + "1.5 .9 -10", -1, 0},
        {head + "1.5 .9 -10 .1 20 .1 20", -1, 0},
        {head + "1 2.5 .6 70 .3\n2 3 .5 80 .35\n", 2, 2},
        {head + "! NOISE PARAMETERS\n2 2.5 .6 70 .3 ! at the last frequency\n", 2, 2},
        {head + "0.5 .7 -30 .3 60 .3 60 .6 -15\n", 3, 0.5},
        {head + "3 .7 -30 .3 60 .3 60\n .6 -15\n", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir.Write("n.s2p", c.text);
        if (c.points < 0) {
            try {
                ReadTouchstoneNetwork(path, 2, 100);
                ADD_FAILURE() << "read";
            } catch (const TouchstoneError& e) {
                EXPECT_NE(std::string(e.what()).find("Line 4 of \"" + path + "\" holds "), std::string::npos)
                    << e.what();
            }
            continue;
        }
        const TouchstoneNetwork t = ReadTouchstoneNetwork(path, 2, 100);
        ASSERT_EQ(t.Points(), c.points);
        EXPECT_DOUBLE_EQ(t.Freq.back(), c.last * 1e9);
    }
}

TEST(Touchstone, LongFilesStopAtTheSetsCapacity) {
    TestFolder dir("ts");
    std::string text = "# HZ S MA\n";
    for (int i = 1; i <= MaxSParamPoints + 3; ++i) text += std::to_string(i) + " 0.5 0\n";
    const TouchstoneData d = ReadTouchstone(dir.Write("l.s1p", text), 1);
    EXPECT_EQ(d.Values.PointCount(), MaxSParamPoints);
    EXPECT_TRUE(d.Truncated);
}

// A decimal comma in the program's locale.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(Touchstone, WrittenAndReadBack) {
    TestFolder dir("ts");
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    for (int n : {1, 2, 3, 6}) {
        SParamSet s;
        s.Resize(n, 3);
        for (int k = 1; k <= n * n; ++k)
            for (int f = 1; f <= 3; ++f) s.At(k, f) = {f * 1.5e6, 0.01 * k + 0.001 * f, -170.25 + 10 * k};
        const std::string path = TouchstoneFileName(JoinPath(dir.Path(), "saved.txt"), n);
        WriteTouchstone(path, s, 'S', 50, {"!Extracted from measurement file : m.s2p"});
        const std::string text = TestFolder::Read(path);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        const TouchstoneData d = ReadTouchstone(path, TouchstonePortCount(path));
        ASSERT_EQ(d.Values.PointCount(), 3);
        for (int k = 1; k <= n * n; ++k)
            for (int f = 1; f <= 3; ++f) {
                EXPECT_DOUBLE_EQ(d.Values.At(k, f).freq, s.At(k, f).freq);
                EXPECT_NEAR(d.Values.At(k, f).mag, s.At(k, f).mag, 1e-12) << n << " k" << k;
                EXPECT_NEAR(d.Values.At(k, f).phase, s.At(k, f).phase, 1e-9) << n << " k" << k;
            }
    }
    std::locale::global(before);
}

// The writer never writes a text its reader refuses: a number that is not
// finite is refused by name rather than written "NAN" or "INF", and the largest
// finite ones are written so that they read back finite.
TEST(Touchstone, WrittenNumbersAreNumbersTheReaderTakes) {
    const auto set = [](double freq2, double mag21, double phase11) {
        SParamSet s;
        s.Resize(2, 2);
        for (int k = 1; k <= 4; ++k)
            for (int f = 1; f <= 2; ++f) s.At(k, f) = {f * 1e6, 0.5, 10};
        s.At(1, 2).freq = freq2;
        s.At(3, 2).mag = mag21;  // k = 3: row 2, column 1
        s.At(1, 1).phase = phase11;
        return s;
    };
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const struct {
        SParamSet s;
        char parameter;
        double reference;
        const char* message;  // before ": no Touchstone file is written."
    } refused[] = {
        {set(2e6, inf, 10), 'S', 50, "S21 at 2000000 Hz is not a finite number (INF)"},
        {set(2e6, 0.5, nan), 'S', 50, "S11 at 1000000 Hz is not a finite number (NAN)"},
        {set(2e6, -inf, 10), 'Z', 50, "Z21 at 2000000 Hz is not a finite number (-INF)"},
        {set(nan, 0.5, 10), 'S', 50, "The frequency of point 2 is not a finite number (NAN)"},
        {set(2e6, 0.5, 10), 'S', inf, "The reference impedance is not a finite number (INF)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        try {
            TouchstoneText(c.s, c.parameter, c.reference, {});
            ADD_FAILURE() << "written";
        } catch (const TouchstoneError& e) {
            EXPECT_EQ(std::string(e.what()), std::string(c.message) + ": no Touchstone file is written.");
        }
    }
    // Extreme finite numbers in every format read back finite and close.
    TestFolder dir("ts");
    const double big = std::numeric_limits<double>::max();
    for (auto format : {TouchstoneOptions::MA, TouchstoneOptions::DB, TouchstoneOptions::RI}) {
        SCOPED_TRACE(format);
        const double mag = format == TouchstoneOptions::MA ? big : format == TouchstoneOptions::DB ? 1e100 : 1e300;
        const std::vector<SType> points = {{big, mag, -180}, {1, std::numeric_limits<double>::denorm_min(), 45}};
        TouchstoneWriteOptions o;
        o.format = format;
        const auto value = [&](int f, int) { return points[static_cast<std::size_t>(f - 1)]; };
        const std::string path = dir.Write("x.s1p", TouchstoneNetworkText(1, 2, value, o, {}));
        const TouchstoneNetwork t = ReadTouchstoneNetwork(path, 1, 9);
        EXPECT_NEAR(t.Freq[0] / big, 1, 1e-14);
        EXPECT_NEAR(t.Pair(1, 1, 1).mag / mag, 1, 1e-12);
        EXPECT_TRUE(std::isfinite(t.Pair(2, 1, 1).mag));
    }
}

TEST(Touchstone, TwoPortTextAndNormalisedZ) {
    SParamSet z;
    z.Resize(2, 1);
    const double mags[] = {150, 10, 20, 25};
    for (int k = 1; k <= 4; ++k) z.At(k, 1) = {1e6, mags[k - 1], 0};
    EXPECT_EQ(TouchstoneText(z, 'Z', 50, {"!Extracted from simulation file : a.spc"}),
              "!Extracted from simulation file : a.spc\n# HZ Z MA R 50\n"
              "!freq magS11 phS11 magS21 phS21 magS12 phS12 magS22 phS22 \n"
              "1000000 3 0 0.4 0 0.2 0 0.5 0\n");
    EXPECT_EQ(TouchstoneFileName("d/meas.txt", 2), "d/meas.s2p");
}

}  // namespace
