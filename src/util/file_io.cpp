#include "util/file_io.h"

#include "util/ascii.h"
#include "util/errors.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0 && c >= 0xC2) extra = 1;
        else if ((c & 0xF0) == 0xE0) extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        if (i + static_cast<size_t>(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::string DecodeText(const std::string& bytes) {
    std::string text = bytes;
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    if (IsValidUtf8(text)) return text;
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

std::string ReadTextFile(const std::string& path) {
    const std::string p = NormalizeSeparators(path);
    std::ifstream in(p, std::ios::binary);
    if (!in) throw InOutError(FileExists(p) ? 5 : 2, p);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw InOutError(100, p);
    return DecodeText(ss.str());
}

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

std::vector<std::string> ReadTextLines(const std::string& path) { return SplitTextLines(ReadTextFile(path)); }

void WriteTextFileAtomic(const std::string& path, const std::string& text) {
    const std::string p = NormalizeSeparators(path);
    static std::mt19937_64 rng{std::random_device{}()};
    const std::string tmp = p + ".tmp" + std::to_string(rng() % 1000000000ULL);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw InOutError(5, p);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            throw InOutError(101, p);
        }
    }
    if (std::rename(tmp.c_str(), p.c_str()) != 0) {
        std::remove(tmp.c_str());
        throw InOutError(5, p);
    }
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

bool DirectoryExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(NormalizeSeparators(path), ec);
}

std::string FindExistingFile(const std::string& path) {
    const std::string p = NormalizeSeparators(path);
    if (FileExists(p)) return p;
    if (p.empty()) return {};
    const auto slash = p.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : p.substr(0, slash));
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
