// The insertion loss of every LC filter form against an AC run of ngspice on
// the same circuit, drawn in the schematic tables and written by the program's
// netlist writer: a 1 V AC source behind Zs, the filter, the load Zl with a
// voltage probe. The insertion loss is the load voltage without the filter,
// Zl / (Zs + Zl), over the load voltage ngspice wrote.
#include "spice/netlist_fixture.h"

#include "passives/lc/lc_resonator.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/scalar_math.h"
#include "util/text_words.h"

#include <cmath>

namespace {

using LCFilterNgspice = NetlistTest;

TEST_F(LCFilterNgspice, InsertionLossOfEveryFilterMatchesNgspice) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    const double Zs = 25, Zl = 150, L = 3.3e-6, C = 680e-12;
    const auto ind = [](const char* name, int a, int b) { return SymbolSpec{skInductor, name, {a, b}, {{1, "3.3u"}}}; };
    const auto cap = [](const char* name, int a) { return SymbolSpec{skCapacitor, name, {a, 0}, {{1, "680p"}}}; };
    // Node 1 is the source, node 2 the filter's input behind Zs; `load` is the
    // filter's output.
    struct Case {
        TypeFiltreLC type;
        std::vector<SymbolSpec> filter;
        int load;
    };
    const std::vector<Case> cases = {
        {TypeFiltreLC::Ordre1_L, {ind("L1", 2, 3)}, 3},
        {TypeFiltreLC::Ordre1_C, {cap("C1", 2)}, 2},
        {TypeFiltreLC::Ordre2_LC, {ind("L1", 2, 3), cap("C1", 3)}, 3},
        {TypeFiltreLC::Ordre2_CL, {cap("C1", 2), ind("L1", 2, 3)}, 3},
        {TypeFiltreLC::Ordre3_LCL, {ind("L1", 2, 3), cap("C1", 3), ind("L2", 3, 4)}, 4},
        {TypeFiltreLC::Ordre3_CLC, {cap("C1", 2), ind("L1", 2, 3), cap("C2", 3)}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        InitSchematicUnit();
        ResetSpiceGlobals();
        SimSettings().SimulatorName = "Ngspice";
        PlaceAll({{skVoltageSource, "V1", {1, 0}, {{1, "0"}, {2, "1"}, {3, "0"}, {9, "0"}}},
                  {skResistor, "RS", {1, 2}, {{1, "25"}}}});
        PlaceAll(c.filter);
        PlaceAll({{skResistor, "RL", {c.load, 0}, {{1, "150"}}},
                  {skVoltageProbe, "VP", {c.load}, {{1, "1"}, {2, "1"}}}});
        Sch().NodeCount = 4;
        PutText(0, 0, ".ac dec 10 10k 100meg");
        std::string log;
        const NetlistResult r = WriteAndRunNgspice(&log);
        ASSERT_TRUE(r.Written) << r.Refusal;
        EXPECT_EQ(AsciiLowerCase(log).find("error"), std::string::npos) << log << "\n" << r.Text;

        // The model on the same 41 frequencies, ten per decade.
        LCObject lc;
        lc.SetFiltreType(c.type);
        ASSERT_TRUE(lc.SetInducResoFiltre(L, 1));
        ASSERT_TRUE(lc.SetCapaResoFiltre(C, 1));
        ASSERT_TRUE(lc.SetZsourceFiltre(Zs));
        ASSERT_TRUE(lc.SetZloadFiltre(Zl));
        ASSERT_TRUE(lc.SetNbFreq(41));
        ASSERT_TRUE(lc.SetFminFmax(1e4, 1e8));
        ASSERT_TRUE(lc.FillAllTable());

        // Rows of the listing: index, frequency, dB of the load voltage.
        const double unloaded = 20 * std::log10(Zl / (Zs + Zl));
        int rows = 0;
        double largest = 0;
        for (const std::string& l : SplitTextLines(ReadBytes(JoinPath(Dir(), "run.txt")))) {
            if (WordCount(l) != 3 || !IsAllDigits(NthWord(l, 1))) continue;
            const auto i = static_cast<std::size_t>(std::stoi(NthWord(l, 1)));
            ASSERT_LT(i, lc.Freq.size()) << l;
            ++rows;
            EXPECT_NEAR(ParseEngValue(NthWord(l, 2)), lc.Freq[i], lc.Freq[i] * 1e-6) << l;
            const double model = TwentyLog10(ComplexAbs(lc.ILf[i]));
            EXPECT_NEAR(unloaded - ParseEngValue(NthWord(l, 3)), model, 0.1) << l;
            largest = std::max(largest, model);
        }
        EXPECT_EQ(rows, 41);
        EXPECT_GT(largest, 15.0);  // the comparison reaches well into the stop band
    }
}

}  // namespace
