/*
 * Loads the simulated S parameters named by a port description file into an SParamSet and converts
 * between the polar SType points and complex values. ReadSpcFile first parses the description with
 * ReadSpcDescription. By the simulator named there, it then reads either one print table per
 * entry, through ReadPrintTables and ReadSimuFileTxt, or one raw file, through ReadSimuFileRaw.
 * Both paths size the set with SParamSet::Resize before filling it through At. StoreComplex and
 * ComplexOfPoint carry points between magnitude/phase and complexe arithmetic.
 */
#include "sparam/viewer/sparam_data.h"

#include "simresults/ac_file.h"
#include "util/errors.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace {

constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

// The text of `line` from `from` up to the next ')'; RangeError without one.
std::string UpToParen(const std::string& line, std::size_t from) {
    // find from a position past the end returns npos, so both cases throw RangeError; the ')' is
    // excluded, e.g. "Impedance(50)" from 10 gives "50".
    const std::size_t close = line.find(')', from);
    if (from > line.size() || close == std::string::npos) throw RangeError();
    return line.substr(from, close - from);
}

// rfind anchored at 0 only tests whether line starts with prefix.
bool Begins(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// The n * n print tables of a WinSPICE or ngspice run, missing ones passed over.
void ReadPrintTables(const SpcDescription& d, const std::string& folder, SimulatedSParams& out) {
    std::vector<std::vector<SType>> params;
    for (std::size_t k = 0; k < d.Entries.size(); ++k) {
        const auto& e = d.Entries[k];
        const std::string named = ExtractFileNamePart(NormalizeSeparators(e.File));
        const std::string file = FindExistingFile(folder + named);
        // A table not found is recorded by its file name and gets no slot in S.
        if (file.empty()) {
            out.Missing.push_back(named);
            continue;
        }
        params.push_back(ReadSimuFileTxt(file));
        out.Names.push_back(e.Name);
        // Entries keeps the entry's position in the description (from 1), while the table takes
        // the next slot of S: with S12 missing from a 2-port run, S21 is stored as parameter 2 but
        // recorded as entry 3.
        out.Entries.push_back(static_cast<int>(k) + 1);
    }
    // The set takes the point count of the last table read: with tables of 101 and 99 points it
    // holds 99, so the first is cut there; a table shorter than the last keeps zero points at its
    // end.
    out.S.Resize(d.Ports, params.empty() ? 0 : static_cast<int>(params.back().size()));
    for (std::size_t k = 0; k < params.size(); ++k)
        for (int f = 1; f <= out.S.PointCount() && f <= static_cast<int>(params[k].size()); ++f)
            out.S.At(static_cast<int>(k) + 1, f) = params[k][static_cast<std::size_t>(f - 1)];
}

}  // namespace

complexe ComplexOfPoint(const SType& p) {
    const double t = p.phase * (std::numbers::pi / 180);
    return {p.mag * std::cos(t), p.mag * std::sin(t)};
}

void StoreComplex(SType& p, complexe c) {
    p.mag = std::sqrt(c.Re * c.Re + c.Im * c.Im);
    // The angle as the program's PhaseAngle gives it (90 degrees at the origin,
    // 180 on the negative real axis), in double precision: the conversions store
    // tens of thousands of them.
    if (c.Re == 0)
        p.phase = c.Im >= 0 ? 90 : -90;
    else if (c.Re < 0 && c.Im == 0)
        p.phase = 180;
    else
        p.phase = std::atan2(c.Im, c.Re) * DegreesPerRadian;
}

void SParamSet::Resize(int ports, int points) {
    if (ports < 0 || ports > MaxSParamPorts || points < 0 || points > MaxSParamPoints) throw RangeError();
    ports_ = ports;
    points_ = points;
    // Every point is reset to a zero SType; 2 ports and 101 points give 4 * 101 = 404 points,
    // stored parameter by parameter.
    data_.assign(static_cast<std::size_t>(ports * ports) * static_cast<std::size_t>(points), SType{});
}

int SpcPortCount(const std::string& firstLine) {
    // Index 11 is just past "PortNumber("; the prefix itself is not checked, and only one or two
    // decimal digits pass, so "PortNumber(12)" gives 12 and "PortNumber(-1)" throws
    // ConversionError.
    const std::string count = UpToParen(firstLine, 11);
    if (count.empty() || count.size() > 2 || count.find_first_not_of("0123456789") != std::string::npos)
        throw ConversionError(count);
    return std::stoi(count);
}

SpcDescription ReadSpcDescription(const std::string& path) {
    const std::vector<std::string> lines = ReadTextLines(path);
    SpcDescription d;
    std::size_t i = 0;
    const auto next = [&]() -> const std::string& {
        // A file that ends before the expected lines raises RangeError here.
        if (i >= lines.size()) throw RangeError();
        return lines[i++];
    };
    d.Ports = SpcPortCount(next());
    if (d.Ports > MaxSParamPorts) throw RangeError();
    // The second line is consumed whatever it holds; one beginning with neither "Imp" nor
    // "Simulator(" is skipped.
    const std::string second = next();
    if (Begins(second, "Imp")) {
        d.ReferenceImpedance = ParseEngValue(UpToParen(second, 10));
    } else if (Begins(second, "Simulator(")) {
        // Drops the 10 characters of "Simulator(" and the last character; any name other than the
        // two kept leaves the default "WinSPICE".
        const std::string name = second.substr(10, second.size() > 11 ? second.size() - 11 : 0);
        if (name == "LTSPICE" || name == "Ngspice") d.Simulator = name;
        // The port names and impedances, as many as the writer put there.
        while (i < lines.size() && Begins(lines[i], "PortName(")) d.PortNames.push_back(UpToParen(lines[i++], 9));
        while (i < lines.size() && Begins(lines[i], "Impedance")) {
            // Each impedance line overwrites ReferenceImpedance, so the last one wins while all
            // are kept in Impedances.
            d.ReferenceImpedance = ParseEngValue(UpToParen(lines[i++], 10));
            d.Impedances.push_back(d.ReferenceImpedance);
        }
    }
    // An LTspice description lists one raw-file entry (none for 0 ports); the others one per
    // parameter, 9 for 3 ports.
    const int entries = d.Simulator == "LTSPICE" ? std::min(1, d.Ports) : d.Ports * d.Ports;
    for (int e = 0; e < entries; ++e) {
        const std::string& l = next();
        const std::size_t open = l.find('(');
        if (open == std::string::npos) throw RangeError();
        // The name is the text before the first '(', the file the text inside the parentheses.
        d.Entries.push_back({l.substr(0, open), UpToParen(l, open + 1)});
    }
    return d;
}

