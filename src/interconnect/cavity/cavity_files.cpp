/*
 * Writes cavity results as Touchstone or plain text, and reads measured Touchstone files into the
 * three measured tables. Writing goes through the Touchstone writer in chunks, then rewrites the
 * comment, option and column lines of the chunks. Reading stores the file's own kind into one
 * table; that is Z when the file holds S on references other than 50 ohms, or ABCD data. The other
 * two tables are then filled through ConvertEach, which rebuilds a complex matrix per frequency
 * point, converts it and stores magnitude and phase. The Z table has to be filled before S or Y is
 * derived from it.
 */
#include "interconnect/cavity/cavity_files.h"

#include "sparam/data/network_conversion.h"
#include "sparam/data/sparam_convert.h"
#include "sparam/touchstone/touchstone.h"
#include "util/complex_math.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/matrices.h"
#include "util/scalar_math.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegreesPerRadian = 57.295779513082320877;

std::string PlaneLine(const CavityPlaneTexts& plane) {
    return "Cavity model of a w=" + plane.Width + " mm l=" + plane.Length + " mm h=" + plane.Thick +
           " mm power plane.";
}

// Recovers N from the N * N cell count: 4 cells give 2 ports, and 0 cells give 0, which
// ConvertEach treats as nothing to convert.
int PortsOf(int cells) { return static_cast<int>(std::lround(std::sqrt(double(cells)))); }

// The measured matrix of a point: element (e, f) is cell (e - 1) N + f.
void LoadMatrix(const CavityTable& t, int n, int p, SmallMatrixComplexRecord& a) {
    for (int e = 1; e <= n; ++e)
        for (int f = 1; f <= n; ++f) {
            const CavityPoint& c = t.At((e - 1) * n + f, p);
            // The stored phase is in degrees and is turned into radians before the real and
            // imaginary parts are rebuilt.
            const double phi = c.PhaseDeg * std::numbers::pi / 180;
            a(e, f) = MakeComplex(c.Mag * std::cos(phi), c.Mag * std::sin(phi));
        }
}

// Uses the same cell indexing as LoadMatrix, so each converted element returns to the cell
// position it was read from; the frequency is copied from the matching cell of the source table.
void StoreMatrix(const SmallMatrixComplexRecord& b, int n, int p, const CavityTable& freqs, CavityTable& t) {
    for (int e = 1; e <= n; ++e)
        for (int f = 1; f <= n; ++f) {
            CavityPoint& c = t.At((e - 1) * n + f, p);
            c.Freq = freqs.At((e - 1) * n + f, p).Freq;
            c.Mag = std::sqrt(b(e, f).Re * b(e, f).Re + b(e, f).Im * b(e, f).Im);
            c.PhaseDeg = PhaseAngle(b(e, f).Im, b(e, f).Re) * DegreesPerRadian;
        }
}

// Every point of `from` through `convert` into `to`.
template <typename Convert>
void ConvertEach(CavityMeasurement& m, const CavityTable& from, CavityTable& to, Convert convert) {
    const int n = PortsOf(m.Cells);
    // No cells means no matrix to convert.
    if (n < 1) return;
    SmallMatrixComplexRecord a, b;
    for (int p = 1; p <= m.Points; ++p) {
        LoadMatrix(from, n, p, a);
        convert(a, n, b);
        StoreMatrix(b, n, p, from, to);
    }
}

}  // namespace

std::string CavitySaveFilter(int ports) {
    const std::string n = Str(ports);
    return "Touchstone .s" + n + "p|*.s" + n + "p|Impedance file .z|*.z";
}

std::string CavityResultFileName(const std::string& chosen, int ports, int filterIndex) {
    // Example: "plane.txt" with 2 ports and filter 1 gives "plane.s2p", and any other filter gives
    // "plane.z".
    return StripExtension(chosen) + (filterIndex == 1 ? ".s" + Str(ports) + "p" : ".z");
}

