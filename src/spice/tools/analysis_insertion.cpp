/*
 * Builds the analysis line of each tab of the "Insert analysis" window from its field texts and
 * judges it, then places an accepted line in the schematic and counts the parameters of existing
 * analysis lines. Each builder first writes the line from the raw texts, valid or not. It then
 * runs its tests through a Check, which clears Valid on the first failure and overwrites Error on
 * every later one, so the order of the tests decides which message the window shows. Read and
 * CheckNumbers do the number reading the tests rely on, and CreateAnalysisLine picks the builder
 * of a tab.
 */
#include "spice/tools/analysis_insertion.h"

#include "schematic/extraction.h"
#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "spice/netlist/netlist_options.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <cmath>

// The three tables share one index with AnalysisFields::Options: entry i of each names option i,
// so all three must keep the same order and length. Each keyword starts with a blank because
// CreateLineOptions appends it directly after the previous text.
const std::array<const char*, AnalysisOptionCount> AnalysisOptionKeywords = {
    " ABSTOL=", " VNTOL=", " RELTOL=", " DELMIN=", " GMIN=", " GMINSTEP=", " RSHUNT=",
    " ITL1=",   " ITL2=",  " ITL3=",   " ITL4=",   " ITL5=", " ITL6="};
const std::array<const char*, AnalysisOptionCount> AnalysisOptionLabels = {
    "Abstol (A)", "Vntol (V)", "Reltol", "Delmin (s)", "Gmin (S)", "Gmin Steps", "Rshunt (ohm)",
    "ITL1",       "ITL2",      "ITL3",   "ITL4",       "ITL5",     "ITL6"};
const std::array<const char*, AnalysisOptionCount> AnalysisOptionNames = {
    "AbsTol", "VnTol", "RelTol", "DelMin", "Gmin", "GminSteps", "Rshunt",
    "ITL1",   "ITL2",  "ITL3",   "ITL4",   "ITL5", "ITL6"};

namespace {

// Value is whatever ParseSpiceReal leaves, even when Ok is false. The AC, temperature and scan
// builders use only Value and leave validity to CheckNumbers.
struct Reading {
    double Value = 0;
    bool Ok = false;
};

// Ok: the whole text is one number within the range.
Reading Read(const std::string& text, double minimum, double maximum, double def = 1) {
    Reading r;
    // ParseSpiceReal is given the range and the fallback def and sets both members. Ok then also
    // requires ReadSpiceNumberText to accept the text, and the value that call reads is discarded.
    ParseSpiceReal(text, r.Value, r.Ok, minimum, maximum, def);
    double whole = 0;
    r.Ok = r.Ok && ReadSpiceNumberText(text, whole);
    return r;
}

// The check's verdict: every failing test writes its message, the last one shows.
struct Check {
    // Holds the builder's result by reference. Fail only ever clears Valid and never sets it back,
    // so one failure anywhere makes the line invalid, while Error keeps just the latest message.
    AnalysisLineResult& Result;
    void Fail(bool failed, const std::string& message) {
        if (!failed) return;
        Result.Valid = false;
        Result.Error = message;
    }
};

// Text refers to a field of the AnalysisFields the builder was given, so a NumberField must not
// outlive that call; the builders use them only in temporaries and local vectors.
struct NumberField {
    const std::string& Text;
    std::string Message;
};

// The reading tests of a tab: a field whose text is no number the simulator
// reads gives its message. An empty field fails here only with emptyFails (the
// tabs with "not defined" messages test emptiness last, on their own). True when
// the check has not failed so far, so the value tests may follow.
bool CheckNumbers(Check& c, const std::vector<NumberField>& fields, bool emptyFails) {
    // Every field is tested, not just up to the first bad one, so with two bad fields the later
    // one's message is kept.
    for (const NumberField& f : fields) {
        double value = 0;
        if (f.Text.empty() && !emptyFails) continue;
        c.Fail(!ReadSpiceNumberText(f.Text, value), f.Message);
    }
    // Valid also reflects tests run before this call (the DC source tests, for instance), so false
    // does not by itself mean one of these fields failed.
    return c.Result.Valid;
}

// Example: 2.5 is not an integer and 3.0 is; the count tests apply this before their sign test.
bool NotInteger(double v) { return v != std::trunc(v); }

// The checks of a frequency plan shared by the AC and scan lines, in their order
// (the last failing one gives the message). equalFails: start equal to stop fails.
void CheckFrequencyPlan(Check& c, double start, double stop, double count, bool equalFails) {
    // Traced with start 0 and stop -1: the larger-than test fails, start <= 0 then overwrites its
    // message, and stop <= 0 overwrites that, so the window shows the stop message.
    c.Fail(start > stop, "Start freq. is larger than Stop freq.");
    c.Fail(start == stop && equalFails, "Start freq. is equal to Stop freq.");
    c.Fail(start <= 0, "Start freq. is negative or equal to 0");
    c.Fail(stop <= 0, "Stop freq. is negative or equal to 0");
    // Only one count test runs: a count of 2.5 reports the integer message and skips the sign
    // test, while a count of 0 reports the sign message.
    if (NotInteger(count))
        c.Fail(true, "The number of frequency is not an integer");
    else
        c.Fail(count <= 0, "The number of frequency is negative or equal to 0");
}

}  // namespace

