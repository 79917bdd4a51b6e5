#pragma once
// The Qt alignment of a control's text alignment, shared by the control
// families that place a caption or a text (labels, panels, edits).
#include "platform/controls.h"

#include <Qt>

namespace plat {

inline Qt::Alignment QtAlign(TextAlign a) {
    switch (a) {
    case TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace plat
