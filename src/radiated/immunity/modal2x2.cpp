/*
 * Implements the two-conductor modal algebra. Element-wise sums and products and a determinant
 * inverse build up the chain-matrix solutions. ToModal and FromModal wrap terminal matrices with
 * the fixed transform T, and ModalChain gives per-mode propagation. The solvers move sources into
 * modal form, solve for modal end currents and return terminal voltages as the terminal load times
 * T times those currents. AddModalForcing only accumulates into VF and IF, so callers start them
 * at zero and pass the same pair to ChainPairVoltages.
 */
#include "radiated/immunity/modal2x2.h"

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

// Swaps the diagonal and negates the off-diagonal, each divided by det = a00 a11 - a01 a10.
Mat Inverse(const Mat& a) {
    const complexe det = ComplexSub(ComplexMul(a.m[0][0], a.m[1][1]), ComplexMul(a.m[0][1], a.m[1][0]));
    Mat r;
    r.m[0][0] = ComplexDiv(a.m[1][1], det);
    r.m[1][1] = ComplexDiv(a.m[0][0], det);
    r.m[0][1] = ComplexDiv(ComplexScale(a.m[0][1], -1), det);
    r.m[1][0] = ComplexDiv(ComplexScale(a.m[1][0], -1), det);
    return r;
}

// The off-diagonal entries stay zero from Mat's value-initialised array.
Mat Diag(complexe d1, complexe d2) {
    Mat r;
    r.m[0][0] = d1;
    r.m[1][1] = d2;
    return r;
}

const Mat& T() {
    // Built once, on the first call. T times T is (1/2)[[2, 0], [0, 2]] = I, which is why TInv
    // returns this same matrix.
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

Mat ToModal(const Mat& z) { return Mul(TInv(), Mul(z, T())); }
Mat FromModal(const Mat& zm) { return Mul(T(), Mul(zm, TInv())); }

// Per mode k: P11 = P22 = cosh(g d), P12 = -z sinh(g d), P21 = -sinh(g d)/z. d = 0 gives the
// identity, and z[k] = 0 divides by zero.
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

void LumpedPairVoltages(const Mat& ZL1, const Mat& ZL2, const Vec& Vs, const Vec& Is, Vec& V1, Vec& V2) {
    const Mat ZL1m = ToModal(ZL1), ZL2m = ToModal(ZL2);
    const Vec Vsm = Mul(TInv(), Vs), Ism = Mul(TInv(), Is);
    // From V2 - V1 = Vs and I2 - I1 = Is, with V1 = -ZL1 I1 and V2 = ZL2 I2: (ZL1 + ZL2) I1 = Vs -
    // ZL2 Is, solved here with the modal matrices.
    const Vec I1m = Mul(Inverse(Add(ZL1m, ZL2m)), Sub(Vsm, Mul(ZL2m, Ism)));
    const Vec I2m = Add(Ism, I1m);
    // T turns the modal currents back into wire currents, and the terminal ZL1 then gives terminal
    // voltages, negated below for the end-1 convention.
    V1 = Mul(ZL1, Mul(T(), I1m));
    V2 = Mul(ZL2, Mul(T(), I2m));
    for (complexe& v : V1.v) v = ComplexScale(v, -1);
}

void AddModalForcing(const complexe z[2], const complexe g[2], double d2, const Vec& Vs, const Vec& Is, Vec& VF,
                     Vec& IF) {
    const Vec Vsm = Mul(TInv(), Vs), Ism = Mul(TInv(), Is);
    const Chain c = ModalChain(z, g, d2);
    // Propagates the modal sources over d2 with the chain matrices and adds the result, so the
    // forcing of many segments superposes.
    VF = Add(VF, Add(Mul(c.P11, Vsm), Mul(c.P12, Ism)));
    IF = Add(IF, Add(Mul(c.P21, Vsm), Mul(c.P22, Ism)));
}

void ChainPairVoltages(const Mat& ZL1, const Mat& ZL2, const complexe z[2], const complexe g[2], double L,
                       const Vec& VF, const Vec& IF, Vec& V1, Vec& V2) {
    const Mat ZL1m = ToModal(ZL1), ZL2m = ToModal(ZL2);
    const Chain P = ModalChain(z, g, L);
    // With V0 = -ZL1m I0, VL = P11 V0 + P12 I0 + VF, IL = P21 V0 + P22 I0 + IF and VL = ZL2m IL,
    // eliminating VL and IL leaves D I0 = VF - ZL2m IF.
    const Mat D = Sub(Sub(Add(Mul(P.P11, ZL1m), Mul(ZL2m, P.P22)), P.P12), Mul(ZL2m, Mul(P.P21, ZL1m)));
    const Vec I0m = Mul(Inverse(D), Sub(VF, Mul(ZL2m, IF)));
    // IL comes from the chain's current row, with V0 replaced by -ZL1m I0.
    const Vec ILm = Add(Mul(Sub(P.P22, Mul(P.P21, ZL1m)), I0m), IF);
    V1 = Mul(ZL1, Mul(T(), I0m));
    V2 = Mul(ZL2, Mul(T(), ILm));
    for (complexe& v : V1.v) v = ComplexScale(v, -1);
}

}  // namespace modal2
