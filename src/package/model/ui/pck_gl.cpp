/*
 * Sets up the fixed-function OpenGL state of the package views and replays their primitive lists.
 * A view calls PckGLInit once, then one of the two frame functions each time it draws. Each frame
 * function clears the frame, applies its own view transform, places light 0 and replays the
 * scene's items in list order. Round shapes borrow a quadric made lazily for one replay. A
 * file-wide tally counts the quadrics made and deleted, and PckQuadricTally exposes it.
 */
#include "package/model/ui/pck_gl.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>

namespace {
// Counts quadrics over the whole run. After any replay returns normally, created equals deleted,
// because each replay's quadric is deleted when the replay ends.
QuadricTally tally;

// Runs before every primitive, so a primitive's material never carries over from the one before
// it.
void Material(const Primitive& p) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, p.specular.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, p.diffuse.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, p.ambient.data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, p.shininess);
}

void Vertex(const VectorType& v) { glVertex3d(v.x, v.y, v.z); }
void Normal(const VectorType& v) { glNormal3d(v.x, v.y, v.z); }

// One quadric for a whole list, made when the first round shape needs it.
class FrameQuadric {
public:
    FrameQuadric() = default;
    FrameQuadric(const FrameQuadric&) = delete;
    FrameQuadric& operator=(const FrameQuadric&) = delete;
    // Deletes and counts only when Get was called, so a list without spheres or cylinders leaves
    // the tally unchanged.
    ~FrameQuadric() {
        if (!q_) return;
        gluDeleteQuadric(q_);
        ++tally.deleted;
    }
    GLUquadric* Get() {
        if (!q_) {
            q_ = gluNewQuadric();
            ++tally.created;
        }
        return q_;
    }

private:
    GLUquadric* q_ = nullptr;
};
}  // namespace

const QuadricTally& PckQuadricTally() { return tally; }

void PckGLInit() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The near plane is 0.2 and the far plane is 100. A half-width of 0.1 at 0.2 gives a view
    // angle of 2·atan(0.1/0.2), about 53 degrees.
    glFrustum(-0.1, 0.1, -0.1, 0.1, 0.2, 100);
    glMatrixMode(GL_MODELVIEW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    // Both lights get the same colours, but only light 0 is switched on below.
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(light, GL_DIFFUSE, PckColors::LightDiff.data());
        glLightfv(light, GL_SPECULAR, PckColors::LightSpec.data());
        glLightfv(light, GL_AMBIENT, PckColors::LightAmb.data());
    }
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_NORMALIZE);
}

void ReplayDrawList(const DrawList& list) {
    FrameQuadric quadric;
    for (const Primitive& p : list) {
        Material(p);
        switch (p.kind) {
        case PrimitiveKind::Polygon:
            // One normal serves the whole face. A polygon without normals keeps whatever normal
            // the previous primitive left current.
            if (!p.normals.empty()) Normal(p.normals.front());
            glBegin(GL_POLYGON);
            for (const VectorType& v : p.vertices) Vertex(v);
            glEnd();
            break;
        case PrimitiveKind::Quads:
            glBegin(GL_QUADS);
            for (std::size_t i = 0; i < p.vertices.size(); ++i) {
                // One normal per quad, set at its first vertex: vertices 0 to 3 take normals[0]
                // and vertices 4 to 7 take normals[1]. Quads beyond the normals list keep the last
                // normal set.
                if (i % 4 == 0 && i / 4 < p.normals.size()) Normal(p.normals[i / 4]);
                Vertex(p.vertices[i]);
            }
            glEnd();
            break;
        case PrimitiveKind::Lines:
            glLineWidth(static_cast<GLfloat>(p.lineWidth));
            glBegin(GL_LINES);
            for (const VectorType& v : p.vertices) Vertex(v);
            glEnd();
            break;
        case PrimitiveKind::Sphere:
            // The translation is undone right after the shape, so later primitives see the
            // model-view matrix unchanged without a matrix push and pop.
            glTranslated(p.at.x, p.at.y, p.at.z);
            gluSphere(quadric.Get(), p.radius, p.slices, p.stacks);
            glTranslated(-p.at.x, -p.at.y, -p.at.z);
            break;
        case PrimitiveKind::Cylinder:
            glTranslated(p.at.x, p.at.y, p.at.z);
            gluCylinder(quadric.Get(), p.radius, p.radius, p.height, p.slices, p.stacks);
            glTranslated(-p.at.x, -p.at.y, -p.at.z);
            break;
        }
    }
}

namespace {
// Clears the frame and loads the identity view. The view is an opaque picture:
// its background and the blended body leave the surface's alpha at 1, so the
// window shows the colours as drawn.
void ClearFrame() {
    // Alpha writes are enabled for the clear, so the clear colour's alpha reaches the surface.
    // Masking alpha only afterwards keeps later blending from changing it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(PckColors::Clear[0], PckColors::Clear[1], PckColors::Clear[2], PckColors::Clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SetLight(const VectorType& at) {
    // A w of 1 makes the light positional. Because GL transforms the position by the current
    // model-view matrix, it must be set after the view transform to sit in scene coordinates.
    const GLfloat light[4] = {static_cast<GLfloat>(at.x), static_cast<GLfloat>(at.y), static_cast<GLfloat>(at.z), 1};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
}
}  // namespace

void DrawBgaEditorFrame(const PckScene& scene, int viewX, int viewY, int viewZ) {
    ClearFrame();
    // Subtracting 10 from z puts a zoom of 0 ten units in front of the eye, inside the frustum's
    // 0.2 to 100 depth range.
    glTranslated(viewX, viewY, viewZ - 10);
    SetLight(scene.lightPosition);
    ReplayDrawList(scene.items);
}

void DrawModelViewerFrame(const PckScene& scene, const PckViewState& view) {
    ClearFrame();
    // The two fixed rotations orient the model's axes to the eye before the track-bar offsets
    // apply. X is shifted as 10 − PckViewX, and the zoom Z is scaled by a tenth.
    glRotated(90, 0, 1, 0);
    glRotated(-90, 1, 0, 0);
    glTranslated(10 - view.PckViewX, view.PckViewY, -view.PckViewZ / 10.0);
    glRotated(view.PckAngle1, 0, 0, 1);
    // The tilt axis follows the first angle, (sin a1, cos a1, 0). At a1 = 0 the tilt turns about
    // y; at 90 degrees it turns about x.
    const double a1 = view.PckAngle1 * std::numbers::pi / 180;
    glRotated(view.PckAngle2, std::sin(a1), std::cos(a1), 0);
    SetLight(scene.lightPosition);
    ReplayDrawList(scene.items);
}
