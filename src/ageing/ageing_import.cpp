/*
 * Reads numbered measurement files of a series (folder, base, number, ".txt") into the before- and
 * after-ageing sample sets, merges two series file by file, and writes the raw-curve table.
 * ImportBeforeSeries must run first: it sets FirstNumber, FirstFile and DataLineCount, and
 * ImportAfterSeries reuses them to pair and size the after-ageing samples. Both find file numbers
 * with ScanSeries, skip header lines, and fill each sample's points through ReadDataLines with a
 * line parser built on ParseMeasNumber. A word that is no number surfaces as SampleValueError, and
 * a short file as AgeingShortFileError.
 */
#include "ageing/ageing_import.h"

#include "plot/own_canvas_interaction.h"
#include "schematic/spice_names.h"
#include "simresults/sample_checks.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Before-ageing lines may separate their fields with tabs, blanks or ';'; after-ageing lines only
// with tabs or blanks.
bool IsBeforeSeparator(char c) { return c == '\t' || c == ' ' || c == ';'; }
bool IsAfterSeparator(char c) { return c == '\t' || c == ' '; }

// The exact line that closes a header opened by '*'; a line with other spacing does not match.
const char* const StarHeaderEnd = "Freq [Hz]   |   Amplitude [in selected units]";

bool IsBlank(std::string_view l) { return l.find_first_not_of(" \t") == std::string_view::npos; }

// The data lines first .. first + count - 1 of a file, count being the data
// lines of the first file of the series (`reference`); a file whose data lines
// after its own header are fewer stops the import, naming both files and their
// counts. Blank lines at the end of a file are not data.
void ReadDataLines(const std::string& path, const TextLines& lines, int first, int count, const std::string& reference,
                   MeasPoint (*parse)(std::string_view), std::vector<MeasPoint>& out) {
    // Cleared first, so a zero count leaves an empty set, and a throw leaves only the points
    // parsed before the failing line.
    out.clear();
    if (count <= 0) return;
    std::size_t end = lines.size();
    while (end > static_cast<std::size_t>(first) && IsBlank(lines[end - 1])) --end;
    // Example: 12 lines, first 2, the last two blank: end drops to 10 and have is 8, so count 8
    // passes and count 9 throws. Lines after the first count data lines are never read.
    const int have = end > static_cast<std::size_t>(first) ? static_cast<int>(end) - first : 0;
    if (have < count) throw AgeingShortFileError(path, have, reference, count);
    out.reserve(count);
    for (int k = 0; k < count; ++k) {
        const std::size_t at = static_cast<std::size_t>(first + k);
        try {
            out.push_back(parse(lines[at]));
        } catch (const ConversionError& e) {
            // The reported line number is 1-based: index at is line at + 1 of the file.
            throw SampleValueError(path, at + 1, e.Text(), NotANumberWhy);
        }
    }
}

}  // namespace

AgeingShortFileError::AgeingShortFileError(const std::string& path, int dataLines, const std::string& reference,
                                           int referenceLines)
    : RudeviError("The file " + path + " holds " + std::to_string(dataLines) + " data lines, fewer than the " +
                  std::to_string(referenceLines) + " data lines of " + reference + ": the import stops there.") {}

// Example: "data/meas3.txt" (14 characters) is searched from index 10 down, meets '/' at 4 and
// gives "data/". A path with no separator in that range, or shorter than 4 characters, gives an
// empty folder.
std::string SeriesDirectory(const std::string& path) {
    if (path.size() < 4) return {};
    for (std::size_t i = path.size() - 4 + 1; i-- > 0;)
        if (path[i] == '\\' || path[i] == '/') return path.substr(0, i + 1);
    return {};
}

std::string SeriesBaseName(const std::string& path) {
    const std::string rest = path.substr(SeriesDirectory(path).size());
    // With "data/meas3.txt" the rest is "meas3.txt" and the base is "meas": exactly one character
    // and ".txt" are cut. A rest of 5 characters or fewer gives an empty base.
    return rest.size() > 5 ? rest.substr(0, rest.size() - 5) : std::string();
}

std::string SeriesFileName(const std::string& directory, const std::string& base, int number) {
    return NormalizeSeparators(directory) + base + std::to_string(number) + ".txt";
}

std::vector<int> ScanSeries(const std::string& directory, const std::string& base, int limit) {
    std::vector<int> found;
    int missing = 0;
    // Example: files 1, 2 and 5 exist: the misses at 3 and 4 are reset at 5, then 6 to 15 make ten
    // misses in a row and the scan ends with {1, 2, 5}. With a limit the loop also ends once that
    // many numbers are found.
    for (int n = 1; missing < AgeingSeriesGap && (limit <= 0 || static_cast<int>(found.size()) < limit); ++n) {
        // An empty result from FindExistingFile counts as a missing number.
        if (!FindExistingFile(SeriesFileName(directory, base, n)).empty()) {
            found.push_back(n);
            missing = 0;
        } else {
            ++missing;
        }
    }
    return found;
}

