// One frame of the 3-D package viewer for a 32 x 32 ball grid (scene built and
// replayed, then glFinish), beside a frame that only clears. Needs an OpenGL
// platform: run under Xvfb with QT_QPA_PLATFORM=xcb.
#include "offscreen_main.h"

#include "ibis/reader/ibis_tables.h"
#include "ibis/package/leadframe.h"
#include "ibis/views/ui/view3d_gl.h"
#include "ibis/views/view3d_scene.h"
#include "platform/glview.h"

#include <GL/gl.h>

namespace {

// The view lives for the whole program: it is never deleted, so it does not
// outlive the application object at exit.
struct Viewer {
    plat::GLView* view = nullptr;
    unsigned font = 0;
    bool ok = false;
};

Viewer& Shared() {
    static Viewer v = [] {
        Viewer r;
        r.view = new plat::GLView(nullptr, "bench");
        r.view->resize(640, 620);
        r.view->OnInit = [&font = r.font] {
            View3dGLInit(View3d().ViewerLightPosition);
            font = View3dBuildFont();
        };
        r.view->show();
        QApplication::processEvents();
        r.view->GrabFrame();
        r.ok = r.view->Available() && r.view->MakeCurrent();
        IbisState& s = Ibis();
        s.PackageType = pfBga;
        s.GridMaxColumn[1] = s.GridMaxRow[1] = 32;
        s.PackageWidth = s.PackageHeight = 0.034;
        for (int i = 1; i <= 32; ++i)
            for (int j = 1; j <= 32; ++j) {
                IbisPinCell& c = s.PinGrid(i, j, 1);
                c.PinType = (i + j) % 7 == 0 ? pkGround : (i + j) % 11 == 0 ? pkPower : pkSignal;
                c.SignalName = "S" + std::to_string(i * 100 + j);
            }
        PrepareView3d({});
        return r;
    }();
    return v;
}

void BM_ClearOnly(benchmark::State& state) {
    Viewer& v = Shared();
    if (!v.ok) return state.SkipWithError("no OpenGL view");
    v.view->MakeCurrent();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

void BM_Frame32x32Grid(benchmark::State& state) {
    Viewer& v = Shared();
    if (!v.ok) return state.SkipWithError("no OpenGL view");
    v.view->MakeCurrent();
    View3dControls ctl;
    for (auto _ : state) {
        DrawView3dFrame(BuildScene(ctl), v.font);
        glFinish();
    }
    state.counters["lead_lines"] = static_cast<double>(View3d().LeadSegments.size());
}
BENCHMARK(BM_Frame32x32Grid)->Unit(benchmark::kMillisecond);

}  // namespace
