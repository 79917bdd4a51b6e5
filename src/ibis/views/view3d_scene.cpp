/*
 * Turns the loaded IBIS package into the 3-D viewer's state and into one frame of plain drawing
 * operations. PrepareView3d copies package sizes from metres into millimetres, runs the layout of
 * the current die, collects the leadframe lines into the viewer state and writes each pin's
 * DisplayColor; BuildScene later reads those colours and lines, so it depends on a prior
 * PrepareView3d. The viewer state lives in one function-local object reached through View3d(),
 * shared with Ibis() and IbisPackagePicture(). The drawing helpers only append SceneOp records,
 * and DrawBox takes its colour from the DrawColor that SetDrawColor last stored.
 */
#include "ibis/views/view3d_scene.h"

#include "ibis/reader/ibis_tables.h"
#include "ibis/package/layout_lines.h"
#include "ibis/package/leadframe.h"
#include "ibis/reader/package_map_style.h"
#include "schematic/messages.h"
#include "schematic/spice_names.h"
#include "util/eng_number.h"
#include "util/global_state.h"
#include "util/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Created on first use; View3d, ResetView3d and the reset hook all assign or return this one
// object.
View3dState& StateStore() {
    static View3dState s;
    return s;
}
// The lambda handed to GlobalStateReset puts back a default-constructed View3dState, the same as
// ResetView3d does.
const GlobalStateReset reset([] { StateStore() = View3dState{}; });

constexpr std::size_t kMaxText = 255;
// Keeps at most the first 255 characters; a 300-character name is cut to 255, and shorter text is
// returned whole.
std::string Cut(const std::string& s) { return s.size() > kMaxText ? s.substr(0, kMaxText) : s; }

int Len(const std::string& s) { return static_cast<int>(s.size()); }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // Sizes are compared first, so the prefix test over Len(a) characters spans both whole
    // strings.
    return a.size() == b.size() && SameFirstChars(a, b, Len(a));
}

// Only BGA and PGA count as grid families here; every pfXxx value from pfDil through pfSoic counts
// as peripheral.
bool GridFamily(int type) { return type == pfBga || type == pfPga; }
bool PeripheralFamily(int type) { return type >= pfDil && type <= pfSoic; }

// The pins a peripheral package keeps in column 1 (the cells a column holds).
int PeripheralPins() { return std::clamp(Ibis().PinCount, 0, IbisGridSize); }


