#pragma once
// Two-conductor algebra in modal form: 2 x 2 complex matrices and two-element
// vectors, their products and inverse, and the modal transformation of a
// symmetric wire pair, T = (1/sqrt 2) [[1, 1], [1, -1]], whose first column is
// the in-phase (even) mode and the second the antiphase (odd) mode. The
// field-to-line coupling of a pair over ground and the near-field coupling use
// it to turn a wire-pair problem into two single lines.
#include "util/complex_math.h"

namespace modal2 {

struct Vec {
    complexe v[2]{};
};

struct Mat {
    complexe m[2][2]{};
};

Mat Add(const Mat& a, const Mat& b);
Mat Sub(const Mat& a, const Mat& b);
Mat Mul(const Mat& a, const Mat& b);
Vec Mul(const Mat& a, const Vec& x);
Vec Add(const Vec& a, const Vec& b);
Vec Sub(const Vec& a, const Vec& b);
// The inverse by the determinant; a singular matrix gives infinities or NaNs.
Mat Inverse(const Mat& a);
Mat Diag(complexe d1, complexe d2);

// The modal transformation and its inverse (T is its own inverse).
const Mat& T();
const Mat& TInv();
// T^-1 Z T: a terminal matrix seen by the modes.
Mat ToModal(const Mat& z);
// T Zm T^-1: the terminal matrix whose modal form is Zm.
Mat FromModal(const Mat& zm);

// Chain matrices of two uncoupled modal lines of impedances z[k] and
// propagation constants g[k] over a length d:
// [V(d); I(d)] = [[P11, P12], [P21, P22]] [V(0); I(0)].
struct Chain {
    Mat P11, P12, P21, P22;
};
Chain ModalChain(const complexe z[2], const complexe g[2], double d);

// The end voltages of a pair whose sources Vs (series) and Is (shunt) act
// lumped between the terminations ZL1 and ZL2: V1 = -ZL1 I1 at end 1 and
// V2 = ZL2 I2 at end 2, solved in modal form.
void LumpedPairVoltages(const Mat& ZL1, const Mat& ZL2, const Vec& Vs, const Vec& Is, Vec& V1, Vec& V2);

// The modal forcing that a source pair Vs, Is (terminal form) at distance d2
// from end 2 adds to VF and IF, on modal lines of impedances z and propagation
// constants g.
void AddModalForcing(const complexe z[2], const complexe g[2], double d2, const Vec& Vs, const Vec& Is, Vec& VF,
                     Vec& IF);

// The end voltages of a pair line of length L, modal data z and g, terminated
// by ZL1 and ZL2 and driven by the accumulated modal forcing VF, IF.
void ChainPairVoltages(const Mat& ZL1, const Mat& ZL2, const complexe z[2], const complexe g[2], double L,
                       const Vec& VF, const Vec& IF, Vec& V1, Vec& V2);

}  // namespace modal2
