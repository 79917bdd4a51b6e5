#pragma once
// The near field of the dipole model on the scan plane: each dipole is cut into
// short sub-segments along its length and filaments across its width, each
// piece an elementary current element (with its image in a perfect ground plane
// at z = 0 when asked); the H field of the currents, the E field from the
// vector potential of the currents and the scalar potential of the charges, the
// complex Poynting vector and two energy densities fill the simulated maps of
// one frequency index.
#include "nearfield/fields/dipole_model.h"
#include "nearfield/scan/scan_store.h"

#include <complex>
#include <functional>
#include <string>
#include <vector>

// Constants of the near-field model, as written numbers.
constexpr double FieldLightSpeed = 3e8;
constexpr double FieldTwoPi = 6.283185307179586;
constexpr double FieldFourPi = 12.566370614359172;
constexpr double FieldMu0 = 1.2566e-6;
constexpr double FieldCoulomb = 8991804694.457363;  // 1 / (4 pi 8.85e-12)
constexpr double FieldDegPerRad = 57.29577951308232;
constexpr double FieldGradientStep = 2.5e-5;
constexpr double FieldShortSubSegment = 0.002;
// More filaments across a dipole than this are capped (a scan plane just above
// the conductors would ask for thousands).
constexpr int MaxFilaments = 100;

// The inputs of one computation besides the dipoles.
struct FieldSettings {
    double ScanStep = 0.001;
    double ScanAltitude = 0.002;
    double DipoleAltitude = 0.001;
    double DielectricEpsr = 1;
    int ImageCount = 0;  // 1: ground plane at z = 0
    bool SimulateH = true, SimulateE = false, ChargesLoaded = false;
    double FreqMin = 0, FreqStep = 0;
    // Worker threads over the grid points of a row; 0 takes the processors this
    // process may run on.
    // Each point sums its elements in the same order, so the maps do not depend
    // on it.
    int Threads = 0;
};

// The Hammerstad-Jensen effective permittivity of a strip of width w at height h.
double EffectivePermittivity(double epsr, double h, double w);

// v to the nearest integer, ties to even; false when v is not a finite number
// or does not fit an int.
bool RoundToIntChecked(double v, int& out);

// One elementary current element of the cut model at one frequency.
struct FieldElement {
    double px = 0, py = 0, pz = 0;  // centre
    double ux = 0, uy = 0, uz = 0;  // unit axis (the image's horizontal part reversed)
    double theta = 0, phi = 0;      // direction angles (the image's azimuth is phi - pi)
    double k = 0;                   // wave number in the dipole's medium
    std::complex<double> H;         // (I/w) delta Delta k^2/(4 pi) e^(j psi)
    std::complex<double> A;         // mu0 (I/w) delta Delta/(4 pi) e^(j psi)
    std::complex<double> Q;         // +-Delta q (the image charge opposite)
};

// How one dipole is cut at frequency f.
struct DipoleCut {
    int N = 0, M = 0;            // sub-segments and filaments (M <= 0: no element)
    double SubSegmentLength = 0;  // before the division into N
    double Delta = 0;            // sub-segment length L/N
    double FilamentWidth = 0;
    bool Capped = false;         // M was brought down to MaxFilaments
};

// The cut of dipole d (its epsEff already set); false with a reason when the
// dipole cannot be cut (no width, or a count that is not a number).
bool CutDipole(const ScanDipole& d, double f, const FieldSettings& s, DipoleCut& cut, std::string& why);

// Every element of the model at frequency f, in the order dipole, sub-segment,
// filament, image. Sets each dipole's epsEff. Notes collects the skipped and
// capped dipoles.
std::vector<FieldElement> BuildFieldElements(std::vector<ScanDipole>& dipoles, double f, const FieldSettings& s,
                                             std::vector<std::string>& notes);

// The fields of the elements at one point.
struct FieldVector {
    std::complex<double> x, y, z;
};
FieldVector MagneticField(const std::vector<FieldElement>& elements, double X, double Y, double Z);
FieldVector VectorPotential(const std::vector<FieldElement>& elements, double X, double Y, double Z);
std::complex<double> ScalarPotential(const std::vector<FieldElement>& elements, double X, double Y, double Z);
// E = -grad V - j omega A, grad V by central differences of step 2.5e-5 m.
FieldVector ElectricField(const std::vector<FieldElement>& elements, double omega, double X, double Y, double Z);

// Told the progress text at the start of each grid row; false cancels.
using FieldProgress = std::function<bool(const std::string& text)>;

struct FieldRun {
    bool Ok = false;         // the maps of the frequency are complete
    bool Cancelled = false;
    std::string Message;     // why nothing was computed, or the cancellation
    std::vector<std::string> Notes;  // skipped and capped dipoles
};

// Fills the maps of frequency index freqInd (1..10): H when SimulateH, then E,
// Poynting and energy when SimulateE and ChargesLoaded. Refused, with the maps
// untouched, for a scan altitude equal to the dipole altitude or an index out
// of range. The frequency's Computed flag is cleared at the start and set only
// when the run completes.
FieldRun ComputeFieldMaps(ScanMaps& maps, std::vector<ScanDipole>& dipoles, const FieldSettings& s, int freqInd,
                          const FieldProgress& progress = {});

// The maps computed from others of the same frequency.
void ComputePoyntingMaps(ScanMaps& maps, int freqInd);
void ComputeEnergyMaps(ScanMaps& maps, int freqInd, double f);

// The progress text of row i: title + " (" + round(i/150*100) + "%)".
std::string FieldProgressText(const char* title, int i);

constexpr const char* FieldCancelledMessage = "Simulated scan cancelled";
