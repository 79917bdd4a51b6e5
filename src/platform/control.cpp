/*
 * Runs the alignment layout from a dynamic property on each widget and from one event filter. The
 * filter watches containers and aligned children, so a resize, show, hide or reparent re-runs
 * Realign on the affected container. Realign places the aligned children top, bottom, left, right,
 * then client, shrinking a remaining rectangle as it goes, and then recurses into children whose
 * size it changed. Drag and drop uses a singleton manager that installs an application-wide filter
 * only while a drag is pending. On release, the manager asks the registered drop handlers under
 * the cursor whether to accept the drop.
 */
#include "platform/control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QStyleHints>
#include <algorithm>
#include <map>
#include <vector>

namespace plat {

namespace {

// The alignment is stored as an int dynamic property, so any QWidget can carry it without
// subclassing.
const char* const kAlignProperty = "platAlign";
// Set while a container is being laid out, so the resize events that the layout itself causes do
// not start a nested layout of the same container.
const char* const kAligningProperty = "platAligning";

// Watches containers and aligned children: a resize of a container, or a
// child shown, hidden or resized, lays the container out again.
class AlignWatcher : public QObject {
public:
    // Always returns false, so the watched widget still handles every event itself.
    bool eventFilter(QObject* obj, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) return false;
        switch (e->type()) {
        case QEvent::Resize:
        case QEvent::Show:
            // Lays out the widget's own aligned children, then its parent if the widget is itself
            // aligned and takes up space there.
            Realign(w);
            if (AlignOf(w) != Align::None) Realign(w->parentWidget());
            break;
        case QEvent::Hide:
            if (AlignOf(w) != Align::None) Realign(w->parentWidget());
            break;
        case QEvent::ParentChange:
            // A reparented aligned child makes its new parent a container, and that parent has to
            // be watched for its own resizes.
            if (AlignOf(w) != Align::None && w->parentWidget()) {
                w->parentWidget()->installEventFilter(this);
                Realign(w->parentWidget());
            }
            break;
        default: break;
        }
        return false;
    }
};

AlignWatcher& Watcher() {
    static AlignWatcher* watcher = new AlignWatcher;  // lives for the run
    return *watcher;
}

}  // namespace

bool WantedVisible(const QWidget* w) {
    if (!w) return false;
    if (w->isWindow()) return w->isVisible();
    // Both attributes are set only by an explicit hide, so a child never hidden counts as visible
    // even while its window is not shown yet; top-level windows report real visibility.
    return !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden));
}

bool OwnsKeyEvent(const QWidget* w) {
    // The window's focus widget, whether or not the window is the active one.
    const QWidget* fw = w->window()->focusWidget();
    // With no focus widget, with the focus on w itself, or with the focus outside w, the key is
    // w's.
    if (!fw || fw == w || !w->isAncestorOf(fw)) return true;
    // An inner part of a composite widget (a combo box's edit) has no name of its own.
    for (const QWidget* p = fw; p && p != w; p = p->parentWidget()) {
        const QString n = p->objectName();
        // A named ancestor without the qt_ prefix between the focus widget and w is a child
        // control, so the key was passed up to w.
        if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_"))) return false;
    }
    return true;
}

void SetAlign(QWidget* w, Align a) {
    if (!w) return;
    w->setProperty(kAlignProperty, static_cast<int>(a));
    // The child is watched for show, hide, resize and reparent, and its parent for resizes.
    w->installEventFilter(&Watcher());
    if (QWidget* p = w->parentWidget()) {
        p->installEventFilter(&Watcher());
        Realign(p);
    }
}

Align AlignOf(const QWidget* w) {
    if (!w) return Align::None;
    const QVariant v = w->property(kAlignProperty);
    return v.isValid() ? static_cast<Align>(v.toInt()) : Align::None;
}

