#pragma once
// Marks a Passive as fitting for the lifetime of the guard: a primary value
// out of range is then repaired and reported in the fit log instead of a box.
// Nested fits keep the mark set until the outermost one ends.
#include "passives/model/passive_model.h"

class FitScope {
public:
    explicit FitScope(Passive& p) : p_(p), saved_(p.FitInProgress) { p_.FitInProgress = true; }
    ~FitScope() { p_.FitInProgress = saved_; }
    FitScope(const FitScope&) = delete;
    FitScope& operator=(const FitScope&) = delete;

private:
    Passive& p_;
    bool saved_;
};
