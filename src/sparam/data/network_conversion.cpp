/*
 * Converts the S, Z, Y and ABCD parameters of one frequency point, and maps between single-ended
 * and mixed mode, all on PortMatrix values whose index stride comes from n. ConvertNetwork copies
 * equal kinds and inverts directly between Z and Y. Every other pair goes through S: ZToS, YToS or
 * ABCDToS first, then S to the target. Each N-port S form builds two matrices, inverts one in
 * place and multiplies them. It then applies the power-wave similarity, whose port roots
 * PortReferences fixes at construction. MixedModeBasis builds its real M and its mode scales once,
 * and ToMixed and ToSingleEnded apply them to each point.
 */
#include "sparam/data/network_conversion.h"

#include "util/matrices.h"

#include <cmath>
#include <numbers>

namespace {

// Element arithmetic, inline: a 6-port conversion of 4001 points runs it
// millions of times.
inline complexe Mul(complexe a, complexe b) { return {a.Re * b.Re - a.Im * b.Im, a.Re * b.Im + a.Im * b.Re}; }
inline complexe Add(complexe a, complexe b) { return {a.Re + b.Re, a.Im + b.Im}; }
inline complexe Sub(complexe a, complexe b) { return {a.Re - b.Re, a.Im - b.Im}; }
inline complexe Conj(complexe a) { return {a.Re, -a.Im}; }
inline complexe Scale(complexe a, double x) { return {a.Re * x, a.Im * x}; }
inline complexe Div(complexe a, complexe b) { return ComplexDiv(a, b); }
constexpr complexe One{1, 0};

// c := a b; c must differ from a and b.
void Product(const PortMatrix& a, const PortMatrix& b, PortMatrix& c) {
    const int n = a.n;
    // The size is set before any write, because operator() strides by n.
    c.n = n;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            complexe sum{0, 0};
            for (int k = 1; k <= n; ++k) sum = Add(sum, Mul(a(i, k), b(k, j)));
            c(i, j) = sum;
        }
}

// x(i, j) *= Root(i) / Root(j), or Root(j) / Root(i) when `inverse`: the
// similarity with the power-wave factors F.
void Similarity(PortMatrix& x, const PortReferences& r, bool inverse) {
    // Only off-diagonal elements change, since the diagonal ratio is 1. The forward form is F^-1 X
    // F, because F_j / F_i = Root(i) / Root(j). Example: with Root(1) = sqrt 50 and Root(2) = 5,
    // element (1, 2) is multiplied by about 1.414; `inverse` gives F X F^-1.
    for (int i = 1; i <= x.n; ++i)
        for (int j = 1; j <= x.n; ++j)
            if (i != j) x(i, j) = Scale(x(i, j), inverse ? r.Root(j) / r.Root(i) : r.Root(i) / r.Root(j));
}

// out := delta(i, j) + sign x(i, j) diag(i or j), the forms I +/- S, I +/- G Y.
enum class Side { None, Row, Column };
// Side::Row multiplies element (i, j) by Zc(i), giving G X, and Side::Column multiplies it by
// Zc(j), giving X G; `conj` uses G* instead. The sign is applied after that product.
void ShiftedProduct(const PortMatrix& x, double sign, const PortReferences& r, Side side, bool conj,
                    PortMatrix& out) {
    out.n = x.n;
    for (int i = 1; i <= x.n; ++i)
        for (int j = 1; j <= x.n; ++j) {
            complexe v = x(i, j);
            if (side != Side::None) {
                const complexe g = r.Zc(side == Side::Row ? i : j);
                v = Mul(v, conj ? Conj(g) : g);
            }
            v = Scale(v, sign);
            out(i, j) = i == j ? Add(One, v) : v;
        }
}

}  // namespace

PortReferences::PortReferences(int n, complexe zc) : n_(n) {
    for (int k = 0; k < n; ++k) zc_[static_cast<std::size_t>(k)] = zc;
    const double root = std::sqrt(std::fabs(zc.Re));
    // A reference with no real part gives a root of 0, which is replaced by 1 on every port, so
    // the similarity leaves matrices unchanged.
    root_.fill(root > 0 ? root : 1);
}

PortReferences::PortReferences(int n, const complexe* zc) : n_(n) {
    bool real = true;
    for (int k = 0; k < n; ++k) {
        const auto at = static_cast<std::size_t>(k);
        zc_[at] = zc[k];
        root_[at] = std::sqrt(std::fabs(zc[k].Re));
        real = real && root_[at] > 0;
    }
    // One port with a zero real part sets every root to 1, not just its own, so all ports use
    // pseudo waves alike.
    if (!real) root_.fill(1);
}

