#pragma once
// The impedance of a known RC ladder, the reference of the black-box tests.
#include "util/complex_math.h"

#include <vector>

// Z = res[n] + 1/(j w cap[n-1] + 1/(res[n-1] + ... + 1/(j w cap[0] + 1/res[0]))) at f Hz.
inline complexe LadderZ(const std::vector<double>& res, const std::vector<double>& cap, double f) {
    const double w = 2 * 3.14159265358979323846 * f;
    complexe z{res[0], 0};
    for (std::size_t m = 0; m < cap.size(); ++m) {
        const complexe y = ComplexAdd({0, w * cap[m]}, ComplexDiv({1, 0}, z));
        z = ComplexAdd({res[m + 1], 0}, ComplexDiv({1, 0}, y));
    }
    return z;
}
