#include "schematic/schematic_file.h"

#include "schematic/drawing.h"
#include "schematic/messages.h"
#include "schematic/spice_names.h"
#include "schematic/selection_edit.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "schematic/undo_naming.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "schematic/wire_merge.h"
#include "util/clock.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/path_names.h"
#include "util/rounding.h"
#include "util/ui_port.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

using i64 = std::int64_t;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The keyword letter of a line at `i`: upper-cased, a blank standing for a missing one.
char KeyLetter(std::string_view line, size_t i) { return i < line.size() ? Upper(line[i]) : ' '; }

// A cursor on the values of a line: after the keyword's letters and one '('.
FileLineCursor ValuesOf(std::string_view line) {
    FileLineCursor c{line, std::min<size_t>(3, line.size())};
    while (!c.AtEnd() && IsLetter(c.Text[c.Pos])) ++c.Pos;
    if (!c.AtEnd() && c.Text[c.Pos] == '(') ++c.Pos;
    return c;
}

// The text from a fixed position to the end of the line (at most 255 characters).
std::string TextFrom(std::string_view line, size_t pos) { return pos < line.size() ? ShortText(line.substr(pos)) : ""; }

// The text after the first '#' of a line (at most 255 characters); empty without '#'.
std::string HashText(std::string_view line) {
    const size_t hash = line.find('#');
    return hash == std::string_view::npos ? "" : TextFrom(line, hash + 1);
}

