/*
 * Holds the single shared sweep state and turns each swept parameter's type, bounds and sweep
 * number into its list of value texts. CountSweepValues and SweepRowFault judge a row before
 * anything is filled, and ComputeSweepValues stores the values in a record. ForEachCombination
 * walks every combination of those values, with parameter 1 outermost. ParFileLines writes the
 * profile from that walk, naming each combination's result file with CombinationSuffix.
 * ReadParFile reads the same line layout back by fixed prefix lengths, so the writer and the
 * reader must change together.
 */
#include "spice/parametric/parametric_values.h"

#include "schematic/tables.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/rounding.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <climits>
#include <cmath>

// One state, created on the first call and shared by the set-up and profile code.
ParametricState& ParamSweep() {
    static ParametricState state;
    return state;
}

// Replaces the whole state with defaults, including the name table, so the next ParamNamesOfEntry
// fills it again.
void ResetParametricState() { ParamSweep() = ParametricState{}; }

namespace {
// Registers the reset with GlobalStateReset when this file's statics are initialised.
const GlobalStateReset sweepReset([] { ResetParametricState(); });
}  // namespace

namespace {

bool IsLog(const std::string& type) { return type == SweepLogDec; }

// Round(x) + 1 without running past the 64-bit range.
std::int64_t RoundPlusOne(long double x) {
    const std::int64_t n = Round(x);
    // At INT64_MAX the count stays there instead of overflowing.
    return n < INT64_MAX ? n + 1 : n;
}

int ValueLimit(const std::string& type) { return IsLog(type) ? MaxLogValues : MaxLinearValues; }

}  // namespace

namespace {

// The number of values from the bounds the values start from (a logarithmic
// sweep's decades); 0 for a type without values.
std::int64_t CountFromBounds(const std::string& type, double start, double stop, double sweep) {
    // Nb uses the point count, rounded. Step: 0 to 1 by 0.25 gives round(4) + 1 = 5. Log: 1 to
    // 1000 at 10 per decade gives round(3 × 10) + 1 = 31. The long double arithmetic narrows
    // rounding error before Round.
    if (type == SweepLinNb) return Round(sweep);
    if (type == SweepLinStep) return RoundPlusOne((static_cast<long double>(stop) - start) / sweep);
    if (IsLog(type)) return RoundPlusOne(std::log10(static_cast<long double>(stop) / start) * sweep);
    return 0;
}

}  // namespace

SweepCount CountSweepValues(const std::string& type, double start, double stop, double sweep) {
    SweepCount c{0, start, stop};
    if (IsLog(type)) {
        // Zero or mixed-sign bounds give no value and keep the bounds as entered, since the
        // logarithm of their ratio is undefined or infinite.
        if (start == 0 || stop == 0 || (start > 0) != (stop > 0)) return c;
        // The bounds' common sign is passed on to the decade rounding.
        const int s = start > 0 ? 1 : -1;
        c.start = FloorDecade(start, s);
        c.stop = CeilDecade(stop, s);
    }
    c.NbVal = CountFromBounds(type, c.start, c.stop, sweep);
    return c;
}

std::string SweepRowFault(int row, const std::string& type, double start, double stop, double sweep) {
    const std::string name = "Parameter " + std::to_string(row) + ": ";
    // The checks run in this order and the first failure wins; !(x > 0) also refuses NaN.
    if (type == SweepLinStep && !(sweep > 0)) return name + "the step must be greater than zero.";
    if (type == SweepLinNb && !(Round(sweep) >= 1)) return name + "the number of points must be at least 1.";
    if (IsLog(type)) {
        if (!(sweep > 0)) return name + "the number of points per decade must be greater than zero.";
        if (start == 0 || stop == 0 || (start > 0) != (stop > 0))
            return name + "a logarithmic sweep needs a start and a stop of the same sign, neither of them zero.";
    }
    // Reached only after the type-specific checks, so an unknown type gets its own message here.
    if (type != SweepLinStep && type != SweepLinNb && !IsLog(type)) return name + "no sweep type is chosen.";
    const SweepCount c = CountSweepValues(type, start, stop, sweep);
    if (c.NbVal < 1) return name + "the sweep gives no value from start to stop.";
    const int limit = ValueLimit(type);
    // A linear sweep from 0 to 1 by 0.01 counts 101 values and is refused against the limit of 99.
    if (c.NbVal > limit)
        return name + "the sweep gives " + std::to_string(c.NbVal) + " values; at most " + std::to_string(limit) +
               " are possible.";
    return {};
}

