/*
 * Turns the extraction window's field texts into the package model's integers.
 * ReadPackageDescription fills a separate description for generation, while ReadPackageDimensions
 * writes into the package itself.
 */
#include "package/model/pck_commands.h"

#include "package/model/checked_int.h"
#include "util/errors.h"
#include "util/plain_decimal.h"


namespace {
// Converts millimetre text to hundredths, e.g. "0.15" gives 15. Whole rounds the value in its own
// unit, for the µm diameters.
std::int32_t Hundredths(const std::string& text) { return pck::Rnd(100 * StrToVal(text)).v; }
std::int32_t Whole(const std::string& text) { return pck::Rnd(StrToVal(text)).v; }
}  // namespace

PackageDescription ReadPackageDescription(const PckDescriptionTexts& t) {
    PackageDescription d;
    d.PackageType = t.type;
    // The pin count is read as a decimal integer, not rounded from a real.
    d.PinCount = pck::DecimalInt(t.pins);
    d.PackageWidth = Hundredths(t.width);
    d.PackageLength = Hundredths(t.length);
    d.PackageThickness = Hundredths(t.thickness);
    d.DieHeight = Hundredths(t.dieHeight);
    d.CavityWidth = Hundredths(t.cavityWidth);
    d.CavityLength = Hundredths(t.cavityLength);
    d.CavityPitch = Hundredths(t.cavityPitch);
    // The die width is typed in µm, so "500" becomes 50 hundredths of a millimetre.
    d.DieWidth = pck::Rnd(0.1 * StrToVal(t.dieWidth)).v;
    d.DieLength = pck::Rnd(0.1 * StrToVal(t.dieLength)).v;
    d.PinWidth = Hundredths(t.pinWidth);
    d.PinHeight = Hundredths(t.pinHeight);
    d.LeadFrameHeight = Hundredths(t.leadFrameHeight);
    d.PinExtLength = Hundredths(t.pinExtLength);
    d.Pitch = Hundredths(t.pitch);
    d.BondDiameter = Whole(t.bondDiameter);
    d.BallDiameter = Whole(t.ballDiameter);
    d.ViaDiameter = Whole(t.viaDiameter);
    return d;
}

void ReadPackageDimensions(const PckDescriptionTexts& t, PackageState& p) {
    p.PackageWidth = Hundredths(t.width);
    p.PackageLength = Hundredths(t.length);
    p.PackageThickness = Hundredths(t.thickness);
    p.CavityWidth = Hundredths(t.cavityWidth);
    p.CavityLength = Hundredths(t.cavityLength);
    p.CavityPitch = Hundredths(t.cavityPitch);
    p.PinWidth = Hundredths(t.pinWidth);
    p.PinHeight = Hundredths(t.pinHeight);
    p.LeadFrameHeight = Hundredths(t.leadFrameHeight);
    p.PinExtLength = Hundredths(t.pinExtLength);
    p.Pitch = Hundredths(t.pitch);
    p.BondDiameter = Whole(t.bondDiameter);
    // The radius is derived here too, by integer halving: 25 gives 12.
    p.BondRadius = p.BondDiameter / 2;
    p.BallDiameter = Whole(t.ballDiameter);
    p.ViaDiameter = Whole(t.viaDiameter);
}

std::string ImportedStatusText(const PackageState& package) {
    return package.PackageType + " package model imported from " + package.CurrentGeoFile;
}
