#pragma once
// The package description fields of the extraction window turned into the
// integers of the package model (hundredths of a millimetre, micrometres for
// the diameters), for the generation and modify commands.
#include "package/model/geometry_model.h"
#include "package/model/lead_generators.h"

#include <string>
#include <string_view>

// The texts of the description fields, in the order they are read.
struct PckDescriptionTexts {
    std::string type = "QFP", pins = "64", width = "10", length = "10", thickness = "1.4", dieHeight = "0.7",
                cavityWidth = "3", cavityLength = "3", cavityPitch = "0.15", dieWidth = "500", dieLength = "500",
                pinWidth = "0.2", pinHeight = "0.1", leadFrameHeight = "0.7", pinExtLength = "1", pitch = "0.5",
                bondDiameter = "25", ballDiameter = "100", viaDiameter = "100";
};

// The description the generation command works from: lengths in mm become
// rnd(100 v), the die width and length in µm rnd(0.1 v), the diameters rnd(v),
// the pin count a decimal integer. The package is not touched: a field that
// does not convert, or a cancelled save, leaves the current model as it was.
PackageDescription ReadPackageDescription(const PckDescriptionTexts& texts);

// The modify command's dimensions: the package, cavity, pin, lead frame and
// diameter fields straight into the package, in field order (a field that does
// not convert stops there, the fields before it kept). The type, the pin count
// and the die fields are not read.
void ReadPackageDimensions(const PckDescriptionTexts& texts, PackageState& package);

// The status lines of the commands.
std::string ImportedStatusText(const PackageState& package);
