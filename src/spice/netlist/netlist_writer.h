#pragma once
// The netlist writer: turns the extracted schematic (the placed symbols with the
// node numbers of the last extraction, and the free texts) into a SPICE netlist
// for WinSPICE and ngspice (a ".control" script runs the analysis and prints the
// results) or for LTspice (".save" lines, no script).
//
// One run takes the options record of the "Generate Spice File" window, builds
// the whole netlist in memory, section by section, checks it and only then
// writes the file in one piece. A run that cannot complete (an empty property
// that a value needs, a full measurement table) writes nothing and says which
// symbol and property stopped it. Element families write their lines through a
// NetlistRun, which numbers internal nodes and instances, records every element
// name written for the duplicate check, and copies text from outside files
// through the safe-form filter.
#include "schematic/view_commands.h"
#include "spice/netlist/netlist_options.h"
#include "spice/netlist/netlist_probes.h"
#include "spice/run/simulator.h"
#include "util/line_text.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

struct PlacedSymbol;

// NetlistMode 2: a sub-circuit body (the caller puts it between its own ".subckt"
// line and ".ends"); any other value: a complete netlist.
constexpr int nmSubcircuitBody = 2;

constexpr const char* SoftwareVersion = "Rudevi 2.9";

// What a run leaves for the window, the result windows and the sweep tools.
struct NetlistResult {
    bool Written = false;          // the file was written
    std::string FileName;          // NetlistName of the run
    std::string Text;              // the netlist, as written
    std::string Status;            // the status-line text
    std::string Refusal;           // why nothing was written; empty when written
    std::string Analysis;          // the analysis text the netlist used (window shows it)
    AnalysisKindType AnalysisKind = akNone;
    std::string PrintList;
    std::string ButtonList;
    std::string ScanCurrentList;
    int PrintItemCount = 0;
    int ProbeCount = 0;            // voltage probe signals printed
    int LibraryStatus = 0;         // -1 needed and not copied, 0 not needed, 1 copied
    bool HasImpedanceProbe = false;
    std::string LastProbeNodeLabel;
    std::string DuplicateName;     // a written name that two symbols define (case ignored), or two share
    std::string DuplicateUsers;    // the message's addition naming both symbols of a written name
    std::vector<std::string> Warnings;  // copied texts whose simulator commands became comments
    bool Cancelled = false;        // the user stopped the run at a question: nothing written
};

// A run that cannot complete; the text names the symbol and what is wrong.
class NetlistRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A run the user stopped at a question; nothing is written.
class NetlistCancelled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kinds of names a deck defines. The simulator finds each kind in a table
// of its own, letter case ignored; a node's voltage and a vector the control
// script defines by LET (Vector) share one (ngspice keeps both as vectors of
// the run). Sub-circuits and the models the writer defines are checked as one
// table, so that no user title takes the name of either.
enum class DeckName { Element, NodeOrVector, Vector, PrintColumn, Subcircuit, Model };

// A name of the deck that two symbols write, or that a symbol's vector takes
// from the simulator: the name written, the symbols (SecondSymbol 0 for a name
// the simulator holds) and the message's addition naming both users, or the
// user and what the simulator means by the name.
struct DeckNameClash {
    std::string Written, Users;
    int FirstSymbol = 0, SecondSymbol = 0;
};

// Instance counters of one run, each counted from 1 in table order.
enum class NetlistFamily {
    Supply, Button, Multiplier, CouplerRfi, SParamPort,
    Resistor, Capacitor, Inductor, TLine, Section, Interconnect,
    ResistorWithModel, CapacitorWithModel,
    Diode, Nmos, Pmos, Npn, Pnp, Switch, Subcircuit,
    Count
};

// Presence flags and counts of the pre-scans of the symbol table.
struct NetlistPreScan {
    bool VoltageProbePresent = false;
    bool CouplerPresent = false;
    bool RfiPresent = false;
    bool SPortPresent = false;
    std::string SPortImpedance;
    int SPortCount = 0;
    bool TdrPresent = false;
    int TdrCount = 0;
    bool DigitalScopePresent = false;
    int DigitalScopeCount = 0;
    bool EyeDiagramPresent = false;
    int EyeDiagramCount = 0;
    bool CurrentProbePresent = false;
    int CurrentProbeCount = 0;
    bool DiffProbePresent = false, CMVoltageProbePresent = false, RatioProbePresent = false;
    bool CMCurrentProbePresent = false, DMCurrentProbePresent = false;
    int DiffProbeCount = 0, CMVoltageProbeCount = 0, RatioProbeCount = 0;
    int CMCurrentProbeCount = 0, DMCurrentProbeCount = 0;
    bool AlphaMosPresent = false;
};

