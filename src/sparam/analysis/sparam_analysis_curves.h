#pragma once
// The plain side of the "S Parameter Analysis" window's curves: how a complex
// element is shown (six formats), the names of the curves, the parameter lists
// of a source and the element an item of them names, and the records of the
// curve list ("Simu", "Meas" and "Mem" curves, in list order), kept in step
// with the plot engine's curves when one is removed.
#include "sparam/data/port_data.h"
#include "util/complex_math.h"
#include "util/points.h"
#include "util/types.h"

#include <array>
#include <string>
#include <vector>

using plat::TColor;

// How a complex value is shown.
enum class TypeFormatSParam { MagLin = 0, MagdB = 1, Re = 2, Im = 3, PhDeg = 4, PhRad = 5 };

// The captions of the format lists, in the order of TypeFormatSParam.
inline constexpr std::array<const char*, 6> SFormatCaptions = {"Mag (linear)", "Mag (dB)", "Real",
                                                               "Imag.",        "Phase (°)", "Phase (rad.)"};
// The parameter types a source panel offers, in list order.
inline constexpr std::array<const char*, 4> SourceTypeNames = {"S", "Z", "Y", "ABCD"};

// |z|, 20 log10(|z| + 1e-12), Re z, Im z, the phase in degrees or radians
// (PhaseAngle, in (-pi, pi], no unwrapping).
double ConvertFormatParam(complexe myParam, TypeFormatSParam mySFormat);
// "MagLin", "MagdB", "Re", "Im", "PhDeg", "PhRad".
std::string ConvertSFormatToString(TypeFormatSParam mySFormat);
// The inverse of ConvertSFormatToString; any other text gives MagLin.
TypeFormatSParam ConvertStringToSFormat(const std::string& mySFormatStr);
// The format of a list index 0..5; MagLin outside.
TypeFormatSParam SFormatOfIndex(int index);

// The items of a source's parameter list: "S" + i + j row by row for P ports,
// or "A", "B", "C", "D" for the type "ABCD" of a source of at most 2 ports
// (none for more ports).
std::vector<std::string> ParameterListItems(int ports, bool abcd);
// The matrix element item k (1-based) of that list names, row (k - 1) / P + 1;
// false for no selection (k < 1) or an item beyond the P x P elements.
bool ElementOfListItem(int item, int ports, int& row, int& col);

// The name of a curve (family "Simu" or "Meas", source 1 or 2, the type text
// "S", "Z", "Y", "ABCD", "Zseries", "Zparallel", "L" or "C"; unit is the unit
// text of L and C curves; ports the source's port count for mixed mode).
std::string SParamCurveName(TypeMode mode, const std::string& type, const std::string& family, int source,
                            TypeFormatSParam format, int row, int col, int ports, const std::string& unit);

// A colour as the list shows it: "0x" and the number in upper-case hexadecimal
// of at least 4 digits.
std::string CurveColorText(TColor c);

// The impedance at a point g of the Smith chart for a reference zref:
// zref (1 + g) / (1 - g); infinite (both parts +inf) at g = 1.
complexe SmithImpedance(Point2DType g, complexe zref);

// One curve of the list.
struct SParamCurveRecord {
    std::string Name;
    std::string Type = "S";  // "S", "Z", "Y", "ABCD", "Zseries", "Zparallel", "L", "C"
    TypeFormatSParam Format = TypeFormatSParam::MagLin;
    TypeMode Mode = TypeMode::SingleEnded;
    bool Visible = true;
    TColor Color = 0;
    int Source = 1;  // 1 or 2
    int Row = 1, Col = 1;
    // Mixed mode: the terminals (+, -) of mixed ports 1 and 2 when it was made.
    int MixedPairs[2][2] = {{1, 2}, {0, 0}};
    // L and C: the unit factor of the curve.
    double UnitScale = 1;
};

// The records of the "Simu", "Meas" and "Mem" curves, at most 5 a family, in
// the plot engine's order; list row r (from 1) names Simu curves first, then
// Meas, then Mem.
class SParamCurveList {
public:
    static constexpr int MaxPerFamily = 5;
    static constexpr int ShownColumns = 6;

    int Count(const std::string& family) const;
    bool Full(const std::string& family) const { return Count(family) >= MaxPerFamily; }
    int RowCount() const;  // curves over the three families
    // Appends a record (nothing when the family is full or unknown); its index.
    int Add(const std::string& family, const SParamCurveRecord& record);
    // Removes curve k; the later ones move down one place, as the engine's.
    void Remove(const std::string& family, int k);
    void Clear(const std::string& family);
    // Curve k (from 1); RangeError outside the family's count.
    SParamCurveRecord& At(const std::string& family, int k);
    const SParamCurveRecord& At(const std::string& family, int k) const;
    // The family and index a list row names; false for row 0 or beyond the curves.
    bool Resolve(int row, std::string& family, int& k) const;
    // The texts a list row shows: name, origin ("Simu1"), type, format name,
    // "yes"/"no", colour.
    std::array<std::string, ShownColumns> RowTexts(int row) const;

private:
    std::vector<SParamCurveRecord>* Family(const std::string& family);
    const std::vector<SParamCurveRecord>* Family(const std::string& family) const;
    std::vector<SParamCurveRecord> simu_, meas_, mem_;
};
