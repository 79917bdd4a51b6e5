#pragma once
// The measurement series of the ageing expert: numbered text files (a folder, a
// base, a number, ".txt") of frequency / amplitude lines, read into sample sets
// before and after ageing; the merge of two series into one; the raw-curve table.
// Sets are sized to what was read; a series is read for at most 20 files of at
// most 50000 lines.
#include "util/errors.h"
#include "util/points.h"

#include <string>
#include <string_view>
#include <vector>

// One measured point: x the frequency in Hz, y the amplitude.
using MeasPoint = Point2DType;

inline constexpr int AgeingMaxSamples = 20;
inline constexpr int AgeingMaxLines = 50000;
// A series scan stops after this many missing numbers in a row.
inline constexpr int AgeingSeriesGap = 10;

struct AgeingSample {
    std::string Name;
    int FileNumber = 0;
    bool Present = false;  // false: an after-ageing sample whose file was not found
    std::vector<MeasPoint> Points;
};

// The folder of a series file (up to and including its last '/' or '\', searched
// backwards from the fourth-last character) and its base (the name after it less
// one digit and ".txt").
std::string SeriesDirectory(const std::string& path);
std::string SeriesBaseName(const std::string& path);
std::string SeriesFileName(const std::string& directory, const std::string& base, int number);
// The numbers of the existing files of a series, 1, 2, 3 ... until AgeingSeriesGap
// numbers in a row are missing; at most `limit` numbers (0: no limit).
std::vector<int> ScanSeries(const std::string& directory, const std::string& base, int limit = 0);

// A number field: '.' or ',' as decimal mark, a sign, an exponent; nothing else.
// Throws ConversionError with the field.
double ParseMeasNumber(std::string_view field);
// A data line of a before-ageing file: frequency, one or more tabs, blanks or ';',
// amplitude, then optionally a separator and anything.
MeasPoint ParseBeforeLine(std::string_view line);
// A data line of an after-ageing file: frequency, exactly one tab or blank,
// amplitude up to the end or the next tab or blank.
MeasPoint ParseAfterLine(std::string_view line);
// The header length of a file whose first line opens a header with '|' (closed by
// the next line beginning with '|') or '*' (closed by the line
// "Freq [Hz]   |   Amplitude [in selected units]"); 1 for a first line whose
// first word is no number (a line naming the columns, "Freq Ampl"); 0 for any
// other first line. An empty first line throws ConversionError.
int DetectHeaderLength(const std::vector<std::string_view>& lines);

// A file of a series that holds fewer data lines than the first before-ageing
// file (`reference`); the message gives both files and both counts.
class AgeingShortFileError : public RudeviError {
public:
    AgeingShortFileError(const std::string& path, int dataLines, const std::string& reference, int referenceLines);
};

// Both sample sets and what their import found.
struct AgeingSets {
    std::string BeforeFile, AfterFile;  // the chosen first files of both series
    std::vector<AgeingSample> Before;   // one per existing before-ageing file read
    std::vector<AgeingSample> After;    // as many as Before; missing ones not Present
    int RawLineCount = 0;               // lines of the first before-ageing file (at most 50000)
    int DataLineCount = 0;              // its lines after the header: what every file must hold
    std::string FirstFile;              // the first before-ageing file read
    int FirstNumber = 0;                // the number of the first before-ageing file found
    bool BeforeLoaded = false, AfterLoaded = false;
    std::vector<std::string> Notes;     // what the import left out, for the status line

    int SampleCount() const { return static_cast<int>(Before.size()); }
    int AfterSampleCount() const;
    // The points every sample read holds (the shortest sample).
    int PointCount() const;
};

// Reads the before-ageing series of sets.BeforeFile with `headerText` header
// lines. A series of which no file is found, and a header line number that is
// no number from 1 up or leaves no data line in the first file, throw
// RudeviError naming the field before sets changes. Stops on a word that is no
// number with SampleValueError naming the file, the line and the word, and on
// a short file; what was read stays in sets.
void ImportBeforeSeries(AgeingSets& sets, const std::string& headerText);
// Reads the after-ageing series of sets.AfterFile, its first file looked for at
// the number of the first before-ageing file. Returns false when that file does
// not exist (nothing read).
bool ImportAfterSeries(AgeingSets& sets);

// Merges file N of series 1 with file N of series 2 into file N of the output
// series: the header of series 1, its data lines, then the data lines of
// series 2 (its first lines, as many as series 1's header, skipped). Returns the
// files written.
std::vector<std::string> MergeSeries(const std::string& file1, const std::string& file2,
                                     const std::string& outDirectory, const std::string& outBase);

// Number texts of the ageing tables: "0.#####E+0" and "0.###" ("n/a" for a value
// that is not a number).
std::string AgeingFreqText(double f);
std::string AgeingValueText(double v, int decimals = 3);

// The table of every raw curve, before and then after ageing.
std::string RawCurvesText(const AgeingSets& sets);
