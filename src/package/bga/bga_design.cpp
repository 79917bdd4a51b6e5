/*
 * Builds a ball grid array design step by step into a PackageState and the editor's
 * BgaEditorState. DefineLayers must run first: it stores layer heights and dies and sizes the
 * bonding-wire table that PlaceBonds fills and that BgaValidate and the scene read. Hand placement
 * works on a draft in the pin's slot nb_tronc + 1. BgaMouseDown writes the draft's start (and, for
 * balls and vias, its end) and BgaMouseUp writes a track's end. Only BgaValidate counts the draft,
 * by raising nb_tronc; BgaUndo leaves the modes with it uncounted. Grid and wire positions are
 * worked out in checked I32 hundredths of a millimetre and stored scaled by kMm.
 */
#include "package/bga/bga_design.h"

#include "ibis/reader/package_map_style.h"
#include "package/model/checked_int.h"
#include "package/model/geo_file.h"
#include "util/errors.h"
#include "util/rounding.h"

#include <cmath>

using namespace pck;

namespace {
// The angle each bonding wire's direction rises above the plane, in radians.
constexpr double kFiveDegrees = 0.0872664626;
constexpr double kMm = 0.01;       // hundredths of a millimetre to mm
// Compared on each axis separately, so the reach is a square 0.8 mm wide around the end.
constexpr double kPickReach = 0.4;  // mm around a segment end that a click picks

// The height of the layer new elements go on.
double SelectedHeight(const BgaEditorState& e) { return BgaLayer(e, e.BgaSelectedLayer).height; }

// The segment after the pin's last one; RangeError when the pin is full.
LeadSegmentType& NextSegment(LeadType& pin) { return Segment(pin, pin.nb_tronc + 1); }

// A round segment's sizes from its diameter (mm).
void SetRound(LeadSegmentType& t, double d) {
    // Both ends get the same width and thickness, so a ball or via is a square-section segment of
    // side d. section_lat uses long_line, which must already be set.
    t.w = t.w_end = t.e = t.e_end = d;
    t.section = t.w * t.e;
    t.section_lat = 2 * t.long_line * (t.w + t.e);
}

// Picks the current pin's segment end within reach of p on the selected layer:
// an end P2 within reach decides for its segment (its P1 is not looked at).
bool PickSegmentEnd(const PlanePoint& p, LeadType& pin, BgaEditorState& e) {
    // Heights are compared exactly, so only ends stored at this layer's own height match. The
    // first matching segment in the order 1..nb_tronc wins.
    const double z = SelectedHeight(e);
    for (int i = 1; i <= pin.nb_tronc; ++i) {
        const LeadSegmentType& s = Segment(pin, i);
        const VectorType* end = nullptr;
        if (std::fabs(p.x - s.P2.x) < kPickReach && std::fabs(p.y - s.P2.y) < kPickReach) {
            // A P2 in reach but on another layer skips the whole segment, so its P1 is not tried.
            if (s.P2.z != z) continue;
            end = &s.P2;
        } else if (std::fabs(p.x - s.P1.x) < kPickReach && std::fabs(p.y - s.P1.y) < kPickReach && s.P1.z == z) {
            end = &s.P1;
        }
        if (end) {
            e.BgaFirstX = end->x;
            e.BgaFirstY = end->y;
            e.BgaPointSet = true;
            e.BgaPickedPin = e.BgaCurrentPin;
            return true;
        }
    }
    return false;
}
}  // namespace

std::string BgaBallName(int row, int column) { return GridRowLabel(row) + std::to_string(column); }

