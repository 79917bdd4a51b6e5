#pragma once
// The OpenGL back end of the 3-D package viewer: the fixed-function state of
// its view, the glyph lists of its labels and the replay of a scene frame.
// Needs the viewer's context current (inside a plat::GLView handler).
#include "ibis/views/view3d_scene.h"

// Frustum, flat shading, depth test, lighting with light 0 from the viewer's
// light position, blending, colour material and line smoothing.
void View3dGLInit(const std::array<float, 4>& lightPosition);
// Light 0 moved to a new position in eye coordinates (identity model-view).
void View3dSetLight(const std::array<float, 4>& lightPosition);
// The 96 glyph lists of the labels (characters 32..127); 0 when none could be made.
unsigned View3dBuildFont();
// Clears, places the camera and replays the frame; spheres and cylinders share
// one GLU quadric made for the frame and deleted at its end.
void DrawView3dFrame(const SceneFrame& frame, unsigned fontBase);

// Quadrics made and deleted so far by the frames.
struct View3dQuadricTally {
    int created = 0, deleted = 0;
};
const View3dQuadricTally& View3dQuadrics();
