#pragma once
// The control a plot draws on, as the plot kit sees it: its size, its canvas,
// its colour, and a way to run work once the event being handled (a paint
// included) has ended. A window adapts its paint box to this; tests use a box
// over a recording canvas.
#include "util/canvas_port.h"

#include <functional>

class PlotBox {
public:
    virtual ~PlotBox() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual CanvasPort& Canvas() = 0;
    virtual void SetColor(TColor c) = 0;
    // Runs task after the event being handled has ended (never inside a paint):
    // the place for message boxes that a redraw has to show.
    virtual void Defer(std::function<void()> task) = 0;
    // False while the box is hidden and holds no picture yet: a plot made for
    // it then leaves its first drawing to the box's first paint.
    virtual bool Drawable() const { return true; }
};
