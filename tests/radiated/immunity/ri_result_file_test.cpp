// The radiated-immunity result file, written and read back for one and two
// wires, linear and list plans, plane-wave and dipole disturbances.
#include "radiated/immunity/ri_result_file.h"
#include "../ri_fixture.h"
#include "util/fichier.h"
#include "common/test_folder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Each test writes into one file under a test folder and TearDown deletes it, so no later test
// starts with a file already there; AsksBeforeOverwriting shows that writing to an existing path
// brings up a prompt.
class RIResultFile : public RIFixture {
protected:
    TestFolder folder_{"ri_result_file", false};
    std::string path_ = JoinPath(folder_.Path(), "ri_result_file_test.txt");
    void TearDown() override {
        std::remove(path_.c_str());
        RIFixture::TearDown();
    }
    // The header lines (without "|") and the rows of numbers.
    void ReadBack(std::vector<std::string>& header, std::vector<std::vector<double>>& rows) {
        std::ifstream in(path_);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("|", 0) == 0) {
                header.push_back(line.substr(1));
                continue;
            }
            std::istringstream words(line);
            std::vector<double> row;
            for (double v; words >> v;) row.push_back(v);
            if (!row.empty()) rows.push_back(row);
        }
    }
};

// Each case writes three frequencies and reads them back. The columns are the frequency, then one
// disturbance column in List mode only, then every wire at load 1, then every wire at load 2.
TEST_F(RIResultFile, ColumnsFollowTheWiresThePlanAndTheDisturbance) {
    ASSERT_TRUE(GenerateGeometry(S(), f_, out_));
    // kind is stored in RIDisturbance. The row check takes kind 0 as the plane wave, whose list
    // column is the E amplitude; any other kind's list column is the moment.
    struct Case {
        LineName line;
        int wires;
        const char* mode;
        int kind;
        const char* title;
    };
    const Case cases[] = {
        {Microstrip, 1, "Lin", 0, "Frequency(Hz) Mag_V_Load1(V) Mag_V_Load2(V)"},
        {BifilarGnd, 2, "Log", 0,
         "Frequency(Hz) Mag_V_Load1_Wire1(V) Mag_V_Load1_Wire2(V) Mag_V_Load2_Wire1(V) Mag_V_Load2_Wire2(V)"},
        {Microstrip, 1, "List", 0, "Frequency(Hz) Free_Space_E_Field(V/m) Mag_V_Load1(V) Mag_V_Load2(V)"},
        {BifilarGnd, 2, "List", 0,
         "Frequency(Hz) Free_Space_E_Field(V/m) Mag_V_Load1_Wire1(V) Mag_V_Load1_Wire2(V) Mag_V_Load2_Wire1(V) "
         "Mag_V_Load2_Wire2(V)"},
        // A list plan for a dipole holds the moment per frequency, not the
        // plane wave's amplitudes left from an earlier run.
        {WireAboveGnd, 1, "List", 2, "Frequency(Hz) Electric_Moment(A.m) Mag_V_Load1(V) Mag_V_Load2(V)"},
        {Bifilar, 1, "List", 1, "Frequency(Hz) Magnetic_Moment(A.m2) Mag_V_Load1(V) Mag_V_Load2(V)"},
        {Microstrip, 1, "Lin", 1, "Frequency(Hz) Mag_V_Load1(V) Mag_V_Load2(V)"},
    };
    for (const Case& c : cases) {
        RIState& s = S();
        s.RILineType = c.line;
        s.RINbWire = c.wires;
        s.RIFreqMode = c.mode;
        s.RIDisturbance = c.kind;
        // The state arrays are indexed from 1, so the three frequencies sit at indices 1 to 3.
        s.RINbFreq = 3;
        for (int i = 1; i <= 3; ++i) {
            s.RIFreq[i] = 1e6 * i;
            s.RIEAmpl[i] = 100 + i;
            s.RIHAmpl[i] = (100 + i) / 377.0;
            s.RIMoment[i] = 1e-6 * i;
            for (int w = 1; w <= 2; ++w) {
                // Every value is distinct, for example i = 2 and w = 1 gives 0.0021 at load 1 and
                // 0.0041 at load 2. Wire 2 is filled even for one-wire cases, and the expected
                // rows still hold only c.wires columns per load.
                s.RIVLoad1Mag[i][w] = 0.001 * i + 0.0001 * w;
                s.RIVLoad2Mag[i][w] = 0.002 * i + 0.0001 * w;
            }
        }
        std::string error;
        ASSERT_TRUE(WriteRIResultFile(s, {f_, "Far-field (plane wave)", "Exact (HF)"}, path_, error)) << error;
        std::vector<std::string> header;
        std::vector<std::vector<double>> rows;
        ReadBack(header, rows);
        // The expectations keep a leading "|" after ReadBack has stripped one, so they expect
        // header lines written with two bars.
        ASSERT_FALSE(header.empty());
        EXPECT_EQ(header.front(), "|Simulation of radiated coupling to an interconnect.");
        EXPECT_EQ(header.back(), std::string("|") + c.title);
        ASSERT_EQ(rows.size(), 3u);
        const bool list = std::string(c.mode) == "List";
        for (int i = 1; i <= 3; ++i) {
            std::vector<double> want{1e6 * i};
            // With kind 2 and i = 2, for example, the list column must read 2e-6, the moment, and
            // not the 102 V/m left in RIEAmpl.
            if (list) want.push_back(c.kind == 0 ? 100 + i : 1e-6 * i);
            for (int w = 1; w <= c.wires; ++w) want.push_back(0.001 * i + 0.0001 * w);
            for (int w = 1; w <= c.wires; ++w) want.push_back(0.002 * i + 0.0001 * w);
            ASSERT_EQ(rows[i - 1].size(), want.size()) << c.title;
            // The tolerance is 1e-5 of the expected value, and every expected value is positive,
            // so it is never zero.
            for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(rows[i - 1][k], want[k], 1e-5 * want[k]);
        }
        // Removing the file makes the next case write a new file instead of meeting the overwrite
        // prompt.
        std::remove(path_.c_str());
    }
}