bool InvertPortMatrix(PortMatrix& m) {
    // Pivot scratch is sized for the largest port count; m is overwritten in place.
    int pivotRow[MaxNetworkPorts];
    return ComplexBlockInverse(m.a.data(), static_cast<std::size_t>(m.n), m.n, pivotRow);
}

bool SToZ(const PortMatrix& s, const PortReferences& r, PortMatrix& z) {
    PortMatrix a, b;
    ShiftedProduct(s, -1, r, Side::None, false, a);  // I - S
    // The inversion flag is kept, but the product still runs, so a singular point yields a result
    // built from the inverse's fill.
    const bool ok = InvertPortMatrix(a);
    b.n = s.n;  // S G + G*
    // Element (i, j) is S(i, j) Zc(j), plus conj Zc(i) on the diagonal, which is S G + G*.
    for (int i = 1; i <= s.n; ++i)
        for (int j = 1; j <= s.n; ++j) b(i, j) = i == j ? Add(Mul(s(i, j), r.Zc(j)), Conj(r.Zc(i))) : Mul(s(i, j), r.Zc(j));
    Product(a, b, z);
    Similarity(z, r, false);
    return ok;
}

bool ZToS(const PortMatrix& z, const PortReferences& r, PortMatrix& s) {
    PortMatrix a, d;
    a.n = d.n = z.n;
    for (int i = 1; i <= z.n; ++i)
        for (int j = 1; j <= z.n; ++j) {
            a(i, j) = i == j ? Add(z(i, j), r.Zc(i)) : z(i, j);        // Z + G
            d(i, j) = i == j ? Sub(z(i, j), Conj(r.Zc(i))) : z(i, j);  // Z - G*
        }
    const bool ok = InvertPortMatrix(a);
    // S = (Z - G*)(Z + G)^-1; the order is d then a, because matrix products do not commute.
    Product(d, a, s);
    Similarity(s, r, true);
    return ok;
}

bool SToY(const PortMatrix& s, const PortReferences& r, PortMatrix& y) {
    PortMatrix b, d;
    b.n = s.n;  // S G + G*
    for (int i = 1; i <= s.n; ++i)
        for (int j = 1; j <= s.n; ++j) b(i, j) = i == j ? Add(Mul(s(i, j), r.Zc(j)), Conj(r.Zc(i))) : Mul(s(i, j), r.Zc(j));
    const bool ok = InvertPortMatrix(b);
    ShiftedProduct(s, -1, r, Side::None, false, d);  // I - S
    // Y = (S G + G*)^-1 (I - S), with the inverted factor on the left.
    Product(b, d, y);
    Similarity(y, r, false);
    return ok;
}

bool YToS(const PortMatrix& y, const PortReferences& r, PortMatrix& s) {
    PortMatrix a, d;
    ShiftedProduct(y, 1, r, Side::Row, false, a);   // I + G Y
    ShiftedProduct(y, -1, r, Side::Row, true, d);   // I - G* Y
    const bool ok = InvertPortMatrix(a);
    Product(d, a, s);
    Similarity(s, r, true);
    return ok;
}

// The same map takes Z to ABCD and ABCD to Z: (x11 / x21, det x / x21,
// 1 / x21, x22 / x21).
bool ZToABCD(const PortMatrix& z, PortMatrix& abcd) {
    const complexe x11 = z(1, 1), x12 = z(1, 2), x21 = z(2, 1), x22 = z(2, 2);
    abcd.n = 2;
    abcd(1, 1) = Div(x11, x21);
    abcd(1, 2) = Div(Sub(Mul(x11, x22), Mul(x12, x21)), x21);
    abcd(2, 1) = Div(One, x21);
    abcd(2, 2) = Div(x22, x21);
    // Success depends only on x21; the four elements are written whatever its value.
    return x21.Re != 0 || x21.Im != 0;
}

// The same map applied to A, B, C, D gives Z back: A / C = Z11, 1 / C = Z21, and (AD - BC) / C =
// Z12, since det ABCD = Z12 / Z21.
bool ABCDToZ(const PortMatrix& abcd, PortMatrix& z) { return ZToABCD(abcd, z); }

