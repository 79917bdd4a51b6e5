#pragma once
// The one library of network-parameter conversions of the program: S, Z, Y and
// ABCD of one frequency point, and single-ended to mixed mode. Every S-parameter
// holder (the sets of the older S-parameter window, the analysis window's
// SParamMatrix, the twenty-port Sparam, the Touchstone reader) converts through
// these functions.
//
// S is defined by power waves (Kurokawa) on a reference impedance Zc_k per
// port: with G = diag(Zc), F = diag(1 / (2 sqrt|Re Zc_k|)),
//   S = F (Z - G*) (Z + G)^-1 F^-1        Z = F^-1 (I - S)^-1 (S G + G*) F
//   S = F (I - G* Y) (I + G Y)^-1 F^-1    Y = F^-1 (S G + G*)^-1 (I - S) F
// so each form is the exact inverse of the other for any references; with
// equal real references they are the familiar (Z - R)(Z + R)^-1 and
// R (I + S)(I - S)^-1. When a reference has no real part the factors F are
// left out (pseudo waves).
//
// Matrices are sized to the port count (at most 20). Inversions pivot; a point
// whose matrix is singular gives the inverse's fill of ones and is reported.
#include "util/complex_math.h"

#include <array>

inline constexpr int MaxNetworkPorts = 20;

// A square complex matrix of n ports, element (i, j) from 1, row by row.
struct PortMatrix {
    int n = 0;
    std::array<complexe, MaxNetworkPorts * MaxNetworkPorts> a;  // n * n in use

    explicit PortMatrix(int ports = 0) : n(ports) {}
    complexe& operator()(int i, int j) { return a[static_cast<std::size_t>((i - 1) * n + (j - 1))]; }
    const complexe& operator()(int i, int j) const { return a[static_cast<std::size_t>((i - 1) * n + (j - 1))]; }
};

// The reference impedances of the ports and the power-wave factors.
class PortReferences {
public:
    PortReferences() = default;
    // n ports of the same reference.
    PortReferences(int n, complexe zc);
    // n ports, reference of port k zc[k - 1].
    PortReferences(int n, const complexe* zc);
    int Ports() const { return n_; }
    complexe Zc(int k) const { return zc_[static_cast<std::size_t>(k - 1)]; }
    // sqrt|Re Zc_k| (1 for every port when one reference has no real part).
    double Root(int k) const { return root_[static_cast<std::size_t>(k - 1)]; }

private:
    int n_ = 0;
    std::array<complexe, MaxNetworkPorts> zc_{};
    std::array<double, MaxNetworkPorts> root_{};
};

// What a conversion met.
struct ConversionReport {
    int SingularPoints = 0;       // frequency points whose matrix could not be inverted
    double FirstSingularFreq = 0;  // hertz, of the first of them
    // Counts a point that could not be converted.
    void Note(bool converted, double freq) {
        if (converted) return;
        if (SingularPoints++ == 0) FirstSingularFreq = freq;
    }
};

// m := m^-1 in place; false (m filled with ones) when m is singular.
bool InvertPortMatrix(PortMatrix& m);

// The conversions of one point; `out` takes the shape of the input and may not
// be the input. False when the matrix to invert was singular.
bool SToZ(const PortMatrix& s, const PortReferences& r, PortMatrix& z);
bool ZToS(const PortMatrix& z, const PortReferences& r, PortMatrix& s);
bool SToY(const PortMatrix& s, const PortReferences& r, PortMatrix& y);
bool YToS(const PortMatrix& y, const PortReferences& r, PortMatrix& s);
// Two ports: ABCD = (Z11 / Z21, det Z / Z21, 1 / Z21, Z22 / Z21) and back;
// false when Z21 (C) is zero.
bool ZToABCD(const PortMatrix& z, PortMatrix& abcd);
bool ABCDToZ(const PortMatrix& abcd, PortMatrix& z);
bool SToABCD(const PortMatrix& s, const PortReferences& r, PortMatrix& abcd);
bool ABCDToS(const PortMatrix& abcd, const PortReferences& r, PortMatrix& s);

// The kinds of network parameters these functions convert between.
enum class NetworkKind { S, Z, Y, ABCD };
// out := the `to` parameters of the `from` matrix x; out == x is allowed.
bool ConvertNetwork(NetworkKind from, NetworkKind to, const PortMatrix& x, const PortReferences& r, PortMatrix& out);

// The change to mixed mode of a 2-port (one mixed port) or a 4-port (two). For
// mixed port k with terminals p (+) and q (-), row k of M (the differential
// wave) holds +h in column p and -h in column q, row k + m (the common-mode
// wave, m mixed ports) +h in both, h = 1/sqrt(2); rows d, c or d1, d2, c1, c2.
// M is orthogonal. Z is scaled by Dz = diag(sqrt 2 .., 1/sqrt 2 ..) on both
// sides (voltages and currents of the modes), Y by Dz^-1, so that the mixed-mode
// Y is the inverse of the mixed-mode Z.
class MixedModeBasis {
public:
    // plus[k], minus[k]: the terminals of mixed port k + 1 (1-based ports).
    // Valid() is false unless ports is 2 or 4 and the terminals are each
    // port once.
    MixedModeBasis(int ports, const int* plus, const int* minus);
    // The default pairs: (1, 2) for two ports, (1, 3) and (2, 4) for four.
    explicit MixedModeBasis(int ports);
    bool Valid() const { return valid_; }
    int Ports() const { return m_.n; }
    const PortMatrix& M() const { return m_; }
    // out := the mixed-mode matrix of the single-ended x of kind S, Z or Y.
    void ToMixed(NetworkKind kind, const PortMatrix& x, PortMatrix& out) const;
    // out := the single-ended matrix of the mixed-mode x; undoes ToMixed.
    void ToSingleEnded(NetworkKind kind, const PortMatrix& x, PortMatrix& out) const;

private:
    PortMatrix m_;
    std::array<double, 4> dz_{};
    bool valid_ = false;
};
