#include "plot/ui/D_Graph2D.h"

#include "platform/guard.h"
#include "platform/paintbox.h"
#include "plot/Graph2D.h"

#include <QTimer>

D_Graph2D::D_Graph2D(plat::PaintBox& box) : box_(box), canvas_(box.Canvas()), nowherePort_(nowhere_.Canvas()) {}

D_Graph2D::~D_Graph2D() { Attach(nullptr); }

void D_Graph2D::Attach(Graph2D* graph) {
    graph_ = graph;
    if (!graph) {
        box_.OnPaint = nullptr;
        box_.OnMouseDown = nullptr;
        box_.OnMouseMove = nullptr;
        box_.OnMouseUp = nullptr;
        return;
    }
    box_.OnPaint = [this] {
        if (graph_) graph_->UpdateGraph();
    };
    box_.OnMouseDown = [this](plat::MouseButton b, plat::ShiftState, int x, int y) {
        if (!graph_ || b != plat::MouseButton::Left) return;
        buttonDown_ = true;
        graph_->MouseDownScreen(x, y);
    };
    box_.OnMouseMove = [this](plat::ShiftState, int x, int y) {
        if (graph_) graph_->MouseMoveScreen(x, y);
    };
    box_.OnMouseUp = [this](plat::MouseButton b, plat::ShiftState, int x, int y) {
        if (!graph_ || b != plat::MouseButton::Left || !buttonDown_) return;
        buttonDown_ = false;
        graph_->MouseUpScreen(x, y);
    };
}

int D_Graph2D::Width() const { return box_.width(); }

int D_Graph2D::Height() const { return box_.height(); }

CanvasPort& D_Graph2D::Canvas() {
    if (Drawable()) return canvas_;
    box_.Invalidate();  // the first paint, or a read of the picture, draws the plot
    return nowherePort_;
}

bool D_Graph2D::Drawable() const { return box_.isVisible() || box_.HasPicture(); }

void D_Graph2D::SetColor(TColor c) { box_.SetColor(c); }

void D_Graph2D::Defer(std::function<void()> task) {
    // A zero-time timer on the box: runs once the event being handled (a paint
    // included) has ended, and never after the box is gone.
    QTimer::singleShot(0, &box_, [task = std::move(task)] { plat::Guard(task); });
}
