#pragma once
// The logic of the "Signal Generator" window: the equation text written for an
// operation, the checks of its parameter fields, the sampling of an equation and
// of the dedicated generators, and the PWL description file that a voltage
// source of the schematic copies into the netlist.
#include "spectrum/generators/pwl_generators.h"
#include "spectrum/generators/waveform_equation.h"

#include <optional>
#include <string>

// The operations of the list, 0..14: 0 to 8 are sampled from the equation
// field, 9 to 14 by the dedicated generators.
constexpr int GeneratorOperationCount = 15;
extern const char* const GeneratorOperationNames[GeneratorOperationCount];
extern const char* const GeneratorEquationPresets[10];

// The equation text of an operation from the fields; nothing for an index
// outside 0..14.
std::optional<std::string> GeneratorEquationText(int operation, const GeneratorFields& f);

// The checks of every field for an operation in their order; the message of the
// last failed check, "" when all pass.
std::string VerifyGeneratorFields(int operation, const GeneratorFields& f);

// The fields whose change handlers check only their own text.
enum class GeneratorField { Ampl, Freq, Sample, Step, T, FMod, ModIndex };
// The message of a failed check of one field's text, "" when it passes.
std::string GeneratorFieldMessage(GeneratorField field, int operation, const std::string& text);

// The labels of the parameter fields as the window shows them for the
// operation selected.
struct GeneratorCaptions {
    std::string Sample, Step, Freq, Ampl, T, FMod, ModIndex;
};
// What "Generate PWL" reads of the fields: the samples and the step for every
// operation (0 to 8 sample the equation field, which the other fields only
// wrote) and every field its generator reads for 9 to 14. Each field is read
// by its label with the shared field reader, so an empty text, letters, "nan" or
// a number too large is refused by name; a count of samples of 0 or a step of 0
// too, and a bit stream of no bit or of more bits than the table holds.
struct GeneratorRead {
    int SampleCount = 0;  // as typed, not yet held at MaxSampleCount
    std::string Refusal;  // "" when every field read
};
GeneratorRead ReadGeneratorFields(int operation, const GeneratorFields& f, const GeneratorCaptions& captions);

// Samples the prepared equation at t = i / SampleRate for i = 0..SampleCount.
void SampleEquation(WaveformEquation& e, PwlSignal& s);

// Runs the generator of an operation 9..14 over the samples 0..SampleCount.
void RunGenerator(int operation, const GeneratorFields& f, GeneratorState& st, PwlSignal& s);

// The PWL description file: a comment line naming the equation, then the points
// as continuation lines, times in ns with 1 decimal and values with 4, nine
// points on the first and eight on each further line, ")" at the end. Lines end
// with LF.
std::string PwlFileText(const std::string& equation, const PwlSignal& s);
