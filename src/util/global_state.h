#pragma once
// One registry of the resets of the program's process-wide state objects.
//
// The file that defines a state object's accessor also defines one static
// GlobalStateReset saying how to put that object back to its start. Because the
// registration sits in the accessor's own file, it is linked whenever the state
// is: ResetAllGlobalState() then reaches every state object the program holds.
// Tests call it before each test, so that no test depends on those before it.
#include <functional>

class GlobalStateReset {
public:
    explicit GlobalStateReset(std::function<void()> reset);
};

// Runs every registered reset, in the order of registration. The resets are
// independent of each other.
void ResetAllGlobalState();
