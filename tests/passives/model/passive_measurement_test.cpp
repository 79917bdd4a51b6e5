// A measured Touchstone file turned into the impedance of the device under test
// by its set-up: one-port, series and shunt two-ports (S12 or S21, S or Z
// data, the file's own reference), and the refusals by name and kind.
#include "common/test_folder.h"

#include "passives/model/passive_measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using C = std::complex<double>;

C Z(const Passive& p, int i) { return {p.Zmes[i].Re, p.Zmes[i].Im}; }

TEST(PassiveMeasurement, ImpedanceByTheSetUp) {
    TestFolder folder("rudevi_pmeas_");
    const C s11(0.2, -0.3), s21(0.6, 0.1), s12(0.5, -0.2);
    // Two frequencies, RI data; the second point doubles every value.
    const std::string twoPort = "# MHz S RI R 75\n"
                                "1 0.2 -0.3 0.6 0.1 0.5 -0.2 0.2 -0.3\n"
                                "2 0.4 -0.6 1.2 0.2 1.0 -0.4 0.4 -0.6\n";
    const std::string s1 = folder.Write("refl.s1p", "! a reflection\n# Hz S RI R 50\n1e6 0.2 -0.3\n");
    const std::string s2 = folder.Write("dut.s2p", twoPort);
    struct Case {
        const char* name;
        std::string file;
        PassiveMeasSetup setup;
        int term;
        C want;
    };
    const Case cases[] = {
        {"one port", s1, PassiveMeasSetup::OnePort, 1, 50.0 * (1.0 + s11) / (1.0 - s11)},
        {"series S12", s2, PassiveMeasSetup::Series, 1, 2 * 75.0 * (1.0 - s12) / s12},
        {"series S21", s2, PassiveMeasSetup::Series, 2, 2 * 75.0 * (1.0 - s21) / s21},
        {"shunt S21", s2, PassiveMeasSetup::Shunt, 2, 37.5 * s21 / (1.0 - s21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owned = CreatePassive(false);
        Passive& p = *owned;
        PassiveMeasFile file;
        ASSERT_EQ(ReadPassiveMeasurement(p, {c.file, c.setup, c.term, {1, 2, 3, 4}}, file), PassiveMeasResult::Read);
        EXPECT_TRUE(p.Meas_loaded);
        EXPECT_NEAR(std::abs(Z(p, 1) - c.want), 0, 1e-9 * std::abs(c.want));
        EXPECT_NEAR(p.Zmes_abs[1], std::abs(c.want), 1e-9 * std::abs(c.want));
        EXPECT_GT(p.Puls[1], 0);
    }
    auto owned = CreatePassive(false);
    Passive& p = *owned;
    PassiveMeasFile file;
    ReadPassiveMeasurement(p, {s2, PassiveMeasSetup::Shunt, 1, {1, 2, 3, 4}}, file);
    EXPECT_EQ(file.HeaderLine, "# MHz S RI R 75");
    EXPECT_EQ(file.NbFreq, 2);
    EXPECT_EQ(file.NbPort, 2);
    EXPECT_EQ(p.NbFreq, 2);
    EXPECT_DOUBLE_EQ(p.Freq[2], 2e6);
    ReadPassiveMeasurement(p, {s1, PassiveMeasSetup::OnePort, 1, {1, 2, 3, 4}}, file);
    EXPECT_EQ(file.CommentLines, (std::vector<std::string>{"! a reflection"}));
}

// A two-port stored as Z parameters is turned into S on its reference before
// the series formula: a series impedance Zs gives Zs back.
TEST(PassiveMeasurement, ZDataGoThroughS) {
    TestFolder folder("rudevi_pmeas_");
    // The Z matrix of a series 30 + 40j ohm element is singular; a 1 kohm shunt
    // at each side makes it a proper two-port whose series element is still Zs.
    const C zs(30, 40), r(1000, 0);
    // Z of a pi network: Z11 = Z22 = r (r + zs) / (2 r + zs), Z21 = r^2 / (2 r + zs).
    const C z11 = r * (r + zs) / (2.0 * r + zs), z21 = r * r / (2.0 * r + zs);
    // Touchstone Z data are normalised to R.
    const C n11 = z11 / 50.0, n21 = z21 / 50.0;
    char line[256];
    std::snprintf(line, sizeof line, "1 %.12g %.12g %.12g %.12g %.12g %.12g %.12g %.12g\n", n11.real(), n11.imag(),
                  n21.real(), n21.imag(), n21.real(), n21.imag(), n11.real(), n11.imag());
    const std::string path = folder.Write("z.s2p", std::string("# MHz Z RI R 50\n") + line);
    auto owned = CreatePassive(false);
    Passive& p = *owned;
    PassiveMeasFile file;
    ASSERT_EQ(ReadPassiveMeasurement(p, {path, PassiveMeasSetup::Series, 2, {1, 2, 3, 4}}, file),
              PassiveMeasResult::Read);
    // The series formula sees the shunts too; what it gives is that of S21 of the pi.
    const C s21 = 2.0 * z21 * 50.0 / ((z11 + 50.0) * (z11 + 50.0) - z21 * z21);
    const C want = 100.0 * (1.0 - s21) / s21;
    EXPECT_NEAR(std::abs(Z(p, 1) - want), 0, 1e-6 * std::abs(want));
}

TEST(PassiveMeasurement, RefusedNamesAndDuplicatePorts) {
    TestFolder folder("rudevi_pmeas_");
    const std::string s3 = folder.Write("a.s3p", "# Hz S RI R 50\n");
    const std::string txt = folder.Write("z.txt", "1 2 3\n");
    auto owned = CreatePassive(false);
    Passive& p = *owned;
    PassiveMeasFile file;
    EXPECT_EQ(ReadPassiveMeasurement(p, {folder.Path() + "/none.s1p"}, file), PassiveMeasResult::Missing);
    EXPECT_EQ(ReadPassiveMeasurement(p, {s3}, file), PassiveMeasResult::NotTouchstone);
    EXPECT_EQ(ReadPassiveMeasurement(p, {txt}, file), PassiveMeasResult::TextTable);
    EXPECT_EQ(PassiveMeasKind("s1p"), "");
    EXPECT_EQ(PassiveMeasKind("a.s1p"), "S1P");
    EXPECT_FALSE(p.Meas_loaded);

    std::string data = "# Hz S RI R 50\n1e6";
    for (int k = 0; k < 16; ++k) data += " 0.1 0";
    const std::string four = folder.Write("choke.s4p", data + "\n");
    p.Meas_loaded = true;
    EXPECT_EQ(ReadPassiveMeasurement(p, {four, PassiveMeasSetup::FourPort, 1, {1, 2, 1, 4}}, file),
              PassiveMeasResult::DuplicatePorts);
    EXPECT_FALSE(p.Meas_loaded);
    EXPECT_EQ(p.Port1A, "1");
    EXPECT_EQ(p.Port2A, "1");
}

}  // namespace
