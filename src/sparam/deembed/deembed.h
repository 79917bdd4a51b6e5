#pragma once
// One-port de-embedding: a measured reflection (S11 or Z11 against frequency)
// is read from a one-port table (".s50", ".z") or a one-port Touchstone file,
// the fixture before it is removed (a matched 50-ohm line of given delay, or a
// two-port given by a Touchstone file) and the result is written as ".z",
// ".s50" or ".s1p".
//
// Touchstone files go through the program's one reader (touchstone.h): option
// words in any case, blanks and TABs as separators, comments and empty lines
// skipped. Every file is read whole into memory first, so no error leaves it
// open. Numbers in files are written with '.' whatever the locale.
#include "sparam/touchstone/touchstone.h"
#include "util/complex_math.h"
#include "util/points.h"

#include <string>
#include <vector>

// One frequency point: a reflection referred to 50 ohms, or an impedance in ohms.
struct DeembedPoint {
    double Freq = 0;  // Hz
    double Re = 0;
    double Im = 0;
};

inline constexpr int DeembedMaxPoints = 4010;

// The measurement and its de-embedded result. Point i of MeasS11 and of
// MeasZ11 describe the same measured point (Z = 50 (1 + S) / (1 - S)); the
// same holds for the two de-embedded arrays. The arrays grow as points come and
// keep their old points when a later load holds fewer.
struct DeembedData {
    std::vector<DeembedPoint> MeasS11, MeasZ11, DeembS11, DeembZ11;
    int PointCount = 0;   // measured points
    int CurveCount = 0;   // 0 nothing, 1 the measurement, 2 with the de-embedded result
    bool MeasLoaded = false;
    bool UserAxes = false;   // the graph takes its bounds from the axis edits
    double Delay = 0;        // seconds, of the last matched-line de-embedding
    // The fixture the de-embedded arrays were made with, as the saved file's
    // header states it: the matched line's delay or the fixture file's name.
    std::string Fixture;
    std::string Header1, Header2;  // first two lines of the last one-port table read
};

// The measurement formats, numbered as the open dialog's file types.
enum class DeembedFormat { S11ReIm = 1, S11MagPh = 2, Z11ReIm = 3, Z11MagPh = 4, Touchstone = 5 };
// The format a measurement file is read in: a one-port Touchstone name (its
// last extension ".s1p" in any case) through the Touchstone reader whatever the
// dialog's file type, since no table has that name; any other name by the
// dialog's file type, 1 .. 4 as numbered, anything else Touchstone.
DeembedFormat DeembedFormatOf(const std::string& path, int fileType);

inline constexpr const char* DeembedOpenFilter =
    "S11 File (Re/Im)|*.s50|S11 File (Mag/Ph)|*.s50|Z11 File (Re/Im)|*.z|Z11 File (Mag/Ph)|*.z|Touchstone File|*.s1p";
inline constexpr const char* DeembedSaveFilter = "Fichier .z|*.z|S11 File (Re/Im)|*.s50|Touchstone file|*s1p";
inline constexpr const char* DeembedFixtureFilter = "Touchstone File|*.s2p";

// Reads a measurement. PointCount and CurveCount start at 0; on success the
// measurement is curve 1 (CurveCount 1, MeasLoaded true, UserAxes false); the
// de-embedded arrays are untouched. One-port tables: lines 1 and 2 become
// Header1 and Header2, line 3 is skipped, then one point a line (frequency in
// Hz and two values, separated by blanks or TABs, read as engineering values),
// empty lines skipped. A word that is no number, or a line of fewer than three
// fields, throws SampleValueError naming the file, the line and the word (the
// Touchstone reader does the same), more than 4010 points RangeError; a file
// that cannot be read throws InOutError. A refused file changes nothing: the
// measurement and the result loaded before stay.
void LoadDeembedMeasurement(DeembedData& d, const std::string& path, DeembedFormat format);

// The S parameters of a Touchstone file referred to 50 ohms, whatever its
// parameter kind and reference resistance.
SParamSet TouchstoneSOn50(const TouchstoneData& data);

// Td (ns) = sqrt(epsr) * length (m) * 1e9 / 3e8.
double MatchedLineDelayNs(double epsr, double lengthMetres);
// That delay as the "Delay (ns)" field shows it: three decimals, '.'.
std::string DelayText(double ns);
// The "Delay (ns)" field read as a plain decimal number with '.' (blanks around
// it allowed); ConversionError for any other text.
double ReadDelayNs(const std::string& text);

// Matched-line de-embedding of every measured point with a line delay in
// seconds: DeembS11 = MeasS11 e^(j 4 pi f delay). Nothing while no measurement
// is loaded; CurveCount becomes 2 and UserAxes false. The fixture is stated
// with delayText, the delay in ns as typed (the delay itself when empty).
void DeembedMatchedLine(DeembedData& d, double delaySeconds, const std::string& delayText = {});

// The reflection of the device behind a two-port fixture whose port 2 faces the
// device, from the reflection Gm measured at its port 1:
// (Gm - S11) / (S21 S12 + S22 (Gm - S11)). No guard for a zero denominator.
complexe DeembedThroughFixture(complexe S11, complexe S12, complexe S21, complexe S22, complexe Gm);

// Fixture de-embedding through the two-port Touchstone file at path: its n-th
// frequency point belongs to the n-th measured point (the frequencies are not
// compared); a fixture of fewer points de-embeds only the first ones, the later
// de-embedded points keep their values. Nothing while no measurement is
// loaded. Throws as ReadTouchstone, RangeError beyond 4010 points, before
// anything changes.
void DeembedThroughFixtureFile(DeembedData& d, const std::string& path);

// The saved file types, numbered as the save dialog's.
enum class DeembedSaveType { Z = 1, S50 = 2, S1P = 3 };
// The file a save writes and its format. A name typed without an extension
// gets the one of the dialog's file type (".z", ".s50", ".s1p"); a name with
// one is written as typed, in the format its extension names (".z", ".s50",
// ".s1p", in any case) or otherwise in the file type's.
struct DeembedSavePlan {
    std::string Name;
    DeembedSaveType Type = DeembedSaveType::Z;
};
DeembedSavePlan DeembedSaveAs(const std::string& chosen, DeembedSaveType filterType);
// The text of the saved file, CR LF line ends; its parameter line states the
// fixture the result was made with. The de-embedded arrays are written as
// they are.
std::string DeembedFileText(const DeembedData& d, DeembedSaveType type);

// The curve c (1 measurement, 2 de-embedded) as the graph draws it: x the
// frequency, y |S11| (zParams false) or |Z11| in ohms, PointCount points.
std::vector<Point2DType> DeembedCurve(const DeembedData& d, int c, bool zParams);
