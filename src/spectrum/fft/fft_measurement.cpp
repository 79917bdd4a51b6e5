#include "spectrum/fft/fft_measurement.h"

#include "spectrum/fft/fft_loading.h"
#include "schematic/spice_names.h"
#include "simresults/result_readers.h"
#include "util/ascii.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/rounding.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Number {
    double value;
    bool ok;
};

Number Read(const std::string& text, double minimum, double maximum, double def) {
    Number n{def, false};
    ParseSpiceReal(text, n.value, n.ok, minimum, maximum, def);
    return n;
}

// The words of a line as the line tokenizer cuts them, from 1.
std::vector<std::string> Words(std::string_view line) {
    SplitLineIntoWords(std::string(line));
    const UtilGlobals& u = Util();
    return std::vector<std::string>(u.LineWords.begin() + 1, u.LineWords.begin() + 1 + u.LineWordCount);
}

Number Frequency(const std::string& word) { return Read(word, 0, 1e12, 1e7); }

// Plane 1 bin of a frequency in Hz when it lies in 1 .. FftBinLast, else -1.
int BinOf(const FftData& d, double hz) {
    const int k = iOfFreq(d, hz);
    return k >= 1 && k <= FftBinLast ? k : -1;
}

// Tables of frequency and values after three header lines (and `extraHeader`
// more): each row of at least `words` words goes to `take`. Returns the rows read.
template <typename Take>
int ReadTable(const TextLines& lines, std::size_t extraHeader, std::size_t words, Take take) {
    int rows = 0;
    for (std::size_t i = 3 + extraHeader; i < lines.size(); ++i) {
        const std::vector<std::string> w = Words(lines[i]);
        if (w.size() < words) continue;
        if (take(w)) ++rows;
    }
    return rows;
}

// A measured waveform resampled on 0.1 ns from 0, into points2. A file that
// gives no sample is refused with the reader's message, never shown as an
// empty curve.
void ReadWaveform(FftData& d, const std::string& fileName) {
    const SimResult w = ReadTranFile(fileName, {1, 1 << 30});
    d.point2Number = 0;
    if (!w.Read()) throw MeasurementFileError(w.Message.empty() ? std::string(InvalidTranFileMessage) : w.Message);
    ResampleRows(w.Time, 0, FftSampleStep, [&](int row, double next) {
        AddPoint2(d, w.Signals[0].Values[static_cast<std::size_t>(row)]);
        d.lastSampleTime = next;
        return d.point2Number < FftSampleLast;
    });
    if (d.point2Number == 0) throw MeasurementFileError(std::string(TooFewTranPointsMessage));
}

// A spectrum table: the first value column into plane 1, a second into plane 2,
// the larger value kept where rows share a bin.
int ReadSpectrumTable(FftData& d, const std::string& fileName, MeasurementOutcome& out) {
    const TabTable tab = ReadTabFile(fileName, {2, 1 << 30});
    const bool second = tab.Valid && tab.Columns.size() > 1;
    if (second) ClearEnergy(d, 2);
    int last = 0;
    for (std::size_t i = 0; tab.Valid && i < tab.X.size(); ++i) {
        const int k = BinOf(d, std::clamp(tab.X[i], 0.0, 1e12));
        if (k < 0) continue;
        auto keep = [&](int plane, double v) {
            d.energy[plane][k] = std::max(std::clamp(v, -1e6, 1e6), d.energy[plane][k]);
        };
        if (!tab.Columns.empty()) keep(1, tab.Columns[0][i]);
        if (second) keep(2, tab.Columns[1][i]);
        last = k;
    }
    d.planeLinearY[1] = true;
    if (second) {
        d.planeLinearY[2] = true;
        out.checkMemo = true;
    }
    return last;
}

