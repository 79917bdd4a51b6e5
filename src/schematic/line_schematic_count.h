#pragma once
// The number of line test benches placed since the schematic was last cleared
// (ClearSchematic and the unit start set it to 0); each placing raises it and
// names its symbols after it, so that they differ from earlier placings'.
#include <cstdint>

std::int32_t& LineSchematicCount();
