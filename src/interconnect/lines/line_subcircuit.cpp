/*
 * Turns an extracted line into the lines of a user symbol file: a box drawing with pins, followed
 * by SPICE lines holding a .subckt of cascaded cells. SubcircuitSymbolLines drives the work. It
 * takes the cell count from LineCellCount and builds the loss networks in a separate list first,
 * so a failing skin model stops it before anything is output. It then uses SymbolWriter to emit
 * the header, drawing, pins, terminal comments and per-cell elements, and appends the loss
 * subcircuits before .ends. NodeName makes adjacent cells share nodes and puts the outer cells on
 * the io pins, and CreateSubcircuit joins the lines with newlines into one file.
 */
#include "interconnect/lines/line_subcircuit.h"

#include "interconnect/lines/skin_networks.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/line_text.h"

#include <cmath>

bool UsesEffectivePermittivity(LineName kind) {
    return kind == Microstrip || kind == BurriedMicrostrip || kind == EdgeCoupledMicrostrip ||
           kind == CoplanarWaveguide || kind == CoplanarWaveguideGnd;
}

bool IsCoupledPair(LineName kind) {
    return kind == EdgeCoupledMicrostrip || kind == EdgeCoupledStrip || kind == BifilarGnd || kind == ShieldedPair;
}

// Rounds to thousandths by scaling: 2.34567 becomes 2345.67, then 2346, then 2.346. std::round
// takes halves away from zero.
double Rounded(double v) { return std::round(v * 1000) / 1000; }
std::string RoundedText(double v) { return FloatToStrDot(Rounded(v)); }

namespace {

// Holds the output vector by reference, so the vector must outlive the writer. Every line passes
// through NetlistLineText.
class SymbolWriter {
public:
    explicit SymbolWriter(std::vector<std::string>& out) : out_(out) {}
    // Names (the symbol's, the line's) go out on one line whatever they hold.
    void Add(const std::string& line) { out_.push_back(NetlistLineText(line)); }
    // The "SPI " prefix marks a line as netlist text inside the symbol file.
    void Spi(const std::string& line) { Add("SPI " + line); }

    // A cell is a Pi: half the cell capacitance to io_ref at each end, and series R then L through
    // the internal node in + "_int". With losses, R becomes a Skin_loss instance, both capacitors
    // become Dielec_loss instances, and R and C go unused. L is printed in nH and C in pF.
    void Cell(const std::string& in, const std::string& outNode, const std::string& name, double R, double L,
              double C, bool lossy) {
        Spi("*cell " + name);
        if (lossy) {
            Spi("XC1_" + name + " " + in + " io_ref Dielec_loss");
            Spi("XR_" + name + " " + in + " " + in + "_int Skin_loss");
            Spi("L_" + name + " " + in + "_int " + outNode + " " + RoundedText(L) + "n");
            Spi("XC2_" + name + " " + outNode + " io_ref Dielec_loss");
            return;
        }
        // C is rounded before halving and the half is not rounded again: 1.2345 pF prints as
        // 0.6175p.
        const std::string half = FloatToStrDot(Rounded(C) / 2);
        Spi("C1_" + name + " " + in + " io_ref " + half + "p");
        Spi("R_" + name + " " + in + " " + in + "_int " + RoundedText(R));
        Spi("L_" + name + " " + in + "_int " + outNode + " " + RoundedText(L) + "n");
        Spi("C2_" + name + " " + outNode + " io_ref " + half + "p");
    }

    // The bounding box is 40 wide, and its height comes from the caller.
    void Drawing(int height, const std::string& name) {
        Add("BB(0,0,40," + Str(height) + ")");
        Add("TITLE 10 -2  #" + name);
        Add("MODEL 3000");
        Add("REC(5,5,30,10)");
        Add("VIS 3");
    }
    void Pin(int x, int y, const std::string& name) { Add("PIN(" + Str(x) + "," + Str(y) + ",1.0,1.0)" + name); }
    void Lig(int x1, int y1, int x2, int y2) {
        Add("LIG(" + Str(x1) + "," + Str(y1) + "," + Str(x2) + "," + Str(y2) + ")");
    }

private:
    std::vector<std::string>& out_;
};

// Kinds without a text give null and get no comment line. The N-parallel kind gets its own text
// from the caller.
const char* KindComment(LineName kind) {
    switch (kind) {
    case Microstrip: return "* Microstrip line model";
    case BurriedMicrostrip: return "* Burried microstrip line model";
    case CoplanarWaveguide: return "* Coplanar waveguide model";
    case CoplanarWaveguideGnd: return "* Coplanar waveguide above ground model";
    case CenteredStripline: return "* Centered stripline model";
    case WireAboveGnd: return "* Wire above ground model";
    case CoplanarStrip: return "* Coplanar stripline model";
    case EdgeCoupledMicrostrip: return "* Edge coupled microstrip lines model";
    case EdgeCoupledStrip: return "* Edge coupled striplines model";
    default: return nullptr;
    }
}

// Node of line j (a 0 for a single line) before cell i of N.
std::string NodeName(int j, int i, int N, bool single, bool outSide) {
    // Cell 1's input and cell N's output are the io pins, and cell i's output shares Ncell i with
    // cell i+1's input. For example, N = 3 gives io1→Ncell1, Ncell1→Ncell2 and Ncell2→io2.
    if (outSide ? i == N : i == 1) {
        const std::string end = outSide ? "2" : "1";
        return single ? "io" + end : "io" + Str(j) + "_" + end;
    }
    const int k = outSide ? i : i - 1;
    return single ? "Ncell" + Str(k) : "Ncell_" + Str(j) + "_" + Str(k);
}

}  // namespace

