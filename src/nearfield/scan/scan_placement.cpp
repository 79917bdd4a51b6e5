/*
 * Moves a measured display plane on the 151 x 151 grid and builds the scan window's text export.
 * Each mover first copies the plane into plane 16 and then writes back from that copy, so every
 * target gets the value from before the move, whatever order the loops take. Plane 16 is left
 * holding the unmoved plane. The export reads either the measured planes with the file's frequency
 * list, or the simulated maps at one frequency index along one grid line.
 */
#include "nearfield/scan/scan_placement.h"

#include "nearfield/scan/nf_cut.h"
#include "nearfield/scan/scan_xml_writer.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_reader.h"

#include <algorithm>
#include <cmath>

// For example, (0,0) goes to (150,0) and (10,20) goes to (130,10); four calls give back the
// starting plane.
void RotatePlane(ScanPlanes& p, int plane) {
    p.Copy(plane, MaxOfFreqsPlane);
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) p.At(ScanGridLast - iy, ix, plane) = p.At(ix, iy, MaxOfFreqsPlane);
}

void ShiftPlane(ScanPlanes& p, int plane, int n, int dx, int dy) {
    p.Copy(plane, MaxOfFreqsPlane);
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) {
            // With n = 3, dx = 1 and dy = 0, the point at ix 10 lands at ix 13, and the points at
            // ix 0..2 keep their values.
            const int tx = ix + n * dx, ty = iy + n * dy;
            if (tx < 0 || tx > ScanGridLast || ty < 0 || ty > ScanGridLast) continue;
            p.At(tx, ty, plane) = p.At(ix, iy, MaxOfFreqsPlane);
        }
}

int MoveStepOfText(const std::string& text, FieldReader& fields) {
    const double v = fields.Positive(text, "Step");
    // Capping at 100 before rounding keeps lround in range for huge entries: 2.6 gives 3, and 0.3
    // rounds to 0 and is held to 1.
    return std::clamp(static_cast<int>(std::lround(std::min(v, 100.0))), 1, 100);
}

void AlignPlane(ScanPlanes& p, int plane, double stepMetres, double xStart, double yStart) {
    p.Copy(plane, MaxOfFreqsPlane);
    // Every point starts at -100, so the points no source reaches read -100 rather than their old
    // values.
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) p.At(ix, iy, plane) = -100;
    // A start of 0.0052 m with a step of 0.001 m gives dx = 5. Then ix 0 goes to 5, ix 0..4 stay
    // at -100, and ix 145..150 all clamp to 150, where the last one, ix 150, wins.
    const long dx = std::lround(xStart / stepMetres), dy = std::lround(yStart / stepMetres);
    for (int ix = 0; ix <= ScanGridLast; ++ix)
        for (int iy = 0; iy <= ScanGridLast; ++iy) {
            const int tx = static_cast<int>(std::clamp<long>(ix + dx, 0, ScanGridLast));
            const int ty = static_cast<int>(std::clamp<long>(iy + dy, 0, ScanGridLast));
            p.At(tx, ty, plane) = p.At(ix, iy, MaxOfFreqsPlane);
        }
}

namespace {

double Db(double v) { return 20 * std::log10(v); }

}  // namespace

ScanExportResult BuildScanTextExport(ScanExportAxis axis, const std::string& coordText, int freq,
                                     const ScanMaps* maps, const ScanState& scan, const ScanFileState& files) {
    ScanExportResult r;
    if (axis == ScanExportAxis::AtMax) {
        r.Text = "Rudevi - Save max scan values for each freq\n";
        if (!files.PriorityListPresent) {
            const int count = static_cast<int>(files.FileFrequencies.size());
            if (count > ScanExportColumnMax) {
                r.Error = "Too many frequencies: at most 16 maxima can be saved.";
                return r;
            }
            // Plane k holds file frequency k. Each maximum starts at -100, so a plane whose values
            // are all lower, such as one left at NoDataValue, reports -100.
            for (int k = 1; k <= count; ++k) {
                double m = -100;
                for (int ix = 0; ix <= ScanGridLast; ++ix)
                    for (int iy = 0; iy <= ScanGridLast; ++iy) m = std::max(m, scan.Planes.At(ix, iy, k));
                r.Text += FixedDot(files.FileFrequencies[k - 1], 12, 0) + " " + FixedDot(m, 4, 2) + "\n";
            }
        }
        r.Ok = true;
        return r;
    }
    if (freq < 1 || freq > ScanFreqMax) {
        r.Error = "Choose one of the first 10 frequencies to save.";
        return r;
    }
    if (!maps || !maps->Computed[freq]) {
        r.Error = "The simulated scan is not computed at this frequency.";
        return r;
    }
    const double c = ParseEngValue(coordText);
    const int line = GridLineOfCoordinate(c, scan.ScanStep);
    r.Text = "Freq = " + FloatToStrDot(scan.DisplayFrequency) +
             (axis == ScanExportAxis::X ? ", Along X axis, Y = " : ",Along Y axis, X = ") + coordText + " mm\n";
    r.Text += "units: mm for distance, dBA/m for H field, dBV/m for E field\n";
    r.Text += "Coordinates Hx Hy Hz Htang Htot Ex Ey Ez Etang Etot\n";
    static constexpr ScanMapId columns[] = {HxMap, HyMap, HzMap, HtangMap, HtotMap,
                                            ExMap, EyMap, EzMap, EtangMap, EtotMap};
    // When the coordinate gives a negative line, the export holds only the three header lines.
    if (line >= 0)
        for (int i = 0; i <= ScanGridLast; ++i) {
            // Along Y the line fixes ix and i walks iy; along X it fixes iy and i walks ix.
            const int ix = axis == ScanExportAxis::Y ? line : i, iy = axis == ScanExportAxis::Y ? i : line;
            // The first column is the distance along the line in mm: a step of 0.001 m and i = 25
            // give 25.
            std::string row = FloatToStrDot(i * 1000 * scan.ScanStep);
            for (ScanMapId m : columns) row += " " + ThreeDecimalsText(Db((*maps)[m].At(ix, iy, freq)));
            r.Text += row + "\n";
        }
    r.Ok = true;
    return r;
}