std::string FormatTemperature(double value) {
    // Any ',' that FormatFixed writes becomes '.', the decimal point the line needs.
    std::string text = FormatFixed(value, 2);
    for (char& c : text)
        if (c == ',') c = '.';
    // Left padding to 5 characters: 5 gives " 5.00", 25 gives "25.00" unchanged, and 100 gives
    // "100.00" unchanged.
    if (text.size() < 5) text = std::string(5 - text.size(), ' ') + text;
    return text;
}

AnalysisLineResult CreateLineDC(const AnalysisFields& f) {
    AnalysisLineResult r;
    r.Syntax = ".DC V1_Start V1_Stop V1_Step (V2_Start V2_Stop V2_Step)";
    // The line is built from the texts as typed, so an invalid result still carries the line the
    // window shows. The second source's four words follow only when DCSource2 is set.
    r.Line = ".DC " + f.Source1 + " " + f.Vstart1 + " " + f.Vstop1 + " " + f.Vstep1;
    if (f.DCSource2) r.Line += " " + f.Source2 + " " + f.Vstart2 + " " + f.Vstop2 + " " + f.Vstep2;
    Check c{r};
    // The source tests come first, so a bad number found below replaces their message.
    c.Fail(!f.Source1Selected, "No primary voltage or current source defined");
    c.Fail(f.DCSource2 && !f.Source2Selected, "No secondary voltage or current source defined");
    CheckNumbers(c,
                 {{f.Vstart1, "Start value of the first source is not valid"},
                  {f.Vstop1, "Stop value of the first source is not valid"},
                  {f.Vstep1, "Step of the first source is not valid"}},
                 true);
    if (f.DCSource2)
        CheckNumbers(c,
                     {{f.Vstart2, "Start value of the second source is not valid"},
                      {f.Vstop2, "Stop value of the second source is not valid"},
                      {f.Vstep2, "Step of the second source is not valid"}},
                     true);
    return r;
}

