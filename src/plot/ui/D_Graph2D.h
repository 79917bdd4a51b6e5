#pragma once
// The window side of a plot: the PlotBox a Graph2D draws on, over a paint box
// of the window layer. The plot draws into the paint box's retained picture
// (through a CanvasPort adapter) and the screen only copies that picture. The
// paint event redraws the plot; the left mouse button and the pointer moves go
// to the plot's cursor, zoom and marker handlers; work the plot defers (message
// boxes met in a redraw) runs from the event loop once the event has ended.
#include "platform/bitmap.h"
#include "platform/canvas_port_adapter.h"
#include "plot/plot_box.h"

class Graph2D;

namespace plat {
class PaintBox;
}

class D_Graph2D : public PlotBox {
public:
    explicit D_Graph2D(plat::PaintBox& box);
    ~D_Graph2D() override;
    D_Graph2D(const D_Graph2D&) = delete;
    D_Graph2D& operator=(const D_Graph2D&) = delete;

    // The plot that this box shows and whose handlers the mouse reaches
    // (nullptr: none). The plot is not owned.
    void Attach(Graph2D* graph);
    Graph2D* Graph() const { return graph_; }
    plat::PaintBox& Box() { return box_; }

    int Width() const override;
    int Height() const override;
    CanvasPort& Canvas() override;
    void SetColor(TColor c) override;
    void Defer(std::function<void()> task) override;
    bool Drawable() const override;

private:
    plat::PaintBox& box_;
    plat::CanvasPortAdapter canvas_;
    // What a plot draws while its box is hidden and holds no picture goes
    // nowhere: the box's first paint draws the plot.
    plat::Bitmap nowhere_;
    plat::CanvasPortAdapter nowherePort_;
    Graph2D* graph_ = nullptr;
    bool buttonDown_ = false;  // the left button went down on the box
};
