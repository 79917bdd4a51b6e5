// The `.scan` items of a schematic: both forms, several items in a row, words
// that are no numbers or out of range, and word counts that carry no form.
#include "nearfield/scan/scan_directive.h"
#include "schematic/tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void AddText(const std::string& text, bool active = true) {
    std::int32_t err = 0;
    ::AddText(0, 10 * Sch().TextCount, text, err);
    Sch().Texts[Sch().TextCount].Active = active ? 1 : 0;
}

struct DirectiveCase {
    const char* name;
    std::vector<std::string> texts;
    double step, freqMin, freqMax, freqStep, display, scanAlt, dipoleAlt;
    int freqCount;
    std::vector<std::string> list;  // empty: the list was not rebuilt
};

// Start values: step 1 mm, no frequency list, altitudes 2 mm and 1 mm, 100 MHz shown.
const DirectiveCase Cases[] = {
    {"NoItem", {"* a comment", ".tran 1n 1u"}, 0.001, 0, 0, 0, 1e8, 0.002, 0.001, 1, {}},
    {"ShortFull", {".scan 0.001 1e8 0.002 0.001"}, 0.001, 1e8, 1e8, 0, 1e8, 0.002, 0.001, 1, {"100.000"}},
    {"ShortStepOnlyUpperCase", {".SCAN 2m"}, 0.002, 0, 0, 0, 1e8, 0.002, 0.001, 1, {}},
    {"LaterItemWinsForWhatItSets",
     {".scan 0.001 2e8 3m 0.5m", ".scan 0.002"}, 0.002, 2e8, 2e8, 0, 2e8, 0.003, 0.0005, 1, {"200.000"}},
    {"LongTenFrequencies",
     {".scan 0.5m 10e6 1e9 10 3m 1m"}, 0.0005, 1e7, 1e9, 1.1e8, 1e7, 0.003, 0.001, 10,
     {"10.000", "120.000", "230.000", "340.000", "450.000", "560.000", "670.000", "780.000", "890.000", "1000.000"}},
    {"LongCountOne", {".scan 1m 5e7 9e7 1 3m 1m"}, 0.001, 5e7, 9e7, 0, 5e7, 0.003, 0.001, 1, {"50.000"}},
    // Count 11 is out of range: frequencies set, list and count untouched.
    {"LongCountElevenRejected", {".scan 1m 5e7 9e7 11 3m 1m"}, 0.001, 5e7, 9e7, 0, 5e7, 0.003, 0.001, 1, {}},
    // A rejected fmin leaves the earlier value in the rebuilt list.
    {"LongBadFminKeepsEarlier",
     {".scan 1m 1e8 1e8 1 2m 1m", ".scan 1m abc 3e8 3 2m 1m"}, 0.001, 1e8, 3e8, 1e8, 1e8, 0.002, 0.001, 3,
     {"100.000", "200.000", "300.000"}},
    {"StepOfTwoMetresIgnored", {".scan 2 1e8"}, 0.001, 1e8, 1e8, 0, 1e8, 0.002, 0.001, 1, {"100.000"}},
    {"StepOfOneMicronAccepted", {".scan 1e-6"}, 1e-6, 0, 0, 0, 1e8, 0.002, 0.001, 1, {}},
    {"BadWordsIgnoredOneByOne", {".scan x 500 5m y"}, 0.001, 0, 0, 0, 1e8, 0.005, 0.001, 1, {}},
    {"SixWordsChangeNothing", {".scan 2m 1e8 2e8 2 3m"}, 0.001, 0, 0, 0, 1e8, 0.002, 0.001, 1, {}},
    {"EightWordsChangeNothing", {".scan 2m 1e8 2e8 2 3m 1m 9"}, 0.001, 0, 0, 0, 1e8, 0.002, 0.001, 1, {}},
    {"OneWordChangesNothing", {".scanx"}, 0.001, 0, 0, 0, 1e8, 0.002, 0.001, 1, {}},
    {"InactiveItemSkipped", {}, 0.001, 0, 0, 0, 1e8, 0.002, 0.001, 1, {}},
    {"CommentAfterSemicolon", {".scan 2m ; 1e8"}, 0.002, 0, 0, 0, 1e8, 0.002, 0.001, 1, {}},
};

class ScanDirectiveTable : public ::testing::TestWithParam<DirectiveCase> {};

TEST_P(ScanDirectiveTable, AppliesEachItemInTurn) {
    const DirectiveCase& c = GetParam();
    for (const std::string& t : c.texts) AddText(t);
    if (std::string(c.name) == "InactiveItemSkipped") AddText(".scan 5m 1e8", false);
    const ScanDirectiveResult r = ReadScanDirective();
    const ScanState& s = Scan();
    EXPECT_DOUBLE_EQ(s.ScanStep, c.step);
    EXPECT_DOUBLE_EQ(s.FreqMin, c.freqMin);
    EXPECT_DOUBLE_EQ(s.FreqMax, c.freqMax);
    EXPECT_NEAR(s.FreqStep, c.freqStep, 1e-6);
    EXPECT_DOUBLE_EQ(s.DisplayFrequency, c.display);
    EXPECT_DOUBLE_EQ(s.ScanAltitude, c.scanAlt);
    EXPECT_DOUBLE_EQ(s.DipoleAltitude, c.dipoleAlt);
    EXPECT_EQ(s.FreqCount, c.freqCount);
    EXPECT_EQ(r.FreqListSet, !c.list.empty());
    EXPECT_EQ(r.FreqList, c.list);
}

INSTANTIATE_TEST_SUITE_P(Items, ScanDirectiveTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScanDirective, EveryTakenItemIsMarkedAsCommandWhateverItsWords) {
    AddText(".scan 2m 1e8 2e8 2 3m");  // six words
    AddText(".scan");                  // not longer than five characters
    AddText(".Scan 1m");
    AddText(".tran 1n 1u");
    const ScanDirectiveResult r = ReadScanDirective();
    EXPECT_EQ(r.Items, 2);
    EXPECT_EQ(Sch().Texts[1].Command, 1);
    EXPECT_EQ(Sch().Texts[2].Command, 0);
    EXPECT_EQ(Sch().Texts[3].Command, 1);
    EXPECT_EQ(Sch().Texts[4].Command, 0);
}

}  // namespace
