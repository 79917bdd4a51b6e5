#include "util/globals.h"

UtilGlobals& Util() {
    static UtilGlobals g;
    return g;
}

void ResetUtilGlobals() { Util() = UtilGlobals{}; }
