/*
 * Holds the susceptibility state and prepares, runs and reads back RFI frequency sweeps of the
 * schematic. The frequency plan lives in Spice().RfiFreqs, in hertz, and comes from MakeLinearPlan
 * or MakeLogPlan, a control file or a list file. PrepareSusceptibilityRun turns the setup inputs
 * into that plan, the RFI symbol's properties and the analysis line. RunSusceptibilitySweepWith
 * then runs the simulator and writes the control file that pairs each frequency with its sweep
 * result file. RefreshSusceptibility goes the other way, reading the schematic, the .fail commands
 * and any control file back into the fields of the setup view. List columns, control files and
 * result file names must each hold one entry per planned frequency.
 */
#include "spectrum/susceptibility/susceptibility_plan.h"

#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "spice/netlist/netlist_options.h"
#include "spice/run/simulation_command.h"
#include "spice/run/spice_globals.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/plain_decimal.h"
#include "util/global_state.h"
#include "util/globals.h"
#include "util/path_names.h"
#include "util/rounding.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <functional>

// One instance for the whole program, created on first use; every function below reads or writes
// it.
SusceptibilityState& Susceptibility() {
    static SusceptibilityState state;
    return state;
}

namespace {
// Registers a reset that restores the state to its defaults whenever global state is cleared.
const GlobalStateReset susceptibilityReset([] { Susceptibility() = SusceptibilityState{}; });

bool AnyActiveOfKind(SymbolKindType kind) {
    for (const auto& [i, s] : ActiveRecords(Sch().Symbols, Sch().SymbolCount))
        if (s.Kind == kind) return true;
    return false;
}

// Index k (from 0) of a per-frequency column, range-tested.
template <class T>
const T& Entry(const std::vector<T>& column, std::size_t k) {
    // A column shorter than the frequency plan throws RangeError here rather than being read past
    // its end.
    if (k >= column.size()) throw RangeError();
    return column[k];
}

}  // namespace

void FindCouplerSymbol() { Susceptibility().CouplerPresent = AnyActiveOfKind(skCoupler); }

void FindRfiSymbol() { Susceptibility().RfiPresent = AnyActiveOfKind(skRfi); }

// ParseSpiceReal takes the minimum before the maximum, but this wrapper takes the maximum first,
// so calls here read (text, default, maximum, minimum). When ok is given, it receives the validity
// flag from ParseSpiceReal.
double SpiceValue(const std::string& text, double def, double maximum, double minimum, bool* ok) {
    double value = 0;
    bool valid = false;
    ParseSpiceReal(text, value, valid, minimum, maximum, def);
    if (ok) *ok = valid;
    return value;
}

// The power in watts is 10^(dBm/10) · 0.001, and the amplitude is the square root of 200 times
// that power. For example, 0 dBm gives √0.2 ≈ 0.447 V and 10 dBm gives √2 ≈ 1.41 V.
double DbmToRfiAmplitude(double dbm) { return std::sqrt(200 * std::pow(10.0, dbm / 10) * 0.001); }

void MakeLinearPlan(double minHz, double maxHz, double countValue) {
    SpiceGlobals& g = Spice();
    SusceptibilityState& st = Susceptibility();
    g.RfiFreqMin = minHz;
    g.RfiFreqMax = maxHz;
    // The count is rounded and held to 1 .. MaxRfiFrequencies. A single point gives step 0 and
    // only minHz. For example, 1 to 10 MHz with 10 points steps by 1 MHz.
    const long long count = std::clamp<long long>(Round(countValue), 1, MaxRfiFrequencies);
    // Zero points per decade is what a linear plan writes into the control file.
    // RefreshSusceptibility reads that zero back as a linear step.
    st.RfiPtsPerDecade = 0;
    st.RfiLinearStep = count == 1 ? 0 : std::fabs(maxHz - minHz) / static_cast<double>(count - 1);
    g.RfiFreqs.clear();
    for (long long i = 0; i < count; ++i) g.RfiFreqs.push_back(minHz + static_cast<double>(i) * st.RfiLinearStep);
}

