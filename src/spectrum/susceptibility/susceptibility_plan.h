#pragma once
// Conducted-immunity sweeps: the frequency plan (one frequency by hand, a
// linear or logarithmic sweep, or a list file), the RFI symbol's properties that
// carry the plan in the schematic, the start of the sweep through the main
// window's simulation command, and the control file that records which result
// file belongs to which frequency.
//
// The sweep state that the netlist writer reads lives in Spice() under the
// writer's names: RfiSweepRequested, RfiSweepMode ("Manual", "Auto", "List"),
// RfiFreqMin/RfiFreqMax, RfiFreqs (their count is the plan's count, at most
// 100), RfiLength/RfiLengthMode, the list columns RfiListStartVoltages,
// RfiListEndVoltages, RfiListLengths, and RfiSweepFileName, the last result file
// the writer named. What only the susceptibility tools use lives here, in
// Susceptibility().
//
// Numbers written into files use '.' whatever the locale. Plain C++.
#include "spice/run/simulator_run.h"
#include "util/plain_decimal.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The most frequencies a plan holds.
constexpr int MaxRfiFrequencies = 100;

enum FailCriterionType : std::uint8_t { fcUpperLimit = 0, fcLowerLimit = 1, fcBothLimits = 2, fcMaskFile = 3 };

// The most mask points the extraction keeps of a mask file.
constexpr int MaxMaskPoints = 40000;

struct SusceptibilityState {
    bool RfiPresent = false;      // an active RFI symbol exists
    bool CouplerPresent = false;  // an active coupler symbol exists
    FailCriterionType FailCriterion = fcUpperLimit;
    int RfiPtsPerDecade = 0;      // 0 for a linear sweep
    double RfiLinearStep = 0;     // Hz
    double RfiAmplMin = 0.0, RfiAmplMax = 10.0;  // as typed: volts, or dBm for "Power"
    int RfiSymbolIndex = 0;       // slot of the last RFI symbol seen by the refresh
    double RfiAfterTime = 1e-8;   // seconds before which the criterion is not applied
    std::vector<std::string> RfiResultFiles;  // per frequency, from the control file
    std::vector<double> RfiListVoltLimit;     // list file column 5, per frequency
    double RfiFreqHz = 1e8;       // the frequency of a manual run
    double UpperVoltLimit = 0.5, LowerVoltLimit = -0.5;  // V

    // Threshold extraction.
    double RfiPowerLimit = 40;    // dBm
    std::vector<double> RfiFwdPower;  // W, per frequency
    int RfiResultsFound = 0;
    double RfiFwdPowerLast = 0.001, RfiReflPowerLast = 0.001, RfiTransPowerLast = 0.001;  // W
    double MaskFailVoltage = 0;
    // The loaded mask: times (s), lower and upper limits (V), at most MaxMaskPoints.
    bool MaskLoaded = false;
    std::vector<double> MaskTime, MaskLower, MaskUpper;
};
SusceptibilityState& Susceptibility();

// The schematic scans the netlist writers call: an active coupler (kind 915),
// an active RFI symbol (kind 72).
void FindCouplerSymbol();
void FindRfiSymbol();

// The RFI window's fields are read by StrToVal (src/util) with its powers of
// ten in single precision and an integer part without a 32-bit limit; ValToStr
// (src/util) writes frequencies and levels.
inline constexpr StrToValOptions kRfiStrToVal{.singlePrecisionPowers = true, .int32IntegerPart = false};

// ParseSpiceReal of a window's text with its default and bounds (the value
// alone); ok, when given, tells whether the text was a number within them.
double SpiceValue(const std::string& text, double def, double maximum, double minimum, bool* ok = nullptr);

// A power in dBm as the RFI amplitude in volts: sqrt(200 * 10^(dBm/10) * 1 mW).
double DbmToRfiAmplitude(double dbm);

// The plans. Both set Spice().RfiFreqMin/RfiFreqMax/RfiFreqs and the state's
// RfiPtsPerDecade and RfiLinearStep. Linear: the count rounded (halves to even)
// and held to 1..100, evenly from the minimum by |max - min| / (count - 1).
// Logarithmic: n = points per decade x decades, rounded; above 99 the points per
// decade fall to 99 / decades (truncated) and n is taken again; n + 1
// frequencies min x 10^(k / points), or only the minimum when n is at most 1.
void MakeLinearPlan(double minHz, double maxHz, double countValue);
void MakeLogPlan(double minHz, double maxHz, double pointsPerDecadeValue);

// One frequency of a plan as the netlist writer alters the RFI source for it.
struct RfiPlanPoint {
    double Frequency = 0;       // Hz
    double StartVoltage = 0, EndVoltage = 0;  // the ramp, V
    double LengthUs = 0;        // the simulated length, microseconds
};
// The points of the present plan: "Auto" ramps from the RFI symbol's properties 2
// to 3 (as the writer reads them) over the length of RfiLengthMode/RfiLength;
// "List" the list columns. Empty in "Manual" or without an RFI symbol in "Auto".
std::vector<RfiPlanPoint> PlanPoints();

// What the set-up window holds when "Generate Spice" is pressed.
struct RfiSetupInputs {
    std::string Mode = "Auto";  // the page: "Manual", "Auto" or "List"
    // "Manual Mode"
    std::string FreqRfi = "100.00";  // MHz
    std::string V0 = "0.0", V1 = "1.0";
    bool ManualPower = false;  // the unit is "Power" (dBm)
    // "Automatic Mode"
    std::string FreqMin = "1", FreqMax = "100";  // MHz
    std::string FreqStep = "10";
    bool LogStep = false;
    bool AutoPower = false;
    std::string AmplMin = "0", AmplMax = "10";
    // "Simulation length": item 0 fixed microseconds, item 1 periods.
    int LengthItem = 0;
    std::string Duration = "1.0", Periods = "100";
};

