/*
 * Rounds coordinates to whole pixels after holding them within ±kFarPixel; non-finite values
 * become 0.
 */
#include "plot/pixel.h"

#include "util/rounding.h"

#include <algorithm>

namespace {

double Held(double v) { return std::isfinite(v) ? std::clamp(v, -kFarPixel, kFarPixel) : 0.0; }

}  // namespace

int Pixel(double v) { return RoundToInt(Held(v)); }

int PixelTrunc(double v) { return TruncToInt(Held(v)); }