AnalysisLineResult CreateLineAC(const AnalysisFields& f) {
    AnalysisLineResult r;
    r.Syntax = ".AC Sweep_Type Nb_Step Freq_Start Freq_Stop";
    static const char* const sweeps[] = {"LIN ", "DEC ", "OCT "};
    // An index outside 0..2, such as -1 for none, writes no sweep word, so the point count follows
    // ".AC " directly.
    const std::string sweep = f.SweepAC >= 0 && f.SweepAC <= 2 ? sweeps[f.SweepAC] : "";
    r.Line = ".AC " + sweep + f.Fstep + " " + f.Fstart + " " + f.Fstop;
    // The shared reader takes "MEG" (any case) as mega already, as the simulator does.
    const double start = Read(f.Fstart, -1e18, 1e18).Value;
    const double stop = Read(f.Fstop, -1e18, 1e18).Value;
    const double count = Read(f.Fstep, -1e12, 1e12).Value;
    Check c{r};
    // Empty fields are skipped here, and the plan tests run only when every non-empty field reads.
    // The "not defined" tests come last, so they win over any plan message computed from an empty
    // field's value. Example: Fstart "1G", Fstop "1MEG" and Fstep "50" all read, and only start >
    // stop fails.
    if (CheckNumbers(c,
                     {{f.Fstart, "Start freq. is not valid"},
                      {f.Fstop, "Stop freq. is not valid"},
                      {f.Fstep, "Number of points is not valid"}},
                     false))
        CheckFrequencyPlan(c, start, stop, count, true);
    c.Fail(f.Fstart.empty(), "Start freq. not defined");
    c.Fail(f.Fstop.empty(), "Stop freq. not defined");
    c.Fail(f.Fstep.empty(), "Number of points not defined");
    return r;
}

AnalysisLineResult CreateLineTran(const AnalysisFields& f) {
    AnalysisLineResult r;
    r.Syntax = ".tran Time_Step Time_Stop (Time_Start) (Time_Step_Max) (Init_conditions)";
    r.Line = ".tran " + f.TimeStep + " " + f.TimeStop;
    // Optional parts are appended in the line's fixed order: step, stop, start, max step, then
    // UIC. A disabled field adds nothing and is not tested.
    if (f.EnableTimeStart) r.Line += " " + f.TimeStart;
    if (f.EnableMaxTimeStep) r.Line += " " + f.MaxTimeStep;
    if (f.UseIC) r.Line += " UIC";
    const Reading start = Read(f.TimeStart, -1e18, 1e18);
    const Reading stop = Read(f.TimeStop, -1e18, 1e18);
    const Reading step = Read(f.TimeStep, -1e12, 1e12);
    const Reading maxStep = Read(f.MaxTimeStep, -1e12, 1e12);
    Check c{r};
    c.Fail(f.EnableTimeStart && !start.Ok, "Start time is not valid");
    c.Fail(!stop.Ok, "Stop time is not valid");
    c.Fail(!step.Ok, "Step time is not valid");
    c.Fail(f.EnableMaxTimeStep && !maxStep.Ok, "Max. step time is not valid");
    // The value tests run only once every tested field has read as a number, so they never see the
    // Value of a failed read.
    if (!r.Valid) return r;
    c.Fail(stop.Value <= 0, "Stop time is negative or equal to 0");
    c.Fail(step.Value <= 0, "Step time is negative or equal to 0");
    // An enabled start time must be above 0, so the default text "0" fails once enabled. The start
    // >= stop test runs last and wins over the others.
    c.Fail(f.EnableTimeStart && start.Value <= 0, "Start time is negative or equal to 0");
    c.Fail(f.EnableMaxTimeStep && maxStep.Value <= 0, "Max. step time is negative or equal to 0");
    c.Fail(f.EnableTimeStart && start.Value >= stop.Value, "Start time is larger than stop time");
    return r;
}

