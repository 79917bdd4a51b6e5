#include "spectrum/fft/fft_loading.h"

#include "schematic/spice_names.h"
#include "simresults/ac_file.h"
#include "simresults/result_readers.h"
#include "simresults/sample_checks.h"
#include "util/complex_math.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsPlaceholder(const std::string& fileName) {
    return !FileExists(fileName) || ExtractFileNamePart(fileName) == "example.txt";
}

// The transient print table with the two signals the window keeps, their
// samples within what the transform can sum.
SimResult ReadTransient(const std::string& fileName) {
    ReadOptions o = TransientWindowOptions();
    o.Limits = {2, 1 << 30, TransformSampleBound};
    return ReadTranTxtSimuFile(fileName, o);
}

// The table resampled on dTime from t0: the first signal into points (and the
// time buffer in the waveform mode), the second into points2.
void Resample(FftData& d, const SimResult& table, int signals, double t0) {
    ResampleRows(table.Time, t0, d.dTime, [&](int row, double next) {
        auto value = [&](int s) { return s < table.NbSignals() ? table.Signals[s].Values[row] : 0.0; };
        if (d.displayMode == modeVofT) AddPointTemp(d, value(0));
        AddPoint(d, value(0));
        if (signals > 1) AddPoint2(d, value(1));
        d.lastSampleTime = next;
        return d.pointNumber < FftSampleLast;  // the largest buffer, filled with every sample
    });
}

// The AC print table as the loading stores it: the first printed signal's
// magnitude (Z mode), or the first and second signals as powers (AC power mode),
// each into its bin.
void ReadAc(FftData& d, const std::string& fileName, FftLoadOutcome& out) {
    ClearEnergy(d, 0);
    const AcCurves ac = ReadAcCurves(fileName);
    const bool z = d.displayMode == modeZ;
    for (std::size_t i = 0; i < ac.freq.size(); ++i) {
        const double f = ac.freq[i];
        if (!(f >= 0 && f <= 1e12)) continue;
        const int k = iOfFreq(d, f);
        if (k < 1 || k > FftBinLast - 1) continue;
        const double first = ac.first[i];
        if (z) {
            // An impedance outside 0 .. 1e15 ohms (or not finite) is not stored.
            if (!(first >= 0 && first <= 1e15)) continue;
            d.energy[0][k] = first;
            d.pointNumber = std::max(d.pointNumber, k);
            continue;
        }
        auto dbm = [](double w) { return WattToDbm(std::clamp(std::isnan(w) ? 1.0 : w, 1e-9, 1e12)); };
        d.energy[0][k] = dbm(first);
        d.pointNumber = std::max(d.pointNumber, k);
        if (!ac.second.empty()) {
            d.energy[2][k] = dbm(ac.second[i]);
            d.point2Number = std::max(d.point2Number, k);
            out.checkMemo = true;
        }
    }
}

}  // namespace

AcCurves ReadAcCurves(const std::string& fileName) {
    AcCurves c;
    const AcResult ac = ReadACTxtSimuFile(fileName, {2, 1 << 30});
    if (!ac.Ok || ac.NbSignal() < 1) return c;
    c.freq = ac.Freq;
    for (const complexe& z : ac.Signals[0].Values) c.first.push_back(ComplexAbs(z));
    if (ac.NbSignal() > 1)
        for (const complexe& z : ac.Signals[1].Values) c.second.push_back(ComplexAbs(z));
    return c;
}

double ReadFileTimeStep(const std::string& fileName) {
    constexpr double fallback = 1e-10;
    if (IsPlaceholder(fileName)) return fallback;
    const SimResult table = ReadTransient(fileName);
    const int n = table.NbPt();
    if (n < 2) return fallback;
    const int second = n >= 3 ? n - 2 : 1;
    const double step = table.Time[second] - table.Time[second - 1];
    return step > 0 ? step : fallback;
}

FftLoadOutcome LoadDataFromFile(FftData& d, const FftLoadRequest& request) {
    FftLoadOutcome out;
    d.pointNumber = 0;
    d.lastSampleTime = 0;
    const int signals = std::max(1, std::min(request.probeCount, 2)) + (request.couplerPresent ? 1 : 0);
    out.checkMemo = signals > 1;
    d.dTime = d.displayMode == modeVofT ? ReadFileTimeStep(request.fileName) : FftSampleStep;
    const std::string filePart = ExtractFileNamePart(request.fileName);
    if (IsPlaceholder(request.fileName)) {
        out.missingName = filePart;
        out.status = "File \"" + request.fileName + "\" not found...";
        return out;
    }
    out.found = true;
    SimResult table;  // the transient table of the time modes
    std::string refusal;  // why its time column cannot be resampled
    if (d.displayMode == modeFFT || d.displayMode == modeVofT) {
        double t0 = 0;
        if (d.displayMode == modeFFT) {
            double skip = 10;
            bool ok = false;
            ParseSpiceReal(request.skipText, skip, ok, 0, 1e6, 10);
            t0 = ok ? skip * 1e-9 : 0;
        }
        table = ReadTransient(request.fileName);
        if (table.Read()) refusal = TimeColumnRefusal(table.Time, "\"" + request.fileName + "\"");
        if (refusal.empty()) Resample(d, table, signals, t0);
    } else if (d.displayMode == modeZ || d.displayMode == modedBmAC) {
        ReadAc(d, request.fileName, out);
    }
    if (d.displayMode == modeFFT) {
        UpdateComboFFT(d, d.pointNumber);
        FillBlackmanTable(d);
        FillHammingTable(d);
    }
    const int count = d.displayMode == modeVofT ? d.pointsTempNumber : d.pointNumber;
    out.status = !refusal.empty() ? refusal + " No point is stored."
                                  : WithCutNote(table, "Stored " + std::to_string(count) + " points from \"" +
                                                           request.fileName + "\"");
    out.envelopName = "Simu. " + filePart;
    return out;
}
