/*
 * Drives a plot drawn on a paint box's own canvas from its window controls: per axis two bound
 * edits and grow, shrink, lower and higher buttons, three zoom speed buttons and the box's mouse.
 * All window state goes through the Setup callbacks: Frame reads the visible window, SetFrame
 * stores it and UserWindow reports which axes the user set. zoom_ decides what a press, move and
 * release mean: a zoom at a point, the two corners of a custom rectangle with a rubber band
 * between, or a measurement drawn on release. The handlers capture this, so the object must
 * outlive the controls.
 */
#include "plot/ui/own_canvas_controls.h"

#include "platform/canvas_port_adapter.h"
#include "plot/ui/own_canvas_marks.h"
#include "util/eng_number.h"
#include "util/field_reader.h"

OwnCanvasStatus OwnCanvasStatusPanels(plat::StatusBar* bar, int titlePanel, int detailPanel) {
    // Title and detail go to their own panels, whose indexes are captured by value.
    return {[=](const std::string& title, const std::string& detail) {
                bar->SetPanelText(titlePanel, title);
                bar->SetPanelText(detailPanel, detail);
            },
            [=](const std::string& title) { bar->SetPanelText(titlePanel, title); },
            [=](const std::string& detail) { bar->SetPanelText(detailPanel, detail); }};
}

OwnCanvasStatus OwnCanvasStatusLine(plat::StatusBar* bar) {
    const auto line = [bar](const std::string& text) { bar->SetSimpleText(text); };
    return {[bar](const std::string& title, const std::string& detail) {
                // Both empty clears the line; otherwise both are joined, so Show("Zoom", "") gives
                // "Zoom - ". The title-only and detail-only callbacks each replace the whole line.
                bar->SetSimpleText(title.empty() && detail.empty() ? std::string() : title + " - " + detail);
            },
            line, line};
}

OwnCanvasControls::OwnCanvasControls(Setup s) : s_(std::move(s)) {
    for (bool x : {true, false}) {
        const Axis& a = AxisOf(x);
        for (plat::Edit* e : {a.Min, a.Max})
            e->OnKeyDown = [this, e](int& key, plat::ShiftState) { AxisEditKeyDown(e, key); };
        a.Grow->OnClick = [this, x] { Scale(x, true); };
        a.Shrink->OnClick = [this, x] { Scale(x, false); };
        a.Lower->OnClick = [this, x] { Shift(x, -1); };
        a.Higher->OnClick = [this, x] { Shift(x, 1); };
    }
    for (plat::SpeedButton* z : {s_.Zoom.In, s_.Zoom.Out, s_.Zoom.Custom}) {
        z->SetGroupIndex(1);
        z->SetAllowAllUp(true);
        z->OnClick = [this, z] { ZoomButtonClick(z); };
    }
    s_.Box->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) { MouseDown(x, y); };
    s_.Box->OnMouseMove = [this](plat::ShiftState, int x, int y) { MouseMove(x, y); };
    s_.Box->OnMouseUp = [this](plat::MouseButton, plat::ShiftState, int x, int y) { MouseUp(x, y); };
}

void OwnCanvasControls::StopZoom() {
    // The status is cleared as well, so any zoom instruction left on it goes away.
    zoom_.Stop();
    for (plat::SpeedButton* z : {s_.Zoom.In, s_.Zoom.Out, s_.Zoom.Custom}) z->SetDown(false);
    s_.Status.Show("", "");
}

void OwnCanvasControls::ShowWindow() {
    const OwnCanvasFrame f = s_.Frame();
    s_.X.Min->SetText(FormatEngValue(f.Xmin, 2));
    s_.X.Max->SetText(FormatEngValue(f.Xmax, 2));
    s_.Y.Min->SetText(FormatEngValue(f.Ymin, 2));
    s_.Y.Max->SetText(FormatEngValue(f.Ymax, 2));
}

void OwnCanvasControls::ChangedTo(const OwnCanvasFrame& f, bool x, bool y) {
    // The frame is stored first because ShowWindow reads it back through Frame(); UserWindow is
    // told afterwards which axes changed.
    s_.SetFrame(f);
    ShowWindow();
    s_.UserWindow(x, y);
}

void OwnCanvasControls::AxisEditKeyDown(plat::Edit* edit, int key) {
    // Any key stops the zoom; only Enter (key 13) goes on.
    StopZoom();
    if (key != 13) return;
    const bool x = edit == s_.X.Min || edit == s_.X.Max;
    const Axis& a = AxisOf(x);
    OwnCanvasFrame f = s_.Frame();
    double& bound = edit == a.Min ? (x ? f.Xmin : f.Ymin) : (x ? f.Xmax : f.Ymax);
    FieldReader read;
    // Both edits are parsed and the pair must rise strictly, but only the bound of the edit where
    // Enter was pressed goes into the frame. On failure that edit shows the frame's bound again,
    // and the status shows a.Invalid when both parsed, else the reader's error.
    const double lo = read.Number(a.Min->Text(), a.MinCaption), hi = read.Number(a.Max->Text(), a.MaxCaption);
    if (!read.Ok() || !(hi > lo)) {
        edit->SetText(FloatToStrDot(bound));
        s_.Status.ShowDetail(read.Ok() ? a.Invalid : read.Error());
        return;
    }
    bound = edit == a.Min ? lo : hi;
    s_.SetFrame(f);
    // When BoundTyped is set it takes the place of UserWindow; the edits are not refreshed here.
    if (s_.BoundTyped) s_.BoundTyped(x);
    else s_.UserWindow(x, !x);
}

