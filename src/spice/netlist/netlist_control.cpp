/*
 * Builds the ".control" script of a SPICE-dialect netlist, and its ".save" lines.
 * CollectSignalLists first fills the run's plot, current and probe lists, which the script writers
 * then read. WriteControlBlock picks one of four scripts — plain run, RFI frequency sweep,
 * S-parameter analysis or parametric sweep — from the sweep mode, the ports and the parametric
 * flag. Every signal, analysis and file name put into a command is screened by ControlSafeText.
 * Rejected words are dropped and a warning is recorded once in run.Warnings.
 * PrepareSchematicScript must run earlier: it moves a schematic script's lines out of run.Lines
 * into run.ScriptLines, and WriteControlBlock puts them back at its start.
 */
#include "spice/netlist/netlist_control.h"

#include "spice/netlist/netlist_elements.h"

#include "schematic/messages.h"
#include "schematic/scan_elements.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_analyses.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/parametric/parametric_script.h"
#include "spice/parametric/parametric_values.h"
#include "spice/run/simulator_config.h"
#include "spice/tools/sparam_port_file.h"
#include "schematic/spice_names.h"
#include "spice/netlist/netlist_options.h"
#include "util/path_names.h"
#include "util/ui_port.h"
#include "spice/run/spice_globals.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>

