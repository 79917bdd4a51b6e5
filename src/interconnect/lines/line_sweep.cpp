/*
 * Runs one-parameter sweeps of a line and writes its text reports. LaunchParamAnalysis steps the
 * chosen input linearly or geometrically. At each point it copies the line into a fresh clone,
 * sets the value, re-extracts and reads the chosen output, storing (x, y) in the line's
 * ResuAnalyseParam from index 1. Each report opens a Fichier through OpenReport, fills and flushes
 * text blocks of geometry and electrical inputs, then adds the computed results or the sweep
 * table. The geometry labels come from per-kind tables, and the result lines depend on whether the
 * kind is a coupled group or a via.
 */
#include "interconnect/lines/line_sweep.h"

#include "util/clock.h"
#include "util/eng_number.h"
#include "util/fichier.h"
#include "util/text_words.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<const char*, const char*>>;  // label, input key

// Label and input key for each kind, with several strip-like kinds sharing one table. The tables
// are static, so the returned references stay valid. Kinds outside the switch get the empty list,
// and their report has no geometry lines.
const Lines& GeometryLines(LineName kind) {
    static const Lines strip = {
        {"Trace width: ", "W"}, {"Trace thickness: ", "T"}, {"Height: ", "H"}, {"Trace length: ", "Leng"}};
    static const Lines wire = {{"Wire diameter: ", "Diam"}, {"Height: ", "H"}, {"Trace length: ", "Leng"}};
    static const Lines burried = {{"Trace width: ", "W"},
                                  {"Burried depth: ", "B"},
                                  {"Trace thickness: ", "T"},
                                  {"Height: ", "H"},
                                  {"Trace length: ", "Leng"}};
    static const Lines coupled = {{"Trace width: ", "W"},
                                  {"Spacing: ", "S"},
                                  {"Trace thickness: ", "T"},
                                  {"Height: ", "H"},
                                  {"Trace length: ", "Leng"}};
    static const Lines via = {{"Via radius: ", "ViaR"},
                              {"Via height: ", "ViaH"},
                              {"Via plating thickness: ", "ViaPltT"},
                              {"Antipad radius: ", "AntiR"},
                              {"Plane thickness: ", "PlnT"}};
    static const Lines coplanar = {{"Trace width: ", "W"},
                                   {"Gap with surrounding ref plane: ", "G"},
                                   {"Trace thickness: ", "T"},
                                   {"Height: ", "H"},
                                   {"Trace length: ", "Leng"}};
    // The conductor count is read and printed like any geometry value, through GetParamIn.
    static const Lines nlines = {{"Number of conductors: ", "N"}, {"Trace width: ", "W"}, {"Spacing: ", "S"},
                                 {"Trace thickness: ", "T"},      {"Height: ", "H"},      {"Trace length: ", "Leng"}};
    static const Lines coax = {{"Inner conductor diameter: ", "InDiam"},
                               {"Insulator diameter: ", "InsuDiam"},
                               {"Outer conductor diameter: ", "OutDiam"},
                               {"Cable length: ", "Leng"}};
    static const Lines bifilar = {{"Wire diameter: ", "Diam"}, {"Wire spacing: ", "S"}, {"Cable length: ", "Leng"}};
    static const Lines bifilarGnd = {
        {"Wire diameter: ", "Diam"}, {"Wire spacing: ", "S"}, {"Height: ", "H"}, {"Cable length: ", "Leng"}};
    static const Lines shielded = {{"Wire diameter: ", "Diam"},
                                   {"Wire spacing: ", "S"},
                                   {"Insulator diameter: ", "InsuDiam"},
                                   {"Outer conductor diameter: ", "OutDiam"},
                                   {"Cable length: ", "Leng"}};
    static const Lines none;
    switch (kind) {
    case Microstrip:
    case CenteredStripline:
    case CoplanarStrip:
    case EdgeCoupledStrip: return strip;
    case WireAboveGnd: return wire;
    case BurriedMicrostrip: return burried;
    case EdgeCoupledMicrostrip: return coupled;
    case Via: return via;
    case CoplanarWaveguide:
    case CoplanarWaveguideGnd: return coplanar;
    case NparallelMicrostrip: return nlines;
    case Coaxial: return coax;
    case Bifilar: return bifilar;
    case BifilarGnd: return bifilarGnd;
    case ShieldedPair: return shielded;
    }
    return none;
}

