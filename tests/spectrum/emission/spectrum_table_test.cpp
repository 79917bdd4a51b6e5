// Spectrum tables: the unit tables, the layouts the reader takes, the files it
// refuses, a refused number keeping what was loaded, and saved families read
// back; measured waveforms opened through the result reader.
#include "common/test_folder.h"

#include "spectrum/emission/spectrum_table.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test gets its own temporary folder, and Write stores the text under the given name (default
// "m.tab") and returns the path the readers are then given.
class SpectrumTableFile : public ::testing::Test {
protected:
    TestFolder folder{"rudevi_spectrum_table_"};
    std::string Write(const std::string& text, const std::string& name = "m.tab") { return folder.Write(name, text); }
};

// One row "30 v" under "|Freq (<frequency unit>)\tS1 (<level unit>)".
TEST_F(SpectrumTableFile, UnitTables) {
    // One case per unit pair: the frequency unit and level unit put in the header, the level text
    // of the single row "30 <value>", and the expected frequency in Hz and level in base units.
    // For decibel units the expected level is 10^(value/20) times the unit's base: "dbua" with 40
    // gives 100 × 1e-6 = 1e-4, and "dBuV" with 20 gives 10 × 1e-6 = 1e-5.
    const struct {
        const char* frequencyUnit;
        const char* levelUnit;
        const char* value;
        double hz, level;
    } cases[] = {
        {"Hz", "V", "2", 30, 2},
        {"", "v", "2", 30, 2},
        {"THz", "A", "2", 30, 2},  // an unlisted frequency unit: 1
        {"kHz", "a", "2", 30e3, 2},
        {"Khz", "mV", "2", 30e3, 2e-3},
        {"KHz", "mv", "2", 30e3, 2e-3},
        {"khz", "mA", "2", 30e3, 2e-3},
        {"MHz", "ma", "2", 30e6, 2e-3},
        {"Mhz", "uV", "2", 30e6, 2e-6},
        {"mHz", "uv", "2", 30e6, 2e-6},  // milli read as mega
        {"mhz", "\xC2\xB5V", "2", 30e6, 2e-6},
        {"GHz", "\xB5v", "2", 30e9, 2e-6},  // the micro sign of an 8-bit file
        {"Ghz", "uA", "2", 30e9, 2e-6},
        {"gHz", "\xC2\xB5" "a", "2", 30e9, 2e-6},
        {"ghz", "nV", "2", 30e9, 2e-9},
        {"Hz", "na", "2", 30, 2e-9},
        {"Hz", "pV", "2", 30, 2e-12},
        {"Hz", "pa", "2", 30, 2e-12},
        {"Hz", "W", "2", 30, 2},  // neither table: as it stands
        {"Hz", "", "2", 30, 2},
        {"Hz", "dBV", "0", 30, 1},
        {"Hz", "dba", "-20", 30, 0.1},
        {"Hz", "dBmV", "0", 30, 1e-3},
        {"Hz", "dBm", "0", 30, 1e-3},
        {"Hz", "dbm", "20", 30, 1e-2},
        {"Hz", "dBuV", "0", 30, 1e-6},
        {"Hz", "dbua", "40", 30, 1e-4},
        {"Hz", "dB\xC2\xB5V", "20", 30, 1e-5},
        {"Hz", "dB\xB5" "A", "20", 30, 1e-5},
        {"Hz", "DBx", "0", 30, 1e-6},  // any other decibel unit: offset 0
        {"MHz", "dBuV", "40", 30e6, 1e-4},
    };
    // Every case writes a fresh file and reads it into a fresh table; the trace names the two
    // units when a case fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.frequencyUnit) + " / " + c.levelUnit);
        SpectrumTable t;
        ASSERT_TRUE(ReadSpectrumTabFile(
            Write(std::string("|Freq (") + c.frequencyUnit + ")\tS1 (" + c.levelUnit + ")\n30 " + c.value + "\n"), t));
        ASSERT_EQ(t.Spectra.size(), 1u);
        ASSERT_EQ(t.Spectra[0].size(), 1u);
        EXPECT_DOUBLE_EQ(t.Spectra[0][0].x, c.hz);
        // The tolerance scales with the expected level, because levels run from 2 down to 2e-12
        // and a fixed tolerance would accept anything at the small end.
        EXPECT_NEAR(t.Spectra[0][0].y, c.level, c.level * 1e-12);
    }
}

