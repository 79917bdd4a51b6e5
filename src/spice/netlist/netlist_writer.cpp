/*
 * Builds a SPICE or LTspice netlist of the current schematic in memory and then writes it as one
 * file. BuildNetlist runs the pre-scans and then the section writers in a fixed order, and each of
 * them appends lines and written names to one NetlistRun. A NetlistRefusal or NetlistCancelled
 * thrown anywhere in the build stops the run before the file is touched. After a complete build,
 * WriteNetlist checks instance names and the deck's written names for clashes, writes the file and
 * copies the run's lists into a NetlistResult, which the wrapper writers keep as the last run.
 * Outside files are copied through CopiedTextFilter, and the files their include lines name are
 * copied in recursively.
 */
#include "spice/netlist/netlist_writer.h"

#include "schematic/messages.h"
#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_analyses.h"
#include "spice/netlist/netlist_control.h"
#include "spice/netlist/netlist_elements.h"
#include "spice/netlist/netlist_active.h"
#include "spice/netlist/netlist_interconnect.h"
#include "spice/netlist/netlist_passives.h"
#include "spice/netlist/netlist_sources.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"
#include "util/clock.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/global_state.h"
#include "util/path_names.h"
#include "util/text_words.h"

#include <algorithm>
#include <ctime>
#include <map>

namespace {

// The active symbols in slot order.
template <class F>
void ForEachSymbol(F&& f) {
    const SchematicState& st = Sch();
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount)) f(i, s);
}

// The active text items in table order.
template <class F>
void ForEachText(F&& f) {
    const SchematicState& st = Sch();
    for (const auto& [i, t] : ActiveRecords(st.Texts, st.TextCount)) f(t);
}

// The symbol's name for refusal messages, or a phrase with its kind number when the name is empty.
std::string SymbolLabel(const PlacedSymbol& s) {
    return s.SymbolName.empty() ? "a symbol of kind " + std::to_string(s.Kind) : s.SymbolName;
}

// The presence flags that later sections test, in the order of the pre-scans.
void PreScanSymbols(NetlistPreScan& p) {
    ForEachSymbol([&](int, const PlacedSymbol& s) {
        // Most kinds test property 2. With |=, a flag stays set once any symbol of its kind has a
        // value other than "0", while the current probe needs exactly "1".
        const std::string& p2 = s.Props[2];
        switch (s.Kind) {
        case skVoltageProbe: p.VoltageProbePresent |= p2 != "0"; break;
        case skCoupler: p.CouplerPresent = true; break;
        case skRfi: p.RfiPresent = true; break;
        case skTdr: p.TdrPresent |= s.Props[3] != "0"; break;
        case skDigitalOscillo: p.DigitalScopePresent |= s.Props[4] != "0"; break;
        case skEyeDiagram: p.EyeDiagramPresent |= p2 != "0"; break;
        case skCurrentProbe: p.CurrentProbePresent |= p2 == "1"; break;
        case skNmosAlpha:
        case skPmosAlpha: p.AlphaMosPresent = true; break;
        default: break;
        }
    });
    // The first enabled S-parameter port gives the reference impedance.
    bool portFound = false;
    ForEachSymbol([&](int, const PlacedSymbol& s) {
        // A port whose property 3 is "0" is skipped, and once a port is found no later port
        // changes the impedance.
        if (portFound || s.Kind != skSParamPort || s.Props[3] == "0") return;
        portFound = true;
        p.SPortPresent = true;
        p.SPortImpedance = s.Props[1];
    });
    // At most one of the two-node probe flags comes from this scan: the first enabled probe's.
    bool pairFound = false;
    ForEachSymbol([&](int, const PlacedSymbol& s) {
        // Property 1 is tested before the kind, but a symbol of any other kind returns without
        // setting pairFound, so only the five probe kinds can end this scan.
        if (pairFound || s.Props[1] != "1") return;
        switch (s.Kind) {
        case skDiffVoltageProbe: p.DiffProbePresent = true; break;
        case skCommonModeVoltageProbe: p.CMVoltageProbePresent = true; break;
        case skVoltageRatioProbe: p.RatioProbePresent = true; break;
        case skCommonModeCurrentProbe: p.CMCurrentProbePresent = true; break;
        case skDiffModeCurrentProbe: p.DMCurrentProbePresent = true; break;
        default: return;
        }
        pairFound = true;
    });
}