// The power-wave closed forms of a 2-port, which also hold where Z does not
// exist (a through line): K = 2 sqrt(R1 R2), P1 = Zc1* + S11 Zc1,
// P2 = Zc2* + S22 Zc2.
bool SToABCD(const PortMatrix& s, const PortReferences& r, PortMatrix& abcd) {
    const complexe s11 = s(1, 1), s12 = s(1, 2), s21 = s(2, 1), s22 = s(2, 2);
    const complexe zc1 = r.Zc(1), zc2 = r.Zc(2);
    const complexe p1 = Add(Conj(zc1), Mul(s11, zc1)), p2 = Add(Conj(zc2), Mul(s22, zc2));
    const complexe t = Mul(s12, s21);
    // e = K S21, with K = 2 Root(1) Root(2), so Zc1 = Zc2 = 50 gives K = 100. Example, a through
    // line (S11 = S22 = 0, S12 = S21 = 1) on 50 ohms: p1 = p2 = 50, t = 1 and e = 100. This gives
    // A = (50 + 50) / 100 = 1, B = (2500 - 2500) / 100 = 0, C = 0 and D = 1, the identity.
    const complexe e = Scale(s21, 2 * r.Root(1) * r.Root(2));
    const complexe m11 = Sub(One, s11), m22 = Sub(One, s22);
    abcd.n = 2;
    abcd(1, 1) = Div(Add(Mul(p1, m22), Mul(t, zc1)), e);
    abcd(1, 2) = Div(Sub(Mul(p1, p2), Mul(t, Mul(zc1, zc2))), e);
    abcd(2, 1) = Div(Sub(Mul(m11, m22), t), e);
    abcd(2, 2) = Div(Add(Mul(m11, p2), Mul(t, zc2)), e);
    // The result reports only whether S21, the factor of the divisor of all four elements, is
    // nonzero.
    return s21.Re != 0 || s21.Im != 0;
}

bool ABCDToS(const PortMatrix& abcd, const PortReferences& r, PortMatrix& s) {
    const complexe a = abcd(1, 1), b = abcd(1, 2), c = abcd(2, 1), d = abcd(2, 2);
    const complexe zc1 = r.Zc(1), zc2 = r.Zc(2);
    // den = A Zc2 + B + C Zc1 Zc2 + D Zc1 divides every element. The identity ABCD on 50 ohms
    // gives den = 100, S21 = 100 / 100 = 1 and S11 = (50 - 50) / 100 = 0, which undoes the through
    // line of SToABCD.
    const complexe den = Add(Add(Mul(a, zc2), b), Add(Mul(c, Mul(zc1, zc2)), Mul(d, zc1)));
    const double k = 2 * r.Root(1) * r.Root(2);
    s.n = 2;
    s(1, 1) = Div(Sub(Add(Mul(a, zc2), b), Add(Mul(c, Mul(Conj(zc1), zc2)), Mul(d, Conj(zc1)))), den);
    s(1, 2) = Div(Scale(Sub(Mul(a, d), Mul(b, c)), k), den);
    s(2, 1) = Div(complexe{k, 0}, den);
    s(2, 2) = Div(Add(Sub(b, Mul(a, Conj(zc2))), Sub(Mul(d, zc1), Mul(c, Mul(zc1, Conj(zc2))))), den);
    return den.Re != 0 || den.Im != 0;
}

bool ConvertNetwork(NetworkKind from, NetworkKind to, const PortMatrix& x, const PortReferences& r, PortMatrix& out) {
    // Equal kinds are copied and reported as converted without any check.
    if (from == to) {
        out = x;
        return true;
    }
    // Z and Y are each other's inverse whatever the references, so r is not read here.
    if ((from == NetworkKind::Z && to == NetworkKind::Y) || (from == NetworkKind::Y && to == NetworkKind::Z)) {
        out = x;
        return InvertPortMatrix(out);
    }
    // x is read only by the first leg, which writes into the local s, so out may be the same
    // object as x.
    PortMatrix s;
    bool ok = true;
    switch (from) {
    case NetworkKind::S: s = x; break;
    case NetworkKind::Z: ok = ZToS(x, r, s); break;
    case NetworkKind::Y: ok = YToS(x, r, s); break;
    case NetworkKind::ABCD: ok = ABCDToS(x, r, s); break;
    }
    switch (to) {
    case NetworkKind::S: out = s; return ok;
    // The second conversion is evaluated before `&& ok`, so it always runs, and a failure in
    // either leg gives false.
    case NetworkKind::Z: return SToZ(s, r, out) && ok;
    case NetworkKind::Y: return SToY(s, r, out) && ok;
    case NetworkKind::ABCD: return SToABCD(s, r, out) && ok;
    }
    // This is reached only for a NetworkKind value outside the four named ones.
    return ok;
}

MixedModeBasis::MixedModeBasis(int ports) {
    // The basis is assigned from one built by the main constructor. plus {1, 2} with minus {2}
    // pairs terminals (1, 2) for two ports, and with minus {3, 4} it pairs (1, 3) and (2, 4). Any
    // other port count leaves the basis invalid.
    static constexpr int plus[] = {1, 2}, minus2[] = {2}, minus4[] = {3, 4};
    *this = MixedModeBasis(ports, plus, ports == 2 ? minus2 : minus4);
}

