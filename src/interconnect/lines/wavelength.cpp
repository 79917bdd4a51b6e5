#include "interconnect/lines/wavelength.h"

#include "schematic/spice_names.h"
#include "util/eng_number.h"
#include "util/global_state.h"

#include <cmath>

namespace {

double intercoEpsr = 4.5;
const GlobalStateReset intercoEpsrReset([] { intercoEpsr = 4.5; });

double ReadEpsr(const std::string& text) { return SpiceRealOr(text, 1.0, 1000, 1.0); }

std::string QuarterLabel(double lambda) { return "Wavelength / 4 : " + FixedDot(lambda / 4, 7, 5) + " m"; }

}  // namespace

double& IntercoEpsr() { return intercoEpsr; }

std::string EpsrText(double epsr) { return FixedDot(epsr, 4, 2); }

WavelengthTexts FreqToWavelength(const std::string& freqMHz, const std::string& epsr) {
    const double f = SpiceRealOr(freqMHz, 1e-6, 1e10, 1.0);
    const double lambda = 2.999e8 / (std::sqrt(ReadEpsr(epsr)) * f * 1e6);
    return {FixedDot(lambda, 7, 5), QuarterLabel(lambda)};
}

WavelengthTexts WavelengthToFreq(const std::string& wavelength, const std::string& epsr) {
    const double lambda = SpiceRealOr(wavelength, 1e-6, 1000, 0.1);
    const double f = 299.9 / (std::sqrt(ReadEpsr(epsr)) * lambda);
    return {FixedDot(f, 7, 5), QuarterLabel(lambda)};
}
