/*
 * Turns complex elements into the six shown formats, maps format names and list indexes both ways,
 * and builds curve names and parameter-list items. SParamCurveList keeps Simu, Meas and Mem
 * records in three vectors that every member reaches through Family. Family maps a name to its
 * vector or null, so an unknown name makes Count 0 and Add return 0, and Remove or Clear do
 * nothing. List rows run across the families in the order Simu, Meas, Mem. Resolve turns a row
 * into a family and a 1-based index, which At and RowTexts then use.
 */
#include "sparam/analysis/sparam_analysis_curves.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/scalar_math.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

// Indexed by the TypeFormatSParam value, so the enum order and this array must stay in step for
// both name conversions.
constexpr std::array<const char*, 6> FormatNames = {"MagLin", "MagdB", "Re", "Im", "PhDeg", "PhRad"};

// The mode letters of a mixed-mode element: "dd", "dc", "cd" or "cc", with the
// mixed-port numbers for a four-port.
std::string MixedElementText(int row, int col, int ports) {
    // A two-port has a single mixed port, so index 1 is d and any other value c.
    if (ports == 2) return std::string(row == 1 ? "d" : "c") + (col == 1 ? "d" : "c");
    const char mode[2] = {'d', 'c'};
    // Four-port indexes 1..4 go in pairs, 1 and 2 d and 3 and 4 c. For example, row 3 and col 2
    // give r = 2 and c = 1, hence "cd12".
    const int r = row - 1, c = col - 1;
    return std::string(1, mode[r / 2]) + mode[c / 2] + Str(r % 2 + 1) + Str(c % 2 + 1);
}

}  // namespace

double ConvertFormatParam(complexe myParam, TypeFormatSParam mySFormat) {
    const double a = myParam.Re, b = myParam.Im;
    switch (mySFormat) {
        case TypeFormatSParam::MagLin:
            return std::sqrt(a * a + b * b);
        case TypeFormatSParam::MagdB:
            // The 1e-12 keeps log10 finite at zero magnitude, giving -240 dB instead of -inf.
            return 20 * std::log10(std::sqrt(a * a + b * b) + 1e-12);
        case TypeFormatSParam::Re:
            return a;
        case TypeFormatSParam::Im:
            return b;
        case TypeFormatSParam::PhDeg:
            // 57.29577951308232 is 180/pi.
            return PhaseAngle(b, a) * 57.29577951308232;
        case TypeFormatSParam::PhRad:
            return PhaseAngle(b, a);
    }
    // Reached only by a value outside the six enumerators.
    return 0;
}

std::string ConvertSFormatToString(TypeFormatSParam mySFormat) {
    return FormatNames[static_cast<std::size_t>(mySFormat)];
}

TypeFormatSParam ConvertStringToSFormat(const std::string& mySFormatStr) {
    // Exact, case-sensitive match against the names.
    for (std::size_t k = 0; k < FormatNames.size(); ++k)
        if (mySFormatStr == FormatNames[k]) return static_cast<TypeFormatSParam>(k);
    return TypeFormatSParam::MagLin;
}

TypeFormatSParam SFormatOfIndex(int index) {
    return index >= 0 && index < 6 ? static_cast<TypeFormatSParam>(index) : TypeFormatSParam::MagLin;
}

std::vector<std::string> ParameterListItems(int ports, bool abcd) {
    if (abcd) return ports <= 2 ? std::vector<std::string>{"A", "B", "C", "D"} : std::vector<std::string>{};
    std::vector<std::string> items;
    for (int i = 1; i <= ports; ++i)
        for (int j = 1; j <= ports; ++j) items.push_back("S" + Str(i) + Str(j));
    return items;
}

bool ElementOfListItem(int item, int ports, int& row, int& col) {
    if (ports < 1 || item < 1 || item > ports * ports) return false;
    // For example, item 6 with 3 ports gives row = 5 / 3 + 1 = 2 and col = 6 - 3 = 3, i.e. S23.
    row = (item - 1) / ports + 1;
    col = item - (row - 1) * ports;
    return true;
}

