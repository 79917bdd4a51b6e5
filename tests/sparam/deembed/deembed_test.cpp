// One-port de-embedding: measurements read in every format, a matched line and
// a two-port fixture removed, the result files written, and the readers' limits.
#include "sparam/deembed/deembed.h"

#include "common/test_folder.h"
#include "simresults/sample_checks.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// Builds a complex number from a magnitude and an angle in radians; Polar(1, -phi) is the unit
// phasor that a delay of phase phi multiplies by.
complexe Polar(double mag, double rad) { return {mag * std::cos(rad), mag * std::sin(rad)}; }
complexe Mul(complexe a, complexe b) { return ComplexMul(a, b); }

// Checks the real and imaginary parts separately, each within tol, so the bound is per component
// rather than on the modulus; what labels any failure.
void ExpectComplexNear(const DeembedPoint& p, complexe want, double tol, const std::string& what) {
    EXPECT_NEAR(p.Re, want.Re, tol) << what;
    EXPECT_NEAR(p.Im, want.Im, tol) << what;
}

// The separator of the user's locale, put back after the test.
struct SeparatorScope {
    // Sets the decimal separator for the scope's lifetime; the destructor puts back '.', not
    // whatever was set before, so the other tests rely on '.' being the default.
    explicit SeparatorScope(char c) { SetDecimalSeparator(c); }
    ~SeparatorScope() { SetDecimalSeparator('.'); }
};

// A load seen through a matched 50-ohm line of 2.5 ns, at three frequencies,
// written in each measurement format; de-embedding the line gives the load back.
struct MeasurementCase {
    const char* name;
    DeembedFormat format;
};

class MatchedLine : public ::testing::TestWithParam<MeasurementCase> {
protected:
    TestFolder dir{"deembed_line"};
};

TEST_P(MatchedLine, DeembeddingTheLineGivesTheLoadBack) {
    const complexe zLoad{30, 20};
    const complexe gLoad = ReflectionFromImpedance50(zLoad);
    const double delay = 2.5e-9;
    const double freqs[] = {1e6, 37.5e6, 1.2e9};
    // The Touchstone text gets an option line for S in real/imaginary pairs in Hz; the other
    // formats get the three header lines that their readers skip before the data.
    std::string text = GetParam().format == DeembedFormat::Touchstone ? "! measured\n# hz s ri r 50\n"
                                                                     : "Header one\nHeader two\ncolumns\n";
    for (double f : freqs) {
        // The reflection crosses the line twice, so its phase turns by -2·ω·delay = -4πf·delay; at
        // 1 MHz that is -4π·1e6·2.5e-9 = -0.01π rad, or -1.8 degrees.
        const complexe s = Mul(gLoad, Polar(1, -4 * Pi * f * delay));
        const complexe z = ImpedanceFromReflection50(s);
        complexe v = s;
        // The magnitude/phase formats store the phase in degrees, hence the 180/π factor.
        if (GetParam().format == DeembedFormat::S11MagPh) v = {ComplexAbs(s), ComplexArg(s) * 180 / Pi};
        if (GetParam().format == DeembedFormat::Z11ReIm) v = z;
        if (GetParam().format == DeembedFormat::Z11MagPh) v = {ComplexAbs(z), ComplexArg(z) * 180 / Pi};
        text += FloatToStrDot(f) + "\t" + FloatToStrDot(v.Re) + "\t" + FloatToStrDot(v.Im) + "\n";
    }
    DeembedData d;
    LoadDeembedMeasurement(d, dir.Write(GetParam().name, text), GetParam().format);
    ASSERT_EQ(d.PointCount, 3);
    EXPECT_EQ(d.CurveCount, 1);
    EXPECT_TRUE(d.MeasLoaded);
    // The delay goes through its field text and back, DelayText(2.5) then ReadDelayNs, before the
    // ×1e-9 turns nanoseconds into seconds.
    DeembedMatchedLine(d, ReadDelayNs(DelayText(2.5)) * 1e-9);
    // De-embedding adds the second curve beside the measured one.
    EXPECT_EQ(d.CurveCount, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(d.DeembS11[i].Freq, freqs[i]);
        EXPECT_DOUBLE_EQ(d.DeembZ11[i].Freq, freqs[i]);
        ExpectComplexNear(d.DeembS11[i], gLoad, 1e-9, GetParam().name);
        // Impedances are compared at 1e-7, looser than the reflections, because their values are
        // tens of ohms rather than below 1.
        ExpectComplexNear(d.DeembZ11[i], zLoad, 1e-7, GetParam().name);
        // The measured pair describes one point.
        const complexe z = ImpedanceFromReflection50({d.MeasS11[i].Re, d.MeasS11[i].Im});
        ExpectComplexNear(d.MeasZ11[i], z, 1e-7, GetParam().name);
    }
    // A delay of 0 leaves the measurement as it is.
    DeembedMatchedLine(d, 0);
    // The tolerance of 0 requires a zero delay to copy the measured reflection exactly.
    ExpectComplexNear(d.DeembS11[2], {d.MeasS11[2].Re, d.MeasS11[2].Im}, 0, "delay 0");
}

