#pragma once
// The windows of the schematic subsystem, registered with their places in the
// start-up order.
void RegisterSchematicWindows();
