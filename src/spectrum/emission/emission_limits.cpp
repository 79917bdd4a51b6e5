/*
 * Builds the table of built-in emission limits once and answers the limit and category lists from
 * it. FillLimit appends a limit in the next slot and FillCategory pairs each category's levels
 * with frequencies, all through 1-based indices. BuiltInLimits fills one shared table on first
 * use. LimitChoice keeps the chosen limit and category as 1-based slots, converting the lists'
 * 0-based item indices and refusing any index outside the filled counts.
 */
#include "spectrum/emission/emission_limits.h"

#include <initializer_list>

namespace {

// One category as written in a FillLimit call: its name and its levels, in the order of the
// limit's frequencies.
struct CategoryData {
    const char* name;
    std::initializer_list<double> levels;
};

// One category whose levels go with the limit's shared frequencies.
void FillCategory(CategorieRecord& cat, const char* name, std::initializer_list<double> freqs,
                  std::initializer_list<double> levels) {
    cat.Name = name;
    // Reset so that a reused record starts again at point 1 instead of appending after old points.
    cat.NbPts = 0;
    auto f = freqs.begin();
    // Level n takes frequency n, so freqs must hold at least as many values as levels; surplus
    // frequencies are ignored.
    for (const double level : levels) {
        ++cat.NbPts;
        cat.Niveau(cat.NbPts) = Point2DType{*f++, level};
    }
}

void FillLimit(LimitTable& table, const char* name, const char* unite, const char* receiver,
               std::initializer_list<double> freqs, std::initializer_list<CategoryData> categories) {
    // The count is raised before indexing, so the first limit lands in slot 1 and NbLimitCEM
    // always equals the last filled slot.
    LimitRecord& limit = table.LimitCEM(++table.NbLimitCEM);
    limit.Name = name;
    limit.Unite = unite;
    limit.Receiver = receiver;
    limit.NbCat = 0;
    // Every category of one call shares the same frequency list, which is why each category must
    // give one level per frequency.
    for (const CategoryData& c : categories) FillCategory(limit.Categorie(++limit.NbCat), c.name, freqs, c.levels);
}

// Multipliers that turn the frequencies below into hertz, for example 150 * k = 150000 Hz.
constexpr double k = 1e3, M = 1e6, G = 1e9;

}  // namespace

