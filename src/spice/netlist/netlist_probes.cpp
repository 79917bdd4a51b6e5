/*
 * Writes the measurement symbols of a schematic into the netlist. Each probe, port, generator or
 * oscilloscope gets the sources and behavioural elements that expose its quantity. When enabled,
 * it also gets a MeasurementTables entry, a print-list item, or a presence flag and count in
 * run.Scan for the later sections. WriteProbeElement is the entry point: it passes every symbol
 * through WriteMeasurementElement and then through a second switch over the remaining kinds.
 * Several probes branch on run.SpiceDialect(), where they become print expressions instead of
 * table entries. Node arrows set run.Tables.ArrowNode, which later voltage probes and I/O
 * connectors reuse to rename a node.
 */
#include "spice/netlist/netlist_probes.h"

#include "schematic/scan_elements.h"
#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_elements.h"
#include "spice/netlist/netlist_options.h"
#include "spice/netlist/netlist_writer.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/rounding.h"

#include <string>

namespace {

// A name part that follows a prefix in the names the element lines and the
// control script share: a leading digit stays.
std::string NetlistNamePart(const std::string& part) { return NetlistName("x" + part).substr(1); }

// A named node a symbol's lines define: one of the deck's names.
std::string WrittenNode(NetlistRun& run, int index, const std::string& node) {
    // Recording the name under DeckName::NodeOrVector before returning lets each caller put the
    // node straight into an element line.
    run.Define(DeckName::NodeOrVector, index, node);
    return node;
}

// ngspice knows no IR()/II(): the real and imaginary parts of a branch current
// are taken from i().
std::string CurrentPart(const NetlistRun& run, bool real, const std::string& source) {
    // For source VZ this gives "real(i(VZ))" for ngspice and "IR(VZ)" otherwise.
    if (NgspiceNetlist(run)) return std::string(real ? "real" : "imag") + "(i(" + source + "))";
    return std::string(real ? "IR(" : "II(") + source + ")";
}

bool AcAnalysis(const NetlistRun& run) {
    const std::string& a = run.Opt.Analysis;
    // True only when the text starts with '.' followed by 'a' and 'c' in either case, e.g. ".AC
    // dec 10 1 1G"; shorter text or ".tran" gives false.
    return a.size() >= 3 && a[0] == '.' && AsciiLower(a[1]) == 'a' && AsciiLower(a[2]) == 'c';
}

void WriteCoupler(NetlistRun& run, int index, const PlacedSymbol& s) {
    // k is shared with RFI sources through NetlistFamily::CouplerRfi, so element names of both
    // kinds stay distinct. The zero-volt source from pin 1 to a fresh node senses the line current
    // that the wave expressions read.
    const int k = run.Next(NetlistFamily::CouplerRfi);
    const std::string r = Str(run.NewNode());
    const std::string v = NetlistName("V" + s.SymbolName + "_" + Str(k));
    run.Element(index, v, " " + NetlistRun::Node(s, 1) + " " + r + " DC 0");
    // The transmission line runs from the sensing node to pin 2, both against ground, with
    // impedance from property 1 and delay from property 2 in ns.
    run.Element(index, "T" + s.SymbolName + "_" + Str(k),
                " " + r + " 0 " + NetlistRun::Node(s, 2) + " 0 " + " Z0=" + run.Fmt(s, 1) + " TD=" +
                    UnitValue(run, s, 2, "NS"));
    const std::string n = NetlistRun::Node(s, 1);
    const std::string z = NetlistRun::Prop(s, 1);
    // Forward wave with sign "+", reflected wave with sign "-".
    const auto wave = [&](const char* sign) -> std::string {
        if (NetlistRun::Prop(s, 5) != "1")
            return "1/200*((VR(" + n + ")" + sign + z + "*(" + CurrentPart(run, true, v) + "))^2+(VI(" + n + ")" +
                   sign + z + "*(" + CurrentPart(run, false, v) + "))^2)";
        if (AcAnalysis(run))
            return "1/2*sqrt(((VR(" + n + ")" + sign + z + "*(" + CurrentPart(run, true, v) + "))^2+(VI(" + n + ")" +
                   sign + z + "*(" + CurrentPart(run, false, v) + "))^2))";
        return "1/2*(V(" + n + ")" + sign + z + "*I(" + v + "))";
    };
    // Properties 3 and 4 select which waves are kept; a later coupler with the same selection
    // overwrites an earlier one's expression.
    if (NetlistRun::Prop(s, 3) == "1") run.CouplerForwardExpr = wave("+");
    if (NetlistRun::Prop(s, 4) == "1") run.CouplerReflectedExpr = wave("-");
}

double SpiceReal(const std::string& text, double minimum, double maximum, double def) {
    double value = 0;
    bool ok = false;
    // The success flag is dropped: the caller gets whatever value ParseSpiceReal leaves, with the
    // range and default passed on.
    ParseSpiceReal(text, value, ok, minimum, maximum, def);
    return value;
}

void WriteRfiSource(NetlistRun& run, int index, const PlacedSymbol& s) {
    MeasurementTables& t = run.Tables;
    const int k = run.Next(NetlistFamily::CouplerRfi);
    const std::string r = Str(run.NewNode()), sn = Str(run.NewNode()), y = Str(run.NewNode());
    // Property 1 is in MHz and stored in Hz, so "100" gives 1e8, written back below as 100 with
    // "MEG". Each RFI source overwrites these fields, so the last one met is recorded.
    t.RfiFrequency = SpiceReal(s.Props[1], 0.001, 10000, 100) * 1e6;
    t.RfiStartVoltage = SpiceReal(s.Props[2], -1e6, 1e6, 100);
    t.RfiEndVoltage = SpiceReal(s.Props[3], -1e6, 1e6, 100);
    t.RfiDuration = SpiceReal(s.Props[4], 0.001, 1e6, 1);
    t.RfiOutputResistance = SpiceReal(s.Props[5], 0.001, 1e6, 1);
    t.RfiOffset = SpiceReal(s.Props[6], -1e6, 1e6, 100);
    const std::string ks = Str(k);
    t.RfiSinName = "VRFI_sin" + ks;
    // A unit sine at the RFI frequency and a pulse ramping from the start to the end voltage over
    // the duration in µs, each loaded by 50 ohm, are the two factors of the drive.
    run.Element(index, t.RfiSinName,
                " " + r + " 0 DC 0 SIN(0.0 1.0 " + FixedDot(t.RfiFrequency / 1e6, 4, 2) + "MEG 0.0 0.0)");
    run.Element(index, "RRFI_sin" + ks, " " + r + " 0 50");
    t.RfiRampName = "VRFI_ramp" + ks;
    run.Element(index, t.RfiRampName,
                " " + sn + " 0 DC 0 PULSE(" + FixedDot(t.RfiStartVoltage, 4, 2) + " " +
                    FixedDot(t.RfiEndVoltage, 4, 2) + " 0.0N " + FixedDot(t.RfiDuration, 4, 4) + "U 0.0 0.0)");
    run.Element(index, "RRFI_ramp" + ks, " " + sn + " 0 50");
    // The drive between the fresh output node and pin 2 is twice the offset plus sine times ramp;
    // property 5 then joins it to pin 1 as output resistance.
    const std::string drive = " " + y + " " + NetlistRun::Node(s, 2) + " V=" + FloatToStrDot(2 * t.RfiOffset) +
                              "+V(" + r + ")*V(" + sn + ")";
    // With a coupler present, the source takes the "BC" name and no RFI probe expression is set;
    // otherwise the output node becomes the probed signal.
    if (run.Scan.CouplerPresent) {
        run.Element(index, "BC" + ks, drive);
    } else {
        run.Element(index, "B" + ks, drive);
        run.RfiProbeExpr = "V(" + y + ")";
    }
    run.Element(index, "RRFI" + ks, " " + y + " " + NetlistRun::Node(s, 1) + " " + FixedDot(t.RfiOutputResistance, 3, 1));
}

void WriteSParamPort(NetlistRun& run, int index, const PlacedSymbol& s) {
    // Only an enabled port (property 3 "1") enters the table, after the capacity check, and
    // SPortCount follows the table size at once.
    const bool enabled = NetlistRun::Prop(s, 3) == "1";
    // The port number names sources, control commands and result files.
    const std::string port = NetlistNamePart(NetlistRun::Prop(s, 4));
    const std::string n1 = NetlistRun::Node(s, 1), n2 = NetlistRun::Node(s, 2);
    if (enabled) {
        CheckCapacity(run.Tables.SPorts.size(), MaxSPorts, "S-parameter ports", s);
        run.Tables.SPorts.push_back({index, port, n1, n2});
        run.Scan.SPortCount = static_cast<int>(run.Tables.SPorts.size());
    }
    const int m = run.Next(NetlistFamily::SParamPort);
    const std::string r = Str(run.NewNode());
    run.Line("**** PORT " + Str(m) + " (" + s.SymbolName + ") *************************");
    const std::string z0 = NetlistRun::Prop(s, 1), dc = NetlistRun::Prop(s, 2);
    // In the SPICE dialect every port is a DC source with zero AC in series with its impedance;
    // elsewhere non-driven ports are the same termination written in the other order.
    if (run.SpiceDialect()) {
        run.Element(index, "VPORT" + port, " " + n2 + " " + r + " DC " + dc + " AC 0");
        run.Element(index, "RPORT" + port, " " + r + " " + n1 + " " + z0);
    } else if (enabled && run.Scan.SPortCount == 1) {
        // The first enabled port is the driven port of the ".net" analysis; a
        // disabled port written after it is a termination like the others.
        run.Element(index, "VPORT" + port, " " + r + " " + n2 + " DC " + dc + " AC 1 0 Rser=" + z0);
        run.Element(index, "RPORT" + port, " " + r + " " + n1 + " 1u");
    } else {
        run.Element(index, "RPORT" + port, " " + n1 + " " + r + " " + z0);
        run.Element(index, "VPORT" + port, " " + r + " " + n2 + " DC " + dc);
    }
    run.Line(" ");
}

void WriteTdr(NetlistRun& run, int index, const PlacedSymbol& s) {
    MeasurementTables& t = run.Tables;
    CheckCapacity(t.Tdrs.size(), MaxTdrs, "TDR generators", s);
    const std::string c = Str(static_cast<int>(t.Tdrs.size()) + 1);
    const std::string r = Str(run.NewNode());
    // a (twice property 3) becomes the pulse period in ns and property 3 itself the width, so "5"
    // gives a 5n pulse in a 10n period; b (twice property 5) is the high level.
    const std::string a = FloatToStrDot(2 * ParseEngValue(s.Props[3]));
    const std::string b = FloatToStrDot(2 * ParseEngValue(s.Props[5]));
    run.Line("****TDR generator " + c + " *********************");
    const std::string rise = UnitValue(run, s, 2, "p");
    // The pulse starts at 1e-6 V after 10 ns, with rise and fall both from property 2 in ps.
    // Display mode and impedance are single fields, so the last generator sets them.
    run.Element(index, "VTDR" + c,
                " " + r + " " + NetlistRun::Node(s, 2) + " DC 0 AC 0 PULSE(1e-6 " + b + " 10n " + rise + " " + rise +
                    " " + UnitValue(run, s, 3, "n") + " " + a + "n)");
    run.Element(index, "RTDR" + c, " " + r + " " + NetlistRun::Node(s, 1) + " " + NetlistRun::Prop(s, 1));
    t.TdrDisplayMode = NetlistRun::Prop(s, 4);
    t.TdrImpedance = NetlistRun::Prop(s, 1);
    t.Tdrs.push_back(NetlistRun::Node(s, 1));
    run.Scan.TdrCount = static_cast<int>(t.Tdrs.size());
}

void WriteDigitalScope(NetlistRun& run, int index, const PlacedSymbol& s) {
    MeasurementTables& t = run.Tables;
    CheckCapacity(t.DigitalScopes.size(), MaxDigitalScopes, "digital oscilloscopes", s);
    run.Scan.DigitalScopePresent = true;
    const std::string c = Str(static_cast<int>(t.DigitalScopes.size()) + 1);
    // With fs from property 1, the period is 1000/fs and the width a twentieth of it, both in ns:
    // 100 gives 10n and 0.5n.
    const double fs = ParseEngValue(s.Props[1]);
    const std::string period = FloatToStrDot(1000 / fs), width = FloatToStrDot(1000 / (fs * 20));
    run.Line("****Digital oscilloscope " + c + " *********************");
    const std::string r = Str(run.NewNode()), sn = Str(run.NewNode());
    // A voltage switch from pin 1 to a fresh node, closed by the sampling pulse on sn, samples the
    // input. The model line is written for each oscilloscope and registered as a built-in model
    // name.
    run.Element(index, "Sdig" + c, " " + NetlistRun::Node(s, 1) + " " + r + " " + sn + " 0 SWModel ON");
    run.Line(".MODEL SWModel SW(RON=5M ROFF=10E9 VT=2.5)");
    run.DefineBuiltIn(DeckName::Model, index, "SWModel");
    run.Element(index, "Vdig" + c,
                " " + sn + " 0 DC 0 AC 0 PULSE(0 5 " + UnitValue(run, s, 2, "n") + " 0.1n 0.1n " + width + "n " +
                    period + "n)");
    const std::string y = Str(run.NewNode());
    run.Element(index, "Rdig" + c, " " + r + " " + y + " 300");
    // 300 ohm and C (pF) make the cut-off frequency of property 3 (MHz).
    const double cap = 1e12 / (ParseEngValue(s.Props[3]) * 1884955592.1538758);
    run.Element(index, "Cdig" + c,
                " " + y + " " + NetlistRun::Node(s, 2) + " " + FloatToStrDot(Round(cap * 1000.0L) / 1000.0) + "p");
    t.DigitalScopes.push_back(y);
    run.Scan.DigitalScopeCount = static_cast<int>(t.DigitalScopes.size());
}

void WriteCurrentPairProbe(NetlistRun& run, int index, const PlacedSymbol& s) {
    // Pin pairs 1-2 and 3-4 are broken by zero-volt sources so that the two conductor currents can
    // be summed.
    const std::string name = NetlistNamePart(s.SymbolName);
    const bool common = s.Kind == skCommonModeCurrentProbe;
    const std::string x = WrittenNode(run, index, std::string(common ? "N_ICM_" : "N_IDM_") + name);
    const std::string n1 = NetlistRun::Node(s, 1), n2 = NetlistRun::Node(s, 2);
    const std::string n3 = NetlistRun::Node(s, 3), n4 = NetlistRun::Node(s, 4);
    run.Element(index, "V" + name + "_P", " " + n1 + " " + n2 + " DC 0 AC 0");
    // The differential mode senses the second conductor in the opposite sense.
    run.Element(index, "V" + name + "_N", common ? " " + n3 + " " + n4 + " DC 0 AC 0" : " " + n4 + " " + n3 + " DC 0 AC 0");
    // The summed current times property 3 (halved in differential mode) flows from x through the B
    // source to ground. The 1-ohm resistor to x_2, which V_name holds at ground, closes the loop,
    // so V_name is the source the tables record.
    run.Element(index, "B_" + name,
                " " + x + " 0 I=" + NetlistRun::Prop(s, 3) + (common ? "*(I(V" : "/2*(I(V") + name + "_P)+I(V" + name +
                    "_N))");
    run.Element(index, "R_" + name, " " + x + " " + WrittenNode(run, index, x + "_2") + " 1");
    run.Element(index, "V_" + name, " " + x + "_2 0 DC 0 AC 0");
    // When property 2 is not "1", the probe stays written but is left out of the tables and flags.
    if (NetlistRun::Prop(s, 2) != "1") return;
    auto& table = common ? run.Tables.CMCurrentProbes : run.Tables.DMCurrentProbes;
    CheckCapacity(table.size(), MaxProbesPerKind, common ? "common-mode current probes" : "differential-mode current probes", s);
    table.push_back({"V_" + name, NetlistRun::Prop(s, 1)});
    (common ? run.Scan.CMCurrentProbePresent : run.Scan.DMCurrentProbePresent) = true;
    (common ? run.Scan.CMCurrentProbeCount : run.Scan.DMCurrentProbeCount) = static_cast<int>(table.size());
}

void AddTwoNodeEntry(std::vector<TwoNodeProbeEntry>& table, const PlacedSymbol& s, const char* what) {
    CheckCapacity(table.size(), MaxProbesPerKind, what, s);
    // Each entry holds pins 1 and 2, the display mode from property 1 and the gain from property
    // 3.
    table.push_back({NetlistRun::Node(s, 1), NetlistRun::Node(s, 2), NetlistRun::Prop(s, 1), NetlistRun::Prop(s, 3)});
}

// A print entry named after a symbol: its column is one of the deck's names.
void AddNamedPrintEntry(NetlistRun& run, int index, const std::string& entry, const char* before) {
    // before is a space for differential and common-mode probes and empty for voltage probes; each
    // entry ends with a space.
    run.PrintList += before + entry + " ";
    run.Define(DeckName::PrintColumn, index, entry);
}

// The print entry of a differential or common-mode probe, by its display mode.
void AddProbePrintEntry(NetlistRun& run, int index, const PlacedSymbol& s) {
    const std::string mode = NetlistRun::Prop(s, 1);
    const std::string name = NetlistName(s.SymbolName);
    if (mode == "1") AddNamedPrintEntry(run, index, name, " ");
    if (mode == "2") AddNamedPrintEntry(run, index, DbExpression(run, name), " ");
}

// The node a differential or common-mode probe drives in the SPICE dialect.
std::string ProbeNode(NetlistRun& run, int index, const PlacedSymbol& s) {
    return WrittenNode(run, index, "n" + NetlistName(s.SymbolName));
}

bool NormalOrDb(const PlacedSymbol& s) { return s.Props[1] == "1" || s.Props[1] == "2"; }

void WriteDiffVoltageProbe(NetlistRun& run, int index, const PlacedSymbol& s) {
    const std::string n1 = NetlistRun::Node(s, 1), n2 = NetlistRun::Node(s, 2);
    // The counter advances in both dialects, so element names number these probes in pass order.
    const std::string k = Str(++run.Scan.DiffProbeCount);
    if (run.SpiceDialect()) {
        // An ideal VCVS with gain from property 3 puts the pin difference on a node named after
        // the symbol; this dialect makes no table entry and counts a probe signal instead.
        run.Element(index, "Ediff" + k, " " + ProbeNode(run, index, s) + " 0 " + n1 + " " + n2 + " " + run.Fmt(s, 3));
        AddProbePrintEntry(run, index, s);
        ++run.ProbeSignalCount;
        return;
    }
    run.Scan.DiffProbePresent = true;
    AddTwoNodeEntry(run.Tables.DiffProbes, s, "differential voltage probes");
    // Outside the SPICE dialect the probe is tabled, and only display modes 1 and 2 also get a B
    // source on node nbdiff<k>.
    if (NormalOrDb(s))
        run.Element(index, "Bdiff" + k,
                    " " + WrittenNode(run, index, "nbdiff" + k) + " 0 V = " + NetlistRun::Prop(s, 3) + "*(V(" + n1 + ")-V(" + n2 + "))");
}

void WriteCMVoltageProbe(NetlistRun& run, int index, const PlacedSymbol& s) {
    const std::string n1 = NetlistRun::Node(s, 1), n2 = NetlistRun::Node(s, 2);
    const std::string k = Str(++run.Scan.CMVoltageProbeCount);
    if (run.SpiceDialect()) {
        // The common-mode voltage is half the sum of pins 1 and 2, times property 3.
        run.Element(index, "Bcm" + k,
                    " " + ProbeNode(run, index, s) + " 0 V=" + NetlistRun::Prop(s, 3) + "/2*(V(" + n1 + ")+V(" + n2 + "))");
        AddProbePrintEntry(run, index, s);
        ++run.ProbeSignalCount;
        return;
    }
    run.Scan.CMVoltageProbePresent = true;
    AddTwoNodeEntry(run.Tables.CMVoltageProbes, s, "common-mode voltage probes");
    run.Line("* Common-mode voltage probe");
    if (NormalOrDb(s))
        run.Element(index, "Bcm" + k,
                    " " + WrittenNode(run, index, "nbcm" + k) + " 0 V = 1/2*" + NetlistRun::Prop(s, 3) + "*(V(" + n1 + ")+V(" + n2 + "))");
}

void WriteRatioProbe(NetlistRun& run, int index, const PlacedSymbol& s) {
    run.Scan.RatioProbePresent = true;
    const std::string k = Str(++run.Scan.RatioProbeCount);
    AddTwoNodeEntry(run.Tables.RatioProbes, s, "voltage ratio probes");
    // The ratio probe is tabled in both dialects, but its B source is written only outside the
    // SPICE dialect.
    if (run.SpiceDialect()) return;
    run.Line("* Voltage ratio probe");
    if (NormalOrDb(s))
        run.Element(index, "BVRatio" + k,
                    " " + WrittenNode(run, index, "nbvr" + k) + " 0 V = " + NetlistRun::Prop(s, 3) + "*(V(" + NetlistRun::Node(s, 1) + ")/V(" +
                        NetlistRun::Node(s, 2) + "))");
}

void AddScanCurrent(NetlistRun& run, int index, const PlacedSymbol& s) {
    // Only inductors with property 2 "scan" are listed, and only while none of these probes, an
    // impedance probe or a coupler is flagged, as the flags stand when the inductor is met.
    // Listing stops once PrintItemCount reaches MaxScanPrintItems.
    if (NetlistRun::Prop(s, 2) != "scan") return;
    const NetlistPreScan& p = run.Scan;
    if (p.VoltageProbePresent || p.CurrentProbePresent || p.CMVoltageProbePresent || p.DiffProbePresent ||
        run.HasImpedanceProbe || p.CouplerPresent)
        return;
    if (run.SpiceDialect() && (p.CMCurrentProbePresent || p.DMCurrentProbePresent)) return;
    if (run.PrintItemCount >= MaxScanPrintItems) return;
    ++run.PrintItemCount;
    // The inductor's current under the name its element line takes.
    const ScanElement e{index, false, s.SymbolName};
    run.PrintList += ScanCurrentSignal(e) + " ";
    run.ScanCurrentList += ScanChargeSignal(e) + " ";
}

void WriteVoltageProbe(NetlistRun& run, int index, const PlacedSymbol& s) {
    const std::string name = NetlistName(s.SymbolName);
    const std::string mode = NetlistRun::Prop(s, 1);
    const std::string n1 = NetlistRun::Node(s, 1);
    if (run.SpiceDialect()) {
        // Mode 2 prints dBm as 10·log(V²/R)+30 with R from property 3; mode 1 prints the dB
        // expression; any other mode prints the plain name.
        if (mode == "2")
            AddNamedPrintEntry(run, index, "10*log(" + name + "*" + name + "/" + NetlistRun::Prop(s, 3) + ")+30", "");
        else if (mode == "1")
            AddNamedPrintEntry(run, index, DbExpression(run, name), "");
        else
            AddNamedPrintEntry(run, index, name, "");
        ++run.ProbeSignalCount;
        return;
    }
    // Names come from the probe count and the pin-1 node: the third probe on node 7 gives Bv_3_7
    // driving nv_3_7. Plain mode prints the pin node directly, without a B source.
    const std::string g = "v_" + Str(++run.ProbeSignalCount) + "_" + n1;
    if (mode == "2") {
        run.Line("* Voltage probe (power (dBm) across 50 ohm load)");
        run.Element(index, "B" + g, " " + WrittenNode(run, index, "n" + g) + " 0 V = pwr(V(" + n1 + "),2) ");
        run.PrintList += "V(n" + g + ") ";
    } else if (mode == "1") {
        run.Line("* Voltage probe (dBV)");
        run.Element(index, "B" + g, " " + WrittenNode(run, index, "n" + g) + " 0 V = V(" + n1 + ") ");
        run.PrintList += "V(n" + g + ") ";
    } else {
        run.PrintList += "V(" + n1 + ") ";
    }
}

// Node arrows, voltage probes and I/O connectors: the node list names the node
// of the last arrow met after the symbol, and the FFT window shows the node.
void NameProbedNode(NetlistRun& run, const PlacedSymbol& s) {
    const int node = run.Tables.ArrowNode;
    // ArrowNode 0 means no arrow has been met yet. In that case, and for out-of-range nodes,
    // nothing is renamed, but the label below is still set.
    if (node > 0 && node <= Sch().NodeCount && node <= MaxNodeIndex) {
        // A node label names the node by its label, as the canvas shows it; a
        // probe or a connector by its instance name.
        const bool label = s.Kind == skNodeArrow && !s.Props[1].empty();
        if (NodeName* n = Sch().NodeNames.Get(node)) n->Name = label ? s.Props[1] : s.SymbolName;
    }
    run.LastProbeNodeLabel = "Node " + NetlistRun::Node(s, 1);
}

// The first group: one branch per measurement kind.
void WriteMeasurementElement(NetlistRun& run, int index, const PlacedSymbol& s) {
    MeasurementTables& t = run.Tables;
    switch (s.Kind) {
    case skImpedanceProbe:
        if (!run.SpiceDialect()) run.Line("*Z probe");
        run.Element(index, "VZ", " " + NetlistRun::Node(s, 1) + " " + NetlistRun::Node(s, 2) + " DC 0 AC 1 0");
        run.HasImpedanceProbe = true;
        t.ImpedanceProbeNode1 = NetlistRun::NodeNumber(s, 1);
        t.ImpedanceProbeNode2 = NetlistRun::NodeNumber(s, 2);
        // VZ is an AC 1 V source between the pins, so 1/I(VZ) is the impedance seen there; 1e-15
        // keeps the division defined at zero current.
        if (!run.SpiceDialect())
            run.Element(index, "BVZ", " " + WrittenNode(run, index, "nvz") + " 0 V=abs(1/(1e-15+I(VZ)))");
        break;
    case skCoupler: WriteCoupler(run, index, s); break;
    case skRfi: WriteRfiSource(run, index, s); break;
    case skSParamPort: WriteSParamPort(run, index, s); break;
    case skTdr: WriteTdr(run, index, s); break;
    case skDigitalOscillo:
        if (NetlistRun::Prop(s, 4) == "1") WriteDigitalScope(run, index, s);
        break;
    case skEyeDiagram:
        if (NetlistRun::Prop(s, 2) != "1") break;
        CheckCapacity(t.EyeDiagrams.size(), MaxEyeDiagrams, "eye-diagram probes", s);
        run.Scan.EyeDiagramPresent = true;
        // An eye diagram writes no element; it only records its three pin nodes.
        t.EyeDiagrams.push_back({NetlistRun::Node(s, 1), NetlistRun::Node(s, 2), NetlistRun::Node(s, 3)});
        run.Scan.EyeDiagramCount = static_cast<int>(t.EyeDiagrams.size());
        break;
    case skCurrentProbe:
        // The sensing source is written whether or not property 2 puts the probe in the table.
        run.Element(index, "VCurr" + s.SymbolName,
                    " " + NetlistRun::Node(s, 1) + " " + NetlistRun::Node(s, 2) + " DC 0 AC 0");
        if (NetlistRun::Prop(s, 2) != "1") break;
        CheckCapacity(t.CurrentProbes.size(), MaxProbesPerKind, "current probes", s);
        run.Scan.CurrentProbePresent = true;
        t.CurrentProbes.push_back({NetlistName("VCurr" + s.SymbolName), NetlistRun::Prop(s, 1)});
        run.Scan.CurrentProbeCount = static_cast<int>(t.CurrentProbes.size());
        break;
    case skDiffVoltageProbe:
        if (NetlistRun::Prop(s, 2) == "1") WriteDiffVoltageProbe(run, index, s);
        break;
    default: break;
    }
}

}  // namespace

