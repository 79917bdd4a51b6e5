// Near-field coupling over 500 frequencies: the default microstrip (1 mm wide,
// 1.5 mm board, 100 mm long) with an electric dipole 1 mm above it, dielectric
// images (the line's mid-height lies inside the board), exact model; argument
// 0 the default air board, 1 an FR4 board (4.5) whose image series is not zero.
// Beside it the plain evaluation of the electric term through the 3-D rotation
// and spherical helpers and integer powers, checked equal within 1e-12 to the
// program's first-end voltages with the magnetic term cancelled; and one
// frequency at the segment cap. The plain evaluation does less than the
// program (no magnetic field, one end of the line), so its time is no yardstick
// for the program's and no ratio is given.
#include "radiated/immunity/nf_coupling.h"
#include "radiated/immunity/ri_farfield.h"
#include "radiated/immunity/ri_setup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double Pi = 3.141592653589793;

complexe Mul(complexe a, complexe b) { return ComplexMul(a, b); }
complexe Add(complexe a, complexe b) { return ComplexAdd(a, b); }

RIState& Prepared(const char* nbF, const char* zMm, const char* epsr = "1.00") {
    RIState& s = RadImmun();
    s.RILine = std::make_unique<rlcgLine>();
    RIFields f = DefaultRIFields();
    f.Plan = {"1", "1000", nbF, ""};
    f.Elec.Z = zMm;
    f.Elec.Theta = "45";
    f.Epsr = epsr;
    s.RIDisturbance = 2;
    s.RIModel = 1;
    s.RIFreqMode = "Lin";
    if (Launch_RI_Computation(s, f, RIOutput{}) != RIRunResult::Done) std::abort();
    return s;
}

// One term of the probe, as written: rotate, go spherical, sum, come back.
void PlainTerm(double k, complexe m, Point3DType P, Point3DType C, double zs, double th, double ph, double fe,
               Point3DcomplexType& E) {
    const Matrix3DType M = Matrix3DMul(Matrix3DRotation(2, ph), Matrix3DRotation(1, th));
    const Point3DType dl = Matrix3DMulPoint3D(Matrix3DTranspose(M), {P.x - C.x, P.y - C.y, P.z - zs});
    const Point3DType sp = CartesianToSpherical(dl);
    const double u = k * sp.x;
    const complexe W = MakeComplex(std::cos(u), -std::sin(u));
    const complexe B = MakeComplex(1 / std::pow(u, 2), -1 / std::pow(u, 3));
    const complexe D = MakeComplex(1 / std::pow(u, 2), 1 / u - 1 / std::pow(u, 3));
    const complexe C0 = Mul(MakeComplex(k * k / (4 * Pi), 0), m);
    Point3DcomplexType Es{ComplexScale(Mul(Mul(B, W), C0), fe * 2 * 377 * std::cos(sp.y)),
                          ComplexScale(Mul(Mul(D, W), C0), fe * 377 * std::sin(sp.y)), MakeComplex(0, 0)};
    const Point3DcomplexType g = Matrix3DMulPoint3Dcomplex(M, SphericalToCartesianComplex(Es, sp.y, sp.z));
    E = {Add(E.x, g.x), Add(E.y, g.y), Add(E.z, g.z)};
}

// The microstrip's E_z at a point inside the board (the line's mid-height),
// by the image table.
complexe PlainEz(double k, complexe m, Point3DType P, Point3DType C, double th, double T, double er) {
    const double G = (1 - er) / (1 + er), top = T, a = P.z - top, b = C.z - top, f = 1 + G;
    Point3DcomplexType E{};
    PlainTerm(k, m, P, C, C.z, th, 0, f, E);
    PlainTerm(k, m, P, C, -C.z, -th, 0, f, E);
    for (int n = 1; n <= 20; ++n) {
        const double odd = std::pow(G, 2 * n - 1) * f, even = std::pow(G, 2 * n) * f;
        PlainTerm(k, m, P, C, P.z - (a + b + 4 * n * T), -th, 0, -odd, E);
        PlainTerm(k, m, P, C, P.z - (a - b - 4 * n * T), -th, 0, -even, E);
        PlainTerm(k, m, P, C, P.z - (a + b + (4 * n + 2) * T), -th, 0, -even, E);
        PlainTerm(k, m, P, C, P.z - (a - b - (4 * n - 2) * T), -th, 0, odd, E);
    }
    return E.z;
}

