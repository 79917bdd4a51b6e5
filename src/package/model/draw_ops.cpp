/*
 * Builds the model viewer's frame as a plain list of primitives that a back end replays in order.
 * ModelViewerScene appends the die faces first, then every segment of every pin, then the package
 * body. DrawSegment sends each segment to Draw_Lead, Draw_Bond, Draw_Ball or Draw_Via by its kind,
 * with no rotation or move. Each drawing function places its points with PlacePoint and appends
 * one primitive made by Lit.
 */
#include "package/model/draw_ops.h"

#include "util/errors.h"

#include <cmath>
#include <numbers>

namespace {

// Five degrees in radians: 5 * pi / 180.
constexpr double kFiveDegrees = 0.0872664626;

// An entry of a table read with its index checked.
template <class Table>
const auto& Entry(const Table& table, int i) {
    // The scene loops index the tables from 1 up to their counts, so a count larger than its table
    // throws RangeError here instead of reading past the end.
    if (i < 0 || static_cast<std::size_t>(i) >= table.size()) throw RangeError();
    return table[static_cast<std::size_t>(i)];
}

}  // namespace

Primitive Lit(PrimitiveKind kind, const TGLColor& specular, const TGLColor& diffuse, const TGLColor& ambient) {
    Primitive p;
    p.kind = kind;
    p.specular = specular;
    p.diffuse = diffuse;
    p.ambient = ambient;
    return p;
}

VectorType PlacePoint(const VectorType& p, const VectorType& center, const VectorType& trans, double rot) {
    // Rotates about the vertical axis through center, then translates; z is only shifted. Example:
    // rot 90 with p - center = (1, 0) gives (0, 1) plus trans.
    const double r = rot * std::numbers::pi / 180;
    const double c = std::cos(r), s = std::sin(r);
    return {c * (p.x - center.x) - s * (p.y - center.y) + trans.x,
            c * (p.y - center.y) + s * (p.x - center.x) + trans.y, p.z - center.z + trans.z};
}

void Draw_Lead(DrawList& list, const LeadSegmentType& t, const VectorType& center, const VectorType& trans, double rot,
               bool rect, const VectorType& normale, const TGLColor& ColorSpec, const TGLColor& ColorDiff,
               const TGLColor& ColorAmb) {
    Primitive p = Lit(PrimitiveKind::Polygon, ColorSpec, ColorDiff, ColorAmb);
    p.normals = {normale};
    // Half widths at each end: a rect piece keeps w at both ends, while other pieces narrow or
    // widen to w_end.
    const double h1 = t.w / 2, h2 = (rect ? t.w : t.w_end) / 2;
    const VectorType a = PlacePoint(t.P1, center, trans, rot), b = PlacePoint(t.P2, center, trans, rot);
    // The unit vector across the piece.
    double ax, ay;
    // With the ends at different heights, the across vector is the normal turned a quarter turn in
    // the xy plane. Level pieces take it from their own direction instead.
    if (a.z != b.z) {
        ax = -normale.y;
        ay = normale.x;
    } else {
        const double phi = ATan(b.y - a.y, b.x - a.x);
        ax = -std::sin(phi);
        ay = std::cos(phi);
    }
    // Corners run start left, start right, end right, end left, so the quadrilateral's edges do
    // not cross.
    p.vertices = {{a.x + h1 * ax, a.y + h1 * ay, a.z},
                  {a.x - h1 * ax, a.y - h1 * ay, a.z},
                  {b.x - h2 * ax, b.y - h2 * ay, b.z},
                  {b.x + h2 * ax, b.y + h2 * ay, b.z}};
    list.push_back(std::move(p));
}

void Draw_Bond(DrawList& list, const LeadSegmentType& t, const VectorType& center, const VectorType& trans, double rot,
               int orientation, const TGLColor& ColorSpec, const TGLColor& ColorDiff, const TGLColor& ColorAmb) {
    const VectorType a = PlacePoint(t.P1, center, trans, rot), b = PlacePoint(t.P2, center, trans, rot);
    // Only the horizontal length sets the rise, so a vertical wire gets no arc.
    const double L = std::hypot(b.x - a.x, b.y - a.y);
    // Example: L = 2 with orientation 1 lifts the top about 0.175 above b.z; with orientation -1
    // it lowers it.
    const VectorType top{b.x, b.y, b.z + std::tan(kFiveDegrees) * orientation * L};
    Primitive p = Lit(PrimitiveKind::Lines, ColorSpec, ColorDiff, ColorAmb);
    p.lineWidth = 2 * t.w;
    // Two lines given as end pairs that share top; the second line comes down to the start height
    // a.z, not to b.z.
    p.vertices = {a, top, top, {b.x, b.y, a.z}};
    list.push_back(std::move(p));
}

namespace {
// A round shape at the placed start point with the segment's radius.
Primitive RoundShape(PrimitiveKind kind, const LeadSegmentType& t, const VectorType& center, const VectorType& trans,
                     double rot, const TGLColor& specular, const TGLColor& diffuse, const TGLColor& ambient) {
    Primitive p = Lit(kind, specular, diffuse, ambient);
    p.at = PlacePoint(t.P1, center, trans, rot);
    // w is a diameter, so the radius is half of it.
    p.radius = t.w / 2;
    return p;
}
}  // namespace

void Draw_Ball(DrawList& list, const LeadSegmentType& t, const VectorType& center, const VectorType& trans, double rot,
               const TGLColor& ColorSpec, const TGLColor& ColorDiff, const TGLColor& ColorAmb) {
    list.push_back(RoundShape(PrimitiveKind::Sphere, t, center, trans, rot, ColorSpec, ColorDiff, ColorAmb));
}

