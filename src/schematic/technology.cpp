/*
 * Reads technology files into one process-wide TechnologyState and reads values back out by name.
 * Each file line is matched on its first letters against the Keys table. A number key takes the
 * real after '=' and scales it into the unit the state keeps. A text key takes the first quoted
 * value. A name key also shows the name and goes on reading after its closing quote. The same
 * table drives TechnologyValueText, and ApplyTechnologyDefaults copies the widths, length, model
 * and supply voltage into the properties of a newly inserted symbol.
 */
#include "schematic/technology.h"

#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/eng_number.h"
#include "util/global_state.h"

#include <memory>

namespace {

// Empty until Tech() or ResetTechnology creates it; ResetTechnology replaces the whole object, not
// its fields, so a reference taken earlier from Tech() no longer refers to the state in force.
std::unique_ptr<TechnologyState>& StatePtr() {
    static std::unique_ptr<TechnologyState> state;
    return state;
}

// Uppercases ASCII letters only, whatever the C locale, so key letters match in either case.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Number reads after '='. Text, BothWidths and Name read the quoted value. BothWidths also copies
// it into MosWidthP, and Name shows it and reads on after the closing quote.
enum class ValueForm { Number, Text, BothWidths, Name };

// One key of a technology file: the letters that select it, the value it sets and
// the factor applied to a number as it is read.
struct TechKey {
    const char* Letters;  // two or three; "MW " ends with a blank
    const char* Name;
    ValueForm Form;
    double& (*NumberRef)(TechnologyState&);
    std::string& (*TextRef)(TechnologyState&);
    // Multiplies the number read into the unit the state keeps: CD 7e-15 F times 1e15 gives 7 fF,
    // and CS 2e-5 F/m2 times 1e6 gives 20 pF/mm2.
    double Scale;
};

#define NUM(letters, name, field, scale) \
    {letters, name, ValueForm::Number, [](TechnologyState& t) -> double& { return t.field; }, nullptr, scale}
#define TXT(letters, name, form, field) \
    {letters, name, form, nullptr, [](TechnologyState& t) -> std::string& { return t.field; }, 1.0}

// Three-letter keys come first: a line is matched on three letters for them and
// on two for the others, and no two-letter key is the start of a three-letter one.
const TechKey Keys[] = {
    NUM("IOC", "IcemIoCapacitance", IcemIoCapacitance, 1e12),
    NUM("ISP", "IcemSwitchingFraction", IcemSwitchingFraction, 1.0),
    TXT("MWP", "MosWidthP", ValueForm::Text, MosWidthP),
    TXT("MWN", "MosWidthN", ValueForm::Text, MosWidthN),
    TXT("MW ", "MosWidthN", ValueForm::BothWidths, MosWidthN),
    NUM("VD", "SupplyVdd", SupplyVdd, 1.0),
    NUM("TD", "TechTypicalDelay", TechTypicalDelay, 1.0),
    NUM("TC", "TechTypicalCurrent", TechTypicalCurrent, 1.0),
    NUM("CD", "TechGateCapacitance", TechGateCapacitance, 1e15),
    NUM("CS", "TechSurfaceCapacitance", TechSurfaceCapacitance, 1e12 / 1e6),
    NUM("GA", "TechGateActivity", TechGateActivity, 1.0),
    NUM("LD", "TechPackageInductance[1]", TechPackageInductance[1], 1e9),
    NUM("LQ", "TechPackageInductance[2]", TechPackageInductance[2], 1e9),
    NUM("LP", "TechPackageInductance[3]", TechPackageInductance[3], 1e9),
    NUM("LB", "TechPackageInductance[4]", TechPackageInductance[4], 1e9),
    NUM("LU", "TechPackageInductance[5]", TechPackageInductance[5], 1e9),
    NUM("LC", "TechPackageInductance[6]", TechPackageInductance[6], 1e9),
    TXT("ML", "MosLength", ValueForm::Text, MosLength),
    TXT("NA", "TechnologyName", ValueForm::Name, TechnologyName),
    // Read like numbers, but nothing uses them.
    {"EI", "", ValueForm::Number, nullptr, nullptr, 1.0},
    {"VI", "", ValueForm::Number, nullptr, nullptr, 1.0},
};

#undef NUM
#undef TXT

// A line shorter than three characters is padded with blanks, and a key matches on as many letters
// as it has. So "mwp=" finds MWP, "mw = 2u" finds "MW ", but "mw=2u" finds no key because '=' is
// not the blank that "MW " needs, and a line starting with a blank never matches.
const TechKey* FindKey(const std::string& line) {
    char letters[3];
    for (size_t i = 0; i < 3; ++i) letters[i] = i < line.size() ? Upper(line[i]) : ' ';
    for (const TechKey& key : Keys) {
        const std::string want = key.Letters;
        bool match = true;
        for (size_t i = 0; i < want.size(); ++i) match = match && want[i] == letters[i];
        if (match) return &key;
    }
    return nullptr;
}

// The text between the first double quote and the next one; without a closing
// quote the rest of the line. `rest` receives what follows the closing quote.
std::string QuotedValue(const std::string& line, std::string& rest) {
    rest.clear();
    const size_t open = line.find('"');
    // Without any quote both the value and the rest are empty, so a text key is set to an empty
    // text.
    if (open == std::string::npos) return "";
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return line.substr(open + 1);
    rest = line.substr(close + 1);
    return line.substr(open + 1, close - open - 1);
}

// Skips the empty names of the ignored keys as well as an unset sink.
void Notify(const TechnologyValueSink& onSet, const std::string& name) {
    if (onSet && !name.empty()) onSet(name);
}

// Reads one line; after a technology name the rest of its line is read as a new line.
void ReadTechnologyLine(std::string line, const std::string& fileName, const TechnologyValueSink& onSet) {
    TechnologyState& t = Tech();
    for (;;) {
        const TechKey* key = FindKey(line);
        // Blank lines, comments and unknown keys are ignored without a message.
        if (!key) return;
        if (key->Form == ValueForm::Number) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) return;
            FileLineCursor c{line, eq + 1};
            const double v = ReadFileReal(c);
            // EI and VI have no target: their number is read and dropped, and nothing is notified.
            if (key->NumberRef) {
                key->NumberRef(t) = v * key->Scale;
                Notify(onSet, key->Name);
            }
            return;
        }
        std::string rest;
        const std::string value = QuotedValue(line, rest);
        key->TextRef(t) = value;
        Notify(onSet, key->Name);
        if (key->Form == ValueForm::BothWidths) {
            t.MosWidthP = value;
            Notify(onSet, "MosWidthP");
        }
        // Only a name line loops. Its rest begins right after the closing quote, so `NA "x"VD=1.8`
        // also sets the supply, while with a blank before VD the rest matches no key and the line
        // ends; without a closing quote the rest is empty.
        if (key->Form != ValueForm::Name) return;
        ShowStatusRight(value + " from \"" + fileName + "\"");
        line = rest;
    }
}

}  // namespace

