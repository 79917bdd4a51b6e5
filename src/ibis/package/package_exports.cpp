/*
 * Turns the laid-out package of Ibis() into text: IBIS package sections, a SPICE sub-circuit, a
 * package symbol and hidden geometry keyword lines. PackagePins picks the current die's pins in
 * export order, and FilterPasses chooses from the export options which of them carry R, L and C.
 * BuildPackageSubcircuit stores its lines in the SymbolTools() buffer through AddSpiTextLine;
 * WriteSubcircuitLines writes that buffer and PackageSymbolText copies it into the symbol, each
 * using whatever the last build left. PackageSymbolText reruns the layout itself, while the IBIS
 * text reads the totals the last layout left.
 */
#include "ibis/package/package_exports.h"

#include "ibis/reader/ibis_tables.h"
#include "ibis/package/layout_lines.h"
#include "ibis/package/leadframe.h"
#include "ibis/package/package_rlc.h"
#include "mainwindow/schematic_to_symbol.h"
#include "schematic/spice_names.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/path_names.h"
#include "util/rounding.h"
#include "util/line_text.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Symbol units per metre (1 mm is 20 units).
constexpr double SymbolScale = 20000;
// The longest line the sub-circuit buffer holds.
constexpr size_t MaxSubcircuitLineLength = 255;

bool IsGridFamily(int type) { return type == pfBga || type == pfPga; }
bool IsPeripheralFamily(int type) {
    return type == pfDil || type == pfSop || type == pfTssop || type == pfQfp || type == pfQfn || type == pfSoic;
}

// One pin of the current die with its grid position.
struct PackagePin {
    const IbisPinCell* cell;
    int column, row;
};

// The pins of the current die in export order: grid families column by
// column, peripheral families [1, 1..PinCount]. Cells holding no pin are left
// out. False when a peripheral count does not fit a column.
bool PackagePins(std::vector<PackagePin>& pins) {
    const IbisState& s = Ibis();
    pins.clear();
    const int d = s.CurrentDie;
    // A current die outside 1..IbisDies yields no pins but is not a failure.
    if (d < 1 || d > IbisDies) return true;
    const size_t di = static_cast<size_t>(d);
    if (IsGridFamily(s.PackageType)) {
        // Grid extents are clamped to the table size, and Find skips cells absent from the table.
        for (int i = 1; i <= std::min(s.GridMaxColumn[di], IbisGridSize); ++i)
            for (int j = 1; j <= std::min(s.GridMaxRow[di], IbisGridSize); ++j)
                if (const IbisPinCell* c = s.PinGrid.Find(i, j, d); c && !c->Empty()) pins.push_back({c, i, j});
    } else if (IsPeripheralFamily(s.PackageType)) {
        if (s.PinCount > IbisGridSize) return false;
        for (int n = 1; n <= s.PinCount; ++n)
            if (const IbisPinCell* c = s.PinGrid.Find(1, n, d); c && !c->Empty()) pins.push_back({c, 1, n});
    }
    return true;
}

bool FilterPasses(const PackageExportOptions& o, const IbisPinCell& c) {
    // With the RLC box off no pin passes, which leaves the pin lists and element lines empty.
    // RlcOf is the combo index: 0 all pins, 1 ground, 2 power, 3 signal; any other index passes
    // none.
    if (!o.Rlc) return false;
    switch (o.RlcOf) {
    case 0: return true;
    case 1: return c.PinType == pkGround;
    case 2: return c.PinType == pkPower;
    case 3: return c.PinType == pkSignal;
    default: return false;
    }
}

std::string PaddedPinName(const std::string& name) {
    // Names shorter than four characters are padded with blanks, "A1" giving "A1  "; longer names
    // are left whole.
    return name.size() < 4 ? name + std::string(4 - name.size(), ' ') : name;
}