namespace {

constexpr const char* ShortRule = "echo **********************";
constexpr const char* LongRule = "echo ***********************************************************";

// Joins the lists with single blanks and no blank before the first. An empty list still adds its
// blank, so {"a", "", "b"} gives "a  b". The first list is found by pointer, not by content.
std::string Join(std::initializer_list<const std::string*> lists) {
    std::string out;
    for (const std::string* l : lists) out += (out.empty() && l == *lists.begin() ? "" : " ") + *l;
    return out;
}

// The six lists a plot shows, in order.
std::string PlottedSignals(const NetlistRun& r) {
    // CurrentList is not plotted here; WritePlainRun plots the currents on a plot of their own.
    return Join({&r.PlotList, &r.ButtonList, &r.PrintList, &r.RfiProbeExpr, &r.CouplerForwardExpr,
                 &r.CouplerReflectedExpr});
}

// The seven lists a print writes, in order.
std::string PrintedSignals(const NetlistRun& r) {
    return Join({&r.PlotList, &r.CurrentList, &r.ButtonList, &r.PrintList, &r.RfiProbeExpr, &r.CouplerForwardExpr,
                 &r.CouplerReflectedExpr});
}

// Drops a four-character extension: "amp.cir" becomes "amp", and anything shorter than four
// characters becomes "".
std::string WithoutLast4(const std::string& s) { return s.substr(0, s.size() >= 4 ? s.size() - 4 : 0); }

// Quotes are added only when the target holds a blank.
std::string QuotedWhenBlank(const std::string& target) {
    return target.find(' ') == std::string::npos ? target : "\"" + target + "\"";
}

void Warn(NetlistRun& run, const std::string& text) {
    // Each distinct warning text is kept once, however many times it comes up.
    if (std::find(run.Warnings.begin(), run.Warnings.end(), text) == run.Warnings.end()) run.Warnings.push_back(text);
}

// The signal list less every entry that is not control-safe (a property or a
// name that would bring a command); the blanks stay as they are.
std::string SafeSignals(NetlistRun& run, const std::string& signals) {
    // Walks the list word by word. A rejected word leaves its blanks behind, so "V(1) $x V(2)"
    // becomes "V(1)  V(2)".
    std::string out;
    for (size_t i = 0; i < signals.size();) {
        if (signals[i] == ' ') {
            out += signals[i++];
            continue;
        }
        const size_t end = std::min(signals.find(' ', i), signals.size());
        const std::string word = signals.substr(i, end - i);
        if (ControlSafeText(word))
            out += word;
        else
            Warn(run, "signal \"" + word + "\" left out of the control script: ngspice would read a command in it");
        i = end;
    }
    return out;
}

// A print command of the whole list into one file.
std::string PrintLine(NetlistRun& run, const std::string& signals, const std::string& prefix,
                      const std::string& target) {
    return "print " + SafeSignals(run, signals) + prefix + ControlSafeTarget(target);
}

// The print commands of a long list (WinSPICE), each with a safe target.
void WriteMultiplePrintLines(NetlistRun& run, const std::string& signals, const std::string& target) {
    // Each line from MultiplePrintLines ends in " >target". The last " >" splits it, and the
    // target is screened again before the line is written.
    for (const std::string& l : MultiplePrintLines(SafeSignals(run, signals), target)) {
        const size_t at = l.rfind(" >");
        run.Line(l.substr(0, at) + " >" + ControlSafeTarget(l.substr(at + 2)));
    }
}

// The analysis command of a control script: the analysis text less its dot, or
// `fallback` when the text would bring anything but an analysis into the script.
std::string ControlAnalysis(NetlistRun& run, const std::string& analysis, const std::string& fallback) {
    // The text is returned as given, so callers that pass a dotted analysis strip the dot
    // themselves.
    if (ControlSafeText(analysis)) return analysis;
    Warn(run, "analysis \"" + analysis + "\" replaced by \"" + fallback + "\" in the control script");
    return fallback;
}

void WriteScriptEnd(NetlistRun& run) {
    run.Line(ShortRule);
    run.Line("echo Simulation completed");
    run.Line(ShortRule);
    run.Line(".endc");
}

// "run" carries out the netlist's own analysis, so the print commands that follow have vectors to
// read.
void WriteDumpHead(NetlistRun& run) {
    run.Line("* Dump time and volts in \"" + run.Opt.OutFile + "\"");
    run.Line(".control");
    run.Line("run");
}

// nobreak and a 512-column width keep each printed row of a result table on one line.
void WriteSetLines(NetlistRun& run) {
    run.Line("set nobreak");
    run.Line("set width=512");
}

// Mode "1", and every current in the non-SPICE dialect, is listed as plain I(source). Other modes
// wrap the current in DbExpression. Each entry ends with a blank.
void AppendCurrentEntries(NetlistRun& run, const std::vector<SourceProbeEntry>& probes) {
    for (const SourceProbeEntry& p : probes) {
        if (p.Mode == "1" || !run.SpiceDialect())
            run.CurrentList += "I(" + p.Source + ") ";
        else
            run.CurrentList += DbExpression(run, "I(" + p.Source + ")") + " ";
    }
}

// The currents of the scan elements and their charging currents, in the list's
// order, into print files of their own (30 signals a file), whatever else the
// run prints: the near-field scan reads them column by column.
void WriteScanPrints(NetlistRun& run, const std::string& out) {
    const std::vector<ScanElement> list = ScanElementList();
    const int n = static_cast<int>(list.size());
    // File j takes the elements from (j-1)·ScanSignalsPerFile up to j·ScanSignalsPerFile−1,
    // clipped at n. Each file pair is numbered j through ScanCompanionFile.
    for (int j = 1; j <= ScanFileCount(n); ++j) {
        std::string currents, charges;
        for (int k = (j - 1) * ScanSignalsPerFile; k < std::min(n, j * ScanSignalsPerFile); ++k) {
            currents += ScanCurrentSignal(list[k]) + " ";
            charges += ScanChargeSignal(list[k]) + " ";
        }
        WritePrintCommands(run, currents, " >", ScanCompanionFile(ScanCurrentFile(out), j));
        WritePrintCommands(run, charges, " >", ScanCompanionFile(ScanChargeFile(out), j));
    }
}

// The control script of a plain run: run, print into the result file, plot.
void WritePlainRun(NetlistRun& run) {
    const std::string& out = run.Opt.OutFile;
    WriteDumpHead(run);
    // The LET lines come before the prints so that the probe vector names exist when printed.
    WriteProbeLetLines(run);
    if (run.Opt.Dump) {
        WriteSetLines(run);
        const bool ngspice = NgspiceNetlist(run);
        if (ngspice) {
            // Every signal is printed, split by the real column count.
            WritePrintCommands(run, PrintedSignals(run), " >", out);
        } else if (run.PrintItemCount > 30) {
            WriteMultiplePrintLines(run, run.PrintList, out);
        } else {
            run.Line(PrintLine(run, PrintedSignals(run), " >", out));
        }
        // The scan files are written whenever dumping is on, whatever the dialect.
        WriteScanPrints(run, out);
    }
    // ngspice in batch mode has no plot window: a plot command there is an error.
    if (!NgspiceBatchNetlist(run)) {
        // CurrentList does not count here; the currents get their own plot below when any current
        // probe is present.
        const bool anything = !run.PlotList.empty() || !run.ButtonList.empty() || !run.PrintList.empty() ||
                              !run.RfiProbeExpr.empty() || !run.CouplerForwardExpr.empty() ||
                              !run.CouplerReflectedExpr.empty();
        if (run.Opt.Plot && anything) run.Line("plot " + SafeSignals(run, PlottedSignals(run)));
        const NetlistPreScan& p = run.Scan;
        if (p.CurrentProbePresent || p.CMCurrentProbePresent || p.DMCurrentProbePresent)
            run.Line("plot " + SafeSignals(run, run.CurrentList));
    }
    WriteScriptEnd(run);
}

double ListEntry(const std::vector<double>& list, size_t i, const char* what) {
    // Fails the netlist, naming the 1-based frequency, when a per-frequency list is shorter than
    // the frequency list.
    if (i >= list.size())
        throw NetlistRefusal(std::string("the susceptibility list has no ") + what + " for frequency " +
                             std::to_string(i + 1));
    return list[i];
}

// The susceptibility sweep: one transient per frequency with the RFI source altered.
void WriteRfiSweep(NetlistRun& run) {
    SpiceGlobals& g = Spice();
    // List mode takes each frequency's length and voltages from the lists; the other modes use one
    // length rule and one voltage pair for every frequency.
    const bool list = run.Sweep.RfiMode == "List";
    WriteDumpHead(run);
    if (run.Opt.Dump) {
        WriteSetLines(run);
        run.Line(LongRule);
        run.Line("echo Sweep Frequency from " + FloatToStrDot(g.RfiFreqMin) + " to " + FloatToStrDot(g.RfiFreqMax));
        run.Line(LongRule);
        run.Line("");
        const std::string a = run.Opt.Analysis;
        const bool tran = a.size() >= 5 && SameFirstChars(a, ".tran", 5);
        // The output file name without its extension, for example "amp" from "amp.txt", is the
        // base of every per-frequency file.
        const std::string base = WithoutLast4(run.OutFileName);
        const size_t count = g.RfiFreqs.size();
        const auto& t_ = run.Tables;
        for (size_t k = 0; k < count; ++k) {
            const double f = g.RfiFreqs[k];
            // t is in microseconds, as the "U" and "u" suffixes below show.
            const double t = list ? ListEntry(g.RfiListLengths, k, "length")
                                  : (g.RfiLengthMode == 1 ? g.RfiLength * 1e6 / f : g.RfiLength);
            const double v0 = list ? ListEntry(g.RfiListStartVoltages, k, "initial voltage") : t_.RfiStartVoltage;
            const double v1 = list ? ListEntry(g.RfiListEndVoltages, k, "final voltage") : t_.RfiEndVoltage;
            const std::string index = std::to_string(k + 1);
            run.Line("echo Freq = " + FloatToStrDot(f) + " [" + index + "/" + std::to_string(count) + "]");
            // The SIN source is set to offset 0, amplitude 1 and frequency f.
            run.Line("alter @" + t_.RfiSinName + "[sin] = " + AlterVector(run, "0.0 1.0 " + FloatToStrDot(f) + " 0.0 0.0"));
            // The PULSE source rises from v0 to v1 with no delay over a rise time of t µs, so the
            // RFI amplitude ramps across the whole run.
            run.Line("alter @" + t_.RfiRampName + "[pulse] = " +
                     AlterVector(run, FloatToStrDot(v0) + " " + FloatToStrDot(v1) + " 0.0N " + FloatToStrDot(t) +
                                          "U 0.0 0.0"));
            // The user's time step when the analysis is a transient, else 1 ns.
            std::string b = "tran 1n";
            if (tran) {
                // For ".tran 1n 10u", rest is "tran 1n 10u", its first five characters are "tran
                // ", and the first word after them is "1n". That gives "tran 1n", and then "tran
                // 1n 10u" once the length is appended.
                const std::string rest = a.substr(1);
                const std::string after = rest.size() > 5 ? rest.substr(5) : std::string();
                b = ControlAnalysis(run, rest.substr(0, 5) + after.substr(0, after.find(' ')), b);
            }
            run.AnalysisKind = akTransient;
            run.Line(b + " " + FloatToStrDot(t) + "u" + (run.ICWritten ? " UIC" : ""));
            WriteProbeLetLines(run);
            // The plot is written as a comment, so no plot window opens for each frequency.
            run.Line("*plot " + SafeSignals(run, PlottedSignals(run)));
            // The first frequency with base "amp" writes "sweep_RFI_amp1.txt". After the loop,
            // RfiSweepFileName holds the last file's name.
            const std::string file = "sweep_RFI_" + base + index + ".txt";
            WritePrintCommands(run, PrintedSignals(run), " >", run.OutFileDir + file);
            g.RfiSweepFileName = file;
            // Vectors and circuit state are cleared so the next frequency starts over.
            run.Line("destroy all");
            run.Line("reset");
            run.Line("");
        }
    }
    WriteScriptEnd(run);
}

// The S-parameter analysis: each port driven in turn, one file per S-parameter.
void WriteSParamAnalysis(NetlistRun& run) {
    SpiceGlobals& g = Spice();
    const auto& ports = run.Tables.SPorts;
    const std::string& z = run.Scan.SPortImpedance;
    WriteDumpHead(run);
    if (run.Opt.Dump) {
        WriteSetLines(run);
        run.Line(LongRule);
        run.Line("echo S Parameter Analysis : " + std::to_string(ports.size()) + " port(s)");
        run.Line(LongRule);
        run.Line("");
        const auto wave = [&](const SPortEntry& p, char sign) {
            const std::string d = p.Node2 != "0" ? "-V(" + p.Node2 + ")" : "";
            return "(V(" + p.Node1 + ")" + d + sign + z + "*I(VPORT" + p.Port + "))";
        };
        for (const auto& pi : ports) {
            for (const auto& pj : ports) {
                // Every ordered pair of ports gets an entry: with ports 1 and 2, that is S11, S12,
                // S21 and S22.
                const std::string sij = "S" + pi.Port + pj.Port;
                run.Line("echo ");
                run.Line("echo " + sij);
                for (const auto& pk : ports)
                    run.Line("alter @VPORT" + pk.Port + "[acmag]= " + (&pk == &pj ? "1" : "0"));
                std::string& a = run.Opt.Analysis;
                // A non-AC analysis is replaced by the default sweep and kept in run.Opt.Analysis;
                // it is written without its dot.
                if (a.compare(0, 3, ".AC") != 0 && a.compare(0, 3, ".ac") != 0) a = ".AC DEC 100 10MEG 1G";
                a = ControlAnalysis(run, a, ".AC DEC 100 10MEG 1G");
                run.Line(a.substr(1) + (run.ICWritten ? " UIC" : ""));
                WriteProbeLetLines(run);
                // The extra ")" closes the "mag(" and "phase(" opened below. The 1e-9 is added to
                // the ratio before its phase is taken, and 180/pi turns the phase into degrees.
                const std::string ratio = wave(pi, '-') + "/" + wave(pj, '+') + ")";
                const std::string file =
                    run.OutFileDir + sij + "_" + ReplaceExtension(run.OutFileName, ".txt");
                WritePrintCommands(run, "mag(" + ratio + " 180/pi*phase(1e-9+" + ratio, " >", file);
                g.RfiSweepFileName = file;
                run.Line("destroy all");
                run.Line("reset");
                run.Line("");
            }
        }
    }
    WriteScriptEnd(run);
    // The port file is written after the script, whether or not dumping is on.
    WriteSParamConfigFile(run);
}

// The parametric sweep: one run and one result file per combination of values.
void WriteParametricSweep(NetlistRun& run) {
    run.Line(".control");
    run.Line("run");
    if (run.Opt.Dump) {
        const ParametricState& st = ParamSweep();
        WriteSetLines(run);
        run.Line(LongRule);
        run.Line("echo Parametric Analysis - " + std::to_string(st.ParamSweepCount) + " swept parameters");
        run.Line(LongRule);
        run.Line("");
        // The script writer emits lines through the first callback and each sweep point's run
        // through the second.
        WriteParametricScript(
            st.ParamSweepCount, st.ParamSweepAnalysis, PrintedSignals(run), run.ICWritten,
            NgspiceNetlist(run) ? SweepCommandForm::Ngspice : SweepCommandForm::WinSpice,
            [&run](const std::string& line) {
                // Component names come from the schematic: a command in one is left out.
                if (ControlSafeText(line))
                    run.Line(line);
                else
                    Warn(run, "\"" + line + "\" left out of the control script: ngspice would read a command in it");
            },
            [&run](const std::string& analysis, const std::string& suffix, const std::string& signals, bool uic) {
                WriteSweepPointRun(run, analysis, suffix, signals, uic);
            });
    }
    WriteScriptEnd(run);
}

}  // namespace

