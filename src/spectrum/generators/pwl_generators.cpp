/*
 * Implements the dedicated waveform generators. Each one converts the field texts into step,
 * frequency, amplitude and offset, then Fill writes time k·dt and a value into points
 * 0..SampleCount. The bit stream needs PrepareBitStream to fill the GeneratorState bit table
 * before BitStreamPoints reads it. Frequency modulation keeps its random modulating level and that
 * level's period in the same state from one sample to the next.
 */
#include "spectrum/generators/pwl_generators.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/random.h"
#include "util/rounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// The values the generators share: the step dt (s), frequency f (Hz), period P,
// amplitude A and offset O.
struct Common {
    double dt, f, P, A, O;
    // Step ns to s, frequency MHz to Hz; for example, 100 MHz gives P = 10 ns. A zero frequency
    // gives an infinite period. The offset comes from field T.
    explicit Common(const GeneratorFields& fl)
        : dt(ParseEngValue(fl.Step) * 1e-9),
          f(ParseEngValue(fl.Freq) * 1e6),
          P(1 / f),
          A(ParseEngValue(fl.Ampl)),
          O(ParseEngValue(fl.T)) {}
};

// Fills every sample with the time k dt and the value y(k, t).
template <class F>
void Fill(PwlSignal& out, double dt, F y) {
    // The loop writes SampleCount + 1 points, so SampleCount must not exceed MaxSampleCount.
    out.Reserve();
    for (int k = 0; k <= out.SampleCount; ++k) {
        const double t = k * dt;
        out.Points[static_cast<std::size_t>(k)] = {t, y(k, t)};
    }
}

// The half-period index m = ceil(t / (P/2)) and the rising (odd m) or falling
// slope value between -1 and 1 of a triangle of period P.
double UnitTriangle(double t, double P) {
    // With P = 10 ns: at t = 0, m = 0 and the value is -1; at t = 5, m = 1 and it is 1; at t = 7,
    // m = 2, tm = 5 and it is -(0.4)(2) + 1 = 0.2.
    const double m = std::ceil(t / (P / 2));
    const double tm = (m - 1) * P / 2;
    const bool odd = static_cast<std::int64_t>(m) % 2 != 0;
    return odd ? (4 / P) * (t - tm) - 1 : -(4 / P) * (t - tm) + 1;
}

}  // namespace

void PwlSignal::Reserve() {
    // Only grows, so later calls reuse the table.
    if (Points.size() < MaxSampleCount + 1) Points.resize(MaxSampleCount + 1);
}

int IntegerFieldValue(const std::string& text) {
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars rejects a leading '+', so it is skipped here. Empty text, trailing characters and
    // overflow all throw.
    if (b != e && *b == '+') ++b;
    int v = 0;
    const auto [p, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || p != e) throw ConversionError(text);
    return v;
}

void PrepareBitStream(const GeneratorFields& f, GeneratorState& s) {
    const std::string& pattern = f.Equation;
    // Bits past the pattern are drawn at random, and so are all bits if the pattern holds any
    // character other than 0 or 1.
    const bool usable = pattern.find_first_not_of("01") == std::string::npos;
    const double ns = IntegerFieldValue(f.Sample);
    // Samples × step × bit rate: 1000 × 1 ns × 100 MHz gives 100 bits.
    s.BitCount = RoundToInt(ns * ParseEngValue(f.Step) * 1e-9 * ParseEngValue(f.Freq) * 1e6);
    // The table holds at most MaxBits entries, filled from index 1.
    const int last = std::min(s.BitCount, GeneratorState::MaxBits);
    for (int i = 1; i <= last; ++i) {
        const std::size_t d = static_cast<std::size_t>(i - 1);
        if (usable && d < pattern.size())
            s.BitTable[static_cast<std::size_t>(i)] = pattern[d] - '0';
        else
            s.BitTable[static_cast<std::size_t>(i)] = Random() < 0.5 ? 0 : 1;
    }
}

void BitStreamPoints(const GeneratorFields& f, const GeneratorState& s, PwlSignal& out) {
    const Common c(f);
    const double ns = static_cast<double>(Round(ParseEngValue(f.Sample)));
    // Recomputed from the texts here rather than taken from the state; the defaults give 100 bits
    // of 10 samples each.
    const std::int64_t bitCount = Round(ns * c.f * c.dt);
    // No bit: the samples per bit are infinite.
    if (bitCount <= 0) throw RangeError();
    const std::int64_t perBit = Round(ns / static_cast<double>(bitCount));
    const auto level = [&](std::int64_t bit) {
        // A bit count above MaxBits throws when the stream reaches a bit past the table.
        if (bit > GeneratorState::MaxBits) throw RangeError();
        return s.BitTable[static_cast<std::size_t>(bit)] != 0 ? c.A : c.O;
    };
    std::int64_t counter = 0, bit = 1;
    Fill(out, c.dt, [&](int, double) {
        // Each bit lasts perBit samples: with 10, samples 0..9 carry bit 1 and samples 10..19
        // carry bit 2.
        if (counter > perBit - 1) {
            counter = 0;
            ++bit;
        }
        ++counter;
        // Samples after the last whole bit hold the last bit.
        return level(std::min(bit, bitCount));
    });
}

