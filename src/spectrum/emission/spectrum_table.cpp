/*
 * Reads and writes spectrum tables and opens measurement files for the emission window.
 * ReadSpectrumTabFile finds the '|' header and fixes a frequency factor and one LevelUnit per
 * column from the units in parentheses. It then splits each row with RowFields and turns every
 * level into volts or amperes through LevelUnit::ToLinear. SpectrumTabText builds the text the
 * other way round from curves as drawn, and a shorter curve leaves empty trailing fields that
 * RowFields reads back as missing points. OpenMeasurement stores either a table or a skipped
 * transient result in MeasuredData and words the status message.
 */
#include "spectrum/emission/spectrum_table.h"

#include "simresults/reader_text.h"
#include "simresults/result_readers.h"
#include "spectrum/emission/emission_display.h"

#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace simresults_detail;

namespace {

// True when unit equals one of the listed spellings exactly. The match is case-sensitive, so only
// the spellings written in the tables are known.
template <std::size_t N>
bool Among(std::string_view unit, const std::string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), unit) != std::end(names);
}

// The fields of a row: runs of blanks and TABs separate them, and every TAB of a
// run past its first stands for an empty field, as does every TAB of the run that
// ends the line. Leading blanks and TABs are skipped.
void RowFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    std::size_t p = SkipBlanks(line, 0);
    while (p < line.size()) {
        const std::size_t end = ToBlank(line, p);
        fields.push_back(line.substr(p, end - p));
        p = SkipBlanks(line, end);
        const auto tabs = std::count(line.begin() + static_cast<std::ptrdiff_t>(end),
                                     line.begin() + static_cast<std::ptrdiff_t>(p), '\t');
        // A run between two fields yields one empty field per TAB beyond the first, and a run that
        // ends the line yields one per TAB. Example: "1e6\t\t3" gives "1e6", "", "3"; "1e6\t2\t"
        // gives "1e6", "2", "", so the second column gets no point.
        const auto empties = p < line.size() ? std::max<std::ptrdiff_t>(tabs - 1, 0) : tabs;
        fields.insert(fields.end(), static_cast<std::size_t>(empties), std::string_view());
    }
}

}  // namespace

double FrequencyUnitFactor(std::string_view unit) {
    static constexpr std::string_view kilo[] = {"kHz", "Khz", "KHz", "khz"};
    static constexpr std::string_view mega[] = {"MHz", "Mhz", "mHz", "mhz"};
    static constexpr std::string_view giga[] = {"GHz", "Ghz", "gHz", "ghz"};
    if (Among(unit, kilo)) return 1e3;
    if (Among(unit, mega)) return 1e6;
    if (Among(unit, giga)) return 1e9;
    return 1.0;
}

// Example: 0 dBV has Offset 120, so 10^(120/20)·1e-6 = 1 V. 60 dBmV with Offset 60 also gives 1 V,
// and 20 dBuV with Offset 0 gives 10 uV.
double LevelUnit::ToLinear(double v) const { return Decibel ? std::pow(10.0, (v + Offset) / 20) * 1e-6 : v * Factor; }

LevelUnit LevelUnitOf(std::string_view unit) {
    // substr clamps, so a unit shorter than two characters fails the decibel test. An empty unit
    // falls through both tables to the default factor 1.
    const std::string_view prefix = unit.substr(0, 2);
    if (prefix == "dB" || prefix == "db" || prefix == "DB") {
        static constexpr std::string_view volt[] = {"dBV", "dBv", "dbv", "dBA", "dBa", "dba"};
        static constexpr std::string_view milli[] = {"dBmV", "dBmv", "dbmv", "dBmA", "dBma", "dbma", "dBm", "dbm"};
        if (Among(unit, volt)) return {true, 1.0, 120.0};
        if (Among(unit, milli)) return {true, 1.0, 60.0};
        return {true, 1.0, 0.0};  // dBuV, dBµV, dBu and any other decibel unit
    }
    static constexpr std::pair<std::string_view, double> linear[] = {
        {"V", 1},      {"v", 1},      {"A", 1},      {"a", 1},      {"mV", 1e-3},  {"mv", 1e-3},  {"mA", 1e-3},
        {"ma", 1e-3},  {"uV", 1e-6},  {"uv", 1e-6},  {"µV", 1e-6},  {"µv", 1e-6},  {"uA", 1e-6},  {"ua", 1e-6},
        {"µA", 1e-6},  {"µa", 1e-6},  {"nV", 1e-9},  {"nv", 1e-9},  {"nA", 1e-9},  {"na", 1e-9},  {"pV", 1e-12},
        {"pv", 1e-12}, {"pA", 1e-12}, {"pa", 1e-12}};
    // The first exact match wins; an unknown spelling keeps the default linear unit.
    for (const auto& [name, factor] : linear)
        if (name == unit) return {false, factor, 0.0};
    return {};
}

