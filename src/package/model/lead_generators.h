#pragma once
// Generated package models: the leads and bonding wires of quad flat (QFP) and
// dual in-line (DIL, SOP) packages laid out from the package description, into
// the current model and, line for line, into the pin section of a .geo text.
// Every length is an integer in hundredths of a millimetre, the bonding radius
// in micrometres; the arithmetic is 32-bit integer arithmetic (division
// truncating toward zero, rounding halves to even) so that the same description
// always gives the same file.
#include "package/model/geometry_model.h"

#include <cstdint>
#include <string>

// The fourteen values the lead generators work from.
struct LeadGenInputs {
    std::int32_t PinCount = 0;
    std::int32_t PackageWidth = 0, PackageLength = 0;
    std::int32_t CavityWidth = 0, CavityLength = 0;
    std::int32_t PinWidth = 0, PinHeight = 0, LeadFrameHeight = 0, PinExtLength = 0, Pitch = 0;
    std::int32_t BondRadius = 0;  // µm
    std::int32_t DieWidth = 0, DieLength = 0, DieHeight = 0;
};

// Quad flat package: N div 4 pins per side (the extra pins continue the fourth
// side), numbered counter-clockwise from the +y end of the -x side. For each pin
// its 13 lines (PIN, foot, NORM, outer lead, inner lead, bonding wire with their
// LARG, EPAI and RAY lines) are appended to out, CR LF ended, and Leads[i] gets
// the four segments; Leads grows to N + 1 entries when shorter, LeadCount ends
// at N. Inputs the layout cannot divide by (a side of one pin, a zero body,
// cavity or pitch) throw RangeError before anything is written or changed; 32-bit
// overflow throws OverflowError.
void GenerateQfpLeads(const LeadGenInputs& in, PackageState& package, std::string& out);

// Dual in-line and small outline packages: N div 2 pins per row on the sides at
// x = -X/2 (pins 1..n, towards +y) and x = +X/2 (pins n+1..2n, towards -y); the
// leads bend inside the body and fan in to the three cavity edges nearest to
// them. Leads is resized to 2n + 1 entries and LeadCount ends at 2n. Errors as
// for the QFP; a pin's points are all computed before its lines are written.
void GenerateDilSopLeads(const LeadGenInputs& in, PackageState& package, std::string& out);

// The package description of the generation command, converted to integers.
struct PackageDescription {
    std::string PackageType = "QFP";
    std::int32_t PinCount = 64;
    std::int32_t PackageWidth = 1000, PackageLength = 1000, PackageThickness = 140;
    std::int32_t DieHeight = 70;
    std::int32_t CavityWidth = 300, CavityLength = 300, CavityPitch = 15;
    std::int32_t DieWidth = 50, DieLength = 50;
    std::int32_t PinWidth = 20, PinHeight = 10, LeadFrameHeight = 70, PinExtLength = 100, Pitch = 50;
    std::int32_t BondDiameter = 25;  // µm
    std::int32_t BallDiameter = 100, ViaDiameter = 100;  // µm
};

// Generates the model of a "DIL", "SOP" or "QFP" package: the description into
// the package (dimensions, one die, the leads) and the whole .geo text returned:
// header, package lines, die section, pin section and end line. Any other type
// gets no pin section (the BGA editor lays out its own pins). More than
// MaxPackagePins pins are refused (GeometryRefused) before anything changes.
std::string GeneratePackageModel(const PackageDescription& description, const std::string& dateText,
                                 PackageState& package);

// The status line after a generation saved to file.
std::string GeneratedStatusText(const PackageState& package);

// Generates the model (dated now) and writes its text whole to path, which
// becomes the package's generated and current file. Returns the status line.
std::string GeneratePackageFile(const PackageDescription& description, const std::string& path,
                                PackageState& package);
