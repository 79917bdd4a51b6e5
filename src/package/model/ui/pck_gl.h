#pragma once
// The OpenGL back end of the package views: the fixed-function state of a view
// and the replay of the drawing operations' primitive lists. Needs the view's
// context current (inside a plat::GLView handler).
#include "package/model/draw_ops.h"

// Depth test, lighting with lights 0 and 1 (light 0 on), the viewing frustum,
// alpha blending, smooth shading, normalised normals.
void PckGLInit();

// Draws the primitives in the current model-view matrix. Spheres and cylinders
// share one GLU quadric, made for this call and deleted at its end.
void ReplayDrawList(const DrawList& list);

// The model viewer's frame: clears, sets the view of the track bars and the
// light, and replays the scene (the buffer swap is the view's).
void DrawModelViewerFrame(const PckScene& scene, const PckViewState& view);

// The BGA editor's frame: looking straight down, moved by the view's track
// bars (x, y and the zoom z).
void DrawBgaEditorFrame(const PckScene& scene, int viewX, int viewY, int viewZ);

// Quadrics made and deleted so far by ReplayDrawList.
struct QuadricTally {
    int created = 0, deleted = 0;
};
const QuadricTally& PckQuadricTally();