BgaGrid BgaBallGrid(BgaIOConf conf, int pinCount, int side, int width, int center) {
    BgaGrid g;
    // Fan-Out places no balls: n stays 0 and kept is empty, so PlaceBalls adds nothing.
    if (conf == BgaIOConf::FanOut) return g;
    if (conf == BgaIOConf::FanIn) {
        // The square root is truncated: 50 pins give n = 7 and 49 balls.
        g.n = pinCount > 0 ? static_cast<int>(std::sqrt(static_cast<double>(pinCount))) : 0;
        g.kept.assign(static_cast<std::size_t>(g.n) * g.n, 1);
        return g;
    }
    if (side < 0) throw RangeError();
    // A side longer than the pin tables cannot be laid out (nor its n x n marks held).
    if (side > MaxPackagePins) CheckPinCount(static_cast<long long>(side) * side);
    g.n = side;
    // gap is the band of empty positions on each side between the outer ring and the centre block.
    // With side 10, width 2 and center 2, gap = (10 - 4 - 2) / 2 = 2. outer then holds 1, 2, 9 and
    // 10, and inner holds 5 and 6.
    const I32 N = side, W = width, gap = Div(N - I32(2) * W - I32(center), 2);
    const auto outer = [&](int k) { return I32(k).v <= W.v || I32(k).v > (N - W).v; };
    const auto inner = [&](int k) { return k > (W + gap).v && k <= (N - W - gap).v; };
    g.kept.assign(static_cast<std::size_t>(g.n) * g.n, 0);
    // A position is kept when its column or row lies in the ring, or when both lie in the centre
    // band. In the example above that is 64 ring positions plus the 2 x 2 centre, 68 balls.
    for (int i = 1; i <= g.n; ++i)
        for (int j = 1; j <= g.n; ++j)
            g.kept[static_cast<std::size_t>((i - 1) * g.n + (j - 1))] =
                outer(j) || outer(i) || (inner(j) && inner(i)) ? 1 : 0;
    return g;
}

void PlaceBalls(const BgaGrid& grid, PackageState& p) {
    long long kept = 0;
    // Every kept position is counted before the first ball is written, so a grid too large for the
    // pin tables places none.
    for (unsigned char k : grid.kept) kept += k != 0;
    CheckPinCount(p.LeadCount + kept);
    const I32 n = grid.n, pitch = p.Pitch;
    // mx is the margin that centres the n - 1 pitches. With PackageWidth 1000, n = 4 and Pitch
    // 200, mx = (1000 - 600) / 2 = 200, so column 1 sits at 500 - 200 = 300 (3 mm) and column 4 at
    // -300.
    const I32 mx = Div(I32(p.PackageWidth) - (n - I32(1)) * pitch, 2);
    const I32 my = Div(I32(p.PackageLength) - (n - I32(1)) * pitch, 2);
    // BallDiameter is in µm; d is in mm.
    const double d = p.BallDiameter * 0.001;
    for (int i = 1; i <= grid.n; ++i) {
        for (int j = 1; j <= grid.n; ++j) {
            if (!grid.Kept(i, j)) continue;
            const I32 x = Div(p.PackageWidth, 2) - mx - I32(i - 1) * pitch;
            const I32 y = Div(p.PackageLength, 2) - my - I32(j - 1) * pitch;
            // Each ball is one more pin after LeadCount. LeadCount is raised per ball, so an
            // overflow part-way keeps the balls already stored.
            const std::int32_t index = (I32(p.LeadCount) + I32(1)).v;
            if (static_cast<std::size_t>(index) >= p.Leads.size()) p.Leads.resize(static_cast<std::size_t>(index) + 1);
            LeadType& pin = p.Leads[static_cast<std::size_t>(index)];
            // Row j comes first, then column i, the reverse of the Kept(column, row) order.
            pin.name = BgaBallName(j, i);
            p.LeadCount = index;
            pin.nb_tronc = 1;
            LeadSegmentType& s = pin.tronc_tab[1];
            s.typ = Ball;
            // Standing on the base: its centre (P1, as the file holds it) half a
            // diameter up, its top at the bottom of layer 1.
            s.P1 = {x.Real() * kMm, y.Real() * kMm, d / 2};
            s.P2 = {x.Real() * kMm, y.Real() * kMm, d};
            s.long_line = d;
            s.dir = {0, 0, 1};
            SetRound(s, d);
        }
    }
}

std::vector<std::string> BgaPinListNames(const PackageState& p) {
    std::vector<std::string> names;
    // Stops at PinCount or at the end of Leads, whichever comes first. A negative PinCount lists
    // nothing, and index 0 is never listed.
    for (std::size_t q = 1; q <= static_cast<std::size_t>(std::max(p.PinCount, 0)) && q < p.Leads.size(); ++q)
        names.push_back(p.Leads[q].name);
    return names;
}