AnalysisLineResult CreateLineTemp(const AnalysisFields& f) {
    AnalysisLineResult r;
    r.Syntax = ".TEMP List_Temperature";
    const double start = Read(f.TempStart, -273, 3000).Value;
    // Set mode writes one value. Sweep mode writes n values from start to stop, where n is the
    // integer part of TempStep read over 0..200.
    if (f.TempMode == 0) {
        r.Line = ".TEMP = " + FormatTemperature(start);
    } else {
        const double stop = Read(f.TempStop, -273, 3000).Value;
        const int n = static_cast<int>(Read(f.TempStep, 0, 200).Value);
        // Example: 20, 100 and 5 give increment 20 and ".TEMP = 20.00 40.00 60.00 80.00 100.00".
        // With n = 1 the increment stays 0 and start is written alone, and n = 0 writes ".TEMP ="
        // with no value.
        const double increment = n > 1 ? (stop - start) / (n - 1) : 0;
        r.Line = ".TEMP =";
        for (int i = 1; i <= n; ++i) {
            r.Line += ' ';
            r.Line += FormatTemperature(start + (i - 1) * increment);
        }
    }
    // The checks read the count as a real, so a fraction such as 2.5 reaches the integer test
    // instead of being truncated as n is. They also read start and stop over -3000..3000, wider
    // than the line's -273..3000.
    const double count = Read(f.TempStep, 0, 200).Value;
    const double checkStart = Read(f.TempStart, -3000, 3000).Value;
    const double checkStop = Read(f.TempStop, -3000, 3000).Value;
    Check c{r};
    // The stop and step fields are hidden in "Set temperature" mode and do not
    // reach the line: only the start is read there.
    std::vector<NumberField> written{{f.TempStart, "Start temperature is not valid"}};
    if (f.TempMode != 0) {
        written.push_back({f.TempStop, "Stop temperature is not valid"});
        written.push_back({f.TempStep, "Number of points is not valid"});
    }
    if (CheckNumbers(c, written, false)) {
        if (NotInteger(count))
            c.Fail(true, "The number of temperature is not an integer");
        else
            c.Fail(count <= 0, "The number of temperature is negative or equal to 0");
        c.Fail(checkStart < -273.15, "The start temperature is less than the absolute zero");
        c.Fail(checkStop < -273.15, "The stop temperature is less than the absolute zero");
    }
    // The three emptiness tests run in both modes, so an empty stop or step field makes set mode
    // invalid too. As the last tests, their messages win.
    c.Fail(f.TempStart.empty(), "Start temperature not defined");
    c.Fail(f.TempStop.empty(), "Stop temperature not defined");
    c.Fail(f.TempStep.empty(), "Number of points not defined");
    return r;
}

AnalysisLineResult CreateLineOptions(const AnalysisFields& f) {
    AnalysisLineResult r;
    // The line starts with ".OPTIONS " and each part brings its own leading blank, so two blanks
    // precede the first part. No Syntax is set for this tab.
    r.Line = ".OPTIONS ";
    if (f.EnableMethod) r.Line += " METHOD=" + f.Method;
    std::vector<NumberField> written;
    for (size_t i = 0; i < AnalysisOptionCount; ++i) {
        const AnalysisOption& o = f.Options[i];
        // A disabled option is neither written nor tested, and the Method text is written without
        // any test.
        if (!o.Enabled) continue;
        r.Line += AnalysisOptionKeywords[i] + o.Value;
        written.push_back({o.Value, std::string(AnalysisOptionLabels[i]) + " is not valid"});
    }
    Check c{r};
    CheckNumbers(c, written, true);
    return r;
}

AnalysisLineResult CreateLineScanOptions(const AnalysisFields& f) {
    AnalysisLineResult r;
    r.Syntax = ".SCAN scan_step freq_start (freq_stop nb_freq) scan_alt dipole_alt";
    // Converts a field read over 0..3000 by the factor 0.001 and writes it with '.'; for example,
    // the value 0.5 becomes 0.0005.
    auto metres = [](const std::string& mm) { return FloatToStrDot(Read(mm, 0, 3000).Value * 0.001); };
    // The line's count is read with fallback 10 over 0..3000, while the check's count below uses
    // fallback 1 over 0..200. Only a count above 1 writes the stop frequency and the count, so the
    // default count 1 leaves both out.
    const double lineCount = Read(f.FScanStep, 0, 3000, 10).Value;
    r.Line = ".SCAN " + metres(f.ScanStep) + " " + f.FScanStart + " ";
    if (lineCount > 1) r.Line += f.FScanStop + " " + FloatToStrDot(lineCount) + " ";
    r.Line += metres(f.ScanAlt) + " " + metres(f.DipoleAlt);

    const double step = Read(f.ScanStep, 0, 3000).Value;
    const double alt = Read(f.ScanAlt, 0, 3000).Value;
    const double dipole = Read(f.DipoleAlt, 0, 3000).Value;
    const double start = Read(f.FScanStart, 0, 1e18).Value;
    const double stop = Read(f.FScanStop, 0, 1e18).Value;
    const double count = Read(f.FScanStep, 0, 200).Value;
    Check c{r};
    if (CheckNumbers(c,
                     {{f.ScanStep, "Scan step is not valid"},
                      {f.ScanAlt, "Scan altitude is not valid"},
                      {f.DipoleAlt, "Dipole altitude is not valid"},
                      {f.FScanStart, "Start freq. is not valid"},
                      {f.FScanStop, "Stop freq. is not valid"},
                      {f.FScanStep, "Number of freq. is not valid"}},
                     false)) {
        c.Fail(step <= 0, "The step of the scan must be greater than 0");
        c.Fail(alt <= 0, "The altitude of the scan must be greater than 0");
        c.Fail(dipole <= 0, "The altitude of the dipoles must be greater than 0");
        // Start equal to stop fails only for a sweep of more than one frequency, so the defaults
        // 100e6, 100e6 and 1 pass.
        CheckFrequencyPlan(c, start, stop, count, std::trunc(count) > 1);
    }
    c.Fail(f.ScanStep.empty(), "Scan step not defined");
    c.Fail(f.ScanAlt.empty(), "Scan altitude not defined");
    c.Fail(f.DipoleAlt.empty(), "Dipole altitude not defined");
    c.Fail(f.FScanStart.empty(), "Start freq. not defined");
    c.Fail(f.FScanStop.empty(), "Stop freq. not defined");
    c.Fail(f.FScanStep.empty(), "Number of freq. not defined");
    return r;
}

