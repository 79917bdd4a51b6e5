/*
 * Tests how a conducted-immunity run is planned. PrepareSusceptibilityRun takes set-up inputs in
 * Auto (linear or log), Manual or List mode. It fills Spice().RfiFreqs and Susceptibility(),
 * writes the plan into the RFI symbol's properties and sets the transient analysis. Other tests
 * cover RfiSetupRefusal's checks, list-file and StrToVal parsing, .fail commands, and the control
 * file that WriteRfiControlFile writes and ReadRfiControlFile or LoadRfiControlFile read back. All
 * of this state is global and shared between tests, so several tests reset it before each case
 * with ResetSpiceGlobals, ClearSchematic or Susceptibility() = {}.
 */
#include "spectrum/susceptibility/susceptibility_plan.h"

#include "common/test_folder.h"
#include "schematic/schematic_file.h"
#include "schematic/schematic_lifecycle.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/spice_globals.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

// AddSymbol adds a slot, and the newest symbol sits at index SymbolCount afterwards. That slot
// gets the kind and the name, and props[k] goes to the 1-based Props[k + 1]. The function returns
// the slot's index, which the tests use to read the symbol back.
int AddSymbolOfKind(SymbolKindType kind, const std::string& name, std::vector<std::string> props = {}) {
    std::int32_t err = 0;
    AddSymbol(name, err);
    PlacedSymbol& p = Sch().Symbols[Sch().SymbolCount];
    p.Kind = kind;
    p.SymbolName = name;
    for (std::size_t k = 0; k < props.size(); ++k) p.Props[static_cast<int>(k + 1)] = props[k];
    return Sch().SymbolCount;
}

// The RFI source as the library places it: 100 MHz, 0 to 1 V in 10 us, 50 ohms, no offset.
int AddRfi() { return AddSymbolOfKind(skRfi, "rfi1", {"100", "0", "1", "10", "50", "0"}); }

// Builds Auto-mode inputs with only the frequency fields set, so the amplitudes keep their
// defaults unless the caller sets them.
RfiSetupInputs Auto(const std::string& minMHz, const std::string& maxMHz, const std::string& step, bool log) {
    RfiSetupInputs in;
    in.Mode = "Auto";
    in.FreqMin = minMHz;
    in.FreqMax = maxMHz;
    in.FreqStep = step;
    in.LogStep = log;
    return in;
}

TEST(SusceptibilityPlan, LogPlanOfTenPointsPerDecadeGivesThirtyOneFrequenciesAndTheirAmplitudes) {
    const int rfi = AddRfi();
    RfiSetupInputs in = Auto("1", "1000", "10", true);
    in.AutoPower = true;  // 0 dBm to 10 dBm
    in.AmplMin = "0";
    in.AmplMax = "10";
    PrepareSusceptibilityRun(in);
    const std::vector<double>& f = Spice().RfiFreqs;
    ASSERT_EQ(f.size(), 31u);
    EXPECT_EQ(Susceptibility().RfiPtsPerDecade, 10);
    // Three decades at 10 points per decade give 30 steps plus the end point, 31 in all, with f[i]
    // = 1 MHz x 10^(i/10).
    for (std::size_t i = 0; i < f.size(); ++i) EXPECT_NEAR(f[i] / (1e6 * std::pow(10.0, i / 10.0)), 1, 1e-12) << i;
    EXPECT_NEAR(f[1], 1.2589e6, 50);
    EXPECT_EQ(f.back(), 1e9);
    // The symbol carries the first frequency and the ramp in volts: 1 mW and 10 mW into 50 ohms.
    const PlacedSymbol& s = Sch().Symbols[rfi];
    EXPECT_EQ(s.Props[1], "1");
    // The levels in dBm become EMF amplitudes by P = E^2 / 200 W. 0 dBm (1 mW) gives sqrt(0.2) =
    // 0.447 V, and 10 dBm gives sqrt(2) = 1.414 V.
    EXPECT_EQ(s.Props[2], "0.447213595499958");
    EXPECT_EQ(s.Props[3], "1.4142135623731");
    // Props[4] keeps the "10" that AddRfi set, while each plan point and the analysis use 1 us.
    EXPECT_EQ(s.Props[4], "10");  // the duration is not the automatic plan's
    EXPECT_EQ(Susceptibility().RfiAmplMin, 0);
    EXPECT_EQ(Susceptibility().RfiAmplMax, 10);
    const std::vector<RfiPlanPoint> points = PlanPoints();
    ASSERT_EQ(points.size(), 31u);
    for (const RfiPlanPoint& p : points) {
        EXPECT_NEAR(p.StartVoltage, std::sqrt(0.2), 1e-12);
        EXPECT_NEAR(p.EndVoltage, std::sqrt(2.0), 1e-12);
        EXPECT_EQ(p.LengthUs, 1.0);
    }
    EXPECT_TRUE(Spice().RfiSweepRequested);
    EXPECT_EQ(Spice().RfiSweepMode, "Auto");
    EXPECT_EQ(Spice().Options.Analysis, ".tran 1n 1.00us");
}

