#include "ibis/icem/icem_model.h"

#include "ibis/reader/ibis_tables.h"
#include "ibis/reader/ibis_to_schematic.h"
#include "schematic/rotate_flip.h"
#include "schematic/selection_edit.h"
#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/view.h"
#include "schematic/view_commands.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/global_state.h"
#include "util/rounding.h"

#include <cmath>

namespace {

IcemState gIcem;
const GlobalStateReset gReset([] { ResetIcem(); });

// Where "Generate Model" places its elements: offsets from the insertion point.
class ModelPlacer {
public:
    // A library symbol at the insertion point + (dx, dy) with its element name and
    // first property; its slot, 0 when nothing was added.
    int Symbol(int dx, int dy, std::int32_t kind, const std::string& name, const std::string& value) const {
        const IntPoint o = Sch().SymbolInsertPoint;
        return Named(PlaceLibrarySymbolAt(At(o.x, dx), At(o.y, dy), kind), name, value);
    }
    // The same at an absolute point.
    static int SymbolAt(std::int32_t x, std::int32_t y, std::int32_t kind, const std::string& name,
                        const std::string& value) {
        return Named(PlaceLibrarySymbolAt(x, y, kind), name, value);
    }
    void Wire(int x1, int y1, int x2, int y2) const {
        SchematicState& s = Sch();
        const IntPoint o = s.SymbolInsertPoint;
        AddLine(At(o.x, x1), At(o.y, y1), At(o.x, x2), At(o.y, y2), s.CoreErrorCode);
    }
    void Text(int dx, int dy, const std::string& text) const {
        SchematicState& s = Sch();
        const IntPoint o = s.SymbolInsertPoint;
        AddText(At(o.x, dx), At(o.y, dy), text, s.CoreErrorCode);
    }
    // Where a placed symbol's value and name are drawn: the insertion point + (dx, dy).
    void Label(int symbol, int dx, int dy) const {
        const IntPoint o = Sch().SymbolInsertPoint;
        SetSymbolLabelAt(symbol, At(o.x, dx), At(o.y, dy));
    }
    // Property n (1..128) of a placed symbol; nothing for slot 0.
    static void Property(int symbol, int n, const std::string& text) {
        if (symbol == 0 || n < 1 || n > PropSlotCount) return;
        Sch().Symbols[symbol].Props[n] = ShortText(text);
    }

private:
    static std::int32_t At(std::int32_t base, int d) { return ClampCoordinate(std::int64_t{base} + d); }
    static int Named(int symbol, const std::string& name, const std::string& value) {
        if (symbol == 0) return 0;
        PlacedSymbol& p = Sch().Symbols[symbol];
        p.SymbolName = ShortText(name);
        p.Props[1] = ShortText(value);
        return symbol;
    }
};

// A resistor turned upright: placed at the origin, turned a quarter right about
// it, then moved by (dx, dy).
void PlaceUprightResistor(std::int32_t dx, std::int32_t dy, const std::string& name, const std::string& value) {
    const int r = ModelPlacer::SymbolAt(0, 0, skResistor, name, value);
    if (r == 0) return;
    RotateSymbolRight(r, 0, 0);
    MoveSymbol(r, dx, dy);
}

}  // namespace

IcemState& Icem() { return gIcem; }
void ResetIcem() { gIcem = IcemState{}; }

