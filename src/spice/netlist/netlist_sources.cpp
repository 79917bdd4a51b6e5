/*
 * Writes the element lines of source-like symbols: supplies, independent and controlled sources,
 * op-amps, multipliers, push buttons, light symbols and free B elements. WriteSourceElement
 * switches on the kind and returns false, writing nothing, for kinds it does not handle.
 * Independent sources write DC and AC terms and then an optional transient function chosen by
 * property 9. A PWL source has its points copied from a file right after its line.
 */
#include "spice/netlist/netlist_sources.h"

#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "spice/netlist/netlist_options.h"
#include "spice/netlist/netlist_writer.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <string>

namespace {

// Waveform selectors (property 9) as the properties dialog stores them.
enum class Waveform { DcAc, Pulse, Sine, Pwl };

// Voltage sources map "2" to sine and "3" to PWL, and current sources the reverse; any other code,
// empty included, leaves only the DC and AC terms.
Waveform VoltageWaveform(const std::string& code) {
    if (code == "1") return Waveform::Pulse;
    if (code == "2") return Waveform::Sine;
    if (code == "3") return Waveform::Pwl;
    return Waveform::DcAc;
}

Waveform CurrentWaveform(const std::string& code) {
    if (code == "1") return Waveform::Pulse;
    if (code == "2") return Waveform::Pwl;
    if (code == "3") return Waveform::Sine;
    return Waveform::DcAc;
}

// The period closes a pulse: a number text in ns gets "n", anything else goes
// through the value format.
std::string PulsePeriod(const NetlistRun& run, const PlacedSymbol& s) {
    const std::string p8 = NetlistRun::Prop(s, 8);
    return IsNumberText(p8) ? " " + p8 + "n)" : " " + run.Fmt(s, 8) + ")";
}

// The points of a piecewise-linear source, from the file named in property 4:
// looked for as given, in the schematic's folder, then in the start folder; a
// file found nowhere refuses the run.
void WritePwlPoints(NetlistRun& run, const PlacedSymbol& s) {
    const std::string name = NetlistRun::Prop(s, 4);
    if (name.empty()) throw NetlistRefusal("property 4 (PWL file) of " + s.SymbolName + " is empty");
    std::string folder = ExtractDirPart(Sch().CurrentFileName);
    if (folder.empty()) folder = ".";
    const std::string found = LocateFile(name, folder);
    // A bare "PWL" is refused by the simulator: nothing is written.
    if (found.empty()) throw NetlistRefusal("PWL file \"" + name + "\" of " + s.SymbolName + " not found");
    // The element line ending in " PWL" is written before this call, so the copied points follow
    // it.
    run.CopyOutsideLines(ReadTextLines(found), name, found);
}

void WriteVoltageSource(NetlistRun& run, int index, const PlacedSymbol& s) {
    // Only the SPICE dialect formats the AC magnitude; otherwise property 2 goes through as typed.
    const std::string magnitude = run.SpiceDialect() ? run.Fmt(s, 2) : NetlistRun::Prop(s, 2);
    std::string line = " " + NetlistRun::Node(s, 1) + " " + NetlistRun::Node(s, 2) + " DC " + run.Fmt(s, 1) + " AC " +
                       magnitude + " " + run.Fmt(s, 3);
    const Waveform w = VoltageWaveform(NetlistRun::Prop(s, 9));
    if (w == Waveform::Pulse) {
        // The dialog stores the pulse's second level V1 in property 1.
        line += " PULSE(" + run.Fmt(s, 10) + " " + run.Fmt(s, 1);
        // Properties 4 to 7 fill delay, rise, fall and width in ns, with an extra space after each
        // plain number.
        for (int k = 4; k <= 7; ++k) {
            line += " " + run.Ns(s, k);
            if (IsNumberText(NetlistRun::Prop(s, k))) line += " ";
        }
        line += PulsePeriod(run, s);
    } else if (w == Waveform::Sine) {
        // The sine takes its offset from property 4, amplitude from 5, frequency from 6 in MHz,
        // delay from 7 in ns and damping from 8.
        line += " SIN(" + run.Fmt(s, 4) + " " + run.Fmt(s, 5) + " ";
        line += " " + run.Mhz(s, 6) + " ";
        line += " " + run.Ns(s, 7) + " ";
        line += run.Fmt(s, 8) + ")";
    } else if (w == Waveform::Pwl) {
        line += " PWL";
    }
    run.Element(index, NetlistRun::Named('V', s.SymbolName), line);
    if (w == Waveform::Pwl) WritePwlPoints(run, s);
}

void WriteCurrentSource(NetlistRun& run, int index, const PlacedSymbol& s) {
    const std::string p11 = NetlistRun::Prop(s, 11);
    const std::string phase = (p11.empty() || p11 == " ") ? " 0" : " " + run.Fmt(s, 11);
    std::string line = " " + NetlistRun::Node(s, 1) + " " + NetlistRun::Node(s, 2) + " DC " + run.Fmt(s, 3) + " AC " +
                       run.Fmt(s, 2) + phase;
    const Waveform w = CurrentWaveform(NetlistRun::Prop(s, 9));
    if (w == Waveform::Pulse) {
        // The current pulse runs from the DC value of property 3 to property 1. The current sine
        // uses property 3 as offset, 1 as amplitude, 8 as frequency in MHz, 4 as delay in ns and 5
        // as damping.
        line += " PULSE(" + run.Fmt(s, 3) + " " + run.Fmt(s, 1);
        for (int k = 4; k <= 7; ++k) line += " " + run.Ns(s, k) + " ";
        line += PulsePeriod(run, s);
    } else if (w == Waveform::Sine) {
        line += " SIN(" + run.Fmt(s, 3) + " " + run.Fmt(s, 1);
        line += " " + run.Mhz(s, 8) + " ";
        line += " " + run.Ns(s, 4) + " ";
        line += " " + run.Fmt(s, 5) + ")";
    } else if (w == Waveform::Pwl) {
        line += " PWL";
    }
    // The current source always takes the prefix, whatever its name.
    run.Element(index, "I" + s.SymbolName, line);
    if (w == Waveform::Pwl) WritePwlPoints(run, s);
}

// The push-button voltages printed by the control script: a text of at most 255
// characters that takes whole entries only.
void AddButtonEntry(NetlistRun& run, const std::string& entry) {
    // An entry that would pass 255 characters is dropped, though a later, shorter one may still
    // fit.
    if (run.ButtonList.size() + entry.size() <= 255) run.ButtonList += entry;
}

}  // namespace