TEST(SusceptibilityPlan, GeneratedPlansKeepTheirLimits) {
    // Each case lists the number of frequencies, the points per decade that are kept, the first
    // and last frequency, and the linear step. The step is 0 for log plans and single-point plans.
    const struct {
        const char *min, *max, *step;
        bool log;
        std::size_t count;
        int pointsPerDecade;
        double first, last, linearStep;
    } cases[] = {
        {"1", "1000", "50", true, 100, 33, 1e6, 1e9, 0},    // 150 > 99: 33 per decade, n = 99
        {"1", "1000", "0", true, 1, 0, 1e6, 1e6, 0},        // no points per decade: the minimum
        {"10", "1", "10", true, 1, 10, 1e7, 1e7, 0},        // maximum below the minimum
        {"1", "100", "3", false, 3, 0, 1e6, 1e8, 49.5e6},
        {"1", "100", "1", false, 1, 0, 1e6, 1e6, 0},
        {"1", "100", "250", false, 100, 0, 1e6, 1e8, 1e6},
        {"100", "1", "3", false, 3, 0, 1e8, 1.99e8, 49.5e6},  // still rising from the minimum
        {"1", "100", "2.5", false, 2, 0, 1e6, 1e8, 99e6},     // halves to even
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " " + c.max + " " + c.step);
        // The reset keeps one case's frequencies and counters from carrying into the next.
        ResetSpiceGlobals();
        // The cases work out as follows. 50 per decade over 3 decades would be 150 points, over
        // 99, so 33 per decade are kept, which gives 99 steps and 100 frequencies. Linear 3 points
        // over 1 to 100 MHz step (100 - 1) / 2 = 49.5 MHz. 250 points are capped at 100, one 1 MHz
        // apart. 2.5 points round to 2. With the maximum below the minimum, the plan still climbs
        // from the minimum, to 199 MHz.
        PrepareSusceptibilityRun(Auto(c.min, c.max, c.step, c.log));
        const std::vector<double>& f = Spice().RfiFreqs;
        ASSERT_EQ(f.size(), c.count);
        EXPECT_EQ(Susceptibility().RfiPtsPerDecade, c.pointsPerDecade);
        EXPECT_NEAR(f.front(), c.first, 1e-3);
        EXPECT_NEAR(f.back(), c.last, c.last * 1e-12);
        EXPECT_EQ(Susceptibility().RfiLinearStep, c.linearStep);
    }
}