// Free lines, CRLF, blanks and TABs between and after fields, blank lines, seven
// header columns of which five are kept, and values past the columns ignored.
TEST_F(SpectrumTableFile, Layout) {
    // Lines before the '|' header line are skipped. The header mixes blanks and TABs between
    // columns. The three lines "\r\n", " \r\n" and "\t\r\n" are blank. The first data row carries
    // seven values after the frequency.
    SpectrumTable t;
    ASSERT_TRUE(ReadSpectrumTabFile(Write("File created: 13/12/2026 10:00\r\n\r\nSpectrum analyser\r\n"
                                          "|Frequency (kHz)  a (V)\tb (mV) c(V) (V) d (V)\te (V) f (V) g (V)\r\n"
                                          "1 1 2 3 4 5 6 7\r\n"
                                          "\r\n \r\n\t\r\n"
                                          "  2\t1.5  2,5\t3 4 5   \r\n"
                                          "3e0 1 2 3 4 5\r\n"),
                                    t));
    // Only the first five level columns are kept. "c(V) (V)" shows that a name may itself hold
    // parentheses while its unit is still read as V.
    EXPECT_EQ(t.Names, (std::vector<std::string>{"a", "b", "c(V)", "d", "e"}));
    // The blank lines add no rows, and the first row's sixth and seventh values are dropped rather
    // than refused.
    EXPECT_EQ(t.RowCount, 3);
    ASSERT_EQ(t.Spectra.size(), 5u);
    for (const auto& s : t.Spectra) ASSERT_EQ(s.size(), 3u);
    // Spectra[column][row]: row 1 is "2" in kHz, so 2e3 Hz, with a level of 1.5 V.
    EXPECT_DOUBLE_EQ(t.Spectra[0][1].x, 2e3);
    EXPECT_DOUBLE_EQ(t.Spectra[0][1].y, 1.5);
    // "2,5" is read with a comma as its decimal mark, and then scaled by the mV column: 2.5 ×
    // 1e-3.
    EXPECT_DOUBLE_EQ(t.Spectra[1][1].y, 2.5e-3);
    // "3e0" in exponent form gives 3 kHz, and the last kept column, e, takes the fifth value on
    // that row.
    EXPECT_DOUBLE_EQ(t.Spectra[4][2].x, 3e3);
    EXPECT_DOUBLE_EQ(t.Spectra[4][2].y, 5);
}

// Each refused file is read into a table that already holds a good one. This checks that a refusal
// clears the names, the rows and the spectra rather than leaving the earlier content behind.
TEST_F(SpectrumTableFile, RefusedFilesEmptyTheTable) {
    // Every case pairs a label for failure output with a file text. The last case shows that the
    // header needs parenthesised units.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"no header", "30 40\n31 41\n"},
        {"no column", "|Freq (MHz)\n30 40\n"},
        {"no row", "|Freq (MHz) S1 (dBuV)\n\n  \n"},
        {"no unit parentheses", "|Frequency S1 dBuV\n30 40\n"},
    };
    for (const auto& c : cases) {
        SpectrumTable t;
        ASSERT_TRUE(ReadSpectrumTabFile(Write("|f (Hz) a (V)\n1 2\n", "good.tab"), t));
        // A refused layout returns false rather than throwing.
        EXPECT_FALSE(ReadSpectrumTabFile(Write(c.text), t)) << c.what;
        EXPECT_EQ(t.RowCount, 0) << c.what;
        EXPECT_TRUE(t.Names.empty()) << c.what;
        EXPECT_TRUE(t.Spectra.empty()) << c.what;
    }
    SpectrumTable t;
    // A path that does not exist also returns false.
    EXPECT_FALSE(ReadSpectrumTabFile(folder.Path() + "/none.tab", t));
}

