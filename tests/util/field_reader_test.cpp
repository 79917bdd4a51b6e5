#include "util/field_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each kind of field takes what it should and names the field otherwise; the
// first refusal is the one kept.
TEST(FieldReader, TakesWhatEachKindOfFieldHoldsAndNamesTheFirstRefusal) {
    const struct {
        const char* text;
        char kind;  // 'n' number, 'p' positive, 'w' whole, 'c' count
        bool ok;
        double value;
    } cases[] = {
        {" 1.50", 'n', true, 1.5}, {"-2k", 'n', true, -2000}, {"nan", 'n', false, 0}, {"", 'n', false, 0},
        {"abc", 'n', false, 0},   {"0.1", 'p', true, 0.1},   {"0", 'p', false, 0},  {"-1", 'p', false, 0},
        {"-3", 'w', true, -3},    {"2.5", 'w', false, 0},    {"inf", 'w', false, 0}, {"12", 'c', true, 12},
        {"0", 'c', false, 0},     {"-4", 'c', false, 0},     {"1.5", 'c', false, 0},
    };
    for (const auto& c : cases) {
        FieldReader r;
        const double v = c.kind == 'n'   ? r.Number(c.text, "Max. value:")
                         : c.kind == 'p' ? r.Positive(c.text, "Max. value:")
                         : c.kind == 'w' ? r.Whole(c.text, "Max. value:")
                                         : r.Count(c.text, "Max. value:");
        EXPECT_EQ(r.Ok(), c.ok) << c.kind << " " << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
        // The label's closing colon is not part of the name.
        if (!c.ok) {
            EXPECT_NE(r.Error().find("\"Max. value\""), std::string::npos) << r.Error();
        }
    }
    FieldReader count;
    count.Count("0", "Nb of pts");
    EXPECT_EQ(count.Error(), "The field \"Nb of pts\" needs a whole number of 1 or more: \"0\" is not one.");
    FieldReader r;
    r.Number("x", "First");
    r.Number("y", "Second");
    EXPECT_NE(r.Error().find("\"First\""), std::string::npos);
    FieldReader range;
    range.Ordered(5, 5, "Min", "Max");
    EXPECT_TRUE(range.Ok());
    range.Ordered(15, 5, "Min. value", "Max. value");
    EXPECT_NE(range.Error().find("\"Min. value\" (15)"), std::string::npos) << range.Error();
}

}  // namespace
