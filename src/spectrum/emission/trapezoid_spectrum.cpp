/*
 * Computes the line spectrum of a periodic trapezoid directly from its parameters.
 * VerifyTrapezParams turns the typed texts into the TrapezParams that every other function reads.
 * TrapezWaveform and TrapezPeriodPoints sample one period, TrapezHarmonic gives each coefficient's
 * modulus, and ComputeTrapezSpectrum picks the harmonics between Fmin and Fmax and converts them
 * to the chosen unit. TrapezReport sums harmonic power to find bandwidth figures, and
 * TrapezSpectrumFileText formats a spectrum under '|' header lines.
 */
#include "spectrum/emission/trapezoid_spectrum.h"

#include "spectrum/generators/pwl_generators.h"
#include "util/eng_number.h"
#include "util/rounding.h"
#include "util/scalar_math.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

}  // namespace

std::string VerifyTrapezParams(const TrapezTexts& x, TrapezParams& p) {
    // A number text and its value, or the message of the failed number test.
    const auto number = [](const std::string& text, double& v) {
        if (!IsNumberText(text)) return false;
        v = ParseEngValue(text);
        return true;
    };
    double v = 0;
    if (!number(x.Ampl, v)) return "The amplitude must be a number.";
    if (!(v > 0)) return "The amplitude must be positive.";
    p.A = v;
    if (!number(x.Offset, v)) return "The offset must be a number.";
    p.O = v;
    if (!number(x.Period, v)) return "The period must be a number.";
    if (!(v > 0)) return "The period must be positive.";
    p.T = v;
    if (!number(x.Width, v)) return "The pulse width must be a number.";
    if (!(v >= 0 && v <= p.T)) return "The pulse width must be positive and less than the period.";
    p.PW = v;
    double tr = 0, tf = 0;
    if (!number(x.Rise, tr)) return "The rise time must be a number.";
    if (!(tr > 0)) return "The rise time must be positive.";
    // When TrEqualTf is set, the fall text is not read and the fall copies the rise.
    tf = tr;
    if (!x.TrEqualTf) {
        if (!number(x.Fall, tf)) return "The fall time must be a number.";
        if (!(tf > 0)) return "The fall time must be positive.";
    }
    // Example: T = 100n, PW = 40n and Tr = Tf = 5n pass, since 100n ≥ 50n and 40n − 5n > 0. Tr and
    // Tf are stored only after this joint check, unlike the earlier values.
    if (!(p.T >= p.PW + tr + tf && p.PW - tr / 2 - tf / 2 > 0))
        return "Wrong trapezoidal waveform definition (verify PW, Tr, Tf).";
    p.Tr = tr;
    p.Tf = tf;
    p.TrEqualTf = x.TrEqualTf;
    if (!IsAllDigits(x.Points)) return "The number of points must be an integer number.";
    const int n = IntegerFieldValue(x.Points);
    if (n < 2) return "The number of points must be larger than 1.";
    // A count above TrapezMaxPoints is cut down, not refused.
    p.N = std::min(n, TrapezMaxPoints);
    if (!number(x.Fmin, v)) return "The min. freq. must be a number.";
    if (!(v >= 0)) return "The min. freq. must be larger than 0";
    p.Fmin = v;
    if (!number(x.Fmax, v)) return "The max. freq. must be a number.";
    if (!(v >= 0)) return "The max. freq. must be larger than 0.";
    p.Fmax = v;
    if (!(p.Fmin <= p.Fmax)) return "The max. freq. must be larger than the min. freq.";
    return {};
}

double TrapezWaveform(const TrapezParams& p, double t) {
    // PW runs from the middle of the rise (Tr/2) to the middle of the fall (c). Example with the
    // defaults: Tr = 5n and PW = 40n give c = 42.5n, so the level is high from 5n to 40n and falls
    // from 40n to 45n.
    const double c = p.Tr / 2 + p.PW;  // the middle of the fall
    if (t < 0 || t > p.T) return 0;
    // Levels swing between O − A/2 and O + A/2, so A is peak to peak.
    if (t <= p.Tr) return p.O - p.A / 2 + p.A * t / p.Tr;
    if (t <= c - p.Tf / 2) return p.O + p.A / 2;
    if (t <= c + p.Tf / 2) return p.O + p.A / 2 - p.A * (t - (c - p.Tf / 2)) / p.Tf;
    return p.O - p.A / 2;
}