// The leadframe lines of the laid-out pins of the current die, as the layout
// draws them under its check boxes.
void CollectLeadSegments() {
    const IbisState& s = Ibis();
    std::vector<LeadSegment>& out = View3d().LeadSegments;
    out.clear();
    const int d = s.CurrentDie;
    // Per-die arrays are indexed with the clamped die (1..IbisDies), while Find receives the
    // unclamped CurrentDie.
    const size_t di = static_cast<size_t>(std::clamp(d, 1, IbisDies));
    const double lead = s.LeadAltitude[di];
    const auto add = [&](const std::string& name, std::uint8_t kind, double x1, double y1, double z1, double x2,
                         double y2, double z2) {
        // Once 5000 segments are stored, later ones are dropped without notice.
        if (static_cast<int>(out.size()) >= View3dMaxLeadSegments) return;
        out.push_back({x1, y1, z1, x2, y2, z2, Cut(name), kind});
    };
    // A flipped die gives kind 0, both ends at the lead altitude, later drawn as a ribbon;
    // otherwise a kind 1 wire runs from the lead altitude up to the die top.
    const auto bond = [&](const std::string& name, const IbisPinCell& c, size_t i) {
        // A flipped die lies flat at the lead altitude.
        if (s.DieFlip[di])
            add(name, 0, c.SegX1[i], c.SegY1[i], lead, c.SegX2[i], c.SegY2[i], lead);
        else
            add(name, 1, c.SegX1[i], c.SegY1[i], lead, c.SegX2[i], c.SegY2[i], s.DieTopAltitude[di]);
    };
    if (GridFamily(s.PackageType)) {
        const int nc = s.GridMaxColumn[di], nr = s.GridMaxRow[di];
        for (int i = 1; i <= nc; ++i)
            for (int j = 1; j <= nr; ++j) {
                const IbisPinCell* c = s.PinGrid.Find(i, j, d);
                if (!c || c->Empty()) continue;
                const std::string name = c->SignalName + "_" + c->PinName;
                // Segments are indexed from 1 and capped at IbisMaxSegments even when SegmentCount
                // is larger.
                for (int k = 1; k <= std::min(c->SegmentCount, IbisMaxSegments); ++k) {
                    const size_t ki = static_cast<size_t>(k);
                    const LayoutLineRole role = GridSegmentRole(*c, k);
                    if (!LayoutLineDrawn(role)) continue;
                    if (role == LayoutLineRole::BondWire) {
                        bond(name, *c, ki);
                        continue;
                    }
                    // A lead segment also gets a vertical kind 2 ball line at the pin position,
                    // from the lead altitude to BallHeight; control then continues to add the
                    // horizontal lead line as well.
                    if (role == LayoutLineRole::Lead)
                        add(name, 2, c->PosX, c->PosY, lead, c->PosX, c->PosY, s.BallHeight[di]);
                    add(name, 0, c->SegX1[ki], c->SegY1[ki], lead, c->SegX2[ki], c->SegY2[ki], lead);
                }
                // Pins off the outer ring get a zero-length kind 0 segment at their own position;
                // in a 10 by 10 grid pin (5,5) gets one, pin (1,5) does not.
                if (i != 1 && i != nc && j != 1 && j != nr)
                    add(name, 0, c->PosX, c->PosY, lead, c->PosX, c->PosY, lead);
            }
    } else if (PeripheralFamily(s.PackageType)) {
        for (int p = 1; p <= PeripheralPins(); ++p) {
            const IbisPinCell* c = s.PinGrid.Find(1, p, d);
            if (!c || c->Empty()) continue;
            const std::string name = c->SignalName + "_" + c->PinName;
            for (int k = 1; k <= std::min(c->SegmentCount, IbisMaxSegments); ++k) {
                const size_t ki = static_cast<size_t>(k);
                // A peripheral segment starting exactly at the pin position is a lead line; any
                // other start is treated as a bond wire.
                if (c->SegX1[ki] == c->PosX && c->SegY1[ki] == c->PosY)
                    add(name, 0, c->SegX1[ki], c->SegY1[ki], lead, c->SegX2[ki], c->SegY2[ki], lead);
                else
                    bond(name, *c, ki);
            }
        }
    }
}

std::uint32_t Rgb(int r, int g, int b) {
    // Packs into 0x00BBGGRR: Rgb(255, 0, 0) gives 0x0000FF and Rgb(0, 0, 255) gives 0xFF0000.
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

}  // namespace

View3dState& View3d() { return StateStore(); }
void ResetView3d() { StateStore() = View3dState{}; }

std::string SignalFamily(const std::string& name) {
    const size_t n = name.size();
    // k runs from 1 to n - 2, so a separator at the first or last position is ignored: "VDD_CORE"
    // gives "VDD_", while "_A" and "AB_" give empty text.
    for (size_t k = 1; k + 1 < n; ++k)
        if (name[k] == '-' || name[k] == '_') return name.substr(0, k + 1);
    return {};
}

std::vector<std::string> FamilyItems(const std::vector<std::string>& supplies) {
    // Entries 1..6 line up with the pin kinds of ModelMatchFamily; entry 0 is "*".
    std::vector<std::string> items{"*", "all power", "all gnd", "all input", "all output", "all io", "all nc"};
    const IbisState& s = Ibis();
    const int d = std::clamp(s.CurrentDie, 1, IbisDies);
    const size_t di = static_cast<size_t>(d);
    for (int i = 1; i <= s.GridMaxColumn[di]; ++i)
        for (int j = 1; j <= s.GridMaxRow[di]; ++j) {
            const IbisPinCell* c = s.PinGrid.Find(i, j, d);
            if (!c) continue;
            const std::string family = Cut(SignalFamily(c->SignalName));
            if (family.empty()) continue;
            // The comparison skips "*" but includes the six fixed entries, so a family equal to
            // one of them is not added twice.
            if (std::none_of(items.begin() + 1, items.end(),
                             [&](const std::string& it) { return SameIgnoringCase(it, family); }))
                items.push_back(family);
        }
    // Supplies are appended as given, without duplicate checks; BuildScene matches "+" text
    // against "+Model_Signal".
    for (const std::string& supply : supplies) items.push_back("+" + supply);
    return items;
}