TEST(SusceptibilityPlan, ManualPlanWritesTheSymbolAndTheAnalysis) {
    const struct {
        bool power;
        int lengthItem;
        const char *v0, *v1;
        const char *p2, *p3, *p4, *analysis;
    } cases[] = {
        {false, 0, "0.5", "2", "0.5", "2", "2.5", ".tran 1n 2.50us"},
        // 100 periods at 50 MHz: 2 us.
        {false, 1, "0", "1", "0", "1", "2.0000", ".tran 1n 2.00us"},
        {true, 0, "-10", "20", "0.14142135623731", "4.47213595499958", "2.5", ".tran 1n 2.50us"},
    };
    for (const auto& c : cases) {
        ClearSchematic();
        const int rfi = AddRfi();
        RfiSetupInputs in;
        in.Mode = "Manual";
        in.FreqRfi = "50";
        in.V0 = c.v0;
        in.V1 = c.v1;
        in.ManualPower = c.power;
        in.LengthItem = c.lengthItem;
        in.Duration = "2.5";
        PrepareSusceptibilityRun(in);
        const PlacedSymbol& s = Sch().Symbols[rfi];
        EXPECT_EQ(s.Props[1], "50.00");
        EXPECT_EQ(s.Props[2], c.p2);
        EXPECT_EQ(s.Props[3], c.p3);
        EXPECT_EQ(s.Props[4], c.p4);
        EXPECT_EQ(s.Props[5], "50");
        EXPECT_EQ(s.Props[6], "0");
        EXPECT_EQ(Susceptibility().RfiFreqHz, 5e7);
        EXPECT_EQ(Spice().RfiSweepMode, "Manual");
        EXPECT_EQ(Spice().RfiLengthMode, c.lengthItem);
        EXPECT_EQ(Spice().Options.Analysis, c.analysis);
        // Manual mode gives no plan points.
        EXPECT_TRUE(PlanPoints().empty());
    }
    // The arrows of the frequency edit.
    const struct {
        const char* from;
        int sign;
        const char* to;
    } steps[] = {{"5", -1, "4.00"}, {"1500", -1, "1000.00"}, {"1000", 1, "1500.00"}, {"0.5", 1, "2.00"},
                 {"50", 0, "50.00"}};
    // The results are shown with two decimals. Sign 0 only reformats the value and leaves it
    // unchanged.
    for (const auto& s : steps) EXPECT_EQ(ChangeFreqRfi(s.from, s.sign), s.to) << s.from << " " << s.sign;
}

// The ramp scales a sine of amplitude 1 and the threshold is the power at the
// first failure: it must rise, and in volts it is a magnitude (a negative one
// would start large, fall through 0 and rise again). Levels in dBm may lie
// below 0.
TEST(SusceptibilityPlan, AmplitudeRampMustRiseAndBeAMagnitudeInVolts) {
    const std::string above = " lies above the field ";
    const std::string order = ": the start of a range must not lie above its stop.";
    const struct {
        const char* mode;
        bool power;
        const char *from, *to;
        std::string why;
    } cases[] = {
        {"Auto", false, "10", "5", "The field \"Ampl Min (V)\" (10)" + above + "\"Ampl Max (V)\" (5)" + order},
        {"Auto", false, "-3", "10", "The field \"Ampl Min (V)\" needs a number of 0 or more: \"-3\" is not one."},
        {"Auto", false, "0", "-1", "The field \"Ampl Max (V)\" needs a number of 0 or more: \"-1\" is not one."},
        {"Auto", true, "10", "-3", "The field \"Ampl Min (dBm)\" (10)" + above + "\"Ampl Max (dBm)\" (-3)" + order},
        {"Manual", false, "-1", "1", "The field \"Init. Voltage (V)\" needs a number of 0 or more: \"-1\" is not one."},
        {"Manual", false, "2", "1", "The field \"Init. Voltage (V)\" (2)" + above + "\"Fin. Voltage (V)\" (1)" + order},
        {"Auto", true, "-3", "10", ""},
        {"Auto", false, "5", "5", ""},
        {"Manual", true, "-10", "20", ""},
    };
    // The conditional lvalue puts the pair into AmplMin and AmplMax in Auto mode and into V0 and
    // V1 in Manual mode. Both power flags are set, so the case's flag holds for either mode. An
    // empty string means the inputs are accepted.
    for (const auto& c : cases) {
        RfiSetupInputs in;
        in.Mode = c.mode;
        (in.Mode == "Auto" ? in.AmplMin : in.V0) = c.from;
        (in.Mode == "Auto" ? in.AmplMax : in.V1) = c.to;
        in.AutoPower = in.ManualPower = c.power;
        EXPECT_EQ(RfiSetupRefusal(in), c.why) << c.mode << " " << c.from << " " << c.to;
    }
}