SimulatedSParams ReadSpcFile(const std::string& path) {
    const SpcDescription d = ReadSpcDescription(path);
    const std::string folder = ExtractDirPart(NormalizeSeparators(path));
    SimulatedSParams out;
    out.ReferenceImpedance = d.ReferenceImpedance;
    out.PortNames = d.PortNames;
    out.Impedances = d.Impedances;
    if (d.Simulator != "LTSPICE") {
        ReadPrintTables(d, folder, out);
        return out;
    }
    const int n = d.Ports;
    if (!d.Entries.empty()) {
        const std::string named = ExtractFileNamePart(NormalizeSeparators(d.Entries[0].File));
        const std::string file = FindExistingFile(folder + named);
        if (file.empty()) out.Missing.push_back(named);
        // A missing or refused raw file leaves S with 0 ports and no names; only a successful read
        // names S11 .. Snn row by row with entries 1 .. n * n.
        if (!file.empty() && ReadSimuFileRaw(file, n * n, out.S)) {
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    out.Names.push_back("S" + Str(i) + Str(j));
                    out.Entries.push_back(static_cast<int>(out.Entries.size()) + 1);
                }
        }
    }
    return out;
}

std::vector<SType> ReadSimuFileTxt(const std::string& fileName) {
    AcLimits limits;
    limits.MaxSignals = 2;
    limits.MaxPoints = MaxSParamPoints;
    limits.OneWordColumns = true;
    const AcResult r = ReadACTxtSimuFile(fileName, limits);
    std::vector<SType> points;
    // Only a table with exactly two signals is taken; the real parts of the first and second
    // become magnitude and phase.
    if (!r.Ok || r.NbSignal() != 2) return points;
    points.reserve(r.Freq.size());
    for (int i = 0; i < r.NbPoint(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        points.push_back({r.Freq[at], r.Signals[0].Values[at].Re, r.Signals[1].Values[at].Re});
    }
    return points;
}

bool ReadSimuFileRaw(const std::string& fileName, int nbS, SParamSet& s) {
    AcLimits limits;
    limits.MaxSignals = nbS;
    limits.MaxPoints = MaxSParamPoints;
    const AcResult r = ReadACRawSimuFile(fileName, limits);
    const int n = static_cast<int>(std::lround(std::sqrt(nbS)));
    // n is sqrt(nbS) rounded, and n * n must give nbS back: nbS = 8 rounds to 3 and fails.
    if (!r.Ok || r.NbSignal() != nbS || n * n != nbS) return false;
    s.Resize(n, r.NbPoint());
    // Each variable to the element its name gives ("S21(VPORT1)" is row 2,
    // column 1); the others to the elements left, row by row.
    std::vector<int> place(static_cast<std::size_t>(nbS), 0);
    std::vector<bool> taken(static_cast<std::size_t>(nbS) + 1, false);
    for (int j = 1; j <= nbS; ++j) {
        const std::string& name = r.Signals[static_cast<std::size_t>(j - 1)].Name;
        if (name.size() < 3 || (name[0] != 'S' && name[0] != 's')) continue;
        // Row and column are single characters; a non-digit lands outside 1 .. n, and a third
        // digit (as in "S123") also excludes the name, leaving it to the second pass.
        const int row = name[1] - '0', col = name[2] - '0';
        if (row < 1 || row > n || col < 1 || col > n || (name.size() > 3 && std::isdigit(static_cast<unsigned char>(name[3]))))
            continue;
        const int k = (row - 1) * n + col;
        // A later variable naming an element already claimed is left to the second pass.
        if (taken[static_cast<std::size_t>(k)]) continue;
        taken[static_cast<std::size_t>(k)] = true;
        place[static_cast<std::size_t>(j - 1)] = k;
    }
    for (int j = 1, next = 1; j <= nbS; ++j) {
        if (place[static_cast<std::size_t>(j - 1)] != 0) continue;
        while (taken[static_cast<std::size_t>(next)]) ++next;
        taken[static_cast<std::size_t>(next)] = true;
        place[static_cast<std::size_t>(j - 1)] = next;
    }
    for (int j = 1; j <= nbS; ++j) {
        const int k = place[static_cast<std::size_t>(j - 1)];
        for (int f = 1; f <= r.NbPoint(); ++f) {
            SType& p = s.At(k, f);
            p.freq = r.Freq[static_cast<std::size_t>(f - 1)];
            StoreComplex(p, r.Signals[static_cast<std::size_t>(j - 1)].Values[static_cast<std::size_t>(f - 1)]);
        }
    }
    return true;
}