std::string IcemFixed(double x, int width, int decimals) {
    if (!std::isinf(x)) return FixedDot(x, width, decimals);
    std::string text = x > 0 ? "+Inf" : "-Inf";
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

void DumpDefaultParameters(IcemFields& f) {
    f.Vdd = IcemFixed(TechVdd(), 4, 2);
    f.Freq = "100";
    f.SupplyPairs = "10";
    f.Decap = "1";
    f.Cb = "0.1";
    f.Rdecap = "1.0";
    f.LvddVss = "0.1";
    f.Imax = "0.1";
    f.RiseFall = "0.1";
    f.Cdg = "1.0";
    f.Gates = IcemFixed(20, 3, 2);
    f.Surface = IcemFixed(100, 4, 2);
}

IcemTechnologyLabels RefreshIcemFields(IcemFields& f) {
    if (gIcem.DefaultsPending) DumpDefaultParameters(f);
    gIcem.DefaultsPending = false;
    const TechnologyState& t = Tech();
    f.GateActivity = IcemFixed(t.TechGateActivity * 100, 3, 2);
    return {"Techno : " + t.TechnologyName, "Typ current : " + IcemFixed(t.TechTypicalCurrent * 1000, 3, 2) + " mA",
            "Typ delay : " + IcemFixed(t.TechTypicalDelay * 1e9, 3, 3) + " ns",
            "Gate capa : " + IcemFixed(t.TechGateCapacitance, 3, 2) + " fF"};
}

void SetIcemPerformance(int selection) {
    static const double factors[] = {2, 1, 0.5};
    if (selection >= 0 && selection <= 2) gIcem.PerformanceFactor = factors[selection];
}

std::string IcemFieldsRefusal(const IcemFields& f, bool generate) {
    FieldReader fields;
    fields.Number(f.Gates, "Gates (K)");
    fields.Number(f.Vdd, "Core voltage (V)");
    if (generate) fields.Number(f.Freq, "Freq (MHz)");
    fields.Count(f.SupplyPairs, "Supply pairs");
    fields.Number(f.GateActivity, "Gate activity (%)");
    fields.Number(f.Surface, "IC size (mm2)");
    return fields.Error();
}

IcemModelValues ComputeIcemModel(const IcemFields& f, const TechnologyState& tech, const IcemState& icem,
                                 double packageEpsr, double dieAltitude) {
    IcemModelValues v;
    v.GateActivity = SpiceRealOr(f.GateActivity, 1e-6, 100, 10) / 100;
    const int n = RoundToInt(SpiceRealOr(f.SupplyPairs, 1, 1000, 10));
    v.SupplyPairs = n;
    v.Surface = SpiceRealOr(f.Surface, 0.1, 10000, 20) * 1e-6;
    const double s = v.Surface;
    v.DieWidth = std::sqrt(s);
    // Each rail runs half a die side (in mm) and the supply pairs share it.
    if (n >= 1) {
        v.DieRailInductance = 0.5 * 0.075 * 1000 * v.DieWidth / n;
        v.DieRailResistance = 0.5 * 1.1 * 1000 * v.DieWidth / n;
    }
    v.TemCapacitance = s * icem.TemCapacitancePerArea;
    v.Gates = SpiceRealOr(f.Gates, 0.001, 1e6, 1) * 1000;
    v.CurrentPeak = tech.IcemSwitchingFraction * icem.PerformanceFactor * v.Gates * tech.TechTypicalCurrent *
                    v.GateActivity;
    v.RiseFall = tech.TechTypicalDelay / tech.IcemSwitchingFraction;
    double l = f.Package >= 0 && f.Package <= 5 ? tech.TechPackageInductance[static_cast<size_t>(f.Package + 1)] : 1;
    if (n > 0) l /= n;
    v.SupplyInductance = l;
    // Gate capacitances of all gates, five I/O pads per supply pair and the
    // surface capacitance over the die area in mm2.
    v.Decap = tech.TechGateCapacitance * v.Gates * 0.001 + (5.0 * n) * tech.IcemIoCapacitance +
              s * tech.TechSurfaceCapacitance * 1e6;
    // The die over the package base as a parallel plate, in pF.
    v.DieGroundCapacitance = std::max(1e12 * s * packageEpsr * 8.8542e-12 / dieAltitude, 1e-15);
    v.DecapResistance = n > 1 ? 1 / std::log(static_cast<double>(n)) : 1;
    return v;
}

void WriteIcemOutputs(const IcemModelValues& v, IcemFields& f) {
    f.Imax = IcemFixed(v.CurrentPeak, 4, 3);
    f.RiseFall = IcemFixed(v.RiseFall * 1e9, 4, 3);
    f.LvddVss = IcemFixed(v.SupplyInductance, 4, 3);
    f.Decap = IcemFixed(v.Decap, 4, 1);
    f.Cb = IcemFixed(v.Decap / 10, 4, 1);
    f.Cdg = IcemFixed(v.DieGroundCapacitance, 4, 3);
    f.Rdecap = IcemFixed(v.DecapResistance, 4, 2);
}

void UpdateIcemModel(IcemFields& f) {
    IbisState& ibis = Ibis();
    const IcemModelValues v = ComputeIcemModel(f, Tech(), gIcem, ibis.PackageEpsr, ibis.DieAltitude[1]);
    // The gate activity is the technology's own, for every later user.
    Tech().TechGateActivity = v.GateActivity;
    ibis.DieWidth[1] = v.DieWidth;
    gIcem.SupplyPairs = v.SupplyPairs;
    gIcem.Surface = v.Surface;
    if (v.SupplyPairs >= 1) {
        gIcem.RailInductancePerMm = 0.075;
        gIcem.RailResistancePerMm = 1.1;
        gIcem.DieRailInductance = v.DieRailInductance;
        gIcem.DieRailResistance = v.DieRailResistance;
    }
    gIcem.TemCapacitance = v.TemCapacitance;
    gIcem.Gates = v.Gates;
    gIcem.CurrentPeak = v.CurrentPeak;
    WriteIcemOutputs(v, f);
}

void PlaceIcemModel(IcemFields& f) {
    UpdateIcemModel(f);
    ComputeSchematicBox();
    SchematicState& sch = Sch();
    const IntPoint o{ClampCoordinate(std::int64_t{sch.SchematicBox.x2} + 60), 0};
    sch.SymbolInsertPoint = o;
    const std::string lpkg = ShortText(f.LvddVss + "n");
    const std::string ldie = ShortText(IcemFixed(gIcem.DieRailInductance, 4, 2) + "n");
    const std::string rdie = ShortText(IcemFixed(gIcem.DieRailResistance, 4, 2));
    const std::string cdec = ShortText(f.Decap + "p");
    const std::string rdec = ShortText(f.Rdecap);
    const std::string cb = ShortText(f.Cb + "p");
    const std::string cdg = ShortText(f.Cdg + "p");
    const double halfPeriod = 500 / SpiceRealOr(f.Freq, 0.1, 50000, 100);  // ns

    // The distribution network: package and die rails, decoupling, block and
    // die-to-ground capacitances.
    const ModelPlacer p;
    // The labels of the elements that meet at the rails' joints are spread out so
    // that they stay apart, off the wires, and beside their own element when the
    // model is fitted to the window. Labels hang down from where they are placed:
    // the die rail resistors' stand above their resistors, since under them they
    // would sit beside cdec's and cdg's plates and read as the capacitors'; under
    // the upper rail lpack_vdd's moves left, ldie_vdd's stands under its coil, and
    // cdg's goes down beside its ground. cdec's stands right of rdec, whose own
    // goes to its left; cb's goes above the capacitor, right of its lead, as the
    // wire on its right leaves no room for it; the lower die inductance's moves a
    // little right.
    p.Label(p.Symbol(0, -20, skInductor, "lpack_vdd", lpkg), -20, -18);
    p.Symbol(0, 30, skInductor, "lpack_vss", lpkg);
    p.Label(p.Symbol(15, -20, skCapacitor, "cdec", cdec), 26, -5);
    if (const int r = p.Symbol(15, 0, skResistor, "rdec", rdec); r != 0) {
        RotateSymbolRight(r, ClampCoordinate(std::int64_t{o.x} + 15), o.y);
        p.Label(r, 4, 3);
    }
    p.Label(p.Symbol(20, -15, skResistor, "rdie_vdd", rdie), 27, -35);
    p.Label(p.Symbol(20, 35, skResistor, "rdie_vss", rdie), 26, 15);
    p.Label(p.Symbol(40, -20, skInductor, "ldie_vdd", ldie), 44, -18);
    p.Label(p.Symbol(40, 30, skInductor, "ldie_vss", ldie), 45, 32);
    p.Label(p.Symbol(55, -10, skCapacitor, "cb", cb), 61, -22);
    p.Wire(60, -20, 60, -10);
    p.Wire(60, -20, 75, -20);
    p.Wire(60, 10, 60, 30);
    p.Wire(60, 30, 75, 30);
    p.Wire(20, 30, 20, 20);
    p.Wire(75, 30, 75, 25);
    p.Label(p.Symbol(15, 30, skCapacitor, "cdg", cdg), 27, 44);
    p.Symbol(15, 50, skGround, "gndcdg", "");
    // The internal activity: current pulses of the switching gates, times in ns.
    const int ib = p.Symbol(70, 0, skCurrentSource, "ib", "0.0");
    p.Wire(75, -20, 75, 0);
    ModelPlacer::Property(ib, 1, IcemFixed(gIcem.CurrentPeak, 4, 3));
    ModelPlacer::Property(ib, 3, IcemFixed(gIcem.CurrentPeak / 10, 4, 3));
    ModelPlacer::Property(ib, 4, "0.0");
    ModelPlacer::Property(ib, 5, f.RiseFall);
    ModelPlacer::Property(ib, 6, f.RiseFall);
    ModelPlacer::Property(ib, 7, IcemFixed(Tech().TechTypicalDelay * 1e9, 4, 3));
    ModelPlacer::Property(ib, 8, IcemFixed(halfPeriod, 4, 2));
    ModelPlacer::Property(ib, 9, "1");
    // The core supply, a constant source.
    const int vdd = p.Symbol(-50, 0, skVoltageSource, "vdd", f.Vdd);
    ModelPlacer::Property(vdd, 9, "0");
    p.Symbol(-50, 30, skGround, "gnd1", "");
    p.Wire(-45, -20, 0, -20);
    p.Wire(-45, -20, -45, 0);
    p.Wire(-45, 30, -45, 25);

    if (f.Setup == isOneOhm) {
        // The ground return through 1 ohm, read by a 50 ohm analyser through 49 ohm;
        // r1ohm's label stands above it, away from R49, and the analyser's clear
        // of gnd2.
        p.Label(p.Symbol(-30, 35, skResistor, "r1ohm", "1.0"), -28, 15);
        p.Wire(-45, 30, -30, 30);
        p.Wire(-10, 30, 0, 30);
        p.Wire(-5, 30, -5, 50);
        p.Label(p.Symbol(-25, 50, skVoltageProbe, "V1ohm", "0"), -3, 52);
        p.Symbol(-25, 55, skResistor, "R49", "49.0");
        p.Label(p.Symbol(-45, 55, skResistor, "VAnalyzer", "50.0"), -39, 54);
        p.Symbol(-50, 50, skGround, "gnd2", "");
    } else {
        p.Wire(-45, 30, 0, 30);
    }
    if (f.Setup == isTemCell) {
        // The septum as two inductors over a capacitance to the die, loaded by
        // 50 ohm at both ends, coupled to the package rails.
        p.Symbol(15, -70, skCapacitor, "cx", IcemFixed(gIcem.TemCapacitance * 1e15, 4, 1) + "fF");
        p.Wire(20, -15, 20, -50);
        p.Wire(-5, -70, 15, -70);
        p.Wire(15, -70, 35, -70);
        // The septum's labels above it, clear of those of cx and the loads.
        p.Label(p.Symbol(-25, -70, skInductor, "ltem1", "10n"), -24, -95);
        p.Label(p.Symbol(35, -70, skInductor, "ltem2", "10n"), 36, -95);
        p.Wire(55, -70, 75, -70);
        PlaceUprightResistor(ClampCoordinate(std::int64_t{o.x} + 70), o.y - 70, "rtem1", "50.0");
        p.Symbol(70, -50, skGround, "gndtem1", "");
        PlaceUprightResistor(ClampCoordinate(std::int64_t{o.x} - 30), o.y - 70, "rtem2", "50.0");
        p.Symbol(-30, -50, skGround, "gndtem2", "");
        p.Symbol(75, -70, skVoltageProbe, "Vtem", "0");
        p.Text(115, -70, "K1 lpack_vdd ltem1 0.01");
        p.Text(115, -60, "K2 lpack_vss ltem1 0.01");
    }
    sch.SymbolInsertPoint = o;
    sch.CircuitExtracted = false;
    sch.SchematicModified = true;
    ZoomToFit();
}