void Realign(QWidget* c) {
    // Stops re-entry when setGeometry below sends resize events that come back here through the
    // watcher.
    if (!c || c->property(kAligningProperty).toBool()) return;
    const QList<QWidget*> children = c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // One bucket per Align value, indexed by the enum; the None bucket stays empty.
    std::vector<QWidget*> byKind[6];
    bool any = false;
    for (QWidget* w : children) {
        // Windows and explicitly hidden children take up no space.
        if (w->isWindow() || !WantedVisible(w)) continue;
        const Align a = AlignOf(w);
        if (a == Align::None) continue;
        byKind[static_cast<int>(a)].push_back(w);
        any = true;
    }
    // With nothing aligned, the container is left untouched and the flag is never set.
    if (!any) return;
    c->setProperty(kAligningProperty, true);

    // These four edges shrink as each side's children use up space.
    const QRect r = c->contentsRect();
    int left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    auto sortBy = [](std::vector<QWidget*>& v, auto key) {
        std::stable_sort(v.begin(), v.end(), [&](QWidget* a, QWidget* b) { return key(a) < key(b); });
    };
    // A stable sort keeps the on-screen order, so top bars at y 30 and y 0 end up stacked as 0
    // then 30, and ties keep child order.
    sortBy(byKind[int(Align::Top)], [](QWidget* w) { return w->y(); });
    // The key is the negated bottom edge, so the lowest widget goes nearest the edge: bottoms at
    // 200 and 180 give keys -200 and -180, so the one at 200 is placed first.
    sortBy(byKind[int(Align::Bottom)], [](QWidget* w) { return -(w->y() + w->height()); });
    sortBy(byKind[int(Align::Left)], [](QWidget* w) { return w->x(); });
    sortBy(byKind[int(Align::Right)], [](QWidget* w) { return -(w->x() + w->width()); });

    std::vector<QWidget*> resized;
    auto place = [&](QWidget* w, int x, int y, int width, int height) {
        // The size is clamped at zero when the space runs out, for example when right minus left
        // is -10.
        const QRect g(x, y, std::max(width, 0), std::max(height, 0));
        // Unchanged geometry is skipped so that no needless resize event is sent.
        if (w->geometry() == g) return;
        const bool sizeChanged = w->size() != g.size();
        w->setGeometry(g);
        if (sizeChanged) resized.push_back(w);
    };
    // Top children keep their height and take the full width: with a content top of 0 and bars 20
    // and 30 high, they go at y 0 and y 20, and top becomes 50.
    for (QWidget* w : byKind[int(Align::Top)]) {
        const int h = w->height();
        place(w, left, top, right - left, h);
        top += h;
    }
    for (QWidget* w : byKind[int(Align::Bottom)]) {
        const int h = w->height();
        place(w, left, bottom - h, right - left, h);
        bottom -= h;
    }
    // Left and right children fill only the height left between the top and bottom bands.
    for (QWidget* w : byKind[int(Align::Left)]) {
        const int wd = w->width();
        place(w, left, top, wd, bottom - top);
        left += wd;
    }
    for (QWidget* w : byKind[int(Align::Right)]) {
        const int wd = w->width();
        place(w, right - wd, top, wd, bottom - top);
        right -= wd;
    }
    // Every client child gets the same remaining rectangle, so several client children overlap.
    for (QWidget* w : byKind[int(Align::Client)]) place(w, left, top, right - left, bottom - top);

    c->setProperty(kAligningProperty, false);
    // A hidden widget gets no resize event until shown: lay out the inner
    // containers whose size changed here and now.
    for (QWidget* w : resized) Realign(w);
}

QWidget* ClientParent(QWidget* parent) {
    // The cast is dynamic because ClientHost is a separate interface, not a QObject.
    if (auto* host = dynamic_cast<ClientHost*>(parent)) return host->ClientArea();
    return parent;
}

// ---- Drag and drop -------------------------------------------------------

namespace {

class DragManager : public QObject {
public:
    std::map<QWidget*, DropHandlers> targets;
    // The pointer turns null if the source is destroyed mid-drag, and eventFilter then ends the
    // drag.
    QPointer<QWidget> source;
    QPoint start;
    int threshold = 0;
    bool active = false;

    void Begin(QWidget* s, bool immediate, int th) {
        source = s;
        start = QCursor::pos();
        threshold = th < 0 ? QApplication::startDragDistance() : th;
        active = immediate;
        // The application-wide filter sees every mouse event while the drag is pending, whichever
        // widget gets it.
        qApp->installEventFilter(this);
    }
    void End() {
        qApp->removeEventFilter(this);
        source = nullptr;
        active = false;
    }
    // The nearest widget under the point that is a drop target accepting the source.
    bool FindTarget(const QPoint& global, QWidget*& target, QPoint& local) {
        // Walks up from the widget under the point; the first registered target decides, and a
        // refusal ends the search instead of asking outer targets.
        for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
            auto it = targets.find(w);
            if (it == targets.end()) continue;
            local = w->mapFromGlobal(global);
            bool accept = false;
            if (it->second.OnDragOver)
                Guard([&] { it->second.OnDragOver(source, local.x(), local.y(), accept); });
            if (accept) {
                target = w;
                return true;
            }
            return false;
        }
        return false;
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (!source) {
            End();
            return false;
        }
        if (e->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            // The distance is the Manhattan distance: with threshold 10, a move of (6, 5) gives 11
            // and starts the drag.
            if (!active && (me->globalPosition().toPoint() - start).manhattanLength() > threshold) active = true;
            return false;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (!active) {  // never left the threshold: an ordinary click
                End();
                return false;
            }
            // The source is copied into a raw pointer before the handlers run, because End clears
            // the guarded pointer.
            QWidget* src = source;
            QWidget* target = nullptr;
            QPoint local;
            if (FindTarget(me->globalPosition().toPoint(), target, local)) {
                // The handler runs on a copy, so it stays callable even if the map entry changes
                // during the call.
                auto handler = targets[target].OnDragDrop;
                if (handler) Guard([&] { handler(src, local.x(), local.y()); });
            }
            // The swallowed release would leave a button drawn pressed, so it is released by hand.
            if (auto* b = qobject_cast<QAbstractButton*>(src)) b->setDown(false);
            End();
            return true;  // the source sees no release of a drag
        }
        return false;
    }
};

DragManager& Drags() {
    static DragManager* m = new DragManager;
    return *m;
}

}  // namespace

DropHandlers& DropTarget(QWidget* target) {
    auto& m = Drags();
    auto it = m.targets.find(target);
    if (it == m.targets.end()) {
        it = m.targets.emplace(target, DropHandlers{}).first;
        // The connection's context is the manager; the lambda removes the target's entry when the
        // target is destroyed.
        QObject::connect(target, &QObject::destroyed, &m, [target] { Drags().targets.erase(target); });
    }
    return it->second;
}

void BeginDrag(QWidget* source, bool immediate, int threshold) {
    // A null source is ignored; a new Begin while a drag is pending overwrites its source and
    // start point.
    if (source) Drags().Begin(source, immediate, threshold);
}

bool Dragging() { return Drags().active; }

}  // namespace plat
