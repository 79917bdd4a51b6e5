// Parametric sweeps: values of each sweep type, the row checks made before a
// run, the profile text and its reading back, the component entries of a
// schematic and the sweep script of the control block.
#include "netlist_fixture.h"

#include "spice/parametric/parametric_script.h"
#include "spice/parametric/parametric_setup.h"
#include "spice/parametric/parametric_values.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One row of the value table: a sweep type with its three inputs, the value strings expected in
// order, and the start and stop that ComputeSweepValues must leave in the record afterwards, which
// for decade sweeps are the enclosing decades rather than the inputs.
struct ValuesCase {
    const char* type;
    double start, stop, sweep;
    std::vector<std::string> values;
    double roundedStart, roundedStop;
};

// Some expected rows show how counts come out: a linear step of 0.3 from 0 to 1 gives four values
// spaced by a third, not by 0.3; two points per decade from 10 to 100 put the middle value at the
// square root of 1000; a decade sweep from 2 to 500 widens to 1 and 1000.
TEST(SweepValues, EachTypeGivesTheValuesAndBounds) {
    const ValuesCase cases[] = {
        {SweepLinNb, 1, 2, 3, {"1", "1.5", "2"}, 1, 2},
        {SweepLinNb, 1, 2, 2.5, {"1", "2"}, 1, 2},  // 2.5 rounds to the even 2
        {SweepLinNb, 1, 2, 1, {"1"}, 1, 2},
        {SweepLinNb, 5, 1, 3, {"5", "3", "1"}, 5, 1},
        {SweepLinStep, 0, 1, 0.3, {"0", "0.333333333333333", "0.666666666666667", "1"}, 0, 1},
        {SweepLinStep, 1000, 2000, 500, {"1000", "1500", "2000"}, 1000, 2000},
        {SweepLogDec, 1, 1000, 1, {"1", "10", "100", "1000"}, 1, 1000},
        {SweepLogDec, 10, 100, 2, {"10", "31.6227766016838", "100"}, 10, 100},
        // The last value is the decade the profile writes as the stop, so the
        // results viewer lists every value again from the profile's bounds.
        {SweepLogDec, 2, 500, 1, {"1", "10", "100", "1000"}, 1, 1000},
        {SweepLogDec, 5, 5, 1, {"1", "10"}, 1, 10},
        {SweepLogDec, 2e-12, 2e-10, 1, {"1E-12", "1E-11", "1E-10", "1E-9"}, 1e-12, 1e-9},
    };
    for (const ValuesCase& c : cases) {
        // The trace names the inputs, so a failure shows which row of the table it came from.
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.start) + " " + std::to_string(c.stop) + " " +
                     std::to_string(c.sweep));
        ParamType p;
        p.sweep_type = c.type;
        p.start = c.start;
        p.stop = c.stop;
        p.sweep = c.sweep;
        // An empty string means the row check accepts the inputs, so every row here is one a run
        // would take.
        EXPECT_EQ(SweepRowFault(1, c.type, c.start, c.stop, c.sweep), "");
        ComputeSweepValues(p);
        // An ASSERT inside the loop returns from the whole test, so the rows after a wrong count
        // are not checked.
        ASSERT_EQ(p.NbVal, static_cast<int>(c.values.size()));
        // The value table is indexed from 1; slot 0 is left out of the comparison.
        EXPECT_EQ(std::vector<std::string>(p.value.begin() + 1, p.value.begin() + 1 + p.NbVal), c.values);
        // The slot just past the last value must be empty, so no value from another count lies
        // beyond NbVal.
        EXPECT_EQ(p.value[p.NbVal + 1], "");
        EXPECT_DOUBLE_EQ(p.start, c.roundedStart);
        EXPECT_DOUBLE_EQ(p.stop, c.roundedStop);
    }
}

