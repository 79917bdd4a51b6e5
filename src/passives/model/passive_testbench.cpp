/*
 * Draws the fitted equivalent circuit of a passive component onto the schematic, and optionally a
 * test bench around it: a 50-ohm S-parameter port, grounds and an AC analysis text spanning the
 * fitted frequency grid. DrawSchematic picks a drawing routine from the component kind and the
 * model kind. Each routine places its symbols through one Drawer, whose Rotate and Move act on the
 * symbol placed last, so each must come right after the Place it belongs to. The routines return
 * an x coordinate that the bench helpers build on. Values come from the Passive fields and are
 * written as SPICE numbers; cell counts are capped at five to stay within the cell arrays.
 */
#include "passives/model/passive_testbench.h"

#include "interconnect/lines/line_testbench.h"
#include "schematic/messages.h"
#include "schematic/rotate_flip.h"
#include "schematic/selection_edit.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/undo_naming.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "spice/run/spice_globals.h"
#include "util/eng_number.h"
#include "util/text_words.h"

#include <string>

namespace {

// Component values as the circuit carries them: 3 decimals, '.' and "MEG".
std::string Val(double v) { return FormatSpiceValue(v, 3, ".", "MEG"); }

// The drawing steps; each acts on the symbol placed last, or on nothing when
// that placing failed.
class Drawer {
public:
    void Place(SymbolKindType kind, const std::string& name, int x, int y, const std::string& value) {
        std::string ignored;
        // The value and the name are cut to 255 characters before insertion. A return of 0 marks a
        // failed insertion; last_ then stays 0, so the Rotate, Move, Connector or Port calls that
        // follow do nothing rather than alter an older symbol.
        last_ = AddSymbolSch(x, y, kind, value.substr(0, 255), name.substr(0, 255), ignored);
        if (!last_) return;
        // The name asked for, unless another symbol bears it: the name the
        // insertion gave the new symbol itself does not count.
        std::string& own = Sch().Symbols[last_].SymbolName;
        own.clear();
        // The result is written through the reference, so the new symbol itself is renamed.
        own = MakeUniqueSymbolName(name.substr(0, 255));
    }
    void Place(SymbolKindType kind, const std::string& name, int x, int y, double value) {
        Place(kind, name, x, y, Val(value));
    }
    void Rotate(int cx, int cy) const {
        if (last_) RotateSymbolRight(last_, cx, cy);
    }
    void Move(int dx, int dy) const {
        if (last_) MoveSymbol(last_, dx, dy);
    }
    static void Wire(int x1, int y1, int x2, int y2) {
        std::string ignored;
        AddLineSch(x1, y1, x2, y2, ignored);
    }
    static void Contact(int x, int y) {
        std::int32_t err = 0;
        AddContact(x, y, err);
    }
    static void Text(int x, int y, const std::string& text) {
        std::int32_t err = 0;
        AddText(x, y, text, err);
    }
    // A terminal connector IOk whose first pin carries the given name.
    void Connector(const std::string& io, int x, int y, const std::string& pin) {
        Place(skIO, io, x, y, io);
        // The pin name is set only when the connector has at least one pin; it ties the connector
        // to Port1, Port2 or the choke's port names.
        if (last_ && Sch().Symbols[last_].PinCount >= 1) Sch().Symbols[last_].Pins[1].Name = pin;
    }
    void Ground(int x, int y) { Place(skGround, "vss", x, y, std::string("vss")); }
    // The 50-ohm port of the bench at (x, y), port number 1.
    void Port(int x, int y) {
        Place(skSParamPort, "Port1", x, y, std::string("50"));
        // Property 4 takes the port number; each bench here places a single port, so it is always
        // 1.
        if (last_) Sch().Symbols[last_].Props[4] = "1";
    }

private:
    int last_ = 0;
};

// The port of a two-terminal bench at x, its wire to the model and its ground.
void TwoTerminalPort(Drawer& d, int x) {
    d.Port(x, 40);
    // For the resistor (port at 15) and the inductor drawings (port at 25), the wire ends at x +
    // 15, on IO1 at 30 and 40.
    Drawer::Wire(x + 5, 40, x + 15, 40);
    d.Ground(x, 70);
}

// The ground of the far terminal and the port, for a model whose IO2 is at e.
// The wire to the ground runs from e to e + 10 in the order each circuit gives.
void TwoTerminalBench(Drawer& d, int e, bool wireFromGround, int portX) {
    // The ground sits halfway along the 10-unit wire from e; for example, e = 90 puts it at 95,
    // with the wire from 90 to 100.
    d.Ground(e + 5, 40);
    if (wireFromGround)
        Drawer::Wire(e + 10, 40, e, 40);
    else
        Drawer::Wire(e, 40, e + 10, 40);
    TwoTerminalPort(d, portX);
}

// Resistor: the series L0-R0 branch with C0 across it. Returns IO2's x.
int DrawResistor(Drawer& d, const Passive& p) {
    d.Place(skInductor, "L0", 40, 40, p.L0);
    d.Place(skResistor, "R0", 60, 45, p.R0);
    d.Place(skCapacitor, "C0", 35, 30, p.C0);
    // Rotate and Move act on C0, the symbol placed last, so it lands on the upper row y = 20
    // between x 50 and 70, where the wires below join it to both ends of the L0-R0 branch.
    d.Rotate(40, 40);
    d.Move(20, -20);
    Drawer::Wire(50, 20, 40, 20);
    Drawer::Wire(40, 40, 40, 20);
    Drawer::Wire(70, 20, 80, 20);
    Drawer::Wire(80, 40, 80, 20);
    d.Connector("IO1", 30, 40, "Port1");
    d.Connector("IO2", 90, 40, "Port2");
    Drawer::Wire(30, 40, 40, 40);
    Drawer::Wire(80, 40, 90, 40);
    // The right terminal's x, where TwoTerminalBench puts the far ground.
    return 90;
}

// C0, L0 and R0 in series, the first row of every capacitor drawing.
void CapacitorMainRow(Drawer& d, const Passive& p) {
    d.Place(skCapacitor, "C0", 35, 30, p.C0);
    // The rotation follows the capacitor's Place directly; after L0's Place it would turn the
    // inductor instead.
    d.Rotate(40, 40);
    d.Place(skInductor, "L0", 50, 40, p.L0);
    d.Place(skResistor, "R0", 70, 45, p.R0);
}

// Ceramic or aluminium capacitor, simple or with secondary C-L-R rows above.
int DrawCapacitor(Drawer& d, const Passive& p) {
    CapacitorMainRow(d, p);
    d.Connector("IO1", 20, 40, "Port1");
    d.Connector("IO2", 100, 40, "Port2");
    Drawer::Wire(20, 40, 30, 40);
    Drawer::Wire(100, 40, 90, 40);
    if (p.ModelCompoType == ModeleComposantType::MultiResonant && p.NbCellSecond > 0) {
        // The cap at PassiveMaxCells keeps j within the five entries of C_n, L_n and R_n.
        const int n = std::min(p.NbCellSecond, PassiveMaxCells);
        for (int j = 1; j <= n; ++j) {
            // Each cell sits 20 higher than the one before: cell 1 at y = 20, cell 3 at y = -20.
            // Its symbols are numbered j + 1, so the first cell draws C2, L2 and R2.
            const int y = 40 - 20 * j;
            d.Place(skCapacitor, "C" + Str(j + 1), 35, y - 10, p.C_n[j]);
            d.Rotate(40, y);
            d.Place(skInductor, "L" + Str(j + 1), 50, y, p.L_n[j]);
            d.Place(skResistor, "R" + Str(j + 1), 70, y + 5, p.R_n[j]);
        }
        // The uprights at x 30 and 90 reach the top row and join every row's ends, putting all
        // rows in parallel with the main one; with n = 2 they run from y 40 to 0.
        Drawer::Wire(30, 40, 30, 40 - 20 * n);
        Drawer::Wire(90, 40, 90, 40 - 20 * n);
    }
    // 90 is the right end of the R0 row; IO2 stands at 100.
    return 90;
}

// Ceramic capacitor with its R-L loss cells after R0. Returns IO2's x.
int DrawCeramicEsr(Drawer& d, const Passive& p) {
    CapacitorMainRow(d, p);
    const int N = std::min(p.NbESR_RL_Cells, PassiveMaxCells);
    for (int j = 1; j <= N; ++j) {
        // Cells follow R0 every 30 units, cell 1 at x 100 and cell 2 at 130; each is an inductor
        // with a resistor above it, joined at both ends.
        const int x = 70 + 30 * j;
        d.Place(skInductor, "L" + Str(j), x, 40, p.Lesr_n[j]);
        Drawer::Wire(x - 10, 40, x, 40);
        d.Place(skResistor, "R" + Str(j), x, 25, p.RLesr_n[j]);
        Drawer::Wire(x, 40, x, 20);
        Drawer::Wire(x + 20, 40, x + 20, 20);
    }
    // With N = 0 this gives 100, just past R0; with N = 2 it gives 160.
    const int e = 100 + 30 * N;
    d.Connector("IO1", 20, 40, "Port1");
    d.Connector("IO2", e, 40, "Port2");
    Drawer::Wire(20, 40, 30, 40);
    Drawer::Wire(e - 10, 40, e, 40);
    return e;
}

// Aluminium capacitor with its R//C loss cells, R0 when not 0, then L1 (= L0).
// Returns the x of the last series element (IO2 is 30 further).
int DrawAluEsr(Drawer& d, const Passive& p) {
    d.Place(skCapacitor, "C0", 35, 30, p.C0);
    d.Rotate(40, 40);
    const int N = std::min(p.NbESR_RC_Cells, PassiveMaxCells);
    for (int j = 1; j <= N; ++j) {
        const int x = 30 + 30 * j;
        d.Place(skResistor, "R" + Str(j), x, 45, p.RCesr_n[j]);
        Drawer::Wire(x - 10, 40, x, 40);
        d.Place(skCapacitor, "C" + Str(j), x, 40, p.Cesr_n[j]);
        d.Rotate(40, 40);
        // The move depends on j because every capacitor is rotated about the same point (40, 40)
        // and must then be shifted onto its own cell.
        d.Move(10 + 30 * j, 25 - 30 * j);
        Drawer::Wire(x, 40, x, 60);
        Drawer::Wire(x + 20, 40, x + 20, 60);
    }
    // The next series element starts 30 past the last cell's x, at 60 when N is 0.
    int x = 60 + 30 * N;
    // R0 is left out when it is exactly 0, as the R-C-only fit leaves it; L1 then takes its place.
    if (p.R0 != 0) {
        d.Place(skResistor, "R0", x, 45, p.R0);
        Drawer::Wire(x - 10, 40, x, 40);
        x += 30;
    }
    d.Place(skInductor, "L1", x, 40, p.L0);
    Drawer::Wire(x - 10, 40, x, 40);
    d.Connector("IO1", 20, 40, "Port1");
    d.Connector("IO2", x + 30, 40, "Port2");
    Drawer::Wire(20, 40, 30, 40);
    Drawer::Wire(x + 20, 40, x + 30, 40);
    // For example, N = 1 with R0 not 0 puts R0 at 90, L1 at 120 and IO2 at 150, and 150 is
    // returned.
    return x + 30;
}

// Inductor or ferrite bead: Rs, then L0 // Cp // Rp and the secondary cells.
int DrawInductor(Drawer& d, const Passive& p) {
    // Secondary cells are drawn only for the multi-resonant model; the simple model draws L0 // Cp
    // // Rp alone.
    const int n = p.ModelCompoType == ModeleComposantType::MultiResonant ? std::min(p.NbCellSecond, PassiveMaxCells)
                                                                           : 0;
    d.Place(skResistor, "Rs", 40, 45, p.R0);
    d.Place(skInductor, "L0", 60, 40, p.L0);
    d.Place(skCapacitor, "Cp", 55, 50, p.C0);
    d.Rotate(40, 40);
    d.Move(50, 0);
    d.Place(skResistor, "Rp", 60, 25, p.Rp0);
    Drawer::Wire(60, 20, 60, 60);
    Drawer::Wire(80, 20, 80, 60);
    d.Connector("IO1", 40, 40, "Port1");
    for (int j = 1; j <= n; ++j) {
        const int x = 60 + 30 * j;
        d.Place(skInductor, "L" + Str(j), x, 40, p.L_n[j]);
        // A cell's resistor is Rp_n, across its inductor and capacitor like the main Rp.
        d.Place(skResistor, "R" + Str(j), x, 25, p.Rp_n[j]);
        d.Place(skCapacitor, "C" + Str(j), x - 5, 55, p.C_n[j]);
        d.Rotate(x - 5, 55);
        d.Move(25, 0);
        Drawer::Wire(x - 10, 40, x, 40);
        Drawer::Wire(x, 20, x, 60);
        Drawer::Wire(x + 20, 20, x + 20, 60);
    }
    // For example, n = 0 gives 90 and n = 2 gives 150; the wire before IO2 closes the gap from the
    // last element's right end.
    const int e = 90 + 30 * n;
    d.Connector("IO2", e, 40, "Port2");
    Drawer::Wire(e - 10, 40, e, 40);
    return e;
}

// Ferrite bead with its dispersion cells: Rs, the R//L cells, the R//(C+L)
// cells, with Cp and Rp across the cells.
int DrawFerriteDispersion(Drawer& d, const Passive& p) {
    const int N = std::min(p.NbFerrite_RL_Cells, PassiveMaxCells);
    const int M = std::min(p.NbFerrite_RC_L_Cells, PassiveMaxCells);
    d.Place(skResistor, "Rs", 40, 45, p.R0);
    int x = 70;
    for (int j = 1; j <= N; ++j) {
        d.Place(skInductor, "L" + Str(j), x, 40, p.L_RLFerrite_n[j]);
        d.Place(skResistor, "R" + Str(j), x, 25, p.R_RLFerrite_n[j]);
        Drawer::Wire(x - 10, 40, x, 40);
        Drawer::Wire(x, 40, x, 20);
        Drawer::Wire(x + 20, 40, x + 20, 20);
        x += 30;
    }
    for (int j = 1; j <= M; ++j) {
        // R-C-L cells are numbered after the R-L cells, so with N = 2 the first one draws L3, R3
        // and C3.
        const int k = N + j;
        d.Place(skInductor, "L" + Str(k), x, 40, p.L_RC_LFerrite_n[j]);
        d.Place(skResistor, "R" + Str(k), x, 25, p.R_RC_LFerrite_n[j]);
        d.Place(skCapacitor, "C" + Str(k), x + 15, 15, p.C_RC_LFerrite_n[j]);
        d.Rotate(x + 20, 25);
        d.Move(10, -5);
        Drawer::Wire(x, 40, x - 10, 40);
        Drawer::Wire(x, 40, x, 20);
        Drawer::Wire(x + 40, 40, x + 40, 20);
        Drawer::Wire(x + 20, 40, x + 40, 40);
        // The contact marks the node at x + 40 where the capacitor's branch meets the main row.
        Drawer::Contact(x + 40, 40);
        x += 50;
    }
    // x starts at 70 and grows by 30 for each R-L cell and 50 for each R-C-L cell, so N = 1 and M
    // = 1 give x = 150 and e = 140.
    const int e = x - 10;
    d.Place(skCapacitor, "Cp", 65, 50, p.C0);
    d.Rotate(70, 60);
    d.Move(10, 0);
    d.Place(skResistor, "Rp", 90, 65, p.Rp0);
    Drawer::Wire(70, 40, 70, 60);
    Drawer::Wire(e, 40, e, 60);
    // The lower row at y = 60 holds Cp and Rp from x 70; this wire carries it from 110 to e, so
    // both lie across all the cells but not across Rs.
    Drawer::Wire(110, 60, e, 60);
    Drawer::Contact(e, 40);
    d.Connector("IO1", 40, 40, "Port1");
    d.Connector("IO2", e + 10, 40, "Port2");
    Drawer::Wire(e + 10, 40, e, 40);
    return e + 10;
}

// ---- common-mode choke -------------------------------------------------------

struct ChokeBlock {
    // The A-side (top row) and B-side (bottom row) symbol names of one block. L, R and C are the
    // per-side values, coupling is the text drawn above the block, and contacts adds junction dots
    // at its left nodes.
    std::string LA, RA, CA, LB, RB, CB;
    double L, R, C;
    std::string coupling;
    bool contacts;  // the main differential-mode block
};

// An L // R // C block on each side, coupled by its text.
void FullBlock(Drawer& d, int x, const ChokeBlock& b) {
    d.Place(skInductor, b.LA, x, 40, b.L);
    d.Place(skResistor, b.RA, x, 25, b.R);
    d.Place(skCapacitor, b.CA, x, 40, b.C);
    d.Rotate(x, 40);
    d.Move(20, 15);
    // The B side repeats the A side 60 lower, on the row y = 100.
    d.Place(skInductor, b.LB, x, 100, b.L);
    d.Place(skResistor, b.RB, x, 85, b.R);
    d.Place(skCapacitor, b.CB, x, 40, b.C);
    d.Rotate(x, 40);
    d.Move(20, 75);
    // The coupling text, a SPICE mutual-inductance line, ties LA and LB as one coupled pair.
    Drawer::Text(x - 10, 10, b.coupling);
    Drawer::Wire(x, 40, x, 20);
    Drawer::Wire(x, 40, x, 60);
    if (b.contacts) Drawer::Contact(x, 40);
    Drawer::Wire(x + 20, 40, x + 20, 20);
    Drawer::Wire(x + 20, 40, x + 20, 60);
    Drawer::Wire(x, 100, x, 80);
    Drawer::Wire(x, 100, x, 120);
    if (b.contacts) Drawer::Contact(x, 100);
    Drawer::Wire(x + 20, 100, x + 20, 80);
    Drawer::Wire(x + 20, 100, x + 20, 120);
}

// The wires from a block 20 wide to the next one; returns the next block's x.
int Link(int x) {
    // Both rows are joined, so the next block starts 40 to the right: from x 60 the next is at
    // 100.
    Drawer::Wire(x + 40, 40, x + 20, 40);
    Drawer::Wire(x + 40, 100, x + 20, 100);
    return x + 40;
}

std::string CellCoupling(const char* mode, int j, int sign) {
    // For example, mode "CM", j 2 and sign 1 give "KCM2 L2CMA L2CMB 1", naming the inductors that
    // CmCell and the DM cells create.
    return std::string("K") + mode + Str(j) + " L" + Str(j) + mode + "A L" + Str(j) + mode + "B " + Str(sign);
}

ChokeBlock CmCell(int j, double L, double R, double C) {
    const std::string n = Str(j);
    return {"L" + n + "CMA", "Rp" + n + "CMA", "Cp" + n + "CMA", "L" + n + "CMB", "Rp" + n + "CMB", "Cp" + n + "CMB",
            L, R, C, CellCoupling("CM", j, 1), false};
}

// Draws the choke; returns the left edge of the last block drawn.
int DrawChoke(Drawer& d, const Passive& p) {
    const bool multi = p.ModelCompoType == ModeleComposantType::MultiResonant;
    const bool disp = p.ModelCompoType == ModeleComposantType::SimpleHF_ur_disp;
    // Each side gets half of R0Dm, so the two in series give R0Dm.
    d.Place(skResistor, "RsA", 40, 45, p.R0Dm / 2);
    d.Place(skResistor, "RsB", 40, 105, p.R0Dm / 2);
    int x = 60;
    // The common-mode values are split for two sides in parallel: 2·Rp0 per side gives Rp0 and
    // C0/2 gives C0, while L0 per side with coupling 1 keeps L0.
    FullBlock(d, x, {"L0CMA", "RpCMA", "CpCMA", "L0CMB", "RpCMB", "CpCMB", p.L0, 2 * p.Rp0, p.C0 / 2,
                     "KCM L0CMA L0CMB  1", false});
    x = Link(x);
    if (multi)
        for (int j = 1; j <= std::min(p.NbCellSecond, PassiveMaxCells); ++j) {
            FullBlock(d, x, CmCell(j, p.L_n[j], 2 * p.Rp_n[j], p.C_n[j] / 2));
            x = Link(x);
        }
    if (disp) {
        const int N = std::min(p.NbFerrite_RL_Cells, PassiveMaxCells);
        const int M = std::min(p.NbFerrite_RC_L_Cells, PassiveMaxCells);
        for (int j = 1; j <= N; ++j) {
            // Dispersion R-L cells have no capacitor, so CmCell gets C 0 and CA and CB are not
            // drawn; each side's R-L pair is joined at both ends.
            const ChokeBlock b = CmCell(j, p.L_RLFerrite_n[j], 2 * p.R_RLFerrite_n[j], 0);
            d.Place(skInductor, b.LA, x, 40, b.L);
            d.Place(skResistor, b.RA, x, 25, b.R);
            d.Place(skInductor, b.LB, x, 100, b.L);
            d.Place(skResistor, b.RB, x, 85, b.R);
            Drawer::Text(x - 10, 10, b.coupling);
            Drawer::Wire(x, 40, x, 20);
            Drawer::Wire(x + 20, 40, x + 20, 20);
            Drawer::Wire(x, 100, x, 80);
            Drawer::Wire(x + 20, 100, x + 20, 80);
            x = Link(x);
        }
        for (int j = 1; j <= M; ++j) {
            const int k = N + j;
            // As in the main block, each side takes 2·R and C/2 for the common mode.
            const ChokeBlock b = CmCell(k, p.L_RC_LFerrite_n[j], 2 * p.R_RC_LFerrite_n[j], p.C_RC_LFerrite_n[j] / 2);
            d.Place(skInductor, b.LA, x, 40, b.L);
            d.Place(skCapacitor, b.CA, x, 40, b.C);
            d.Rotate(x, 40);
            d.Move(20, 15);
            d.Place(skResistor, b.RA, x + 20, 65, b.R);
            Drawer::Wire(x + 20, 40, x + 40, 40);
            d.Place(skInductor, b.LB, x, 100, b.L);
            d.Place(skCapacitor, b.CB, x, 40, b.C);
            d.Rotate(x, 40);
            d.Move(20, 75);
            d.Place(skResistor, b.RB, x + 20, 125, b.R);
            Drawer::Wire(x + 20, 100, x + 40, 100);
            Drawer::Text(x - 10, 10, b.coupling);
            Drawer::Wire(x, 40, x, 60);
            Drawer::Wire(x + 40, 40, x + 40, 60);
            Drawer::Wire(x, 100, x, 120);
            Drawer::Wire(x + 40, 100, x + 40, 120);
            Drawer::Wire(x + 60, 40, x + 40, 40);
            Drawer::Wire(x + 60, 100, x + 40, 100);
            // An R-C-L cell is 60 wide and draws its own link to the next block instead of calling
            // Link.
            x += 60;
        }
    }
    // xl starts at the main differential-mode block, so it is right when no DM cells are drawn.
    int xl = x;
    // The differential-mode values are set for two sides in series: Rp0DM/2 per side gives Rp0DM
    // and 2·C0DM gives C0DM; the inductance is L0DM/4 per side with coupling -1.
    FullBlock(d, x, {"L0DMA", "RpDMA", "CpDMA", "L0DMB", "RpDMB", "CpDMB", p.L0DM / 4, p.Rp0DM / 2, 2 * p.C0DM,
                     "KDM L0DMA L0DMB  -1", true});
    if (multi)
        for (int k = 1; k <= std::min(p.NbCellSecondDM, PassiveMaxCells); ++k) {
            // Link comes before each cell here, unlike the CM loop, so no link wire trails after
            // the last DM block.
            x = Link(x);
            const std::string n = Str(k);
            FullBlock(d, x, {"L" + n + "DMA", "Rp" + n + "DMA", "Cp" + n + "DMA", "L" + n + "DMB", "Rp" + n + "DMB",
                             "Cp" + n + "DMB", p.L_n_DM[k] / 4, p.Rp_n_DM[k] / 2, 2 * p.C_n_DM[k],
                             CellCoupling("DM", k, -1), false});
            xl = x;
        }
    d.Connector("IO1", 40, 40, p.Port1A);
    // IO3 and IO4 stand 30 past the last block's left edge, 10 past its right end at xl + 20.
    d.Connector("IO3", xl + 30, 40, p.Port2A);
    Drawer::Wire(xl + 20, 40, xl + 30, 40);
    d.Connector("IO2", 40, 100, p.Port1B);
    d.Connector("IO4", xl + 30, 100, p.Port2B);
    Drawer::Wire(xl + 20, 100, xl + 30, 100);
    return xl;
}

// Both choke inputs driven together and both outputs grounded: the common mode.
void ChokeBench(Drawer& d, int xl) {
    // These uprights join IO1 to IO2 at x 40 and IO3 to IO4 at xl + 30; the port at (25, 70) feeds
    // the left one at y 70 and the ground at xl + 35 takes the right one.
    Drawer::Wire(40, 40, 40, 100);
    Drawer::Wire(xl + 30, 40, xl + 30, 100);
    d.Ground(xl + 35, 70);
    Drawer::Wire(xl + 30, 70, xl + 40, 70);
    Drawer::Contact(xl + 30, 70);
    d.Port(25, 70);
    Drawer::Wire(30, 70, 40, 70);
    Drawer::Contact(40, 70);
    d.Ground(25, 100);
}

}  // namespace

