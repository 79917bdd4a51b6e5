/*
 * Writes PCM sound files through a WavWriter record. OpenWavWriter truncates the file and writes
 * the 44-byte header with zero sizes. WriteWavSamples appends sample bytes and adds their count to
 * RiffSize and DataSize. CloseWavWriter then seeks back to offsets 0 and DataPos and rewrites both
 * chunk heads with those sums. LeBytes builds every header field byte by byte, so the layout does
 * not depend on the host's byte order, and each failure path goes through CloseWavWriter, which
 * leaves the writer closed.
 */
#include "spectrum/spectrogram/wav_writer.h"

#include "util/errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <limits>
#include <vector>

namespace {

// The WAVE tag (4 bytes), the fmt chunk (8 + 16) and the data chunk head (8): the 44 header bytes
// minus the 8 of the RIFF id and size.
constexpr std::uint32_t HeaderRest = 36;  // the header's bytes after the RIFF size field

// Little-endian bytes of the header's fields.
class LeBytes {
public:
    // Low byte first; U32 uses it for the low half, then the high half, so 0x11223344 comes out as
    // 44 33 22 11.
    LeBytes& U16(std::uint16_t v) {
        bytes_.push_back(static_cast<unsigned char>(v));
        bytes_.push_back(static_cast<unsigned char>(v >> 8));
        return *this;
    }
    LeBytes& U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        return U16(static_cast<std::uint16_t>(v >> 16));
    }
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

// Writes as much of the block as the file takes; returns the bytes written.
std::size_t WriteBlock(int fd, const void* data, std::size_t size) {
    // A short write is retried for the rest and an interrupted call is repeated. An error or a
    // zero-byte write stops the loop, so a result below size means the file took no more.
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool WriteWhole(int fd, const LeBytes& block) {
    const auto& b = block.Bytes();
    return WriteBlock(fd, b.data(), b.size()) == b.size();
}

// A chunk head is the 4-byte code followed by the 4-byte size, 8 bytes in all.
bool WriteChunkHead(int fd, std::uint32_t id, std::uint32_t size) { return WriteWhole(fd, LeBytes().U32(id).U32(size)); }

bool WriteChunkHeadAt(int fd, std::int64_t pos, std::uint32_t id, std::uint32_t size) {
    // Writes only when the seek landed exactly on pos; CloseWavWriter uses it to rewrite the heads
    // in place.
    return ::lseek(fd, static_cast<off_t>(pos), SEEK_SET) == static_cast<off_t>(pos) && WriteChunkHead(fd, id, size);
}

// Closes the file after a failure and reports it.
bool Fail(WavWriter& w) {
    // Lets each failure path close the file, patching its sizes, and yield false in a single
    // return statement.
    CloseWavWriter(w);
    return false;
}

}  // namespace

std::uint32_t FourCC(std::string_view text) {
    std::uint32_t code = 0;
    // Reads from the fourth character down to the first, each earlier one shifted in below. "fmt"
    // has no fourth character, so a blank takes the top byte and 'f' the lowest, giving "fmt " on
    // disk. Characters past the fourth are ignored.
    for (std::size_t pos = 4; pos >= 1; --pos) {
        const unsigned char c = pos <= text.size() ? static_cast<unsigned char>(text[pos - 1]) : ' ';
        code = (code << 8) | c;
    }
    return code;
}

// The default member values leave IsOpen false, so the CloseWavWriter inside InitWavWriter returns
// at once here.
WavWriter::WavWriter() { InitWavWriter(*this); }

WavWriter::~WavWriter() { CloseWavWriter(*this); }

void InitWavWriter(WavWriter& w) {
    CloseWavWriter(w);
    w.IsOpen = false;
    w.IsWriting = false;
    w.RiffId = FourCC("RIFF");
    w.RiffSize = HeaderRest;
    w.DataPos = 0;
    w.DataId = FourCC("data");
    w.DataSize = 0;
    w.FmtId = FourCC("fmt");
    w.FmtSize = 16;
}

bool OpenWavWriter(WavWriter& w, const std::string& fileName, std::uint32_t sampleRate, std::uint16_t channels,
                   std::uint16_t bitsPerSample) {
    // Computed in 64 bits so the product cannot wrap before the check; for example 44100 Hz, 1
    // channel and 16 bits give 88200. The throw comes before CloseWavWriter, so a file already
    // open is left as it was.
    const std::uint64_t byteRate = std::uint64_t{channels} * sampleRate * bitsPerSample / 8;
    if (byteRate > std::numeric_limits<std::uint32_t>::max()) throw OverflowError();
    CloseWavWriter(w);
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    w.File = fd;
    w.IsOpen = true;
    w.IsWriting = true;
    // Every file starts from empty sizes, also when the writer was not
    // initialised again after the previous one.
    w.RiffSize = HeaderRest;
    w.DataSize = 0;
    w.DataPos = 0;
    if (!WriteChunkHead(fd, w.RiffId, w.RiffSize)) return Fail(w);
    if (!WriteWhole(fd, LeBytes().U32(FourCC("WAVE")))) return Fail(w);
    w.FmtId = FourCC("fmt");
    w.FmtSize = 16;
    w.FormatTag = 1;
    w.SampleRate = sampleRate;
    w.Channels = channels;
    w.BitsPerSample = bitsPerSample;
    w.ByteRate = static_cast<std::uint32_t>(byteRate);
    w.BlockAlign = static_cast<std::uint16_t>((std::uint32_t{channels} * bitsPerSample) >> 3);
    LeBytes fmt;
    fmt.U32(w.FmtId).U32(w.FmtSize).U16(w.FormatTag).U16(w.Channels).U32(w.SampleRate).U32(w.ByteRate);
    fmt.U16(w.BlockAlign).U16(w.BitsPerSample);
    if (!WriteWhole(fd, fmt)) return Fail(w);
    // The data head's offset is 36, after the 12 RIFF/WAVE bytes and the 24 fmt bytes. A failed
    // lseek gives -1, which is refused below.
    w.DataPos = ::lseek(fd, 0, SEEK_CUR);
    w.DataId = FourCC("data");
    w.DataSize = 0;
    if (w.DataPos < 0 || !WriteChunkHead(fd, w.DataId, w.DataSize)) return Fail(w);
    return true;
}

bool WriteWavSamples(WavWriter& w, std::span<const std::int16_t> samples) {
    if (!w.IsOpen) return false;
    std::size_t bytes = 0;
    if (w.BitsPerSample == 16)
        bytes = samples.size() * 2;
    else if (w.BitsPerSample == 8)
        bytes = samples.size();
    else
        return true;  // no sample format for this width: nothing to write
    constexpr std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    // Checked before writing so neither 32-bit size can wrap; the file is closed with its current
    // sizes before the throw.
    if (std::uint64_t{w.RiffSize} + bytes > limit || std::uint64_t{w.DataSize} + bytes > limit) {
        CloseWavWriter(w);
        throw OverflowError();
    }
    std::size_t written = 0;
    // On a little-endian host the int16 samples already have the file's byte layout and go out as
    // they are. Otherwise each sample is split into bytes, and only the low byte is kept at 8
    // bits.
    if (w.BitsPerSample == 16 && std::endian::native == std::endian::little) {
        written = WriteBlock(w.File, samples.data(), bytes);
    } else {
        std::vector<unsigned char> buffer;
        buffer.reserve(bytes);
        for (std::int16_t s : samples) {
            const auto u = static_cast<std::uint16_t>(s);
            buffer.push_back(static_cast<unsigned char>(u));
            if (w.BitsPerSample == 16) buffer.push_back(static_cast<unsigned char>(u >> 8));
        }
        written = WriteBlock(w.File, buffer.data(), buffer.size());
    }
    // The sizes grow by what actually reached the file, even on a short write, so the patched
    // header matches the file's length.
    w.RiffSize += static_cast<std::uint32_t>(written);
    w.DataSize += static_cast<std::uint32_t>(written);
    if (written != bytes) return Fail(w);
    return true;
}

std::uint16_t WavBitsPerSample(const WavWriter& w) { return w.BitsPerSample; }

bool CloseWavWriter(WavWriter& w) {
    if (!w.IsOpen) return true;
    bool ok = true;
    if (w.IsWriting) {
        // The RIFF head at offset 0 gets the final size. The data head is rewritten even if this
        // fails, and "&& ok" keeps the earlier failure.
        ok = WriteChunkHeadAt(w.File, 0, w.RiffId, w.RiffSize);
        // The data chunk's header exists only when the header was written that far.
        if (w.DataPos > 0) ok = WriteChunkHeadAt(w.File, w.DataPos, w.DataId, w.DataSize) && ok;
    }
    // A failing close also makes the result false; the fields are reset in any case, so the writer
    // counts as closed.
    if (::close(w.File) != 0) ok = false;
    w.File = -1;
    w.IsOpen = false;
    w.IsWriting = false;
    return ok;
}