// Text copied from outside files (libraries, PWL files, symbol SPICE lines,
// buffer models, a script a schematic text names) may not bring simulator
// commands into the netlist. ngspice opens a control block on any line whose
// first word begins with ".control" (any case, after blanks) and closes it on one
// beginning with ".endc": such a block comes out as comments, and so do "shell"
// lines. One filter per copied file.
class CopiedTextFilter {
public:
    std::string Filter(const std::string& line);
    bool Changed() const { return changed_; }

private:
    bool inControl_ = false;
    bool changed_ = false;
};

// The line less the blanks, tabs and carriage returns that ngspice skips before
// a keyword, lower-cased.
std::string SimulatorKeywordText(const std::string& line);

// An ".include FILE" or ".lib FILE SECTION" line as ngspice reads it: the keyword
// is any word beginning with ".inc" or ".lib"; the file may be quoted. A ".lib"
// line with one word names a section of the library it stands in (no file).
struct IncludeLine {
    bool Include = false;    // the line pulls in another file
    std::string File;        // as written, quotes removed; empty when missing
    std::string Section;     // ".lib" only: the section of File
};
IncludeLine ParseIncludeLine(const std::string& line);

// Includes nested deeper than this are not followed.
constexpr int MaxIncludeDepth = 8;

// The sweep a window asked for in a netlist: the susceptibility window's
// frequency sweep, with its mode "Manual", "Auto" or "List", or the parametric
// sweep. None of them: the plain analysis.
struct SweepRequest {
    bool Rfi = false;
    std::string RfiMode = "Manual";
    bool Parametric = false;
};
// The request the susceptibility and parametric windows left in Spice().
SweepRequest RequestedSweep();

// The state of one netlist run and the services the element families use.
class NetlistRun {
public:
    NetlistRun(NetlistDialect dialect, int mode, const NetlistOptions& options, const SweepRequest& sweep = {});

    const NetlistDialect Dialect;
    const int Mode;
    NetlistOptions Opt;  // a copy: the run corrects the analysis text in it
    const SweepRequest Sweep;
    bool SpiceDialect() const { return Dialect == NetlistDialect::Spice; }
    bool SubcircuitBody() const { return Mode == nmSubcircuitBody; }

    // Output: every line goes through NetlistLineText.
    void Line(const std::string& text) { Lines.push_back(NetlistLineText(text)); }
    // An element line: the name through NetlistName, then rest; the name is kept
    // for the duplicate check. A print or a node that names the element takes
    // NetlistName of the same text.
    void Element(int symbol, const std::string& name, const std::string& rest);
    // Any other name the deck defines for a symbol, as written, kept for the
    // duplicate check beside the element names.
    void Define(DeckName kind, int symbol, const std::string& written);
    // A sub-circuit or model the writer adds by itself for a symbol: written
    // alike each time, so that its repetitions are no clash, while a user's
    // name equal to it is.
    void DefineBuiltIn(DeckName kind, int symbol, const std::string& written);
    // Copies lines of an outside file through the safe-form filter; source names
    // the file in the warnings. The files its ".include" and ".lib" lines name
    // are looked for beside fromFile (the file the lines come from; empty for
    // lines a symbol carries: beside the schematic) when not given with a full
    // path, and copied in their place through the same filter, down to
    // MaxIncludeDepth; a file that is missing or nested deeper leaves its line as
    // a comment and a warning. True when simulator commands became comments.
    bool CopyOutsideLines(const std::vector<std::string>& lines, const std::string& source,
                          const std::string& fromFile = std::string());

    // A new internal node, numbered after the extracted ones.
    int NewNode() { return ++NextFreeNode; }
    // The next instance number of a family.
    int Next(NetlistFamily f) { return ++counters_[static_cast<size_t>(f)]; }
    int Count(NetlistFamily f) const { return counters_[static_cast<size_t>(f)]; }

    // Symbol fields as the line templates use them.
    static std::string Prop(const PlacedSymbol& s, int k);        // Pk as stored
    static int NodeNumber(const PlacedSymbol& s, int pin);        // node of the pin; 0 past PinCount
    static std::string Node(const PlacedSymbol& s, int pin);      // the same as text
    std::string Fmt(const PlacedSymbol& s, int k) const;          // FormatParamSPICE of Pk
    std::string Ns(const PlacedSymbol& s, int k) const;           // Pk + "n" for a number text
    std::string Mhz(const PlacedSymbol& s, int k) const;          // Pk + "E6" for a number text
    // An element name: name when its first letter (upper-cased) is `letter`,
    // otherwise the letter followed by name (Element makes it a netlist name).
    static std::string Named(char letter, const std::string& name);

