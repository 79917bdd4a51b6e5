/*
 * Writes the schematic's active devices into the netlist: diodes, MOS transistors (three- and
 * four-pin, inverters as a pair, alpha-power-law devices), bipolar transistors, switches, user
 * sub-circuits and buffer models. WriteActiveSection walks the active records and hands each to
 * WriteActive, which picks a writer by symbol kind; writers number elements from per-family
 * counters (run.Next) and emit lines through run.Element and run.Line. Buffer models are read from
 * the "SPI " lines of a model file and, by dialect, translated for LTspice or unbraced for ngspice
 * before being copied. When alpha MOS devices were found, their sub-circuit definitions follow the
 * elements.
 */
#include "spice/netlist/netlist_active.h"

#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_elements.h"
#include "spice/netlist/netlist_interconnect.h"
#include "spice/netlist/netlist_writer.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <span>
#include <string>
#include <vector>

namespace {

bool StartsWithAny(const std::string& text, std::initializer_list<const char*> heads) {
    // rfind with position 0 can only match at the start, so this is a prefix test.
    for (const char* h : heads)
        if (text.rfind(h, 0) == 0) return true;
    return false;
}

// Only these three spellings count; any other mix of case is not taken as a sub-circuit line.
bool IsSubcktLine(const std::string& body) { return StartsWithAny(body, {".SUBCKT ", ".subckt ", ".Subckt "}); }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The sub-circuit name of a ".SUBCKT" body: from its ninth character to the next blank.
std::string SubcktName(const std::string& body) {
    // Position 8 is the first character after ".SUBCKT "; ".SUBCKT BUF A Z" finds the blank at 11
    // and gives "BUF", and a line with no further blank gives the rest of the line.
    const size_t end = body.find(' ', 8);
    return body.substr(8, end == std::string::npos ? std::string::npos : end - 8);
}

// "a = 1 b= 2 c =3" -> "a=1 b=2 c=3".
std::string JoinAssignments(const std::string& text) {
    std::vector<std::string> words;
    for (int k = 1, n = WordCount(text); k <= n; ++k) words.push_back(NthWord(text, k));
    std::string out;
    // glue is true after a word ending in '=', so the next word attaches; a word starting with '='
    // attaches to the one before. "a = 1" gives "a", "a=", "a=1".
    bool glue = false;
    for (const std::string& w : words) {
        const bool startsEq = !w.empty() && w.front() == '=';
        if (!out.empty() && !glue && !startsEq) out += ' ';
        out += w;
        glue = !w.empty() && w.back() == '=';
    }
    return out;
}

// The declared parameter names of a sub-circuit line (the words holding '=').
bool Declares(const std::string& line, const std::string& name) {
    // True when any word's text before its first '=' equals name, case ignored; "W=1" declares
    // "w".
    for (int k = 1, n = WordCount(line); k <= n; ++k) {
        const std::string w = NthWord(line, k);
        const size_t eq = w.find('=');
        if (eq != std::string::npos && SameTextNoCase(w.substr(0, eq), name)) return true;
    }
    return false;
}

// Translation of a ".PARAM name={expression}" body: names in braces, no braces
// around the expression. Empty when the body is not of that form.
std::string TranslateParam(const std::string& b) {
    const size_t eq = b.find('=');
    // An '=' before position 7 lies inside the ".PARAM " prefix, so there is no name.
    if (eq == std::string::npos || eq < 7) return {};
    const size_t open = b.find('{', eq);
    if (open == std::string::npos) return {};
    // Traced: ".PARAM x={a*2}" gives ".PARAM x= " and then "{a}*2"; the name keeps any blanks it
    // had before the '='.
    std::string t = ".PARAM " + b.substr(7, eq - 7) + "= ";
    size_t i = open + 1;
    // Non-letters are copied as they are; a letter starts a name that runs until '}' or one of * +
    // - /, so "a2" stays one name.
    while (i < b.size() && b[i] != '}') {
        if (!IsLetter(b[i])) {
            t += b[i++];
            continue;
        }
        t += '{';
        while (i < b.size() && b[i] != '}' && b[i] != '*' && b[i] != '+' && b[i] != '-' && b[i] != '/') t += b[i++];
        if (i >= b.size()) return {};  // a name left open
        t += '}';
        // A name ending at the closing brace ends the result; nothing after that brace is kept.
        if (b[i] == '}') return t;
        t += b[i++];
    }
    // Reaching the end without a closing brace gives an empty result.
    return i < b.size() ? t : std::string();
}

// Translation of a "V... PULSE(...)" body: parameter names in the argument list
// in braces. Empty when the body has no such list or it is not closed.
std::string TranslatePulse(const std::string& b) {
    size_t w = std::string::npos;
    for (const char* word : {"PULSE", "Pulse", "pulse"}) {
        // The search starts at 1 because position 0 is the element letter; the earliest of the
        // three spellings wins.
        const size_t at = b.find(word, 1);
        if (at != std::string::npos && (w == std::string::npos || at < w)) w = at;
    }
    if (w == std::string::npos) return {};
    std::string t = b.substr(0, w + 5);
    size_t i = w + 5;
    bool opened = false;
    while (i < b.size()) {
        const char c = b[i];
        // Only the first '(' opens the list; later ones are copied as ordinary characters.
        if (c == '(' && !opened) {
            opened = true;
            t += b[i++];
        } else if (IsLetter(c)) {
            t += '{';
            while (i < b.size() && b[i] != ' ' && b[i] != ')') t += b[i++];
            if (i >= b.size()) return {};
            t += '}';
            t += b[i++];
            if (t.back() == ')') return t + b.substr(i);
        } else if (c == '{') {
            const size_t close = b.find('}', i);
            if (close == std::string::npos) return {};
            t += b.substr(i, close - i + 1);
            i = close + 1;
        } else if (c == ')') {
            return t + b.substr(i);
        } else {
            t += b[i++];
        }
    }
    return {};
}

// Differential buffers have five pins and the others four; FileProp is the property holding the
// model file name, and Caption heads the written block.
struct BufferForm {
    bool Output;
    bool Differential;
    int FileProp;
    const char* Caption;
};

BufferForm BufferFormOf(SymbolKindType kind) {
    switch (kind) {
    case skBufferOut: return {true, false, 1, "Output Buffer Model:"};
    case skBufferDiffOut: return {true, true, 1, "Differential Output Buffer Model:"};
    case skBufferIn: return {false, false, 2, "Input Buffer Model:"};
    // Covers skBufferDiffIn and any kind not listed.
    default: return {false, true, 2, "Differential Input Buffer Model:"};
    }
}

// The package (and, for inputs, threshold) parameters of a buffer instance.
std::string BufferParameters(const NetlistRun& run, const PlacedSymbol& s, bool output,
                             std::vector<std::string>& names) {
    struct P {
        const char* Name;
        const char* Spaced;  // the name with its blanks in the braced form
        int Prop;
    };
    // Output buffers take package properties 2 to 4; input buffers take the thresholds from
    // properties 1 and 3 and the package from 4 to 6.
    static const P outputs[] = {{"Rpck", "Rpck = ", 2}, {"Lpck", " Lpck= ", 3}, {"Cpck", " Cpck = ", 4}};
    static const P inputs[] = {{"Vt_high", "Vt_high = ", 1}, {"Vt_low", " Vt_low = ", 3}, {"Rpck", " Rpck = ", 4},
                               {"Lpck", " Lpck= ", 5},       {"Cpck", " Cpck = ", 6}};
    const bool ngspice = NgspiceNetlist(run);
    std::string text;
    for (const P& p : output ? std::span<const P>(outputs) : std::span<const P>(inputs)) {
        // The names are collected in every dialect, for the ngspice declaration check in
        // WriteBuffer.
        names.push_back(p.Name);
        if (ngspice)
            text += std::string(" ") + p.Name + "=" + run.Fmt(s, p.Prop);
        else
            text += p.Spaced + NetlistRun::Prop(s, p.Prop);
    }
    if (ngspice) return text;
    // In a SPICE dialect the list is braced: " {Rpck = 1 Lpck= 2n Cpck = 3p}"; in LTspice it is
    // written unbraced after a blank.
    return run.SpiceDialect() ? " {" + text + "}" : " " + text;
}

void WriteBuffer(NetlistRun& run, int index, const PlacedSymbol& s) {
    const BufferForm form = BufferFormOf(s.Kind);
    std::string nodes;
    for (int p = 1; p <= (form.Differential ? 5 : 4); ++p) nodes += " " + NetlistRun::Node(s, p);
    // The model file is looked up from the schematic's folder, or from "." when the file name has
    // no folder.
    std::string folder = ExtractDirPart(Sch().CurrentFileName);
    if (folder.empty()) folder = ".";
    const std::string file = NetlistRun::Prop(s, form.FileProp);
    const std::string found = file.empty() ? std::string() : LocateFile(file, folder);
    if (found.empty()) {
        // Said in the netlist and in the status line, rather than dropped unseen.
        run.Line(std::string("* ") + form.Caption + " \"" + file + "\" not found: X" + s.SymbolName + nodes +
                 " not written");
        run.Warnings.push_back("buffer model \"" + file + "\" of " + s.SymbolName + " not found");
        return;
    }
    std::vector<std::string> bodies;
    std::string name;
    for (const std::string& l : ReadTextLines(found)) {
        // Only lines starting "SPI " belong to the model; the prefix is cut off.
        if (l.size() < 4 || l.compare(0, 4, "SPI ") != 0) continue;
        bodies.push_back(l.substr(4));
        // Output buffers keep the first .SUBCKT name found, input buffers the last.
        if (IsSubcktLine(bodies.back()) && (name.empty() || !form.Output)) name = SubcktName(bodies.back());
    }
    std::vector<std::string> params;
    const std::string parameters = BufferParameters(run, s, form.Output, params);
    const bool ngspice = NgspiceNetlist(run);
    bool instanced = false;
    // LTspice gets translated lines, ngspice unbraced .SUBCKT and X lines; other SPICE dialects
    // copy the lines unchanged.
    for (std::string& b : bodies) {
        if (!run.SpiceDialect()) {
            b = TranslateBufferLineForLTspice(b);
        } else if (ngspice) {
            if (IsSubcktLine(b) || (!b.empty() && AsciiUpper(b[0]) == 'X')) b = UnbraceParameterGroup(b);
            // The instanced definition declares every parameter its call passes.
            if (IsSubcktLine(b) && SubcktName(b) == name && !instanced) {
                instanced = true;
                for (const std::string& p : params)
                    if (!Declares(b, p)) b += " " + p + "=0";
            }
        }
    }
    run.Line(std::string("* ") + form.Caption);
    run.Line("* ");
    run.CopyOutsideLines(bodies, file, found);
    run.Line("* ");
    run.Element(index, "X" + s.SymbolName, nodes + " " + name + parameters);
    // SPICE-dialect output buffers also get a zero initial condition on the node of pin 1, and the
    // run records that an .IC line was written.
    if (form.Output && run.SpiceDialect()) {
        run.Line(".IC V(" + NetlistRun::Node(s, 1) + ") = 0");
        run.ICWritten = true;
    }
}

// d, g, src and b are pin numbers; w, l and model are property numbers. The line is drain, gate,
// source, bulk, model name, then formatted W and L.
std::string MosLine(NetlistRun& run, const PlacedSymbol& s, int d, int g, int src, int b, int w, int l, int model) {
    return " " + NetlistRun::Node(s, d) + " " + NetlistRun::Node(s, g) + " " + NetlistRun::Node(s, src) + " " +
           NetlistRun::Node(s, b) + " " + NetlistRun::Prop(s, model) + " W=" + run.Fmt(s, w) + " L=" + run.Fmt(s, l);
}

void WriteAlphaMos(NetlistRun& run, int index, const PlacedSymbol& s) {
    const char* model = s.Kind == skNmosAlpha ? "NMOSFET_ALPHA" : "PMOSFET_ALPHA";
    // Pins 3, 2, 1 go to the D, G, S ports of the alpha sub-circuits.
    const std::string nodes =
        " " + NetlistRun::Node(s, 3) + " " + NetlistRun::Node(s, 2) + " " + NetlistRun::Node(s, 1) + " ";
    const auto p = [&s](int k) { return NetlistRun::Prop(s, k); };
    std::string rest;
    // W and L get "e-6" appended, so a property of "2" is written as "2e-6"; ngspice takes plain
    // assignments, the other dialects a braced list.
    if (NgspiceNetlist(run))
        rest = std::string(model) + " W=" + p(1) + "e-6 L=" + p(2) + "e-6 Vth=" + p(3) + " m=" + p(4) + " n=" + p(5) +
               " K=" + p(6) + " B=" + p(7) + " lamb=" + p(8);
    else
        rest = std::string(model) + " {W = " + p(1) + "e-6 L = " + p(2) + "e-6 Vth = " + p(3) + " m = " + p(4) +
               " n = " + p(5) + " K = " + p(6) + " B = " + p(7) + " lamb = " + p(8) + "}";
    run.Element(index, "X" + s.SymbolName, nodes + rest);
}

void WriteSwitch(NetlistRun& run, int index, const PlacedSymbol& s) {
    // The switch counter advances even though the element is named after the symbol.
    run.Next(NetlistFamily::Switch);
    // Pins 1 and 4 are the switched nodes and pins 2 and 3 the controlling nodes, in SPICE switch
    // order.
    const std::string nodes = " " + NetlistRun::Node(s, 1) + " " + NetlistRun::Node(s, 4) + " " +
                              NetlistRun::Node(s, 2) + " " + NetlistRun::Node(s, 3);
    // A non-empty property 5 names an existing model, so no .MODEL line is written.
    if (!NetlistRun::Prop(s, 5).empty()) {
        run.Element(index, "S" + s.SymbolName, nodes + " " + NetlistRun::Prop(s, 5));
        return;
    }
    const std::string model = NetlistName("modelSw" + s.SymbolName);
    run.Element(index, "S" + s.SymbolName, nodes + " " + model);
    // Each parameter is added only when its property is non-empty; the line is then cut to 255
    // characters.
    std::string line = ".MODEL " + model + " SW ";
    if (!NetlistRun::Prop(s, 3).empty()) line += "RON=" + run.Fmt(s, 3);
    if (!NetlistRun::Prop(s, 4).empty()) line += " ROFF=" + run.Fmt(s, 4);
    if (!NetlistRun::Prop(s, 1).empty()) line += " VT=" + run.Fmt(s, 1);
    if (!NetlistRun::Prop(s, 2).empty()) line += " VH=" + run.Fmt(s, 2);
    run.Line(line.substr(0, 255));
    run.DefineBuiltIn(DeckName::Model, index, model);
}

void WriteBipolar(NetlistRun& run, int index, const PlacedSymbol& s) {
    const bool npn = s.Kind == skNpn;
    const int k = run.Next(npn ? NetlistFamily::Npn : NetlistFamily::Pnp);
    // SPICE dialects name from the counter (QN1, QP2...); other dialects use the symbol name, and
    // the counter advances either way.
    const std::string name = run.SpiceDialect() ? std::string(npn ? "QN" : "QP") + Str(k) : s.SymbolName;
    run.Element(index, name,
                " " + NetlistRun::Node(s, 3) + " " + NetlistRun::Node(s, 2) + " " + NetlistRun::Node(s, 1) + " " +
                    NetlistRun::Prop(s, 2) + " " + NetlistRun::Prop(s, 1));
}

void WriteActive(NetlistRun& run, int index, const PlacedSymbol& s) {
    using F = NetlistFamily;
    switch (s.Kind) {
    case skDiode: {
        // The default model is used for this run only; the symbol keeps its text.
        std::string model = NetlistRun::Prop(s, 1);
        // A model text of fewer than two characters is replaced by DIOD, and the netlist says so.
        if (model.size() < 2) {
            run.Line("* Warning : default diode model used here");
            model = "DIOD";
        }
        run.Element(index, "D" + Str(run.Next(F::Diode)),
                    " " + NetlistRun::Node(s, 1) + " " + NetlistRun::Node(s, 2) + " " + model);
        break;
    }
    // Three-pin MOS symbols take pin 1 as the bulk node; four-pin ones use pin 4.
    case skNmos: run.Element(index, "MN" + Str(run.Next(F::Nmos)), MosLine(run, s, 1, 2, 3, 1, 1, 2, 3)); break;
    case skPmos: run.Element(index, "MP" + Str(run.Next(F::Pmos)), MosLine(run, s, 1, 2, 3, 1, 1, 2, 3)); break;
    case skNmos4: run.Element(index, "MN" + Str(run.Next(F::Nmos)), MosLine(run, s, 1, 2, 3, 4, 1, 2, 3)); break;
    case skPmos4: run.Element(index, "MP" + Str(run.Next(F::Pmos)), MosLine(run, s, 1, 2, 3, 4, 1, 2, 3)); break;
    case skInverter:
        // Both transistors share gate pin 1 and output pin 2; the PMOS uses pin 4 and the NMOS pin
        // 3 as source and bulk, with sizes and model from properties 1 to 3 and 4 to 6.
        run.Element(index, "MP" + Str(run.Next(F::Pmos)), MosLine(run, s, 4, 1, 2, 4, 1, 2, 3));
        run.Element(index, "MN" + Str(run.Next(F::Nmos)), MosLine(run, s, 3, 1, 2, 3, 4, 5, 6));
        break;
    case skNpn:
    case skPnp: WriteBipolar(run, index, s); break;
    case skUserSubcircuit: WriteSubcircuitInstance(run, index, s); break;
    case skNmosAlpha:
    case skPmosAlpha: WriteAlphaMos(run, index, s); break;
    case skSwitch: WriteSwitch(run, index, s); break;
    case skBufferOut:
    case skBufferDiffOut:
    case skBufferIn:
    case skBufferDiffIn: WriteBuffer(run, index, s); break;
    default: break;
    }
}

}  // namespace