std::vector<Point2DType> TrapezPeriodPoints(const TrapezParams& p) {
    // Example: N = 1000 gives 999 points with step T/999, the last at T − T/999.
    const double step = p.T / (p.N - 1);
    std::vector<Point2DType> points;
    points.reserve(static_cast<std::size_t>(p.N - 1));
    for (int i = 1; i <= p.N - 1; ++i) {
        const double t = (i - 1) * step;
        points.push_back({t, TrapezWaveform(p, t)});
    }
    return points;
}

double TrapezHarmonic(const TrapezParams& p, int k) {
    const double d = p.PW / p.T;
    // k = 0 gives the mean: the low level O − A/2 plus A times the duty d. With A = 1, O = 0 and d
    // = 0.4, the mean is −0.1.
    if (k == 0) return p.O - (p.A / 2) * (1 - 2 * d);
    // With equal edges the expression is real, so its absolute value is the modulus.
    if (p.TrEqualTf) return std::fabs(p.A * d * Sinc(Pi * k * d) * Sinc(Pi * k * p.Tr / p.T));
    // With different edges, the rise and fall terms carry opposite phases ±πkd and are combined as
    // complex numbers before the modulus is taken.
    const std::complex<double> factor(0, -p.A / (2 * Pi * k));
    const std::complex<double> rise = Sinc(Pi * k * p.Tr / p.T) * std::polar(1.0, Pi * k * d);
    const std::complex<double> fall = Sinc(Pi * k * p.Tf / p.T) * std::polar(1.0, -Pi * k * d);
    return std::abs(factor * (rise - fall));
}

EnvelopeUnit EnvelopeUnitOf(int item) { return item == 1 ? EnvelopeUnit::DBV : item == 2 ? EnvelopeUnit::DBUV : EnvelopeUnit::V; }

const char* EnvelopeUnitText(EnvelopeUnit u) { return u == EnvelopeUnit::V ? "V" : u == EnvelopeUnit::DBV ? "dBV" : "dBuV"; }

double ConvertLevel(double y, EnvelopeUnit from, EnvelopeUnit to) {
    if (from == to) return y;
    // dBuV is 120 dB above dBV: 1 V is 0 dBV and 120 dBuV.
    if (to == EnvelopeUnit::V) return from == EnvelopeUnit::DBV ? std::pow(10, y / 20) : std::pow(10, y / 20) * 1e-6;
    // Every conversion between decibel units passes through dBV.
    const double dbv = from == EnvelopeUnit::V ? 20 * std::log10(y) : from == EnvelopeUnit::DBV ? y : y - 120;
    return to == EnvelopeUnit::DBV ? dbv : dbv + 120;
}

TrapezSpectrum ComputeTrapezSpectrum(const TrapezParams& p, double vmin, EnvelopeUnit unit) {
    TrapezSpectrum s;
    const double f0 = 1 / p.T;
    // Harmonic numbers are the frequencies rounded to multiples of f0, and DC (k = 0) is never
    // included. Example with the defaults: T = 100n gives f0 = 10 MHz, Fmin 10 MHz gives k = 1 and
    // Fmax 1 GHz gives k = 100, so 100 points.
    std::int64_t kmin = Round(p.Fmin / f0);
    if (kmin == 0) kmin = 1;
    std::int64_t kmax = Round(p.Fmax / f0);
    // A range that rounds to nothing still yields two harmonics.
    if (kmax < kmin) kmax = kmin + 1;
    if (kmax - kmin + 1 > TrapezMaxPoints) {
        kmax = kmin + TrapezMaxPoints - 1;
        s.Capped = true;
    }
    s.FirstHarmonic = static_cast<int>(kmin);
    s.LastHarmonic = static_cast<int>(kmax);
    s.Points.reserve(static_cast<std::size_t>(kmax - kmin + 1));
    for (std::int64_t k = kmin; k <= kmax; ++k) {
        double y = TrapezHarmonic(p, static_cast<int>(k));
        // The floor vmin also replaces a NaN. A level still zero after it is dropped, since its
        // logarithm is undefined.
        if (!(y > vmin)) y = vmin;
        if (y == 0) continue;
        if (unit == EnvelopeUnit::DBV) y = 20 * std::log10(y);
        if (unit == EnvelopeUnit::DBUV) y = 20 * std::log10(y * 1e6);
        s.Points.push_back({static_cast<double>(k) * f0, y});
    }
    return s;
}

