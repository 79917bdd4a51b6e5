// The seventeen plots of the program live for the whole run: creating them all
// must not make the process's resident memory grow by 20 MB or more.
#include "plot/Graph2D.h"
#include "plot_test_box.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace {

// Resident bytes of this process, from /proc/self/statm.
long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4096;
}

TEST(PlotMemory, SeventeenPlotsAtStartUp) {
    TestPlotBox box;
    const long long before = ResidentBytes();
    std::vector<std::unique_ptr<Graph2D>> plots;
    plots.push_back(std::make_unique<Graph2D>(&box, 0));
    for (int i = 0; i < 10; ++i) plots.push_back(std::make_unique<Graph2D>(&box, 1));
    for (int i = 0; i < 6; ++i) plots.push_back(std::make_unique<Graph2D>(&box, 2));
    const long long after = ResidentBytes();
    RecordProperty("rss_before_kb", std::to_string(before / 1024));
    RecordProperty("rss_after_kb", std::to_string(after / 1024));
    std::printf("resident memory: %lld KB before, %lld KB after the 17 plots (+%lld KB)\n", before / 1024,
                after / 1024, (after - before) / 1024);
    EXPECT_LT(after - before, 20LL * 1024 * 1024);
    // Writing points takes memory for what is written only.
    plots[0]->CreateCourbe("Simu");
    for (int p = 1; p <= 1000; ++p) plots[0]->AddPointSource({double(p), 0}, "Simu", 1);
    EXPECT_LT(ResidentBytes() - after, 2LL * 1024 * 1024);
}

}  // namespace