void WriteHeader(NetlistRun& run) {
    const std::string now = NowDateTimeText();
    // A sub-circuit body gets a single creation comment; the file name and version head only a
    // complete netlist.
    if (run.SubcircuitBody()) {
        run.Line("* Subcircuit created " + now);
    } else {
        run.Line("* File name: " + Sch().CurrentFileName);
        run.Line(std::string("* Software version: ") + SoftwareVersion);
        run.Line("* Created " + now);
    }
    run.Line("*");
}

// Texts ".param..." longer than 6 characters, copied as they stand.
void WriteParameters(NetlistRun& run) {
    bool first = true;
    ForEachText([&](const SchematicText& t) {
        // The size test (more than 6 characters) excludes a bare ".param". The five letters after
        // the dot are compared lower-cased, so ".PARAM w=2" is copied as written.
        if (t.Text.size() <= 6 || t.Text[0] != '.' || AsciiLowerCase(t.Text.substr(1, 5)) != "param") return;
        // The heading is written once, before the first matching text, and not at all when none
        // match.
        if (first) run.Line("* Parameters definition: ");
        first = false;
        run.Line(t.Text);
    });
}

void WriteSourcesSection(NetlistRun& run) {
    if (!run.SubcircuitBody()) {
        run.Line("*");
        run.Line("* Voltage and current sources");
    }
    // Both writers are called for every active symbol in slot order; WriteSourceElement writes
    // nothing for kinds that are not sources.
    ForEachSymbol([&](int i, const PlacedSymbol&) {
        WriteSourceElement(run, i);
        WriteProbeElement(run, i);
    });
}

// The coupling texts between inductors (free texts beginning with K), then the
// head of the active devices.
void WriteCouplingTexts(NetlistRun& run) {
    ForEachText([&](const SchematicText& t) {
        // The text needs at least 11 characters and a leading K or k: "K1 L1 L2 0.9" (12
        // characters) is copied, a shorter K text is not.
        if (t.Text.size() >= 11 && AsciiUpper(t.Text[0]) == 'K') run.Line(t.Text);
    });
    run.Line("*");
    if (!run.SubcircuitBody()) {
        run.Line("* Active devices");
        run.Line("*");
    }
}

// The whole netlist in memory.
void BuildNetlist(NetlistRun& run) {
    // For the SPICE dialect the output-file option is split once, before any section reads the
    // name or the folder.
    if (run.SpiceDialect()) {
        run.OutFileName = ExtractFileNamePart(run.Opt.OutFile);
        run.OutFileDir = ExtractDirPart(run.Opt.OutFile);
    }
    // This is set before any section writes, so every NewNode() numbers after the extracted nodes:
    // with 40 extracted nodes, the first internal node is 41.
    run.NextFreeNode = Sch().NodeCount;
    // The pre-scan must run before the sections, because they test its presence flags.
    PreScanSymbols(run.Scan);
    WriteHeader(run);
    WriteParameters(run);
    WriteSourcesSection(run);
    WritePassiveSection(run);
    WriteInterconnectSection(run);
    WriteCouplingTexts(run);
    WriteActiveSection(run);
    WriteInitialConditions(run);
    WriteNodeList(run);
    WriteLibrary(run);
    // A sub-circuit body ends after the library, with no script, analyses or ".END".
    if (run.SubcircuitBody()) return;
    PrepareSchematicScript(run);
    WriteAnalyses(run);
    CollectSignalLists(run);
    // Only the SPICE dialect gets a control block and an options line; LTspice gets save lines
    // instead.
    if (run.SpiceDialect()) {
        WriteControlBlock(run);
        WriteOptionsLine(run);
    } else {
        WriteSaveBlock(run);
    }
    run.Line(".END");
}