std::string SParamCurveName(TypeMode mode, const std::string& type, const std::string& family, int source,
                            TypeFormatSParam format, int row, int col, int ports, const std::string& unit) {
    // For example, "-Meas2-".
    const std::string origin = "-" + family + Str(source) + "-";
    const std::string f = ConvertSFormatToString(format);
    if (mode == TypeMode::Mixed) {
        // Mixed names exist only for two- and four-ports; any other count gives an empty name.
        if (ports != 2 && ports != 4) return {};
        // ABCD and the extraction types are named as S in mixed mode.
        const std::string t = type == "Z" || type == "Y" ? type : "S";
        return t + MixedElementText(row, col, ports) + origin + f;
    }
    if (type == "Z" || type == "Y") return type + Str(row) + Str(col) + origin + f;
    if (type == "ABCD" && row >= 1 && row <= 2 && col >= 1 && col <= 2) {
        const char* letters[2][2] = {{"A", "B"}, {"C", "D"}};
        return letters[row - 1][col - 1] + origin + f;
    }
    if (type == "Zseries" || type == "Zparallel") return type + origin + f;
    // L and C carry the unit text in place of a format name.
    if (type == "L" || type == "C") return type + origin + unit;
    // Plain S, any unknown type and an ABCD element outside 2x2 all land here. For example,
    // "S21-Simu1-MagdB".
    return "S" + Str(row) + Str(col) + origin + f;
}

std::string CurveColorText(TColor c) {
    char text[16];
    // %04X pads to four digits but prints more when needed, e.g. 255 gives "0x00FF".
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(c));
    return text;
}

complexe SmithImpedance(Point2DType g, complexe zref) {
    // At g = 1 the denominator 1 - g is zero, so this point is answered before converting.
    if (g.x == 1 && g.y == 0)
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    return ImpedanceFromReflection({g.x, g.y}, zref);
}

// ---- the curve list

std::vector<SParamCurveRecord>* SParamCurveList::Family(const std::string& family) {
    // Reuses the const lookup; casting away const is valid because *this is non-const here.
    return const_cast<std::vector<SParamCurveRecord>*>(std::as_const(*this).Family(family));
}

const std::vector<SParamCurveRecord>* SParamCurveList::Family(const std::string& family) const {
    if (family == "Simu") return &simu_;
    if (family == "Meas") return &meas_;
    if (family == "Mem") return &mem_;
    return nullptr;
}

int SParamCurveList::Count(const std::string& family) const {
    const auto* f = Family(family);
    return f ? static_cast<int>(f->size()) : 0;
}

int SParamCurveList::RowCount() const { return Count("Simu") + Count("Meas") + Count("Mem"); }

int SParamCurveList::Add(const std::string& family, const SParamCurveRecord& record) {
    auto* f = Family(family);
    // Returns 0 when nothing is added, otherwise the new size, which is the new record's 1-based
    // index.
    if (!f || Full(family)) return 0;
    f->push_back(record);
    return static_cast<int>(f->size());
}

void SParamCurveList::Remove(const std::string& family, int k) {
    auto* f = Family(family);
    // An unknown family or out-of-range k is ignored.
    if (f && k >= 1 && k <= static_cast<int>(f->size())) f->erase(f->begin() + (k - 1));
}

void SParamCurveList::Clear(const std::string& family) {
    if (auto* f = Family(family)) f->clear();
}

SParamCurveRecord& SParamCurveList::At(const std::string& family, int k) {
    return const_cast<SParamCurveRecord&>(std::as_const(*this).At(family, k));
}

const SParamCurveRecord& SParamCurveList::At(const std::string& family, int k) const {
    const auto* f = Family(family);
    if (!f || k < 1 || k > static_cast<int>(f->size())) throw RangeError();
    return (*f)[static_cast<std::size_t>(k - 1)];
}

bool SParamCurveList::Resolve(int row, std::string& family, int& k) const {
    if (row < 1) return false;
    // For example, with 2 Simu and 3 Meas curves, row 4 passes Simu (row becomes 2) and resolves
    // to Meas curve 2.
    for (const char* name : {"Simu", "Meas", "Mem"}) {
        const int n = Count(name);
        if (row <= n) {
            family = name;
            k = row;
            return true;
        }
        row -= n;
    }
    return false;
}

std::array<std::string, SParamCurveList::ShownColumns> SParamCurveList::RowTexts(int row) const {
    std::string family;
    int k = 0;
    // A row beyond the curves gives six empty texts.
    if (!Resolve(row, family, k)) return {};
    const SParamCurveRecord& r = At(family, k);
    return {r.Name, family + Str(r.Source), r.Type, ConvertSFormatToString(r.Format), r.Visible ? "yes" : "no",
            CurveColorText(r.Color)};
}
