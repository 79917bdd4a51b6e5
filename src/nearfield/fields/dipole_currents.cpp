#include "nearfield/fields/dipole_currents.h"

#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/scan_store.h"
#include "schematic/scan_elements.h"
#include "schematic/spice_names.h"
#include "simresults/result_readers.h"
#include "simresults/sample_checks.h"
#include "spectrum/fft/fft_engine.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_reader.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// ngspice writes column titles in lower case, cut to this many characters.
constexpr std::size_t ShownTitleWidth = 15;
// A file time within this of a grid instant counts as at it: the files print
// their times to seven digits.
constexpr double TimeSlack = 1e-16;

// A column title names the signal: the same text with the case ignored, or its
// beginning when the title was cut to the shown width.
bool TitleNames(const std::string& title, const std::string& signal) {
    const std::string t = AsciiLowerCase(title), s = AsciiLowerCase(signal);
    if (t == s) return true;
    return t.size() >= ShownTitleWidth && t.size() < s.size() && s.compare(0, t.size(), t) == 0;
}

// Every column, and samples the transform can sum (TransformSampleBound).
ReadOptions EveryColumn() {
    ReadOptions o = TransientWindowOptions();
    o.Limits = {MaxScanElements + 1, 1 << 26, TransformSampleBound};
    return o;
}

enum class FileOutcome { Read, Missing, Refused };

// One print file holding the signals of dipoles first..first + count - 1 into
// rows[first..]; `samples` takes the smallest count of the files read.
FileOutcome LoadColumns(const SimResult& r, const std::string& file, const std::vector<std::string>& signals,
                        int first, int count, std::vector<std::vector<double>>& rows, int& samples,
                        std::string& message) {
    if (r.Status == ResultStatus::Missing) return FileOutcome::Missing;
    if (!r.Read()) {
        message = Quoted(file) + " is not a readable simulation result.";
        return FileOutcome::Refused;
    }
    if (r.NbSignals() < count) {
        message = Quoted(file) + " holds " + std::to_string(r.NbSignals()) + " signals where " +
                  std::to_string(count) + " dipole currents are expected: load refused.";
        return FileOutcome::Refused;
    }
    for (int k = 0; k < count; ++k) {
        const std::string& signal = signals[static_cast<std::size_t>(first + k)];
        if (!TitleNames(r.Signals[static_cast<std::size_t>(k)].Column, signal)) {
            message = "Column " + std::to_string(k + 1) + " of " + Quoted(file) + " is " +
                      Quoted(r.Signals[static_cast<std::size_t>(k)].Column) + ", not " + Quoted(signal) +
                      " of dipole " + Dipoles().Table[static_cast<std::size_t>(first + k)].name +
                      ": load refused.";
            return FileOutcome::Refused;
        }
    }
    // The resampling steps forward through the times.
    if (const std::string refusal = TimeColumnRefusal(r.Time, Quoted(file)); !refusal.empty()) {
        message = refusal + " Load refused.";
        return FileOutcome::Refused;
    }
    const std::vector<int> idx = ResampleIndices(r.Time, Scan().SampleStart);
    samples = std::min(samples, static_cast<int>(idx.size()));
    for (int k = 0; k < count; ++k) {
        std::vector<double>& row = rows[static_cast<std::size_t>(first + k)];
        const std::vector<double>& v = r.Signals[static_cast<std::size_t>(k)].Values;
        row.resize(idx.size());
        for (std::size_t n = 0; n < idx.size(); ++n) row[n] = v[static_cast<std::size_t>(idx[n])];
    }
    return FileOutcome::Read;
}

SimResult ReadGuarded(const std::string& file, bool raw, std::string& message) {
    try {
        return raw ? ReadTranRawSimuFile(file, EveryColumn()) : ReadTranTxtSimuFile(file, EveryColumn());
    } catch (const SampleValueError& e) {
        message = std::string(e.what()) + " No dipole current is loaded.";
        return FailedResult(ResultStatus::NotValid, "");
    } catch (const RudeviError& e) {
        message = Quoted(file) + " holds an unreadable number: " + e.what();
        return FailedResult(ResultStatus::NotValid, "");
    }
}