// 99 points from 1 to 99 give a spacing of exactly 1, so value k reads as the integer k; the count
// is the largest the linear messages below allow.
TEST(SweepValues, NinetyNineLinearValuesFitTheTable) {
    ParamType p;
    p.sweep_type = SweepLinNb;
    p.start = 1;
    p.stop = 99;
    p.sweep = 99;
    ComputeSweepValues(p);
    ASSERT_EQ(p.NbVal, 99);
    EXPECT_EQ(p.value[99], "99");
    EXPECT_EQ(p.value[50], "50");
}

// Every row that cannot be swept is refused before anything runs, with its row
// number; computing such a row anyway gives no value, never one past the table.
TEST(SweepValues, RowsThatCannotBeSweptAreNamedAndGetNoValue) {
    // A row that must be refused: the row number that appears in the message, the inputs, and the
    // full message expected.
    struct Case {
        int row;
        const char* type;
        double start, stop, sweep;
        const char* message;
    };
    // Worked counts: a step of 0.001 over 0 to 1 gives 1000 intervals plus the start, 1001 values;
    // ten points per decade over ten decades give 101; a count of 0.4 points is refused as fewer
    // than 1. The decade limit is 98, one less than the linear 99.
    const Case cases[] = {
        {1, SweepLinStep, 0, 1, 0, "Parameter 1: the step must be greater than zero."},
        {2, SweepLinStep, 0, 1, -0.1, "Parameter 2: the step must be greater than zero."},
        {3, SweepLinStep, 5, 1, 1, "Parameter 3: the sweep gives no value from start to stop."},
        {4, SweepLinNb, 1, 2, 0.4, "Parameter 4: the number of points must be at least 1."},
        {5, SweepLogDec, 1, 100, 0, "Parameter 5: the number of points per decade must be greater than zero."},
        {1, SweepLogDec, 0, 100, 10,
         "Parameter 1: a logarithmic sweep needs a start and a stop of the same sign, neither of them zero."},
        {2, SweepLogDec, -1, 100, 10,
         "Parameter 2: a logarithmic sweep needs a start and a stop of the same sign, neither of them zero."},
        {3, SweepLogDec, 1, 0, 10,
         "Parameter 3: a logarithmic sweep needs a start and a stop of the same sign, neither of them zero."},
        {4, SweepLinNb, 1, 2, 100, "Parameter 4: the sweep gives 100 values; at most 99 are possible."},
        {5, SweepLinStep, 0, 1, 0.001, "Parameter 5: the sweep gives 1001 values; at most 99 are possible."},
        {1, SweepLogDec, 1, 1e10, 10, "Parameter 1: the sweep gives 101 values; at most 98 are possible."},
        {2, SweepLogDec, 1000, 1, 1, "Parameter 2: the sweep gives no value from start to stop."},
        // Counts far beyond any table are told as they are, never wrapped.
        {3, SweepLinNb, 1, 2, 1e12, "Parameter 3: the sweep gives 1000000000000 values; at most 99 are possible."},
        {4, SweepLinStep, 0, 1, 1e-12,
         "Parameter 4: the sweep gives 1000000000001 values; at most 99 are possible."},
    };
    // Each refused row is also computed, to show that the values produced for it stay within the
    // table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(SweepRowFault(c.row, c.type, c.start, c.stop, c.sweep), c.message);
        ParamType p;
        p.sweep_type = c.type;
        p.start = c.start;
        p.stop = c.stop;
        p.sweep = c.sweep;
        ComputeSweepValues(p);
        // At most one value may come out of a refused row.
        EXPECT_LE(p.NbVal, 1);
        // Starting at 1 when NbVal is zero or negative, every slot after the values up to
        // MaxParamValues must stay empty.
        for (int q = std::max(p.NbVal + 1, 1); q <= MaxParamValues; ++q) EXPECT_EQ(p.value[q], "");
    }
}

