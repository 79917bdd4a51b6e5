/*
 * Collects what a parametric sweep can act on and turns the window's rows into sweep records.
 * BuildComponentList walks the placed symbols into CompoList. For each source-vector entry it also
 * keeps the element texts in VectorSourceList, at the entry's 1-based position. ParamNamesOfEntry
 * maps an entry to its parameter names from a static name table, filling CompoParamTable on first
 * use. FillSweepRecords checks every row before writing anything, then fills the records of
 * ParamSweep() in row order, computes their values, and for source-vector rows builds the
 * bracketed vectors and groups the rows that sweep the same source.
 */
#include "spice/parametric/parametric_setup.h"

#include "schematic/spice_names.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_number.h"

#include <algorithm>
#include <initializer_list>

namespace {

// A table row: an entry name and the sweepable parameter names offered for it, in the order
// ParamNamesOfEntry returns them.
struct NameTableEntry {
    const char* name;
    std::vector<const char*> params;
};

// The names of the MODEL MOS1 entry, which are also the first 31 names of MODEL MOS2.
const std::vector<const char*> kMos1 = {"vto", "vt0", "kp",  "gamma", "phi", "lambda", "rd",   "rs",  "cbd",  "cbs",
                                        "is",  "pb",  "cgso", "cgdo", "cgbo", "rsh",   "cj",   "mj",  "cjsw", "mjsw",
                                        "js",  "tox", "ld",  "uo",    "fc",  "nsub",   "tpg",  "nss", "tnom", "kf",
                                        "af"};

// Copies kMos1 and appends seven more names, so MODEL MOS2 offers 38.
std::vector<const char*> Mos2Names() {
    std::vector<const char*> names = kMos1;
    for (const char* n : {"delta", "uexp", "ucrit", "vmax", "xj", "neff", "nfs"}) names.push_back(n);
    return names;
}

// Built once on the first call and returned by reference; FillParamNameTable copies the entries in
// this order into slots 1..22. Each list must fit the 50 usable slots of CompoType::ParamList; the
// longest, MODEL MOS3, has 40.
const std::vector<NameTableEntry>& NameTable() {
    static const std::vector<NameTableEntry> table = {
        {"L", {"inductance", "ic"}},
        {"C", {"capacitance", "ic", "w", "l", "cj", "cjsw", "defw", "tc1", "tc2", "vc1", "vc2", "narrow"}},
        {"R", {"resistance", "temp", "w", "l", "rsh", "narrow", "tc1", "tc2", "defw"}},
        {TemperatureEntry, {"temperature"}},
        {"T", {"z0", "f", "td", "nl", "v1", "v2", "i1", "i2"}},
        {"V", {"ac", "dc", "acmag", "acphase", "sffm", "distof1", "distof2"}},
        {"I", {"ac", "dc", "acmag", "acphase", "sffm", "distof1", "distof2", "c"}},
        {"E", {"gain"}},
        {"F", {"gain", "control"}},
        {"G", {"gain"}},
        {"H", {"gain", "control"}},
        {"D", {"off", "temp", "ic", "area", "d"}},
        {"MODEL DIOD",
         {"is", "tnom", "rs", "n", "tt", "cjo", "cj0", "vj", "m", "eg", "xti", "kf", "af", "fc", "bv", "ibv"}},
        {"M", {"w", "l", "m", "ad", "as", "pd", "ps", "nrd", "nrs", "icvds", "icvgs", "icvbs", "temp"}},
        {"MODEL MOS1", kMos1},
        {"MODEL MOS2", Mos2Names()},
        {"MODEL MOS3", {"vto", "vt0", "kp",   "gamma", "phi",  "rd",  "rs",  "cbd",  "cbs",  "is",
                        "pb",  "cgso", "cgdo", "cgbo", "rsh",  "cj",  "mj",  "cjsw", "mjsw", "js",
                        "tox", "ld",  "u0",   "uo",    "fc",   "nsub", "tpg", "nss",  "tnom", "kf",
                        "af",  "vmax", "xj",  "nfs",   "xd",   "alpha", "eta", "delta", "theta", "kappa"}},
        {"VECTOR SIN VOLTAGE", {"V0", "VA", "Freq", "Td", "Theta"}},
        {"VECTOR SIN CURRENT", {"I0", "IA", "Freq", "Td", "Theta"}},
        {"VECTOR PULSE VOLTAGE", {"V1", "V2", "TD", "TR", "TF", "PW", "PER"}},
        {"VECTOR PULSE CURRENT", {"I1", "I2", "TD", "TR", "TF", "PW", "PER"}},
        {"MODEL BSIM4", {"VTHO", "U0", "TOXE", "LINT", "K1", "K2", "DVT0", "DVT1", "LPE0", "ETA0", "NFACTOR",
                         "UA", "WINT", "KT1", "UTE", "VOFF", "XJ", "NDEP", "PCLM", "CGSO", "CGDO", "CGBO"}},
    };
    return table;
}

// True only when prefix matches at position 0, because rfind starting at 0 cannot find a later
// match.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The instance name has the ground prefix: "gnd", "Gnd" or "GND".
bool IsGroundName(const std::string& name) {
    return name.size() >= 3 && (StartsWith(name, "gnd") || StartsWith(name, "Gnd") || StartsWith(name, "GND"));
}

// A time element of a source (a number text in ns) in seconds, as the netlist
// line gives it; a zero needs no unit.
std::string Nanoseconds(const std::string& text) {
    // A text made only of '0' and '.' characters, or an empty one, counts as zero and is returned
    // bare. So "0" and "0.0" stay as they are, while "10" becomes "10n" when IsNumberText accepts
    // it; a refused text is returned unchanged.
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return IsNumberText(text) && !zero ? text + "n" : text;
}

// The pulse elements: the first level (property `first`), the second (P1), then
// delay, rise, fall, width and period (P4..P8).
std::vector<std::string> PulseVector(const PlacedSymbol& s, int first) {
    // Seven texts in the order of the VECTOR PULSE table names (first level, second level, TD, TR,
    // TF, PW, PER); a row's element number relies on that order.
    std::vector<std::string> v = {s.Props[first], s.Props[1]};
    for (int k = 4; k <= 8; ++k) v.push_back(Nanoseconds(s.Props[k]));
    return v;
}

void AddEntry(const std::string& entry) {
    // Entries past MaxCompoListEntries are dropped without notice.
    if (static_cast<int>(ParamSweep().CompoList.size()) < MaxCompoListEntries) ParamSweep().CompoList.push_back(entry);
}

// The source-vector entry and its element vector.
void AddVectorEntry(const std::string& entry, const std::vector<std::string>& elements) {
    ParametricState& st = ParamSweep();
    if (static_cast<int>(st.CompoList.size()) >= MaxCompoListEntries) return;
    st.CompoList.push_back(entry);
    // Indexed by the entry's 1-based position (the CompoList size after the push), the same number
    // FillSweepRecords passes as CompoIndex + 1. The size check above keeps it within the
    // MaxCompoListEntries + 1 slots.
    VectorSourceType& v = st.VectorSourceList[st.CompoList.size()];
    // Clears the slot first, so no element of an earlier vector remains beyond the new NbElement.
    v = VectorSourceType{};
    v.NbElement = static_cast<std::int32_t>(elements.size());
    // Elements go to slots 1..NbElement; at most MaxVectorElements (10) fit, and the callers pass
    // 5 or 7.
    for (std::size_t j = 0; j < elements.size(); ++j) v.Vector[j + 1] = elements[j];
}

// The part of an entry after its first '-' (the whole entry when there is none).
std::string AfterDash(const std::string& entry) {
    // Splits at the first dash only: "VECTOR SIN VOLTAGE-V1" gives "V1", and any later dash stays
    // in the result.
    const std::size_t dash = entry.find('-');
    return dash == std::string::npos ? entry : entry.substr(dash + 1);
}

}  // namespace