void PlaceBonds(const PackageState& p, BgaEditorState& e) {
    // The substrate end of every wire sits at the top layer's height, and the die end at the die
    // centre's z.
    const double top = BgaLayer(e, e.BgaLayerCount).height;
    const I32 cw = p.CavityWidth, cl = p.CavityLength, pc = p.CavityPitch;
    // b runs across all dies, so each die's wires follow the previous die's wires in the table
    // sized by DefineLayers.
    std::size_t b = 1;
    for (int k = 1; k <= p.DieCount; ++k) {
        if (static_cast<std::size_t>(k) >= p.Dies.size()) throw RangeError();
        const Die_Type& die = p.Dies[static_cast<std::size_t>(k)];
        // s is the pad count per edge. Pads beyond 4 * s all fall into the last branch: with 10
        // pads, s = 2 and pads 7 to 10 go on the fourth edge.
        const I32 pads = die.nb_pad, s = Div(pads, 4);
        const I32 Wd = Rnd(100 * die.die_size.x), Ld = Rnd(100 * die.die_size.y);
        const I32 mX = Div(cw - (s - I32(1)) * pc, 2), mY = Div(cl - (s - I32(1)) * pc, 2);
        // The die margins are the cavity margins scaled by die size over cavity size. With cw
        // 1000, pc 100, s 5 and Wd 500: mX = 300, dX = 150 and pX = (500 - 300) / 4 = 50. With the
        // same sizes along y, the landing points lie at y 200, 100, 0, -100, -200 and the die pads
        // at 100, 50, 0, -50, -100.
        const I32 dX = Rnd((mX * Wd).Real() / cw.Real()), dY = Rnd((mY * Ld).Real() / cl.Real());
        const I32 pX = Rnd((Wd - I32(2) * dX).Real() / (s - I32(1)).Real());
        const I32 pY = Rnd((Ld - I32(2) * dY).Real() / (s - I32(1)).Real());
        const double cx = static_cast<double>(Round(die.die_center.x)), cy = static_cast<double>(Round(die.die_center.y)),
                     cz = static_cast<double>(Round(die.die_center.z));
        for (int l = 1; l <= pads.v; ++l) {
            I32 sx, sy, dx, dy;
            // The edges come in turn: the +x edge stepping down in y, the -y edge stepping down in
            // x, the -x edge stepping up in y, then the +y edge stepping up in x. u counts from 0
            // along each edge.
            if (l <= s.v) {
                const I32 u = l - 1;
                sx = Div(cw, 2), sy = Div(cl, 2) - mY - u * pc;
                dx = Div(Wd, 2), dy = Div(Ld, 2) - dY - u * pY;
            } else if (l <= (I32(2) * s).v) {
                const I32 u = I32(l) - s - I32(1);
                sx = Div(cw, 2) - mX - u * pc, sy = Div(-cl, 2);
                dx = Div(Wd, 2) - dX - u * pX, dy = Div(-Ld, 2);
            } else if (l <= (I32(3) * s).v) {
                const I32 u = I32(l) - I32(2) * s - I32(1);
                sx = Div(-cw, 2), sy = Div(-cl, 2) + mY + u * pc;
                dx = Div(-Wd, 2), dy = Div(-Ld, 2) + dY + u * pY;
            } else {
                const I32 u = I32(l) - I32(3) * s - I32(1);
                sx = Div(-cw, 2) + mX + u * pc, sy = Div(cl, 2);
                dx = Div(-Wd, 2) + dX + u * pX, dy = Div(Ld, 2);
            }
            if (b >= e.BgaBonds.size() || b >= e.BgaBondUsed.size()) throw RangeError();
            LeadType& wire = e.BgaBonds[b];
            wire.nb_tronc = 1;
            LeadSegmentType& t = wire.tronc_tab[1];
            t.typ = Bonding;
            t.P1 = {cx + sx.Real() * kMm, cy + sy.Real() * kMm, top};
            t.P2 = {cx + dx.Real() * kMm, cy + dy.Real() * kMm, cz};
            t.w = t.e = 0.002 * p.BondRadius;
            t.w_end = t.e_end = 0;
            t.section = t.w * t.e;
            // long_line is the horizontal length only. dir is that horizontal direction times cos
            // 5° plus sin 5° in z, a unit vector tilted upward.
            t.long_line = std::hypot(t.P2.x - t.P1.x, t.P2.y - t.P1.y);
            t.dir = {(t.P2.x - t.P1.x) * std::cos(kFiveDegrees) / t.long_line,
                     (t.P2.y - t.P1.y) * std::cos(kFiveDegrees) / t.long_line, std::sin(kFiveDegrees)};
            t.section_lat = 2 * t.long_line * (t.w + t.e);
            // Each wire starts unjoined, so placing the wires again clears earlier joins here,
            // while pins keep the copies they took.
            e.BgaBondUsed[b] = 0;
            ++b;
        }
    }
}

