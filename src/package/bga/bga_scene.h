#pragma once
// The BGA editor's picture as a list of primitives: the view straight down the
// z axis, the placing aids, the grid of millimetre points, the dies, the free
// bonding wires and the pins (the current one in red) up to the visible layer,
// and the see-through package body on the balls.
#include "package/bga/bga_design.h"
#include "package/model/draw_ops.h"

namespace BgaColors {
inline constexpr TGLColor OtherSpec{0.1f, 0.1f, 0.9f, 0.98f}, OtherDiff{0.1f, 0.1f, 0.7f, 0.98f},
    OtherAmb{0.1f, 0.1f, 0.3f, 0.8f};
inline constexpr TGLColor CurrentSpec{0.9f, 0.1f, 0.1f, 0.98f}, CurrentDiff{0.7f, 0.1f, 0.1f, 0.98f},
    CurrentAmb{0.7f, 0.1f, 0.1f, 0.98f};
inline constexpr TGLColor Aid{1.0f, 1.0f, 0.1f, 1.0f};
}  // namespace BgaColors

PckScene BgaEditorScene(const PackageState& package, const BgaEditorState& editor, bool gridVisible,
                        double transparency);