// "%1" to "%4" become node numbers, so "V=V(%1)*2" with n1 = 7 gives "V=V(7)*2"; a '%' followed by
// any other character drops both characters.
std::string ExpandNodeTemplate(const std::string& text, int n1, int n2, int n3, int n4) {
    const int nodes[4] = {n1, n2, n3, n4};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size()) break;  // a '%' at the end has nothing to stand for
        const char c = text[++i];
        if (c >= '1' && c <= '4') out += std::to_string(nodes[c - '1']);
    }
    return out;
}

bool WriteSourceElement(NetlistRun& run, int index) {
    const PlacedSymbol& s = Sch().Symbols[index];
    const std::string& name = s.SymbolName;
    const std::string n1 = NetlistRun::Node(s, 1), n2 = NetlistRun::Node(s, 2);
    const std::string n3 = NetlistRun::Node(s, 3), n4 = NetlistRun::Node(s, 4);
    switch (s.Kind) {
    case skSupply: {
        const int k = run.Next(NetlistFamily::Supply);
        // The symbol's own name is kept when Named leaves it unchanged; otherwise the supply
        // becomes Vdd<k>.
        const std::string element = NetlistRun::Named('V', name) == name ? name : "Vdd" + std::to_string(k);
        const std::string value =
            NetlistRun::Prop(s, 1).empty() ? FixedDot(Tech().SupplyVdd, 3, 1) : run.Fmt(s, 1);
        run.Element(index, element, " " + n1 + " 0 DC " + value);
        return true;
    }
    case skLight:
        run.PrintList += "V(" + n1 + ") ";
        return true;
    case skOpAmp:
        // An ideal amplifier: output pin 3, against ground, follows pin 1 minus pin 2 times
        // property 1.
        run.Element(index, "E" + name, " " + n3 + " 0 " + n1 + " " + n2 + " " + run.Fmt(s, 1));
        return true;
    case skMultiplier: {
        const int k = run.Next(NetlistFamily::Multiplier);
        run.Element(index, "B" + std::to_string(k), " " + n3 + " 0 V=V(" + n1 + ")*V(" + n2 + ")");
        return true;
    }
    case skButton: {
        if (!run.SpiceDialect()) return true;  // LTspice has no push button
        const int k = run.Next(NetlistFamily::Button);
        // Button k rises to the supply voltage after k ns and stays high k ns in a 2k+1 ns period,
        // so button 2 waits 2 ns and repeats every 5 ns.
        run.Element(index, "VBTN" + std::to_string(k),
                    " " + n1 + " 0 DC 0 PULSE(0 " + FixedDot(Tech().SupplyVdd, 3, 1) + " " + FixedDot(k, 4, 2) +
                        "N 0.1N 0.1N " + FixedDot(k, 4, 2) + "N " + FixedDot(2 * k + 1, 4, 2) + "N )");
        AddButtonEntry(run, "V(" + n1 + ") ");
        return true;
    }
    case skVcvs:
        // The output is pins 3 and 4, controlled by pins 1 and 2 with gain from property 1; the G
        // element below is the same with a current output.
        run.Element(index, NetlistRun::Named('E', name),
                    " " + n3 + " " + n4 + " " + n1 + " " + n2 + " " + run.Fmt(s, 1));
        return true;
    case skVcis:
        run.Element(index, NetlistRun::Named('G', name),
                    " " + n3 + " " + n4 + " " + n1 + " " + n2 + " " + run.Fmt(s, 1));
        return true;
    case skVoltageSource:
        WriteVoltageSource(run, index, s);
        return true;
    case skCurrentSource:
        WriteCurrentSource(run, index, s);
        return true;
    case skBElement:
        run.Element(index, NetlistRun::Named('B', name),
                    " " + n3 + " " + n4 + " " +
                        ExpandNodeTemplate(NetlistRun::Prop(s, 1), NetlistRun::NodeNumber(s, 1),
                                           NetlistRun::NodeNumber(s, 2), NetlistRun::NodeNumber(s, 3),
                                           NetlistRun::NodeNumber(s, 4)));
        return true;
    default: return false;
    }
}
