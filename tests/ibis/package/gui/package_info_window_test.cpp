// The "Advanced SPICE and IBIS" window on a hand-written four-sided component:
// its refresh, the IBIS text and coupling of repeated runs, the sub-circuit
// written to the file its name field gives, the plot (pictured), and the ways
// the main window and the IBIS window open it.
#include "ibis/reader/D_Ibis.h"
#include "ibis/package/D_PackageInfo.h"
#include "ibis/D_Windows.h"
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/package/package_rlc.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "mainwindow/schematic_to_symbol.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "spice/run/spice_globals.h"
#include "common/refused_fields.h"
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

// 16 pins, 4 per side, on a 6 mm body with its bond wires 0.5 mm above the plane.
const char* const kQfp16 =
    "[IBIS Ver] 3.2\n[Component] Q16\n[Package Model] qfp\n"
    "|pack_width = 6m\n|pack_height = 6m\n|pack_pitch = 1m\n|pack_cavity = 3m\n"
    "|ic_width = 1.5m\n|ic_height = 1.5m\n|lead_altitude = 0.5m\n"
    "|pack_rpul = 20\n|pack_lpul = 5e-7\n|pack_cpul = 1e-10\n"
    "[Pin] signal model\n"
    "1 VSS GND\n2 D1 io\n3 D2 io\n4 VDD POWER\n5 D3 io\n6 D4 io\n7 D5 io\n8 NC1 NC\n"
    "9 VSS2 GND\n10 D6 io\n11 D7 io\n12 VDD2 POWER\n13 D8 io\n14 D9 io\n15 D10 io\n16 D11 io\n"
    "[Model] io\nModel_type I/O\n[End]\n";

int Count(const plat::Memo* memo, const std::string& line) {
    const auto lines = const_cast<plat::Memo*>(memo)->Lines().ToVector();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class PackageInfoWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        IbisDocument doc;
        ResetIbisData(doc);
        ASSERT_TRUE(ImportIbisCommand(folder.Write("q16.ibs", kQfp16), doc));
        w.UpdateOptions();
        w.Show();
    }
    TestFolder folder{"package_window"};
    TFormPackageInfo w;
};

TEST_F(PackageInfoWindowTest, RefreshShowsTheGeometryInMillimetres) {
    EXPECT_EQ(w.Caption(), "Advanced SPICE and IBIS");
    EXPECT_EQ(w.PageControl->ActivePage(), w.TabParams);
    EXPECT_EQ(w.EditName->Text(), "q16.CIR");
    EXPECT_EQ(w.EditPackWidth->Text(), "6.000");
    EXPECT_EQ(w.EditLeadAlt->Text(), "0.500");
    EXPECT_EQ(w.EditPackageType->Text(), "qfp");
    EXPECT_FALSE(w.CheckBallToBoundary->isEnabled());
    EXPECT_EQ(w.EditFilterK->Text(), "0.200");
    EXPECT_EQ(w.StringCoupling->Cells(8, 0), "Spice");
    EXPECT_TRUE(plat::WantedVisible(w.MemoDebug));
    EXPECT_FALSE(plat::WantedVisible(w.sbDoIt));

    // A field that is no number is refused by name when the tab is read back,
    // and no value changes.
    testkit::ReplaceText(w.EditPackWidth, "7");  // a good field is not stored either
    ExpectRefusedInABox(ui,
                        {{w.EditPackCavity, "x", "Package cavity (pack_cavity)"},
                         {w.EditIcWidth, "nan", "IC width (ic_width)"},
                         {w.EditPackBall, "", "Package ball radius (pack_ball)"}},
                        [&] { EXPECT_FALSE(w.UpdateParameters()); },
                        [&] {
                            EXPECT_DOUBLE_EQ(Ibis().PackageCavity, 0.003);
                            EXPECT_DOUBLE_EQ(Ibis().PackageWidth, 0.006);
                        });
}

