/*
 * Decodes an IBIS text into the shared IbisState tables and into the IbisDocument that the window
 * shows. Decode walks the lines and sends each bracketed keyword line to a section reader. Each
 * reader stops at the next '[' line (or at its own end rule) and returns that index, and Decode
 * goes on from there. Lines come through DecodedLines, either from the document's text or streamed
 * from a file that drops the lines already passed. The readers share state: [Model] appends a
 * model from slot 1, and curve and voltage sections fill the latest one. [Pin] writes pin rows and
 * grid cells, and [Package Model] reads '|' keywords. After the walk, Decode derives the package
 * size, the families, the model use counts and the notes on missing models.
 */
#include "ibis/reader/ibis_reader.h"

#include "ibis/reader/ibis_tables.h"
#include "ibis/package/leadframe.h"
#include "schematic/messages.h"
#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

// The text view holds the first lines of a file; the decoder reads them all.
constexpr std::size_t MaxViewLines = 50000;

// The line cut to 255 characters (never inside a UTF-8 character).
std::string CutLine(const std::string& line) { return ShortText(line); }

// The lines the decoder reads, each cut to 255 characters, forward only: the
// text of the document, or a file streamed line by line. Of a file no more is
// held than the lines from the first one still wanted, and the first
// MaxViewLines lines go to the text view as they pass.
class DecodedLines {
public:
    // Text-backed: there is no file and no view. Has compares with the vector's size, and Forget
    // finds nothing to drop.
    explicit DecodedLines(const std::vector<std::string>& text) : text_(&text) {}
    DecodedLines(TextLineReader& file, std::vector<std::string>& view) : file_(&file), view_(&view) {}

    // Line i exists (the file is read on up to it).
    bool Has(int i) {
        if (text_) return i < static_cast<int>(text_->size());
        // Reads on until line i is held or the file ends. Each new line is cut before it goes both
        // to the view (while under its limit) and to the held lines, so the decoder and the view
        // see the same text.
        while (!ended_ && i >= first_ + static_cast<int>(held_.size())) {
            std::string line;
            if (!file_->Next(line)) {
                ended_ = true;
                break;
            }
            if (line.size() > 255) line = CutLine(line);
            if (view_->size() < MaxViewLines) view_->push_back(line);
            held_.push_back(std::move(line));
        }
        return i < first_ + static_cast<int>(held_.size());
    }
    // Line i, after Has(i). References stay valid until the line is forgotten.
    const std::string& Line(int i) const {
        // Precondition: Has(i) is true and i has not been forgotten. A forgotten i would give a
        // negative offset into held_.
        return text_ ? (*text_)[static_cast<size_t>(i)] : held_[static_cast<size_t>(i - first_)];
    }
    // The view takes the lines the decoder left unread, up to its limit.
    void FillView() {
        // When the lines are the document's own text, the view already is that text. A file reader
        // continues from where the decoder stopped, since both share it.
        if (!file_) return;
        for (std::string line; view_->size() < MaxViewLines && file_->Next(line);)
            view_->push_back(line.size() > 255 ? CutLine(line) : line);
    }
    // The lines before i are not wanted again.
    void Forget(int i) {
        // first_ only grows, so a forgotten line can never be read again.
        while (!held_.empty() && first_ < i) {
            held_.pop_front();
            ++first_;
        }
    }

private:
    const std::vector<std::string>* text_ = nullptr;
    TextLineReader* file_ = nullptr;
    std::vector<std::string>* view_ = nullptr;
    std::deque<std::string> held_;  // lines first_, first_ + 1, ...
    int first_ = 0;
    bool ended_ = false;
};

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
bool IsLetterChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The reader's position in the text and the comment character in force.
struct Reader {
    IbisDocument& doc;
    DecodedLines& lines;
    char commentChar = '|';
    bool familyGuessed = false;
    // Used only by NoteMissingModels, to say why a pin's model is absent.
    std::vector<std::string> selectors;  // the names of [Model Selector] sections (not read)
    // The "[model call]" lines of the memo from its fourth line on, so a pin
    // finds its model's line without searching the memo.
    std::unordered_set<std::string> modelCalls;

    bool Has(int i) { return lines.Has(i); }
    const std::string& Line(int i) const { return lines.Line(i); }
    bool StartsSection(int i) const { return !Line(i).empty() && Line(i)[0] == '['; }
    // '|' stays a comment whatever [Comment char] names, since the hidden
    // keywords live in '|' lines.
    bool IsComment(int i) const { return !Line(i).empty() && (Line(i)[0] == '|' || Line(i)[0] == commentChar); }
    // The first line from i that starts a section, or the end; the lines passed
    // over are forgotten.
    int NextSection(int i) {
        while (Has(i) && !StartsSection(i)) lines.Forget(++i);
        return i;
    }
};

// The value after c: past the first c and the blanks after it, tabs as blanks;
// the last character alone when c does not occur before the last character.
std::string ValueAfter(const std::string& line, char c) {
    // Only blanks are skipped after c, so in "[Component]\tX1" the tab becomes a leading blank: "
    // X1". Trailing blanks stay. A bare "[Model]" gives "]", a single character, which
    // ReadModelSection treats as no name.
    const size_t at = line.find(c);
    if (at == std::string::npos || at + 1 >= line.size()) return line.empty() ? std::string() : line.substr(line.size() - 1);
    size_t from = at + 1;
    while (from < line.size() && line[from] == ' ') ++from;
    std::string value = line.substr(from);
    std::replace(value.begin(), value.end(), '\t', ' ');
    return value;
}

// The words of a line in the shared tokenizer's table, 1-based; valid until the
// next line is split.
struct LineWordsView {
    const std::array<std::string, 129>* words;
    int count;
    const std::string& operator[](int i) const { return (*words)[static_cast<size_t>(i)]; }
};
LineWordsView Words(const std::string& line) {
    // The view points into the shared word table, so the next call overwrites any earlier view.
    // Each loop therefore splits its line and uses the words before splitting again.
    SplitLineIntoWords(line);
    return {&Util().LineWords, Util().LineWordCount};
}
int Count(const LineWordsView& words) { return words.count; }

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    return SameFirstChars(text, prefix, static_cast<int>(prefix.size()));
}


// A trailing unit letter ('V', 'A', 's', either case) of a number word dropped,
// so "5V" reads 5 and "-30mA" reads -30m.
std::string WithoutUnit(std::string word, char unit) {
    // A lone unit letter such as "V" is kept, being the whole word. For example "1.2ns" with 's'
    // becomes "1.2n".
    if (word.size() > 1 && AsciiUpper(word.back()) == AsciiUpper(unit)) word.pop_back();
    return word;
}

// A curve data line starts with a number: blank lines, fixture lines (R_fixture,
// C_dut...) and text such as NA give no point.
bool IsNumberLine(const LineWordsView& words) {
    // Only the first character is tested, so "NA" or "R_fixture" give no point, while "-" alone
    // counts as a data line.
    if (Count(words) < 1 || words[1].empty()) return false;
    const char c = words[1][0];
    return IsDigitChar(c) || c == '+' || c == '-' || c == '.';
}

// ---- keyword sections ----

int SkipSection(Reader& rd, int i) { return rd.NextSection(i + 1); }