std::string AlterVector(const NetlistRun& run, const std::string& values) {
    // ngspice reads "[a" as one token and leaves the source unaltered.
    return NgspiceNetlist(run) ? "[ " + values + " ]" : "[" + values + "]";
}

void WritePrintCommands(NetlistRun& run, const std::string& signals, const std::string& prefix,
                        const std::string& target) {
    // Other dialects get a single print command, with no column split and no quoting.
    if (!NgspiceNetlist(run)) {
        run.Line(PrintLine(run, signals, prefix, target));
        return;
    }
    const std::string safe = SafeSignals(run, signals);
    const int columns = WordCount(safe);
    // An empty list is reported once per run in a message box. Cancel aborts the netlist with
    // NetlistCancelled; OK goes on without a print command.
    if (columns == 0) {
        if (std::find(run.Warnings.begin(), run.Warnings.end(), EmptyPrintWarning) == run.Warnings.end()) {
            run.Warnings.push_back(EmptyPrintWarning);
            if (Ui().MessageBox(EmptyPrintWarning, "Warning", MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL)
                throw NetlistCancelled(EmptyPrintWarning);
        }
        return;
    }
    // Up to MaxPrintColumns signals fit one command; longer lists are split by MultiplePrintLines,
    // and each part gets the prefix and a screened, quoted target.
    if (columns <= MaxPrintColumns) {
        run.Line("print " + safe + prefix + QuotedWhenBlank(ControlSafeTarget(target)));
        return;
    }
    for (const std::string& l : MultiplePrintLines(safe, target)) {
        const size_t at = l.rfind(" >");
        run.Line(l.substr(0, at) + prefix + QuotedWhenBlank(ControlSafeTarget(l.substr(at + 2))));
    }
}

// Rejects control characters, DEL, and the listed quote, brace, redirect and shell characters.
// Bytes of 0x80 and above pass, and an empty text passes.
bool ControlSafeText(const std::string& text) {
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
        switch (c) {
        case '`': case ';': case '<': case '>': case '|': case '&': case '$': case '!':
        case '"': case '\'': case '{': case '}': case '\\':
            return false;
        default: break;
        }
    }
    return true;
}

