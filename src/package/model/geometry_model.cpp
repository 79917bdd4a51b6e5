/*
 * Keeps the one current package and completes the segments of its pins. SetSegmentEnds derives
 * length and direction from a segment's kind and end points, and the width, thickness or diameter
 * then fill in the sizes, the cross-section and the lateral surface. Those last two depend on the
 * length and on the width, so a segment is completed ends first, then width, then thickness. A
 * tapered Lead starts at the previous segment's end sizes, so a pin's segments are completed in
 * order from 1. SegmentGeometryProblem, LeadProblemText and CheckPinCount turn geometry the tools
 * cannot use into messages.
 */
#include "package/model/geometry_model.h"

#include "util/errors.h"
#include "util/global_state.h"
#include "util/rounding.h"
#include "util/scalar_math.h"

#include <cmath>

PackageState& Package() {
    static PackageState state;
    return state;
}

namespace {
// When the program-wide reset runs, this lambda replaces the whole package with a default one,
// emptying its dies, leads and file names.
const GlobalStateReset packageReset([] { Package() = PackageState{}; });

constexpr double kFiveDegrees = 0.0872664625997165;  // pi / 36

double Distance(const VectorType& a, const VectorType& b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

// The segment before j, which a tapered Lead continues.
const LeadSegmentType& Previous(LeadType& pin, int j) {
    if (j < 2) throw RangeError();
    return pin.tronc_tab[j - 1];
}
}  // namespace

LeadSegmentType& Segment(LeadType& pin, int j) {
    if (j < 1 || j > MaxSegmentsPerPin) throw RangeError();
    return pin.tronc_tab[j];
}

double ATan(double y, double x) { return PhaseAngle(y, x); }

void SetSegmentEnds(LeadSegmentType& t) {
    switch (t.typ) {
    case Lead:
    case LeadRect:
        // A zero-length piece gives 0 / 0 here, which is a direction that SegmentGeometryProblem
        // reports.
        t.long_line = Distance(t.P1, t.P2);
        t.dir = {(t.P2.x - t.P1.x) / t.long_line, (t.P2.y - t.P1.y) / t.long_line, (t.P2.z - t.P1.z) / t.long_line};
        t.norm = {0, 0, 1};
        break;
    case Bonding:
        t.long_line = Distance(t.P1, t.P2);
        // The horizontal parts are scaled by cos 5° and z is set to sin 5°. For ends at one
        // height, e.g. (0,0,0) to (2,0,0), dir is (0.9962, 0, 0.0872), of unit length.
        t.dir = {(t.P2.x - t.P1.x) * std::cos(kFiveDegrees) / t.long_line,
                 (t.P2.y - t.P1.y) * std::cos(kFiveDegrees) / t.long_line, std::sin(kFiveDegrees)};
        break;
    case Ball:
        t.dir = {0, 0, 1};
        break;
    case Via:
        // Only the height difference counts; the x and y of the ends are ignored.
        t.long_line = std::fabs(t.P2.z - t.P1.z);
        t.dir = {0, 0, 1};
        break;
    }
}

void SetSegmentWidth(LeadType& pin, int j, double width) {
    LeadSegmentType& t = Segment(pin, j);
    if (t.typ == LeadRect) {
        t.w = t.w_end = width;
    } else if (t.typ == Lead) {
        // Throws RangeError for j = 1, which has no previous segment.
        t.w = Previous(pin, j).w_end;
        t.w_end = width;
    }
}

void SetSegmentThickness(LeadType& pin, int j, double thickness) {
    LeadSegmentType& t = Segment(pin, j);
    if (t.typ == LeadRect) {
        t.e = t.e_end = thickness;
        t.section = t.w * t.e;
        // Example: w = 0.2, e = 0.1 and long_line = 1 give section 0.02 and lateral surface 0.6.
        // Both rely on long_line and w having been set before.
        t.section_lat = 2 * t.long_line * (t.w + t.e);
    } else if (t.typ == Lead) {
        t.e = Previous(pin, j).e_end;
        t.e_end = thickness;
        t.section = (t.w * t.e + t.w_end * t.e_end) / 2;
        t.section_lat = 2 * t.long_line * ((t.w + t.w_end) / 2 + (t.e + t.e_end) / 2);
    }
}

void SetSegmentDiameter(LeadSegmentType& t, double diameter, PackageState& package) {
    if (t.typ != Bonding && t.typ != Ball && t.typ != Via) return;
    t.w = t.e = diameter;
    t.w_end = t.e_end = 0;
    if (t.typ == Ball) {
        t.long_line = diameter;
        package.BallDiameter = static_cast<std::int32_t>(Trunc(diameter * 1000));
    }
    t.section = t.w * t.e;
    t.section_lat = 2 * t.long_line * (t.w + t.e);
}

std::string SegmentGeometryProblem(const LeadSegmentType& t) {
    for (double v : {t.P1.x, t.P1.y, t.P1.z, t.P2.x, t.P2.y, t.P2.z, t.w, t.e, t.long_line})
        if (!std::isfinite(v)) return "has a position or size that is not a number";
    // (A segment of no length has no direction either: 0 / 0.)
    if (!(t.long_line > 0)) return "has zero length";
    for (double v : {t.dir.x, t.dir.y, t.dir.z})
        if (!std::isfinite(v)) return "has a direction that is not a number";
    const auto size = [](double start, double end, const char* what) -> std::string {
        if (start < 0 || end < 0) return std::string("has a negative ") + what;
        if (!(start > 0) || !(end > 0)) return std::string("has zero ") + what;
        return {};
    };
    // (Only a tapered lead piece has sizes of its own at its end.)
    const bool tapered = t.typ == Lead;
    // A non-tapered kind is checked at its start size twice, so the end sizes of 0 on a round
    // segment raise no problem.
    if (std::string p = size(t.w, tapered ? t.w_end : t.w, "width"); !p.empty()) return p;
    return size(t.e, tapered ? t.e_end : t.e, "thickness");
}

std::string LeadProblemText(int lead, const LeadType& pin, int segment, const std::string& problem) {
    return "Lead " + std::to_string(lead) + " (" + pin.name + "), segment " + std::to_string(segment) + " " + problem;
}

void CheckPinCount(long long pins) {
    if (pins > MaxPackagePins)
        throw GeometryRefused("A package model holds at most " + std::to_string(MaxPackagePins) + " pins: " +
                              std::to_string(pins) + " asked for; nothing generated");
}
