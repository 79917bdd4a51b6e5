// The cavity model window: ports, computation and characteristics, simulated
// curves in Z and S, the saved results loaded back as a measurement and laid over
// them, the logarithmic X switch, a click read-out, the .z file and the symbol.
#include "interconnect/cavity/D_Cavity.h"

#include "interconnect/cavity/cavity_files.h"
#include "interconnect/cavity/cavity_symbol.h"

#include "common/test_folder.h"
#include "testkit/testkit.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

namespace {

class CavityWindow : public testkit::WindowTest {};

std::vector<std::string> Items(plat::ComboBox* c) {
    std::vector<std::string> v;
    for (int i = 0; i < c->Items().Count(); ++i) v.push_back(c->Items()[i]);
    return v;
}

TEST_F(CavityWindow, ComputesShowsSavesOverlaysAndExports) {
    TestFolder folder("cavwin");
    TFormCavity form;
    form.UpdateOptions();
    form.Show();
    testkit::Pump();
    EXPECT_EQ(form.StringGridAccess->Cells(1, 0), "X (mm)");

    // Two ports; one outside the plane is refused.
    form.StringGridAccess->SetCells(1, 1, "25");
    form.StringGridAccess->SetCells(2, 1, "30");
    form.StringGridAccess->SetCells(3, 1, "1");
    testkit::Click(form.sbAddAccess);
    EXPECT_EQ(form.StatusBarCavity->SimpleText(), "One Access port added at(0.025;0.03).");
    form.StringGridAccess->SetCells(1, 2, "170");
    form.StringGridAccess->SetCells(2, 2, "60");
    form.StringGridAccess->SetCells(3, 2, "2");
    testkit::Click(form.sbAddAccess);
    EXPECT_EQ(form.StatusBarCavity->SimpleText(), CavityPortOutMessage);
    testkit::Click(form.sbCompute);
    EXPECT_FALSE(form.CavityComputed);  // an invalid port: nothing computed
    // Nothing computed: "Save" says why in the status line and asks nothing, the
    // symbol export says why it writes nothing.
    testkit::Click(form.sbSave);
    EXPECT_EQ(form.StatusBarCavity->SimpleText(), CavityNoResultsMessage);
    testkit::Click(form.sbSaveSub);
    for (const auto& shown : ui.dialogs.shown) EXPECT_NE(shown.kind, plat::ScriptedDialogHost::Shown::Kind::SaveFile);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{CavityNoModelMessage});
    form.StringGridAccess->SetCells(1, 2, "70");
    testkit::Click(form.sbAddAccess);
    EXPECT_EQ(form.Ports.size(), 2u);
    EXPECT_EQ(form.StringGridAccess->Cells(0, 2), "Access 2");

    testkit::Click(form.sbCompute);
    ASSERT_TRUE(form.CavityComputed);
    EXPECT_EQ(form.StatusBarCavity->SimpleText(), "Impedance between access ports have been successfully computed.");
    EXPECT_EQ(form.LabelCPlane->Caption(), "249.02");
    EXPECT_EQ(form.LabelLPlane->Caption(), " 2.01");
    EXPECT_EQ(form.LabelAntiRes->Caption(), "706.62");
    EXPECT_EQ(Items(form.ComboBoxChooseParam), (std::vector<std::string>{"Z11", "Z12", "Z21", "Z22"}));

