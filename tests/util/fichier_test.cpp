/*
 * Exercises Fichier, which writes and reads text result files made of marked header lines, a free
 * text block and a table of columns. Each test runs in a fresh TestFolder with a RecordingUserPort
 * installed through SetUi, so message boxes are recorded and answered from the test. Writing calls
 * SetFileWriteOperation, SetFileName and OpenFile, then adds header, block and per-cell data, with
 * each row passed on by AddDataTabuleToFile and the target replaced only at CloseFile. Reading
 * calls OpenFile, AnalyzeFileTabule to count lines and columns, and ReadHeader, then reads through
 * line and column cursors.
 */
#include "util/fichier.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/ui_port.h"

#include "../common/test_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FichierTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<TestFolder>("rudevi_fichier_", false);
        dir_ = folder_->Path();
        // SetUi returns the port it replaces, which TearDown puts back.
        previous_ = SetUi(&ui_);
    }
    void TearDown() override {
        SetUi(previous_);
        // The decimal separator is global and some tests change it, so it is reset for later
        // tests.
        SetDecimalSeparator('.');
        folder_.reset();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Slurp(const std::string& path) {
        // The file is read in binary so line endings are compared byte for byte.
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The reading use of the radiated-immunity tool, up to the table cursor.
    static void StartReading(Fichier& f, const std::string& path, int blocLines = 0) {
        f.SetFileReadOperation();
        f.SetFileName(path);
        ASSERT_TRUE(f.OpenFile());
        f.SymbolInitHeader = "|";
        // The block line count has to be given, because the analysis leaves those lines out of the
        // table count.
        f.BlocTexteHere = blocLines > 0;
        f.NbLineBlocTexte = blocLines;
        f.SeparateurColGlobal = " ";
        // The analysis runs before ReadHeader, which reads the lines that the analysis counted.
        f.AnalyzeFileTabule();
        f.ReadHeader();
    }

    std::unique_ptr<TestFolder> folder_;
    fs::path dir_;
    RecordingUserPort ui_;
    UserPort* previous_ = nullptr;
};

TEST_F(FichierTest, WritesHeaderBlockAndTableThenReadsThemBack) {
    const std::string path = Path("result.txt");
    {
        Fichier f;
        f.SetFileWriteOperation();
        f.SetFileName(path);
        f.SymbolInitHeader = "|";
        f.SeparateurColGlobal = " ";
        f.NbColTab = 3;
        ASSERT_TRUE(f.OpenFile());
        f.AddLineHeader("Title");
        f.AddLineHeader("Rudevi 2.9 -- 2024");
        ASSERT_TRUE(f.WriteHeaderToFile());
        f.AddLineBlocTexte("freq  level");
        f.AddLineBlocTexte("");
        ASSERT_TRUE(f.WriteBlocTexteToFile());
        f.EraseBlocTexte();
        const double rows[][2] = {{1, 2.5}, {1e6, -0.001}, {2.25e9, 1e-20}};
        for (const auto& r : rows) {
            // Columns are numbered from 1.
            ASSERT_TRUE(f.AddNbToDataTabule(r[0], 1));
            ASSERT_TRUE(f.AddNbToDataTabule(r[1], 2));
            ASSERT_TRUE(f.AddStringToDataTabule("x", 3));
            ASSERT_TRUE(f.AddDataTabuleToFile());
        }
        EXPECT_EQ(f.NbLineTab, 3);
        // Nothing reaches the target path until CloseFile.
        EXPECT_FALSE(fs::exists(path));  // saved whole when closed
        f.CloseFile();
        EXPECT_FALSE(f.FileOpen);
    }
    // AddLineHeader adds one marker and writing adds another, so each header line starts with
    // "||". Every cell is followed by the separator, the last one too. %g writes 1e6 and 2.25e9 in
    // full and 1e-20 as 1E-20.
    EXPECT_EQ(Slurp(path),
              "||Title\n||Rudevi 2.9 -- 2024\nfreq  level\n\n1 2.5 x \n1000000 -0.001 x \n2250000000 1E-20 x \n");

    Fichier f;
    // The same instance is opened and analysed twice, and the counts must not accumulate between
    // passes.
    for (int pass = 0; pass < 2; ++pass) {  // analysing twice gives the same counts
        SCOPED_TRACE(pass);
        StartReading(f, path, 2);
        // Seven lines: two header, two block and three table lines.
        EXPECT_EQ(f.GetNbLineTot(), 7);
        EXPECT_EQ(f.GetNbLineHeader(), 2);
        EXPECT_EQ(f.GetNbLineTab(), 3);
        EXPECT_EQ(f.NbColTab, 3);
        EXPECT_EQ(f.ReadLineHeader(1), "||Title");
        EXPECT_EQ(f.ReadLineHeader(2), "||Rudevi 2.9 -- 2024");
    }
    f.PlaceReadCursorAtBeginTab();
    std::vector<double> freq, level;
    for (int i = 1; i <= f.GetNbLineTab(); ++i) {
        f.ReadDataNextLineColTab();
        freq.push_back(ParseEngValue(f.ReadDataColumn(1)));
        level.push_back(ParseEngValue(f.ReadDataColumn(2)));
        EXPECT_EQ(f.ReadDataColumn(3), "x");
        // A column past NbColTab reads as empty.
        EXPECT_EQ(f.ReadDataColumn(4), "");  // past the column count
    }
    EXPECT_EQ(freq, (std::vector<double>{1, 1e6, 2.25e9}));
    EXPECT_EQ(level, (std::vector<double>{2.5, -0.001, 1e-20}));
    // Once the cursor is past the last table line, reads return empty.
    EXPECT_EQ(f.ReadDataNextLine(), "");  // past the end

    EXPECT_EQ(f.ReadLineDataCol(2), "1000000 -0.001 x ");
    EXPECT_EQ(f.ReadDataColumn(1), "1000000");
    EXPECT_EQ(f.ReadLineTab(0), "1 2.5 x ");  // below 1: the first
    EXPECT_EQ(f.ReadLineTab(4), "");          // past the table
    f.PlaceReadCursorAtLine(3);
    EXPECT_EQ(f.ReadDataNextLine(), "");  // the empty text-block line
    EXPECT_EQ(f.ReadDataNextLine(), "1 2.5 x ");
    f.CloseFile();
    // Once the file is closed, reads return empty.
    EXPECT_EQ(f.ReadDataNextLine(), "");  // no file open
}

TEST_F(FichierTest, ReadsCrlfAndLatin1Files) {
    const std::string path = Path("meas.txt");
    // The lines end in CRLF, one header line carries a single high byte, and the last row has two
    // spaces between its second and third cells.
    Put(path, "|Level in dB\xB5V\r\n|second\r\n10 20 30\r\n4.7k 1,5  -2\r\n");
    Fichier f;
    StartReading(f, path);
    EXPECT_EQ(f.GetNbLineTot(), 4);
    EXPECT_EQ(f.GetNbLineHeader(), 2);
    EXPECT_EQ(f.GetNbLineTab(), 2);
    // The double space does not make an extra empty column.
    EXPECT_EQ(f.NbColTab, 3);
    // The CR is dropped and the Latin-1 byte comes back as its two-byte UTF-8 form.
    EXPECT_EQ(f.ReadLineHeader(1), "|Level in dB\xC2\xB5V");
    f.PlaceReadCursorAtBeginTab();
    f.ReadDataNextLineColTab();
    f.ReadDataNextLineColTab();
    EXPECT_EQ(f.ReadDataColumn(1), "4.7k");
    EXPECT_EQ(f.ReadDataColumn(2), "1,5");
    EXPECT_EQ(f.ReadDataColumn(3), "-2");
    EXPECT_EQ(ParseEngValue(f.ReadDataColumn(1)), 4700.0);
}

TEST_F(FichierTest, HeaderCountAndFileWithoutTable) {
    struct Case {
        std::string bytes;
        std::string marker;
        int tot, header, tab, cols;
        bool headerHere;
    };
    // Every marked line counts as header, wherever it appears. The table is taken as the lines
    // after that many lines, and its column count comes from the first of them. So "1 2 / |late /
    // 3 4" gives a one-column table starting at "|late". An empty first table line gives 0
    // columns.
    const Case cases[] = {
        {"", "|", 0, 0, 0, 0, false},
        {"|a\n|b\n", "|", 2, 2, 0, 0, true},
        {"1 2\n|late\n3 4\n", "|", 3, 1, 2, 1, true},  // every marked line counts; the table is what follows as many lines
        {"#c\n1 2\n", "#", 2, 1, 1, 2, true},
        {"\n\n1\n", "|", 3, 0, 3, 0, false},  // the first table line is empty
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string path = Path(std::string("h").append(std::to_string(n++)).append(".txt"));
        Put(path, c.bytes);
        Fichier f;
        // Without SetFileWriteOperation the file is opened for reading.
        f.SetFileName(path);
        ASSERT_TRUE(f.OpenFile());
        f.SymbolInitHeader = c.marker;
        f.SeparateurColGlobal = " ";
        f.AnalyzeFileTabule();
        EXPECT_EQ(f.GetNbLineTot(), c.tot);
        EXPECT_EQ(f.GetNbLineHeader(), c.header);
        EXPECT_EQ(f.GetNbLineTab(), c.tab);
        EXPECT_EQ(f.NbColTab, c.cols);
        EXPECT_EQ(f.HeaderHere, c.headerHere);
        // The analysis leaves the file open.
        EXPECT_TRUE(f.FileOpen);
    }
}

TEST_F(FichierTest, NumberFormatsOfTheCells) {
    struct Case {
        std::string format;
        double data;
        char separator;
        bool result;
        std::string cell;  // "old" when the cell keeps its text
    };
    // Precision in the e style counts significant digits (%.3e gives 1.23E+003), %g keeps 15
    // significant digits with an unsigned exponent, and %d rounds halves to even. A comma
    // separator replaces the decimal point. %s leaves the cell as it was and returns false, while
    // a plain word shorter than seven characters leaves the cell as it was and still returns true.
    const Case cases[] = {
        {"%g", 2.5, '.', true, "2.5"},
        {"", 0.1, '.', true, "0.1"},
        {"%g", 1e20, '.', true, "1E20"},
        {"%g", 1.0 / 3, '.', true, "0.333333333333333"},
        {"%.3g", 1234.5, '.', true, "1.23E3"},
        {"%.3g", 0.000125, '.', true, "0.000125"},
        {"%e", 1.5, '.', true, "1.50000000000000E+000"},
        {"%.3e", -1234.5, '.', true, "-1.23E+003"},
        {"%.2e", 5e-300, '.', true, "5.0E-300"},
        {"%.3f", 2.0 / 3, '.', true, "0.667"},
        {"%8.2f", 1.5, '.', true, "    1.50"},
        {"%-6.1f|", 1.5, '.', true, "1.5   |"},
        {"%.3f mV", 1.5, '.', true, "1.500 mV"},
        {"%0:g", 7, '.', true, "7"},
        {"%d", 2.5, '.', true, "2"},
        {"%d", 3.5, '.', true, "4"},
        {"%d", -2.5, '.', true, "-2"},
        {"%5d", 42, '.', true, "   42"},
        {"%.4d", -42, '.', true, "-0042"},
        {"%s", 1, '.', false, "old"},
        {"%5.1s", 1, '.', false, "old"},
        {"suffix_3", 4700, '.', true, "4.700k"},
        {"suffix_x", 4700, '.', true, "4.70k"},
        {"suffix_", 0.0047, '.', true, "4.70m"},
        {"general", 2.5, '.', true, "2.5"},  // 7 characters or more: %g
        {"abc", 2.5, '.', true, "old"},      // shorter: the cell stays
        {"%g", 2.5, ',', true, "2,5"},
        {"%.3e", 1234.5, ',', true, "1,23E+003"},
        {"%.2f", 0.125, ',', true, "0,13"},
        {"suffix_1", -4.7e-9, ',', true, "-4,7n"},
        {"%g", std::nan(""), '.', true, "NAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format + " / " + std::to_string(c.data));
        SetDecimalSeparator(c.separator);
        Fichier f;
        f.NbColTab = 2;
        // The "old" sentinel shows whether a call wrote the cell.
        f.DataColumnTab[2] = "old";
        f.DefaultFormat = c.format;
        EXPECT_EQ(f.AddNbToDataTabule(c.data, 2), c.result);
        EXPECT_EQ(f.DataColumnTab[2], c.cell);

        // The same through the per-column formats.
        Fichier g;
        g.NbColTab = 2;
        g.DataColumnTab[2] = "old";
        // UsedDefinedFormat makes FormatColTab, not DefaultFormat, apply, and both routes must
        // give the same cell.
        g.UsedDefinedFormat = true;
        g.FormatColTab[2] = c.format;
        EXPECT_EQ(g.AddNbToDataTabule(c.data, 2), c.result);
        EXPECT_EQ(g.DataColumnTab[2], c.cell);
    }
    SetDecimalSeparator('.');

    Fichier f;
    f.NbColTab = 1;
    // A malformed directive throws RudeviError instead of answering false.
    for (const char* bad : {"%x", "%", "%g %g", "%1:g", "%q7"}) {
        f.DefaultFormat = bad;
        EXPECT_THROW(f.AddNbToDataTabule(1.0, 1), RudeviError) << bad;
    }
    f.DefaultFormat = "%g";
    // Column 0 and columns above NbColTab are refused with false.
    EXPECT_FALSE(f.AddNbToDataTabule(1.0, 0));
    EXPECT_FALSE(f.AddNbToDataTabule(1.0, 2));
    EXPECT_FALSE(f.AddStringToDataTabule("a", 2));
}

TEST_F(FichierTest, LimitsOfTheTables) {
    Fichier f;
    f.SymbolInitHeader = "|";
    // Only the first 50 header lines are kept, each with the marker prefixed.
    for (int i = 1; i <= 51; ++i) f.AddLineHeader(std::string("h").append(std::to_string(i)));
    EXPECT_EQ(f.NbLineHeader, 50);
    EXPECT_EQ(f.Header[50], "|h50");
    for (int i = 1; i <= 1001; ++i) f.AddLineBlocTexte(std::string("b").append(std::to_string(i)));
    EXPECT_EQ(f.NbLineBlocTexte, 1000);
    EXPECT_EQ(f.BlocText[1000], "b1000");

    EXPECT_TRUE(f.SetNbColumnDataTabule(12));
    EXPECT_EQ(f.NbColTab, 12);
    EXPECT_TRUE(ui_.boxes.empty());
    // A count above 3500 is clamped to 3500 after one warning box, whose answer does not change
    // the result.
    EXPECT_TRUE(f.SetNbColumnDataTabule(4000));
    EXPECT_EQ(f.NbColTab, 3500);
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, "The max number of tabulated data in output file is reached (3500)!");
    EXPECT_EQ(ui_.boxes[0].caption, "Warning");
    EXPECT_EQ(ui_.boxes[0].flags, MB_OKCANCEL | MB_ICONQUESTION);

    EXPECT_THROW(f.Header[51], RangeError);
    EXPECT_THROW(f.DataColumnTab[0], RangeError);
    // While HeaderHere is set, an index past 50 throws; without a header it reads as empty.
    EXPECT_THROW(f.ReadLineHeader(51), RangeError);
    f.HeaderHere = false;
    EXPECT_EQ(f.ReadLineHeader(51), "");

    // A column count set beyond the tables fails on the first cell past them.
    const std::string path = Path("wide.txt");
    f.SetFileWriteOperation();
    f.SetFileName(path);
    ASSERT_TRUE(f.OpenFile());
    // Setting NbColTab directly skips the clamp, so writing the row throws when it reaches column
    // 3501.
    f.NbColTab = 3501;
    EXPECT_THROW(f.AddDataTabuleToFile(), RangeError);

    // EraseDataTabule resets both counts and empties every cell.
    f.EraseDataTabule();
    EXPECT_EQ(f.NbColTab, 0);
    EXPECT_EQ(f.NbLineTab, 0);
    EXPECT_EQ(f.DataColumnTab[3500], "");
}

TEST_F(FichierTest, OverwritePromptAndWritingFailures) {
    const std::string path = Path("keep.txt");
    Put(path, "old text\r\n");

    Fichier f;
    f.SetFileWriteOperation();
    f.SetFileName(path);
    // The queued answer is given to the next message box: cancelling the overwrite prompt fails
    // the open and leaves the file untouched.
    ui_.Answer(IDCANCEL);
    EXPECT_FALSE(f.OpenFile());
    EXPECT_FALSE(f.FileOpen);
    EXPECT_EQ(f.MessageError, "The selected file keep.txt has not been overwritten !");
    ASSERT_EQ(ui_.boxes.size(), 1u);
    EXPECT_EQ(ui_.boxes[0].text, "This file already exist. Will you overwrite it?");
    EXPECT_EQ(ui_.boxes[0].caption, "Warning");
    EXPECT_EQ(ui_.boxes[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(Slurp(path), "old text\r\n");

    // Nothing open: every writer refuses and the status turns bad.
    EXPECT_FALSE(f.WriteHeaderToFile());
    EXPECT_EQ(f.MessageError, "The selected file keep.txt is not opened for writing !");
    EXPECT_FALSE(f.StatusFile);
    f.MessageError.clear();
    EXPECT_FALSE(f.AddDataTabuleToFile());
    EXPECT_EQ(f.MessageError, "The selected file keep.txt is not opened for writing !");

    // Open, but the status is bad.
    ui_.Answer(IDOK);
    // A successful open does not reset StatusFile, so the block write still fails with the
    // writing-error message.
    ASSERT_TRUE(f.OpenFile());
    EXPECT_FALSE(f.WriteBlocTexteToFile());
    EXPECT_EQ(f.MessageError, "Error during the writing process of  keep.txt!");
    f.StatusFile = true;
    f.NbColTab = 1;
    f.SeparateurColGlobal = ";";
    // The row is wrapped in the start and end symbols, with the separator still after its one
    // cell.
    f.UseDefinedInitLine = true;
    f.SymbolInitLine = "[";
    f.UseDefinedFinLine = true;
    f.SymbolFinLine = "]";
    ASSERT_TRUE(f.AddNbToDataTabule(3, 1));
    ASSERT_TRUE(f.AddDataTabuleToFile());
    f.CloseFile();
    EXPECT_EQ(Slurp(path), "[3;]\n");

    // A missing file to read.
    Fichier r;
    r.SetFileName(Path("none.txt"));
    EXPECT_FALSE(r.OpenFile());
    EXPECT_FALSE(r.StatusFile);
    EXPECT_EQ(r.MessageError, "The selected file none.txt does not exist !");

    // A folder that does not exist is the system's input/output error.
    Fichier w;
    w.SetFileWriteOperation();
    w.SetFileName(Path("no/such/dir/out.txt"));
    // A missing folder throws InOutError rather than answering false.
    EXPECT_THROW(w.OpenFile(), InOutError);

    // Other file types open nothing.
    Fichier x;
    // Only the tabulated text type is opened: a csv type makes OpenFile return false.
    x.FileType = SupportedFileType::csv;
    x.SetFileName(path);
    EXPECT_FALSE(x.OpenFile());
}

// A long table goes to a temporary file as it is written: the target keeps its
// old text until the file is closed and then holds the whole new one; an
// instance dropped while open leaves the target and no temporary file behind.
TEST_F(FichierTest, LongWriteReplacesTheFileOnlyWhenClosed) {
    const std::string path = Path("long.txt");
    Put(path, "old\n");
    // Both passes find an existing target and prompt for the overwrite, so two answers are queued.
    ui_.Answer(IDOK);
    ui_.Answer(IDOK);
    std::string expected;
    // The first pass drops the instance while it is still open, and the second closes it.
    for (const bool close : {false, true}) {
        Fichier f;
        f.SetFileWriteOperation();
        f.SetFileName(path);
        f.SeparateurColGlobal = " ";
        f.NbColTab = 2;
        ASSERT_TRUE(f.OpenFile());
        expected.clear();
        for (int i = 1; i <= 20000; ++i) {
            f.AddNbToDataTabule(i, 1);
            f.AddNbToDataTabule(1.0 / i, 2);
            ASSERT_TRUE(f.AddDataTabuleToFile());
            // The expected text uses the same %g directive and trailing separator as the rows
            // being written.
            expected += FormatRealDirective("%g", i) + " " + FormatRealDirective("%g", 1.0 / i) + " \n";
        }
        // While rows are written, in both passes, the target still holds its old text.
        EXPECT_EQ(Slurp(path), "old\n");
        if (close) f.CloseFile();
    }
    EXPECT_EQ(Slurp(path), expected);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // Only the target is left in the folder, with no temporary file from either pass.
    EXPECT_EQ(names, std::vector<std::string>{"long.txt"});
}

TEST_F(FichierTest, PerColumnSeparatorsAndNamesInBothSeparatorStyles) {
    Fichier f;
    f.SetFileName("C:\\work\\sub\\res.txt");
    EXPECT_EQ(f.FullFileName, "C:\\work\\sub\\res.txt");
    // The name is split at its last backslash, and a name without one has an empty PathName.
    EXPECT_EQ(f.PathName, "C:\\work\\sub");
    EXPECT_EQ(f.FileName, "res.txt");
    f.SetFileName("plain.txt");
    EXPECT_EQ(f.PathName, "");
    EXPECT_EQ(f.FileName, "plain.txt");

    // A backslash path is opened with '/' separators.
    std::string path = Path("sep.txt");
    // The path is rewritten with backslashes and must still open, as the later read through the
    // '/' form shows.
    for (char& c : path)
        if (c == '/') c = '\\';
    f.SetFileName(path);
    f.SetFileWriteOperation();
    ASSERT_TRUE(f.OpenFile());
    f.NbColTab = 3;
    // Per-column separators replace the global one; the empty third separator leaves no trailing
    // character after 4.5.
    f.UseDefinedSeparateur = true;
    f.SeparateurColTab[1] = ",";
    f.SeparateurColTab[2] = "\t";
    f.SeparateurColTab[3] = "";
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(f.AddNbToDataTabule(i * 1.5, i));
    ASSERT_TRUE(f.AddDataTabuleToFile());
    f.CloseFile();
    EXPECT_EQ(Slurp(Path("sep.txt")), "1.5,3\t4.5\n");
}

}  // namespace
