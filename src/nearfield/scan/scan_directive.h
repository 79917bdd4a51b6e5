#pragma once
// The `.scan` directive of the schematic's text items: grid step, frequencies
// and altitudes of the near-field scan.
//   short form: .scan step [frequency [scan-altitude [dipole-altitude]]]
//   long form:  .scan step fmin fmax count scan-altitude dipole-altitude
// A word that is no number or lies outside its range changes nothing.
#include "nearfield/scan/scan_store.h"

#include <string>
#include <vector>

// What the items changed, so that the window rewrites only those fields.
struct ScanDirectiveResult {
    int Items = 0;  // items taken (and marked as commands)
    bool StepSet = false, ScanAltitudeSet = false, DipoleAltitudeSet = false;
    bool FreqMinSet = false, FreqMaxSet = false;
    int FreqCountPosition = 0;  // the "Nb Frequency:" position to show, 0 when untouched
    bool FreqListSet = false;
    std::vector<std::string> FreqList;  // the "Freq (MHz):" items, MHz as 4/3
};

// Whether a text item carries the directive: longer than five characters and
// beginning with ".scan" in any letter case.
bool IsScanDirective(const std::string& text);
// Applies one directive text to the scan settings.
void ApplyScanDirective(const std::string& text, ScanState& s, ScanDirectiveResult& r);
// Applies every active `.scan` item of the schematic in table order and marks
// each as a command.
ScanDirectiveResult ReadScanDirective();

// The "Freq (MHz):" item of a frequency in Hz (MHz with 3 decimals, width 4).
std::string FrequencyItemText(double hz);
