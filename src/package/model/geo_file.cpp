#include "package/model/geo_file.h"

#include "package/model/checked_int.h"

#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/plain_decimal.h"
#include "util/rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

GeoFileError::GeoFileError(int line, const std::string& cause)
    : RudeviError("line " + std::to_string(line) + ": " + cause), line_(line) {}

namespace {
constexpr const char* kCrLf = "\r\n";
constexpr std::string_view kEndLine = "END OF GEOMETRY";

void Line(std::string& out, const std::string& text) {
    out += text;
    out += kCrLf;
}

std::string Rnd(double x) { return std::to_string(Round(x)); }

std::string Coordinates(const LeadSegmentType& t) {
    return Rnd(100 * t.P1.x) + "," + Rnd(100 * t.P1.y) + "," + Rnd(100 * t.P1.z) + "," + Rnd(100 * t.P2.x) + "," +
           Rnd(100 * t.P2.y) + "," + Rnd(100 * t.P2.z);
}

// The lines of one file, trailing blanks and tabs cut, read one after the other.
class GeoLines {
public:
    explicit GeoLines(const std::string& path) : lines_(ReadTextFileLines(path)) {}
    // The next line, false at the end of the file.
    bool Next(std::string_view& line) {
        if (next_ >= lines_.size()) return false;
        line = lines_[next_++];
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        return true;
    }
    int Number() const { return static_cast<int>(next_); }
    std::size_t Remaining() const { return lines_.size() - next_; }
    // The lines still to read that begin a pin ("PIN").
    std::size_t PinLinesAhead() const {
        std::size_t n = 0;
        for (std::size_t i = next_; i < lines_.size(); ++i) n += lines_[i].starts_with("PIN") ? 1 : 0;
        return n;
    }

private:
    TextLines lines_;
    std::size_t next_ = 0;
};

// Reads values of a line from a fixed position (0-based): each one ends at the
// next terminator; a missing terminator is a range error.
class Values {
public:
    Values(std::string_view line, std::size_t at) : line_(line), at_(at) {
        if (at_ > line_.size()) throw RangeError();
    }
    std::string_view Text(std::string_view terminators) {
        const std::size_t end = line_.find_first_of(terminators, at_);
        if (end == std::string_view::npos) throw RangeError();
        const std::string_view text = line_.substr(at_, end - at_);
        at_ = end + 1;
        return text;
    }
    // A decimal integer with an optional sign.
    std::int32_t Int(std::string_view terminators) { return pck::DecimalInt(Text(terminators)); }
    VectorType Point(double scale) {
        VectorType p;
        p.x = Int(",)") * scale;
        p.y = Int(",)") * scale;
        p.z = Int(",)") * scale;
        return p;
    }

private:
    std::string_view line_;
    std::size_t at_;
};

// A pin or die count that would size its table beyond both a generous package
// and what the rest of the file describes (the PIN lines that follow, four
// lines per die): refused rather than allocated.
constexpr std::int32_t kCountWithoutLines = 10000;
bool Unbounded(std::int32_t count, std::size_t describable) {
    return count > kCountWithoutLines && static_cast<std::size_t>(count) > describable;
}

bool Starts(std::string_view line, std::string_view prefix) { return line.starts_with(prefix); }

// No part of a package is longer, wider or thicker than a metre: a size beyond
// it (a width of 20 km) is a wrong line, refused before a solver meshes it
// into more cells and filaments than any memory holds.
constexpr double kLargestSizeMm = 1000;
double Bounded(double mm, const char* what) {
    if (!(std::fabs(mm) > kLargestSizeMm)) return mm;
    throw RudeviError(std::string("a ") + what + " of " + FixedDot(std::fabs(mm), 1, 2) +
                      " mm, over the 1 m that no part of a package exceeds");
}
// A width, thickness or diameter: above 0 (the solvers and their estimates
// divide the section into cells and filaments by it) and within the metre.
double Size(double mm, const char* what) {
    if (!(mm > 0))
        throw RudeviError(std::string("a ") + what + " of " + FixedDot(mm, 1, 2) + " mm: a " + what +
                          " must be above 0");
    return Bounded(mm, what);
}

void ReadSegmentLine(std::string_view line, PackageState& p, int& j) {
    struct Kind {
        std::string_view prefix;
        std::size_t at;
        ConnexType typ;
    };
    static constexpr Kind kinds[] = {{"LEADRE", 9, LeadRect}, {"LEAD", 5, Lead}, {"BOND", 5, Bonding},
                                     {"BALL", 5, Ball},       {"VIA", 4, Via}};
    for (const Kind& k : kinds) {
        if (!Starts(line, k.prefix)) continue;
        if (p.LeadCount < 1) throw RangeError();  // a segment before any PIN line
        LeadType& pin = p.Leads[p.LeadCount];
        LeadSegmentType& t = Segment(pin, j + 1);
        ++j;
        pin.nb_tronc = j;
        t.typ = k.typ;
        Values v(line, k.at);
        t.P1 = v.Point(0.01);
        if (k.typ != Ball) t.P2 = v.Point(0.01);
        Bounded(std::sqrt((t.P2.x - t.P1.x) * (t.P2.x - t.P1.x) + (t.P2.y - t.P1.y) * (t.P2.y - t.P1.y) +
                          (t.P2.z - t.P1.z) * (t.P2.z - t.P1.z)),
                "length");
        SetSegmentEnds(t);
        return;
    }
    auto last = [&]() -> LeadType& {
        if (p.LeadCount < 1) throw RangeError();
        return p.Leads[p.LeadCount];
    };
    if (Starts(line, "NORM")) {
        LeadSegmentType& t = Segment(last(), j);
        t.norm = Values(line, 5).Point(1);
    } else if (Starts(line, "LARG")) {
        SetSegmentWidth(last(), j, Size(Values(line, 5).Int(")") * 0.01, "width"));
    } else if (Starts(line, "EPAI")) {
        SetSegmentThickness(last(), j, Size(Values(line, 5).Int(")") * 0.01, "thickness"));
    } else if (Starts(line, "RAY")) {
        const double d = Size(Values(line, 4).Int(")") * 0.002, "diameter");
        SetSegmentDiameter(Segment(last(), j), d, p);
    }
}

// Reads the file's lines after the header into the package; the editor's tables
// too when given. Returns at the end line or the end of the file.
void ReadGeoLines(GeoLines& in, PackageState& p, BgaEditorTables* tables) {
    std::string_view line;
    for (int k = 0; k < 3; ++k)
        if (!in.Next(line)) return;

    if (!in.Next(line)) return;
    if (Starts(line, "PCKTY")) p.PackageType = std::string(Values(line, 8).Text(")"));
    if (!in.Next(line)) return;
    std::int32_t n = 0;
    if (Starts(line, "NBPIN")) n = Values(line, 6).Int(")");
    // Only PIN lines describe pins: blank or other lines do not vouch for a count.
    const std::size_t pinLines = in.PinLinesAhead();
    if (n < 0 || Unbounded(n, pinLines)) throw RangeError();
    if (tables) {
        tables->PinList.clear();
        for (int i = 1; i <= n; ++i) tables->PinList.push_back(std::to_string(i));
        tables->PinListIndex = 0;
    }
    if (!in.Next(line)) return;
    if (Starts(line, "PCKINFO")) {
        Values v(line, 8);
        p.PackageWidth = v.Int(",");
        p.PackageLength = v.Int(",");
        p.PackageThickness = v.Int(")");
    }
    if (!in.Next(line)) return;
    if (Starts(line, "DIENB")) {
        const std::int32_t count = Values(line, 6).Int(")");
        if (count < 0 || Unbounded(count, in.Remaining() / 4)) throw RangeError();
        p.DieCount = count;
        p.Dies.resize(static_cast<std::size_t>(count) + 1);
    }
    if (tables) {
        tables->DieNumber = p.DieCount;
        tables->DieGrid.assign(static_cast<std::size_t>(p.DieCount) + 1, {});
    }
    for (int i = 1; i <= p.DieCount; ++i) {
        if (static_cast<std::size_t>(i) >= p.Dies.size()) throw RangeError();
        Die_Type& die = p.Dies[i];
        double shownZ = die.die_center.z;
        if (!in.Next(line)) return;
        if (Starts(line, "DIECENT")) {
            die.die_center = Values(line, 10).Point(0.01);
            shownZ = die.die_center.z;
        }
        if (!in.Next(line)) return;
        if (Starts(line, "DIEWIDTH")) die.die_size.x = Values(line, 9).Int(")") * 0.001;
        if (!in.Next(line)) return;
        if (Starts(line, "DIELENGTH")) die.die_size.y = Values(line, 10).Int(")") * 0.001;
        if (!in.Next(line)) return;
        if (Starts(line, "DIEHEIGHT")) die.die_center.z = Values(line, 10).Int(")") * 0.001;
        if (tables) {
            auto& row = tables->DieGrid[i];
            row[1] = ValToStr(die.die_center.x);
            row[2] = ValToStr(die.die_center.y);
            row[3] = ValToStr(shownZ);
            row[4] = ValToStr(1000 * die.die_size.x);
            row[5] = ValToStr(1000 * die.die_size.y);
        }
    }
    // The pin count shows in the pad column of die 4 only when there is one.
    if (tables && tables->DieGrid.size() > 4) tables->DieGrid[4][6] = std::to_string(n);

    // The lead table holds the pins the file has, never more than it announces.
    p.Leads.resize(std::min(static_cast<std::size_t>(n), pinLines) + 1);
    p.LeadCount = 0;
    int j = 0;
    while (in.Next(line) && line != kEndLine) {
        if (Starts(line, "PIN")) {
            if (static_cast<std::size_t>(p.LeadCount) + 1 >= p.Leads.size()) throw RangeError();
            ++p.LeadCount;
            p.Leads[p.LeadCount].name = std::string(Values(line, 4).Text(")"));
            j = 0;
        } else {
            ReadSegmentLine(line, p, j);
        }
    }
}

void ReadWithLineNumbers(GeoLines& in, PackageState& p, BgaEditorTables* tables) {
    try {
        ReadGeoLines(in, p, tables);
    } catch (const GeoFileError&) {
        throw;
    } catch (const RudeviError& e) {
        throw GeoFileError(in.Number(), ExceptionText(e));
    }
}

void FillEditorHeadings(BgaEditorTables& t) {
    t.ModelFromFile = true;
    t.LayerGrid.assign(2, {});
    t.LayerGrid[0] = {"", "Layer Height (µm)", "Track Width (µm)", "Track Thickness (µm)"};
    t.LayerGrid[1][0] = "Layer 1";
    t.LayerGrid[1][1] = "0";
    if (t.DieGrid.empty()) t.DieGrid.resize(1);
    t.DieGrid[0] = {"", "X Center (mm)", "Y Center (mm)", "Z Center (mm)", "Length (µm)", "Width (µm)", "Pad Number"};
    if (t.DieGrid.size() > 1) t.DieGrid[1][0] = "Die n°1";
}
}  // namespace