// The parametric state is reset before and after each test, so records and counts from one test
// never carry into the next.
class ParametricTest : public NetlistTest {
protected:
    void SetUp() override {
        NetlistTest::SetUp();
        ResetParametricState();
    }
    void TearDown() override {
        ResetParametricState();
        NetlistTest::TearDown();
    }

    // The component list of R1 and the sine source V2 (elements 0 1 1E6 0 0).
    static void PlaceResistorAndSine() {
        PlaceAll({{skResistor, "R1", {1, 2}, {{1, "1k"}}},
                  {skVoltageSource, "V2", {1, 0}, {{4, "0"}, {5, "1"}, {6, "1"}, {7, "0"}, {8, "0"}, {9, "2"}}}});
        // BuildComponentList fills ParamSweep().CompoList, which Row looks entries up in.
        BuildComponentList();
    }
    // Row turns names into the indices a window row would carry: the entry's position in CompoList
    // and the parameter's position among ParamNamesOfEntry. A name not found yields the list's
    // size, one past its end, not -1.
    static SweepRowInput Row(int row, const std::string& entry, const std::string& param, const char* type,
                             const std::string& start, const std::string& stop, const std::string& sweep) {
        const auto& list = ParamSweep().CompoList;
        const int c = static_cast<int>(std::find(list.begin(), list.end(), entry) - list.begin());
        const std::vector<std::string> names = ParamNamesOfEntry(entry);
        const int e = static_cast<int>(std::find(names.begin(), names.end(), param) - names.begin());
        return {row, c, entry, e, param, type, start, stop, sweep};
    }
    // R1 over 1000 and 2000, then element VA of V2 over 0.5 and 1.
    static std::vector<SweepRowInput> TwoParameterRows() {
        // The rows are numbered 1 and 3, so messages must use the given row number rather than a
        // position in the vector, as the "Parameter 3" message below shows.
        PlaceResistorAndSine();
        return {Row(1, "R1", "resistance", SweepLinNb, "1k", "2k", "2"),
                Row(3, "VECTOR SIN VOLTAGE-V2", "VA", SweepLinNb, "0.5", "1", "2")};
    }
};

// A MOS transistor offers four model entries, one per model level and BSIM4; a sine source offers
// itself and its vector entry; the list always ends with ".Temperature". The resistor named GND1
// is left out too, as the expected list shows.
TEST_F(ParametricTest, ComponentEntriesOfASchematic) {
    PlaceAll({{skResistor, "R1", {1, 2}, {}},
              {skNmos, "M1", {1, 2, 0, 0}, {{3, "nmos"}}},
              {skVoltageSource, "V2", {1, 0}, {{9, "2"}}},
              {skVoltageSource, "V3", {1, 0}, {{9, "3"}}},   // piecewise linear: not offered
              {skCurrentSource, "I4", {1, 0}, {{9, "2"}}},   // not offered
              {skResistor, "GND1", {1, 0}, {}},
              {skGround, "vss1", {0}, {}},   // ground and supply name nodes: not offered
              {skSupply, "vdd1", {1}, {}},
              {skDiode, "d5", {1, 0}, {{1, "dmod"}}}});
    BuildComponentList();
    const std::vector<std::string> expected = {"R1",    "M1",  "MODEL MOS1-nmos", "MODEL MOS2-nmos",
                                               "MODEL MOS3-nmos", "MODEL BSIM4-nmos", "V2", "VECTOR SIN VOLTAGE-V2",
                                               "d5",    "MODEL DIOD-dmod", ".Temperature"};
    EXPECT_EQ(ParamSweep().CompoList, expected);

    struct NamesCase {
        const char* entry;
        std::size_t count;
        const char* first;
        const char* last;
    };
    // "R1" and "r1" give the same names, so the lookup ignores case; "VECTOR SIN VOLTAGE-V1" and
    // "MODEL BSIM4-x" give names although no such source or model is placed, so names follow the
    // entry's kind alone. K1 and X1 offer none.
    const NamesCase names[] = {
        {"R1", 9, "resistance", "defw"},          {"r1", 9, "resistance", "defw"},
        {"MODEL MOS2-nmos", 38, "vto", "nfs"},    {"VECTOR SIN VOLTAGE-V1", 5, "V0", "Theta"},
        {".Temperature", 1, "temperature", "temperature"}, {"MODEL BSIM4-x", 22, "VTHO", "CGBO"},
        {"K1", 0, "", ""},                        {"X1", 0, "", ""},
    };
    for (const NamesCase& c : names) {
        SCOPED_TRACE(c.entry);
        const std::vector<std::string> n = ParamNamesOfEntry(c.entry);
        ASSERT_EQ(n.size(), c.count);
        // Turning the names into a set keeps the size only when no name repeats.
        EXPECT_EQ(std::set<std::string>(n.begin(), n.end()).size(), n.size());  // no name offered twice
        // An entry without names has no first or last to compare.
        if (c.count == 0) continue;
        EXPECT_EQ(n.front(), c.first);
        EXPECT_EQ(n.back(), c.last);
    }
}