double ParseMeasNumber(std::string_view field) {
    std::string text(field);
    // The comma becomes a dot first, so "-1,5e3" reads as -1500; the thrown text is this converted
    // copy.
    for (char& c : text)
        if (c == ',') c = '.';
    // Digits, one sign in front, a decimal mark and an exponent: no names such
    // as "inf" or "nan", no hexadecimal.
    std::size_t start = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) start = 1;
    // The character check rejects words such as "inf" or "nan" and hexadecimal, and needs a digit
    // or '.' right after the optional sign; a lone "+" or "-" fails because nothing follows the
    // sign.
    const bool plain = start < text.size() && text.find_first_not_of("0123456789.eE+-", start) == std::string::npos &&
                       (std::isdigit(static_cast<unsigned char>(text[start])) || text[start] == '.');
    double v = 0;
    if (plain) {
        // from_chars accepts a leading '-' but not '+', so a '+' is stepped over here.
        const char* first = text.data() + (text[0] == '+' ? 1 : 0);
        const char* last = text.data() + text.size();
        const auto r = std::from_chars(first, last, v, std::chars_format::general);
        // Requiring ptr == last rejects text that only begins with a number, such as "1.2.3".
        if (r.ec == std::errc() && r.ptr == last) return v;
    }
    throw ConversionError(text);
}

MeasPoint ParseBeforeLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && !IsBeforeSeparator(line[i])) ++i;
    const std::string_view freq = line.substr(0, i);
    while (i < line.size() && IsBeforeSeparator(line[i])) ++i;
    std::size_t j = i;
    while (j < line.size() && !IsBeforeSeparator(line[j])) ++j;
    // Example: "100;;-3.2;note" gives frequency 100 and amplitude -3.2, and the text after the
    // amplitude is ignored. A line with no second field passes an empty text, which
    // ParseMeasNumber rejects.
    return {ParseMeasNumber(freq), ParseMeasNumber(line.substr(i, j - i))};
}

MeasPoint ParseAfterLine(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && !IsAfterSeparator(line[i])) ++i;
    const std::string_view freq = line.substr(0, i);
    if (i < line.size()) ++i;  // exactly one separator
    std::size_t j = i;
    while (j < line.size() && !IsAfterSeparator(line[j])) ++j;
    // Example: "100\t5 x" gives (100, 5), while "100  5" with two blanks leaves an empty amplitude
    // field, which throws.
    return {ParseMeasNumber(freq), ParseMeasNumber(line.substr(i, j - i))};
}

int DetectHeaderLength(const std::vector<std::string_view>& lines) {
    if (lines.empty()) return 0;
    // An empty first line throws, with an empty text.
    if (lines[0].empty()) throw ConversionError("");
    const char open = lines[0][0];
    if (open != '|' && open != '*') {
        // A first line whose first word is no number names the columns.
        const std::string_view first = lines[0].substr(0, lines[0].find_first_of(" \t;"));
        try {
            ParseMeasNumber(first);
            return 0;
        } catch (const ConversionError&) {
            return 1;
        }
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view l = lines[i];
        // Example with '|': the lines "|a", "x", "|b" give 3, the closing line counting as header.
        // With '*', only the exact StarHeaderEnd line closes the header.
        if (open == '|' ? (!l.empty() && l[0] == '|') : l == StarHeaderEnd) return static_cast<int>(i) + 1;
    }
    return static_cast<int>(lines.size());  // never closed: the whole file is header
}

int AgeingSets::AfterSampleCount() const {
    return static_cast<int>(std::count_if(After.begin(), After.end(), [](const AgeingSample& s) { return s.Present; }));
}

int AgeingSets::PointCount() const {
    // -1 marks that no present sample has been seen yet, so a set without one gives 0.
    // After-ageing samples count only once AfterLoaded is set, and samples that are not Present
    // are skipped in both sets.
    int n = -1;
    const auto take = [&](const std::vector<AgeingSample>& set) {
        for (const AgeingSample& s : set)
            if (s.Present) n = n < 0 ? static_cast<int>(s.Points.size()) : std::min(n, static_cast<int>(s.Points.size()));
    };
    take(Before);
    if (AfterLoaded) take(After);
    return std::max(n, 0);
}