// lambda = 3e8/(sqrt(eps)·f) and cells = floor(Length/(lambda/10)) + 1. With eps 4 and f = 1 GHz,
// lambda is 0.15 m, so a 40 mm line gives floor(2.67) + 1 = 3. A zero frequency makes lambda
// infinite and gives 1 cell, and a non-finite count falls back to 1.
int LineCellCount(const rlcgLine& line, LineName kind) {
    const double eps = UsesEffectivePermittivity(kind) ? line.eps_eff : line.epsrDielec;
    const double lambda = 3e8 / (std::sqrt(eps) * line.Freq);
    const double cells = std::floor(line.Length / (lambda / 10)) + 1;
    return std::isfinite(cells) && cells >= 1 ? static_cast<int>(cells) : 1;
}

std::vector<std::string> SubcircuitSymbolLines(const rlcgLine& line, LineName kind, const std::string& SymbolName,
                                               std::string& message) {
    message.clear();
    std::vector<std::string> out;
    if (!LineModelAvailable(kind)) {
        message = ModelNotAvailableMessage;
        return out;
    }
    if (kind == Via) {
        message = "A via has no line to cut into cells: no sub-circuit symbol is written for it.";
        return out;
    }
    const int N = LineCellCount(line, kind);
    const bool lossy = line.IncludeConductorLossModel || line.IncludeDielecLossModel;
    std::vector<std::string> losses;
    // Built before any output. Skin takes the per-cell length, thickness and width scaled by 1000,
    // frequency in MHz and conductivity times 1e-6. A 0 from WriteSymSkinModel returns the empty
    // out. Dielectric loss takes the per-cell capacitance in pF.
    if (lossy) {
        losses = {"SPI *", "SPI *Internal subcircuits:", "SPI *", "SPI *Skin effect:", "SPI .SUBCKT Skin_loss N1 N2"};
        if (WriteSymSkinModel(losses, "Skin", "N1", "N2", line.Length * 1000 / N, line.Thick * 1000,
                              line.Width * 1000, line.Freq / 1e6, line.Cond * 1e-6, message) == 0)
            return out;
        for (const char* l : {"SPI .ENDS", "SPI *", "SPI *Dielectric loss:", "SPI .SUBCKT Dielec_loss N1 N2"})
            losses.push_back(l);
        WriteSymDielecLossModel(losses, "Dielec", "N1", "N2", line.Freq / 1e6, line.C11Tot * 1e12 / N, line.LossTan);
        losses.push_back("SPI .ENDS");
    }

    SymbolWriter w(out);
    w.Add("USER SYMBOL by Rudevi 2.9");
    w.Add("DATE " + NowDateTimeText());
    w.Add("SYM  #" + SymbolName);
    // Per-cell values are R in ohms, L in nH and C in pF, each total divided by N. For example,
    // L11Tot = 10 nH with N = 4 gives 2.5 per cell.
    const double R = line.R11DCTot / N, L = line.L11Tot * 1e9 / N, C = line.C11Tot * 1e12 / N;
    // Conductors are NbCond for N-parallel, 2 for coupled pairs, and 1 otherwise. Only a lone
    // conductor uses the unnumbered names io1 and io2.
    const int n = kind == NparallelMicrostrip ? line.NbCond : IsCoupledPair(kind) ? 2 : 1;
    const bool single = n == 1 && kind != NparallelMicrostrip;
    const char* comment = KindComment(kind);
    // Pins sit at y = 10k on the left (x = 0) and right (x = 40), and the reference pin at the
    // bottom middle. For example, n = 2 gives height 35, pins at y 10 and 20, and io_ref at (20,
    // 30).
    w.Drawing(10 * n + 15, SymbolName);
    for (int k = 1; k <= n; ++k) {
        w.Pin(0, 10 * k, single ? "io1" : "io" + Str(k) + "_1");
        w.Pin(40, 10 * k, single ? "io2" : "io" + Str(k) + "_2");
    }
    w.Pin(20, 10 * n + 10, "io_ref");
    for (int k = 1; k <= n; ++k) {
        w.Lig(0, 10 * k, 5, 10 * k);
        w.Lig(35, 10 * k, 40, 10 * k);
    }
    w.Lig(20, 10 * n + 5, 20, 10 * n + 10);
    w.Lig(5, 5, 5, 10 * n + 5);
    w.Lig(5, 5, 35, 5);
    w.Lig(35, 5, 35, 10 * n + 5);
    w.Lig(35, 10 * n + 5, 5, 10 * n + 5);
    if (kind == NparallelMicrostrip) w.Spi("* " + Str(n) + "parallel lines model");
    else if (comment) w.Spi(comment);
    w.Spi("* Subcircuit terminals:");
    // The header lists each conductor's two ends in turn, then io_ref, in the order of the pin
    // names.
    std::string head = ".subckt " + SymbolName;
    for (int k = 1; k <= n; ++k) {
        const std::string a = single ? "io1" : "io" + Str(k) + "_1", b = single ? "io2" : "io" + Str(k) + "_2";
        const std::string lineText = single ? "line" : "line " + Str(k);
        w.Spi("* " + a + " --> " + lineText + " terminal number 1");
        w.Spi("* " + b + " --> " + lineText + " terminal number 2");
        head += " " + a + " " + b;
    }
    w.Spi("* io_ref --> line terminal reference");
    w.Spi(head + " io_ref");

    for (int i = 1; i <= N; ++i) {
        if (single) {
            w.Cell(NodeName(0, i, N, true, false), NodeName(0, i, N, true, true), "Cell" + Str(i), R, L, C, lossy);
            continue;
        }
        for (int k = 1; k <= n; ++k) {
            // N-parallel uses each conductor's own diagonal L and C. Coupled pairs reuse the
            // per-cell L11 and C11 for both conductors.
            const double Lk = kind == NparallelMicrostrip ? line.InducTot(k, k) * 1e9 / N : L;
            const double Ck = kind == NparallelMicrostrip ? line.CapaTot(k, k) * 1e12 / N : C;
            w.Cell(NodeName(k, i, N, false, false), NodeName(k, i, N, false, true), "Cell" + Str(k) + "_" + Str(i),
                   R, Lk, Ck, lossy);
        }
        if (kind != NparallelMicrostrip) {
            // Half the per-cell mutual capacitance goes across each end's node pair, like the self
            // capacitance. K couples the inductors that Cell names L_Cell1_i and L_Cell2_i, using
            // Coef_K as given.
            const std::string Cm = RoundedText(line.C12tot * 1e12 / N / 2) + "p";
            w.Spi("Cmut_in_" + Str(i) + " " + NodeName(1, i, N, false, false) + " " + NodeName(2, i, N, false, false) +
                  " " + Cm);
            w.Spi("Cmut_out_" + Str(i) + " " + NodeName(1, i, N, false, true) + " " + NodeName(2, i, N, false, true) +
                  " " + Cm);
            w.Spi("K" + Str(i) + " L_Cell1_" + Str(i) + " L_Cell2_" + Str(i) + " " + RoundedText(line.Coef_K));
            continue;
        }
        // Only neighbouring conductors k and k+1 are coupled.
        w.Spi("*Mutual capacitors:");
        for (int k = 1; k < n; ++k) {
            const std::string Cm = RoundedText(line.CapaTot(k, k + 1) * 1e12 / N / 2) + "p";
            const std::string tag = Str(k) + "_" + Str(i) + " ";
            w.Spi("Cmut_in_" + tag + NodeName(k, i, N, false, false) + " " + NodeName(k + 1, i, N, false, false) +
                  " " + Cm);
            w.Spi("Cmut_out_" + tag + NodeName(k, i, N, false, true) + " " + NodeName(k + 1, i, N, false, true) +
                  " " + Cm);
        }
        w.Spi("*Mutual inductances:");
        for (int k = 1; k < n; ++k) {
            // k = M/sqrt(L1·L2) from per-cell values, where the /N cancels. For example, M = 2
            // with L1 = 4 and L2 = 9 gives 2/6 ≈ 0.333.
            const double Lk = line.InducTot(k, k) * 1e9 / N, Lnext = line.InducTot(k + 1, k + 1) * 1e9 / N;
            const double M = line.InducTot(k, k + 1) * 1e9 / N;
            w.Spi("KCell" + Str(k) + "_" + Str(i) + " L_Cell" + Str(k) + "_" + Str(i) + " L_Cell" + Str(k + 1) + "_" +
                  Str(i) + " " + RoundedText(M / std::sqrt(Lk * Lnext)));
        }
    }
    // The loss subcircuit definitions follow all cells, ahead of the closing .ends.
    out.insert(out.end(), losses.begin(), losses.end());
    w.Spi("*");
    w.Spi(".ends");
    w.Add("FSYM");
    return out;
}

bool CreateSubcircuit(const rlcgLine& line, LineName MyLineType, const std::string& FileName,
                      const std::string& SymbolName, std::string& message) {
    const std::vector<std::string> lines = SubcircuitSymbolLines(line, MyLineType, SymbolName, message);
    // An empty list means the line was refused and no file is touched.
    if (lines.empty()) return false;
    std::string text;
    for (const std::string& l : lines) text += l + '\n';
    WriteTextFileAtomic(FileName, text);
    return true;
}