std::int32_t Clamp32(i64 v) {
    return static_cast<std::int32_t>(
        std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Adds an offset; nullopt when the sum leaves the coordinate range.
std::optional<std::int32_t> Offset(i64 v, i64 d) {
    if (!CoordinateInRange(v + d)) return std::nullopt;
    return static_cast<std::int32_t>(v + d);
}

// Reads the values of a line in its whole form: every integer has digits and
// lies in its range (coordinates within CoordinateLimit), no value is missing
// at the end of the line, values between parentheses are closed by ')', and a
// text after '#' has its '#'. A line cut short, or holding something else where
// a value belongs, does not match: Ok() turns false and stays so.
class LineFields {
public:
    explicit LineFields(std::string_view line) : c_(ValuesOf(line)) {}

    std::int32_t Coordinate() { return Integer(CoordinateLimit); }
    std::int32_t Integer(i64 limit = std::numeric_limits<std::int32_t>::max()) {
        if (!DigitAhead()) ok_ = false;
        std::int32_t err = 0;
        const std::int32_t v = ReadFileInteger(c_, err);
        if (err != 0 || v < -limit || v > limit) ok_ = false;
        return ok_ ? v : 0;
    }
    // A real as ReadFileReal reads it (a malformed one gives its default); only
    // a value missing at the end of the line does not match.
    double Real() {
        while (!c_.AtEnd() && c_.Text[c_.Pos] == ' ') ++c_.Pos;
        if (c_.AtEnd()) ok_ = false;
        return ReadFileReal(c_);
    }
    // The value read last ended at ')', or blanks and then ')' follow it.
    void Closed() {
        if (!ok_ || c_.Pos == 0) return void(ok_ = false);
        if (c_.Text[c_.Pos - 1] == ')') return;
        size_t p = c_.Pos;
        if (c_.Text[p - 1] != ' ') return void(ok_ = false);
        while (p < c_.Text.size() && c_.Text[p] == ' ') ++p;
        if (p >= c_.Text.size() || c_.Text[p] != ')') return void(ok_ = false);
        c_.Pos = p + 1;
    }
    // A '#' follows the value read last (or ended it).
    void Hash() {
        if (c_.Text.find('#', c_.Pos == 0 ? 0 : c_.Pos - 1) == std::string_view::npos) ok_ = false;
    }
    // Reads n coordinates, each followed by its separator, then the closing ')'.
    bool ClosedCoordinates(std::int32_t* v, int n) {
        for (int i = 0; i < n; ++i) v[i] = Coordinate();
        Closed();
        return ok_;
    }

    bool Ok() const { return ok_; }
    FileLineCursor& Cursor() { return c_; }

private:
    bool DigitAhead() const {
        size_t p = c_.Pos;
        while (p < c_.Text.size() && c_.Text[p] == ' ') ++p;
        if (p < c_.Text.size() && c_.Text[p] == '+') ++p;
        if (p < c_.Text.size() && c_.Text[p] == '-') ++p;
        return p < c_.Text.size() && c_.Text[p] >= '0' && c_.Text[p] <= '9';
    }

    FileLineCursor c_;
    bool ok_ = true;
};

// The pin kind coded by the two numbers of a pin line.
char DecodePinKind(double a, double b) {
    // Whole numbers need no rounding.
    auto whole = [](double x) { return std::fabs(x) <= 1e15 && x == std::trunc(x) ? static_cast<i64>(x) : Round(x); };
    const i64 ra = std::llabs(whole(a));
    const i64 rb = std::llabs(whole(b));
    if (ra == 0) return '?';
    if (rb < 10) return '-';
    if (rb < 20) return '+';
    if (rb < 30) return 'I';
    if (rb < 40) return 'O';
    if (rb < 50) return '3';
    return 'u';
}

// The two numbers written for a pin kind.
const char* EncodePinKind(char kind) {
    switch (kind) {
    case '-': return "1,0";
    case '+': return "1,10";
    case 'I': return "1,20";
    case 'O': return "1,30";
    case '3': return "1,40";
    case 'u': return "1,50";
    default: return "0,0";
    }
}

// Restores the working folder when it leaves scope.
class WorkingFolderGuard {
public:
    WorkingFolderGuard() : saved_(CurrentDir()) {}
    ~WorkingFolderGuard() { ChangeCurrentDir(saved_); }
    WorkingFolderGuard(const WorkingFolderGuard&) = delete;
    WorkingFolderGuard& operator=(const WorkingFolderGuard&) = delete;

private:
    std::string saved_;
};

// One pass of the reader over the lines of a file.
// The next "BB" line (capitals only): the drawing box every schematic holds.
std::optional<std::string_view> NextBoxLine(SharedTextIn& in) {
    while (!in.Eof()) {
        const std::string_view line = in.ReadLineView();
        if (line.size() >= 2 && line[0] == 'B' && line[1] == 'B') return line;
    }
    return std::nullopt;
}

class SchematicReader {
public:
    SchematicReader(const std::string& fileName, int mode) : fileName_(fileName), mode_(mode) {
        startCount_ = Sch().SymbolCount;
    }

    // First pass: the first "BB" line (capitals only) sets SchematicBox. False when none.
    bool FindFileBox(SharedTextIn& in) {
        const std::optional<std::string_view> line = NextBoxLine(in);
        if (!line) return false;
        LineFields f(*line);
        if (!f.ClosedCoordinates(fileBox_, 4)) formatError_ = true;
        else ReadBox(fileBox_);
        return true;
    }

    void SetOffset(std::int32_t dx, std::int32_t dy) {
        dx_ = dx;
        dy_ = dy;
    }
    const std::int32_t* FileBox() const { return fileBox_; }
    bool Stopped() const { return stopped_; }
    bool FormatError() const { return formatError_; }
    bool FileTruncated() const { return truncated_; }

    // Reads to the end line or the end of the file. A file that ends inside a
    // symbol block, or that began with the writer's header (which promises the
    // end line) and ends without it, is truncated.
    void ReadAll(SharedTextIn& in) {
        bool headed = false;
        bool first = true;
        while (!stopped_ && !in.Eof()) {
            const std::string_view line = in.ReadLineView();
            if (first) headed = line.compare(0, 7, "Rudevi ") == 0;
            first = false;
            ReadLine(line);
        }
        if (truncated_) return;
        if (inside_ || (headed && !sawEnd_)) Truncated(inside_);
    }

private:
    // The symbol that the lines of a symbol block apply to: the last one of the
    // table, provided this read created it (a symbol that was in the table before
    // the read is never changed) and the table did not refuse it. 0 when none.
    int CurrentSymbol() const {
        const int n = Sch().SymbolCount;
        return (n > startCount_ && !refused_) ? n : 0;
    }

    void ReadLine(std::string_view line) {
        const char a = KeyLetter(line, 0), b = KeyLetter(line, 1);
        auto is = [&](char x, char y) { return a == x && b == y; };
        if (is('T', 'E') && KeyLetter(line, 2) == 'X') return ReadText(line);
        if (is('B', 'B')) return ReadBoxLine(line);
        if (is('C', 'N')) return ReadContact(line);
        if (is('D', 'A')) return ReadDate(line);
        if (is('F', 'S')) return EndSymbol();
        if (is('F', 'F')) {
            stopped_ = true;
            sawEnd_ = true;
            return;
        }
        if (is('L', 'I')) return ReadLig(line);
        if (is('M', 'O')) return ReadModel(line);
        if (is('P', 'I')) return ReadPin(line);
        if (is('P', 'R')) return ReadProps(line);
        if (is('R', 'E')) return ReadRect(line);
        if (is('S', 'Y')) return ReadSymbol(line);
        if (is('S', 'P')) return ReadSpice(line);
        if (is('T', 'I')) return ReadTitle(line);
        if (is('V', 'I')) return ReadVis(line);
        // "AM", "CO", "ME", "OP" and unknown keywords: nothing to keep.
    }

    // Reads the n coordinates of a line "(x1,y1,...)" shifted by the offset; false
    // (a format error) when the line does not match its form.
    bool ClosedValues(std::string_view line, std::int32_t* v, int n) {
        LineFields f(line);
        if (!f.ClosedCoordinates(v, n)) return Fail();
        return Shift(v, v, n);
    }

    // Reads the point of a line "x y  #text" shifted by the offset.
    bool PointBeforeHash(std::string_view line, std::int32_t* v) {
        LineFields f(line);
        v[0] = f.Coordinate();
        v[1] = f.Coordinate();
        f.Hash();
        if (!f.Ok()) return Fail();
        return Shift(v, v, 2);
    }

    // Reads the one integer of a line "MODEL code", "VIS flags".
    bool Number(std::string_view line, std::int32_t& v) {
        LineFields f(line);
        v = f.Integer();
        return f.Ok() || Fail();
    }

    bool Shift(const std::int32_t* in, std::int32_t* out, int n) {
        for (int i = 0; i < n; ++i) {
            const auto r = Offset(in[i], i % 2 == 0 ? dx_ : dy_);
            if (!r) return Fail();
            out[i] = *r;
        }
        return true;
    }

    bool Fail() {
        formatError_ = true;
        return false;
    }

    void ReadBox(const std::int32_t* v) {
        Sch().SchematicBox = {v[0], v[1], v[2], v[3]};
        if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0) Truncated();
    }

    // Reading stops; the symbol being read (by default the last one this read
    // made) is dropped.
    void Truncated(bool dropSymbol = true) {
        stopped_ = true;
        truncated_ = true;
        if (const int i = dropSymbol ? CurrentSymbol() : 0) Sch().Symbols[i].Active = 0;
        ShowStatus("Wrong symbol format, file truncated ");
    }

    void ReadBoxLine(std::string_view line) {
        std::int32_t v[4];
        LineFields f(line);
        if (!inside_) {
            if (f.ClosedCoordinates(v, 4)) ReadBox(v);
            else Fail();
            return;
        }
        if (!f.ClosedCoordinates(rawSymbolBox_, 4)) return void(Fail());
        if (rawSymbolBox_[0] == 0 && rawSymbolBox_[1] == 0 && rawSymbolBox_[2] == 0 && rawSymbolBox_[3] == 0)
            return Truncated();
        if (!Shift(rawSymbolBox_, v, 4)) return;
        if (const int i = CurrentSymbol()) {
            PlacedSymbol& p = Sch().Symbols[i];
            p.Box = {v[0], v[1], v[2], v[3]};
            p.Colour = ' ';
        }
    }

    // Whether a contact is already at a point is looked up in a set of the active
    // contacts' positions, made at the first contact line and kept by this read.
    void ReadContact(std::string_view line) {
        std::int32_t v[2];
        if (!ClosedValues(line, v, 2)) return;
        SchematicState& s = Sch();
        if (!contactsIndexed_) {
            contactsIndexed_ = true;
            for (int i = 1; i <= s.ContactCount; ++i) {
                const SchematicContact& c = s.Contacts[i];
                if (c.State != 0) contactsAt_.insert(PointKey(c.X, c.Y));
            }
        }
        const std::uint64_t key = PointKey(v[0], v[1]);
        const int before = s.ContactCount;
        AddContactKnown(v[0], v[1], contactsAt_.count(key) != 0, s.CoreErrorCode);
        if (s.ContactCount > before) contactsAt_.insert(key);
    }

    static std::uint64_t PointKey(std::int32_t x, std::int32_t y) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 | static_cast<std::uint32_t>(y);
    }

    // A date line before the symbol line (as user-symbol files have it) belongs to
    // the symbol that follows; inside a symbol block to that symbol.
    void ReadDate(std::string_view line) {
        const std::string info = TextFrom(line, 5);
        if (!inside_) {
            pendingInfo_ = info;
            return;
        }
        if (const int i = CurrentSymbol()) Sch().Symbols[i].Info = info;
    }

    void EndSymbol() {
        if (inside_) {
            if (const int i = CurrentSymbol()) {
                AutoNameSymbol();
                DrawSymbol(i);
            }
        }
        inside_ = false;
        refused_ = false;
    }

    void ReadLig(std::string_view line) {
        std::int32_t v[4];
        if (!ClosedValues(line, v, 4)) return;
        if (!inside_) {
            AddLine(v[0], v[1], v[2], v[3], Sch().CoreErrorCode);
        } else if (const int i = CurrentSymbol()) {
            AddFigureLine(i, v[0], v[1], v[2], v[3], Sch().CoreErrorCode);
        }
    }

    void ReadModel(std::string_view line) {
        std::int32_t v = 0;
        if (!Number(line, v)) return;
        if (const int i = CurrentSymbol()) Sch().Symbols[i].Kind = v;
    }

    void ReadPin(std::string_view line) {
        LineFields f(line);
        std::int32_t v[2];
        v[0] = f.Coordinate();
        v[1] = f.Coordinate();
        const double a = f.Real();
        const double b = f.Real();
        f.Closed();
        if (!f.Ok() || !Shift(v, v, 2)) return void(Fail());
        const std::string name = TextFrom(line, f.Cursor().Pos);
        if (const int i = CurrentSymbol()) AddPin(i, v[0], v[1], DecodePinKind(a, b), name, Sch().CoreErrorCode);
    }

    // Values are separated by single blanks, as the writer puts them, so an empty
    // slot stays empty and the values after it keep their slots.
    void ReadProps(std::string_view line) {
        const int i = CurrentSymbol();
        if (!i) return;
        PlacedSymbol& p = Sch().Symbols[i];
        p.Props.Clear();
        FileLineCursor c = ValuesOf(line);
        for (int blanks = 0; blanks < 3 && !c.AtEnd() && c.Text[c.Pos] == ' '; ++blanks) ++c.Pos;
        // Each blank ends a slot's value. An empty value is not stored: the
        // cleared slot reads empty already.
        const std::string_view text = c.Text;
        size_t start = c.Pos;
        for (int slot = 1; slot <= PropSlotCount; ++slot) {
            size_t end = start;
            while (end < text.size() && text[end] != ' ') ++end;
            if (end > start) p.Props[slot] = ShortText(text.substr(start, end - start));
            if (end >= text.size()) break;
            start = end + 1;
        }
        if (mode_ == rmInsertAtClick) {
            if (SchHooks().ApplyTechnologyDefaults)
                SchHooks().ApplyTechnologyDefaults(i);
            else
                ApplyTechnologyDefaults(i);
        }
    }

    void ReadRect(std::string_view line) {
        // "(x,y,w,h)" gives the colour 'r'; "(x,y,w,h,c)" the letter c.
        LineFields f(line);
        std::int32_t v[4];
        v[0] = f.Coordinate();
        v[1] = f.Coordinate();
        v[2] = f.Integer();
        v[3] = f.Integer();
        if (!f.Ok()) return void(Fail());
        const FileLineCursor& c = f.Cursor();
        char colour = 'r';
        if (c.Text[c.Pos - 1] == ',') {
            if (c.Pos + 1 >= c.Text.size() || c.Text[c.Pos + 1] != ')') return void(Fail());
            colour = c.Text[c.Pos];
        } else {
            f.Closed();
            if (!f.Ok()) return void(Fail());
        }
        const int i = CurrentSymbol();
        if (!i) return;
        PlacedSymbol& p = Sch().Symbols[i];
        i64 r[4] = {v[0], v[1], static_cast<i64>(v[0]) + v[2], static_cast<i64>(v[1]) + v[3]};
        if (r[2] == 0 && r[3] == 0) {
            const i64 bx = rawSymbolBox_[0], by = rawSymbolBox_[1];
            if (p.Kind == skLight) r[0] = bx + 1, r[1] = by + 1, r[2] = bx + 5, r[3] = by + 5;
            else if (p.Kind == skButton) r[0] = bx + 1, r[1] = by + 1, r[2] = bx + 7, r[3] = by + 7;
            else if (p.Kind == skClock) r[0] = bx + 2, r[1] = by + 1, r[2] = bx + 6, r[3] = by + 4;
        }
        std::int32_t out[4];
        for (int k = 0; k < 4; ++k) {
            const auto shifted = Offset(r[k], k % 2 == 0 ? dx_ : dy_);
            if (!shifted) return void(Fail());
            out[k] = *shifted;
        }
        p.Rect = {out[0], out[1], out[2], out[3]};
        p.Colour = colour;
    }

    void ReadSymbol(std::string_view line) {
        SchematicState& s = Sch();
        if (line.find('#') == std::string_view::npos) {
            // A symbol line without its name: the lines of its block go nowhere.
            Fail();
            inside_ = true;
            refused_ = true;
            pendingInfo_.reset();
            return;
        }
        std::string name = HashText(line);
        if (mode_ >= rmInsertAtClick && mode_ <= rmInsertAtPoint) name = MakeUniqueSymbolName(name);
        const int before = s.SymbolCount;
        AddSymbol(name, s.CoreErrorCode);
        inside_ = true;
        refused_ = s.SymbolCount == before;
        rawSymbolBox_[0] = rawSymbolBox_[1] = rawSymbolBox_[2] = rawSymbolBox_[3] = 0;
        if (const int i = CurrentSymbol()) {
            PlacedSymbol& p = s.Symbols[i];
            p.SpiceLineCount = 0;
            if (pendingInfo_) p.Info = *pendingInfo_;
        }
        pendingInfo_.reset();
    }

    void ReadSpice(std::string_view line) {
        const int i = CurrentSymbol();
        if (!i) return;
        PlacedSymbol& p = Sch().Symbols[i];
        if (p.SpiceLineCount == 0) p.SpiceLines.Clear();
        // The text is kept whole: a symbol whose text does not fit is refused,
        // never cut.
        if (p.SpiceLineCount >= MaxSpiceLines) {
            ErrorBox(SpiceTextTooLongMessage(p.SymbolName));
            Truncated();
            return;
        }
        ++p.SpiceLineCount;
        p.SpiceLines[p.SpiceLineCount] = line.size() > 4 ? std::string(line.substr(4)) : std::string();
    }

    void ReadTitle(std::string_view line) {
        std::int32_t v[2];
        if (!PointBeforeHash(line, v)) return;
        if (const int i = CurrentSymbol()) {
            PlacedSymbol& p = Sch().Symbols[i];
            p.TitleX = v[0];
            p.TitleY = v[1];
            p.Title = HashText(line);
        }
    }

    void ReadText(std::string_view line) {
        std::int32_t v[2];
        if (PointBeforeHash(line, v)) AddText(v[0], v[1], HashText(line), Sch().CoreErrorCode);
    }

    void ReadVis(std::string_view line) {
        std::int32_t v = 0;
        if (!Number(line, v)) return;
        if (v < 0 || v > 0xFFFF) return void(Fail());
        if (const int i = CurrentSymbol()) Sch().Symbols[i].Vis = static_cast<std::uint16_t>(v);
    }

    std::string fileName_;
    int mode_;
    int startCount_ = 0;
    std::int32_t dx_ = 0, dy_ = 0;
    std::int32_t fileBox_[4] = {0, 0, 0, 0};
    std::int32_t rawSymbolBox_[4] = {0, 0, 0, 0};
    bool inside_ = false;
    bool refused_ = false;
    bool stopped_ = false;
    bool sawEnd_ = false;
    bool truncated_ = false;
    bool formatError_ = false;
    std::optional<std::string> pendingInfo_;
    bool contactsIndexed_ = false;
    std::unordered_set<std::uint64_t> contactsAt_;
};

}  // namespace

