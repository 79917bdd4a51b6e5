#pragma once
// The measured impedance of a passive model saved as a text table or as a
// one-port Touchstone file of Z parameters, and a one-port Touchstone file read
// back as the measurement. The Touchstone files go through the program's one
// Touchstone reader and writer.
#include "passives/model/passive_model.h"

#include <string>

// The text table: title lines ("Common-mode impedance" or "Differential-mode
// impedance" for a choke, "Smoothed impedance curve" for the smoothed curve),
// the column header, then frequency and modulus and phase in degrees
// ("MagPhase") or real and imaginary parts (any other format), '.' decimals.
std::string ZMeasTxtText(const Passive& p, const std::string& FormatZ, bool SmoothVersion, bool DM);

// Nothing is written, and false returned, without a measurement. InOutError
// when the file cannot be written. The Touchstone file holds the same curve as
// Z parameters on 50 ohm in magnitude and phase (the form of the program's
// writer, whatever FormatZ says), after the title lines as comments.
bool ExportZMeasTxtFile(const Passive& p, const std::string& FileName, const std::string& FormatZ,
                        bool SmoothVersion, bool DM);
bool ExportZMeasS1PFile(const Passive& p, const std::string& FileName, const std::string& FormatZ,
                        bool SmoothVersion, bool DM);

// Reads a one-port Touchstone file (S, Y or Z) as the measured impedance: the
// grid, Zmes and its moduli, Meas_loaded. A file the reader refuses, one with no
// frequency or more than 2001, leaves the measurement as it was and gives false
// with the reason in `message`.
bool ReadZMeasS1PFile(Passive& p, const std::string& FileName, std::string& message);