bool ReadSpectrumTabFile(const std::string& fileName, SpectrumTable& table) {
    bool found = false;
    const TextLines lines = ReadResultLines(fileName, found);
    std::size_t i = 0;
    while (i < lines.size() && !Begins(lines[i], "|")) ++i;

    SpectrumTable read;
    std::vector<LevelUnit> units;
    double frequencyFactor = 1.0;
    if (found && i < lines.size()) {
        // substr(1) drops the '|'. The first '(' of the header gives the frequency unit. When
        // there is none, p stays at the end and the column loop stops at once, so the table has no
        // column and the read fails.
        const std::string_view header = lines[i].substr(1);
        std::size_t p = header.size();
        if (const std::size_t open = header.find('('); open != std::string_view::npos)
            frequencyFactor = FrequencyUnitFactor(UnitText(header, open, p));
        // Each pass reads a name up to the next blank, then the unit in the next parentheses; p,
        // handed to UnitText, is where the next name is looked for. A name with no '(' after it
        // gets an empty unit (factor 1) and ends the header.
        while (static_cast<int>(read.Names.size()) < MaxSpectrumColumns) {
            p = SkipBlanks(header, p);
            if (p >= header.size()) break;
            const std::size_t nameEnd = ToBlank(header, p);
            read.Names.emplace_back(header.substr(p, nameEnd - p));
            const std::size_t open = header.find('(', nameEnd);
            std::string_view unit;
            if (open == std::string_view::npos)
                p = header.size();
            else
                unit = UnitText(header, open, p);
            units.push_back(LevelUnitOf(unit));
        }
    }
    // One curve per name, even for a column that never gets a point.
    read.Spectra.resize(read.Names.size());
    if (!read.Names.empty()) {
        std::vector<std::string_view> fields;
        // Starts on the line after the header. Rows past MaxSpectrumRows are ignored.
        for (++i; i < lines.size() && read.RowCount < MaxSpectrumRows; ++i) {
            RowFields(lines[i], fields);
            // Blank lines give no fields and are neither read nor counted.
            if (fields.empty()) continue;
            const double f = ParseEngValue(fields[0]) * frequencyFactor;
            // c + 1 < fields.size() stops at the row's own end, so a short row gives the missing
            // columns no point, and fields past the named columns are ignored. A row still counts
            // when it holds only a frequency.
            for (std::size_t c = 0; c < read.Names.size() && c + 1 < fields.size(); ++c)
                if (!fields[c + 1].empty()) read.Spectra[c].push_back({f, units[c].ToLinear(ParseEngValue(fields[c + 1]))});
            ++read.RowCount;
        }
    }
    // Only here is `table` written: it is emptied when no row was read, and otherwise moved in
    // whole.
    if (read.RowCount == 0) {
        table = SpectrumTable();
        return false;
    }
    table = std::move(read);
    return true;
}

std::string SpectrumSourceLine(SpectrumSource source, const std::string& dataFile) {
    switch (source) {
    case SpectrumSource::SimuFFT: return "FFT of simulation results from: " + dataFile;
    case SpectrumSource::SimuReceiver: return "Simulation of EMI receiver from: " + dataFile;
    case SpectrumSource::MeasFFT: return "FFT of measurement results from: " + dataFile;
    case SpectrumSource::MeasReceiver: return "EMI receiver applied on measurement results from: " + dataFile;
    case SpectrumSource::MeasTable: return "Spectrum measurement results from: " + dataFile;
    }
    // Reached only for a value outside the enumerators, giving an empty line.
    return {};
}