// Without a package name (a schematic without ".ibis" line opened after the
// IBIS file forgets it) or without a file name in "Save to", the exports say why
// and write nothing.
TEST_F(PackageInfoWindowTest, ExportsWithoutAPackageOrFileNameAreRefused) {
    const std::string netlist = Spice().NetlistName;
    for (const char* stray : {".cir", ".TXT"}) std::remove(stray);
    const struct {
        const char* packageFile;
        const char* saveTo;  // nullptr: as the refresh sets it
        const char* reason;
    } cases[] = {{"", nullptr, "has no name"}, {"q16.ibs", "", "\"Save to\""}, {"q16.ibs", ".CIR", "\"Save to\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Ibis().FileName = c.packageFile;
        w.UpdateOptions();
        if (c.saveTo) testkit::ReplaceText(w.EditName, c.saveTo);
        const std::size_t before = ui.Messages().size();
        testkit::Click(w.sbGenerateSpice);
        ASSERT_EQ(ui.Messages().size(), before + 1);
        EXPECT_NE(ui.Messages().back().find(c.reason), std::string::npos) << ui.Messages().back();
        EXPECT_TRUE(w.MemoSpice->Lines().ToVector().empty());
        EXPECT_EQ(Spice().NetlistName, netlist);
        EXPECT_FALSE(FileExists(".cir"));
        if (*c.packageFile == 0) {
            testkit::Click(w.sbIbis);
            EXPECT_EQ(ui.Messages().size(), before + 2);
            EXPECT_TRUE(w.MemoIbis->Lines().ToVector().empty());
        } else {
            testkit::Click(w.sbDump);
            ASSERT_EQ(ui.Messages().size(), before + 2);
            EXPECT_NE(ui.Messages().back().find("\"Save to\""), std::string::npos);
            EXPECT_FALSE(FileExists(".TXT"));
        }
    }
}

TEST_F(PackageInfoWindowTest, RepeatedRunsAppendTheSameTextAndCoupling) {
    testkit::Click(w.sbIbis);
    const double mutual = Ibis().PinGrid(1, 2, 1).MutualL;
    EXPECT_GT(mutual, 0);
    testkit::SelectTab(w.PageControl, 4);  // "Mutual Coupling" recomputes too
    testkit::Click(w.sbIbis);
    EXPECT_DOUBLE_EQ(Ibis().PinGrid(1, 2, 1).MutualL, mutual);
    EXPECT_EQ(w.PageControl->ActivePage(), w.TabIbis);
    EXPECT_EQ(Count(w.MemoIbis, "--ComputePackageRLC--"), 3);
    EXPECT_EQ(Count(w.MemoIbis, "[Package]"), 2);
    EXPECT_EQ(Count(w.MemoIbis, "[Number Of Pins] 16"), 2);
    EXPECT_FALSE(ui.status.empty());
    EXPECT_EQ(ui.status.back().second, "Ibis generation completed.");
    EXPECT_FALSE(testkit::GrabToPng(&w, "package_info_ibis_text").empty());
}

// "Go" lists the bond-wire pairs that couple above the filter, as mutual C or
// L by the toggle, or says that none does.
TEST_F(PackageInfoWindowTest, GoListsTheCoupledPairsOrSaysThereAreNone) {
    testkit::SelectTab(w.PageControl, 4);
    testkit::ReplaceText(w.EditFilterK, "0");
    testkit::Click(w.sbGo);
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages()[0];
    ASSERT_FALSE(w.StringCoupling->Cells(1, 1).empty());
    EXPECT_EQ(w.StringCoupling->Cells(0, 1), "1");
    EXPECT_EQ(w.StringCoupling->Cells(3, 1), "C");
    EXPECT_NE(w.StringCoupling->Cells(4, 1).find(" pF"), std::string::npos);
    EXPECT_GT(ParseEngValue(w.StringCoupling->Cells(7, 1)), 0);
    testkit::Click(w.sbInductor);
    EXPECT_EQ(w.StringCoupling->Cells(3, 1), "L");
    EXPECT_NE(w.StringCoupling->Cells(4, 1).find(" nH"), std::string::npos);
    EXPECT_FALSE(testkit::GrabToPng(&w, "package_info_coupling").empty());

    testkit::ReplaceText(w.EditFilterK, "100");
    testkit::Click(w.sbGo);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], NoCouplingText());
    EXPECT_EQ(w.StringCoupling->Cells(1, 1), "");
}

TEST_F(PackageInfoWindowTest, SpiceSubCircuitGoesToTheMemoAndTheNamedFile) {
    testkit::ReplaceText(w.EditName, "out folder/my pack.CIR");
    testkit::Click(w.sbGenerateSpice);
    EXPECT_EQ(w.PageControl->ActivePage(), w.TabSpice);
    EXPECT_EQ(Spice().NetlistName, "my_pack.cir");
    const std::string file = TestFolder::Read("my_pack.cir");
    std::string memo;
    for (const std::string& l : w.MemoSpice->Lines().ToVector()) memo += l + "\n";
    EXPECT_EQ(file, memo);
    EXPECT_NE(file.find(".subckt q16 ("), std::string::npos);
    EXPECT_NE(file.find("\n.ends q16\n"), std::string::npos);
}