std::string IbisPinLine(const IbisPinCell& c) {
    // R is written as stored, L scaled by 1e9 with an "n" suffix and C by 1e12 with "p".
    return PaddedPinName(c.PinName) + " " + c.SignalName + " " + c.ModelName + " " + FixedDot(c.PinR, 4, 2) + " " +
           FixedDot(c.PinL * 1e9, 4, 3) + "n " + FixedDot(c.PinC * 1e12, 4, 3) + "p";
}

void AppendPinNumberLines(const IbisPinCell& c, std::vector<std::string>& out) {
    for (int k = 1; k <= std::min(c.SegmentCount, IbisMaxSegments); ++k) {
        const size_t i = static_cast<size_t>(k);
        // Only the first segment line carries the signal name; each line states Len=0 and ends
        // with '/'.
        std::string line = (k == 1 ? c.SignalName : std::string()) + " Len=0";
        const std::string r = FixedDot(c.SegR[i], 5, 3), l = FixedDot(c.SegL[i] * 1e9, 5, 3),
                          cap = FixedDot(c.SegC[i] * 1e12, 5, 3);
        // A value is omitted when its rounded text is 0.000, so a ball with zero capacitance lists
        // only R and L.
        if (r != "0.000") line += " R=" + r;
        if (l != "0.000") line += " L=" + l + "n";
        if (cap != "0.000") line += " C=" + cap + "p ";
        out.push_back(line + "/");
    }
}

// The date and the time of a "dd/mm/yyyy hh:mm:ss" text.
void SplitDateTime(const std::string& dateTime, std::string& date, std::string& time) {
    const size_t blank = dateTime.find(' ');
    date = dateTime.substr(0, blank);
    // Without a blank the whole text is the date and the time is empty.
    time = blank == std::string::npos ? std::string() : dateTime.substr(blank + 1);
}

// Rounds to whole symbol units, halves to even.
long SymbolUnits(double metres) { return static_cast<long>(Round(metres * SymbolScale)); }

// The IBIS lines before they are made line-safe.
std::vector<std::string> PackageIbisLines(const PackageExportOptions& o, const std::string& dateTime) {
    const IbisState& s = Ibis();
    std::vector<std::string> out;
    std::string date, time;
    SplitDateTime(dateTime, date, time);
    out.push_back("|-------------------------(" + date + "," + time + ")-------------------------------");
    out.push_back("| Generate Ibis file from " + s.FileName);
    // RlcPack adds the [Package] block of typical, minimum and maximum package R, L and C, in the
    // same units as the pin lines.
    if (o.RlcPack) {
        out.insert(out.end(), {"|", "[Package]", "|           typ min max"});
        out.push_back("R_pkg   " + FixedDot(s.RPackTyp, 5, 3) + " " + FixedDot(s.RPackMin, 5, 3) + " " +
                      FixedDot(s.RPackMax, 5, 3));
        out.push_back("L_pkg   " + FixedDot(s.LPackTyp * 1e9, 5, 3) + "n " + FixedDot(s.LPackMin * 1e9, 5, 3) + "n " +
                      FixedDot(s.LPackMax * 1e9, 5, 3) + "n ");
        out.push_back("C_pkg   " + FixedDot(s.CPackTyp * 1e12, 5, 3) + "p " + FixedDot(s.CPackMin * 1e12, 5, 3) +
                      "p " + FixedDot(s.CPackMax * 1e12, 5, 3) + "p ");
    }
    out.insert(out.end(), {"|", "|------------[Package Pins]---------------", "|", "[Pins]"});
    const bool grid = IsGridFamily(s.PackageType), peripheral = IsPeripheralFamily(s.PackageType);
    // Families with no layout get the headers up to [Pins] and nothing more.
    if (!grid && !peripheral) return out;
    std::vector<PackagePin> pins;
    // A peripheral pin count too large for a column is reported as a comment line and ends the
    // text.
    if (!PackagePins(pins)) {
        out.push_back("| " + TooManyPinsText(s.PinCount));
        return out;
    }
    for (const PackagePin& p : pins)
        if (FilterPasses(o, *p.cell)) out.push_back(IbisPinLine(*p.cell));
    // [Number Of Pins] states PinCount, not the number of pin lines the filter let through.
    out.insert(out.end(), {"|", "[Number Of Pins] " + Str(s.PinCount), "|"});
    // The [Pin Numbers] section comes for every peripheral package even with the RLC box off, then
    // holding only its header; [End Pin Numbers] is written for grid packages only.
    if (o.Rlc || peripheral) {
        out.insert(out.end(), {"|", "|-------------[Package Details]---------------", "|", "[Pin Numbers]"});
        for (const PackagePin& p : pins)
            if (FilterPasses(o, *p.cell)) AppendPinNumberLines(*p.cell, out);
        if (grid) out.push_back("[End Pin Numbers]");
    }
    // The coupling values are totals per pin (each pin's sum over the other
    // pins), not entries of a pin-pair matrix: they go out as comments.
    if (o.LMatrix || o.CMatrix) {
        out.insert(out.end(), {"|", "|--------------[C, L Matrix]-------------------", "|"});
        // field is a pointer to a member, so one loop writes either MutualL in nH or MutualC in
        // pF; pins whose total is 0 are left out, and the RLC filter does not apply.
        const auto totals = [&](const std::string& title, double IbisPinCell::*field, double scale,
                                const std::string& unit) {
            out.push_back("| " + title + " (per pin, summed over the other pins)");
            for (const PackagePin& p : pins)
                if (p.cell->*field != 0)
                    out.push_back("| " + PaddedPinName(p.cell->PinName) + " " + p.cell->SignalName + " " +
                                  FixedDot(p.cell->*field * scale, 5, 3) + unit);
        };
        if (o.LMatrix) totals("Mutual inductance", &IbisPinCell::MutualL, 1e9, "n");
        if (o.CMatrix) totals("Mutual capacitance", &IbisPinCell::MutualC, 1e12, "p");
        out.push_back("|");
    }
    return out;
}

}  // namespace