std::int32_t ReadFileInteger(FileLineCursor& line, std::int32_t& err) {
    const std::string_view t = line.Text;
    while (!line.AtEnd() && t[line.Pos] == ' ') ++line.Pos;
    if (!line.AtEnd() && t[line.Pos] == '+') ++line.Pos;
    bool negative = false;
    if (!line.AtEnd() && t[line.Pos] == '-') {
        negative = true;
        ++line.Pos;
    }
    i64 v = 0;
    bool tooLarge = false;
    const i64 limit = negative ? -static_cast<i64>(std::numeric_limits<std::int32_t>::min())
                               : std::numeric_limits<std::int32_t>::max();
    while (!line.AtEnd() && t[line.Pos] >= '0' && t[line.Pos] <= '9') {
        if (!tooLarge) {
            v = 10 * v + (t[line.Pos] - '0');
            if (v > limit) tooLarge = true;
        }
        ++line.Pos;
    }
    if (!line.AtEnd()) ++line.Pos;  // the character that ends the number
    if (tooLarge) {
        err = ecFormatError;
        return 0;
    }
    return static_cast<std::int32_t>(negative ? -v : v);
}

double ReadFileReal(FileLineCursor& line) {
    constexpr double kMinimum = -100000.0, kMaximum = 100000.0;
    const std::string_view t = line.Text;
    while (!line.AtEnd() && t[line.Pos] == ' ') ++line.Pos;
    const size_t start = line.Pos;
    if (!line.AtEnd() && (t[line.Pos] == '+' || t[line.Pos] == '-')) ++line.Pos;
    const size_t digitsFrom = line.Pos;
    bool plain = true;  // digits only after the sign
    std::uint64_t whole = 0;
    size_t end = line.Pos;
    while (!line.AtEnd()) {
        const char c = t[line.Pos++];
        if (c >= '0' && c <= '9') {
            whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
        } else if (c == '-' || c == '.' || c == 'E' || c == 'e') {
            plain = false;
        } else {
            break;
        }
        end = line.Pos;
    }
    // A plain integer of at most 18 digits is exact either way: the same value
    // ParseSpiceReal gives, kept within its range.
    if (plain && end > digitsFrom && end - digitsFrom <= 18) {
        const auto magnitude = static_cast<double>(whole);
        const double value = t[start] == '-' ? -magnitude : magnitude;
        return value < kMinimum ? kMinimum : (value > kMaximum ? kMaximum : value);
    }
    double value = 0;
    bool ok = false;
    ParseSpiceReal(std::string(t.substr(start, end - start)), value, ok, kMinimum, kMaximum, 1.0);
    return value;
}

