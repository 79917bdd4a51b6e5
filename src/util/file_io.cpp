#include "util/file_io.h"

#include "util/ascii.h"
#include "util/errors.h"
#include "util/text_words.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The bytes from `i` are valid UTF-8: 2 to 4 byte sequences with their
// continuation bytes, leads C2-F4. Runs of ASCII are passed eight bytes at a time.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    const char* d = s.data();
    while (i < n) {
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, d + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = static_cast<unsigned char>(d[i]);
        int extra;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0 && c >= 0xC2) extra = 1;
        else if ((c & 0xF0) == 0xE0) extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        if (i + static_cast<size_t>(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(d[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

bool HasByteOrderMark(std::string_view s) {
    return s.size() >= 3 && std::memcmp(s.data(), "\xEF\xBB\xBF", 3) == 0;
}

}  // namespace

// Types the line reader's stream holds (it is declared outside this file).
namespace file_io_stream {

// A file open for reading, closed when it goes; the readers' errors: 2 when
// missing, 5 when it cannot be opened, 100 when it cannot be examined.
struct ReadingFile {
    explicit ReadingFile(const std::string& p) : fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd < 0) throw InOutError(FileExists(p) ? 5 : 2, p);
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            throw InOutError(100, p);
        }
    }
    ~ReadingFile() { ::close(fd); }
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;
    int fd;
    struct stat st {};
};

}  // namespace file_io_stream

using file_io_stream::ReadingFile;

namespace {

// Latin-1 bytes as UTF-8.
std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (unsigned char c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The bytes of a file, in one read of its size.
std::string ReadFileBytes(const std::string& p) {
    const ReadingFile file(p);
    const int fd = file.fd;
    const struct stat& st = file.st;
    if (S_ISDIR(st.st_mode)) return {};  // opens, but holds no text
    std::string bytes(S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0, '\0');
    std::size_t got = 0;
    char more[4096];  // what lies past the size the file had when opened
    for (;;) {
        const bool full = got == bytes.size();
        const ssize_t r = full ? ::read(fd, more, sizeof more) : ::read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw InOutError(100, p);
        }
        if (r == 0) break;
        if (full) {
            bytes.append(more, static_cast<std::size_t>(r));
            got = bytes.size();
        } else {
            got += static_cast<std::size_t>(r);
        }
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::string DecodeText(std::string&& bytes) {
    std::string_view text = bytes;
    if (HasByteOrderMark(text)) text.remove_prefix(3);
    if (IsValidUtf8(text)) {
        if (text.size() != bytes.size()) bytes.erase(0, 3);
        return std::move(bytes);
    }
    return Latin1ToUtf8(text);
}

std::string DecodeText(const std::string& bytes) { return DecodeText(std::string(bytes)); }

std::string ReadTextFile(const std::string& path) { return DecodeText(ReadFileBytes(NormalizeSeparators(path))); }

std::vector<std::string_view> SplitTextLineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 32 + 1);
    const char* d = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const void* nl = std::memchr(d + i, '\n', n - i);
        const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - d) : n;
        // The stretch up to the LF may hold CRs: each ends a line, and one just
        // before the LF makes a CRLF with it.
        std::size_t start = i;
        bool crlf = false;
        while (const void* cr = std::memchr(d + start, '\r', end - start)) {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - d);
            lines.emplace_back(d + start, at - start);
            start = at + 1;
            if (start == end && end < n) {
                crlf = true;
                break;
            }
        }
        if (end < n) {
            if (!crlf) lines.emplace_back(d + start, end - start);
            i = end + 1;
        } else {
            if (start < end) lines.emplace_back(d + start, end - start);
            i = n;
        }
    }
    return lines;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
    const auto views = SplitTextLineViews(text);
    return std::vector<std::string>(views.begin(), views.end());
}

std::vector<std::string> ReadTextLines(const std::string& path) { return SplitTextLines(ReadTextFile(path)); }

