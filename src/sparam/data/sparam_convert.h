#pragma once
// The numbers the S-parameter window shows and the conversions between its sets:
// S to Z and back (one reference impedance for every port) and the mixed-mode S
// and Z of a 2-port (one pair, ports 1 and 2) or a 4-port (pairs 1-3 and 2-4).
// They run the program's one conversion library (network_conversion.h):
// work matrices are sized to the port count; inversions pivot, and a frequency
// point where the matrix to invert is singular is counted, its result the
// inverse's fixed fill (every element 1).
#include "sparam/data/network_conversion.h"
#include "sparam/viewer/sparam_data.h"
#include "util/matrices.h"
#include "util/points.h"

// The value options of the "Format" lists, in their order.
inline constexpr const char* SParamValueOptions[] = {"Mag (linear)",    "Mag (dB)",       "Mag (real)",
                                                     "Mag (imaginary)", "Phase (degree)", "Phase (radian)"};

// The number a curve shows for a point under value option 0 .. 5 (any other:
// the magnitude). Option 1 is 20 log10(|v| + 1e-9), or 10 log10 for a power.
double ConvertValue(const SType& v, int option, bool power = false);

// The Smith chart point of an impedance v for the reference x ohms:
// (Re G, -Im G), G = (z - 1) / (z + 1), z = v / x.
Point2DType SmithPoint(const SType& v, double x);

// z := R (I - S)^-1 (I + S) at every point of s (z takes the shape of s).
ConversionReport ConvertSToZ(const SParamSet& s, double r, SParamSet& z);
// s := (Z - R I) (Z + R I)^-1 at every point of z.
ConversionReport ConvertZToS(const SParamSet& z, double r, SParamSet& s);

// The conversions of one point's matrices of n <= 4 ports, for callers that keep
// their own tables: z := R (I - S)^-1 (I + S), s := (Z - R I) (Z + R I)^-1 (the
// output may not be the input). False when the matrix to invert is singular; the
// result is then built from the inverse's fixed fill.
bool ZFromSPoint(const SmallMatrixComplexRecord& s, double r, int n, SmallMatrixComplexRecord& z);
bool SFromZPoint(const SmallMatrixComplexRecord& z, double r, int n, SmallMatrixComplexRecord& s);

// out := a^-1 at every point of a (an admittance set to its impedances).
ConversionReport InvertEach(const SParamSet& a, SParamSet& out);

// The mixed-mode sets of a 2-port or a 4-port: Smm = M S M^T, Zmm = T Z T^T,
// ordered [d, c] or [d1, d2, c1, c2]. False, and the outputs untouched, for any
// other port count.
bool MixedModeConversion(const SParamSet& s, const SParamSet& z, SParamSet& smm, SParamSet& zmm);

// ConvertSToZ and, for 2 or 4 ports, MixedModeConversion in one pass over the
// points (what a load runs); other port counts leave smm and zmm untouched.
ConversionReport ConvertSToZWithMixedMode(const SParamSet& s, double r, SParamSet& z, SParamSet& smm,
                                          SParamSet& zmm);

// The labels of the mixed-mode parameters, row by row.
std::vector<std::string> MixedModeNames(int ports);
