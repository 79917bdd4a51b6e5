/*
 * Tests the Timer wrapper: its defaults, that OnTimer runs only while the timer is enabled with a
 * nonzero interval, and that an exception from OnTimer becomes one message box while ticks go on.
 * All waiting goes through the event loop, and PumpTicks gives a fixed stretch of event time so
 * that the absence of ticks can be checked.
 */
#include "platform/dialogs.h"
#include "platform/timer.h"
#include "testkit/testkit.h"
#include "util/errors.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// Dispatches events until a reference timer of the given interval has ticked n
// times: long enough for a timer of that interval to tick, however slow the
// machine runs.
void PumpTicks(int intervalMs, int n) {
    // A plain QTimer, separate from the one under test, whose ticks measure elapsed event time.
    QTimer reference;
    int ticks = 0;
    QObject::connect(&reference, &QTimer::timeout, [&] { ++ticks; });
    reference.start(intervalMs);
    EXPECT_TRUE(testkit::WaitFor([&] { return ticks >= n; }));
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
    EXPECT_TRUE(testkit::WaitFor([&] { return ticks >= 3; }));

    timer.SetEnabled(false);
    ticks = 0;
    // Five 20 ms reference ticks leave room for several ticks of the timer, so a count of zero
    // shows it is stopped.
    PumpTicks(20, 5);
    EXPECT_EQ(ticks, 0);

    // A zero interval keeps the timer silent even when it is enabled.
    timer.SetInterval(0);
    timer.SetEnabled(true);
    PumpTicks(20, 5);
    EXPECT_EQ(ticks, 0);

    // A nonzero interval alone brings the ticks back, since the timer is still enabled.
    timer.SetInterval(20);
    EXPECT_TRUE(testkit::WaitFor([&] { return ticks >= 3; }));
}

TEST(Timer, AFailingHandlerShowsTheErrorBoxAndTheTimerGoesOn) {
    ScriptedDialogHost host;
    DialogHost* previous = SetDialogHost(&host);
    Timer timer;
    int ticks = 0;
    timer.OnTimer = [&] {
        // Only the first tick throws; later ticks must still come, and the single box text must
        // equal the exception's what().
        if (++ticks == 1) throw RangeError();
    };
    timer.SetInterval(20);
    EXPECT_TRUE(testkit::WaitFor([&] { return ticks >= 3; }));
    timer.SetEnabled(false);
    SetDialogHost(previous);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{RangeError().what()});
}

}  // namespace