void WriteGeoHeader(const PackageState& p, const std::string& dateText, std::string& out) {
    Line(out, "Package Model Description");
    Line(out, "DATE " + dateText);
    Line(out, "");
    Line(out, "PCKTYPE(" + p.PackageType + ")");
    Line(out, "NBPIN(" + std::to_string(p.PinCount) + ")");
    Line(out, "PCKINFO(" + std::to_string(p.PackageWidth) + "," + std::to_string(p.PackageLength) + "," +
                  std::to_string(p.PackageThickness) + ")");
}

void WriteBGAGeometry(const PackageState& p, std::string& out) {
    // Dies 1..DieCount and pins 1..PinCount must exist.
    if (p.DieCount < 0 || (p.DieCount > 0 && static_cast<std::size_t>(p.DieCount) >= p.Dies.size())) throw RangeError();
    if (p.PinCount < 0 || (p.PinCount > 0 && static_cast<std::size_t>(p.PinCount) >= p.Leads.size())) throw RangeError();
    Line(out, "DIENB(" + std::to_string(p.DieCount) + ")");
    for (int i = 1; i <= p.DieCount; ++i) {
        const Die_Type& d = p.Dies[i];
        Line(out, "DIECENTER(" + Rnd(100 * d.die_center.x) + "," + Rnd(100 * d.die_center.y) + "," +
                      Rnd(100 * d.die_center.z) + ")");
        Line(out, "DIEWIDTH(" + Rnd(1000 * d.die_size.x) + ")");
        Line(out, "DIELENGTH(" + Rnd(1000 * d.die_size.y) + ")");
        Line(out, "DIEHEIGHT(" + Rnd(1000 * d.die_size.z) + ")");
    }
    for (int i = 1; i <= p.PinCount; ++i) {
        const LeadType& pin = p.Leads[i];
        Line(out, "PIN(" + pin.name + ")");
        for (int k = 1; k <= pin.nb_tronc && k <= MaxSegmentsPerPin; ++k) {
            const LeadSegmentType& t = pin.tronc_tab[k];
            const std::string ray = "RAY(" + Rnd(1000 * t.w / 2) + ")";
            switch (t.typ) {
            case LeadRect:
                Line(out, "LEADRECT(" + Coordinates(t) + ")");
                Line(out, "LARG(" + Rnd(100 * t.w) + ")");
                Line(out, "EPAI(" + Rnd(100 * t.e) + ")");
                break;
            case Lead:
                Line(out, "LEAD(" + Coordinates(t) + ")");
                Line(out, "LARG(" + Rnd(100 * t.w_end) + ")");
                Line(out, "EPAI(" + Rnd(100 * t.e_end) + ")");
                break;
            case Bonding:
                Line(out, "BOND(" + Coordinates(t) + ")");
                Line(out, ray);
                break;
            case Ball:
                // The centre, as the reader takes it.
                Line(out, "BALL(" + Rnd(100 * t.P1.x) + "," + Rnd(100 * t.P1.y) + "," + Rnd(100 * t.P1.z) + ")");
                Line(out, ray);
                break;
            case Via:
                Line(out, "VIA(" + Coordinates(t) + ")");
                Line(out, ray);
                break;
            }
        }
    }
}

void WriteGeoEnd(std::string& out) { Line(out, std::string(kEndLine)); }

bool ReadGeoFile(const std::string& path, PackageState& package) {
    if (!FileExists(path)) return false;
    package.CurrentGeoFile = path;
    GeoLines in(path);
    ReadWithLineNumbers(in, package, nullptr);
    return true;
}

bool ReadGeoForEditor(const std::string& path, PackageState& package, BgaEditorTables& tables) {
    if (path.empty() || !FileExists(path)) return false;
    package.CurrentGeoFile = path;
    GeoLines in(path);
    ReadWithLineNumbers(in, package, &tables);
    FillEditorHeadings(tables);
    return true;
}