std::string TranslateBufferLineForLTspice(const std::string& b) {
    // The braced parameter group and all that follows are cut off; with no '{' the whole line is
    // kept. ".SUBCKT B A Z {R=1}" gives ".SUBCKT B A Z ".
    if (IsSubcktLine(b)) return b.substr(0, b.find('{'));
    // "*DEFINE " is eight characters, so the rest of the line follows ".PARAM ".
    if (StartsWithAny(b, {"*DEFINE ", "*define ", "*Define "})) return ".PARAM " + b.substr(8);
    if (StartsWithAny(b, {".PARAM ", ".param ", ".Param "})) {
        const std::string t = TranslateParam(b);
        return t.empty() ? b : t;
    }
    if (!b.empty() && (b[0] == 'V' || b[0] == 'v')) {
        const std::string t = TranslatePulse(b);
        return t.empty() ? b : t;
    }
    // Instance lines lose every brace and keep everything else.
    if (!b.empty() && (b[0] == 'X' || b[0] == 'x')) {
        std::string t;
        for (char c : b)
            if (c != '{' && c != '}') t += c;
        return t;
    }
    return b;
}

std::string UnbraceParameterGroup(const std::string& body) {
    const size_t open = body.find('{');
    const size_t close = body.rfind('}');
    // The group spans the first '{' to the last '}'; without both, or in the wrong order, the line
    // is returned as it is.
    if (open == std::string::npos || close == std::string::npos || close < open) return body;
    const std::string inside = body.substr(open + 1, close - open - 1);
    if (inside.find('=') == std::string::npos) return body;
    // Traced: "X1 a b BUF {R = 1 L= 2}" gives "X1 a b BUF R=1 L=2".
    return TrimRightBlanks(body.substr(0, open)) + " " + JoinAssignments(inside) + body.substr(close + 1);
}