// The value needs at least two words, and only the first is read: a number between 0.01 and 100,
// 1.2 when unreadable. It becomes the Vref of the latest model, or of slot 0 before any [Model].
// Column 9 of the table is written only once a model exists.
void ReadSupplyVoltage(Reader& rd, const std::string& value) {
    const LineWordsView w = Words(value);
    if (Count(w) < 2) return;
    const double v = SpiceRealOr(WithoutUnit(w[1], 'V'), 0.01, 100, 1.2);
    IbisState& s = Ibis();
    rd.doc.Memo.push_back(".VDD=" + FixedDot(v, 4, 2) + " (read \"" + w[1] + "\")");
    s.Models[static_cast<size_t>(s.ModelCount)].Vref = v;
    if (s.ModelCount >= 1) rd.doc.ModelRows[static_cast<size_t>(s.ModelCount - 1)][9] = FixedDot(v, 4, 2) + " V";
    // A zero means no voltage seen yet, so the first value sets both ends of the range.
    if (s.SupplyMax == 0 || s.SupplyMax < v) s.SupplyMax = v;
    if (s.SupplyMin == 0 || s.SupplyMin > v) s.SupplyMin = v;
}

int ReadModelSection(Reader& rd, int i) {
    const std::string name = ValueAfter(rd.Line(i), ']');
    // A name of one character or less (see ValueAfter) skips the section header only.
    if (name.size() <= 1) return i + 1;
    IbisState& s = Ibis();
    // When the table is full the count stays, so this model overwrites the last slot and its row.
    // Its name still goes to ModelItems, which is how NoteMissingModels tells "not kept" from "not
    // defined".
    if (s.ModelCount >= IbisMaxModels) {
        rd.doc.LabelError = "Error : model data base full!";
    } else {
        ++s.ModelCount;
        rd.doc.LabelError = "Loaded " + std::to_string(s.ModelCount) + " models.";
        rd.doc.ModelRows.resize(static_cast<size_t>(s.ModelCount));
    }
    IbisModel& m = s.Models[static_cast<size_t>(s.ModelCount)];
    m.Name = name;
    for (IbisCurve* c : {&m.Pullup, &m.Pulldown, &m.GndClamp, &m.PowerClamp, &m.RisingWaveform, &m.FallingWaveform})
        c->Reset();
    m.FirstLine = i;
    m.UseCount = 0;
    IbisModelRow& row = rd.doc.ModelRows[static_cast<size_t>(s.ModelCount - 1)];
    row = IbisModelRow{};
    row[0] = name;
    rd.doc.ModelItems.push_back(name);
    for (++i; rd.Has(i) && !rd.StartsSection(i); ++i) {
        if (rd.IsComment(i)) continue;
        const LineWordsView w = Words(rd.Line(i));
        if (Count(w) < 2) continue;
        if (w[1] == "Model_type") {
            m.ModelType = w[2];
            row[1] = w[2];
            // Anything that is not "input" or "output" counts as a signal pin.
            const int kind = StartsWithNoCase(w[2], "I/O")      ? pkSignal
                             : StartsWithNoCase(w[2], "input")  ? pkInput
                             : StartsWithNoCase(w[2], "output") ? pkOutput
                                                                : pkSignal;
            IbisPinGrid& g = s.PinGrid;
            // Retypes the current die's pins already stored whose model name begins with this
            // model's name. A column's scan stops at its first empty cell, and pins read after
            // this section keep the type ClassifyModelName gave them.
            for (int c = 1; c <= g.StoredColumns(s.CurrentDie); ++c)
                for (int r = 1; r <= IbisGridSize; ++r) {
                    const IbisPinCell* cell = g.Find(c, r, s.CurrentDie);
                    if (!cell) break;
                    if (StartsWithNoCase(cell->ModelName, name)) g(c, r, s.CurrentDie).PinType = kind;
                }
        } else if (w[1] == "C_comp") {
            m.CComp = w[2];
            row[2] = w[2];
        }
    }
    // Later curve and voltage sections fill this model through ModelCount, not CurrentModel; the
    // viewer starts on it.
    s.CurrentModel = s.ModelCount;
    return i;
}

enum class CurveKind { Pulldown, Pullup, GndClamp, PowerClamp, Rising, Falling };

int ReadCurveSection(Reader& rd, int i, CurveKind kind) {
    IbisState& s = Ibis();
    IbisModel& m = s.Models[static_cast<size_t>(s.ModelCount)];
    const bool waveform = kind == CurveKind::Rising || kind == CurveKind::Falling;
    IbisCurve& curve = kind == CurveKind::Pulldown     ? m.Pulldown
                       : kind == CurveKind::Pullup     ? m.Pullup
                       : kind == CurveKind::GndClamp   ? m.GndClamp
                       : kind == CurveKind::PowerClamp ? m.PowerClamp
                       : kind == CurveKind::Rising     ? m.RisingWaveform
                                                       : m.FallingWaveform;
    // The curve is reset, so a repeated section replaces the earlier points rather than adding to
    // them.
    curve.Reset();
    const double vr = m.Vref > 0 ? m.Vref : TechVdd();
    int points = 0, dataLines = 0;
    bool driveFound = false;
    double drive = 0.001, clamp = 0.001, clampDistance = 10 * vr, lo = 0, hi = 0;
    for (++i; rd.Has(i) && !rd.StartsSection(i); ++i) {
        if (rd.IsComment(i)) continue;
        const LineWordsView w = Words(rd.Line(i));
        if (!IsNumberLine(w)) continue;
        ++dataLines;
        // Past IbisMaxCurvePoints, each further line overwrites the last point, while dataLines
        // still counts it.
        points = std::min(points + 1, IbisMaxCurvePoints);
        IbisPoint& p = curve.Point(points);
        const std::string sweep = WithoutUnit(w[1], waveform ? 'S' : 'V');
        const std::string value = Count(w) >= 2 ? WithoutUnit(w[2], waveform ? 'V' : 'A') : std::string();
        // Unreadable words fall back to a point-numbered default: sweep k reads k ns for a
        // waveform or k × 0.1 V for a V-I table. The value falls back to 0.001.
        p.Sweep = waveform ? SpiceRealOr(sweep, 0, 100, points * 1e-9) : SpiceRealOr(sweep, -100, 100, points * 0.1);
        p.Value = SpiceRealOr(value, -100, 100, 0.001);
        switch (kind) {
        case CurveKind::Pullup:
        case CurveKind::Pulldown:
            // The drive current is the value at the first voltage above vr. With vr 3.3 and points
            // at 3.0 and 3.5, it is the current at 3.5. Without such a point it stays 0.001 and
            // the table shows "n.a".
            if (!driveFound && p.Sweep > vr) {
                driveFound = true;
                drive = p.Value;
            }
            break;
        case CurveKind::GndClamp:
        case CurveKind::PowerClamp:
            // Keeps the point nearest to -vr. The starting distance of 10 × vr ignores points
            // farther away, leaving clamp at 0.001.
            if (std::fabs(p.Sweep + vr) < clampDistance) {
                clampDistance = std::fabs(p.Sweep + vr);
                clamp = p.Value;
            }
            break;
        default:
            lo = points == 1 ? p.Value : std::min(lo, p.Value);
            hi = points == 1 ? p.Value : std::max(hi, p.Value);
            break;
        }
    }
    curve.Count = points;
    // Before any [Model] the points land in slot 0, and there is no table row to fill.
    if (s.ModelCount < 1) return i;
    IbisModelRow& row = rd.doc.ModelRows[static_cast<size_t>(s.ModelCount - 1)];
    // The magnitude in milliamperes: -0.045 A shows as 45 with "mA".
    auto current = [](double a) { return FixedDot(std::fabs(a) * 1000, 3, 0) + "mA"; };
    switch (kind) {
    case CurveKind::Pullup:
        m.PullupCurrent = drive;
        row[3] = driveFound ? current(drive) : "n.a";
        break;
    case CurveKind::Pulldown:
        m.PulldownCurrent = drive;
        row[4] = driveFound ? current(drive) : "n.a";
        break;
    case CurveKind::PowerClamp: row[5] = current(clamp); break;
    case CurveKind::GndClamp: row[6] = current(clamp); break;
    default: {
        // Edge time between 10 % and 90 % of the swing. With lo 0 and hi 3.3, low is 0.33 and high
        // is 2.97. A rising edge runs from the first time above 0.33 to the first above 2.97, a
        // falling edge from the first below 2.97 to the first below 0.33. Without a positive span,
        // the row shows the number of data lines in parentheses.
        const double low = lo + 0.1 * (hi - lo), high = lo + 0.9 * (hi - lo);
        const bool rising = kind == CurveKind::Rising;
        double t1 = 0, t2 = 0;
        bool has1 = false, has2 = false;
        for (int k = 1; k <= points; ++k) {
            const IbisPoint p = curve.PointAt(k);
            const bool pass1 = rising ? p.Value > low : p.Value < high;
            const bool pass2 = rising ? p.Value > high : p.Value < low;
            if (!has1 && pass1) has1 = true, t1 = p.Sweep;
            if (!has2 && pass2) has2 = true, t2 = p.Sweep;
        }
        const bool edge = has1 && has2 && t2 - t1 > 0;
        row[rising ? 7 : 8] = edge ? FixedDot((t2 - t1) * 1e9, 4, 2) + "ns" : "(" + std::to_string(dataLines) + ")";
        break;
    }
    }
    return i;
}

