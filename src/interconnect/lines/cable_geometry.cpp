/*
 * Checks the sizes stored in a line against the limits of its wire or cable cross-section and
 * returns the first broken limit as a message. A Sizes value collects that message, and Q names
 * each size through the caller's SizeName. The same checks therefore serve windows that show field
 * captions and lists that show input keys. Any other kind passes with an empty message.
 */
#include "interconnect/lines/cable_geometry.h"

#include "util/text_words.h"

namespace {

struct Sizes {
    // A reference, so a Sizes value must not outlive the namer it was built with.
    const SizeName& name;
    std::string fault;

    std::string Q(const char* key) const { return Quoted(name(key)); }
    // The first fault found is kept.
    void Require(bool holds, const std::string& why) {
        // Conditions count in the order written: a coaxial line with InDiam 0 and InsuDiam 0 gets
        // only the "above 0" message.
        if (fault.empty() && !holds) fault = why;
    }
    void Positive(double value, const char* key) { Require(value > 0, "The size " + Q(key) + " must be above 0."); }
};

}  // namespace

std::string CableGeometryFault(const rlcgLine& line, LineName kind, const SizeName& name) {
    Sizes s{name, {}};
    const double d = line.Diameter, S = line.Spacing, H = line.Height;
    switch (kind) {
    case WireAboveGnd:
        // H is the height of the wire's centre.
        s.Positive(d, "Diam");
        // With Diam 1 mm and H 0.4 mm, 0.4 is not above 0.5, so the wire would cut the plane and
        // is refused.
        s.Require(H > d / 2, "The wire must lie above the ground plane: " + s.Q("H") + " must be more than half of " +
                                 s.Q("Diam") + ".");
        break;
    case Coaxial:
        s.Positive(line.InnerDiam, "InDiam");
        s.Require(line.InsulatorDiam > line.InnerDiam, "The inner conductor must lie inside its insulator: " +
                                                           s.Q("InsuDiam") + " must be larger than " +
                                                           s.Q("InDiam") + ".");
        s.Require(line.OuterDiam > line.InsulatorDiam, "The shield must lie around the insulator: " +
                                                           s.Q("OutDiam") + " must be larger than " +
                                                           s.Q("InsuDiam") + ".");
        break;
    case Bifilar:
    case BifilarGnd:
        // S is the gap between the wires' surfaces; H the height of their lowest points.
        s.Positive(d, "Diam");
        s.Require(S > 0, "The two wires must not touch: " + s.Q("S") + " must be above 0.");
        if (kind == BifilarGnd)
            s.Require(H > 0, "The wires must lie above the ground plane: " + s.Q("H") + " must be above 0.");
        break;
    case ShieldedPair:
        // S is the distance between the wires' centres.
        s.Positive(d, "Diam");
        s.Require(S > d, "The two wires must not touch: " + s.Q("S") + " (between their centres) must be larger than " +
                             s.Q("Diam") + ".");
        // With Diam 1 mm and S 1.5 mm the wires' outer edges span 2.5 mm, so InsuDiam must exceed
        // 2.5 mm.
        s.Require(line.InsulatorDiam > S + d, "Both wires must lie inside the insulator: " + s.Q("InsuDiam") +
                                                  " must be larger than " + s.Q("S") + " plus " + s.Q("Diam") + ".");
        s.Require(line.OuterDiam > line.InsulatorDiam, "The shield must lie around the insulator: " +
                                                           s.Q("OutDiam") + " must be larger than " +
                                                           s.Q("InsuDiam") + ".");
        break;
    default: break;
    }
    return s.fault;
}

std::string CableGeometryFault(const rlcgLine& line, LineName kind) {
    // The identity namer: each size appears under its own key, such as "InDiam".
    return CableGeometryFault(line, kind, [](const std::string& key) { return key; });
}