AnalysisLineResult CreateAnalysisLine(AnalysisTab tab, const AnalysisFields& f) {
    // Any tab value outside atDC..atOptions, atScan included, gets the scan builder.
    switch (tab) {
    case atDC: return CreateLineDC(f);
    case atAC: return CreateLineAC(f);
    case atTran: return CreateLineTran(f);
    case atTemp: return CreateLineTemp(f);
    case atOptions: return CreateLineOptions(f);
    default: return CreateLineScanOptions(f);
    }
}

std::vector<std::string> AnalysisSourceNames() {
    // Extraction runs first so the list matches the current schematic. The symbol table is walked
    // from index 1 to SymbolCount, and entries with Active 0 are skipped.
    ExtractCircuit();
    std::vector<std::string> names;
    SchematicState& s = Sch();
    for (int i = 1; i <= s.SymbolCount; ++i) {
        const PlacedSymbol& p = s.Symbols[i];
        if (p.Active == 0) continue;
        if (p.Kind == skSupply || p.Kind == skVoltageSource || p.Kind == skCurrentSource) names.push_back(p.SymbolName);
    }
    return names;
}

void InsertAnalysisLine(const std::string& line) {
    // The box is recomputed first, so the text lands at the left edge and largest y of the
    // schematic as it stands now.
    ComputeSchematicBox();
    std::int32_t err = 0;
    AddUserText(Sch().SchematicBox.x1, Sch().SchematicBox.y2, ShortText(line), err);
    // A nonzero code from AddUserText is shown, but the command texts are still scanned and the
    // view still redrawn.
    if (err != 0) ShowSchematicError(err);
    ScanCommandTexts();
    RedrawSchematic();
}

int FindNumberParamAnalysisLine(const std::string& myLine) {
    static const char* const keywords[] = {".AC",   ".ac",   ".Ac",   ".DC",      ".dc",      ".Dc",
                                           ".TRAN", ".tran", ".Tran", ".TEMP",    ".temp",    ".Temp",
                                           ".OPTIONS", ".options", ".Options", ".SCAN", ".scan", ".Scan"};
    // Only the listed spellings of each keyword count: ".AC", ".ac" and ".Ac" are known, but ".aC"
    // is not.
    const std::string keyword = FirstWord(myLine);
    bool known = false;
    for (const char* k : keywords) known = known || keyword == k;
    // Example: ".AC DEC 50 1MEG 1G" gives 4, and ".PRINT V(1)" gives -1.
    if (!known) return -1;
    // The words after the keyword itself, wherever the keyword stands in the line.
    return WordCount(AfterFirstWord(myLine));
}
