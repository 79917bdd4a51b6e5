#pragma once
// Measured spectra beside the simulated ones: spectrum tables (".tab", read and
// written) and measured waveforms (".tran", read through the result readers and
// then skipped, transformed or swept like simulated data).
//
// A spectrum table is a text file: free lines, then the header, the first line
// beginning with '|': a frequency title with its unit in parentheses, then per
// column a name and its unit in parentheses, "|Frequency (Hz)\tv(out) (dBuV)";
// then one row per frequency: the frequency and one level per column, fields
// separated by blanks or TABs. Numbers are written with '.' whatever the locale.
#include "simresults/sim_result.h"
#include "spectrum/emission/emission_spectrum.h"
#include "util/points.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Columns and rows a spectrum table gives at most; the surplus is ignored.
inline constexpr int MaxSpectrumColumns = 5;
inline constexpr int MaxSpectrumRows = 262144;

// The factor of a frequency unit: kHz 1e3, MHz 1e6 (also "mHz" and "mhz"), GHz
// 1e9, in their listed spellings; empty, "Hz" and any other unit 1.
double FrequencyUnitFactor(std::string_view unit);

// How a column's unit turns a written level into volts (or amperes). A unit
// beginning with "dB", "db" or "DB" is a decibel unit: v becomes
// 10^((v + Offset) / 20) 1e-6, the offset 120 for dBV/dBA, 60 for dBmV/dBmA and
// dBm (read as dBmV), 0 for dBuV/dBuA/dBu and any other. A linear unit V, mV, uV
// (or µV), nV, pV, or the same in amperes, multiplies by its factor; an empty
// unit or one in neither table is taken as it stands (factor 1).
struct LevelUnit {
    bool Decibel = false;
    double Factor = 1.0;  // linear units
    double Offset = 0.0;  // decibel units
    double ToLinear(double v) const;
};
LevelUnit LevelUnitOf(std::string_view unit);

// The measured spectra of a table: one curve of (Hz, V or A) points per column.
// A row whose field of a column is empty (a TAB right after a TAB, or the line
// ending on a TAB) gives that column no point, so curves of different lengths
// come back as they were saved.
struct SpectrumTable {
    std::vector<std::string> Names;
    std::vector<std::vector<Point2DType>> Spectra;  // one per name
    int RowCount = 0;                               // data rows read
};

// Reads a spectrum table into `table`. Lines before the header are skipped (an
// empty one too); the unit of each column is fixed once from the header; rows
// run to the end of the file, blank lines skipped, CRLF or LF, blanks or TABs
// between fields and after the last. True when a header with at least one column
// and at least one row were read; false with `table` emptied otherwise (a
// missing file among them). A number the number reader refuses throws its
// ConversionError (or OverflowError) and leaves `table` as it was.
bool ReadSpectrumTabFile(const std::string& fileName, SpectrumTable& table);

// One curve of a family to save: its name and its points as drawn (volts, or
// dBuV in decibel mode).
struct SpectrumTabCurve {
    std::string Name;
    std::span<const Point2DType> Points;
};

// What saving a family writes.
struct SpectrumTabContent {
    std::string Created;  // date and time in the user's short formats
    std::string Source;   // the line naming where the curves came from
    bool Decibel = true;  // levels in dBuV, else in V
    std::string Unit;     // the level unit written in the header instead, when set
    // Free text lines written after the source line in place of the header and
    // the rows, when there are any.
    std::vector<std::string> FreeLines;
    // Between the frequency and the first level: a TAB for measured curves, a
    // blank for simulated ones.
    bool Measured = false;
    std::vector<SpectrumTabCurve> Curves;
};

// The source lines, each followed by the data file's name.
enum class SpectrumSource { SimuFFT, SimuReceiver, MeasFFT, MeasReceiver, MeasTable };
std::string SpectrumSourceLine(SpectrumSource source, const std::string& dataFile);

// The text of a saved family: "File created: " and the date, the source line,
// the header "|Frequency (Hz)" with TAB, name, " (dBuV)" or " (V)" per curve,
// then one row per point of curve 1: its frequency and the level of every curve
// at the same point number, a curve's field left empty past its last point.
// Numbers in the shortest form with '.', LF line ends.
std::string SpectrumTabText(const SpectrumTabContent& content);

// The name a chosen save name is written under: without its extension (as
// StripExtension takes it off), then ".tab".
std::string SpectrumTabFileName(const std::string& chosen);

// Writes SpectrumTabText to `path` whole or not at all (the previous file is kept
// on failure). Asking before an existing file is overwritten is the caller's.
// Throws InOutError.
void WriteSpectrumTabFile(const std::string& path, const SpectrumTabContent& content);

// The messages of saving.
inline constexpr std::string_view NoSimulationLoadedMessage = "No simulation data have been loaded !";
inline constexpr std::string_view NoMeasurementLoadedMessage = "No measurement data have been loaded !";
inline constexpr std::string_view OverwriteQuestion = "This file already exist. Will you overwrite it?";
inline constexpr std::string_view SimulationNotSavedMessage = "Warning: Simulation data cannot be saved !";
inline constexpr std::string_view MeasurementNotSavedMessage = "Warning: Measurement data cannot be saved !";

// The measured data of the emission window: a spectrum table or a measured
// waveform, and its kept samples after the skip.
enum class MeasFileKind { Tab, Tran };

struct MeasuredData {
    MeasFileKind FileKind = MeasFileKind::Tab;
    SpectrumTable Spectra;  // FileKind Tab
    SimResult Waveforms;    // FileKind Tran, as read
    KeptSignals Kept;       // FileKind Tran, after the skip
    bool Loaded = false;

    // The signal names of the measured signal list, in order.
    std::vector<std::string> SignalNames() const;
};

struct MeasOpenResult {
    bool Loaded = false;
    // The status text: what was read, or why nothing was.
    std::string Message;
    // The measured curves are to be removed (every read that got through, and a
    // spectrum table found not valid).
    bool RemoveMeasCurves = false;
};

// Opens a measurement file of the given kind into `data`: a spectrum table, or
// a measured waveform read with the spectrum tools' limits and skipped by
// skipNs nanoseconds (the skip field's text). A file that cannot be read leaves
// Loaded false with "<file> not valid. No input data loaded !"; a number the
// number reader refuses throws and leaves `data` as it was.
MeasOpenResult OpenMeasurement(MeasuredData& data, const std::string& fileName, MeasFileKind kind,
                               const std::string& skipNs);
