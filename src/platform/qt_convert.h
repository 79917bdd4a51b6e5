#pragma once
// Conversions between the layer's plain types (UTF-8 strings, TColor, key codes,
// shift states) and Qt's. Used by the layer's own files and by window files
// that reach a Qt widget directly.
#include "util/types.h"

#include <QColor>
#include <QString>
#include <Qt>
#include <string>

class QKeyEvent;

namespace plat {

inline QString ToQ(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

inline QColor ToQColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }
inline TColor FromQColor(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

ShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
MouseButton ButtonFromQt(Qt::MouseButton button);

// The virtual key code of a Qt key (0 when the key has none).
int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key of a virtual key code (for tests and synthetic key presses).
int QtKeyFromVirtualKey(int vk);
// The character a key press hands to OnKeyPress: Enter gives '\r', Backspace
// '\b', Escape 27, printable ASCII as typed. False when the press gives none
// (function keys, arrows, Tab, non-ASCII characters).
bool KeyPressChar(const QKeyEvent& e, char& ch);

}  // namespace plat
