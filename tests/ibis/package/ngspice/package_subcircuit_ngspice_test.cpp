// The package sub-circuit run by ngspice: a hand-written four-sided component
// driven through one pin against the closed form of that pin's R-L-C branch, the
// grid export of a grid-named vendor file, and a component whose signal names
// read alike.
#include "common/ngspice_run.h"
#include "common/test_folder.h"
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/package/package_exports.h"
#include "mainwindow/schematic_to_symbol.h"
#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <regex>
#include <sstream>

namespace {

const std::string kDate = "14/12/2026 10:30:00";

std::string Fixture(const std::string& name) { return std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/" + name; }

// Imports the file and builds its sub-circuit into `name`.cir in the folder;
// returns the sub-circuit's lines.
std::vector<std::string> Export(const std::string& ibs, const TestFolder& folder, const std::string& name) {
    IbisDocument doc;
    ResetIbisData(doc);
    EXPECT_TRUE(ImportIbisCommand(ibs, doc));
    std::string error;
    EXPECT_TRUE(BuildPackageSubcircuit({}, kDate, error)) << error;
    WriteSubcircuitLines(JoinPath(folder.Path(), name + ".cir"));
    const SymbolToolState& t = SymbolTools();
    return {t.SubcircuitLines.begin(), t.SubcircuitLines.begin() + t.SubcircuitLineCount};
}

// The value ngspice printed as "name = value" in its log; NaN when absent.
double Printed(const std::string& log, const std::string& name) {
    std::smatch m;
    const std::regex re("\\n" + std::regex_replace(name, std::regex(R"([()])"), R"(\$&)") + R"( = (\S+))");
    return std::regex_search(log, m, re) ? std::stod(m[1].str()) : std::nan("");
}

// A deck around the sub-circuit: a 1 V source with 50 ohm into node `in`, a
// 50 ohm load on `out`, every other terminal grounded.
std::string Deck(const std::string& name, const std::vector<std::string>& terminals) {
    std::string x = "x1";
    for (const std::string& t : terminals) x += " " + t;
    return "package deck\n.include " + name + ".cir\n" + x + " " + name +
           "\nvs src 0 dc 1 ac 1\nrs src in 50\nrl out 0 50\n.control\nop\nprint v(out)\n"
           "ac lin 1 1e9 1e9\nprint vm(out) vp(out)\n.endc\n.end\n";
}

TEST(PackageSubcircuitNgspice, OnePinAgreesWithItsBranchInDcAndAtOneGigahertz) {
    TestFolder folder("package_ngspice");
    const std::string ibs = folder.Write(
        "quad8.ibs",
        "[IBIS Ver] 3.2\n[Component] Q8\n[Package Model] qfp\n"
        "|pack_width = 4m\n|pack_height = 4m\n|pack_pitch = 1m\n|pack_cavity = 2m\n"
        "|ic_width = 0.6m\n|ic_height = 0.6m\n|pack_rpul = 200\n|pack_lpul = 8e-7\n|pack_cpul = 2e-10\n"
        "[Pin] signal model\n1 A io\n2 B io\n3 C io\n4 D io\n5 E io\n6 F io\n7 G io\n8 H io\n"
        "[Model] io\nModel_type I/O\n[End]\n");
    const std::vector<std::string> lines = Export(ibs, folder, "quad8");
    // Pin 3 (signal C) carries the signal: in node 3, out node 1003; common node 9.
    double R = 0, L = 0, C = 0;
    for (const std::string& l : lines) {
        std::istringstream in(l);
        std::vector<std::string> w;
        for (std::string word; in >> word;) w.push_back(word);
        if (w.size() < 4) continue;
        if (w[0] == "rC3") R = std::stod(w[3]);
        if (w[0] == "lC3") L = std::stod(w[3].substr(0, w[3].size() - 1)) * 1e-9;
        if (w[0] == "cC3") C = std::stod(w[3].substr(0, w[3].size() - 1)) * 1e-12;
    }
    ASSERT_GT(R, 0);
    ASSERT_GT(L, 0);
    ASSERT_GT(C, 0);
    std::vector<std::string> t;
    for (int n = 1; n <= 8; ++n) t.push_back(n == 3 ? "in" : "0");
    for (int n = 1; n <= 8; ++n) t.push_back(n == 3 ? "out" : "0");
    t.push_back("0");
    folder.Write("deck.cir", Deck("quad8", t));
    const std::string log = RunNgspiceBatch(folder.Path(), "deck.cir");
    EXPECT_NEAR(Printed(log, "v(out)"), 50 / (100 + R), 1e-6) << log;

    // At 1 GHz: R in series, C from the middle node to ground, L on to the load.
    const std::complex<double> j(0, 1);
    const double w = 2 * M_PI * 1e9;
    const std::complex<double> zLoad = j * w * L + 50.0, zC = 1.0 / (j * w * C);
    const std::complex<double> zMid = zC * zLoad / (zC + zLoad);
    const std::complex<double> vOut = zMid / (50.0 + R + zMid) * 50.0 / zLoad;
    const double mag = Printed(log, "vm(out)"), phase = Printed(log, "vp(out)");
    EXPECT_NEAR(mag / std::abs(vOut), 1, 1e-3) << log;
    EXPECT_NEAR(phase, std::arg(vOut), 2e-3) << log;
}

TEST(PackageSubcircuitNgspice, GridExportOfAVendorFileRuns) {
    TestFolder folder("package_ngspice");
    Export(Fixture("ibis_v5_1.ibs"), folder, "ibis_v5_1");
    // Four balls: ports 2,4 5,7 8,10 11,13 and the common node. The first ball
    // carries the signal, the others are grounded.
    folder.Write("deck.cir", Deck("ibis_v5_1", {"in", "out", "0", "0", "0", "0", "0", "0", "0"}));
    const std::string log = RunNgspiceBatch(folder.Path(), "deck.cir");
    EXPECT_EQ(log.find("singular"), std::string::npos) << log;
    EXPECT_GT(Printed(log, "v(out)"), 0.49) << log;
}

TEST(PackageSubcircuitNgspice, SignalNamesThatReadAlikeStillRun) {
    TestFolder folder("package_ngspice");
    std::string pins;
    for (int n = 1; n <= 12; ++n)
        pins += std::to_string(n) + " " + (n == 2 ? "s1" : n == 12 ? "S" : n == 5 ? "D/Q" : "P" + std::to_string(n)) +
                " io\n";
    const std::string ibs = folder.Write("alike.ibs", "[IBIS Ver] 3.2\n[Component] A12\n[Package Model] dil\n"
                                                      "[Pin] signal model\n" + pins +
                                                          "[Model] io\nModel_type I/O\n[End]\n");
    Export(ibs, folder, "alike");
    std::vector<std::string> t;
    for (int n = 1; n <= 12; ++n) t.push_back(n == 2 ? "in" : "0");
    for (int n = 1; n <= 12; ++n) t.push_back(n == 2 ? "out" : "0");
    t.push_back("0");
    folder.Write("deck.cir", Deck("alike", t));
    const std::string log = RunNgspiceBatch(folder.Path(), "deck.cir");
    EXPECT_EQ(log.find("rror"), std::string::npos) << log;
    EXPECT_GT(Printed(log, "v(out)"), 0.4) << log;
}

}  // namespace
