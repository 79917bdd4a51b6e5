/*
 * Reads a transient text listing as a reference waveform, checks it, builds lower and upper mask
 * curves around it and writes them as text. ReadMaskReference fills the reference,
 * MaskReferenceRefusal and BuildMask check it, and BuildMask derives the limits with
 * FindRefTimeIndex's bisection. MaskFileText then pairs each reference time with the two limits.
 * Point numbers in the searches count from 1 and are turned into 0-based indices only where the
 * vectors are read.
 */
#include "spectrum/susceptibility/mask_generation.h"

#include "simresults/sample_checks.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <algorithm>
#include <deque>
#include <string_view>

namespace {

bool Begins(const std::string& line, std::string_view head) { return line.compare(0, head.size(), head) == 0; }

constexpr std::string_view Separators = " \t";

// The field of `line` that starts at `from` and ends at a tab, a blank or the
// end; `from` moves past it.
std::string_view Field(std::string_view line, std::size_t& from) {
    // find_first_of gives npos for the last field on a line; min turns that into the line's end.
    const std::size_t end = std::min(line.find_first_of(Separators, from), line.size());
    const std::string_view field = line.substr(from, end - from);
    from = end;
    return field;
}

// Moves `from` past tabs and blanks; RangeError when the line ends there.
void SkipSeparators(std::string_view line, std::size_t& from) {
    from = line.find_first_not_of(Separators, from);
    if (from == std::string_view::npos) throw RangeError();
}

}  // namespace

bool ReadMaskReference(const std::string& path, std::vector<MaskPoint>& reference) {
    if (!FileExists(path)) return false;
    const std::vector<std::string> lines = ReadTextLines(path);
    if (lines.size() < 5 || !Begins(lines[0], "  ") || !Begins(lines[1], "  ") || !Begins(lines[2], "-") ||
        !Begins(lines[3], "Index") || !Begins(lines[4], "-"))
        return false;
    std::size_t k = 0;
    while (!Begins(lines[k], "-")) ++k;
    const std::string& header = lines[k + 1];
    const std::size_t index = header.find("Index");
    if (index == std::string::npos) throw RangeError();
    // "time" is searched for after the five letters of "Index", so a header such as "Index time
    // V(out)" passes.
    const std::size_t t = header.find('t', index + 5);
    if (t == std::string::npos || header.compare(t, 4, "time") != 0) throw RangeError();
    // Read aside: a refused line leaves the reference held before.
    std::vector<MaskPoint> read;
    // Data start three lines past the first dash line, skipping the header and the dash line under
    // it. At most MaxMaskReferencePoints are read, and any later lines are ignored.
    for (k += 3; k < lines.size() && read.size() < static_cast<std::size_t>(MaxMaskReferencePoints); ++k) {
        const std::string_view line = lines[k];
        // The first field, the index, is skipped. Only the next two fields, time and voltage, are
        // kept; further columns are ignored. Errors report the line number counted from 1 (k + 1).
        std::size_t at = line.find_first_of(Separators);
        if (at == std::string_view::npos) throw RangeError();
        SkipSeparators(line, at);
        MaskPoint p;
        p.Time = ReadSampleValue(Field(line, at), path, k + 1);
        SkipSeparators(line, at);
        p.Voltage = ReadSampleValue(Field(line, at), path, k + 1);
        read.push_back(p);
    }
    reference = std::move(read);
    return true;
}

std::string MaskReferenceRefusal(const std::vector<MaskPoint>& reference) {
    std::vector<double> times(reference.size());
    std::transform(reference.begin(), reference.end(), times.begin(), [](const MaskPoint& p) { return p.Time; });
    return TimeColumnRefusal(times, "The reference signal");
}

int FindRefTimeIndex(const std::vector<MaskPoint>& reference, double t) {
    const auto it = std::partition_point(reference.begin(), reference.end(),
                                         [t](const MaskPoint& p) { return p.Time < t; });
    // With times 0, 1, 2: t = 1.5 gives 3, t = 1 gives 2, and any t above 2 gives 4.
    return static_cast<int>(it - reference.begin()) + 1;
}

bool BuildMask(const std::vector<MaskPoint>& ref, double skip, double marginT, double marginV, MaskCurves& mask) {
    // The searches below need times that never fall.
    if (!MaskReferenceRefusal(ref).empty() || !(ref.back().Time > skip)) return false;
    const int n = static_cast<int>(ref.size());
    // Points 1 .. b-1 lie before skip. They keep the reference voltage in both curves through the
    // copies below.
    const int b = FindRefTimeIndex(ref, skip);
    mask.Lower.assign(ref.begin(), ref.end());
    mask.Upper.assign(ref.begin(), ref.end());
    // The window iLo..iHi of point i only moves forward as i grows, so its
    // extremes are kept in two monotone queues of point numbers.
    std::deque<int> low, high;
    int next = 1;  // the first point not yet taken into the queues
    for (int i = b; i <= n; ++i) {
        const double t = ref[static_cast<std::size_t>(i - 1)].Time;
        const double lo = t - marginT, hi = t + marginT;
        // A window start before skip is cut back to b. Otherwise iLo is already at or past b, so
        // no point before skip ever reaches a limit.
        const int iLo = skip > lo ? b : FindRefTimeIndex(ref, lo);
        // iHi is the first point at or after t + marginT, so the window may take in one point
        // beyond the margin.
        const int iHi = hi > ref.back().Time ? n : std::min(FindRefTimeIndex(ref, hi), n);
        // Each point enters both queues once. low keeps voltages rising from front to back and
        // high keeps them falling, so each front holds the window's minimum or maximum.
        for (; next <= iHi; ++next) {
            const double v = ref[static_cast<std::size_t>(next - 1)].Voltage;
            while (!low.empty() && ref[static_cast<std::size_t>(low.back() - 1)].Voltage >= v) low.pop_back();
            low.push_back(next);
            while (!high.empty() && ref[static_cast<std::size_t>(high.back() - 1)].Voltage <= v) high.pop_back();
            high.push_back(next);
        }
        while (low.front() < iLo) low.pop_front();
        while (high.front() < iLo) high.pop_front();
        // Example with times 0..3 s, voltages 0, 5, 1, 2, marginT 1, marginV 0.1 and skip 0: at t
        // = 2 the window is points 2..4, so the lower limit is 0.9 and the upper limit 5.1.
        mask.Lower[static_cast<std::size_t>(i - 1)].Voltage = ref[static_cast<std::size_t>(low.front() - 1)].Voltage - marginV;
        mask.Upper[static_cast<std::size_t>(i - 1)].Voltage = ref[static_cast<std::size_t>(high.front() - 1)].Voltage + marginV;
    }
    return true;
}

std::string MaskFileText(const std::string& referenceName, const std::vector<MaskPoint>& reference,
                         const MaskCurves& mask) {
    std::string text = "//Limits extracted from Ref signal in : " + referenceName + "\n\n";
    // mask.Lower.at and mask.Upper.at throw std::out_of_range when the mask holds fewer points
    // than the reference.
    for (std::size_t i = 0; i < reference.size(); ++i)
        text += FloatToStrDot(reference[i].Time) + " " + FloatToStrDot(mask.Lower.at(i).Voltage) + " " +
                FloatToStrDot(mask.Upper.at(i).Voltage) + "\n";
    return text;
}
