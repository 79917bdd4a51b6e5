/*
 * Turns a PGPlane into the modal sub-circuit symbol. Plane, Ports and Options build the three
 * inputs that CountModalSymbol and WriteModalSymbol share. PGSubcircuitCount only sizes the
 * export. ExportSPICESubcircuit checks the board, sizes the text and refuses one over
 * MaxSpiceLines; otherwise it streams each line into an AtomicTextWriter that is committed after
 * writing ends. The result carries the counts, the byte size and a message.
 */
#include "interconnect/planes/pg_plane_spice.h"

#include "interconnect/cavity/modal_symbol.h"
#include "schematic/tables.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

namespace {

ModalSymbolPlane Plane(const PGPlane& pg) {
    return {pg.epsr, pg.TanD, pg.cond, pg.Wpcb, pg.Lpcb, pg.Tpcb, pg.OrderX, pg.OrderY};
}

// The ports at their entered positions, from the board corner: a port moved
// since the last computation is exported where it now is.
std::vector<ModalSymbolPort> Ports(const PGPlane& pg) {
    std::vector<ModalSymbolPort> ports;
    for (int p = 1; p <= pg.NbPort; ++p) {
        const Point2DType u = pg.GetPortPos(p);
        // Half the width and length are added to each coordinate: a port at (0, 0) on a 0.1 m by
        // 0.08 m board is exported at (0.05, 0.04) m.
        ports.push_back({pg.GetPortName(p), u.x + pg.Wpcb / 2, u.y + pg.Lpcb / 2, pg.PortSize});
    }
    return ports;
}

ModalSymbolOptions Options(const PGPlane& pg) {
    ModalSymbolOptions o;
    o.NegligibleCoupling = PGNegligibleCoupling;
    o.Comments = {"Geometry:", "w = " + FloatToStrDot(pg.Wpcb) + "m, l = " + FloatToStrDot(pg.Lpcb) +
                                   "m, t = " + FloatToStrDot(pg.Tpcb) + "m, epsr = " + FloatToStrDot(pg.epsr),
                  "Port Position:"};
    for (int p = 1; p <= pg.NbPort; ++p) {
        const Point2DType u = pg.GetPortPos(p);
        o.Comments.push_back("Port #" + Str(p) + " =  " + pg.GetPortName(p) + ": x(m) = " + FloatToStrDot(u.x) +
                             " ; y(m) = " + FloatToStrDot(u.y));
    }
    o.Comments.push_back("Order max: " + Str(pg.OrderX) + " x " + Str(pg.OrderY));
    return o;
}

// Bytes stays 0 here; only the write callback adds to it.
PGSubcircuitSize Size(const ModalSymbolCount& c) { return {c.SpiceLines, c.Stages, c.Dropped, 0}; }

}  // namespace

std::string PGSubcircuitFileName(const std::string& chosen) { return StripExtension(chosen) + ".sym"; }

PGSubcircuitSize PGSubcircuitCount(const PGPlane& pg) {
    // A negative order gives an all-zero size without counting anything.
    if (pg.OrderX < 0 || pg.OrderY < 0) return {};
    return Size(CountModalSymbol(Plane(pg), Ports(pg), Options(pg)));
}

PGSubcircuitExport ExportSPICESubcircuit(const PGPlane& pg, const std::string& FileName) {
    PGSubcircuitExport r;
    r.FileName = PGSubcircuitFileName(FileName);
    if (!(pg.Wpcb > 0 && pg.Lpcb > 0 && pg.Tpcb > 0 && pg.epsr > 0) || pg.OrderX < 0 || pg.OrderY < 0) {
        r.Message = PGSubcircuitBoardMessage;
        return r;
    }
    const ModalSymbolPlane plane = Plane(pg);
    const std::vector<ModalSymbolPort> ports = Ports(pg);
    const ModalSymbolOptions options = Options(pg);
    r.Size = Size(CountModalSymbol(plane, ports, options));
    // The count comes before the file is opened, so an oversized export leaves no file behind.
    if (r.Size.SpiceLines > MaxSpiceLines) {
        r.Message = "The subcircuit would have " + std::to_string(r.Size.SpiceLines) +
                    " SPICE lines, more than the " + std::to_string(MaxSpiceLines) +
                    " a schematic symbol can hold: lower the orders or the number of ports.";
        return r;
    }
    AtomicTextWriter out(r.FileName);
    WriteModalSymbol(plane, ports, ExtractFileNamePart(StripExtension(r.FileName)), NowDateTimeText(), options,
                     [&out, &r](std::string_view l) {
                         out.Append(l);
                         out.Append('\n');
                         // Each line adds its length plus one for the newline, so Bytes matches
                         // the size of the file written.
                         r.Size.Bytes += std::int64_t(l.size()) + 1;
                     });
    // Commit is reached only after WriteModalSymbol returns, so the file appears whole or not at
    // all.
    out.Commit();
    r.Written = true;
    r.Message = PGSubcircuitSavedMessage + r.FileName + " (" + std::to_string(r.Size.SpiceLines) + " SPICE lines, " +
                std::to_string(r.Size.Stages) + " coupling stages, " + std::to_string(r.Size.DroppedStages) +
                " negligible ones left out, " + std::to_string(r.Size.Bytes) + " bytes)";
    return r;
}
