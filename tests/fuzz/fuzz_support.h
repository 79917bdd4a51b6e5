#pragma once
// What the fuzz entries share: the input as a file of a given name in a folder
// of this process, and the call of a reader with the program's own refusals
// taken as answers.
#include "util/errors.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct FftData;

namespace fuzz {

// The input as text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the input into `name` in a folder of this process (made once, reused)
// and returns the file's path.
std::string InputFile(const std::uint8_t* data, std::size_t size, const std::string& name);

// Calls the reader; the program's exceptions are its refusals.
template <class F>
void Read(F&& reader) {
    try {
        reader();
    } catch (const RudeviError&) {
    }
}

// The FFT window's record, made once: its buffers are large and every loading
// sets what it reads from.
FftData& SharedFftData();

// The program's state objects put back to their start, so that one input does
// not change what the next one meets.
void ResetState();

}  // namespace fuzz