// Names come from the IBIS file (and its file name): each line goes out as one
// line, whatever they hold.
std::vector<std::string> IbisPackageTextLines(const PackageExportOptions& o, const std::string& dateTime) {
    std::vector<std::string> out = PackageIbisLines(o, dateTime);
    for (std::string& l : out) l = NetlistLineText(std::move(l));
    return out;
}

std::string SubcircuitTooLongText() {
    return "The package sub-circuit does not fit the " + Str(MaxSubcircuitLines) + "-line buffer: nothing written.";
}

bool BuildPackageSubcircuit(const PackageExportOptions& o, const std::string& dateTime, std::string& error) {
    const IbisState& s = Ibis();
    error.clear();
    std::vector<std::string> lines;
    // The sub-circuit is named after the IBIS file's base name, made SPICE-safe.
    std::string name = PathBaseName(s.FileName);
    MakeSpiceName(name);
    lines.push_back("* " + dateTime);
    lines.push_back("* " + PackageTypeName(s.PackageType) + " Subcircuit from IBIS file \"" + s.FileName + "\"");
    lines.push_back("* Generated by Rudevi 2.9");

    const bool grid = IsGridFamily(s.PackageType), peripheral = IsPeripheralFamily(s.PackageType);
    // Other families get the three header comment lines only, with no .subckt.
    if (grid || peripheral) {
        // No sub-circuit from a package the layout refuses (its R, L, C are not numbers).
        error = PackageGeometryProblem();
        // These refusals return before the buffer is touched, so the previous sub-circuit stays in
        // SymbolTools().
        if (!error.empty()) return false;
        std::vector<PackagePin> pins;
        if (!PackagePins(pins)) {
            error = TooManyPinsText(s.PinCount);
            return false;
        }
        if (grid) ComputeAverageRLCBga();
        lines.insert(lines.end(), {"*", ".subckt " + name + " (", "* Dump all R,L,C of all pins"});

        // Nodes of each pin: peripheral pin n runs from n through n + 2000 to
        // n + 1000 with the common node PinCount + 1; grid pin r (the r-th pin in
        // column order) from 3r - 1 through 3r to 3r + 1, the common node after
        // the last pin's.
        struct Branch {
            const IbisPinCell* cell;
            long in, mid, out;
        };
        std::vector<Branch> branches;
        long common = 0;
        std::vector<std::string> ports;
        // Example with PinCount = 8: ports 1..8 and 1001..1008, common node 9; pin 3 runs from 3
        // to 2003 through R and from 2003 to 1003 through L. Ports are listed for every pin
        // number, empty cells included.
        if (peripheral) {
            for (int n = 1; n <= s.PinCount; ++n) ports.push_back(Str(n));
            for (int n = 1; n <= s.PinCount; ++n) ports.push_back(Str(n + 1000));
            common = s.PinCount + 1;
            for (const PackagePin& p : pins) branches.push_back({p.cell, p.row, p.row + 2000L, p.row + 1000L});
        } else {
            // Grid example: the first pin takes nodes 2, 3 and 4, the second 5, 6 and 7, and with
            // two pins the common node is 8; only the in and out nodes are ports, written as
            // "2,4,".
            long r = 0;
            for (const PackagePin& p : pins) {
                ++r;
                ports.push_back(Str(static_cast<int>(3 * r - 1)) + "," + Str(static_cast<int>(3 * r + 1)) + ",");
                branches.push_back({p.cell, 3 * r - 1, 3 * r, 3 * r + 1});
            }
            common = 3 * r + 2;
        }
        // Ports are packed onto continuation lines beginning with '+', and a new line is started
        // once one passes 64 characters; the last line adds the common node and closes the list.
        std::string buffer = "+";
        for (const std::string& port : ports) {
            buffer += port + (peripheral ? " " : "");
            if (buffer.size() > 64) {
                lines.push_back(buffer);
                buffer = "+";
            }
        }
        lines.push_back(buffer + " " + std::to_string(common) + ")");

        // Element names are the SPICE-safe signal name and the input node; when
        // two would read alike (the simulator ignores case) a '_' separates them.
        std::vector<std::string> signal;
        for (const Branch& b : branches) {
            std::string sn = b.cell->SignalName;
            MakeSpiceName(sn);
            signal.push_back(sn);
        }
        std::string separator;
        std::set<std::string> seen;
        // One collision among the filtered pins sets the separator for every element. Example:
        // signal A1 on node 23 and A12 on node 3 both read A123; with '_' they become A1_23 and
        // A12_3.
        for (size_t k = 0; k < branches.size(); ++k)
            if (FilterPasses(o, *branches[k].cell) &&
                !seen.insert(AsciiUpperCase(signal[k] + std::to_string(branches[k].in))).second)
                separator = "_";
        for (size_t k = 0; k < branches.size(); ++k) {
            const Branch& b = branches[k];
            if (!FilterPasses(o, *b.cell)) continue;
            const std::string N = std::to_string(b.in), mid = std::to_string(b.mid), out = std::to_string(b.out);
            const std::string id = signal[k] + separator + N;
            lines.push_back("* pin " + signal[k] + " in=" + N + ", out=" + out);
            // Each filtered pin becomes R from in to mid, C from mid to the common node and L from
            // mid to out, using the pin's totals.
            lines.push_back("r" + id + " " + N + " " + mid + " " + FixedDot(b.cell->PinR, 4, 2));
            lines.push_back("c" + id + " " + mid + " " + std::to_string(common) + " " +
                            FixedDot(b.cell->PinC * 1e12, 4, 3) + "p");
            lines.push_back("l" + id + " " + mid + " " + out + " " + FixedDot(b.cell->PinL * 1e9, 4, 3) + "n");
        }
        lines.push_back(".ends " + name);
        lines.push_back("*");
    }

    SymbolToolState& t = SymbolTools();
    // The buffer is emptied before the size check, so a sub-circuit that does not fit leaves it
    // empty.
    t.SubcircuitLines.clear();
    t.SubcircuitLineCount = 0;
    // The limits are MaxSubcircuitLines lines and 255 characters a line; nothing is added until
    // every line passes.
    const bool fits = lines.size() <= static_cast<size_t>(MaxSubcircuitLines) &&
                      std::all_of(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.size() <= MaxSubcircuitLineLength; });
    if (!fits) {
        error = SubcircuitTooLongText();
        return false;
    }
    for (const std::string& l : lines) AddSpiTextLine(l);
    return true;
}

