// The "XML export" window on a hand-built schematic: the markup read back by a
// real XML parser (well-formed, header fields with markup characters and
// non-ASCII letters round-tripping, leads, the PDN netlist grounded on the
// declared Ground_id, the pulse of the activity), the grid's markers, and the
// saved file under each filter of the save dialog.
#include "testkit/testkit.h"

#include "common/test_folder.h"
#include "ibis/D_Windows.h"
#include "ibis/icem/D_Xml.h"
#include "platform/command_table.h"
#include "platform/window_registry.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/clock.h"
#include "util/file_io.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <map>

namespace {

int Sym(std::int32_t kind, const std::string& name, std::vector<IntPoint> pins, std::vector<std::string> pinNames = {},
        std::map<int, std::string> props = {}) {
    std::int32_t err = 0;
    AddSymbol(name, err);
    const int i = Sch().SymbolCount;
    PlacedSymbol& p = Sch().Symbols[i];
    p.Kind = kind;
    p.Title = name + " title";
    for (const auto& [k, v] : props) p.Props[k] = v;
    for (size_t k = 0; k < pins.size(); ++k)
        AddPin(i, pins[k].x, pins[k].y, '?', k < pinNames.size() ? pinNames[k] : "p" + std::to_string(k + 1), err);
    p.Box = p.Rect = {-100, -100, 100, 100};
    EXPECT_EQ(err, 0);
    return i;
}

int NodeOf(int symbol, int pin) { return Sch().Symbols[symbol].Pins[pin].Node; }

// What the parser read: element texts by name (the last one of a name), the
// attributes of each Lead in order, and every error.
struct Parsed {
    std::map<std::string, std::string> text;
    std::vector<std::map<std::string, std::string>> leads;
    std::vector<std::string> subckts;  // Name attribute + ":" + text
    std::string error;
};

Parsed Parse(const std::string& markup) {
    Parsed out;
    QXmlStreamReader r(QByteArray::fromStdString(markup));
    std::string subckt;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const std::string name = r.name().toString().toStdString();
            if (name == "Lead") {
                std::map<std::string, std::string> attrs;
                for (const auto& a : r.attributes())
                    attrs[a.name().toString().toStdString()] = a.value().toString().toStdString();
                out.leads.push_back(attrs);
            } else if (name == "Subckt") {
                subckt = r.attributes().value("Name").toString().toStdString() + ":";
                out.subckts.push_back(subckt + r.readElementText().toStdString());
            } else if (name != "Cemodel" && name != "Header" && name != "Lead_definitions" && name != "Validity" &&
                       name != "Pdn" && name != "Ia") {
                out.text[name] = r.readElementText().toStdString();
            }
        }
    }
    if (r.hasError()) out.error = r.errorString().toStdString();
    return out;
}

class XmlExportTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        InitSchematicUnit();
        SetNowDateTimeSource([] { return std::string("01/02/2026 10:20:30"); });
    }
    void TearDown() override { SetNowDateTimeSource({}); }
    TestFolder folder{"rudevi_xml_"};
};

// A small ICEM-like model: supply lead, package inductor, decoupling capacitor
// and on-chip resistor to ground, a pulsed and an unpulsed current source.
struct Model {
    int etPo, lpack, itPo, cdec, rchip, ground, ib, idle, etGn;
};
Model BuildModel(const std::string& internalGroundName) {
    Model m{};
    m.etPo = Sym(skIO, "io1", {{0, 0}}, {"ET_PO"});
    m.lpack = Sym(skInductor, "lpack_vdd", {{0, 0}, {10, 0}}, {}, {{1, "0.200n"}});
    m.itPo = Sym(skIO, "io2", {{10, 0}}, {"IT_PO1"});
    m.cdec = Sym(skCapacitor, "cdec", {{10, 0}, {10, 20}}, {}, {{1, "2390.0p"}});
    m.rchip = Sym(skResistor, "r1", {{10, 0}, {10, 20}}, {}, {{1, "1k"}});
    m.ground = Sym(skGround, "gnd", {{10, 20}});
    m.ib = Sym(skCurrentSource, "ib", {{10, 0}, {10, 20}}, {},
               {{1, "0.200"}, {3, "0.020"}, {4, "0.0"}, {5, "1.000"}, {6, "1.000"}, {7, "0.100"}, {8, "5.00"}, {9, "1"}});
    m.idle = Sym(skCurrentSource, "inop", {{10, 0}, {10, 20}}, {}, {{1, "1"}, {9, "0"}});
    m.etGn = Sym(skIO, "io3", {{40, 0}}, {internalGroundName});
    Sym(skInductor, "lpack_vss", {{40, 0}, {10, 20}}, {}, {{1, "0.300n"}});
    return m;
}