NetlistResult& LastRun() {
    // This function-local static is created on first use; the reset hook below sets it back to an
    // empty NetlistResult.
    static NetlistResult r;
    return r;
}
const GlobalStateReset lastRunReset([] { LastRun() = NetlistResult{}; });

// A written run becomes the record of the last run; its analysis text goes back
// into the window's options and its analysis kind into the schematic.
NetlistResult KeepWrittenRun(const NetlistResult& r) {
    // A refused or cancelled run changes nothing: the options, the analysis kind and the last-run
    // record keep their earlier values.
    if (!r.Written) return r;
    Spice().Options.Analysis = r.Analysis;
    Sch().AnalysisKind = r.AnalysisKind;
    KeepLastNetlistResult(r);
    return r;
}

}  // namespace

const NetlistResult& LastNetlistResult() { return LastRun(); }

void KeepLastNetlistResult(const NetlistResult& r) { LastRun() = r; }

std::string SimulatorKeywordText(const std::string& line) {
    // Only leading space, tab, CR, VT and FF are skipped, and inner blanks stay, so "  .Control x"
    // gives ".control x".
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\v' ||
                               line[i] == '\f'))
        ++i;
    return AsciiLowerCase(line.substr(i));
}

std::string CopiedTextFilter::Filter(const std::string& line) {
    const std::string text = SimulatorKeywordText(line);
    const auto begins = [&text](const char* keyword) { return text.rfind(keyword, 0) == 0; };
    // comment starts from the state before this line. So the ".endc" line itself is still
    // commented, and a ".control" line is commented as it opens the block: ".control", "run" and
    // ".endc" all come back with "* ".
    bool comment = inControl_;
    if (inControl_ && begins(".endc")) inControl_ = false;
    if (!inControl_ && begins(".control")) {
        inControl_ = true;
        comment = true;
    }
    // "shell" must be the whole first word, in any case, and it is commented both inside and
    // outside a block.
    if (AsciiLowerCase(FirstWord(line)) == "shell") comment = true;
    if (!comment) return line;
    // Once any line is commented, changed_ stays true for the rest of this filter's file.
    changed_ = true;
    return "* " + line;
}

