#pragma once
// The radiated-immunity result file: a "|" header describing the line, its
// materials, the disturbance and the coupling model, then one line per
// frequency with the moduli of the end voltages of each wire.
#include "radiated/immunity/ri_setup.h"

#include <string>
#include <vector>

// The window texts the header quotes as typed: the field texts, and the chosen
// items of the disturbance and model lists.
struct RIResultTexts {
    RIFields Fields;
    std::string Disturbance, Model;
};

class Fichier;
// Prepares file for writing the text table at path, its header lines marked
// with headerMark.
void SetUpTextTable(Fichier& file, const std::string& path, const std::string& headerMark);

// The header lines that describe the line and the disturbance: the type of
// interconnect, its geometry (mm), the materials and "Disturbance type: ".
std::vector<std::string> RILineHeader(RIState& s, const RIFields& f, const std::string& disturbance);

// The header lines without the "|" mark, in file order.
std::vector<std::string> RIResultHeader(RIState& s, const RIResultTexts& t);

// Writes the file through Fichier, which asks before overwriting. False with
// error holding the file's error text when it cannot be opened (or the user
// refused the overwrite).
bool WriteRIResultFile(RIState& s, const RIResultTexts& t, const std::string& path, std::string& error);
