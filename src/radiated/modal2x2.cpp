/*
 * Complex 2x2 matrix and 2-vector arithmetic for a pair of coupled lines. It provides the change
 * of basis T that splits a symmetric pair into two independent modes, and builds each mode's chain
 * matrices over a length d. ToModal and FromModal move a matrix between the conductor and modal
 * bases.
 */
#include "radiated/modal2x2.h"

#include <cmath>

namespace modal2 {

Mat Add(const Mat& a, const Mat& b) {
    Mat r;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) r.m[i][j] = ComplexAdd(a.m[i][j], b.m[i][j]);
    return r;
}

Mat Sub(const Mat& a, const Mat& b) {
    Mat r;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) r.m[i][j] = ComplexSub(a.m[i][j], b.m[i][j]);
    return r;
}

Mat Mul(const Mat& a, const Mat& b) {
    Mat r;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            r.m[i][j] = ComplexAdd(ComplexMul(a.m[i][0], b.m[0][j]), ComplexMul(a.m[i][1], b.m[1][j]));
    return r;
}

Vec Mul(const Mat& a, const Vec& x) {
    Vec r;
    for (int i = 0; i < 2; ++i) r.v[i] = ComplexAdd(ComplexMul(a.m[i][0], x.v[0]), ComplexMul(a.m[i][1], x.v[1]));
    return r;
}

Vec Add(const Vec& a, const Vec& b) { return {{ComplexAdd(a.v[0], b.v[0]), ComplexAdd(a.v[1], b.v[1])}}; }
Vec Sub(const Vec& a, const Vec& b) { return {{ComplexSub(a.v[0], b.v[0]), ComplexSub(a.v[1], b.v[1])}}; }

// Cofactor inverse: the diagonal entries swapped, the off-diagonal ones negated, and all four
// divided by the determinant ad - bc.
Mat Inverse(const Mat& a) {
    const complexe det = ComplexSub(ComplexMul(a.m[0][0], a.m[1][1]), ComplexMul(a.m[0][1], a.m[1][0]));
    Mat r;
    r.m[0][0] = ComplexDiv(a.m[1][1], det);
    r.m[1][1] = ComplexDiv(a.m[0][0], det);
    r.m[0][1] = ComplexDiv(ComplexScale(a.m[0][1], -1), det);
    r.m[1][0] = ComplexDiv(ComplexScale(a.m[1][0], -1), det);
    return r;
}

Mat Diag(complexe d1, complexe d2) {
    Mat r;
    r.m[0][0] = d1;
    r.m[1][1] = d2;
    return r;
}

// T = (1/sqrt2)[[1,1],[1,-1]] is built once on the first call; T times T is the identity, which is
// why TInv returns T itself.
const Mat& T() {
    static const Mat t = [] {
        const double s = 1 / std::sqrt(2.0);
        Mat r;
        r.m[0][0] = r.m[0][1] = r.m[1][0] = MakeComplex(s, 0);
        r.m[1][1] = MakeComplex(-s, 0);
        return r;
    }();
    return t;
}

const Mat& TInv() { return T(); }

// For z = [[a,b],[b,a]] this gives diag(a+b, a-b), one independent value per mode.
Mat ToModal(const Mat& z) { return Mul(TInv(), Mul(z, T())); }
Mat FromModal(const Mat& zm) { return Mul(T(), Mul(zm, TInv())); }

// For each mode k, P11 = P22 = cosh(g d), P12 = -z sinh(g d) and P21 = -sinh(g d) / z. Only the
// diagonal entries are set, so the two modes stay uncoupled.
Chain ModalChain(const complexe z[2], const complexe g[2], double d) {
    complexe ch[2], sh[2];
    for (int k = 0; k < 2; ++k) {
        const complexe gd = ComplexScale(g[k], d);
        ch[k] = ComplexCosh(gd);
        sh[k] = ComplexSinh(gd);
    }
    Chain c;
    c.P11 = Diag(ch[0], ch[1]);
    c.P12 = Diag(ComplexScale(ComplexMul(z[0], sh[0]), -1), ComplexScale(ComplexMul(z[1], sh[1]), -1));
    c.P21 = Diag(ComplexScale(ComplexDiv(sh[0], z[0]), -1), ComplexScale(ComplexDiv(sh[1], z[1]), -1));
    c.P22 = c.P11;
    return c;
}

}  // namespace modal2