namespace {

// Drops a UTF-8 sequence that a cut left unfinished at the end of `line`.
void DropCutSequence(std::string& line) {
    const std::size_t n = line.size();
    for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
        const unsigned char c = static_cast<unsigned char>(line[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back) line.erase(n - back);
        return;
    }
}

// A character takes at most 4 bytes in UTF-8 and 1 in Latin-1, so this many
// bytes of a line hold at least its first maxLineChars characters.
std::size_t MaxLineBytes(std::size_t maxLineChars) { return maxLineChars > SIZE_MAX / 4 ? SIZE_MAX : maxLineChars * 4; }

}  // namespace

namespace file_io_stream {

// The lines of an open file as SplitTextLines cuts them, read as a stream: of
// each line the bytes of its first maxLineBytes, a UTF-8 sequence the cut left
// unfinished dropped; the rest of a long line is passed over. Not decoded.
class RawLineStream {
public:
    RawLineStream(int fd, const std::string& path, std::size_t maxLineBytes)
        : fd_(fd), path_(path), maxLineBytes_(maxLineBytes) {}

    // The next line into `line`; false at the end of the file.
    bool Next(std::string& line) {
        line.clear();
        bool open = false;
        for (;;) {
            if (at_ == size_ && !Fill()) {
                if (!open) return false;
                break;
            }
            const char c = buffer_[at_++];
            if (c == '\n' && afterCr_) {
                afterCr_ = false;  // the LF of a CRLF: the CR ended the line
                continue;
            }
            afterCr_ = c == '\r';
            if (c == '\n' || c == '\r') break;
            open = true;
            if (line.size() < maxLineBytes_) line += c;
        }
        if (line.size() >= maxLineBytes_) DropCutSequence(line);
        return true;
    }

private:
    bool Fill() {
        for (;;) {
            const ssize_t r = ::read(fd_, buffer_, sizeof buffer_);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) throw InOutError(100, path_);
            at_ = 0;
            size_ = static_cast<std::size_t>(r);
            return r > 0;
        }
    }

    int fd_;
    std::string path_;
    std::size_t maxLineBytes_;
    char buffer_[65536];
    std::size_t at_ = 0, size_ = 0;
    bool afterCr_ = false;
};

}  // namespace file_io_stream

using file_io_stream::RawLineStream;

struct TextLineReader::Stream {
    explicit Stream(const std::string& p, std::size_t maxLineBytes) : file(p), lines(file.fd, p, maxLineBytes) {}
    ReadingFile file;
    RawLineStream lines;
};

TextLineReader::TextLineReader(const std::string& path, std::size_t maxLineChars) {
    const std::string p = NormalizeSeparators(path);
    const std::size_t maxLineBytes = MaxLineBytes(maxLineChars);
    {
        // A first pass chooses between UTF-8 and Latin-1 for the whole file,
        // as DecodeText does for a file read whole.
        Stream first(p, maxLineBytes);
        if (S_ISDIR(first.file.st.st_mode)) return;
        for (std::string line; utf8_ && first.lines.Next(line);) utf8_ = IsValidUtf8(line);
    }
    stream_ = std::make_unique<Stream>(p, maxLineBytes);
}

TextLineReader::~TextLineReader() = default;

bool TextLineReader::Next(std::string& line) {
    if (!stream_ || !stream_->lines.Next(line)) return false;
    if (count_++ == 0 && HasByteOrderMark(line)) line.erase(0, 3);
    if (!utf8_) line = Latin1ToUtf8(line);
    return true;
}

TextLines::TextLines(std::string text)
    : text_(std::make_shared<const std::string>(std::move(text))), lines_(SplitTextLineViews(*text_)) {}

TextLines ReadTextFileLines(const std::string& path) { return TextLines(ReadTextFile(path)); }

