/*
 * Runs the Spectrogram window. Its constructor lays out every control in code and wires each event
 * to a member. OpenSpectrogramWindow calls UpdateOptions before each modal showing, so the
 * schematic's transient result is read afresh. Reading a file only fills the signal list.
 * ComputeSonagram resamples the chosen signal into resampled_ and refills matrix_ after Draw, a
 * change of FFT size or window, or a single-signal read. Scale, amplitude and top frequency only
 * change the SonagramView, so they repaint without a transform. PaintMap rebuilds map_ only when
 * mapStale_ is set or the frame size changed.
 */
#include "spectrum/spectrogram/D_Sonagram.h"

#include "platform/bitmap.h"
#include "platform/command_table.h"
#include "platform/form_builder.h"
#include "platform/sound.h"
#include "platform/window_registry.h"
#include "plot/color_scale.h"
#include "schematic/tables.h"
#include "simresults/result_readers.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator_config.h"
#include "spectrum/fft/D_FFT.h"
#include "spectrum/emission/D_Fourier.h"
#include "spectrum/spectrogram/wav_writer.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/text_words.h"
#include "util/ui_port.h"
#include "viewers/D_DDP.h"

#include <QImage>

#include <array>

namespace {

// Fill of the map box, of the background behind the frame drawing and of the read-out text.
constexpr plat::TColor MenuColor = 0xF0F0F0;

// Builds a drop-down list that allows choosing only, with no typed text. It is filled with items
// and shows item selected; -1 selects nothing, as for the signal list before a file is read.
plat::ComboBox* ListCombo(plat::FormBuilder& b, const std::string& name, plat::Bounds at,
                          const std::vector<std::string>& items, int selected) {
    auto* c = b.Add<plat::ComboBox>(name, at);
    c->SetStyle(plat::ComboStyle::DropDownList);
    for (const std::string& s : items) c->Items().Add(s);
    c->SetItemIndex(selected);
    return c;
}

std::string StatusReadText(const std::string& name, int count) {
    return name + " read. " + Str(count) + " curves found.";
}

// The status of a sound file that could not be written, with why where the
// writer's own checks tell (a read-only file, a folder in its place, a folder
// that cannot be written).
std::string CannotWriteText(const std::string& name) {
    // CheckSavable adds a reason only when it throws InOutError; when it passes, the text names
    // the file alone.
    std::string text = "Cannot write \"" + name + "\"";
    try {
        CheckSavable(name);
    } catch (const InOutError& e) {
        text += ": " + WhyNotSaved(e);
    }
    return text;
}

}  // namespace

