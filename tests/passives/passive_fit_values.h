#pragma once
// Primary values of a passive model for the fit tests, the defaults those of a
// fresh model.
#include "passives/model/passive_model.h"

struct Known {
    double R0 = 0.01, L0 = 1e-9, C0 = 1e-7, Rp0 = 10000;
    double R0Dm = 0.01, L0DM = 1e-9, C0DM = 1e-7, Rp0DM = 10000;
};

inline void SetValues(Passive& p, const Known& v) {
    p.R0 = v.R0, p.L0 = v.L0, p.C0 = v.C0, p.Rp0 = v.Rp0;
    p.R0Dm = v.R0Dm, p.L0DM = v.L0DM, p.C0DM = v.C0DM, p.Rp0DM = v.Rp0DM;
}