PlanePoint PixelToPlane(int X, int Y, int width, int height, const BgaEditorState& e) {
    // Pixels map linearly onto a square BgaExtent mm wide, shifted by the view offset, with y
    // flipped. With width 400, extent 10 and BgaViewX 0, X = 300 gives 0.75 * 10 - 5 = 2.5 mm; Y =
    // 0 gives +5 mm.
    const double extent = e.BgaExtent;
    return {static_cast<double>(X) / width * extent - extent / 2 - e.BgaViewX,
            -static_cast<double>(Y) / height * extent + extent / 2 - e.BgaViewY};
}

void DefineLayers(const std::vector<BgaLayerRow>& layers, const std::vector<BgaDieRow>& dies, PackageState& p,
                  BgaEditorState& e) {
    // All checks come before any store, so a refusal leaves the previous layers and dies as they
    // were.
    if (layers.empty() || layers.size() > MaxBgaLayers || dies.size() > MaxBgaDies) throw RangeError();
    I32 pads = 0;
    for (const BgaDieRow& d : dies) pads = pads + I32(d.pads);
    // The total is summed in checked I32, so a sum that overflows is refused as well as a negative
    // one.
    if (pads.v < 0) throw RangeError();
    e.BgaLayerCount = static_cast<int>(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        BgaLayerType& l = e.BgaLayers[i + 1];
        // Heights are entered above the balls in µm. Adding BallDiameter and scaling by 0.001
        // gives mm above the base: 200 µm over 100 µm balls is 0.3 mm.
        l.height = (layers[i].height + p.BallDiameter) * 0.001;
        l.track_width = layers[i].trackWidth * 0.001;
        l.track_thickness = layers[i].trackThickness * 0.001;
    }
    // Dies are indexed from 1, so the table holds MaxBgaDies + 1 entries. It is only grown here,
    // never shrunk.
    if (p.Dies.size() < MaxBgaDies + 1) p.Dies.resize(MaxBgaDies + 1);
    p.DieCount = static_cast<std::int32_t>(dies.size());
    for (std::size_t i = 0; i < dies.size(); ++i) {
        Die_Type& die = p.Dies[i + 1];
        die.die_center = {dies[i].x, dies[i].y, dies[i].z};
        // length goes to x and width to y, both from µm to mm; die_size.z takes the centre's z.
        die.die_size.x = dies[i].length * 0.001;
        die.die_size.y = dies[i].width * 0.001;
        die.die_size.z = dies[i].z;
        die.nb_pad = dies[i].pads;
    }
    e.BgaPadCount = pads.v;
    // Index 0 is unused. Reassigning drops every wire placed before, so PlaceBonds must run again
    // after the layers are confirmed.
    e.BgaBonds.assign(static_cast<std::size_t>(pads.v) + 1, LeadType{});
    e.BgaBondUsed.assign(static_cast<std::size_t>(pads.v) + 1, 0);
    e.BgaVisibleLayer = e.BgaSelectedLayer = 1;
    e.BgaLayersDefined = true;
}

