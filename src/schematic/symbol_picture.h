#pragma once
// Small pictures of library symbols (the palette's buttons): each symbol file is
// read by the schematic reader into a scratch schematic and drawn by the
// schematic drawing, fitted into the picture. The schematic in force (tables,
// counts, view, file name, every setting) is exactly as it was afterwards.
#include "util/canvas_port.h"

#include <string>
#include <vector>

struct SymbolPictureRequest {
    std::string SymbolFile;
    CanvasPort* Port = nullptr;  // a width x height surface, already cleared by the caller
};

// Draws every request's symbol in print colours (black figure, grey pins, no
// texts) fitted with a margin of one pixel. Returns how many were drawn: a file
// that is missing or does not read leaves its picture untouched.
int DrawSymbolPictures(const std::vector<SymbolPictureRequest>& requests, int width, int height);
