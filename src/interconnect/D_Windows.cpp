#include "interconnect/D_Windows.h"

#include "platform/command_table.h"
#include "platform/window_registry.h"

void RegisterInterconnectWindows() {
}
