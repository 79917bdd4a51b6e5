// The "System In Package" window without OpenGL: two real IBIS files exported
// as package symbols and stacked, their pin tables against the written symbols,
// the power and ground pins typed from the IBIS file beside each symbol, and the
// placement of each package in the scene.
#include "testkit/testkit.h"

#include "common/test_folder.h"
#include "ibis/views/D_SIP.h"
#include "ibis/exported_symbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// The lead lines of a written symbol after its outline, computed by hand: the
// units are 1/20 mm and y is mirrored about the outline's centre.
struct Lead {
    std::string name;
    double x1, y1, x2, y2;
};
std::vector<Lead> LeadsByHand(const std::string& symbol) {
    const std::vector<std::string> lines = ReadTextLines(symbol);
    int w = 0, h = 0;
    std::sscanf(lines[3].c_str(), "BB(0,0,%d,%d)", &w, &h);
    const double cy = std::nearbyint(h / 20.0 / 2);
    std::vector<Lead> out;
    std::string name;
    for (size_t i = 12; i < lines.size(); ++i) {
        if (lines[i].rfind("PIN(", 0) == 0) name = lines[i].substr(lines[i].find(')') + 1);
        int a, b, c, d;
        if (std::sscanf(lines[i].c_str(), "LIG(%d,%d,%d,%d", &a, &b, &c, &d) == 4)
            out.push_back({name, a / 20.0, 2 * cy - b / 20.0, c / 20.0, 2 * cy - d / 20.0});
    }
    return out;
}

class SipWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        w.updateOptions();
        w.Show();
    }
    void Load(int index, const std::string& symbol) {
        ui.dialogs.AnswerFile(symbol);
        testkit::Click(w.Controls[static_cast<size_t>(index)].ButtonSel);
    }
    TestFolder folder{"sip_window"};
    TFormSIP w;
};

TEST_F(SipWindowTest, TwoExportedPackagesStackWithTheirPinTablesAndTypes) {
    EXPECT_EQ(w.Caption(), "System In Package");
    const std::string bga = ExportSymbol(folder, "ibis_v5_1.ibs");
    const std::string other = ExportSymbol(folder, "ibis_v3_2.ibs");
    Load(0, bga);
    Load(1, other);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(w.Controls[0].Visible->Checked());
    EXPECT_EQ(w.Controls[0].EditFile->Text(), bga);
    EXPECT_EQ(w.Packages[0].Package.Type, 3);  // the writer names no family

    w.FillPinInfoGrids();  // what "Info packages" shows
    const plat::StringGrid* grids[2] = {w.FormPackages->StringGridpck1, w.FormPackages->StringGridpck2};
    const std::string symbols[2] = {bga, other};
    for (int k = 0; k < 2; ++k) {
        const std::vector<Lead> leads = LeadsByHand(symbols[k]);
        ASSERT_FALSE(leads.empty());
        ASSERT_EQ(grids[k]->RowCount(), static_cast<int>(leads.size()) + 1) << symbols[k];
        EXPECT_EQ(grids[k]->Cells(4, 0), "pin length (mm)");
        for (size_t i = 0; i < leads.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            const Lead& l = leads[i];
            EXPECT_EQ(grids[k]->Cells(0, r), std::to_string(r));
            EXPECT_EQ(grids[k]->Cells(1, r), l.name);
            EXPECT_NEAR(std::stod(grids[k]->Cells(2, r)), l.x1, 1e-12);
            EXPECT_NEAR(std::stod(grids[k]->Cells(3, r)), l.y1, 1e-12);
            EXPECT_NEAR(std::stod(grids[k]->Cells(4, r)), std::hypot(l.x2 - l.x1, l.y2 - l.y1), 1e-12);
        }
    }
    // Every lead has the model of its pin from the IBIS file beside the symbol.
    for (const SipPackage* p : {&w.Packages[0].Package, &w.Packages[1].Package})
        for (const SipPin& pin : p->Pins) EXPECT_FALSE(pin.PinType.empty()) << pin.Lead;
    EXPECT_FALSE(testkit::GrabToPng(w.FormPackages, "sip_pin_tables").empty());
    EXPECT_FALSE(testkit::GrabToPng(&w, "sip_window").empty());
}