// The split text files of one signal list into `rows`.
DipoleLoad LoadSplit(const std::string& first, const std::vector<std::string>& signals,
                     std::vector<std::vector<double>>& rows, int& sampleCount) {
    const int n = static_cast<int>(signals.size());
    std::vector<std::vector<double>> loaded(static_cast<std::size_t>(n));
    int samples = n > 0 ? MaxDipoleSamples : 0;
    DipoleLoad out;
    for (int j = 1; j <= ScanFileCount(n); ++j) {
        const std::string file = ScanCompanionFile(first, j);
        const int from = (j - 1) * ScanSignalsPerFile;
        const int count = std::min(ScanSignalsPerFile, n - from);
        std::string message;
        const SimResult r = ReadGuarded(file, false, message);
        const FileOutcome o = message.empty() ? LoadColumns(r, file, signals, from, count, loaded, samples, message)
                                              : FileOutcome::Refused;
        if (o == FileOutcome::Missing) {
            out.Status = "File " + Quoted(file) + " not found...";
            return out;
        }
        if (o == FileOutcome::Refused) {
            out.Status = message;
            out.Message = message;
            return out;
        }
    }
    for (auto& row : loaded) row.resize(static_cast<std::size_t>(samples));
    rows = std::move(loaded);
    sampleCount = samples;
    out.Ok = true;
    return out;
}

std::vector<std::string> Signals(bool charge) {
    std::vector<std::string> s;
    for (const ScanElement& e : ScanElementList()) s.push_back(charge ? ScanChargeSignal(e) : ScanCurrentSignal(e));
    // Dipoles drawn on the map or beyond the element list have no printed signal.
    s.resize(std::min(s.size(), Dipoles().Table.size()));
    return s;
}

std::string LoadedStatus(const std::string& file, int samples) {
    return "Currents in file " + Quoted(file) + " loaded: " + std::to_string(samples) + " points.";
}

// The split print files of the currents (or charging currents) of every
// dipole, with the status of a load.
DipoleLoad LoadPrinted(const std::string& first, bool charge, std::vector<std::vector<double>>& rows, int& count,
                       bool& loaded) {
    DipoleLoad out = LoadSplit(first, Signals(charge), rows, count);
    if (out.Ok) out.Status = LoadedStatus(first, count);
    loaded = out.Ok;
    return out;
}

FftData& Record() {
    static std::unique_ptr<FftData> record;
    if (!record) record = std::make_unique<FftData>();
    return *record;
}

// The spectrum the current plot draws: the transform of the first samples of
// one waveform, from index 0, zeros after them, no weighting window.
void Transform(const std::vector<double>& samples, int count) {
    FftData& d = Record();
    count = std::min<int>(count, static_cast<int>(samples.size()));
    int item = 0;
    while (item < 5 && count > (256 << item)) ++item;
    const int used = std::min(count, 256 << item);
    std::fill(d.points.begin(), d.points.end(), 0.0);
    std::copy_n(samples.begin(), used, d.points.begin());
    d.pointNumber = used;
    d.comboFFT = item;
    d.comboWindow = 2;  // rectangular
    UpdateFreqStep(d);
    ComputeFFT(d, 1, 0);
}