bool ModelMatchFamily(int familyIndex, int pinType) {
    // Index 0 maps to -2, but the range test already rejects it; -1 (typed text) and indexes above
    // 6 return false.
    static constexpr int kinds[] = {-2, pkPower, pkGround, pkInput, pkOutput, pkSignal, pkNotConnected};
    return familyIndex >= 1 && familyIndex <= 6 && kinds[familyIndex] == pinType;
}

std::uint32_t PinDisplayColor(int column, int row, int die, const View3dControls& ctl) {
    const View3dState& v = View3d();
    const IbisPinCell* c = Ibis().PinGrid.Find(column, row, die);
    const int type = c ? c->PinType : pkEmpty;
    // White stays for empty cells and pin kinds not listed below.
    std::uint32_t colour = 0xFFFFFF;
    const IbisPinColours& pins = IbisPackagePicture().Colours;
    switch (type) {
    case pkGround: colour = Rgb(0, 0, 255); break;
    case pkPower: colour = Rgb(255, 0, 0); break;
    case pkNotConnected: colour = Rgb(128, 128, 128); break;
    case pkSignal: colour = v.BallColor; break;
    case pkOutput: colour = pins.Output; break;
    case pkInput: colour = pins.Input; break;
    default: break;
    }
    const std::string t = Cut(ctl.FamilyText);
    // A name-prefix match overrides the kind colour with the family colour, but only for
    // FamilyIndex 0..128, so typed text (-1) never recolours here.
    if (c && !t.empty() && SameFirstChars(c->SignalName, t, Len(t)) && ctl.FamilyIndex >= 0 &&
        ctl.FamilyIndex < View3dFamilyColors)
        colour = v.FamilyColors[static_cast<size_t>(ctl.FamilyIndex)];
    if (ctl.InfoIndex > 0 && c) {
        // Inductance in nH and capacitance in pF, both times InfoScale; channel maps x to
        // round(1000x), capped at 255, so InfoScale 0.1 and 2 nH gives red 200.
        const double l = v.InfoScale * c->PinL * 1e9, cap = v.InfoScale * c->PinC * 1e12;
        const auto channel = [](double x) { return static_cast<int>(std::min<std::int64_t>(255, Round(1000 * x))); };
        // Indexes 2 and 5 change only the size in BuildScene, not the colour.
        if (ctl.InfoIndex == 1 || ctl.InfoIndex == 3) colour = Rgb(channel(l), 0, 0);
        // The capacitance goes into the green channel on top of the ball colour's
        // green, which saturates there instead of carrying into blue.
        if (ctl.InfoIndex == 4 || ctl.InfoIndex == 6)
            colour = Rgb(0, std::min(255, channel(cap) + static_cast<int>((v.BallColor >> 8) & 0xFF)), 0);
    }
    const IbisPackageView& located = IbisPackagePicture();
    // Purple for the located pin wins over every other colour; only column and row are compared,
    // so the same cell position is marked on each die.
    if (column == located.LocatedPinColumn && row == located.LocatedPinRow && type != pkEmpty)
        colour = Rgb(128, 0, 128);
    return colour;
}

void AssignColorToPins(const View3dControls& ctl) {
    IbisState& s = Ibis();
    const auto assign = [&](int i, int j, int d) {
        if (!s.PinGrid.Find(i, j, d)) return;  // a cell never written holds no pin
        s.PinGrid(i, j, d).DisplayColor = PinDisplayColor(i, j, d, ctl);
    };
    if (GridFamily(s.PackageType)) {
        // Grid families colour every die up to DieCount; peripheral ones colour only column 1 of
        // die 1.
        for (int d = 1; d <= std::min(s.DieCount, IbisDies); ++d)
            for (int i = 1; i <= s.GridMaxColumn[static_cast<size_t>(d)]; ++i)
                for (int j = 1; j <= s.GridMaxRow[static_cast<size_t>(d)]; ++j) assign(i, j, d);
    } else if (PeripheralFamily(s.PackageType)) {
        for (int p = 1; p <= PeripheralPins(); ++p) assign(1, p, 1);
    }
}

