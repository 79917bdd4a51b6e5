/*
 * Builds the two result files of the power-ground plane window from a computed PGPlane.
 * PGFillTouchstoneSet fills a Sparam with the exported ports, the sweep and the impedance matrix,
 * optionally converted to S parameters, followed by comment lines describing the board and ports.
 * PGCurveFileText writes a text table with one line per sweep frequency and one column per curve.
 * Both read results only through the model's getters, which give 0 when the results are not valid.
 */
#include "interconnect/planes/pg_plane_export.h"

#include "util/eng_number.h"

namespace {

std::string GeometryText(const PGPlane& m) {
    return "w = " + FloatToStrDot(m.Wpcb) + "m, l = " + FloatToStrDot(m.Lpcb) + "m, t = " + FloatToStrDot(m.Tpcb) +
           "m, epsr = " + FloatToStrDot(m.epsr);
}

}  // namespace

std::vector<int> PGExportedPorts(const PGPlane& m, bool pgOnly) {
    // Returns a copy of the list, so the caller's later edits do not touch the model.
    return pgOnly ? m.ListPortComputePG : m.ListPortObs;
}

void PGFillTouchstoneSet(const PGPlane& m, bool pgOnly, bool sFormat, const std::string& created, Sparam& set) {
    const std::vector<int> ports = PGExportedPorts(m, pgOnly);
    const int n = static_cast<int>(ports.size());
    set.NbPort = n;
    for (int i = 1; i <= n; ++i) set.SetPortName(i, m.GetPortName(ports[std::size_t(i - 1)]));
    set.NbFreq = m.GetFreqNb();
    set.Freq.assign(std::size_t(set.NbFreq), 0.0);
    for (int k = 1; k <= set.NbFreq; ++k) set.Freq[std::size_t(k - 1)] = m.GetFreq(k);
    // The i and j values are positions in the exported list, not port numbers. The getters
    // translate them, and give 0 when the results are stale.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            for (int k = 1; k <= set.NbFreq; ++k)
                set.FillMatrixDataComplex(k, i, j, pgOnly ? m.GetZPG_Compute_Complexe(i, j, k, true)
                                                          : m.GetZPG_Obs_Complexe(i, j, k, false));
    set.Touchstone.FormatFreq = "Hz";
    set.Touchstone.FormatData = "MA";
    set.Touchstone.typeData = "Z";
    set.FormatParam = TypeSParam::Z;
    // The reference impedance is set before the conversion that uses it.
    set.Zc = 50;
    if (sFormat) {
        (void)set.ConvertZtoS_SE();
        set.Touchstone.typeData = "S";
    }
    set.Touchstone.RefResistance = 50;
    TouchstoneRecord& t = set.Touchstone;
    t.CommentLines.clear();
    t.AddCommentLine("");
    t.AddCommentLine("Rectangulare Power-Ground Plane Pair Response Computation");
    t.AddCommentLine("File created: " + created);
    t.AddCommentLine("Geometry:");
    t.AddCommentLine(GeometryText(m));
    t.AddCommentLine("Frequency: " + Str(set.NbFreq) + " points");
    t.AddCommentLine("Number of ports: " + Str(n));
    // Positions are written in metres, from the board centre.
    for (int p : ports) {
        const Point2DType at = m.GetPortPos(p);
        t.AddCommentLine(m.GetPortName(p) + ": x(m) = " + FloatToStrDot(at.x) + " ; y(m) = " + FloatToStrDot(at.y));
    }
    // Maps each Touchstone port index to its plane port name.
    for (int i = 1; i <= n; ++i) t.AddCommentLine(" Port " + Str(i) + " : " + m.GetPortName(ports[std::size_t(i - 1)]));
    t.AddCommentLine("");
}

std::string PGCurveFileText(const PGPlane& m, const std::vector<PGCurveColumn>& curves) {
    std::string text = "Simulation of Power-Ground Plane Pair:\nGeometry:\n " + GeometryText(m) + "\nPort Position:\n";
    // Every port of the plane is listed, whichever ones the curves use.
    for (int i = 1; i <= m.NbPort; ++i) {
        const Point2DType at = m.GetPortPos(i);
        text += " Port #" + Str(i) + " =  " + m.GetPortName(i) + ": x(m) = " + FloatToStrDot(at.x) +
                " ; y(m) = " + FloatToStrDot(at.y) + "\n";
    }
    text += " \nFreq (Hz)";
    for (const PGCurveColumn& c : curves) text += " ; " + c.Name;
    text += "\n";
    for (int k = 1; k <= m.GetFreqNb(); ++k) {
        text += FloatToStrDot(m.GetFreq(k));
        for (const PGCurveColumn& c : curves)
            text += " ; " + FloatToStrDot(std::size_t(k) <= c.Values.size() ? c.Values[std::size_t(k - 1)] : 0.0);
        text += "\n";
    }
    return text;
}