// Kinds whose report adds the mutual terms and modal impedances. EdgeCoupledStrip, which
// IsCoupledPair counts as a pair, is not among them.
bool IsCoupledGroup(LineName kind) {
    return kind == EdgeCoupledMicrostrip || kind == NparallelMicrostrip || kind == BifilarGnd ||
           kind == ShieldedPair;
}

// Out reads a scalar output by key, and Mat reads one (row, column) element of a matrix output.
std::string Out(rlcgLine& line, const char* key) { return FloatToStrDot(line.GetParamOut(key)); }
std::string Mat(rlcgLine& line, const char* key, int r, int c) {
    return FloatToStrDot(line.GetParamMatRealOut(key, r, c));
}

// A Fichier for one report: text, write, header marker "|", header and block.
bool OpenReport(Fichier& file, const std::string& FileName, const std::string& title) {
    file.FileType = SupportedFileType::text;
    file.SetFileWriteOperation();
    file.SetFileName(FileName);
    file.SymbolInitHeader = "|";
    file.HeaderHere = true;
    file.BlocTexteHere = true;
    // A file that cannot be opened gets nothing written, and the caller returns false.
    if (!file.OpenFile()) return false;
    file.AddLineHeader(title);
    file.AddLineHeader(NowDateTimeText());
    file.WriteHeaderToFile();
    // The header is written once and then erased, so later flushes do not repeat it.
    file.EraseHeader();
    return true;
}

void FlushBlock(Fichier& file) {
    // Writing then erasing the block keeps each section from repeating the text of the previous
    // ones.
    file.WriteBlocTexteToFile();
    file.EraseBlocTexte();
}

void WriteNominalBlocks(rlcgLine& line, Fichier& file, const char* geometryTitle) {
    // These three lines are flushed together with the geometry lines by
    // WriteGeometryParametersTextFile, and the electrical inputs form a second block.
    file.AddLineBlocTexte(" ");
    file.AddLineBlocTexte(geometryTitle);
    file.AddLineBlocTexte("Line type: " + line.ReturnNameLine());
    WriteGeometryParametersTextFile(line, file);
    const auto in = [&](const char* key) { return FloatToStrDot(line.GetParamIn(key)); };
    file.AddLineBlocTexte("\tepsr: " + in("epsr"));
    file.AddLineBlocTexte("\tMetal conductivity: " + in("Cond") + " S/m");
    file.AddLineBlocTexte("\tLoss tangent: " + in("LossTan"));
    file.AddLineBlocTexte("\tFrequency: " + in("F") + " Hz");
    FlushBlock(file);
}

}  // namespace

