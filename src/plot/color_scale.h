#pragma once
// The colour scale shared by the near-field scan map and the spectrogram: a
// level 0..100 turned into a colour of the palette chosen by the scan window's
// palette buttons (colour, temperature or grey). The buttons write the choice
// here; every colour is computed from the choice in force at that moment.
#include "util/types.h"

// The down states of the scan window's grey and temperature buttons (the
// temperature palette is down at start). Grey wins when both are down.
struct ScalePaletteState {
    bool GrayDown = false;
    bool TemperatureDown = true;
};
ScalePaletteState& ScalePalette();

// The level rounded (halves to even) and held within 0..100; NaN counts as 0.
int ScaleIndex(double x);

// The colour of level x on the current palette.
plat::TColor ValueToScaleColor(double x);
