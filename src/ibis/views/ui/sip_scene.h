#pragma once
// The system-in-package scene as primitive lists: the ground grid, the axes and
// each visible package's leads as flat strips (with balls for a bga package),
// placed by its centre, height and rotation.
#include "ibis/views/sip_package.h"
#include "package/model/draw_ops.h"

struct SipMaterial {
    TGLColor Specular, Diffuse, Ambient;
};

// A package as placed in the scene.
struct SipPlacement {
    const SipPackage* Package = nullptr;
    bool Visible = false;
    int CenterX = 0, CenterY = 0, CenterZ = 0, Rotation = 0;  // mm, degrees
    int ShiftX = 0, ShiftY = 0;
    SipMaterial Material;
    // The second package turns about its centre and stays in place; the first
    // is moved so that its centre lies at the origin.
    bool KeepsPlace = false;
};

inline constexpr double kSipStripWidth = 0.1;  // mm
inline constexpr double kSipBallRadius = 0.25;  // mm

// The light position for the camera values: (x + 5, 5 - y, z + 19).
VectorType SipLightPosition(int cameraX, int cameraY, int cameraZ);

// The scene: ground, axes, then package 1 and package 2. With caracPins,
// power and ground pins take their own materials.
PckScene SipScene(const SipPlacement& p1, const SipPlacement& p2, bool caracPins, const PckViewState& view);
