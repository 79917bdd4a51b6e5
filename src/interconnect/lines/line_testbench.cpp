/*
 * Builds a line's test bench on the open schematic. CreateSchematic checks the kind, raises
 * LineSchematicCount and marks the tables, then PlaceLineCells lays out the cells. It places one
 * cell symbol per cell through Bench, plus, for coupled lines, mutual capacitors, wires and K
 * texts, before the added block is moved clear and the view refitted. AddSymbolSch, AddIntercoSch
 * and AddLineSch place relative to SymbolInsertPoint; InsertPointShift moves that point only for
 * the duration of one insertion. The first failure writes the shared message and stops placing,
 * leaving what was already placed. Coupling texts come after the cells because they must quote the
 * names the cells were actually given.
 */
#include "interconnect/lines/line_testbench.h"

#include "interconnect/lines/line_subcircuit.h"
#include "schematic/block_placement.h"
#include "schematic/line_schematic_count.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/undo_naming.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "util/eng_number.h"
#include "util/scalar_math.h"
#include "util/text_words.h"

#include <cmath>
#include <vector>

namespace {

// Sets the insertion point back to its value on leaving.
class InsertPointShift {
public:
    // The offset is added in 64 bits, so a shift near the 32-bit limit cannot overflow before
    // ClampCoordinate takes the sum.
    InsertPointShift(int di, int dj) : saved_(Sch().SymbolInsertPoint) {
        Sch().SymbolInsertPoint = {ClampCoordinate(std::int64_t{saved_.x} + di),
                                   ClampCoordinate(std::int64_t{saved_.y} + dj)};
    }
    // Restoring in the destructor puts the point back on every way out of the scope, whatever
    // InsertSymbolOfKind does.
    ~InsertPointShift() { Sch().SymbolInsertPoint = saved_; }
    // A copy would restore the saved point a second time, possibly after another shift had begun.
    InsertPointShift(const InsertPointShift&) = delete;
    InsertPointShift& operator=(const InsertPointShift&) = delete;

private:
    IntPoint saved_;
};

// Whether an active text begins with this word followed by a blank.
bool CouplingNameInUse(const std::string& word) {
    const SchematicState& s = Sch();
    // The test needs the word at position 0 followed by a blank, so a text starting "K1l1-2_1 "
    // does not count as a use of "K1l1-2".
    for (const auto& [i, t] : ActiveRecords(s.Texts, s.TextCount))
        if (t.Text.rfind(word + " ", 0) == 0) return true;
    return false;
}

// The element name of a coupling text: the name itself, or with "_" and the
// first number that no text uses yet, so that no two K elements share a name.
std::string UniqueCouplingName(const std::string& name) {
    if (!CouplingNameInUse(name)) return name;
    // Suffixes are tried from 1 upward: with "K1l1-2" taken, "K1l1-2_1" is tried first, then
    // "K1l1-2_2", and so on.
    for (int n = 1;; ++n)
        if (!CouplingNameInUse(name + "_" + Str(n))) return name + "_" + Str(n);
}

// Every number a cell symbol carries is formatted by FloatToStrDot, so all properties use the same
// text form.
std::string Mm(double v) { return FloatToStrDot(v); }

// The running state of one placing: the offsets and the first failure.
struct Bench {
    const rlcgLine& line;
    // The cell count; each cell covers Length / N of the course.
    int N;
    // The direction from start to stop in the x-y plane. It rotates both the step along the line
    // and the sideways offset.
    double angle;
    bool lossy;
    // Refers to the caller's message; the Add functions write the first failure into it.
    std::string& message;