TEST(SusceptibilityPlan, ListPlanComesFromTheListFile) {
    TestFolder dir("rfi_list");
    const std::string list = dir.Write("plan.txt",
                                       "freq start end length limit\n"
                                       "100000000 0.5 2 1.5 0.8\r\n"
                                       "2.5E8\t1\t3,5 \t 0.25 1.2\n");
    // An exponent is no plain decimal.
    EXPECT_THROW(ReadRfiListFile(list), ConversionError);
    // This is the same plan without the exponent. The first line is skipped as a header, rows may
    // end in CRLF, fields may be split by spaces or tabs, and "3,5" reads as 3.5.
    dir.Write("plan.txt", "header\n100000000 0.5 2 1.5 0.8\r\n250000000\t1\t3,5 \t 0.25 1.2\n");
    ReadRfiListFile(list);
    const int rfi = AddRfi();
    RfiSetupInputs in;
    in.Mode = "List";
    PrepareSusceptibilityRun(in);
    const std::vector<RfiPlanPoint> points = PlanPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].Frequency, 1e8);
    EXPECT_EQ(points[0].StartVoltage, 0.5);
    EXPECT_EQ(points[0].EndVoltage, 2);
    EXPECT_EQ(points[0].LengthUs, 1.5);
    EXPECT_EQ(points[1].Frequency, 2.5e8);
    EXPECT_EQ(points[1].EndVoltage, 3.5);
    EXPECT_EQ(points[1].LengthUs, 0.25);
    // The fifth column of each row is that frequency's voltage limit.
    EXPECT_EQ(Susceptibility().RfiListVoltLimit, (std::vector<double>{0.8, 1.2}));
    // The symbol's frequency is in megahertz, as the netlist writer reads it.
    EXPECT_EQ(Sch().Symbols[rfi].Props[1], "100");
    EXPECT_EQ(Sch().Symbols[rfi].Props[2], "0.5");
    EXPECT_EQ(Sch().Symbols[rfi].Props[3], "2");

    // Both files are refused with a RangeError: one has a row of only four fields, and the other
    // has no data row after the header.
    for (const char* bad : {"h\n1 2 3 4\n", "h\n\n"}) {
        dir.Write("bad.txt", bad);
        EXPECT_THROW(ReadRfiListFile(JoinPath(dir.Path(), "bad.txt")), RangeError) << bad;
    }
    std::string many = "h\n";
    // 101 rows are refused with a RangeError, while the log plan elsewhere runs 100 frequencies.
    for (int i = 1; i <= 101; ++i) many += std::to_string(i) + "000000 0 1 1 1\n";
    dir.Write("many.txt", many);
    EXPECT_THROW(ReadRfiListFile(JoinPath(dir.Path(), "many.txt")), RangeError);
}

