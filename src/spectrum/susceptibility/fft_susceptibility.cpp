#include "spectrum/susceptibility/fft_susceptibility.h"

#include "util/eng_number.h"

#include <algorithm>

FFTdisplayType SusceptibilityDisplayMode(std::uint8_t analysisKind) { return analysisKind == 1 ? modeDbm : modedBmAC; }

void PutForwardPower(FftData& d, const ForwardPowerPlot& plot) {
    for (const auto& [bin, watts] : plot.Bins)
        if (bin >= 1 && bin <= FftBinLast) d.energy[0][bin] = watts;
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
    if (k >= 1 && k <= FftBinLast) d.energy[0][k] = std::max(myData, d.energy[0][k]);
}

std::vector<std::array<std::string, 3>> TimeTableRows(const FftData& d, int rowCount) {
    const int n = std::max({rowCount, d.pointsTempNumber, d.point2Number});
    const auto at = [](const std::vector<double>& v, int i) {
        return i < static_cast<int>(v.size()) ? v[i] : 0.0;
    };
    std::vector<std::array<std::string, 3>> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({FixedDot(i * d.dTime * 1e9, 4, 2), FixedDot(at(d.pointsTemp, i) * 1000, 5, 3),
                        FixedDot(at(d.points2, i) * 1000, 5, 3)});
    return rows;
}
