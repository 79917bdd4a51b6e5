#pragma once
// A polynomial with real coefficients of order 0 to 30: its value at a complex
// point and all its roots, real ones and complex conjugate pairs, found one at a
// time by a secant iteration from random start points and divided out
// (deflation) before the next is sought.
#include "passives/model/one_based.h"
#include "util/complex_math.h"

#include <concepts>

constexpr int PolyMaxOrder = 30;

// Coefficients from the highest power down: entry 1 is the coefficient of x^n,
// entry n+1 the constant term.
using ListCoefPoly = OneBased<double, PolyMaxOrder + 1>;
using RootList = OneBased<complexe, PolyMaxOrder>;

enum class RacineType { RacineReelle, RacineComplexe };

class Polynome {
public:
    Polynome() { InitPoly(); }

    // The search limits back to 150 steps, 6 searches, convergence at 1e-9; no
    // coefficient, no root.
    void InitPoly();
    void ResetCoefAndRacines();
    void ResetRacines();

    // Stores the coefficient of x^rang (Ordre set first); RangeError when rang
    // lies above Ordre or below Ordre - 30. The value comes first.
    void SetCoefPoly(double Coef, int rang);
    template <std::integral I, std::floating_point F>
    void SetCoefPoly(I, F) = delete;

    // Entries 1..N+1 of the source.
    static ListCoefPoly CopyCoefPoly(const ListCoefPoly& CoefSource, int N);
    complexe Eval_Poly(complexe P0) const;
    static complexe Eval_Poly_GivenCoef(const ListCoefPoly& MesCoefs, int MyOrdre, complexe P0);

    // One secant search from random start points; a root found (and for a
    // complex root its conjugate) is appended to the root lists.
    bool Find_Racine_Polynome_Secante(const ListCoefPoly& MesCoefs, int MyOrdre);
    // Every root of the polynomial; AllRacinesFound tells whether none failed.
    void Find_All_Racines_Polynome();
    // The quotient by (x - r) for a real root (only Re r used) or by
    // x^2 - 2 Re r x + |r|^2 for a complex one; the remainder is dropped.
    static ListCoefPoly ReducePolyOrderFromRacine(int OrdrePoly, const ListCoefPoly& CoefPoly, complexe racine,
                                                  RacineType TypeRacine_Reel_or_Complexe);

    int Ordre = 0;
    ListCoefPoly PolyCoef;
    bool AllRacinesFound = false;
    int NbRacinesFound = 0, NbRacinesReel = 0, NbRacinesComplexe = 0;
    RootList RacinesReel, RacinesComplexe;
    int cnt_max = 150;
    int nb_Repet_max = 6;
    double lim_conv = 1e-9;
    RacineType LastRacineFoundType = RacineType::RacineReelle;
};