TEST_F(RIResultFile, HeaderDescribesTheSetUp) {
    ASSERT_TRUE(GenerateGeometry(S(), f_, out_));
    S().RIDisturbance = 0;
    S().RIFreqMode = "Lin";
    // The H amplitude is set apart from E (0.25 instead of 100/377), so the header line below
    // shows that it prints RIHAmpl[1] as stored.
    S().RIEAmpl[1] = 100;
    S().RIHAmpl[1] = 0.25;
    // RIResultHeader returns the lines without bars. The model text "Low freq. " reaches its line
    // with its trailing space kept.
    const std::vector<std::string> h = RIResultHeader(S(), {f_, "Far-field (plane wave)", "Low freq. "});
    const std::vector<std::string> want = {"Simulation of radiated coupling to an interconnect.",
                                           "Type of interconnect: Microstripline",
                                           "W = 1.000 mm",
                                           "H = 1.500 mm",
                                           "T = 0.035 mm",
                                           "L = 100.000 mm",
                                           "epsr = " + f_.Epsr,
                                           "Loss Tan = " + f_.Tan,
                                           "Metal conductivity = " + f_.Cond,
                                           "Disturbance type: Far-field (plane wave)",
                                           "Free space E field amplitude = 100 V/m",
                                           "Free space H field amplitude = 0.25 A/m",
                                           "Azimuth = " + f_.Azimuth + " °",
                                           "Inclination = " + f_.Incl + " °",
                                           "Polarization = " + f_.Polar + " °",
                                           "Field-to-line coupling model = Low freq. ",
                                           "Frequency(Hz) Mag_V_Load1(V) Mag_V_Load2(V)"};
    EXPECT_EQ(h, want);
    // The pair over ground has no geometry lines, a dipole no amplitude or angles.
    S().RILineType = BifilarGnd;
    S().RIDisturbance = 2;
    const std::vector<std::string> p = RIResultHeader(S(), {f_, "Near-field (electric)", "Exact (HF)"});
    // With epsr at index 2, the W, H, T and L lines are absent. Index 6 holding the model line
    // leaves indices 3 to 5 for loss tangent, conductivity and disturbance type, with no amplitude
    // or angle lines.
    EXPECT_EQ(p[2], "epsr = " + f_.Epsr);
    EXPECT_EQ(p[6], "Field-to-line coupling model = Exact (HF)");
}

TEST_F(RIResultFile, AsksBeforeOverwriting) {
    ASSERT_TRUE(GenerateGeometry(S(), f_, out_));
    S().RINbFreq = 1;
    std::string error;
    ASSERT_TRUE(WriteRIResultFile(S(), {f_, "a", "b"}, path_, error));
    // The next message box answers cancel, so the second write to the path that now exists returns
    // false.
    port_.Answer(IDCANCEL);
    EXPECT_FALSE(WriteRIResultFile(S(), {f_, "a", "b"}, path_, error));
    ASSERT_FALSE(port_.boxes.empty());
    EXPECT_EQ(port_.boxes.back().text, "This file already exist. Will you overwrite it?");
}

}  // namespace