std::string TextAfterHash(const std::string& line) { return HashText(line); }

std::string SpiceTextTooLongMessage(const std::string& symbol) {
    return "The SPICE text of the symbol " + symbol + " has more than " + std::to_string(MaxSpiceLines) +
           " lines: the symbol is not loaded.";
}

bool IsSchematicFile(const std::string& fileName) {
    SharedTextIn in;
    const int code = in.Open(fileName);
    const bool boxed = code == 0 && NextBoxLine(in).has_value();
    in.Close();
    if (boxed) return true;
    Sch().ErrorSubject = fileName;
    ShowSchematicError(code != 0 ? ecReadError : ecFormatError);
    ShowStatus("Error loading " + fileName);
    return false;
}

bool ParseSchematicFile(const std::string& fileName, int mode) {
    SchematicState& s = Sch();
    s.CircuitExtracted = false;
    s.SchematicModified = true;
    SharedTextIn& in = s.SchematicInFile;
    s.CoreErrorCode = in.Open(fileName);
    ShowStatus("Edit \"" + fileName + "\"");
    const std::int32_t keptX = SnapToGrid(Clamp32(static_cast<i64>(s.SchematicBox.x2) + 50));
    const std::int32_t keptY = SnapToGrid(s.SchematicBox.y1);
    s.LastActionKind = ukNone;

    SchematicReader reader(fileName, mode);
    if (s.CoreErrorCode != 0) {
        s.ErrorSubject = fileName;
        ShowSchematicError(ecReadError);
    } else if (!reader.FindFileBox(in)) {
        s.ErrorSubject = fileName;
        ShowSchematicError(ecFormatError);
        s.CoreErrorCode = ecFormatError;
        in.Close();
    } else {
        ShowStatus("Fix " + fileName);
        i64 dx = 0, dy = 0;
        if (mode == rmInsertAtClick) {
            dx = SnapToGrid(Clamp32(static_cast<i64>(ScreenToWorldX(s.ClickPoint.x)) - reader.FileBox()[2]));
            dy = SnapToGrid(Clamp32(static_cast<i64>(ScreenToWorldY(s.ClickPoint.y)) - reader.FileBox()[3]));
            s.PressScreenPoint = {std::clamp(WorldToScreenX(s.PressPoint.x), s.CanvasRect.x1, s.CanvasRect.x2),
                                  std::clamp(WorldToScreenY(s.PressPoint.y), s.CanvasRect.y1, s.CanvasRect.y2)};
            s.LastActionKind = ukSymbolAdded;
        } else if (mode == rmInsertRight) {
            dx = static_cast<i64>(keptX) - SnapToGrid(s.SchematicBox.x1);
            dy = static_cast<i64>(keptY) - SnapToGrid(s.SchematicBox.y1);
        } else if (mode == rmInsertAtPoint) {
            dx = s.SymbolInsertPoint.x;
            dy = s.SymbolInsertPoint.y;
        }
        reader.SetOffset(Clamp32(dx), Clamp32(dy));
        if (!reader.Stopped()) {
            in.Rewind();
            reader.ReadAll(in);
        }
        in.Close();
    }

    ScanCommandTexts();
    if (reader.FormatError()) {
        s.ErrorSubject = fileName;
        ShowSchematicError(ecFormatError);
    }
    // A truncated file is never reported as loaded.
    if (s.CoreErrorCode != 0 || reader.FormatError() || reader.FileTruncated()) {
        ShowStatus("Error loading " + fileName);
        s.CoreErrorCode = 0;
        return false;
    }
    ShowStatus("Loaded " + fileName);
    return true;
}

