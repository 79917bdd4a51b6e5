#include "platform/canvas_port_adapter.h"

namespace plat {

void CanvasPortAdapter::SetPenStyle(PortPenStyle s) { c_.Pen.Style = s == PortPenStyle::Dot ? psDot : psSolid; }

void CanvasPortAdapter::SetPenMode(PortPenMode m) {
    switch (m) {
    case PortPenMode::Copy: c_.Pen.Mode = pmCopy; break;
    case PortPenMode::Xor: c_.Pen.Mode = pmXor; break;
    case PortPenMode::NotXor: c_.Pen.Mode = pmNotXor; break;
    case PortPenMode::MaskNotPen: c_.Pen.Mode = pmMaskNotPen; break;
    }
}

PortPenMode CanvasPortAdapter::PenMode() const {
    switch (c_.Pen.Mode) {
    case pmXor: return PortPenMode::Xor;
    case pmNotXor: return PortPenMode::NotXor;
    case pmMaskNotPen: return PortPenMode::MaskNotPen;
    default: return PortPenMode::Copy;
    }
}

void CanvasPortAdapter::SetBrushColor(TColor c) {
    c_.Brush.Color = c;
    c_.Brush.Style = bsSolid;
}

void CanvasPortAdapter::SetFontStyle(unsigned styleBits) {
    TFontStyles s = 0;
    if (styleBits & PortFontBold) s |= fsBold;
    if (styleBits & PortFontItalic) s |= fsItalic;
    c_.Font.Style = s;
}

}  // namespace plat
