#pragma once
// Frequency and wavelength in a dielectric: lambda = 2.999e8 / (sqrt(epsr) f),
// and the quarter wavelength the converter shows beside it.
#include <string>

// The dielectric presets of the converter, in the order of their buttons.
struct DielectricPreset {
    const char* Name;
    double Epsr;
};
inline constexpr DielectricPreset DielectricPresets[] = {
    {"Air", 1.0}, {"FR4", 4.5}, {"PTFE", 2.2}, {"SiO2", 4.0}, {"Si3N4", 7.0}};

// The interconnect tools' stored relative permittivity (4.5 at start): the
// converter's preset sets it, the interconnect window shows and uses it.
double& IntercoEpsr();

// The permittivity as its box shows it (4:2).
std::string EpsrText(double epsr);

// The texts a conversion gives: the other box (7:5) and the quarter-wavelength
// label "Wavelength / 4 : " + lambda / 4 (7:5) + " m"; or, when a box does not
// hold a number within its bounds, only the refusal naming that box.
struct WavelengthTexts {
    std::string Value;
    std::string Label;
    std::string Refusal;
};
// The captions that name the boxes in a refusal.
inline constexpr const char* FreqCaption = "User frequency (MHz)";
inline constexpr const char* WavelengthCaption = "Wavelength (m)";
inline constexpr const char* EpsrCaption = "Dielectic perm";
// From the frequency box (MHz, 1e-6 .. 1e10) and the permittivity box (1 .. 1000)
// to the wavelength in metres.
WavelengthTexts FreqToWavelength(const std::string& freqMHz, const std::string& epsr);
// From the wavelength box (m, 1e-6 .. 1000) to the frequency in MHz.
WavelengthTexts WavelengthToFreq(const std::string& wavelength, const std::string& epsr);
