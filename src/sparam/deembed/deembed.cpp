/*
 * Reads a measured one-port into paired S11 and Z11 arrays, de-embeds it through a matched line or
 * a two-port fixture into the de-embedded pair, and formats the result for saving and drawing.
 * Each store writes S and Z of a point together, keeping the two arrays of a pair index-aligned.
 * Loading fills a copy of DeembedData and assigns it only at the end; fixture de-embedding reads
 * its whole file before touching the data. PointCount bounds every loop here, so stale entries
 * past it in the grown arrays are never read.
 */
#include "sparam/deembed/deembed.h"

#include "sparam/data/sparam_convert.h"
#include "simresults/sample_checks.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/path_names.h"
#include "util/text_words.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegToRad = std::numbers::pi / 180;

// The blank- and TAB-separated fields of a line.
std::vector<std::string_view> LineFields(std::string_view line) {
    std::vector<std::string_view> f;
    std::size_t i = 0;
    // Runs of blanks and TABs count as one separator, so leading, trailing or repeated ones give
    // no empty field: "1  2\t3" gives three fields.
    while ((i = line.find_first_not_of(" \t", i)) != std::string_view::npos) {
        // find_first_of gives npos on the last field; min turns that into the line's end.
        const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
        f.push_back(line.substr(i, end - i));
        i = end;
    }
    return f;
}

DeembedPoint At(double f, complexe v) { return {f, v.Re, v.Im}; }
complexe ValueOf(const DeembedPoint& p) { return {p.Re, p.Im}; }

// Makes room for point i (from 0) in both arrays of a pair.
void Grow(std::vector<DeembedPoint>& a, std::vector<DeembedPoint>& b, int i) {
    const std::size_t n = static_cast<std::size_t>(i) + 1;
    // Only grows: an array already longer keeps its extra old points.
    if (a.size() < n) a.resize(n);
    if (b.size() < n) b.resize(n);
}

// Counts one more measured point; RangeError beyond the limit.
int NextPoint(DeembedData& d) {
    // Checked before growing, so the 4011th point throws with 4010 stored.
    if (d.PointCount == DeembedMaxPoints) throw RangeError();
    Grow(d.MeasS11, d.MeasZ11, d.PointCount);
    return d.PointCount++;
}

void StoreMeasured(DeembedData& d, int i, double f, complexe s, complexe z) {
    d.MeasS11[static_cast<std::size_t>(i)] = At(f, s);
    d.MeasZ11[static_cast<std::size_t>(i)] = At(f, z);
}

void StoreDeembedded(DeembedData& d, int i, double f, complexe s) {
    Grow(d.DeembS11, d.DeembZ11, i);
    d.DeembS11[static_cast<std::size_t>(i)] = At(f, s);
    d.DeembZ11[static_cast<std::size_t>(i)] = At(f, ImpedanceFromReflection50(s));
}

void ReadOnePortTable(DeembedData& d, const std::string& path, DeembedFormat format) {
    const TextLines lines = ReadTextFileLines(path);
    d.Header1 = lines.size() > 0 ? std::string(lines[0]) : std::string();
    d.Header2 = lines.size() > 1 ? std::string(lines[1]) : std::string();
    // Index 2, the third line, is skipped; l + 1 is the 1-based line number given in errors.
    for (std::size_t l = 3; l < lines.size(); ++l) {
        const std::vector<std::string_view> f = LineFields(lines[l]);
        if (f.empty()) continue;
        // The point is counted before the field check, but a throw discards the copy being filled.
        const int i = NextPoint(d);
        if (f.size() < 3) throw SampleValueError(path, l + 1, lines[l], "fewer than the three numbers of a point");
        const double freq = ReadFileNumber(f[0], path, l + 1);
        const double a = ReadFileNumber(f[1], path, l + 1);
        const double b = ReadFileNumber(f[2], path, l + 1);
        const bool polar = format == DeembedFormat::S11MagPh || format == DeembedFormat::Z11MagPh;
        // Mag/Ph formats give the phase in degrees: magnitude 2 and phase 90 give about 0 + 2j.
        const complexe v = polar ? complexe{a * std::cos(b * DegToRad), a * std::sin(b * DegToRad)} : complexe{a, b};
        // S formats derive Z and Z formats derive S through the 50-ohm conversions, so both arrays
        // are filled whatever the file holds.
        if (format == DeembedFormat::S11ReIm || format == DeembedFormat::S11MagPh)
            StoreMeasured(d, i, freq, v, ImpedanceFromReflection50(v));
        else
            StoreMeasured(d, i, freq, ReflectionFromImpedance50(v), v);
    }
}

