#include "schematic/shared_files.h"

#include "util/errors.h"
#include "util/file_io.h"

#include <unistd.h>

int SharedTextIn::Open(const std::string& path) {
    Close();
    path_ = NormalizeSeparators(path);
    std::string existing = FindExistingFile(path_);
    if (existing.empty()) return 2;
    try {
        lines_ = ReadTextFileLines(existing);
    } catch (const InOutError& e) {
        return e.Code();
    }
    path_ = existing;
    open_ = true;
    return 0;
}

std::string SharedTextIn::ReadLine() { return std::string(ReadLineView()); }

std::string_view SharedTextIn::ReadLineView() {
    if (Eof()) return {};
    return lines_[next_++];
}

void SharedTextIn::Close() {
    open_ = false;
    lines_ = TextLines();
    next_ = 0;
}

int SharedTextOut::Rewrite(const std::string& path) {
    open_ = false;
    text_.clear();
    path_ = NormalizeSeparators(path);
    if (path_.empty() || DirectoryExists(path_)) return 5;
    const size_t slash = path_.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path_.substr(0, slash));
    if (!DirectoryExists(folder)) return 3;
    if (access(folder.c_str(), W_OK) != 0) return 5;
    if (FileExists(path_) && access(path_.c_str(), W_OK) != 0) return 5;
    open_ = true;
    return 0;
}

void SharedTextOut::Write(const std::string& text) {
    if (open_) text_ += text;
}

void SharedTextOut::WriteLine(const std::string& line) {
    if (!open_) return;
    text_ += line;
    text_ += '\n';
}

int SharedTextOut::Close() {
    if (!open_) return 103;  // file not open
    open_ = false;
    int result = 0;
    try {
        WriteTextFileAtomic(path_, text_);
    } catch (const InOutError& e) {
        result = e.Code();
    }
    text_.clear();
    return result;
}

void SharedTextOut::Discard() {
    open_ = false;
    text_.clear();
}
