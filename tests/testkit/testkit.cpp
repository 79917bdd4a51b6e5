/*
 * Implements the window-test kit on Qt's event loop and QTest. Input helpers first pump pending
 * events so layouts have placed the controls. They then send synthetic mouse or key events, either
 * straight to a widget or, in ClickThroughWindow, to its top-level window so that Qt's modal
 * blocking applies. RunModal schedules the scripted action and a watchdog before entering the
 * form's modal loop. ScriptedUi swaps the dialog host, user port and status writer for its
 * lifetime and restores them in reverse order.
 */
#include "testkit/testkit.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QGuiApplication>
#include <QScreen>

namespace testkit {

void Pump(int milliseconds) {
    QElapsedTimer t;
    t.start();
    // The do-while makes even Pump(0) run one pass. Each pass handles events for at most 10 ms, so
    // the call can overrun the requested time by about that much.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (t.elapsed() < milliseconds);
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        // After the timeout the condition is tested once more, so a state reached during the last
        // pass still counts.
        if (t.elapsed() > timeoutMs) return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

namespace {
Qt::KeyboardModifiers Modifiers(plat::ShiftState s) {
    Qt::KeyboardModifiers m;
    if (s & plat::ssShift) m |= Qt::ShiftModifier;
    if (s & plat::ssCtrl) m |= Qt::ControlModifier;
    if (s & plat::ssAlt) m |= Qt::AltModifier;
    return m;
}
// Mouse events go to the viewport of a scrolling view.
QWidget* MouseTarget(QWidget* w) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    return w;
}
}  // namespace

void Click(QWidget* control) {
    ASSERT_NE(control, nullptr);
    Pump();  // pending layouts place the control first
    QWidget* target = MouseTarget(control);
    QPoint at = target->rect().center();
    // Check boxes and radio buttons take clicks on their mark and text only.
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) at = QPoint(8, target->height() / 2);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

void ClickThroughWindow(QWidget* control) {
    ASSERT_NE(control, nullptr);
    Pump();
    QWidget* target = MouseTarget(control);
    ASSERT_TRUE(target->isVisible()) << "the control is not on the screen";
    QWindow* window = target->window()->windowHandle();
    ASSERT_NE(window, nullptr) << "the control's window was never shown";
    // The centre is mapped to global coordinates and back into the top-level QWindow's own,
    // because the event goes to the window rather than to the widget.
    const QPoint at = window->mapFromGlobal(target->mapToGlobal(target->rect().center()));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    Pump();
}

QImage GrabScreen() {
    QScreen* s = QGuiApplication::primaryScreen();
    // grabWindow(0) takes the whole screen; with no primary screen the result is a null image.
    return s ? s->grabWindow(0).toImage() : QImage();
}

std::pair<int, int> GrayRange(const QImage& image) {
    int darkest = 255, lightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
        }
    return {darkest, lightest};
}

double HiddenShare(const QImage& screen, QWidget* window) {
    // The part of the window that lies on the screen.
    const QRect placed = window->geometry().translated(-QGuiApplication::primaryScreen()->geometry().topLeft());
    const QRect at = placed.intersected(screen.rect());
    if (at.isEmpty()) return 1;
    const QImage shown = screen.copy(at).convertToFormat(QImage::Format_RGB32);
    const QImage own =
        window->grab(at.translated(-placed.topLeft())).toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != own.size()) return 1;
    int differ = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) differ += shown.pixel(x, y) != own.pixel(x, y);
    // The share counts only the visible part: 500 differing pixels in a visible 100 by 50 area
    // give 0.1. Off-screen windows and grabs of mismatched size return 1 above.
    return static_cast<double>(differ) / (static_cast<double>(at.width()) * at.height());
}

void TypeText(QWidget* control, const std::string& text) {
    ASSERT_NE(control, nullptr);
    control->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(control, plat::ToQ(text));
}

void ReplaceText(plat::Edit* edit, const std::string& text) {
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    // keyClicks with an empty text types nothing, so Delete is needed to clear the selection.
    if (text.empty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, plat::ToQ(text));
}

