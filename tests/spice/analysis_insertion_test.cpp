// Analysis lines built from the window's fields, their checks and messages, the
// insertion as a command text and the parameter counter of analysis lines.
#include "spice/tools/analysis_insertion.h"
#include "spice/netlist/netlist_options.h"

#include "spice_fixture.h"

#include "schematic/symbol_kinds.h"
#include "schematic/view_commands.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// One row of a line table: the tab to build, an optional edit of the fields that WithSources
// returns, and the expected line and error. Validity is never listed separately: RunCases expects
// a valid result exactly when the error is empty.
struct LineCase {
    const char* name;
    AnalysisTab tab;
    std::function<void(AnalysisFields&)> edit;
    const char* line;   // nullptr: not compared
    const char* error;  // "" when valid
};

// Opening fields with both source names set to "V1" and marked as chosen, so DC cases pass the
// source checks unless an edit clears them. All other opening values come from AnalysisFields
// itself, e.g. ".DC V1 0 2.5 0.1".
AnalysisFields WithSources() {
    AnalysisFields f;
    f.Source1 = f.Source2 = "V1";
    f.Source1Selected = f.Source2Selected = true;
    return f;
}

// Runs each row on fresh fields, so one row's edit never carries into the next, and traces the
// row's name into any failure.
void RunCases(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisFields f = WithSources();
        // Rows with no edit hold an empty std::function, and calling that would throw, so it is
        // only called when set.
        if (c.edit) c.edit(f);
        const AnalysisLineResult r = CreateAnalysisLine(c.tab, f);
        // Rows with a line and a non-empty error check that the line is still built, unchecked
        // values included, even when it is refused.
        if (c.line) {
            EXPECT_EQ(r.Line, c.line);
        }
        EXPECT_EQ(r.Error, c.error);
        EXPECT_EQ(r.Valid, std::string(c.error).empty());
    }
}

// The line names each source after ".DC". With the primary source cleared, the name is empty and
// leaves two blanks ".DC  0 2.5 0.1". The second source's values are only read once DCSource2 is
// set, so a bad Vstop2 alone is accepted.
TEST(AnalysisLines, DcLinesAndSourceChecks) {
    RunCases({
        {"opening values", atDC, {}, ".DC V1 0 2.5 0.1", ""},
        {"second source", atDC, [](AnalysisFields& f) { f.DCSource2 = true; f.Source2 = "I2"; },
         ".DC V1 0 2.5 0.1 I2 0 2.5 0.5", ""},
        {"no source in the schematic", atDC,
         [](AnalysisFields& f) { f.Source1.clear(); f.Source1Selected = false; }, ".DC  0 2.5 0.1",
         "No primary voltage or current source defined"},
        {"second enabled without a choice", atDC,
         [](AnalysisFields& f) { f.DCSource2 = true; f.Source2 = "xx"; f.Source2Selected = false; }, nullptr,
         "No secondary voltage or current source defined"},
        {"numbers are checked", atDC, [](AnalysisFields& f) { f.Vstep1 = "abc"; }, ".DC V1 0 2.5 abc",
         "Step of the first source is not valid"},
        {"second source's numbers only when enabled", atDC, [](AnalysisFields& f) { f.Vstop2 = "abc"; }, nullptr, ""},
    });
}