int ReadPackageSection(Reader& rd, int i) {
    IbisState& s = Ibis();
    for (++i; rd.Has(i) && !rd.StartsSection(i); ++i) {
        // Only the first [Package] section is read, since the flag is cleared after it. Later ones
        // are passed over line by line. The values stay text and become the RLC defaults of pin
        // lines that give none.
        if (!s.PackageSectionPending || rd.IsComment(i)) continue;
        const LineWordsView w = Words(rd.Line(i));
        if (Count(w) < 2) continue;
        if (w[1] == "R_pkg") rd.doc.EditR = w[2];
        if (w[1] == "L_pkg") rd.doc.EditL = w[2];
        if (w[1] == "C_pkg") rd.doc.EditC = w[2];
    }
    s.PackageSectionPending = false;
    return i;
}

// ---- pins ----

void StorePin(Reader& rd, const std::string& pin, const std::string& signal, const std::string& model, int rank) {
    // Each call pushes exactly one entry to PinCells, so PinCells[k] always belongs to PinRows[k].
    IbisState& s = Ibis();
    // A file naming no family takes it from its first pin: the grid family for a
    // grid name (a letter first), four-sided for a number.
    if (!s.PackageTypeGiven && !rd.familyGuessed) {
        rd.familyGuessed = true;
        s.PackageType = !pin.empty() && IsLetterChar(pin[0]) ? pfBga : pfQfp;
    }
    int column = 1, row = 1, d = s.CurrentDie;
    switch (s.PackageType) {
    case pfBga:
    // A grid name gives column and row, and a top-die name adds one to the die.
    case pfPga: d += ParseGridPinName(pin, column, row); break;
    case pfCsp: rd.doc.PinCells.push_back({0, 0, 0}); return;
    default: {
        // Other families read the pin as a number from 1 to 256 (1 when unreadable) and use it as
        // the row of column 1: "12" is row 12.
        const double v = SpiceRealOr(pin, 1, 256, 1);
        row = static_cast<int>(std::nearbyint(v));
        break;
    }
    }
    d = std::min(d, IbisDies);  // a top die above die 2 goes to die 2: the tables hold two dies
    // A pin outside the grid gets a {0, 0, 0} cell and no grid entry.
    if (column < 1 || column > IbisGridSize || row < 1 || row > IbisGridSize) {
        rd.doc.PinCells.push_back({0, 0, 0});
        return;
    }
    rd.doc.PinCells.push_back({column, row, d});
    s.DieCount = std::max({s.DieCount, s.CurrentDie, d});
    IbisPinCell& cell = s.PinGrid(column, row, d);
    cell.PinType = ClassifyModelName(model);
    cell.ModelName = model;
    cell.SignalName = signal;
    // Padded or cut to four characters: "A1" becomes "A1" plus two blanks, "AB123" becomes "AB12".
    cell.PinName = (pin + "   ").substr(0, 4);
    s.GridMaxColumn[static_cast<size_t>(d)] = std::max(s.GridMaxColumn[static_cast<size_t>(d)], column);
    s.GridMaxRow[static_cast<size_t>(d)] = std::max(s.GridMaxRow[static_cast<size_t>(d)], row);
    // rank is the pin's place among all pin lines read so far.
    if (rank > 0 && rank < IbisPinListSize) SetPinListEntry(rank, d, column, row);
    // The first three lines of the memo are not searched: a call is written
    // again unless it stands from the fourth line on.
    std::string call = "[model call] " + model;
    auto& memo = rd.doc.Memo;
    // For example, with a two-line memo the call becomes the third line and is not recorded. The
    // next pin of that model writes it again as the fourth line, and from then on the set stops
    // repeats.
    if (memo.size() <= 3 || !rd.modelCalls.contains(call)) {
        memo.push_back(call);
        if (memo.size() > 3) rd.modelCalls.insert(std::move(call));
    }
}

// The words of a pin line, 1-based: an IBIS line separates its words by blanks
// and tabs only, so a signal such as "a;b" or "DQ(0)" stays one word (the shared
// tokenizer would end a word at ';' or ')' and shift the model and values).
std::vector<std::string> PinLineWords(const std::string& line) {
    // w[0] stays empty so words are 1-based: "A1  DQ0\tDQ" gives {"", "A1", "DQ0", "DQ"}.
    std::vector<std::string> w(1);
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
        w.push_back(line.substr(i, end - i));
        i = end;
    }
    return w;
}