// The tone of one frequency in records of `count` samples 0.1 ns apart: the
// least-squares fit of a constant, a cosine and a sine of that frequency to the
// record. Its sums over the record are the record's DFT at exactly that
// frequency (and its mean); solving the small system of the basis' own sums
// takes out what the mean and the tone's mirror at -f leave in them when the
// record does not end on a whole period, so a tone reads true whatever the
// record's length. On whole periods the fit is the DFT itself.
class ToneReader {
public:
    ToneReader(double f, int count) : count_(count), cos_(static_cast<std::size_t>(count)), sin_(cos_.size()) {
        const long double w = 2 * std::numbers::pi_v<long double> * f * DipoleSampleStep;
        for (int n = 0; n < count; ++n) {
            cos_[static_cast<std::size_t>(n)] = static_cast<double>(std::cos(w * n));
            sin_[static_cast<std::size_t>(n)] = static_cast<double>(std::sin(w * n));
        }
        const std::vector<double> one(cos_.size(), 1.0);
        const std::vector<double>* basis[3] = {&one, &cos_, &sin_};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) gram_[i][j] = Dot(*basis[i], *basis[j]);
    }

    // Amplitude and phase (of the cosine at the first sample) of the tone in
    // the first `count` samples of `x`.
    DipoleLine Read(const std::vector<double>& x) const {
        double b[3] = {0, 0, 0};
        for (std::size_t n = 0; n < cos_.size(); ++n) {
            b[0] += x[n];
            b[1] += x[n] * cos_[n];
            b[2] += x[n] * sin_[n];
        }
        double g[3][3];
        std::copy(&gram_[0][0], &gram_[0][0] + 9, &g[0][0]);
        // Elimination; a column the earlier ones already span (the sine at 5 GHz,
        // whose samples are all 0) is left out of the fit.
        bool kept[3];
        const double tiny = 1e-10 * count_;
        for (int i = 0; i < 3; ++i) {
            kept[i] = g[i][i] > tiny;
            if (!kept[i]) continue;
            for (int j = i + 1; j < 3; ++j) {
                const double q = g[j][i] / g[i][i];
                for (int k = i; k < 3; ++k) g[j][k] -= q * g[i][k];
                b[j] -= q * b[i];
            }
        }
        double p[3] = {0, 0, 0};
        for (int i = 2; i >= 0; --i) {
            if (!kept[i]) continue;
            double v = b[i];
            for (int k = i + 1; k < 3; ++k) v -= g[i][k] * p[k];
            p[i] = v / g[i][i];
        }
        // x = c + a cos(wn) + s sin(wn) = c + A cos(wn + phase).
        return {std::hypot(p[1], p[2]), std::atan2(-p[2], p[1])};
    }

private:
    double Dot(const std::vector<double>& a, const std::vector<double>& b) const {
        double s = 0;
        for (int n = 0; n < count_; ++n) s += a[static_cast<std::size_t>(n)] * b[static_cast<std::size_t>(n)];
        return s;
    }
    int count_;
    std::vector<double> cos_, sin_;
    double gram_[3][3];
};

// The spectra of the first `count` samples of every row at the scan's
// frequencies. A frequency under half the record's resolution (1 / the
// record's duration) has no line there and leaves its entries as they were.
void ReadTones(const std::vector<std::vector<double>>& rows, int rowCount, int count,
               std::vector<DipoleSpectrum>& spectra) {
    const ScanState& s = Scan();
    for (int r = 1; r <= s.FreqCount && r <= ScanFreqMax; ++r) {
        const double f = s.FreqMin + (r - 1) * s.FreqStep;
        if (!(f * count * DipoleSampleStep >= 0.5)) continue;
        const ToneReader tone(f, count);
        for (int k = 0; k < rowCount; ++k) {
            const std::vector<double>& row = rows[static_cast<std::size_t>(k)];
            if (static_cast<int>(row.size()) < count) continue;
            spectra[static_cast<std::size_t>(k)][static_cast<std::size_t>(r)] = tone.Read(row);
        }
    }
}

}  // namespace

std::vector<int> ResampleIndices(const std::vector<double>& time, double sampleStart) {
    std::vector<int> idx;
    std::size_t p = 0;
    for (int n = 0; n < MaxDipoleSamples; ++n) {
        const double t = sampleStart + n * DipoleSampleStep;
        while (p < time.size() && time[p] < t - TimeSlack) ++p;
        if (p == time.size()) break;
        idx.push_back(static_cast<int>(p));
    }
    return idx;
}

std::string ReadSkipTime(const std::string& text) {
    constexpr const char* caption = "Skip I(t) before (ns)";
    constexpr double most = 1e6;
    FieldReader read;
    const double v = read.Within(text, caption, 0, most, 0);
    if (read.Ok()) Scan().SampleStart = v * 1e-9;
    return read.Error();
}

DipoleLoad LoadCurrentsFromFileTxt(const std::string& resultFile) {
    DipoleState& d = Dipoles();
    return LoadPrinted(ScanCurrentFile(resultFile), false, d.CurrentSamples, d.CurrentSampleCount,
                       Scan().CurrentsLoaded);
}