// Each of the window's saves that the file system refuses says why after the
// file's name: a "Save to" under a plain file for the keyword dump and the
// package symbol, a folder in the place of the sub-circuit's file. Root is
// refused these too, so the window runs as the tests do.
TEST_F(PackageInfoWindowTest, RefusedSavesSayWhy) {
    const std::string plain = folder.Write("plain.txt", "kept");
    std::filesystem::create_directories(JoinPath(folder.Path(), "pack.cir"));
    testkit::ReplaceText(w.EditName, JoinPath(plain, "pack.CIR"));
    const std::string underAFile = ": \"" + plain + "\" is a file, not a folder";
    const struct {
        std::function<void()> save;
        std::string said;
    } cases[] = {
        {[&] { testkit::Click(w.sbDump); }, "Write error in " + JoinPath(plain, "pack.TXT") + underAFile},
        {[&] { w.GenerateSymbol(); }, "Write error in " + JoinPath(plain, "pack.SYM") + underAFile},
        {[&] { testkit::Click(w.sbGenerateSpice); }, "Write error in pack.cir: it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        const std::size_t before = ui.Messages().size();
        c.save();
        ASSERT_EQ(ui.Messages().size(), before + 1);
        EXPECT_EQ(ui.Messages().back(), c.said);
    }
    EXPECT_EQ(TestFolder::Read(plain), "kept");
    EXPECT_TRUE(std::filesystem::is_directory(JoinPath(folder.Path(), "pack.cir")));
}

// A pitch or width of 0 typed in the geometry fields: the sub-circuit is
// refused with the reason (it held NAN values that stop ngspice).
TEST_F(PackageInfoWindowTest, ZeroPitchOrWidthRefusesTheSubCircuit) {
    const struct {
        plat::Edit* TFormPackageInfo::* field;
        const char* reason;
    } cases[] = {{&TFormPackageInfo::EditPackPitch, "the package pitch (pack_pitch) must be above 0"},
                 {&TFormPackageInfo::EditPackWidth, "the package width (pack_width) must be above 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        w.DumpParameters();
        testkit::ReplaceText(w.*c.field, "0");
        w.UpdateParameters();
        const std::size_t before = ui.Messages().size();
        testkit::Click(w.sbGenerateSpice);
        ASSERT_EQ(ui.Messages().size(), before + 1);
        EXPECT_NE(ui.Messages().back().find(c.reason), std::string::npos) << ui.Messages().back();
        for (const std::string& l : w.MemoSpice->Lines().ToVector()) EXPECT_EQ(l.find("NAN"), std::string::npos) << l;
        EXPECT_TRUE(w.MemoSpice->Lines().ToVector().empty());
        // Back to the file's sizes for the next case.
        testkit::ReplaceText(w.EditPackPitch, "1");
        testkit::ReplaceText(w.EditPackWidth, "6");
        w.UpdateParameters();
    }
}

TEST_F(PackageInfoWindowTest, PlotOfSelfInductanceIsPictured) {
    w.resize(w.width(), w.height());
    testkit::SelectTab(w.PageControl, 3);
    testkit::Click(w.sbFit);
    EXPECT_NEAR(w.Plot.MaxValue, 1e9 * [] {
        double m = 0;
        for (int n = 1; n <= 16; ++n) m = std::max(m, Ibis().PinGrid(1, n, 1).PinL);
        return m;
    }(), 1e-9);
    EXPECT_EQ(w.Plot.YLabel, "L(nH)");
    EXPECT_FALSE(testkit::GrabToPng(&w, "package_info_plot").empty());
    testkit::SelectComboItem(w.ComboRLC, 3);
    testkit::Click(w.sbFit);
    EXPECT_EQ(w.Plot.YLabel, "Mutual L(nH)");
    EXPECT_GT(w.Plot.MaxValue, 0);
    testkit::SelectTab(w.PageControl, 0);
    EXPECT_FALSE(testkit::GrabToPng(&w, "package_info_parameters").empty());
}

TEST(PackageInfoWindowEntries, MenuItemAndIbisButtonOpenTheWindowRefreshed) {
    testkit::ScriptedUi ui;
    RegisterIbisWindows();
    const plat::Command* c = plat::Commands().Find("mnuAdvancedIbis");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->window, "FormPackageInfo");
    TFormPackageInfo w;
    TFormIbis ibis;
    plat::Registry().Set("FormPackageInfo", &w);
    Ibis().FileName = "shown.ibs";
    std::string nameShown;
    bool shown = false;
    // Pressed "OK" once the window runs modally (checked every few milliseconds).
    std::function<void(int)> closeWhenModal = [&](int triesLeft) {
        QTimer::singleShot(5, &w, [&, triesLeft] {
            if (w.InModal()) {
                shown = true;
                nameShown = w.EditName->Text();
                testkit::Click(w.OKBtn);
            } else if (triesLeft > 0) {
                closeWhenModal(triesLeft - 1);
            }
        });
    };
    closeWhenModal(2000);
    testkit::Click(ibis.sbGenerateSpice);
    EXPECT_TRUE(shown);
    EXPECT_EQ(nameShown, "shown.CIR");
    plat::Registry().Set("FormPackageInfo", nullptr);
}

}  // namespace