void InitLimitCEM(LimitTable& table) {
    // Cleared first, so a second call rebuilds the same eight limits instead of appending after
    // them.
    table = LimitTable{};
    const std::initializer_list<double> biss = {150 * k, 30 * M, 1 * G};
    const std::initializer_list<double> oem = {150 * k, 300 * k, 5 * M, 10 * M, 50 * M, 75 * M, 1 * G};
    const std::initializer_list<double> cispr25 = {150 * k, 300 * k, 530 * k, 2 * M,  5.9 * M,
                                                   6.2 * M, 30 * M,  54 * M,  68 * M, 108 * M};
    FillLimit(table, "IEC61967-4 - 1 ohm (BISS)", "dBuV", "Peak detector", biss,
              {{"Global-Class I", {76, 30, 30}},
               {"Global-Class II", {64, 18, 18}},
               {"Global-Class III", {52, 6, 6}},
               {"Local-Class I", {88, 42, 42}},
               {"Local-Class II", {76, 30, 30}},
               {"Local-Class III", {64, 18, 18}}});
    FillLimit(table, "IEC61967-4 - 150 ohm (BISS)", "dBuV", "Peak detector", biss,
              {{"Global-Class I", {88, 42, 42}},
               {"Global-Class II", {76, 30, 30}},
               {"Global-Class III", {64, 18, 18}},
               {"Local-Class I", {100, 54, 54}},
               {"Local-Class II", {88, 42, 42}},
               {"Local-Class III", {76, 30, 30}}});
    FillLimit(table, "IEC61967-2 - TEM cell (BISS)", "dBuV", "Peak detector", biss,
              {{"Class I", {36, 36, 36}}, {"Class II", {24, 24, 24}}, {"Class III", {12, 12, 12}}});
    FillLimit(table, "LIN transceiver (OEM requirement)", "dBuV", "Peak detector", oem,
              {{"No capa.", {72, 72, 26, 26, 26, 26, 26}}, {"Capa 68pF x3", {72, 72, 20, 20, 20, 20, 20}}});
    FillLimit(table, "CAN bus (OEM requirement)", "dBuV", "Peak detector", oem,
              {{"CAN bus", {72, 72, 55, 55, 30, 23, 23}}});
    FillLimit(table, "CISPR25 (voltage method)", "dBuV", "Peak detector (9/120 kHz)", cispr25,
              {{"Class 1", {113, 113, 95, 95, 77, 77, 77, 77, 61, 61}},
               {"Class 2", {103, 103, 87, 87, 71, 71, 71, 71, 55, 55}},
               {"Class 3", {93, 93, 79, 79, 65, 65, 65, 65, 49, 49}},
               {"Class 4", {83, 83, 71, 71, 59, 59, 59, 59, 43, 43}},
               {"Class 5", {73, 73, 63, 63, 53, 53, 53, 53, 37, 37}}});
    FillLimit(table, "CISPR25 (current method)", "dBuA", "Peak detector (9/120 kHz)", cispr25,
              {{"Class 1", {100, 100, 92, 92, 74, 74, 74, 74, 68, 68}},
               {"Class 2", {90, 90, 84, 84, 68, 68, 68, 68, 62, 62}},
               {"Class 3", {80, 80, 76, 76, 62, 62, 62, 62, 56, 56}},
               {"Class 4", {70, 70, 68, 68, 56, 56, 56, 56, 50, 50}},
               {"Class 5", {60, 60, 60, 60, 50, 50, 50, 50, 44, 44}}});
    // The conducted mains limit: each category at its own frequencies.
    FillLimit(table, "EN55022 (conducted mains)", "dBuV", "Quasi-peak detector (9 kHz)", {}, {});
    LimitRecord& en = table.LimitCEM(table.NbLimitCEM);
    en.NbCat = 2;
    // The repeated 500 kHz frequency gives a vertical step from 79.03 to 73.03.
    FillCategory(en.Categorie(1), "Class A", {150 * k, 500 * k, 500 * k, 30 * M}, {79.03, 79.03, 73.03, 73.03});
    FillCategory(en.Categorie(2), "Class B", {150 * k, 500 * k, 5.1 * M, 5.1 * M, 30 * M},
                 {66, 56.03, 56.03, 60.03, 60.03});
}

const LimitTable& BuiltInLimits() {
    // A function-local static is initialised once, on the first call, even with calls from several
    // threads.
    static const LimitTable table = [] {
        LimitTable t;
        InitLimitCEM(t);
        return t;
    }();
    return table;
}

std::vector<Point2DType> LimitTable::Points(int L, int C) const {
    const CategorieRecord& cat = Category(L, C);
    std::vector<Point2DType> points;
    // Points past NbPts are left out, so the result never carries the unused zero points.
    for (int i = 1; i <= cat.NbPts; ++i) points.push_back(cat.Niveau(i));
    return points;
}

std::vector<std::string> LimitTable::LimitNames() const {
    std::vector<std::string> names;
    for (int L = 1; L <= NbLimitCEM; ++L) names.push_back(Limit(L).Name);
    return names;
}

std::vector<std::string> LimitTable::CategoryNames(int L) const {
    std::vector<std::string> names;
    for (int C = 1; C <= Limit(L).NbCat; ++C) names.push_back(Category(L, C).Name);
    return names;
}

std::string LimitUnitCaption(const LimitRecord& limit) { return "Unit: " + limit.Unite; }

bool LimitChoice::SelectLimit(int itemIndex) {
    // Bounds come from the filled count, not from the table's 30 slots, so an empty slot can never
    // be chosen.
    if (itemIndex < 0 || itemIndex >= table_->NbLimitCEM) return false;
    limit_ = itemIndex + 1;
    // A new limit always starts at its first category, because the old category number may exceed
    // the new limit's NbCat.
    category_ = 1;
    return true;
}

bool LimitChoice::SelectCategory(int itemIndex) {
    // Tested against the currently chosen limit, so a category index is only meaningful after
    // SelectLimit.
    if (itemIndex < 0 || itemIndex >= ChosenLimit().NbCat) return false;
    category_ = itemIndex + 1;
    return true;
}