void FillParamNameTable() {
    ParametricState& st = ParamSweep();
    // Any earlier content is discarded, and slot 0 stays a default CompoType so the entries use
    // 1-based indices.
    st.CompoParamTable.assign(NameTable().size() + 1, CompoType{});
    int i = 0;
    for (const NameTableEntry& e : NameTable()) {
        CompoType& c = st.CompoParamTable[++i];
        c.name = e.name;
        c.nb = static_cast<std::int32_t>(e.params.size());
        // Names go to ParamList[1..nb], matching the 1-based reads in ParamNamesOfEntry.
        for (std::size_t j = 0; j < e.params.size(); ++j) c.ParamList[j + 1] = e.params[j];
    }
    st.CompoParamTableCount = i;
}

std::string ElementLetter(const std::string& entry) {
    if (entry.empty()) return {};
    const char up = AsciiUpper(entry[0]);
    const std::string letters = "RLCTEFGHVIDM";
    // A first character outside the element letters keeps its own case, so the "." of
    // ".Temperature" or a lower-case "x" comes back unchanged.
    return std::string(1, letters.find(up) != std::string::npos ? up : entry[0]);
}

std::vector<std::string> ParamNamesOfEntry(const std::string& entry) {
    const std::string letter = ElementLetter(entry);
    // Rebuilds the entry with its upper-cased letter and cuts it at the first dash: "MODEL
    // MOS1-nmos" gives the head "MODEL MOS1", and "r12" gives "R12".
    std::string head = letter + (entry.empty() ? std::string() : entry.substr(1));
    head = head.substr(0, head.find('-'));
    // Model and vector entries match only with an upper-case MODEL or VECTO prefix. Anything else
    // is looked up by its letter, so "R12" uses the "R" row and an unknown letter finds nothing.
    const bool named = (head.size() >= 5 && (StartsWith(head, "MODEL") || StartsWith(head, "VECTO"))) ||
                       head == TemperatureEntry;
    const std::string key = named ? head : letter;
    ParametricState& st = ParamSweep();
    // Fills the table on first use, so callers need not call FillParamNameTable first.
    if (st.CompoParamTableCount == 0) FillParamNameTable();
    for (int i = 1; i <= st.CompoParamTableCount; ++i) {
        const CompoType& c = st.CompoParamTable[i];
        if (c.name != key) continue;
        // Copies ParamList[1..nb], skipping slot 0.
        return std::vector<std::string>(c.ParamList.begin() + 1, c.ParamList.begin() + 1 + c.nb);
    }
    return {};
}

