/*
 * Turns the design and the editor state into a PckScene draw list for the BGA editor's view. Items
 * are pushed in a fixed order: placing aids, the optional axes and dot grid, dies, free bonding
 * wires, pins, and last the body, whose alpha comes from transparency. Height decides what is
 * shown: anything that starts above the visible layer's height is left out.
 */
#include "package/bga/bga_scene.h"

#include "util/errors.h"

#include <cmath>
#include <numbers>

namespace {
// A disk of 6 slices: a hexagon facing up.
Primitive GridDot(double x, double y, double radius) {
    // Six vertices at 60° steps around (x, y) in the base plane, with one upward normal for the
    // whole face.
    Primitive p = Lit(PrimitiveKind::Polygon, BgaColors::Aid, BgaColors::Aid, BgaColors::Aid);
    for (int k = 0; k < 6; ++k) {
        const double a = k * std::numbers::pi / 3;
        p.vertices.push_back({x + radius * std::cos(a), y + radius * std::sin(a), 0});
    }
    p.normals = {{0, 0, 1}};
    return p;
}
}  // namespace

PckScene BgaEditorScene(const PackageState& package, const BgaEditorState& e, bool gridVisible,
                        double transparency) {
    PckScene scene;
    scene.lightPosition = {e.BgaViewX + 5.0, 5.0 - e.BgaViewY, e.BgaViewZ + 19.0};
    DrawList& items = scene.items;
    // Unlike BgaLayer this never throws: an index outside 1..MaxBgaLayers gives height 0.
    const auto layerHeight = [&e](int k) {
        return k >= 1 && k <= MaxBgaLayers ? e.BgaLayers[static_cast<std::size_t>(k)].height : 0.0;
    };

    // Placing aids: the track being drawn, the ball or via at its point.
    const double zSel = layerHeight(e.BgaSelectedLayer);
    // The line is drawn while the start is held and after release, until Validate or Undo clears
    // both flags.
    if (e.BgaPlaceLead && (e.BgaPointSet || e.BgaEndMoved)) {
        Primitive line = Lit(PrimitiveKind::Lines, BgaColors::Aid, BgaColors::Aid, BgaColors::Aid);
        line.vertices = {{e.BgaFirstX, e.BgaFirstY, zSel}, {e.BgaSecondX, e.BgaSecondY, zSel}};
        items.push_back(std::move(line));
    }
    if ((e.BgaPlaceBall || e.BgaPlaceVia) && e.BgaPointSet) {
        Primitive aid = Lit(e.BgaPlaceBall ? PrimitiveKind::Sphere : PrimitiveKind::Cylinder, BgaColors::Aid,
                            BgaColors::Aid, BgaColors::Aid);
        // Ball and via aids both sit at layer 1's height, whatever layer is selected.
        aid.at = {e.BgaFirstX, e.BgaFirstY, layerHeight(1)};
        aid.radius = e.BgaPlaceBall ? 0.3 : 0.2;
        aid.height = 0.1;
        items.push_back(std::move(aid));
    }
    if (gridVisible) {
        Primitive axes = Lit(PrimitiveKind::Lines, BgaColors::Aid, BgaColors::Aid, BgaColors::Aid);
        axes.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}};
        items.push_back(std::move(axes));
        // The dots grow with the zoom: with BgaBaseExtent 10, an extent of 10 gives 0.022 mm and
        // an extent of 30 gives 0.062 mm.
        const double r = 0.02 / e.BgaBaseExtent * (e.BgaExtent + 1);
        // 41 x 41 dots at whole millimetres, from -20 to 20 mm on each axis.
        for (int i = -20; i <= 20; ++i)
            for (int j = -20; j <= 20; ++j) items.push_back(GridDot(i, j, r));
    }
    // Dies show only when the top layer is the visible one.
    if (e.BgaVisibleLayer == e.BgaLayerCount) {
        for (int i = 1; i <= package.DieCount; ++i) {
            if (static_cast<std::size_t>(i) >= package.Dies.size()) throw RangeError();
            const Die_Type& die = package.Dies[static_cast<std::size_t>(i)];
            DrawDieFace(items, die, die.die_center.z, -1);
        }
    }
    if (e.BgaLayersDefined) {
        const double zVis = layerHeight(e.BgaVisibleLayer);
        for (int b = 1; b <= e.BgaPadCount; ++b) {
            if (static_cast<std::size_t>(b) >= e.BgaBonds.size() || static_cast<std::size_t>(b) >= e.BgaBondUsed.size())
                throw RangeError();
            const LeadSegmentType& wire = e.BgaBonds[static_cast<std::size_t>(b)].tronc_tab[1];
            // A wire shows when its substrate end is at or below the visible layer, it has been
            // placed, and no track has taken it.
            if (wire.P1.z <= zVis && !e.BgaBondUsed[static_cast<std::size_t>(b)] && e.BgaBonds[static_cast<std::size_t>(b)].nb_tronc > 0)
                DrawSegment(items, wire, BgaColors::OtherSpec, BgaColors::OtherDiff, BgaColors::OtherAmb);
        }
        for (int i = 1; i <= package.LeadCount; ++i) {
            if (static_cast<std::size_t>(i) >= package.Leads.size()) throw RangeError();
            const LeadType& pin = package.Leads[static_cast<std::size_t>(i)];
            const bool current = i == e.BgaCurrentPin;
            for (int k = 1; k <= pin.nb_tronc && k <= MaxSegmentsPerPin; ++k) {
                const LeadSegmentType& t = pin.tronc_tab[static_cast<std::size_t>(k)];
                // Segments that start above the visible layer are hidden, so the lower layers can
                // be viewed alone.
                if (t.P1.z > zVis) continue;
                if (current)
                    DrawSegment(items, t, BgaColors::CurrentSpec, BgaColors::CurrentDiff, BgaColors::CurrentAmb);
                else
                    DrawSegment(items, t, BgaColors::OtherSpec, BgaColors::OtherDiff, BgaColors::OtherAmb);
            }
        }
    }
    TGLColor body = PckColors::Body;
    body[3] = static_cast<float>(transparency);
    // The body sits on the ball tops, with its sizes converted from hundredths of a millimetre to
    // mm.
    const double onBalls = package.BallDiameter / 1000.0;
    DrawPckExt(items, 0.01 * package.PackageWidth, 0.01 * package.PackageLength, 0.01 * package.PackageThickness,
               {}, {0, 0, onBalls}, 0, body, body, body);
    return scene;
}