// A number the reader refuses throws the conversion error and keeps what was
// loaded, for spectrum tables and for measured waveforms.
TEST_F(SpectrumTableFile, RefusedNumberKeepsWhatWasLoaded) {
    // One MeasuredData is kept for the whole test, so each failed open can be checked against what
    // the first good open left in it.
    MeasuredData data;
    const std::string good = Write("|f (MHz) a (dBuV) b (V)\n30 40 1\n31 41 2\n", "good.tab");
    // "0" is the skip text, so no time is skipped.
    ASSERT_TRUE(OpenMeasurement(data, good, MeasFileKind::Tab, "0").Loaded);
    // Three bad numbers: a bad value on the second row after a good first row, a unit letter glued
    // to a value, and a letter O typed for a zero.
    for (const char* bad : {"|f (MHz) a (dBuV)\n30 40\n31 4x1\n", "|f (MHz) a (dBuV)\n30 40V\n", "|f (MHz) a (dBuV)\n3O 40\n"}) {
        SCOPED_TRACE(bad);
        try {
            OpenMeasurement(data, Write(bad), MeasFileKind::Tab, "0");
            ADD_FAILURE() << "no error";
        } catch (const ConversionError& e) {
            // The thrown error's what() must equal the formatted text of a ConversionError built
            // from the same Text().
            EXPECT_EQ(std::string(e.what()), ExceptionText(ConversionError(e.Text())));
        }
        // After each throw the data still holds the good file's state: loaded, of kind Tab, with
        // signals a and b.
        EXPECT_TRUE(data.Loaded);
        EXPECT_EQ(data.FileKind, MeasFileKind::Tab);
        EXPECT_EQ(data.SignalNames(), (std::vector<std::string>{"a", "b"}));
        ASSERT_EQ(data.Spectra.RowCount, 2);
        // 2.0 is b's second value; b is in volts, so it is unscaled.
        EXPECT_DOUBLE_EQ(data.Spectra.Spectra[1][1].y, 2.0);
    }
    // A bad number in a waveform file throws the same error.
    EXPECT_THROW(OpenMeasurement(data, Write("|t(ns) a (V)\n0 1\n1 2x\n", "bad.tran"), MeasFileKind::Tran, "0"),
                 ConversionError);
    // A well-formed waveform file with the skip text "1 0" also throws ConversionError, so a skip
    // text that cannot be read as one number fails the same way.
    EXPECT_THROW(OpenMeasurement(data, Write("|t(ns) a (V)\n0 1\n1 2\n", "good.tran"), MeasFileKind::Tran, "1 0"),
                 ConversionError);
    // Neither waveform failure replaced the loaded table or its kind.
    EXPECT_EQ(data.FileKind, MeasFileKind::Tab);
    EXPECT_EQ(data.Spectra.RowCount, 2);
}

