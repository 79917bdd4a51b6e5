#include "platform/dialogs.h"
#include "platform/timer.h"
#include "util/errors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Dispatches events for the given time.
void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(Timer, StartsEnabledAtOneSecond) {
    Timer timer(nullptr, "TimerAbout");
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_EQ(timer.objectName().toStdString(), "TimerAbout");
}

TEST(Timer, FiresOnlyWhileEnabledWithAnInterval) {
    Timer timer;
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetInterval(20);
    Pump(300);
    EXPECT_GE(ticks, 3);

    timer.SetEnabled(false);
    ticks = 0;
    Pump(150);
    EXPECT_EQ(ticks, 0);

    timer.SetInterval(0);
    timer.SetEnabled(true);
    Pump(150);
    EXPECT_EQ(ticks, 0);

    timer.SetInterval(20);
    Pump(300);
    EXPECT_GE(ticks, 3);
}

TEST(Timer, AFailingHandlerShowsTheErrorBoxAndTheTimerGoesOn) {
    ScriptedDialogHost host;
    DialogHost* previous = SetDialogHost(&host);
    Timer timer;
    int ticks = 0;
    timer.OnTimer = [&] {
        if (++ticks == 1) throw RangeError();
    };
    timer.SetInterval(20);
    Pump(300);
    timer.SetEnabled(false);
    SetDialogHost(previous);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{RangeError().what()});
}

}  // namespace