// SweepAC picks the keyword: 0 gives LIN, 2 gives OCT, the opening value gives DEC and -1 writes
// none. Where several checks fail, the message kept is the last one tested. With Fstep empty and
// Fstart "2G", start above stop also fails, but "Number of points not defined" is reported. "Meg"
// is read as mega in either case, so 10Meg below 20MEG passes.
TEST(AnalysisLines, AcLinesAndChecks) {
    RunCases({
        {"opening values", atAC, {}, ".AC DEC 50 1MEG 1G", ""},
        {"linear", atAC, [](AnalysisFields& f) { f.SweepAC = 0; }, ".AC LIN 50 1MEG 1G", ""},
        {"octave", atAC, [](AnalysisFields& f) { f.SweepAC = 2; }, ".AC OCT 50 1MEG 1G", ""},
        {"no sweep chosen", atAC, [](AnalysisFields& f) { f.SweepAC = -1; }, ".AC 50 1MEG 1G", ""},
        {"Meg is mega", atAC, [](AnalysisFields& f) { f.Fstart = "10Meg"; f.Fstop = "20MEG"; }, nullptr, ""},
        {"start above stop", atAC, [](AnalysisFields& f) { f.Fstart = "2G"; }, nullptr,
         "Start freq. is larger than Stop freq."},
        {"start equal to stop", atAC, [](AnalysisFields& f) { f.Fstart = "1G"; }, nullptr,
         "Start freq. is equal to Stop freq."},
        {"negative start", atAC, [](AnalysisFields& f) { f.Fstart = "-5"; }, nullptr,
         "Start freq. is negative or equal to 0"},
        {"stop at zero, last failing test shows", atAC, [](AnalysisFields& f) { f.Fstop = "0"; }, nullptr,
         "Stop freq. is negative or equal to 0"},
        {"count not an integer", atAC, [](AnalysisFields& f) { f.Fstep = "2.5"; }, nullptr,
         "The number of frequency is not an integer"},
        {"count zero", atAC, [](AnalysisFields& f) { f.Fstep = "0"; }, nullptr,
         "The number of frequency is negative or equal to 0"},
        {"empty count shows last", atAC, [](AnalysisFields& f) { f.Fstep = ""; f.Fstart = "2G"; }, nullptr,
         "Number of points not defined"},
        {"empty start", atAC, [](AnalysisFields& f) { f.Fstart = ""; }, nullptr, "Start freq. not defined"},
        {"empty stop", atAC, [](AnalysisFields& f) { f.Fstop = ""; }, nullptr, "Stop freq. not defined"},
    });
}

// The line is step then stop, followed by the start, max step and UIC only when each is enabled.
// With all enabled, the opening max step gives "1n". An empty stop writes ".tran -1n " and skips
// the value checks, so the negative step goes unreported. A stop of 1e19 is refused as unreadable
// rather than out of range. An enabled start keeps its opening value, which is refused as not
// above 0.
TEST(AnalysisLines, TransientLinesAndChecks) {
    RunCases({
        {"opening values", atTran, {}, ".tran 1n 1u", ""},
        {"all options", atTran,
         [](AnalysisFields& f) { f.EnableTimeStart = f.EnableMaxTimeStep = f.UseIC = true; f.TimeStart = "10n"; },
         ".tran 1n 1u 10n 1n UIC", ""},
        {"empty stop skips the value tests", atTran, [](AnalysisFields& f) { f.TimeStop = ""; f.TimeStep = "-1n"; },
         ".tran -1n ", "Stop time is not valid"},
        {"bad step", atTran, [](AnalysisFields& f) { f.TimeStep = "x1"; }, nullptr, "Step time is not valid"},
        {"start unreadable only counts when enabled", atTran, [](AnalysisFields& f) { f.TimeStart = "bad"; },
         nullptr, ""},
        {"start unreadable", atTran, [](AnalysisFields& f) { f.TimeStart = "bad"; f.EnableTimeStart = true; },
         nullptr, "Start time is not valid"},
        {"max step unreadable", atTran,
         [](AnalysisFields& f) { f.MaxTimeStep = ""; f.EnableMaxTimeStep = true; }, nullptr,
         "Max. step time is not valid"},
        {"stop out of range is unreadable", atTran, [](AnalysisFields& f) { f.TimeStop = "1e19"; }, nullptr,
         "Stop time is not valid"},
        {"negative stop", atTran, [](AnalysisFields& f) { f.TimeStop = "-1u"; }, nullptr,
         "Stop time is negative or equal to 0"},
        {"zero step", atTran, [](AnalysisFields& f) { f.TimeStep = "0"; }, nullptr,
         "Step time is negative or equal to 0"},
        {"zero start", atTran, [](AnalysisFields& f) { f.EnableTimeStart = true; }, nullptr,
         "Start time is negative or equal to 0"},
        {"negative max step", atTran,
         [](AnalysisFields& f) { f.EnableMaxTimeStep = true; f.MaxTimeStep = "-1n"; }, nullptr,
         "Max. step time is negative or equal to 0"},
        {"start after stop", atTran, [](AnalysisFields& f) { f.EnableTimeStart = true; f.TimeStart = "2u"; },
         nullptr, "Start time is larger than stop time"},
    });
}

