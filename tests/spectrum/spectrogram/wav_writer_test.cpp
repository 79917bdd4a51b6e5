/*
 * Exercises the WAV writer through `OpenWavWriter`, `WriteWavSamples` and `CloseWavWriter`, then
 * reads the file back and checks its header against the file length. The checks cover a byte-exact
 * header, sizes after split or empty blocks, 8-bit output, a file read by Python's `wave` module,
 * failed opens, writes stopped by a file size limit, 32-bit size overflow, and files closed by
 * `InitWavWriter` or by destruction. Every file is written at 11025 Hz, mono.
 */
#include "spectrum/spectrogram/wav_writer.h"

#include "common/test_folder.h"
#include "util/errors.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Reads four bytes as little-endian by walking from byte 3 down to byte 0, so byte `at` ends
// lowest: 46,0,0,0 gives 46. `bytes.at` throws if the field runs past the end.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return v;
}

// The file's RIFF and data sizes agree with its length.
void ExpectSizesMatchLength(const std::string& bytes) {
    // In the 44-byte header, the RIFF size at offset 4 counts everything after its own field
    // (length − 8), and the data size at offset 40 counts the samples (length − 44).
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(U32At(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(U32At(bytes, 40), bytes.size() - 44);
}

// Uses EXPECT rather than ASSERT, so a failed step is still reported and the file is still read
// back.
std::string WriteFile(const std::string& path, std::uint16_t bits, const std::vector<std::vector<std::int16_t>>& blocks) {
    WavWriter w;
    EXPECT_TRUE(OpenWavWriter(w, path, 11025, 1, bits));
    for (const auto& b : blocks) EXPECT_TRUE(WriteWavSamples(w, b));
    EXPECT_TRUE(CloseWavWriter(w));
    EXPECT_FALSE(w.IsOpen);
    return TestFolder::Read(path);
}

}  // namespace

TEST(WavWriter, FiveSampleMono16BitFileByteForByte) {
    TestFolder dir("wav");
    const std::string bytes = WriteFile(dir.Path() + "/five.wav", 16, {{0, 1, -1, 32767, -32768}});
    // 11025 is 0x2B11 in little-endian order, the byte rate is 11025 × 1 × 2 = 22050 = 0x5622, and
    // the RIFF size is 36 + 10 sample bytes = 46.
    const unsigned char expected[] = {
        'R', 'I', 'F', 'F', 46, 0, 0, 0, 'W', 'A', 'V', 'E',                      // RIFF size 36 + 10
        'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,                              // PCM, mono
        0x11, 0x2B, 0, 0, 0x22, 0x56, 0, 0, 2, 0, 16, 0,                          // 11025 Hz, 22050 B/s, align 2, 16 bits
        'd', 'a', 't', 'a', 10, 0, 0, 0,                                          // data size
        0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80,                           // samples, little-endian
    };
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(expected), sizeof expected));
    // A three-letter code gives the same value as the code padded with a space, and the first
    // letter is the lowest byte.
    EXPECT_EQ(FourCC("fmt"), FourCC("fmt "));
    EXPECT_EQ(FourCC("RIFF"), 0x46464952u);
}

TEST(WavWriter, SizesFollowTheSamplesWrittenInAnyBlocks) {
    TestFolder dir("wav");
    const std::string empty = WriteFile(dir.Path() + "/empty.wav", 16, {});
    EXPECT_EQ(empty.size(), 44u);
    ExpectSizesMatchLength(empty);

    std::vector<std::int16_t> all(300);
    // Fills in −150 … 149; writing 120 samples, an empty block and 180 samples must give the same
    // 600 data bytes as one block.
    std::iota(all.begin(), all.end(), -150);
    const std::vector<std::int16_t> a(all.begin(), all.begin() + 120), b(all.begin() + 120, all.end());
    const std::string once = WriteFile(dir.Path() + "/once.wav", 16, {all});
    EXPECT_EQ(once.size(), 44u + 600u);
    ExpectSizesMatchLength(once);
    EXPECT_EQ(WriteFile(dir.Path() + "/twice.wav", 16, {a, {}, b}), once);

    // 8 bits: one byte a sample, its low byte unchanged.
    const std::string eight = WriteFile(dir.Path() + "/eight.wav", 8, {{0x0102, -1, 0x7F80}});
    ExpectSizesMatchLength(eight);
    // Each 8-bit sample keeps only its low byte: 0x0102 → 0x02, −1 → 0xFF, 0x7F80 → 0x80.
    EXPECT_EQ(eight.substr(44), std::string("\x02\xFF\x80", 3));
    // The byte rate at offset 28 is 11025 × 1 × 1.
    EXPECT_EQ(U32At(eight, 28), 11025u);  // byte rate
}

