/*
 * Checks the SPICE text helpers against tables of input and expected output. ParseSpiceReal reads
 * numbers with scale suffixes, clamps them to a range and reports success; RealPower raises a base
 * to a real exponent; MakeSpiceName rewrites a free-form name in place into an identifier. Each
 * case is independent of the others.
 */
#include "schematic/spice_names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(ParseSpiceReal, ReadsTolerantly) {
    struct Case {
        const char* text;
        double value;
        bool ok;
        // The range is wide enough that only the last cases, which narrow it to 1..1000, are
        // affected by clamping.
        double minimum = -1e30;
        double maximum = 1e30;
    };
    // Unreadable text is expected to give this value. With the range 1..1000 it becomes 1, so the
    // default is clamped too.
    const double def = -7;
    const std::vector<Case> cases = {
        {"2.2k", 2200, true},
        {"2,2k", 2200, true},
        {" 10n", 1e-8, true},
        {"+5", 5, true},
        {"-5", -5, true},
        {"5-", -5, true},  // a minus anywhere before an exponent negates
        {"1e-3", 0.001, true},
        {"1E3k", 1000, true},
        {"47u F", 4.7e-5, true},
        {"100pF", 1e-10, true},
        {"1k5", 15000, true},
        {"1T", 1e12, true},
        {"3a", 3e-18, true},
        {"2(3)", 2, true},
        {"1MEG", 1e6, true},
        {"1meg", 1e6, true},
        {"1m", 1e-3, true},
        {"1ME", 1e-3, true},
        {"k5", def, false},
        {"abc", def, false},
        {"", def, false},
        {"3.3V", def, false},
        {"+", def, false},
        {"e5", def, false},
        {"5000", 1000, false, 1, 1000},
        {"0.5", 1, false, 1, 1000},
        {"abc", 1, false, 1, 1000},  // the default is clamped as well
        {"0e99999", 0, true},
    };
    for (const Case& c : cases) {
        // v and ok start at values different from the expected ones, so a call that left either
        // untouched fails the check.
        double v = 123;
        bool ok = !c.ok;
        ParseSpiceReal(c.text, v, ok, c.minimum, c.maximum, def);
        EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
    }
}

TEST(RealPower, PowersOfPositiveBases) {
    // The base first, then the exponent.
    EXPECT_NEAR(RealPower(10, 3), 1000, 1e-9);
    EXPECT_NEAR(RealPower(4, 0.5), 2, 1e-12);
    EXPECT_NEAR(RealPower(2, -1), 0.5, 1e-15);
    // A zero or negative base is expected to give 0, even where the true power would be positive,
    // as for -4 squared.
    EXPECT_EQ(RealPower(0, 2), 0);
    EXPECT_EQ(RealPower(-4, 2), 0);
}

TEST(MakeSpiceName, RewritesIntoIdentifiers) {
    struct Case {
        const char* name;
        const char* result;
    };
    // Operators become words, a leading digit gets an n, and spaces, quotes and shell characters
    // become underscores. Accents are dropped, unwanted punctuation is removed, and a name left
    // empty becomes "null".
    const std::vector<Case> cases = {
        {"a&b", "aandb"},     {"out+", "outp"},       {"1net", "n1net"},   {"(x,y)", "xy"},
        {"my node", "my_node"}, {"", "null"},          {"a|b^~c", "aorbxorinvc"}, {"a/b\\c", "abbbc"},
        {"a=b<c>d", "aebicsd"}, {"x;", "x"},           {"v.1", "v.1"},      {"entrée", "entree"},
        {"à è ê", "a_e_e"},     {"(", "null"},
        // What a simulator's command line would run, expand or index.
        {"p`touch m`", "p_touch_m_"}, {"a$b!c", "a_b_c"}, {"q\"'{}", "q____"}, {"v[1]*?%@", "v_1_____"},
        {"t\tab\x7f", "t_ab_"},      {"v-1#b:2", "v-1#b:2"},
    };
    for (const Case& c : cases) {
        std::string n = c.name;
        MakeSpiceName(n);
        EXPECT_EQ(n, c.result) << c.name;
    }
    // A name of 300 letters is expected to be cut to 255 characters.
    std::string longName(300, 'a');
    MakeSpiceName(longName);
    EXPECT_EQ(longName.size(), 255u);
}

}  // namespace