void MakeLogPlan(double minHz, double maxHz, double pointsPerDecadeValue) {
    SpiceGlobals& g = Spice();
    SusceptibilityState& st = Susceptibility();
    g.RfiFreqMin = minHz;
    g.RfiFreqMax = maxHz;
    long long points = Round(pointsPerDecadeValue);
    const double decades = std::log10(maxHz / minHz);
    // n steps give n + 1 frequencies; when that would pass MaxRfiFrequencies, the points per
    // decade are cut until the plan fits. For example, 1 to 100 MHz at 10 per decade spans 2
    // decades, so n = 20 and the plan holds 21 frequencies ending at 100 MHz.
    long long n = Round(static_cast<double>(points) * decades);
    if (n > MaxRfiFrequencies - 1) {
        points = Trunc((MaxRfiFrequencies - 1) / decades);
        n = Round(static_cast<double>(points) * decades);
    }
    st.RfiPtsPerDecade = static_cast<int>(points);
    g.RfiFreqs.clear();
    // A range too narrow for two steps yields the single frequency minHz.
    if (n <= 1) {
        g.RfiFreqs.push_back(minHz);
        return;
    }
    for (long long i = 0; i <= n; ++i)
        g.RfiFreqs.push_back(minHz * std::pow(10.0, static_cast<double>(i) / static_cast<double>(points)));
}

std::vector<RfiPlanPoint> PlanPoints() {
    const SpiceGlobals& g = Spice();
    std::vector<RfiPlanPoint> points;
    // List mode pairs each planned frequency with its list columns; Entry throws when a column is
    // short.
    if (g.RfiSweepMode == "List") {
        for (std::size_t k = 0; k < g.RfiFreqs.size(); ++k)
            points.push_back({g.RfiFreqs[k], Entry(g.RfiListStartVoltages, k), Entry(g.RfiListEndVoltages, k),
                              Entry(g.RfiListLengths, k)});
        return points;
    }
    if (g.RfiSweepMode != "Auto") return points;
    const PlacedSymbol* rfi = nullptr;
    // The last active RFI symbol found is the one used.
    for (const auto& [i, s] : ActiveRecords(Sch().Symbols, Sch().SymbolCount))
        if (s.Kind == skRfi) rfi = &s;
    if (!rfi) return points;
    // The ramp as the netlist writer reads it from the symbol.
    const double v0 = SpiceValue(rfi->Props[2], 100, 1e6, -1e6);
    const double v1 = SpiceValue(rfi->Props[3], 100, 1e6, -1e6);
    for (const double f : g.RfiFreqs)
        points.push_back({f, v0, v1, g.RfiLengthMode == 1 ? g.RfiLength * 1e6 / f : g.RfiLength});
    return points;
}

std::string ChangeFreqRfi(const std::string& freqText, int sign) {
    // The text is read as MHz within 1 .. 10000, with 10 when it cannot be read. Sign 0 only
    // normalises the text and stores the frequency in hertz.
    double f = SpiceValue(freqText, 10, 10000, 1);
    double step = 0;
    if (sign == 1) {
        // The step grows with the decade, and going down uses thresholds one step lower. So 10
        // goes up by 10 to 20 but down by 1 to 9, and 1000 goes up by 500 to 1500 but down by 100
        // to 900.
        step = f < 1 ? 0.1 : f < 10 ? 1 : f < 100 ? 10 : f < 1000 ? 100 : 500;
    } else if (sign == -1) {
        step = f > 1000 ? 500 : f > 100 ? 100 : f > 10 ? 10 : 1;
    }
    f += sign * step;
    Susceptibility().RfiFreqHz = f * 1e6;
    return FixedDot(f, 3, 2);
}

namespace {

// The simulated length in microseconds of the "Simulation length" choice.
double RunDurationUs(const RfiSetupInputs& in) {
    if (in.LengthItem == 0) return SpiceValue(in.Duration, 1, 1000, 0.001);
    // Periods divided by megahertz give microseconds: 100 periods at 10 MHz is 10 µs.
    return SpiceValue(in.Periods, 100, 1e6, 1) / SpiceValue(in.FreqRfi, 10, 10000, 1);
}

// An amplitude text as typed, or the volts of a level typed in dBm.
std::string AmplitudeText(const std::string& text, bool power) {
    // A level in dBm is converted to volts; a level in volts keeps the text exactly as typed.
    return power ? ValToStr(DbmToRfiAmplitude(ParseEngValue(text))) : text;
}
std::string AmplitudeText(double value, bool power) {
    return ValToStr(power ? DbmToRfiAmplitude(value) : value);
}

}  // namespace

// The simulated length in microseconds becomes the .tran stop time, with a 1 ns step.
std::string RfiAnalysisLine(const RfiSetupInputs& in) { return ".tran 1n " + FixedDot(RunDurationUs(in), 4, 2) + "us"; }