// The test names take the format's integer value, since gtest allows only letters, digits and
// underscores there and the file names hold dots.
INSTANTIATE_TEST_SUITE_P(Formats, MatchedLine,
                         ::testing::Values(MeasurementCase{"m.s50", DeembedFormat::S11ReIm},
                                           MeasurementCase{"mp.s50", DeembedFormat::S11MagPh},
                                           MeasurementCase{"m.z", DeembedFormat::Z11ReIm},
                                           MeasurementCase{"mp.z", DeembedFormat::Z11MagPh},
                                           MeasurementCase{"m.s1p", DeembedFormat::Touchstone}),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.format)); });

// The format of a measurement: a one-port Touchstone name whatever the
// dialog's file type, other names by the file type.
TEST(DeembedFormats, OnePortTouchstoneNamesWhateverTheFileType) {
    // Per these cases, a last path part ending in .s1p in any letter case is read as Touchstone
    // whatever the file type; a directory named .s1p or a name ending .s1p.txt does not count;
    // file types 1 to 5 map to S11ReIm, S11MagPh, Z11ReIm, Z11MagPh and Touchstone.
    const struct {
        const char* name;
        int fileType;
        DeembedFormat format;
    } cases[] = {{"m.s1p", 1, DeembedFormat::Touchstone},     {"d/m.v2.S1P", 3, DeembedFormat::Touchstone},
                 {"m.s50", 2, DeembedFormat::S11MagPh},       {"d.s1p/m.z", 3, DeembedFormat::Z11ReIm},
                 {"m.s2p", 1, DeembedFormat::S11ReIm},        {"m.txt", 5, DeembedFormat::Touchstone},
                 {"m.s1p.txt", 4, DeembedFormat::Z11MagPh}};
    for (const auto& c : cases) EXPECT_EQ(DeembedFormatOf(c.name, c.fileType), c.format) << c.name;
}

TEST(Deembed, MatchedLineDelayAndItsFieldUseADotWhateverTheLocale) {
    SeparatorScope comma(',');
    // The delay text is written with a dot although the separator is set to ','.
    EXPECT_EQ(DelayText(MatchedLineDelayNs(2.2, 1)), "4.944");
    // Surrounding blanks are accepted, but a comma decimal, an empty field, trailing letters and
    // an engineering suffix such as "1n" all throw ConversionError.
    EXPECT_DOUBLE_EQ(ReadDelayNs(" 4.944 "), 4.944);
    EXPECT_DOUBLE_EQ(ReadDelayNs("10"), 10);
    for (const char* bad : {"4,944", "", "4.9x", "1n"}) EXPECT_THROW(ReadDelayNs(bad), ConversionError) << bad;
    // Nothing is de-embedded before a measurement is loaded.
    DeembedData d;
    // Without a loaded measurement the matched-line step does nothing and no curve appears.
    DeembedMatchedLine(d, 1e-9);
    EXPECT_EQ(d.CurveCount, 0);
}

