/*
 * Turns the complex signals of an AC result into plotted numbers. AcCurveValue maps one value by
 * the chosen representation and format item, and AcCurveValues applies it to a whole signal.
 * AcTransferFunction builds a complex ratio that is then plotted the same way; it reads the
 * constant level through AcInputConstant first.
 */
#include "viewers/ac_curves.h"

#include "util/eng_number.h"
#include "util/scalar_math.h"

#include <cmath>

std::vector<std::string> AcFormatItems(AcRepresentation representation) {
    if (representation == AcRepresentation::Phase) return {"Degree", "Radian"};
    return {"Linear", "dB"};
}

double AcCurveValue(complexe z, AcCurveFormat format) {
    if (format.Representation == AcRepresentation::Magnitude) {
        const double m = ComplexAbs(z);
        // Format item 1 is "dB"; item 0 plots the plain magnitude.
        return format.Format == 1 ? TwentyLog10(m) : m;
    }
    const double a = ComplexArg(z);
    // For phase, item 1 is "Radian" and keeps the argument as it is; item 0 "Degree" multiplies it
    // by 180/pi, so pi/2 gives 90.
    return format.Format == 1 ? a : a * 57.29577951308232;
}

std::vector<double> AcCurveValues(const std::vector<complexe>& values, AcCurveFormat format) {
    std::vector<double> y;
    y.reserve(values.size());
    for (complexe z : values) y.push_back(AcCurveValue(z, format));
    return y;
}

double AcInputConstant(std::string& editText) {
    if (IsNumberText(editText)) return ParseEngValue(editText);
    // The caller's text is overwritten so that the edit shows the level actually used.
    editText = "1";
    return 1.0;
}

std::vector<complexe> AcTransferFunction(const AcResult& data, AcTransferChoice& choice) {
    // Always called, so choice.ConstantText is put back to "1" even when a signal is the input.
    const double k = AcInputConstant(choice.ConstantText);
    const std::vector<complexe>& out = data.Signals.at(static_cast<std::size_t>(choice.Out)).Values;
    const std::vector<complexe>* in =
        choice.InputConstant ? nullptr : &data.Signals.at(static_cast<std::size_t>(choice.In)).Values;
    std::vector<complexe> ratio;
    ratio.reserve(out.size());
    // The loop runs over the output's length and indexes the input signal with the same i, so that
    // signal needs at least as many values.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const complexe x = in ? (*in)[i] : complexe{k, 0.0};
        ratio.push_back(choice.OutOverIn ? ComplexDiv(out[i], x) : ComplexDiv(x, out[i]));
    }
    return ratio;
}

std::string AcTransferName(const AcResult& data, const AcTransferChoice& choice) {
    const std::string in =
        choice.InputConstant ? choice.ConstantText : data.Signals.at(static_cast<std::size_t>(choice.In)).Name;
    const std::string& out = data.Signals.at(static_cast<std::size_t>(choice.Out)).Name;
    return choice.OutOverIn ? out + "/" + in : in + "/" + out;
}