std::string PackageExportRefusal() {
    const IbisState& s = Ibis();
    // A file name with no base part means no IBIS file is loaded; a file without pins has no
    // package either.
    if (PathBaseName(s.FileName).empty())
        return "The package has no name: load its IBIS file before exporting the package model.";
    if (s.PinCount < 1) return "The IBIS file \"" + s.FileName + "\" has no pins: there is no package to export.";
    return {};
}

std::string OutputNameRefusal(const std::string& outputName) {
    // A name of blanks only is refused as no name.
    if (!TrimBlanks(PathBaseName(outputName)).empty()) return {};
    return "The field \"Save to\" holds no file name: type the name to save to.";
}

std::string PackageSubcircuitFileName(const std::string& outputName) {
    // The extension becomes .cir, then the name without its folder is made SPICE-safe.
    std::string name = ExtractFileNamePart(ReplaceExtension(outputName, ".cir"));
    MakeSpiceName(name);
    return name;
}

void WriteSubcircuitLines(const std::string& path) {
    const SymbolToolState& t = SymbolTools();
    // Only the first SubcircuitLineCount lines are written, clamped to the lines actually held.
    std::vector<std::string> lines(t.SubcircuitLines.begin(),
                                   t.SubcircuitLines.begin() + std::min<size_t>(t.SubcircuitLines.size(),
                                                                               static_cast<size_t>(t.SubcircuitLineCount)));
    WriteTextLinesAtomic(path, lines);
}

