/*
 * Holds the program-wide package picture state and the drawing rules that every package picture
 * shares. The state is a function-local static whose reset restores the default colours and
 * located pin. The other functions are pure lookups. They map a package type to its map family, a
 * grid row number to its row name, and a pin kind to its colour. The last one chooses a text
 * colour that stays readable over the background.
 */
#include "ibis/reader/package_map_style.h"

#include "ibis/reader/ibis_tables.h"
#include "util/global_state.h"

#include <cstdlib>

namespace {
IbisPackageView& State() {
    static IbisPackageView s;
    return s;
}
// The reset hands GlobalStateReset a lambda that replaces the whole view with a
// default-constructed one, so both the user's colours and the located pin go back to their initial
// values.
const GlobalStateReset reset([] { State() = IbisPackageView{}; });

constexpr const char* kRowLetters = "ABCDEFGHJKLMNPRTUVWY";
}  // namespace

IbisPackageView& IbisPackagePicture() { return State(); }

// csp has no case here, so it falls to NoPins along with any value that is not a known package
// type.
PackageMapFamily MapFamilyOf(int packageType) {
    switch (packageType) {
        case pfBga:
        case pfPga: return PackageMapFamily::Grid;
        case pfDil:
        case pfSop:
        case pfTssop:
        case pfSoic: return PackageMapFamily::TwoRow;
        case pfQfp:
        case pfQfn: return PackageMapFamily::FourSided;
        default: return PackageMapFamily::NoPins;
    }
}

// Rows 1 to 20 index the letter string directly. Higher rows split r - 1 into a first letter for
// the quotient by 20 and a second for the remainder: r = 45 gives 44 / 20 = 2, so "B", and 44 % 20
// = 4, so "E", making "BE". The cutoff first > 20 is where r reaches 421; r = 420 still gives
// "YY".
std::string GridRowLabel(int r) {
    if (r < 1) return {};
    if (r <= 20) return std::string(1, kRowLetters[r - 1]);
    const int first = (r - 1) / 20;
    if (first > 20) return std::to_string(r);
    return std::string(1, kRowLetters[first - 1]) + kRowLetters[(r - 1) % 20];
}

// On false, `colour` is left as the caller passed it. Any kind value without its own case, known
// or not, takes the user's signal colour.
bool PinKindColour(int pinType, const IbisPinColours& colours, TColor& colour) {
    switch (pinType) {
        case pkGround: colour = plat::clBlue; return true;
        case pkPower: colour = plat::clRed; return true;
        case pkNotConnected: colour = plat::clGray; return true;
        case pkOutput: colour = colours.Output; return true;
        case pkInput: colour = colours.Input; return true;
        case pkEmpty: return false;
        default: colour = colours.Signal; return true;
    }
}

namespace {
// Perceived lightness 0..255 of a 0x00BBGGRR colour.
int Lightness(TColor c) {
    const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>((c >> 16) & 0xFF);
    // The weights are the usual luma weights for red, green and blue. For the default signal
    // colour 0x00DFF7, r = 247, g = 223 and b = 0, which gives (73853 + 130901) / 1000 = 204.
    return (299 * r + 587 * g + 114 * b) / 1000;
}
}  // namespace

TColor ReadableTextColour(TColor colour, TColor back) {
    const int l = Lightness(colour), lb = Lightness(back);
    // A gap of 90 or more in lightness keeps the pin's own colour. The yellow signal colour (204)
    // on white (255) differs by only 51, and the background is at least 128, so the text is
    // written in black.
    if (std::abs(l - lb) >= 90) return colour;
    return lb >= 128 ? plat::clBlack : plat::clWhite;
}
