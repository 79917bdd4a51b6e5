#pragma once
// The package and die outline that the scan map draws, as the scan sees it: the
// names below read and write the IBIS subsystem's one outline record (the
// package, and die 1 as the IC), in metres. Nothing is copied.
#include "ibis/reader/ibis_tables.h"

inline double& PackageWidth() { return Ibis().PackageWidth; }
inline double& PackageHeight() { return Ibis().PackageHeight; }
inline double& PackageXStart() { return Ibis().PackageXStart; }
inline double& PackageYStart() { return Ibis().PackageYStart; }
// The die of the scanned IC; its start counts from the package start.
inline double& ICWidth() { return Ibis().DieWidth[1]; }
inline double& ICHeight() { return Ibis().DieHeight[1]; }
inline double& ICXStart() { return Ibis().DieXStart[1]; }
inline double& ICYStart() { return Ibis().DieYStart[1]; }
// Set when the die's geometry was given.
inline bool& ICDimensionsKnown() { return Ibis().DieDefined[1]; }
