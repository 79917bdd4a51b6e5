#include "interconnect/cavity/cavity_resonance.h"

#include <gtest/gtest.h>

namespace {

// The initial values (20 mm x 15 mm, epsr 3.9, order 5): n along the width,
// m along the length.
TEST(CavityResonance, WorkedFrequencies) {
    const struct {
        double height;
        int p, n, m;
        const char* cell;
    } cases[] = {
        {1, 0, 1, 0, "3.80"},   // K / 0.02
        {1, 0, 0, 1, "5.06"},   // K / 0.015
        {1, 0, 0, 0, "0.00"},
        {1, 0, 1, 1, "6.33"},   // sqrt(3.795^2 + 5.060^2)
        {1, 1, 0, 0, "75.90"},  // K / 0.001
    };
    for (const auto& c : cases) {
        PatchValues v;
        v.Height = c.height;
        const auto t = ResonanceTable(v, c.p);
        ASSERT_EQ(t.size(), 5u);
        EXPECT_EQ(ResonanceCellText(t[std::size_t(c.m)][std::size_t(c.n)]), c.cell) << c.n << c.m << c.p;
    }
}

TEST(CavityResonance, OrderEntry) {
    const struct {
        const char* text;
        int order;
        bool rewrite;
        const char* shown;
    } cases[] = {
        {"12", 9, true, "9"}, {"2000", 0, true, "0"}, {"abc", 0, true, "0"},
        {"0", 0, true, "0"},  {"9", 9, false, ""},    {"3", 3, false, ""},
    };
    for (const auto& c : cases) {
        const PatchOrderEntry e = PatchOrderChange(c.text);
        EXPECT_EQ(e.Order, c.order) << c.text;
        EXPECT_EQ(e.Rewrite, c.rewrite) << c.text;
        EXPECT_EQ(e.Text, c.shown) << c.text;
    }
    // The entries' readings: defaults and bounds.
    EXPECT_EQ(ReadPatchSide("x"), 2.0);
    EXPECT_EQ(ReadPatchSide("0"), 0.01);
    EXPECT_EQ(ReadPatchEpsr("200"), 100);
    EXPECT_EQ(ReadPatchOrder("2.5"), 2);
}

// The saved table, exact: the header names the rows "m" on a line of its own.
TEST(CavityResonance, SavedTableText) {
    const PatchTexts texts{"20.00", "15.00", " 1.00", "3.90", " 2"};
    EXPECT_EQ(ResonanceFileText(texts, false),
              "Rudevi v2.9 - Cavity resonant frequency:\n"
              "\n"
              "Width (mm): 20.00\n"
              "Length (mm): 15.00\n"
              "Epsr: 3.90\n"
              "Max Order:  2\n"
              "Frequencies are given in GHz.\n"
              "\n"
              "m\n"
              " 0 1 \n"
              "0 0.00 3.80 \n"
              "1 5.06 6.33 \n");
    EXPECT_EQ(ResonanceFileText(texts, true),
              "Rudevi v2.9 - Cavity resonant frequency:\n"
              "\n"
              "Width (mm): 20.00\n"
              "Length (mm): 15.00\n"
              "Height (mm):  1.00\n"
              "Epsr: 3.90\n"
              "Max Order:  2\n"
              "Frequencies are given in GHz.\n"
              "\n"
              "\n"
              "Index p = 0\n"
              "m\n"
              " 0 1 \n"
              "0 0.00 3.80 \n"
              "1 5.06 6.33 \n"
              "\n"
              "Index p = 1\n"
              "m\n"
              " 0 1 \n"
              "0 75.90 76.00 \n"
              "1 76.07 76.17 \n");
    EXPECT_EQ(ResonanceFileName("/tmp/result.dat"), "/tmp/result.txt");
    EXPECT_EQ(ResonanceFileName("/tmp/result"), "/tmp/result.txt");
}

}  // namespace
