// The analysis window's plain curve helpers: display formats, curve names,
// parameter lists, the curve list's rows after removals, the Smith read-out's
// impedance, and where a saved source lands.
#include "common/test_folder.h"
#include "sparam/analysis/sparam_analysis_curves.h"
#include "sparam/data/sparam_matrix.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

// Each case converts z to one display format. MagdB adds 1e-12 to the magnitude before the
// logarithm, so 3+4j gives 20·log10(5+1e-12) and 0 gives 20·log10(1e-12) = -240 instead of minus
// infinity. The phase of 0 is expected to be 90 degrees, and -1 with a tiny negative imaginary
// part lands on -π, the lower side of the branch cut.
TEST(SParamAnalysisCurves, FormatsOfAComplexValue) {
    using F = TypeFormatSParam;
    const struct {
        complexe z;
        F format;
        double want;
    } cases[] = {
        {{3, 4}, F::MagLin, 5},        {{3, 4}, F::MagdB, 20 * std::log10(5 + 1e-12)},
        {{0, 0}, F::MagdB, -240},      {{3, -4}, F::Re, 3},
        {{3, -4}, F::Im, -4},          {{0, 0}, F::PhDeg, 90},
        {{-1, 0}, F::PhDeg, 180},      {{0, -2}, F::PhDeg, -90},
        {{-1, -1e-30}, F::PhRad, -M_PI},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ConvertFormatParam(c.z, c.format), c.want, 1e-9)
            << c.z.Re << "," << c.z.Im << " " << ConvertSFormatToString(c.format);
    // Each of the first six format indexes must survive a trip to its name and back.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(ConvertStringToSFormat(ConvertSFormatToString(SFormatOfIndex(k))), SFormatOfIndex(k));
    EXPECT_EQ(ConvertSFormatToString(F::PhDeg), "PhDeg");
    // A name that is not recognised falls back to MagLin; it is not matched loosely to PhDeg.
    EXPECT_EQ(ConvertStringToSFormat("PhaseDeg"), F::MagLin);
}

// A name is built as element, family and source, then format. ABCD on two ports names the single
// letter (row 2, col 1 gives "C"). ABCD on three ports is named as S. Zseries drops the element,
// and L shows the unit passed in ("nH") in place of the format. In mixed mode a two-port gives
// "Sdc" with no digits, while a four-port gives mode and pair indexes ("Zcd12"). A three-port in
// mixed mode gives no name.
TEST(SParamAnalysisCurves, CurveNames) {
    using F = TypeFormatSParam;
    const TypeMode se = TypeMode::SingleEnded, mm = TypeMode::Mixed;
    const struct {
        TypeMode mode;
        const char *type, *family;
        int source;
        F format;
        int row, col, ports;
        const char* want;
    } cases[] = {
        {se, "Z", "Simu", 1, F::MagdB, 2, 1, 2, "Z21-Simu1-MagdB"},
        {se, "S", "Meas", 2, F::PhDeg, 1, 1, 2, "S11-Meas2-PhDeg"},
        {se, "ABCD", "Simu", 1, F::MagLin, 2, 1, 2, "C-Simu1-MagLin"},
        {se, "ABCD", "Simu", 1, F::MagLin, 3, 1, 3, "S31-Simu1-MagLin"},
        {se, "Zseries", "Meas", 1, F::Re, 1, 2, 2, "Zseries-Meas1-Re"},
        {se, "L", "Simu", 2, F::MagLin, 1, 2, 2, "L-Simu2-nH"},
        {mm, "S", "Simu", 1, F::MagdB, 1, 2, 2, "Sdc-Simu1-MagdB"},
        {mm, "Z", "Meas", 1, F::Im, 3, 2, 4, "Zcd12-Meas1-Im"},
        {mm, "S", "Simu", 1, F::MagLin, 2, 4, 4, "Sdc22-Simu1-MagLin"},
        {mm, "S", "Simu", 1, F::MagLin, 1, 1, 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SParamCurveName(c.mode, c.type, c.family, c.source, c.format, c.row, c.col, c.ports, "nH"), c.want);
}

TEST(SParamAnalysisCurves, ParameterListsAndTheirElements) {
    EXPECT_EQ(ParameterListItems(2, false), (std::vector<std::string>{"S11", "S12", "S21", "S22"}));
    EXPECT_EQ(ParameterListItems(2, true), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(ParameterListItems(3, true).empty());
    EXPECT_EQ(ParameterListItems(4, false).size(), 16u);
    int row = 0, col = 0;
    // Items count from 1 in row-major order. Item 3 of a two-port is its third entry, row 2 col 1.
    // Item 7 of a four-port gives row (7-1)/4+1 = 2 and col (7-1)%4+1 = 3.
    ASSERT_TRUE(ElementOfListItem(3, 2, row, col));  // "C" or "S21"
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);
    ASSERT_TRUE(ElementOfListItem(7, 4, row, col));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 3);
    // No selection, the 17th item of a four-port, a source without ports.
    for (const auto& [item, ports] : {std::pair{0, 2}, std::pair{17, 4}, std::pair{1, 0}})
        EXPECT_FALSE(ElementOfListItem(item, ports, row, col)) << item << " of " << ports;
}

