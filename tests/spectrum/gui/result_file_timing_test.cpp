// The result windows read a run's file only after the simulator that writes it
// has ended: while it runs they say so and read nothing; once the process
// service has reported its end they read it. The windows of the transient
// result (emission, spectrogram, FFT, eye diagram, I-V(t)), the AC window and
// the two S-parameter windows (the port file beside the schematic).
// A table cut inside its last row is read without that row, and the FFT window
// says so.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "schematic/tables.h"
#include "spectrum/emission/D_Fourier.h"
#include "spectrum/fft/D_FFT.h"
#include "spectrum/spectrogram/D_Sonagram.h"
#include "sparam/analysis/D_ParamS_2.h"
#include "sparam/viewer/D_SParam.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "viewers/D_AC.h"
#include "viewers/D_EyeDiag.h"
#include "viewers/D_IVt.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

namespace {

// One signal, a 10 MHz sine sampled every 0.1 ns over 1 us.
std::string SineTable() {
    std::string text = "  sine\n  Transient Analysis\n----\nIndex   time            v(out)\n----\n";
    for (int i = 0; i <= 10000; ++i) {
        const double t = i * 1e-10;
        text += std::to_string(i) + "\t" + FloatToStrDot(t) + "\t" +
                FloatToStrDot(std::sin(2 * std::numbers::pi * 1e7 * t)) + "\t\n";
    }
    return text;
}

const std::string AcListing =
    "                    rc\n   AC Analysis  Sun Dec 13 20:51:25  2026\n--------------------\n"
    "Index   frequency       v(in)      db(v(out))\n--------------------\n"
    "0\t1.000000e+02\t1.000000e+00,\t0.000000e+00\t0.000000e+00\t\n"
    "1\t1.000000e+03\t-1.000000e+00,\t0.000000e+00\t-2.000000e+01\t\n";

class ResultFileTiming : public testkit::WindowTest {
protected:
    void SetUp() override {
        ResetSimulationRun();
        SimSettings().SimulatorName = SimNgspice;
        Sch().CurrentFileName = JoinPath(folder.Path(), "run.sch");
        file = folder.Write("run.txt", SineTable());
    }
    void TearDown() override { ResetSimulationRun(); }
    TestFolder folder{"rudevi_spectrum_timing_"};
    std::string file;
};

TEST_F(ResultFileTiming, WindowsReadTheResultOnlyAfterTheSimulatorEnded) {
    TFormFourier fourier;
    TFormSonagram sonagram;
    TFormFFT fft;
    TFormEyeDiag eye;
    TFormIVt ivt;
    TFormAC ac;
    TFormParamS sparam;
    TFormParamS2 analysis;
    const std::string acFile = folder.Write("ac.txt", AcListing);
    // A one-port run: its port file and the magnitude and phase ngspice prints of S11.
    const std::string s11 = folder.Write("S11_run.txt", "  * run\n  AC Analysis  Sun Dec 13 2026\n-----\n"
                                                      "Index   frequency       mag((v(1)-50*i( 180/pi*phase(1e \n-----\n"
                                                      "0\t1000000.000000\t0.500000\t-45.000000\t\n"
                                                      "1\t10000000.000000\t0.400000\t-90.000000\t\n");
    const std::string spc =
        folder.Write("run.spc", "PortNumber(1)\nSimulator(Ngspice)\nPortName(P1)\nImpedance(50)\nS11(S11_run.txt)\n");
    SimulationRun().Running = true;  // for the texts said while the simulator runs
    const std::string spcBusy = RunStillWriting(spc);
    const std::string fileBusy = ResultFileMessage(ResultFileState::Running, file);
    const struct {
        const char* window;
        std::string file;  // the run's file the window reads
        std::string busy;  // what the window says while the simulator runs
        std::function<void()> open;
        std::function<std::string()> status;
        std::function<bool()> read;
    } cases[] = {
        {"emission", file, fileBusy, [&] { fourier.UpdateOptions(); },
         [&] { return fourier.StatusFourier->PanelText(0); }, [&] { return fourier.Store().SimuLoaded; }},
        {"spectrogram", file, fileBusy, [&] { sonagram.UpdateOptions(); },
         [&] { return sonagram.StatusBarSonagram->SimpleText(); }, [&] { return sonagram.SonagramLoaded; }},
        {"FFT", file, fileBusy,
         [&] {
             fft.displayMode = modeFFT;
             fft.UpdateOptions(0);
         },
         [&] { return fft.StatusFFT->PanelText(1); }, [&] { return fft.Data().pointNumber > 0; }},
        {"eye diagram", file, fileBusy, [&] { eye.UpdateOptionsWithProbes(file, {{"out", "out", "0"}}); },
         [&] { return eye.StatusEyeDiag->SimpleText(); }, [&] { return !eye.EditDataSimu->Text().empty(); }},
        {"I-V(t)", file, fileBusy, [&] { ivt.UpdateOptions(file); }, [&] { return ivt.StatusBarIVt->SimpleText(); },
         [&] { return !ivt.EditDataSimu->Text().empty() && ivt.StatusBarIVt->SimpleText().find(file) == 0; }},
        {"AC", acFile, ResultFileMessage(ResultFileState::Running, acFile), [&] { ac.UpdateOptions(acFile); },
         [&] { return ac.StatusAC->PanelText(0); }, [&] { return ac.DataLoadedAC(); }},
        {"S-parameter viewer", s11, spcBusy, [&] { sparam.UpdateOptions(); },
         [&] { return sparam.StatusParamS->SimpleText(); }, [&] { return sparam.SimuS.PointCount() == 2; }},
        {"S-parameter analysis", s11, spcBusy, [&] { analysis.UpdateOptions(); },
         [&] {
             const auto lines = analysis.RichEditErrorMessage->Lines().ToVector();
             return lines.empty() ? std::string() : lines.back();
         },
         [&] { return analysis.SourceLoaded("Simu", 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        SimulationRunState& run = SimulationRun();
        run.Running = true;
        run.Results = {{std::filesystem::canonical(c.file).string(), false, {}}};
        c.open();
        EXPECT_EQ(c.status(), c.busy);
        EXPECT_FALSE(c.read());
        SimulatorEnded(run.Serial, 0);  // as the process service reports it
        c.open();
        EXPECT_TRUE(c.read()) << c.status();
        EXPECT_EQ(c.status().find("still running"), std::string::npos) << c.status();
    }
}

TEST_F(ResultFileTiming, TheFftWindowSaysTheFileEndedInsideARow) {
    TFormFFT fft;
    folder.Write("run.txt", SineTable() + "10001\t1.0001e-06\t");
    fft.displayMode = modeFFT;
    fft.UpdateOptions(0);
    const std::string status = fft.StatusFFT->PanelText(1);
    EXPECT_NE(status.find("The file ended inside a row: that row was left out."), std::string::npos) << status;
    EXPECT_GT(fft.Data().pointNumber, 9000);
}

}  // namespace
