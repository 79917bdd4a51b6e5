#pragma once
// Files as the program stores them: text read in LF or CRLF, UTF-8 or Latin-1,
// written in LF and UTF-8, whole or not at all. Paths may carry '/' or '\' and
// are built with '/'; a path is never lower-cased.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class InOutError;

// Decodes file bytes to UTF-8: valid UTF-8 stays as it is, anything else is read
// as Latin-1 (a byte 0xB5 becomes the micro sign).
std::string DecodeText(const std::string& bytes);

// The same, decoding in place: the bytes are moved into the result when they are
// valid UTF-8 already.
std::string DecodeText(std::string&& bytes);

// Reads a whole text file, decoded. Throws InOutError (code 2 when missing, 5 when unreadable).
std::string ReadTextFile(const std::string& path);
// Reads a text file as lines, without their LF or CRLF ends.
std::vector<std::string> ReadTextLines(const std::string& path);
// Every line of a text file, one at a time: no more of the file is held than
// the line given, and of a long line no more than the bytes of its first
// `maxLineChars` characters (the caller cuts it to length). Lines end as
// SplitTextLines cuts them and are decoded as DecodeText decodes the whole file
// (a first pass over the file makes the choice). A folder gives no line.
// Throws as ReadTextFile.
class TextLineReader {
public:
    TextLineReader(const std::string& path, std::size_t maxLineChars);
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;
    // The next line into `line`; false at the end of the file.
    bool Next(std::string& line);

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    bool utf8_ = true;
    std::size_t count_ = 0;
};
// Splits a text into lines (LF, CRLF or a lone CR); a final line end adds no empty line.
std::vector<std::string> SplitTextLines(const std::string& text);
// The same lines as views into the text.
std::vector<std::string_view> SplitTextLineViews(std::string_view text);

// A decoded text and its lines (as SplitTextLines cuts them) viewed in it: a file
// is read once, decoded once and its lines are never copied. Copies share the text.
class TextLines {
public:
    TextLines() = default;
    explicit TextLines(std::string text);
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    std::string_view operator[](std::size_t i) const { return lines_[i]; }
    const std::vector<std::string_view>& Views() const { return lines_; }

private:
    std::shared_ptr<const std::string> text_;
    std::vector<std::string_view> lines_;
};
// Reads a text file as TextLines. Throws as ReadTextFile.
TextLines ReadTextFileLines(const std::string& path);

// A temporary file beside the file a write replaces, for a writer that gives
// its text by a descriptor or by the file's name (the PDF printer). The file
// replaced is the one named or, for a symbolic link, the one it leads to (the
// link stays a link); a link that leads nowhere or back to itself, or a name
// that holds something else than a regular file, is refused with InOutError 5
// saying so. The temporary file is locked before it has a name and holds the
// replaced file's permission bits (a new file gets the usual ones), so another
// write of the same name never takes it for a leftover. Commit renames it over
// the file; destroyed without Commit, it is removed. An existing file that
// this user may not write (by its mode or owner) is refused as a plain write
// to it would be, and kept as it is. Throws InOutError: 5 when it cannot be
// created or renamed, 101 when closing it fails; each says why, as
// "Erreur E/S 5 : "a.txt" is not saved: the file is read-only" (see WhyNotSaved).
class TemporaryFileBeside {
public:
    explicit TemporaryFileBeside(const std::string& path);
    ~TemporaryFileBeside();
    TemporaryFileBeside(const TemporaryFileBeside&) = delete;
    TemporaryFileBeside& operator=(const TemporaryFileBeside&) = delete;

    const std::string& Name() const { return path_; }             // as given, '\' read as '/'
    const std::string& Target() const { return target_; }         // the file replaced
    const std::string& TemporaryName() const { return temporary_; }
    int Descriptor() const { return fd_; }                         // -1 once committed or discarded
    void Commit();
    void Discard();

private:
    std::string path_, target_, temporary_;
    int fd_ = -1;
};

// Throws the InOutError that a save of `path` would end in for what can be
// seen before anything is written: a name that cannot be replaced, a file this
// user may not write, a folder that is missing, lies under a file or cannot be
// written. A save that passes may still fail (a full disk).
void CheckSavable(const std::string& path);
// Why a save failed, as words that follow the file's name ("the folder "d"
// cannot be written", "the file is read-only"); the error's own text when it
// gives no reason.
std::string WhyNotSaved(const InOutError& e);
// The refusal as a sentence to follow a window's own message:
// "\"a.txt\" is not saved: the file is read-only." (the error's own text when
// it names no file or no reason).
std::string NotSavedSentence(const InOutError& e);

// Writes the text whole or not at all: to a temporary file beside the target
// (as TemporaryFileBeside), then renamed over it. Throws InOutError on failure;
// the old file is then kept.
void WriteTextFileAtomic(const std::string& path, const std::string& text);

// The same for a text given in pieces: the temporary file beside the target is
// created at once and takes the pieces as they come (through a buffer, so a
// long text never sits whole in memory); Commit renames it over the target.
// Destroyed without Commit, the temporary file is removed and the target stays
// as it was. Throws InOutError: 5 when the temporary file cannot be created or
// renamed, 101 when writing to it fails.
class AtomicTextWriter {
public:
    explicit AtomicTextWriter(const std::string& path);
    ~AtomicTextWriter();
    AtomicTextWriter(const AtomicTextWriter&) = delete;
    AtomicTextWriter& operator=(const AtomicTextWriter&) = delete;

    void Append(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= kFlushSize) Flush();
    }
    void Append(char c) {
        buffer_.push_back(c);
        if (buffer_.size() >= kFlushSize) Flush();
    }
    void Commit();

private:
    static constexpr std::size_t kFlushSize = 1 << 16;
    void Flush();
    void Fail(int code, int err);
    TemporaryFileBeside file_;
    std::string buffer_;
};
// A new name for a temporary file beside `path` (its folder, '\' read as '/'):
// short whatever the length of the file's own name (about 30 bytes), the same
// start for every write of that name, then nine random digits.
std::string TemporaryPathBeside(const std::string& path);

// Joins lines with LF (one after every line) and writes them as above.
void WriteTextLinesAtomic(const std::string& path, const std::vector<std::string>& lines);

// '\' becomes '/'.
std::string NormalizeSeparators(const std::string& path);
// Joins a folder and a name with exactly one '/'.
std::string JoinPath(const std::string& folder, const std::string& name);

bool FileExists(const std::string& path);  // a regular file (links followed)
// Why a file that is about to be written in place (by another program, or
// opened for writing without a rename) must not be: "is a symbolic link" (the
// writing would land in the file it points to) or "is not a regular file" (a
// folder, a device, a pipe). Empty when the name is free or a regular file.
std::string OutputFileHazard(const std::string& path);
bool DirectoryExists(const std::string& path);
// The path of an existing file: the path itself when it exists, otherwise a file in
// the same folder whose name matches with the case of letters ignored; empty when none.
std::string FindExistingFile(const std::string& path);

// Moves a file over another, replacing it (a save keeps its previous version in
// the ".bak" this way). Returns false when the move failed.
bool MoveFileReplace(const std::string& from, const std::string& to);

std::string CurrentDir();                     // without a trailing '/'
bool ChangeCurrentDir(const std::string& dir);
