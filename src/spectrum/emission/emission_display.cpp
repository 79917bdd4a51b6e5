/*
 * Holds the emission window's simulated record, its kept samples and the spectrum buffers for one
 * showing of the window, and builds the texts and limit points shown beside the plot. Acquire
 * reserves the buffers before use and Release frees them when the window closes. Load takes a
 * record and Skip trims it into the kept samples; SimuLoaded turns true only after a successful
 * Skip.
 */
#include "spectrum/emission/emission_display.h"

#include "util/fft.h"

#include <cmath>
#include <cstdio>

void EmissionStore::Acquire() {
    if (held_) return;
    kept_.Time.reserve(SignalCapacity);
    // One signal vector per curve of the family; SkipInputData grows this list only for a record
    // with more signals.
    kept_.Signals.resize(EmissionFamilyCapacity);
    for (std::vector<double>& s : kept_.Signals) s.reserve(SignalCapacity);
    spectrum_.Reserve();
    held_ = true;
}

void EmissionStore::Release() {
    if (!held_) return;
    // Each member is replaced by a default-constructed value, so the release leaves nothing held
    // from the last showing.
    simu_ = SimResult();
    kept_ = KeptSignals();
    spectrum_.Release();
    Last = EmissionSpectrum::Spectrum();
    SimuLoaded = false;
    held_ = false;
}

bool EmissionStore::Load(SimResult result) {
    // Cleared first so that a failed read never leaves an earlier record counted as loaded.
    SimuLoaded = false;
    simu_ = std::move(result);
    return simu_.Read();
}

bool EmissionStore::Skip(double skipSeconds) {
    // Both the read result and the skip must succeed; a skip that leaves fewer than two samples
    // clears SimuLoaded.
    SimuLoaded = simu_.Read() && SkipInputData(simu_, skipSeconds, kept_);
    return SimuLoaded;
}

std::string EmissionYAxisTitle(const EmissionCurves& simu, bool decibel) {
    bool voltage = false, current = false;
    // Any type other than "Current" counts as voltage, so an empty family gives the voltage title.
    for (const EmissionCurveRecord& r : simu) (r.TypeData == "Current" ? current : voltage) = true;
    if (current && !voltage) return decibel ? "Current (dBuA)" : "Current (A)";
    if (current) return decibel ? "Voltage & Current (dBuV & dB\u00B5A)" : "Voltage & Current (V & A)";
    return decibel ? "Voltage (dBuV)" : "Voltage (V)";
}

std::string EmissionDataHeading(const EmissionCurveRecord& curve, bool simulated, bool decibel) {
    if (!simulated) return curve.Name + (decibel ? " (dB\u00B5V)" : " (V)");
    const bool current = curve.TypeData == "Current";
    if (decibel) return curve.Name + (current ? " (dB\u00B5A)" : "(dB\u00B5V)");
    return curve.Name + (current ? " (A)" : "(V)");
}

std::string EmissionReadText(const std::string& file, int signalCount, int kept, const std::string& skipText) {
    return file + " read: " + std::to_string(signalCount) + " signals found, " + std::to_string(kept) + " points found." +
           " " + skipText + " ns skipped.";
}

std::string EmissionColorText(unsigned color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", color);
    return text;
}

std::vector<Point2DType> LimitPointsOnDisplay(const LimitTable& table, int L, int C, bool decibel) {
    std::vector<Point2DType> points = table.Points(L, C);
    if (!decibel)
        for (Point2DType& p : points) p.y = 1e-6 * std::pow(10.0, p.y / 20);
    return points;
}

// Exact, case-sensitive match; when names repeat, the first one wins.
int ItemNamed(const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    return -1;
}