bool LaunchParamAnalysis(rlcgLine& line, std::string& message, const SizeName& name) {
    message.clear();
    const int count = line.ParamInSweep_Nb;
    const double lo = line.ParamInSweep_min, hi = line.ParamInSweep_max;
    if (!LineModelAvailable(line.LineType)) {
        message = ModelNotAvailableMessage;
        return false;
    }
    // The upper bound matches the at most 100 rows that SaveParamAnalysisResult writes.
    if (count < 1 || count > 100) {
        message = "The number of sweep points must lie between 1 and 100.";
        return false;
    }
    // The choices are 1-based indexes into lists of up to 40 entries.
    if (line.ParamInChosen < 1 || line.ParamInChosen > 40 || line.ParamOutChosen < 1 || line.ParamOutChosen > 40) {
        message = "The swept or the output parameter is not in the lists.";
        return false;
    }
    const bool logarithmic = line.ParamSweepType == Logarithmic;
    // A geometric sweep needs hi/lo positive for a real ratio. A single point skips the check,
    // since only lo is used.
    if (logarithmic && count > 1 && !(lo * hi > 0)) {
        message = "A logarithmic sweep needs a minimum and a maximum of the same sign, neither zero.";
        return false;
    }
    const std::string& inKey = line.ListParamIn[line.ParamInChosen];
    const std::string& outKey = line.ListParamOut[line.ParamOutChosen];
    // Linear points are x = lo + (i−1)·step, so 1 to 2 in 5 points gives 1, 1.25, 1.5, 1.75 and 2.
    // Geometric points are x = lo·ratio^(i−1), so 1 to 100 in 3 points gives ratio 10 and 1, 10,
    // 100.
    const double step = count > 1 ? (hi - lo) / (count - 1) : 0.0;
    const double ratio = logarithmic && count > 1 ? std::pow(hi / lo, 1.0 / (count - 1)) : 1.0;
    bool allDone = true;
    for (int i = 1; i <= count; ++i) {
        const double x = logarithmic ? lo * std::pow(ratio, i - 1) : lo + (i - 1) * step;
        // Each point works on a fresh clone, so the swept value and any failed extraction never
        // reach the nominal line. Only its ResuAnalyseParam changes.
        rlcgLine clone;
        line.CopyParamGeoElecToClone(clone);
        // Extraction runs only if the value was accepted.
        const bool done = clone.SetParamIn(inKey, x) && clone.ExtractRLCGParam(clone.LineType);
        // A failed point keeps NaN, so the table still has one row per point.
        double y = std::numeric_limits<double>::quiet_NaN();
        if (done) {
            y = clone.GetParamOut(outKey);
        } else if (allDone) {
            allDone = false;
            // A cross-section that cannot exist is worded with the names the
            // user knows; other refusals are the line's own.
            const std::string fault =
                name ? CableGeometryFault(clone, clone.LineType, name) : std::string();
            // Named for the user, the value carries its unit's prefix: 1.833mm.
            const std::string value =
                name ? FormatEngValue(x, 3) + line.ListParamInUnit[line.ParamInChosen] : FloatToStrDot(x);
            // With a name function, the user's quoted name and a prefixed value are used; without
            // one, the raw key and plain number are.
            message = "The point " + (name ? Quoted(name(inKey)) : inKey) + " = " + value + " was not computed: " +
                      (fault.empty() ? clone.ReadErrorMessage() : fault);
        }
        line.ResuAnalyseParam[i] = {x, y};
    }
    // True only if every point was computed.
    return allDone;
}

void WriteGeometryParametersTextFile(rlcgLine& line, Fichier& file) {
    // Each line is a label followed by the value in meters. The flush also writes whatever the
    // caller already added to the block.
    for (const auto& [label, key] : GeometryLines(line.LineType))
        file.AddLineBlocTexte(label + FloatToStrDot(line.GetParamIn(key)));
    FlushBlock(file);
}

void WriteResultTextFile(rlcgLine& line, Fichier& file) {
    const LineName kind = line.LineType;
    const bool coupled = IsCoupledGroup(kind);
    const std::string F = FloatToStrDot(line.GetParamIn("F"));
    const auto add = [&](const std::string& text) { file.AddLineBlocTexte(text); };
    add("RLCG parameters:");
    add("Capacitance:");
    add("C11PUL = " + Out(line, "C11PUL") + " F/m");
    add("C11Tot = " + Out(line, "C11Tot") + " F");
    // The mutual capacitance and inductance, and K, appear only for coupled groups.
    if (coupled) {
        add("C12PUL = " + Out(line, "C12PUL") + " F/m");
        add("C12Tot = " + Out(line, "C12Tot") + " F");
    }
    add("Inductance:");
    add("L11PUL = " + Out(line, "L11PUL") + " H/m");
    add("L11Tot = " + Out(line, "L11Tot") + " H");
    if (coupled) {
        add("L12PUL = " + Out(line, "L12PUL") + " H/m");
        add("L12Tot = " + Out(line, "L12Tot") + " H");
        add("K = " + Out(line, "K"));
    }
    add("Resistance:");
    add("R11PUL (DC) = " + Out(line, "R11DCPUL") + " ohm/m");
    add("R11Tot (DC) = " + Out(line, "R11DCTot") + " ohm");
    add("R11PUL (f = " + F + " Hz) = " + Out(line, "R11ACPUL") + " ohm/m");
    add("R11Tot (f = " + F + " Hz) = " + Out(line, "R11ACTot") + " ohm");
    add("Skin depth (f = " + F + " Hz) = " + Out(line, "Skin") + " m");
    // A via's report stops after resistance and skin depth, with no conductance or
    // transmission-line section.
    if (kind != Via) {
        add("G11PUL (f = " + F + " Hz) = " + Out(line, "GPUL") + " S/m");
        add("G11Tot (f = " + F + " Hz) = " + Out(line, "GTot") + " S");
        add("Transmission line parameters:");
        add("Zc = " + Out(line, "Zc") + " ohm");
        if (coupled) {
            add("Zodd = " + Out(line, "Zodd") + " ohm");
            add("Zeven = " + Out(line, "Zeven") + " ohm");
            add("Zdm = " + Out(line, "Zdm") + " ohm");
            add("Zcm = " + Out(line, "Zcm") + " ohm");
            add("Velocity = " + Out(line, "Vp") + " m/s");
            add("Velocity odd mode = " + Out(line, "Vp_mod") + " m/s");
        } else {
            // A single line reads velocity as element (1,1) of the matrix output, while coupled
            // groups read the scalars Vp and Vp_mod.
            add("Velocity = " + Mat(line, "Vp", 1, 1) + " m/s");
        }
        add("Tp_PUL = " + Mat(line, "Tp_PUL", 1, 1) + " s/m");
        add("Tp = " + Mat(line, "Tp", 1, 1) + " s");
        if (coupled) {
            // Element (1,1) of the modal delay is labelled odd and element (2,2) even.
            add("Tp_PUL odd = " + Mat(line, "Tp_mod_PUL", 1, 1) + " s/m");
            add("Tp_PUL even = " + Mat(line, "Tp_mod_PUL", 2, 2) + " s/m");
        }
    }
    FlushBlock(file);
}

