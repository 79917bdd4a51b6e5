#pragma once
// Physical constants of the line models, with the digits the models were
// fitted with. Arithmetic of the closed-form models runs in extended precision.
namespace line_constants {

using Real = long double;

inline constexpr Real kPi = 3.14159265358979323846L;
inline constexpr Real kTwoPi = 6.283185307179586477L;
inline constexpr Real kE = 2.71828182845904523536L;
inline constexpr Real kInvPi = 0.318309886183790691216L;
inline constexpr Real kInvFourPi = 0.0795774715459476728041L;
inline constexpr Real kMu0 = 1.2566370614359173e-6L;
inline constexpr Real kEps0 = 8.854187e-12L;
inline constexpr Real kMu0Eps0 = 1.11264995330841e-17L;
inline constexpr Real kPiMu0 = 3.947841760435744e-6L;
inline constexpr Real kEta0 = 377;                    // free-space impedance of the models
inline constexpr Real kEta0Pi = 1184.380430403352L;   // 377 pi
inline constexpr Real kThirtyPi = 94.2477796076938L;
inline constexpr Real kSixtyPi = 188.4955592153876L;
inline constexpr Real kLightWavelength = 2.999e8L;   // speed of light for wavelengths
inline constexpr Real kLightModal = 3e8L;            // speed of light for modal velocities
inline constexpr Real kMu0Over2Pi = 2e-7L;
inline constexpr Real kTwoPiEps0 = 5.56324976654205e-11L;
inline constexpr Real kPiEps0 = 2.781624883271025e-11L;
inline constexpr Real kInvTwoPi = 0.15915494309189535L;
inline constexpr Real kConductorLoss = 4.58e-5L;     // dB, from Rs / (2 eta) in nepers
inline constexpr Real kDielectricLoss = 9.1e-8L;     // dB, from pi sqrt(er) f tan d / c in nepers
inline constexpr Real kPiMu0Plating = 3.9478418815883825e-6L;  // pi x 1.2566371e-6

}  // namespace line_constants
