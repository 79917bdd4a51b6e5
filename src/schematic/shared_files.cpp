/*
 * Reads a text file whole into lines on Open and hands them out one at a time; collects output in
 * memory until Close writes it in one step. Failures come back as I/O codes taken from InOutError,
 * with a reason kept for output.
 */
#include "schematic/shared_files.h"

#include "util/errors.h"
#include "util/file_io.h"

int SharedTextIn::Open(const std::string& path) {
    Close();
    path_ = NormalizeSeparators(path);
    std::string existing = FindExistingFile(path_);
    // No file under any matching name gives 2.
    if (existing.empty()) return 2;
    try {
        lines_ = ReadTextFileLines(existing);
    } catch (const InOutError& e) {
        return e.Code();
    }
    // path_ becomes the name that exists, which may differ in case from the one asked for.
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
    // The lines are dropped, so views from ReadLineView no longer hold.
    lines_ = TextLines();
    next_ = 0;
}

int SharedTextOut::Rewrite(const std::string& path) {
    open_ = false;
    text_.clear();
    why_.clear();
    path_ = NormalizeSeparators(path);
    if (path_.empty()) {
        why_ = "no file is named";
        // An empty name gives 5 without consulting the file system.
        return 5;
    }
    try {
        CheckSavable(path_);
    } catch (const InOutError& e) {
        why_ = WhyNotSaved(e);
        return e.Code();
    }
    open_ = true;
    return 0;
}

void SharedTextOut::Write(const std::string& text) {
    // Text written before a successful Rewrite is dropped.
    if (open_) text_ += text;
}

void SharedTextOut::WriteLine(const std::string& line) {
    if (!open_) return;
    text_ += line;
    text_ += '\n';
}

int SharedTextOut::Close() {
    if (!open_) {
        why_ = "it is not open";
        return 103;
    }
    // open_ is cleared before the write, so a failed Close needs a new Rewrite; the text is
    // cleared either way.
    open_ = false;
    int result = 0;
    try {
        WriteTextFileAtomic(path_, text_);
    } catch (const InOutError& e) {
        result = e.Code();
        why_ = WhyNotSaved(e);
    }
    text_.clear();
    return result;
}

void SharedTextOut::Discard() {
    open_ = false;
    text_.clear();
}
