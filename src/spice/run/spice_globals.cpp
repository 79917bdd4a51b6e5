#include "spice/run/spice_globals.h"

SpiceGlobals& Spice() {
    static SpiceGlobals g;
    return g;
}

void ResetSpiceGlobals() { Spice() = SpiceGlobals{}; }

SpiceToolHooks& SpiceHooks() {
    static SpiceToolHooks h;
    return h;
}

void CallResetToSelectMode() {
    if (SpiceHooks().ResetToSelectMode) SpiceHooks().ResetToSelectMode();
}