void DrawSchematic(const Passive& p, bool IncludeTestSetUp) {
    // Until a simulated impedance exists, nothing is drawn and the view is left as it is.
    if (!p.Simu_Loaded) return;
    ComputeSchematicBox();
    Drawer d;
    using M = ModeleComposantType;
    const M model = p.ModelCompoType;
    // The bench's analysis text position; 0 when the kind draws nothing.
    int textY = 0;
    switch (p.CompoType) {
    case ComposantType::Resistor:
        // The drawing is made whatever IncludeTestSetUp says; only the bench depends on it.
        if (int e = DrawResistor(d, p); IncludeTestSetUp) TwoTerminalBench(d, e, false, 15);
        textY = 70;
        break;
    case ComposantType::CeramicCapa:
    case ComposantType::AluCapa:
        if (model == M::SimpleHF || model == M::MultiResonant) {
            if (int e = DrawCapacitor(d, p); IncludeTestSetUp) TwoTerminalBench(d, e, false, 15);
            textY = 70;
        } else if (model == M::SimpleHF_ESR) {
            const bool ceramic = p.CompoType == ComposantType::CeramicCapa;
            const int e = ceramic ? DrawCeramicEsr(d, p) : DrawAluEsr(d, p);
            // The ESR drawings run the wire to the ground from e + 10 back to e; the other benches
            // draw it from e.
            if (IncludeTestSetUp) TwoTerminalBench(d, e, true, 15);
            textY = 80;
        }
        break;
    case ComposantType::Inductor:
    case ComposantType::FerriteBead:
        // The dispersion drawing is for ferrite beads only. An inductor with that model, or either
        // kind with the ESR model, matches neither branch, draws nothing and leaves textY 0.
        if (model == M::SimpleHF_ur_disp && p.CompoType == ComposantType::FerriteBead) {
            if (int e = DrawFerriteDispersion(d, p); IncludeTestSetUp) TwoTerminalBench(d, e, false, 25);
            textY = 85;
        } else if (model == M::SimpleHF || model == M::MultiResonant) {
            if (int e = DrawInductor(d, p); IncludeTestSetUp) TwoTerminalBench(d, e, false, 25);
            textY = 85;
        }
        break;
    case ComposantType::CMC:
        if (int xl = DrawChoke(d, p); IncludeTestSetUp) ChokeBench(d, xl);
        textY = 145;
        break;
    case ComposantType::FilmCapa:
    // Film and tantalum capacitors have no drawing; textY stays 0, so no analysis text is added.
    case ComposantType::TantalumCapa: break;
    }
    // NbFreq >= 1 keeps Freq[NbFreq] within the grid. The text asks for a decade sweep of 100
    // points per decade from the first to the last grid frequency, written with 2 decimals.
    if (IncludeTestSetUp && textY != 0 && p.NbFreq >= 1) {
        Drawer::Text(60, textY, ".AC DEC 100 " + FormatSpiceValue(p.Freq[1], 2, ".", "MEG") + " " +
                                    FormatSpiceValue(p.Freq[p.NbFreq], 2, ".", "MEG"));
        ScanCommandTexts();
        RedrawSchematic();
    }
    // These run whenever a simulation is loaded, bench or not, leaving the editor in select mode
    // with the whole schematic in view.
    CallResetToSelectMode();
    ShowStatus("View all the schema");
    ZoomToFit();
}