namespace {

// The count of random digits that end a temporary name.
constexpr int kTemporaryDigits = 9;
// A leftover younger than this is never removed: its writer may have made it
// an instant ago and not yet locked it (where a file cannot be made locked).
constexpr time_t kLeftoverAge = 5;

// The start of the temporary names of writes of `path`, in its folder: a dot
// (hidden), the 64-bit FNV-1a hash of the file's name in hexadecimal and
// ".tmp". The target's own name may already take the file system's whole name
// length (255 bytes), so the temporary name is a short one of its own.
std::string TemporaryPrefix(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    static const char digits[] = "0123456789abcdef";
    std::string prefix = path.substr(0, slash == std::string::npos ? 0 : slash + 1) + ".";
    for (int shift = 60; shift >= 0; shift -= 4) prefix += digits[(hash >> shift) & 0xF];
    return prefix + ".tmp";
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary files of writes of `path` that were killed before their rename:
// the temporary prefix of `path` followed by exactly the digits a writer puts
// there, whose lock nobody holds (a writer holds its own from before the file
// has its name until it is renamed, and a process that dies gives its locks up)
// and that were last written some seconds ago. Removed; failures leave the file
// where it is.
void RemoveOrphanTemporaries(const std::string& path) {
    const std::string full = TemporaryPrefix(path);
    const std::size_t slash = full.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : full.substr(0, slash + 1);
    const std::string prefix = slash == std::string::npos ? full : full.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() != prefix.size() + kTemporaryDigits || !name.starts_with(prefix) ||
            name.find_first_not_of("0123456789", prefix.size()) != std::string_view::npos)
            continue;
        const int fd = ::openat(::dirfd(dir), e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {}, now_st {};
        // Still the same file under that name once the lock is taken: the
        // writer renamed it away in between otherwise.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kLeftoverAge &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(::dirfd(dir), e->d_name, &now_st, AT_SYMLINK_NOFOLLOW) == 0 && now_st.st_ino == st.st_ino &&
            now_st.st_dev == st.st_dev)
            ::unlinkat(::dirfd(dir), e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// A refused save of `path`: "Erreur E/S <code> : "<path>" is not saved: <why>".
InOutError NotSaved(int code, const std::string& path, const std::string& why) {
    return InOutError(code, path, "is not saved: " + why);
}

// Why a folder on the way to `folder` stops a save: the nearest part of the
// path that exists is a file, or the folder is missing.
std::string BlockedFolderWhy(const std::string& folder) {
    struct stat st {};
    for (std::string f = folder;; f = FolderOf(f)) {
        if (::stat(f.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return Quoted(f) + " is a file, not a folder";
            break;
        }
        if (FolderOf(f) == f) break;
    }
    return "the folder " + Quoted(folder) + " does not exist";
}

// Why the system refused a save of `target` with the error `err`, in words
// that follow "is not saved: ".
std::string WhyRefused(const std::string& target, int err) {
    const std::string folder = FolderOf(target);
    struct stat st {};
    const bool found = ::stat(folder.c_str(), &st) == 0;
    // A file in the place of the folder refuses with ENOTDIR, or with EACCES
    // when its permission bits are looked at first.
    if (found ? !S_ISDIR(st.st_mode) : err == ENOENT || err == ENOTDIR) return BlockedFolderWhy(folder);
    switch (err) {
    case EACCES:
    case EPERM:
        // A sticky folder that this user may write lets a file be made but
        // only its owner (or the folder's) replace or remove it.
        if (found && (st.st_mode & S_ISVTX) && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
            return "the folder " + Quoted(folder) + " lets only a file's owner replace it";
        return "the folder " + Quoted(folder) + " cannot be written";
    case EROFS: return "the file system of " + Quoted(folder) + " is read-only";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    default: {
        std::string text = std::strerror(err);
        if (!text.empty()) text[0] = static_cast<char>(AsciiLower(text[0]));
        return text;
    }
    }
}

// The file a write of `path` replaces: `path` itself, or the file a symbolic
// link leads to (so the link stays a link). A link that leads nowhere or back
// to itself, and a name that holds something else than a regular file, are
// refused: a rename would put a file in their place.
std::string WriteTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return path;  // a new file
    std::string target = path;
    if (S_ISLNK(st.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) {
            if (errno == ELOOP) throw InOutError(5, path, "is a symbolic link that leads back to itself");
            throw InOutError(5, path, "is a symbolic link to a file that does not exist");
        }
        target = resolved;
        std::free(resolved);
        if (::stat(target.c_str(), &st) != 0) throw NotSaved(5, path, WhyRefused(target, errno));
    }
    if (!S_ISREG(st.st_mode)) throw InOutError(5, path, "is not a regular file");
    return target;
}

// Refuses a save over an existing file that this user may not write, as a
// plain write to it would be refused: the rename over it would otherwise
// replace it whatever its owner and permission bits. The test is the one an
// open for writing makes, so root may write what root may write.
void RefuseReadOnlyTarget(const std::string& path, const std::string& target) {
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0) return;
    const int err = errno;
    if (err == EROFS) throw NotSaved(5, path, WhyRefused(target, err));
    if (err != EACCES && err != EPERM) return;  // a new file, or a folder on the way that stops it later
    throw NotSaved(5, path,
                   target == path ? "the file is read-only"
                                  : "the file it leads to, " + Quoted(target) + ", is read-only");
}

// Creates the temporary file of a write of `target`, locked before anyone can
// see it, with the permission bits (and where allowed the group) of `target`
// when it exists, else the usual ones of a new file. Its name into `name`;
// -1 when it cannot be made.
int CreateLockedTemporary(const std::string& target, std::string& name) {
    struct stat st {};
    const bool existing = ::stat(target.c_str(), &st) == 0;
    // A new file's bits come from the process's file creation mask; an
    // existing file's bits are given before any text is written.
    const mode_t mode = existing ? 0600 : 0666;
    const auto keepMode = [&](int fd) {
        if (!existing) return;
        // The group too where the writer may give it; else the file takes the writer's.
        if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) errno = 0;
        ::fchmod(fd, st.st_mode & 07777);
    };
    int fd = -1;
#ifdef O_TMPFILE
    // An unnamed file is locked first and then given its name.
    fd = ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        keepMode(fd);
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            name = TemporaryPathBeside(target);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return fd;
            if (errno != EEXIST) break;
        }
        ::close(fd);  // no /proc: made by name below
    }
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryPathBeside(target);
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            keepMode(fd);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace

std::string TemporaryPathBeside(const std::string& path) {
    thread_local std::mt19937_64 rng{std::random_device{}()};
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%0*llu", kTemporaryDigits,
                  static_cast<unsigned long long>(rng() % 1000000000ULL));
    return TemporaryPrefix(NormalizeSeparators(path)) + digits;
}

