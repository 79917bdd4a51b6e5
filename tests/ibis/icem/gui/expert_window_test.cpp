// The "ICEM model expert" window: its first showing from the Tools menu with the
// default texts, the technology labels and the computed model (pictured), and
// "Generate Model" with each measurement set-up, the placed model pictured in the
// main window.
#include "../../../mainwindow/gui/startup_fixture.h"
#include "common/refused_fields.h"

#include "ibis/icem/D_Expert.h"
#include "ibis/D_Windows.h"
#include "ibis/icem/D_Xml.h"
#include "ibis/icem/icem_model.h"
#include "ibis/reader/ibis_tables.h"
#include "mainwindow/Frame.h"
#include "platform/window_registry.h"
#include "schematic/symbol_kinds.h"

#include <QTimer>
#include <QXmlStreamReader>
#include <filesystem>
#include <functional>
#include <map>
#include <gtest/gtest.h>

namespace {

class ExpertFromMainWindow : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        std::filesystem::copy(std::filesystem::path(RUDEVI_SOURCE_DIR) / "data" / "IEEE", Dir() + "/IEEE");
        InitSchematicUnit();
        Ibis().DieAltitude[1] = 0.001;
        RegisterIbisWindows();
        plat::Registry().Set("FormExpert", &w);
    }
    void TearDown() override {
        plat::Registry().Set("FormExpert", nullptr);
        IbisEntries() = {};
        StartupTest::TearDown();
    }
    // Runs the action once the window runs modally (checked every few milliseconds).
    void WhenModal(std::function<void()> action, int triesLeft = 2000) {
        QTimer::singleShot(5, &w, [this, action, triesLeft] {
            if (w.InModal())
                action();
            else if (triesLeft > 0)
                WhenModal(action, triesLeft - 1);
        });
    }
    TformExpert w;
};

TEST_F(ExpertFromMainWindow, ToolsMenuShowsTheComputedModelAndEachSetupIsPlaced) {
    Tmdiframe frame;
    frame.SetBounds(0, 0, 900, 600);
    frame.Show();
    ASSERT_NE(frame.Item("mnuExpert"), nullptr);
    EXPECT_TRUE(frame.Item("mnuExpert")->Enabled());

    // First showing: defaults, technology labels and the model computed from them.
    bool looked = false;
    WhenModal([&] {
        looked = true;
        EXPECT_EQ(w.Caption(), "ICEM model expert");
        EXPECT_EQ(w.EditGates->Text(), "20.00");
        EXPECT_EQ(w.EditSurface->Text(), "100.00");
        EXPECT_EQ(w.EditSupplyPairs->Text(), "10");
        EXPECT_EQ(w.EditFreq->Text(), "100");
        EXPECT_EQ(w.EditVdd->Text(), "1.50");
        EXPECT_EQ(w.EditGateActivity->Text(), "10.00");
        EXPECT_EQ(w.LabelTechno->Caption(), "Techno : unknown technology");
        EXPECT_EQ(w.LabelIdd->Caption(), "Typ current : 1.00 mA");
        EXPECT_EQ(w.LabelDelay->Caption(), "Typ delay : 0.100 ns");
        EXPECT_EQ(w.LabelCapa->Caption(), "Gate capa : 7.00 fF");
        EXPECT_EQ(w.RadioPackage->ItemIndex(), 4);
        EXPECT_EQ(w.RadioPerfo->ItemIndex(), 1);
        EXPECT_EQ(w.RadioIEC->ItemIndex(), 0);
        EXPECT_EQ(w.EditLvddVss->Text(), "0.200");
        EXPECT_EQ(w.EditImax->Text(), "0.200");
        EXPECT_EQ(w.EditRiseFall->Text(), "1.000");
        EXPECT_EQ(w.EditDecap->Text(), "2390.0");
        EXPECT_EQ(w.EditCb->Text(), "239.0");
        EXPECT_EQ(w.EditCdg->Text(), "3.542");
        EXPECT_EQ(w.EditRdecap->Text(), "0.43");
        // "Low power" halves the current at the next update.
        w.RadioPerfo->SetItemIndex(2);
        testkit::Click(w.sbUpdateIcem);
        EXPECT_EQ(w.EditImax->Text(), "0.100");
        w.RadioPerfo->SetItemIndex(1);
        testkit::Click(w.sbUpdate);
        EXPECT_EQ(w.EditImax->Text(), "0.200");
        EXPECT_FALSE(testkit::GrabToPng(&w, "icem_expert_window").empty());
        testkit::Click(w.sbClose);
    });
    testkit::ClickMenuItem(frame.Item("mnuExpert"));
    EXPECT_TRUE(looked);
    EXPECT_EQ(Sch().SymbolCount, 0);

    const char* pictures[] = {"icem_model_none", "icem_model_1ohm", "icem_model_tem"};
    const int symbols[] = {14, 19, 22};
    for (int setup = 0; setup < 3; ++setup) {
        SCOPED_TRACE(setup);
        InitSchematicTables();
        WhenModal([&] {
            w.RadioIEC->SetItemIndex(setup);
            testkit::Click(w.sbOk);
        });
        testkit::ClickMenuItem(frame.Item("mnuExpert"));
        EXPECT_FALSE(w.Visible());
        EXPECT_EQ(Sch().SymbolCount, symbols[setup]);
        frame.FormPaint();
        EXPECT_FALSE(testkit::GrabToPng(&frame, pictures[setup]).empty());
    }
}