// Saved families read back: the levels to the written precision, an empty
// field past a shorter curve's end (also a middle one), '.' decimals with a ','
// locale, the blank (simulated) or TAB (measured) after the frequency.
TEST_F(SpectrumTableFile, SavedFamilyReadsBack) {
    // A ',' separator is set so that the file, which must be written with '.' decimals, is tested
    // under a locale that differs from it.
    SetDecimalSeparator(',');
    // The curves have four, two and three points. The rows follow fft's frequencies, so the
    // shorter curves run out. 33.0000001 checks that the writer keeps more digits than a fixed
    // few.
    const std::vector<Point2DType> fft = {{1e6, 120.25}, {2e6, 98.5}, {3e6, 60.125}, {4e6, 33.0000001}};
    const std::vector<Point2DType> receiver = {{1e6, 110.5}, {2.5e6, 90.75}};
    const std::vector<Point2DType> third = {{1e6, 1.5}, {2e6, 2.5}, {3e6, 3.5}};
    // All four combinations of level unit and source kind.
    for (const bool decibel : {true, false}) {
        for (const bool measured : {false, true}) {
            SCOPED_TRACE(std::string(decibel ? "dBuV" : "V") + (measured ? " measured" : " simulated"));
            SpectrumTabContent content;
            content.Created = "13/12/2026 23:10:00";
            content.Source = SpectrumSourceLine(measured ? SpectrumSource::MeasTable : SpectrumSource::SimuReceiver, "a.txt");
            content.Decibel = decibel;
            content.Measured = measured;
            content.Curves = {{"v(out)", fft}, {"x1", receiver}, {"v(in)", third}};
            // SpectrumTabFileName turns "saved.txt" into "saved.tab"; the check below confirms the
            // path.
            const std::string path = folder.Path() + "/" + SpectrumTabFileName("saved.txt");
            WriteSpectrumTabFile(path, content);
            EXPECT_EQ(path, folder.Path() + "/saved.tab");

            const std::vector<std::string> lines = ReadTextLines(path);
            // Seven lines: the creation line, the source line, the header and one row per fft
            // point, with no blank lines.
            ASSERT_EQ(lines.size(), 7u);
            EXPECT_EQ(lines[0], "File created: 13/12/2026 23:10:00");
            EXPECT_EQ(lines[1], measured ? "Spectrum measurement results from: a.txt"
                                         : "Simulation of EMI receiver from: a.txt");
            EXPECT_EQ(lines[2], decibel ? "|Frequency (Hz)\tv(out) (dBuV)\tx1 (dBuV)\tv(in) (dBuV)"
                                        : "|Frequency (Hz)\tv(out) (V)\tx1 (V)\tv(in) (V)");
            // Only the field after the frequency depends on the source: a TAB for measured data, a
            // blank for simulated data. The level fields are always TAB-separated.
            const std::string sep = measured ? "\t" : " ";
            EXPECT_EQ(lines[3], "1000000" + sep + "120.25\t110.5\t1.5");
            // The receiver curve has ended by row 3, which leaves an empty middle field between
            // two TABs.
            EXPECT_EQ(lines[5], "3000000" + sep + "60.125\t\t3.5");
            // Both shorter curves have ended by row 4, which leaves two trailing TABs.
            EXPECT_EQ(lines[6], "4000000" + sep + "33.0000001\t\t");

            SpectrumTable t;
            ASSERT_TRUE(ReadSpectrumTabFile(path, t));
            EXPECT_EQ(t.Names, (std::vector<std::string>{"v(out)", "x1", "v(in)"}));
            // RowCount is the row count of the longest curve, which is fft's four points.
            EXPECT_EQ(t.RowCount, 4);
            const std::vector<Point2DType>* saved[] = {&fft, &receiver, &third};
            for (std::size_t c = 0; c < 3; ++c) {
                // Each column gets as many points as its saved curve, so empty fields add no
                // point.
                ASSERT_EQ(t.Spectra[c].size(), saved[c]->size()) << c;
                for (std::size_t r = 0; r < t.Spectra[c].size(); ++r) {
                    // Read at curve 1's frequencies, shown again as drawn.
                    EXPECT_EQ(t.Spectra[c][r].x, fft[r].x);
                    // In decibel mode the reader returns volts. 20·log10(v)+120 turns a value back
                    // into the written dBuV, and the 1e-9 tolerance checks that the written digits
                    // survived.
                    const double v = t.Spectra[c][r].y;
                    EXPECT_NEAR(decibel ? 20 * std::log10(v) + 120 : v, (*saved[c])[r].y, 1e-9) << c << " " << r;
                }
            }
        }
    }
}

// Source lines for the other three sources. For file names, a ".tab" ending is kept, ".tab" is
// added when there is no extension, and only the last extension of "a.b.c" is replaced.
TEST_F(SpectrumTableFile, SourceLinesAndSaveNames) {
    EXPECT_EQ(SpectrumSourceLine(SpectrumSource::SimuFFT, "x.txt"), "FFT of simulation results from: x.txt");
    EXPECT_EQ(SpectrumSourceLine(SpectrumSource::MeasFFT, "m.tran"), "FFT of measurement results from: m.tran");
    EXPECT_EQ(SpectrumSourceLine(SpectrumSource::MeasReceiver, "m.tran"),
              "EMI receiver applied on measurement results from: m.tran");
    EXPECT_EQ(SpectrumTabFileName("/d/spec.tab"), "/d/spec.tab");
    EXPECT_EQ(SpectrumTabFileName("/d/spectrum"), "/d/spectrum.tab");
    EXPECT_EQ(SpectrumTabFileName("/d/a.b.c"), "/d/a.b.tab");
}