IncludeLine ParseIncludeLine(const std::string& line) {
    IncludeLine r;
    const std::string text = SimulatorKeywordText(line);
    // The keyword is matched by prefix on the lowered, left-trimmed text, so ".INCLUDE" and
    // ".library" both match. The words are taken from the original line, so file names keep their
    // case.
    const bool include = text.rfind(".inc", 0) == 0;
    if (!include && text.rfind(".lib", 0) != 0) return r;
    // The words after the keyword, in the original case; a quoted word may hold blanks.
    std::vector<std::string> words;
    // rest starts after the line's first word, so the keyword never becomes one of the words.
    const std::string rest = TrimLeftBlanks(line).substr(FirstWord(TrimLeftBlanks(line)).size());
    for (size_t i = 0; i < rest.size();) {
        const char c = rest[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A quoted word runs to the next quote of the same kind and may hold blanks; an unclosed
        // quote takes the rest of the line. Example: .lib "my lib.txt" tt gives the words my
        // lib.txt and tt.
        if (c == '"' || c == '\'') {
            const size_t end = rest.find(c, i + 1);
            words.push_back(rest.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            i = end == std::string::npos ? rest.size() : end + 1;
            continue;
        }
        size_t end = i;
        while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t' && rest[end] != '\r') ++end;
        words.push_back(rest.substr(i, end - i));
        i = end;
    }
    // ".lib NAME" alone opens a section of the library being read.
    if (!include && words.size() < 2) return r;
    r.Include = true;
    if (!words.empty()) r.File = words[0];
    if (!include) r.Section = words[1];
    return r;
}

NetlistRun::NetlistRun(NetlistDialect dialect, int mode, const NetlistOptions& options, const SweepRequest& sweep)
    : Dialect(dialect), Mode(mode), Opt(options), Sweep(sweep) {}

SweepRequest RequestedSweep() {
    const SpiceGlobals& g = Spice();
    return {g.RfiSweepRequested, g.RfiSweepMode, g.ParamSweepRequested};
}

void NetlistRun::Element(int symbol, const std::string& name, const std::string& rest) {
    // The name is normalized once, so the written line and the name recorded for the clash check
    // carry the same text.
    const std::string element = NetlistName(name);
    Line(element + rest);
    Define(DeckName::Element, symbol, element);
}

void NetlistRun::Define(DeckName kind, int symbol, const std::string& written) {
    Names.push_back({kind, written, symbol, false});
}

void NetlistRun::DefineBuiltIn(DeckName kind, int symbol, const std::string& written) {
    Names.push_back({kind, written, symbol, true});
}

std::string SimulatorVectorMeaning(const std::string& name, bool ngspice) {
    // The map is built once, on the first call. Its keys are lower-case and the lookup lowers
    // name, so "PI" or "Time" match.
    static const std::map<std::string, const char*> held = [] {
        std::map<std::string, const char*> m;
        for (const char* c :
             {"boltz", "c", "e", "echarge", "false", "i", "kelvin", "no", "pi", "planck", "true", "yes"})
            m[c] = "one of the simulator's constants";
        m["time"] = "the simulator's time axis";
        m["frequency"] = "the simulator's frequency axis";
        for (const char* w : {"all", "col", "line"}) m[w] = "a word of the simulator's print command";
        for (const char* w : {"and", "or", "not", "eq", "ne", "gt", "lt", "ge", "le"})
            m[w] = "an operator of the simulator's expressions";
        return m;
    }();
    const std::string key = AsciiLowerCase(name);
    // "sweep" is held only when ngspice is false; under ngspice it is a free name.
    if (!ngspice && key == "sweep") return "the simulator's DC sweep axis";
    const auto it = held.find(key);
    return it == held.end() ? std::string() : it->second;
}

DeckNameClash FindDeckNameClash(const NetlistRun& run) {
    const auto userName = [](const NetlistRun::WrittenName& n) {
        const PlacedSymbol* s = Sch().Symbols.Get(n.Symbol);
        // A user's sub-circuit is named by its title, and every other name by its symbol name;
        // built-in names get a phrase naming what the writer made for that symbol.
        const bool title = n.Kind == DeckName::Subcircuit && !n.BuiltIn;
        const std::string name = !s ? std::string() : title ? s->Title : s->SymbolName;
        if (!n.BuiltIn) return "\"" + name + "\"";
        return std::string(n.Kind == DeckName::Model ? "the model" : "the sub-circuit") + " the netlist writes for \"" +
               name + "\"";
    };
    // Vectors share the nodes' table, models the sub-circuits'.
    const auto table = [](DeckName kind) {
        // Vectors and nodes share one table, and models and sub-circuits another: a Vector "out"
        // collides with a node "out", and a Model with a Subcircuit of the same name.
        if (kind == DeckName::Vector) return DeckName::NodeOrVector;
        return kind == DeckName::Model ? DeckName::Subcircuit : kind;
    };
    const bool ngspice = NgspiceNetlist(run);
    std::map<std::pair<DeckName, std::string>, const NetlistRun::WrittenName*> seen;
    DeckNameClash clash;
    const auto mark = [](int index) {
        // A symbol index with no record is skipped.
        if (PlacedSymbol* s = Sch().Symbols.Get(index)) s->Active = 3;
    };
    for (const auto& n : run.Names) {
        // Only the SPICE dialect runs a control script, so a vector named like a simulator word is
        // a clash only there. It is recorded with SecondSymbol 0 and still goes through the
        // duplicate test below.
        if (n.Kind == DeckName::Vector && run.SpiceDialect()) {
            const std::string meaning = SimulatorVectorMeaning(n.Name, ngspice);
            if (!meaning.empty()) {
                if (clash.Written.empty())
                    clash = {n.Name, " (" + userName(n) + " clashes with " + meaning + ")", n.Symbol, 0};
                mark(n.Symbol);
            }
        }
        // The key pairs the shared table with the lowered name. emplace keeps the first entry, so
        // first is always the earliest definition of that name.
        const auto [it, fresh] = seen.emplace(std::make_pair(table(n.Kind), AsciiLowerCase(n.Name)), &n);
        const NetlistRun::WrittenName& first = *it->second;
        // A symbol defines its vectors again in each block of a sweep script,
        // and the writer its own sub-circuits and models for every symbol that needs them.
        if (fresh || (n.Kind != DeckName::Element && first.Symbol == n.Symbol) || (first.BuiltIn && n.BuiltIn))
            continue;
        // Only the first clash fills the record, but every clashing pair is marked. An Element
        // name written twice by the same symbol is a clash, because the same-symbol exemption
        // covers only other kinds.
        if (clash.Written.empty())
            clash = {n.Name, " (" + userName(first) + " and " + userName(n) + ")", first.Symbol, n.Symbol};
        mark(first.Symbol);
        mark(n.Symbol);
    }
    return clash;
}

namespace {

// The lines of section `section` of a library: between ".lib SECTION" and the
// next ".endl" (case ignored). False when the library has no such section.
bool LibrarySection(const std::vector<std::string>& lines, const std::string& section,
                    std::vector<std::string>& out) {
    bool in = false;
    for (const std::string& l : lines) {
        const std::string text = SimulatorKeywordText(l);
        // The ".lib" and ".endl" lines are not copied. A file that ends inside the section still
        // returns true, with the lines read so far.
        if (in && text.rfind(".endl", 0) == 0) return true;
        if (in) {
            out.push_back(l);
            continue;
        }
        // A section opens only on a line of exactly two words, with the name compared without
        // case; after the first matching section's ".endl", the search stops.
        if (text.rfind(".lib", 0) == 0 && WordCount(l) == 2 && SameTextNoCase(NthWord(l, 2), section)) in = true;
    }
    return in;
}

// One copied file: its lines through a filter of their own, each file it includes
// in place of the include line. True when simulator commands became comments.
bool CopyFiltered(NetlistRun& run, const std::vector<std::string>& lines, const std::string& source,
                  const std::string& folder, int depth) {
    CopiedTextFilter filter;
    bool nestedCommands = false;
    for (const std::string& l : lines) {
        const std::string filtered = filter.Filter(l);
        // An include line is parsed only when the filter left it unchanged, so an include inside a
        // commented control block stays a comment and is not followed.
        const IncludeLine inc = filtered == l ? ParseIncludeLine(l) : IncludeLine{};
        if (!inc.Include) {
            run.Line(filtered);
            continue;
        }
        // The line itself never reaches the simulator: what it names is copied here.
        run.Line("* " + l);
        std::string found;
        if (!inc.File.empty()) {
            const std::string name = NormalizeSeparators(inc.File);
            // A relative name is joined to the folder of the including file; a name beginning with
            // '/' after normalizing, or a name met when the folder is empty, is used as it stands.
            found = FindExistingFile(name.front() == '/' || folder.empty() ? name : JoinPath(folder, name));
        }
        std::vector<std::string> included;
        std::string problem;
        // The checks run in this order: missing file, then depth, then section. Top-level lines
        // run at depth 0, so an include met at depth 8 is refused, and at most 8 levels of
        // included files are followed.
        if (found.empty())
            problem = "not found";
        else if (depth >= MaxIncludeDepth)
            problem = "nested more than " + std::to_string(MaxIncludeDepth) + " deep";
        else if (!inc.Section.empty() && !LibrarySection(ReadTextLines(found), inc.Section, included))
            problem = "has no section \"" + inc.Section + "\"";
        if (!problem.empty()) {
            run.Warnings.push_back("file \"" + inc.File + "\" included by \"" + source + "\" " + problem +
                                   ": its line written as a comment");
            continue;
        }
        // When a section was named, included already holds just that section's lines from
        // LibrarySection.
        if (inc.Section.empty()) included = ReadTextLines(found);
        // The nested copy names the file as written in its warnings and resolves its own includes
        // from the found file's folder. Its result is or-ed in, so a commented command at any
        // depth makes this return true.
        nestedCommands |= CopyFiltered(run, included, inc.File, ExtractDirPart(found), depth + 1);
    }
    // Each file has its own filter, so each file with commented commands gives its own warning.
    if (filter.Changed()) run.Warnings.push_back("simulator commands in \"" + source + "\" written as comments");
    return nestedCommands || filter.Changed();
}

}  // namespace

bool NetlistRun::CopyOutsideLines(const std::vector<std::string>& lines, const std::string& source,
                                  const std::string& fromFile) {
    // The base folder comes from fromFile, or else from the schematic file; when that has no
    // folder part, the current directory is used.
    std::string base = ExtractDirPart(fromFile.empty() ? Sch().CurrentFileName : fromFile);
    if (base.empty()) base = CurrentDir();
    return CopyFiltered(*this, lines, source, base, 0);
}

std::string NetlistRun::Prop(const PlacedSymbol& s, int k) { return s.Props[k]; }

int NetlistRun::NodeNumber(const PlacedSymbol& s, int pin) {
    // Pins 0 and 1 are always read, and only pins above 1 are checked against PinCount: pin 3 of a
    // two-pin symbol gives node 0.
    if (pin > 1 && pin > s.PinCount) return 0;
    return s.Pins[pin].Node;
}

std::string NetlistRun::Node(const PlacedSymbol& s, int pin) { return std::to_string(NodeNumber(s, pin)); }

std::string NetlistRun::Fmt(const PlacedSymbol& s, int k) const {
    const std::string& text = s.Props[k];
    // Emptiness is tested here so that the refusal names the property and the symbol, before
    // FormatParamSPICE would throw RangeError.
    if (TrimBlanks(text).empty())
        throw NetlistRefusal("property " + std::to_string(k) + " of " + SymbolLabel(s) + " is empty");
    return FormatParamSPICE(text);
}

std::string NetlistRun::Ns(const PlacedSymbol& s, int k) const {
    // A number text gets the unit suffix, so "5" gives "5n"; any other text goes through Fmt and
    // comes back in braces.
    return IsNumberText(s.Props[k]) ? s.Props[k] + "n" : Fmt(s, k);
}

std::string NetlistRun::Mhz(const PlacedSymbol& s, int k) const {
    // A number text gets the MHz factor, so "10" gives "10E6".
    return IsNumberText(s.Props[k]) ? s.Props[k] + "E6" : Fmt(s, k);
}

std::string NetlistRun::Named(char letter, const std::string& name) {
    // The upper-cased first character is compared with letter, so only an upper-case letter can
    // match: Named('R', "r1") gives "r1", and Named('R', "load") gives "Rload".
    if (!name.empty() && AsciiUpper(name[0]) == letter) return name;
    return std::string(1, letter) + name;
}

std::string FormatParamSPICE(const std::string& text) {
    const std::string t = TrimBlanks(text);
    if (t.empty()) throw RangeError();
    // A number text or an already-braced text is returned unchanged; any other text is braced, so
    // "a*2" becomes "{a*2}".
    if (IsNumberText(t)) return t;
    if (t.front() == '{' && t.back() == '}') return t;
    return "{" + t + "}";
}

bool FindDuplicateNames() {
    // Two present symbols i < j clash when their names match (ASCII case ignored,
    // "vss" may repeat) and j is not a node label. Both are marked; the reported
    // name is j's of the last clashing pair in (i, j) order.
    SchematicState& st = Sch();
    // The keys are upper-cased names, and each group lists indices in ascending order because the
    // loop runs in table order. Missing records, records with Active 0 and "vss" names are left
    // out.
    std::map<std::string, std::vector<int>> byName;  // present symbols in table order
    for (int i = 1; i <= st.SymbolCount; ++i) {
        const PlacedSymbol* p = st.Symbols.Get(i);
        if (!p || p->Active == 0 || SameTextNoCase(p->SymbolName, "vss")) continue;
        byName[AsciiUpperCase(p->SymbolName)].push_back(i);
    }
    const auto isLabel = [&st](int i) { return st.Symbols[i].Kind == skNodeArrow; };
    int lastI = 0, lastJ = 0;
    for (const auto& [name, group] : byName) {
        // The last member that is not a label closes the group's last pair.
        auto j = group.end();
        for (auto it = group.end(); it != group.begin();)
            if (!isLabel(*--it)) {
                j = it;
                break;
            }
        // No pair is formed when every member is a label, or when the last non-label is the first
        // member and only labels follow it.
        if (j == group.end() || j == group.begin()) continue;
        // Every member before it opens a pair; every later member that is not a
        // label closes one with the first member.
        for (auto it = group.begin(); it != group.end(); ++it)
            if (it < j || (it > group.begin() && !isLabel(*it))) st.Symbols[*it].Active = 3;
        const std::pair<int, int> last{*(j - 1), *j};
        // Pairs are compared lexicographically, so the pair kept has the greatest first index and
        // then the greatest second.
        if (last > std::pair<int, int>{lastI, lastJ}) {
            lastI = last.first;
            lastJ = last.second;
        }
    }
    // lastJ stays 0 only when no group formed a pair.
    if (lastJ == 0) return false;
    st.ErrorSubject = st.Symbols[lastJ].SymbolName;
    return true;
}

std::string ResultFilePath(const std::string& schematicFile, const std::string& simulatorName) {
    std::string name = ExtractFileNamePart(schematicFile);
    MakeSpiceName(name);
    return ExtractDirPart(schematicFile) + ReplaceExtension(name, ResultExtensionOf(simulatorName));
}

std::vector<std::string> MultiplePrintLines(const std::string& list, const std::string& file) {
    std::vector<std::string> entries;
    for (int i = 1, n = WordCount(list); i <= n; ++i) entries.push_back(NthWord(list, i));
    constexpr size_t PerLine = 30;
    // stem drops the last four characters: "out.txt" gives "out", so the second command writes
    // "out_1.txt". A name shorter than four characters gives an empty stem.
    const std::string stem = file.substr(0, file.size() >= 4 ? file.size() - 4 : 0);
    std::vector<std::string> lines;
    // Example: 65 entries give three commands, with entries 1 to 30 into file, 31 to 60 into
    // out_1.txt and 61 to 65 into out_2.txt.
    for (size_t first = 0, j = 0; first < entries.size(); first += PerLine, ++j) {
        // The blank after an entry goes with the next one: later lines begin with a blank.
        std::string text = j == 0 ? "" : " ";
        for (size_t k = first; k < std::min(entries.size(), first + PerLine); ++k)
            text += (k == first ? "" : " ") + entries[k];
        lines.push_back("print " + text + " >" + (j == 0 ? file : stem + "_" + std::to_string(j) + ".txt"));
    }
    return lines;
}

NetlistResult WriteNetlist(const std::string& outputFile, const NetlistOptions& options, NetlistDialect dialect,
                           int mode, const SweepRequest& sweep) {
    NetlistResult r;
    r.FileName = outputFile;
    NetlistRun run(dialect, mode, options, sweep);
    try {
        // On either exception the file is untouched, and the analysis returned is the caller's
        // text, not the run's corrected copy.
        BuildNetlist(run);
    } catch (const NetlistRefusal& e) {
        r.Refusal = std::string("Netlist not written: ") + e.what();
        r.Status = r.Refusal;
        r.Analysis = options.Analysis;
        ShowStatus(r.Status);
        ErrorBox(r.Refusal);
        return r;
    } catch (const NetlistCancelled&) {
        r.Cancelled = true;
        r.Status = "Netlist not written: cancelled";
        r.Analysis = options.Analysis;
        ShowStatus(r.Status);
        return r;
    }
    // Instance names first, as the properties dialog shows them, then the names
    // the elements actually carry.
    SchematicState& st = Sch();
    // Both checks run, so both mark their symbols. The instance clash's ErrorSubject wins; the
    // deck clash sets ErrorSubject and DuplicateUsers only when there is no instance clash.
    const bool instanceClash = FindDuplicateNames();
    const DeckNameClash clash = FindDeckNameClash(run);
    r.DuplicateName = clash.Written;
    if (!instanceClash && !clash.Written.empty()) {
        st.ErrorSubject = clash.Written;
        r.DuplicateUsers = clash.Users;
    }
    if (instanceClash || !r.DuplicateName.empty()) {
        if (instanceClash) r.DuplicateName = st.ErrorSubject;
        // The error is shown, yet the file is still written below.
        ShowSchematicError(ecDuplicateSpiceName, r.DuplicateUsers);
    }
    for (const std::string& l : run.Lines) {
        r.Text += l;
        r.Text += '\n';
    }
    // The joined text, with each line ended by '\n', is written in one call.
    WriteTextFileAtomic(r.FileName, r.Text);
    r.Written = true;
    r.Analysis = run.Opt.Analysis;
    r.AnalysisKind = run.AnalysisKind;
    r.PrintList = run.PrintList;
    r.ButtonList = run.ButtonList;
    r.ScanCurrentList = run.ScanCurrentList;
    r.PrintItemCount = run.PrintItemCount;
    r.ProbeCount = run.ProbeSignalCount;
    r.LibraryStatus = run.LibraryStatus;
    r.HasImpedanceProbe = run.HasImpedanceProbe;
    r.LastProbeNodeLabel = run.LastProbeNodeLabel;
    r.Warnings = run.Warnings;
    r.Status = "File \"" + r.FileName + "\" created";
    // Warnings are appended to the status, as in "File "x" created. Warning: a; b".
    for (size_t i = 0; i < r.Warnings.size(); ++i) r.Status += (i == 0 ? ". Warning: " : "; ") + r.Warnings[i];
    ShowStatus(r.Status);
    return r;
}

NetlistResult WriteSpiceNetlistTo(const std::string& outputFile, int mode) {
    // This path always takes the window's options and RequestedSweep(); only a written run updates
    // the globals, through KeepWrittenRun.
    return KeepWrittenRun(WriteNetlist(outputFile, Spice().Options, NetlistDialect::Spice, mode, RequestedSweep()));
}

NetlistResult WriteSpiceNetlist(int mode) { return WriteSpiceNetlistTo(Spice().NetlistName, mode); }

NetlistResult WriteLTSpiceNetlist(int mode) {
    return KeepWrittenRun(WriteNetlist(Spice().NetlistName, Spice().Options, NetlistDialect::LTspice, mode, RequestedSweep()));
}

NetlistResult WriteNetlistForSimulator(const std::string& simulatorName) {
    // Mode 0 and mode 1 both differ from nmSubcircuitBody, so both simulators get a complete
    // netlist.
    return IsLTspiceName(simulatorName) ? WriteLTSpiceNetlist(0) : WriteSpiceNetlist(1);
}
