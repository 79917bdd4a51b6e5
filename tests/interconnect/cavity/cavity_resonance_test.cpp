/*
 * Tests the patch resonance helpers. ResonanceTable gives, for one index p, a table of resonant
 * frequencies indexed first by m and then by n, and ResonanceCellText writes one cell with two
 * decimals. PatchOrderChange limits a typed order and says whether the field must be rewritten.
 * ReadPatchEntries turns the five entry texts into PatchValues or into a refusal that names the
 * field. ResonanceFileText writes the texts and the tables, with one table per p in three
 * dimensions.
 */
#include "interconnect/cavity/cavity_resonance.h"

#include <gtest/gtest.h>

namespace {

// The initial values (20 mm x 15 mm, epsr 3.9, order 5): n along the width,
// m along the length.
TEST(CavityResonance, WorkedFrequencies) {
    // The height is in mm and shows only through p: at p = 1 the cell (0, 0) is K / 0.001, which
    // is 75.90 for a height of 1 mm.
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
        // Rows are m and columns are n, so swapping the indices would swap the 3.80 and 5.06
        // cases.
        EXPECT_EQ(ResonanceCellText(t[std::size_t(c.m)][std::size_t(c.n)]), c.cell) << c.n << c.m << c.p;
    }
}

TEST(CavityResonance, OrderEntry) {
    const struct {
        const char* text;
        int order;
        bool rewrite;
        // Rewrite marks a text the field must show in place of what was typed. "12" is limited to
        // 9, "2000", "abc" and "0" all become 0, and 3 and 9 stand as typed.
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
}

// Every entry of a table that is no number within its bounds is refused by
// name (a width of "nan" filled the table as if it were 2 mm); the height only
// counts in three dimensions.
TEST(CavityResonance, EntriesThatDoNotReadAreRefusedByName) {
    // The valid texts carry leading blanks, as the fields show them; changing one member from here
    // isolates the refusal to that field.
    const PatchTexts good{"20.00", "15.00", " 1.00", "3.90", " 5"};
    const auto outside = [](const char* caption, const char* range, const char* text) {
        return std::string("The field \"") + caption + "\" needs a number from " + range + ": \"" + text +
               "\" is not one.";
    };
    const struct {
        // A pointer to a member of PatchTexts, so each case replaces just one field of good.
        std::string PatchTexts::*entry;
        const char* text;
        bool threeD;
        std::string why;
    } cases[] = {
        {&PatchTexts::Width, "nan", false, "The field \"Width (mm)\" needs a number: \"nan\" is not one."},
        {&PatchTexts::Width, "1e999", false, "The field \"Width (mm)\" holds \"1e999\", which is too large a number."},
        {&PatchTexts::Length, "", false, "The field \"Length (mm)\" is empty: give it a number."},
        {&PatchTexts::Length, "0", false, outside("Length (mm)", "0.01 to 1000000", "0")},
        {&PatchTexts::Height, "abc", true, "The field \"Height (mm)\" needs a number: \"abc\" is not one."},
        {&PatchTexts::Height, "abc", false, ""},
        {&PatchTexts::Epsr, "inf", false, "The field \"Epsr\" needs a number: \"inf\" is not one."},
        {&PatchTexts::Epsr, "200", false, outside("Epsr", "0.01 to 100", "200")},
        {&PatchTexts::Order, "0", false,
         "The field \"Max order (0..n)\" needs a whole number from 1 to 9: \"0\" is not one."},
        {&PatchTexts::Order, "5.5", true,
         "The field \"Max order (0..n)\" needs a whole number from 1 to 9: \"5.5\" is not one."},
    };
    for (const auto& c : cases) {
        PatchTexts texts = good;
        texts.*c.entry = c.text;
        // An empty Refusal means the entries were taken; the unused height of a 2D reading gives
        // no refusal.
        EXPECT_EQ(ReadPatchEntries(texts, c.threeD).Refusal, c.why) << c.text;
    }
    // The "k" suffix scales by a thousand, so "0.1k" reads as a width of 100.
    const PatchReading r = ReadPatchEntries({"0.1k", "15", "2", "4", "3"}, true);
    EXPECT_EQ(r.Refusal, "");
    EXPECT_EQ(r.Values.Width, 100);
    EXPECT_EQ(r.Values.Height, 2);
    EXPECT_EQ(r.Values.Order, 3);
}

// The saved table, exact: the header names the rows "m" on a line of its own.
TEST(CavityResonance, SavedTableText) {
    // Order 2 gives 2 x 2 tables, with n across the header line and m down the rows.
    const PatchTexts texts{"20.00", "15.00", " 1.00", "3.90", " 2"};
    const PatchValues values = ReadPatchEntries(texts, true).Values;
    EXPECT_EQ(ResonanceFileText(texts, values, false),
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
    // In three dimensions the height line is added and one table is written for each p, here p = 0
    // and p = 1.
    EXPECT_EQ(ResonanceFileText(texts, values, true),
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
    // The extension is replaced by ".txt", or added when the name has none.
    EXPECT_EQ(ResonanceFileName("/tmp/result.dat"), "/tmp/result.txt");
    EXPECT_EQ(ResonanceFileName("/tmp/result"), "/tmp/result.txt");
}

}  // namespace
