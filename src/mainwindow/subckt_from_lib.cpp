/*
 * Reads a SPICE library's lines into a SpiceLibrary and writes a chosen sub-circuit out as a user
 * symbol file. LibraryReader makes one pass over the lines and copies each into View. Along the
 * way it records each .SUBCKT block's first line, length, terminals, parameter count and called
 * sub-circuits, and rewrites header and call lines so that parameters follow a PARAMS: keyword.
 * SubcircuitSymbolText combines a pin contour from SymbolContourLines with SPI lines that
 * SpiWriter copies from View while splitting coupling statements, then appends the definition of
 * every sub-circuit reached through calls. Public functions number sub-circuits from 1, while
 * FirstLine indexes View from 0.
 */
#include "mainwindow/subckt_from_lib.h"

#include "schematic/tables.h"
#include "util/ascii.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <set>
#include <system_error>
#include <unistd.h>

namespace {

using Words = std::vector<std::string>;

// Only space and tab separate words, so any other whitespace stays inside a word.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

Words SplitWords(const std::string& line) {
    Words w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        size_t j = i;
        while (j < line.size() && !IsBlank(line[j])) ++j;
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

// The words of a statement, an inline comment (a word beginning with ';' or '$') cut off.
Words StatementWords(const std::string& line) {
    Words w = SplitWords(line);
    // SplitWords never yields an empty word, so s[0] exists. A ';' or '$' in the middle of a word
    // does not start a comment.
    auto comment = std::find_if(w.begin(), w.end(), [](const std::string& s) { return s[0] == ';' || s[0] == '$'; });
    w.erase(comment, w.end());
    return w;
}

std::string Upper(std::string s) {
    for (char& c : s) c = AsciiUpper(c);
    return s;
}

bool SameNoCase(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

// Accepts the keyword with or without its colon, in any letter case.
bool IsParamsKeyword(const std::string& w) {
    const std::string u = Upper(w);
    return u == "PARAMS:" || u == "PARAMS";
}

// A parameter word: name=value, or a braced expression.
bool IsParamWord(const std::string& w) { return w.find('=') != std::string::npos || w.back() == '}'; }

// A continuation line: its first non-blank character is '+'. Its words follow the '+'.
bool IsContinuation(const std::string& line) {
    const size_t i = line.find_first_not_of(" \t");
    return i != std::string::npos && line[i] == '+';
}
Words ContinuationWords(const std::string& line) {
    // Callers test IsContinuation first, so a '+' is present, and only the words after the first
    // one count.
    const size_t i = line.find('+');
    return StatementWords(line.substr(i + 1));
}

std::string FirstWordOf(const std::string& line) {
    const Words w = SplitWords(line);
    return w.empty() ? std::string() : w[0];
}

// The reader's state machine over the lines, one line at a time.
class LibraryReader {
public:
    // Keeps a reference to lines, so the vector must outlive Read.
    explicit LibraryReader(const std::vector<std::string>& lines) : in_(lines) {}

    SpiceLibrary Read() {
        for (i_ = 0; i_ < in_.size(); ++i_) {
            // An empty input line is stored as "*", so no line read from the input is empty in
            // View.
            const std::string line = in_[i_].empty() ? "*" : in_[i_];
            lib_.View.push_back(line);
            // This is the line's place in View, which runs ahead of i_ once CallLine has added a
            // line.
            const int index = static_cast<int>(lib_.View.size()) - 1;
            // Outside a block, only a header line starts one. In Header, '+' lines extend the
            // header. Any other line, and every line in Body, is a body line, so the first line
            // after the header is already checked for .ENDS and for calls.
            if (state_ == State::Outside) {
                if (IsSubcircuitHeader(line)) StartSubcircuit(line, index);
            } else if (state_ == State::Header && IsContinuation(line)) {
                HeaderContinuation(line, index);
            } else {
                state_ = State::Body;
                BodyLine(line, index);
            }
        }
        // A block still open at the end is dropped from Subcircuits, but its lines stay in View.
        if (state_ != State::Outside) {
            lib_.Reports.push_back("sub-circuit " + Current().Name + ": no .ENDS before the end of the file, left out");
            lib_.Subcircuits.pop_back();
        }
        return std::move(lib_);
    }

private:
    enum class State { Outside, Header, Body };

    // Valid only while a block is open, because Subcircuits then ends with that block.
    SubModelFound& Current() { return lib_.Subcircuits.back(); }

    // Header words after keyword and name: terminals, then parameters (after a
    // "PARAMS:" word, or from the first name=value word on).
    void TakeHeaderWords(const Words& w, size_t from) {
        // inParams_ persists across continuation lines, so once a parameter has been seen every
        // later header word counts as one. For example, ".SUBCKT AMP in out G=2" gives the
        // terminals in and out and one parameter.
        SubModelFound& s = Current();
        for (size_t k = from; k < w.size(); ++k) {
            // The keyword is recognised only before any parameter, and it is not counted.
            if (!inParams_ && Upper(w[k]) == "PARAMS:") {
                inParams_ = sawKeyword_ = true;
            } else if (inParams_ || w[k].find('=') != std::string::npos) {
                inParams_ = true;
                ++s.NbParamInSub;
            } else {
                s.Terminals.push_back(w[k]);
            }
        }
    }

    void StartSubcircuit(const std::string& line, int index) {
        const Words w = StatementWords(line);
        SubModelFound s;
        // IsSubcircuitHeader has ensured at least three words, so w[1] is the name.
        s.Name = w[1];
        s.FirstLine = index;
        s.LineCount = 1;
        lib_.Subcircuits.push_back(s);
        inParams_ = sawKeyword_ = false;
        TakeHeaderWords(w, 2);
        // Parameters written on the header line without the keyword stay so.
        if (inParams_) sawKeyword_ = true;
        state_ = State::Header;
    }

    // Rewrites the continuation line `index`, whose words are terminals then
    // parameters, with "PARAMS:" before the first parameter.
    void InsertParamsKeyword(int index, const Words& w) {
        // For example, the words c d X=1 are rebuilt as "+ c d PARAMS: X=1".
        std::string rebuilt = "+";
        bool placed = false;
        for (size_t k = 0; k < w.size(); ++k) {
            if (!placed && w[k].find('=') != std::string::npos) {
                rebuilt += " PARAMS:";
                placed = true;
            }
            rebuilt += " " + w[k];
        }
        lib_.View[static_cast<size_t>(index)] = rebuilt;
        sawKeyword_ = true;
    }

    void HeaderContinuation(const std::string& line, int index) {
        const Words w = ContinuationWords(line);
        const bool hadParams = inParams_;
        const bool hadKeyword = sawKeyword_;
        TakeHeaderWords(w, 0);
        // Nothing changes if a keyword was seen before this line, if no parameter has appeared
        // yet, or if this line supplied the keyword itself.
        if (hadKeyword || !inParams_ || sawKeyword_) return;
        // The first parameters of the header, without the keyword: it ends the
        // line before them when they open this line, else it goes before them.
        const bool opensLine = !hadParams && !w.empty() && w[0].find('=') != std::string::npos;
        // index - 1 is the previous header line, because nothing is added to View while in Header.
        // ".SUBCKT A p q" followed by "+ X=1" becomes ".SUBCKT A p q PARAMS:" and "+ X=1".
        if (opensLine) {
            lib_.View[static_cast<size_t>(index) - 1] += " PARAMS:";
            sawKeyword_ = true;
        } else {
            InsertParamsKeyword(index, w);
        }
    }

    void BodyLine(const std::string& line, int index) {
        const std::string first = FirstWordOf(line);
        // LineCount runs from the header through the .ENDS line in View, so a header at 10 and
        // .ENDS at 14 give 5. Only lines whose first word starts with X are treated as calls.
        if (Upper(first) == ".ENDS") {
            Current().LineCount = index - Current().FirstLine + 1;
            state_ = State::Outside;
            return;
        }
        if (!first.empty() && AsciiUpper(first[0]) == 'X') CallLine(line, index);
    }

    // A call: its words with those of the continuation lines after it.
    void CallLine(const std::string& line, int index) {
        const Words own = StatementWords(line);
        Words all = own;
        size_t last = i_;
        // Continuation words are gathered from the input, not from View. Those '+' lines are read
        // again later as body lines, where they match neither .ENDS nor X.
        while (last + 1 < in_.size() && IsContinuation(in_[last + 1])) {
            ++last;
            for (const std::string& w : ContinuationWords(in_[last])) all.push_back(w);
        }
        // The name is the word before PARAMS:, or, without the keyword, the word before the
        // trailing run of parameter words. In "X1 a b AMP G=2 H=3" the name is AMP and the
        // parameters start at G=2.
        size_t nameAt = 0;  // index in `all` of the called name; 0 none
        size_t firstParam = all.size();
        for (size_t k = 1; k < all.size(); ++k) {
            if (IsParamsKeyword(all[k])) {
                nameAt = k - 1;
                firstParam = k + 1;
                break;
            }
        }
        if (nameAt == 0) {
            size_t k = all.size();
            while (k > 1 && IsParamWord(all[k - 1])) --k;
            nameAt = k - 1;
            firstParam = k;
        }
        // A call with only one word before its parameters has no name, so it is reported and not
        // recorded.
        if (nameAt == 0) {
            lib_.Reports.push_back("call without a sub-circuit name: " + line);
            return;
        }
        SubModelFound& s = Current();
        const std::string m = all[nameAt];
        // Each called name is recorded once per calling sub-circuit, with the parameters of its
        // first call only. The comparison is case-sensitive.
        for (const ModelCalledType& c : s.ModelCalled)
            if (c.Name == m) return;
        ModelCalledType call;
        call.Name = m;
        for (size_t k = firstParam; k < all.size(); ++k) {
            lib_.ParamPile.push_back(all[k]);
            // indFirstParamInPile is 1-based, taken as the pile size right after the first push,
            // and it is set only when the call has parameters.
            if (call.NbParamCalled++ == 0) call.indFirstParamInPile = static_cast<int>(lib_.ParamPile.size());
        }
        s.ModelCalled.push_back(call);
        // Parameters written on the call line itself without the keyword: the
        // line keeps the words up to the name, followed by " PARAMS:", and a new
        // continuation line carries those parameters.
        const bool keywordFollows = nameAt + 1 < all.size() && IsParamsKeyword(all[nameAt + 1]);
        // This applies only when parameters follow the name on the call's own line and no keyword
        // comes next. "X1 a b AMP G=2" becomes "X1 a b AMP  PARAMS:" plus a new line "+G=2 ",
        // which lands right after the call because the next input line has not been read yet.
        if (nameAt + 1 < own.size() && !keywordFollows) {
            std::string head, tail = "+";
            for (size_t k = 0; k <= nameAt; ++k) head += own[k] + " ";
            for (size_t k = nameAt + 1; k < own.size(); ++k) tail += own[k] + " ";
            lib_.View[static_cast<size_t>(index)] = head + " PARAMS:";
            lib_.View.push_back(tail);
        }
    }

    const std::vector<std::string>& in_;
    size_t i_ = 0;
    SpiceLibrary lib_;
    State state_ = State::Outside;
    bool inParams_ = false, sawKeyword_ = false;
};

const SubModelFound* SubAt(const SpiceLibrary& lib, int indSub) {
    // Turns a 1-based sub-circuit number into its record; any number outside 1..size gives
    // nullptr.
    if (indSub < 1 || indSub > static_cast<int>(lib.Subcircuits.size())) return nullptr;
    return &lib.Subcircuits[static_cast<size_t>(indSub - 1)];
}

std::string N(int v) { return std::to_string(v); }

// A statement as a report quotes it: its first 80 characters.
std::string Abridged(const std::string& s) { return s.size() > 80 ? s.substr(0, 80) + " ..." : s; }
std::string Seg(int x1, int y1, int x2, int y2) {
    return "LIG(" + N(x1) + "," + N(y1) + "," + N(x2) + "," + N(y2) + ")";
}
std::string Pin(int x, int y, const std::string& name) { return "PIN(" + N(x) + "," + N(y) + ",1.0,1.0)" + name; }

// Writes view lines as "SPI" lines: blank lines skipped, coupling statements
// split, the continuation lines of a coupling statement taken into it.
class SpiWriter {
public:
    // Appends SPI lines to out and problems to reports, both of which the caller owns.
    SpiWriter(const SpiceLibrary& lib, std::vector<std::string>& out, std::vector<std::string>& reports)
        : lib_(lib), out_(out), reports_(reports) {}

    // first and last are View indices, and both are included.
    void Lines(int first, int last) {
        for (int i = first; i <= last; ++i) Line(i);
    }

private:
    void Line(int i) {
        const std::string& line = lib_.View[static_cast<size_t>(i)];
        if (line.empty()) {
            out_.push_back("SPI ");
            coupling_ = false;
            return;
        }
        const std::string first = FirstWordOf(line);
        // Lines made only of blanks are skipped.
        if (first.empty()) return;
        // coupling_ is set after a K statement, so its '+' lines, already folded into it, are not
        // written a second time.
        if (coupling_ && IsContinuation(line)) return;
        coupling_ = false;
        // Only statements whose first word begins with K are treated as coupling statements; every
        // other line is copied as it is.
        if (AsciiUpper(first[0]) != 'K') {
            out_.push_back("SPI " + line);
            return;
        }
        std::string s = line;
        for (size_t k = static_cast<size_t>(i) + 1; k < lib_.View.size() && IsContinuation(lib_.View[k]); ++k)
            for (const std::string& w : ContinuationWords(lib_.View[k])) s += " " + w;
        bool represented = false;
        for (const std::string& l : CorrectMultipleMutualCouplingLTSPICE(s, represented)) out_.push_back("SPI " + l);
        // When the statement cannot be represented, nothing is written for it. The report counts
        // the inductors as the words minus the K name and the factor, so "K1 L1 0.9" has one.
        if (!represented) {
            const size_t words = StatementWords(s).size();
            const size_t inductors = words > 2 ? words - 2 : 0;
            if (inductors > MaxCoupledInductors)
                reports_.push_back("coupling statement left out (more than " + N(MaxCoupledInductors) +
                                   " inductors: " + N(static_cast<int>(inductors)) + "): " + Abridged(s));
            else
                reports_.push_back("coupling statement left out (fewer than two inductors): " + s);
        }
        coupling_ = true;
    }

    const SpiceLibrary& lib_;
    std::vector<std::string>& out_;
    std::vector<std::string>& reports_;
    bool coupling_ = false;
};

// The library's definition of a called name: an exact match first, else one
// that differs in letter case only (SPICE ignores case).
int FindDefinition(const SpiceLibrary& lib, const std::string& name) {
    // Returns a 1-based number, or 0 when no sub-circuit matches either way.
    for (size_t k = 0; k < lib.Subcircuits.size(); ++k)
        if (lib.Subcircuits[k].Name == name) return static_cast<int>(k) + 1;
    for (size_t k = 0; k < lib.Subcircuits.size(); ++k)
        if (SameNoCase(lib.Subcircuits[k].Name, name)) return static_cast<int>(k) + 1;
    return 0;
}

}  // namespace

bool IsSubcircuitHeader(const std::string& line) {
    // A header is '.' plus SUBCKT in any letter case and then a blank at position 7, holding at
    // least a name and one more word. ".subckt A b" passes, while ".subckt A" and ".SUBCKTX a b"
    // fail.
    if (line.size() <= 8 || line[0] != '.' || !IsBlank(line[7])) return false;
    if (Upper(line.substr(1, 6)) != "SUBCKT") return false;
    return StatementWords(line).size() >= 3;
}

SpiceLibrary ReadSpiceLibraryLines(const std::vector<std::string>& lines) { return LibraryReader(lines).Read(); }

SpiceLibrary ReadLibFileAndExtractSubckt(const std::string& fileName) {
    const std::string found = FindExistingFile(fileName);
    // An empty result from FindExistingFile means not found, which is thrown with the name that
    // was asked for.
    if (found.empty()) throw InOutError(2, fileName);
    return ReadSpiceLibraryLines(ReadTextLines(found));
}

int ReturnNbIOPadSubCircuit(const SpiceLibrary& lib, int indSub) {
    const SubModelFound* s = SubAt(lib, indSub);
    // Returns 0 for a number outside the library.
    return s ? static_cast<int>(s->Terminals.size()) : 0;
}

std::string ReturnNameSubCircuit(const SpiceLibrary& lib, int indSub) {
    const SubModelFound* s = SubAt(lib, indSub);
    return s ? s->Name : std::string();
}

std::string ReturnNameIOPadSubCircuit(const SpiceLibrary& lib, int indSub, int numIO) {
    const SubModelFound* s = SubAt(lib, indSub);
    // numIO is 1-based; an empty name comes back outside the range.
    if (!s || numIO < 1 || numIO > static_cast<int>(s->Terminals.size())) return {};
    return s->Terminals[static_cast<size_t>(numIO - 1)];
}

std::string ExtractSubCircuitModelFromXCall(const std::string& XLine) {
    // Applies the same two rules as CallLine, but to one line only, without continuation lines.
    const Words w = StatementWords(XLine);
    for (size_t k = 1; k < w.size(); ++k)
        if (IsParamsKeyword(w[k])) return w[k - 1];
    size_t k = w.size();
    while (k > 1 && IsParamWord(w[k - 1])) --k;
    return k > 1 ? w[k - 1] : std::string();
}

std::vector<std::string> SymbolContourLines(const SpiceLibrary& lib, int indSub, int padCount, PadDesign design) {
    // A negative count acts as 0. Pins numbered past the sub-circuit's terminal count get empty
    // names.
    const int n = std::max(padCount, 0);
    auto name = [&](int i) { return ReturnNameIOPadSubCircuit(lib, indSub, i); };
    std::vector<std::string> head, pins, segs;
    auto start = [&](int w, int h) {
        head = {"BB(0,0," + N(w) + "," + N(h) + ")", "TITLE 10 -2  #" + ReturnNameSubCircuit(lib, indSub),
                "MODEL 3000", "REC(5,5,30,10)", "VIS 3"};
    };
    switch (design) {
    case PadDesign::LeftRight: {
        // The first half, rounded up, goes left. With n = 5, pins 1–3 sit at x = 0 with y = 5, 15,
        // 25, pins 4–5 at x = 30 with y = 5, 15, and the body edges run at x = 5 and x = 25 from 0
        // to 30.
        const int nL = (n + 1) / 2, c = 10 * nL;
        start(30, c);
        for (int i = 1; i <= n; ++i) {
            const bool left = i <= nL;
            const int y = 10 * (left ? i : i - nL) - 5;
            pins.push_back(Pin(left ? 0 : 30, y, name(i)));
            segs.push_back(left ? Seg(0, y, 5, y) : Seg(25, y, 30, y));
        }
        for (auto s : {Seg(5, 0, 5, c), Seg(5, c, 25, c), Seg(25, 0, 25, c), Seg(5, 0, 25, 0)}) segs.push_back(s);
        break;
    }
    case PadDesign::TopBottom: {
        const int nT = (n + 1) / 2, c = 10 * nT;
        start(c, 30);
        for (int i = 1; i <= n; ++i) {
            const bool top = i <= nT;
            const int x = 10 * (top ? i : i - nT) - 5;
            pins.push_back(Pin(x, top ? 0 : 30, name(i)));
            segs.push_back(top ? Seg(x, 0, x, 5) : Seg(x, 25, x, 30));
        }
        for (auto s : {Seg(0, 5, 0, 25), Seg(0, 25, c, 25), Seg(c, 25, c, 5), Seg(c, 5, 0, 5)}) segs.push_back(s);
        break;
    }
    case PadDesign::FourSides: {
        // The remainder goes left, then to the bottom, then right, and the top gets q. With n = 6,
        // there are 2 pins left at y = 10 and 20, 2 at the bottom at x = 10 and 20 with y = 30, 1
        // right at x = 30, y = 10, and 1 top at x = 10, y = 0, in a 30 x 30 box.
        const int q = n / 4, r = n - 4 * q;
        const int nL = q + (r >= 1), nB = q + (r >= 2), nR = q + (r >= 3);
        const int w = 10 * nB + 10, h = 10 * nL + 10, g = 10 * nL + 5, k = 10 * nB + 5;
        start(w, h);
        for (int i = 1; i <= n; ++i) {
            if (i <= nL) {
                const int y = 10 * i;
                pins.push_back(Pin(0, y, name(i)));
                segs.push_back(Seg(0, y, 5, y));
            } else if (i <= nL + nB) {
                const int x = 10 * (i - nL);
                pins.push_back(Pin(x, h, name(i)));
                segs.push_back(Seg(x, g, x, h));
            } else if (i <= nL + nB + nR) {
                const int y = 10 * (i - nL - nB);
                pins.push_back(Pin(w, y, name(i)));
                segs.push_back(Seg(k, y, w, y));
            } else {
                const int x = 10 * (i - nL - nB - nR);
                pins.push_back(Pin(x, 0, name(i)));
                segs.push_back(Seg(x, 0, x, 5));
            }
        }
        for (auto s : {Seg(5, 5, 5, g), Seg(5, g, k, g), Seg(k, g, k, 5), Seg(k, 5, 5, 5)}) segs.push_back(s);
        break;
    }
    }
    // The output is the head lines, then all pins, then all line segments.
    head.insert(head.end(), pins.begin(), pins.end());
    head.insert(head.end(), segs.begin(), segs.end());
    return head;
}

std::vector<std::string> CorrectMultipleMutualCouplingLTSPICE(const std::string& statement, bool& represented) {
    const Words w = StatementWords(statement);
    // The pairs grow with the square of the inductors: past the limit nothing is written.
    represented = w.size() >= 4 && w.size() - 2 <= static_cast<size_t>(MaxCoupledInductors);
    // A single pair, four words, is returned unchanged. Otherwise each pair gets its own statement
    // named with _1, _2 and so on, all sharing the last word as the factor: "K1 L1 L2 L3 0.9"
    // gives K1_1 L1 L2, K1_2 L1 L3 and K1_3 L2 L3. n inductors give n(n−1)/2 lines.
    if (w.size() == 4) return {statement};
    std::vector<std::string> out;
    if (!represented) return out;
    const std::string& factor = w.back();
    int k = 0;
    for (size_t a = 1; a + 1 < w.size(); ++a)
        for (size_t b = a + 1; b + 1 < w.size(); ++b)
            out.push_back(w[0] + "_" + N(++k) + " " + w[a] + " " + w[b] + " " + factor);
    return out;
}

std::string SubcircuitSymbolText(const SpiceLibrary& lib, int indSub, int padCount, PadDesign design,
                                 std::vector<std::string>& reports) {
    const SubModelFound* s = SubAt(lib, indSub);
    // A number outside the library throws RangeError.
    if (!s) throw RangeError();
    std::vector<std::string> out = {"USER SYMBOL by Rudevi 2.9", "DATE " + NowDateTimeText(), "SYM  #" + s->Name};
    for (const std::string& l : SymbolContourLines(lib, indSub, padCount, design)) out.push_back(l);
    out.push_back("SPI *");
    SpiWriter writer(lib, out, reports);
    const int endLine = s->FirstLine + s->LineCount - 1;
    // The outer block is written only up to the line before its .ENDS. That .ENDS is appended
    // last, so the definitions added below sit inside the outer sub-circuit.
    writer.Lines(s->FirstLine, endLine - 1);

    // Every sub-circuit called, directly or through another, defined once.
    std::deque<ModelCalledType> pending(s->ModelCalled.begin(), s->ModelCalled.end());
    // Calls are followed breadth first. done holds upper-cased names, including the outer one, so
    // each name in any letter case is defined once and a recursive call ends.
    std::set<std::string> done = {Upper(s->Name)};
    while (!pending.empty()) {
        const ModelCalledType call = pending.front();
        pending.pop_front();
        if (!done.insert(Upper(call.Name)).second) continue;
        out.push_back("SPI *");
        out.push_back("SPI *Definition of " + call.Name);
        const int k = FindDefinition(lib, call.Name);
        if (k == 0) {
            reports.push_back("sub-circuit " + call.Name + " is called but not defined in the library");
            continue;
        }
        const SubModelFound& d = lib.Subcircuits[static_cast<size_t>(k - 1)];
        out.push_back("SPI " + lib.View[static_cast<size_t>(d.FirstLine)]);
        // When the call passed parameters and the definition declares none, the call's parameters
        // are appended to the header as '+' lines.
        if (call.NbParamCalled > 0 && d.NbParamInSub == 0)
            for (int p = 0; p < call.NbParamCalled; ++p)
                out.push_back("SPI + " + lib.ParamPile[static_cast<size_t>(call.indFirstParamInPile - 1 + p)]);
        // The rest of the definition, including its own .ENDS, since LineCount runs through it.
        writer.Lines(d.FirstLine + 1, d.FirstLine + d.LineCount - 1);
        // Its calls join the queue; names already done are skipped when they come up.
        for (const ModelCalledType& c : d.ModelCalled) pending.push_back(c);
    }
    out.push_back("SPI " + lib.View[static_cast<size_t>(endLine)]);
    out.push_back("FSYM");
    std::string text;
    for (const std::string& l : out) text += l + '\n';
    return text;
}

void WriteSubInSymFile(const SpiceLibrary& lib, int indSub, int padCount, PadDesign design,
                       const std::string& symFileName, std::vector<std::string>& reports) {
    // The whole text is built before the write starts, so a RangeError leaves no file behind.
    WriteTextFileAtomic(symFileName, SubcircuitSymbolText(lib, indSub, padCount, design, reports));
}

std::string FindLibReference() {
    const SchematicState& st = Sch();
    // Texts are scanned from 1 in table order. The first active one that begins with '.', LIB in
    // any letter case and a blank yields everything after that blank, which may be empty.
    for (int i = 1; i <= st.TextCount; ++i) {
        const SchematicText* t = st.Texts.Get(i);
        if (!t || t->Active == 0 || t->Text.size() < 5) continue;
        if (t->Text[0] == '.' && Upper(t->Text.substr(1, 3)) == "LIB" && t->Text[4] == ' ') return t->Text.substr(5);
    }
    return {};
}

std::string TemporarySymbolFileName() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    // The name depends only on the process id, so every call in one run returns the same path.
    return (dir / ("rudevi_" + std::to_string(::getpid()) + "_temp_sym_file.sym")).string();
}
