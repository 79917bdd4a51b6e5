/*
 * Holds the one UtilGlobals; its registered reset assigns a default-built value.
 */
#include "util/globals.h"

#include "util/global_state.h"
UtilGlobals& Util() {
    static UtilGlobals g;
    return g;
}

void ResetUtilGlobals() { Util() = UtilGlobals{}; }

namespace {
const GlobalStateReset utilReset([] { ResetUtilGlobals(); });
}  // namespace