TemporaryFileBeside::TemporaryFileBeside(const std::string& path)
    : path_(NormalizeSeparators(path)), target_(WriteTarget(path_)) {
    RefuseReadOnlyTarget(path_, target_);
    fd_ = CreateLockedTemporary(target_, temporary_);
    if (fd_ < 0) throw NotSaved(5, path_, WhyRefused(target_, errno));
}

TemporaryFileBeside::~TemporaryFileBeside() { Discard(); }

void TemporaryFileBeside::Discard() {
    if (fd_ < 0) return;
    std::remove(temporary_.c_str());
    ::close(fd_);
    fd_ = -1;
}

void TemporaryFileBeside::Commit() {
    if (fd_ < 0) return;
    // A second descriptor keeps the lock until the rename is done.
    const int lock = ::dup(fd_);
    const int closed = ::close(fd_);
    fd_ = -1;
    const auto fail = [&](int code) {
        const int err = errno;
        std::remove(temporary_.c_str());
        if (lock >= 0) ::close(lock);
        throw NotSaved(code, path_, WhyRefused(target_, err));
    };
    if (closed != 0) fail(101);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) fail(5);
    if (lock >= 0) ::close(lock);
    RemoveOrphanTemporaries(target_);
}

AtomicTextWriter::AtomicTextWriter(const std::string& path) : file_(path) { buffer_.reserve(kFlushSize + 256); }