void ImportBeforeSeries(AgeingSets& sets, const std::string& headerText) {
    // The series and the header line number are checked before the sets change.
    const std::string dir = SeriesDirectory(sets.BeforeFile), base = SeriesBaseName(sets.BeforeFile);
    const std::vector<int> numbers = ScanSeries(dir, base);
    if (numbers.empty())
        throw RudeviError("The field \"Before aging\" names " + Quoted(sets.BeforeFile) +
                          ", but its folder holds no file of that series (" + base + "1.txt to " + base +
                          std::to_string(AgeingSeriesGap) + ".txt).");
    const std::string firstPath = FindExistingFile(SeriesFileName(dir, base, numbers[0]));
    const TextLines first = ReadTextFileLines(firstPath);
    // Lines beyond AgeingMaxLines are not counted, and this capped count also bounds the header
    // number accepted.
    const int rawLines = std::min<int>(static_cast<int>(first.size()), AgeingMaxLines);
    double value = 0;
    bool ok = false;
    ParseSpiceReal(headerText, value, ok, 1, 1e9, 0);
    // The value is truncated, so "12.7" means 12 header lines. Example: a first file of 100 lines
    // with header 12 leaves DataLineCount 88. Header 100 throws below because no data line would
    // remain, and so does a text ParseSpiceReal rejects.
    const int header = ok ? static_cast<int>(std::trunc(value)) : 0;
    // At least one line must be left for data.
    if (!ok || header >= rawLines)
        throw RudeviError("The field \"Header line number\" needs a number from 1 up, below the " +
                          std::to_string(rawLines) + " lines of " + Quoted(firstPath) + ": " + Quoted(headerText) +
                          " is not one.");
    const int count = std::min<int>(static_cast<int>(numbers.size()), AgeingMaxSamples);
    if (static_cast<int>(numbers.size()) > count)
        sets.Notes.push_back("Only the first " + std::to_string(count) + " files of the series are read.");
    // Nothing in sets has changed before this point, so the checks above leave a previous import
    // intact.
    sets.Before.clear();
    sets.After.clear();
    sets.BeforeLoaded = sets.AfterLoaded = false;
    sets.FirstNumber = numbers[0];
    sets.RawLineCount = rawLines;
    sets.FirstFile = firstPath;
    sets.DataLineCount = rawLines - header;
    sets.Before.reserve(count);
    for (int j = 0; j < count; ++j) {
        const std::string path = FindExistingFile(SeriesFileName(dir, base, numbers[j]));
        AgeingSample s;
        s.Name = base + std::to_string(numbers[j]);
        s.FileNumber = numbers[j];
        s.Present = true;
        // The first file's lines are reused rather than read twice.
        const TextLines lines = j == 0 ? first : ReadTextFileLines(path);
        // The sample is added before its lines are read, so if ReadDataLines throws, the sample
        // stays in Before with the points parsed so far, and BeforeLoaded stays false.
        sets.Before.push_back(s);
        ReadDataLines(path, lines, header, sets.DataLineCount, firstPath, ParseBeforeLine, sets.Before.back().Points);
    }
    sets.BeforeLoaded = true;
}

bool ImportAfterSeries(AgeingSets& sets) {
    // Cleared first, so a false return leaves no after-ageing samples and AfterLoaded false.
    sets.After.clear();
    sets.AfterLoaded = false;
    const std::string dir = SeriesDirectory(sets.AfterFile), base = SeriesBaseName(sets.AfterFile);
    // The after-ageing files pair with the before-ageing samples: none without them.
    const int wanted = sets.SampleCount();
    if (!sets.BeforeLoaded || wanted == 0 || sets.FirstNumber <= 0 ||
        FindExistingFile(SeriesFileName(dir, base, sets.FirstNumber)).empty())
        return false;
    // Each of the wanted slots starts not Present, with the before-ageing name, so the names line
    // up even where files are missing.
    sets.After.resize(wanted);
    for (int j = 0; j < wanted; ++j) sets.After[j].Name = sets.Before[j].Name;
    // The numbers found fill the slots by position, not by file number: with files 1, 2 and 4 of
    // the after series, file 4 fills the third slot.
    const std::vector<int> numbers = ScanSeries(dir, base, wanted);
    // Set before reading, so a throw in the loop leaves AfterLoaded true with the samples read so
    // far.
    sets.AfterLoaded = true;
    for (std::size_t j = 0; j < numbers.size(); ++j) {
        const std::string path = FindExistingFile(SeriesFileName(dir, base, numbers[j]));
        const TextLines lines = ReadTextFileLines(path);
        // Each after-ageing file finds its own header length, while the before-ageing files all
        // share the given one.
        const int header = DetectHeaderLength(lines.Views());
        AgeingSample& s = sets.After[j];
        s.Name = base + "_after_" + std::to_string(numbers[j]);
        s.FileNumber = numbers[j];
        s.Present = true;
        // Its own header may be longer or shorter: as many data lines as the
        // first before-ageing file holds.
        ReadDataLines(path, lines, header, sets.DataLineCount, sets.FirstFile, ParseAfterLine, s.Points);
    }
    // Slots past the files found get a note. They stay not Present and are skipped by
    // AfterSampleCount and PointCount.
    for (int j = static_cast<int>(numbers.size()); j < wanted; ++j)
        sets.Notes.push_back("Sample " + std::to_string(j + 1) + " (" + sets.Before[j].Name +
                             ") has no after-ageing file: it is left out of the after-ageing statistics.");
    return true;
}