int ReadPinSection(Reader& rd, int i) {
    IbisState& s = Ibis();
    IbisDocument& doc = rd.doc;
    // A second [Pin] section is passed over up to the next "[model]" line; other keywords on the
    // way are forgotten unread. The returned index is that [Model] line, so Decode reads it.
    if (!s.PinSectionPending) {
        for (++i; rd.Has(i); rd.lines.Forget(++i))
            if (StartsWithNoCase(rd.Line(i), "[model]")) break;
        return i;
    }
    ++i;
    s.FirstPinLine = i;
    // r goes on from rows of earlier sections (a [POP] die), so ranks and PinCount span all dies.
    int r = static_cast<int>(doc.PinRows.size());
    int ncCount = 0;
    const size_t die = static_cast<size_t>(std::min(s.CurrentDie, IbisDies));
    // The die's grid maxima start at 1 so that only this section's pins raise them.
    s.GridMaxColumn[die] = 1;
    s.GridMaxRow[die] = 1;
    for (; rd.Has(i) && !rd.StartsSection(i); ++i) {
        if (rd.IsComment(i)) continue;
        const std::vector<std::string> w = PinLineWords(rd.Line(i));
        const int words = static_cast<int>(w.size()) - 1;
        if (words < 3) continue;
        ++r;
        // A line of six or more words gives its own R, L and C. Shorter lines take the [Package]
        // values.
        const bool own = words >= 6;
        doc.PinRows.push_back({w[1], w[2], w[3], own ? w[4] : doc.EditR, own ? w[5] : doc.EditL, own ? w[6] : doc.EditC});
        doc.PinItems.push_back(w[2] + "(" + w[1] + ")");
        // A pin whose model begins with a supply name adds "model_signal" once: model VDD on
        // signal VCC1 gives "VDD_VCC1".
        for (const char* supply : {"GND", "VSS", "VDD", "VCC", "POWER"})
            if (StartsWithNoCase(w[3], supply)) {
                const std::string entry = w[3] + "_" + w[2];
                if (std::find(doc.Supplies.begin(), doc.Supplies.end(), entry) == doc.Supplies.end())
                    doc.Supplies.push_back(entry);
                break;
            }
        if (w[3] == "NC") ++ncCount;
        StorePin(rd, w[1], w[2], w[3], r);
    }
    s.PinCount = r;
    s.PinSectionPending = false;
    doc.LabelIO = "Pin number: " + std::to_string(r);
    switch (s.PackageType) {
    case pfDil:
    case pfSop:
    case pfTssop:
    case pfSoic: {
        // Two columns of r/2 rows on die 1. Pins r down to r/2 + 1 go to column 2 from row 1, so
        // the second half climbs the other side: with r = 8, pins 8, 7, 6, 5 take rows 1 to 4.
        s.GridMaxColumn[1] = 2;
        s.GridMaxRow[1] = r / 2;
        int row = 1;
        for (int pin = r; pin >= r / 2 + 1; --pin) {
            if (pin < IbisPinListSize) SetPinListEntry(pin, 1, 2, row);
            row = std::min(row + 1, IbisGridSize);
        }
        break;
    }
    case pfQfp:
    case pfQfn:
        // Pins per horizontal side, then per vertical side: enough sides for every
        // pin, the odd ones on the vertical sides.
        s.GridMaxColumn[1] = r / 4;
        // For example, r = 101 gives 25 pins per horizontal side and (101 − 50 + 1) / 2 = 26 per
        // vertical side, 102 places for 101 pins.
        s.GridMaxRow[1] = (r - 2 * s.GridMaxColumn[1] + 1) / 2;
        break;
    default: break;
    }
    // Taken from the current die, after the family layout above.
    s.GridHalfColumns = s.GridMaxColumn[die] / 2.0;
    s.GridHalfRows = s.GridMaxRow[die] / 2.0;
    doc.LabelNc = std::to_string(ncCount) + " pins not connected (NC)";
    for (const std::string& entry : doc.Supplies) {
        const int users = SupplyPinCount(doc.PinRows, entry);
        if (users > 0) doc.Memo.push_back(".Model " + entry + "  used by " + std::to_string(users) + " IOs");
    }
    return i;
}

// ---- hidden package keywords ----

struct HiddenKey {
    // perDie keys take a die digit right after the key. minimum, maximum and def bound and default
    // the number of a Number key.
    const char* key;
    bool perDie;
    double minimum, maximum, def;
    enum Kind { Number, Name, Flip, Type } kind;
};