void BuildComponentList() {
    ParametricState& st = ParamSweep();
    // Both lists are rebuilt on each call; VectorSourceList gets MaxCompoListEntries + 1 default
    // slots, so vectors from a previous build do not survive.
    st.CompoList.clear();
    st.VectorSourceList.assign(MaxCompoListEntries + 1, VectorSourceType{});
    const SchematicState& sch = Sch();
    // Only symbols 1..1000 are examined, and a null result from Get is skipped.
    for (int i = 1; i <= std::min<int>(sch.SymbolCount, 1000); ++i) {
        const PlacedSymbol* s = sch.Symbols.Get(i);
        // Ground and supply symbols ("vss1", "vdd1") name nodes, not elements.
        if (!s || s->SymbolName.empty() || s->Kind == skGround || s->Kind == skSupply) continue;
        // The element as the netlist names it: the sweep's alter commands name it so.
        const std::string name = NetlistName(s->SymbolName);
        const auto P = [s](int k) { return s->Props[k]; };
        // Dispatches on the upper-cased first letter of the netlist name; letters not listed add
        // nothing.
        switch (AsciiUpper(name[0])) {
            case 'R': case 'L': case 'C': case 'T': case 'E': case 'F': case 'G': case 'H':
                // Names starting with gnd, Gnd or GND are left out.
                if (!IsGroundName(name)) AddEntry(name);
                break;
            case 'V':
                // Property 9 selects the source form. "0", empty or "1" add the instance itself,
                // and "1" also adds a pulse vector whose first level is property 10. "2" adds the
                // instance and a sine vector. Any other value adds nothing.
                if (P(9) == "0" || P(9).empty() || P(9) == "1") AddEntry(name);
                if (P(9) == "1") {
                    AddVectorEntry("VECTOR PULSE VOLTAGE-" + name, PulseVector(*s, 10));
                } else if (P(9) == "2") {
                    AddEntry(name);
                    // Sine elements follow the order of the VECTOR SIN names: property 4, property
                    // 5, the frequency property with "E6" appended (scaling it by a million), the
                    // delay in ns, and property 8.
                    AddVectorEntry("VECTOR SIN VOLTAGE-" + name, {P(4), P(5), P(6) + "E6", Nanoseconds(P(7)), P(8)});
                }
                break;
            case 'I':
                if (P(9) == "0" || P(9).empty() || P(9) == "1") AddEntry(name);
                // Current sources get only the pulse vector, with property 3 as its first level;
                // no sine vector is built for them.
                if (P(9) == "1") AddVectorEntry("VECTOR PULSE CURRENT-" + name, PulseVector(*s, 3));
                break;
            case 'D':
                AddEntry(name);
                // One model entry per diode, named by property 1; diodes that share a model add
                // the same entry again.
                AddEntry("MODEL DIOD-" + P(1));
                break;
            case 'M':
                AddEntry(name);
                // Each MOS instance offers its model under all four model families, as four
                // separate entries named by property 3.
                for (const char* model : {"MODEL MOS1-", "MODEL MOS2-", "MODEL MOS3-", "MODEL BSIM4-"})
                    AddEntry(model + P(3));
                break;
            default:
                break;
        }
    }
    // Appended after the loop without the size check, so the temperature entry is always present
    // and always last.
    st.CompoList.push_back(TemperatureEntry);
}