AtomicTextWriter::~AtomicTextWriter() = default;

// Removes the temporary file, then throws saying why the system refused (`err`).
void AtomicTextWriter::Fail(int code, int err) {
    file_.Discard();
    throw NotSaved(code, file_.Name(), WhyRefused(file_.Target(), err));
}

void AtomicTextWriter::Flush() {
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(file_.Descriptor(), p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail(101, n < 0 ? errno : ENOSPC);  // nothing taken: no room left
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void AtomicTextWriter::Commit() {
    if (file_.Descriptor() < 0) return;
    Flush();
    file_.Commit();
}

void CheckSavable(const std::string& path) {
    const std::string name = NormalizeSeparators(path);
    const std::string target = WriteTarget(name);
    RefuseReadOnlyTarget(name, target);
    if (::faccessat(AT_FDCWD, FolderOf(target).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        throw NotSaved(5, name, WhyRefused(target, errno));
}

std::string WhyNotSaved(const InOutError& e) {
    constexpr std::string_view lead = "is not saved: ";
    const std::string& reason = e.Reason();
    if (reason.starts_with(lead)) return reason.substr(lead.size());
    if (!reason.empty()) return "it " + reason;
    return e.what();
}

std::string NotSavedSentence(const InOutError& e) {
    if (e.Path().empty() || e.Reason().empty()) return e.what();
    return Quoted(e.Path()) + " is not saved: " + WhyNotSaved(e) + ".";
}

void WriteTextFileAtomic(const std::string& path, const std::string& text) {
    AtomicTextWriter writer(path);
    writer.Append(text);
    writer.Commit();
}

void WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += '\n';
    }
    WriteTextFileAtomic(path, text);
}

std::string NormalizeSeparators(const std::string& path) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    std::string f = NormalizeSeparators(folder);
    std::string n = NormalizeSeparators(name);
    if (f.empty()) return n;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    while (!n.empty() && n.front() == '/') n.erase(0, 1);
    if (f == "/") return "/" + n;
    return f + "/" + n;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(NormalizeSeparators(path), ec);
}

std::string OutputFileHazard(const std::string& path) {
    std::error_code ec;
    const fs::file_status s = fs::symlink_status(NormalizeSeparators(path), ec);
    if (ec || !fs::exists(s)) return {};
    if (fs::is_symlink(s)) return "is a symbolic link";
    if (!fs::is_regular_file(s)) return "is not a regular file";
    return {};
}

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(NormalizeSeparators(path), ec);
}

std::string FindExistingFile(const std::string& path) {
    const std::string p = NormalizeSeparators(path);
    if (FileExists(p)) return p;
    if (p.empty()) return {};
    const auto slash = p.find_last_of('/');
    const std::string dir = FolderOf(p);
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (name.empty()) return {};
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (SameTextNoCase(candidate, name) && it->is_regular_file(ec)) {
            return slash == std::string::npos ? candidate : JoinPath(dir, candidate);
        }
    }
    return {};
}

bool MoveFileReplace(const std::string& from, const std::string& to) {
    return std::rename(NormalizeSeparators(from).c_str(), NormalizeSeparators(to).c_str()) == 0;
}

std::string CurrentDir() {
    std::error_code ec;
    std::string d = fs::current_path(ec).string();
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

bool ChangeCurrentDir(const std::string& dir) {
    return !dir.empty() && ::chdir(NormalizeSeparators(dir).c_str()) == 0;
}
