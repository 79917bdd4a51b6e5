#pragma once
// The reference manual: one HTML document that run.sh lays into the working
// folder beside the symbol library and the example schematics.
#include <string>

inline constexpr const char* ReferenceManualFile = "rudevi_manual.html";

// The manual in the folder the program was started from.
std::string ReferenceManualPath();

// What the user is told when no viewer opened the manual: where it is, or that
// it is missing from the working folder.
std::string ManualNotOpenedText(const std::string& path, bool exists);
