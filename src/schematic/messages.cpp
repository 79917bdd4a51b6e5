#include "schematic/messages.h"

#include "schematic/tables.h"
#include "util/ui_port.h"

#include <algorithm>
#include <vector>

namespace {

bool IsSeparator(const std::string& ch) { return ch == "\\" || ch == "/"; }

// The characters of a UTF-8 text, one entry each.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        n = std::min(n, text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void ShowStatus(const std::string& text) {
    Ui().ShowStatus(0, text);
    Ui().ProcessMessages();
}

void ShowStatusRight(const std::string& text) {
    Ui().ShowStatus(1, text);
    Ui().ProcessMessages();
}

void ErrorBox(const std::string& text) { Ui().MessageBox(text, "Error", MB_OK | MB_ICONWARNING); }

void WarningBox(const std::string& text) { Ui().MessageBox(text, "Warning", MB_OK | MB_ICONWARNING); }

namespace {
// The position of the extension's '.', npos when the file-name part has none.
size_t ExtensionDot(const std::string& name) {
    const size_t sep = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string::npos;
    return dot;
}
}  // namespace

std::string ReplaceExtension(const std::string& name, const std::string& ext) {
    const size_t dot = ExtensionDot(name);
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

void SetCurrentFileName(const std::string& name) {
    SchematicState& s = Sch();
    const size_t dot = ExtensionDot(name);
    // On a case-sensitive file system "amp.sch" and "amp.SCH" are two files: a
    // schematic extension in any case is kept so the opened file is the one saved.
    const bool schematicExt = dot != std::string::npos && name.size() - dot == 4 &&
                              SameFirstChars(name.substr(dot), ".SCH", 4);
    const std::string result = schematicExt ? name : ReplaceExtension(name, ".SCH");
    s.CurrentFileName = result;
    ShowStatus("Editing \"" + result + "\"");
    s.Caption = std::string(ApplicationTitle) + " - " + result;
    if (SchHooks().SetCaption) SchHooks().SetCaption(s.Caption);
}

void AbbreviatePath(std::string& path) {
    const std::vector<std::string> ch = Characters(path);
    const int length = static_cast<int>(ch.size());
    if (length <= 40) return;
    // Positions below are 1-based as in the description of the display form.
    std::string head;
    std::string sep = "/";
    for (int i = 1; i <= length && i <= 39; ++i) {
        if (IsSeparator(ch[static_cast<size_t>(i - 1)])) {
            sep = ch[static_cast<size_t>(i - 1)];
            break;
        }
        head += ch[static_cast<size_t>(i - 1)];
    }
    const int headLength = static_cast<int>(Characters(head).size());
    int p = length;
    int seen = 0;
    while (p > 40) {
        if (IsSeparator(ch[static_cast<size_t>(p - 1)]) && ++seen == 2) break;
        --p;
    }
    std::string result;
    if (headLength < p) {
        result = head + sep + "...";
        for (int i = p; i <= length; ++i) result += ch[static_cast<size_t>(i - 1)];
    } else {
        for (int i = length - 40; i <= length; ++i) result += ch[static_cast<size_t>(i - 1)];
    }
    path = result;
}

bool SameFirstChars(const std::string& a, const std::string& b, int n) {
    if (n <= 0) return true;
    const std::vector<std::string> ca = Characters(a);
    const std::vector<std::string> cb = Characters(b);
    const size_t count = static_cast<size_t>(n);
    if (ca.size() < count || cb.size() < count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (ca[i].size() == 1 && cb[i].size() == 1) {
            if (UpperAscii(ca[i][0]) != UpperAscii(cb[i][0])) return false;
        } else if (ca[i] != cb[i]) {
            return false;
        }
    }
    return true;
}
