/*
 * Lays out the pins of generated QFP, DIL and SOP models, writing each pin both into the package's
 * Leads and as text lines of the .geo file. GeneratePackageModel copies the description into the
 * package, sets up one die and empty leads, and writes the header and die lines. It then calls the
 * generator for the type. Each generator computes all its layout quantities first, then walks the
 * pins and hands each one's points to EmitPin, which appends the lines and fills four segments.
 * GeneratePackageFile adds the date, the file names and the whole-file write.
 */
#include "package/model/lead_generators.h"

#include "package/model/checked_int.h"
#include "package/model/geo_file.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/rounding.h"

#include <cmath>
#include <limits>

namespace {
using namespace pck;

constexpr const char* kCrLf = "\r\n";
constexpr double kFiveDegrees = 0.0872664625997165;  // pi / 36
constexpr double kMm = 0.01;                          // hundredths of a millimetre to mm

std::string Str(I32 a) { return std::to_string(a.v); }

std::string Triple(I32 a, I32 b, I32 c) { return Str(a) + "," + Str(b) + "," + Str(c); }

// The points of one pin, in hundredths of a millimetre.
struct PinPoints {
    I32 xo, yo;  // outer end
    I32 xb, yb;  // inner end of the outer lead: package edge or bend point
    I32 xc, yc;  // cavity end
    I32 xd, yd;  // die pad
    I32 nx, ny;  // outward normal of the side or row
};

// The values every pin of a package shares.
struct PinShape {
    // PW and PT are the pin width and the pin height used as thickness, H is the lead frame height
    // and R is the bonding radius in µm.
    I32 PW, PT, H, R;
    I32 wI, tI;  // width and thickness at the cavity end
};

VectorType At(I32 x, I32 y, I32 z) { return {x.Real() * kMm, y.Real() * kMm, z.Real() * kMm}; }

// Unit direction of a level piece; a piece of zero length gets no direction.
void LevelDirection(LeadSegmentType& t, double cosine, double rise) {
    // Only the horizontal length counts, since both ends of a level piece lie at one height. The
    // cosine and rise tilt the direction: 1 and 0 keep it flat, while cos and sin 5° raise a
    // bonding wire.
    const double dx = t.P2.x - t.P1.x, dy = t.P2.y - t.P1.y;
    t.long_line = std::sqrt(dx * dx + dy * dy);
    if (t.long_line == 0) {
        t.dir = {0, 0, rise};
        return;
    }
    t.dir = {dx * cosine / t.long_line, dy * cosine / t.long_line, rise};
}

// Fills the four segments of a pin, changing only the fields a generated pin
// sets, and appends its 13 lines.
void EmitPin(int number, const PinPoints& p, const PinShape& s, PackageState& package, std::string& out) {
    auto line = [&](const std::string& text) {
        out += text;
        out += kCrLf;
    };
    line("PIN(" + std::to_string(number) + ")");
    line("LEADRECT(" + Str(p.xo) + "," + Str(p.yo) + ",0," + Triple(p.xo, p.yo, s.H) + ")");
    line("NORM(" + Triple(p.nx, p.ny, 0) + ")");
    line("LARG(" + Str(s.PW) + ")");
    line("EPAI(" + Str(s.PT) + ")");
    line("LEADRECT(" + Triple(p.xo, p.yo, s.H) + "," + Triple(p.xb, p.yb, s.H) + ")");
    line("LARG(" + Str(s.PW) + ")");
    line("EPAI(" + Str(s.PT) + ")");
    line("LEAD(" + Triple(p.xb, p.yb, s.H) + "," + Triple(p.xc, p.yc, s.H) + ")");
    line("LARG(" + Str(s.wI) + ")");
    line("EPAI(" + Str(s.tI) + ")");
    line("BOND(" + Triple(p.xc, p.yc, s.H) + "," + Triple(p.xd, p.yd, s.H) + ")");
    line("RAY(" + Str(s.R) + ")");

    ++package.LeadCount;
    // LeadCount counts the pins emitted so far, so slots fill from 1. at() checks the index
    // against the size Leads was given.
    LeadType& pin = package.Leads.at(static_cast<std::size_t>(package.LeadCount));
    pin.name = std::to_string(number);
    pin.nb_tronc = 4;
    const double w = s.PW.Real() * kMm, e = s.PT.Real() * kMm, h = s.H.Real() * kMm;

    LeadSegmentType& foot = pin.tronc_tab[1];
    foot.typ = LeadRect;
    foot.P1 = At(p.xo, p.yo, 0);
    foot.P2 = At(p.xo, p.yo, s.H);
    // The foot rises vertically from z = 0 to the lead frame height at the outer end, facing out
    // of its side.
    foot.long_line = h;
    foot.dir = {0, 0, 1};
    foot.norm = {p.nx.Real(), p.ny.Real(), 0};

    // The outer and inner leads lie at lead-frame height and light from above.
    auto level = [&](LeadSegmentType& t, ConnexType typ, I32 x1, I32 y1, I32 x2, I32 y2) -> LeadSegmentType& {
        t.typ = typ;
        t.P1 = At(x1, y1, s.H);
        t.P2 = At(x2, y2, s.H);
        LevelDirection(t, 1, 0);
        t.norm = {0, 0, 1};
        return t;
    };
    LeadSegmentType& outer = level(pin.tronc_tab[2], LeadRect, p.xo, p.yo, p.xb, p.yb);
    LeadSegmentType& inner = level(pin.tronc_tab[3], Lead, p.xb, p.yb, p.xc, p.yc);

    for (LeadSegmentType* t : {&foot, &outer}) {
        t->w = w;
        t->w_end = 0;
        t->e = e;
        t->e_end = 0;
        t->section = w * e;
        t->section_lat = 2 * t->long_line * (w + e);
    }
    // The inner lead tapers from the pin's size at the bend to wI by tI at the cavity, and its
    // section is the mean of the two end areas.
    inner.w = w;
    inner.w_end = s.wI.Real() * kMm;
    inner.e = e;
    inner.e_end = s.tI.Real() * kMm;
    inner.section = (inner.w * inner.e + inner.w_end * inner.e_end) / 2;
    inner.section_lat = 2 * inner.long_line * ((inner.w + inner.w_end) / 2 + (inner.e + inner.e_end) / 2);

    LeadSegmentType& bond = pin.tronc_tab[4];
    bond.typ = Bonding;
    bond.P1 = At(p.xc, p.yc, s.H);
    bond.P2 = At(p.xd, p.yd, s.H);
    LevelDirection(bond, std::cos(kFiveDegrees), std::sin(kFiveDegrees));
    // R is a radius in µm, so the diameter in mm is 2R / 1000. For example, a 25 µm wire gives R =
    // 12 by integer halving, and d = 0.024.
    const double d = 0.002 * s.R.Real();
    bond.w = bond.e = d;
    bond.w_end = bond.e_end = 0;
    bond.section = d * d;
    bond.section_lat = 2 * bond.long_line * (d + d);
}

}  // namespace

