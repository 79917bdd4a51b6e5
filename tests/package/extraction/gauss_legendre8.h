#pragma once
// 8-point Gauss-Legendre nodes and weights on [-1/2, 1/2], for the brute-force
// references of the pair integral tests.
#include <array>

inline constexpr std::array<double, 8> kNode = {-0.48014492824876811, -0.39833323870681337, -0.26276620495816450,
                                                -0.09171732124782490, 0.09171732124782490,  0.26276620495816450,
                                                0.39833323870681337,  0.48014492824876811};
inline constexpr std::array<double, 8> kWeight = {0.05061426814518813, 0.11119051722668724, 0.15685332293894364,
                                                  0.18134189168918099, 0.18134189168918099, 0.15685332293894364,
                                                  0.11119051722668724, 0.05061426814518813};
