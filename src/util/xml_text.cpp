/*
 * Escapes text for the XML files the program writes, and undoes that escaping when reading them
 * back. XmlEscape decodes the input to UTF-8, replaces the five markup characters with entities
 * and drops control bytes. XmlUnescape scans for '&', hands the name up to the next ';' to
 * EntityChar and writes the character back through AppendUtf8.
 */
#include "util/xml_text.h"

#include "util/file_io.h"

#include <charconv>
#include <cstdint>

namespace {

// Appends the UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, char32_t cp) {
    // Byte count by range: one below 0x80, two below 0x800, three below 0x10000, else four; e.g.
    // 0xE9 gives 0xC3 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A character XML 1.0 carries.
bool XmlChar(char32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// The character of an entity's name (between '&' and ';'); false when the name
// is none the reader knows.
bool EntityChar(std::string_view name, char32_t& cp) {
    static constexpr struct {
        std::string_view Name;
        char Char;
    } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& n : named)
        if (name == n.Name) {
            cp = static_cast<unsigned char>(n.Char);
            return true;
        }
    // Beyond the named entities only a character reference is read: "#" then decimal digits, or
    // "#x" then hexadecimal ones; "#X41" is read as decimal and fails.
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t v = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 10);
    // Rejected: no digits ("&#;"), digits that overflow 32 bits or leave trailing text ("&#12a;"),
    // and code points XML cannot carry, such as "&#0;" or the surrogate "&#xD800;".
    if (digits.empty() || r.ec != std::errc() || r.ptr != digits.data() + digits.size() || !XmlChar(v)) return false;
    cp = v;
    return true;
}

}  // namespace

std::string XmlEscape(std::string_view text) {
    const std::string utf8 = DecodeText(std::string(text));
    std::string out;
    out.reserve(utf8.size());
    // Bytes of multi-byte UTF-8 sequences are 0x80 or above, so they fall to the default case and
    // pass unchanged.
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // XML 1.0 carries no control character but tab, LF and CR.
                if (c < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') break;
                out += ch;
        }
    }
    return out;
}

std::string XmlUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t semicolon = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
        char32_t cp = 0;
        // Entity names are short: a far ';' belongs to other text.
        if (semicolon != std::string_view::npos && semicolon - i <= 10 &&
            EntityChar(text.substr(i + 1, semicolon - i - 1), cp)) {
            AppendUtf8(out, cp);
            // The loop's ++i then resumes just after the ';'.
            i = semicolon;
            continue;
        }
        out += text[i];
    }
    return out;
}
