// The measured impedance written as a text table and as a one-port Touchstone
// file, the file read back as the measurement, and the fit log.
#include "passives/model/passive_meas_export.h"

#include "common/test_folder.h"
#include "passives/passive_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A single 1 MHz point, purely inductive at 50j, is set as both the common- and differential-mode
// measurement, with its modulus computed.
std::unique_ptr<Passive> OnePoint(ComposantType kind) {
    auto p = CreatePassive(false);
    p->CompoType = kind;
    p->NbFreq = 1;
    p->Freq[1] = 1e6;
    p->ComputePulsation();
    p->Zmes[1] = p->Zmes_dm[1] = MakeComplex(0, 50);
    p->Meas_loaded = true;
    p->ComputeZModule("Meas", 4);
    return p;
}

// MagPhase writes the modulus and phase in degrees (50, 90) and ReIm writes real and imaginary
// parts. A choke adds a mode line, and the smoothed flag adds a line and reads the Zliss_dm arrays
// instead of the measurement.
TEST(PassiveMeasExport, TextTables) {
    struct Case {
        ComposantType kind;
        const char* format;
        bool smooth, dm;
        const char* text;
    };
    const Case cases[] = {
        {ComposantType::Resistor, "MagPhase", false, false, "Freq (Hz)   Zmag (ohms)   Zphase(\xC2\xB0)\n1000000 50 90\n"},
        {ComposantType::Resistor, "ReIm", false, false, "Freq (Hz)   Zre (ohms)   Zim(ohms)\n1000000 0 50\n"},
        {ComposantType::CMC, "ReIm", true, true,
         "Differential-mode impedance\nSmoothed impedance curve\nFreq (Hz)   Zre (ohms)   Zim(ohms)\n1000000 1.5 -2\n"},
        {ComposantType::CMC, "ReIm", false, false, "Common-mode impedance\nFreq (Hz)   Zre (ohms)   Zim(ohms)\n1000000 0 50\n"},
    };
    for (const Case& c : cases) {
        auto p = OnePoint(c.kind);
        // These smoothed values differ from the measurement, so the smoothed case shows which
        // array was read.
        p->Zliss_dm_re[1] = 1.5;
        p->Zliss_dm_im[1] = -2;
        EXPECT_EQ(ZMeasTxtText(*p, c.format, c.smooth, c.dm), c.text);
    }
    TestFolder folder("rudevi_zmeas_", false);
    auto none = CreatePassive(false);
    const std::string path = JoinPath(folder.Path(), "z.txt");
    // An object with no measurement is refused and no file is created.
    EXPECT_FALSE(ExportZMeasTxtFile(*none, path, "ReIm", false, false));
    EXPECT_FALSE(FileExists(path));
    ASSERT_TRUE(ExportZMeasTxtFile(*OnePoint(ComposantType::Resistor), path, "ReIm", false, false));
    EXPECT_EQ(TestFolder::Read(path), cases[1].text);
}

// A multiresonant ceramic model on 301 log points from 10 kHz to 3 GHz is copied into the
// measurement, exported, and read back to within 1e-12 relative.
TEST(PassiveMeasExport, TouchstoneExportReadsBackEqual) {
    auto model = CreatePassive(false);
    DistinctValues(*model);
    model->CompoType = ComposantType::CeramicCapa;
    model->ModelCompoType = ModeleComposantType::MultiResonant;
    model->NbCellSecond = 2;
    model->NbFreq = 301;
    model->FillFreqVector(1e4, 3e9, false);
    ASSERT_TRUE(model->LaunchCalculModele(1, 301));
    for (int i = 1; i <= 301; ++i) model->Zmes[i] = model->Zsimu[i];
    model->Meas_loaded = true;
    model->ComputeZModule("Meas", 2);

    TestFolder folder("rudevi_zmeas_", false);
    const std::string path = JoinPath(folder.Path(), "z.s1p");
    ASSERT_TRUE(ExportZMeasS1PFile(*model, path, "ReIm", false, false));
    // The option line declares Z data in magnitude-angle on a 50 ohm reference, although ReIm was
    // asked for and appears in the comment header.
    EXPECT_EQ(TestFolder::Read(path).find("! Impedance curve\n! Freq (Hz)   Zre (ohms)   Zim(ohms)\n# HZ Z MA R 50\n"), 0u);
    auto back = CreatePassive(false);
    std::string message;
    ASSERT_TRUE(ReadZMeasS1PFile(*back, path, message)) << message;
    ASSERT_EQ(back->NbFreq, 301);
    EXPECT_TRUE(back->Meas_loaded);
    for (int i = 1; i <= 301; ++i) {
        EXPECT_NEAR(back->Freq[i], model->Freq[i], 1e-12 * model->Freq[i]);
        EXPECT_NEAR(back->Zmes[i].Re, model->Zmes[i].Re, 1e-12 * model->Zmes_abs[i]);
        EXPECT_NEAR(back->Zmes[i].Im, model->Zmes[i].Im, 1e-12 * model->Zmes_abs[i]);
        EXPECT_NEAR(back->Zmes_abs[i], model->Zmes_abs[i], 1e-12 * model->Zmes_abs[i]);
    }
    // Unreadable files are reported and the measurement stays.
    const double kept = back->Zmes[5].Re;
    // The three files are a header with no data, a non-numeric value, and a version 2.0 file with
    // S data. Each is refused with a message and leaves the earlier 301-point measurement intact.
    for (const char* bad : {"# HZ Z RI R 50\n", "# HZ Z RI R 50\n1e6 abc 2\n", "[Version] 2.0\n# HZ S RI R 50\n1 0 0\n"}) {
        const std::string badPath = folder.Write("bad.s1p", bad);
        message.clear();
        EXPECT_FALSE(ReadZMeasS1PFile(*back, badPath, message)) << bad;
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(back->NbFreq, 301);
        EXPECT_TRUE(back->Meas_loaded);
        EXPECT_EQ(back->Zmes[5].Re, kept);
    }
    EXPECT_FALSE(ReadZMeasS1PFile(*back, JoinPath(folder.Path(), "missing.s1p"), message));
    EXPECT_EQ(back->NbFreq, 301);
}

TEST(PassiveMeasExport, FitLogKeepsFortyLines) {
    auto p = CreatePassive(true);
    for (int k = 1; k <= 45; ++k) p->AddDebugResultLine("l" + std::to_string(k));
    EXPECT_EQ(p->NbDebugLines, 40);
    EXPECT_EQ(p->DebugResultLines[40], "l40");
    p->InitDebugResultLine();
    p->AddDebugResultLine("again");
    EXPECT_EQ(p->NbDebugLines, 1);
    EXPECT_EQ(p->DebugResultLines[1], "again");
}

}  // namespace