// Each temperature is written with two decimals, padded to five characters ("5" gives " 5.00"). In
// sweep mode TempStep is a count of values from start to stop: 5 values from 20 to 100 are spaced
// (100 - 20) / (5 - 1) = 20 apart. A count of 1 writes the start alone, 2.5 writes two values with
// an error, and 0 writes none. A start of -300 is written as -273.00. The stop is checked even in
// set mode, where it is not written.
TEST(AnalysisLines, TemperatureLinesAndChecks) {
    RunCases({
        {"set", atTemp, {}, ".TEMP = 20.00", ""},
        {"set pads to five characters", atTemp, [](AnalysisFields& f) { f.TempStart = "5"; }, ".TEMP =  5.00", ""},
        {"sweep of five", atTemp, [](AnalysisFields& f) { f.TempMode = 1; },
         ".TEMP = 20.00 40.00 60.00 80.00 100.00", ""},
        {"sweep of one", atTemp, [](AnalysisFields& f) { f.TempMode = 1; f.TempStep = "1"; }, ".TEMP = 20.00", ""},
        {"sweep with a fractional count", atTemp, [](AnalysisFields& f) { f.TempMode = 1; f.TempStep = "2.5"; },
         ".TEMP = 20.00 100.00", "The number of temperature is not an integer"},
        {"sweep of none", atTemp, [](AnalysisFields& f) { f.TempMode = 1; f.TempStep = "0"; }, ".TEMP =",
         "The number of temperature is negative or equal to 0"},
        {"below absolute zero", atTemp, [](AnalysisFields& f) { f.TempStart = "-300"; }, ".TEMP = -273.00",
         "The start temperature is less than the absolute zero"},
        {"stop below absolute zero, hidden field checked too", atTemp,
         [](AnalysisFields& f) { f.TempStop = "-274"; }, ".TEMP = 20.00",
         "The stop temperature is less than the absolute zero"},
        {"empty start", atTemp, [](AnalysisFields& f) { f.TempStart = ""; }, nullptr,
         "Start temperature not defined"},
        {"empty stop", atTemp, [](AnalysisFields& f) { f.TempStop = ""; }, nullptr, "Stop temperature not defined"},
        {"empty step", atTemp, [](AnalysisFields& f) { f.TempStep = ""; }, nullptr, "Number of points not defined"},
    });
}

// Each enabled item is appended with a leading blank after ".OPTIONS ", hence two blanks before
// the first. A refused value is still written into the line, and a disabled value is neither
// written nor read.
TEST(AnalysisLines, OptionsLineChecksItsEnabledValues) {
    RunCases({
        {"nothing checked", atOptions, {}, ".OPTIONS ", ""},
        {"one box gives two blanks", atOptions, [](AnalysisFields& f) { f.Options[0].Enabled = true; },
         ".OPTIONS  ABSTOL=1e-12", ""},
        {"method and every option in order", atOptions,
         [](AnalysisFields& f) {
             f.EnableMethod = true;
             f.Method = "Trapezoidal";
             // Enabling every entry shows the write order: METHOD first, then the options in index
             // order from ABSTOL to ITL6.
             for (AnalysisOption& o : f.Options) o.Enabled = true;
         },
         ".OPTIONS  METHOD=Trapezoidal ABSTOL=1e-12 VNTOL=1e-6 RELTOL=1e-2 DELMIN=1e-20 GMIN=1e-9 "
         "GMINSTEP=100 RSHUNT=1e9 ITL1=100 ITL2=100 ITL3=4 ITL4=50 ITL5=5000 ITL6=100",
         ""},
        {"a value that is no number", atOptions,
         [](AnalysisFields& f) {
             // Index 1 is VNTOL, as the expected line shows.
             f.Options[1].Enabled = true;
             f.Options[1].Value = "garbage";
         },
         ".OPTIONS  VNTOL=garbage", "Vntol (V) is not valid"},
        {"a disabled value is not read", atOptions, [](AnalysisFields& f) { f.Options[1].Value = "garbage"; },
         ".OPTIONS ", ""},
    });
}

