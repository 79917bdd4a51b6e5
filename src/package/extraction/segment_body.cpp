#include "package/extraction/segment_body.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kCos5 = 0.99619469809174553;  // cos(pi/36)
constexpr double kSin5 = 0.087155742747658174;  // sin(pi/36)
// Ends closer than this (mm) are joined.
constexpr double kJoined = 1e-6;
// A segment whose direction has a level part below this is vertical.
constexpr double kVertical = 0.1;

using namespace vec;

bool Joined(VectorType a, VectorType b) { return Norm(Minus(a, b)) < kJoined; }

// Level and across the heading of a direction with a level part.
VectorType Across(VectorType along) {
    const double h = std::hypot(along.x, along.y);
    return {along.y / h, -along.x / h, 0};
}

bool LeadPiece(ConnexType typ) { return typ == Lead || typ == LeadRect; }

// The straight body before the section's orientation is set.
SegmentBody Axis(const LeadSegmentType& t) {
    SegmentBody s;
    switch (t.typ) {
    case Ball:
        s.start = {t.P1.x, t.P1.y, t.P1.z - t.w / 2};
        s.along = {0, 0, 1};
        s.length = t.w;
        break;
    case Via: {
        const double lo = std::fmin(t.P1.z, t.P2.z);
        s.start = {t.P1.x, t.P1.y, lo};
        s.along = {0, 0, 1};
        s.length = std::fabs(t.P2.z - t.P1.z);
        break;
    }
    default: {
        const VectorType d = Minus(t.P2, t.P1);
        s.start = t.P1;
        s.length = Norm(d);
        s.along = s.length > 0 ? Scale(1 / s.length, d) : VectorType{0, 0, 1};
        break;
    }
    }
    s.sa = s.saEnd = t.w;
    s.sb = s.sbEnd = t.e;
    if (t.typ == Lead) {
        s.saEnd = t.w_end;
        s.sbEnd = t.e_end;
    }
    return s;
}

bool Level(const SegmentBody& s) { return std::fabs(s.along.z) < 1e-9; }
}  // namespace

SegmentBody SegmentFrame(const LeadType& lead, int k) {
    const LeadSegmentType& t = lead.tronc_tab[k];
    SegmentBody s = Axis(t);
    const bool round = !LeadPiece(t.typ);
    if (round && t.typ != Bonding) {
        s.a = {1, 0, 0};
    } else if (std::hypot(s.along.x, s.along.y) >= kVertical || round) {
        s.a = std::hypot(s.along.x, s.along.y) > 0 ? Across(s.along) : VectorType{1, 0, 0};
    } else {
        // Vertical: the width of a level lead piece joined at the lower end, else at the upper.
        const VectorType lower = s.along.z > 0 ? s.start : s.End(), upper = s.along.z > 0 ? s.End() : s.start;
        s.a = {1, 0, 0};
        bool found = false;
        for (const VectorType& end : {lower, upper}) {
            for (int j = 1; j <= lead.nb_tronc && j <= MaxSegmentsPerPin && !found; ++j) {
                if (j == k || !LeadPiece(lead.tronc_tab[j].typ)) continue;
                const SegmentBody n = Axis(lead.tronc_tab[j]);
                if (!Level(n) || n.length == 0 || !(Joined(n.start, end) || Joined(n.End(), end))) continue;
                const VectorType w = Across(n.along);
                s.a = Unit(Minus(w, Scale(Dot(w, s.along), s.along)));
                found = true;
            }
            if (found) break;
        }
    }
    s.b = Unit(Cross(s.a, s.along));
    return s;
}

LeadBodies LeadSegmentBodies(const LeadType& lead) {
    LeadBodies bodies;
    for (int k = 1; k <= std::min<int>(lead.nb_tronc, MaxSegmentsPerPin); ++k) bodies[k] = SegmentFrame(lead, k);
    return bodies;
}

bool FreeEnd(const LeadBodies& bodies, int count, int k, int e) {
    const VectorType at = e == 0 ? bodies[k].start : bodies[k].End();
    for (int j = 1; j <= count; ++j)
        if (j != k && (Joined(bodies[j].start, at) || Joined(bodies[j].End(), at))) return false;
    return true;
}

double MidHeight(const SegmentBody& body) { return body.start.z + body.length / 2 * body.along.z; }

BondPath BondWirePath(const LeadSegmentType& t) {
    // From the lower end (P1 when level) towards the other.
    const bool reversed = t.P1.z > t.P2.z;
    const VectorType from = reversed ? t.P2 : t.P1, to = reversed ? t.P1 : t.P2;
    const VectorType chord = Minus(to, from);
    const double D = Norm(chord);
    const VectorType u = D > 0 ? Scale(1 / D, chord) : VectorType{0, 0, 1};
    // Up, across the chord in the upright plane through it (any level
    // direction for an upright wire).
    VectorType n = Plus(VectorType{0, 0, 1}, -u.z, u);
    n = Norm(n) > 1e-9 ? Unit(n) : VectorType{1, 0, 0};
    BondPath p;
    p.start = from;
    p.rise = Plus(Scale(kCos5, u), kSin5, n);
    p.riseLength = D / kCos5;
    p.drop = Scale(-1, n);
    p.dropLength = D * kSin5 / kCos5;
    p.wa = Unit(Cross(u, n));
    return p;
}

std::array<int, MaxSegmentsPerPin + 1> CurrentSigns(const LeadType& lead) {
    std::array<int, MaxSegmentsPerPin + 1> sign;
    sign.fill(1);
    const int n = std::min<int>(lead.nb_tronc, MaxSegmentsPerPin);
    if (n < 1) return sign;
    const LeadBodies body = LeadSegmentBodies(lead);
    std::array<bool, MaxSegmentsPerPin + 1> placed{};
    // An end of segment k (0 its start, 1 its end) joined to another segment's end.
    const auto end = [&](int k, int e) { return e == 0 ? body[k].start : body[k].End(); };
    const auto joinedTo = [&](VectorType p, int except) {
        for (int j = 1; j <= n; ++j)
            if (j != except && !placed[j] && (Joined(end(j, 0), p) || Joined(end(j, 1), p))) return j;
        return 0;
    };
    placed[1] = true;
    sign[1] = !FreeEnd(body, n, 1, 0) && FreeEnd(body, n, 1, 1) ? -1 : 1;
    // Onwards from the end the current leaves segment 1 by, then back from the
    // end it enters by: each segment reached is turned to carry it on.
    for (int way : {1, -1}) {
        VectorType at = end(1, (sign[1] == 1) == (way == 1) ? 1 : 0);
        for (int k = joinedTo(at, 1); k != 0; k = joinedTo(at, k)) {
            placed[k] = true;
            const bool startThere = Joined(end(k, 0), at);
            // Onwards the current enters at `at`; backwards it leaves there.
            sign[k] = startThere == (way == 1) ? 1 : -1;
            at = end(k, startThere ? 1 : 0);
        }
    }
    return sign;
}