std::string ControlSafeTarget(const std::string& target) {
    if (ControlSafeText(target)) return target;
    // An unsafe name is turned into a SPICE name, and an unsafe folder is dropped, leaving the
    // bare name.
    std::string dir = ExtractDirPart(target), name = ExtractFileNamePart(target);
    if (!ControlSafeText(name)) MakeSpiceName(name);
    return ControlSafeText(dir) ? dir + name : name;
}

bool NgspiceBatchNetlist(const NetlistRun& run) {
    return NgspiceNetlist(run) && SimSettings().LaunchMode == lmBatch;
}

void CollectSignalLists(NetlistRun& run) {
    // The SPICE dialects always collect the lists; the non-SPICE dialect stops here in script mode
    // or when the analysis has no dot.
    if (!run.SpiceDialect() && (run.Opt.Script || !BeginsWithDot(run.Opt.Analysis))) return;
    const bool spice = run.SpiceDialect();
    const SchematicState& st = Sch();
    for (const auto& [i, t] : ActiveRecords(st.Texts, st.TextCount)) {
        // Only texts longer than ".plot" count. Each one is marked as a command, even when its
        // signals are then rejected.
        if (t.Text.size() <= 5 || t.Text.compare(0, 5, ".plot") != 0) continue;
        t.Command = 1;
        // Only a signal list goes into the print and plot commands.
        if (spice && !ControlSafeText(t.Text)) {
            Warn(run, "\"" + t.Text + "\" left out: a .plot text holds signals only");
            continue;
        }
        // The text after ".plot" keeps its leading blank, so ".plot V(1)" adds " V(1)".
        run.PlotList += t.Text.substr(5);
    }
    const MeasurementTables& tb = run.Tables;
    // An impedance probe replaces everything collected so far with its single expression.
    if (run.HasImpedanceProbe) {
        const std::string a = std::to_string(tb.ImpedanceProbeNode1), b = std::to_string(tb.ImpedanceProbeNode2);
        if (!spice)
            run.PlotList = "V(nvz)";
        else if (tb.ImpedanceProbeNode2 == 0)
            run.PlotList = "mag(V(" + a + ")/I(VZ))";
        else
            run.PlotList = "mag((V(" + a + ")-V(" + b + "))/I(VZ))";
    }
    // Only the first TDR is used. Modes 1 to 5 replace the list — for example, mode 2 gives
    // "(V(n)-Z*I(VTDR1))/2" — and any other mode leaves the list as it is.
    if (!tb.Tdrs.empty()) {
        const std::string n = "V(" + tb.Tdrs[0] + ")", zi = tb.TdrImpedance + "*I(VTDR1)";
        const std::string& m = tb.TdrDisplayMode;
        if (m == "1") run.PlotList = n;
        else if (m == "2") run.PlotList = "(" + n + "-" + zi + ")/2";
        else if (m == "3") run.PlotList = "(" + n + "+" + zi + ")/2";
        else if (m == "4") run.PlotList = "(" + n + "+" + zi + ")/(" + n + "-" + zi + ")";
        else if (m == "5") run.PlotList = n + "/(-I(VTDR1))";
    }
    for (const std::string& node : tb.DigitalScopes) run.PlotList += "V(" + node + ") ";
    for (const auto& eye : tb.EyeDiagrams) {
        // eye[2] is the reference node; "0" plots each of the two nodes single-ended.
        const std::string& r = eye[2];
        for (const std::string& x : {eye[0], eye[1]})
            run.PlotList += r == "0" ? " V(" + x + ")" : " V(" + x + ")-V(" + r + ")";
    }
    AppendCurrentEntries(run, tb.CurrentProbes);
    if (spice) {
        for (const TwoNodeProbeEntry& p : tb.RatioProbes) {
            // A ratio probe with either node at ground is skipped. Mode 1 is linear, mode 2 is in
            // dB, and any other mode adds nothing.
            if (p.Node1 == "0" || p.Node2 == "0") continue;
            const std::string ratio = p.Gain + "*(V(" + p.Node1 + ")/V(" + p.Node2 + "))";
            if (p.Mode == "1") run.PlotList += " " + ratio;
            else if (p.Mode == "2") run.PlotList += " " + DbExpression(run, ratio);
        }
    } else {
        // The non-SPICE dialect plots the helper nodes numbered from 1 in table order.
        for (size_t i = 1; i <= tb.RatioProbes.size(); ++i) run.PlotList += " V(nbvr" + std::to_string(i) + ")";
        for (size_t i = 1; i <= tb.DiffProbes.size(); ++i) run.PlotList += " V(nbdiff" + std::to_string(i) + ")";
        for (size_t i = 1; i <= tb.CMVoltageProbes.size(); ++i) run.PlotList += " V(nbcm" + std::to_string(i) + ")";
    }
    AppendCurrentEntries(run, tb.CMCurrentProbes);
    AppendCurrentEntries(run, tb.DMCurrentProbes);
}