MixedModeBasis::MixedModeBasis(int ports, const int* plus, const int* minus) {
    // Returning here leaves m_ with n = 0 and valid_ false.
    if (ports != 2 && ports != 4) return;
    const int mixed = ports / 2;
    const double h = 1 / std::numbers::sqrt2;
    m_.n = ports;
    // All elements are zeroed first, because only two nonzero terms per row are written below.
    for (int i = 1; i <= ports; ++i)
        for (int j = 1; j <= ports; ++j) m_(i, j) = {0, 0};
    int seen = 0;
    for (int k = 1; k <= mixed; ++k) {
        const int p = plus[k - 1], q = minus[k - 1];
        if (p < 1 || p > ports || q < 1 || q > ports) return;
        // Bit p marks terminal p as used. A terminal named twice sets the same bit twice, so
        // another bit stays unset.
        seen |= (1 << p) | (1 << q);
        m_(k, p) = {h, 0};
        m_(k, q) = {-h, 0};
        m_(k + mixed, p) = {h, 0};
        m_(k + mixed, q) = {h, 0};
        dz_[static_cast<std::size_t>(k - 1)] = std::numbers::sqrt2;
        // Differential modes get the scale sqrt 2, and common modes get 1/sqrt 2.
        dz_[static_cast<std::size_t>(k - 1 + mixed)] = h;
    }
    // The test requires bits 1 .. ports to be set; for four ports that is (1 << 5) - 2 = 30,
    // binary 11110. An out-of-range terminal has already returned with valid_ still false.
    valid_ = seen == ((1 << (ports + 1)) - 2);
}

namespace {

// out := M x or M^T x (realOnLeft), x M or x M^T otherwise, for the real M
// held as complex (only its real parts count); out must differ from x.
void TimesReal(const PortMatrix& m, const PortMatrix& x, bool realOnLeft, bool transposed, PortMatrix& out) {
    const int n = m.n;
    out.n = n;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            complexe sum{0, 0};
            for (int k = 1; k <= n; ++k) {
                // Depending on the two flags, the index pair picks M(i, k), M(k, i), M(k, j) or
                // M(j, k), which gives M x, M^T x, x M or x M^T.
                const int row = realOnLeft ? (transposed ? k : i) : (transposed ? j : k);
                const int col = realOnLeft ? (transposed ? i : k) : (transposed ? k : j);
                const double w = m(row, col).Re;
                // Zero weights are skipped, because each row of M holds only two nonzero entries.
                if (w != 0) sum = Add(sum, Scale(realOnLeft ? x(k, j) : x(i, k), w));
            }
            out(i, j) = sum;
        }
}

// out := M x M^T, or M^T x M when `transpose`.
void Sandwich(const PortMatrix& m, const PortMatrix& x, bool transpose, PortMatrix& out) {
    PortMatrix t;
    // Without transpose, t = x M^T and then M t = M x M^T. With it, t = x M and then M^T t. Since
    // M is orthogonal, the second form undoes the first.
    TimesReal(m, x, false, !transpose, t);
    TimesReal(m, t, true, transpose, out);
}

// x(i, j) *= (d_i d_j)^power.
void ScaleModes(PortMatrix& x, const std::array<double, 4>& d, int power) {
    for (int i = 1; i <= x.n; ++i)
        for (int j = 1; j <= x.n; ++j) {
            const double f = d[static_cast<std::size_t>(i - 1)] * d[static_cast<std::size_t>(j - 1)];
            // Example: for a 2-port Z with dz = {sqrt 2, 1/sqrt 2}, Zdd is scaled by 2, Zcc by 1/2
            // and Zdc by 1. A negative power divides instead.
            x(i, j) = Scale(x(i, j), power > 0 ? f : 1 / f);
        }
}

// S and ABCD get power 0, which means no mode scaling.
int ModePower(NetworkKind kind) { return kind == NetworkKind::Z ? 1 : kind == NetworkKind::Y ? -1 : 0; }

}  // namespace

void MixedModeBasis::ToMixed(NetworkKind kind, const PortMatrix& x, PortMatrix& out) const {
    // The separate r lets out be the same object as x.
    PortMatrix r;
    Sandwich(m_, x, false, r);
    if (const int p = ModePower(kind)) ScaleModes(r, dz_, p);
    out = r;
}

void MixedModeBasis::ToSingleEnded(NetworkKind kind, const PortMatrix& x, PortMatrix& out) const {
    PortMatrix scaled = x;
    // The scaling is undone before the basis change, the reverse of ToMixed's order. x is copied
    // first, so out may be the same object.
    if (const int p = ModePower(kind)) ScaleModes(scaled, dz_, -p);
    Sandwich(m_, scaled, true, out);
}
