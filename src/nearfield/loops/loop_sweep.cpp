/*
 * Lists the sweepable parameters of the calculator's two loops, maps an index or a name back to
 * its loop, and runs a sweep. The sweep builds the points in page units and in metres or radians,
 * then meshes and checks the fixed loop once. For each point, it writes the value into a copy of
 * the swept loop's geometry, remeshes that loop and computes L11, L22 or M12. The Shown and
 * Results vectors then give the text table.
 */
#include "nearfield/loops/loop_sweep.h"

#include "util/eng_number.h"
#include "util/field_reader.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A rectangle adds two size names and a circle adds one, so loop 1 contributes 8 or 7 names;
// SweptLoopNumber relies on this.
void AddLoop(std::vector<std::string>& list, int loop, bool rect) {
    const std::string l = "Loop" + std::to_string(loop);
    if (rect) {
        list.push_back(l + " W (mm)");
        list.push_back(l + " H (mm)");
    } else {
        list.push_back(l + " Diam. (mm)");
    }
    list.push_back("Wire" + std::to_string(loop) + " Diam. (mm)");
    for (const char* tail : {" Xc (mm)", " Yc (mm)", " Zc (mm)", " Theta (\u00b0)", " Phi (\u00b0)"})
        list.push_back(l + tail);
}

// Puts value (metres or radians) in the place of the parameter of g whose name
// ends with `what`.
void Apply(LoopGeometry& g, const std::string& what, double value) {
    // Sizes arrive in metres and go back to millimetres, as LoopGeometry keeps them. The centre
    // stays in metres and the angles in radians. A `what` that matches nothing leaves g unchanged.
    if (what == " W (mm)" || what == " Diam. (mm)") g.W_mm = value * 1000;
    if (what == " H (mm)") g.H_mm = value * 1000;
    if (what == "Wire") g.Dw_mm = value * 1000;
    if (what == " Xc (mm)") g.Centre.x = value;
    if (what == " Yc (mm)") g.Centre.y = value;
    if (what == " Zc (mm)") g.Centre.z = value;
    if (what == " Theta (\u00b0)") g.Theta = value;
    if (what == " Phi (\u00b0)") g.Phi = value;
}

}  // namespace

std::vector<std::string> LoopSweepParameters(bool rect1, bool rect2) {
    std::vector<std::string> list;
    AddLoop(list, 1, rect1);
    AddLoop(list, 2, rect2);
    return list;
}

// Example: with a circular loop 1, indices 0 to 6 belong to loop 1 and 7 onward to loop 2.
int SweptLoopNumber(int index, bool rect1) { return index < (rect1 ? 8 : 7) ? 1 : 2; }

// Only these four names are in degrees; every other parameter is taken as millimetres.
bool IsLoopSweepAngle(const std::string& name) {
    return name == "Loop1 Theta (\u00b0)" || name == "Loop1 Phi (\u00b0)" || name == "Loop2 Theta (\u00b0)" ||
           name == "Loop2 Phi (\u00b0)";
}

int LoopSweepCount(const std::string& text, FieldReader& fields) {
    return std::min(fields.Count(text, "Nb of pts (<100)"), kLoopSweepMaxPoints);
}

LoopSweepResult RunLoopSweep(const LoopGeometry& g1, const LoopGeometry& g2, bool ground, const std::string& name,
                             const std::string& output, double min, double max, int np,
                             const LoopProgress& progress) {
    LoopSweepResult r;
    // Np is kept between 1 and 100; a single point gives a step of 0 and sweeps only min. Example:
    // min = 10, max = 20 and Np = 6 show 10, 12, ..., 20 and compute 0.010 to 0.020 m.
    r.Np = std::clamp(np, 1, kLoopSweepMaxPoints);
    const bool angle = IsLoopSweepAngle(name);
    const double step = r.Np >= 2 ? (max - min) / (r.Np - 1) : 0;
    for (int i = 0; i < r.Np; ++i) {
        r.Shown.push_back(min + i * step);
        r.Computation.push_back(r.Shown.back() * (angle ? kLoopDegToRad : 0.001));
    }
    // Zeros are preset, so points left uncomputed after a failure read 0 in the table.
    r.Results.assign(static_cast<std::size_t>(r.Np), 0.0);

    // rfind(x, 0) == 0 is a prefix test: Loop2 and Wire2 names sweep loop 2, and all others sweep
    // loop 1.
    const int swept = name.rfind("Loop2", 0) == 0 || name.rfind("Wire2", 0) == 0 ? 2 : 1;
    // The part of the name after "LoopN" or the word "Wire".
    const std::string what = name.rfind("Wire", 0) == 0 ? std::string("Wire") : name.size() > 5 ? name.substr(5) : "";
    auto loop1 = std::make_unique<Loop_Type>();
    auto loop2 = std::make_unique<Loop_Type>();
    bool ok1 = true, ok2 = true;
    // The loop that is not swept is meshed and checked once. If it lies below the plane, Failed is
    // set and no point is computed.
    if (swept != 1) {
        MeshLoopGeometry(loop1.get(), g1);
        if (ground) ok1 = IsLoopAboveZ(loop1.get(), 0);
    }
    if (swept != 2) {
        MeshLoopGeometry(loop2.get(), g2);
        if (ground) ok2 = IsLoopAboveZ(loop2.get(), 0);
    }
    r.Failed = !(ok1 && ok2);
    // g starts from the page's geometry, and each point overwrites only the swept field.
    LoopGeometry g = swept == 1 ? g1 : g2;
    Loop_Type* target = swept == 1 ? loop1.get() : loop2.get();
    for (int i = 0; i < r.Np && !r.Failed; ++i) {
        Apply(g, what, r.Computation[static_cast<std::size_t>(i)]);
        MeshLoopGeometry(target, g);
        if (ground && !IsLoopAboveZ(target, 0)) {
            r.Failed = true;
            break;
        }
        // Scales the progress of point i into the whole sweep: with Np = 4, halfway through point
        // 1 reports 0.375. It holds references to progress and r, which are valid only during this
        // call. Nothing here catches a LoopCancelled thrown inside the sums.
        const LoopProgress part = progress ? LoopProgress([&progress, i, &r](double done) {
            return progress((i + done) / r.Np);
        })
                                           : LoopProgress{};
        double& v = r.Results[static_cast<std::size_t>(i)];
        // Any output other than L11 or L22 computes M12.
        if (output == "L11")
            v = ComputeLoopInductance(*loop1, ground, part);
        else if (output == "L22")
            v = ComputeLoopInductance(*loop2, ground, part);
        else
            v = ComputeTwoLoopMutual(*loop1, *loop2, ground, part);
    }
    return r;
}

std::string LoopSweepTable(const std::string& name, const std::string& output, const LoopSweepResult& r) {
    std::string text = "|" + name + " | " + output + " (nH)\n";
    // Rows stop at the shorter of Np and Results.
    for (int i = 0; i < r.Np && i < static_cast<int>(r.Results.size()); ++i)
        text += FloatToStrDot(r.Shown[static_cast<std::size_t>(i)]) + " " +
                FloatToStrDot(r.Results[static_cast<std::size_t>(i)]) + "\n";
    return text;
}