std::string UpdateRfiSymbol(const RfiSetupInputs& in) {
    SusceptibilityState& st = Susceptibility();
    const SpiceGlobals& g = Spice();
    std::string status;
    // Every active RFI symbol is rewritten. The status names the last symbol's property 1 and
    // stays empty when there is no RFI symbol.
    for (const auto& [i, s] : ActiveRecords(Sch().Symbols, Sch().SymbolCount)) {
        if (s.Kind != skRfi) continue;
        if (in.Mode == "Manual") {
            s.Props[1] = in.FreqRfi;
            // Property 4 holds the length in microseconds, so a periods choice is converted here.
            s.Props[4] = in.LengthItem == 1
                             ? FixedDot(SpiceValue(in.Periods, 100, 1e6, 1) / SpiceValue(in.FreqRfi, 10, 10000, 1), 4, 4)
                             : in.Duration;
            s.Props[2] = AmplitudeText(in.V0, in.ManualPower);
            s.Props[3] = AmplitudeText(in.V1, in.ManualPower);
        } else if (in.Mode == "Auto") {
            s.Props[1] = in.FreqMin;
            // The Auto limits are stored as typed numbers, in dBm or volts, while the symbol
            // receives volts.
            st.RfiAmplMin = ParseEngValue(in.AmplMin);
            st.RfiAmplMax = ParseEngValue(in.AmplMax);
            s.Props[2] = AmplitudeText(in.AmplMin, in.AutoPower);
            s.Props[3] = AmplitudeText(in.AmplMax, in.AutoPower);
        } else if (in.Mode == "List") {
            // Property 1 is in megahertz, the list in hertz.
            s.Props[1] = ValToStr(Entry(g.RfiFreqs, 0) * 1e-6);
            // The first row of the list stands for the whole sweep on the symbol. An empty list
            // throws RangeError through Entry.
            st.RfiAmplMin = Entry(g.RfiListStartVoltages, 0);
            st.RfiAmplMax = Entry(g.RfiListEndVoltages, 0);
            s.Props[2] = AmplitudeText(st.RfiAmplMin, in.AutoPower);
            s.Props[3] = AmplitudeText(st.RfiAmplMax, in.AutoPower);
        }
        status = "Update RFI to " + s.Props[1] + " MHz";
    }
    return status;
}

void ResetCouplerSymbols() {
    for (const auto& [i, s] : ActiveRecords(Sch().Symbols, Sch().SymbolCount))
        if (s.Kind == skCoupler) s.Props[5] = "0";
}

namespace {

// The ramp of the RFI source scales a sine of amplitude 1, and the threshold is
// the power at the first failure: the ramp must rise, and in volts it is a
// magnitude, so it starts at 0 or more (a level in dBm may lie below 0).
void ReadAmplitudeRamp(FieldReader& fields, bool power, const std::string& from, const char* fromCaption,
                       const std::string& to, const char* toCaption) {
    // Voltage amplitudes must not be negative, while dBm levels may be. Ordered then checks the
    // start against the stop.
    const double start = power ? fields.Number(from, fromCaption) : fields.NotNegative(from, fromCaption);
    const double stop = power ? fields.Number(to, toCaption) : fields.NotNegative(to, toCaption);
    fields.Ordered(start, stop, fromCaption, toCaption);
}

}  // namespace

