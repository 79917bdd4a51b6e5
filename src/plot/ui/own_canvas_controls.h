#pragma once
// The controls of an own-canvas plot in its window: the four bound edits (Enter
// applies a bound), the scale ladder and shift buttons of each axis, the three
// zoom buttons, and on the paint box the mouse's zooms, point read-out and drag
// measurements. The transient window and the eye diagram each hold one; what
// stays theirs (where the plot's window lives, what a change of it does, their
// texts and their read-out) comes in its Setup.
#include "platform/controls.h"
#include "platform/paintbox.h"
#include "plot/own_canvas_interaction.h"

#include <functional>
#include <string>
#include <vector>

// The window's status bar as the controls write it: a state in two parts (a
// title such as "Zoom x2" and a detail such as "Click on the graph ..."; both
// empty clear it), or one part alone.
struct OwnCanvasStatus {
    std::function<void(const std::string& title, const std::string& detail)> Show;
    std::function<void(const std::string& title)> ShowTitle;
    std::function<void(const std::string& detail)> ShowDetail;
};
// A bar of panels: the title in one panel, the detail in another.
OwnCanvasStatus OwnCanvasStatusPanels(plat::StatusBar* bar, int titlePanel, int detailPanel);
// A bar of one simple text: "title - detail" (empty when both are); a part alone as it is.
OwnCanvasStatus OwnCanvasStatusLine(plat::StatusBar* bar);

class OwnCanvasControls {
public:
    // The controls of one axis.
    struct Axis {
        plat::Edit *Min = nullptr, *Max = nullptr;             // its bounds
        plat::SpeedButton *Grow = nullptr, *Shrink = nullptr;  // its scale ladder
        plat::SpeedButton *Lower = nullptr, *Higher = nullptr;  // shifts: left or down, right or up
        int* ScaleStep = nullptr;                              // the ladder's step counter (OwnCanvasLadder)
        // The status detail when a typed bound leaves the upper one not above the lower.
        std::string Invalid;
        // The captions of the bound edits, naming a bound that is no number.
        std::string MinCaption, MaxCaption;
    };
    struct ZoomButtons {
        plat::SpeedButton *In = nullptr, *Out = nullptr, *Custom = nullptr;
    };
    struct Setup {
        plat::PaintBox* Box = nullptr;
        Axis X, Y;
        ZoomButtons Zoom;

        // The plot's window (with the size of its canvas) and where it is kept.
        std::function<OwnCanvasFrame()> Frame;
        std::function<void(const OwnCanvasFrame&)> SetFrame;
        // Draws the plot again.
        std::function<void()> Redraw;
        // The user changed the window (x, y: the axes changed): grid steps, redraw.
        std::function<void(bool x, bool y)> UserWindow;
        // A bound typed in an edit (x: of the X axis); none: UserWindow of that axis.
        std::function<void(bool x)> BoundTyped;

        OwnCanvasStatus Status;
        // The y of a zoom's centre in "(x ; y)"; none: engineering text, 2 decimals.
        std::function<std::string(double)> ZoomCentreY;
        bool ReportZoomOut = true;  // the zoom out reports its centre as the zoom in does
        // Whether the plot shows curves that a read-out or a measurement is made on.
        std::function<bool()> HasCurves;
        bool RedrawBeforeMeasure = false;  // earlier marks wiped first
        // The text of a point read-out; none: OwnCanvasPointText. Near the plot's
        // left edge it stands ReadOutRightOffset pixels right of the click.
        std::function<std::string(Point2DType)> PointText;
        int ReadOutRightOffset = 5;
    };

    // Binds the edits, the buttons and the paint box's mouse to these controls.
    explicit OwnCanvasControls(Setup s);

    // No zoom: the zoom buttons up, the first corner forgotten, the status cleared.
    void StopZoom();
    // No zoom and nothing kept, the buttons and the status left as they are.
    void ForgetZoom() { zoom_.Reset(); }
    OwnCanvasZoomMode ZoomMode() const { return zoom_.Mode(); }
    // The four edits show the window (engineering texts, 2 decimals).
    void ShowWindow();

    // A key in a bound edit: it stops a zoom; Enter applies the edit's bound
    // unless a bound of its axis is no number or the upper one would not stay
    // above the lower one, then the edit shows the bound again and the status
    // says why.
    void AxisEditKeyDown(plat::Edit* edit, int key);
    // A step of the scale ladder of an axis; the shift of an axis by fifths.
    void Scale(bool xAxis, bool grow);
    void Shift(bool xAxis, double fifths);
    void ZoomButtonClick(plat::SpeedButton* button);
    void MouseDown(int X, int Y);
    void MouseMove(int X, int Y);
    void MouseUp(int X, int Y);
    // The texts of the last read-out or measurement drawn on the plot.
    const std::vector<std::string>& MeasureLabels() const { return measureLabels_; }

private:
    void ChangedTo(const OwnCanvasFrame& f, bool x, bool y);
    const Axis& AxisOf(bool x) const { return x ? s_.X : s_.Y; }

    Setup s_;
    OwnCanvasZoom zoom_;
    std::vector<std::string> measureLabels_;
};
