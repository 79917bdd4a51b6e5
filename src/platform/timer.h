#pragma once
// A timer component: while Enabled and with an Interval above 0, OnTimer runs
// every Interval milliseconds on the event loop (through plat::Guard). Like
// the classic component it is enabled with an interval of 1000 ms when
// created, and setting Enabled or Interval starts the count again.
#include "util/types.h"

#include <QObject>
#include <string>

class QTimer;

namespace plat {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr, const std::string& name = {});

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    NotifyEvent OnTimer;

private:
    void Update();

    QTimer* timer_;
    int interval_ = 1000;
    bool enabled_ = true;
};

}  // namespace plat