std::vector<std::string> AlphaMosSubcircuits(bool ngspice) {
    // ngspice gets default values on each .SUBCKT line; other dialects get none, since every
    // instance passes all eight values in braces.
    const std::string defaults = ngspice ? " W=1e-6 L=1e-6 Vth=0.4 m=1 n=1.3 K=1 B=1e-4 lamb=0" : "";
    return {
        "*",
        "* Alpha power law model for NMOS",
        ".SUBCKT NMOSFET_ALPHA D G S" + defaults,
        "*",
        "Rs S S2 0.001",
        "BcurrentLin intLin S2 V = {B*W/L*(V(G)-V(S2)-Vth)^(n)*(1+lamb*(V(D)-V(S2)))*(2-(V(D)-V(S2))/"
        "(K*(V(G)-V(S2)-Vth)^(m)))*(V(D)-V(S2))/(K*(V(G)-V(S2)-Vth)^(m))}",
        "BcurrentSat intSat S2 V = {B*W/L*(V(G)-V(S2)-Vth)^(n)*(1+lamb*(V(D)-V(S2)))}",
        "BcurrentOn intOn S2 V = ((V(D)-V(S2)) >= (K*(V(G)-V(S2)-Vth)^m)) ? V(intSat) : V(intLin)",
        "BcurrentOff intOff S2 V = 0",
        "Bcurrent int S2 V = ((V(G)-V(S2)) <= Vth) ? V(intOff) : V(intOn)",
        "Gout D S2 int 0 1",
        ".ENDS NMOSFET_ALPHA",
        "*",
        "* Alpha power law model for PMOS",
        ".SUBCKT PMOSFET_ALPHA D G S" + defaults,
        "*",
        "BcurrentLin intLin S V = {B*W/L*(V(S)-V(G)-abs(Vth))^(n)*(1+lamb*(V(S)-V(D)))*(2-(V(S)-V(D))/"
        "(K*(V(S)-V(G)-abs(Vth))^(m)))*(V(S)-V(D))/(K*(V(S)-V(G)-abs(Vth))^(m))}",
        "BcurrentSat intSat S V = {B*W/L*(V(S)-V(G)-abs(Vth))^(n)*(1+lamb*(V(S)-V(D)))}",
        "BcurrentOn intOn 0 V = ((V(S)-V(D)) >= (K*(V(S)-V(G)-abs(Vth))^m)) ? V(intSat) : V(intLin)",
        "BcurrentOff intOff S V = 0",
        "Bcurrent int 0 V = ((V(S)-V(G)) <= abs(Vth)) ? V(intOff) : V(intOn)",
        "Gout S D int S 1",
        ".ENDS PMOSFET_ALPHA",
        "*",
    };
}

void WriteActiveSection(NetlistRun& run) {
    const SchematicState& st = Sch();
    // Index of the first alpha MOS record, 0 until one is seen; the built-in sub-circuit
    // definitions are registered under it.
    int firstAlpha = 0;
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount)) {
        WriteActive(run, i, s);
        if (firstAlpha == 0 && (s.Kind == skNmosAlpha || s.Kind == skPmosAlpha)) firstAlpha = i;
    }
    // The definitions come only when the earlier scan flagged alpha MOS devices, once after all
    // elements.
    if (!run.Scan.AlphaMosPresent) return;
    for (const std::string& l : AlphaMosSubcircuits(NgspiceNetlist(run))) {
        run.Line(l);
        if (IsSubcktLine(l)) run.DefineBuiltIn(DeckName::Subcircuit, firstAlpha, SubcktName(l));
    }
}
