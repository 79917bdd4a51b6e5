// Polynomial evaluation, deflation and the secant root search.
#include "passives/fits/polynomial.h"

#include "util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

// The concept and the assert below pin the argument order of SetCoefPoly at build time: a call
// with a double value and an int rank must compile, and one with an int value and a double rank
// must not, so swapped arguments cannot slip through.
template <typename V, typename R>
concept SetsCoefficient = requires(Polynome& p, V v, R r) { p.SetCoefPoly(v, r); };
static_assert(SetsCoefficient<double, int> && !SetsCoefficient<int, double>, "the value comes first");

// Builds a polynomial from coefficients given highest power first. Ordre is set before any
// coefficient because SetCoefPoly throws RangeError for a rank above it. For {2, -3, 0, 5}, Ordre
// is 3, k = 0 stores 2 at rank 3 and k = 3 stores 5 at rank 0.
Polynome Make(const std::vector<double>& highestFirst) {
    Polynome p;
    p.Ordre = static_cast<int>(highestFirst.size()) - 1;
    for (int k = 0; k <= p.Ordre; ++k) p.SetCoefPoly(highestFirst[static_cast<size_t>(k)], p.Ordre - k);
    return p;
}

TEST(Polynomial, EvaluationAndDeflation) {
    const Polynome p = Make({2, -3, 0, 5});  // 2x^3 - 3x^2 + 5
    const std::complex<double> z(0.5, -1.25);
    const std::complex<double> want = 2.0 * z * z * z - 3.0 * z * z + 5.0;
    // The result is checked against std::complex arithmetic at the same point, within 1e-12 on
    // each part.
    const complexe got = p.Eval_Poly(MakeComplex(z.real(), z.imag()));
    EXPECT_NEAR(got.Re, want.real(), 1e-12);
    EXPECT_NEAR(got.Im, want.imag(), 1e-12);
    // With Ordre 0 only the constant term remains, so any argument gives 7.
    EXPECT_EQ(Make({7}).Eval_Poly(MakeComplex(3, 3)).Re, 7);
    // (x - 1)(x - 2)(x - 3) by x - 3; (x^2 + 1)(x + 2) by the pair of j.
    const Polynome cubic = Make({1, -6, 11, -6});
    // The real root 3 is passed with a 1e-12 imaginary part. The quotient x^2 - 3x + 2 comes back
    // highest power first from index 1.
    const ListCoefPoly q = Polynome::ReducePolyOrderFromRacine(3, cubic.PolyCoef, MakeComplex(3, 1e-12),
                                                               RacineType::RacineReelle);
    EXPECT_EQ((std::vector<double>{q[1], q[2], q[3]}), (std::vector<double>{1, -3, 2}));
    const Polynome withPair = Make({1, 2, 1, 2});
    // Given the root j as RacineComplexe, the conjugate pair x^2 + 1 is removed in one step,
    // leaving the two coefficients of x + 2.
    const ListCoefPoly r = Polynome::ReducePolyOrderFromRacine(3, withPair.PolyCoef, MakeComplex(0, 1),
                                                               RacineType::RacineComplexe);
    EXPECT_EQ((std::vector<double>{r[1], r[2]}), (std::vector<double>{1, 2}));
    Polynome bad;
    bad.Ordre = 2;
    EXPECT_THROW(bad.SetCoefPoly(1.0, 3), RangeError);  // the order is set first
}

TEST(Polynomial, RootsOfTheKnownCases) {
    struct Case {
        std::vector<double> coefs;
        int real, complexEntries;
        std::vector<std::complex<double>> roots;  // sorted by real, then imaginary part
        double tolerance;
    };
    const Case cases[] = {
        {{1, 0, 1}, 0, 2, {{0, -1}, {0, 1}}, 1e-9},
        {{1, -3, 2}, 2, 0, {{1, 0}, {2, 0}}, 1e-9},
        {{1, 0, 4}, 0, 2, {{0, -2}, {0, 2}}, 1e-9},
        {{1, 0, 0}, 2, 0, {{0, 0}, {0, 0}}, 2e-9},  // a double root at 0, reached slowly
        // (x + 1)(x + 1e3)(x^2 + 2x + 5)(x - 4)
        {{1, 999, -1005, -5023, -23020, -20000}, 3, 2, {{-1000, 0}, {-1, -2}, {-1, 0}, {-1, 2}, {4, 0}}, 1e-6},
    };
    // Each case must pass for every seed from 1 to 5, since the root search draws on the random
    // generator.
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SetRandomSeed(seed);
        for (const Case& c : cases) {
            Polynome p = Make(c.coefs);
            p.Find_All_Racines_Polynome();
            ASSERT_TRUE(p.AllRacinesFound) << c.coefs.size() << " seed " << seed;
            EXPECT_EQ(p.NbRacinesReel, c.real);
            EXPECT_EQ(p.NbRacinesComplexe, c.complexEntries);
            EXPECT_EQ(p.NbRacinesFound, c.real + c.complexEntries);
            std::vector<std::complex<double>> found;
            for (int i = 1; i <= p.NbRacinesReel; ++i) {
                const complexe r = p.RacinesReel[i];
                // A real root may keep a small imaginary residue, either within 1e-7 of its real
                // part or below 2e-9 in absolute terms. The absolute bound covers the double root
                // at 0.
                EXPECT_TRUE(std::fabs(r.Im) <= 1e-7 * std::fabs(r.Re) || std::fabs(r.Im) < 2e-9);
                found.emplace_back(r.Re, 0);
            }
            // Complex roots are stored as consecutive conjugate pairs, so the loop steps by 2, and
            // complexEntries counts both members of each pair.
            for (int i = 1; i <= p.NbRacinesComplexe; i += 2) {
                EXPECT_EQ(p.RacinesComplexe[i + 1].Im, -p.RacinesComplexe[i].Im);  // each followed by its conjugate
                found.emplace_back(p.RacinesComplexe[i].Re, p.RacinesComplexe[i].Im);
                found.emplace_back(p.RacinesComplexe[i + 1].Re, p.RacinesComplexe[i + 1].Im);
            }
            // Real parts within 1e-3 count as equal, so -1 - 2j, -1 and -1 + 2j sort by their
            // imaginary part despite small numeric drift in the real part.
            auto less = [](std::complex<double> a, std::complex<double> b) {
                return a.real() < b.real() - 1e-3 || (std::fabs(a.real() - b.real()) <= 1e-3 && a.imag() < b.imag());
            };
            std::sort(found.begin(), found.end(), less);
            ASSERT_EQ(found.size(), c.roots.size());
            for (size_t k = 0; k < found.size(); ++k)
                EXPECT_LE(std::abs(found[k] - c.roots[k]), c.tolerance * std::max(1.0, std::abs(c.roots[k]))) << k;
        }
    }
    // Orders 0 and -1 leave nothing to solve; the search reports itself incomplete with no root
    // counted.
    for (int order : {0, -1}) {
        Polynome p = Make({3});
        p.Ordre = order;
        p.Find_All_Racines_Polynome();
        EXPECT_FALSE(p.AllRacinesFound);
        EXPECT_EQ(p.NbRacinesFound, 0);
    }
    // No root: the searches fail, the count stays, the search is incomplete.
    Polynome none = Make({1, 0, 1});
    // With cnt_max lowered to 2, the same x^2 + 1 that is solved in the cases above is not solved.
    none.cnt_max = 2;
    none.Find_All_Racines_Polynome();
    EXPECT_FALSE(none.AllRacinesFound);
    EXPECT_EQ(none.NbRacinesFound, 0);
}

}  // namespace