    // Z11 and Z21 in dB; automatic limits written into the axis edits.
    form.ComboBoxChooseValue->SetItemIndex(1);
    testkit::Click(form.ButtonAddSimu);
    form.ComboBoxChooseParam->SetItemIndex(2);
    testkit::Click(form.ButtonAddSimu);
    ASSERT_EQ(form.Curves.Simu.size(), 2u);
    EXPECT_EQ(form.Curves.Simu[1].Name, "Z21 Mag (dB)");
    EXPECT_EQ(form.EditXmin->Text(), "0");
    EXPECT_EQ(form.EditXmax->Text(), "1000");
    // A bound that is no number or empty, or a minimum above its maximum, is
    // refused by name at Enter: the edits show the limits drawn, which stay.
    const CavityRange drawn = form.Plot.Shown;
    const std::string yMin = form.EditYmin->Text(), yMax = form.EditYmax->Text();
    const struct {
        plat::Edit* edit;
        std::string text, why;
    } bounds[] = {
        {form.EditXmax, "nan", "The field \"F max (MHz)\" needs a number: \"nan\" is not one."},
        {form.EditYmin, "abc", "The field \"Y min\" needs a number: \"abc\" is not one."},
        {form.EditYmax, "", "The field \"Y max\" is empty: give it a number."},
        {form.EditXmin, "2000", "The field \"F min (MHz)\" (2000) lies above the field \"F max (MHz)\" (1000): the "
                                "start of a range must not lie above its stop."},
    };
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.why);
        testkit::ReplaceText(b.edit, b.text);
        testkit::PressKey(b.edit, plat::VK_RETURN);
        EXPECT_EQ(form.StatusBarCavity->SimpleText(), b.why);
        EXPECT_EQ(form.EditXmin->Text(), "0");
        EXPECT_EQ(form.EditXmax->Text(), "1000");
        EXPECT_EQ(form.EditYmin->Text(), yMin);
        EXPECT_EQ(form.EditYmax->Text(), yMax);
        EXPECT_EQ(form.Plot.Shown.XMax, drawn.XMax);
        EXPECT_EQ(form.Plot.Shown.YMin, drawn.YMin);
    }

    // Saved as .s2p, then loaded back as the measurement and laid over the model.
    ui.dialogs.AnswerFile(folder.Path() + "/plane.txt", 1);
    testkit::Click(form.sbSave);
    const std::string s2p = folder.Path() + "/plane.s2p";
    ASSERT_TRUE(FileExists(s2p));
    EXPECT_EQ(form.StatusBarCavity->SimpleText(), "Simulation data saved in " + s2p);
    ui.dialogs.AnswerFile(s2p);
    testkit::Click(form.sbDataMeas);
    EXPECT_EQ(form.StatusBarCavity->SimpleText(), s2p + " read: 4 S parameters, 100 frequency points loaded.");
    EXPECT_EQ(Items(form.ComboBoxChooseParamMeas), (std::vector<std::string>{"Z11", "Z21", "Z12", "Z22"}));
    form.ComboBoxChooseValueMeas->SetItemIndex(1);
    form.ComboBoxChooseParamMeas->SetItemIndex(1);
    testkit::Click(form.SpeedButtonAddMeas);
    ASSERT_EQ(form.Curves.Meas.size(), 1u);
    EXPECT_EQ(form.Curves.Meas[0].Name, "Z21 Mag (dB)");
    for (std::size_t h = 0; h < 100; h += 33)
        EXPECT_NEAR(form.Curves.Meas[0].Points[h].y, form.Curves.Simu[1].Points[h].y, 1e-9);

    // S parameters: lists and curves renamed, then back to Z.
    form.RadioGroupParameter->SetItemIndex(2);
    EXPECT_EQ(Items(form.ComboBoxChooseParam), (std::vector<std::string>{"S11", "S12", "S21", "S22"}));
    EXPECT_EQ(form.ComboBoxChooseParam->ItemIndex(), 2);
    EXPECT_EQ(form.Curves.Meas[0].Name, "S21 Mag (dB)");
    EXPECT_NEAR(form.Curves.Meas[0].Points[50].y, form.Curves.Simu[1].Points[50].y, 1e-7);
    form.RadioGroupParameter->SetItemIndex(0);

    // Logarithmic frequencies: the minimum 0 becomes the curves' decade, 10 MHz.
    testkit::Click(form.CheckBoxXLog);
    EXPECT_EQ(form.EditXmin->Text(), "10");
    EXPECT_FALSE(form.Plot.BadLogScale);
    form.PaintBoxCavityMouseDown(300, 100);
    ASSERT_EQ(form.Readouts.size(), 1u);
    EXPECT_NE(form.Readouts[0].text.find(" MHz ; "), std::string::npos);

    // The .z file and the symbol.
    ui.dialogs.AnswerFile(folder.Path() + "/plane", 2);
    testkit::Click(form.sbSave);
    const std::vector<std::string> z = ReadTextLines(folder.Path() + "/plane.z");
    ASSERT_EQ(z.size(), 103u);
    EXPECT_EQ(z[2], "freq  Z(1,1)");
    ui.dialogs.AnswerFile(folder.Path() + "/plane.txt");
    testkit::Click(form.sbSaveSub);
    const std::string sym = ReadTextFile(folder.Path() + "/plane.sym");
    EXPECT_NE(sym.find("SPI .subckt plane P1 Ref1 P2 Ref2\n"), std::string::npos);
    EXPECT_NE(sym.find("SPI F50_50_2 P2 N50_49_2 "), std::string::npos);
    EXPECT_EQ(form.StatusBarCavity->SimpleText(), "Subcircuit saved in: " + folder.Path() + "/plane.sym");
    EXPECT_EQ(ui.Messages().size(), 1u);

    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&form, "cavity_window").empty());
    testkit::Click(form.sbClose);
    EXPECT_FALSE(form.Visible());
}

// The overwrite question concerns the file a save writes, whose extension may
// differ from the name chosen: "result.txt" writes result.s2p (or result.sym),
// so an existing result.txt is never asked about nor touched.
TEST_F(CavityWindow, AsksAboutTheFileItWrites) {
    TestFolder folder("cavask");
    TFormCavity form;
    form.UpdateOptions();
    form.Show();
    for (int port : {1, 2}) {
        form.StringGridAccess->SetCells(1, port, port == 1 ? "25" : "70");
        form.StringGridAccess->SetCells(2, port, "30");
        form.StringGridAccess->SetCells(3, port, std::to_string(port));
        testkit::Click(form.sbAddAccess);
    }
    testkit::Click(form.sbCompute);
    ASSERT_TRUE(form.CavityComputed);
    const std::string chosen = folder.Write("result.txt", "notes\n");
    const std::string s2p = folder.Path() + "/result.s2p", sym = folder.Path() + "/result.sym";

    struct Step {
        plat::SpeedButton* button;
        const char* what;
        std::string written;
        bool asked;
    };
    // First saves: only result.txt exists, nothing is asked. Second saves: the
    // written files exist, the question comes and Cancel keeps them.
    const Step steps[] = {{form.sbSave, "results", s2p, false},
                          {form.sbSaveSub, "symbol", sym, false},
                          {form.sbSave, "results again", s2p, true},
                          {form.sbSaveSub, "symbol again", sym, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.asked) WriteTextFileAtomic(step.written, "kept\n");
        else ASSERT_FALSE(FileExists(step.written));
        const std::size_t before = ui.Messages().size();
        ui.dialogs.AnswerFile(chosen, 1);
        if (step.asked) ui.dialogs.AnswerMessage(IDCANCEL);
        testkit::Click(step.button);
        EXPECT_EQ(ui.Messages().size(), before + (step.asked ? 1 : 0));
        if (step.asked) {
            EXPECT_EQ(ui.Messages().back(), "This file already exist. Will you overwrite it?");
            EXPECT_EQ(ReadTextFile(step.written), "kept\n");
        } else {
            EXPECT_TRUE(FileExists(step.written));
        }
        EXPECT_EQ(ReadTextFile(chosen), "notes\n");
    }
}

}  // namespace
