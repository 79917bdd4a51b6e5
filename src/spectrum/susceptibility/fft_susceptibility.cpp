/*
 * Glue between the susceptibility state and the FFT window: it picks the power display mode from
 * the analysis kind, loads threshold points into plane 0, labels them and fits a logarithmic
 * frequency axis around them. It also turns the fail criterion into the time plot's criterion and
 * formats the time-mode data table. The functions keep no state of their own. PutForwardPower and
 * AddPowerAtFreq both write plane 0 of the FftData they are given: the first replaces it, the
 * second keeps bin-wise maxima.
 */
#include "spectrum/susceptibility/fft_susceptibility.h"

#include "util/eng_number.h"
#include "util/plain_decimal.h"

#include <algorithm>
#include <cmath>

// Kind 1 selects modeDbm; every other kind, 0 included, selects modedBmAC.
FFTdisplayType SusceptibilityDisplayMode(std::uint8_t analysisKind) { return analysisKind == 1 ? modeDbm : modedBmAC; }

void PutForwardPower(FftData& d, const ForwardPowerPlot& plot) {
    ClearEnergy(d, 0);
    d.planePoints[0] = plot.Points;
}

// Rounding to 1e-6 MHz keeps whole hertz, so 3.16227766 becomes 3.162278 before ValToStr writes
// it.
std::string FreqPointText(double freqMHz) { return ValToStr(std::round(freqMHz * 1e6) / 1e6); }

std::string ForwardPowerShown(const std::vector<FftFreqPoint>& points) {
    if (points.empty()) return "Forward power at threshold: no frequency";
    const auto mhz = [](double f) { return FreqPointText(f) + " MHz"; };
    if (points.size() == 1) return "Forward power at threshold at " + mhz(points[0].freqMHz);
    return "Forward power at threshold: " + std::to_string(points.size()) + " frequencies, " +
           FreqPointText(points.front().freqMHz) + " to " + mhz(points.back().freqMHz);
}

bool FitFrequencyAxis(const std::vector<FftFreqPoint>& points, FftPlotScale& axis) {
    if (points.empty()) return false;
    const auto [low, high] = std::minmax_element(
        points.begin(), points.end(), [](const FftFreqPoint& a, const FftFreqPoint& b) { return a.freqMHz < b.freqMHz; });
    // A fifth of margin on each side, and a decade at least around the middle.
    double start = low->freqMHz / 1.2, stop = high->freqMHz * 1.2;
    // A padded range narrower than a decade is recentred on its geometric middle and widened to
    // exactly one decade. For example, points at 5 and 6 MHz pad to 4.17 .. 7.2 with a middle of
    // √30 ≈ 5.48, which gives 1.73 .. 17.3 MHz.
    if (stop < 10 * start) {
        const double middle = std::sqrt(start * stop);
        start = middle / std::sqrt(10.0);
        stop = middle * std::sqrt(10.0);
    }
    axis.linearX = false;
    axis.freqStart = start;
    axis.freqStop = stop;
    return true;
}

FftTimeCriterion TimeCriterionOf(const SusceptibilityState& st) {
    FftTimeCriterion c;
    c.upperLimit = st.FailCriterion == fcUpperLimit || st.FailCriterion == fcBothLimits;
    c.lowerLimit = st.FailCriterion == fcLowerLimit || st.FailCriterion == fcBothLimits;
    c.upperVolt = st.UpperVoltLimit;
    c.lowerVolt = st.LowerVoltLimit;
    c.mask = st.FailCriterion == fcMaskFile && st.MaskLoaded;
    if (c.mask) {
        c.maskTime = st.MaskTime;
        c.maskLower = st.MaskLower;
        c.maskUpper = st.MaskUpper;
        c.maskFailVoltage = st.MaskFailVoltage;
    }
    return c;
}

void AddPowerAtFreq(FftData& d, double myFreq, double myData) {
    const int k = iOfFreq(d, myFreq);
    // Bin 0 and bins past FftBinLast are skipped. Taking the maximum keeps the strongest power
    // when several frequencies land in one bin.
    if (k >= 1 && k <= FftBinLast) d.energy[0][k] = std::max(myData, d.energy[0][k]);
}

std::vector<std::array<std::string, 3>> TimeTableRows(const FftData& d, int rowCount) {
    // The row count never falls below either time-mode count. Shorter buffers are padded with
    // zeros by `at`.
    const int n = std::max({rowCount, d.pointsTempNumber, d.point2Number});
    const auto at = [](const std::vector<double>& v, int i) {
        return i < static_cast<int>(v.size()) ? v[i] : 0.0;
    };
    std::vector<std::array<std::string, 3>> rows;
    // Rows count from 1, so row i is at time i·dTime; with dTime 0.1 ns, row 3 is at 0.3 ns.
    for (int i = 1; i <= n; ++i)
        rows.push_back({FixedDot(i * d.dTime * 1e9, 4, 2), FixedDot(at(d.pointsTemp, i) * 1000, 5, 3),
                        FixedDot(at(d.points2, i) * 1000, 5, 3)});
    return rows;
}