int ReadPackageModelSection(Reader& rd, int i) {
    IbisState& s = Ibis();
    const std::string value = ValueAfter(rd.Line(i), ']');
    // The section's own name may already name the family, such as "[Package Model] QFP100".
    if (value.size() > 2 && SetPackageTypeFromText(value)) s.PackageTypeGiven = true;
    static const HiddenKey keys[] = {
        {"|ic_name", true, 0, 0, 0, HiddenKey::Name},
        {"|ic_width", true, 0, 1e6, 2.0, HiddenKey::Number},
        {"|ic_thick", true, 0, 1e6, 2.0, HiddenKey::Number},
        {"|ic_flip", true, 0, 0, 0, HiddenKey::Flip},
        {"|ic_xstart", true, 0, 1e6, 2.0, HiddenKey::Number},
        {"|ic_ystart", true, 0, 1e6, 0.002, HiddenKey::Number},
        {"|ic_height", true, 0, 1e6, 0.002, HiddenKey::Number},
        {"|ic_altitude", true, 0, 1e6, 0.0005, HiddenKey::Number},
        {"|lead_altitude", true, 0, 1e6, 0.0005, HiddenKey::Number},
        {"|pack_pitch", true, 0, 1e6, 0.02, HiddenKey::Number},
        {"|pack_type", false, 0, 0, 0, HiddenKey::Type},
        {"|pack_thick", false, 0, 1e6, 0.02, HiddenKey::Number},
        {"|pack_altit", false, 0, 1e6, 0.0002, HiddenKey::Number},
        {"|pack_epsr", false, 1, 1000, 4.0, HiddenKey::Number},
        {"|pack_rpul", false, 0, 1000, 0.1, HiddenKey::Number},
        {"|pack_cpul", false, 0, 1e-6, 1e-9, HiddenKey::Number},
        {"|pack_lpul", false, 0, 0.001, 1e-6, HiddenKey::Number},
        {"|pack_cavity", false, 0, 1e6, 0.02, HiddenKey::Number},
        {"|pack_width", false, 0, 1e6, 0.02, HiddenKey::Number},
        {"|pack_height", false, 0, 1e6, 0.02, HiddenKey::Number},
        {"|pack_ball", true, 0, 1e6, 0.001, HiddenKey::Number},
        {"|pack_pinwidth", false, 0, 1e6, 0.001, HiddenKey::Number},
        {"|pack_pinlength", false, 0, 1e6, 0.02, HiddenKey::Number},
        {"|pack_xstart", false, 0, 1e6, 0.001, HiddenKey::Number},
        {"|pack_ystart", false, 0, 1e6, 0.001, HiddenKey::Number},
    };
    // Characters compared per key (a prefix: "|ic_thickness" reads as "|ic_thick").
    static const int compared[] = {8, 9, 9, 8, 10, 10, 10, 12, 14, 11, 10, 10, 10, 9, 9, 9, 9, 10, 10, 10, 10, 12, 12, 11, 11};
    // The loop goes on while each line matches a key or starts with '|'. The first other line ends
    // the section even before a '[' line, and the index returned is the line after it.
    bool goOn = true;
    for (++i; rd.Has(i) && goOn && !rd.StartsSection(i); ++i) {
        goOn = false;
        const std::string& line = rd.Line(i);
        for (size_t k = 0; k < std::size(keys); ++k) {
            const HiddenKey& key = keys[k];
            // compared[k] belongs to keys[k], so both arrays must keep one order and length. A key
            // is matched by its first compared[k] characters.
            if (!SameFirstChars(line, key.key, compared[k])) continue;
            goOn = true;
            const size_t full = std::char_traits<char>::length(key.key);
            int d = 1;
            // The digit right after the full key picks the die: "|ic_width2=..." is die 2. No
            // digit or '1' means die 1.
            if (key.perDie && line.size() > full && line[full] >= '2' && line[full] <= '9') d = line[full] - '0';
            // The tables hold two dies: a higher die digit names die 2.
            d = std::min(d, IbisDies);
            if (key.perDie) s.DieCount = std::max(s.DieCount, d);
            const size_t di = static_cast<size_t>(d);
            // No '=' leaves the last character of the line as the value (see ValueAfter).
            const std::string text = ValueAfter(line, '=');
            const std::string dn = std::to_string(d);
            double v = 0;
            // Only Number keys read a value, within the key's bounds and default; the others leave
            // v at 0.
            if (key.kind == HiddenKey::Number) v = SpiceRealOr(text, key.minimum, key.maximum, key.def);
            // Lengths are in metres and shown in millimetres: 0.002 shows as 2.
            const std::string mm = FixedDot(v * 1000, 4, 2);
            const std::string name = key.key;
            if (name == "|ic_name") {
                s.DieName[di] = text;
                s.DieDefined[di] = true;
                rd.doc.DieNames.push_back(text);
                rd.doc.Memo.push_back("ic die " + dn + " name : " + text);
            } else if (name == "|ic_width") {
                s.DieWidth[di] = v, s.DieDefined[di] = true;
                rd.doc.Memo.push_back("ic die " + dn + " width : " + mm + " mm");
            } else if (name == "|ic_thick") {
                s.DieThickness[di] = v, s.DieDefined[di] = true;
                rd.doc.Memo.push_back("ic die " + dn + " thickness : " + FixedDot(v * 1e6, 4, 0) + " \xC2\xB5m");
            } else if (name == "|ic_flip") {
                s.DieFlip[di] = true;
                rd.doc.Memo.push_back("ic die " + dn + " flip ");
            } else if (name == "|ic_xstart") {
                s.DieXStart[di] = v, s.DieDefined[di] = true;
            } else if (name == "|ic_ystart") {
                s.DieYStart[di] = v, s.DieDefined[di] = true;
            } else if (name == "|ic_height") {
                s.DieHeight[di] = v, s.DieDefined[di] = true;
                rd.doc.Memo.push_back("ic die " + dn + " height : " + mm + " mm");
            } else if (name == "|ic_altitude") {
                s.DieAltitude[di] = v, s.DieDefined[1] = true;
                rd.doc.Memo.push_back("ic die " + dn + " altitude :" + mm + " mm");
            } else if (name == "|lead_altitude") {
                // Goes to the die of the pin section being read, not to the key's digit.
                const size_t cur = static_cast<size_t>(std::min(s.CurrentDie, IbisDies));
                s.LeadAltitude[cur] = v;
                s.DieDefined[cur] = true;
                s.ScanChipAltitude = v;
                rd.doc.Memo.push_back("lead altitude die " + std::to_string(cur) + "(mm): " + mm);
            } else if (name == "|pack_pitch") {
                s.PackagePitch[di] = v;
            } else if (name == "|pack_type") {
                if (SetPackageTypeFromText(text)) s.PackageTypeGiven = true;
            } else if (name == "|pack_thick") {
                s.PackageThickness = v;
            } else if (name == "|pack_altit") {
                s.PackageAltitude = v;
            } else if (name == "|pack_epsr") {
                s.PackageEpsr = v;
            } else if (name == "|pack_rpul") {
                s.PackageRPul = v;
            } else if (name == "|pack_cpul") {
                s.PackageCPul = v;
            } else if (name == "|pack_lpul") {
                s.PackageLPul = v;
            } else if (name == "|pack_cavity") {
                s.PackageCavity = v;
            } else if (name == "|pack_width") {
                s.PackageWidth = v, s.DieDefined[1] = true;
                rd.doc.Memo.push_back("package width (mm): " + mm);
            } else if (name == "|pack_height") {
                s.PackageHeight = v, s.DieDefined[1] = true;
                rd.doc.Memo.push_back("package height (mm): " + mm);
            } else if (name == "|pack_ball") {
                s.BallRadius[di] = v, s.DieDefined[di] = true;
                rd.doc.Memo.push_back("ball radius (mm) : " + mm);
            } else if (name == "|pack_pinwidth") {
                s.PinWidth = v, s.DieDefined[1] = true;
                rd.doc.Memo.push_back("pin width (mm) : " + mm);
            } else if (name == "|pack_pinlength") {
                s.PinLength = v, s.DieDefined[1] = true;
                rd.doc.Memo.push_back("package pin length :" + mm);
            } else if (name == "|pack_xstart") {
                s.PackageXStart = v;
                rd.doc.Memo.push_back("x origin of package  :" + mm);
            } else if (name == "|pack_ystart") {
                s.PackageYStart = v;
                rd.doc.Memo.push_back("y origin of package  :" + mm);
            }
            // The first matching key ends the search for this line.
            break;
        }
        // An ordinary '|' comment keeps the section open.
        if (!goOn && !line.empty() && line[0] == '|') goOn = true;
    }
    return i;
}

// Clears the tables a load fills: both dies' cells and pin lists, the supply
// range, the model count and the family, so that nothing of an earlier load stays.
void StartLoad(IbisDocument& doc) {
    IbisState& s = Ibis();
    s.ModelCount = 0;
    s.PinSectionPending = true;
    s.PackageSectionPending = true;
    for (int d = 1; d <= IbisDies; ++d) {
        s.DieDefined[static_cast<size_t>(d)] = false;
        s.DieWidth[static_cast<size_t>(d)] = 0.002;
        s.DieHeight[static_cast<size_t>(d)] = 0.002;
        s.GridMaxColumn[static_cast<size_t>(d)] = 1;
        s.GridMaxRow[static_cast<size_t>(d)] = 1;
        s.PinGrid.ClearDie(d);
    }
    ClearPinLists();
    s.DieCount = 1;
    s.CurrentDie = 1;
    s.PinCount = 0;
    // The grid family stays the default until a package name sets one or StorePin guesses one from
    // the first pin.
    s.PackageType = pfBga;
    s.PackageTypeGiven = false;
    s.SupplyMin = 0;
    s.SupplyMax = 0;
    s.PackagePitch[1] = 0.001;
    s.PackageWidth = 0.02;
    s.PackageHeight = 0.02;
    s.PackageCavity = 0.01;
    s.RPackTyp = s.RPackMin = s.RPackMax = 0;
    s.LPackTyp = s.LPackMin = s.LPackMax = 0;
    s.CPackTyp = s.CPackMin = s.CPackMax = 0;
    doc.PinRows.clear();
    doc.PinCells.clear();
    doc.ModelRows.clear();
    doc.PinItems.clear();
    doc.ModelItems.clear();
    doc.DieNames.clear();
    doc.ModelNotices.clear();
}

}  // namespace

