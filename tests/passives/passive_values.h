#pragma once
// Element values of a passive model for the tests: no two alike, so that a
// swapped element shows in an impedance or a netlist.
#include "passives/model/passive_model.h"

inline void DistinctValues(Passive& q) {
    q.C0 = 47e-9, q.L0 = 2.2e-9, q.R0 = 0.021, q.Rp0 = 830;
    q.C0DM = 3.3e-10, q.L0DM = 4.7e-6, q.R0Dm = 0.13, q.Rp0DM = 2700;
    for (int k = 1; k <= 5; ++k) {
        q.C_n[k] = 1e-12 * (3 + k), q.L_n[k] = 1e-8 * (2 + k), q.R_n[k] = 0.1 * k, q.Rp_n[k] = 100.0 * k + 7;
        q.C_n_DM[k] = 2e-12 * k, q.L_n_DM[k] = 3e-7 * k, q.Rp_n_DM[k] = 50.0 * k + 3;
        q.RCesr_n[k] = 0.05 * k, q.Cesr_n[k] = 1e-6 * (k + 1), q.RLesr_n[k] = 0.07 * k, q.Lesr_n[k] = 1e-9 * (k + 2);
        q.R_RLFerrite_n[k] = 40.0 * k, q.L_RLFerrite_n[k] = 1e-7 * (k + 1);
        q.R_RC_LFerrite_n[k] = 25.0 * k, q.L_RC_LFerrite_n[k] = 3e-7 * k, q.C_RC_LFerrite_n[k] = 5e-12 * k;
    }
}
