#pragma once
// The drawing of package geometry in 3-D as plain lists of primitives: lit
// polygons and quadrilaterals, wide lines, spheres and cylinders, each with its
// material colours. A GL back end replays a list; tests read it directly.
// Coordinates are millimetres of the model, placed by a rotation of rot degrees
// about the vertical axis through center and a translation by trans.
#include "package/model/geometry_model.h"

#include <vector>

enum class PrimitiveKind { Polygon, Quads, Lines, Sphere, Cylinder };

struct Primitive {
    PrimitiveKind kind = PrimitiveKind::Polygon;
    TGLColor specular{}, diffuse{}, ambient{};
    float shininess = 100;
    // Polygon: its corners; Quads: four corners per face; Lines: two ends per line.
    std::vector<VectorType> vertices;
    // Polygon: one normal; Quads: one normal per face.
    std::vector<VectorType> normals;
    double lineWidth = 1;  // pixels, for lines
    // Sphere and Cylinder: the centre (the base centre of a cylinder, which
    // rises along +z by height), the radius, slices and stacks.
    VectorType at;
    double radius = 0, height = 0;
    int slices = 18, stacks = 18;
};

using DrawList = std::vector<Primitive>;

// A primitive of a kind with its material colours.
Primitive Lit(PrimitiveKind kind, const TGLColor& specular, const TGLColor& diffuse, const TGLColor& ambient);

// Colours of the model viewer (specular = diffuse = ambient unless given apart).
namespace PckColors {
inline constexpr TGLColor LightSpec{0.8f, 0.9f, 0.9f, 1.0f}, LightDiff{0.6f, 0.7f, 0.7f, 0.0f},
    LightAmb{0.3f, 0.4f, 0.4f, 0.0f};
inline constexpr TGLColor DieSpec{0.9f, 0.9f, 0.9f, 0.98f}, DieDiff{0.7f, 0.7f, 0.7f, 0.98f},
    DieAmb{0.0f, 0.0f, 0.4f, 0.8f};
inline constexpr TGLColor Lead{0.26f, 0.67f, 0.125f, 0.98f};
inline constexpr TGLColor Bond{0.05f, 0.05f, 0.05f, 0.98f};
inline constexpr TGLColor Ball{0.6f, 0.6f, 0.6f, 0.98f};
inline constexpr TGLColor Via{0.97f, 0.97f, 0.0f, 0.98f};
inline constexpr TGLColor Body{0.4f, 0.4f, 0.6f, 0.3f};  // alpha: the transparency in force
inline constexpr TGLColor Clear{0.7f, 0.7f, 0.7f, 1.0f};  // the view is opaque
}  // namespace PckColors

// A model point as drawn.
VectorType PlacePoint(const VectorType& p, const VectorType& center, const VectorType& trans, double rot);

// A lead piece as one flat quadrilateral of its width (the thickness is not
// drawn): width w at the start, w (rect) or w_end at the end. A level piece is
// widened across its direction; a sloped one along (-normale.y, normale.x).
void Draw_Lead(DrawList& list, const LeadSegmentType& my_lead, const VectorType& center, const VectorType& trans,
               double rot, bool rect, const VectorType& normale, const TGLColor& ColorSpec, const TGLColor& ColorDiff,
               const TGLColor& ColorAmb);
// A bonding wire as two lines 2w pixels wide: from its start rising 5 degrees
// (orientation 1) or falling (-1) over its horizontal length, then straight
// back to the start height at its end.
void Draw_Bond(DrawList& list, const LeadSegmentType& my_bond, const VectorType& center, const VectorType& trans,
               double rot, int orientation, const TGLColor& ColorSpec, const TGLColor& ColorDiff,
               const TGLColor& ColorAmb);
// A ball: a sphere of diameter w at P1.
void Draw_Ball(DrawList& list, const LeadSegmentType& my_ball, const VectorType& center, const VectorType& trans,
               double rot, const TGLColor& ColorSpec, const TGLColor& ColorDiff, const TGLColor& ColorAmb);
// A via: a cylinder of diameter w from P1 up to the height of P2.
void Draw_Via(DrawList& list, const LeadSegmentType& my_via, const VectorType& center, const VectorType& trans,
              double rot, const TGLColor& ColorSpec, const TGLColor& ColorDiff, const TGLColor& ColorAmb);
// The package body: a box PckW x PckL centred on the vertical axis, from
// trans.z up to PckT + trans.z, as six faces (top, bottom, +y, -y, -x, +x).
void DrawPckExt(DrawList& list, double PckW, double PckL, double PckT, const VectorType& center,
                const VectorType& trans, double rot, const TGLColor& ColorSpec, const TGLColor& ColorDiff,
                const TGLColor& ColorAmb);

// A die as one face at height z with the normal (0, 0, normalZ); a die of no
// width or length is not drawn.
void DrawDieFace(DrawList& list, const Die_Type& die, double z, double normalZ);
// A segment drawn by its kind, unrotated and unmoved: a lead piece (rect for
// LeadRect, across its norm), a bonding wire rising towards its end, a ball or a via.
void DrawSegment(DrawList& list, const LeadSegmentType& t, const TGLColor& spec, const TGLColor& diff,
                 const TGLColor& amb);

// What the model viewer's track bars set.
struct PckViewState {
    int PckViewX = 0, PckViewY = 0, PckViewZ = 0, PckAngle1 = 0, PckAngle2 = 0;
    double PckTransparency = 0.2;  // alpha of the package body
};

// The model viewer's frame: the light position, then the dies, the segments of
// every pin by kind and the see-through package body.
struct PckScene {
    VectorType lightPosition;  // w = 1
    DrawList items;
};
PckScene ModelViewerScene(const PackageState& package, const PckViewState& view);