// A leading 'T' followed by a letter marks the top die and is skipped: "TA3" is top die, row 1,
// column 3, while "T1" is row T, the 16th of the row letters. Two letters give 20 × first +
// second, so "AA1" is row 21. Up to two digits follow: "B12" is row 2, column 12, and "A123" is
// column 12. An unknown letter counts as 20, and both results are clamped to the grid.
int ParseGridPinName(const std::string& name, int& column, int& row) {
    auto charAt = [&](size_t k) -> char { return k < name.size() ? AsciiUpper(name[k]) : '\0'; };
    size_t first = 0;
    int top = 0;
    if (charAt(0) == 'T' && IsLetterChar(charAt(1))) top = 1, first = 1;
    const char c1 = charAt(first), c2 = charAt(first + 1), c3 = charAt(first + 2), c4 = charAt(first + 3);
    auto letter = [](char c) {
        static const std::string rows = "ABCDEFGHJKLMNPRTUVWY";
        const size_t at = rows.find(c);
        return at == std::string::npos ? 20 : static_cast<int>(at) + 1;
    };
    auto digit = [](char c) { return c - '0'; };
    column = 1;
    row = 1;
    if (IsLetterChar(c1)) row = IsLetterChar(c2) ? 20 * letter(c1) + letter(c2) : letter(c1);
    if (IsDigitChar(c2))
        column = IsDigitChar(c3) ? 10 * digit(c2) + digit(c3) : digit(c2);
    else if (IsDigitChar(c3))
        column = IsDigitChar(c4) ? 10 * digit(c3) + digit(c4) : digit(c3);
    column = std::clamp(column, 1, IbisGridSize);
    row = std::clamp(row, 1, IbisGridSize);
    return top;
}

int ClassifyModelName(const std::string& model) {
    // Names of one character or less count as no model. The supply tests come before "NC", and
    // "VDDQ" is power.
    if (model.size() <= 1) return pkEmpty;
    if (StartsWithNoCase(model, "GND") || StartsWithNoCase(model, "VSS")) return pkGround;
    if (StartsWithNoCase(model, "POW") || StartsWithNoCase(model, "VDD") || StartsWithNoCase(model, "VCC")) return pkPower;
    if (StartsWithNoCase(model, "NC")) return pkNotConnected;
    return pkSignal;
}

bool SetPackageTypeFromText(const std::string& text) {
    IbisState& s = Ibis();
    struct Family {
        const char* prefix;
        IbisPackageFamily type;
        double pitch;  // 0: the pitch is left
    };
    static const Family families[] = {{"bga", pfBga, 0.001}, {"ubg", pfBga, 0.0005}, {"pga", pfPga, 0}, {"qfp", pfQfp, 0},
                                      {"tqf", pfQfp, 0},     {"qfn", pfQfn, 0},      {"csp", pfCsp, 0}, {"sop", pfSop, 0},
                                      {"soi", pfSoic, 0},    {"tss", pfTssop, 0},    {"dil", pfDil, 0}};
    // The first family whose three-character prefix matches wins. Only "bga" (0.001) and "ubg"
    // (0.0005) also set the pitch of die 1.
    for (const Family& f : families)
        if (SameFirstChars(text, f.prefix, 3)) {
            s.PackageType = f.type;
            if (f.pitch > 0) s.PackagePitch[1] = f.pitch;
            return true;
        }
    return false;
}

namespace {
// A package sized from its pin grid (no geometry keywords): the cavity within
// the body and the die within the cavity, each half the size that holds it
// when it would not fit.
void FitCavityAndDie(IbisState& s) {
    // For example, a body of 0.011 by 0.009 has side 0.009: a cavity of 0.01 becomes 0.0045, and a
    // die width of 0.002 stays. The negated comparison also replaces a NaN size.
    const double side = std::min(s.PackageWidth, s.PackageHeight);
    if (!(s.PackageCavity < side)) s.PackageCavity = side / 2;
    if (!(s.DieWidth[1] < s.PackageCavity)) s.DieWidth[1] = s.PackageCavity / 2;
    if (!(s.DieHeight[1] < s.PackageCavity)) s.DieHeight[1] = s.PackageCavity / 2;
}
}  // namespace

void ResetIbisData(IbisDocument& doc) {
    ResetIbisDocument(doc);
    ResetIbisTables();
}

void ResetIbisDocument(IbisDocument& doc) {
    doc = IbisDocument{};
    // A reset document shows the technology supply until a load sets the range.
    doc.Voltage = FixedDot(TechVdd(), 4, 2);
}

void ResetIbisTables() {
    IbisState& s = Ibis();
    const double vdd = TechVdd();
    for (IbisModel& m : s.Models) {
        m = IbisModel{};
        // ReadCurveSection takes Vref when it is positive, so a model without [Voltage] works
        // against the technology supply.
        m.Vref = vdd;
    }
    for (int d = 1; d <= IbisDies; ++d) s.PinGrid.ClearDie(d);
    ClearPinLists();
    s.PinCount = 0;
    for (int d = 1; d <= IbisDies; ++d) {
        const size_t di = static_cast<size_t>(d);
        s.GridMaxColumn[di] = 1;
        s.GridMaxRow[di] = 1;
        s.DieDefined[di] = false;
        // Die 1 is 0.95 × 0.003 = 0.00285 wide and die 2 is 0.0027.
        s.DieWidth[di] = (1 - 0.05 * d) * 0.003;
        s.DieName[di] = "?";
        s.DieHeight[di] = s.DieWidth[di];
        s.DieThickness[di] = 0.0003;
        s.DieFlip[di] = false;
        // Die 1 sits at 0.001 and die 2 at 1.2 × 0.0003 + 0.001 = 0.00136.
        s.DieAltitude[di] = (d - 1) * 1.2 * s.DieThickness[di] + 0.001;
        s.LeadAltitude[di] = s.DieAltitude[di];
        // Centred in the package size already in the state, which this reset does not change.
        s.DieXStart[di] = (s.PackageWidth - s.DieWidth[di]) / 2;
        s.DieYStart[di] = (s.PackageHeight - s.DieHeight[di]) / 2;
    }
    s.SupplyMin = 0;
    s.SupplyMax = 0;
}

namespace {

void Decode(IbisDocument& doc, DecodedLines& lines);

}  // namespace

bool ImportIbisCommand(const std::string& path, IbisDocument& doc) {
    if (!FileExists(path)) {
        ShowStatus("Error reading " + path);
        // A missing file returns false after the status message, and the document is left as it
        // was.
        Sch().CoreErrorCode = 0;
        return false;
    }
    ShowStatus("Import ibis file " + path + "...");
    Ibis().FileName = ExtractFileNamePart(path);
    doc.Caption = "IBIS Interface - " + Ibis().FileName;
    // The file is decoded as it streams by: a huge file costs no more memory
    // than the section being decoded and the text view's first MaxViewLines
    // lines, each cut to 255 characters.
    TextLineReader file(path, 255);
    // The text view fills while Decode streams the file. FillView then adds the lines past the
    // decoder's stop, up to the view's limit.
    doc.Lines.clear();
    DecodedLines lines(file, doc.Lines);
    Decode(doc, lines);
    lines.FillView();
    std::string status = "Ibis file " + path + " loaded, (" + std::to_string(Ibis().PinCount) + " pins)";
    if (!doc.ModelNotices.empty()) status += ". " + doc.ModelNotices[0];
    // For an empty list, more wraps around, but the emptiness test runs before more is used.
    if (const size_t more = doc.ModelNotices.size() - 1; !doc.ModelNotices.empty() && more > 0)
        status += more == 1 ? " 1 more model is missing (see Infos)."
                            : " " + std::to_string(more) + " more models are missing (see Infos).";
    ShowStatus(status);
    return true;
}