    // The segment of cell i of the conductor moved sideways by `side` metres.
    LineCellProps Cell(int i, double side, const std::string& R, const std::string& L, const std::string& C) const {
        // Cell i runs from (i-1)·step to i·step along the direction, moved by `side` along (-sin,
        // cos), and is converted from metres to mm. For example, Xstart 0.01, Length 1e-3, N 1 and
        // angle 0 give x0 10 and x1 11. Each cell gets the whole Zstart..Zstop span, not a slice
        // of it. Conductivity is scaled to MS/m and frequency to MHz.
        LineCellProps c;
        c.R = R;
        c.L = L;
        c.C = C;
        c.eps = line.eps_eff;
        const double ca = std::cos(angle), sa = std::sin(angle), step = line.Length / N;
        c.x0 = (line.Xstart + ca * (i - 1) * step - sa * side) * 1000;
        c.x1 = (line.Xstart + ca * i * step - sa * side) * 1000;
        c.y0 = (line.Ystart + sa * (i - 1) * step + ca * side) * 1000;
        c.y1 = (line.Ystart + sa * i * step + ca * side) * 1000;
        c.z0 = line.Zstart * 1000;
        c.z1 = line.Zstop * 1000;
        c.w = line.Width * 1000;
        c.scanAllow = line.AllowScan;
        c.t = line.Thick * 1000;
        c.cond = line.Cond * 1e-6;
        c.tand = line.LossTan;
        c.Fmax = line.Freq / 1e6;
        return c;
    }
    // Places a cell; its actual name, or empty after a failure.
    std::string PutCell(int di, int dj, const std::string& name, const LineCellProps& c) const {
        // An index of 0 means nothing was placed and the message is already set; the empty name is
        // the caller's cue to stop.
        const int k = AddIntercoSch(di, dj, lossy ? skLossyInterco : skInterco, name, c, message);
        return k == 0 ? std::string() : Sch().Symbols[k].SymbolName;
    }
};

}  // namespace

int AddSymbolSch(int di, int dj, std::int32_t myModel, const std::string& myProp, const std::string& myName,
                 std::string& message) {
    SchematicState& s = Sch();
    // InsertSymbolOfKind reports nothing here, so success is judged by whether SymbolCount grew
    // past this value.
    const int before = s.SymbolCount;
    {
        // The scope ends before the naming below, so the insertion point is already restored when
        // this function returns.
        InsertPointShift shift(di, dj);
        // Insertion is skipped on a full table, so the message below can tell a full table from an
        // unreadable library symbol.
        if (before < MaxSymbols) InsertSymbolOfKind(myModel, rmInsertAtPoint);
    }
    if (s.SymbolCount <= before) {
        message = before >= MaxSymbols
                      ? "The schematic holds " + Str(MaxSymbols) + " symbols, the most it can: the line is placed in part."
                      : "The library symbol " + SymbolKindToLibName(myModel) +
                            " cannot be read: the line is placed in part.";
        return 0;
    }
    // The new symbol is the last one, at index SymbolCount.
    PlacedSymbol& p = s.Symbols[s.SymbolCount];
    p.SymbolName = MakeUniqueSymbolName(myName);
    p.Props[1] = myProp;
    return s.SymbolCount;
}

bool AddLineSch(int i1, int j1, int i2, int j2, std::string& message) {
    SchematicState& s = Sch();
    const IntPoint o = s.SymbolInsertPoint;
    // As in InsertPointShift, each sum is formed in 64 bits before clamping.
    const auto at = [](std::int32_t base, int d) { return ClampCoordinate(std::int64_t{base} + d); };
    // The code is reset first, so a value left from an earlier call is not taken for this wire's
    // failure.
    s.CoreErrorCode = 0;
    AddLine(at(o.x, i1), at(o.y, j1), at(o.x, i2), at(o.y, j2), s.CoreErrorCode);
    if (s.CoreErrorCode == 0) return true;
    // Any nonzero code is reported as a full wire table.
    message = "The schematic holds " + Str(MaxWires) + " wires, the most it can: the line is placed in part.";
    return false;
}

int AddIntercoSch(int di, int dj, std::int32_t myModel, const std::string& myName, const LineCellProps& cell,
                  std::string& message) {
    // Property 1 holds R, as AddSymbolSch sets it.
    const int k = AddSymbolSch(di, dj, myModel, cell.R, myName, message);
    if (k == 0) return 0;
    PlacedSymbol& p = Sch().Symbols[k];
    // The segment length in mm, from ends already in mm. Ends (10, y, z) to (11, y, z) give 1.
    const double length =
        std::sqrt(std::pow(cell.x1 - cell.x0, 2) + std::pow(cell.y1 - cell.y0, 2) + std::pow(cell.z1 - cell.z0, 2));
    const std::string props[] = {cell.L,      cell.C,      Mm(length),  Mm(cell.eps), Mm(cell.x0), Mm(cell.x1),
                                 Mm(cell.y0), Mm(cell.y1), Mm(cell.z0), Mm(cell.z1),  Mm(cell.w),
                                 cell.scanAllow ? "1" : "0"};
    // Properties 2 to 13 are, in order: L, C, length, eps, x0, x1, y0, y1, z0, z1, w, scan flag.
    for (int n = 0; n < 12; ++n) p.Props[n + 2] = props[n];
    if (myModel == skLossyInterco) {
        p.Props[14] = Mm(cell.t);
        p.Props[15] = Mm(cell.cond);
        p.Props[16] = Mm(cell.tand);
        p.Props[17] = Mm(cell.Fmax);
    }
    return k;
}

