/*
 * Tests each stage that prepares a radiated-immunity run: checks on the geometry and on the
 * disturbance, the wave rotation, the mapping of loads onto the line, and frequency plans from
 * linear, logarithmic and list inputs. Each test edits the fixture state S() and the fields f_,
 * calls one stage or the whole Launch_RI_Computation, and then checks the message boxes (Boxes(),
 * each text ending in its severity), the status messages (status_) and the state. GenerateGeometry
 * is called before UpdateDisturbance and UpdateLineLoads, because those tests read the line built
 * in S().RILine.
 */
#include "radiated/immunity/ri_farfield.h"
#include "../ri_fixture.h"

#include "../../common/test_folder.h"

#include <cmath>

namespace {

class SetupTest : public RIFixture {};

// Each rejected field stops the computation after its messages; the coupling
// loop never starts.
TEST_F(SetupTest, RejectedGeometryOrMinimumFrequencyStopsTheRunWithItsMessages) {
    const std::string bad = "Erroneous geometric or electrical parameter !";
    const struct {
        const char* what;
        // A pointer to a string member lets one table aim its bad text at a different field in
        // each case.
        std::string RIFields::*field;
        const char* text;
        std::vector<std::string> boxes;
    } cases[] = {
        {"width 0 is clamped", &RIFields::Wmicro, "0", {bad + " [Error]"}},
        {"no digit", &RIFields::LMicro, "abc", {bad + " [Error]"}},
        {"conductivity below 1 MS/m", &RIFields::Cond, "0.5", {bad + " [Error]"}},
        {"permittivity above 1000", &RIFields::Epsr, "2000", {bad + " [Error]"}},
    };
    for (const auto& c : cases) {
        port_.Clear();
        status_.clear();
        // The fields are reset before every case, so each case carries exactly one bad value.
        f_ = DefaultRIFields();
        f_.*c.field = c.text;
        EXPECT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Failed) << c.what;
        EXPECT_EQ(Boxes(), c.boxes) << c.what;
        EXPECT_EQ(status_, std::vector<std::string>{bad}) << c.what;
    }
    // A minimum frequency of 0 or below gives two boxes, first its own message and then the
    // general parameter error, while status_ holds only the general one.
    for (const char* fmin : {"0", "-1"}) {
        port_.Clear();
        status_.clear();
        f_ = DefaultRIFields();
        f_.Plan.Fmin = fmin;
        EXPECT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Failed);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"Min. frequency must be > 0 ! [Error]", bad + " [Error]"}));
        EXPECT_EQ(status_, std::vector<std::string>{bad});
    }
    // Accepted: 58.14 MS/m reaches the line in S/m.
    f_ = DefaultRIFields();
    ASSERT_TRUE(GenerateGeometry(S(), f_, out_));
    EXPECT_DOUBLE_EQ(S().RILine->GetParamIn("Cond"), 5.814e7);
    // The width, entered as 1 mm, reaches the line in metres.
    EXPECT_DOUBLE_EQ(S().RILine->GetParamIn("W"), 1e-3);
}