std::vector<std::string> SweepValueTexts(const std::string& type, double start, double stop, double sweep) {
    // Counts from the bounds as given, without decade rounding, so a log sweep expects bounds
    // already rounded by CountSweepValues.
    const std::int64_t n = CountFromBounds(type, start, stop, sweep);
    // A count outside the table's range gives no value at all (the set-up
    // window refuses such rows before anything runs).
    if (n < 1 || n > ValueLimit(type)) return {};
    std::vector<std::string> texts;
    if (IsLog(type)) {
        // The decade grid from the start, closed by the stop, which a profile
        // holds as the decade at or above the stop entered: the values and the
        // profile's bounds then agree, and the results viewer lists them again.
        for (int q = 1; q < n; ++q)
            texts.push_back(FloatToStrDot(
                static_cast<double>(std::pow(10.0L, static_cast<long double>(q - 1) / sweep) * start)));
        texts.push_back(FloatToStrDot(stop));
        return texts;
    }
    // A single value is the start; this also keeps the step below from dividing by zero.
    if (n == 1) return {FloatToStrDot(start)};
    // The step is recomputed from the count, so the last value lands on stop: 0 to 1 by 0.3 counts
    // 4 values and gives 0, 0.333…, 0.667…, 1.
    const long double step = (static_cast<long double>(stop) - start) / (n - 1);
    for (int q = 1; q <= n; ++q) texts.push_back(FloatToStrDot(static_cast<double>(step * (q - 1) + start)));
    return texts;
}

void ComputeSweepValues(ParamType& p) {
    const SweepCount c = CountSweepValues(p.sweep_type, p.start, p.stop, p.sweep);
    p.start = c.start;
    p.stop = c.stop;
    // Old values are cleared, so slots past the new NbVal hold empty text.
    p.value.fill(std::string());
    const std::vector<std::string> texts =
        c.NbVal >= 1 ? SweepValueTexts(p.sweep_type, c.start, c.stop, p.sweep) : std::vector<std::string>();
    p.NbVal = static_cast<std::int32_t>(texts.size());
    // Values go to slots 1..NbVal; the limit of 99 values keeps them inside the 101-slot table.
    std::copy(texts.begin(), texts.end(), p.value.begin() + 1);
}

void ComputeSweepValues(int k) { ComputeSweepValues(ParamSweep().SweepParams.at(k)); }

namespace {

void VisitLevel(const ParametricState& st, int k, int count, std::array<int, MaxSweepParams + 1>& index,
                const std::function<void(const std::array<int, MaxSweepParams + 1>&)>& visit) {
    // Past the last parameter, the index holds one value number per parameter and is handed to
    // visit.
    if (k > count) {
        visit(index);
        return;
    }
    // A parameter with no value ends this branch without any call.
    const int n = std::min<int>(st.SweepParams[k].NbVal, MaxParamValues);
    for (int i = 1; i <= n; ++i) {
        index[k] = i;
        VisitLevel(st, k + 1, count, index, visit);
    }
}

}  // namespace

void ForEachCombination(const ParametricState& st, int count,
                        const std::function<void(const std::array<int, MaxSweepParams + 1>&)>& visit) {
    // A count above MaxSweepParams is cut to it; a zero or negative count visits nothing.
    count = std::min(count, MaxSweepParams);
    if (count < 1) return;
    std::array<int, MaxSweepParams + 1> index{};
    // NbVal 3 and 2 give six calls in the order (1,1), (1,2), (2,1), (2,2), (3,1), (3,2).
    VisitLevel(st, 1, count, index, visit);
}

std::string CombinationSuffix(const ParametricState& st, int count, const std::array<int, MaxSweepParams + 1>& index) {
    std::string suffix;
    for (int k = 1; k <= std::min(count, MaxSweepParams); ++k) {
        const ParamType& p = st.SweepParams[k];
        if (k > 1) suffix += "_";
        // Parameter 1 "R1" at value 2 and vector element "VA" at value 3 give "R1_2_VA_3".
        suffix += (p.IsAVector ? p.element_name : p.model_name) + "_" + std::to_string(index[k]);
    }
    return suffix;
}

std::string SweepBaseName(const std::string& currentFileName) {
    // A name shorter than four characters gives an empty base.
    return currentFileName.substr(0, currentFileName.size() >= 4 ? currentFileName.size() - 4 : 0);
}