void GenerateQfpLeads(const LeadGenInputs& in, PackageState& package, std::string& out) {
    const I32 N = in.PinCount, X = in.PackageWidth, Y = in.PackageLength, CW = in.CavityWidth,
              CL = in.CavityLength, P = in.Pitch, E = in.PinExtLength, DW = in.DieWidth, DL = in.DieLength;
    // Side quantities, before anything is written.
    const I32 k = Div(N, 4);
    // This is the margin from the body edge to the first pin centre. With the defaults N = 64, X =
    // 1000 and P = 50, k = 16 and mX = (1000 - 750) / 2 = 125.
    const I32 mX = Div(X - (k - 1) * P, 2), mY = Div(Y - (k - 1) * P, 2);
    // The margin is scaled to the cavity: 300 · 125 / 1000 = 37.5, which rounds to even as 38.
    const I32 cX = Rnd((CW * mX).Real() / X.Real()), cY = Rnd((CL * mY).Real() / Y.Real());
    // This is the pin spacing along the cavity edge: (300 - 76) / 15 = 14.93, rounded to 15. A
    // side of one pin makes k - 1 zero, the RangeError case.
    const I32 qX = Rnd((CW - I32(2) * cX).Real() / (k - 1).Real());
    const I32 qY = Rnd((CL - I32(2) * cY).Real() / (k - 1).Real());
    PinShape s{in.PinWidth, in.PinHeight, in.LeadFrameHeight, in.BondRadius, 0, 0};
    // The inner end narrows in the ratio of cavity spacing to outer pitch: 20 · 15 / 50 = 6. The
    // thickness takes qY, e.g. 10 · 15 / 50 = 3.
    s.wI = Rnd((s.PW * qX).Real() / P.Real());
    s.tI = Rnd((s.PT * qY).Real() / P.Real());
    // The die pad positions repeat the scaling at the die: 50 · 38 / 300 = 6.33 gives dX = 6, and
    // (50 - 12) / 15 = 2.53 gives qdX = 3.
    const I32 dX = Rnd((DW * cX).Real() / CW.Real()), dY = Rnd((DL * cY).Real() / CL.Real());
    const I32 qdX = Rnd((DW - I32(2) * dX).Real() / (k - 1).Real());
    const I32 qdY = Rnd((DL - I32(2) * dY).Real() / (k - 1).Real());

    if (N.v >= 0 && package.Leads.size() < static_cast<std::size_t>(N.v) + 1)
        package.Leads.resize(static_cast<std::size_t>(N.v) + 1);
    for (std::int32_t i = 1; i <= N.v; ++i) {
        PinPoints p;
        const I32 ii = i;
        // With the defaults, pin 1 has its outer end at (-600, 375), its bend at (-500, 375), its
        // cavity end at (-150, 112) and its die pad at (-25, 19).
        if (i <= k.v) {  // x = -X/2, towards -y
            const I32 j = ii - 1;
            p.xo = Div(-X, 2) - E;
            p.yo = Div(Y, 2) - mY - j * P;
            p.xb = Div(-X, 2);
            p.yb = p.yo;
            p.xc = Div(-CW, 2);
            p.yc = Div(CL, 2) - cY - j * qY;
            p.xd = Div(-DW, 2);
            p.yd = Div(DL, 2) - dY - j * qdY;
            p.nx = -1;
        } else if (i <= (I32(2) * k).v) {  // y = -Y/2, towards +x
            const I32 j = ii - k - 1;
            p.xo = Div(-X, 2) + mX + j * P;
            p.yo = Div(-Y, 2) - E;
            p.xb = p.xo;
            p.yb = Div(-Y, 2);
            p.xc = Div(-CW, 2) + cX + j * qX;
            p.yc = Div(-CL, 2);
            p.xd = Div(-DW, 2) + dX + j * qdX;
            p.yd = Div(-DL, 2);
            p.ny = -1;
        } else if (i <= (I32(3) * k).v) {  // x = +X/2, towards +y
            const I32 j = ii - I32(2) * k - 1;
            p.xo = Div(X, 2) + E;
            p.yo = Div(-Y, 2) + mY + j * P;
            p.xb = Div(X, 2);
            p.yb = p.yo;
            p.xc = Div(CW, 2);
            p.yc = Div(-CL, 2) + cY + j * qY;
            p.xd = Div(DW, 2);
            p.yd = Div(-DL, 2) + dY + j * qdY;
            p.nx = 1;
        } else {  // y = +Y/2, towards -x; the pins beyond 4k continue this side
            const I32 j = ii - I32(3) * k - 1;
            p.xo = Div(X, 2) - mX - j * P;
            p.yo = Div(Y, 2) + E;
            p.xb = p.xo;
            p.yb = Div(Y, 2);
            p.xc = Div(CW, 2) - cX - j * qX;
            p.yc = Div(CL, 2);
            p.xd = Div(DW, 2) - dX - j * qdX;
            p.yd = Div(DL, 2);
            p.ny = 1;
        }
        EmitPin(i, p, s, package, out);
    }
}