TEST_F(SetupTest, DisturbanceChecksAcceptTheirBoundsAndRejectBeyond) {
    const std::string far = "Erroneous far-field parameter !", near = "Erroneous near-field parameter !";
    const struct {
        int kind;
        LineName line;
        std::string RIFields::*field;
        std::string RIFields::Dipole::*dipole;
        const char* text;
        const char* message;  // empty: accepted
    } cases[] = {
        {0, Microstrip, &RIFields::AmplFF, nullptr, "0", "Electric field amplitude must be greater than zero !"},
        {0, Microstrip, &RIFields::ZFF, nullptr, "-1", "Wave impedance must be greater than zero !"},
        {0, Microstrip, &RIFields::Incl, nullptr, "90", ""},
        {0, Microstrip, &RIFields::Incl, nullptr, "0", ""},
        {0, Microstrip, &RIFields::Incl, nullptr, "90.1", "The inclination must range between 0° and 90° !"},
        {0, Microstrip, &RIFields::Incl, nullptr, "-1", "The inclination must range between 0° and 90° !"},
        {1, Microstrip, nullptr, &RIFields::Dipole::Theta, "180", ""},
        {1, Microstrip, nullptr, &RIFields::Dipole::Theta, "181",
         "The vertical orientation of the magnetic dipole must range between 0° and 180° !"},
        {1, Microstrip, nullptr, &RIFields::Dipole::Z, "1.5", "The magnetic dipole must be placed above the line !"},
        {1, Microstrip, nullptr, &RIFields::Dipole::Z, "1.51", ""},
        {1, Bifilar, nullptr, &RIFields::Dipole::Z, "0.01", ""},
        {1, Microstrip, nullptr, &RIFields::Dipole::Moment, "0",
         "Magnetic moment amplitude must be greater than zero !"},
        {2, WireAboveGnd, nullptr, &RIFields::Dipole::Z, "1", "The electric dipole must be placed above the line !"},
        {4, Microstrip, nullptr, &RIFields::Dipole::Moment, "-2",
         "Electric or Magnetic moment amplitude must be greater than zero !"},
        {3, Microstrip, &RIFields::AmplFF, nullptr, "0", ""},  // the sweep reads its own tab
    };
    for (const auto& c : cases) {
        port_.Clear();
        status_.clear();
        f_ = DefaultRIFields();
        S().RILineType = c.line;
        S().RIDisturbance = c.kind;
        // Kind 1 edits the magnetic dipole, kind 2 the electric one, and every other kind (3 and 4
        // here) the parametric entries.
        RIFields::Dipole& d = c.kind == 1 ? f_.Mag : c.kind == 2 ? f_.Elec : f_.Param;
        // In each case exactly one of the two member pointers is set.
        if (c.field) f_.*c.field = c.text;
        else d.*c.dipole = c.text;
        // The cases show inclusive bounds: inclination 0 and 90 pass, and 180 passes for theta.
        // The dipole height must be strictly above the line, so for the microstrip Z = 1.5 is
        // refused and 1.51 accepted, while the bifilar line takes 0.01.
        ASSERT_TRUE(GenerateGeometry(S(), f_, out_));
        const bool ok = UpdateDisturbance(S(), f_, out_);
        const std::string what = std::to_string(c.kind) + " " + c.text;
        EXPECT_EQ(ok, std::string(c.message).empty()) << what;
        if (!ok) {
            EXPECT_EQ(Boxes(), std::vector<std::string>{std::string(c.message) + " [Error]"}) << what;
            // The status message is the far-field one only for kind 0; every other kind reports
            // the near-field one.
            EXPECT_EQ(status_, std::vector<std::string>{c.kind == 0 ? far : near}) << what;
        }
    }
}

