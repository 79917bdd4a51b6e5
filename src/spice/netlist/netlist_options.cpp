/*
 * Keeps the netlist options record in step with the schematic. RefreshSpiceOptions sets the
 * caption, the supply and temperature texts and the result file; a full refresh also scans command
 * texts that start with a dot, and each of them may set the analysis, options, temperature,
 * supply, library or script and is marked as a command. The library lookup, the script-owner test
 * and the netlist naming read the same schematic texts and globals.
 */
#include "spice/netlist/netlist_options.h"

#include "schematic/messages.h"
#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "schematic/technology.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/path_names.h"
#include "util/text_words.h"

#include <charconv>
#include <cmath>

const char* const AnalysisItems[8] = {".TRAN 0.1ns 500ns", ".TRAN 1ns 1000ns ",  ".TRAN 1ns 10U ",
                                      ".DC VD 0 5 0.1",    ".DC VD 0 2 0.1 VG 0 2 0.5", ".AC DEC 10 1MEG 1G",
                                      ".AC DEC 20 1MEG 10G", "(none)"};
const char* const OptionItems[4] = {"(none)", ".OPTIONS DELMIN=0 RELTOL=1E-6", ".OPTIONS ABSTOL=1E-6", ""};

// Blanks, brackets, slashes and semicolons inside the text make it fail, e.g. "1k 2" or "(3)". The
// wide bounds leave range checks to callers, as TemperatureFault does for the absolute zero.
bool ReadSpiceNumberText(const std::string& text, double& value) {
    const std::string t = TrimBlanks(text);
    if (t.empty() || t.find_first_of(" \t();/") != std::string::npos) return false;
    double read = 0;
    bool ok = false;
    ParseSpiceReal(t, read, ok, -1e300, 1e300, 0);
    if (ok) value = read;
    return ok;
}

// Example: "abc" gets the "not a number" message, "-300" reads but is below -273.15 and gets the
// second message, and "25" gives an empty text.
std::string TemperatureFault(const std::string& text) {
    const std::string quoted = "The temperature \"" + text + "\"";
    double value = 0;
    if (!ReadSpiceNumberText(text, value)) return quoted + " is not a number";
    if (value < -273.15) return quoted + " is less than the absolute zero";
    return {};
}

std::string SupplyLabelText() { return "Supply VDD:" + FixedDot(Tech().SupplyVdd, 4, 2) + "V"; }

namespace {

// The second word of a command text, empty when it has none.
std::string SecondWord(const std::string& text) {
    // The word is copied out of the shared word table, so it stays valid when a later split
    // overwrites the table.
    SplitLineIntoWords(text);
    return Util().LineWordCount >= 2 ? Util().LineWords[2] : std::string();
}

// value starts at def and the ok flag is not read, so whatever ParseSpiceReal leaves in value
// comes back, a failed read included.
double SpiceReal(const std::string& text, double minimum, double maximum, double def) {
    double value = def;
    bool ok = false;
    ParseSpiceReal(text, value, ok, minimum, maximum, def);
    return value;
}

// One command text of the schematic: every keyword it begins with sets its option.
void ApplyCommandText(SchematicText& t, SpiceRefreshView& view) {
    SpiceGlobals& g = Spice();
    NetlistOptions& o = g.Options;
    const std::string& text = t.Text;
    const std::string word2 = SecondWord(text);
    // Command = 1 marks a text as a simulator command. .temp and .vdd mark it only when a second
    // word follows; .lib and .script mark it in any case.
    const auto is = [&text](const char* keyword, int n) { return SameFirstChars(text, keyword, n); };
    if (is(".tran", 5)) {
        o.Analysis = text;
        t.Command = 1;
    }
    if (is(".temp", 5) && !word2.empty()) {
        // Read within -100..200 with 27 as default, then shown with two decimals.
        g.SimulationTemperature = SpiceReal(word2, -100, 200, 27);
        o.Temperature = FixedDot(g.SimulationTemperature, 4, 2);
        t.Command = 1;
    }
    // .ac and .dc write the same Analysis field as .tran, so the last analysis text in record
    // order wins.
    if (is(".ac", 3) || is(".dc", 3)) {
        o.Analysis = text;
        t.Command = 1;
    }
    if (is(".opt", 4)) {
        o.Options = text;
        t.Command = 1;
    }
    if (is(".vdd", 4) && !word2.empty()) {
        Tech().SupplyVdd = SpiceReal(word2, 0.1, 100, 2.5);
        view.SupplyLabel = SupplyLabelText();
        t.Command = 1;
    }
    if (is(".lib", 4)) {
        t.Command = 1;
        if (!word2.empty()) g.LibFileName = word2;
        // Runs for each .lib text, and each run takes the last active ".lib " text.
        ResolveLibraryFile();
    }
    if (is(".script", 7)) {
        t.Command = 1;
        if (!word2.empty()) {
            g.ScriptFileName = word2;
            o.Script = true;
            o.ScriptEnabled = true;
        }
    }
}

}  // namespace

