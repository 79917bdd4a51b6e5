#pragma once
// A writer of RIFF/WAVE PCM sound files. The header goes out at once with
// placeholder sizes; the samples are appended block by block; closing patches
// the RIFF and data sizes to what was actually written.
//
// Every failure is reported (false, or OverflowError for sizes beyond 32 bits)
// and every failure closes the file with its sizes patched, so that a file on
// disk always has a header that matches its length. A writer going out of scope
// or initialised again closes its open file the same way.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The chunk code of up to four ASCII characters, blank-padded: the first
// character lands in the lowest byte, so the code written little-endian
// reproduces the text.
std::uint32_t FourCC(std::string_view text);

struct WavWriter {
    WavWriter();
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    int File = -1;  // descriptor of the file being written
    bool IsOpen = false;
    bool IsWriting = false;
    std::uint32_t RiffId = 0;
    std::uint32_t RiffSize = 0;  // 36 plus the sample bytes written
    // The fmt chunk: id, size and the 16-byte PCM format block.
    std::uint32_t FmtId = 0;
    std::uint32_t FmtSize = 0;
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SampleRate = 0;
    std::uint32_t ByteRate = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;
    std::int64_t DataPos = 0;  // offset of the data chunk header
    std::uint32_t DataId = 0;
    std::uint32_t DataSize = 0;  // sample bytes written
};

// Resets the header fields for a new file; a file still open is closed first,
// with its sizes patched.
void InitWavWriter(WavWriter& writer);

// Creates or truncates the file and writes the 44-byte header (a file still
// open is closed first). False when the file cannot be created or the header
// not written whole; the writer is then closed. Throws OverflowError, before
// touching any file, when the byte rate does not fit 32 bits.
bool OpenWavWriter(WavWriter& writer, const std::string& fileName, std::uint32_t sampleRate,
                   std::uint16_t channels, std::uint16_t bitsPerSample);

// Appends the samples: 16-bit signed little-endian, or at 8 bits per sample the
// low byte of each; at any other width nothing. Both sizes grow by the bytes
// written. False when no file is open or not every byte was written; the file
// is then closed with its sizes patched. Throws OverflowError, after closing
// the file, when the sizes would pass 32 bits.
bool WriteWavSamples(WavWriter& writer, std::span<const std::int16_t> samples);

std::uint16_t WavBitsPerSample(const WavWriter& writer);

// Patches the two sizes and closes the file; true when there was nothing to
// close or all of it succeeded. The file is closed in either case.
bool CloseWavWriter(WavWriter& writer);