// Three canonical incidences: the field vectors in the line frame and the
// direction of travel E x H.
TEST_F(SetupTest, WaveRotationsOfCanonicalIncidences) {
    // E is taken along z and H along -y in the wave's own frame. Each row gives the vectors
    // expected once RIRotWave has brought them into the line frame.
    const struct {
        double az, incl;
        Point3DType E, H, travel;
    } cases[] = {
        {0, 90, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}},    // along the line
        {0, 0, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},    // straight down
        {90, 90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // across the line
    };
    for (const auto& c : cases) {
        S().RIAzimuth = c.az;
        S().RIInclination = c.incl;
        // The elevation is set together with the inclination, as its complement to 90°.
        S().RIElevation = 90 - c.incl;
        S().RIPolarisation = 0;
        UpdateWaveRotation(S());
        const complexe z{0, 0};
        // Only the real parts are compared; the inputs are purely real unit vectors.
        const Point3DcomplexType e = Matrix3DcomplexMulPoint3Dcomplex(S().RIRotWave, {z, z, {1, 0}});
        const Point3DcomplexType h = Matrix3DcomplexMulPoint3Dcomplex(S().RIRotWave, {z, {-1, 0}, z});
        const double E[3] = {e.x.Re, e.y.Re, e.z.Re}, H[3] = {h.x.Re, h.y.Re, h.z.Re};
        const double eExp[3] = {c.E.x, c.E.y, c.E.z}, hExp[3] = {c.H.x, c.H.y, c.H.z};
        // t is E × H by components. For the first case, E = (0,0,1) and H = (0,-1,0) give (0·0 −
        // 1·(−1), 1·0 − 0·0, 0·(−1) − 0·0) = (1,0,0), travel along the line.
        const double t[3] = {E[1] * H[2] - E[2] * H[1], E[2] * H[0] - E[0] * H[2], E[0] * H[1] - E[1] * H[0]};
        const double tExp[3] = {c.travel.x, c.travel.y, c.travel.z};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(E[k], eExp[k], 1e-12) << c.az << " " << c.incl << " E" << k;
            EXPECT_NEAR(H[k], hExp[k], 1e-12) << c.az << " " << c.incl << " H" << k;
            EXPECT_NEAR(t[k], tExp[k], 1e-12) << c.az << " " << c.incl << " travel" << k;
        }
    }
}

TEST_F(SetupTest, LoadKindsAndValuesReachEachEnd) {
    const struct {
        int index;
        ElectricLoadType kind;
    } cases[] = {{0, res}, {3, RC_ser}, {10, RLC_par}, {12, RL_ser_RC_par}};
    for (const auto& c : cases) {
        f_ = DefaultRIFields();
        f_.LoadIndex[0] = c.index;
        // End 2 gets index 12 − index. The expected type 13 − index implies that each list index
        // maps to its enum value plus one; for example, index 3 on end 1 gives index 9 on end 2
        // and type 10.
        f_.LoadIndex[1] = 12 - c.index;
        // The unit comments are borne out below: 22 nH becomes 22e-9 H and 3.3 pF becomes 3.3e-12
        // F.
        f_.LoadValues[1][1] = "22";  // Ls of end 2 in nH
        f_.LoadValues[0][5] = "3.3";  // Cp of end 1 in pF
        ASSERT_TRUE(GenerateGeometry(S(), f_, out_));
        UpdateLineLoads(S(), f_);
        const rlcgLine& l = *S().RILine;
        EXPECT_EQ(l.Load1.LoadType, c.kind);
        EXPECT_EQ(l.Load2.LoadType, static_cast<ElectricLoadType>(13 - c.index));
        EXPECT_DOUBLE_EQ(l.Load2.Induc_s, 22e-9);
        EXPECT_DOUBLE_EQ(l.Load1.Capa_p, 3.3e-12);
        // Values that were not edited keep their defaults and reach the line as they are.
        EXPECT_DOUBLE_EQ(l.Load1.Res_s, 50);
        EXPECT_DOUBLE_EQ(l.Load1.Res_p, 1000);
    }
    // The pair: (2, 1) takes the network of (1, 2).
    S().RILineType = BifilarGnd;
    // Only entries (1, 2) and (2, 2) of the second end's table are set; (2, 1) is left as it is.
    S().RILoadMTL2.LoadType[1][2] = RC_par;
    S().RILoadMTL2.Rp[1][2] = 470;
    S().RILoadMTL2.LoadType[2][2] = capa;
    ASSERT_TRUE(GenerateGeometry(S(), f_, out_));
    UpdateLineLoads(S(), f_);
    const LineLoadMatrix& m = S().RILine->Load2MTL;
    EXPECT_EQ(m(2, 1).LoadType, RC_par);
    EXPECT_DOUBLE_EQ(m(2, 1).Res_p, 470);
    EXPECT_EQ(m(2, 2).LoadType, capa);
    // The first end's table is untouched, so its off-diagonal load stays resistive.
    EXPECT_EQ(S().RILine->Load1MTL(2, 1).LoadType, res);
}

