#pragma once
// The built-in EMC emission limits that the emission window can lay over its
// spectrum plot: eight limits, each with its unit, the receiver setting it
// applies under, and one to six categories (classes) of up to 15 points. The
// levels are the program's own pre-compliance approximations, kept as they are;
// they are not a substitute for the published standards.
//
// Every index starts at 1 and is range-tested (RangeError outside 1..30 for the
// limits, 1..6 for the categories, 1..15 for the points).
#include "util/fixed_matrix.h"
#include "util/points.h"

#include <string>
#include <vector>

struct CategorieRecord {
    std::string Name;  // shown in the category list; the drawn curve's legend name
    int NbPts = 0;     // points used, 1..15
    // Frequency (Hz) and level (in the limit's unit), by increasing frequency;
    // two points may share a frequency (a vertical step). Unused points stay 0.
    FixedVector<Point2DType, 15> Niveau;
};

struct LimitRecord {
    std::string Name;      // shown in the limit list
    std::string Unite;     // "dBuV" or "dBuA"
    std::string Receiver;  // detector and bandwidth, for the user only
    int NbCat = 0;         // categories used, 1..6
    FixedVector<CategorieRecord, 6> Categorie;
};

inline constexpr int LimitCEMCapacity = 30;

// The table of limits: slots 1..LimitCEMCapacity, NbLimitCEM of them filled.
struct LimitTable {
    FixedVector<LimitRecord, LimitCEMCapacity> LimitCEM;
    int NbLimitCEM = 0;

    const LimitRecord& Limit(int L) const { return LimitCEM(L); }
    const CategorieRecord& Category(int L, int C) const { return LimitCEM(L).Categorie(C); }
    // Points 1..NbPts of category C of limit L, in order.
    std::vector<Point2DType> Points(int L, int C) const;
    // The limit list's items (the limits' names, in order).
    std::vector<std::string> LimitNames() const;
    // The category list's items for limit L.
    std::vector<std::string> CategoryNames(int L) const;
};

// Fills a table with the eight built-in limits, in list order.
void InitLimitCEM(LimitTable& table);
// The built-in table, filled on first use and never changed afterwards.
const LimitTable& BuiltInLimits();

// The caption of the unit label: "Unit: " followed by the limit's unit.
std::string LimitUnitCaption(const LimitRecord& limit);

// The limit and category chosen in the two lists (from 1). Both lists can be
// typed into; a text that names no item (item index -1 or past the end) keeps
// the previous choice and the category list as it was.
class LimitChoice {
public:
    explicit LimitChoice(const LimitTable& table) : table_(&table) {}
    int Limit() const { return limit_; }
    int Category() const { return category_; }
    // Chooses limit item `itemIndex` (from 0) and its first category; false,
    // with nothing changed, when the index names no limit.
    bool SelectLimit(int itemIndex);
    // Chooses category item `itemIndex` (from 0) of the chosen limit; false,
    // with nothing changed, when the index names no category.
    bool SelectCategory(int itemIndex);
    const LimitRecord& ChosenLimit() const { return table_->Limit(limit_); }
    const CategorieRecord& ChosenCategory() const { return table_->Category(limit_, category_); }

private:
    const LimitTable* table_;
    int limit_ = 1;
    int category_ = 1;
};