bool PackageSymbolText(const std::string& name, const std::string& dateTime, std::string& text, std::string& error) {
    IbisState& s = Ibis();
    error.clear();
    // Example: a package width of 0.0125 m becomes W = 250 units.
    const long W = SymbolUnits(s.PackageWidth), H = SymbolUnits(s.PackageHeight);
    const auto L = [](long v) { return std::to_string(v); };
    // The header, the bounding box and the four LIG lines of the package outline come first, then
    // the pins.
    std::vector<std::string> out = {"USER SYMBOL by Rudevi 2.9",
                                    "SYM  #" + name,
                                    "DATE " + dateTime,
                                    "BB(0,0," + L(W) + "," + L(H) + ")",
                                    "TITLE 0 0 #" + name,
                                    "MODEL 3000",
                                    "VIS 2",
                                    "REC(0,0,0,0,g)",
                                    "LIG(0,0," + L(W) + ",0)",
                                    "LIG(" + L(W) + ",0," + L(W) + "," + L(H) + ")",
                                    "LIG(" + L(W) + "," + L(H) + ",0," + L(H) + ")",
                                    "LIG(0," + L(H) + ",0,0)"};
    const bool grid = IsGridFamily(s.PackageType);
    bool laidOut = true;
    // The layout is rerun for the package's family, so the segments and totals drawn are current;
    // families without a layout keep laidOut true and draw only the outline.
    switch (s.PackageType) {
    case pfQfp:
    case pfQfn: laidOut = GenerateQfpLeadframe(0, 0) && ComputeAverageRLCQfpDil(); break;
    case pfDil:
    case pfSop:
    case pfTssop:
    case pfSoic: laidOut = GenerateDilLeadframe(0, 0) && ComputeAverageRLCQfpDil(); break;
    case pfBga:
    case pfPga: laidOut = GenerateBgaLeadframe(0, 0) && ComputeAverageRLCBga(); break;
    default: break;
    }
    std::vector<PackagePin> pins;
    // Any refusal of the layout, the averages or the pin list ends without text.
    if (!laidOut || !PackagePins(pins)) {
        error = TooManyPinsText(s.PinCount);
        return false;
    }
    const size_t di = static_cast<size_t>(s.CurrentDie);
    // Extents matter only for grid packages, to tell outer balls from inner ones.
    const int nc = grid ? s.GridMaxColumn[di] : 0, nr = grid ? s.GridMaxRow[di] : 0;
    const auto line = [&](const std::string& pinName, double x1, double y1, double x2, double y2) {
        out.push_back("LIG(" + L(SymbolUnits(x1)) + "," + L(SymbolUnits(y1)) + "," + L(SymbolUnits(x2)) + "," +
                      L(SymbolUnits(y2)) + "," + pinName + ")");
    };
    for (const PackagePin& p : pins) {
        const IbisPinCell& c = *p.cell;
        // Pin kinds of the symbol format: ground (1,0), power (1,10), signal (1,20), others (0,0).
        const char* kind = c.PinType == pkGround ? "1,0" : c.PinType == pkPower ? "1,10"
                                                         : c.PinType == pkSignal ? "1,20" : "0,0";
        out.push_back("PIN(" + L(SymbolUnits(c.PosX)) + "," + L(SymbolUnits(c.PosY)) + "," + kind + ")" +
                      c.SignalName);
        // Every line of a pin is labelled with the signal and pin name joined by '_'.
        const std::string pinName = c.SignalName + "_" + c.PinName;
        for (int k = 1; k <= std::min(c.SegmentCount, IbisMaxSegments); ++k) {
            const size_t i = static_cast<size_t>(k);
            // A grid layout records all its segments and draws those its check boxes ask for.
            const bool drawn = !grid || LayoutLineDrawn(GridSegmentRole(c, k));
            if (drawn) line(pinName, c.SegX1[i], c.SegY1[i], c.SegX2[i], c.SegY2[i]);
        }
        // Inner grid balls, away from the outer ring, also get a zero-length line at the ball.
        if (grid && p.column != 1 && p.column != nc && p.row != 1 && p.row != nr)
            line(pinName, c.PosX, c.PosY, c.PosX, c.PosY);
    }
    const SymbolToolState& t = SymbolTools();
    // The sub-circuit buffer, as the last BuildPackageSubcircuit left it, follows as SPI lines.
    for (int k = 0; k < t.SubcircuitLineCount && k < static_cast<int>(t.SubcircuitLines.size()); ++k)
        out.push_back("SPI " + t.SubcircuitLines[static_cast<size_t>(k)]);
    out.push_back("FSYM");
    text.clear();
    // Every line goes through NetlistLineText and ends with a newline.
    for (const std::string& l : out) text += NetlistLineText(l) + "\n";
    return true;
}