std::string CavityTouchstoneText(const CavityResults& r, const std::vector<CavityPort>& ports,
                                 const CavityPlaneTexts& plane) {
    const int n = r.Ports;
    std::vector<std::string> comments{"!" + PlaneLine(plane), "!Number of access: " + Str(n)};
    for (int k = 1; k <= n && k <= int(ports.size()); ++k) {
        const CavityPort& p = ports[std::size_t(k - 1)];
        // Port centres are written in metres as stored; only the width is converted to mm.
        comments.push_back("!Access #" + Str(k) + ": (" + FloatToStrDot(p.X) + ";" + FloatToStrDot(p.Y) +
                           ") w=" + FloatToStrDot(p.W * 1000) + " mm");
    }
    // The Touchstone writer takes sets of at most 5001 points: longer results are
    // written in parts, the later ones without their option and column lines.
    std::string text;
    // The first == 1 term forces one pass even with no computed point, so the header is still
    // written. Example: 12000 points give chunks starting at 1, 5002 and 10003, holding 5001, 5001
    // and 1998 points.
    for (int first = 1; first <= r.NbFreq || first == 1; first += MaxSParamPoints) {
        const int count = std::min(MaxSParamPoints, r.NbFreq - first + 1);
        SParamSet part;
        part.Resize(n, std::max(count, 0));
        for (int k = 1; k <= n * n; ++k)
            for (int h = 1; h <= count; ++h) {
                const CavityPoint& c = r.Z.At(k, first + h - 1);
                // Every sample takes its frequency from cell 1 of the Z table, a cell that exists
                // for any port count of one or more.
                part.At(k, h) = {r.Z.At(1, first + h - 1).Freq, c.Mag, c.PhaseDeg};
            }
        std::string chunk = TouchstoneText(part, 'Z', CavityRefImpedance, first == 1 ? comments : std::vector<std::string>{});
        // Cuts through the second newline, removing the first two lines of a continuation chunk so
        // the parts join as one data block.
        if (first > 1) chunk.erase(0, chunk.find('\n', chunk.find('\n') + 1) + 1);
        // The column line names the Z parameters.
        const std::size_t columns = chunk.find("\n!freq ");
        if (first == 1 && columns != std::string::npos) {
            std::string names = "!freq ";
            // j is the outer loop and i the inner one, so for two ports the names run 11, 21, 12,
            // 22.
            for (int j = 1; j <= n; ++j)
                for (int i = 1; i <= n; ++i) names += "magZ" + Str(i) + Str(j) + " phZ" + Str(i) + Str(j) + " ";
            // Replaces from just after the leading newline up to the end of that line, so both
            // newlines stay in place.
            chunk.replace(columns + 1, chunk.find('\n', columns + 1) - columns - 1, names);
        }
        text += chunk;
        // Reached only in the single pass made when there were no points to write.
        if (count <= 0) break;
    }
    return text;
}

std::string CavityZText(const CavityResults& r, const CavityPlaneTexts& plane) {
    std::string text = PlaneLine(plane) + "\nNumber of access: " + Str(r.Ports) + "\nfreq  Z(1,1)\n";
    // With no port there is no Z11 cell, so only the three header lines are returned.
    if (r.Ports < 1) return text;
    for (int h = 1; h <= r.NbFreq; ++h)
        text += FloatToStrDot(r.Z.At(1, h).Freq) + " " + FloatToStrDot(r.Z.At(1, h).Mag) + "\n";
    return text;
}

namespace {

// The table a measured kind is stored in.
CavityTable& MeasTable(CavityMeasurement& m, char kind) { return kind == 'Z' ? m.Z : kind == 'Y' ? m.Y : m.S; }

}  // namespace

