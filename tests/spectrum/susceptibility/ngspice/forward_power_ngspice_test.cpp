// The forward power of the threshold extraction against what ngspice computes
// on a matched line: the RFI source, as the netlist writer writes it, drives a
// coupler into a 50 ohm line ended in 50 ohms. The power the line takes, from
// its voltage and current, is the forward power; the reflected power is nil.
// In a transient run ngspice takes the imaginary part of a real vector (VI(),
// imag()) as the value itself, so the printed forward signal is twice the
// instantaneous forward power, which the extraction halves.
#include "spectrum/susceptibility/threshold_extraction.h"

#include "common/ngspice_run.h"
#include "common/test_folder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ForwardPowerNgspice, ExtractedPowerIsThePowerTheMatchedLineTakes) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    TestFolder dir("rfi_fwd");
    const std::string couplerCurrent = "i(Vcoupler1_2)";
    const auto wave = [&](char sign) {
        return std::string("1/200*((VR(1)") + sign + "50*(real(" + couplerCurrent + ")))^2+(VI(1)" + sign +
               "50*(imag(" + couplerCurrent + ")))^2)";
    };
    // A 100 MHz sine whose EMF rises from 0 to 2 V in 1 us; the load's voltage is
    // watched, then the coupler's forward and reflected power, then the line's
    // voltage and current.
    dir.Write("fwd.cir", "* matched line\n"
                         "VRFI_sin1 7 0 DC 0 SIN(0.0 1.0 100.00MEG 0.0 0.0)\n"
                         "RRFI_sin1 7 0 50\n"
                         "VRFI_ramp1 8 0 DC 0 PULSE(0.00 2.00 0.0N 1.0000U 0.0 0.0)\n"
                         "RRFI_ramp1 8 0 50\n"
                         "BC1 9 0 V=0+V(7)*V(8)\n"
                         "RRFI1 9 1 50.0\n"
                         "Vcoupler1_2 1 10 DC 0\n"
                         "Tcoupler1_2 10 0 2 0  Z0=50 TD=1NS\n"
                         "Rload 2 0 50\n"
                         ".tran 0.01n 0.5u\n"
                         ".control\nrun\nset nobreak\nset width=512\n"
                         "print V(2) " + wave('+') + " " + wave('-') + " V(1) " + couplerCurrent + " > fwd.txt\n"
                         ".endc\n.END\n");
    const std::string log = RunNgspiceBatch(dir.Path(), "fwd.cir");
    const std::string result = JoinPath(dir.Path(), "fwd.txt");
    const auto rows = NgspiceTableRows(result);
    ASSERT_GT(rows.size(), 10000u) << log;

    for (const auto& r : rows) {
        const double v = r[4], i = r[5];
        ASSERT_NEAR(r[2], 2 * std::pow(v + 50 * i, 2) / 200, 1e-4 * r[2] + 1e-12) << r[0];
    }

    SusceptibilityState& st = Susceptibility();
    st.FailCriterion = fcUpperLimit;
    st.UpperVoltLimit = 0.3;
    const FailureScan scan = ScanForFailure(result);
    ASSERT_TRUE(scan.Failed);
    // The load's amplitude is half the EMF's, t / 1 us volts.
    EXPECT_NEAR(scan.Time, 0.3e-6, 0.02e-6);
    const double period = 1e-8;
    const PowerAtFailure p = PowerAroundFailure(result, scan.Time, period);

    // The mean of v * i over the same period, from the line's own voltage and current.
    double energy = 0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const double t0 = rows[k - 1][0], t1 = rows[k][0];
        if (t0 < scan.Time - period / 2 || t1 > scan.Time + period / 2) continue;
        energy += (rows[k - 1][4] * rows[k - 1][5] + rows[k][4] * rows[k][5]) / 2 * (t1 - t0);
    }
    const double linePower = energy / period;
    // About (tFail / 1 us)^2 / 100 W: 0.9 mW at 0.3 us.
    EXPECT_NEAR(linePower, std::pow(scan.Time / 1e-6, 2) / 100, 0.05e-3);
    EXPECT_NEAR(p.Forward / linePower, 1.0, 0.02);
    EXPECT_LT(p.Reflected, 0.01 * p.Forward);
}

}  // namespace
