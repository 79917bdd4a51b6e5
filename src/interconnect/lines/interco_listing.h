#pragma once
// What the interconnect and cable windows show of a line: the listing of its
// computed parameters (one text line per entry), the closed-form microstrip
// R, L and C of the interconnect defaults that the symbol properties use, and
// two closed-form coupling formulas of two parallel lines over a ground plane.
#include "interconnect/lines/rlcg_line.h"

#include <string>
#include <utility>
#include <vector>

// x in fixed point with d decimals and '.', padded on the left with blanks to at
// least w characters; infinities and not-a-number as "+Inf", "-Inf" and "Nan".
std::string FixedWD(double x, int w, int d);

// The shape of a listing: a single line, a coupled pair, a via. Every listing
// shows its ohm signs and Greek letters as such.
enum class ListingForm { Single, Coupled, Via };

// The listing the interconnect window shows for a geometry; none for the
// edge-coupled striplines, which have no listing.
bool HasIntercoListing(LineName kind);
ListingForm IntercoListingForm(LineName kind);
// The listing the cable window shows for a cable kind.
ListingForm CableListingForm(LineName kind);

// Computes the line as `kind` (a failed computation leaves the reset outputs)
// and returns the listing. withLoss adds the cables' loss section between the
// propagation and the characteristic-length sections.
std::vector<std::string> LineListing(rlcgLine& line, LineName kind, ListingForm form, bool withLoss = false);

// The interconnect defaults the interconnect window starts from (SI units) and
// the closed-form results computed from them.
struct IntercoState {
    double Width = 1e-4, Height = 2e-4, Thick = 3.5e-5, Spacing = 1.5e-4, Length = 0.01;
    double ViaRadius = 1e-4, AntipadRad = 2e-3;
    int NbLines = 3;
    double ViaPlatingThick = 2.5e-5, PlaneThick = 3.5e-5;
    double Freq = 1e9, LossTan = 0.01, Resist = 1.72e-8;  // the permittivity is IntercoEpsr()
    // Results of DelormeRLC: per metre and over Length.
    double Cpul = 1.0, Ctot = 1.0, Lpul = 1.0, Ltot = 1.0, Rpul = 1.0, Rtot = 1.0;
};
IntercoState& Interco();

// The closed-form microstrip capacitance and DC resistance of the defaults, and
// their inductance from the microstrip model of the same geometry and materials.
void DelormeRLC();

// Coupling capacitance (F/m) and mutual inductance (H/m) per unit length of two
// edge-coupled lines of width W and thickness T at spacing S and height H over
// the ground plane; only ratios of lengths enter. S > 0 and H > 0.
double CoupledLinesMutualCapa(double W, double S, double T, double H, double epsr);
double CoupledLinesMutualInduc(double W, double S, double T, double H);

// The check of a window's fields: each field is read and handed to the line in
// turn, and the chain stops at the first field that cannot be read or lies
// outside its bounds (`read` false) or whose value the line refuses (`accepted`
// false); later fields are neither read nor passed.
// The captions the fields of a line's inputs were read under, by input key.
using KeyCaptions = std::vector<std::pair<std::string, std::string>>;  // key, caption
// The caption of the field read for `key`; the key itself when none was.
std::string CaptionOfKey(const KeyCaptions& captions, const std::string& key);

class FieldChain {
public:
    explicit FieldChain(rlcgLine& line) : line_(line) {}
    bool Going() const { return read && accepted; }
    // Passes a value without a field.
    void Pass(const std::string& key, double value);
    // Reads the field (its first 255 characters) within lo..hi, fallback
    // `fallback`, and passes value x scale.
    void Field(const std::string& text, const std::string& key, double lo, double hi, double fallback,
               double scale);
    // A dimension typed in the field's unit and passed x scale (mm: 1e-3), fallback 1.0.
    void Dim(const std::string& text, const std::string& key, double lo, double hi, double scale = 1e-3) {
        Field(text, key, lo, hi, 1.0, scale);
    }
    // As Field for a field the user knows by `caption`: a text that is no number
    // from lo to hi is refused naming it, and the caption names the key's size
    // in the geometry check.
    void Named(const std::string& text, const std::string& caption, const std::string& key, double lo, double hi,
               double scale);
    // A count field (a whole number from 1 to `most`) passed as read.
    void Count(const std::string& text, const std::string& caption, const std::string& key, int most);
    void GndPlane(bool plane) { line_.SetGndPlane(plane); }
    // The buried microstrip's height under the strip, H - B: a burial depth
    // larger than the height is refused with BurialDepthMessage.
    void BuriedHeight();
    // After the fields: a wire or cable cross-section of the line's kind that
    // cannot exist is refused, naming the fields read for its sizes.
    void CableGeometry();
    // What the check reports: the refusal naming a field, empty after a field
    // read without a caption that failed, else the reason the line gave.
    std::string Message() const;
    // The captions of the fields read with one (Named).
    const KeyCaptions& Captions() const { return captions_; }

    bool read = true;
    bool accepted = true;

private:
    rlcgLine& line_;
    std::string message_;
    KeyCaptions captions_;
};

inline constexpr const char* BurialDepthMessage =
    "The burial depth (b) exceeds the height (h) of the line.";