// The line is the scan step, the start frequency, then the stop and count, then the two altitudes.
// With the opening values the stop and count are left out. Once the stop is raised and the count
// is 3, both are written. Equal start and stop are refused only with a count above 1. An empty
// count is still written as 10 while it is refused.
TEST(AnalysisLines, ScanLinesAndChecks) {
    RunCases({
        {"opening values", atScan, {}, ".SCAN 0.0005 100e6 0.003 0.001", ""},
        {"several frequencies", atScan, [](AnalysisFields& f) { f.FScanStop = "200e6"; f.FScanStep = "3"; },
         ".SCAN 0.0005 100e6 200e6 3 0.003 0.001", ""},
        {"equal frequencies with a count above 1", atScan, [](AnalysisFields& f) { f.FScanStep = "3"; }, nullptr,
         "Start freq. is equal to Stop freq."},
        {"a count of 500 passes and is written", atScan, [](AnalysisFields& f) { f.FScanStop = "1e9"; f.FScanStep = "500"; },
         ".SCAN 0.0005 100e6 1e9 500 0.003 0.001", ""},
        {"zero step", atScan, [](AnalysisFields& f) { f.ScanStep = "0"; }, nullptr,
         "The step of the scan must be greater than 0"},
        {"zero altitude", atScan, [](AnalysisFields& f) { f.ScanAlt = "0"; }, nullptr,
         "The altitude of the scan must be greater than 0"},
        {"zero dipole altitude", atScan, [](AnalysisFields& f) { f.DipoleAlt = "0"; }, nullptr,
         "The altitude of the dipoles must be greater than 0"},
        {"start above stop", atScan, [](AnalysisFields& f) { f.FScanStart = "1e9"; }, nullptr,
         "Start freq. is larger than Stop freq."},
        {"zero frequencies", atScan, [](AnalysisFields& f) { f.FScanStart = f.FScanStop = "0"; }, nullptr,
         "Stop freq. is negative or equal to 0"},
        {"fractional count", atScan, [](AnalysisFields& f) { f.FScanStep = "1.5"; f.FScanStop = "1e9"; }, nullptr,
         "The number of frequency is not an integer"},
        {"zero count", atScan, [](AnalysisFields& f) { f.FScanStep = "0"; }, nullptr,
         "The number of frequency is negative or equal to 0"},
        {"empty count, written with the default 10", atScan, [](AnalysisFields& f) { f.FScanStep = ""; },
         ".SCAN 0.0005 100e6 100e6 10 0.003 0.001", "Number of freq. not defined"},
        {"empty step", atScan, [](AnalysisFields& f) { f.ScanStep = ""; }, nullptr, "Scan step not defined"},
        {"empty dipole altitude", atScan, [](AnalysisFields& f) { f.DipoleAlt = ""; }, nullptr,
         "Dipole altitude not defined"},
        {"empty stop", atScan, [](AnalysisFields& f) { f.FScanStop = ""; }, nullptr, "Stop freq. not defined"},
    });
}

