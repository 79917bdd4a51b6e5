/*
 * Turns a tab-separated ball map into a BGA matrix, and the matrix into IBIS pin lines.
 * LoadBallMap splits each line with SplitBallMapLine, then trims and checks every field. It writes
 * into the matrix only after every line has passed, so a refused map leaves the matrix untouched.
 * BgaIbisPinLines walks the loaded extent column by column. It names each ball by its row label
 * and column number and takes its model from BgaModelName.
 */
#include "ibis/views/bga_matrix.h"

#include "ibis/reader/package_map_style.h"
#include "schematic/tables.h"
#include "util/path_names.h"
#include "util/line_text.h"

#include <algorithm>

// An empty line gives no fields, and two TABs in a row give an empty field: "A\t\tB" gives {"A",
// "", "B"}. For "A\t", the TAB at 1 pushes "A" and sets start to 2, which equals the size, so the
// loop ends with {"A"}.
std::vector<std::string> SplitBallMapLine(const std::string& line) {
    std::vector<std::string> fields;
    if (line.empty()) return fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;  // the line ended with a TAB: no field after it
}

namespace {

// A blank or an ASCII control character: either would split a pin line.
bool SplitsPinLine(char c) { return c == ' ' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// The field without the blanks and control characters at its ends.
std::string TrimmedField(const std::string& field) {
    // Trims from both ends toward the middle; a field made only of blanks and control characters
    // becomes empty, so it leaves its cell as it was.
    std::size_t b = 0, e = field.size();
    while (b < e && SplitsPinLine(field[b])) ++b;
    while (e > b && SplitsPinLine(field[e - 1])) --e;
    return field.substr(b, e - b);
}

}  // namespace

std::string LoadBallMap(BgaMatrix& m, const std::vector<std::string>& lines) {
    const int rows = static_cast<int>(lines.size());
    if (rows > kBgaMatrixMax)
        return "Too many rows in the ball map: " + std::to_string(rows) + " (at most " +
               std::to_string(kBgaMatrixMax) + ")";
    // Every line is split and checked into this buffer first, so that any refusal returns before a
    // single cell of m is written.
    std::vector<std::vector<std::string>> fields;
    fields.reserve(lines.size());
    for (int j = 0; j < rows; ++j) {
        fields.push_back(SplitBallMapLine(lines[static_cast<std::size_t>(j)]));
        if (fields.back().size() > static_cast<std::size_t>(kBgaMatrixMax))
            return "Too many columns in line " + std::to_string(j + 1) + " of the ball map: " +
                   std::to_string(fields.back().size()) + " (at most " + std::to_string(kBgaMatrixMax) + ")";
        // A signal is one word of its pin line: blanks around it are dropped, a
        // blank inside it refuses the map.
        for (std::size_t k = 0; k < fields.back().size(); ++k) {
            std::string& f = fields.back()[k];
            f = TrimmedField(f);
            // After trimming, any blank or control character still present lies inside the field.
            if (std::any_of(f.begin(), f.end(), SplitsPinLine))
                return "Ball " + GridRowLabel(j + 1) + std::to_string(k + 1) + " (line " + std::to_string(j + 1) +
                       ", field " + std::to_string(k + 1) + ") of the ball map holds a blank: \"" +
                       NetlistLineText(f) + "\"";
        }
    }
    // Rows and columns count from 1 because index 0 of Cells is not used; field k of line j lands
    // in Cells[k + 1][j].
    for (int j = 1; j <= rows; ++j) {
        const auto& line = fields[static_cast<std::size_t>(j - 1)];
        for (std::size_t k = 0; k < line.size(); ++k)
            if (!line[k].empty()) m.Cells[k + 1][static_cast<std::size_t>(j)] = line[k];
        // The extent is the widest line so far or the earlier value, whichever is larger, so a
        // narrower reload keeps the old width.
        m.Columns = std::max(m.Columns, static_cast<int>(line.size()));
    }
    m.Rows = std::max(m.Rows, rows);
    return {};
}

std::string BgaModelName(const std::string& signal) {
    if (signal.size() <= 2) return "<model>";
    return signal.substr(0, 3) + "_model";
}

std::vector<std::string> BgaIbisPinLines(const BgaMatrix& m) {
    std::vector<std::string> out;
    for (int c = 1; c <= m.Columns; ++c)
        for (int r = 1; r <= m.Rows; ++r) {
            const std::string& signal = m.At(c, r);
            if (signal.empty()) continue;
            out.push_back(NetlistLineText(GridRowLabel(r) + std::to_string(c) + " " + signal + " " + BgaModelName(signal)));
        }
    return out;
}

std::string BgaIbisFileName(const std::string& mapFile) {
    return ShortText(ReplaceExtension(mapFile, ".ibs"));
}