TEST_F(SipWindowTest, PackageOneMovesToTheOriginAndPackageTwoKeepsItsPlace) {
    const std::string sym = ExportSymbol(folder, "ibis_v5_1.ibs");
    Load(0, sym);
    Load(1, sym);
    w.Controls[1].Visible->SetChecked(false);
    // Ground, axes, then the strips (and balls) of the visible packages.
    const auto firstStrip = [&] {
        const PckScene s = w.Scene();
        EXPECT_GT(s.items.size(), 2u);
        return s.items.size() > 2 ? s.items[2].vertices[0] : VectorType{};
    };
    const VectorType at0 = firstStrip();
    w.Controls[0].EditX->SetText(std::to_string(w.Packages[0].CenterX + 5));
    EXPECT_NEAR(firstStrip().x, at0.x - 5, 1e-9);

    w.Controls[0].Visible->SetChecked(false);
    w.Controls[1].Visible->SetChecked(true);
    const VectorType p0 = firstStrip();
    w.Controls[1].EditX->SetText(std::to_string(w.Packages[1].CenterX + 5));
    EXPECT_NEAR(firstStrip().x, p0.x, 1e-9);
    w.Controls[1].EditZ->SetText("7");
    EXPECT_NEAR(firstStrip().z, 7, 1e-9);
}

TEST_F(SipWindowTest, ShiftFollowsTheArrowStepOfPackageOne) {
    w.Controls[0].EditX->SetText("3");
    w.DrawSIP();
    w.Controls[0].UpDownX->SetPosition(3);
    w.Controls[0].UpDownX->ClickButton(plat::UpDownButton::Next);
    EXPECT_EQ(w.Controls[0].EditX->Text(), "4");
    EXPECT_EQ(w.Packages[0].ShiftX, 1);
    w.Controls[0].UpDownX->ClickButton(plat::UpDownButton::Next);
    EXPECT_EQ(w.Packages[0].ShiftX, 1);
    EXPECT_EQ(w.Packages[0].CenterX, 5);
}

// A centre or rotation that is no whole number is refused by name when the
// view is drawn again; every package keeps the place it was drawn at.
TEST_F(SipWindowTest, EditsThatAreNoWholeNumbersAreRefusedByName) {
    w.Controls[1].EditZ->SetText("4");
    w.DrawSIP();
    ASSERT_EQ(w.Packages[1].CenterZ, 4);
    for (const char* text : {"", "abc", "2.5", "nan"}) {
        SCOPED_TRACE(text);
        w.Controls[1].EditZ->SetText(text);
        w.Controls[0].EditX->SetText("3");
        const std::size_t before = ui.Messages().size();
        w.DrawSIP();
        ASSERT_EQ(ui.Messages().size(), before + 1);
        EXPECT_NE(ui.Messages().back().find("\"Package 2 Z center (mm)\""), std::string::npos) << ui.Messages().back();
        EXPECT_EQ(w.Packages[1].CenterZ, 4);
        EXPECT_EQ(w.Packages[0].CenterX, 0);
        // The paint draws what was drawn last, without a message.
        w.Scene();
        EXPECT_EQ(ui.Messages().size(), before + 1);
    }
}

TEST_F(SipWindowTest, CaracPinsColoursPowerAndGroundLeads) {
    const std::string sym = ExportSymbol(folder, "ibis_v5_1.ibs");
    Load(0, sym);
    const auto reds = [&] {
        int n = 0;
        const PckScene s = w.Scene();
        for (size_t i = 2; i < s.items.size(); ++i) n += s.items[i].diffuse[0] > 0.85f && s.items[i].diffuse[2] == 0;
        return n;
    };
    EXPECT_EQ(reds(), 0);
    w.CheckBoxCaracPin->SetChecked(true);
    int power = 0;
    for (const SipPin& p : w.Packages[0].Package.Pins) power += PinClassFromType(p.PinType) == 1;
    EXPECT_EQ(reds(), power);
}

}  // namespace
