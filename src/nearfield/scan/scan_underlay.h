#pragma once
// The picture underlay of the scan map: the pixels kept from a BMP photograph
// of the board (at most 1024 x 1024), its size and position on the board, and
// its drawing into the map image, dimmed by the transparency setting.
#include "nearfield/scan/scan_display.h"

#include <cstdint>
#include <vector>

constexpr int UnderlayMaxSide = 1024;

struct ScanUnderlay {
    int ImageWidth = 0, ImageHeight = 0;  // pixels kept
    std::vector<std::uint32_t> ImagePixels;  // row by row, 0x00RRGGBB
    double ImageXSize = 0, ImageYSize = 0;  // m
    double ImageXOffset = 0, ImageYOffset = 0;  // m, position of the first pixel
    double ImagePixelSize = 1.0;  // m per pixel
};
// The underlay lives for the run: closing and reopening the window keep it.
ScanUnderlay& ScanPicture();

// Metres per pixel: the picture's width on the board over its pixels, 1.0
// when either is unknown or the grid has no step.
void UpdateImagePixelSize(ScanUnderlay& u, double scanStep);

// A pixel dimmed by the transparency t (1..10): each channel times 5 / (t + 5).
std::uint32_t UnderlayShade(std::uint32_t rgb, int t);

// Draws the kept pixels into the map image: with autoScale at the board
// position of each pixel (following the map's zoom and offsets), otherwise one
// image pixel per picture pixel from the top left corner.
void DrawUnderlay(const ScanUnderlay& u, int transparency, bool autoScale, ScanImage& image);
