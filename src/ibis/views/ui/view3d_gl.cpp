/*
 * Draws a built scene frame with OpenGL. View3dGLInit sets up the projection, depth test, blending
 * and one light, and View3dBuildFont creates bitmap glyph lists for labels. DrawView3dFrame clears
 * the view, applies the frame's translation and rotations, and replays its ops in order. Spheres
 * and pin cylinders share one GLU quadric made for the frame and deleted when it ends. A file-wide
 * tally counts those creations and deletions for View3dQuadrics.
 */
#include "ibis/views/ui/view3d_gl.h"

#include "platform/glview.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {
// The counts only grow over the program's life; equal created and deleted counts show that each
// frame's quadric was released.
View3dQuadricTally tally;

// One quadric for a frame, deleted when the frame ends.
class FrameQuadric {
public:
    FrameQuadric() {
        q_ = gluNewQuadric();
        ++tally.created;
    }
    FrameQuadric(const FrameQuadric&) = delete;
    FrameQuadric& operator=(const FrameQuadric&) = delete;
    ~FrameQuadric() {
        gluDeleteQuadric(q_);
        ++tally.deleted;
    }
    GLUquadric* Get() const { return q_; }

private:
    GLUquadric* q_ = nullptr;
};

// The glyph lists cover character codes 32 to 127.
constexpr int kFirstGlyph = 32, kGlyphs = 96;

void Vertex(const SceneVec& v) { glVertex3f(v.x, v.y, v.z); }

void Print(const std::string& text, unsigned fontBase) {
    // A font base of 0, which View3dBuildFont returns when it fails, means no glyphs, so labels
    // are skipped.
    if (text.empty() || fontBase == 0) return;
    // Saving the list state restores the previous list base after the label is drawn.
    glPushAttrib(GL_LIST_BIT);
    // Offsetting the base makes byte c call list fontBase + c - 32: 'A' (65) calls fontBase + 33.
    glListBase(fontBase - kFirstGlyph);
    // Characters without a glyph list (outside 32..127) draw nothing.
    std::string shown;
    for (char ch : text)
        if (static_cast<unsigned char>(ch) >= kFirstGlyph && static_cast<unsigned char>(ch) < kFirstGlyph + kGlyphs)
            shown.push_back(ch);
    glCallLists(static_cast<GLsizei>(shown.size()), GL_UNSIGNED_BYTE, shown.data());
    glPopAttrib();
}
}  // namespace

const View3dQuadricTally& View3dQuadrics() { return tally; }

void View3dSetLight(const std::array<float, 4>& lightPosition) {
    // The light position is transformed by the current modelview, so loading identity first fixes
    // the light in eye space instead of turning it with the scene.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition.data());
}

void View3dGLInit(const std::array<float, 4>& lightPosition) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The near plane is at 0.3 and the far plane at 200; the view spans -0.1..0.1 at the near
    // plane.
    glFrustum(-0.1, 0.1, -0.1, 0.1, 0.3, 200);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_FLAT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    // Standard alpha blending, so the alpha of Quads and Line ops makes them see-through.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    const GLfloat diffuse[4] = {1, 1, 1, 0.7f}, specular[4] = {1, 1, 0, 1};
    View3dSetLight(lightPosition);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glEnable(GL_LIGHT0);
    // With colour material on, each glColor call sets the ambient and diffuse material, so Color
    // ops tint lit geometry.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LINE_SMOOTH);
}

unsigned View3dBuildFont() {
    // glGenLists returns 0 when it cannot reserve the lists.
    const GLuint base = glGenLists(kGlyphs);
    if (base == 0) return 0;
    // A narrow bold face; where "Arial Narrow" is missing the font system picks
    // its metric-compatible narrow substitute.
    if (!plat::UseFontBitmaps("Arial Narrow", 16, plat::fsBold, kFirstGlyph, kGlyphs,
                              base)) {
        // The reserved lists are released when the glyphs cannot be made, and 0 tells Print to
        // draw nothing.
        glDeleteLists(base, kGlyphs);
        return 0;
    }
    return base;
}

void DrawView3dFrame(const SceneFrame& frame, unsigned fontBase) {
    glClearColor(frame.clear[0], frame.clear[1], frame.clear[2], frame.clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Translation, then the Y rotation, then the X rotation: vertices are turned about X first,
    // then about Y, and then moved.
    glTranslatef(frame.translate[0], frame.translate[1], frame.translate[2]);
    glRotatef(frame.rotationY, 0, 1, 0);
    glRotatef(frame.rotationX, 1, 0, 0);
    FrameQuadric quadric;
    for (const SceneOp& op : frame.ops) {
        switch (op.kind) {
        // A Color op always sets alpha 1, whatever op.rgba[3] holds.
        case SceneOpKind::Color: glColor4f(op.rgba[0], op.rgba[1], op.rgba[2], 1); break;
        case SceneOpKind::Sphere:
            // GLU draws the sphere at the origin, so the op moves there and back; the following
            // ops keep the same matrix.
            glTranslatef(op.at.x, op.at.y, op.at.z);
            gluSphere(quadric.Get(), op.radius, 16, 16);
            glTranslatef(-op.at.x, -op.at.y, -op.at.z);
            break;
        case SceneOpKind::PgaPin:
            glTranslatef(op.at.x, op.at.y, op.at.z);
            // gluCylinder extends along +z; turning -90 degrees about x points it along +y, and
            // the lines below undo both steps in reverse.
            glRotatef(-90, 1, 0, 0);
            gluCylinder(quadric.Get(), op.radius, op.radius, op.length, 16, 16);
            glRotatef(90, 1, 0, 0);
            glTranslatef(-op.at.x, -op.at.y, -op.at.z);
            break;
        case SceneOpKind::Quads:
            glColor4f(op.rgba[0], op.rgba[1], op.rgba[2], op.rgba[3]);
            glBegin(GL_QUADS);
            for (std::size_t i = 0; i < op.vertices.size(); ++i) {
                // One normal is given per four vertices; quads beyond the normals list keep the
                // last normal set.
                if (i % 4 == 0 && i / 4 < op.normals.size()) {
                    const SceneVec& n = op.normals[i / 4];
                    glNormal3f(n.x, n.y, n.z);
                }
                Vertex(op.vertices[i]);
            }
            glEnd();
            break;
        case SceneOpKind::Line:
            glColor4f(op.rgba[0], op.rgba[1], op.rgba[2], op.rgba[3]);
            glBegin(GL_LINES);
            // A Line op reads only its first two vertices, so it must hold at least two.
            Vertex(op.vertices[0]);
            Vertex(op.vertices[1]);
            glEnd();
            break;
        case SceneOpKind::Label:
            // The raster colour is taken when the position is set, unlit, so the
            // label shows in its own colour.
            glDisable(GL_LIGHTING);
            glColor4f(op.rgba[0], op.rgba[1], op.rgba[2], op.rgba[3]);
            glRasterPos3f(op.at.x, op.at.y, op.at.z);
            Print(op.text, fontBase);
            glEnable(GL_LIGHTING);
            break;
        }
    }
    glRasterPos2i(0, 0);
}
