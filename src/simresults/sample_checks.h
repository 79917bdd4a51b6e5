#pragma once
// What every reader of simulator results checks in the samples it takes, and
// what every waveform tool checks in the time column it steps through.
//
// ngspice prints a value it could not compute (a vector of its control language
// that overflowed, the logarithm of 0, 0/0) as "inf", "-inf", "nan" or "-nan";
// the runtime of a Windows simulator writes "1.#INF", "-1.#IND" or "1.#QNAN".
// The number reader would take "nan" for 0 with the nano letter: such a word is
// refused before it is read, and so is a number beyond the range of a double
// ("1e999"), so that no infinity or NaN reaches a table, a map or a file.
#include "util/errors.h"

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>

// A sample refused, with a text naming the file, its line (from 1), the word
// and why.
class SampleValueError : public RudeviError {
public:
    SampleValueError(std::string_view file, std::size_t line, std::string_view word, std::string_view why);
    std::size_t Line() const { return line_; }

private:
    std::size_t line_;
};

// No bound on the magnitude of samples besides being finite.
inline constexpr double NoSampleBound = std::numeric_limits<double>::infinity();

// The largest sample magnitude that the spectrum tools and the dipole currents
// of the near-field scan take. Their transforms sum up to 262144 samples
// weighted by at most 2.51, after removing the mean (so at most twice the
// largest sample each), and square the sums for the magnitudes: from samples
// of 1e100 that is at most (262144 x 2.51 x 2 x 1e100)^2, about 2e212, far
// inside the range of a double (1.8e308), and the field computation that
// multiplies the dipoles' amplitudes by their geometry and frequency factors
// and squares the products keeps a margin of some 1e40 more. No circuit
// current or voltage comes near it; a simulator that prints such a value has
// diverged.
inline constexpr double TransformSampleBound = 1e100;

// Whether a word is one of the texts above for a value that is not a number or
// infinite (case ignored, with or without a sign).
bool IsNonFiniteWord(std::string_view word);

// Throws SampleValueError when IsNonFiniteWord(word), for a reader that reads
// its numbers otherwise.
void RefuseNonFiniteWord(std::string_view word, std::string_view file, std::size_t line);

// The sample that `word`, on line `line` of `file`, holds, read with
// ParseEngValue. Throws SampleValueError for a non-finite word, a number
// beyond the range of a double or one whose magnitude exceeds maxMagnitude;
// ParseEngValue's ConversionError or OverflowError for a malformed number.
double ReadSampleValue(std::string_view word, std::string_view file, std::size_t line,
                       double maxMagnitude = NoSampleBound);

// Why a word that is no number is refused, in a SampleValueError.
inline constexpr const char* NotANumberWhy = "which is not a number";

// As ReadSampleValue for a number of a table the user gives (a measurement, a
// fixture): a word that is no number is refused the same way, naming the
// file, the line and the word, rather than by a bare ConversionError.
double ReadFileNumber(std::string_view word, std::string_view file, std::size_t line);

// A value computed from the samples of a line (a magnitude from decibels or
// from a complex pair), refused like a sample read when it is not finite or
// exceeds maxMagnitude; `words` is the text shown for it.
double CheckedSample(double value, std::string_view words, std::string_view file, std::size_t line,
                     double maxMagnitude = NoSampleBound);

// Why a waveform tool cannot step through this time column, or empty when it
// can: it needs at least two points, finite times that never fall, and a last
// time after the first. Equal neighbours are taken: ngspice prints two steps finer
// than its seven printed digits with the same time. Points are numbered from 1
// in the text; `subject` begins it (a file's name in quotes, "The reference").
std::string TimeColumnRefusal(std::span<const double> time, std::string_view subject);
