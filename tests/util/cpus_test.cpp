#include "util/cpus.h"

#include <gtest/gtest.h>

#include <thread>

#include <sched.h>

namespace {

// A thread pinned to one processor counts one, whatever the machine has; the
// count is taken on a thread of its own so the test's own mask stays as it was.
TEST(Cpus, CountsTheAffinityMaskNotTheMachine) {
    EXPECT_GE(UsableCpus(), 1);
    int pinned = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) pinned = UsableCpus();
    }).join();
    EXPECT_EQ(pinned, 1);
}

}  // namespace
