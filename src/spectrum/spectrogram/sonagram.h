#pragma once
// The spectrogram's arithmetic: one transient signal resampled on 0.1 ns, cut
// into half-overlapping slices, each slice weighted and transformed, the
// magnitudes kept per slice and bin; the colour level of every cell, the map's
// pixels, the click read-out and the sound samples.
#include "util/canvas_port.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int SonagramSliceLast = 512;      // slices 0 .. 511 used
inline constexpr int SonagramBinLast = 16384;      // bins 0 .. 16384
inline constexpr int SonagramPointLimit = 200000;  // points read, resampled records
inline constexpr double SonagramRate = 1e10;       // resampling rate, samples per second
inline constexpr double SonagramNoValue = -200.0;

// The note shown when a signal is cut at the resampling limit.
inline constexpr const char* SonagramCutNote = "Signal longer than 20 us: only its first 200000 points are used.";

// Items of the FFT size list ("8192 points" .. "256 points") and the size of an
// item; no selection (-1) gives 512.
const std::vector<std::string>& SonagramFftItems();
int SonagramFftSize(int itemIndex);

// The window weights for n = 0 .. N-1 (cosines over N).
std::vector<double> SonagramBlackman(int N);
std::vector<double> SonagramHamming(int N);

// The values of a signal resampled on the grid 0, dt, 2 dt, ... (dt = 1 / rate):
// record 1 is the first point as read, record r >= 2 the linear interpolation at
// (r - 1) dt, up to the last grid time not beyond the last point. At most
// SonagramPointLimit records; `cut` tells that the signal went beyond them.
// Times that TimeColumnRefusal refuses give no record and the refusal's text.
struct Resampled {
    std::vector<double> Values;
    bool Cut = false;
    std::string Refusal;
};
Resampled ResampleSignal(const std::vector<double>& time, const std::vector<double>& values, double rate);

// The magnitude matrix, (SonagramSliceLast + 1) x (SonagramBinLast + 1) cells.
// It takes its memory when a computation starts and gives it back on Release.
class SonagramMatrix {
public:
    bool Allocated() const { return !cells_.empty(); }
    // Allocates when needed and sets every cell to SonagramNoValue.
    void Reset();
    void Release();
    double At(int slice, int bin) const;
    double& At(int slice, int bin);
    int SliceCount = 1;

private:
    std::vector<double> cells_;
};

// Recomputes the matrix from the resampled values with FFT size N and weighting
// (0 Blackman, 1 Hamming, any other none). Slices start every N/2 samples; the
// samples of a slice beyond the resampled data read 0. `progress(p, count)`
// runs after slice p.
void ComputeSonagram(SonagramMatrix& m, const std::vector<double>& resampled, int N, int windowItem,
                     const std::function<void(int, int)>& progress = {});

// How the map is drawn.
struct SonagramView {
    int N = 512;
    double FreqMax = 5e9;
    bool LogScale = false;
    double Amplitude = 5;  // the track bar's position: a gain on the levels
};

// The highest bin shown: Round(FreqMax 1e-10 N).
int SonagramTopBin(const SonagramView& v);
// The scale over the cells drawn: linear top, or logarithmic top and bottom in dBuV.
struct SonagramScale {
    double Top = 0, Bottom = 0;
};
SonagramScale ComputeSonagramScale(const SonagramMatrix& m, const SonagramView& v);
// The level 0 .. about 100 of a cell, and its colour index 0 .. 100.
double SonagramCellLevel(double cell, const SonagramScale& s, const SonagramView& v);
int SonagramColorIndex(double level);

// The map area of a paint box W x H: x0 = 30, y0 = 30, x1 = W - 30, y1 = H - 40.
struct SonagramFrame {
    int x0 = 30, y0 = 30, x1 = 0, y1 = 0;
};
SonagramFrame SonagramFrameOf(int W, int H);

// The picture of the map area (x0 .. x1 - 1, y0 .. y1 - 1): one colour index per
// pixel, row by row, -1 where no cell is drawn (the black background).
struct SonagramPicture {
    int Width = 0, Height = 0;
    std::vector<std::int16_t> Index;
};
SonagramPicture RenderSonagram(const SonagramMatrix& m, const SonagramView& v, int W, int H);

// The parts of the drawing around the map: background, frame, time ticks,
// frequency grid with its labels and the titles. `menuColor` is the background.
void DrawSonagramFrame(CanvasPort& c, int W, int H, int sliceCount, const SonagramView& v, TColor menuColor);
// The colour bar: levels 0 .. 100 upwards on a 30 x 150 box.
void DrawSonagramPalette(CanvasPort& c);

// The read-out of a click at (X, Y): empty outside the map. Bins are spaced 1e10 / N.
struct SonagramReadout {
    bool Inside = false;
    int Slice = 0, Bin = 0;
    double Time = 0, Freq = 0;
    std::string Text;  // "(t s;f Hz;level)"
};
SonagramReadout SonagramClick(const SonagramMatrix& m, const SonagramView& v, int W, int H, int X, int Y);

// The 16-bit samples of the sound: Round(amplitude x value) held within the 16-bit range.
std::vector<std::int16_t> SonagramSoundSamples(const std::vector<double>& values, int count, double amplitude);

// The sound file's name: the file part of the schematic's name with the extension ".WAV".
std::string SonagramWavName(const std::string& currentFileName);