namespace {

// The file's text, built in one string: numbers are appended in place.
class FileTextBuilder {
public:
    FileTextBuilder& operator<<(std::string_view t) {
        text_.append(t);
        return *this;
    }
    FileTextBuilder& operator<<(char c) {
        text_.push_back(c);
        return *this;
    }
    FileTextBuilder& operator<<(i64 v) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        text_.append(buf, r.ptr);
        return *this;
    }
    FileTextBuilder& operator<<(std::int32_t v) { return *this << static_cast<i64>(v); }
    FileTextBuilder& Box(std::string_view tag, i64 x1, i64 y1, i64 x2, i64 y2) {
        return *this << tag << '(' << x1 << ',' << y1 << ',' << x2 << ',' << y2 << ")\n";
    }
    std::string Take() { return std::move(text_); }
    void Reserve(size_t n) { text_.reserve(n); }

private:
    std::string text_;
};

}  // namespace

std::string SchematicFileText(const std::string& fileName) {
    SchematicState& s = Sch();
    FileTextBuilder out;
    out.Reserve(4096 + 400 * static_cast<size_t>(s.SymbolCount) + 24 * static_cast<size_t>(s.WireCount));
    out << SchematicFileHeader << '\n';
    out << "VERSION " << NowDateTimeText() << '\n';
    const IntRect& box = s.SchematicBox;
    out.Box("BB", box.x1, box.y1, box.x2, box.y2);
    for (int i = 1; i <= s.SymbolCount; ++i) {
        const PlacedSymbol& p = s.Symbols[i];
        if (p.Active == 0) continue;
        out << "SYM  #" << p.SymbolName << '\n';
        out.Box("BB", p.Box.x1, p.Box.y1, p.Box.x2, p.Box.y2);
        out << "TITLE " << p.TitleX << ' ' << p.TitleY << "  #" << p.Title << '\n';
        out << "MODEL " << p.Kind << '\n';
        out << "PROP   ";
        for (int k = 1; k <= PropSlotCount; ++k) out << p.Props[k] << ' ';
        out << '\n';
        out << "REC(" << p.Rect.x1 << ',' << p.Rect.y1 << ',' << static_cast<i64>(p.Rect.x2) - p.Rect.x1 << ','
            << static_cast<i64>(p.Rect.y2) - p.Rect.y1 << ',' << p.Colour << ")\n";
        out << "VIS " << static_cast<i64>(p.Vis) << '\n';
        for (int k = 1; k <= p.PinCount; ++k) {
            const SymbolPin& q = p.Pins[k];
            out << "PIN(" << q.X << ',' << q.Y << ',' << EncodePinKind(q.PinKind) << ')' << q.Name << '\n';
        }
        for (int k = 1; k <= p.FigureLineCount; ++k) {
            const SymbolFigureLine& f = p.FigureLines[k];
            out.Box("LIG", f.X1, f.Y1, f.X2, f.Y2);
        }
        for (int k = 1; k <= p.SpiceLineCount; ++k) out << "SPI " << p.SpiceLines[k] << '\n';
        out << "FSYM\n";
    }
    ShowStatus("Contacts..");
    for (int i = 1; i <= s.ContactCount; ++i) {
        const SchematicContact& c = s.Contacts[i];
        if (c.State != 0) out << "CNC(" << c.X << ' ' << c.Y << ")\n";
    }
    ShowStatus("Lignes..");
    for (int i = 1; i <= s.WireCount; ++i) {
        const SchematicWire& w = s.Wires[i];
        if (w.State != 0) out.Box("LIG", w.X1, w.Y1, w.X2, w.Y2);
    }
    for (int i = 1; i <= s.TextCount; ++i) {
        const SchematicText& t = s.Texts[i];
        if (t.Active != 0) out << "TEXT " << t.X << ' ' << t.Y << "  #" << t.Text << '\n';
    }
    out << "FFIG " << fileName << '\n';
    return out.Take();
}

