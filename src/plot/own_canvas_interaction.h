#pragma once
// What the user does on an own-canvas plot, as plain rules: the scale ladder of
// an axis, the shift by a fifth of its range, zooms centred on a click or to a
// rectangle, and the read-out or measurement a mouse press and release make.
#include "plot/own_canvas_plot.h"

#include <string>

// One step of the scale ladder of an axis (step counter 1..3): growing moves the
// upper bound by +0.5, +0.2, +0.2 of the range; shrinking by -0.2, -0.2, -0.5,
// refused when the bound would not stay above the lower one. Only the upper
// bound moves; another counter value changes nothing.
void OwnCanvasLadder(double lo, double& hi, int& step, bool grow);
// Both bounds moved by `fifths` fifths of the range.
void OwnCanvasShift(double& lo, double& hi, double fifths);
// The window centred on a data point with its ranges times `factor` (0.5 zooms in).
void OwnCanvasZoomAt(OwnCanvasFrame& f, Point2DType centre, double factor);
// The window to the rectangle of two data corners; false (window unchanged) when
// they share an x or a y.
bool OwnCanvasZoomTo(OwnCanvasFrame& f, Point2DType a, Point2DType b);

// What a press and release on the plot measure (pixels); within 2 pixels on an
// axis counts as no move on it.
enum class OwnCanvasGesture { PointReadOut, HorizontalMeasure, VerticalMeasure, DiagonalMeasure };
OwnCanvasGesture OwnCanvasGestureOf(int pressX, int pressY, int releaseX, int releaseY);
// "(x ; y)" of a point read-out: x in engineering text with 3 decimals, y "0.###".
std::string OwnCanvasPointText(Point2DType p);
// "(dx = ...)": engineering text with 2 decimals, or for a diagonal measurement
// "0.00" with a scale letter (m u n p f; nothing from 0.1 up, empty below 1e-15).
std::string OwnCanvasDxText(double dx, bool diagonal);
// "(dy = ...)" with the pattern "0.00E+0".
std::string OwnCanvasDyText(double dy);
// A number with the pattern "0.00E+0": two decimals, 'E', the exponent's sign
// and its digits ("1.50E+6", "2.00E-3"); the system's decimal separator.
std::string ScientificText(double v);
// A number as a mantissa with `decimals` decimals, 'E', the exponent's sign and
// its digits: trailing zeros dropped ("0.##E+0" for 2) or kept ("0.00E+0").
std::string MantissaExponentText(double v, int decimals, bool keepZeros);
// A number with at most `decimals` decimals and no trailing zeros ("0.###" for
// 3), the system's decimal separator.
std::string FormatTrimmedDecimals(double v, int decimals);

// The modes of the three zoom buttons of an own-canvas plot.
enum class OwnCanvasZoomMode { None, In, Out, Custom };

// The mouse on an own-canvas plot as a state machine: the zoom mode, the first
// corner of a custom zoom, the press a release measures from, and the moves
// that draw the rubber band.
class OwnCanvasZoom {
public:
    // What a press did.
    enum class Press {
        ZoomedAt,      // zoom in or out: the window centred on the press
        FirstCorner,   // custom: the first corner taken
        ZoomedTo,      // custom: the window to the two corners (the mode ends)
        NotZoomed,     // custom: the corners share an x or a y (the mode ends)
        Measure,       // no zoom: the start of a read-out or a measurement
    };
    struct PressResult {
        Press Kind = Press::Measure;
        Point2DType At{};  // the press in data units
    };

    OwnCanvasZoomMode Mode() const { return mode_; }
    bool HasFirstCorner() const { return firstSet_; }
    Point2DType FirstCorner() const { return first_; }
    int PressX() const { return pressX_; }
    int PressY() const { return pressY_; }

    // A zoom button pressed down (In, Out, Custom) or let up (None): the first
    // corner and the end of a custom zoom are forgotten.
    void Choose(OwnCanvasZoomMode m);
    // Back to no zoom without a first corner; the end of a custom zoom is kept
    // for the release that follows it.
    void Stop();
    // Back to no zoom with nothing kept.
    void Reset();
    // A press at pixel (X, Y): zooms `f` in or out around it, takes a corner or
    // zooms `f` to the two corners, or keeps the press for the release.
    PressResult MouseDown(OwnCanvasFrame& f, int X, int Y);
    // A move: true on every 8th move while a custom zoom waits for its second
    // corner (the plot is drawn again with the rubber band then).
    bool MouseMove();
    // A release: true when it measures from the press (no zoom mode, and not the
    // release of a custom zoom's second corner). The end of a custom zoom is
    // forgotten either way.
    bool MouseUp();

private:
    OwnCanvasZoomMode mode_ = OwnCanvasZoomMode::None;
    bool firstSet_ = false, customDone_ = false;
    Point2DType first_{};
    int pressX_ = 0, pressY_ = 0, moveCount_ = 0;
};