void WriteProbeLetLines(NetlistRun& run) {
    run.Line("* Name and node number");
    run.Line("*");
    const SchematicState& st = Sch();
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount)) {
        const std::string name = NetlistName(s.SymbolName);
        // A voltage probe reads its own pin-1 node, while a two-node probe reads its helper node
        // "n" followed by its name. Each name is registered as a vector for its symbol.
        const bool voltage = s.Kind == skVoltageProbe && s.Props[2] != "0";
        const bool twoNode = (s.Kind == skDiffVoltageProbe || s.Kind == skCommonModeVoltageProbe ||
                              s.Kind == skVoltageRatioProbe) &&
                             s.Props[2] == "1";
        if (!voltage && !twoNode) continue;
        run.Line("LET " + name + "=V(" + (voltage ? NetlistRun::Node(s, 1) : "n" + name) + ")");
        run.Define(DeckName::Vector, i, name);
    }
}

void PrepareSchematicScript(NetlistRun& run) {
    const std::string& script = Spice().ScriptFileName;
    // Only a SPICE-dialect run in script mode, whose named script appears on the schematic, takes
    // a schematic script.
    if (!run.SpiceDialect() || !run.Opt.Script || script.empty() || !ScriptNamedOnSchematic(script)) return;
    // Looked for as given, then beside the schematic, then in the start folder.
    std::string folder = ExtractDirPart(Sch().CurrentFileName);
    if (folder.empty()) folder = ".";
    const std::string found = LocateFile(script, folder);
    if (found.empty()) return;
    // CopyOutsideLines appends to run.Lines. Those new lines are moved into ScriptLines and cut
    // off again, so they wait for WriteControlBlock.
    const size_t before = run.Lines.size();
    const bool commands = run.CopyOutsideLines(ReadTextLines(found), script, found);
    run.ScriptLines.assign(run.Lines.begin() + static_cast<std::ptrdiff_t>(before), run.Lines.end());
    run.Lines.resize(before);
    run.SchematicScript = true;
    // A script whose commands became comments does nothing: the writer's own
    // analysis and control script run in its place.
    if (commands) run.Opt.Script = false;
}