    std::vector<std::string> Lines;
    int NextFreeNode = 0;
    NetlistPreScan Scan;
    std::string PrintList, ButtonList, ScanCurrentList;
    std::string PlotList, CurrentList, RfiProbeExpr, CouplerForwardExpr, CouplerReflectedExpr;
    MeasurementTables Tables;  // filled by the measurement symbols of the first section
    int ProbeSignalCount = 0;
    int PrintItemCount = 0;
    bool HasImpedanceProbe = false;
    bool ScanCurrentsWanted = false;
    bool ICWritten = false;
    AnalysisKindType AnalysisKind = akNone;
    int LibraryStatus = 0;
    std::string LastProbeNodeLabel;
    std::string OutFileName, OutFileDir;  // EditOutFile split at the start (WinSPICE)

    struct WrittenName {
        DeckName Kind = DeckName::Element;
        std::string Name;
        int Symbol = 0;
        bool BuiltIn = false;
    };
    std::vector<WrittenName> Names;
    std::vector<std::string> Warnings;
    bool SchematicScript = false;          // the script comes from a ".script" text, filtered
    std::vector<std::string> ScriptLines;  // its lines after the filter

private:
    std::array<int, static_cast<size_t>(NetlistFamily::Count)> counters_{};
};

// Writes the netlist of the current schematic into outputFile for the dialect
// with the options and the sweep given. Shows error 9 for a duplicate name (the file is still
// written, but not simulated), a refusal in an error box, and the status line.
NetlistResult WriteNetlist(const std::string& outputFile, const NetlistOptions& options, NetlistDialect dialect,
                           int mode, const SweepRequest& sweep);
// The record of the last written run of the writers below (the library status,
// print list and probe label the windows show); empty before the first.
const NetlistResult& LastNetlistResult();
void KeepLastNetlistResult(const NetlistResult& r);

// The SPICE-dialect writer as the program calls it, into the file given: with the
// window's options (Spice().Options) and the windows' RequestedSweep(). A written run becomes LastNetlistResult();
// its analysis text goes back into Spice().Options, its kind into Sch().AnalysisKind.
NetlistResult WriteSpiceNetlistTo(const std::string& outputFile, int mode);
// The writers into Spice().NetlistName, the file the simulation command runs.
NetlistResult WriteSpiceNetlist(int mode);
NetlistResult WriteLTSpiceNetlist(int mode);
// WriteLTSpiceNetlist(0) for "LTSPICE", otherwise WriteSpiceNetlist(1).
NetlistResult WriteNetlistForSimulator(const std::string& simulatorName);

// A property value for the netlist: blanks and tabs trimmed; a number text or a
// text in braces unchanged, anything else put between braces. Throws RangeError
// for an empty (or all-blank) text.
std::string FormatParamSPICE(const std::string& text);

// The first name of a kind the run wrote twice (letter case ignored), or the
// first vector named like one the simulator holds where the control script
// runs (SimulatorVectorMeaning), with the symbols that wrote it; the symbols of
// every such name are marked (Active 3). Empty Written when every name is
// unique and free.
DeckNameClash FindDeckNameClash(const NetlistRun& run);

// What the simulator already means by `name` (letter case ignored) where the
// control script's LET and print lines run, or empty for a name free to take.
// A LET of one of its constants changes the constant and prints without the
// time axis, a LET of the analysis' scale replaces the axis, and the print
// command and the expression parser read some words as their own. `ngspice`
// false: WinSPICE, whose DC sweep scale is "sweep" (ngspice's sweep scales
// carry a hyphen, which no deck name holds).
std::string SimulatorVectorMeaning(const std::string& name, bool ngspice);

// Instance names shared by two symbols (case ignored; "vss" and later node arrows
// excepted): both symbols are marked (Active 3) and ErrorSubject names the later
// one of the last pair. True when a pair was found.
bool FindDuplicateNames();

// The simulator's result file for a schematic: its folder + its file name made
// SPICE-safe, with ".raw" for "LTSPICE" and ".txt" for any other simulator. The
// writer names it in the netlist and every result window reads it.
std::string ResultFilePath(const std::string& schematicFile, const std::string& simulatorName);

// The print commands of a long signal list: 30 entries (blank-separated
// expressions) to a command; the first prints into `file`, the j-th after it into
// file less its last 4 characters + "_" + j + ".txt". Every entry is printed.
std::vector<std::string> MultiplePrintLines(const std::string& list, const std::string& file);