// Every numeric field of every tab refuses a text that is no number, naming the
// field, and so does the temperature of the "Generate Spice File" window: an
// analysis line like ".AC DEC x abc 1G" or a ".TEMP abc" never reaches a netlist.
TEST(AnalysisLines, EveryNumericFieldRefusesTextThatIsNoNumber) {
    using Set = std::function<void(AnalysisFields&, const std::string&)>;
    // Setters that reach a field which is only read when enabled first switch it on: DCSource2,
    // EnableTimeStart, EnableMaxTimeStep, or TempMode 1 for the sweep's stop and count. Without
    // that, the bad text would be skipped as in the earlier tables. Options are addressed by
    // index: 0 Abstol, 5 Gmin Steps, 12 ITL6.
    const struct {
        AnalysisTab tab;
        Set set;
        const char* error;
    } fields[] = {
        {atDC, [](AnalysisFields& f, const std::string& t) { f.Vstart1 = t; }, "Start value of the first source is not valid"},
        {atDC, [](AnalysisFields& f, const std::string& t) { f.Vstop1 = t; }, "Stop value of the first source is not valid"},
        {atDC, [](AnalysisFields& f, const std::string& t) { f.Vstep1 = t; }, "Step of the first source is not valid"},
        {atDC, [](AnalysisFields& f, const std::string& t) { f.DCSource2 = true; f.Vstart2 = t; },
         "Start value of the second source is not valid"},
        {atDC, [](AnalysisFields& f, const std::string& t) { f.DCSource2 = true; f.Vstop2 = t; },
         "Stop value of the second source is not valid"},
        {atDC, [](AnalysisFields& f, const std::string& t) { f.DCSource2 = true; f.Vstep2 = t; },
         "Step of the second source is not valid"},
        {atAC, [](AnalysisFields& f, const std::string& t) { f.Fstart = t; }, "Start freq. is not valid"},
        {atAC, [](AnalysisFields& f, const std::string& t) { f.Fstop = t; }, "Stop freq. is not valid"},
        {atAC, [](AnalysisFields& f, const std::string& t) { f.Fstep = t; }, "Number of points is not valid"},
        {atTran, [](AnalysisFields& f, const std::string& t) { f.TimeStep = t; }, "Step time is not valid"},
        {atTran, [](AnalysisFields& f, const std::string& t) { f.TimeStop = t; }, "Stop time is not valid"},
        {atTran, [](AnalysisFields& f, const std::string& t) { f.EnableTimeStart = true; f.TimeStart = t; },
         "Start time is not valid"},
        {atTran, [](AnalysisFields& f, const std::string& t) { f.EnableMaxTimeStep = true; f.MaxTimeStep = t; },
         "Max. step time is not valid"},
        {atTemp, [](AnalysisFields& f, const std::string& t) { f.TempStart = t; }, "Start temperature is not valid"},
        {atTemp, [](AnalysisFields& f, const std::string& t) { f.TempMode = 1; f.TempStart = t; },
         "Start temperature is not valid"},
        {atTemp, [](AnalysisFields& f, const std::string& t) { f.TempMode = 1; f.TempStop = t; },
         "Stop temperature is not valid"},
        {atTemp, [](AnalysisFields& f, const std::string& t) { f.TempMode = 1; f.TempStep = t; },
         "Number of points is not valid"},
        {atOptions, [](AnalysisFields& f, const std::string& t) { f.Options[0] = {true, t}; }, "Abstol (A) is not valid"},
        {atOptions, [](AnalysisFields& f, const std::string& t) { f.Options[5] = {true, t}; }, "Gmin Steps is not valid"},
        {atOptions, [](AnalysisFields& f, const std::string& t) { f.Options[12] = {true, t}; }, "ITL6 is not valid"},
        {atScan, [](AnalysisFields& f, const std::string& t) { f.ScanStep = t; }, "Scan step is not valid"},
        {atScan, [](AnalysisFields& f, const std::string& t) { f.ScanAlt = t; }, "Scan altitude is not valid"},
        {atScan, [](AnalysisFields& f, const std::string& t) { f.DipoleAlt = t; }, "Dipole altitude is not valid"},
        {atScan, [](AnalysisFields& f, const std::string& t) { f.FScanStart = t; }, "Start freq. is not valid"},
        {atScan, [](AnalysisFields& f, const std::string& t) { f.FScanStop = t; }, "Stop freq. is not valid"},
        {atScan, [](AnalysisFields& f, const std::string& t) { f.FScanStep = t; }, "Number of freq. is not valid"},
    };
    // Letters, a number followed by letters the reader does not take, and a
    // number followed by a second word all leave text in the line.
    for (const char* bad : {"abc", "x", "5q", "1 abc", "2;x"}) {
        // Every bad text is tried on every field with fresh fields, and the exact message naming
        // that field must come back.
        for (const auto& c : fields) {
            SCOPED_TRACE(std::string(bad) + " -> " + c.error);
            AnalysisFields f = WithSources();
            c.set(f, bad);
            const AnalysisLineResult r = CreateAnalysisLine(c.tab, f);
            EXPECT_FALSE(r.Valid);
            EXPECT_EQ(r.Error, c.error);
        }
    }
    // Numbers as the simulator writes them pass.
    for (const char* good : {"1", "2.5", "1e-3", "10n", "1MEG", " 7 "}) {
        // Accepted forms are checked only through Abstol: engineering suffixes such as n and MEG,
        // exponents, and blanks around the number.
        AnalysisFields f = WithSources();
        f.Options[0] = {true, good};
        EXPECT_EQ(CreateAnalysisLine(atOptions, f).Error, "") << good;
    }

    // Temperature texts for the other window and the fault each gives. The message quotes the text
    // as typed, so an empty text reads "\"\"". A unit suffix such as "27C" is refused like any
    // other letters.
    const struct {
        const char* text;
        const char* fault;
    } temperatures[] = {
        {"25.0", ""},
        {" -40 ", ""},
        {"1e2", ""},
        {"abc", "The temperature \"abc\" is not a number"},
        {"", "The temperature \"\" is not a number"},
        {"25 abc", "The temperature \"25 abc\" is not a number"},
        {"27C", "The temperature \"27C\" is not a number"},
        {"-300", "The temperature \"-300\" is less than the absolute zero"},
    };
    // An empty fault means the temperature is taken.
    for (const auto& t : temperatures) EXPECT_EQ(TemperatureFault(t.text), t.fault) << t.text;
}

