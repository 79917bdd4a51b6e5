#pragma once
// The program's one conversion of reals to integers. NaN gives 0; infinities and
// values beyond the 64-bit range give the nearest 64-bit limit.
#include <cstdint>

// To the nearest integer, halves to the even one: Round(2.5) = 2, Round(3.5) = 4,
// Round(-2.5) = -2.
std::int64_t Round(long double x);
// Towards zero.
std::int64_t Trunc(long double x);

// The same into an int, for every real that becomes a count, a size or an
// index: beyond the int range the nearest int limit (NaN 0), never a wrapped
// number, so that a count of 1e12 stays above any limit it is checked against
// instead of turning negative.
int RoundToInt(long double x);
int TruncToInt(long double x);