std::string IbisFileProblem(const std::string& path) {
    if (!FileExists(path)) return "The ibis file \"" + path + "\" not found.";
    // Reads only as far as the first line that, trimmed, starts an IBIS header. An empty result
    // means the file looks readable.
    try {
        TextLineReader file(path, 255);
        for (std::string line; file.Next(line);) {
            const std::string t = TrimBlanks(line);
            if (StartsWithNoCase(t, "[IBIS VER") || StartsWithNoCase(t, "[COMPONENT]")) return {};
        }
    } catch (const InOutError&) {
        return "The ibis file \"" + path + "\" cannot be read.";
    }
    return "\"" + path + "\" is not an IBIS file: it has no [IBIS Ver] or [Component] line.";
}

void LoadIbis(IbisDocument& doc) {
    // The lines are cut in place, so the text view shows the same cut lines that the decoder
    // reads.
    for (std::string& line : doc.Lines)
        if (line.size() > 255) line = CutLine(line);
    DecodedLines lines(doc.Lines);
    Decode(doc, lines);
}

namespace {

// Notes, per model name, the buffer pins (not supply or NC pins) whose model
// the tables do not hold, so the circuits placed for them take default values:
// "Pin B2 (DQ0): model "DQ" is a [Model Selector], which is not read; the pin
// gets default values." Several pins of one model are named up to three.
// The models are looked up by hash, so the notes cost the same whatever the
// number of distinct missing models; they follow the order of the models'
// first pins.
void NoteMissingModels(IbisDocument& doc, const std::vector<std::string>& selectors) {
    std::vector<std::pair<std::string, std::vector<std::string>>> missing;  // model, its pins
    // The keys view strings in doc.PinRows, which must not change while the map is in use.
    std::unordered_map<std::string_view, std::size_t> at;                   // model -> its place in missing
    for (const IbisPinRow& row : doc.PinRows) {
        const std::string& model = row[2];
        // Only signal models that FindIbisModel does not find are noted. Supply and NC pins never
        // are.
        if (ClassifyModelName(model) != pkSignal || FindIbisModel(model) > 0) continue;
        const auto [place, added] = at.try_emplace(model, missing.size());
        if (added) missing.push_back({model, {}});
        missing[place->second].second.push_back(row[0] + " (" + row[1] + ")");
    }
    const std::unordered_set<std::string_view> selectorNames(selectors.begin(), selectors.end());
    const std::unordered_set<std::string_view> modelItems(doc.ModelItems.begin(), doc.ModelItems.end());
    for (const auto& [model, pins] : missing) {
        std::string text = pins.size() == 1 ? "Pin " : "Pins ";
        const size_t named = std::min<size_t>(pins.size(), 3);
        // Two pins read "a and b", three "a, b and c", and five "a, b, c and 2 more".
        for (size_t k = 0; k < named; ++k) text += (k == 0 ? "" : k + 1 == pins.size() ? " and " : ", ") + pins[k];
        if (pins.size() > named) text += " and " + std::to_string(pins.size() - named) + " more";
        text += ": model \"" + model + "\" ";
        // A selector name is named first, then a model dropped by the full table, then an
        // undefined one.
        if (selectorNames.contains(model))
            text += "is a [Model Selector], which is not read";
        else if (modelItems.contains(model))
            text += "was not kept, the model table being full";
        else
            text += "is not defined in the file";
        text += pins.size() == 1 ? "; the pin gets default values." : "; the pins get default values.";
        doc.ModelNotices.push_back(text);
        doc.Memo.push_back(text);
    }
}

void Decode(IbisDocument& doc, DecodedLines& lines) {
    StartLoad(doc);
    IbisState& s = Ibis();
    Reader rd{doc, lines, '|', false, {}, {}};
    // Memo lines kept from before this load, from the fourth on, seed the set, so a model call
    // already in the memo is not written again.
    for (std::size_t k = 3; k < doc.Memo.size(); ++k)
        if (doc.Memo[k].starts_with("[model call] ")) rd.modelCalls.insert(doc.Memo[k]);
    int i = 0;
    while (rd.Has(i)) {
        // Lines before the keyword line are dropped. A section reader may read ahead, but never
        // returns below i.
        lines.Forget(i);
        // Shown only when i lands on a multiple of 100; section readers jump past many lines.
        if (i % 100 == 0) ShowStatus("Decode ibis data at line " + std::to_string(i));
        const std::string& line = rd.Line(i);
        if (line.empty() || line[0] != '[') {
            ++i;
            continue;
        }
        auto is = [&](const char* prefix, int n) { return SameFirstChars(line, prefix, n); };
        // Up to "[Component": a shorter prefix would also take "[Composite Current]" of
        // the later models and leave its last character as the component name.
        if (is("[COMPONENT", 10)) doc.Component = ValueAfter(line, ']'), ++i;
        else if (is("[MANUF", 6)) doc.Manufacturer = ValueAfter(line, ']'), ++i;
        else if (is("[DATE", 5)) doc.Date = ValueAfter(line, ']'), ++i;
        else if (is("[END]", 5)) break;
        else if (is("[IBIS", 5)) doc.Version = "Ibis version: " + ValueAfter(line, ']'), ++i;
        else if (is("[COMMENT CHAR", 13)) {
            // The file's own comment character: "[Comment char] #_char".
            const std::string v = ValueAfter(line, ']');
            // "[Comment char] #_char" gives '#'. An empty value, or one starting with a blank
            // (such as a tab), keeps the character in force.
            if (!v.empty() && v[0] != ' ') rd.commentChar = v[0];
            ++i;
        } else if (is("[package]", 9)) i = ReadPackageSection(rd, i);
        else if (is("[package mod", 12)) i = ReadPackageModelSection(rd, i);
        else if (is("[NOTE", 5) || is("[DISCL", 6)) i = SkipSection(rd, i);
        else if (is("[PIN]", 5)) i = ReadPinSection(rd, i);
        else if (is("[POP]", 5)) {
            // Each [POP] moves to the next die (at most IbisDies) and re-opens pin reading for it.
            s.PinSectionPending = true;
            s.CurrentDie = std::min(s.CurrentDie + 1, IbisDies);
            s.DieCount = std::max(s.DieCount, s.CurrentDie);
            i = ReadPinSection(rd, i);
        } else if (is("[MODEL]", 7)) i = ReadModelSection(rd, i);
        else if (is("[MODEL SELECTOR]", 16) || is("[MODEL_SELECTOR]", 16)) {
            rd.selectors.push_back(ValueAfter(line, ']'));  // its name only: the section is passed over
            ++i;
        } else if (is("[VOLTAGE", 8) || is("[POWER CLAMP REF", 15) || is("[POWER_CLAMP_REF", 15)) {
            ReadSupplyVoltage(rd, ValueAfter(line, ']'));
            ++i;
        } else if (is("[PULLD", 6)) i = is("[Pulldown Reference", 13) ? i + 1 : ReadCurveSection(rd, i, CurveKind::Pulldown);
        else if (is("[PULLU", 6)) i = is("[Pullup Ref", 11) ? i + 1 : ReadCurveSection(rd, i, CurveKind::Pullup);
        else if (is("[RISING", 7)) i = ReadCurveSection(rd, i, CurveKind::Rising);
        else if (is("[FALLING", 7)) i = ReadCurveSection(rd, i, CurveKind::Falling);
        else if (is("[GND Clamp", 8) || is("[GND_Clamp", 8))
            i = is("[GND Clamp Ref", 13) ? i + 1 : ReadCurveSection(rd, i, CurveKind::GndClamp);
        else if (is("[POWER Clamp", 8) || is("[POWER_Clamp", 8))
            i = is("[POWER Clamp Ref", 15) ? i + 1 : ReadCurveSection(rd, i, CurveKind::PowerClamp);
        else ++i;
    }
    if (!s.DieDefined[1]) {
        // Without die geometry the body is the grid plus one pitch: a 10 × 10 grid at pitch 0.001
        // gives 0.011 square.
        s.PackageWidth = (s.GridMaxColumn[1] + 1) * s.PackagePitch[1];
        s.PackageHeight = (s.GridMaxRow[1] + 1) * s.PackagePitch[1];
        FitCavityAndDie(s);
    } else {
        // A flipped die's top is its altitude itself; otherwise its thickness is added.
        s.DieTopAltitude[1] = s.DieFlip[1] ? s.DieAltitude[1] : s.DieAltitude[1] + s.DieThickness[1];
        s.BallHeight[1] = 2 * s.BallRadius[1];
    }
    // With no voltage keyword, both ends show as zero.
    doc.Voltage = FixedDot(s.SupplyMin, 3, 1) + ".." + FixedDot(s.SupplyMax, 3, 1) + " V";
    LayoutLoadedPackage();
    s.CurrentDie = std::min(s.CurrentDie, IbisDies);
    UpdatePinFamilies(doc);
    UpdateModelCount(doc);
    NoteMissingModels(doc, rd.selectors);
}


// Calls take(cell) for each stored pin cell of the current die: for grid
// families every cell within the grid maxima, for the others every stored cell
// of column 1 (the pins by number; the side counts of a four-sided package can
// hold fewer pins than the file lists).
template <typename F>
void ForEachPinCell(F&& take) {
    const IbisState& s = Ibis();
    const int d = std::min(s.CurrentDie, IbisDies);
    const size_t di = static_cast<size_t>(d);
    const bool grid = s.PackageType == pfBga || s.PackageType == pfPga;
    const int columns = grid ? std::min(s.GridMaxColumn[di], IbisGridSize) : 1;
    const int rows = grid ? std::min(s.GridMaxRow[di], IbisGridSize) : s.PinGrid.StoredRows(d);
    for (int c = 1; c <= columns; ++c)
        for (int r = 1; r <= rows; ++r)
            if (const IbisPinCell* cell = s.PinGrid.Find(c, r, d)) take(*cell);
}

}  // namespace