// Opening measurements: the status texts, the kept samples of a measured
// waveform scaled by its units, and the files refused.
TEST_F(SpectrumTableFile, OpenMeasurement) {
    MeasuredData data;
    const std::string tab = Write("|f (MHz) a (dBuV) b (V)\n30 40 1\n31 41 2\n32 42 3\n", "s.tab");
    // A spectrum table opened with no skip.
    MeasOpenResult r = OpenMeasurement(data, tab, MeasFileKind::Tab, "0");
    EXPECT_TRUE(r.Loaded);
    // A successful open asks for the old measured curves to be removed.
    EXPECT_TRUE(r.RemoveMeasCurves);
    // The message counts the level columns as signals and the data rows as points.
    EXPECT_EQ(r.Message, tab + " read: 2 signals found, 3 points found.");

    // Each header gives a time unit and a factor for each signal. An empty "()" means 1, and bare
    // "m" and "u" are read as prefixes alone.
    const struct {
        const char* header;
        double timeFactor;
        std::vector<double> factors;
    } units[] = {
        {"|t(ns) a (mV) b (V)", 1e-9, {1e-3, 1}},
        {"|t(us) a (uV) b (\xC2\xB5V)", 1e-6, {1e-6, 1e-6}},
        {"|t(ms) a (nV) b (pv)", 1e-3, {1e-9, 1e-12}},
        {"|t(s) a (fV) b ()", 1, {1e-15, 1}},
        {"|t() a (m) b (u)", 1, {1e-3, 1e-6}},
    };
    // Each file has samples at 0, 1, 2 and 3 time units. The skip "1.5" is taken in ns, as the
    // message shows.
    for (const auto& u : units) {
        SCOPED_TRACE(u.header);
        const std::string tran = Write(std::string(u.header) + "\n0 1 1\n1 2 2\n2 3 3\n3 4 4\n", "w.tran");
        r = OpenMeasurement(data, tran, MeasFileKind::Tran, "1.5");
        ASSERT_TRUE(r.Loaded) << r.Message;
        EXPECT_TRUE(r.RemoveMeasCurves);
        EXPECT_EQ(data.FileKind, MeasFileKind::Tran);
        EXPECT_EQ(data.SignalNames(), (std::vector<std::string>{"a", "b"}));
        // Skipped 1.5 ns: from the first sample at or after it.
        const int kept = u.timeFactor == 1e-9 ? 2 : 3;
        EXPECT_EQ(r.Message, tran + " read: 2 signals found, " + std::to_string(kept) + " points found. 1.5 ns skipped.");
        ASSERT_EQ(data.Kept.Count(), kept);
        // Kept times count from the first kept sample, so Time[1] is one sample step converted to
        // seconds.
        EXPECT_NEAR(data.Kept.Time[1], u.timeFactor, u.timeFactor * 1e-12);
        // The last kept sample is the file's value 4 scaled by that signal's unit factor.
        for (int s = 0; s < 2; ++s) EXPECT_DOUBLE_EQ(data.Kept.Signals[s][kept - 1], 4 * u.factors[s]);
    }

    // Refused files, with the message text after the path and whether the measured curves are
    // still to be removed.
    const struct {
        const char* name;
        const char* text;
        MeasFileKind kind;
        const char* message;  // after the file name
        bool remove;
    } refused[] = {
        {"n.tab", "30 40\n", MeasFileKind::Tab, " not valid. No input data loaded !", true},
        {"n.tran", "0 1\n1 2\n", MeasFileKind::Tran, " not valid. No input data loaded !", false},
        {"one.tran", "|t(ns) a (V)\n0 1\n", MeasFileKind::Tran, " not valid. No input data loaded !", false},
        {"unit.tran", "|t(ns) a (kV)\n0 1\n1 2\n", MeasFileKind::Tran, " not valid. No input data loaded !", false},
    };
    // Only the table without a header asks for removal. The waveform refusals (no header, a single
    // sample, the unlisted unit kV) leave removal off.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.text, c.name);
        r = OpenMeasurement(data, path, c.kind, "0");
        EXPECT_FALSE(r.Loaded);
        EXPECT_FALSE(data.Loaded);
        EXPECT_EQ(r.RemoveMeasCurves, c.remove);
        EXPECT_EQ(r.Message, path + c.message);
    }
    // A skip past the last-but-one sample.
    r = OpenMeasurement(data, Write("|t(ns) a (V)\n0 1\n1 2\n", "w.tran"), MeasFileKind::Tran, "5");
    // Skipping 5 ns over samples at 0 and 1 ns keeps nothing. This refusal's message carries no
    // file name.
    EXPECT_FALSE(r.Loaded);
    EXPECT_EQ(r.Message, "Error skipping measurement data. No input data loaded !");
}

}  // namespace
