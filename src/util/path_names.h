#pragma once
// Helpers on file paths as texts: both '/' and '\\' separate folders, so that
// names written on either system read alike.
#include <string>
#include <vector>

// The characters of a UTF-8 text, one entry each.
std::vector<std::string> Utf8Characters(const std::string& text);

// The position of the extension's '.', npos when the file-name part has none.
size_t ExtensionDot(const std::string& name);

// The name with its extension (after the last '.' of the file-name part) replaced
// by ext, which carries its leading '.'; a name without extension gets ext appended.
std::string ReplaceExtension(const std::string& name, const std::string& ext);

// Shortens a path longer than 40 characters for display: head, "\..." (with the
// path's own separator) and the tail; shorter paths are unchanged.
void AbbreviatePath(std::string& path);

// The characters after the last ':', '\' or '/' and before the last '.' (to the
// end when there is no '.'); empty when that '.' comes before the separator.
std::string PathBaseName(const std::string& path);
