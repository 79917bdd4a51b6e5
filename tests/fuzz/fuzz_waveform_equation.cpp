// The signal generator's waveform equation: prepared, then evaluated over a
// few sample times, as a sampling run does; the numeric-text test.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "spectrum/generators/waveform_equation.h"

int FuzzWaveformEquation(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    AllNumeric(text);
    WaveformEquation eq;
    fuzz::Read([&] {
        if (eq.Prepare(text))
            for (double t : {0.0, 1e-9, 0.25e-3, 1.0, -1.0}) eq.EvaluateEquation(t);
        eq.ErrorMessage();
    });
    // Checked only, as the generator does before it samples.
    WaveformEquation syntax;
    fuzz::Read([&] { syntax.Prepare(text, false); });
    return 0;
}
