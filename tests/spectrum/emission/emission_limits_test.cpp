/*
 * Checks the built-in emission limit table and the choice made from it. The table holds eight
 * limits in a fixed order, each with its own category count. Chosen categories are checked for
 * their names, units, receiver texts and points. Limit, category and point numbers are 1-based and
 * range-tested. LimitChoice takes zero-based list indices, and any index that names no item leaves
 * the current limit and category in place.
 */
#include "spectrum/emission/emission_limits.h"

#include "util/errors.h"

#include <gtest/gtest.h>

#include <vector>

TEST(EmissionLimits, ListsInOrder) {
    const LimitTable& t = BuiltInLimits();
    // Eight of the table's slots are filled.
    ASSERT_EQ(t.NbLimitCEM, 8);
    const std::vector<std::string> names = {
        "IEC61967-4 - 1 ohm (BISS)", "IEC61967-4 - 150 ohm (BISS)", "IEC61967-2 - TEM cell (BISS)",
        "LIN transceiver (OEM requirement)", "CAN bus (OEM requirement)", "CISPR25 (voltage method)",
        "CISPR25 (current method)", "EN55022 (conducted mains)"};
    EXPECT_EQ(t.LimitNames(), names);
    const int nbCat[] = {6, 6, 3, 2, 1, 5, 5, 2};
    // Limits are numbered from 1, so the count of limit L sits at nbCat[L - 1].
    for (int L = 1; L <= 8; ++L) EXPECT_EQ(t.Limit(L).NbCat, nbCat[L - 1]) << L;
    EXPECT_EQ(t.CategoryNames(1), (std::vector<std::string>{"Global-Class I", "Global-Class II", "Global-Class III",
                                                             "Local-Class I", "Local-Class II", "Local-Class III"}));
}

// A few categories, point by point, with the limit's unit and receiver text.
TEST(EmissionLimits, CategoriesAsGiven) {
    const struct {
        int L, C;
        const char *name, *unitCaption, *receiver;
        std::vector<Point2DType> points;
    } cases[] = {
        {6, 3, "Class 3", "Unit: dBuV", "Peak detector (9/120 kHz)",
         {{150e3, 93}, {300e3, 93}, {530e3, 79}, {2e6, 79}, {5.9e6, 65}, {6.2e6, 65}, {30e6, 65}, {54e6, 65},
          {68e6, 49}, {108e6, 49}}},
        {7, 5, "Class 5", "Unit: dBuA", "Peak detector (9/120 kHz)",
         {{150e3, 60}, {300e3, 60}, {530e3, 60}, {2e6, 60}, {5.9e6, 50}, {6.2e6, 50}, {30e6, 50}, {54e6, 50},
          {68e6, 44}, {108e6, 44}}},
        {8, 1, "Class A", "Unit: dBuV", "Quasi-peak detector (9 kHz)",
         {{150e3, 79.03}, {500e3, 79.03}, {500e3, 73.03}, {30e6, 73.03}}},
        {8, 2, "Class B", "Unit: dBuV", "Quasi-peak detector (9 kHz)",
         {{150e3, 66}, {500e3, 56.03}, {5.1e6, 56.03}, {5.1e6, 60.03}, {30e6, 60.03}}},
        {3, 2, "Class II", "Unit: dBuV", "Peak detector", {{150e3, 24}, {30e6, 24}, {1e9, 24}}},
        {2, 4, "Local-Class I", "Unit: dBuV", "Peak detector", {{150e3, 100}, {30e6, 54}, {1e9, 54}}},
        {4, 2, "Capa 68pF x3", "Unit: dBuV", "Peak detector",
         {{150e3, 72}, {300e3, 72}, {5e6, 20}, {10e6, 20}, {50e6, 20}, {75e6, 20}, {1e9, 20}}},
        {5, 1, "CAN bus", "Unit: dBuV", "Peak detector",
         {{150e3, 72}, {300e3, 72}, {5e6, 55}, {10e6, 55}, {50e6, 30}, {75e6, 23}, {1e9, 23}}},
    };
    const LimitTable& t = BuiltInLimits();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.L) + "/" + std::to_string(c.C));
        EXPECT_EQ(t.Category(c.L, c.C).Name, c.name);
        EXPECT_EQ(t.Category(c.L, c.C).NbPts, static_cast<int>(c.points.size()));
        // The caption puts "Unit: " before the limit's own unit, so limit 7 reads dBuA.
        EXPECT_EQ(LimitUnitCaption(t.Limit(c.L)), c.unitCaption);
        EXPECT_EQ(t.Limit(c.L).Receiver, c.receiver);
        const std::vector<Point2DType> got = t.Points(c.L, c.C);
        ASSERT_EQ(got.size(), c.points.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].x, c.points[i].x) << i;
            EXPECT_DOUBLE_EQ(got[i].y, c.points[i].y) << i;
        }
        // Points past NbPts stay zero.
        if (got.size() < 15) {
            EXPECT_EQ(t.Category(c.L, c.C).Niveau(static_cast<int>(got.size()) + 1).x, 0.0);
        }
    }
}

TEST(EmissionLimits, IndicesAreRangeTested) {
    const LimitTable& t = BuiltInLimits();
    // Limits run from 1 to 30; slots past the eighth exist but are empty.
    EXPECT_THROW(t.Limit(0), RangeError);
    EXPECT_THROW(t.Limit(31), RangeError);
    EXPECT_NO_THROW(t.Limit(30));  // an empty slot
    // Limit 1 has six categories, so 0 and 7 are out of range.
    EXPECT_THROW(t.Category(1, 0), RangeError);
    EXPECT_THROW(t.Category(1, 7), RangeError);
    // Point 16 is one past the fifteen slots.
    EXPECT_THROW(t.Category(1, 1).Niveau(16), RangeError);
}

// A text typed into the limit or category list that names no item keeps the
// previous choice (and the category list) instead of failing on index 0.
TEST(EmissionLimits, TypedTextKeepsTheChoice) {
    // A new choice starts at limit 1, category 1.
    LimitChoice choice(BuiltInLimits());
    EXPECT_EQ(choice.Limit(), 1);
    EXPECT_EQ(choice.ChosenCategory().Name, "Global-Class I");
    // List index 5 selects limit 6, and index 2 selects its category 3.
    ASSERT_TRUE(choice.SelectLimit(5));
    ASSERT_TRUE(choice.SelectCategory(2));
    EXPECT_EQ(choice.ChosenCategory().Name, "Class 3");

    // The values -1, 8 (one past the eighth list entry) and 29 (an empty slot) are all refused.
    for (const int typed : {-1, 8, 29}) {
        EXPECT_FALSE(choice.SelectLimit(typed));
        EXPECT_EQ(choice.Limit(), 6);
        EXPECT_EQ(choice.Category(), 3);
    }
    EXPECT_FALSE(choice.SelectCategory(-1));
    // Limit 6 has five categories, so list index 5 is past its end.
    EXPECT_FALSE(choice.SelectCategory(5));
    EXPECT_EQ(choice.Category(), 3);

    // A new limit starts at its first category.
    ASSERT_TRUE(choice.SelectLimit(6));
    EXPECT_EQ(choice.ChosenLimit().Unite, "dBuA");
    EXPECT_EQ(choice.Category(), 1);
}