void TrianglePoints(const GeneratorFields& f, PwlSignal& out) {
    const Common c(f);
    Fill(out, c.dt, [&](int, double t) { return c.A * UnitTriangle(t, c.P) + c.O; });
}

void LinearChirpPoints(const GeneratorFields& f, PwlSignal& out) {
    const Common c(f);
    // Rate in Hz/µs to Hz/s, duration in µs to s; the defaults 100 and 100 give B = 1e8 × 1e-4 =
    // 1e4 Hz.
    const double k = ParseEngValue(f.FMod) * 1e6;
    const double D = ParseEngValue(f.ModIndex) * 1e-6;
    const double B = k * D;
    Fill(out, c.dt, [&](int i, double t) {
        // The chirp restarts every D seconds, one sample late: tau runs over (0, D].
        const double tau = i == 0 ? t : t - std::floor((t - c.dt) / D) * D;
        // The instantaneous frequency is f - B/2 + k·tau, sweeping from f - B/2 to f + B/2 over
        // each chirp.
        return c.A * std::sin(TwoPi * (c.f - B / 2) * tau + std::numbers::pi * k * tau * tau) + c.O;
    });
}

void HersheyKissPoints(const GeneratorFields& f, PwlSignal& out) {
    const Common c(f);
    Fill(out, c.dt, [&](int, double t) {
        const double u = UnitTriangle(t, c.P);
        // Cubing keeps the sign and the -1..1 range and flattens the wave near zero.
        return c.A * u * u * u + c.O;
    });
}

double EvalModulantSSFM(double myTime, const GeneratorFields& f, GeneratorState& s) {
    const double fm = ParseEngValue(f.FMod) * 1e6;
    const double Tm = 1 / fm;
    const double t = myTime;
    switch (f.Modulant) {
    case 0: return std::sin(TwoPi * fm * t);
    case 1: return UnitTriangle(t, Tm);
    // Square wave: +1 on odd half periods, -1 on even ones.
    case 2: return static_cast<std::int64_t>(std::ceil(t / (Tm / 2))) % 2 != 0 ? 1 : -1;
    case 3: {
        const double u = UnitTriangle(t, Tm);
        return u * u * u;
    }
    case 4:
    case 5:
    case 6: {
        // A run starting at t = 0 forces a new level on its first sample.
        if (t == 0) s.ModulantPeriod = -1;
        const double p = std::floor(t / Tm);
        // A new level is drawn once per modulating period: a random sign for 4, the mean of twelve
        // draws for 5, and a halved, shifted Random(5) value for 6.
        if (p > s.ModulantPeriod) {
            s.ModulantPeriod = static_cast<int>(p);
            if (f.Modulant == 4) {
                s.ModulantLevel = Random(2) == 0 ? -1 : 1;
            } else if (f.Modulant == 5) {
                double sum = 0;
                for (int k = 0; k < 12; ++k) sum += Random(1001) / 500.0 - 1;
                s.ModulantLevel = sum / 12;
            } else {
                s.ModulantLevel = (Random(5) - 2) / 2.0;
            }
        }
        return s.ModulantLevel;
    }
    default: return 0;
    }
}

void SSFMPoints(const GeneratorFields& f, GeneratorState& s, PwlSignal& out) {
    const Common c(f);
    const double beta = ParseEngValue(f.ModIndex);
    Fill(out, c.dt, [&](int, double t) {
        // The modulating signal shifts the carrier phase by beta times its value.
        const double v = std::cos(TwoPi * c.f * t + beta * EvalModulantSSFM(t, f, s));
        if (f.Porteuse == 0) return c.A * v + c.O;
        // Square carrier: O + A where A·v is positive, otherwise O - A.
        return c.A * v > 0 ? c.O + c.A : c.O - c.A;
    });
}

void RandomImpulsePoints(const GeneratorFields& f, PwlSignal& out) {
    const Common c(f);
    // Each period starts with a triangle of width 2·Edge, from O up to h and back to O; the rest
    // of the period stays at O.
    constexpr double Edge = 4.5e-10;
    double previous = -1, h = 0;
    Fill(out, c.dt, [&](int, double t) {
        const double m = std::ceil(t / c.P);
        const double s = (m - 1) * c.P;
        if (m != previous) {
            // Each period's height is one of two values, drawn once per period.
            h = Random(3) == 2 ? 0.01175 : 0.00342;
            previous = m;
        }
        if (t >= s && t < s + Edge) return c.O + (t - s) * (h - c.O) / Edge;
        if (t >= s + Edge && t < s + 2 * Edge) return h - (t - s - Edge) * (h - c.O) / Edge;
        return c.O;
    });
}
