#pragma once
// What the C and L solvers cannot compute, refused before any work or file
// with a message that names the lead and says what is wrong: a lead that the
// ground plane cuts or touches, a lead below the ground plane, and two leads
// whose bodies overlap, cross or touch (they would be one conductor).
#include "package/extraction/extraction.h"

#include <optional>

// The ground plane lies `groundHeight` mm below the package base (z = -groundHeight).
// Refuses (ExtractionRefused) a lead that reaches down to the plane or lies
// below it; the message says what height to type.
void CheckGroundPlane(const PackageState& package, double groundHeight);

struct SegmentBody;

// Whether two segments' bodies overlap or touch.
bool SegmentBodiesMeet(const SegmentBody& a, const SegmentBody& b);

// The first two leads (in lead order) whose segments' bodies overlap or touch,
// and which segment of each: none when every lead stands apart. The same pair
// as trying every two leads in turn, found from a grid of the segments'
// extents (BoxGrid): 100,000 leads in rows, 10,000 stacked at one spot or
// 50,000 heaped on one spot are checked in seconds.
struct LeadsMeeting {
    int lead = 0, segment = 0;            // the one
    int otherLead = 0, otherSegment = 0;  // the other
};
std::optional<LeadsMeeting> FirstLeadsMeeting(const PackageState& package);

// Refuses (ExtractionRefused) two leads whose segments' bodies overlap or touch.
void CheckLeadsApart(const PackageState& package);

// For a model just generated: empty when its leads stand apart, else a warning
// naming the first two pins that touch and which of their pieces, saying that
// R can be computed but C and L cannot and which fields give the leads room.
std::string TouchingLeadsWarning(const PackageState& package);

// Both checks as the settings ask for them: the leads apart when C or L is
// ticked, the ground plane when it is chosen too.
void CheckSolverGeometry(const PackageState& package, const ExtractionSettings& settings);