// map_ exists from the start so PaintMap can compare its size before the first render.
TFormSonagram::TFormSonagram() : Form(nullptr, "FormSonagram"), map_(std::make_unique<plat::Bitmap>()) {
    SetCaption("Spectrogram");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(900, 620);

    StatusBarSonagram = new plat::StatusBar(this, "StatusBarSonagram");
    StatusBarSonagram->SetAlign(plat::Align::Bottom);
    StatusBarSonagram->SetSimplePanel(true);
    Panel1 = new plat::Panel(this, "Panel1");
    Panel1->SetAlign(plat::Align::Right);
    Panel1->SetWidth(200);
    PaintColorSpectrum = new plat::PaintBox(this, "PaintColorSpectrum");
    PaintColorSpectrum->SetAlign(plat::Align::Client);
    PaintColorSpectrum->SetColor(MenuColor);
    // Paint and click events go to PaintMap and PaintColorSpectrumMouseDown; port_ wraps the same
    // canvas for the frame drawing and the click marks.
    PaintColorSpectrum->OnPaint = [this] { PaintMap(); };
    PaintColorSpectrum->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintColorSpectrumMouseDown(x, y);
    };
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintColorSpectrum->Canvas());

    plat::FormBuilder b(Panel1);
    b.AddLabel("LabelFile", "SPICE simu:", {8, 6, 100, 18});
    EditFile = b.AddEdit("EditFile", {8, 24, 150, 24});
    sbFile = b.AddSpeedButton("sbFile", "...", {162, 24, 30, 24}, [this] { sbFileClick(); });
    b.AddLabel("LabelSignals", "Signals:", {8, 54, 100, 18});
    ComboBoxChooseNode = ListCombo(b, "ComboBoxChooseNode", {8, 72, 120, 24}, {}, -1);
    sbFullSonagram = b.AddSpeedButton("sbFullSonagram", "Draw", {134, 72, 58, 24}, [this] { sbFullSonagramClick(); });
    sbFullSonagram->SetHint("Full Sonagram");
    // The items are in MHz, in the order of the tops table in RadioFreqClick; item 0 matches the
    // starting SonagramFreqMax of 5e9 Hz.
    RadioFreq = b.Add<plat::RadioGroup>("RadioFreq", "Max freq. (MHz)", {8, 102, 104, 150});
    for (const char* f : {"5000", "2000", "1000", "500", "200", "100"}) RadioFreq->Items().Add(f);
    RadioFreq->SetItemIndex(0);
    RadioFreq->SetHint("Change max. freq");
    RadioFreq->OnClick = [this] { RadioFreqClick(); };
    // The box is 150 px high, the height DrawSonagramPalette fills with 101 bands; the High,
    // Medium and Low labels sit beside its top, middle and bottom.
    PaintPalette = new plat::PaintBox(Panel1, "PaintPalette");
    PaintPalette->setGeometry(118, 102, 29, 150);
    PaintPalette->SetHint("Correspondance dB/couleurs");
    PaintPalette->OnPaint = [this] { DrawSonagramPalette(*palettePort_); };
    palettePort_ = std::make_unique<plat::CanvasPortAdapter>(PaintPalette->Canvas());
    b.AddLabel("LabelHigh", "High", {151, 102, 46, 16});
    b.AddLabel("LabelMedium", "Medium", {151, 170, 46, 16});
    b.AddLabel("LabelLow", "Low", {151, 236, 46, 16});
    b.AddLabel("LabelAmplitude", "Amplitude", {8, 258, 100, 18});
    // SonagramCellLevel divides the amplitude by 5, so the starting position leaves levels as
    // computed and 10 doubles them.
    TrackBar = b.Add<plat::TrackBar>("TrackBar", {8, 276, 184, 26});
    TrackBar->SetRange(0, 10);
    TrackBar->SetPageSize(1);
    TrackBar->SetPosition(5);
    TrackBar->SetHint("Sound Amplitude");
    TrackBar->OnChange = [this] { TrackBarChange(); };
    b.AddLabel("LabelTicks", "0             5            10", {8, 302, 184, 16});
    b.AddLabel("LabelReso", "FFT resolution", {8, 322, 120, 18});
    // Item 4 is 512 points (8192 >> 4), the size UpdateOptions restores.
    ComboFFTSonagram = ListCombo(b, "ComboFFTSonagram", {8, 340, 184, 24}, SonagramFftItems(), 4);
    ComboFFTSonagram->SetHint("Change FFT resolution");
    ComboFFTSonagram->OnChange = [this] { ComboFFTSonagramChange(); };
    b.AddLabel("LabelWindow", "Window :", {8, 374, 60, 18});
    // The item order matters: ComputeSonagram weights with Blackman for item 0, Hamming for 1 and
    // nothing for any other.
    ComboWindow = ListCombo(b, "ComboWindow", {70, 370, 122, 24}, {"Blackman", "Hamming", "Rectangular"}, 0);
    ComboWindow->SetHint("Change windowing");
    ComboWindow->OnChange = [this] { ComboWindowChange(); };
    sbLinZ = b.AddSpeedButton("sbLinZ", "Lin", {8, 402, 50, 24}, [this] { sbScaleClick(false); });
    sbLogZ = b.AddSpeedButton("sbLogZ", "Log", {62, 402, 50, 24}, [this] { sbScaleClick(true); });
    sbLinZ->SetHint("Lin. scale");
    sbLogZ->SetHint("Log.scale");
    // Group index 1 makes Lin and Log exclusive; sbScaleClick also sets both states itself.
    for (plat::SpeedButton* s : {sbLinZ, sbLogZ}) s->SetGroupIndex(1);
    sbLinZ->SetDown(true);
    sbPlaySound = b.AddSpeedButton("sbPlaySound", "Play Sound", {8, 434, 184, 26}, [this] { sbPlaySoundClick(); });
    // Two buttons kept in their places with nothing behind them: a press says so.
    const std::pair<plat::SpeedButton*, const char*> inert[] = {
        {b.AddSpeedButton("sbAddMeas", "Add Meas.", {8, 466, 90, 26}), "the spectrogram reads no measurement."},
        {b.AddSpeedButton("sbSave", "Save", {102, 466, 90, 26}), "the spectrogram is not saved to a file."}};
    inert[0].first->SetHint("Add measurement (.tran)");
    for (const auto& entry : inert) {
        plat::SpeedButton* button = entry.first;
        const char* why = entry.second;
        // The button and its reason are captured by value because the array is local to the
        // constructor and gone once the button is pressed.
        button->OnClick = [this, button, why] { StatusBarSonagram->SetSimpleText(Quoted(button->Caption()) + ": " + why); };
    }
    sbFFT = b.AddSpeedButton("sbFFT", "FFT", {8, 498, 58, 26}, [this] { sbFFTClick(); });
    sbVofT = b.AddSpeedButton("sbVofT", "V(t)", {70, 498, 58, 26}, [this] { sbVofTClick(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {132, 498, 60, 26}, [this] { sbCloseClick(); });

    // Filter 1 is the text results and filter 2 the raw ones; UpdateOptions picks one by the
    // configured simulator.
    OpenSimu.DefaultExt = "*.txt";
    OpenSimu.Filter =
        "WinSPICE simulation file (*.txt)|*.txt|LTSPICE simulation file (*.raw)|*.raw|All files (*.*)|*.*";
}

TFormSonagram::~TFormSonagram() = default;

// Any index outside 0..5, including no selection, gives 512.
int TFormSonagram::FftSize() const { return SonagramFftSize(ComboFFTSonagram->ItemIndex()); }

// Everything besides the matrix that RenderSonagram, the scale and the click read-out need.
SonagramView TFormSonagram::View() const {
    return SonagramView{FftSize(), SonagramFreqMax, sbLogZ->Down(), SoundAmplitude};
}

// Restores the window's defaults except the top-frequency radio and the amplitude track bar, which
// keep their last settings.
void TFormSonagram::UpdateOptions() {
    // The matrix takes its memory on the first computation.
    if (matrix_.Allocated()) matrix_.Reset();
    matrix_.SliceCount = 1;
    ComboFFTSonagram->SetItemIndex(4);
    WriteFftSize();
    ComboWindow->SetItemIndex(0);
    sbLinZ->SetDown(true);
    // The previous result and its samples are dropped before the new read, so a failed read leaves
    // nothing of the last one.
    signals_ = SimResult{};
    resampled_.clear();
    SonagramLoaded = false;
    ComboBoxChooseNode->Items().Clear();
    EditFile->SetText("");
    const std::string& simulator = SimSettings().SimulatorName;
    const bool raw = simulator == SimLTSpice;
    const std::string name = TransientResultFile();
    // Set before any read so the file dialog opens on the kind of file the simulator writes.
    OpenSimu.FilterIndex = raw ? 2 : 1;
    // A nonempty answer means the result file is still being written: nothing is read and that
    // text is shown instead.
    const std::string busy = ResultStillWritten(name);
    if (busy.empty() && !name.empty() && FileExists(name)) SonagramLoaded = ReadResultFile(name, raw);
    if (!busy.empty()) {
        StatusBarSonagram->SetSimpleText(busy);
        EditFile->SetText("");
    } else if (SonagramLoaded && signals_.NbSignals() != 0) {
        StatusBarSonagram->SetSimpleText(WithCutNote(signals_, StatusReadText(name, signals_.NbSignals())));
        EditFile->SetText(name);
        ComboBoxChooseNode->SetItemIndex(0);
    } else {
        // The result of a drawing never saved is named as such.
        const bool unsaved = !FileExists(name) && IsUnsavedDrawingResult(name);
        // A missing file that belongs to a drawing never saved gets ResultFileProblem's
        // explanation instead of the generic message.
        StatusBarSonagram->SetSimpleText(unsaved ? ResultFileProblem(name)
                                                 : "No transient simulation result file (.txt) found!");
        EditFile->SetText("");
    }
    // Only a single-signal result is transformed at once; with several, the user picks one and
    // presses Draw. Either way the map is then painted.
    if (SonagramLoaded && signals_.NbSignals() == 1) ComputeSonagram(1);
    DrawSonagram();
}

bool TFormSonagram::ReadResultFile(const std::string& fileName, bool raw) {
    ComboBoxChooseNode->Items().Clear();
    // The list mirrors the parsed signals in order, so list item i is signal i + 1 for
    // ComputeSonagram.
    signals_ = raw ? ReadTranRawSimuFile(fileName) : ReadTranTxtSimuFile(fileName);
    for (const ResultSignal& s : signals_.Signals) ComboBoxChooseNode->Items().Add(s.Name);
    return signals_.Read();
}

void TFormSonagram::ComputeSonagram(int k) {
    // Emptied first so that, with no file loaded, the matrix is recomputed from no samples and
    // ends with no slice.
    resampled_.clear();
    WriteFftSize();
    bool cut = false;
    std::string refusal;
    if (SonagramLoaded) {
        if (k < 1 || k > signals_.NbSignals()) throw RangeError();
        // The signal is put on a uniform grid at SonagramRate, which all the time and frequency
        // arithmetic assumes. Cut tells that the point limit was reached and Refusal why the time
        // column was refused.
        Resampled r = ResampleSignal(signals_.Time, signals_.Signals[k - 1].Values, SonagramRate);
        resampled_ = std::move(r.Values);
        cut = r.Cut;
        refusal = std::move(r.Refusal);
    }
    ::ComputeSonagram(matrix_, resampled_, FftSize(), ComboWindow->ItemIndex(), [](int p, int count) {
        Ui().ShowStatus(0, "Compute FFT n\u00b0 " + Str(p) + "/" + Str(count));
    });
    if (cut) StatusBarSonagram->SetSimpleText(SonagramCutNote);
    // Written after the cut note, so a refusal replaces it.
    if (!refusal.empty()) StatusBarSonagram->SetSimpleText(refusal + " No spectrogram is computed.");
    mapStale_ = true;
}

// The amplitude is read from the track bar only here, so draws and sound use its current position.
void TFormSonagram::UpdateScaleSonagram() { SoundAmplitude = TrackBar->Position(); }

// Marking the map stale makes PaintMap re-render even at an unchanged size, which scale, amplitude
// and top-frequency changes need.
void TFormSonagram::DrawSonagram() {
    UpdateScaleSonagram();
    mapStale_ = true;
    PaintColorSpectrum->Repaint();
    PaintPalette->Repaint();
}

void TFormSonagram::PaintMap() {
    const int W = PaintColorSpectrum->width(), H = PaintColorSpectrum->height();
    const SonagramView v = View();
    // The frame, ticks and labels are redrawn on every paint; only the map pixels are cached.
    DrawSonagramFrame(*port_, W, H, matrix_.SliceCount, v, MenuColor);
    const SonagramFrame f = SonagramFrameOf(W, H);
    // A box too small to leave room inside the margins (30 px left, top and right, 40 px below)
    // shows the frame only.
    if (f.x1 <= f.x0 || f.y1 <= f.y0) return;
    if (mapStale_ || map_->Width() != f.x1 - f.x0 || map_->Height() != f.y1 - f.y0) {
        // The map's pixels, written once per change of data, scale or size.
        const SonagramPicture pic = RenderSonagram(matrix_, v, W, H);
        std::array<QRgb, 101> colours{};
        for (int n = 0; n <= 100; ++n) {
            const plat::TColor c = ValueToScaleColor(n);
            // Red is taken from the low byte of each TColor, green from the next and blue from the
            // third; the table is built once per render.
            colours[n] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        }
        QImage image(pic.Width, pic.Height, QImage::Format_RGB32);
        for (int y = 0; y < pic.Height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const std::int16_t* index = pic.Index.data() + static_cast<std::size_t>(y) * pic.Width;
            // Index -1 marks pixels no cell covers and is painted black.
            for (int x = 0; x < pic.Width; ++x) line[x] = index[x] < 0 ? qRgb(0, 0, 0) : colours[index[x]];
        }
        map_->Assign(image);
        mapStale_ = false;
        ++mapRenders_;
    }
    // The cached map goes at the frame's top-left corner, over the background just filled.
    PaintColorSpectrum->Canvas().Draw(f.x0, f.y0, *map_);
}

void TFormSonagram::sbFileClick() {
    // A cancelled dialog or a vanished file leaves the current signals untouched.
    if (!OpenSimu.Execute() || !FileExists(OpenSimu.FileName)) return;
    const std::string name = OpenSimu.FileName;
    EditFile->SetText(name);
    signals_ = SimResult{};
    ComboBoxChooseNode->Items().Clear();
    // The kind is chosen by the last three characters in three spellings only; any other ending,
    // such as tXt, is not read.
    const std::string end = LastThreeChars(name);
    if (end == "txt" || end == "TXT" || end == "Txt")
        SonagramLoaded = ReadResultFile(name, false);
    else if (end == "raw" || end == "RAW" || end == "Raw")
        SonagramLoaded = ReadResultFile(name, true);
    else
        SonagramLoaded = false;
    // Reading only fills the signal list; nothing is computed until Draw is pressed.
    if (SonagramLoaded && signals_.NbSignals() > 0) {
        StatusBarSonagram->SetSimpleText(StatusReadText(name, signals_.NbSignals()));
        ComboBoxChooseNode->SetItemIndex(0);
    } else {
        StatusBarSonagram->SetSimpleText("No transient simulation result file (.txt/.raw) found!");
    }
}

void TFormSonagram::sbFullSonagramClick() {
    // Without a signal read there is nothing to compute: the map drawn stays.
    if (!SonagramLoaded || signals_.NbSignals() == 0) {
        StatusBarSonagram->SetSimpleText(
            "No signal to draw: read a transient result file with \"...\" first, then press \"Draw\".");
        return;
    }
    // List index 0 is signal 1.
    ComputeSonagram(ComboBoxChooseNode->ItemIndex() + 1);
    DrawSonagram();
}

void TFormSonagram::ComboFFTSonagramChange() {
    WriteFftSize();
    // Without a file the new size still reaches the FFT window, but nothing is recomputed or
    // redrawn.
    if (!SonagramLoaded) return;
    ComputeSonagram(ComboBoxChooseNode->ItemIndex() + 1);
    DrawSonagram();
}

void TFormSonagram::WriteFftSize() {
    // The FFT window's transform size follows this window's choice.
    if (auto* fft = plat::Registry().Get<TFormFFT>("FormFFT")) fft->Data().fftSize = FftSize();
}

void TFormSonagram::ComboWindowChange() {
    // Without a file the existing map is only repainted.
    if (SonagramLoaded) ComputeSonagram(ComboBoxChooseNode->ItemIndex() + 1);
    DrawSonagram();
}

void TFormSonagram::RadioFreqClick() {
    // Tops in Hz in the order of the radio items; an index outside them keeps the current top. No
    // recomputation is needed, because the top only sets how many bins are shown.
    static const double tops[] = {5e9, 2e9, 1e9, 5e8, 2e8, 1e8};
    const int i = RadioFreq->ItemIndex();
    if (i >= 0 && i < 6) SonagramFreqMax = tops[i];
    DrawSonagram();
}

void TFormSonagram::sbScaleClick(bool logScale) {
    sbLogZ->SetDown(logScale);
    sbLinZ->SetDown(!logScale);
    DrawSonagram();
}

void TFormSonagram::TrackBarChange() { DrawSonagram(); }

void TFormSonagram::PaintColorSpectrumMouseDown(int x, int y) {
    if (!SonagramLoaded) return;
    const int W = PaintColorSpectrum->width(), H = PaintColorSpectrum->height();
    // The read-out comes from the matrix and view, not from the painted pixels; a click outside
    // the frame keeps the last read-out.
    const SonagramReadout r = SonagramClick(matrix_, View(), W, H, x, y);
    if (!r.Inside) return;
    readout_ = r;
    // The mark and text are drawn straight on the canvas, outside PaintMap: a small square on the
    // click with the text below it.
    port_->SetBrushStyle(PortBrushStyle::Solid);
    port_->SetBrushColor(plat::clGreen);
    port_->FillRect(x - 2, y - 2, x + 2, y + 2);
    port_->SetBrushColor(MenuColor);
    port_->SetFontColor(plat::clBlack);
    port_->TextOut(x - 10, y + 10, r.Text);
    PaintColorSpectrum->update();
}

void TFormSonagram::sbPlaySoundClick() {
    // The sound is the FFT window's signal: without one there is nothing to
    // write, and no empty file is left behind.
    std::vector<std::int16_t> samples;
    UpdateScaleSonagram();
    // Without an FFT window, or with no points there, samples stays empty.
    if (auto* fft = plat::Registry().Get<TFormFFT>("FormFFT"))
        samples = SonagramSoundSamples(fft->Data().points, fft->Data().pointNumber, SoundAmplitude);
    if (samples.empty()) {
        StatusBarSonagram->SetSimpleText("No signal in the FFT window: no sound written. Transform a signal there first.");
        return;
    }
    // The WAV takes the schematic file's name with its extension replaced.
    const std::string name = SonagramWavName(Sch().CurrentFileName);
    WavWriter writer;
    InitWavWriter(writer);
    // 11025 samples per second, one channel, 16 bits per sample.
    if (!OpenWavWriter(writer, name, 11025, 1, 16)) {
        Ui().ShowStatus(0, CannotWriteText(name));
        return;
    }
    const bool written = WriteWavSamples(writer, samples);
    // The writer is closed even when writing failed, and either failure gives the same message.
    if (!CloseWavWriter(writer) || !written) {
        Ui().ShowStatus(0, CannotWriteText(name));
        return;
    }
    Ui().ShowStatus(0, "WAV sound stored in \"" + name + "\", " + Str(static_cast<int>(samples.size())) + " samples");
    plat::PlaySoundAsync(name);
}

void TFormSonagram::sbVofTClick() {
    // The result file name is taken before this window closes and releases its data; the V(t)
    // window then opens on it if that window exists.
    const std::string file = TransientResultFile();
    sbCloseClick();
    if (auto* ddp = plat::Registry().Get<TFormDDP>("FormDDP")) {
        ddp->UpdateOptions(file);
        ddp->Show();
    }
}

// Closing first releases this window's data before the emission window opens.
void TFormSonagram::sbFFTClick() {
    sbCloseClick();
    OpenEmissionWindow(false);
}

void TFormSonagram::sbCloseClick() {
    signals_ = SimResult{};
    // Swapping with an empty vector frees the capacity, which clear would keep.
    std::vector<double>().swap(resampled_);
    matrix_.Release();
    // An empty map also differs in size from any frame, so the next paint renders anew.
    map_->SetSize(0, 0);
    mapStale_ = true;
    Close();
}

void OpenSpectrogramWindow() {
    auto* w = plat::Registry().Get<TFormSonagram>("FormSonagram");
    if (!w) return;
    w->UpdateOptions();
    // UpdateOptions runs before every modal showing, so each opening rereads the result.
    w->ShowModal();
}