void GenerateDilSopLeads(const LeadGenInputs& in, PackageState& package, std::string& out) {
    const I32 N = in.PinCount, X = in.PackageWidth, Y = in.PackageLength, CW = in.CavityWidth,
              CL = in.CavityLength, P = in.Pitch, E = in.PinExtLength, DW = in.DieWidth, DL = in.DieLength;
    // Row quantities, before anything is written.
    const I32 n = Div(N, 2);
    // Each row holds n pins, centred, and mY is the margin from the body's end to the first pin.
    const I32 mY = Div(Y - (n - 1) * P, 2);
    // nS pins fan to the cavity's side edge, and the other nE are split between its two end edges,
    // halfE each. With N = 16, n = 8, nS = 4 and nE = 4, so pins 1-2 go to the -y edge, 3-6 to the
    // side and 7-8 to the +y edge.
    const I32 nS = Div(n, 2), nE = n - nS;
    // The straight bend line sits X10, a tenth of the body width, inside the body edge.
    const I32 X10 = Rnd(X.Real() / 10);
    const I32 t = Div(nS, 2);
    // This is the slope of the slanted bend line. End pins bend on a line from (-X/2 + X10, ±tP)
    // to (0, ±Y/2), so pins nearer the body's ends bend further in.
    const double s = (X.Real() / 2 - X10.Real()) / (Y.Real() / 2 - (t * P).Real());
    // These are the slot widths on the cavity edges. Every pin sits at the centre of a slot, hence
    // the m - 0.5 below.
    const I32 qL = Rnd(CL.Real() / nS.Real()), qW = Rnd(CW.Real() / nE.Real());
    PinShape shape{in.PinWidth, in.PinHeight, in.LeadFrameHeight, in.BondRadius, 0, 0};
    shape.wI = Rnd((shape.PW * qW).Real() / P.Real());
    shape.tI = Rnd((shape.PT * qW).Real() / P.Real());
    // halfE may end in .5: with nE = 3, halfE = 1.5 sends pin 1 alone to the -y edge.
    const double halfE = nE.Real() / 2, lastS = halfE + nS.Real();

    // A negative n throws before Leads is resized or any line is written. The resize also shrinks
    // Leads to 2n + 1.
    if (n.v < 0) throw RangeError();
    package.Leads.resize(static_cast<std::size_t>(2 * n.v) + 1);
    // Row at -X/2, towards +y.
    for (std::int32_t m = 1; m <= n.v; ++m) {
        const I32 mm = m;
        PinPoints p;
        p.yb = p.yo = Div(-Y, 2) + mY + (mm - 1) * P;
        p.xo = Div(-X, 2) - E;
        p.nx = -1;
        if (m <= halfE) {
            p.xb = Div(-X, 2) + X10 + Rnd((Y.Real() / 2 - (t * P).Real() - mY.Real() - ((mm - 1) * P).Real()) * s);
            p.xc = Rnd(-(m - 0.5) * qW.Real());
            p.yc = Rnd(-CL.Real() / 2);
            p.xd = Div(p.xc * DW, CW);
            p.yd = -Div(DL, 2);
        } else if (m <= lastS) {
            p.xb = Div(-X, 2) + X10;
            p.xc = Rnd(-CW.Real() / 2);
            // Example: with CL = 300 and nS = 4, qL = 75, so pin 3 of N = 16 lands at -150 + 0.5 ·
            // 75 = -112.5, rounded to even as -112.
            p.yc = Rnd(-CL.Real() / 2 + (m - halfE - 0.5) * qL.Real());
            p.xd = -Div(DW, 2);
            p.yd = Div(p.yc * DL, CL);
        } else {
            p.xb = Div(-X, 2) + X10 + Rnd((Y.Real() / 2 - (t * P).Real() - mY.Real() - ((n - mm) * P).Real()) * s);
            p.xc = Rnd(-((n - mm).Real() + 0.5) * qW.Real());
            p.yc = Rnd(CL.Real() / 2);
            p.xd = Div(p.xc * DW, CW);
            p.yd = Div(DL, 2);
        }
        EmitPin(m, p, shape, package, out);
    }
    // Row at +X/2, towards -y: the first row turned half a turn.
    for (std::int32_t m = 1; m <= n.v; ++m) {
        const I32 mm = m;
        PinPoints p;
        p.yb = p.yo = Div(Y, 2) - mY - (mm - 1) * P;
        p.xo = Div(X, 2) + E;
        p.nx = 1;
        if (m <= halfE) {
            // Rounding the inset before subtracting keeps each bend point the exact negative of
            // the first row's when X is even.
            p.xb = Rnd((X.Real() / 2 - X10.Real()) -
                       Rnd((Y.Real() / 2 - (t * P).Real() - ((mm - 1) * P).Real() - mY.Real()) * s).Real());
            p.xc = Rnd((m - 0.5) * qW.Real());
            p.yc = Rnd(CL.Real() / 2);
            p.xd = Div(p.xc * DW, CW);
            p.yd = Div(DL, 2);
        } else if (m <= lastS) {
            p.xb = Div(X, 2) - X10;
            p.xc = Rnd(CW.Real() / 2);
            p.yc = Rnd(CL.Real() / 2 - (m - halfE - 0.5) * qL.Real());
            p.xd = Div(DW, 2);
            p.yd = Div(p.yc * DL, CL);
        } else {
            p.xb = Rnd((X.Real() / 2 - X10.Real()) -
                       Rnd((Y.Real() / 2 - (t * P).Real() - ((n - mm) * P).Real() - mY.Real()) * s).Real());
            p.xc = Rnd(((n - mm).Real() + 0.5) * qW.Real());
            p.yc = Rnd(-CL.Real() / 2);
            p.xd = Div(p.xc * DW, CW);
            p.yd = -Div(DL, 2);
        }
        EmitPin((n + mm).v, p, shape, package, out);
    }
}