std::string RfiSetupRefusal(const RfiSetupInputs& in) {
    // FieldReader gathers the complaints. List mode runs no checks here.
    FieldReader fields;
    if (in.Mode == "Manual") {
        fields.Positive(in.FreqRfi, "Freq (MHz)");
        ReadAmplitudeRamp(fields, in.ManualPower, in.V0, in.ManualPower ? "Init. Power (dBm)" : "Init. Voltage (V)",
                          in.V1, in.ManualPower ? "Fin. Power (dBm)" : "Fin. Voltage (V)");
    } else if (in.Mode == "Auto") {
        // Positive returns the value it read, which Ordered then compares.
        const double lo = fields.Positive(in.FreqMin, "Freq Min (MHz)");
        const double hi = fields.Positive(in.FreqMax, "Freq Max (MHz)");
        fields.Ordered(lo, hi, "Freq Min (MHz)", "Freq Max (MHz)");
        const char* step = in.LogStep ? "Pts per decade" : "Pts number";
        fields.Count(in.FreqStep, step);
        for (const auto& [text, caption] : {std::pair{in.FreqMin, "Freq Min (MHz)"}, std::pair{in.FreqMax, "Freq Max (MHz)"},
                                            std::pair{in.FreqStep, step}})
            fields.PlainDecimal(text, caption, kRfiStrToVal);
        ReadAmplitudeRamp(fields, in.AutoPower, in.AmplMin, in.AutoPower ? "Ampl Min (dBm)" : "Ampl Min (V)",
                          in.AmplMax, in.AutoPower ? "Ampl Max (dBm)" : "Ampl Max (V)");
    }
    if (in.Mode == "Manual" || in.Mode == "Auto") {
        const std::string& length = in.LengthItem == 0 ? in.Duration : in.Periods;
        const char* caption = in.LengthItem == 0 ? "Simulation length (us)" : "Simulation length (periods)";
        fields.Positive(length, caption);
        fields.PlainDecimal(length, caption, kRfiStrToVal);
    }
    return fields.Error();
}

void PrepareSusceptibilityRun(const RfiSetupInputs& given) {
    SpiceGlobals& g = Spice();
    // The inputs are copied so that Manual mode can replace the frequency with its normalised text
    // before it goes onto the symbol.
    RfiSetupInputs in = given;
    g.RfiSweepRequested = true;
    g.RfiSweepMode = in.Mode;
    const auto lengthChoice = [&] {
        g.RfiLengthMode = in.LengthItem;
        g.RfiLength = StrToVal(in.LengthItem == 0 ? in.Duration : in.Periods, kRfiStrToVal);
    };
    if (in.Mode == "Manual") {
        // Sign 0 keeps the frequency but rewrites it in fixed form and stores RfiFreqHz.
        in.FreqRfi = ChangeFreqRfi(in.FreqRfi, 0);
        lengthChoice();
    } else if (in.Mode == "Auto") {
        // The inputs are in MHz; the plan is built in Hz.
        const double minHz = StrToVal(in.FreqMin, kRfiStrToVal) * 1e6, maxHz = StrToVal(in.FreqMax, kRfiStrToVal) * 1e6;
        if (in.LogStep)
            MakeLogPlan(minHz, maxHz, StrToVal(in.FreqStep, kRfiStrToVal));
        else
            MakeLinearPlan(minHz, maxHz, StrToVal(in.FreqStep, kRfiStrToVal));
        lengthChoice();
    }
    // List mode builds no plan here and keeps the one read from the list file, which
    // UpdateRfiSymbol needs to be non-empty.
    UpdateRfiSymbol(in);
    ResetCouplerSymbols();
    g.Options.Analysis = RfiAnalysisLine(in);
}

std::string ControlFileNameFor(const std::string& schematicFile) {
    const std::string name = ExtractFileNamePart(schematicFile);
    const std::size_t dot = ExtensionDot(name);
    // For example, a schematic named amp.sch gives RFIcontrol_amp.ctl in the same folder. A name
    // with no extension is used whole.
    return ExtractDirPart(schematicFile) + "RFIcontrol_" + (dot == std::string::npos ? name : name.substr(0, dot)) +
           ".ctl";
}

std::string RfiControlText(const RfiControlPlan& plan) {
    const std::string n = std::to_string(plan.Freqs.size());
    // For 21 frequencies at 10 per decade, the header is FreqNumDec(21;10). One
    // Freq(frequency;file) line follows per frequency, and every line ends in CR LF.
    std::string text = plan.LogHeader ? "FreqNumDec(" + n + ";" + std::to_string(plan.PtsPerDecade) + ")\r\n"
                                      : "FreqNumber(" + n + ")\r\n";
    for (std::size_t k = 0; k < plan.Freqs.size(); ++k)
        text += "Freq(" + ValToStr(plan.Freqs[k]) + ";" + Entry(plan.ResultFiles, k) + ")\r\n";
    return text;
}

namespace {

// A decimal integer; ConversionError otherwise.
int ControlInteger(const std::string& text) {
    // Nine characters at most keeps std::stoi inside the int range. A lone sign or any non-digit
    // is refused.
    if (text.empty() || text.size() > 9) throw ConversionError(text);
    std::size_t from = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (from == text.size()) throw ConversionError(text);
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') throw ConversionError(text);
    return std::stoi(text);
}

}  // namespace

