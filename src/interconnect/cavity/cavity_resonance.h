#pragma once
// The resonant frequencies of a rectangular cavity filled with a dielectric,
// as a two-dimensional cavity (width x length) or a three-dimensional box
// (width x length x height), and the table file the calculator saves.
//
// f(n, m, p) = K sqrt((n/W)^2 + (m/L)^2 + (p/H)^2), K = c / (2 sqrt(epsr)), with
// n along the width, m along the length and p along the height.
#include <string>
#include <vector>

// The calculator's stored values, kept for the life of the program.
struct PatchValues {
    double Width = 20.0;   // mm
    double Length = 15.0;  // mm
    double Height = 1.0;   // mm
    int Order = 5;         // modes 0 .. Order - 1
    double Epsr = 3.9;
};
PatchValues& Patch();

// 1 / (2 sqrt(epsr eps0 mu0)).
double ResonanceFactor(double epsr);
// f(n, m, p) in hertz; the sides in millimetres.
double ResonantFrequency(double k, double widthMm, double lengthMm, double heightMm, int n, int m, int p);

// The edit texts the table is read from (and the file repeats).
struct PatchTexts {
    std::string Width, Length, Height, Epsr, Order;
};
// The captions that name the entries in a refusal.
inline constexpr const char* PatchWidthCaption = "Width (mm)";
inline constexpr const char* PatchLengthCaption = "Length (mm)";
inline constexpr const char* PatchHeightCaption = "Height (mm)";
inline constexpr const char* PatchEpsrCaption = "Epsr";
inline constexpr const char* PatchOrderCaption = "Max order (0..n)";

// The entries read for a table: sides 0.01 .. 1e6 mm, permittivity 0.01 .. 100
// and the order, a whole number from 1 to 9 (the grid shows nine). The height
// is read only with `withHeight`. An entry that is no number within its bounds
// is refused naming it (Refusal set, Values not to be used).
struct PatchReading {
    PatchValues Values;
    std::string Refusal;
};
PatchReading ReadPatchEntries(const PatchTexts& texts, bool withHeight);

// The message of "Save" before any table is generated.
inline constexpr const char* PatchNothingToSaveMessage =
    "There is no table to save yet: press \"Generate Freqs\" first.";

// What a change of the order box does: an order read above 9 becomes 9, a
// negative or unreadable one 0 (the box shows the new text); otherwise the box
// keeps its text.
struct PatchOrderEntry {
    int Order = 0;
    bool Rewrite = false;
    std::string Text;  // the box's new text when Rewrite
};
PatchOrderEntry PatchOrderChange(const std::string& text);

// The table of f(n, m, p) in GHz: row m, column n, both 0 .. order - 1.
std::vector<std::vector<double>> ResonanceTable(const PatchValues& v, int p);
// A cell of the table as shown and saved: 4:2 in GHz.
std::string ResonanceCellText(double ghz);

// The text of the table file: the header with the edit texts, then one block
// (two dimensions) or one block per p = 0 .. order - 1 (three dimensions) of
// the values read from those texts.
std::string ResonanceFileText(const PatchTexts& texts, const PatchValues& values, bool threeD);
// Where the file goes: the chosen name without its extension, then ".txt".
std::string ResonanceFileName(const std::string& chosen);
