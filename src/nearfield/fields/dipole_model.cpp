/*
 * Owns the single dipole table and its two spectrum vectors, which are emptied when the global
 * state is reset. UpdateDipoleList clears all three, then calls AddDipole once per schematic scan
 * element. AddDipole converts millimetres to metres, derives the length and direction angles, and
 * grows the table and both spectra together, so they always stay the same length. DipoleGridRows
 * formats the table and the current spectrum for the dipole grid.
 */
#include "nearfield/fields/dipole_model.h"

#include "nearfield/scan/scan_store.h"
#include "schematic/spice_names.h"
#include "schematic/tables.h"
#include "util/eng_number.h"
#include "util/global_state.h"
#include "util/scalar_math.h"

#include <algorithm>
#include <cmath>

namespace {

DipoleState state;
const GlobalStateReset stateReset([] { state = DipoleState{}; });

// Reads property k of the symbol as a SPICE number limited to ±1e6, with def as the fallback.
double Prop(const PlacedSymbol& s, int k, double def) { return SpiceRealOr(s.Props[k], -1e6, 1e6, def); }

}  // namespace

DipoleState& Dipoles() { return state; }

void AddDipole(const std::string& name, double xb, double yb, double zb, double xh, double yh, double zh,
               double width) {
    // When the table is full the dipole is dropped without a message, and the table and spectra
    // keep equal sizes.
    if (state.DipoleCount() >= MaxScanElements) return;
    ScanDipole d;
    d.xb = xb * 0.001;
    d.yb = yb * 0.001;
    d.zb = zb * 0.001;
    d.xh = xh * 0.001;
    d.yh = yh * 0.001;
    d.zh = zh * 0.001;
    d.width = width * 0.001;
    const double dx = d.xh - d.xb, dy = d.yh - d.yb, dz = d.zh - d.zb;
    // The floor keeps a dipole whose base equals its head from giving a zero length, which is
    // later divided by. Example: base (0,0,0) mm and head (3,4,0) mm give a length of 0.005 m.
    d.length = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 1e-6);
    d.phi = PhaseAngle(dy, dx);
    d.theta = PhaseAngle(std::sqrt(dx * dx + dy * dy), dz);
    d.name = name;
    state.Table.push_back(d);
    state.CurrentSpectrum.emplace_back();
    state.ChargeSpectrum.emplace_back();
}

std::vector<std::string> UpdateDipoleList() {
    state.Table.clear();
    state.CurrentSpectrum.clear();
    state.ChargeSpectrum.clear();
    std::vector<std::string> names;
    ScanState& scan = Scan();
    for (const ScanElement& e : ScanElementList()) {
        const PlacedSymbol& s = Sch().Symbols[e.Slot];
        if (e.Interconnect) {
            // Each element overwrites DielectricEpsr, so the last element in the list decides the
            // value.
            scan.DielectricEpsr = Prop(s, 5, 1);
            // Interconnects take their properties in the order xb=6, yb=8, zb=10, xh=7, yh=9,
            // zh=11, width=12. Other elements use 3, 4, 7, 5, 6, 8, 9 for the same fields.
            AddDipole(e.Name, Prop(s, 6, 0), Prop(s, 8, 0), Prop(s, 10, 10), Prop(s, 7, 10), Prop(s, 9, 10),
                      Prop(s, 11, 10), Prop(s, 12, 10));
        } else {
            scan.DielectricEpsr = 1;
            AddDipole(e.Name, Prop(s, 3, 0), Prop(s, 4, 0), Prop(s, 7, 10), Prop(s, 5, 10), Prop(s, 6, 10),
                      Prop(s, 8, 10), Prop(s, 9, 10));
        }
        names.push_back(e.Name);
    }
    return names;
}

std::vector<std::array<std::string, 7>> DipoleGridRows(int r, double displayFrequency) {
    std::vector<std::array<std::string, 7>> rows{{"name", "i0(mA)", "Q(pC/m)", "xb(mm)", "yb(mm)", "xh(mm)", "yh(mm)"}};
    const auto num = [](double v) { return FixedDot(v, 4, 2); };
    for (int d = 0; d < state.DipoleCount(); ++d) {
        const ScanDipole& p = state.Table[d];
        // An index outside 1..ScanFreqMax shows 0 instead of reading the spectrum array.
        const double current = r >= 1 && r <= ScanFreqMax ? state.CurrentSpectrum[d][r].Amplitude : 0.0;
        // This is the charge per unit length. Example: chargeAmplitude 1e-3 at 1e8 Hz on a 0.01 m
        // dipole gives 1e-3 / 6.283e8 / 0.01 ≈ 1.59e-10 C/m, which the row shows as 159.15 pC/m.
        const double charge = p.chargeAmplitude / (6.283185307179586477 * displayFrequency) / p.length;
        rows.push_back({p.name, num(current * 1000), num(charge * 1e12), num(p.xb * 1000), num(p.yb * 1000),
                        num(p.xh * 1000), num(p.yh * 1000)});
    }
    return rows;
}
