/*
 * Reads the parameter-sweep description, which names one simulation file for each combination of
 * parameter values, and finds the file of a chosen combination. It also formats what the
 * parametric viewer draws and saves: curve colours, legends, axis bounds, grid values, axis
 * labels, the cursor read-out, the read status and the saved table. ReadViewerParFile fills a
 * ParSweepFile. FindCombination then matches its stored values against the texts picked from each
 * parameter's sweep values. The label, grid and read-out functions only turn numbers into text or
 * values and share no state.
 */
#include "viewers/parametric_model.h"

#include "spice/parametric/parametric_values.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// The text of `line` after `prefix` up to the first `close`; RangeError when
// the line is shorter than its prefix or has no such character.
std::string Inside(const std::string& line, std::size_t from, char close) {
    // A start past the end throws, and a start equal to the size finds nothing and throws as well.
    if (line.size() < from) throw RangeError();
    const std::size_t e = line.find(close, from);
    if (e == std::string::npos) throw RangeError();
    return line.substr(from, e - from);
}

// Always gives at least one part: "" gives {""}, and "a;b;" gives {"a", "b", ""}, so callers check
// the count rather than emptiness.
std::vector<std::string> SplitOn(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t p = 0;
    for (;;) {
        const std::size_t e = text.find(sep, p);
        parts.push_back(text.substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (e == std::string::npos) return parts;
        p = e + 1;
    }
}

}  // namespace

std::vector<std::string> ViewerSweepValues(const std::string& type, double start, double stop, double value) {
    return SweepValueTexts(type, start, stop, value);
}

ParSweepFile ReadViewerParFile(const std::string& path) {
    const std::vector<std::string> lines = ReadTextLines(path);
    ParSweepFile par;
    auto line = [&lines](std::size_t i) -> const std::string& {
        if (i >= lines.size()) throw RangeError();
        return lines[i];
    };
    const std::string count = Inside(line(2), 8, ')');
    if (count.empty() || !IsAllDigits(count)) throw ConversionError(count);
    // Only the first 9 digits are converted, so a long digit string cannot overflow an int.
    const int n = std::stoi(count.substr(0, 9));
    // Refused before any parameter line is read, so Params stays empty and NbParam stays at its
    // default.
    if (n > MaxViewerParams) {
        par.Refusal = TooManyParamsMessage;
        return par;
    }
    const std::string simu = line(3).size() > 5 ? line(3).substr(5) : std::string();
    par.SimuAnalysis = simu.substr(0, simu.find(' '));
    std::size_t i = 4;
    for (int k = 0; k < n; ++k) {
        ViewerParam vp;
        const std::vector<std::string> names = SplitOn(Inside(line(i++), 6, ')'), ';');
        if (names.size() < 2) throw RangeError();
        vp.Caption = names[0] + " / " + names[1];
        const std::vector<std::string> sweep = SplitOn(Inside(line(i++), 6, ')'), ';');
        if (sweep.size() < 4) throw RangeError();
        vp.SweepType = sweep[2];
        vp.Values = ViewerSweepValues(sweep[2], ParseEngValue(sweep[0]), ParseEngValue(sweep[1]),
                                      ParseEngValue(sweep[3]));
        par.Params.push_back(std::move(vp));
    }
    par.NbParam = n;
    for (; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        // Files past MaxViewerSimuFiles are not read; TooManyFiles tells the caller the list was
        // cut.
        if (static_cast<int>(par.Simu.size()) == MaxViewerSimuFiles) {
            par.TooManyFiles = true;
            break;
        }
        const std::vector<std::string> fields = SplitOn(Inside(lines[i], 10, ')'), ';');
        if (static_cast<int>(fields.size()) < n + 1) throw RangeError();
        ParType t;
        for (int k = 0; k < n; ++k) t.TabValue[k] = ParseEngValue(fields[k]);
        // Fields past n + 1 are ignored.
        t.FileName = fields[n];
        par.Simu.push_back(std::move(t));
    }
    return par;
}

int FindCombination(const ParSweepFile& par, const std::vector<std::string>& chosen) {
    // Entries past NbParam stay 0, and the comparison below is exact over the whole array; a file
    // matches only when its values parse to the very same doubles as the chosen texts. No match
    // gives -1.
    std::array<double, MaxViewerParams> want{};
    for (int k = 0; k < par.NbParam && k < static_cast<int>(chosen.size()); ++k) want[k] = ParseEngValue(chosen[k]);
    for (std::size_t s = 0; s < par.Simu.size(); ++s)
        if (par.Simu[s].TabValue == want) return static_cast<int>(s);
    return -1;
}

std::string CurveLegend(const std::string& variable, const ParSweepFile& par, const std::vector<std::string>& chosen) {
    std::string text = variable + " ";
    // Each parameter adds "caption=value " in order, so the legend ends with a space.
    for (int k = 0; k < par.NbParam && k < static_cast<int>(chosen.size()); ++k)
        text += par.Params[k].Caption + "=" + chosen[k] + " ";
    return text;
}