// A pulse source's times are ns in the symbol; the vector carries them as the
// netlist line does, so an alter keeps the source's timing.
TEST_F(ParametricTest, PulseVectorKeepsTheSourceTiming) {
    // Property 9 set to "1" makes the pulse form; the times in properties 4 to 8 are taken in ns.
    PlaceAll({{skVoltageSource, "V1", {1, 0},
               {{10, "0"}, {1, "5"}, {4, "10"}, {5, "1"}, {6, "1"}, {7, "100"}, {8, "200"}, {9, "1"}}}});
    BuildComponentList();
    // Entry 0 is the source itself and entry 1 its pulse vector.
    ASSERT_EQ(ParamSweep().CompoList[1], "VECTOR PULSE VOLTAGE-V1");
    const VectorSourceType& v = ParamSweep().VectorSourceList[2];
    // The vector elements are compared from index 1 up to NbElement; each time gains the "n"
    // suffix the netlist line writes.
    EXPECT_EQ(std::vector<std::string>(v.Vector.begin() + 1, v.Vector.begin() + 1 + v.NbElement),
              (std::vector<std::string>{"0", "5", "10n", "1n", "1n", "100n", "200n"}));
}

// A faulty row added later must leave the two records already filled untouched: neither the record
// count nor the first record's first value, still 1000 although row 0's start was changed to 7.
TEST_F(ParametricTest, RowsAreAllCheckedBeforeAnyRecordChanges) {
    std::vector<SweepRowInput> rows = TwoParameterRows();
    ASSERT_EQ(FillSweepRecords(rows), "");
    ASSERT_EQ(ParamSweep().ParamSweepCount, 2);
    rows.push_back(Row(5, "R1", "resistance", SweepLinStep, "1", "2", "0"));
    rows[0].Start = "7";
    EXPECT_EQ(FillSweepRecords(rows), "Parameter 5: the step must be greater than zero.");
    EXPECT_EQ(ParamSweep().ParamSweepCount, 2);
    EXPECT_EQ(ParamSweep().SweepParams[1].value[1], "1000");

    rows.pop_back();
    // A unit written after the number with a space is refused, and the message names row 3, the
    // vector row.
    rows[1].Stop = "1 V";
    EXPECT_EQ(FillSweepRecords(rows), "Parameter 3: the field \"Stop\" needs a number: \"1 V\" is not one.");
    EXPECT_EQ(ParamSweep().SweepParams[1].value[1], "1000");
    // TwoParameterRows places the schematic again, so this starts from fresh rows; a parameter
    // index of -1 throws RangeError instead of returning a message.
    rows = TwoParameterRows();
    rows[0].ParamIndex = -1;
    EXPECT_THROW(FillSweepRecords(rows), RangeError);
}