// The state is created with its start values on first use.
TechnologyState& Tech() {
    if (!StatePtr()) ResetTechnology();
    return *StatePtr();
}

void ResetTechnology() { StatePtr() = std::make_unique<TechnologyState>(); }

namespace {
// Hands ResetTechnology to GlobalStateReset at static initialisation, so a global reset also
// restores every technology value.
const GlobalStateReset technologyReset([] { ResetTechnology(); });
}  // namespace

void LoadTechnologyFile(const std::string& fileName, const TechnologyValueSink& onSet) {
    SchematicState& s = Sch();
    // Cleared before the open, so even a load that fails leaves the circuit marked as not
    // extracted.
    s.CircuitExtracted = false;
    SharedTextIn& in = s.SchematicInFile;
    const int result = in.Open(fileName);
    ShowStatus("Select foundry \"" + fileName + "\"");
    // The name is recorded before the result is tested, so a file that fails to open still becomes
    // TechnologyFileName.
    Tech().TechnologyFileName = fileName;
    s.CoreErrorCode = result;
    if (result != 0) {
        ShowStatusRight("Warning: no default technology (default.tec)");
        return;
    }
    while (!in.Eof()) ReadTechnologyLine(in.ReadLine(), fileName, onSet);
    in.Close();
}

std::string TechnologyValueText(const std::string& name) {
    TechnologyState& t = Tech();
    // TechnologyFileName has no key in the table. Every other name goes through Keys, with numbers
    // formatted by FloatToStrDot and texts returned as stored; an unknown name gives an empty
    // text.
    if (name == "TechnologyFileName") return t.TechnologyFileName;
    if (name == "MosWidthP") return t.MosWidthP;
    for (const TechKey& key : Keys) {
        if (name != key.Name) continue;
        if (key.NumberRef) return FloatToStrDot(key.NumberRef(t));
        return key.TextRef(t);
    }
    return "";
}

std::string SupplyVoltageText(double volts) {
    // One decimal in the locale's form; its decimal separator is then replaced by '.'.
    std::string text = FormatFixed(volts, 1);
    for (char& c : text)
        if (c == DecimalSeparator()) c = '.';
    if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
    return text;
}

void ApplyTechnologyDefaults(int symbol) {
    // The slot must hold a record. A MOS transistor gets its width in property 1, the length in 2
    // and its model "MP" or "MN" in 3. An inverter gets the P width and length in 1 and 2 and the
    // N ones in 4 and 5. A voltage source gets the supply text in 1, for example 1.5 gives "1.5".
    // Every other kind keeps its properties.
    PlacedSymbol& p = Sch().Symbols[symbol];
    const TechnologyState& t = Tech();
    // A width and the channel length from property `first` on.
    const auto transistor = [&](int first, const std::string& width) {
        p.Props[first] = ShortText(width);
        p.Props[first + 1] = ShortText(t.MosLength);
    };
    switch (p.Kind) {
    case skPmos:
    case skPmos4:
        transistor(1, t.MosWidthP);
        p.Props[3] = "MP";
        break;
    case skNmos:
    case skNmos4:
        transistor(1, t.MosWidthN);
        p.Props[3] = "MN";
        break;
    case skInverter:
        transistor(1, t.MosWidthP);
        transistor(4, t.MosWidthN);
        break;
    case skVoltageSource:
        p.Props[1] = SupplyVoltageText(t.SupplyVdd);
        break;
    default:
        break;
    }
}
