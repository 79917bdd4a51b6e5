#pragma once
// A paint box: a control with a picture of its own. Handlers draw on its
// canvas at any moment -- inside OnPaint, from a mouse handler, from a button --
// and the marks stay until the picture is drawn afresh; showing the control on
// the screen only copies the picture. OnPaint runs when a fresh picture is
// needed (first show, a change of size) and after Invalidate or Repaint, never
// merely because the window was uncovered.
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control.h"
#include "util/types.h"

#include <QWidget>

#include <string>

namespace plat {

// A control like the others (see control.h: name, bounds, alignment,
// visibility, mouse events through the handler guard).
class PaintBox : public Control<QWidget> {
    Q_OBJECT
public:
    explicit PaintBox(QWidget* parent, const std::string& name = {});
    ~PaintBox() override;

    // Draws the picture; the canvas's brush is the box's colour when it runs.
    NotifyEvent OnPaint;

    // The picture's canvas; the picture is sized to the box when the canvas is
    // first drawn on, read or measured, or when the box is first painted.
    plat::Canvas& Canvas();
    // The picture as shown (save it with SaveToFile to keep what the user sees).
    plat::Bitmap& Picture();

    // Whether the picture has been made (sized) yet.
    bool HasPicture() const { return picture_.Width() > 0 && picture_.Height() > 0; }

    TColor Color() const { return color_; }
    void SetColor(TColor c);

    TRect ClientRect() const { return {0, 0, width(), height()}; }

    // The picture is cleared to the box's colour and OnPaint draws it again:
    // later from the event loop (Invalidate) or at once (Repaint).
    void Invalidate();
    void Repaint();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FitPicture();   // the picture follows the control's size
    void RunOnPaint();

    plat::Bitmap picture_;
    TColor color_ = clBtnFace;
    bool needsPaint_ = true;   // OnPaint runs at the next paint event
    bool clearFirst_ = false;  // and the picture is cleared before it
    bool painting_ = false;
    bool shown_ = false;       // painted on the screen at least once
};

}  // namespace plat