void ReadOnePortTouchstone(DeembedData& d, const std::string& path) {
    // Converted to S on 50 ohms first, so S11 is stored whatever parameter kind the file used.
    const SParamSet s = TouchstoneSOn50(ReadTouchstone(path, 1));
    for (int f = 1; f <= s.PointCount(); ++f) {
        const int i = NextPoint(d);
        const complexe v = ComplexOfPoint(s.At(1, f));
        StoreMeasured(d, i, s.At(1, f).freq, v, ImpedanceFromReflection50(v));
    }
}

}  // namespace

DeembedFormat DeembedFormatOf(const std::string& path, int fileType) {
    // A .s1p name wins over the dialog's type; type 5 and any out-of-range index also give
    // Touchstone.
    if (ReturnNbPortFromExtensionTouchstone(path) == 1) return DeembedFormat::Touchstone;
    return fileType >= 1 && fileType <= 4 ? static_cast<DeembedFormat>(fileType) : DeembedFormat::Touchstone;
}

SParamSet TouchstoneSOn50(const TouchstoneData& data) {
    MeasuredSParams m = MeasuredSets(data);
    // An exactly 50-ohm reference uses the file's S set as is; any other reference recomputes S
    // from Z on 50 ohms.
    if (m.ReferenceImpedance == 50) return m.S;
    SParamSet s;
    ConvertZToS(m.Z, 50, s);
    return s;
}

void LoadDeembedMeasurement(DeembedData& d, const std::string& path, DeembedFormat format) {
    // Read into a copy: a file refused half way leaves what was loaded before.
    DeembedData next = d;
    // Counts restart at zero while the arrays keep their old entries; NextPoint overwrites from
    // index 0.
    next.PointCount = 0;
    next.CurveCount = 0;
    if (format == DeembedFormat::Touchstone)
        ReadOnePortTouchstone(next, path);
    else
        ReadOnePortTable(next, path, format);
    next.CurveCount = 1;
    next.UserAxes = false;
    next.MeasLoaded = true;
    d = std::move(next);
}

// Example: epsr 4 and 0.3 m give 2 * 0.3 * 1e9 / 3e8 = 2 ns.
double MatchedLineDelayNs(double epsr, double lengthMetres) { return std::sqrt(epsr) * lengthMetres * 1e9 / 3e8; }

std::string DelayText(double ns) { return FixedDot(ns, 0, 3); }

double ReadDelayNs(const std::string& text) {
    const std::string t = TrimBlanks(text);
    double v = 0;
    // from_chars reads '.' whatever the locale, and the whole text must be consumed, so "5ns" or
    // "5,0" throws.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) throw ConversionError(text);
    return v;
}

void DeembedMatchedLine(DeembedData& d, double delaySeconds, const std::string& delayText) {
    if (!d.MeasLoaded) return;
    d.Delay = delaySeconds;
    // An empty delayText falls back to the delay in ns formatted from the seconds.
    d.Fixture = "Zc (ohms) = 50 , Td (ns) = " + (delayText.empty() ? FloatToStrDot(delaySeconds * 1e9) : delayText);
    for (int i = 0; i < d.PointCount; ++i) {
        const DeembedPoint& m = d.MeasS11[static_cast<std::size_t>(i)];
        // The line is crossed out and back, so S11 turns by 2 theta. A 1 ns line at 250 MHz gives
        // theta = pi/2, a turn of pi, which flips the sign of S11.
        const double theta = 2 * std::numbers::pi * m.Freq * delaySeconds;
        const double c = std::cos(2 * theta), s = std::sin(2 * theta);
        StoreDeembedded(d, i, m.Freq, {c * m.Re - s * m.Im, s * m.Re + c * m.Im});
    }
    d.CurveCount = 2;
    d.UserAxes = false;
}

complexe DeembedThroughFixture(complexe S11, complexe S12, complexe S21, complexe S22, complexe Gm) {
    const complexe diff = ComplexSub(Gm, S11);
    const complexe n = ComplexMul(S22, diff);
    const complexe p = ComplexMul(S21, S12);
    // Gm = S11 + S12 S21 G / (1 - S22 G), solved for the device reflection G.
    return ComplexDiv(diff, ComplexAdd(p, n));
}