void WriteSchematicFile(const std::string& fileName) {
    SchematicState& s = Sch();
    // A group still picked (or being moved) goes back into the drawing first:
    // the file holds every item, and no moving copy.
    CancelPickedGroup();
    ShowStatus("Clean schematic diagram...");
    std::int32_t merged = 0;
    MergeOverlappingLines(merged);
    ShowStatus("Save \"" + fileName + "\"...");
    SharedTextOut& out = s.SchematicOutFile;
    s.CoreErrorCode = out.Rewrite(fileName);
    PurgeDeletedItems();
    if (s.CoreErrorCode == 0) {
        ComputeSchematicBox();
        out.Write(SchematicFileText(fileName));
        s.CoreErrorCode = out.Close();
    }
    if (s.CoreErrorCode != 0) {
        out.Discard();
        s.ErrorSubject = fileName;
        ShowSchematicError(ecWriteError, ": " + out.Why());
        return;
    }
    SetCurrentFileName(fileName);
    s.SchematicModified = false;
    ShowStatus(fileName + " saved...");
}

void SaveSchematicAs() {
    SchematicState& s = Sch();
    ChangeCurrentDir(Util().StartDir);
    if (!SchHooks().AskSaveFileName) return;
    const std::string chosen = SchHooks().AskSaveFileName("Save As", "sch", ReplaceExtension(s.CurrentFileName, ".sch"));
    if (chosen.empty()) return;
    if (FileExists(chosen)) {
        // Cancel leaves the schematic and the current file name as they were.
        if (Ui().MessageBox("This file already exist. Will you overwrite it?", "Warning",
                            MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return;
    }
    // A saved file becomes the current one; a refused save keeps the name the
    // drawing had, which still names its last saved file.
    WriteSchematicFile(chosen);
}

void ReadSymbolBox(const std::string& fileName) {
    SchematicState& s = Sch();
    if (FindExistingFile(fileName).empty()) return;
    SharedTextIn& in = s.SchematicInFile;
    s.CoreErrorCode = in.Open(fileName);
    while (!in.Eof()) {
        const std::string line = in.ReadLine();
        if (line.size() >= 2 && line[0] == 'B' && line[1] == 'B') {
            std::int32_t v[4];
            if (LineFields(line).ClosedCoordinates(v, 4))
                s.PlacingOutlineSize = {WorldToScreenX(v[2]) - WorldToScreenX(v[0]),
                                        WorldToScreenY(v[3]) - WorldToScreenY(v[1])};
            break;
        }
    }
    in.Close();
}

void InsertSymbolOfKind(std::int32_t kind, int mode) {
    SchematicState& s = Sch();
    WorkingFolderGuard restore;  // every way out restores the working folder
    ChangeCurrentDir(Util().StartDir);
    const std::string name = SymbolKindToLibName(kind);
    if (name == "?") {
        s.ErrorSubject = std::to_string(kind);
        ShowSchematicError(ecRealValue);
        return;
    }
    const std::string wanted = JoinPath(s.SymbolLibDir, name + ".SYM");
    const std::string path = FindExistingFile(wanted);
    if (path.empty()) {
        s.ErrorSubject = wanted;
        ShowSchematicError(ecSymbolReadError);
        return;
    }
    if (mode == 0)
        ParseSchematicFile(path, rmInsertAtClick);
    else if (mode == 3)
        ParseSchematicFile(path, rmInsertAtPoint);
}

void SplitLineUnderSymbol(int symbol) {
    SchematicState& s = Sch();
    if (symbol < 1 || symbol > s.SymbolCount) return;
    const PlacedSymbol& p = s.Symbols[symbol];
    if (p.PinCount != 2) return;
    const SymbolPin a = p.Pins[1], b = p.Pins[2];
    const bool vertical = a.X == b.X;
    if (!vertical && a.Y != b.Y) return;
    const std::int32_t along = vertical ? a.X : a.Y;  // the shared coordinate
    const std::int32_t lo = vertical ? std::min(a.Y, b.Y) : std::min(a.X, b.X);
    const std::int32_t hi = vertical ? std::max(a.Y, b.Y) : std::max(a.X, b.X);
    const int count = s.WireCount;
    for (int i = 1; i <= count; ++i) {
        SchematicWire& w = s.Wires[i];
        if (w.State == 0) continue;
        const bool straight = vertical ? (w.X1 == along && w.X2 == along) : (w.Y1 == along && w.Y2 == along);
        if (!straight) continue;
        const std::int32_t e = vertical ? std::min(w.Y1, w.Y2) : std::min(w.X1, w.X2);
        const std::int32_t g = vertical ? std::max(w.Y1, w.Y2) : std::max(w.X1, w.X2);
        if (!(e <= lo && g >= hi)) continue;
        if (vertical) {
            w.Y1 = e;
            w.Y2 = lo;
        } else {
            w.X1 = e;
            w.X2 = lo;
        }
        if (e == lo) w.State = 0;
        if (hi != g) {
            std::int32_t ignored = 0;
            if (vertical)
                AddLine(along, hi, along, g, ignored);
            else
                AddLine(hi, along, g, along, ignored);
        }
    }
}
