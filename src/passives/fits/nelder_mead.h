#pragma once
// The Nelder-Mead search of the passive fits on a simplex of three vertices,
// in two or in three dimensions: reflection and expansion by 2, contraction and
// shrink by 1/2, the vertices evaluated again after every move. The search ends
// when the largest scaled distance between the vertices (each coordinate divided
// by the start point's) falls below eps, or after kmax iterations.
#include "util/points.h"

#include <algorithm>

namespace nelder_mead {

inline Point2DType Middle(Point2DType a, Point2DType b) { return Middle2D(a, b); }
inline Point3DType Middle(Point3DType a, Point3DType b) { return Middle3D(a, b); }
inline bool Same(Point2DType a, Point2DType b) { return SamePoint2D(a, b); }
inline bool Same(Point3DType a, Point3DType b) { return SamePoint3D(a, b); }
inline double Scaled(Point2DType a, Point2DType b, Point2DType s) { return ScaledDistance2D(a, b, s); }
inline double Scaled(Point3DType a, Point3DType b, Point3DType s) { return ScaledDistance3D(a, b, s); }
// 2·a − b.
inline Point2DType Beyond(Point2DType a, Point2DType b) { return {2 * a.x - b.x, 2 * a.y - b.y}; }
inline Point3DType Beyond(Point3DType a, Point3DType b) { return {2 * a.x - b.x, 2 * a.y - b.y, 2 * a.z - b.z}; }
// The second and third start vertices: x up and y down by 20 % (z up), then the reverse.
inline Point2DType Second(Point2DType p) { return {1.2 * p.x, 0.8 * p.y}; }
inline Point3DType Second(Point3DType p) { return {1.2 * p.x, 0.8 * p.y, 1.2 * p.z}; }
inline Point2DType Third(Point2DType p) { return {0.8 * p.x, 1.2 * p.y}; }
inline Point3DType Third(Point3DType p) { return {0.8 * p.x, 1.2 * p.y, 0.8 * p.z}; }

}  // namespace nelder_mead

template <typename P>
struct NelderMeadOutcome {
    P best;           // the best vertex of the last ranking
    int steps = 0;    // iterations made
    double size = 0;  // the simplex size at the end
    bool converged = false;
};

// Minimises F from X0. Every trial point formed by a reflection or an expansion
// passes through `keep`, which may move it back into the parameters' valid range.
// F is called in a fixed order, so the last call is always at the third vertex of
// the last ranking's input (the vertex the last move placed).
template <typename P, typename F, typename Keep>
NelderMeadOutcome<P> NelderMeadSearch(P X0, F&& objective, int kmax, double eps, Keep&& keep) {
    using namespace nelder_mead;
    P v1 = X0, v2 = Second(X0), v3 = Third(X0);
    double f1 = objective(v1), f2 = objective(v2), f3 = objective(v3);
    P B{}, G{}, W{};
    auto rank = [&] {
        if (f1 <= f2 && f1 <= f3) B = v1;
        else if (f2 < f1) B = f2 < f3 ? v2 : v3;
        else B = v3;
        if (f1 >= f2 && f1 >= f3) W = v1;
        else if (f2 > f1 && f2 > f3) W = v2;
        else W = v3;
        auto other = [&](P v) { return !Same(v, B) && !Same(v, W); };
        G = other(v1) ? v1 : other(v2) ? v2 : v3;
    };
    rank();
    NelderMeadOutcome<P> out;
    for (int i = 1;; ++i) {
        const double fB = objective(B), fG = objective(G), fW = objective(W);
        const P M = Middle(B, G);
        const P R = keep(Beyond(M, W));
        const double fR = objective(R);
        if (fR <= fG) {
            if (fR >= fB) {
                W = R;
            } else {
                const P E = keep(Beyond(R, M));
                W = fR >= objective(E) ? E : R;
            }
        } else if (fR <= fW) {
            W = R;
        } else {
            const P C1 = Middle(W, M), C2 = Middle(M, R);
            const double fC1 = objective(C1), fC2 = objective(C2);
            const bool first = fC1 <= fC2;
            if ((first ? fC1 : fC2) <= fW) {
                W = first ? C1 : C2;
            } else {
                W = Middle(W, B);
                G = M;
            }
        }
        v1 = B, v2 = G, v3 = W;
        f1 = objective(v1), f2 = objective(v2), f3 = objective(v3);
        rank();
        out.size = std::max({Scaled(B, G, X0), Scaled(B, W, X0), Scaled(G, W, X0)});
        out.steps = i;
        out.converged = eps > out.size;
        if (out.converged || i >= kmax) break;
    }
    out.best = B;
    return out;
}