// More than 65535 samples in one block, read back by Python's own WAV reader.
TEST(WavWriter, PythonWaveReadsAHundredThousandSamples) {
    TestFolder dir("wav");
    const std::string path = dir.Path() + "/long.wav";
    std::vector<std::int16_t> samples(100000);
    // Stays inside int16; the last sample, i = 99999, is 34463 − 32768 = 1695, which the script
    // reads at byte 2 × 99999.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(i % 65536 - 32768);
    WriteFile(path, 16, {samples});
    const std::string script =
        "import sys, wave, struct\n"
        "w = wave.open(sys.argv[1], 'rb')\n"
        "n = w.getnframes()\n"
        "d = w.readframes(n)\n"
        "print(n, w.getnchannels(), w.getsampwidth(), w.getframerate(), len(d), struct.unpack_from('<h', d, 2 * 99999)[0])\n";
    dir.Write("read.py", script);
    // Both paths are single-quoted for the shell, and the test needs `/usr/bin/python3`.
    const std::string command = "/usr/bin/python3 '" + dir.Path() + "/read.py' '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(::pclose(pipe), 0) << out;
    EXPECT_EQ(out, "100000 1 2 11025 200000 " + std::to_string(samples.back()) + "\n");
}

TEST(WavWriter, FailuresAreReportedAndLeaveTheFileClosed) {
    TestFolder dir("wav");
    WavWriter w;
    // A failed open leaves the writer closed, and writing to a closed writer returns false.
    EXPECT_FALSE(OpenWavWriter(w, dir.Path() + "/no such folder/x.wav", 11025, 1, 16));
    EXPECT_FALSE(w.IsOpen);
    EXPECT_FALSE(WriteWavSamples(w, std::vector<std::int16_t>{1, 2}));
    // A device that takes no byte: the header cannot be written.
    EXPECT_FALSE(OpenWavWriter(w, "/dev/full", 11025, 1, 16));
    EXPECT_FALSE(w.IsOpen);
    // The byte rate 0xFFFFFFFF × 2 × 2 does not fit in 32 bits, so this throws before any file is
    // created.
    EXPECT_THROW(OpenWavWriter(w, dir.Path() + "/rate.wav", 0xFFFFFFFFu, 2, 16), OverflowError);
    EXPECT_FALSE(FileExists(dir.Path() + "/rate.wav"));
}

TEST(WavWriter, AShortSampleWriteClosesTheFileWithTheSizesWritten) {
    TestFolder dir("wav");
    const std::string path = dir.Path() + "/short.wav";
    WavWriter w;
    ASSERT_TRUE(OpenWavWriter(w, path, 11025, 1, 16));
    {
        // The file may not grow past 144 bytes: the write stops part way.
        rlimit old{};
        // Allows 44 header bytes plus 100 sample bytes, so 50 of the 1000 samples fit. Ignoring
        // SIGXFSZ makes the write fail instead of the process being killed.
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 144;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ok = WriteWavSamples(w, std::vector<std::int16_t>(1000, 7));
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        EXPECT_FALSE(ok);
    }
    EXPECT_FALSE(w.IsOpen);
    const std::string bytes = TestFolder::Read(path);
    // The file keeps the 144 bytes that were written, and its sizes are patched to match them.
    EXPECT_EQ(bytes.size(), 144u);
    ExpectSizesMatchLength(bytes);
}

TEST(WavWriter, SizesBeyond32BitsRaiseOverflowAfterClosing) {
    TestFolder dir("wav");
    const std::string path = dir.Path() + "/big.wav";
    WavWriter w;
    ASSERT_TRUE(OpenWavWriter(w, path, 11025, 1, 16));
    // Puts the sizes near the 32-bit limit, so adding 8 samples (16 bytes) makes the RIFF size
    // reach 2^32. The writer closes first and then throws; the file keeps only its header with the
    // old RIFF size.
    w.RiffSize = 0xFFFFFFF0u;
    w.DataSize = 0xFFFFFFF0u - 36;
    EXPECT_THROW(WriteWavSamples(w, std::vector<std::int16_t>(8)), OverflowError);
    EXPECT_FALSE(w.IsOpen);
    const std::string bytes = TestFolder::Read(path);
    EXPECT_EQ(bytes.size(), 44u);
    EXPECT_EQ(U32At(bytes, 4), 0xFFFFFFF0u);
}

// A writer that goes out of scope, or is initialised for the next file, closes
// the file it holds with its sizes patched.
TEST(WavWriter, AnOpenFileIsClosedByInitialisingOrDroppingTheWriter) {
    TestFolder dir("wav");
    const std::vector<std::int16_t> three{1, 2, 3};
    {
        WavWriter w;
        ASSERT_TRUE(OpenWavWriter(w, dir.Path() + "/dropped.wav", 11025, 1, 16));
        ASSERT_TRUE(WriteWavSamples(w, three));
    }
    WavWriter w;
    ASSERT_TRUE(OpenWavWriter(w, dir.Path() + "/reinit.wav", 11025, 1, 16));
    ASSERT_TRUE(WriteWavSamples(w, three));
    // Re-initialising a writer that is still open closes its file.
    InitWavWriter(w);
    EXPECT_FALSE(w.IsOpen);
    for (const char* name : {"/dropped.wav", "/reinit.wav"}) {
        const std::string bytes = TestFolder::Read(dir.Path() + name);
        // 44 header bytes + 3 samples × 2 bytes.
        EXPECT_EQ(bytes.size(), 50u) << name;
        ExpectSizesMatchLength(bytes);
    }
}