void ReadCavityMeasFile(const std::string& path, CavityMeasurement& m) {
    m.Cells = 0;
    m.Points = 0;
    // The digit is the second-to-last character, so "board.s2p" gives 2. The counts are zeroed
    // first, so a refused name leaves Cells and Points at 0.
    if (path.size() < 2 || path[path.size() - 2] < '1' || path[path.size() - 2] > '9')
        throw CavityMeasurementError("The port count of " + path + " cannot be read from its name.");
    const int n = path[path.size() - 2] - '0';
    // n is 1 .. 9 here; 5 and above exceed the 16 cells.
    if (n * n > CavityMaxCells)
        throw CavityMeasurementError("Measurement files of more than 4 ports cannot be read.");
    TouchstoneNetwork t;
    try {
        t = ReadTouchstoneNetwork(path, n, CavityMaxPoints);
    } catch (const TouchstoneError& e) {
        throw CavityMeasurementError(e.what());
    }
    // S on references other than 50 ohms and ABCD data are held as Z (ohms),
    // from which the S table on 50 ohms follows; S on 50, Z and Y as read.
    std::vector<complexe> refs;
    // on50 holds only if the real part of every port's reference equals exactly 50.
    bool on50 = true;
    for (int k = 1; k <= n; ++k) {
        refs.push_back({t.Options.Reference(k, n), 0});
        on50 = on50 && refs.back().Re == CavityRefImpedance;
    }
    // S on 50 ohms, Y and Z keep the kind they were read as. S on other references, and any other
    // letter, are placed in the Z table through ConvertNetwork.
    const char kind = t.Parameter == 'S' && on50 ? 'S' : t.Parameter == 'Y' ? 'Y' : 'Z';
    const PortReferences references(n, refs.data());
    // The conversion starts from ABCD for 'A' and from S otherwise; it is used only when the
    // stored kind differs from the file's.
    const NetworkKind from = t.Parameter == 'A' ? NetworkKind::ABCD : NetworkKind::S;
    const int points = t.Points();
    // All three tables are sized and given their frequencies here, so the later conversions find
    // every cell in place.
    for (CavityTable* table : {&m.S, &m.Z, &m.Y}) table->Resize(n * n, points);
    m.Cells = n * n;
    m.Points = points;
    CavityTable& table = MeasTable(m, kind);
    PortMatrix x(n), z(n);
    for (int p = 1; p <= points; ++p) {
        for (CavityTable* each : {&m.S, &m.Z, &m.Y})
            for (int c = 1; c <= n * n; ++c) each->At(c, p).Freq = t.Freq[std::size_t(p - 1)];
        // Example: an S file on 75 ohms gives kind 'Z', so each point's whole matrix is converted
        // to Z with the per-port references before any cell is written.
        const bool convert = kind != t.Parameter;
        if (convert) {
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) x(i, j) = t.At(p, i, j);
            (void)ConvertNetwork(from, NetworkKind::Z, x, references, z);
        }
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                // The file's own pair is the default; a converted point overwrites it with the Z
                // element.
                SType v = t.Pair(p, i, j);
                if (convert) StoreComplex(v, z(i, j));
                // Column order: parameter (i, j) with N = 2 goes to cell (j - 1) 2 + i, so (2, 1)
                // lands in cell 2.
                CavityPoint& cell = table.At((j - 1) * n + i, p);
                cell.Mag = v.mag;
                cell.PhaseDeg = v.phase;
            }
    }
    // Thrown after the tables are filled, so they keep the first 10010 points; the two derived
    // kinds are then not computed.
    if (t.Truncated) throw CavityMeasurementError("A measurement file holds at most 10010 frequency points.");
    // The order matters: Z must exist before S or Y is derived from it, so a Y file goes to Z
    // first and then to S.
    if (kind == 'Y') {
        ConvertCavityMeasYZ(m, 'Z');
        ConvertCavityMeasSZ(m, 'S');
    } else if (kind == 'Z') {
        ConvertCavityMeasSZ(m, 'S');
        ConvertCavityMeasYZ(m, 'Y');
    } else {
        ConvertCavityMeasSZ(m, 'Z');
        ConvertCavityMeasYZ(m, 'Y');
    }
}

void ConvertCavityMeasSZ(CavityMeasurement& m, char target) {
    if (target == 'Z')
        ConvertEach(m, m.S, m.Z, [](const auto& a, int n, auto& b) { (void)ZFromSPoint(a, CavityRefImpedance, n, b); });
    else
        ConvertEach(m, m.Z, m.S, [](const auto& a, int n, auto& b) { (void)SFromZPoint(a, CavityRefImpedance, n, b); });
}

void ConvertCavityMeasYZ(CavityMeasurement& m, char target) {
    // One inversion serves both directions, since Y = Z^-1 and Z = Y^-1.
    const auto invert = [](const auto& a, int n, auto& b) { (void)SmallMatrixInverse(a, b, n, n); };
    if (target == 'Z')
        ConvertEach(m, m.Y, m.Z, invert);
    else
        ConvertEach(m, m.Z, m.Y, invert);
}

std::string CavityMeasStatus(const std::string& path, const CavityMeasurement& m) {
    // "S parameters" counts cells, so a two-port file reports 4.
    return path + " read: " + Str(m.Cells) + " S parameters, " + Str(m.Points) + " frequency points loaded.";
}
