// The fields of the loop tools, one per input line: the loop model window's
// diameter, wire diameter and mesh number, and the loop calculator's two loops
// (shape, size, wire, centre, angles) with its sweep (parameter, output, limits,
// point count), read as the windows read them.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "nearfield/loops/loop_inductance.h"
#include "nearfield/loops/loop_sweep.h"
#include "util/field_reader.h"
#include "util/eng_number.h"
#include "util/file_io.h"

#include <algorithm>
#include <memory>

namespace {

// The calculator's page reads its sizes in mm and its angles in degrees.
LoopGeometry Geometry(const std::vector<double>& v, std::size_t at, bool rectangular) {
    LoopGeometry g;
    g.Rectangular = rectangular;
    g.W_mm = v[at];
    g.H_mm = v[at + 1];
    g.Dw_mm = v[at + 2];
    g.Centre = {v[at + 3] * 0.001, v[at + 4] * 0.001, v[at + 5] * 0.001};
    g.Theta = v[at + 6] * kLoopDegToRad;
    g.Phi = v[at + 7] * kLoopDegToRad;
    return g;
}

}  // namespace

int FuzzLoopFields(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> lines = SplitTextLines(fuzz::Text(data, size));
    const auto field = [&lines](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    // Lines 3, 4 and 21 are the shape and ground choices, not numbers. A field
    // that is no number stops the click as it stops the window's handler.
    std::vector<double> v(24, 0.0);
    bool numbers = false;
    fuzz::Read([&] {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (i != 3 && i != 4 && i != 21) v[i] = ParseEngValue(field(i));
        numbers = true;
    });
    if (!numbers) return 0;

    // The loop model window: whole segments, at most 2000, below one refused.
    const auto table = std::make_unique<Loop_Type>();
    const double n = v[2];
    const int mesh = !(n >= 1) ? 0 : n >= kLoopMaxSegments ? kLoopMaxSegments : static_cast<int>(n);
    fuzz::Read([&] { ComputeLoopModel(v[0], v[1], mesh, *table); });

    // The calculator: both loops, then a sweep of the parameter the fields name.
    const bool rect1 = field(3).starts_with("R"), rect2 = field(4).starts_with("R");
    const LoopGeometry g1 = Geometry(v, 5, rect1), g2 = Geometry(v, 13, rect2);
    const bool ground = field(21).starts_with("G");
    const auto a = std::make_unique<Loop_Type>(), b = std::make_unique<Loop_Type>();
    fuzz::Read([&] { ComputeTwoLoops(*a, *b, g1, g2, ground); });
    const std::vector<std::string> names = LoopSweepParameters(rect1, rect2);
    const std::string name = names.empty() ? std::string() : names[lines.size() % names.size()];
    const char* outputs[] = {"L11", "L22", "M12"};
    // Every point of a sweep is a full computation: a few points show what the
    // count field and the limits do as well as a hundred, and keep the runs fast.
    int points = 1;
    fuzz::Read([&] {
        FieldReader fields;
        points = std::min(LoopSweepCount(field(24), fields), 3);
    });
    fuzz::Read([&] { RunLoopSweep(g1, g2, ground, name, outputs[size % 3], v[22], v[23], points); });
    return 0;
}