std::vector<std::string> DescriptionLines() {
    const IbisState& s = Ibis();
    std::vector<std::string> out;
    // Metres are turned into millimetres before FixedDot formats them with an "mm" suffix.
    const auto mm = [](double metres) { return FixedDot(1000 * metres, 4, 2) + "mm"; };
    for (int d = 1; d <= std::min(s.DieCount, IbisDies); ++d) {
        const size_t di = static_cast<size_t>(d);
        if (s.DieCount > 1) out.push_back("---(Die " + std::to_string(d) + ")---");
        out.push_back("> pins X : " + std::to_string(s.GridMaxColumn[di]));
        out.push_back("> pins Y : " + std::to_string(s.GridMaxRow[di]));
        // PinCount is package-wide, so every die block repeats the same number.
        out.push_back("> IOs: " + std::to_string(s.PinCount));
        out.push_back("> IC width : " + mm(s.DieWidth[di]));
        out.push_back("> IC height : " + mm(s.DieHeight[di]));
        out.push_back("> IC thickness : " + mm(s.DieThickness[di]));
        out.push_back("> IC altitude : " + mm(s.DieAltitude[di]));
        out.push_back("> Ball pitch : " + mm(s.PackagePitch[di]));
        out.push_back("> Ball radius : " + mm(s.BallRadius[di]));
    }
    out.push_back("> Package width : " + mm(s.PackageWidth));
    out.push_back("> Package height : " + mm(s.PackageHeight));
    out.push_back("> Package thickness : " + mm(s.PackageThickness));
    return out;
}

bool PrepareView3d(const View3dControls& ctl) {
    View3dState& v = View3d();
    const IbisState& s = Ibis();
    // Every die slot from 1 to IbisDies is converted, whatever DieCount says.
    for (size_t d = 1; d <= IbisDies; ++d) {
        v.ViewDieThickness[d] = 1000 * s.DieThickness[d];
        v.ViewDieWidth[d] = 1000 * s.DieWidth[d];
        v.ViewDieHeight[d] = 1000 * s.DieHeight[d];
        v.ViewDieAltitude[d] = 1000 * s.DieAltitude[d];
        v.ViewPitch[d] = 1000 * s.PackagePitch[d];
        v.ViewBallRadius[d] = 1000 * s.BallRadius[d];
        v.ViewLeadAltitude[d] = 1000 * s.LeadAltitude[d];
    }
    v.ViewPinWidth = 1000 * s.PinWidth;
    v.ViewBodyThickness = 1000 * s.PackageThickness;
    v.ViewBodyAltitude = 1000 * s.PackageAltitude;
    // A quarter of die 1's ball radius: 0.3 mm gives a 0.075 mm ribbon.
    v.RibbonWidth = v.ViewBallRadius[1] / 4;
    // Cleared before the layout, so a refused layout leaves no lines from an earlier package.
    v.LeadSegments.clear();
    // The layout starts every pin from cleared totals, so each opening gives the
    // same package R, L and C.
    const bool ok = LayoutCurrentDie();
    if (ok) CollectLeadSegments();
    // Colours are assigned even when the layout failed.
    AssignColorToPins(ctl);
    return ok;
}

void RelayoutForDie(int diesIndex) {
    IbisState& s = Ibis();
    // Indexes 0 and 1 both select die 1; higher ones are capped at IbisDies.
    s.CurrentDie = diesIndex >= 2 ? std::min(diesIndex, IbisDies) : 1;
    if (!GridFamily(s.PackageType)) {
        // A peripheral package has its pins on the first die only.
        if (PeripheralFamily(s.PackageType)) LayoutCurrentDie();
        return;
    }
    // A nonzero index lays out only that die; index 0 walks all dies and leaves CurrentDie at the
    // last one laid out.
    if (diesIndex != 0) {
        LayoutCurrentDie();
        return;
    }
    for (int d = 1; d <= std::min(s.DieCount, IbisDies); ++d) {
        s.CurrentDie = d;
        LayoutCurrentDie();
    }
}