// Rows are numbered from 1 across the families in the order of the adds, so both Simu rows come
// before the Meas rows.
TEST(SParamAnalysisCurves, ListRowsFollowRemovals) {
    SParamCurveList list;
    const auto record = [](const char* name, int source) {
        SParamCurveRecord r;
        r.Name = name;
        r.Source = source;
        r.Color = 0xFF;
        return r;
    };
    list.Add("Simu", record("a", 1));
    list.Add("Simu", record("b", 2));
    list.Add("Meas", record("m1", 1));
    list.Add("Meas", record("m2", 2));
    std::string family;
    int k = 0;
    ASSERT_TRUE(list.Resolve(4, family, k));
    EXPECT_EQ(family, "Meas");
    EXPECT_EQ(k, 2);
    // The row's texts are name, family plus source, type, format, shown flag and the colour in hex
    // (0xFF shows as "0x00FF"). The fields the record leaves untouched show as S, MagLin and yes.
    EXPECT_EQ(list.RowTexts(4), (std::array<std::string, 6>{"m2", "Meas2", "S", "MagLin", "yes", "0x00FF"}));
    // Row 5 lies past the four rows, and row 0 is invalid because rows count from 1.
    EXPECT_FALSE(list.Resolve(5, family, k));
    EXPECT_FALSE(list.Resolve(0, family, k));
    // Row 1 removed twice: both Simu curves go, the Meas curves move up.
    for (int i = 0; i < 2; ++i) {
        // Resolving row 1 again after each removal matters: once "a" goes, "b" becomes row 1.
        ASSERT_TRUE(list.Resolve(1, family, k));
        list.Remove(family, k);
    }
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.RowTexts(1)[0], "m1");
    // Two Meas curves plus six adds still count only five, so adds past five are not kept, and
    // index 6 is out of range.
    for (int i = 0; i < 6; ++i) list.Add("Meas", record("x", 1));
    EXPECT_EQ(list.Count("Meas"), 5);
    EXPECT_THROW(list.At("Meas", 6), RangeError);
}

TEST(SParamAnalysisCurves, SmithImpedanceOnTheGivenReference) {
    // SmithImpedance computes Zref·(1+Γ)/(1−Γ). Γ = 0 returns the reference itself (75 ohm), and Γ
    // = 1 divides by zero, which gives an infinite real part.
    const complexe z75 = SmithImpedance({0, 0}, {75, 0});
    EXPECT_DOUBLE_EQ(z75.Re, 75);
    EXPECT_DOUBLE_EQ(z75.Im, 0);
    const complexe z = SmithImpedance({0, 1}, {50, 0});  // 50 (1 + j) / (1 - j) = j 50
    EXPECT_NEAR(z.Re, 0, 1e-12);
    EXPECT_NEAR(z.Im, 50, 1e-12);
    EXPECT_TRUE(std::isinf(SmithImpedance({1, 0}, {50, 0}).Re));
}

// A source saved under a name whose folder holds a '.' stays in that folder.
TEST(SParamAnalysisCurves, SavedSourceStaysInTheChosenFolder) {
    TestFolder dir("save");
    std::filesystem::create_directories(JoinPath(dir.Path(), "run.v2"));
    SParamMatrix m(1);
    m.SetPortNumber(2);
    m.SetFreqNb(1);
    m.SetFreqPt(1, 1e6);
    m.FillMatrixCoreRI(1, 2, 1, 0.5, 0);
    // The extension of the chosen leaf is replaced by ".s2p", so "out" and "out.txt" both give
    // out.s2p. The '.' in "run.v2" is never taken as the start of an extension.
    for (const char* leaf : {"out", "o", "out.txt"}) {
        ASSERT_TRUE(m.WriteTouchstone(JoinPath(dir.Path(), std::string("run.v2/") + leaf)));
        const std::string base = std::string(leaf).substr(0, std::string(leaf).find('.'));
        EXPECT_TRUE(FileExists(JoinPath(dir.Path(), "run.v2/" + base + ".s2p"))) << leaf;
    }
    // Nothing may be written beside the folder under the folder's own stem.
    EXPECT_FALSE(FileExists(JoinPath(dir.Path(), "run.s2p")));
}

}  // namespace
