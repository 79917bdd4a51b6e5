#pragma once
// Process-wide state of the utilities, in one place so that a test can reset it.
#include <array>
#include <string>

struct UtilGlobals {
    // The folder the program started in (its working directory at start-up),
    // without a trailing separator. File look-ups fall back on it.
    std::string StartDir;
    // The line tokenizer's word table: entries 1..LineWordCount hold the words of
    // the last line split; entry 0 is never filled.
    std::array<std::string, 129> LineWords{};
    int LineWordCount = 0;
};

UtilGlobals& Util();
void ResetUtilGlobals();