// Why "Generate Spice" cannot run with these inputs, naming the field, or
// empty when it can: the frequencies of the page in use must be numbers above
// 0, a sweep's minimum not above its maximum, its step number or points per
// decade a whole number of 1 or more, the amplitudes numbers (of 0 or more in
// volts, any in dBm) whose start does not lie above their end, the simulated
// length a number above 0; the fields the plan reads as plain decimals must be
// such. Checked before anything is written.
std::string RfiSetupRefusal(const RfiSetupInputs& in);

// The frequency step of the manual page's arrows: the new text (two decimals)
// of `freqText` moved by sign (+1, -1; 0 re-reads it); sets RfiFreqHz.
std::string ChangeFreqRfi(const std::string& freqText, int sign);
// The analysis text of a manual run: ".tran 1n " + duration (2 decimals) + "us".
std::string RfiAnalysisLine(const RfiSetupInputs& in);

// Writes the plan into every active RFI symbol (properties 1 to 4 as the mode
// says; 5 and 6 untouched) and returns the status text "Update RFI to " +
// property 1 + " MHz" of the last one (empty without one).
std::string UpdateRfiSymbol(const RfiSetupInputs& in);
// Property 5 of every active coupler := "0" (power signals in the netlist).
void ResetCouplerSymbols();

// "Generate Spice" up to the simulation: the sweep requested, the plan made from
// the inputs, the symbols written, the analysis text set.
void PrepareSusceptibilityRun(const RfiSetupInputs& in);

// The control file of a schematic: its folder + "RFIcontrol_" + its name
// without folder and extension + ".ctl".
std::string ControlFileNameFor(const std::string& schematicFile);

// The plan a control file records.
struct RfiControlPlan {
    bool LogHeader = false;  // "FreqNumDec(N;P)" rather than "FreqNumber(N)"
    int PtsPerDecade = 0;
    std::vector<double> Freqs;
    std::vector<std::string> ResultFiles;
};
// The file's text: the header, then "Freq(" f ";" file ")" per frequency, CR LF
// line ends, frequencies in hertz written with '.'.
std::string RfiControlText(const RfiControlPlan& plan);
// Reads a control file. A header of another kind gives an empty plan. Throws
// ConversionError for a malformed count or frequency, RangeError for a line that
// lacks its ';' or ')', a missing line or more than 100 frequencies. The result
// file runs to the last ')' of its line, so a folder named "x (old)" stays whole.
RfiControlPlan ReadRfiControlFile(const std::string& path);
// Reads it into the state: Spice().RfiFreqs, RfiPtsPerDecade, RfiResultFiles.
RfiControlPlan LoadRfiControlFile(const std::string& path);

// The base name of the sweep files from the last one the writer named,
// "sweep_RFI_" + base + count + ".txt": false when the name is not of that form.
bool SweepBaseName(const std::string& lastFile, std::size_t count, std::string& base);

// Reads a list file: a header line, then per frequency five fields separated by
// blanks or tabs (frequency Hz, start and end amplitude, length in
// microseconds, upper voltage limit V) read with StrToVal. Sets the plan and
// the list columns. Throws RangeError for a line of fewer than five fields or a
// 101st entry.
void ReadRfiListFile(const std::string& path);

// The ".fail" command texts of the schematic: the criterion and UpperVoltLimit
// (0.3 x the technology's supply voltage when there is none).
void ApplyFailCommands();

// What the set-up window shows after its refresh.
struct RfiRefreshView {
    std::string Vrfi, AfterTime;  // the upper limit (V) and the after-time (ns)
    std::string FreqRfi, V0 = "0.0", V1 = "1.0", Duration = "1.0", Periods = "100";
    std::string FreqMin, FreqMax, FreqStep, AmplMin, AmplMax;
    bool LogStep = false;
    std::string ControlFile;  // the schematic's control file when it exists
};
// The refresh: the ".fail" commands, the RFI and coupler symbols, the plan of
// the schematic's control file when there is one; the mode becomes "Auto".
// logStep is the step choice the window shows before the refresh.
RfiRefreshView RefreshSusceptibility(bool logStep);

// The end of a sweep started from the set-up window.
struct RfiSweepOutcome {
    bool Started = false;      // the simulator was started
    std::string ControlFile;   // written; empty when none
    std::string Message;       // why no control file was written; empty otherwise
};
// "Generate Spice": prepares the run, runs the simulation command and, in "Auto"
// and "List", writes the control file when this run's netlist named the sweep's
// result files.
RfiSweepOutcome RunSusceptibilitySweep(const RfiSetupInputs& in);
// The same with a caller's start of the simulator, for a caller that follows
// the process itself (RunSimulationCommandWith).
RfiSweepOutcome RunSusceptibilitySweepWith(const RfiSetupInputs& in,
                                           const std::function<bool(const SimulatorProcessRequest&,
                                                                    const SimulatorEndEvent&)>& start);
// The result files the last netlist names for the present plan (folder of the
// writer's output file), empty when it named none of the plan's form.
std::vector<std::string> SweepResultFilesOfPlan();
// The control file after a run: written only when this run wrote its netlist,
// the netlist writer named the result files in it (Spice().RfiSweepFileName,
// cleared before the run) and the simulator started; the message says why not
// otherwise.
RfiSweepOutcome WriteRfiControlFile(bool written, bool started, bool logHeader);