std::string FirstAnalysisText() {
    const SchematicState& sch = Sch();
    // Searched in text order 1..TextCount; the first matching text wins, even if later texts hold
    // other analyses.
    for (int i = 1; i <= sch.TextCount; ++i) {
        const SchematicText* t = sch.Texts.Get(i);
        if (!t) continue;
        const std::string& x = t->Text;
        // A case-ignoring prefix compare; substr on a shorter text yields the whole text, so short
        // texts fail the compare rather than throw.
        if (SameTextNoCase(x.substr(0, 5), ".tran") || SameTextNoCase(x.substr(0, 3), ".ac") ||
            SameTextNoCase(x.substr(0, 3), ".dc"))
            return x;
    }
    return {};
}

void BuildVectorSweepValues(const std::string& entry, int k, int c, int e, const std::string& element) {
    // Position 7 follows "VECTOR ". For "VECTOR SIN VOLTAGE-V1" the five characters are "SIN V",
    // and for "VECTOR PULSE CURRENT-I1" the seven are "PULSE C". The size guards keep substr from
    // throwing on short entries.
    const std::string kind5 = entry.size() >= 12 ? entry.substr(7, 5) : std::string();
    const std::string kind7 = entry.size() >= 14 ? entry.substr(7, 7) : std::string();
    const bool sine = kind5 == "SIN V" || kind5 == "SIN C";
    const bool pulse = kind7 == "PULSE V" || kind7 == "PULSE C";
    // An entry that is not a source vector leaves record k untouched.
    if (!sine && !pulse) return;
    ParametricState& st = ParamSweep();
    ParamType& p = st.SweepParams.at(k);
    // Overwrites the names FillSweepRecords set: the model name becomes the source's instance
    // name, and the parameter name becomes the vector's form.
    p.compo_name = entry;
    p.model_name = AfterDash(entry);
    p.param_name = sine ? "sin" : "pulse";
    p.element_name = element;
    // c is the entry's 1-based position, the same index AddVectorEntry used.
    const VectorSourceType& v = st.VectorSourceList.at(c);
    // Needs p.NbVal and p.value already filled by ComputeSweepValues. Each value j copies the
    // whole vector with element e replaced: the vector {0, 1, 1E6, 0, 0} with e = 2 and value "2"
    // gives "[0 2 1E6 0 0]".
    for (int j = 1; j <= p.NbVal; ++j) {
        std::string text = "[";
        for (int i = 1; i <= v.NbElement; ++i) text += (i > 1 ? " " : "") + (i == e ? p.value[j] : v.Vector[i]);
        p.vector[j] = text + "]";
    }
}

void RegisterVectorSweep(int k, int c, int e) {
    ParametricState& st = ParamSweep();
    int found = 0;
    // Rows that sweep elements of the same source share one VectorSweep record, found by its
    // CompoIndex.
    for (int v = 1; v <= st.VectorSweepCount; ++v)
        if (st.VectorSweeps[v].CompoIndex == c) {
            found = v;
            break;
        }
    if (found == 0) {
        // At most MaxSweepParams sources can be registered; one more throws RangeError.
        if (st.VectorSweepCount >= MaxSweepParams) throw RangeError();
        found = ++st.VectorSweepCount;
        // A new record is cleared, so counts and element numbers from an earlier fill do not carry
        // over.
        st.VectorSweeps[found] = VectorSweep{};
        st.VectorSweeps[found].CompoIndex = c;
    }
    st.VectorSweeps[found].SweptCount++;
    // ElementIndex is kept per parameter, so two rows on the same source keep their own element
    // numbers under their own k.
    st.VectorSweeps[found].ElementIndex.at(k) = e;
}

// Any other type, including an empty one, gets the "Step" caption.
std::string SweepFieldLabel(const std::string& sweepType) {
    if (sweepType == SweepLinNb) return "Point number";
    if (sweepType == SweepLogDec) return "Points/dec";
    return "Step";
}