TEST_F(SetupTest, LinearAndLogarithmicPlansWithTheirCaps) {
    const struct {
        const char* mode;
        const char* n;
        int count;
        double first, second, last;
        bool warned;
    } cases[] = {
        {"Lin", "30", 30, 1e6, 1e6 + 999e6 / 29, 1e9, false},
        {"Log", "4", 4, 1e6, 1e7, 1e9, false},
        {"Lin", "0", 1, 1e6, 0, 1e6, false},
        {"Log", "1", 1, 1e6, 0, 1e6, false},
        {"Lin", "-5", 1, 1e6, 0, 1e6, false},
        {"Lin", "600", 500, 1e6, 1e6 + 999e6 / 499, 1e9, true},
        {"Log", "600", 500, 1e6, 1e6 * std::pow(1000.0, 1.0 / 499), 1e9, true},
    };
    const std::string cap = "The number of frequency is limited to 500 points.";
    for (const auto& c : cases) {
        port_.Clear();
        status_.clear();
        Plan(c.mode, "1", "1000", c.n);
        ASSERT_TRUE(SetCalculFreq(S(), f_.Plan, out_));
        const std::string what = std::string(c.mode) + " " + c.n;
        EXPECT_EQ(S().RINbFreq, c.count) << what;
        EXPECT_NEAR(S().RIFreq[1], c.first, 1e-6 * c.first) << what;
        if (c.count > 1) {
            // The second point is checked more tightly (1e-9) than the ends, so any error in the
            // step shows.
            EXPECT_NEAR(S().RIFreq[2], c.second, 1e-9 * c.second) << what;
        }
        EXPECT_NEAR(S().RIFreq[c.count], c.last, 1e-6 * c.last) << what;
        const bool lin = std::string(c.mode) == "Lin";
        // The cap warns through a box only for Lin. For Log it appears only in status_, which
        // otherwise holds one empty message.
        EXPECT_EQ(port_.boxes.size(), c.warned && lin ? 1u : 0u) << what;
        if (c.warned && lin) {
            EXPECT_EQ(Boxes().front(), cap + " [Warning]");
        }
        if (!lin) {
            EXPECT_EQ(status_, std::vector<std::string>{c.warned ? cap : ""}) << what;
        }
    }
    Plan("Lin", "1", "1000", "ten");
    // A count that is not a number throws ConversionError instead of making SetCalculFreq return
    // false.
    EXPECT_THROW(SetCalculFreq(S(), f_.Plan, out_), ConversionError);
}

TEST_F(SetupTest, ListFilesNameTheirDisturbanceAndCarryTheirValues) {
    TestFolder dir("ri_list");
    std::string many = "|Disturbance FarField\n";
    // 700 rows, all with amplitude 7, exceed the 500-point cap.
    for (int i = 1; i <= 700; ++i) many += std::to_string(i) + "M 7\n";
    const struct {
        const char* name;
        std::string text;
        int kind, count;
        double f1, v1, fLast;
        const char* status;
    } cases[] = {
        {"far.txt", "|Disturbance FarField\n1e6 10\n2.5M 20\n", 0, 2, 1e6, 10, 2.5e6, ""},
        {"mag.txt", "|Disturbance NearFieldMag\n|second line\n1M 1u\n3M 2u\n5M 3u\n", 1, 3, 1e6, 1e-6, 5e6, ""},
        {"elec.txt", "|Disturbance NearFieldElec\r\n10k 5m\r\n", 2, 1, 1e4, 5e-3, 1e4, ""},
        {"param.txt", "|Disturbance FarFieldParam\n1M 4\n2M 4\n", 3, 2, 1e6, 4, 2e6, ""},
        {"plain.txt", "1M 3\n2M 3\n", 0, 2, 1e6, 3, 2e6, ""},
        {"colon.txt", "|Disturbance: NearFieldMag\n1M 3\n", 0, 1, 1e6, 3, 1e6, ""},
        {"short.txt", "|Disturbance F\n1M 3\n", 0, 1, 1e6, 3, 1e6, ""},
        {"many.txt", many, 0, 500, 1e6, 7, 500e6, "The number of frequency is limited to 500 points."},
    };
    for (const auto& c : cases) {
        status_.clear();
        // Kind 5 is set first so each case shows the file rewriting RIDisturbance.
        S().RIDisturbance = 5;
        S().RIFreqMode = "List";
        f_.Plan.ListFile = dir.Write(c.name, c.text);
        ASSERT_TRUE(SetCalculFreq(S(), f_.Plan, out_)) << c.name;
        EXPECT_EQ(S().RIDisturbance, c.kind) << c.name;
        EXPECT_EQ(S().RINbFreq, c.count) << c.name;
        EXPECT_DOUBLE_EQ(S().RIFreq[1], c.f1) << c.name;
        EXPECT_DOUBLE_EQ(S().RIFreq[c.count], c.fLast) << c.name;
        // The second column goes to RIEAmpl only for kind 0; every other kind, the parametric one
        // included, stores it in RIMoment.
        EXPECT_DOUBLE_EQ((c.kind == 0 ? S().RIEAmpl : S().RIMoment)[1], c.v1) << c.name;
        EXPECT_EQ(status_, std::vector<std::string>{c.status}) << c.name;
        EXPECT_EQ(S().RIFreqMode, "List");
    }
}

