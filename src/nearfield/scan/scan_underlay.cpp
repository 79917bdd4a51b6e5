/*
 * Keeps the picture underlay for the whole run, works out its metres per pixel, and paints it,
 * dimmed, into the map image.
 */
#include "nearfield/scan/scan_underlay.h"

#include "util/global_state.h"

#include <algorithm>

namespace {
ScanUnderlay picture;
const GlobalStateReset resetPicture([] { picture = ScanUnderlay{}; });
}  // namespace

ScanUnderlay& ScanPicture() { return picture; }

void UpdateImagePixelSize(ScanUnderlay& u, double scanStep) {
    // A picture 0.05 m wide across 500 pixels gives 0.0001 m per pixel.
    u.ImagePixelSize = u.ImageWidth > 0 && u.ImageXSize > 0 && scanStep > 0 ? u.ImageXSize / u.ImageWidth : 1.0;
}

std::uint32_t UnderlayShade(std::uint32_t rgb, int t) {
    t = std::max(t, 1);
    // Each channel is scaled within its own byte, so no carry crosses into the next channel. With
    // t = 5, 0xFF halves to 127; with t = 1 it becomes 212; any t below 1 counts as 1.
    const std::uint32_t r = ((rgb >> 16) & 0xFF) * 5 / (t + 5), g = ((rgb >> 8) & 0xFF) * 5 / (t + 5),
                        b = (rgb & 0xFF) * 5 / (t + 5);
    return (r << 16) | (g << 8) | b;
}

void DrawUnderlay(const ScanUnderlay& u, int transparency, bool autoScale, ScanImage& image) {
    if (image.Width <= 0 || image.Height <= 0) return;
    auto set = [&image](int x, int y, std::uint32_t rgb) {
        if (x < 0 || x >= image.Width || y < 0 || y >= image.Height) return;
        // Every written pixel gets full alpha in its top byte.
        image.Pixels[static_cast<std::size_t>(y) * image.Width + x] = 0xFF000000u | rgb;
    };
    for (int r = 1; r <= u.ImageHeight; ++r)
        for (int c = 1; c <= u.ImageWidth; ++c) {
            // ImagePixels must hold ImageWidth x ImageHeight entries, and r and c count from 1.
            const std::uint32_t p =
                UnderlayShade(u.ImagePixels[static_cast<std::size_t>(r - 1) * u.ImageWidth + (c - 1)], transparency);
            if (!autoScale) {
                set(std::min(c, image.Width), std::min(r, image.Height), p);
                continue;
            }
            // A picture pixel covers the screen pixels up to where the next one
            // begins, so a zoomed map shows the picture without gaps.
            const int x0 = MetresToPixelX(c * u.ImagePixelSize + u.ImageXOffset);
            const int y0 = MetresToPixelY(r * u.ImagePixelSize + u.ImageYOffset);
            const int x1 = std::max(x0 + 1, MetresToPixelX((c + 1) * u.ImagePixelSize + u.ImageXOffset));
            const int y1 = std::max(y0 + 1, MetresToPixelY((r + 1) * u.ImagePixelSize + u.ImageYOffset));
            // Pixels wholly outside the image are skipped, and the rest are cut to its edges.
            if (x0 >= image.Width || y0 >= image.Height || x1 <= 0 || y1 <= 0) continue;
            for (int y = std::max(y0, 0); y < std::min(y1, image.Height); ++y)
                for (int x = std::max(x0, 0); x < std::min(x1, image.Width); ++x) set(x, y, p);
        }
}
