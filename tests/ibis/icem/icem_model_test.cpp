// The ICEM model expert: its computation against hand computation for two
// technology files, the W:D texts, and "Generate Model" with each measurement
// set-up: what is placed, with which names and values, joined how (read by
// extraction).
#include "../placed_circuit.h"

#include "ibis/reader/ibis_tables.h"
#include "ibis/icem/icem_model.h"
#include "schematic/technology.h"
#include "util/eng_number.h"

#include <cmath>
#include <limits>
#include <set>

namespace {

class IcemModel : public PlacedCircuitTest {
protected:
    void SetUp() override {
        PlacedCircuitTest::SetUp();
        ResetTechnology();
        ResetIcem();
        Ibis().PackageEpsr = 4;
        Ibis().DieAltitude[1] = 0.001;
    }
    void TearDown() override {
        ResetTechnology();
        PlacedCircuitTest::TearDown();
    }
    // The fields as the first showing leaves them.
    static IcemFields Refreshed() {
        IcemFields f;
        RefreshIcemFields(f);
        return f;
    }
};

TEST_F(IcemModel, TwoTechnologiesAgainstHandComputation) {
    struct Case {
        const char* tec;
        // Inputs typed over the defaults (empty: keep), package, performance.
        const char *gates, *pairs, *activity, *surface;
        int package, performance;
        // Expected texts, computed by hand from the formulas.
        const char *lvddvss, *imax, *risefall, *decap, *cb, *cdg, *rdecap;
        double activityFraction, dieWidth;
        const char* labels[4];
    };
    const Case cases[] = {
        // The start-up values: 20 K gates, 10 pairs, 10 %, 100 mm2, uBGA, standard.
        // L = 2 nH / 10; I = 0.1 * 1 * 20000 * 1 mA * 0.1; tr = 0.1 ns / 0.1;
        // C = 7 fF * 20000 * 1e-3 + 5 * 10 * 5 pF + 100 mm2 * 20 pF/mm2 = 140 + 250 + 2000;
        // Cdg = 100e-6 m2 * 4 * 8.8542e-12 / 1 mm = 3.54168 pF; R = 1 / ln 10.
        {"NA=\"generic 0.25um CMOS\"\nVDD=1.5\nTD=1e-10\nTC=0.001\nCD=7e-15\nCS=2e-5\nGA=0.1\nIOC=5e-12\n"
         "ISP=0.1\nLD=15e-9\nLQ=10e-9\nLP=5e-9\nLB=3e-9\nLU=2e-9\nLC=1e-9\n",
         "", "", "", "", 4, 1, "0.200", "0.200", "1.000", "2390.0", "239.0", "3.542", "0.43", 0.1, 0.01,
         {"Techno : generic 0.25um CMOS", "Typ current : 1.00 mA", "Typ delay : 0.100 ns", "Gate capa : 7.00 fF"}},
        // One supply pair, a gate activity typed as 0 (raised to 1e-6 %), BGA, high
        // performance: L = 4 nH / 1; I = 0.2 * 2 * 50000 * 2 mA * 1e-8 = 4e-7 A;
        // tr = 0.2 ns / 0.2; C = 10 fF * 50000 * 1e-3 + 5 * 1 * 3 pF + 25 mm2 * 10
        // pF/mm2 = 500 + 15 + 250; Cdg = 25e-6 * 4 * 8.8542e-12 / 1e-3 = 0.88542 pF;
        // one pair gives R = 1.
        {"NA=\"fast 65nm\"\nVDD=1.2\nTD=2e-10\nTC=0.002\nCD=10e-15\nCS=1e-5\nIOC=3e-12\nISP=0.2\nLB=4e-9\n",
         "50", "1", "0", "25", 3, 0, "4.000", "0.000", "1.000", "765.0", "76.5", "0.885", "1.00", 1e-8, 0.005,
         {"Techno : fast 65nm", "Typ current : 2.00 mA", "Typ delay : 0.200 ns", "Gate capa : 10.00 fF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tec);
        ResetTechnology();
        ResetIcem();
        LoadTechnologyFile(WriteFile("t.tec", c.tec));
        IcemFields f;
        const IcemTechnologyLabels labels = RefreshIcemFields(f);
        EXPECT_EQ(labels.Techno, c.labels[0]);
        EXPECT_EQ(labels.Idd, c.labels[1]);
        EXPECT_EQ(labels.Delay, c.labels[2]);
        EXPECT_EQ(labels.Capa, c.labels[3]);
        EXPECT_EQ(f.Vdd, FixedDot(TechVdd(), 4, 2));
        for (auto [field, typed] : {std::pair{&f.Gates, c.gates}, {&f.SupplyPairs, c.pairs},
                                    {&f.GateActivity, c.activity}, {&f.Surface, c.surface}})
            if (*typed) *field = typed;
        f.Package = c.package;
        SetIcemPerformance(c.performance);
        UpdateIcemModel(f);
        EXPECT_EQ(f.LvddVss, c.lvddvss);
        EXPECT_EQ(f.Imax, c.imax);
        EXPECT_EQ(f.RiseFall, c.risefall);
        EXPECT_EQ(f.Decap, c.decap);
        EXPECT_EQ(f.Cb, c.cb);
        EXPECT_EQ(f.Cdg, c.cdg);
        EXPECT_EQ(f.Rdecap, c.rdecap);
        // The technology's gate activity and the die width are kept for later users.
        EXPECT_DOUBLE_EQ(Tech().TechGateActivity, c.activityFraction);
        EXPECT_DOUBLE_EQ(Ibis().DieWidth[1], c.dieWidth);
    }
    // The second case's peak current, below the text's resolution, in the state.
    EXPECT_NEAR(Icem().CurrentPeak, 4e-7, 1e-18);
}

TEST_F(IcemModel, FixedPointTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(IcemFixed(2.5, 3, 2), "2.50");
    EXPECT_EQ(IcemFixed(0.0375, 4, 2), "0.04");
    EXPECT_EQ(IcemFixed(20, 3, 2), "20.00");
    EXPECT_EQ(IcemFixed(0.2, 4, 3), "0.200");
    EXPECT_EQ(IcemFixed(5, 6, 1), "   5.0");
    EXPECT_EQ(IcemFixed(inf, 4, 3), "+Inf");
    EXPECT_EQ(IcemFixed(inf, 6, 3), "  +Inf");
    EXPECT_EQ(IcemFixed(-inf, 4, 3), "-Inf");
    // A die on the package base: the die-to-ground capacitance is infinite.
    Ibis().DieAltitude[1] = 0;
    IcemFields f = Refreshed();
    UpdateIcemModel(f);
    EXPECT_EQ(f.Cdg, "+Inf");
}

TEST_F(IcemModel, EachSetupPlacesTheModelJoinedAsAnIcemNetwork) {
    struct Case {
        IcemSetup setup;
        int symbols, wires, texts;
    };
    const Case cases[] = {{isNone, 14, 11, 0}, {isOneOhm, 19, 13, 0}, {isTemCell, 22, 15, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        InitSchematicUnit();
        ResetIcem();
        IcemFields f = Refreshed();
        f.Setup = c.setup;
        PlaceIcemModel(f);
        EXPECT_EQ(Sch().SymbolCount, c.symbols);
        EXPECT_EQ(Sch().WireCount, c.wires);
        EXPECT_EQ(Sch().TextCount, c.texts);
        EXPECT_FALSE(Sch().CircuitExtracted);
        EXPECT_TRUE(Sch().SchematicModified);
        // Right of the empty drawing's box; the insertion point stays there.
        const IntPoint o{Sch().DefaultViewWindow.x2 + 60, 0};
        EXPECT_EQ(Sch().SymbolInsertPoint, o);
        ASSERT_NE(Named("lpack_vdd"), nullptr);
        EXPECT_EQ(Named("lpack_vdd")->Pins[1].X, o.x);
        EXPECT_EQ(Named("lpack_vdd")->Pins[1].Y, -20);
        // The worked example's values.
        const std::pair<const char*, const char*> values[] = {
            {"lpack_vdd", "0.200n"}, {"lpack_vss", "0.200n"}, {"cdec", "2390.0p"}, {"rdec", "0.43"},
            {"rdie_vdd", "0.55"},    {"rdie_vss", "0.55"},    {"ldie_vdd", "0.04n"}, {"ldie_vss", "0.04n"},
            {"cb", "239.0p"},        {"cdg", "3.542p"},       {"gndcdg", ""},        {"vdd", "1.50"},
            {"gnd1", ""}};
        for (const auto& [name, value] : values) EXPECT_EQ(Value(name), value) << name;
        const std::pair<int, const char*> pulse[] = {{1, "0.200"}, {3, "0.020"}, {4, "0.0"}, {5, "1.000"},
                                                     {6, "1.000"}, {7, "0.100"}, {8, "5.00"},  {9, "1"}};
        for (const auto& [n, value] : pulse) EXPECT_EQ(Value("ib", n), value) << n;
        EXPECT_EQ(Value("vdd", 9), "0");

        Extract();
        const int a = Node("lpack_vdd", 2), avss = Node("lpack_vss", 2);
        const int die = Node("ldie_vdd", 2), dievss = Node("ldie_vss", 2);
        EXPECT_EQ(Node("vdd", 1), Node("lpack_vdd", 1));
        EXPECT_EQ(Node("vdd", 2), 0);
        EXPECT_EQ(Node("cdec", 1), a);
        EXPECT_EQ(Node("rdie_vdd", 1), a);
        EXPECT_EQ(Node("cdec", 2), Node("rdec", 1));
        EXPECT_EQ(Node("rdec", 2), avss);
        EXPECT_EQ(Node("rdie_vss", 1), avss);
        EXPECT_EQ(Node("cdg", 1), avss);
        EXPECT_EQ(Node("cdg", 2), 0);
        EXPECT_EQ(Node("rdie_vdd", 2), Node("ldie_vdd", 1));
        EXPECT_EQ(Node("rdie_vss", 2), Node("ldie_vss", 1));
        EXPECT_EQ(Node("cb", 1), die);
        EXPECT_EQ(Node("cb", 2), dievss);
        EXPECT_EQ(Node("ib", 1), die);
        EXPECT_EQ(Node("ib", 2), dievss);
        EXPECT_EQ(std::set<int>({Node("vdd", 1), a, avss, die, dievss, Node("cdec", 2), Node("rdie_vdd", 2),
                                 Node("rdie_vss", 2), 0})
                      .size(),
                  9u);
        if (c.setup != isOneOhm) {
            EXPECT_EQ(Node("lpack_vss", 1), 0);
        }
        if (c.setup == isOneOhm) {
            const int tap = Node("lpack_vss", 1), probe = Node("V1ohm", 1);
            EXPECT_NE(tap, 0);
            EXPECT_EQ(std::set<int>({Node("r1ohm", 1), Node("r1ohm", 2)}), std::set<int>({0, tap}));
            EXPECT_EQ(std::set<int>({Node("R49", 1), Node("R49", 2)}), std::set<int>({tap, probe}));
            EXPECT_EQ(std::set<int>({Node("VAnalyzer", 1), Node("VAnalyzer", 2)}), std::set<int>({probe, 0}));
            EXPECT_NE(probe, tap);
            EXPECT_EQ(Value("r1ohm"), "1.0");
            EXPECT_EQ(Value("R49"), "49.0");
            EXPECT_EQ(Value("VAnalyzer"), "50.0");
            EXPECT_EQ(Value("V1ohm"), "0");
        }
        if (c.setup == isTemCell) {
            const int septum = Node("cx", 1), far = Node("ltem2", 2), near = Node("ltem1", 1);
            EXPECT_EQ(Value("cx"), "100.0fF");
            EXPECT_EQ(Value("ltem1"), "10n");
            EXPECT_EQ(Value("rtem1"), "50.0");
            EXPECT_EQ(Node("cx", 2), a);
            EXPECT_EQ(Node("ltem1", 2), septum);
            EXPECT_EQ(Node("ltem2", 1), septum);
            EXPECT_EQ(Node("Vtem", 1), far);
            EXPECT_EQ(std::set<int>({Node("rtem1", 1), Node("rtem1", 2)}), std::set<int>({far, 0}));
            EXPECT_EQ(std::set<int>({Node("rtem2", 1), Node("rtem2", 2)}), std::set<int>({near, 0}));
            EXPECT_EQ(std::set<int>({a, septum, far, near, 0}).size(), 5u);
            EXPECT_EQ(Sch().Texts[1].Text, "K1 lpack_vdd ltem1 0.01");
            EXPECT_EQ(Sch().Texts[2].Text, "K2 lpack_vss ltem1 0.01");
        }
    }
}

TEST_F(IcemModel, AMissingLibrarySymbolLeavesOnlyItsElementOut) {
    std::filesystem::remove(std::filesystem::path(Dir()) / "IEEE" / "isource.sym");
    IcemFields f = Refreshed();
    PlaceIcemModel(f);
    EXPECT_EQ(Sch().SymbolCount, 13);
    EXPECT_EQ(Named("ib"), nullptr);
    // Neither its name nor its pulse went to another symbol.
    for (int i = 1; i <= Sch().SymbolCount; ++i) EXPECT_NE(Sch().Symbols[i].Props[9], "1") << i;
    EXPECT_EQ(Value("vdd", 9), "0");
    EXPECT_EQ(Value("gndcdg"), "");
}

}  // namespace
