// ngspice runs the parametric sweep script: a resistor, a diode model parameter
// and the temperature swept, each combination printed into its own result file.
// The element lines are written here; the control block is the sweep script
// with a point run that repeats the analysis and prints into the file of the
// combination, as the netlist's control block does.
#include "../netlist_fixture.h"
#include "common/ngspice_run.h"

#include "spice/parametric/parametric_script.h"
#include "spice/parametric/parametric_setup.h"
#include "spice/parametric/parametric_values.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <cmath>

namespace {

// (time, value) rows of a printed table with one signal; none unless the table
// holds exactly one.
std::vector<std::pair<double, double>> ReadTable(const std::string& path) {
    std::vector<std::pair<double, double>> rows;
    const SimResult table = ReadNgspiceTable(path);
    if (table.NbSignals() != 1) return rows;
    for (int i = 0; i < table.NbPt(); ++i) rows.emplace_back(table.Time[i], table.Signals[0].Values[i]);
    return rows;
}

// The value at time t, linearly between the printed rows.
double At(const std::vector<std::pair<double, double>>& rows, double t) {
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].first >= t) {
            const auto [t0, v0] = rows[i - 1];
            const auto [t1, v1] = rows[i];
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
        }
    return NAN;
}

class ParametricNgspice : public NetlistTest {
protected:
    void SetUp() override {
        NetlistTest::SetUp();
        ResetParametricState();
        if (!FileExists(Ngspice)) GTEST_SKIP() << "ngspice is not installed";
        Sch().CurrentFileName = JoinPath(Dir(), "sweep.sch");
    }
    void TearDown() override {
        ResetParametricState();
        NetlistTest::TearDown();
    }

    // Writes elements + the sweep script for ngspice, runs it, and returns the
    // result file of each combination in order.
    std::vector<std::string> Run(const std::vector<std::string>& elements, const std::vector<SweepRowInput>& rows,
                                 const std::string& analysis, const std::string& signal) {
        BuildComponentList();
        EXPECT_EQ(FillSweepRecords(rows), "");
        std::vector<std::string> lines = {"* parametric sweep"};
        lines.insert(lines.end(), elements.begin(), elements.end());
        lines.insert(lines.end(), {".control", "run", "set nobreak", "set width=512"});
        std::vector<std::string> files;
        WriteParametricScript(
            ParamSweep().ParamSweepCount, analysis, signal, false, SweepCommandForm::Ngspice,
            [&](const std::string& l) { lines.push_back(l); },
            [&](const std::string& a, const std::string& suffix, const std::string& printed, bool) {
                files.push_back(JoinPath(Dir(), "sweep_" + suffix + ".txt"));
                lines.insert(lines.end(), {a.substr(1), "print " + printed + " > " + files.back(), ""});
            });
        lines.insert(lines.end(), {".endc", ".END"});
        WriteTextLinesAtomic(JoinPath(Dir(), "sweep.cir"), lines);
        RunNgspiceBatch(Dir(), "sweep.cir");  // ngspice's status says nothing here: the files do
        return files;
    }
};

// R over 1k and 2k into 1 nF: each file rises as its own time constant says.
TEST_F(ParametricNgspice, ResistorSweepGivesTwoTimeConstants) {
    PlaceAll({{skResistor, "R1", {1, 2}, {}}});
    const std::vector<std::string> files =
        Run({"V1 1 0 PULSE(0 1 0 1p 1p 1 2)", "R1 1 2 1000", "C1 2 0 1n"},
            {SweepRow(1, "R1", "resistance", "1k", "2k", "2")}, ".tran 10n 6u", "V(2)");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(ExtractFileNamePart(files[0]), "sweep_R1_1.txt");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(files[i]);
        const auto rows = ReadTable(files[i]);
        ASSERT_GT(rows.size(), 100u) << ReadBytes(JoinPath(Dir(), "ngspice.log"));
        const double tau = 1e-6 * (i + 1);
        for (double t : {0.5e-6, 1e-6, 2e-6, 4e-6}) EXPECT_NEAR(At(rows, t), 1 - std::exp(-t / tau), 0.01) << t;
    }
}

// The diode's saturation current (a model parameter, altermod) and the
// temperature (set TEMP) each move the forward voltage the way physics says.
TEST_F(ParametricNgspice, ModelParameterAndTemperatureChangeTheResult) {
    PlaceAll({{skDiode, "D1", {2, 0}, {{1, "dmod"}}}});
    const std::vector<std::string> elements = {"V1 1 0 DC 1", "R1 1 2 1k", "D1 2 0 dmod", ".model dmod D(is=1e-14 n=1)"};
    struct Case {
        const char* name;
        SweepRowInput row;
        bool falls;  // the forward voltage falls from the first value to the second
    };
    BuildComponentList();
    const Case cases[] = {
        {"saturation current", SweepRow(1, "MODEL DIOD-dmod", "is", "1e-14", "1e-10", "2"), true},
        {"temperature", SweepRow(1, ".Temperature", "temperature", "0", "100", "2"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> files = Run(elements, {c.row}, ".tran 1u 10u", "V(2)");
        ASSERT_EQ(files.size(), 2u);
        const auto a = ReadTable(files[0]), b = ReadTable(files[1]);
        ASSERT_FALSE(a.empty() || b.empty()) << ReadBytes(JoinPath(Dir(), "ngspice.log"));
        const double va = a.back().second, vb = b.back().second;
        EXPECT_GT(va, 0.4);
        EXPECT_LT(va, 0.8);
        EXPECT_GT(va - vb, 0.1) << va << " " << vb;
        std::remove(files[0].c_str());
        std::remove(files[1].c_str());
    }
}

}  // namespace

namespace {

// The whole road: the netlist writer's control block carries the sweep of the
// records, ngspice runs every combination into the file the profile names.
TEST_F(ParametricNgspice, NetlistOfTheSchematicRunsEveryCombination) {
    PlaceRcStep();
    PutText(0, 0, ".tran 10n 6u");
    PutText(0, 10, ".plot V(2)");
    BuildComponentList();
    ASSERT_EQ(FillSweepRecords({SweepRow(1, "R1", "resistance", "1k", "2k", "2")}), "");
    Spice().ParamSweepRequested = true;
    ParamSweep().ParamSweepAnalysis = ".tran 10n 6u";
    RefreshSpiceOptions(0);
    Spice().Options.Plot = false;
    Spice().NetlistName = JoinPath(Dir(), "sweep.cir");
    const NetlistResult r = WriteSpiceNetlist(1);
    ASSERT_TRUE(r.Written) << r.Refusal;
    RunNgspiceBatch(Dir(), "sweep.cir");
    for (int i = 1; i <= 2; ++i) {
        const std::string file = JoinPath(Dir(), "sweep_R1_" + std::to_string(i) + ".txt");
        SCOPED_TRACE(file);
        const auto rows = ReadTable(file);
        ASSERT_GT(rows.size(), 100u) << r.Text << ReadBytes(JoinPath(Dir(), "ngspice.log"));
        EXPECT_NEAR(At(rows, 1e-6 * i), 1 - std::exp(-1.0), 0.01);
    }
}

}  // namespace