SpiceRefreshView RefreshSpiceOptions(int option) {
    SpiceGlobals& g = Spice();
    SchematicState& st = Sch();
    const std::string& simulator = SimSettings().SimulatorName;
    SpiceRefreshView view;
    const Simulator* chosen = FindSimulator(simulator);
    // An unknown simulator name falls back to the WinSPICE caption.
    view.TabCaption = chosen ? chosen->Name : SimWinSpice;
    g.SavedCurrentFileName = st.CurrentFileName;
    view.SupplyLabel = SupplyLabelText();
    // One decimal here; a .temp text on a full refresh rewrites it with two.
    g.Options.Temperature = FixedDot(g.SimulationTemperature, 4, 1);
    if (option == 0) {
        g.NetlistName = ReplaceExtension(st.CurrentFileName, ".cir");
        // Options goes back to "(none)" before the texts may set it again. Analysis is not reset
        // here; only an impedance probe or a command text replaces it.
        g.Options.Options = OptionItems[0];
        g.HasImpedanceProbe = false;
        for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount))
            if (s.Kind == skImpedanceProbe) g.HasImpedanceProbe = true;
        if (g.HasImpedanceProbe) {
            g.Options.Analysis = ImpedanceAnalysis;
            view.ImpedanceView = true;
        }
        // Texts run after the impedance check, so an analysis text in the schematic overrides the
        // impedance analysis.
        for (const auto& [i, t] : ActiveRecords(st.Texts, st.TextCount))
            if (t.Text.size() > 5 && t.Text[0] == '.') ApplyCommandText(t, view);
    }
    // The result file is set on every refresh, full or not.
    g.Options.OutFile = ResultFilePath(st.CurrentFileName, simulator);
    return view;
}

void ResolveLibraryFile() {
    std::string libText;
    for (const auto& [i, t] : ActiveRecords(Sch().Texts, Sch().TextCount))
        if (t.Text.rfind(".lib ", 0) == 0) libText = t.Text.substr(5);
    const std::string dir = ExtractDirPart(libText);
    const std::string file = ExtractFileNamePart(libText);
    std::string result;
    // A path with a folder is used only when it exists; one that does not exist falls through to
    // the file-name search as well.
    if (!dir.empty() && !FindExistingFile(libText).empty()) {
        result = libText;
    } else if (!file.empty()) {
        result = FindExistingFile(ExtractDirPart(Sch().CurrentFileName) + file);
        if (result.empty() && !Util().StartDir.empty())
            result = FindExistingFile(JoinPath(Util().StartDir, "lib/" + file));
    }
    Spice().LibFileName = result;
}

bool ScriptNamedOnSchematic(const std::string& file) {
    for (const auto& [i, t] : ActiveRecords(Sch().Texts, Sch().TextCount))
        if (t.Text.size() > 5 && SameFirstChars(t.Text, ".script", 7) && SecondWord(t.Text) == file) return true;
    return false;
}

void NameNetlistForUpdate() {
    std::string name = ReplaceExtension(ExtractFileNamePart(Sch().CurrentFileName), ".cir");
    MakeSpiceName(name);
    Spice().NetlistName = name;
}
