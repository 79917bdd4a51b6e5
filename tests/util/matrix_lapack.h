#pragma once
// LAPACK's complex inverse (OpenBLAS, zgetrf then zgetri), the reference the
// large complex inverse is checked and timed against; the program never uses it.
#include <complex>
#include <vector>

extern "C" {
void zgetrf_(const int* m, const int* n, std::complex<double>* a, const int* lda, int* ipiv, int* info);
void zgetri_(const int* n, std::complex<double>* a, const int* lda, const int* ipiv, std::complex<double>* work,
             const int* lwork, int* info);
void openblas_set_num_threads(int);
}

namespace lapack {

// Areas of one inverse of order n, taken before any timing.
struct InverseAreas {
    explicit InverseAreas(int n) : pivots(std::size_t(n)), work(std::size_t(64) * std::size_t(n)) {}
    std::vector<int> pivots;
    std::vector<std::complex<double>> work;
};

// Inverts the n x n column-major a in place on one thread; LAPACK's info (0
// when a is invertible).
inline int Invert(std::complex<double>* a, int n, InverseAreas& areas) {
    openblas_set_num_threads(1);
    int info = 0, lwork = static_cast<int>(areas.work.size());
    zgetrf_(&n, &n, a, &n, areas.pivots.data(), &info);
    if (info != 0) return info;
    zgetri_(&n, a, &n, areas.pivots.data(), areas.work.data(), &lwork, &info);
    return info;
}

}  // namespace lapack