// A field that is empty, no number or not finite, and a start above its stop,
// are refused with the row and the caption the window shows for the field; an
// empty Start once swept as 0.
TEST_F(ParametricTest, RefusedFieldIsNamedWithItsRow) {
    // Each case is one row over R1's resistance with its expected refusal. "1e999" overflows a
    // double and is named too large; "nan" and "inf" are refused as no numbers.
    const struct {
        int row;
        const char* type;
        const char *start, *stop, *sweep;
        const char* fault;
    } cases[] = {
        {1, SweepLinStep, "", "2", "1", "Parameter 1: the field \"Start\" is empty: give it a number."},
        {1, SweepLinStep, "abc", "2", "1", "Parameter 1: the field \"Start\" needs a number: \"abc\" is not one."},
        {2, SweepLinStep, "1", "nan", "1", "Parameter 2: the field \"Stop\" needs a number: \"nan\" is not one."},
        {4, SweepLinStep, "1", "2", "inf", "Parameter 4: the field \"Step\" needs a number: \"inf\" is not one."},
        {5, SweepLinNb, "1", "2", "", "Parameter 5: the field \"Point number\" is empty: give it a number."},
        {3, SweepLogDec, "1", "1e999", "2",
         "Parameter 3: the field \"Stop\" holds \"1e999\", which is too large a number."},
        {2, SweepLinNb, "800", "100", "5", "Parameter 2: the field \"Start\" (800) lies above the field \"Stop\" (100): the start of a range must not lie above its stop."},
        {1, SweepLinStep, "1", "2", "-1", "Parameter 1: the step must be greater than zero."},
        {5, SweepLinNb, "1", "2", "0", "Parameter 5: the number of points must be at least 1."},
    };
    // Unlike SweepRowFault, which accepts a linear sweep from 5 down to 1 in the value test,
    // filling the records refuses a start above its stop, as the 800 and 100 case shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // The schematic is placed again in each case, so Row finds R1 from a fresh component list.
        PlaceResistorAndSine();
        const std::vector<SweepRowInput> rows = {Row(c.row, "R1", "resistance", c.type, c.start, c.stop, c.sweep)};
        EXPECT_EQ(FillSweepRecords(rows), c.fault);
        // A refused row leaves no record at all.
        EXPECT_EQ(ParamSweep().ParamSweepCount, 0);
    }
}

// An instance parameter keeps its entry as both component and model name; a vector record keeps
// the entry as component name, the source as model, "sin" as parameter and VA as element. Each
// vector string copies the source's elements with the second one, VA, replaced by the swept value.
TEST_F(ParametricTest, RecordsOfTwoRowsAndTheirVectorSweep) {
    ASSERT_EQ(FillSweepRecords(TwoParameterRows()), "");
    const ParametricState& st = ParamSweep();
    const ParamType& r = st.SweepParams[1];
    EXPECT_EQ(r.compo_name, "R1");
    EXPECT_EQ(r.model_name, "R1");
    EXPECT_FALSE(r.IsAVector);
    const ParamType& v = st.SweepParams[2];
    EXPECT_TRUE(v.IsAVector);
    EXPECT_EQ(v.compo_name, "VECTOR SIN VOLTAGE-V2");
    EXPECT_EQ(v.model_name, "V2");
    EXPECT_EQ(v.param_name, "sin");
    EXPECT_EQ(v.element_name, "VA");
    EXPECT_EQ(v.vector[1], "[0 0.5 1E6 0 0]");
    EXPECT_EQ(v.vector[2], "[0 1 1E6 0 0]");
    // One swept element of one source makes one vector sweep with a single swept element.
    ASSERT_EQ(st.VectorSweepCount, 1);
    EXPECT_EQ(st.VectorSweeps[1].CompoIndex, 3);
    EXPECT_EQ(st.VectorSweeps[1].SweptCount, 1);
    EXPECT_EQ(st.VectorSweeps[1].ElementIndex[2], 2);
    EXPECT_EQ(st.VectorSweeps[1].ElementIndex[1], 0);
}

