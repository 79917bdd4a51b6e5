// The spectrogram window on a chirp written by the test: computed when it opens
// on a one-signal result, drawn in the colour scale, the track bar redrawing the
// map without a new transform, the click read-out, a long signal cut with a
// note, the sound written and played through the silent back-end, and the
// buffers given back on Close; the transient window's Specgram button leading here.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "platform/sound.h"
#include "schematic/tables.h"
#include "platform/window_registry.h"
#include "spectrum/emission/D_Fourier.h"
#include "spectrum/fft/D_FFT.h"
#include "spectrum/spectrogram/D_Sonagram.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "viewers/D_DDP.h"

#include <QImage>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

// A print table of one signal: a chirp from 200 MHz rising by 800 MHz per us, sampled every `step`.
std::string ChirpTable(double length, double step) {
    std::string text = "  chirp\n  Transient Analysis\n----\nIndex   time            v(out)\n----\n";
    const int n = static_cast<int>(std::lround(length / step));
    for (int i = 0; i <= n; ++i) {
        const double t = i * step;
        const double v = std::sin(2 * std::numbers::pi * (2e8 * t + 0.5 * 8e14 * t * t));
        text += std::to_string(i) + "\t" + FloatToStrDot(t) + "\t" + FloatToStrDot(v) + "\t\n";
    }
    return text;
}

class SonagramWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        previous = plat::SetSoundBackend(&sound);
        SimSettings().SimulatorName = SimNgspice;
        Sch().CurrentFileName = JoinPath(folder.Path(), "chirp.sch");
        w.resize(900, 620);
        w.Show();
    }
    void TearDown() override { plat::SetSoundBackend(previous); }
    TestFolder folder{"rudevi_sonagram_window_"};
    plat::RecordingSoundBackend sound;
    plat::SoundBackend* previous = nullptr;
    TFormSonagram w;
};

TEST_F(SonagramWindowTest, ChirpIsComputedOnOpeningAndDrawn) {
    folder.Write("chirp.txt", ChirpTable(2e-6, 0.1e-9));
    EXPECT_FALSE(w.Matrix().Allocated());
    w.UpdateOptions();
    ASSERT_TRUE(w.SonagramLoaded);
    EXPECT_EQ(w.StatusBarSonagram->SimpleText(), JoinPath(folder.Path(), "chirp.txt") + " read. 1 curves found.");
    EXPECT_EQ(w.ComboBoxChooseNode->Text(), "v(out)");
    EXPECT_TRUE(w.Matrix().Allocated());
    EXPECT_EQ(w.ResampledCount(), 20001);
    EXPECT_EQ(w.Matrix().SliceCount, 78);  // 512-point slices every 256 samples

    // The map holds the top colours along the chirp and the black background elsewhere.
    testkit::Pump();
    const int renders = w.MapRenders();
    const QImage& picture = w.PaintColorSpectrum->Picture().Image();
    const SonagramFrame f = SonagramFrameOf(w.PaintColorSpectrum->width(), w.PaintColorSpectrum->height());
    EXPECT_EQ(picture.pixel(f.x0 - 10, f.y0 + 5), qRgb(0xF0, 0xF0, 0xF0));
    int hot = 0;
    for (int y = f.y0; y < f.y1; ++y)
        if (qRed(picture.pixel((f.x0 + f.x1) / 2, y)) >= 245 && qGreen(picture.pixel((f.x0 + f.x1) / 2, y)) >= 200) ++hot;
    EXPECT_GT(hot, 0);
    EXPECT_FALSE(testkit::GrabToPng(&w, "sonagram_window_chirp").empty());

    // The track bar redraws the map from the matrix: no new slices, one new render.
    const double cell = w.Matrix().At(10, 40);
    w.TrackBar->SetPosition(10);
    EXPECT_EQ(w.SoundAmplitude, 10);
    EXPECT_EQ(w.MapRenders(), renders + 1);
    EXPECT_EQ(w.Matrix().At(10, 40), cell);
    // A repaint without a change shows the retained map.
    w.PaintColorSpectrum->Invalidate();
    testkit::Pump();
    EXPECT_EQ(w.MapRenders(), renders + 1);

    // The click read-out in the middle of the map.
    const int x = (f.x0 + f.x1) / 2, y = (f.y0 + f.y1) / 2;
    w.PaintColorSpectrumMouseDown(x, y);
    EXPECT_TRUE(w.LastReadout().Inside);
    EXPECT_EQ(w.LastReadout().Bin, static_cast<int>(w.LastReadout().Freq / (1e10 / 512)));

    // A longer FFT recomputes; Close gives the matrix back.
    testkit::SelectComboItem(w.ComboFFTSonagram, 0);
    EXPECT_EQ(w.Matrix().SliceCount, 4);
    testkit::Click(w.sbClose);
    EXPECT_FALSE(w.Matrix().Allocated());
    EXPECT_FALSE(w.Visible());
}

