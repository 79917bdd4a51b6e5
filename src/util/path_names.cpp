/*
 * Works on file paths as texts, with '/' and '\\' both separating folders. Utf8Characters splits a
 * text into whole characters so that AbbreviatePath counts and cuts by characters rather than
 * bytes. ExtensionDot finds the extension mark while ignoring dots in folder names, and
 * ReplaceExtension builds on it. PathBaseName also treats ':' as a separator.
 */
#include "util/path_names.h"

#include <algorithm>

namespace {
bool IsSeparator(const std::string& ch) { return ch == "\\" || ch == "/"; }
}  // namespace

std::vector<std::string> Utf8Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // The length comes from the lead byte alone: 0xF0 and above gives 4 bytes, 0xE0 gives 3,
        // 0xC0 gives 2, and anything else, stray continuation bytes included, gives 1.
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        // A sequence cut short at the end of the text is clipped to the bytes that remain.
        n = std::min(n, text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

size_t ExtensionDot(const std::string& name) {
    const size_t sep = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    // A dot before the last separator belongs to a folder name, so "a.b/c" gives npos.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string::npos;
    return dot;
}

std::string ReplaceExtension(const std::string& name, const std::string& ext) {
    const size_t dot = ExtensionDot(name);
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

void AbbreviatePath(std::string& path) {
    const std::vector<std::string> ch = Utf8Characters(path);
    const int length = static_cast<int>(ch.size());
    if (length <= 40) return;
    // Positions below are 1-based as in the description of the display form.
    std::string head;
    std::string sep = "/";
    // head collects the characters before the first separator among the first 39; sep keeps that
    // separator, or stays "/" when none is found.
    for (int i = 1; i <= length && i <= 39; ++i) {
        if (IsSeparator(ch[static_cast<size_t>(i - 1)])) {
            sep = ch[static_cast<size_t>(i - 1)];
            break;
        }
        head += ch[static_cast<size_t>(i - 1)];
    }
    const int headLength = static_cast<int>(Utf8Characters(head).size());
    int p = length;
    int seen = 0;
    // Scans back from the end and stops at the second separator from the end, or at position 40 at
    // the latest.
    while (p > 40) {
        if (IsSeparator(ch[static_cast<size_t>(p - 1)]) && ++seen == 2) break;
        --p;
    }
    std::string result;
    // A head shorter than the tail's start gives head, sep, "..." and the tail from p onwards,
    // where p is the separator when one was found. Otherwise the result is the last 41 characters.
    if (headLength < p) {
        result = head + sep + "...";
        for (int i = p; i <= length; ++i) result += ch[static_cast<size_t>(i - 1)];
    } else {
        for (int i = length - 40; i <= length; ++i) result += ch[static_cast<size_t>(i - 1)];
    }
    path = result;
}

std::string PathBaseName(const std::string& path) {
    const size_t sep = path.find_last_of(":\\/");
    const size_t dot = path.find_last_of('.');
    const size_t start = sep == std::string::npos ? 0 : sep + 1;
    if (dot == std::string::npos) return path.substr(start);
    // "C:\a.b\c" has its last dot before the last separator, so it gives an empty name.
    if (sep != std::string::npos && dot < sep) return {};
    return path.substr(start, dot - start);
}