RfiControlPlan ReadRfiControlFile(const std::string& path) {
    const std::vector<std::string> lines = ReadTextLines(path);
    RfiControlPlan plan;
    const std::string header = lines.empty() ? std::string() : lines[0];
    // Characters 4..9 give the header kind after "Freq". Any other header leaves n at 0 and
    // returns an empty plan.
    const std::string kind = header.size() >= 10 ? header.substr(4, 6) : std::string();
    int n = 0;
    if (kind == "Number" && header.size() >= 12) {
        // The count lies between the '(' at position 10 and the last character: "FreqNumber(12)"
        // gives "12".
        n = ControlInteger(header.substr(11, header.size() - 12));
    } else if (kind == "NumDec" && header.size() >= 12) {
        const std::size_t semi = header.find(';', 11);
        if (semi == std::string::npos) throw RangeError();
        const std::size_t close = header.find(')', semi + 1);
        // "FreqNumDec(21;10)" gives 21 frequencies at 10 per decade. Without a closing ')', the
        // rest of the line is read as the second number.
        n = ControlInteger(header.substr(11, semi - 11));
        plan.PtsPerDecade = ControlInteger(header.substr(semi + 1, close == std::string::npos ? close : close - semi - 1));
        plan.LogHeader = true;
    }
    // A count above MaxRfiFrequencies, or fewer lines than the count claims, throws RangeError.
    if (n > MaxRfiFrequencies) throw RangeError();
    for (int i = 1; i <= n; ++i) {
        if (static_cast<std::size_t>(i) >= lines.size()) throw RangeError();
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const std::size_t open = line.find('(');
        // The frequency runs from the first '(' to the next ';', and the file name from there to
        // the last ')', so a file name may itself contain ';' or ')'.
        const std::size_t semi = line.find(';', open == std::string::npos ? 0 : open + 1);
        const std::size_t close = line.rfind(')');
        if (open == std::string::npos || semi == std::string::npos || close == std::string::npos || close < semi)
            throw RangeError();
        plan.Freqs.push_back(ParseEngValue(line.substr(open + 1, semi - open - 1)));
        plan.ResultFiles.push_back(line.substr(semi + 1, close - semi - 1));
    }
    return plan;
}

RfiControlPlan LoadRfiControlFile(const std::string& path) {
    // The file is read in full before any global changes, so a throw leaves the current plan in
    // force.
    RfiControlPlan plan = ReadRfiControlFile(path);
    Spice().RfiFreqs = plan.Freqs;
    Susceptibility().RfiPtsPerDecade = plan.PtsPerDecade;
    Susceptibility().RfiResultFiles = plan.ResultFiles;
    return plan;
}