std::string CappedSpectrumMessage(const TrapezSpectrum& s, const TrapezParams& p) {
    return "The frequency range holds more than " + std::to_string(TrapezMaxPoints) +
           " harmonics: the spectrum stops at f = " + FormatEngValue(s.LastHarmonic / p.T, 2) + "Hz.";
}

std::vector<std::string> TrapezReport(const TrapezParams& p, const std::vector<double>& waveform) {
    std::vector<std::string> lines = {"Trapezoidal signal spectrum:", "----------------------------",
                                      "Fmax = 0.35/Tr = " + FormatEngValue(0.35 / p.Tr, 2) + "Hz",
                                      "Fmax = 1/Tr = " + FormatEngValue(1 / p.Tr, 2) + "Hz"};
    if (!p.TrEqualTf) {
        lines.push_back("Fmax = 0.35/Tf = " + FormatEngValue(0.35 / p.Tf, 2) + "Hz");
        lines.push_back("Fmax = 1/Tf = " + FormatEngValue(1 / p.Tf, 2) + "Hz");
    }
    double sum = 0;
    for (double v : waveform) sum += v * v;
    const double c0 = TrapezHarmonic(p, 0);
    // The mean square of the samples minus the squared mean: the power of the varying part, which
    // the harmonics share.
    const double power = (waveform.empty() ? 0 : sum / static_cast<double>(waveform.size())) - c0 * c0;
    // Each k carries 2·|c_k|², the coefficients at +k and −k together.
    const auto c2 = [&](int k) {
        const double c = TrapezHarmonic(p, k);
        return 2 * c * c;
    };
    int k = 1;
    double s = c2(1);
    // k carries over from the 95% search into the 99% one, and the search stops at k = 1000. The
    // frequency reported is (k − 1)/T, the harmonic before the one whose power reached the share.
    for (const auto& [share, text] : {std::pair{0.95, "95%"}, {0.99, "99%"}}) {
        while (k <= 1000 && s < share * power) s += c2(++k);
        lines.push_back(std::string(text) + " of avg power falls below f = " + FormatEngValue((k - 1) / p.T, 2) + "Hz");
    }
    return lines;
}

std::string TrapezSpectrumFileText(const TrapezTexts& x, const std::string& unit,
                                   const std::vector<Point2DType>& points) {
    std::string text = "|Spectrum of a trapezoidal signal\n";
    text += "|Amplitude (V)=" + x.Ampl + " - Offset (V)=" + x.Offset + "\n";
    text += "|Period (s)=" + x.Period + " - Width (s)=" + x.Width + "\n";
    text += "|Tr (s)=" + x.Rise + " - Tf (s)=" + (x.TrEqualTf ? x.Rise : x.Fall) + "\n";
    text += "|Freq (Hz)   Ampl ";
    // Any other unit is written with no parentheses.
    if (unit == "V" || unit == "dBV" || unit == "dBuV") text += "(" + unit + ")";
    text += "\n";
    for (const Point2DType& pt : points) text += FloatToStrDot(pt.x) + "  " + FloatToStrDot(pt.y) + "\n";
    return text;
}