std::string LocateRefusedText(int index) {
    // The message shows the 1-based rank, index + 1.
    return "Pin " + std::to_string(index + 1) + " cannot be located: at most " + std::to_string(IbisPinListSize - 1) +
           " pins.";
}

LocateResult LocatePin(int index, const std::string& text) {
    View3dState& v = View3d();
    IbisPackageView& located = IbisPackagePicture();
    LocateResult r;
    // Accepted indexes are 0..IbisPinListSize - 2, which become pin-list ranks 1..IbisPinListSize
    // - 1.
    if (index >= 0 && index < IbisPinListSize - 1) {
        const int d = std::clamp(Ibis().CurrentDie, 1, IbisDies);
        located.LocatedPinColumn = PinListColumnOf(index + 1, d);
        located.LocatedPinRow = PinListRowOf(index + 1, d);
        v.LocatedPinName = Cut(text);
        r.Caption = "Locate \"" + v.LocatedPinName + "\"";
        return r;
    }
    // A negative index, such as -1 for none, clears the location without a message; only too-high
    // indexes get one.
    if (index >= IbisPinListSize - 1) r.Message = LocateRefusedText(index);
    located.LocatedPinColumn = located.LocatedPinRow = 0;
    v.LocatedPinName = "<?>";
    r.Caption = "Locate ";
    return r;
}

// 0.1 times 1.3 to the trackScale: position 0 gives 0.1, position 2 gives 0.169.
double InfoScaleAt(int trackScale) { return 0.1 * RealPower(1.3, trackScale); }

std::array<float, 4> ChannelColor(std::uint32_t colour, float alpha) {
    // Dividing by 256 means a full channel of 255 becomes 0.996, never exactly 1.
    return {static_cast<float>(colour & 0xFF) / 256.0f, static_cast<float>((colour >> 8) & 0xFF) / 256.0f,
            static_cast<float>((colour >> 16) & 0xFF) / 256.0f, alpha};
}