std::vector<std::string> ParFileLines(const ParametricState& st, const std::string& currentFileName,
                                      const std::string& simulationText) {
    const std::string base = SweepBaseName(currentFileName);
    const int count = std::clamp<int>(st.ParamSweepCount, 0, MaxSweepParams);
    // The reader skips the first two lines and reads NBPARAM( and SIMU( by their lengths, so the
    // order and prefixes of these lines must stay.
    std::vector<std::string> lines = {"From schematic file " + currentFileName, "Associated to netlist " + base + ".cir",
                                      "NBPARAM(" + std::to_string(count) + ")", "SIMU(" + simulationText + ")"};
    for (int k = 1; k <= count; ++k) {
        const ParamType& p = st.SweepParams[k];
        lines.push_back("PARAM(" + p.compo_name + ";" + (p.IsAVector ? p.element_name : p.param_name) + ")");
        // For a log sweep, start and stop are the decade bounds that ComputeSweepValues stored.
        lines.push_back("SWEEP(" + FloatToStrDot(p.start) + ";" + FloatToStrDot(p.stop) + ";" + p.sweep_type + ";" +
                        FloatToStrDot(p.sweep) + ")");
    }
    ForEachCombination(st, count, [&](const std::array<int, MaxSweepParams + 1>& index) {
        std::string line = "FILEPARAM(";
        // Each combination line lists its value texts, each followed by ';', and ends with the
        // result file name.
        for (int k = 1; k <= count; ++k) line += st.SweepParams[k].value[index[k]] + ";";
        lines.push_back(line + base + "_" + CombinationSuffix(st, count, index) + ".txt)");
    });
    return lines;
}

std::string WriteParFile(const std::string& simulationText) {
    const std::string& current = Sch().CurrentFileName;
    const std::string path = SweepBaseName(current) + ".par";
    WriteTextLinesAtomic(path, ParFileLines(ParamSweep(), current, simulationText));
    return path;
}

namespace {

// The text of a profile line from position `from` (0-based) up to the first
// `stop` character at or after it; `next` gets the position after that
// character. A line shorter than `from` or without the character throws
// RangeError.
std::string Field(const std::string& line, std::size_t from, char stop, std::size_t& next) {
    // A from equal to the line length is allowed and then fails on the missing stop character.
    if (line.size() < from) throw RangeError();
    const std::size_t end = line.find(stop, from);
    if (end == std::string::npos) throw RangeError();
    next = end + 1;
    return line.substr(from, end - from);
}

int ParseDecimal(const std::string& text) {
    // Accepts an optional sign followed by decimal digits only; empty text, a lone sign or any
    // other character throws ConversionError.
    std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (i >= text.size()) throw ConversionError(text);
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') throw ConversionError(text);
        v = v * 10 + (text[i] - '0');
        // The magnitude may reach INT32_MAX + 1, so "-2147483648" passes, while "2147483648" is
        // refused after the sign is applied.
        if (v > INT32_MAX + 1LL) throw ConversionError(text);
    }
    v = text[0] == '-' ? -v : v;
    if (v > INT32_MAX) throw ConversionError(text);
    return static_cast<int>(v);
}

}  // namespace

void ReadParFile(const std::string& path, const ParReader& reader) {
    const std::vector<std::string> lines = ReadTextLines(path);
    std::size_t at = 2;  // the schematic and netlist lines are skipped
    // Running out of lines throws RangeError.
    auto nextLine = [&]() -> const std::string& {
        if (at >= lines.size()) throw RangeError();
        return lines[at++];
    };
    std::size_t pos = 0;
    // 8 and 5 are the lengths of "NBPARAM(" and "SIMU("; the prefix text itself is not checked.
    const int count = ParseDecimal(Field(nextLine(), 8, ')', pos));
    if (reader.onCount) reader.onCount(count);
    // A zero count stops after onCount; a negative count still reads SIMU but no row.
    if (count == 0) return;
    const std::string simulation = Field(nextLine(), 5, ')', pos);
    if (reader.onSimulation) reader.onSimulation(simulation);
    // At most five rows are read, and the FILEPARAM lines are never read.
    for (int k = 1; k <= std::min(count, MaxSweepParams); ++k) {
        ParRow row;
        const std::string& param = nextLine();
        // "PARAM(" and "SWEEP(" are six characters long; pos carries each field on to the
        // character after its separator.
        row.compo = Field(param, 6, ';', pos);
        row.param = Field(param, pos, ')', pos);
        const std::string& sweep = nextLine();
        row.start = Field(sweep, 6, ';', pos);
        row.stop = Field(sweep, pos, ';', pos);
        row.sweepType = Field(sweep, pos, ';', pos);
        row.sweep = Field(sweep, pos, ')', pos);
        if (reader.onRow) reader.onRow(k, row);
        // The row's fields are shown as read; a number that cannot be read stops here.
        for (const std::string* number : {&row.start, &row.stop, &row.sweep}) ParseEngValue(*number);
    }
}