LeadType& BgaCurrentLead(PackageState& p, const BgaEditorState& e) {
    // Pin 0 is refused, as pins are numbered from 1.
    if (e.BgaCurrentPin < 1 || static_cast<std::size_t>(e.BgaCurrentPin) >= p.Leads.size()) throw RangeError();
    return p.Leads[static_cast<std::size_t>(e.BgaCurrentPin)];
}

const BgaLayerType& BgaLayer(const BgaEditorState& e, int k) {
    if (k < 1 || k > e.BgaLayerCount || k > MaxBgaLayers) throw RangeError();
    return e.BgaLayers[static_cast<std::size_t>(k)];
}

void BgaMouseDown(const PlanePoint& p, PackageState& package, BgaEditorState& e) {
    // Outside the placing modes a click changes nothing.
    if (!e.BgaPlaceLead && !e.BgaPlaceBall && !e.BgaPlaceVia) return;
    LeadType& pin = BgaCurrentLead(package, e);
    const int n = pin.nb_tronc;
    // Lead mode needs room for one more segment; the new track is written to the uncounted draft
    // slot.
    if (e.BgaPlaceLead && n < MaxSegmentsPerPin) {
        bool fixed = true;
        // A pin's first track starts where clicked. Later tracks must start on an end of this
        // pin's segments on the selected layer, so a click elsewhere adds nothing.
        if (n == 0) {
            e.BgaFirstX = p.x;
            e.BgaFirstY = p.y;
        } else {
            fixed = PickSegmentEnd(p, pin, e);
        }
        if (fixed) {
            LeadSegmentType& s = NextSegment(pin);
            s.P1 = {e.BgaFirstX, e.BgaFirstY, SelectedHeight(e)};
            s.typ = LeadRect;
            e.BgaSecondX = p.x;
            e.BgaSecondY = p.y;
        }
    }
    if (e.BgaPlaceBall) {
        // A ball stands on the base and reaches up to layer 1's height, whatever layer is
        // selected.
        LeadSegmentType& s = NextSegment(pin);
        const double z1 = BgaLayer(e, 1).height;
        e.BgaFirstX = p.x;
        e.BgaFirstY = p.y;
        e.BgaPointSet = true;
        s.P1 = {p.x, p.y, z1 / 2};
        s.P2 = {p.x, p.y, z1};
        s.long_line = z1 / 2;
        s.typ = Ball;
        // The ball counts as one more lead of the package.
        package.LeadCount += 1;
        if (static_cast<std::size_t>(package.LeadCount) >= package.Leads.size())
            package.Leads.resize(static_cast<std::size_t>(package.LeadCount) + 1);
    }
    if (e.BgaPlaceVia) {
        LeadType& viaPin = BgaCurrentLead(package, e);  // Leads may have grown above
        if (PickSegmentEnd(p, viaPin, e)) {
            // On the top layer there is no layer above, so BgaLayer throws RangeError here, after
            // the pick has already set the first point.
            const double z = SelectedHeight(e), zNext = BgaLayer(e, e.BgaSelectedLayer + 1).height;
            LeadSegmentType& s = NextSegment(viaPin);
            s.P1 = {e.BgaFirstX, e.BgaFirstY, z};
            s.P2 = {e.BgaFirstX, e.BgaFirstY, zNext};
            s.long_line = zNext - z;
            s.typ = Via;
            s.dir = {0, 0, 1};
        }
    }
}

void BgaMouseUp(const PlanePoint& p, PackageState& package, BgaEditorState& e) {
    // The second point is recorded on every release, so the scene's line follows it.
    e.BgaSecondX = p.x;
    e.BgaSecondY = p.y;
    // Only a track with a picked start gets its end. Clearing BgaPointSet and setting BgaEndMoved
    // keeps the line drawn until Validate.
    if (!e.BgaPlaceLead || !e.BgaPointSet) return;
    LeadType& pin = BgaCurrentLead(package, e);
    if (pin.nb_tronc >= MaxSegmentsPerPin) return;
    e.BgaPointSet = false;
    e.BgaEndMoved = true;
    NextSegment(pin).P2 = {e.BgaSecondX, e.BgaSecondY, SelectedHeight(e)};
}