TEST_F(SonagramWindowTest, LongSignalIsCutWithANote) {
    folder.Write("chirp.txt", ChirpTable(24e-6, 1e-9));
    ASSERT_NO_THROW(w.UpdateOptions());
    EXPECT_EQ(w.ResampledCount(), 200000);
    EXPECT_EQ(w.Matrix().SliceCount, 512);
    EXPECT_EQ(w.StatusBarSonagram->SimpleText(), SonagramCutNote);
}

TEST_F(SonagramWindowTest, MissingResultAndSoundThroughThePlatform) {
    w.UpdateOptions();
    EXPECT_FALSE(w.SonagramLoaded);
    EXPECT_EQ(w.StatusBarSonagram->SimpleText(), "No transient simulation result file (.txt) found!");
    EXPECT_EQ(w.Matrix().SliceCount, 1);
    EXPECT_FALSE(w.Matrix().Allocated());

    // The sound is the FFT window's signal: while it holds none, nothing is
    // written or played and the window says why.
    TFormFFT fft;
    plat::Registry().Set("FormFFT", &fft);
    struct Forget {
        ~Forget() { plat::Registry().Set("FormFFT", nullptr); }
    } forget;
    const std::string wav = JoinPath(folder.Path(), "chirp.WAV");
    const std::string before = CurrentDir();
    ASSERT_TRUE(ChangeCurrentDir(folder.Path()));
    testkit::Click(w.sbPlaySound);
    EXPECT_EQ(w.StatusBarSonagram->SimpleText(),
              "No signal in the FFT window: no sound written. Transform a signal there first.");
    EXPECT_FALSE(FileExists(wav));
    EXPECT_TRUE(sound.played.empty());

    fft.Data().pointNumber = 3;
    fft.Data().points[0] = 100, fft.Data().points[1] = -100, fft.Data().points[2] = 0.3;
    // A folder in the sound file's place: the status says why nothing is written.
    ASSERT_TRUE(std::filesystem::create_directory(wav));
    testkit::Click(w.sbPlaySound);
    ASSERT_FALSE(ui.status.empty());
    EXPECT_EQ(ui.status.back().second, "Cannot write \"chirp.WAV\": it is not a regular file");
    EXPECT_TRUE(sound.played.empty());
    std::filesystem::remove(wav);
    testkit::Click(w.sbPlaySound);
    ChangeCurrentDir(before);
    ASSERT_EQ(sound.played, (std::vector<std::string>{"chirp.WAV"}));
    EXPECT_EQ(TestFolder::Read(wav).size(), 44u + 3 * 2);
    ASSERT_FALSE(ui.status.empty());
    EXPECT_EQ(ui.status.back().second, "WAV sound stored in \"chirp.WAV\", 3 samples");
}