void PressKey(QWidget* control, int vk, plat::ShiftState shift) {
    ASSERT_NE(control, nullptr);
    const int key = plat::QtKeyFromVirtualKey(vk);
    ASSERT_NE(key, 0) << "no Qt key for virtual key " << vk;
    control->setFocus(Qt::OtherFocusReason);
    // The text a real keyboard gives with the key.
    QString text;
    // Letters give lower case unless Shift is held, so vk 'A' alone gives 'a'. Digits carry text
    // only without Shift, and keys not listed send empty text.
    if (vk >= 'A' && vk <= 'Z')
        text = QChar((shift & plat::ssShift) ? vk : vk - 'A' + 'a');
    else if (vk >= '0' && vk <= '9' && !(shift & plat::ssShift))
        text = QChar(vk);
    else if (vk == plat::VK_SPACE)
        text = QStringLiteral(" ");
    else if (vk == plat::VK_RETURN)
        text = QStringLiteral("\r");
    else if (vk == plat::VK_ESCAPE)
        text = QChar(27);
    else if (vk == plat::VK_BACK)
        text = QChar(8);
    // With Ctrl held no text is sent, so the widget gets only the key and its modifiers.
    if (shift & plat::ssCtrl) text.clear();
    QTest::sendKeyEvent(QTest::Press, control, static_cast<Qt::Key>(key), text, Modifiers(shift));
    QTest::sendKeyEvent(QTest::Release, control, static_cast<Qt::Key>(key), text, Modifiers(shift));
}

void SelectComboItem(plat::ComboBox* combo, int index) {
    ASSERT_NE(combo, nullptr);
    combo->UserSelect(index);
}

void SelectTab(plat::PageControl* pages, int index) {
    ASSERT_NE(pages, nullptr);
    Pump();
    QTabBar* bar = pages->tabBar();
    const QRect r = bar->tabRect(index);
    if (r.isEmpty()) {
        pages->UserSelect(index);  // the bar is not laid out (the form is hidden)
        return;
    }
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, r.center());
}

void ClickCell(plat::StringGrid* grid, int col, int row) {
    ASSERT_NE(grid, nullptr);
    Pump();
    // visualRect is in viewport coordinates and is empty for a cell that is not shown, so the
    // click goes to the viewport. Note that the index takes the row first.
    const QRect r = grid->visualRect(grid->model()->index(row, col));
    ASSERT_FALSE(r.isEmpty()) << "cell " << col << "," << row << " is not visible";
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

void ClickMenuItem(plat::MenuItem* item) {
    ASSERT_NE(item, nullptr);
    item->Click();
}

int RunModal(plat::Form& form, std::function<void(plat::Form&)> action, int timeoutMs) {
    QPointer<plat::Form> f(&form);
    // The zero-delay timer fires only once ShowModal's loop dispatches events, so the action runs
    // with the form open. The QPointer skips the action if the form was deleted meanwhile.
    QTimer::singleShot(0, &form, [f, action] {
        if (f && action) plat::Guard([&] { action(*f); });
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // With the form as context, the connection is dropped if the form is destroyed, and a form no
    // longer modal is left alone. The watchdog lives on the stack, so it stops when RunModal
    // returns.
    QObject::connect(&watchdog, &QTimer::timeout, &form, [f] {
        if (!f || !f->InModal()) return;
        ADD_FAILURE() << "modal form " << f->Name() << " still open after the timeout";
        f->SetModalResult(plat::mrAbort);
    });
    watchdog.start(timeoutMs);
    return form.ShowModal();
}

// Members are initialised in declaration order, so dialogs and status exist before the host points
// at dialogs and before a writer that appends to status is installed. Each replaced item is kept
// for the destructor.
ScriptedUi::ScriptedUi()
    : previousHost_(plat::SetDialogHost(&dialogs)),
      previousPort_(SetUi(&plat::PlatformPort())),
      previousWriter_(plat::SetStatusWriter([this](int panel, const std::string& text) {
          status.emplace_back(panel, text);
      })) {}

ScriptedUi::~ScriptedUi() {
    plat::SetStatusWriter(std::move(previousWriter_));
    SetUi(previousPort_);
    plat::SetDialogHost(previousHost_);
}

std::string GrabToPngIn(QWidget* widget, const std::string& folder, const std::string& name) {
    if (!widget) return {};
    // Pumps first so pending layouts and paints reach the grab. A null widget, a null pixmap or a
    // failed save yields an empty path.
    Pump();
    const std::string path = folder + "/" + name + ".png";
    const QPixmap pm = widget->grab();
    if (pm.isNull() || !pm.save(plat::ToQ(path), "PNG")) return {};
    return path;
}

}  // namespace testkit