// A short behind a two-port fixture, the fixture given as S or as normalised Z
// parameters: the de-embedded reflection is -1 at every point.
TEST(Deembed, ShortThroughATwoPortFixture) {
    TestFolder dir{"deembed_fixture"};
    const double freqs[] = {1e8, 2e8, 3e8};
    SParamSet fixture;
    // Parameters are indexed from 1: At(k, f) with k from 1 to 4 in the order 11, 12, 21, 22 (the
    // order of v below) and f from 1 to 3 for the frequencies.
    fixture.Resize(2, 3);
    std::string meas = "h1\nh2\nh3\n";
    for (int f = 1; f <= 3; ++f) {
        // phi is the one-way phase of 0.7 ns at each frequency; S12 gets an extra 0.1 rad so it
        // differs from S21, and S11 changes with f so every point differs.
        const double phi = 2 * Pi * freqs[f - 1] * 0.7e-9;
        const complexe s11{0.1, 0.2 * f}, s22{-0.15, 0.05}, s21 = Polar(0.8, -phi), s12 = Polar(0.75, -phi + 0.1);
        const complexe v[] = {s11, s12, s21, s22};
        for (int k = 1; k <= 4; ++k) {
            StoreComplex(fixture.At(k, f), v[k - 1]);
            fixture.At(k, f).freq = freqs[f - 1];
        }
        // Gm = S11 + S21 S12 G / (1 - S22 G) for G = -1.
        const complexe gm = ComplexSub(s11, ComplexDiv(Mul(s21, s12), ComplexAdd({1, 0}, s22)));
        meas += FloatToStrDot(freqs[f - 1]) + "\t" + FloatToStrDot(gm.Re) + "\t" + FloatToStrDot(gm.Im) + "\n";
    }
    SParamSet z;
    // The Z fixture is only usable if every point converts, so no singular point is allowed.
    ASSERT_EQ(ConvertSToZ(fixture, 50, z).SingularPoints, 0);
    // Writes a two-port Touchstone RI table in the column order 11, 21, 12, 22, which is why k
    // runs 1, 3, 2, 4 over the 11, 12, 21, 22 storage; the Z set is scaled by 1/50 so its values
    // are normalised to the R 50 of the option line.
    auto riText = [&](const SParamSet& set, const char* kind, double scale) {
        std::string t = std::string("# Hz ") + kind + " RI R 50\n";
        for (int f = 1; f <= 3; ++f) {
            t += FloatToStrDot(freqs[f - 1]);
            for (int k : {1, 3, 2, 4}) {  // 11, 21, 12, 22
                const complexe c = ComplexOfPoint(set.At(k, f));
                t += "\t" + FloatToStrDot(c.Re * scale) + "\t" + FloatToStrDot(c.Im * scale);
            }
            t += "\n";
        }
        return t;
    };
    const std::pair<const char*, std::string> fixtures[] = {{"fixture_s.s2p", riText(fixture, "S", 1)},
                                                            {"fixture_z.s2p", riText(z, "Z", 1.0 / 50)}};
    for (const auto& [name, text] : fixtures) {
        DeembedData d;
        // Before any measurement the fixture step leaves the data alone; the path returned here is
        // rebuilt below as dir.Path() + "/" + name.
        DeembedThroughFixtureFile(d, dir.Write(name, text));  // nothing loaded: nothing done
        EXPECT_EQ(d.CurveCount, 0);
        LoadDeembedMeasurement(d, dir.Write("short.s50", meas), DeembedFormat::S11ReIm);
        DeembedThroughFixtureFile(d, dir.Path() + "/" + name);
        EXPECT_EQ(d.CurveCount, 2);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(d.DeembS11[i].Freq, freqs[i]) << name;
            ExpectComplexNear(d.DeembS11[i], {-1, 0}, 1e-9, name);
            // A short has zero impedance, so only its real part is checked against 0.
            EXPECT_NEAR(d.DeembZ11[i].Re, 0, 1e-7) << name;
        }
    }
    // A fixture of fewer points de-embeds only the first ones.
    DeembedData d;
    LoadDeembedMeasurement(d, dir.Path() + "/short.s50", DeembedFormat::S11ReIm);
    // A zero-delay pass first fills the de-embedded reflection with the measurement, so the third
    // point's value is known before the shorter fixture is applied.
    DeembedMatchedLine(d, 0);
    const std::string full = riText(fixture, "S", 1);
    // rfind from size() - 2 skips the final newline and finds the one before the last data line;
    // keeping everything up to it leaves a fixture of two frequencies.
    DeembedThroughFixtureFile(d, dir.Write("two.s2p", full.substr(0, full.rfind('\n', full.size() - 2) + 1)));
    ExpectComplexNear(d.DeembS11[1], {-1, 0}, 1e-9, "second point");
    // The third point, beyond the fixture's points, keeps exactly the value of the zero-delay
    // pass.
    ExpectComplexNear(d.DeembS11[2], {d.MeasS11[2].Re, d.MeasS11[2].Im}, 0, "third point kept");
}

