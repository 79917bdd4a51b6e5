#pragma once
// The "Frequency/Wavelength Converter" window: a frequency in MHz to the
// wavelength in a dielectric and back, with a quarter of that wavelength; the
// preset buttons set the permittivity. The arithmetic lives in wavelength.
#include "platform/controls.h"
#include "platform/forms.h"

#include <string>
#include <vector>

class TFormWavelength : public plat::Form {
public:
    TFormWavelength();

    // Before each showing: the permittivity of the preset whose button is down.
    void UpdateOptions();
    // Stores the permittivity and writes it into its box.
    void UpdateEpsr(double value);
    void sbFreqToWaveClick();
    void sbWavelengthToFreqClick();
    void sbOkClick();

    plat::Edit* EditFreq;
    plat::Edit* EditWavelength;
    plat::Label* LabelLambdaDiv4;
    plat::Edit* EditEpsr;
    plat::SpeedButton *sbAir, *sbFr4, *sbPtfe, *sbSiO2, *sbSi3N4;
    plat::SpeedButton* sbFreqToWave;
    plat::SpeedButton* sbWavelengthToFreq;
    plat::SpeedButton* sbOk;
    plat::Label* LabelStatus;

private:
    // Shows why a conversion was refused, or clears the note; true when none was.
    bool ShowRefusal(const std::string& refusal);
    std::vector<plat::SpeedButton*> presets_;  // in the order of DielectricPresets
};