// The profile lists a header, the parameter count, the analysis, a PARAM and SWEEP pair per row,
// then one FILEPARAM per combination with parameter 1 outermost: 2 by 2 values give four result
// files named after the schematic with each entry's suffix and value index.
TEST_F(ParametricTest, ProfileTextAndItsReadingBack) {
    std::vector<SweepRowInput> rows = TwoParameterRows();
    ASSERT_EQ(FillSweepRecords(rows), "");
    RestoreEntryNames(rows);
    const std::vector<std::string> expected = {
        "From schematic file C:\\w\\amp.sch",
        "Associated to netlist C:\\w\\amp.cir",
        "NBPARAM(2)",
        "SIMU(.tran 1n 1u)",
        "PARAM(R1;resistance)",
        "SWEEP(1000;2000;Lin Sweep - Nb;2)",
        "PARAM(VECTOR SIN VOLTAGE-V2;VA)",
        "SWEEP(0.5;1;Lin Sweep - Nb;2)",
        "FILEPARAM(1000;0.5;C:\\w\\amp_R1_1_VA_1.txt)",
        "FILEPARAM(1000;1;C:\\w\\amp_R1_1_VA_2.txt)",
        "FILEPARAM(2000;0.5;C:\\w\\amp_R1_2_VA_1.txt)",
        "FILEPARAM(2000;1;C:\\w\\amp_R1_2_VA_2.txt)",
    };
    // ParFileLines builds the text from the given schematic path and analysis without writing
    // anything.
    EXPECT_EQ(ParFileLines(ParamSweep(), "C:\\w\\amp.sch", ".tran 1n 1u"), expected);

    Sch().CurrentFileName = JoinPath(Dir(), "amp.sch");
    // WriteParFile writes beside the current schematic, the extension replaced by ".par".
    const std::string path = WriteParFile(".tran 1n 1u");
    EXPECT_EQ(path, JoinPath(Dir(), "amp.par"));
    int count = -1;
    std::string simulation;
    std::vector<ParRow> read;
    // ReadParFile reports through three callbacks: the parameter count, the analysis command, then
    // each row with its number.
    ReadParFile(path, {[&](int n) { count = n; }, [&](const std::string& s) { simulation = s; },
                       [&](int k, const ParRow& r) {
                           // Rows must come in order, numbered from 1.
                           EXPECT_EQ(k, static_cast<int>(read.size()) + 1);
                           read.push_back(r);
                       }});
    EXPECT_EQ(count, 2);
    EXPECT_EQ(simulation, ".tran 1n 1u");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].compo, "R1");
    EXPECT_EQ(read[0].param, "resistance");
    EXPECT_EQ(read[0].start, "1000");
    EXPECT_EQ(read[0].stop, "2000");
    EXPECT_EQ(read[0].sweepType, "Lin Sweep - Nb");
    EXPECT_EQ(read[0].sweep, "2");
    EXPECT_EQ(read[1].compo, "VECTOR SIN VOLTAGE-V2");
    EXPECT_EQ(read[1].param, "VA");
}