// A list file that gives no plan stops the computation: it never runs on the
// previous frequencies or on a single frequency of 0 Hz.
TEST_F(SetupTest, MissingOrEmptyListFileStopsTheRun) {
    TestFolder dir("ri_list");
    Plan("Lin", "1", "1000", "7");
    // A completed seven-point linear run leaves a plan that every failing list case below must
    // keep intact.
    ASSERT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Done);
    const struct {
        const char* what;
        std::string path;
        std::vector<std::string> boxes;
        std::string status;
    } cases[] = {
        {"no name", "", {"Problem with the frequency list file ! [Error]"}, "The selected file  does not exist !"},
        {"missing", dir.Path() + "/gone.txt", {"Problem with the frequency list file ! [Error]"},
         "The selected file gone.txt does not exist !"},
        {"header only", dir.Write("empty.txt", "|Disturbance FarField\n"), {}, "The frequency list file contains no data !"},
        {"empty", dir.Write("none.txt", ""), {}, "The frequency list file contains no data !"},
    };
    for (const auto& c : cases) {
        port_.Clear();
        status_.clear();
        S().RIFreqMode = "List";
        f_.Plan.ListFile = c.path;
        EXPECT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Failed) << c.what;
        EXPECT_EQ(Boxes(), c.boxes) << c.what;
        ASSERT_FALSE(status_.empty()) << c.what;
        EXPECT_EQ(status_.back(), c.status) << c.what;
        EXPECT_EQ(S().RINbFreq, 7) << c.what;
        EXPECT_DOUBLE_EQ(S().RIFreq[1], 1e6) << c.what;
    }
}

// In list mode the amplitudes come from the file and the amplitude field is not read.
TEST_F(SetupTest, ListPlanAmplitudesStandAndTheFieldIsNotRead) {
    TestFolder dir("ri_list");
    S().RIFreqMode = "List";
    f_.Plan.ListFile = dir.Write("far.txt", "1M 10\n2M 20\n");
    // An amplitude of 0 would be refused for a plane wave in a plotted plan; here the run still
    // completes.
    f_.AmplFF = "0";
    ASSERT_EQ(Launch_RI_Computation(S(), f_, out_), RIRunResult::Done);
    // The H amplitude is derived from the listed E as E / 377.
    EXPECT_DOUBLE_EQ(S().RIHAmpl[2], 20 / 377.0);
    EXPECT_NEAR(S().RIVLoad1Mag[2][1] / S().RIVLoad1Mag[1][1], 4, 0.1);  // amplitude x 2, frequency x 2
}

}  // namespace
