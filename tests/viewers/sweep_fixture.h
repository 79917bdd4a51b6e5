#pragma once
// A sweep as the parametric set-up window defines it: parameter k of st over
// [start, stop] by the given sweep type, its values computed as the sweep writer
// computes them.
#include "spice/parametric/parametric_values.h"

inline void SetSweepParameter(ParametricState& st, int k, const char* name, const char* param, const char* type,
                              double start, double stop, double sweep) {
    ParamType& p = st.SweepParams[k];
    p.compo_name = p.model_name = name;
    p.param_name = param;
    p.sweep_type = type;
    p.start = start;
    p.stop = stop;
    p.sweep = sweep;
    ComputeSweepValues(p);
}