// Pairs of a line and the number of words after its analysis keyword. Lowercase, mixed case,
// leading blanks and tabs or runs of blanks between words all count the same. A line that is not
// an analysis line gives -1: ".ic", an unknown keyword such as ".TRANS", and an empty line.
TEST(AnalysisLines, ParameterCount) {
    const struct {
        const char* line;
        int count;
    } cases[] = {
        {".tran 1n 1u", 2}, {".TRAN", 0}, {".ic v(1)=0", -1}, {".Tran\t1n  1u 0 UIC", 4},
        {"  .tran 1n 1u", 2}, {".TRANS 1n", -1}, {".OPTIONS  ABSTOL=1", 1}, {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FindNumberParamAnalysisLine(c.line), c.count) << c.line;
}

class AnalysisInsertion : public SpiceTest {};

TEST_F(AnalysisInsertion, SourcesInTableOrderAndLineAtTheBoxCorner) {
    std::int32_t err = 0;
    const std::pair<int, const char*> symbols[] = {
        {skResistor, "R1"}, {skVoltageSource, "Vin"}, {skCurrentSource, "I1"}, {skSupply, "VDD1"}};
    // AddSymbol advances SymbolCount, so Symbols[SymbolCount] is the symbol just added, numbered
    // from 1. All four share one rectangle, so position plays no part in the order.
    for (auto [kind, name] : symbols) {
        AddSymbol(name, err);
        PlacedSymbol& p = Sch().Symbols[Sch().SymbolCount];
        p.Kind = kind;
        p.SymbolName = name;
        p.Rect = {10, 20, 30, 40};
    }
    // Index 3 is I1. Marking it inactive drops it from the source list, and the resistor is left
    // out as no source, leaving Vin and VDD1 in table order.
    Sch().Symbols[3].Active = 0;  // deleted
    EXPECT_EQ(AnalysisSourceNames(), (std::vector<std::string>{"Vin", "VDD1"}));

    // The command text runs past 300 characters, and the stored text is cut to 255.
    InsertAnalysisLine(".tran 1n 1u " + std::string(300, 'x'));
    ASSERT_EQ(Sch().TextCount, 1);
    const SchematicText& t = Sch().Texts[1];
    EXPECT_EQ(t.Text.size(), 255u);
    // The text is placed at the schematic box's x1, y2 corner.
    EXPECT_EQ(t.X, Sch().SchematicBox.x1);
    EXPECT_EQ(t.Y, Sch().SchematicBox.y2);
    // Command 1 marks the text as a command, and the ".tran" keyword sets the schematic's analysis
    // kind to transient.
    EXPECT_EQ(t.Command, 1);
    EXPECT_EQ(Sch().AnalysisKind, akTransient);
}

}  // namespace