// A Touchstone file: the first parameter of each row after the option line,
// as a linear magnitude, into its bin; of rows sharing a bin the one nearest to
// the bin's centre stays. The file is read one line at a time.
int ReadTouchstone(FftData& d, const std::string& fileName) {
    std::vector<double> distance(FftBinLast + 1, 1e12);
    TouchstoneLineReader file(fileName);
    TouchstoneOptions o;
    bool options = false;
    int last = 0;
    TouchstoneLineReader::Line line;
    while (file.Next(line)) {
        if (line.kind == TouchstoneLineReader::Kind::Option && !options) {
            o = ReadTouchstoneOptions(std::string(line.text));
            options = true;
        }
        if (line.kind != TouchstoneLineReader::Kind::Data || !options) continue;
        TouchstoneFields fields(line.text);
        std::string_view w[3];
        if (!fields.Next(w[0]) || !fields.Next(w[1]) || !fields.Next(w[2])) continue;
        const Number f = Read(std::string(w[0]), 0, 1e12, 1e7), a = Read(std::string(w[1]), -1e20, 1e20, 1),
                     b = Read(std::string(w[2]), -1e20, 1e20, 0);
        if (!f.ok || !a.ok || !b.ok) continue;
        double value;
        if (o.format == TouchstoneOptions::RI) {
            value = std::hypot(a.value, b.value);
        } else {
            if (std::fabs(b.value) > 1000) continue;  // an angle in degrees
            value = o.format == TouchstoneOptions::DB ? std::pow(10.0, a.value / 20) : std::fabs(a.value);
        }
        const double mhz = f.value * o.freqFactor * 1e-6;
        const std::int64_t k64 = Round(mhz / d.freqBase);
        if (k64 < 1 || k64 > FftBinLast) continue;
        const int k = static_cast<int>(k64);
        const double gap = std::fabs(mhz - k * d.freqBase);
        if (d.energy[1][k] <= NoBinValue || gap < distance[k]) {
            d.energy[1][k] = value;
            distance[k] = gap;
        }
        last = k;
    }
    return last;
}

// Magnitude of the impedance of a reflection coefficient on 50 ohms.
double ImpedanceOfReflection(double re, double im) {
    const double den = (1 - re) * (1 - re) + im * im;
    return std::hypot(50 * (1 - re * re - im * im) / den, 100 * im / den);
}

}  // namespace

MeasurementOutcome ReadMeasurementFile(FftData& d, const std::string& fileName, int kind) {
    MeasurementOutcome out;
    ClearEnergy(d, 1);
    d.planeLinearY[1] = false;
    d.measureNumber = 0;
    out.openingStatus = "Measurement : opening " + fileName + "...";
    // InOutError when it cannot be read; a Touchstone file is read line by line.
    const bool touchstone = kind == mkS1p || kind == mkS2p;
    const TextLines lines = touchstone ? TextLines() : ReadTextFileLines(fileName);

    int count = 0;
    switch (kind) {
    case mkTab: count = ReadSpectrumTable(d, fileName, out); break;
    case mkZ:
        ReadTable(lines, 0, 2, [&](const std::vector<std::string>& w) {
            const int k = BinOf(d, Frequency(w[0]).value);
            if (k < 0) return false;
            d.energy[1][k] = std::max(Read(w[1], -1e6, 1e6, 1).value, d.energy[1][k]);
            count = k;
            return true;
        });
        break;
    case mkS:
    case mkS50:
        count = ReadTable(lines, kind == mkS ? 1 : 0, 3, [&](const std::vector<std::string>& w) {
            const Number f = Frequency(w[0]), re = Read(w[1], -1e6, 1e6, 1), im = Read(w[2], -1e6, 1e6, 1);
            if (!f.ok || !re.ok || !im.ok) return false;
            const int k = BinOf(d, f.value);
            if (k >= 0)
                d.energy[1][k] = kind == mkS ? std::hypot(re.value, im.value) : ImpedanceOfReflection(re.value, im.value);
            return true;
        });
        break;
    case mkS1p:
    case mkS2p: count = ReadTouchstone(d, fileName); break;
    case mkTran:
        ReadWaveform(d, fileName);
        count = d.point2Number;
        break;
    default: break;
    }
    out.checkMeasure = true;
    d.activePlane = 1;
    d.measureNumber = count;
    return out;
}
