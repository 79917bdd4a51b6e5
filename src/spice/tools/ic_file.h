#pragma once
// Initial-condition files and their reference in the schematic. A valid file
// has, as its first line beginning with '#', the header "#num_nodes " N with an
// integer N of at least 1, followed by exactly N lines up to its end (their
// content is not examined). Lines before the header that do not begin with '#'
// (empty ones included) are skipped.
#include <string>

// Checks the file. True when valid; otherwise field receives what the window's
// edit field shows: "No .ic file found" for a missing file, "No valid .ic file
// found" for one that is not valid (an empty file included). A header number that
// is not an integer throws ConversionError.
bool ValidateICFile(const std::string& fileName, std::string& field);

// Adds the text item ".ic " + fileName at the world point (50, 75) and brings the
// editor back to select mode with the view fitted.
void InsertICReference(const std::string& fileName);
