#pragma once
// Case of ASCII letters only: the program compares names and keys this way,
// leaving every other character (accents included) as it is.
#include <string>

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiUpperCase(std::string s) {
    for (char& c : s) c = AsciiUpper(c);
    return s;
}
inline std::string AsciiLowerCase(std::string s) {
    for (char& c : s) c = AsciiLower(c);
    return s;
}

// Equal texts with the case of ASCII letters ignored.
inline bool SameTextNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}
