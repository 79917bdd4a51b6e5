/*
 * Wraps a QTimer owned by this object and runs OnTimer through Guard on each timeout; every setter
 * goes through Update, which restarts the count.
 */
#include "platform/timer.h"

#include "platform/guard.h"

#include <QTimer>

namespace plat {

Timer::Timer(QObject* parent, const std::string& name) : QObject(parent), timer_(new QTimer(this)) {
    if (!name.empty()) setObjectName(QString::fromStdString(name));
    connect(timer_, &QTimer::timeout, this, [this] {
        if (OnTimer) Guard(OnTimer);
    });
    Update();
}

void Timer::SetInterval(int ms) {
    interval_ = ms;
    Update();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

// An interval of 0 or less leaves the timer stopped even when enabled.
void Timer::Update() {
    timer_->stop();
    if (enabled_ && interval_ > 0) timer_->start(interval_);
}

}  // namespace plat
