/*
 * Both globals are function-local statics, built on first call. The registered global reset
 * restores SpiceGlobals and clears every hook.
 */
#include "spice/run/spice_globals.h"

#include "util/global_state.h"

SpiceGlobals& Spice() {
    static SpiceGlobals g;
    return g;
}

void ResetSpiceGlobals() { Spice() = SpiceGlobals{}; }

SpiceToolHooks& SpiceHooks() {
    static SpiceToolHooks h;
    return h;
}

namespace {
const GlobalStateReset spiceReset([] {
    ResetSpiceGlobals();
    SpiceHooks() = SpiceToolHooks{};
});
}  // namespace

void CallResetToSelectMode() {
    if (SpiceHooks().ResetToSelectMode) SpiceHooks().ResetToSelectMode();
}