TEST(Deembed, ThroughFixtureFormula) {
    // The identity fixture leaves the reflection; a matched attenuator of 0.5
    // each way scales it by 4.
    const complexe gm{0.3, -0.2};
    // With S11 = S22 = 0 the result reduces to Gm / (S21 S12): with both at 1 it stays Gm; with
    // both at 0.5 the divisor is 0.25, so 0.3 becomes 1.2 and -0.2 becomes -0.8.
    const complexe same = DeembedThroughFixture({0, 0}, {1, 0}, {1, 0}, {0, 0}, gm);
    EXPECT_DOUBLE_EQ(same.Re, 0.3);
    EXPECT_DOUBLE_EQ(same.Im, -0.2);
    const complexe scaled = DeembedThroughFixture({0, 0}, {0.5, 0}, {0.5, 0}, {0, 0}, gm);
    EXPECT_DOUBLE_EQ(scaled.Re, 1.2);
    EXPECT_DOUBLE_EQ(scaled.Im, -0.8);
}

// The readers take what real files hold: option words in any case, TABs and
// runs of blanks as separators, leading blanks, empty lines.
struct OnePortCase {
    const char* name;
    const char* text;
    DeembedFormat format;
    std::vector<DeembedPoint> s11;  // expected
};

// Traced values: 0 dB at 180° is -1; "GHz" scales 1 to 1e9; MA 0.5 at 90° is 0.5i; without an
// option line the Touchstone defaults of GHz, S, MA, R 50 apply; Z RI normalised to 25 ohms gives
// 2·25 = 50 ohms, a reflection of 0 against 50; "2MEG" reads as 2e6.
const OnePortCase OnePortCases[] = {
    {"lower.s1p", "! lower-case options, a dB pair\n# hz s db r 50\n\n  1e6\t\t0\t180\n\n\t2e6  0 180 \n",
     DeembedFormat::Touchstone, {{1e6, -1, 0}, {2e6, -1, 0}}},
    {"ri.s1p", "# GHz S RI R 50\n1\t0\t1\n", DeembedFormat::Touchstone, {{1e9, 0, 1}}},
    {"mixed.s1p", "#\tMHz\tS\tMA\tR\t50\n3 0.5 90\n", DeembedFormat::Touchstone, {{3e6, 0, 0.5}}},
    {"noopt.s1p", "2 0.5 0\n", DeembedFormat::Touchstone, {{2e9, 0.5, 0}}},
    {"z25.s1p", "# HZ Z RI R 25\n100 2 0\n", DeembedFormat::Touchstone, {{100, 0, 0}}},
    {"table.s50", "h1\nh2\nh3\n  1e6\t 0.5\t0\n\n2MEG \t0.25 -0.5\n", DeembedFormat::S11ReIm,
     {{1e6, 0.5, 0}, {2e6, 0.25, -0.5}}},
};

TEST(Deembed, OnePortFilesLoadWhateverTheirSpelling) {
    TestFolder dir{"deembed_read"};
    for (const OnePortCase& c : OnePortCases) {
        DeembedData d;
        LoadDeembedMeasurement(d, dir.Write(c.name, c.text), c.format);
        ASSERT_EQ(d.PointCount, static_cast<int>(c.s11.size())) << c.name;
        for (std::size_t i = 0; i < c.s11.size(); ++i) {
            EXPECT_DOUBLE_EQ(d.MeasS11[i].Freq, c.s11[i].Freq) << c.name;
            ExpectComplexNear(d.MeasS11[i], {c.s11[i].Re, c.s11[i].Im}, 1e-12, c.name);
        }
    }
}