bool SweepBaseName(const std::string& lastFile, std::size_t count, std::string& base) {
    // For example, "sweep_RFI_amp_21.txt" with 21 frequencies gives the base "amp_". A zero count,
    // or a count that does not end the name, is refused.
    const std::string prefix = "sweep_RFI_", suffix = std::to_string(count) + ".txt";
    if (count == 0 || lastFile.size() < prefix.size() + suffix.size()) return false;
    if (lastFile.compare(0, prefix.size(), prefix) != 0) return false;
    if (lastFile.compare(lastFile.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    base = lastFile.substr(prefix.size(), lastFile.size() - prefix.size() - suffix.size());
    return true;
}

void ReadRfiListFile(const std::string& path) {
    const std::vector<std::string> lines = ReadTextLines(path);
    SpiceGlobals& g = Spice();
    SusceptibilityState& st = Susceptibility();
    // The columns are cleared before reading, so a throw leaves only the rows read up to that
    // point.
    g.RfiFreqs.clear();
    g.RfiListStartVoltages.clear();
    g.RfiListEndVoltages.clear();
    g.RfiListLengths.clear();
    st.RfiListVoltLimit.clear();
    // The first line is a header and is skipped. Every later line, blank ones included, must hold
    // five fields: frequency, start voltage, end voltage, length and voltage limit.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (g.RfiFreqs.size() >= static_cast<std::size_t>(MaxRfiFrequencies)) throw RangeError();
        const std::string& line = lines[i];
        double fields[5] = {};
        std::size_t at = 0;
        for (int k = 0; k < 5; ++k) {
            at = line.find_first_not_of(" \t", at);
            if (at == std::string::npos) throw RangeError();
            // The fifth field runs to the end of the line.
            const std::size_t end = k == 4 ? line.size() : line.find_first_of(" \t", at);
            // Each of the first four fields must be followed by a blank or a tab.
            if (end == std::string::npos) throw RangeError();
            fields[k] = StrToVal(line.substr(at, end - at), kRfiStrToVal);
            at = end;
        }
        g.RfiFreqs.push_back(fields[0]);
        g.RfiListStartVoltages.push_back(fields[1]);
        g.RfiListEndVoltages.push_back(fields[2]);
        g.RfiListLengths.push_back(fields[3]);
        st.RfiListVoltLimit.push_back(fields[4]);
    }
}

void ApplyFailCommands() {
    SusceptibilityState& st = Susceptibility();
    // Without a .fail command, the upper limit is 0.3 times the supply voltage.
    st.UpperVoltLimit = 0.3 * Tech().SupplyVdd;
    for (const auto& [i, t] : ActiveRecords(Sch().Texts, Sch().TextCount)) {
        if (t.Command == 0 || t.Text.size() <= 5 || t.Text.compare(0, 5, ".fail") != 0) continue;
        SplitLineIntoWords(t.Text);
        if (Util().LineWordCount <= 1) continue;
        // LineWords[2] and [3] are the words after ".fail". Three forms are read: "> 0.5", ">0.5"
        // (the sign is replaced by a blank) and a bare "0.5", which means an upper limit. The
        // value goes into UpperVoltLimit for either criterion, and a later command overrides an
        // earlier one.
        std::string word = Util().LineWords[2];
        std::string value = Util().LineWords[3];
        if (word == "<" || word == ">") {
            st.FailCriterion = word == "<" ? fcLowerLimit : fcUpperLimit;
        } else if (!word.empty() && (word[0] == '<' || word[0] == '>')) {
            st.FailCriterion = word[0] == '<' ? fcLowerLimit : fcUpperLimit;
            word[0] = ' ';
            value = word;
        } else {
            st.FailCriterion = fcUpperLimit;
            value = word;
        }
        st.UpperVoltLimit = SpiceValue(value, 1.0, 100, -10);
    }
}

RfiSweepOutcome WriteRfiControlFile(bool written, bool started, bool logHeader) {
    const SpiceGlobals& g = Spice();
    RfiSweepOutcome out;
    out.Started = started;
    const std::string& last = g.RfiSweepFileName;
    // The checks run in order: netlist written, sweep file named, simulator started, name matching
    // the plan. The first failure becomes the message, and no file is written.
    if (!written) {
        out.Message = "The simulation stopped before its netlist was written: no control file written.";
        return out;
    }
    if (last.empty()) {
        out.Message = "The netlist names no sweep result files: no control file written.";
        return out;
    }
    if (!started) {
        out.Message = "The simulator did not start: no control file written.";
        return out;
    }
    std::string base;
    if (!SweepBaseName(last, g.RfiFreqs.size(), base)) {
        out.Message = "The sweep result file \"" + last + "\" does not match the frequency plan: no control file written.";
        return out;
    }
    const std::string folder = ExtractDirPart(Sch().CurrentFileName);
    RfiControlPlan plan;
    plan.LogHeader = logHeader;
    plan.PtsPerDecade = Susceptibility().RfiPtsPerDecade;
    plan.Freqs = g.RfiFreqs;
    plan.ResultFiles = SweepResultFilesOfPlan();
    // The control file is named after the sweep files' base and placed in the schematic's folder.
    out.ControlFile = folder + "RFIcontrol_" + base + ".ctl";
    WriteTextFileAtomic(out.ControlFile, RfiControlText(plan));
    return out;
}

std::vector<std::string> SweepResultFilesOfPlan() {
    const SpiceGlobals& g = Spice();
    std::string base;
    if (!SweepBaseName(g.RfiSweepFileName, g.RfiFreqs.size(), base)) return {};
    // The sweep files lie where the writer printed them: beside its output file.
    std::string folder = ExtractDirPart(g.Options.OutFile);
    // When the output file name has no folder, the schematic's folder is used.
    if (folder.empty()) folder = ExtractDirPart(Sch().CurrentFileName);
    std::vector<std::string> files;
    // Files are numbered from 1 to the plan's count, the same scheme SweepBaseName checks on the
    // last one.
    for (std::size_t k = 1; k <= g.RfiFreqs.size(); ++k)
        files.push_back(folder + "sweep_RFI_" + base + std::to_string(k) + ".txt");
    return files;
}

RfiSweepOutcome RunSusceptibilitySweep(const RfiSetupInputs& in) { return RunSusceptibilitySweepWith(in, {}); }

RfiSweepOutcome RunSusceptibilitySweepWith(const RfiSetupInputs& in,
                                           const std::function<bool(const SimulatorProcessRequest&,
                                                                    const SimulatorEndEvent&)>& start) {
    PrepareSusceptibilityRun(in);
    // Cleared first, so any name seen after the run was set during this run.
    Spice().RfiSweepFileName.clear();
    // Whether the road got as far as a written netlist: the window hook it
    // calls with the run is watched, and put back however the road ends.
    SimulationCommandHooks& hooks = SimulationHooks();
    const auto shown = hooks.ShowSpiceWindow;
    struct PutBack {
        SimulationCommandHooks& hooks;
        std::function<void(const NetlistResult*)> shown;
        // The destructor puts the original hook back on every exit, throws included.
        ~PutBack() { hooks.ShowSpiceWindow = shown; }
    } putBack{hooks, shown};
    bool written = false;
    // written becomes true when the hook receives a netlist result; the original hook is still
    // called after that.
    hooks.ShowSpiceWindow = [&written, shown](const NetlistResult* run) {
        written = run != nullptr;
        if (shown) shown(run);
    };
    const bool started = start ? RunSimulationCommandWith(start) : RunSimulationCommand();
    // Manual runs write no control file and report only whether the simulator started.
    if (in.Mode == "Manual") return {started, {}, {}};
    return WriteRfiControlFile(written, started, in.LogStep);
}

RfiRefreshView RefreshSusceptibility(bool logStep) {
    SusceptibilityState& st = Susceptibility();
    SpiceGlobals& g = Spice();
    RfiRefreshView v;
    // This stays 0 when the schematic has no RFI symbol.
    st.RfiSymbolIndex = 0;
    ApplyFailCommands();
    v.Vrfi = FixedDot(st.UpperVoltLimit, 4, 3);
    v.AfterTime = FixedDot(st.RfiAfterTime * 1e9, 4, 3);
    st.RfiPresent = false;
    FindCouplerSymbol();
    // The last active RFI symbol sets the frequency and the length, and in Manual mode also the
    // start and end amplitudes.
    for (const auto& [i, s] : ActiveRecords(Sch().Symbols, Sch().SymbolCount)) {
        if (s.Kind != skRfi) continue;
        st.RfiFreqHz = SpiceValue(s.Props[1], 100, 100000, 0.1) * 1e6;
        st.RfiPresent = true;
        st.RfiSymbolIndex = i;
        if (g.RfiSweepMode == "Manual") {
            v.V0 = s.Props[2];
            v.V1 = s.Props[3];
        }
        v.Duration = s.Props[4];
    }
    v.FreqRfi = FixedDot(st.RfiFreqHz * 1e-6, 4, 2);
    v.FreqMin = ValToStr(g.RfiFreqMin / 1e6);
    v.FreqMax = ValToStr(g.RfiFreqMax / 1e6);
    // Without a plan, the step field defaults to 10.
    v.FreqStep = std::to_string(g.RfiFreqs.empty() ? 10 : g.RfiFreqs.size());
    v.AmplMin = ValToStr(st.RfiAmplMin);
    v.AmplMax = ValToStr(st.RfiAmplMax);
    v.LogStep = logStep;
    // The view always reopens in Auto mode, whatever mode ran last.
    g.RfiSweepMode = "Auto";
    const std::string ctl = ControlFileNameFor(Sch().CurrentFileName);
    if (FileExists(ctl)) {
        v.ControlFile = ctl;
        // LoadRfiControlFile replaces the global plan with the file's plan, and its throws reach
        // the caller.
        const RfiControlPlan plan = LoadRfiControlFile(ctl);
        if (plan.LogHeader) v.LogStep = true;
        // A one-frequency plan keeps the fields set above. A longer plan shows its first and last
        // frequency in MHz and its step count.
        if (plan.Freqs.size() > 1) {
            v.FreqMin = ValToStr(plan.Freqs.front() * 1e-6);
            v.FreqMax = ValToStr(plan.Freqs.back() * 1e-6);
            v.LogStep = plan.PtsPerDecade != 0;
            v.FreqStep = std::to_string(v.LogStep ? plan.PtsPerDecade : static_cast<int>(plan.Freqs.size()));
        }
    }
    return v;
}
