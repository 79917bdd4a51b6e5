/*
 * Reads a one- or two-port Touchstone file into both S and Z sets, and converts between them
 * through the S-parameter library in slices. It also thins one parameter's points before a fit and
 * builds the names and points of plotted curves. Reading and conversion both go through SetIndex,
 * which maps the file order of the pairs (11, 21, 12, 22) to the row-by-row element of a set (11,
 * 12, 21, 22).
 */
#include "sparam/blackbox/blackbox_input.h"

#include "sparam/data/sparam_convert.h"
#include "sparam/touchstone/touchstone.h"

#include <algorithm>
#include <cmath>

namespace {

// The row-by-row parameter of a set (11, 12, 21, 22) of file index k.
int SetIndex(int k, int ports) { return ports == 2 ? (k == 2 ? 3 : k == 3 ? 2 : k) : k; }

}  // namespace

BlackBoxMeasurement ReadTouchstoneMeas(const std::string& path) {
    const int ports = TouchstonePortCount(path);
    if (ports != 1 && ports != 2) throw TouchstoneError(BlackBoxPortsMessage);
    const TouchstoneNetwork t = ReadTouchstoneNetwork(path, ports, BlackBoxMaxPoints);
    if (t.Parameter != 'S' && t.Parameter != 'Z') throw TouchstoneError(TouchstoneParameterMessage);
    if (t.Truncated) throw TouchstoneError(BlackBoxPointsMessage);
    BlackBoxMeasurement m;
    m.Ports = ports;
    m.Points = t.Points();
    m.Reference = t.Options.reference;
    const int params = ports * ports;
    BlackBoxParams read(params, std::vector<SType>(m.Points));
    for (int k = 1; k <= params; ++k) {
        // File index k is element (i, j) of the set's row-by-row index.
        const int at = SetIndex(k, ports) - 1;
        // at splits into row at / ports + 1 and column at % ports + 1: for k = 2 of a two-port, at
        // = 2 gives element (2, 1), X21.
        for (int f = 1; f <= m.Points; ++f) read[k - 1][f - 1] = t.Pair(f, at / ports + 1, at % ports + 1);
    }
    if (t.Parameter == 'S') {
        // The conversion reads `read` before it is moved into its own field, so the two lines of
        // each branch must stay in this order.
        m.Z = ConvertBlackBox(read, ports, 'Z', m.Reference);
        m.S = std::move(read);
    } else {
        m.S = ConvertBlackBox(read, ports, 'S', m.Reference);
        m.Z = std::move(read);
    }
    return m;
}

BlackBoxParams ConvertBlackBox(const BlackBoxParams& from, int ports, char target, double reference) {
    BlackBoxParams to = from;
    const int points = from.empty() ? 0 : static_cast<int>(from[0].size());
    // The conversion library holds at most MaxSParamPoints a set: the points go
    // through it in slices.
    for (int first = 0; first < points; first += MaxSParamPoints) {
        // Slices start at 0, MaxSParamPoints, 2 MaxSParamPoints, and so on, and the last takes
        // what is left. An empty from gives no slice, and the plain copy is returned.
        const int count = std::min(MaxSParamPoints, points - first);
        SParamSet in, out;
        in.Resize(ports, count);
        for (int k = 1; k <= ports * ports; ++k)
            for (int i = 1; i <= count; ++i) in.At(SetIndex(k, ports), i) = from[k - 1][first + i - 1];
        if (target == 'Z') ConvertSToZ(in, reference, out);
        else ConvertZToS(in, reference, out);
        for (int k = 1; k <= ports * ports; ++k)
            for (int i = 1; i <= count; ++i) {
                SType& p = to[k - 1][first + i - 1];
                p = out.At(SetIndex(k, ports), i);
                // The frequency is restored from the source point after the library's value is
                // copied in.
                p.freq = from[k - 1][first + i - 1].freq;
            }
    }
    return to;
}

std::vector<SType> PreconditionMeas(const std::vector<SType>& z, double t) {
    std::vector<SType> kept;
    if (z.empty()) return kept;
    // The floor 1e-300 keeps a zero mean from dividing by zero.
    auto relative = [](double v, double mean) { return std::fabs(v - mean) / std::max(std::fabs(mean), 1e-300); };
    std::size_t start = 0;
    // A run starts at index start. magSum sums its magnitudes and slopeSum the slopes between its
    // consecutive points, giving the running means the tests use.
    double magSum = z[0].mag, slopeSum = 0;
    int slopes = 0;
    auto close = [&](std::size_t last) {
        kept.push_back(z[start]);
        if (last != start) kept.push_back(z[last]);
    };
    for (std::size_t i = 1; i < z.size(); ++i) {
        const double n = static_cast<double>(i - start);
        const double df = z[i].freq - z[i - 1].freq;
        const double slope = df != 0 ? (z[i].mag - z[i - 1].mag) / df : 0;
        // The first step of a run is judged on magnitude only, since no slope mean exists yet.
        // With t = 0.1 and magnitudes 1.0, 1.05, 2.0: 1.05 is 5 % off 1.0 and joins; 2.0 is far
        // off the mean 1.025, so points 0 and 1 close the run, and point 2 alone forms the last
        // one.
        bool goesOn = relative(z[i].mag, magSum / n) < t;
        if (goesOn && slopes > 0) goesOn = relative(slope, slopeSum / slopes) < t;
        if (goesOn) {
            magSum += z[i].mag;
            slopeSum += slope;
            ++slopes;
            continue;
        }
        close(i - 1);
        start = i;
        magSum = z[i].mag;
        slopeSum = 0;
        slopes = 0;
    }
    close(z.size() - 1);
    return kept;
}

std::string MakeCurveName(const std::string& param, const std::string& value, bool z) {
    // With z set, only the first character is replaced, so S21 becomes Z21; an empty param is left
    // as it is.
    return (z && !param.empty() ? "Z" + param.substr(1) : param) + " " + value;
}

std::vector<Point2DType> BlackBoxCurvePoints(const std::vector<SType>& shown, const std::vector<SType>& ref, int kind) {
    std::vector<Point2DType> out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        double y = 0;
        // Kinds 6 and 7 compare against the ref point at the same index, and points beyond the end
        // of ref plot 0.
        if (kind == 6) y = i < ref.size() ? (shown[i].mag - ref[i].mag) * 100 / ref[i].mag : 0;
        else if (kind == 7) y = i < ref.size() ? shown[i].phase - ref[i].phase : 0;
        else y = ConvertValue(shown[i], kind);
        out.push_back({shown[i].freq, y});
    }
    return out;
}