TEST(SusceptibilityPlan, SymbolKeepsThePlanInTheSavedSchematic) {
    TestFolder dir("rfi_save");
    const int rfi = AddRfi();
    AddSymbolOfKind(skCoupler, "coupler1", {"50", "1", "1", "1", "1"});
    RfiSetupInputs in = Auto("2", "200", "5", true);
    in.AmplMin = "0.25";
    in.AmplMax = "4";
    PrepareSusceptibilityRun(in);
    // The coupler's fifth property becomes "0".
    EXPECT_EQ(Sch().Symbols[rfi + 1].Props[5], "0");  // the coupler prints powers
    const std::string file = JoinPath(dir.Path(), "amp.sch");
    WriteSchematicFile(file);
    ClearSchematic();
    ASSERT_TRUE(OpenSchematicFile(file));
    std::vector<std::string> props;
    for (const auto& [i, s] : ActiveRecords(Sch().Symbols, Sch().SymbolCount))
        if (s.Kind == skRfi)
            for (int k = 1; k <= 6; ++k) props.push_back(s.Props[k]);
    // The Auto plan writes the first frequency (2 MHz) and the amplitudes, but it does not write
    // the duration, so "10" from AddRfi survives the save and the reload.
    EXPECT_EQ(props, (std::vector<std::string>{"2", "0.25", "4", "10", "50", "0"}));
    // These scans set RfiPresent and CouplerPresent from the reloaded symbols.
    FindRfiSymbol();
    FindCouplerSymbol();
    EXPECT_TRUE(Susceptibility().RfiPresent);
    EXPECT_TRUE(Susceptibility().CouplerPresent);
}

TEST(SusceptibilityPlan, StrToValReadsPlainDecimalsOnly) {
    const struct {
        const char* text;
        double value;
    } good[] = {{"", 0}, {"12", 12}, {"1.5", 1.5}, {"1,25", 1.25}, {"-3.5", -3.5}, {"3-", -3}, {"0.1", 0.1}};
    for (const auto& c : good) EXPECT_NEAR(StrToVal(c.text, kRfiStrToVal), c.value, 1e-7) << c.text;
    // An exponent, a unit suffix, a leading or trailing space, or a second point makes StrToVal
    // throw a ConversionError.
    for (const char* bad : {"1e3", "10k", " 1", "1.2.3", "1 "}) EXPECT_THROW(StrToVal(bad, kRfiStrToVal), ConversionError) << bad;
    EXPECT_EQ(ValToStr(1e6), "1000000");
    // Small values are written with an uppercase E exponent, while 1e6 is written in full.
    EXPECT_EQ(ValToStr(2.5e-7), "2.5E-7");
}

TEST(SusceptibilityPlan, FailCommandsSetTheCriterion) {
    const struct {
        const char* text;
        FailCriterionType criterion;
        double limit;
    } cases[] = {
        {nullptr, fcUpperLimit, 0.45},      {".fail > 1.2", fcUpperLimit, 1.2}, {".fail >1.2", fcUpperLimit, 1.2},
        {".fail 1.2", fcUpperLimit, 1.2},   {".fail < 0.3", fcLowerLimit, 0.3}, {".fail <0.8", fcLowerLimit, 0.8},
        {".fail 500", fcUpperLimit, 100},
    };
    for (const auto& c : cases) {
        ClearSchematic();
        Susceptibility() = {};
        if (c.text) {
            std::int32_t err = 0;
            AddText(0, 0, c.text, err);
            // Marking the text as a command is what lets ApplyFailCommands read it.
            Sch().Texts[Sch().TextCount].Command = 1;
        }
        ApplyFailCommands();
        EXPECT_EQ(Susceptibility().FailCriterion, c.criterion) << (c.text ? c.text : "none");
        EXPECT_DOUBLE_EQ(Susceptibility().UpperVoltLimit, c.limit) << (c.text ? c.text : "none");
    }
}

// Puts the schematic and its output file in a folder whose name holds a space and parentheses, so
// a ')' inside a path must survive the control file's parsing. The control file's name comes from
// the schematic's name: RFIcontrol_amp.ctl.
class ControlFile : public ::testing::Test {
protected:
    TestFolder dir{"rfi_ctl"};
    std::string folder;
    void SetUp() override {
        folder = JoinPath(dir.Path(), "x (old)") + "/";
        std::filesystem::create_directories(folder);
        Sch().CurrentFileName = folder + "amp.sch";
        Spice().Options.OutFile = folder + "amp.txt";
    }
};