void OwnCanvasControls::Scale(bool xAxis, bool grow) {
    StopZoom();
    OwnCanvasFrame f = s_.Frame();
    double& hi = xAxis ? f.Xmax : f.Ymax;
    OwnCanvasLadder(xAxis ? f.Xmin : f.Ymin, hi, *AxisOf(xAxis).ScaleStep, grow);
    s_.SetFrame(f);
    // Only the Max edit is rewritten here, and SetFrame and UserWindow are called directly instead
    // of through ChangedTo.
    AxisOf(xAxis).Max->SetText(FormatEngValue(hi, 2));
    s_.UserWindow(xAxis, !xAxis);
}

void OwnCanvasControls::Shift(bool xAxis, double fifths) {
    StopZoom();
    OwnCanvasFrame f = s_.Frame();
    // The lower and higher buttons pass -1 and 1; ChangedTo then refreshes all four edits.
    if (xAxis) OwnCanvasShift(f.Xmin, f.Xmax, fifths);
    else OwnCanvasShift(f.Ymin, f.Ymax, fifths);
    ChangedTo(f, xAxis, !xAxis);
}

void OwnCanvasControls::ZoomButtonClick(plat::SpeedButton* button) {
    for (plat::SpeedButton* z : {s_.Zoom.In, s_.Zoom.Out, s_.Zoom.Custom})
        if (z != button) z->SetDown(false);
    // Down() is read after the click's toggle: a raised button sets no zoom mode and clears the
    // status, a lowered one chooses its mode and shows how to use it.
    if (!button->Down()) {
        zoom_.Choose(OwnCanvasZoomMode::None);
        s_.Status.Show("", "");
    } else if (button == s_.Zoom.In) {
        zoom_.Choose(OwnCanvasZoomMode::In);
        s_.Status.Show("Zoom x2", "Click on the graph where you want to zoom x2.");
    } else if (button == s_.Zoom.Out) {
        zoom_.Choose(OwnCanvasZoomMode::Out);
        s_.Status.Show("Zoom x1/2", "Click on the graph where you want to zoom x1/2.");
    } else {
        zoom_.Choose(OwnCanvasZoomMode::Custom);
        s_.Status.Show("Zoom in custom", "Select on the graph the area you want to zoom in.");
    }
}

void OwnCanvasControls::MouseDown(int X, int Y) {
    // The mode is taken before the press goes to zoom_, so the message names the mode in force at
    // the press; f is handed to zoom_ and stored by ChangedTo in the zoom cases.
    const bool zoomIn = zoom_.Mode() == OwnCanvasZoomMode::In;
    OwnCanvasFrame f = s_.Frame();
    const OwnCanvasZoom::PressResult r = zoom_.MouseDown(f, X, Y);
    switch (r.Kind) {
    case OwnCanvasZoom::Press::ZoomedAt:
        ChangedTo(f, true, true);
        if (zoomIn || s_.ReportZoomOut)
            s_.Status.Show(zoomIn ? "Zoom in x2" : "Zoom out x1/2",
                           "(" + FormatEngValue(r.At.x, 2) + " ; " +
                               (s_.ZoomCentreY ? s_.ZoomCentreY(r.At.y) : FormatEngValue(r.At.y, 2)) + ")");
        return;
    case OwnCanvasZoom::Press::FirstCorner:
        // The cross is drawn straight onto the box's canvas, and update() makes it show.
        DrawZoomCross(s_.Box->Canvas(), X, Y);
        s_.Box->update();
        s_.Status.ShowDetail("First point selected. Wait for the second point.");
        return;
    case OwnCanvasZoom::Press::ZoomedTo:
        ChangedTo(f, true, true);
        StopZoom();
        s_.Status.ShowTitle("Zoom custom done !");
        return;
    case OwnCanvasZoom::Press::NotZoomed:
        s_.Redraw();
        StopZoom();
        return;
    // A press in measure mode draws nothing; the release does the measuring.
    case OwnCanvasZoom::Press::Measure:
        return;
    }
}

void OwnCanvasControls::MouseMove(int X, int Y) {
    // Only while zoom_ reports a rectangle in progress: the plot is redrawn, then the band is
    // drawn from the first corner, turned into pixels with the current frame, to the pointer.
    if (!zoom_.MouseMove()) return;
    s_.Redraw();
    DrawRubberBand(s_.Box->Canvas(), OwnCanvasDataToPixel(s_.Frame(), zoom_.FirstCorner()), X, Y);
    s_.Box->update();
}

void OwnCanvasControls::MouseUp(int X, int Y) {
    // The release of a zoom's press measures nothing, whatever the plot shows.
    const bool measures = zoom_.MouseUp();
    if (!s_.HasCurves() || !measures) return;
    // The press point comes from zoom_, which recorded it on the press.
    const int X0 = zoom_.PressX(), Y0 = zoom_.PressY();
    if (s_.RedrawBeforeMeasure) s_.Redraw();
    plat::Canvas& c = s_.Box->Canvas();
    const OwnCanvasFrame f = s_.Frame();
    const OwnCanvasGesture g = OwnCanvasGestureOf(X0, Y0, X, Y);
    if (g == OwnCanvasGesture::PointReadOut) {
        const Point2DType q0 = OwnCanvasPixelToData(f, {double(X0), double(Y0)});
        const std::string text = s_.PointText ? s_.PointText(q0) : OwnCanvasPointText(q0);
        plat::CanvasPortAdapter port(c);
        DrawOwnCanvasClickMark(port, X0, Y0);
        // Kept inside the plot near its left edge.
        c.TextOut(X0 > 65 ? X0 - 75 : X0 + s_.ReadOutRightOffset, Y0 < f.Height - 15 ? Y0 - 10 : Y0 - 20, text);
        measureLabels_ = {text};
    } else {
        measureLabels_ = DrawMeasureLegs(c, f, X0, Y0, X, Y, g);
    }
    s_.Box->update();
}