void DeembedThroughFixtureFile(DeembedData& d, const std::string& path) {
    if (!d.MeasLoaded) return;
    // The whole file is read before anything changes: a refused fixture leaves
    // the result of the last de-embedding.
    const SParamSet s = TouchstoneSOn50(ReadTouchstone(path, 2));
    // The limit is checked after the whole read and before anything is written to d.
    if (s.PointCount() > DeembedMaxPoints) throw RangeError();
    d.Fixture = "Fixture (Touchstone file) = " + path;
    // Only the points both hold are de-embedded, paired by index.
    const int n = std::min(s.PointCount(), d.PointCount);
    for (int f = 1; f <= n; ++f) {
        const DeembedPoint& m = d.MeasS11[static_cast<std::size_t>(f - 1)];
        const complexe g = DeembedThroughFixture(ComplexOfPoint(s.Element(1, 1, f)), ComplexOfPoint(s.Element(1, 2, f)),
                                                 ComplexOfPoint(s.Element(2, 1, f)), ComplexOfPoint(s.Element(2, 2, f)),
                                                 ValueOf(m));
        StoreDeembedded(d, f - 1, m.Freq, g);
    }
    d.CurveCount = 2;
    d.UserAxes = false;
}

namespace {
constexpr const char* SaveExtensions[] = {".z", ".s50", ".s1p"};
}  // namespace

DeembedSavePlan DeembedSaveAs(const std::string& chosen, DeembedSaveType filterType) {
    const std::size_t dot = ExtensionDot(ExtractFileNamePart(chosen));
    // Without an extension, the filter type's one is appended, types 1 to 3 indexing .z, .s50 and
    // .s1p.
    if (dot == std::string::npos) return {chosen + SaveExtensions[static_cast<int>(filterType) - 1], filterType};
    // A name typed with an extension is kept; a known one chooses the format.
    const std::string ext = AsciiLowerCase(ExtractFileNamePart(chosen).substr(dot));
    for (int k = 0; k < 3; ++k)
        if (ext == SaveExtensions[k]) return {chosen, static_cast<DeembedSaveType>(k + 1)};
    return {chosen, filterType};
}

std::string DeembedFileText(const DeembedData& d, DeembedSaveType type) {
    const std::string eol = "\r\n";
    const std::string parameters = "Deembedding - Parameters : " + d.Fixture;
    std::string text;
    // S1P opens with a Touchstone option line for Hz, real/imaginary S and 50 ohms. The other
    // formats open with the two header lines joined with no line end between them.
    if (type == DeembedSaveType::S1P)
        text = "!" + parameters + eol + "# HZ S RI R 50" + eol + "!freq S11RE S11IM" + eol;
    else
        text = d.Header1 + d.Header2 + eol + parameters + eol +
               (type == DeembedSaveType::Z ? "Freq (Hz)   Zin deembedded (ohms)" : "Freq (Hz)   S11RE   S11IM") + eol;
    for (int i = 0; i < d.PointCount; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // A point past a de-embedded array's size is written as zeros rather than read out of
        // range.
        const DeembedPoint z = k < d.DeembZ11.size() ? d.DeembZ11[k] : DeembedPoint{};
        const DeembedPoint s = k < d.DeembS11.size() ? d.DeembS11[k] : DeembedPoint{};
        if (type == DeembedSaveType::Z)
            text += FloatToStrDot(z.Freq) + " " + FloatToStrDot(std::sqrt(z.Re * z.Re + z.Im * z.Im)) + eol;
        else
            text += FloatToStrDot(z.Freq) + "\t" + FloatToStrDot(s.Re) + "\t" + FloatToStrDot(s.Im) + eol;
    }
    return text;
}

std::vector<Point2DType> DeembedCurve(const DeembedData& d, int c, bool zParams) {
    // Curve 1 reads the measured pair, any other c the de-embedded pair.
    const std::vector<DeembedPoint>& a = c == 1 ? (zParams ? d.MeasZ11 : d.MeasS11) : (zParams ? d.DeembZ11 : d.DeembS11);
    std::vector<Point2DType> curve;
    const std::size_t n = std::min(a.size(), static_cast<std::size_t>(d.PointCount));
    curve.reserve(n);
    // y is the magnitude: S11 = 0.6 + 0.8j draws 1.
    for (std::size_t i = 0; i < n; ++i) curve.push_back({a[i].Freq, std::sqrt(a[i].Re * a[i].Re + a[i].Im * a[i].Im)});
    return curve;
}