std::string DbExpression(const NetlistRun& run, const std::string& signal) {
    return NgspiceNetlist(run) ? "dB(abs(" + signal + ")+1e-30)" : "dB(" + signal + ")";
}

void WriteProbeElement(NetlistRun& run, int index) {
    const PlacedSymbol& s = Sch().Symbols[index];
    // Every symbol passes through both switches; their kinds do not overlap, so at most one branch
    // acts.
    WriteMeasurementElement(run, index, s);
    switch (s.Kind) {
    case skCommonModeVoltageProbe:
        if (NetlistRun::Prop(s, 2) == "1") WriteCMVoltageProbe(run, index, s);
        break;
    case skVoltageRatioProbe:
        if (NetlistRun::Prop(s, 2) == "1") WriteRatioProbe(run, index, s);
        break;
    case skCommonModeCurrentProbe:
    case skDiffModeCurrentProbe: WriteCurrentPairProbe(run, index, s); break;
    case skInductor: AddScanCurrent(run, index, s); break;
    case skNodeArrow:
        // The arrow stores its own node before naming, so it renames that node. I/O connectors and
        // voltage probes reuse the node of the last arrow met.
        run.Tables.ArrowNode = NetlistRun::NodeNumber(s, 1);
        NameProbedNode(run, s);
        break;
    case skIO:
        if (NetlistRun::Prop(s, 1) == "1") run.PrintList += "V(" + NetlistRun::Node(s, 1) + ") ";
        NameProbedNode(run, s);
        break;
    case skVoltageProbe:
        // Property 2 "0" skips the probe entirely, node naming included; any other value writes
        // it.
        if (NetlistRun::Prop(s, 2) == "0") break;
        WriteVoltageProbe(run, index, s);
        NameProbedNode(run, s);
        break;
    default: break;
    }
}