// "Draw" without a signal read, in a window opened on no result and after a
// file that did not read: the status bar says why, no dialog opens, no file is
// written and the map drawn before stays.
TEST_F(SonagramWindowTest, DrawWithoutASignalSaysWhyAndKeepsTheMap) {
    const std::string why = "No signal to draw: read a transient result file with \"...\" first, then press \"Draw\".";
    w.UpdateOptions();
    ASSERT_FALSE(w.SonagramLoaded);
    testkit::Click(w.sbFullSonagram);
    EXPECT_EQ(w.StatusBarSonagram->SimpleText(), why);
    EXPECT_EQ(w.Matrix().SliceCount, 1);

    folder.Write("chirp.txt", ChirpTable(1e-6, 0.1e-9));
    w.UpdateOptions();
    ASSERT_TRUE(w.SonagramLoaded);
    ASSERT_EQ(w.Matrix().SliceCount, 39);
    const double cell = w.Matrix().At(10, 40);
    ui.dialogs.AnswerFile(folder.Write("broken.txt", "no listing\n"));
    testkit::Click(w.sbFile);
    ASSERT_FALSE(w.SonagramLoaded);
    const std::size_t dialogs = ui.dialogs.shown.size();
    testkit::Click(w.sbFullSonagram);
    EXPECT_EQ(w.StatusBarSonagram->SimpleText(), why);
    EXPECT_EQ(w.Matrix().SliceCount, 39);
    EXPECT_EQ(w.Matrix().At(10, 40), cell);
    EXPECT_EQ(ui.dialogs.shown.size(), dialogs);
    EXPECT_TRUE(ui.Messages().empty());
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++files;
    EXPECT_EQ(files, 2u);
    testkit::Pump();
    EXPECT_FALSE(testkit::GrabToPng(&w, "sonagram_window_draw_without_signal").empty());
}

TEST_F(SonagramWindowTest, TransientWindowSpecgramClosesItAndOpens) {
    TFormDDP ddp;
    ddp.Show();
    EXPECT_FALSE(ddp.sbSpecgram->isEnabled());
    bool opened = false;
    ddp.ConnectSpectrogramWindow([&] { opened = !ddp.Visible(); });
    ASSERT_TRUE(ddp.sbSpecgram->isEnabled());
    testkit::Click(ddp.sbSpecgram);
    EXPECT_TRUE(opened);
}

// The emission window, opened modally as its menu item does, hands over to the
// spectrogram; the spectrogram's "FFT" brings the emission window back, up and
// modal, until it is closed.
TEST_F(SonagramWindowTest, EmissionWindowSpecgramThenFFTBringsTheEmissionWindowBack) {
    folder.Write("chirp.txt", ChirpTable(2e-6, 0.1e-9));
    TFormFourier fourier;
    plat::Registry().Set("FormFourier", &fourier);
    plat::Registry().Set("FormSonagram", &w);
    struct Forget {
        ~Forget() {
            plat::Registry().Set("FormFourier", nullptr);
            plat::Registry().Set("FormSonagram", nullptr);
        }
    } forget;
    w.Hide();
    bool sonagramModal = false, fourierHidden = false, fourierBack = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (w.InModal() && w.Visible() && !sonagramModal) {
            sonagramModal = true;
            fourierHidden = !fourier.Visible();
            testkit::Click(w.sbFFT);
        } else if (sonagramModal && !w.Visible() && fourier.Visible() && fourier.InModal()) {
            poll.stop();
            fourierBack = true;
            EXPECT_FALSE(testkit::GrabToPng(&fourier, "emission_back_from_spectrogram").empty());
            fourier.Close();
        }
    });
    testkit::RunModal(fourier, [&](plat::Form&) {
        poll.start();
        testkit::Click(fourier.sbSpecgram);
    });
    EXPECT_TRUE(sonagramModal);
    EXPECT_TRUE(fourierHidden);
    EXPECT_TRUE(fourierBack);
    EXPECT_FALSE(fourier.Visible());
    EXPECT_FALSE(w.Visible());
}

}  // namespace
