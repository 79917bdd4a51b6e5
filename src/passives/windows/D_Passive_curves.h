#pragma once
// The four plot curves of an impedance, which the passive modelling window
// draws for the measurement and for the model.
#include "passives/model/passive_model.h"
#include "plot/Graph2D.h"
#include "util/complex_math.h"

#include <array>
#include <vector>

namespace passive_window {

// The four curves of an impedance: modulus, phase, real and imaginary part.
struct FourCurves {
    std::array<std::vector<double>, 4> y;
};
inline FourCurves FromComplex(const CourbeZ& mag, const CourbeZComplex& z, int n) {
    FourCurves c;
    for (int i = 1; i <= n; ++i) {
        c.y[0].push_back(mag[i]);
        c.y[1].push_back(ComplexArg(z[i]));
        c.y[2].push_back(z[i].Re);
        c.y[3].push_back(z[i].Im);
    }
    return c;
}
inline FourCurves FromParts(const CourbeZ& mag, const CourbeZ& ph, const CourbeZ& re, const CourbeZ& im, int n) {
    FourCurves c;
    for (int i = 1; i <= n; ++i) {
        c.y[0].push_back(mag[i]);
        c.y[1].push_back(ph[i]);
        c.y[2].push_back(re[i]);
        c.y[3].push_back(im[i]);
    }
    return c;
}

// Builds curves 1 to 4 of a family from the four series over the model's grid.
inline void PlotFour(Graph2D& g, const Passive& p, const char* family, const FourCurves& c,
                     const char* const names[4]) {
    for (int k = 1; k <= 4; ++k) {
        g.CreateCourbe(family);
        const auto& ys = c.y[static_cast<std::size_t>(k - 1)];
        for (int i = 1; i <= static_cast<int>(ys.size()); ++i)
            g.AddPointSource({p.Freq[i], ys[static_cast<std::size_t>(i - 1)]}, family, k);
        if (CourbeProperties* pr = g.Properties(FamilyOfKey(family), k)) {
            pr->Name = names[k - 1];
            pr->TypeData = "Impedance";
        }
        g.FillGraphVT(family, k);
    }
}

}  // namespace passive_window