std::vector<std::string> MergeSeries(const std::string& file1, const std::string& file2,
                                     const std::string& outDirectory, const std::string& outBase) {
    std::vector<std::string> written;
    const std::string dir1 = SeriesDirectory(file1), base1 = SeriesBaseName(file1);
    const std::string dir2 = SeriesDirectory(file2), base2 = SeriesBaseName(file2);
    // Only series 1 is scanned, for at most AgeingMaxSamples numbers; series 2 is looked up at
    // each number tried.
    const std::vector<int> numbers = ScanSeries(dir1, base1, AgeingMaxSamples);
    if (numbers.empty()) return written;
    // J is the line count of file1 itself, capped at AgeingMaxLines, and it bounds the lines
    // copied from every file of both series.
    const int J = std::min<int>(static_cast<int>(ReadTextFileLines(file1).size()), AgeingMaxLines);
    int header = 0;
    // Every number from 1 to the last one found is tried, gaps included. A number where neither
    // file exists writes nothing.
    for (int n = 1; n <= numbers.back(); ++n) {
        std::vector<std::string> buffer;
        const std::string one = FindExistingFile(SeriesFileName(dir1, base1, n));
        const std::string two = FindExistingFile(SeriesFileName(dir2, base2, n));
        if (!one.empty()) {
            const TextLines lines = ReadTextFileLines(one);
            // header carries over: when file N of series 1 is missing, file N of series 2 is cut
            // by the header of the last series-1 file read, or by 0 if none was read yet.
            header = DetectHeaderLength(lines.Views());
            for (int i = 0; i < std::min<int>(J, static_cast<int>(lines.size())); ++i)
                buffer.emplace_back(lines[i]);
        }
        if (!two.empty()) {
            const TextLines lines = ReadTextFileLines(two);
            // Example: with J 60 and header 5, a 60-line file from each series gives 60 + 55
            // lines.
            for (int i = header; i < std::min<int>(J, static_cast<int>(lines.size())); ++i)
                buffer.emplace_back(lines[i]);
        }
        if (!one.empty() || !two.empty()) {
            const std::string out = SeriesFileName(outDirectory, outBase, n);
            WriteTextLinesAtomic(out, buffer);
            written.push_back(out);
        }
    }
    return written;
}

std::string AgeingFreqText(double f) { return MantissaExponentText(f, 5, false); }

std::string AgeingValueText(double v, int decimals) {
    return std::isnan(v) ? std::string("n/a") : FormatTrimmedDecimals(v, decimals);
}

std::string RawCurvesText(const AgeingSets& sets) {
    std::string t = "Raw measurement for " + sets.BeforeFile + "\n";
    t += sets.AfterLoaded ? "All the samples, before and after ageing\n" : "All the samples, before ageing\n";
    t += "***\n";
    t += "Freq; Measurements for " + std::to_string(sets.SampleCount()) + " samples before";
    if (sets.AfterLoaded) t += "; " + std::to_string(sets.AfterSampleCount()) + " after ageing";
    t += "\n";
    if (sets.Before.empty()) return t;
    // Rows stop at the shortest present sample, so every point indexed below exists in each column
    // written.
    const int points = sets.PointCount();
    for (int k = 0; k < points; ++k) {
        // The frequency column comes from the first before-ageing sample only.
        t += AgeingFreqText(sets.Before[0].Points[k].x);
        for (const AgeingSample& s : sets.Before) t += "\t" + AgeingValueText(s.Points[k].y);
        // After-ageing columns cover only present samples, so their count matches AfterSampleCount
        // in the title line.
        if (sets.AfterLoaded)
            for (const AgeingSample& s : sets.After)
                if (s.Present) t += "\t" + AgeingValueText(s.Points[k].y);
        t += "\n";
    }
    return t;
}