void WriteControlBlock(NetlistRun& run) {
    const std::string& script = Spice().ScriptFileName;
    // The schematic script comes first. In script mode it is the whole control part; otherwise the
    // generated script follows it.
    if (run.SchematicScript) {
        run.Line("* script from \"" + script + "\"");
        run.Lines.insert(run.Lines.end(), run.ScriptLines.begin(), run.ScriptLines.end());
        if (run.Opt.Script) return;
    } else if (const std::string found =
                   (run.Opt.Script && !script.empty()) ? FindExistingFile(script) : std::string();
               !found.empty()) {
        // The user named this file in the window: it is copied as it stands.
        run.Line("* script from \"" + script + "\"");
        for (const std::string& l : ReadTextLines(found)) run.Line(l);
        return;
    }
    const std::string& m = run.Sweep.RfiMode;
    const bool r = run.Sweep.Rfi, s = !run.Tables.SPorts.empty(), p = run.Sweep.Parametric;
    // The first three scripts exclude one another. The parametric sweep is written only without
    // RFI and without ports.
    if (m == "Manual" && !s && !p)
        WritePlainRun(run);
    else if ((m == "Auto" || m == "List") && r && !p)
        WriteRfiSweep(run);
    else if (m == "Manual" && !r && s && !p)
        WriteSParamAnalysis(run);
    if (p && !r && !s) WriteParametricSweep(run);
}