std::string SpectrumTabText(const SpectrumTabContent& content) {
    std::string text = "File created: " + content.Created + "\n" + content.Source + "\n";
    // Free lines replace the header and the rows entirely, so no curve is written in that case.
    if (!content.FreeLines.empty()) {
        for (const std::string& line : content.FreeLines) text += line + "\n";
        return text;
    }
    text += "|Frequency (Hz)";
    // The unit written is Unit when set; otherwise it is dBuV or V, chosen by Decibel.
    for (const SpectrumTabCurve& c : content.Curves) text += "\t" + c.Name + " (" + (!content.Unit.empty() ? content.Unit : content.Decibel ? "dBuV" : "V") + ")";
    text += '\n';
    if (content.Curves.empty()) return text;
    const std::span<const Point2DType> first = content.Curves.front().Points;
    // Reserves about 24 characters per written value.
    text.reserve(text.size() + first.size() * 24 * content.Curves.size());
    // Rows follow the first curve: its frequencies are written, and the other curves are matched
    // by point index, not by frequency. Points of a later curve beyond the first curve's length
    // are not written, and a shorter curve leaves its field empty after the TAB.
    for (std::size_t r = 0; r < first.size(); ++r) {
        text += FloatToStrDot(first[r].x);
        text += content.Measured ? '\t' : ' ';
        text += FloatToStrDot(first[r].y);
        for (std::size_t c = 1; c < content.Curves.size(); ++c) {
            text += '\t';
            const std::span<const Point2DType> points = content.Curves[c].Points;
            if (r < points.size()) text += FloatToStrDot(points[r].y);
        }
        text += '\n';
    }
    return text;
}

std::string SpectrumTabFileName(const std::string& chosen) { return StripExtension(chosen) + ".tab"; }

void WriteSpectrumTabFile(const std::string& path, const SpectrumTabContent& content) {
    WriteTextFileAtomic(path, SpectrumTabText(content));
}

std::vector<std::string> MeasuredData::SignalNames() const {
    // A table's names come from its header, and a waveform's names from its signals, in their
    // order.
    if (FileKind == MeasFileKind::Tab) return Spectra.Names;
    std::vector<std::string> names;
    for (const ResultSignal& s : Waveforms.Signals) names.push_back(s.Name);
    return names;
}

MeasOpenResult OpenMeasurement(MeasuredData& data, const std::string& fileName, MeasFileKind kind,
                               const std::string& skipNs) {
    MeasOpenResult r;
    // The table path overwrites data even when the read fails, since a failed read empties the
    // table. RemoveMeasCurves is set in both outcomes.
    if (kind == MeasFileKind::Tab) {
        SpectrumTable table;
        const bool read = ReadSpectrumTabFile(fileName, table);
        data.FileKind = MeasFileKind::Tab;
        data.Spectra = std::move(table);
        data.Loaded = read;
        r.Loaded = read;
        r.RemoveMeasCurves = true;
        r.Message = read ? fileName + " read: " + Str(static_cast<int>(data.Spectra.Names.size())) + " signals found, " +
                               Str(data.Spectra.RowCount) + " points found."
                         : fileName + " not valid. No input data loaded !";
        return r;
    }
    // Read everything first: a refused number leaves the data as they were.
    const double skip = ParseEngValue(skipNs) * 1e-9;
    SimResult waveforms = ReadTranFile(fileName, SpectrumToolOptions().Limits);
    // On a failed read only FileKind and Loaded change. The previous Waveforms and Kept stay, and
    // RemoveMeasCurves stays false.
    data.FileKind = MeasFileKind::Tran;
    if (!waveforms.Read()) {
        data.Loaded = false;
        r.Message = fileName + " not valid. No input data loaded !";
        return r;
    }
    data.Waveforms = std::move(waveforms);
    r.RemoveMeasCurves = true;
    // Loaded follows SkipInputData, which is handed the waveform, the skip in seconds and Kept.
    data.Loaded = SkipInputData(data.Waveforms, skip, data.Kept);
    r.Loaded = data.Loaded;
    r.Message = data.Loaded ? EmissionReadText(fileName, data.Waveforms.NbSignals(), data.Kept.Count(), skipNs)
                            : "Error skipping measurement data. No input data loaded !";
    return r;
}