TEST_F(ControlFile, LinearPlanGivesItsExactText) {
    // Three linear points from 1 to 100 MHz: 1, 50.5 and 100 MHz.
    MakeLinearPlan(1e6, 1e8, 3);
    // The plan stands as if the netlist writer had named the last result file. The control file is
    // written only when that name, sweep_RFI_amp3.txt, matches the plan's count.
    Spice().RfiSweepFileName = "sweep_RFI_amp3.txt";
    // The first two flags say that the netlist was written and that the simulator started. With
    // the third one false, the header is FreqNumber(count), and each line ends in CRLF.
    const RfiSweepOutcome out = WriteRfiControlFile(true, true, false);
    EXPECT_EQ(out.Message, "");
    ASSERT_EQ(out.ControlFile, folder + "RFIcontrol_amp.ctl");
    EXPECT_EQ(out.ControlFile, ControlFileNameFor(Sch().CurrentFileName));
    EXPECT_EQ(TestFolder::Read(out.ControlFile), "FreqNumber(3)\r\n"
                                                 "Freq(1000000;" + folder + "sweep_RFI_amp1.txt)\r\n"
                                                 "Freq(50500000;" + folder + "sweep_RFI_amp2.txt)\r\n"
                                                 "Freq(100000000;" + folder + "sweep_RFI_amp3.txt)\r\n");
    // Read back whole, the folder's ')' included.
    const RfiControlPlan plan = LoadRfiControlFile(out.ControlFile);
    EXPECT_FALSE(plan.LogHeader);
    EXPECT_EQ(plan.Freqs, (std::vector<double>{1e6, 50.5e6, 1e8}));
    // LoadRfiControlFile also fills RfiResultFiles in Susceptibility().
    EXPECT_EQ(Susceptibility().RfiResultFiles.back(), folder + "sweep_RFI_amp3.txt");
}

TEST_F(ControlFile, LogPlanOfAHundredFrequenciesInAnyLocale) {
    // Even with a comma as the decimal separator, the netlist and the control file write their
    // frequencies with '.'.
    SetDecimalSeparator(',');
    AddRfi();
    RfiSetupInputs in = Auto("1", "1000", "50", true);
    PrepareSusceptibilityRun(in);
    ASSERT_EQ(Spice().RfiFreqs.size(), 100u);
    // The netlist writer runs all 100 and names their files.
    const NetlistResult run =
        WriteNetlist(folder + "amp.cir", Spice().Options, NetlistDialect::Spice, 1, RequestedSweep());
    ASSERT_TRUE(run.Written) << run.Refusal;
    std::size_t blocks = 0;
    // Each "destroy all" marks the block of one frequency, so 100 blocks means every frequency is
    // run.
    for (std::size_t at = 0; (at = run.Text.find("destroy all", at)) != std::string::npos; ++at) ++blocks;
    EXPECT_EQ(blocks, 100u);
    EXPECT_NE(run.Text.find("echo Freq = 1000000000 [100/100]"), std::string::npos);
    EXPECT_NE(run.Text.find(">" + folder + "sweep_RFI_amp100.txt"), std::string::npos);
    EXPECT_EQ(Spice().RfiSweepFileName, "sweep_RFI_amp100.txt");
    const RfiSweepOutcome out = WriteRfiControlFile(true, true, true);
    ASSERT_EQ(out.ControlFile, folder + "RFIcontrol_amp.ctl") << out.Message;
    const std::vector<std::string> lines = ReadTextLines(out.ControlFile);
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0], "FreqNumDec(100;33)");
    EXPECT_EQ(lines[2], "Freq(1072267.22201032;" + folder + "sweep_RFI_amp2.txt)");
    EXPECT_EQ(lines[100], "Freq(1000000000;" + folder + "sweep_RFI_amp100.txt)");
    const RfiControlPlan plan = ReadRfiControlFile(out.ControlFile);
    EXPECT_TRUE(plan.LogHeader);
    EXPECT_EQ(plan.PtsPerDecade, 33);
    ASSERT_EQ(plan.Freqs.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_NEAR(plan.Freqs[i], Spice().RfiFreqs[i], Spice().RfiFreqs[i] * 1e-14);
        EXPECT_EQ(plan.ResultFiles[i], folder + "sweep_RFI_amp" + std::to_string(i + 1) + ".txt");
    }
    // The separator is put back so that later tests read numbers with '.'.
    SetDecimalSeparator('.');
}