// A field that is no number, or no supply pair, is refused by name: the
// computed fields keep their texts and "Generate Model" places nothing.
TEST_F(ExpertFromMainWindow, FieldsThatAreNoNumbersAreRefusedByName) {
    w.UpdateOptions();
    w.UpdateIcemModel();
    ASSERT_EQ(w.EditImax->Text(), "0.200");
    const auto unchanged = [&] {
        EXPECT_EQ(w.EditImax->Text(), "0.200");
        EXPECT_EQ(Sch().SymbolCount, 0);
    };
    ExpectRefusedInABox(ui,
                        {{w.EditGates, "abc", "Gates (K)"},
                         {w.EditGates, "", "Gates (K)"},
                         {w.EditSupplyPairs, "0", "Supply pairs"},
                         {w.EditSurface, "nan", "IC size (mm2)"},
                         {w.EditGateActivity, "inf", "Gate activity (%)"}},
                        [&] { testkit::Click(w.sbUpdateIcem); }, unchanged);
    // "Generate Model" also reads the supply and the frequency.
    ExpectRefusedInABox(ui, {{w.EditVdd, "x", "Core voltage (V)"}, {w.EditFreq, "MHz", "Freq (MHz)"}},
                        [&] { testkit::Click(w.sbOk); }, unchanged);
}

// The model "Generate Model" places, exported by File > Export: well-formed
// markup whose ground lead is declared, whose PDN netlist holds its
// package, decoupling and die elements with their placed values, and whose
// activity is the placed current pulse.
TEST_F(ExpertFromMainWindow, ThePlacedModelExportsAsWellFormedMarkup) {
    IcemFields f;
    RefreshIcemFields(f);
    UpdateIcemModel(f);
    PlaceIcemModel(f);
    ASSERT_GT(Sch().SymbolCount, 0);
    TFormXml x;
    x.UpdateOptions();
    const std::string markup = x.RichEditXML->Text();

    std::vector<std::string> leads, subckts;
    std::string netlist;
    QXmlStreamReader r(QByteArray::fromStdString(markup));
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == QStringLiteral("Lead") && r.attributes().hasAttribute("Name"))
            leads.push_back(r.attributes().value("Name").toString().toStdString());
        else if (r.name() == QStringLiteral("Netlist"))
            netlist = r.readElementText().toStdString();
        else if (r.name() == QStringLiteral("Subckt"))
            subckts.push_back(r.readElementText().toStdString());
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString() << "\n" << markup;
    // The model carries no io terminals, so ground is its one declared lead.
    EXPECT_EQ(leads, std::vector<std::string>{"GND"}) << markup;
    for (const char* element : {"lpack_vdd ", "lpack_vss ", "cdec ", "rdec ", "rdie_vdd ", "ldie_vdd ", "cb ", "cdg "})
        EXPECT_NE(netlist.find(element), std::string::npos) << element << "\n" << netlist;
    EXPECT_NE(netlist.find(" 2390.0p"), std::string::npos) << netlist;
    ASSERT_EQ(subckts.size(), 1u) << markup;
    EXPECT_NE(subckts[0].find("PULSE(0.020 0.200 0.0n 1.000n 1.000n 0.100n 5.00n)"), std::string::npos) << subckts[0];
}

}  // namespace