bool SaveComputedParam(rlcgLine& line, const std::string& FileName, const std::string& FileExtension) {
    // Only "txt" is handled. Any other extension writes nothing and returns false.
    if (FileExtension != "txt") return false;
    Fichier file;
    if (!OpenReport(file, FileName, "Rudevi 2.9 - Extraction of interconnect parameters")) return false;
    WriteNominalBlocks(line, file, "Geometrical parameters of the line (dimensions in meters):");
    file.AddLineBlocTexte(" ");
    file.AddLineBlocTexte("Computed parameters:");
    WriteResultTextFile(line, file);
    file.CloseFile();
    return true;
}

bool SaveParamAnalysisResult(rlcgLine& line, const std::string& FileName, const std::string& FileExtension) {
    if (FileExtension != "txt") return false;
    Fichier file;
    // Two space-separated columns, x then y, both in %g.
    file.SetNbColumnDataTabule(2);
    file.SeparateurColGlobal = " ";
    file.DefaultFormat = "%g";
    file.FormatColTab[1] = "%g";
    file.FormatColTab[2] = "%g";
    file.UsedDefinedFormat = true;
    if (!OpenReport(file, FileName,
                    "Rudevi 2.9 - Extraction of interconnect parameters - Parametric analysis"))
        return false;
    WriteNominalBlocks(line, file, "Nominal geometrical parameters of the line (dimensions in meters):");
    // An index outside 1..40 gives an empty name instead of a list read.
    const auto entry = [](const std::string* list, int index) {
        return index >= 1 && index <= 40 ? list[index] : std::string();
    };
    file.AddLineBlocTexte(" ");
    file.AddLineBlocTexte("Parametric analysis:");
    file.AddLineBlocTexte("Swept input parameter:" + entry(line.ListParamIn, line.ParamInChosen));
    file.AddLineBlocTexte("Output parameter:" + entry(line.ListParamOut, line.ParamOutChosen));
    file.AddLineBlocTexte("Sweep " + Str(line.ParamInSweep_Nb) + " points from " +
                          FloatToStrDot(line.ParamInSweep_min) + " to " + FloatToStrDot(line.ParamInSweep_max));
    FlushBlock(file);
    // Writes at most 100 rows, one per stored (x, y) pair, NaN outputs included.
    const int stored = line.ParamInSweep_Nb < 100 ? line.ParamInSweep_Nb : 100;
    for (int i = 1; i <= stored; ++i) {
        file.AddNbToDataTabule(line.ResuAnalyseParam[i].x, 1);
        file.AddNbToDataTabule(line.ResuAnalyseParam[i].y, 2);
        file.AddDataTabuleToFile();
    }
    file.CloseFile();
    return true;
}