DipoleLoad LoadCurrentsDiffFromFile(const std::string& resultFile) {
    DipoleState& d = Dipoles();
    return LoadPrinted(ScanChargeFile(resultFile), true, d.ChargeSamples, d.ChargeSampleCount,
                       Scan().ChargesLoaded);
}

DipoleLoad LoadCurrentsFromFileRaw(const std::string& rawFile) {
    DipoleState& d = Dipoles();
    const std::vector<std::string> signals = Signals(false);
    const int n = static_cast<int>(signals.size());
    DipoleLoad out;
    std::string message;
    const SimResult r = ReadGuarded(rawFile, true, message);
    std::vector<std::vector<double>> loaded(static_cast<std::size_t>(n));
    int samples = n > 0 ? MaxDipoleSamples : 0;
    FileOutcome o = FileOutcome::Refused;
    if (message.empty()) o = LoadColumns(r, rawFile, signals, 0, n, loaded, samples, message);
    if (o == FileOutcome::Missing) {
        out.Status = "File " + Quoted(rawFile) + " not found...";
    } else if (o == FileOutcome::Refused) {
        out.Status = out.Message = message;
    } else {
        for (auto& row : loaded) row.resize(static_cast<std::size_t>(samples));
        d.CurrentSamples = std::move(loaded);
        d.CurrentSampleCount = samples;
        out.Ok = true;
        out.Status = LoadedStatus(rawFile, samples);
    }
    Scan().CurrentsLoaded = out.Ok;
    return out;
}

std::string FrequencyPlanRefusal(double freqMin, double freqStep, int count) {
    for (int r = 1; r <= count; ++r) {
        const double f = freqMin + (r - 1) * freqStep;
        if (!(f > 0) || f > DipoleNyquist)
            return "The frequency " + FixedDot(f * 1e-6, 4, 3) +
                   " MHz is outside what the 0.1 ns samples resolve (above 0, at most 5000 MHz): no simulated scan.";
    }
    return {};
}

std::string ComputeDipoleSpectra() {
    ScanState& s = Scan();
    if (!s.CurrentsLoaded) return {};
    const std::string refusal = FrequencyPlanRefusal(s.FreqMin, s.FreqStep, s.FreqCount);
    if (!refusal.empty()) return refusal;
    DipoleState& d = Dipoles();
    const int n = std::min<int>(d.DipoleCount(), static_cast<int>(d.CurrentSamples.size()));
    if (d.CurrentSampleCount > 0) ReadTones(d.CurrentSamples, n, d.CurrentSampleCount, d.CurrentSpectrum);
    const int nq = std::min<int>(d.DipoleCount(), static_cast<int>(d.ChargeSamples.size()));
    if (s.ChargesLoaded && d.ChargeSampleCount > 0)
        ReadTones(d.ChargeSamples, nq, d.ChargeSampleCount, d.ChargeSpectrum);
    // The dipoles keep the values of the last frequency computed.
    const int last = std::clamp(s.FreqCount, 1, ScanFreqMax);
    for (int k = 0; k < d.DipoleCount(); ++k) {
        ScanDipole& p = d.Table[static_cast<std::size_t>(k)];
        p.currentAmplitude = d.CurrentSpectrum[static_cast<std::size_t>(k)][last].Amplitude;
        p.currentPhase = d.CurrentSpectrum[static_cast<std::size_t>(k)][last].Phase;
        p.chargeAmplitude = d.ChargeSpectrum[static_cast<std::size_t>(k)][last].Amplitude;
        p.chargePhase = d.ChargeSpectrum[static_cast<std::size_t>(k)][last].Phase;
    }
    return {};
}

DipoleAmplitudes DipoleCurrentAmplitudes(int dipole) {
    const DipoleState& d = Dipoles();
    if (dipole < 0 || dipole >= static_cast<int>(d.CurrentSamples.size()) || d.CurrentSampleCount == 0) return {};
    Transform(d.CurrentSamples[static_cast<std::size_t>(dipole)], d.CurrentSampleCount);
    const FftData& f = Record();
    return {std::vector<double>(f.energy[0].begin(), f.energy[0].begin() + f.fftHalfSize + 1), f.freqBase};
}
