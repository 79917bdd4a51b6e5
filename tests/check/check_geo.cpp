// geo r FILE [MHZ MS]: reads a package geometry file, computes the lead
// resistances with skin effect (at 100 MHz and 58 MS/m unless given), writes the
// .R file beside FILE and prints "R MIN TYP MAX".
// geo c FILE [EPSR [GROUND_MM]]: the capacitance matrix (moulding permittivity
// 4.5 unless given; a ground plane at GROUND_MM below the base when given),
// written to the .C file; prints "C MIN TYP MAX" of the diagonal in pF, then
// every element on a line "matrix C I J VALUE" (pF, at full precision: the file
// rounds to 0.001).
// geo l FILE [GROUND_MM]: the partial inductance matrix, written to the .L file;
// prints "L MIN TYP MAX" of the diagonal in nH, then "matrix L I J VALUE" (nH).
// Each of r, c and l first checks the input (each lead's sizes among it, and
// for c and l leads that touch or meet the ground plane), then
// prints the memory the run is estimated to take, on a line
// "memory estimate: MB MB (...)", and refuses a run beyond the limit.
// geo generate qfp|dil|sop PINS OUT.geo: generates the package model from the
// extraction window's default dimensions with PINS pins, writes OUT.geo and
// prints the status line the window shows.
#include "check.h"

#include "package/extraction/extraction.h"
#include "package/extraction/extraction_memory.h"
#include "package/extraction/geometry_check.h"
#include "package/model/geo_file.h"
#include "package/model/lead_generators.h"
#include "util/eng_number.h"
#include "util/plain_decimal.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <iostream>

namespace {
// Prints "LETTER MIN TYP MAX" of |value(i)|, i = 1..n.
template <class Value>
void PrintSummary(const char* letter, int n, Value value) {
    double lo = std::abs(value(1)), hi = lo, sum = 0;
    for (int i = 1; i <= n; ++i) {
        lo = std::min(lo, std::abs(value(i)));
        hi = std::max(hi, std::abs(value(i)));
        sum += std::abs(value(i));
    }
    std::cout << letter << " " << ExactNumber(lo) << " " << ExactNumber(sum / n) << " " << ExactNumber(hi) << "\n";
}

// Prints "matrix LETTER I J VALUE" for every element of an n x n matrix
// (elements from 1), each value scaled, at full precision.
void PrintMatrix(const char* letter, int n, const TDynamicMatrix& m, double scale) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            std::cout << "matrix " << letter << " " << i << " " << j << " " << ExactNumber(m[i][j] * scale) << "\n";
}

// Checks the input (the leads' sizes among it) and the geometry the solvers
// cannot compute (leads that touch, the ground plane), prints the memory the
// extraction is estimated to take, refuses it beyond the limit, then runs it:
// "memory estimate: MB MB (... charge unknowns over ... panels, ... filaments)".
void Extract(const ExtractionSettings& s, PackageState& p) {
    CheckExtractionInput(s, p);
    CheckSolverGeometry(p, s);
    const ExtractionMemoryNeed need = EstimateExtractionMemory(p, s, s.computeC ? StrToVal(s.epsr) : 0);
    std::cout << "memory estimate: " << FixedDot(static_cast<double>(need.Bytes) / 1e6, 1, 1) << " MB ("
              << need.CapacitanceUnknowns << " charge unknowns over " << need.Panels << " panels, " << need.Filaments
              << " filaments)" << std::endl;
    CheckExtractionMemory(need, ExtractionMemoryLimit());
    ComputePackageParasitics(s, {}, p);
}

PackageState* ReadModel(const std::string& file) {
    PackageState& p = Package();
    return ReadGeoFile(file, p) ? &p : nullptr;
}

int GeoR(const CheckArgs& args) {
    if (args.size() != 1 && args.size() != 3) return CheckUsageError("usage: geo r FILE [MHZ MS]");
    PackageState* p = ReadModel(args[0]);
    if (!p) return CheckUsageError("no such file: " + args[0]);
    ExtractionSettings s;
    s.computeR = true;
    if (args.size() == 3) {
        s.freqMHz = args[1];
        s.condMS = args[2];
    }
    Extract(s, *p);
    const auto& r = Extraction().ResistanceVector;
    PrintSummary("R", p->LeadCount, [&](int i) { return r[i]; });
    return 0;
}

int GeoC(const CheckArgs& args) {
    if (args.empty() || args.size() > 3) return CheckUsageError("usage: geo c FILE [EPSR [GROUND_MM]]");
    PackageState* p = ReadModel(args[0]);
    if (!p) return CheckUsageError("no such file: " + args[0]);
    ExtractionSettings s;
    s.computeC = true;
    if (args.size() >= 2) s.epsr = args[1];
    if (args.size() == 3) {
        s.groundPlane = true;
        s.groundHeight = args[2];
    }
    Extract(s, *p);
    const auto& c = Extraction().CapacitanceMatrix;
    PrintSummary("C", p->LeadCount, [&](int i) { return c[i][i] * 1e12; });
    PrintMatrix("C", p->LeadCount, c, 1e12);
    return 0;
}

int GeoL(const CheckArgs& args) {
    if (args.empty() || args.size() > 2) return CheckUsageError("usage: geo l FILE [GROUND_MM]");
    PackageState* p = ReadModel(args[0]);
    if (!p) return CheckUsageError("no such file: " + args[0]);
    ExtractionSettings s;
    s.computeL = true;
    if (args.size() == 2) {
        s.groundPlane = true;
        s.groundHeight = args[1];
    }
    Extract(s, *p);
    const auto& l = Extraction().InductanceMatrix;
    PrintSummary("L", p->LeadCount, [&](int i) { return l[i][i]; });
    PrintMatrix("L", p->LeadCount, l, 1);
    return 0;
}

int GeoGenerate(const CheckArgs& args) {
    const char* usage = "usage: geo generate qfp|dil|sop PINS OUT.geo";
    if (args.size() != 3) return CheckUsageError(usage);
    PackageDescription d;
    if (args[0] == "qfp" || args[0] == "dil" || args[0] == "sop") {
        d.PackageType = args[0];
        for (char& ch : d.PackageType) ch = static_cast<char>(ch - 'a' + 'A');
    } else {
        return CheckUsageError(usage);
    }
    const auto [end, ec] = std::from_chars(args[1].data(), args[1].data() + args[1].size(), d.PinCount);
    if (ec != std::errc() || end != args[1].data() + args[1].size() || d.PinCount < 0)
        return CheckUsageError("not a pin count: " + args[1]);
    std::cout << GeneratePackageFile(d, args[2], Package()) << "\n";
    if (const std::string warning = TouchingLeadsWarning(Package()); !warning.empty())
        std::cerr << "rudevi-check: warning: " << warning << "\n";
    return 0;
}

const CheckRegistrar geoR("geo r", "geo r FILE [MHZ MS]", GeoR);
const CheckRegistrar geoC("geo c", "geo c FILE [EPSR [GROUND_MM]]", GeoC);
const CheckRegistrar geoL("geo l", "geo l FILE [GROUND_MM]", GeoL);
const CheckRegistrar geoGenerate("geo generate", "geo generate qfp|dil|sop PINS OUT.geo", GeoGenerate);
}  // namespace