bool AddCouplingText(std::int32_t x, std::int32_t y, const std::string& text, std::string& message) {
    SchematicState& s = Sch();
    // The text is tried at y, then y+10, and so on, up to the clamped bound. A refusal without an
    // error code moves on to the next place; an error code ends the search as a full table.
    for (std::int64_t at = y; at <= ClampCoordinate(std::int64_t{1} << 40); at += 10) {
        const std::int32_t before = s.TextCount;
        s.CoreErrorCode = 0;
        AddText(x, static_cast<std::int32_t>(at), text, s.CoreErrorCode);
        if (s.TextCount > before) return true;
        if (s.CoreErrorCode != 0) break;
    }
    message = "The schematic holds " + Str(MaxTexts) + " texts, the most it can: the coupling text \"" + text +
              "\" is not placed.";
    return false;
}

namespace {

// The cells, capacitors, wires and coupling texts of the line at the insertion point.
bool PlaceLineCells(const rlcgLine& line, LineName MyLineType, double PosSymbolY, int IncrElement,
                    std::string& message) {
    // CreateSchematic raises the count before calling, so the names of each call carry a new
    // prefix. The N-parallel branch does not use it and relies on MakeUniqueSymbolName instead.
    const std::string prefix = Str(LineSchematicCount()) + "_";
    const int N = LineCellCount(line, MyLineType);
    // The angle is taken from stop minus start; the lossy cell kind is chosen when either loss
    // model is on.
    Bench b{line, N, PhaseAngle(line.Ystop - line.Ystart, line.Xstop - line.Xstart),
            line.IncludeConductorLossModel || line.IncludeDielecLossModel, message};
    int dj = static_cast<int>(std::lround(PosSymbolY));
    // Cells run leftward 50 units apart: i = 1 at 90, i = 2 at 40, i = 3 at -10.
    const auto di = [](int i) { return 90 - 50 * (i - 1); };
    // The per-cell R is the total DC resistance over N, and it is the same for every conductor.
    const std::string R = RoundedText(line.R11DCTot / N);

    if (MyLineType == NparallelMicrostrip) {
        // The texts couple a cell to the next conductor's, placed later: they
        // follow the cells, with the names the cells were given.
        std::vector<std::vector<std::string>> names(line.NbCond + 1, std::vector<std::string>(N + 1));
        std::vector<std::string> couplings;  // the coefficients, conductor by conductor, cell by cell
        for (int k = 1; k <= line.NbCond; ++k) {
            // Per-cell L is in nH and C in pF, taken from the diagonal totals: total × 1e9 / N and
            // total × 1e12 / N.
            const double L = line.InducTot(k, k) * 1e9 / N, C = line.CapaTot(k, k) * 1e12 / N;
            for (int i = 1; i <= N; ++i) {
                const std::string cell = Str(IncrElement + i);
                // Conductor k sits (k-1)·Spacing to the side on the course and one row lower on
                // the sheet, since dj grows by 50 per conductor.
                names[k][i] = b.PutCell(di(i), dj + 5, "Interco" + Str(k) + "_" + cell,
                                        b.Cell(i, (k - 1) * line.Spacing, R, RoundedText(L), RoundedText(C)));
                if (names[k][i].empty()) return false;
                if (k >= line.NbCond) continue;
                const double Lnext = line.InducTot(k + 1, k + 1) * 1e9 / N, M = line.InducTot(k, k + 1) * 1e9 / N;
                const std::string Cm = RoundedText(line.CapaTot(k, k + 1) * 1e12 / N) + "p";
                // The capacitor stands between the rows of k and k+1. Its wires join row dj+5 and
                // the next row's dj+5, which is dj+55.
                if (AddSymbolSch(di(i) + 45, dj + 30, skCapacitor, Cm, "Cm" + cell + "l" + Str(k) + "-" + Str(k + 1),
                                 message) == 0 ||
                    !AddLineSch(di(i) + 50, dj + 5, di(i) + 50, dj + 30, message) ||
                    !AddLineSch(di(i) + 50, dj + 50, di(i) + 50, dj + 55, message))
                    return false;
                // The coupling is M / √(L·Lnext). M 2 with L and Lnext both 10 gives 0.2.
                couplings.push_back(RoundedText(M / std::sqrt(L * Lnext)));
            }
            dj += 50;
        }
        // The couplings are read back in the order they were pushed, conductor k first and then
        // cell i.
        int n = 0;
        for (int k = 1; k < line.NbCond; ++k)
            for (int i = 1; i <= N; ++i, ++n) {
                const std::string text = UniqueCouplingName("K" + Str(i) + "l" + Str(k) + "-" + Str(k + 1)) + " L_" +
                                         names[k][i] + " L_" + names[k + 1][i] + " " + couplings[n];
                // Coupling texts use absolute coordinates, below the rows at NbCond·50 + 10n.
                if (!AddCouplingText(90, line.NbCond * 50 + 10 * n, text, message)) return false;
            }
        return true;
    }

    // A single line and a coupled pair share the self L and C per cell.
    const std::string L = RoundedText(line.L11Tot * 1e9 / N), C = RoundedText(line.C11Tot * 1e12 / N);
    if (!IsCoupledPair(MyLineType)) {
        for (int i = 1; i <= N; ++i)
            if (b.PutCell(di(i), dj + 5, "Interco" + prefix + Str(IncrElement + i), b.Cell(i, 0, R, L, C)).empty())
                return false;
        return true;
    }
    // Every cell of a pair gets the same mutual capacitance share and the same coupling K.
    const std::string Cm = RoundedText(line.C12tot * 1e12 / N) + "p", K = RoundedText(line.Coef_K);
    for (int i = 1; i <= N; ++i) {
        const std::string cell = prefix + Str(IncrElement + i);
        const std::string a = b.PutCell(di(i), dj + 5, "Interco" + cell + "A", b.Cell(i, 0, R, L, C));
        if (a.empty()) return false;
        // The second conductor is drawn 55 units lower and offset by Spacing on the course.
        const std::string c = b.PutCell(di(i), dj + 60, "Interco" + cell + "B", b.Cell(i, line.Spacing, R, L, C));
        if (c.empty()) return false;
        if (AddSymbolSch(di(i) + 45, dj + 35, skCapacitor, Cm, "Cmut" + cell, message) == 0 ||
            !AddLineSch(di(i) + 50, dj + 35, di(i) + 50, dj + 5, message) ||
            !AddLineSch(di(i) + 50, dj + 55, di(i) + 50, dj + 60, message))
            return false;
        const std::string text =
            UniqueCouplingName("K_Interco" + prefix + Str(i)) + " L_" + a + " L_" + c + " " + K;
        // Each text goes 10 units below the previous one. AddCouplingText moves it further down if
        // that place is taken.
        if (!AddCouplingText(90, dj + 90 + 10 * (i - 1), text, message)) return false;
    }
    return true;
}

}  // namespace

bool CreateSchematic(const rlcgLine& line, LineName MyLineType, double PosSymbolY, int IncrElement,
                     std::string& message) {
    // The message is cleared first, so a true result always comes with an empty message.
    message.clear();
    if (!LineModelAvailable(MyLineType)) {
        message = ModelNotAvailableMessage;
        return false;
    }
    SchematicState& s = Sch();
    // The count is raised before the via check, so a via call also uses up a number.
    ++LineSchematicCount();
    if (MyLineType == Via) {
        message = "A via has no line to cut into cells: nothing is placed on the schematic.";
        return false;
    }
    ComputeSchematicBox();
    s.SchematicModified = true;
    // The table mark is taken before any placing, so MoveAddedBlockClear can tell the added
    // entries from what was already there.
    const TableMark before = MarkTables();
    const bool placed = PlaceLineCells(line, MyLineType, PosSymbolY, IncrElement, message);
    // The cells never join the user's circuit by accident; the view takes in the
    // whole drawing, where they show their own R, L and C at once rather than the
    // library symbol's defaults.
    MoveAddedBlockClear(before);
    ZoomToFit();
    return placed;
}