TEST_F(XmlExportTest, MarkupOfAHandBuiltModelReadsBackAndSavesUnderEachFilter) {
    const Model m = BuildModel("IT_GN<&>\"'");
    Sch().CurrentFileName = folder.Path() + "/icem model.sch";
    TFormXml w;
    w.UpdateOptions();
    w.Show();
    EXPECT_EQ(w.Caption(), "XML export");
    EXPECT_EQ(w.EditFilename->Text(), "icem model.sch");
    EXPECT_EQ(w.EditAuthor->Text(), "Rudevi 2.9 - 30 October 2026");
    EXPECT_EQ(w.EditValidVdd->Text(), "1.50");
    EXPECT_EQ(w.SaveDialogXML.FileName, "icem model.CEML");

    const int b = NodeOf(m.cdec, 1), a = NodeOf(m.etPo, 1), g = NodeOf(m.etGn, 1);
    ASSERT_EQ(NodeOf(m.cdec, 2), 0);
    ASSERT_EQ(NodeOf(m.ib, 1), b);
    ASSERT_NE(a, b);
    const std::string gnd = std::to_string(Sch().NodeCount + 1);

    // Header fields with markup characters and letters beyond ASCII.
    const std::map<std::string, plat::Edit*> fields = {
        {"Filename", w.EditFilename}, {"File_ver", w.EditVersion},   {"Author", w.EditAuthor},
        {"Dut", w.EditDUT},           {"Power_supply", w.EditValidVdd}, {"Notes", w.EditNotes}};
    for (const auto& [element, edit] : fields) edit->SetText(element + " <a & b> \"q\" 'é' µ Ω");
    w.EditFreqRange->SetText("1MHz & 3GHz");
    w.sbUpdateClick();
    const std::string markup = w.RichEditXML->Text();
    const Parsed p = Parse(markup);
    ASSERT_EQ(p.error, "") << markup;
    for (const auto& [element, edit] : fields) EXPECT_EQ(p.text.at(element), element + " <a & b> \"q\" 'é' µ Ω");
    EXPECT_EQ(p.text.at("Frequency_range"), "[1MHz & 3GHz]");
    EXPECT_EQ(p.text.at("Date"), "01/02/2026 10:20:30");
    EXPECT_EQ(p.text.at("Cem_ver"), "1.0");
    // A name read from a Latin-1 file goes out as UTF-8; XML cannot carry control characters.
    EXPECT_EQ(XmlEscape("r\xB5<1>\x01"), "r\xC2\xB5&lt;1&gt;");

    // Leads: the three terminals, then ground; the PDN and IA leads name the terminals.
    ASSERT_EQ(p.leads.size(), 6u);
    EXPECT_EQ(p.leads[0], (std::map<std::string, std::string>{
                              {"Id", std::to_string(a)}, {"Name", "ET_PO"}, {"Mode", "external"}}));
    EXPECT_EQ(p.leads[1].at("Name"), "IT_PO1");
    EXPECT_EQ(p.leads[1].at("Mode"), "internal");
    EXPECT_EQ(p.leads[2].at("Name"), "IT_GN<&>\"'");
    EXPECT_EQ(p.leads[3], (std::map<std::string, std::string>{{"Id", gnd}, {"Name", "GND"}, {"Mode", "GND"}}));
    EXPECT_EQ(p.leads[4].at("Id"), std::to_string(a) + ",0," + std::to_string(b) + "," + std::to_string(g));
    EXPECT_EQ(p.leads[4].at("Ground_id"), gnd);
    EXPECT_EQ(p.leads[5].at("Id"), std::to_string(b) + "," + std::to_string(g));

    // The PDN netlist: ground written as the declared Ground_id, never as node 1 (the supply).
    const std::string B = std::to_string(b);
    EXPECT_EQ(p.text.at("Netlist"), "\n      lpack_vdd " + std::to_string(a) + " " + B + " 0.200n\n      cdec " + B + " " +
                                        gnd + " 2390.0p\n      r1 " + B + " " + gnd + " 1k\n      lpack_vss " +
                                        std::to_string(g) + " " + gnd + " 0.300n\n    ");
    // The activity: the pulse in SPICE order, times in ns; an unpulsed source is an empty element.
    ASSERT_EQ(p.subckts.size(), 2u);
    EXPECT_EQ(p.subckts[0], "ib:\n     ib " + B + " 0 PULSE(0.020 0.200 0.0n 1.000n 1.000n 0.100n 5.00n)\n    ");
    EXPECT_EQ(p.subckts[1], "inop:\n    ");
    EXPECT_NE(markup.find("<Subckt Name=\"ib\" Nodes=\"" + B + ",0\">"), std::string::npos);

    // The grid: one row per symbol, the exported ones marked.
    ASSERT_EQ(w.StringSymbols->RowCount(), Sch().SymbolCount + 1);
    EXPECT_EQ(w.StringSymbols->Cells(0, m.cdec), std::to_string(m.cdec) + " - cdec title");
    EXPECT_EQ(w.StringSymbols->Cells(1, m.cdec), "cdec");
    EXPECT_EQ(w.StringSymbols->Cells(3, m.cdec), B + ",0");
    const std::map<int, std::string> markers = {{m.etPo, "Ext. term."}, {m.itPo, "Int. term."}, {m.cdec, "PDN"},
                                                {m.ib, "IA"},          {m.idle, "IA"},          {m.ground, ""}};
    for (const auto& [row, marker] : markers) EXPECT_EQ(w.StringSymbols->Cells(4, row), marker) << row;
    testkit::GrabToPng(&w, "xml_export");

    // Saved under each filter: the view's text, line for line, in UTF-8.
    const char* const names[] = {"model.CEML", "model.CIML", "model.XML"};
    for (int filter = 1; filter <= 3; ++filter) {
        const std::string path = folder.Path() + "/" + names[filter - 1];
        ui.dialogs.AnswerFile(path, filter);
        testkit::Click(w.sbXML);
        ASSERT_EQ(ui.dialogs.shown.back().request.filter, CemlSaveFilter);
        EXPECT_EQ(ReadTextFile(path), markup + "\n") << path;
    }
}

// An empty schematic has no model: "Generate XML" says so and asks for no file.
TEST_F(XmlExportTest, EmptySchematicIsNotSaved) {
    ASSERT_EQ(Sch().SymbolCount, 0);
    TFormXml w;
    w.UpdateOptions();
    testkit::Click(w.sbXML);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].find("no element"), std::string::npos);
    EXPECT_EQ(ui.dialogs.shown.size(), 1u);  // the message only: no save dialog
}

TEST_F(XmlExportTest, ExportOfTheFileMenuOpensTheWindow) {
    RegisterIbisWindows();
    const plat::Command* c = plat::Commands().Find("mnuExport");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->window, "FormXml");
    EXPECT_TRUE(plat::Registry().IsRegistered("FormXml"));
}

}  // namespace