bool WritePackageSymbolFile(const std::string& fileName, const std::string& name, const std::string& dateTime,
                            std::string& error) {
    std::string text;
    // A refused symbol writes no file.
    if (!PackageSymbolText(name, dateTime, text, error)) return false;
    WriteTextFileAtomic(fileName, text);
    return true;
}

std::vector<std::string> HiddenKeywordLines() {
    const IbisState& s = Ibis();
    const struct {
        const char* key;
        double value;
    } keys[] = {{"|ic_width = ", s.DieWidth[1]},         {"|ic_height = ", s.DieHeight[1]},
                {"|ic_thickness = ", s.DieThickness[1]}, {"|ic_xstart = ", s.DieXStart[1]},
                {"|ic_ystart = ", s.DieYStart[1]},       {"|ic_altitude = ", s.DieAltitude[1]},
                {"|lead_altitude = ", s.LeadAltitude[1]}, {"|pack_pitch = ", s.PackagePitch[1]},
                {"|pack_cavity = ", s.PackageCavity},    {"|pack_width = ", s.PackageWidth},
                {"|pack_height = ", s.PackageHeight},    {"|pack_ball = ", s.BallRadius[1]}};
    std::vector<std::string> out;
    // Each of the twelve values, die 1 for the per-die ones, is multiplied by 1000 and given an
    // 'm' suffix.
    for (const auto& k : keys) out.push_back(k.key + FixedDot(k.value * 1000, 4, 3) + "m");
    return out;
}
