/*
 * Turns the portable pen, brush and font enums and style bits into the wrapped canvas's own Pen,
 * Brush and Font settings, and copies point lists into the canvas's point type before it draws
 * polylines and polygons. Each setter writes directly into the canvas, so the settings stay on it
 * between calls.
 */
#include "platform/canvas_port_adapter.h"

namespace plat {

void CanvasPortAdapter::SetPenStyle(PortPenStyle s) {
    // A style missing from these cases leaves the pen style as it was, because the switch has no
    // default.
    switch (s) {
    case PortPenStyle::Solid: c_.Pen.Style = psSolid; break;
    case PortPenStyle::Dot: c_.Pen.Style = psDot; break;
    case PortPenStyle::Dash: c_.Pen.Style = psDash; break;
    case PortPenStyle::DashDot: c_.Pen.Style = psDashDot; break;
    case PortPenStyle::DashDotDot: c_.Pen.Style = psDashDotDot; break;
    case PortPenStyle::Clear: c_.Pen.Style = psClear; break;
    }
}

namespace {

// Copies x and y of each point into a new vector, reserving once so the pushes never reallocate.
std::vector<TPoint> ToTPoints(const std::vector<PortPoint>& points) {
    std::vector<TPoint> pts;
    pts.reserve(points.size());
    for (const PortPoint& p : points) pts.push_back({p.x, p.y});
    return pts;
}

}  // namespace

void CanvasPortAdapter::Polyline(const std::vector<PortPoint>& points) { c_.Polyline(ToTPoints(points)); }

void CanvasPortAdapter::Polygon(const std::vector<PortPoint>& points) { c_.Polygon(ToTPoints(points)); }

void CanvasPortAdapter::SetPenMode(PortPenMode m) {
    switch (m) {
    case PortPenMode::Copy: c_.Pen.Mode = pmCopy; break;
    case PortPenMode::Xor: c_.Pen.Mode = pmXor; break;
    case PortPenMode::NotXor: c_.Pen.Mode = pmNotXor; break;
    case PortPenMode::MaskNotPen: c_.Pen.Mode = pmMaskNotPen; break;
    }
}

// Any canvas mode other than these three reads back as Copy, so a mode set on the canvas directly
// and having no portable counterpart comes back as Copy.
PortPenMode CanvasPortAdapter::PenMode() const {
    switch (c_.Pen.Mode) {
    case pmXor: return PortPenMode::Xor;
    case pmNotXor: return PortPenMode::NotXor;
    case pmMaskNotPen: return PortPenMode::MaskNotPen;
    default: return PortPenMode::Copy;
    }
}

// Setting a colour also makes the brush solid, so a brush cleared earlier fills again; call
// SetBrushStyle(Clear) afterwards to keep it hollow.
void CanvasPortAdapter::SetBrushColor(TColor c) {
    c_.Brush.Color = c;
    c_.Brush.Style = bsSolid;
}

// The style set is built from zero, so any flag not passed is cleared; for example PortFontBold |
// PortFontItalic gives exactly fsBold and fsItalic, and other bits are ignored.
void CanvasPortAdapter::SetFontStyle(unsigned styleBits) {
    TFontStyles s = 0;
    if (styleBits & PortFontBold) s |= fsBold;
    if (styleBits & PortFontItalic) s |= fsItalic;
    if (styleBits & PortFontUnderline) s |= fsUnderline;
    if (styleBits & PortFontStrikeOut) s |= fsStrikeOut;
    c_.Font.Style = s;
}

}  // namespace plat
