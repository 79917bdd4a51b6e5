/*
 * Collects resets from static initializers and runs them in registration order.
 */
#include "util/global_state.h"

#include <vector>

namespace {
// A function-local static, so a registration made during another file's static start-up never
// finds the list unbuilt.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

GlobalStateReset::GlobalStateReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetAllGlobalState() {
    for (const auto& reset : Resets()) reset();
}
