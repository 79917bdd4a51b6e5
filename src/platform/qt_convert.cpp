/*
 * Translates Qt's input into the layer's classic codes: modifier and button flags into a
 * ShiftState, a Qt mouse button into a MouseButton, Qt key codes to virtual key codes and back,
 * and a key event into the one character OnKeyPress receives. Letters, digits and function keys
 * map by arithmetic on contiguous ranges. Other keys go through one shared pair table searched in
 * order, so the reverse lookup returns the first Qt key listed for a code.
 */
#include "platform/qt_convert.h"

#include <QKeyEvent>

namespace plat {

ShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    ShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// Any button other than right or middle, including extra buttons, is reported as Left.
MouseButton ButtonFromQt(Qt::MouseButton button) {
    switch (button) {
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

namespace {
struct KeyPair {
    int qt;
    int vk;
};
// Several Qt keys share one code (Tab and Backtab, Return and Enter, Plus and Equal), so
// QtKeyFromVirtualKey, which takes the first match, maps VK_TAB back to Key_Tab and 187 to
// Key_Plus.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Plus, 187},
    {Qt::Key_Equal, 187},         {Qt::Key_Comma, 188},         {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},        {Qt::Key_Slash, 191},         {Qt::Key_Semicolon, 186},
};
}  // namespace

int VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Checked before the general ranges, so a keypad plus gives VK_ADD rather than the table's
    // 187, and keypad digits take the run that starts at 96: keypad 3 gives 99.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey == Qt::Key_Plus) return VK_ADD;
        if (qtKey == Qt::Key_Minus) return VK_SUBTRACT;
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;  // Qt's codes for letters and digits are their upper-case ASCII codes
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + (qtKey - Qt::Key_F1);
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    return 0;
}

int QtKeyFromVirtualKey(int vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
    if (vk >= VK_F1 && vk < VK_F1 + 12) return Qt::Key_F1 + (vk - VK_F1);
    if (vk == VK_ADD) return Qt::Key_Plus;
    if (vk == VK_SUBTRACT) return Qt::Key_Minus;
    for (const KeyPair& k : kKeys)
        if (k.vk == vk) return k.qt;
    return 0;
}

bool KeyPressChar(const QKeyEvent& e, char& ch) {
    // Enter, Backspace and Escape are decided by the key code alone, whatever text the event
    // carries; everything else needs exactly one UTF-16 unit of text.
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ch = '\r'; return true;
    case Qt::Key_Backspace: ch = '\b'; return true;
    case Qt::Key_Escape: ch = 27; return true;
    default: break;
    }
    const QString t = e.text();
    if (t.size() != 1) return false;
    const char16_t c = t.at(0).unicode();
    // Tab, 0x7F and anything beyond ASCII give no character; Ctrl+A arrives as text 0x01 and is
    // passed on as 1.
    if (c < 0x20 || c >= 0x7F) {
        // Ctrl+letter gives the control character, as in the classic key press.
        if (c >= 1 && c < 0x20 && c != '\t') {
            ch = static_cast<char>(c);
            return true;
        }
        return false;
    }
    ch = static_cast<char>(c);
    return true;
}

}  // namespace plat