std::string GeneratePackageModel(const PackageDescription& d, const std::string& dateText, PackageState& p) {
    // Both checks come before the first field of p changes, so a refused count leaves the current
    // model whole.
    if (d.PinCount < 0) throw RangeError();
    CheckPinCount(d.PinCount);
    p.PackageType = d.PackageType;
    p.PinCount = d.PinCount;
    p.PackageWidth = d.PackageWidth;
    p.PackageLength = d.PackageLength;
    p.PackageThickness = d.PackageThickness;
    p.CavityWidth = d.CavityWidth;
    p.CavityLength = d.CavityLength;
    p.CavityPitch = d.CavityPitch;
    p.PinWidth = d.PinWidth;
    p.PinHeight = d.PinHeight;
    p.LeadFrameHeight = d.LeadFrameHeight;
    p.PinExtLength = d.PinExtLength;
    p.Pitch = d.Pitch;
    p.BondDiameter = d.BondDiameter;
    p.BondRadius = d.BondDiameter / 2;
    p.BallDiameter = d.BallDiameter;
    p.ViaDiameter = d.ViaDiameter;

    p.Dies.resize(7);
    p.DieCount = 1;
    Die_Type& die = p.Dies[1];
    die.die_center = {0, 0, d.DieHeight * kMm};
    die.die_size.x = d.DieWidth * kMm;
    die.die_size.y = d.DieLength * kMm;
    // Every pin slot is reset and LeadCount is set to 0, so EmitPin fills slots 1..N afresh.
    p.Leads.assign(static_cast<std::size_t>(d.PinCount) + 1, LeadType{});
    p.LeadCount = 0;

    std::string out;
    WriteGeoHeader(p, dateText, out);
    LeadGenInputs in{p.PinCount,      p.PackageWidth, p.PackageLength, p.CavityWidth,  p.CavityLength,
                     p.PinWidth,      p.PinHeight,    p.LeadFrameHeight, p.PinExtLength, p.Pitch,
                     p.BondRadius,    0,              0,               0};
    if (p.PackageType != "BGA") {
        // The die values go to the file in micrometres and come back from there.
        const I32 width = Rnd(1000 * die.die_size.x), length = Rnd(1000 * die.die_size.y),
                  height = Rnd(1000 * die.die_center.z);
        // Example: a 0.5 mm die writes DIEWIDTH(500) and hands the generators Rnd(0.1 · 500) = 50
        // hundredths.
        out += "DIENB(1)" + std::string(kCrLf) + "DIECENTER(0,0,0)" + kCrLf;
        out += "DIEWIDTH(" + Str(width) + ")" + kCrLf + "DIELENGTH(" + Str(length) + ")" + kCrLf;
        out += "DIEHEIGHT(" + Str(height) + ")" + kCrLf;
        in.DieWidth = Rnd(0.1 * width.Real()).v;
        in.DieLength = Rnd(0.1 * length.Real()).v;
        in.DieHeight = Rnd(0.1 * height.Real()).v;
    }
    // Any other type gets no generator and so no pin lines.
    if (p.PackageType == "DIL" || p.PackageType == "SOP")
        GenerateDilSopLeads(in, p, out);
    else if (p.PackageType == "QFP")
        GenerateQfpLeads(in, p, out);
    WriteGeoEnd(out);
    return out;
}

std::string GeneratedStatusText(const PackageState& package) {
    return package.PackageType + " package model generated and saved in " + package.CurrentGeoFile;
}

std::string GeneratePackageFile(const PackageDescription& description, const std::string& path,
                                PackageState& package) {
    // The model and its text are complete before any file name is set or the file is written.
    const std::string text = GeneratePackageModel(description, NowDateTimeText(), package);
    package.GeneratedGeoFile = package.CurrentGeoFile = path;
    WriteTextFileAtomic(path, text);
    return GeneratedStatusText(package);
}