void Draw_Via(DrawList& list, const LeadSegmentType& t, const VectorType& center, const VectorType& trans, double rot,
              const TGLColor& ColorSpec, const TGLColor& ColorDiff, const TGLColor& ColorAmb) {
    Primitive p = RoundShape(PrimitiveKind::Cylinder, t, center, trans, rot, ColorSpec, ColorDiff, ColorAmb);
    // The height is the placed z difference; it is negative when P2 lies below P1.
    p.height = PlacePoint(t.P2, center, trans, rot).z - p.at.z;
    list.push_back(std::move(p));
}

void DrawPckExt(DrawList& list, double PckW, double PckL, double PckT, const VectorType&, const VectorType& trans,
                double, const TGLColor& ColorSpec, const TGLColor& ColorDiff, const TGLColor& ColorAmb) {
    Primitive p = Lit(PrimitiveKind::Quads, ColorSpec, ColorDiff, ColorAmb);
    // Only trans.z is applied: the box is centred on x = y = 0, and center and rot are unused.
    const double x = PckW / 2, y = PckL / 2, lo = trans.z, hi = PckT + trans.z;
    p.vertices = {
        {-x, -y, hi}, {x, -y, hi},  {x, y, hi},   {-x, y, hi},    // top
        {-x, -y, lo}, {-x, y, lo},  {x, y, lo},   {x, -y, lo},    // bottom
        {-x, y, lo},  {-x, y, hi},  {x, y, hi},   {x, y, lo},     // +y
        {-x, -y, lo}, {x, -y, lo},  {x, -y, hi},  {-x, -y, hi},   // -y
        {-x, -y, lo}, {-x, -y, hi}, {-x, y, hi},  {-x, y, lo},    // -x
        {x, -y, lo},  {x, y, lo},   {x, y, hi},   {x, -y, hi},    // +x
    };
    // Normal i belongs to vertices 4i to 4i+3, so the face order above must match this order.
    p.normals = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    list.push_back(std::move(p));
}

void DrawDieFace(DrawList& list, const Die_Type& die, double z, double normalZ) {
    // A die of zero width or length adds no primitive at all.
    if (die.die_size.x == 0 || die.die_size.y == 0) return;
    Primitive p = Lit(PrimitiveKind::Polygon, PckColors::DieSpec, PckColors::DieDiff, PckColors::DieAmb);
    const double x0 = die.die_center.x - die.die_size.x / 2, x1 = die.die_center.x + die.die_size.x / 2;
    const double y0 = die.die_center.y - die.die_size.y / 2, y1 = die.die_center.y + die.die_size.y / 2;
    p.vertices = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
    p.normals = {{0, 0, normalZ}};
    list.push_back(std::move(p));
}

void DrawSegment(DrawList& list, const LeadSegmentType& t, const TGLColor& spec, const TGLColor& diff,
                 const TGLColor& amb) {
    // A zero center and trans with rotation 0 leave every point as the model gives it.
    const VectorType origin{};
    switch (t.typ) {
    case LeadRect:
    case Lead:
        Draw_Lead(list, t, origin, origin, 0, t.typ == LeadRect, t.norm, spec, diff, amb);
        break;
    case Bonding:
        Draw_Bond(list, t, origin, origin, 0, 1, spec, diff, amb);
        break;
    case Ball:
        Draw_Ball(list, t, origin, origin, 0, spec, diff, amb);
        break;
    case Via:
        Draw_Via(list, t, origin, origin, 0, spec, diff, amb);
        break;
    }
}

PckScene ModelViewerScene(const PackageState& package, const PckViewState& view) {
    PckScene scene;
    // The X and Z track bars move the light with their sign and Y moves it against it. Example:
    // all zero gives (5, 5, 19).
    scene.lightPosition = {view.PckViewX + 5.0, 5.0 - view.PckViewY, view.PckViewZ + 19.0};
    const bool bga = package.PackageType == "BGA";
    // Only a "BGA" package is lifted, by BallDiameter / 1000. Example: 300 lifts it by 0.3.
    const double onBalls = bga ? package.BallDiameter / 1000.0 : 0.0;
    const VectorType origin{};

    for (int i = 1; i <= package.DieCount; ++i) {
        const Die_Type& die = Entry(package.Dies, i);
        DrawDieFace(scene.items, die, onBalls + die.die_center.z, 1);
    }

    for (int i = 1; i <= package.LeadCount; ++i) {
        const LeadType& pin = Entry(package.Leads, i);
        for (int k = 1; k <= pin.nb_tronc; ++k) {
            const LeadSegmentType& t = Entry(pin.tronc_tab, k);
            // LeadRect and Lead both take the Lead colour; one colour serves as specular, diffuse
            // and ambient.
            const TGLColor& c = t.typ == Bonding ? PckColors::Bond
                                : t.typ == Ball  ? PckColors::Ball
                                : t.typ == Via   ? PckColors::Via
                                                 : PckColors::Lead;
            DrawSegment(scene.items, t, c, c, c);
        }
    }

    // The body shows the transparency in force for this very frame.
    TGLColor body = PckColors::Body;
    // Channel 3 is alpha; the slider value replaces the Body constant's alpha for this frame only.
    body[3] = static_cast<float>(view.PckTransparency);
    // The package sizes are in hundredths of a millimetre. Example: a width of 1500 gives a 15 mm
    // box, spanning x from -7.5 to 7.5.
    DrawPckExt(scene.items, 0.01 * package.PackageWidth, 0.01 * package.PackageLength,
               0.01 * package.PackageThickness, origin, {0, 0, onBalls}, 0, body, body, body);
    return scene;
}