SceneVec FaceNormal(const SceneVec& p1, const SceneVec& p2, const SceneVec& p3) {
    // The result is not normalised; its length is twice the area of the triangle p1, p2, p3.
    const SceneVec a{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, b{p3.x - p1.x, p3.y - p1.y, p3.z - p1.z};
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void DrawBox(std::vector<SceneOp>& ops, bool open, float xa, float ya, float za, float xb, float yb, float zb) {
    const View3dState& v = View3d();
    SceneOp op;
    op.kind = SceneOpKind::Quads;
    // The colour comes from View3d().DrawColor, so a SetDrawColor must precede each box that needs
    // its own colour.
    op.rgba = ChannelColor(v.DrawColor, v.Transparency);
    // Faces in order: y = yb, y = ya, z = zb, z = za, x = xa, x = xb; an open box skips the two y
    // faces, which are top and bottom since scene Y is height.
    const SceneVec faces[6][4] = {
        {{xb, yb, zb}, {xb, yb, za}, {xa, yb, za}, {xa, yb, zb}},
        {{xb, ya, zb}, {xb, ya, za}, {xa, ya, za}, {xa, ya, zb}},
        {{xb, yb, zb}, {xb, ya, zb}, {xa, ya, zb}, {xa, yb, zb}},
        {{xb, yb, za}, {xb, ya, za}, {xa, ya, za}, {xa, yb, za}},
        {{xa, yb, zb}, {xa, ya, zb}, {xa, ya, za}, {xa, yb, za}},
        {{xb, yb, zb}, {xb, ya, zb}, {xb, ya, za}, {xb, yb, za}},
    };
    for (int f = open ? 2 : 0; f < 6; ++f) {
        op.normals.push_back(FaceNormal(faces[f][0], faces[f][1], faces[f][2]));
        op.vertices.insert(op.vertices.end(), std::begin(faces[f]), std::end(faces[f]));
    }
    ops.push_back(std::move(op));
}

void DrawSegmentLine(std::vector<SceneOp>& ops, std::uint32_t colour, SceneVec p1, SceneVec p2) {
    SceneOp op;
    op.kind = SceneOpKind::Line;
    op.rgba = ChannelColor(colour, View3d().Transparency);
    op.vertices = {p1, p2};
    ops.push_back(std::move(op));
}

void DrawRibbon(std::vector<SceneOp>& ops, std::uint32_t colour, SceneVec p1, SceneVec p2, double width) {
    // Each end is pushed by -r/+r in x and +r/-r in z, giving a flat quad of half-width r across
    // the x-z diagonal, with y kept from the end points.
    const float r = static_cast<float>(width / 2);
    SceneOp op;
    op.kind = SceneOpKind::Quads;
    op.rgba = ChannelColor(colour, View3d().Transparency);
    op.vertices = {{p1.x - r, p1.y, p1.z + r}, {p1.x + r, p1.y, p1.z - r}, {p2.x + r, p2.y, p2.z - r},
                   {p2.x - r, p2.y, p2.z + r}};
    ops.push_back(std::move(op));
}

namespace {

void SetDrawColor(std::vector<SceneOp>& ops, std::uint32_t colour) {
    // Stores the colour for later DrawBox calls and emits an opaque Color op (alpha 1).
    View3d().DrawColor = colour;
    SceneOp op;
    op.kind = SceneOpKind::Color;
    op.rgba = ChannelColor(colour);
    ops.push_back(std::move(op));
}

void DrawPin(std::vector<SceneOp>& ops, float x, float y, float z, double size) {
    const View3dState& v = View3d();
    // BGA and CSP pins become spheres of radius size; PGA pins use the fixed PgaPinRadius and
    // PgaPinLength and ignore size; peripheral pins become boxes size wide rising by die 1's lead
    // altitude; other types draw nothing.
    switch (Ibis().PackageType) {
    case pfBga:
    case pfCsp: {
        SceneOp op;
        op.kind = SceneOpKind::Sphere;
        op.at = {x, y, z};
        op.radius = size;
        ops.push_back(std::move(op));
        break;
    }
    case pfPga: {
        SceneOp op;
        op.kind = SceneOpKind::PgaPin;
        op.at = {x, y, z};
        op.radius = v.PgaPinRadius;
        op.length = v.PgaPinLength;
        ops.push_back(std::move(op));
        break;
    }
    default:
        if (PeripheralFamily(Ibis().PackageType)) {
            const float h = static_cast<float>(size / 2);
            DrawBox(ops, false, x - h, y, z - h, x + h, y + static_cast<float>(v.ViewLeadAltitude[1]), z + h);
        }
        break;
    }
}

void Label(std::vector<SceneOp>& ops, float x, float y, float z, const std::string& text) {
    SceneOp op;
    op.kind = SceneOpKind::Label;
    op.at = {x, y, z};
    // Labels always use this fixed red, whatever the current draw colour.
    op.rgba = {1.0f, 0.15f, 0.15f, 1.0f};
    op.text = text;
    ops.push_back(std::move(op));
}

}  // namespace

SceneFrame BuildScene(const View3dControls& ctl) {
    View3dState& v = View3d();
    const IbisState& s = Ibis();
    const IbisPackageView& located = IbisPackagePicture();
    SceneFrame f;
    // The clear colour is set after the clear, so the first frame is black.
    if (v.FramesDrawn > 0) f.clear = {1, 1, 1, 0.5f};
    ++v.FramesDrawn;
    // Track bars at 50 give no shift; X at 70 gives 2.0; Z at its default 20 gives -22.
    f.translate[0] = static_cast<float>(ctl.TrackBarX - 50) / 10;
    f.translate[1] = static_cast<float>(ctl.TrackBarY - 50) / 10;
    f.translate[2] = static_cast<float>(-ctl.TrackBarZ - 2);
    f.rotationY = v.RotationY;
    f.rotationX = v.RotationX;
    std::vector<SceneOp>& ops = f.ops;
    SetDrawColor(ops, v.BallColor);
    v.InfoScale = InfoScaleAt(ctl.TrackScale);
    // The pulse repeats every 10 PulseCount steps, so factor(0.5) swings between 0.5 and 1.5.
    const double pulse = std::sin(2 * std::numbers::pi * v.PulseCount / 10);
    const auto factor = [&](double a) { return 1 + a * pulse; };
    const double W = 1000 * s.PackageWidth, H = 1000 * s.PackageHeight;
    const std::string t = Cut(ctl.FamilyText);
    const int n = Len(t);
    // Metres become millimetres centred on the package: with W = 10 mm, PosX 0.002 m maps to -3;
    // sz flips the layout's y.
    const auto sx = [&](double x) { return static_cast<float>(1000 * x - W / 2); };
    const auto sz = [&](double y) { return static_cast<float>(H / 2 - 1000 * y); };

    if (GridFamily(s.PackageType)) {
        for (int d = 1; d <= std::min(s.DieCount, IbisDies); ++d) {
            const size_t di = static_cast<size_t>(d);
            const bool hidden = ctl.DiesIndex != 0 && ctl.DiesIndex != d;
            for (int i = 1; i <= s.GridMaxColumn[di]; ++i)
                for (int j = 1; j <= s.GridMaxRow[di]; ++j) {
                    const IbisPinCell* c = s.PinGrid.Find(i, j, d);
                    if (!c) continue;  // never written: an empty cell, neither drawn nor chosen
                    const float X = sx(c->PosX), Z = sz(c->PosY);
                    // The ball centre sits one radius above the base, raised by the die's altitude
                    // relative to die 1.
                    const float Y = static_cast<float>(v.ViewBallRadius[di] + v.ViewDieAltitude[di] -
                                                       v.ViewDieAltitude[1]);
                    double size = v.ViewBallRadius[di];
                    // A pin is chosen by fixed family kind, by a name prefix of at least two
                    // characters, or by "+supply" text matched against "+Model_Signal".
                    const bool chosen =
                        ModelMatchFamily(ctl.FamilyIndex, c->PinType) ||
                        (n >= 2 && SameFirstChars(c->SignalName, t, n)) ||
                        (n >= 2 && t[0] == '+' && SameFirstChars("+" + c->ModelName + "_" + c->SignalName, t, n));
                    if (chosen) {
                        size *= factor(0.5);
                        ++f.chosenPins;
                        Label(ops, X, Y + 1, Z, c->SignalName);
                    }
                    // At InfoScale 0.1 the factor 10 x InfoScale is 1; electrical modes then
                    // replace the size entirely, dropping the chosen pulse.
                    size *= 10 * v.InfoScale;
                    if (ctl.InfoIndex == 2 || ctl.InfoIndex == 3) size = v.InfoScale * c->PinL * 1e9;
                    if (ctl.InfoIndex == 5 || ctl.InfoIndex == 6) size = v.InfoScale * c->PinC * 1e12;
                    // The colour op is emitted before the skip, so hidden and empty cells still
                    // leave their colour as the current one.
                    SetDrawColor(ops, c->DisplayColor);
                    // Chosen pins on hidden dies or empty cells were already counted and labelled
                    // above.
                    if (hidden || c->Empty()) continue;
                    // The located pin is raised to 1.2 x Y and pulses.
                    if (i == located.LocatedPinColumn && j == located.LocatedPinRow)
                        DrawPin(ops, X, 1.2f * Y, Z, size * factor(0.5));
                    else
                        DrawPin(ops, X, Y, Z, size);
                }
        }
    } else if (PeripheralFamily(s.PackageType)) {
        for (int p = 1; p <= PeripheralPins(); ++p) {
            const IbisPinCell* found = s.PinGrid.Find(1, p, 1);
            const IbisPinCell empty;
            // Without a written cell a default IbisPinCell is used, so the rank still gets a
            // colour op and a box.
            const IbisPinCell& c = found ? *found : empty;
            const float X = found ? sx(c.PosX) : sx(1), Z = found ? sz(c.PosY) : sz(p);
            // Unlike the grid branch, one typed character is enough here.
            const bool chosen = n > 0 && SameFirstChars(c.SignalName, t, n);
            if (chosen) {
                ++f.chosenPins;
                Label(ops, X, 1, Z, c.SignalName);
            }
            SetDrawColor(ops, c.DisplayColor);
            const bool isLocated = located.LocatedPinColumn == 1 && located.LocatedPinRow == p;
            // The pulse amplitude is 5 x InfoScale: at 0.1 the width swings between 0.5 and 1.5
            // times ViewPinWidth.
            DrawPin(ops, X, 0, Z, isLocated || chosen ? v.ViewPinWidth * factor(5 * v.InfoScale) : v.ViewPinWidth);
        }
    }

    if (ctl.DrawBondings) {
        const std::string& loc = v.LocatedPinName;
        for (const LeadSegment& seg : v.LeadSegments) {
            std::uint32_t colour = Rgb(0, 0, 0);
            // A segment whose name starts with the located pin name is red, whatever its kind.
            if (SameFirstChars(loc, seg.Name, Len(loc)))
                colour = Rgb(255, 0, 0);
            else if (seg.Kind == 0)
                colour = Rgb(0, 0, 255);
            else if (seg.Kind == 1)
                colour = Rgb(255, 255, 0);
            else if (seg.Kind == 2)
                colour = Rgb(0, 128, 0);
            // The segment's Z (height) becomes scene y, and its layout Y becomes scene z through
            // sz.
            const SceneVec p1{sx(seg.X1), static_cast<float>(1000 * seg.Z1), sz(seg.Y1)};
            const SceneVec p2{sx(seg.X2), static_cast<float>(1000 * seg.Z2), sz(seg.Y2)};
            // Only kind 0 lead lines become ribbons; bond wires and ball lines are single lines.
            if (seg.Kind == 0)
                DrawRibbon(ops, colour, p1, p2, v.RibbonWidth);
            else
                DrawSegmentLine(ops, colour, p1, p2);
        }
    }

    const size_t cur = static_cast<size_t>(std::clamp(s.CurrentDie, 1, IbisDies));
    SetDrawColor(ops, v.BodyColor);
    double bottom = 0, top = 0;
    // Grid bodies span from the ball tops (two radii) to the current die's lead altitude;
    // peripheral bodies from the body altitude to die 1's lead altitude; other families get a flat
    // box at height 0.
    if (GridFamily(s.PackageType)) {
        bottom = 2 * v.ViewBallRadius[cur];
        top = v.ViewLeadAltitude[cur];
    } else if (PeripheralFamily(s.PackageType)) {
        bottom = v.ViewBodyAltitude;
        top = v.ViewLeadAltitude[1];
    }
    const float w2 = static_cast<float>(W / 2), h2 = static_cast<float>(H / 2);
    // Without the full package only the four side walls are drawn, so the pins stay visible from
    // above and below.
    DrawBox(ops, !ctl.DrawFullPackage, -w2, static_cast<float>(bottom), -h2, w2, static_cast<float>(top), h2);
    if (ctl.DrawFullPackage) {
        // The upper part rises from the lead altitude to u; a yellow marker half a pitch wide sits
        // on the corner at (-w2, h2), from u to 1.1 x u.
        const float u = static_cast<float>(2 * v.ViewBallRadius[cur] + v.ViewBodyThickness);
        const float e = static_cast<float>(v.ViewPitch[1] / 2);
        SetDrawColor(ops, v.UpperPartColor);
        DrawBox(ops, false, -w2, static_cast<float>(v.ViewLeadAltitude[cur]), -h2, w2, u, h2);
        SetDrawColor(ops, Rgb(255, 255, 0));
        DrawBox(ops, false, -w2, u, h2, -w2 + e, 1.1f * u, h2 - e);
    }
    if (ctl.DrawIC) {
        for (int d = 1; d <= std::min(s.DieCount, IbisDies); ++d) {
            // The same die filter as the pins: index 0 draws all dies.
            if (ctl.DiesIndex != 0 && ctl.DiesIndex != d) continue;
            const size_t di = static_cast<size_t>(d);
            SetDrawColor(ops, v.DieColor);
            const float dw = static_cast<float>(v.ViewDieWidth[di] / 2), dh = static_cast<float>(v.ViewDieHeight[di] / 2);
            const float alt = static_cast<float>(v.ViewDieAltitude[di]);
            DrawBox(ops, false, -dw, alt, -dh, dw, alt + static_cast<float>(v.ViewDieThickness[di]), dh);
        }
    }
    return f;
}
