// The AC window's curves on a listing that ngspice writes during the test: an RC
// low-pass whose output is printed in dB.
#include "common/ngspice_run.h"
#include "common/test_folder.h"

#include "simresults/ac_file.h"
#include "viewers/ac_curves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(AcNgspice, RcLowPassIsThreeDecibelsDownAtItsCornerFrequency) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    TestFolder folder("rudevi_ac_ngspice_", false);
    // R C = 1 / (2 pi 1 kHz): the corner lies on the grid of 50 points per decade.
    folder.Write("rc.cir",
                 "rc low-pass\nV1 1 0 AC 1\nR1 1 2 1k\nC1 2 0 159.1549430918953n\n.ac dec 50 1 100k\n"
                 ".control\nrun\nset nobreak\nset width=512\nprint v(1) db(v(2)) > rc.txt\n.endc\n.end\n");
    const std::string log = RunNgspiceBatch(folder.Path(), "rc.cir");
    const AcResult r = ReadACTxtSimuFile(folder.Path() + "/rc.txt");
    ASSERT_TRUE(r.Ok) << r.Message << "\n" << log;
    ASSERT_EQ(r.NbSignal(), 2);
    EXPECT_EQ(r.Signals[0].Name, "v(1)");
    EXPECT_EQ(r.Signals[1].Name, "v(2)");
    EXPECT_EQ(r.NbPoint(), 251);
    const std::vector<double> db = AcCurveValues(r.Signals[1].Values, {AcRepresentation::Magnitude, 1});
    const std::vector<double> phase = AcCurveValues(r.Signals[1].Values, {AcRepresentation::Phase, 0});
    int corner = -1;
    for (int i = 0; i < r.NbPoint(); ++i)
        if (std::abs(r.Freq[i] - 1000.0) < 1e-3) corner = i;
    ASSERT_GE(corner, 0);
    EXPECT_NEAR(db[corner], -3.01, 0.05);
    EXPECT_NEAR(db.front(), 0.0, 0.01);
    EXPECT_NEAR(db.back(), -40.0, 0.1);
    // A dB column carries no phase: the magnitude alone comes back.
    EXPECT_DOUBLE_EQ(phase[corner], 0.0);
    // The transfer function out/in of the complex input gives the same curve.
    AcTransferChoice choice{0, 1, false, "1", true};
    EXPECT_NEAR(AcCurveValues(AcTransferFunction(r, choice), {AcRepresentation::Magnitude, 1})[corner], -3.01, 0.05);
}

}  // namespace
