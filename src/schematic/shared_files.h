#pragma once
// The two shared text files of the program: the one input file through which the
// schematic, symbol-box and technology readers (and readers of other tools) read,
// and the one output file through which the schematic writer and the other text
// writers write. Each is opened and closed within one call. Input is read whole
// (LF or CRLF, UTF-8 or Latin-1); output is collected and written whole or not at
// all when the file is closed (LF, UTF-8).
#include "util/file_io.h"

#include <string>
#include <string_view>

class SharedTextIn {
public:
    // Opens the file for reading from its first line; a missing exact name falls
    // back on a case-insensitive match in its folder. Returns the I/O result:
    // 0 when opened, otherwise the error code (2 missing, 5 unreadable).
    int Open(const std::string& path);
    bool IsOpen() const { return open_; }
    bool Eof() const { return !open_ || next_ >= lines_.size(); }
    // The next line without its line end; an empty text at the end of the file.
    std::string ReadLine();
    // The same, viewed in the file's text (valid until the file is closed or reopened).
    std::string_view ReadLineView();
    // Goes back to the first line without reading the file again.
    void Rewind() { next_ = 0; }
    void Close();
    const std::string& Path() const { return path_; }

private:
    bool open_ = false;
    std::string path_;
    TextLines lines_;
    size_t next_ = 0;
};

class SharedTextOut {
public:
    // Binds the file and starts an empty text. Returns the I/O result: 0 when the
    // file can be saved, else the writer's code (5) with Why() saying why not
    // (the file is read-only, its folder is missing or cannot be written...).
    int Rewrite(const std::string& path);
    bool IsOpen() const { return open_; }
    void Write(const std::string& text);
    void WriteLine(const std::string& line);
    // Writes the collected text whole (temporary file renamed over the target) and
    // closes. Returns the I/O result; on failure the previous file is kept and
    // Why() says why.
    int Close();
    // Why the last Rewrite or Close failed, as words that follow the file's name.
    const std::string& Why() const { return why_; }
    // Forgets the collected text without writing anything.
    void Discard();
    const std::string& Path() const { return path_; }

private:
    bool open_ = false;
    std::string path_;
    std::string text_;
    std::string why_;
};