// When the analysis is written, the ".save" lines follow the same three cases as the first three
// scripts. The S-parameter case names only the first port.
void WriteSaveBlock(NetlistRun& run) {
    if (run.Opt.Script || !BeginsWithDot(run.Opt.Analysis)) {
        run.Line("* (Analysis ignored)");
        return;
    }
    const std::string& m = run.Sweep.RfiMode;
    const bool r = run.Sweep.Rfi, p = run.Sweep.Parametric;
    const auto& ports = run.Tables.SPorts;
    const std::string dump = "\"" + run.Opt.OutFile + "\"";
    if (m == "Manual" && ports.empty() && !p) {
        run.Line("* Dump time and volts in " + dump);
        if (run.Opt.Dump) run.Line(".save " + PrintedSignals(run));
    } else if ((m == "Auto" || m == "List") && r && !p) {
        run.Line("* Dump time and volts in " + dump);
    } else if (m == "Manual" && !r && !ports.empty() && !p) {
        run.Line("* Dump S parameter results in " + dump);
        if (run.Opt.Dump) {
            const std::string v = "(VPORT" + ports[0].Port + ")";
            run.Line(ports.size() == 1 ? ".save S11" + v : ".save S11" + v + " S21" + v + " S12" + v + " S22" + v);
        }
    }
}

// The analysis is written without its dot. The results go to the output folder as the schematic's
// base name, then "_", the suffix and ".txt", so "amp" with suffix "3" writes "amp_3.txt".
void WriteSweepPointRun(NetlistRun& run, const std::string& analysis, const std::string& suffix,
                        const std::string& signals, bool uic) {
    run.Line((analysis.empty() ? std::string() : analysis.substr(1)) + (uic ? " UIC" : ""));
    WriteProbeLetLines(run);
    const std::string base = WithoutLast4(ExtractFileNamePart(Sch().CurrentFileName));
    WritePrintCommands(run, signals, " > ", ExtractDirPart(run.Opt.OutFile) + base + "_" + suffix + ".txt");
    run.Line("");
}