void UpdatePinFamilies(IbisDocument& doc) {
    // Seven fixed entries come first. The generic names go after them, and the supply entries go
    // last.
    doc.Families = {"*", "all power", "all gnd", "all input", "all output", "all io", "all nc"};
    const size_t kinds = doc.Families.size();
    ForEachPinCell([&](const IbisPinCell& cell) {
        const std::string& name = cell.SignalName;
        // The part before the first '-' or '_': "DQ_0" gives "DQ". A separator at the start or at
        // the end gives no name.
        const size_t at = name.find_first_of("-_");
        if (at == std::string::npos || at == 0 || at + 1 >= name.size()) return;
        const std::string generic = name.substr(0, at);
        if (std::find(doc.Families.begin() + static_cast<long>(kinds), doc.Families.end(), generic) ==
            doc.Families.end())
            doc.Families.push_back(generic);
    });
    // Entry 0 ("*") is not counted. Only families used by at least one pin go to the memo.
    for (size_t k = 1; k < doc.Families.size(); ++k) {
        int users = 0;
        ForEachPinCell([&](const IbisPinCell& cell) {
            if (StartsWithNoCase(cell.SignalName, doc.Families[k])) ++users;
        });
        if (users > 0)
            doc.Memo.push_back(". " + std::to_string(users) + " pins use generic name \"" + doc.Families[k] + "\"");
    }
    // Supply entries are added after the counting, with a '+', and get no count line.
    for (const std::string& entry : doc.Supplies) doc.Families.push_back("+" + entry);
}

void UpdateModelCount(IbisDocument& doc) {
    IbisState& s = Ibis();
    for (IbisModel& m : s.Models) m.UseCount = 0;
    // Each stored cell raises every model of the same name, ignoring case, among 1..ModelCount.
    ForEachPinCell([&](const IbisPinCell& cell) {
        if (cell.ModelName.size() <= 1) return;
        for (int m = 1; m <= s.ModelCount; ++m)
            if (SameTextNoCase(s.Models[static_cast<size_t>(m)].Name, cell.ModelName))
                ++s.Models[static_cast<size_t>(m)].UseCount;
    });
    // Column 10 of the model table gets the count, bounded by both the model count and the number
    // of rows.
    for (int m = 1; m <= s.ModelCount && m <= static_cast<int>(doc.ModelRows.size()); ++m)
        doc.ModelRows[static_cast<size_t>(m - 1)][10] = std::to_string(s.Models[static_cast<size_t>(m)].UseCount);
}

bool ImportIbisFromSchematic(IbisDocument& doc) {
    SchematicState& sch = Sch();
    IbisState& s = Ibis();
    s.FileName.clear();
    std::string name;
    for (const auto& [slot, text] : ActiveRecords(sch.Texts, sch.TextCount)) {
        // Every ".ibis" text is marked as a command. The last one with a second word gives the
        // name.
        if (text.Text.size() <= 5 || text.Text[0] != '.' || !SameFirstChars(text.Text, ".ibis", 5)) continue;
        text.Command = 1;
        if (WordCount(text.Text) >= 2) name = NthWord(text.Text, 2);
    }
    if (name.empty()) return false;
    s.FileName = name;
    // The name is searched for relative to the schematic's folder; not finding it shows
    // ecIbisNotFound and returns false.
    const std::string found = LocateFile(name, ExtractDirPart(sch.CurrentFileName));
    if (found.empty()) {
        sch.ErrorSubject = name;
        ShowSchematicError(ecIbisNotFound);
        return false;
    }
    return ImportIbisCommand(found, doc);
}

// Counts rows whose model, ignoring case, begins the supply entry. Entries "VDD_P1" and "VDD_P2"
// each count every pin of model VDD.
int SupplyPinCount(const std::vector<IbisPinRow>& pins, const std::string& supply) {
    int count = 0;
    for (const IbisPinRow& row : pins)
        if (StartsWithNoCase(supply, row[2])) ++count;
    return count;
}
