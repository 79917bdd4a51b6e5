#pragma once
// Reduction of emission spectra to their first harmonics or to the upper
// envelope of those harmonics, the decade bounds of the ageing graphs, and the
// curves the analysis reads (raw, harmonics or envelope).
#include "ageing/ageing_import.h"

#include <string>
#include <vector>

// Axis bounds from the sign s (-1, 0, +1) of a value and the value: the decade
// below (150 -> 100, 1 -> 0.1, -150 -> -1000; 0 -> 1e-9) and above
// (150 -> 1000, 1 -> 10, -150 -> -100; 0 -> 0). Another s gives 0.
double DecadeBelow(int s, double x);
double DecadeAbove(int s, double x);
inline int SignOf(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// The first n targets: k*f1, or with a second fundamental the union of both
// harmonic series in ascending order without repeats.
std::vector<double> HarmonicTargets(double f1, double f2, bool secondFundamental, int n);

// The frequencies that belong to a target: within +-Tolerance % (relative) or
// +-Tolerance kHz (absolute).
struct HarmonicWindow {
    bool Relative = true;
    double Tolerance = 5;
    bool Contains(double target, double f) const;
};

// The walk over a spectrum's points: a window opens at its first point inside the
// current target's window and closes at the first point outside it; the target
// then advances (the closing point is not tried against the next one). A target
// whose window holds no point stops the walk; a window still open at the last
// point is not closed. The reference walk keeps the targets whose maximum reaches
// the threshold, at most `wanted`.
std::vector<double> RetainedTargets(const std::vector<MeasPoint>& points, const std::vector<double>& targets,
                                    const HarmonicWindow& w, double threshold, int wanted);
// The same walk over the retained targets without threshold: the point of largest
// amplitude of each closed window (the first among equals).
std::vector<MeasPoint> SampleHarmonics(const std::vector<MeasPoint>& points, const std::vector<double>& targets,
                                       const HarmonicWindow& w);

// The harmonics (0-based indices among the first `count`) that stay in the upper
// envelope: those without a neighbour exceeding them by more than `excess` on
// both sides, among the `neighbourhood` harmonics on each side.
inline constexpr int EnvelopeNeighbourhood = 4;
inline constexpr double EnvelopeExcess = 1;
std::vector<int> UpperEnvelopeIndices(const std::vector<MeasPoint>& harmonics, int count);

struct ExtractionParams {
    double F1 = 10e6, F2 = 10e6;
    bool SecondFundamental = false;
    int N = 1;
    HarmonicWindow Window;
    double Threshold = 0;
    bool UpperEnvelope = false;  // "Extract Envelop"
};

// The extraction of every sample: harmonics per sample (after-ageing rows empty
// for a missing sample) and, for the upper envelope, each sample's own envelope
// as indices into its harmonics.
struct AgeingExtraction {
    bool Done = false;
    bool UpperEnvelope = false;
    int HarmonicCount = 0;
    std::vector<std::vector<MeasPoint>> HarmonicsBefore, HarmonicsAfter;
    std::vector<std::vector<int>> EnvelopeBefore, EnvelopeAfter;
    int EnvelopeCount = 0;  // all envelope points of the before-ageing samples
};
AgeingExtraction ExtractHarmonics(const AgeingSets& sets, const ExtractionParams& p);

// What the analysis and the harmonics file read.
enum class AgeingSource { Raw, Harmonics, Envelope };

// The curves of the samples chosen (0-based sample indices in list order), all of
// one length: raw points, the first HarmonicCount harmonics, or the envelope
// harmonics common to every chosen sample (the others named in Notes).
struct AgeingCurves {
    std::vector<int> Samples;
    std::vector<std::string> Names;
    std::vector<std::vector<MeasPoint>> Before, After;  // After[k] empty: no after-ageing data
    std::vector<double> Freq;                            // of sample 1
    bool HasAfter = false;
    int PointCount = 0;
    std::vector<std::string> Notes;
};
AgeingCurves BuildAgeingCurves(const AgeingSets& sets, const AgeingExtraction& ext, AgeingSource source,
                               const std::vector<int>& samples);
// One sample's curve of a source as the display shows it (the envelope: its own points).
std::vector<MeasPoint> ExtractedCurve(const AgeingExtraction& ext, int sample, bool after);

// The "Save Harmonics/Envelop" table of the chosen samples.
std::string HarmonicsFileText(const std::string& beforeFile, const AgeingCurves& curves, bool beforeLoaded);