std::array<std::uint32_t, ViewerColourCount> ParamCurveColorTable() {
    constexpr int rgb[ViewerColourCount][3] = {
        {255, 0, 0},     {0, 205, 0},     {0, 0, 255},     {255, 176, 15},  {255, 0, 255},
        {0, 255, 255},   {0, 0, 0},       {8, 8, 240},     {8, 0, 248},     {8, 0, 248},
        {170, 170, 170}, {160, 160, 160}, {160, 160, 160}, {160, 10, 160},  {160, 160, 255},
        {10, 160, 10},   {10, 255, 160},  {255, 160, 160}, {10, 255, 255},  {255, 255, 10}};
    std::array<std::uint32_t, ViewerColourCount> t{};
    // Colours as the canvas takes them: red in the low byte.
    for (int i = 0; i < ViewerColourCount; ++i)
        t[i] = static_cast<std::uint32_t>(rgb[i][0] | rgb[i][1] << 8 | rgb[i][2] << 16);
    return t;
}

std::uint32_t ParamCurveColor(int n) {
    static const auto table = ParamCurveColorTable();
    // n counts from 1 and wraps around the table: n = 1 gives the first colour, and n = 0 gives
    // the last, because the second modulo makes a negative remainder non-negative.
    return table[static_cast<std::size_t>(((n - 1) % ViewerColourCount + ViewerColourCount) % ViewerColourCount)];
}

namespace {

// |x| rounded down on the 1, 2, 3, 5, 10 ladder of its decade (0 for 0).
double NiceRoundDown(double x) {
    x = std::fabs(x);
    if (x == 0 || !std::isfinite(x)) return x;
    const double m = DecadeMantissa(x);
    const double decade = std::pow(10.0, DecadeExponent(x));
    double best = 1;
    // The tolerance keeps a mantissa that lands a rounding error below a step on that step; a
    // mantissa of 4.7 gives 3 times the decade.
    for (double step : {2.0, 3.0, 5.0, 10.0})
        if (m >= step * (1 - 1e-12)) best = step;
    return best * decade;
}

}  // namespace

AxisBounds ParamAutoBounds(double lo, double hi) {
    AxisBounds b;
    // Equal ends would leave a zero-width axis, so one value is spread by 10 %, and zero gets -1
    // to 1.
    if (lo == hi) {  // one value: spread by 10 % around it
        if (lo > 0) return {0.9 * lo, 1.1 * lo};
        if (lo < 0) return {1.1 * lo, 0.9 * lo};
        return {-1, 1};
    }
    // Each end is moved outward, away from the data: a positive minimum is rounded down, and a
    // negative one is made larger in size.
    b.Min = lo >= 0 ? NiceRoundDown(lo) : -NiceRoundUp(lo, 1);
    b.Max = hi >= 0 ? NiceRoundUp(hi, 1) : -NiceRoundDown(hi);
    // The ladder's products may land a rounding error inside the data.
    b.Min = std::min(b.Min, lo);
    b.Max = std::max(b.Max, hi);
    return b;
}

namespace {

// |value| to `decimals` decimals (half away from zero) as digits with the
// system's decimal separator; trailing zeros dropped when `trim`.
std::string FixedText(double value, int decimals, bool trim) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(std::fabs(value) * scale);
    // Beyond 9e15 the scaled value is no longer an exact integer in a double, and NaN also fails
    // this test; both fall back to FloatToStrDot.
    if (!(scaled < 9e15)) return FloatToStrDot(value);
    const auto n = static_cast<long long>(scaled);
    std::string whole = std::to_string(n / static_cast<long long>(scale));
    std::string frac = std::to_string(n % static_cast<long long>(scale));
    // Leading zeros are restored: 1.05 with 3 decimals scales to 1050, giving whole "1" and
    // fraction "50" then "050", which trims to "1.05".
    frac = std::string(static_cast<std::size_t>(decimals) - frac.size(), '0') + frac;
    if (trim)
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
    // The sign follows the rounded value, so -0.0001 with 3 decimals prints "0" and not "-0".
    const bool negative = value < 0 && n != 0;
    return (negative ? "-" : "") + whole + (frac.empty() ? "" : DecimalSeparator() + frac);
}

}  // namespace

// Pattern "0.###": at most three decimals, no trailing zeros.
std::string ParamPlainText(double v) { return FixedText(v, 3, true); }

// Pattern "0.00E+0": a mantissa of two decimals and a signed exponent.
std::string ParamXLabel(double x) {
    if (x == 0 || !std::isfinite(x)) return x == 0 ? FixedText(0, 2, false) + "E+0" : FloatToStrDot(x);
    int e = static_cast<int>(std::floor(std::log10(std::fabs(x))));
    double m = x / std::pow(10.0, e);
    // Rounding the mantissa to two decimals can reach 10: 9.996 gives e = 0 and 999.6 rounds to
    // 1000, so it becomes 0.9996 with e = 1 and prints as "1.00E+1".
    if (std::round(std::fabs(m) * 100) >= 1000) {
        m /= 10;
        ++e;
    }
    return FixedText(m, 2, false) + "E" + (e < 0 ? "-" : "+") + std::to_string(std::abs(e));
}

