#include "interconnect/lines/wavelength.h"

#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/global_state.h"

#include <cmath>

namespace {

double intercoEpsr = 4.5;
const GlobalStateReset intercoEpsrReset([] { intercoEpsr = 4.5; });

std::string QuarterLabel(double lambda) { return "Wavelength / 4 : " + FixedDot(lambda / 4, 7, 5) + " m"; }

}  // namespace

double& IntercoEpsr() { return intercoEpsr; }

std::string EpsrText(double epsr) { return FixedDot(epsr, 4, 2); }

// A box outside its bounds is refused by name rather than taken as its default
// or its nearest bound: a frequency of 0 has no wavelength to show.
WavelengthTexts FreqToWavelength(const std::string& freqMHz, const std::string& epsr) {
    FieldReader read;
    const double f = read.Within(freqMHz, FreqCaption, 1e-6, 1e10);
    const double er = read.Within(epsr, EpsrCaption, 1, 1000);
    if (!read.Ok()) return {{}, {}, read.Error()};
    const double lambda = 2.999e8 / (std::sqrt(er) * f * 1e6);
    return {FixedDot(lambda, 7, 5), QuarterLabel(lambda), {}};
}

WavelengthTexts WavelengthToFreq(const std::string& wavelength, const std::string& epsr) {
    FieldReader read;
    const double lambda = read.Within(wavelength, WavelengthCaption, 1e-6, 1000);
    const double er = read.Within(epsr, EpsrCaption, 1, 1000);
    if (!read.Ok()) return {{}, {}, read.Error()};
    const double f = 299.9 / (std::sqrt(er) * lambda);
    return {FixedDot(f, 7, 5), QuarterLabel(lambda), {}};
}
