#pragma once
// A BGA ball map: a tab-separated matrix of signal names (.XY file, one line per
// ball row, one field per ball column), and the IBIS pin lines made from it,
// one per ball: ball name (row letters and column number), signal, model name.
#include <array>
#include <string>
#include <vector>

constexpr int kBgaMatrixMax = 64;  // rows and columns a map may have

struct BgaMatrix {
    // Cells[column][row], both from 1; index 0 is not used. Empty: no ball.
    std::array<std::array<std::string, kBgaMatrixMax + 1>, kBgaMatrixMax + 1> Cells;
    // The largest extent loaded so far (1 at start); a load never shrinks it.
    int Columns = 1, Rows = 1;
    const std::string& At(int column, int row) const { return Cells[column][row]; }
};

// The fields of one map line, split at its TABs; a TAB that ends the line
// opens no further field.
std::vector<std::string> SplitBallMapLine(const std::string& line);

// Writes the map's lines into the matrix: line j is row j, field k column k,
// without the blanks and control characters at its ends; an empty field leaves
// its cell as it was. A map of more than 64 lines, a line of more than 64
// fields or a field holding a blank or a control character (its pin line would
// get more words) is refused whole: the matrix stays as it was and the message
// tells why. Returns the message, empty on success.
std::string LoadBallMap(BgaMatrix& m, const std::vector<std::string>& lines);

// The model name of a signal: "<model>" for at most two characters, else its
// first three characters followed by "_model" (VDD -> VDD_model, DQ15 -> DQ1_model).
std::string BgaModelName(const std::string& signal);

// One line "ball signal model" per non-empty cell, column by column
// (A1, B1, ..., A2, B2, ...) over the loaded extent.
std::vector<std::string> BgaIbisPinLines(const BgaMatrix& m);

// The output name of a map file: its extension replaced by ".ibs" (added when
// it has none), cut to 255 characters.
std::string BgaIbisFileName(const std::string& mapFile);
