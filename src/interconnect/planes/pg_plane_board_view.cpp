/*
 * Turns a PGPlane into what its window shows: a drawing of the board and ports on a CanvasPort,
 * coordinate texts for the cursor, and rows for the port and load tables and the load details.
 * PGBoardScale gives the pixels per metre, and BoardPointToScreen uses it to map board metres,
 * with origin at the centre and y upwards, to box pixels with y downwards. DrawPGBoard returns the
 * scale, so the caller can convert cursor pixels back with PGBoardCursorText. The table builders
 * read the model only through its getters and its public port array.
 */
#include "interconnect/planes/pg_plane_board_view.h"

#include "util/eng_number.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest pixel, with halves away from zero.
int Px(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

double PGBoardScale(int w, int h, double W, double L) {
    // The tighter ratio decides. With a 400 x 300 box and a 0.1 x 0.1 m board, 3000 is not above
    // 4000, so the scale is 0.8 * 300 / 0.1 = 2400 px/m.
    return double(h) / L > double(w) / W ? 0.8 * w / W : 0.8 * h / L;
}

Point2DType BoardPointToScreen(Point2DType p, double scale, int w, int h) {
    // The screen y grows downwards, so the board's y is subtracted.
    return {w / 2.0 + p.x * scale, h / 2.0 - p.y * scale};
}

double DrawPGBoard(CanvasPort& c, const PGPlane& m, int w, int h, const PGBoardLook& look) {
    c.SetPenStyle(PortPenStyle::Solid);
    c.SetPenWidth(1);
    c.SetPenColor(plat::clBlack);
    c.SetBrushColor(plat::clSilver);
    c.Rectangle(0, 0, w, h);
    const double s = PGBoardScale(w, h, m.Wpcb, m.Lpcb);
    const double cx = w / 2.0, cy = h / 2.0;
    c.SetBrushColor(plat::RGBColor(0, 128, 0));
    c.Rectangle(Px(cx - m.Wpcb / 2 * s), Px(cy - m.Lpcb / 2 * s), Px(cx + m.Wpcb / 2 * s), Px(cy + m.Lpcb / 2 * s));
    if (look.ShowAxis) {
        c.SetPenColor(plat::clRed);
        c.SetPenWidth(2);
        // Each axis arrow is 5 % of the larger box side long.
        const int a = Px(std::max(w, h) * 0.05);
        c.SetFontSize(7);
        c.SetFontColor(plat::clRed);
        c.SetBrushStyle(PortBrushStyle::Clear);
        c.MoveTo(Px(cx), Px(cy));
        c.LineTo(Px(cx + a), Px(cy));
        c.TextOut(Px(cx + a + 2), Px(cy - 6), "X");
        c.MoveTo(Px(cx), Px(cy));
        c.LineTo(Px(cx), Px(cy - a));
        // Above the line's end, so that the line does not cross the letter.
        c.TextOut(Px(cx - 3), Px(cy - a - 13), "Y");
    }
    // A port square's side is 1 % of the larger board side. At 2400 px/m on a 0.1 m board, that is
    // 2.4 px.
    const double t = 0.01 * std::max(m.Wpcb, m.Lpcb) * s;
    c.SetPenWidth(1);
    c.SetFontSize(8);
    for (int i = 1; i <= std::min(m.NbPort, PGPlane::NbPortMax); ++i) {
        const Point2DType p = BoardPointToScreen(m.GetPortPos(i), s, w, h);
        const TColor color = m.PortCarac[std::size_t(i - 1)].PortObserv ? plat::RGBColor(255, 255, 0)
                                                                          : plat::RGBColor(255, 0, 255);
        c.SetPenColor(color);
        c.SetFontColor(color);
        c.SetBrushColor(plat::RGBColor(0, 128, 0));
        c.Rectangle(Px(p.x - t / 2), Px(p.y - t / 2), Px(p.x + t / 2), Px(p.y + t / 2));
        if (look.ShowPortName) {
            // The name on the board's colour, so that it stays readable where it
            // leaves the board.
            c.SetBrushStyle(PortBrushStyle::Clear);
            c.TextOut(Px(p.x + t / 2 - 8), Px(p.y + t / 2), m.GetPortName(i));
        }
    }
    return s;
}

std::string PGBoardCursorText(int pixel, int boxSize, double scale, bool yAxis) {
    // The pixel's offset from the box centre in millimetres. At pixel 250 of 400 with 2400 px/m,
    // (250 - 200) * 1000 / 2400 = 20.833. The y value is negated because screen y runs downwards.
    const double mm = (pixel - boxSize / 2.0) * 1000 / scale;
    return FormatFixed(yAxis ? -mm : mm, 3);
}

double PGPickedMillimetres(const std::string& text) {
    std::string_view v = text;
    // The suffix is removed only when it ends the text exactly. Anything else goes to the parser
    // unchanged.
    if (v.size() >= 2 && v.substr(v.size() - 2) == "mm") v.remove_suffix(2);
    return ParseEngValue(v);
}

PGGridRows PGPortTableRows(const PGPlane& m) {
    PGGridRows rows{{"Port nb", "Port name", "X (mm)", "Y (mm)", "Observ?"}};
    for (int i = 1; i <= m.NbPort; ++i) {
        const Point2DType p = m.GetPortPos(i);
        rows.push_back({Str(i), m.GetPortName(i), FormatFixed(p.x * 1000, 4), FormatFixed(p.y * 1000, 4),
                        m.IsPortObserv(i) ? "yes" : "no"});
    }
    return rows;
}

PGGridRows PGLoadTableRows(const PGPlane& m) {
    PGGridRows rows{{"Port nb", "Port name", "Load?", "Nb", "Load1", "Load2", "Load3"}};
    for (int i = 1; i <= m.NbPort; ++i) {
        const int n = m.GetPortLoadNb(i);
        std::vector<std::string> row{Str(i), m.GetPortName(i), m.IsPortLoad(i) ? "yes" : "no", Str(n)};
        // Slots beyond the port's load count are shown as "none" whatever they hold.
        for (int k = 1; k <= PGPlane::NbLoadMaxPerPort; ++k) row.push_back(k <= n ? m.GetLoad(i, k).LoadNature : "none");
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> PGLoadDetailsLines(const PGPlane& m) {
    std::vector<std::string> lines;
    for (int i = 1; i <= m.NbPort; ++i) {
        lines.push_back("Port #" + Str(i) + ": " + m.GetPortName(i));
        const PortLoadCaracType& pl = m.PortCarac[std::size_t(i - 1)].PortLoads;
        // A port needs both its enable flag and at least one load to list any.
        if (!pl.LoadEnable || pl.PortNbLoad == 0) {
            lines.push_back("  No load.");
            continue;
        }
        lines.push_back("  " + Str(pl.PortNbLoad) + " load(s)");
        for (int j = 1; j <= pl.PortNbLoad; ++j) {
            const LoadCaracType& e = m.GetLoad(i, j);
            std::string line = "    Load" + Str(j) + ": ";
            if (e.LoadNature == "None") line += "none";
            else if (e.LoadNature == "RLC")
                line += "R=" + FloatToStrDot(e.R) + ", L=" + FloatToStrDot(e.L * 1e9) + "nH, C=" +
                        FloatToStrDot(e.C * 1e9) + "nF ";
            else if (e.LoadNature == "Touchstone" && e.TouchFileModel >= 1 && e.TouchFileModel <= m.NbTouchstoneModel())
                line += "Touchstone model file = " + m.TouchstoneModel[std::size_t(e.TouchFileModel - 1)].ModelName;
            lines.push_back(line);
        }
    }
    return lines;
}
