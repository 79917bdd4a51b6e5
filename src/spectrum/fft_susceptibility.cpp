/*
 * Turns susceptibility settings into FFT display inputs. It picks the display mode from the
 * analysis kind, copies forward-power bins into the first energy row, and builds the time-domain
 * fail criterion from the state's voltage limits or its mask.
 */
#include "spectrum/fft_susceptibility.h"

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
    // The mask applies only when it is both selected and loaded; otherwise its times and limits
    // are not copied.
    c.mask = st.FailCriterion == fcMaskFile && st.MaskLoaded;
    if (c.mask) {
        c.maskTime = st.MaskTime;
        c.maskLower = st.MaskLower;
        c.maskUpper = st.MaskUpper;
        c.maskFailVoltage = st.MaskFailVoltage;
    }
    return c;
}
