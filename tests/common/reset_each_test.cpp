// Linked into every test program: each test starts from the program's state
// objects as they are at start-up, whatever ran before it.
#include "util/global_state.h"

#include <gtest/gtest.h>

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetAllGlobalState(); }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return true;
}();

}  // namespace