std::string ParamYLabel(double y) {
    const double a = std::fabs(y);
    struct Scale {
        double from, factor;
        const char* letter;
    };
    // The first scale whose lower limit |y| reaches is used: 0.0042 is below 0.01 but above 1e-5,
    // giving 4.2 and "4.2m". Values under 1e-17, zero among them, give an empty text.
    static constexpr Scale scales[] = {{0.01, 1, ""},    {1e-5, 1e3, "m"},   {1e-8, 1e6, "u"},
                                       {1e-11, 1e9, "n"}, {1e-14, 1e12, "p"}, {1e-17, 1e15, "f"}};
    for (const Scale& s : scales)
        if (a >= s.from) return ParamPlainText(y * s.factor) + s.letter;
    return {};
}

std::vector<double> ParamGridValues(double min, double max, bool log, bool yAxis) {
    std::vector<double> v;
    if (log) {
        if (!(min > 0) || !(max > min)) return v;
        int n = 1;
        // Counts one value for each decade the range spans, capped at 400: min 1 and max 1000 give
        // 1, 10, 100, 1000.
        for (double r = max / min; r > 1 && n < 400; r /= 10) ++n;
        for (int k = 0; k < n; ++k) v.push_back(min * std::pow(10.0, k));
        return v;
    }
    // Five equal steps: min 0 and max 10 give 0, 2, 4, 6, 8 on the x axis and 2, 4, 6, 8, 10 on
    // the y axis.
    for (int k = yAxis ? 1 : 0; k <= (yAxis ? 5 : 4); ++k) v.push_back(min + k * (max - min) / 5);
    return v;
}

std::string ParamReadoutText(Point2DType c) {
    const std::string y = ParamYLabel(c.y);
    // No read-out when the y label is empty, which includes y = 0.
    if (y.empty()) return {};
    return "(" + ParamXLabel(c.x) + " ; " + y + ")";
}

std::string ParamXTitle(const std::string& analysis) {
    // Only all-lower or all-upper spellings are recognised; any other analysis gets "X".
    if (analysis == ".tran" || analysis == ".TRAN") return "Time";
    if (analysis == ".ac" || analysis == ".AC") return "Freq";
    if (analysis == ".dc" || analysis == ".DC") return "Voltage";
    return "X";
}

namespace {

// A value with its scale letter and unit, 3 decimals at most: 2.58e-6 s
// gives "2.58 us", 1e-5 s "10 us".
std::string ParamEngText(double v, const std::string& unit) {
    std::string text = FormatEngValueTrimmed(v, 3), letter;
    // The scale letter is split off the number so a space can go between them; an exponent form
    // such as "1E-20" keeps its letters, and non-finite values are left whole.
    if (text.find('E') == std::string::npos && std::isfinite(v) &&
        std::string_view("TGMkmunpf").find(text.back()) != std::string_view::npos) {
        letter = text.back();
        text.pop_back();
    }
    return letter.empty() && unit.empty() ? text : text + " " + letter + unit;
}

// A count with its thousands grouped: 50000 gives "50,000".
std::string GroupedCount(std::size_t n) {
    std::string digits = std::to_string(n);
    // The loop stops while 3 or fewer digits are left, so no comma leads: 999 stays "999" and 1000
    // gives "1,000".
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

std::string ParamReadStatus(const std::string& file, const SimResult& r, const std::string& analysis) {
    // A file read to its end, or one with no points, gets the short count-only text.
    if (!r.PointsLeftOut || r.Time.empty())
        return file + " read: " + std::to_string(r.NbSignals()) + " variables, " + std::to_string(r.NbPt()) +
               " points.";
    const std::string title = ParamXTitle(analysis);
    const std::string unit = title == "Time" ? "s" : title == "Freq" ? "Hz" : title == "Voltage" ? "V" : "";
    std::string text = file + " read to " + ParamEngText(r.Time.back(), unit);
    // The file's own end is added only when it is finite.
    if (std::isfinite(r.FileEndTime)) text += " of " + ParamEngText(r.FileEndTime, unit);
    return text + ": the first " + GroupedCount(r.Time.size()) + " points, " + std::to_string(r.NbSignals()) +
           " variables.";
}

std::vector<std::string> ParamSavedLines(const std::string& schematic, const std::string& analysis,
                                         const std::vector<SavedCurve>& curves) {
    std::vector<std::string> lines = {"!Extracted from simulation file : " + schematic, ""};
    std::string titles = ParamXTitle(analysis);
    for (const SavedCurve& c : curves) titles += "; " + c.Name;
    lines.push_back(titles);
    if (curves.empty()) return lines;
    // Rows follow the first curve's points and take their x from it. A curve with fewer points
    // adds no value to the later rows, so those rows hold fewer columns.
    for (std::size_t j = 0; j < curves[0].Points.size(); ++j) {
        std::string row = FloatToStrDot(curves[0].Points[j].x);
        for (const SavedCurve& c : curves)
            if (j < c.Points.size()) row += " " + FloatToStrDot(c.Points[j].y);
        lines.push_back(row);
    }
    return lines;
}