namespace {

// The three numbers of a row, or the message naming the row and the first field
// refused (empty, no number, not finite), or the start above the stop.
struct RowNumbers {
    double Start = 0, Stop = 0, Sweep = 0;
    std::string Fault;
};

RowNumbers ReadRowNumbers(const SweepRowInput& r) {
    RowNumbers n;
    const std::string row = "Parameter " + std::to_string(r.Row) + ": ";
    // Binds each input text to its caption and to the RowNumbers field it fills; the sweep field's
    // caption follows the sweep type.
    const struct {
        const std::string& text;
        std::string label;
        double& value;
    } fields[] = {{r.Start, "Start", n.Start}, {r.Stop, "Stop", n.Stop}, {r.Sweep, SweepFieldLabel(r.SweepType), n.Sweep}};
    // "Parameter 2: the field ..." like the row's other messages.
    const auto fault = [&row](std::string message) {
        // Lower-cases the message's first letter so it reads on after the "Parameter N: " prefix.
        message[0] = AsciiLower(message[0]);
        return row + message;
    };
    // Fields are read in the order Start, Stop, sweep; the first refused field ends the read, and
    // the numbers not yet read stay 0.
    for (const auto& f : fields) {
        std::string error;
        const std::optional<double> v = ReadFieldNumber(f.text, f.label, error);
        if (!v) {
            n.Fault = fault(error);
            return n;
        }
        f.value = *v;
    }
    // Compared only after all three fields are read; an equal start and stop pass.
    if (n.Start > n.Stop) n.Fault = fault(StartAboveStopMessage("Start", n.Start, "Stop", n.Stop));
    return n;
}

}  // namespace

std::string FillSweepRecords(const std::vector<SweepRowInput>& rows) {
    // More rows than sweep records throws before any row is checked.
    if (rows.size() > static_cast<std::size_t>(MaxSweepParams)) throw RangeError();
    // Every row is checked before a record changes.
    for (const SweepRowInput& r : rows) {
        // A row with no selected entry, parameter or sweep type throws instead of returning a
        // message.
        if (r.CompoIndex < 0 || r.ParamIndex < 0 || r.SweepType.empty()) throw RangeError();
        const RowNumbers n = ReadRowNumbers(r);
        // The first faulty row's message is returned with no record touched, because the filling
        // loop below runs only when every row passes.
        if (!n.Fault.empty()) return n.Fault;
        const std::string fault = SweepRowFault(r.Row, r.SweepType, n.Start, n.Stop, n.Sweep);
        if (!fault.empty()) return fault;
    }
    ParametricState& st = ParamSweep();
    // The counts restart at zero, so records beyond the new count are ignored rather than cleared.
    st.ParamSweepCount = 0;
    st.VectorSweepCount = 0;
    for (const SweepRowInput& r : rows) {
        const int k = ++st.ParamSweepCount;
        ParamType& p = st.SweepParams[k];
        p = ParamType{};
        const std::string& entry = r.CompoEntry;
        // A model entry keeps only the model name after the dash, so "MODEL MOS1-nmos" gives
        // "nmos". Any other entry, including a source vector, keeps its whole text here.
        p.IsAModel = entry.size() > 5 && StartsWith(entry, "MODEL");
        p.compo_name = p.model_name = p.IsAModel ? AfterDash(entry) : entry;
        p.param_name = r.ParamName;
        p.sweep_type = r.SweepType;
        // The row passed the checks above, and the same texts are read again, so this read gives
        // the same numbers without a fault.
        const RowNumbers n = ReadRowNumbers(r);
        p.start = n.Start;
        p.stop = n.Stop;
        p.sweep = n.Sweep;
        // Must come before the vector step, which reads NbVal and value; for a log sweep it also
        // replaces start and stop with their decades.
        ComputeSweepValues(p);
        if (entry.size() > 5 && StartsWith(entry, "VECTO")) {
            p.IsAVector = true;
            // Both indices become 1-based. CompoIndex + 1 is the entry's VectorSourceList slot,
            // and ParamIndex + 1 is the element number. This works because each vector's table
            // names are listed in the order BuildComponentList stores its elements.
            BuildVectorSweepValues(entry, k, r.CompoIndex + 1, r.ParamIndex + 1, r.ParamName);
            RegisterVectorSweep(k, r.CompoIndex + 1, r.ParamIndex + 1);
        }
    }
    return {};
}

void RestoreEntryNames(const std::vector<SweepRowInput>& rows) {
    // Needs the same rows in the same order FillSweepRecords received, since record k belongs to
    // rows[k - 1]; extra rows or records are left alone.
    ParametricState& st = ParamSweep();
    for (int k = 1; k <= std::min<int>(st.ParamSweepCount, static_cast<int>(rows.size())); ++k)
        st.SweepParams[k].compo_name = rows[k - 1].CompoEntry;
}