// Each case gives a profile text, how many rows reach the row callback, and the fault expected.
// Rows passed before a fault stay passed.
TEST_F(ParametricTest, ProfileReaderFaultsKeepTheRowsReadBefore) {
    const std::string head = "From schematic file a.sch\nAssociated to netlist a.cir\n";
    const std::string row = "PARAM(R1;resistance)\nSWEEP(1;2;Lin Sweep - Nb;2)\n";
    struct Case {
        const char* name;
        std::string text;
        int rows;        // rows passed on before the fault (or in all)
        int fault;       // 0 none, 1 RangeError, 2 ConversionError
    };
    std::string seven = head + "NBPARAM(7)\nSIMU()\n";
    for (int i = 0; i < 7; ++i) seven += row;
    // Seven rows declared give only five rows read, with no fault. A zero count needs no SIMU
    // line. A declared row that is absent or cut short throws RangeError after the rows before it.
    // A stop of "2 k" throws ConversionError only after that row too reached the callback.
    const Case cases[] = {
        {"seven fill five", seven, 5, 0},
        {"none", head + "NBPARAM(0)\n", 0, 0},
        {"bad count", head + "NBPARAM(x)\nSIMU()\n", 0, 2},
        {"no parenthesis", head + "NBPARAM(1\n", 0, 1},
        {"short line", head + "NBPARAM(2)\nSIMU()\n" + row + "PAR\n", 1, 1},
        {"missing line", head + "NBPARAM(2)\nSIMU()\n" + row, 1, 1},
        {"no separator", head + "NBPARAM(1)\nSIMU()\nPARAM(R1)\nSWEEP(1;2;Lin Sweep - Nb;2)\n", 0, 1},
        {"bad number", head + "NBPARAM(2)\nSIMU()\n" + row + "PARAM(R1;resistance)\nSWEEP(1;2 k;Lin Sweep - Nb;2)\n",
         2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile("p.par", c.text);
        int rows = 0;
        // Only the row callback is given; the count and analysis callbacks are left empty.
        const auto read = [&] { ReadParFile(path, {{}, {}, [&](int, const ParRow&) { ++rows; }}); };
        if (c.fault == 1) {
            EXPECT_THROW(read(), RangeError);
        } else if (c.fault == 2) {
            EXPECT_THROW(read(), ConversionError);
        } else {
            EXPECT_NO_THROW(read());
        }
        EXPECT_EQ(rows, c.rows);
    }
}

// The script of two parameters: four combinations, parameter 1 outermost, each
// with the resistor's alter, the source's vector alter and one point run.
TEST_F(ParametricTest, ScriptOfTwoParameters) {
    // Both command forms are run from the same records; they differ only in the brackets around a
    // vector value.
    ASSERT_EQ(FillSweepRecords(TwoParameterRows()), "");
    struct Case {
        SweepCommandForm form;
        const char* vectorOpen;
        const char* vectorClose;
    };
    for (const Case& c : {Case{SweepCommandForm::WinSpice, "[", "]"}, Case{SweepCommandForm::Ngspice, "[ ", " ]"}}) {
        std::vector<std::string> lines;
        // The first callback takes each script line; the second stands for one run and is recorded
        // here as its analysis, suffix, signals and UIC flag.
        WriteParametricScript(
            2, ".tran 1n 1u", "V(2)", true, c.form, [&](const std::string& l) { lines.push_back(l); },
            [&](const std::string& a, const std::string& suffix, const std::string& signals, bool uic) {
                lines.push_back("<" + a + "|" + suffix + "|" + signals + "|" + (uic ? "UIC" : "") + ">");
            });
        const std::string o = c.vectorOpen, e = c.vectorClose;
        // The header echoes each parameter with its range, showing a vector's parameter name "sin"
        // rather than the element. Every combination repeats an alter for each parameter, even one
        // whose value did not change, before its run.
        const std::vector<std::string> expected = {
            "echo ",
            "echo Parameter: R1 / resistance",
            "echo Swept from 1000 to 2000",
            "echo Parameter: VECTOR SIN VOLTAGE-V2 / sin",
            "echo Swept from 0.5 to 1",
            "echo ",
            "alter @R1[resistance] = 1000",
            "alter @V2[sin] = " + o + "0 0.5 1E6 0 0" + e,
            "<.tran 1n 1u|R1_1_VA_1|V(2)|UIC>",
            "alter @R1[resistance] = 1000",
            "alter @V2[sin] = " + o + "0 1 1E6 0 0" + e,
            "<.tran 1n 1u|R1_1_VA_2|V(2)|UIC>",
            "alter @R1[resistance] = 2000",
            "alter @V2[sin] = " + o + "0 0.5 1E6 0 0" + e,
            "<.tran 1n 1u|R1_2_VA_1|V(2)|UIC>",
            "alter @R1[resistance] = 2000",
            "alter @V2[sin] = " + o + "0 1 1E6 0 0" + e,
            "<.tran 1n 1u|R1_2_VA_2|V(2)|UIC>",
        };
        EXPECT_EQ(lines, expected);
    }
}

// Two elements of one source, a model parameter and the temperature: one vector
// alter per combination with both elements, altermod for ngspice, set TEMP in its
// place; five parameters of two values give 32 runs.
TEST_F(ParametricTest, ScriptCommandForms) {
    // Both swept elements of V2 fold into one vector sweep, so each combination writes a single
    // vector alter carrying both.
    PlaceAll({{skVoltageSource, "V2", {1, 0}, {{4, "0"}, {5, "1"}, {6, "1"}, {7, "0"}, {8, "0"}, {9, "2"}}},
              {skDiode, "D1", {1, 0}, {{1, "dmod"}}}});
    BuildComponentList();
    const std::vector<SweepRowInput> rows = {
        Row(1, "VECTOR SIN VOLTAGE-V2", "VA", SweepLinNb, "1", "2", "2"),
        Row(2, "MODEL DIOD-dmod", "is", SweepLinNb, "1f", "2f", "2"),
        Row(3, ".Temperature", "temperature", SweepLinNb, "25", "100", "2"),
        Row(4, "VECTOR SIN VOLTAGE-V2", "Freq", SweepLinNb, "1MEG", "2MEG", "2"),
        Row(5, "D1", "area", SweepLinNb, "1", "2", "2"),
    };
    ASSERT_EQ(FillSweepRecords(rows), "");
    EXPECT_EQ(ParamSweep().VectorSweepCount, 1);
    EXPECT_EQ(ParamSweep().VectorSweeps[1].SweptCount, 2);
    std::vector<std::string> lines, suffixes;
    WriteParametricScript(
        5, ".tran 1n 1u", "V(1)", false, SweepCommandForm::Ngspice, [&](const std::string& l) { lines.push_back(l); },
        [&](const std::string&, const std::string& s, const std::string&, bool) {
            suffixes.push_back(s);
            lines.push_back("<run>");
        });
    // Five parameters of two values each give 2 to the fifth, 32 runs, the suffix joining each
    // entry's token with its value index.
    ASSERT_EQ(suffixes.size(), 32u);
    EXPECT_EQ(suffixes.front(), "VA_1_dmod_1_.Temperature_1_Freq_1_D1_1");
    EXPECT_EQ(suffixes.back(), "VA_2_dmod_2_.Temperature_2_Freq_2_D1_2");
    const std::vector<std::string> firstBlock(lines.begin() + 12, lines.begin() + 17);
    EXPECT_EQ(firstBlock, (std::vector<std::string>{"altermod @dmod[is] = 1E-15", "set TEMP=25",
                                                     "alter @D1[area] = 1", "alter @V2[sin] = [ 0 1 1000000 0 0 ]",
                                                     "<run>"}));
}

// With no values for parameter 2 no combination exists, so no run is written and only the 6 header
// lines remain: a blank echo, two lines per parameter and a blank echo.
TEST_F(ParametricTest, ParameterWithoutValuesWritesOnlyTheHeader) {
    ASSERT_EQ(FillSweepRecords(TwoParameterRows()), "");
    ParamSweep().SweepParams[2].NbVal = 0;
    std::vector<std::string> lines;
    int runs = 0;
    WriteParametricScript(
        2, ".ac dec 10 1 1k", "", false, SweepCommandForm::Ngspice, [&](const std::string& l) { lines.push_back(l); },
        [&](const std::string&, const std::string&, const std::string&, bool) { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(lines.size(), 6u);
}

}  // namespace