TEST(Deembed, ScikitRfShortLoadsAsMinusOneEverywhere) {
    // Asks python3 for the scikit-rf package folder with stderr discarded; if it is absent nothing
    // is printed, dir stays empty and the test is skipped below.
    FILE* pipe = ::popen("/usr/bin/python3 -c \"import importlib.util,os;"
                         "print(os.path.dirname(importlib.util.find_spec('skrf').origin))\" 2>/dev/null",
                         "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    std::string dir = std::fgets(buffer, sizeof buffer, pipe) ? buffer : "";
    ::pclose(pipe);
    while (!dir.empty() && (dir.back() == '\n' || dir.back() == '\r')) dir.pop_back();
    const std::string path = dir + "/data/short.s1p";
    if (dir.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "python3-scikit-rf is not installed";
    DeembedData d;
    LoadDeembedMeasurement(d, path, DeembedFormat::Touchstone);
    ASSERT_EQ(d.PointCount, 201);
    EXPECT_DOUBLE_EQ(d.MeasS11[0].Freq, 75e9);
    EXPECT_DOUBLE_EQ(d.MeasS11[200].Freq, 110e9);
    for (int i = 0; i < d.PointCount; ++i) {
        ExpectComplexNear(d.MeasS11[i], {-1, 0}, 1e-12, "point " + std::to_string(i));
        EXPECT_NEAR(d.MeasZ11[i].Re, 0, 1e-9);
    }
}

// Counts the entries of /proc/self/fd; the iterator's own descriptor is counted in every call, so
// two counts compare fairly.
int OpenFiles() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// A load that stops: the error (naming the file, the line and the word that
// did not read), the measurement and result loaded before kept whole and no
// file left open.
TEST(Deembed, StoppedLoads) {
    TestFolder dir{"deembed_errors"};
    std::string many = "a\nb\nc\n";
    // Three header lines, then one data line more than DeembedMaxPoints, which must raise
    // RangeError.
    for (int i = 1; i <= DeembedMaxPoints + 1; ++i) many += std::to_string(i) + "\t0\t0\n";
    struct ErrorCase {
        const char* name;
        std::string text;
        DeembedFormat format;
        enum { Word, Range, Touchstone, InOut } error;
        // For a Word error: the line number, a '|', then the text the message quotes.
        std::string where;  // of a word that did not read: the line and the word
    };
    // Line numbers count header and empty lines, and CRLF endings are accepted; the Z table's line
    // of two numbers is quoted whole, a Touchstone RI line with one number too few raises
    // TouchstoneError, and the unwritten file raises InOutError.
    const ErrorCase cases[] = {
        {"badnumber.s50", "a\nb\nc\n1\t0.5\t0\n2\tx\t0\n", DeembedFormat::S11ReIm, ErrorCase::Word, "Line 5|x"},
        {"twofields.z", "a\nb\nc\n1\t50\t0\n2\t50\n", DeembedFormat::Z11ReIm, ErrorCase::Word, "Line 5|2\t50"},
        {"badword.s1p", "# GHz S RI\r\n70 0.5 0\r\n\r\n75.0 abc def\r\n", DeembedFormat::Touchstone, ErrorCase::Word,
         "Line 4|abc"},
        {"many.s50", many, DeembedFormat::S11ReIm, ErrorCase::Range, ""},
        {"short.s1p", "# HZ S RI\n1 0.5\n", DeembedFormat::Touchstone, ErrorCase::Touchstone, ""},
        {"missing.s50", "", DeembedFormat::S11ReIm, ErrorCase::InOut, ""},
    };
    DeembedData d;
    // One point at 0.25 and a zero-delay pass set a known state with two curves that every stopped
    // load must leave unchanged.
    LoadDeembedMeasurement(d, dir.Write("good.s50", "a\nb\nc\n1\t0.25\t0\n"), DeembedFormat::S11ReIm);
    DeembedMatchedLine(d, 0);
    const int filesBefore = OpenFiles();
    for (const ErrorCase& c : cases) {
        // The missing case is given a path without writing the file.
        const std::string path = c.error == ErrorCase::InOut ? dir.Path() + "/" + c.name : dir.Write(c.name, c.text);
        try {
            LoadDeembedMeasurement(d, path, c.format);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const SampleValueError& e) {
            EXPECT_EQ(c.error, ErrorCase::Word) << c.name;
            const std::size_t bar = c.where.find('|');
            EXPECT_EQ(std::string(e.what()), c.where.substr(0, bar) + " of \"" + path + "\" holds \"" +
                                                 c.where.substr(bar + 1) + "\", " +
                                                 (c.format == DeembedFormat::Z11ReIm
                                                      ? "fewer than the three numbers of a point"
                                                      : "which is not a number") +
                                                 ": the file is not read.");
        } catch (const RangeError&) {
            EXPECT_EQ(c.error, ErrorCase::Range) << c.name;
        } catch (const TouchstoneError&) {
            EXPECT_EQ(c.error, ErrorCase::Touchstone) << c.name;
        } catch (const InOutError&) {
            EXPECT_EQ(c.error, ErrorCase::InOut) << c.name;
        }
        // After each stopped load the earlier measurement, its de-embedded result and the
        // open-file count must all be as before.
        EXPECT_EQ(d.PointCount, 1) << c.name;
        EXPECT_EQ(d.CurveCount, 2) << c.name;
        EXPECT_TRUE(d.MeasLoaded) << c.name;
        EXPECT_EQ(d.MeasS11[0].Re, 0.25) << c.name;
        EXPECT_EQ(d.DeembS11[0].Re, 0.25) << c.name;
        EXPECT_EQ(OpenFiles(), filesBefore) << c.name;
    }
}

// The three result files, exact, with '.' decimals whatever the separator, and
// their reading back.
TEST(Deembed, ResultFilesWrittenExactly) {
    // A comma separator checks that the written files still use '.' decimals.
    SeparatorScope comma(',');
    DeembedData d;
    d.Header1 = "Measured";
    d.Header2 = " on bench 2";
    d.PointCount = 2;
    d.DeembS11 = {{1e6, 0.5, -0.25}, {2.5e6, -1, 0}};
    d.DeembZ11 = {{1e6, 3, 4}, {2.5e6, 0, 0}};
    d.Fixture = "Zc (ohms) = 50 , Td (ns) = 4.944";
    // The Z file joins Header1 and Header2 on its first line, then the parameter line and a column
    // heading, then frequency and |Z| separated by a space with CRLF endings: 3 + 4i gives 5.
    EXPECT_EQ(DeembedFileText(d, DeembedSaveType::Z),
              "Measured on bench 2\r\nDeembedding - Parameters : Zc (ohms) = 50 , Td (ns) = 4.944\r\n"
              "Freq (Hz)   Zin deembedded (ohms)\r\n1000000 5\r\n2500000 0\r\n");
    EXPECT_EQ(DeembedFileText(d, DeembedSaveType::S50),
              "Measured on bench 2\r\nDeembedding - Parameters : Zc (ohms) = 50 , Td (ns) = 4.944\r\n"
              "Freq (Hz)   S11RE   S11IM\r\n1000000\t0.5\t-0.25\r\n2500000\t-1\t0\r\n");
    d.Fixture = "Fixture (Touchstone file) = /a/line.s2p";
    // The .s1p file leaves out the headers, puts the parameter line after '!' as a comment, writes
    // the option line and then tab-separated real/imaginary pairs.
    EXPECT_EQ(DeembedFileText(d, DeembedSaveType::S1P),
              "!Deembedding - Parameters : Fixture (Touchstone file) = /a/line.s2p\r\n# HZ S RI R 50\r\n"
              "!freq S11RE S11IM\r\n1000000\t0.5\t-0.25\r\n2500000\t-1\t0\r\n");
    d.Fixture = "Zc (ohms) = 50 , Td (ns) = 4.944";

    // The name typed is written; the file type's extension only goes to a name
    // without one, and a known extension chooses the format.
    const struct {
        const char* chosen;
        DeembedSaveType filter;
        const char* written;
        DeembedSaveType type;
    } names[] = {
        {"/a/deemb.s1p", DeembedSaveType::Z, "/a/deemb.s1p", DeembedSaveType::S1P},
        {"/a/result", DeembedSaveType::S1P, "/a/result.s1p", DeembedSaveType::S1P},
        {"/a/R.S50", DeembedSaveType::Z, "/a/R.S50", DeembedSaveType::S50},
        {"/a/out.txt", DeembedSaveType::S50, "/a/out.txt", DeembedSaveType::S50},
        {"/a.b/c", DeembedSaveType::Z, "/a.b/c.z", DeembedSaveType::Z},
    };
    // A known extension in any case (.s1p, .S50) chooses the type over the filter; an unknown one
    // such as .txt keeps the filter's type and gets nothing appended; a dot in a directory name
    // does not count, so "/a.b/c" becomes "/a.b/c.z".
    for (const auto& n : names) {
        const DeembedSavePlan plan = DeembedSaveAs(n.chosen, n.filter);
        EXPECT_EQ(plan.Name, n.written);
        EXPECT_EQ(plan.Type, n.type) << n.chosen;
    }

    // Written .s50 and .s1p read back: the joined header and the parameter line
    // become the headers, the points come back.
    TestFolder dir{"deembed_write"};
    const std::pair<DeembedSaveType, DeembedFormat> back[] = {{DeembedSaveType::S50, DeembedFormat::S11ReIm},
                                                              {DeembedSaveType::S1P, DeembedFormat::Touchstone}};
    for (const auto& [type, format] : back) {
        DeembedData r;
        // DeembedSaveAs("back", type) supplies the extension, so the reader sees a .s50 or .s1p
        // name.
        const std::string path = dir.Write(DeembedSaveAs("back", type).Name, DeembedFileText(d, type));
        LoadDeembedMeasurement(r, path, format);
        ASSERT_EQ(r.PointCount, 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_DOUBLE_EQ(r.MeasS11[i].Freq, d.DeembS11[i].Freq);
            // A bound of 1e-15 requires the written numbers to read back essentially unchanged.
            ExpectComplexNear(r.MeasS11[i], {d.DeembS11[i].Re, d.DeembS11[i].Im}, 1e-15, path);
        }
        // Only the .s50 reader is checked for headers: the joined first line becomes Header1 and
        // the parameter line Header2.
        if (format == DeembedFormat::S11ReIm) {
            EXPECT_EQ(r.Header1, "Measured on bench 2");
            EXPECT_EQ(r.Header2, "Deembedding - Parameters : Zc (ohms) = 50 , Td (ns) = 4.944");
        }
    }
}

TEST(Deembed, CurvesFollowTheConversionChoice) {
    DeembedData d;
    d.PointCount = 2;
    d.MeasS11 = {{1, 0.6, 0.8}, {2, 0, 0.5}};
    d.MeasZ11 = {{1, 30, 40}, {2, 5, 12}};
    d.DeembS11 = {{1, 0, 0}};
    d.DeembZ11 = {{1, 50, 0}};
    // With false the curve is |MeasS11|, giving |0.6 + 0.8i| = 1 and |0.5i| = 0.5; with true it is
    // |MeasZ11|, giving |30 + 40i| = 50 and |5 + 12i| = 13.
    const std::vector<Point2DType> s = DeembedCurve(d, 1, false), z = DeembedCurve(d, 1, true);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_DOUBLE_EQ(s[0].y, 1);
    EXPECT_DOUBLE_EQ(s[1].y, 0.5);
    EXPECT_DOUBLE_EQ(z[0].y, 50);
    EXPECT_DOUBLE_EQ(z[1].y, 13);
    // Curve 2 takes the de-embedded values and here has one point, as DeembZ11 holds one, though
    // PointCount is 2.
    EXPECT_EQ(DeembedCurve(d, 2, true).size(), 1u);
    EXPECT_DOUBLE_EQ(DeembedCurve(d, 2, true)[0].y, 50);
}

}  // namespace