// The exact single-line model, written out; the magnetic sample is left out on
// both sides (Cancel H) since the written E series is what is compared.
complexe PlainLoad1(RIState& s, int i) {
    rlcgLine& l = *s.RILine;
    const double L = l.GetParamIn("Leng"), H = l.GetParamIn("H"), er = l.GetParamIn("epsr");
    const double f = s.RIFreq[i], w = 2 * Pi * f, k = w / 2.999e8;
    const NFSegmentation seg = NFSegments(L, er, f, s.RIProbeCentre.z - H);
    const complexe Zc = MakeComplex(l.GetParamOut("Zc"), 0), g = l.GetParamComplexOut("Gamma");
    const double C11 = l.GetParamOut("C11PUL");
    complexe V = MakeComplex(0, 0);
    for (int n = 1; n <= seg.N; ++n) {
        const double d1 = (n - 0.5) * seg.dx, d2 = L - d1;
        const complexe Ez = PlainEz(k, MakeComplex(s.RIMoment[i], 0), {-L / 2 + d1, 0, H / 2}, s.RIProbeCentre,
                                    s.RIProbeTheta * Pi / 180, H, er);
        const complexe Is = Mul(MakeComplex(0, w * C11 * H * seg.dx), Ez);
        auto zin = [&](complexe Z, double d) {
            const complexe t = ComplexTanh(ComplexScale(g, d));
            return Mul(Zc, ComplexDiv(Add(Z, Mul(Zc, t)), Add(Zc, Mul(Z, t))));
        };
        const complexe Z1 = zin(l.Load1.Impedance, d1), Z2 = zin(l.Load2.Impedance, d2);
        const complexe P = ComplexDiv(Mul(Z1, Z2), Add(Z1, Z2));
        const complexe r1 = l.Load1.Refl, one = MakeComplex(1, 0);
        const complexe e1 = ComplexExp(ComplexScale(g, -d1)), e2 = ComplexExp(ComplexScale(g, -2 * d1));
        V = Add(V, Mul(Mul(ComplexDiv(Add(one, r1), Add(one, Mul(r1, e2))), e1), Mul(P, Is)));
    }
    return V;
}

void BM_NearFieldExact500(benchmark::State& state) {
    RIState& s = Prepared("500", "2.5", state.range(0) ? "4.5" : "1.00");
    s.CancelH = false;
    for (auto _ : state) benchmark::DoNotOptimize(RI_computation_NF(s, RIOutput{}));
}
BENCHMARK(BM_NearFieldExact500)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PlainFormulas500(benchmark::State& state) {
    RIState& s = Prepared("500", "2.5", state.range(0) ? "4.5" : "1.00");
    s.CancelH = true;
    if (!RI_computation_NF(s, RIOutput{})) std::abort();
    RIWireVoltages fast = s.RIVLoad1;
    double worst = 0;
    for (auto _ : state) {
        for (int i = 1; i <= s.RINbFreq; ++i) {
            PrepareLineAt(s, i);
            const complexe v = PlainLoad1(s, i);
            worst = std::max(worst, ComplexAbs(ComplexSub(v, fast[i][1])) / ComplexAbs(v));
        }
    }
    s.CancelH = false;
    state.counters["max_rel_diff"] = worst;
    if (worst > 1e-12) state.SkipWithError("the two evaluations differ");
}
BENCHMARK(BM_PlainFormulas500)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frequency with the dipole 1e-8 m above the line: 10001 segments.
void BM_NearFieldAtSegmentCap(benchmark::State& state) {
    RIState& s = Prepared("1", "2.5");
    s.RIProbeCentre.z = s.RILine->GetParamIn("H") + 1e-8;
    for (auto _ : state) benchmark::DoNotOptimize(RI_computation_NF(s, RIOutput{}));
}
BENCHMARK(BM_NearFieldAtSegmentCap)->Unit(benchmark::kMillisecond);

}  // namespace