void BgaValidate(const BgaValidateFields& f, PackageState& package, BgaEditorState& e) {
    LeadType& pin = BgaCurrentLead(package, e);
    // NextSegment runs first, so a full pin throws RangeError before anything is changed.
    LeadSegmentType& s = NextSegment(pin);
    if (e.BgaPlaceLead) {
        // A click without a drag gives a track of no length: refused, the
        // placing goes on.
        LeadSegmentType track = s;
        // The checks run on a copy, so a refused track leaves the draft and the pin as they were.
        track.typ = LeadRect;
        track.w = track.w_end = f.w;
        track.e = track.e_end = f.t;
        track.long_line = std::hypot(s.P2.x - s.P1.x, s.P2.y - s.P1.y);
        track.dir = {0, 0, 0};
        const std::string problem = SegmentGeometryProblem(track);
        if (!problem.empty())
            throw GeometryRefused(LeadProblemText(e.BgaCurrentPin, pin, pin.nb_tronc + 1, problem) +
                                  ": drag from the start of the track to its end, with a width and thickness above 0");
    }
    // Counting the draft makes it part of the pin; s now refers to the last counted segment.
    pin.nb_tronc += 1;
    if (e.BgaPlaceLead) {
        e.BgaEndMoved = false;
        e.BgaPlaceLead = false;
        s.w = s.w_end = f.w;
        s.e = s.e_end = f.t;
        s.section = s.w * s.e;
        s.long_line = std::hypot(s.P2.x - s.P1.x, s.P2.y - s.P1.y);
        // The direction is horizontal: a track lies in its layer's plane.
        s.dir = {(s.P2.x - s.P1.x) / s.long_line, (s.P2.y - s.P1.y) / s.long_line, 0};
        s.norm = {0, 0, 1};
        s.section_lat = 2 * s.long_line * (s.w + s.e);
        // The track joins the bonding wire whose substrate end it reaches.
        const double t = package.CavityPitch * 0.01 / 3;
        for (std::size_t i = 1; i < e.BgaBonds.size() && i < e.BgaBondUsed.size(); ++i) {
            const LeadSegmentType& wire = e.BgaBonds[i].tronc_tab[1];
            if (std::fabs(s.P2.x - wire.P1.x) > t || std::fabs(s.P2.y - wire.P1.y) > t) continue;
            // The first wire in reach ends the search even when it is not joined, because its end
            // lies at another height or the pin is full.
            if (s.P2.z == wire.P1.z && pin.nb_tronc < MaxSegmentsPerPin) {
                // The wire is copied into the pin after the track and marked used, so the scene
                // stops drawing it on its own.
                pin.tronc_tab[static_cast<std::size_t>(pin.nb_tronc) + 1] = wire;
                pin.nb_tronc += 1;
                e.BgaBondUsed[i] = 1;
            }
            break;
        }
    }
    if (e.BgaPlaceBall) {
        e.BgaPlaceBall = false;
        e.BgaPointSet = false;
        s.dir = {0, 0, 1};
        // The diameter is entered in µm; SetRound uses the long_line set at the press.
        SetRound(s, f.diameterUm * 0.001);
    }
    if (e.BgaPlaceVia) {
        e.BgaPlaceVia = false;
        e.BgaPointSet = false;
        s.dir = {0, 0, 1};
        SetRound(s, f.diameterUm * 0.001);
        // The path goes on from the layer the via reaches.
        if (e.BgaSelectedLayer < e.BgaLayerCount) e.BgaSelectedLayer += 1;
    }
}

void BgaUndo(BgaEditorState& e) {
    // The draft segment is not removed: it stays uncounted beyond nb_tronc, and the next placement
    // overwrites it.
    e.BgaPlaceLead = e.BgaPlaceBall = e.BgaPlaceVia = false;
    e.BgaEndMoved = e.BgaPointSet = false;
}

std::string BgaGeometryText(const PackageState& package, int pinCount, const std::string& dateText) {
    // The copy takes the given pinCount, so the caller's PinCount is untouched.
    PackageState written = package;
    written.PinCount = pinCount;
    std::string out;
    WriteGeoHeader(written, dateText, out);
    WriteBGAGeometry(written, out);
    WriteGeoEnd(out);
    return out;
}
