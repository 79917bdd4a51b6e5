/*
 * Builds the system-in-package scene as a flat list of lit primitives. SipScene lays down a 100 by
 * 100 ground grid of unit squares spanning -50 to 50, then a short axis triad. It hands each
 * placement to AddPackage. AddPackage rotates every lead about the package centre and draws it as
 * a quad of kSipStripWidth; for a bga package it also hangs a ball under the lead's start.
 */
#include "ibis/views/ui/sip_scene.h"

#include <cmath>
#include <numbers>

namespace {
// Each triple is specular, diffuse and ambient, in the order With passes them to Lit; power pins
// are red and ground pins blue.
constexpr SipMaterial kGround{{0.4f, 0.4f, 0.6f, 1}, {0.4f, 0.4f, 0.6f, 0.98f}, {0.1f, 0.1f, 0.2f, 0.8f}};
constexpr SipMaterial kAxes{{0.7f, 0.8f, 0, 0.98f}, {0.6f, 0.7f, 0, 0.98f}, {0.3f, 0.4f, 0, 0.8f}};
constexpr SipMaterial kPower{{1, 0, 0, 1}, {0.9f, 0, 0, 1}, {0.6f, 0, 0, 1}};
constexpr SipMaterial kGroundPin{{0, 0, 1, 1}, {0, 0, 0.9f, 1}, {0, 0, 0.6f, 1}};

Primitive With(PrimitiveKind kind, const SipMaterial& m) { return Lit(kind, m.Specular, m.Diffuse, m.Ambient); }

void AddPackage(DrawList& list, const SipPlacement& p, bool caracPins) {
    // A hidden placement, one without a package or one whose package is not loaded adds nothing.
    if (!p.Visible || !p.Package || !p.Package->Loaded) return;
    // Every lead of a package is drawn at the same height, CenterZ.
    const double cx = p.CenterX + p.ShiftX, cy = p.CenterY + p.ShiftY, z = p.CenterZ;
    const double th = p.Rotation * std::numbers::pi / 180;
    const double c = std::cos(th), s = std::sin(th);
    // place rotates a point counter-clockwise by Rotation about the shifted centre. Without
    // KeepsPlace the result stays relative to that centre, so the package ends up centred on the
    // origin.
    const auto place = [&](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        VectorType v{dx * c - dy * s, dx * s + dy * c, z};
        if (p.KeepsPlace) {
            v.x += cx;
            v.y += cy;
        }
        return v;
    };
    for (const SipPin& pin : p.Package->Pins) {
        SipMaterial m = p.Material;
        if (caracPins) {
            // Only power and ground change the material; NC and other pins keep the package's own.
            const int kind = PinClassFromType(pin.PinType);
            if (kind == 1) m = kPower;
            if (kind == 0) m = kGroundPin;
        }
        const VectorType a = place(pin.XDep, pin.YDep), b = place(pin.XDest, pin.YDest);
        const double phi = SipAngleOf(b.x - a.x, b.y - a.y);
        // The strip's corners lie half a width to each side of its ends, along (-sin phi, cos
        // phi). For phi = 0 they are (ax, ay + 0.05), (ax, ay - 0.05), (bx, by - 0.05) and (bx, by
        // + 0.05).
        const double h = kSipStripWidth / 2, hs = h * std::sin(phi), hc = h * std::cos(phi);
        Primitive strip = With(PrimitiveKind::Quads, m);
        strip.vertices = {{a.x - hs, a.y + hc, z}, {a.x + hs, a.y - hc, z}, {b.x + hs, b.y - hc, z},
                          {b.x - hs, b.y + hc, z}};
        // One normal serves the single quad and points straight up.
        strip.normals = {{0, 0, 1}};
        list.push_back(std::move(strip));
        // Family code 0 is bga.
        if (p.Package->Type == 0) {
            Primitive ball = With(PrimitiveKind::Sphere, m);
            ball.at = {a.x, a.y, z - kSipBallRadius};  // hangs below the strip, touching it
            ball.radius = kSipBallRadius;
            ball.slices = ball.stacks = 10;
            list.push_back(std::move(ball));
        }
    }
}
}  // namespace

VectorType SipLightPosition(int cameraX, int cameraY, int cameraZ) {
    return {cameraX + 5.0, 5.0 - cameraY, cameraZ + 19.0};
}

PckScene SipScene(const SipPlacement& p1, const SipPlacement& p2, bool caracPins, const PckViewState& view) {
    PckScene scene;
    scene.lightPosition = SipLightPosition(view.PckViewX, view.PckViewY, view.PckViewZ);
    Primitive ground = With(PrimitiveKind::Quads, kGround);
    // Room for four vertices and one normal per square, as the loop below adds them.
    ground.vertices.reserve(4 * 100 * 100);
    ground.normals.reserve(100 * 100);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            // i and j run from 0 to 99, so x and y run from -50 to 49, and each square reaches one
            // unit further.
            const double x = i - 50, y = j - 50;
            ground.vertices.insert(ground.vertices.end(), {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}});
            ground.normals.push_back({0, 0, 1});
        }
    scene.items.push_back(std::move(ground));
    Primitive axes = With(PrimitiveKind::Lines, kAxes);
    // Three vertex pairs, one per axis, each 2 long and lifted 0.1 above the ground plane.
    axes.vertices = {{0, 0, 0.1}, {2, 0, 0.1}, {0, 0, 0.1}, {0, 2, 0.1}, {0, 0, 0.1}, {0, 0, 2.1}};
    scene.items.push_back(std::move(axes));
    // Packages come after the ground and axes, package 1 before package 2.
    AddPackage(scene.items, p1, caracPins);
    AddPackage(scene.items, p2, caracPins);
    return scene;
}