TEST_F(ControlFile, WrittenOnlyWhenThisRunNamedTheResultFiles) {
    MakeLinearPlan(1e6, 1e8, 3);
    const struct {
        bool written, started;
        const char* lastFile;
        const char* message;
    } cases[] = {
        // The road stopped before a netlist (floating node, refused netlist); a
        // name left by an earlier run does not count.
        {false, false, "sweep_RFI_amp3.txt",
         "The simulation stopped before its netlist was written: no control file written."},
        // LTspice: no sweep script, no result file named.
        {true, true, "", "The netlist names no sweep result files: no control file written."},
        {true, false, "sweep_RFI_amp3.txt", "The simulator did not start: no control file written."},
        // Names the bounds checks refuse.
        {true, true, "a.txt",
         "The sweep result file \"a.txt\" does not match the frequency plan: no control file written."},
        {true, true, "sweep_RFI_3.tx",
         "The sweep result file \"sweep_RFI_3.tx\" does not match the frequency plan: no control file written."},
        {true, true, "sweep_RFI_amp2.txt",
         "The sweep result file \"sweep_RFI_amp2.txt\" does not match the frequency plan: no control file written."},
    };
    for (const auto& c : cases) {
        Spice().RfiSweepFileName = c.lastFile;
        // Each case is refused with its message, and no control file is left behind.
        const RfiSweepOutcome out = WriteRfiControlFile(c.written, c.started, false);
        EXPECT_EQ(out.Message, c.message);
        EXPECT_EQ(out.ControlFile, "");
        EXPECT_FALSE(FileExists(folder + "RFIcontrol_amp.ctl"));
    }
    std::string base;
    // A file named without a base still counts as the third file. So "sweep_RFI_3.tx" is refused
    // for its extension, and "sweep_RFI_amp2.txt" because its count is not the plan's 3.
    ASSERT_TRUE(SweepBaseName("sweep_RFI_3.txt", 3, base));
    EXPECT_EQ(base, "");
}

TEST_F(ControlFile, MalformedFilesAreRefused) {
    const struct {
        const char* text;
        bool conversion;  // else range
    } cases[] = {
        {"FreqNumber(x)\n", true},
        {"FreqNumber(2)\nFreq(1000000;a.txt)\n", false},  // a line missing
        {"FreqNumber(1)\nFreq(1000000 a.txt)\n", false},
        {"FreqNumber(1)\nFreq(1000000;a.txt\n", false},
        {"FreqNumber(1)\nFreq(1x5;a.txt)\n", true},
        {"FreqNumber(101)\n", false},
    };
    // A field that is not a number throws a ConversionError. A line missing, a missing ';' or ')',
    // or a count above 100 throws a RangeError.
    for (const auto& c : cases) {
        const std::string f = dir.Write("bad.ctl", c.text);
        if (c.conversion) {
            EXPECT_THROW(ReadRfiControlFile(f), ConversionError) << c.text;
        } else {
            EXPECT_THROW(ReadRfiControlFile(f), RangeError) << c.text;
        }
    }
    // Another header: nothing read.
    EXPECT_TRUE(ReadRfiControlFile(dir.Write("other.ctl", "Frequencies\nFreq(1;a)\n")).Freqs.empty());
}

}  // namespace
