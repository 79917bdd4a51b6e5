/*
 * Turns the window's field texts into the shared state and runs one computation. RIFieldsRefusal
 * checks, without changing anything, that each field the current line type, disturbance and
 * frequency mode will read is a number. Launch_RI_Computation then runs GenerateGeometry, the
 * line's parameter extraction, SetCalculFreq, UpdateLineLoads, UpdateDisturbance and the coupling
 * driver chosen by RIDisturbance, in that order. The geometry must come before Dipole, which reads
 * the line's H. The plan must come before the disturbance fills its arrays over RINbFreq. A
 * failing step ends the run after its message box or status text.
 */
#include "radiated/immunity/ri_setup.h"

#include "interconnect/lines/interco_listing.h"
#include "radiated/immunity/nf_coupling.h"
#include "radiated/immunity/ri_farfield.h"
#include "radiated/immunity/ri_sweep.h"
#include "util/eng_number.h"
#include "util/field_reader.h"

namespace {

// Degrees to radians, pi / 180: 90 degrees gives about 1.5708.
constexpr double DegToRad = 0.017453292519943295769;
const std::string Erroneous = "Erroneous geometric or electrical parameter !";

}  // namespace

// The frequency plan starts at 1 to 1000 MHz with 30 points and no list file. The parametric
// sweeps start with azimuth only, from 0 to 180 by 30.
RIFields DefaultRIFields() {
    RIFields f;
    f.Wmicro = "1.000", f.Tmicro = "0.035", f.Hmicro = "1.500", f.LMicro = "100.000";
    f.dBif = "2.000", f.sBif = "1.000", f.Lbif = "100.000";
    f.dWire = "2.000", f.hWire = "1.500", f.Lwire = "100.000";
    f.dBifGnd = "2.000", f.HBifGnd = "1.500", f.SBifGnd = "1.000", f.LBifGnd = "100.000";
    f.Epsr = "1.00", f.Tan = "0.01", f.Cond = "58.14";
    f.Plan = {"1.00", "1000.00", "30", ""};
    f.AmplFF = "100.00", f.ZFF = "377.00", f.Azimuth = "0.00", f.Incl = "90.00", f.Polar = "0.00";
    // The three dipole tabs start alike, their centre 2.50 mm up.
    for (RIFields::Dipole* d : {&f.Mag, &f.Elec, &f.Param}) *d = {"1.00u", "0.00", "0.00", "0.00", "0.00", "2.50"};
    f.AmplFFParam = "100.00", f.ZFFParam = "377.00";
    f.AzSweep = {"0.0", "180.0", "30.0"}, f.InclSweep = {"90", "90", "0"}, f.PolarSweep = {"0", "0", "0"};
    f.XSweepNF = f.YSweepNF = {"0.00", "0.00", "0"};
    // Both ends get the same values, in the Rs, Ls, Cs, Rp, Lp, Cp order of kOneWireLoadCaptions:
    // 50 ohm, 10 nH, 10 pF, 1000 ohm, 10 nH, 10 pF.
    for (auto& end : f.LoadValues) {
        const char* v[6] = {"50.00", "10.00", "10.00", "1000.00", "10.00", "10.00"};
        for (int k = 0; k < 6; ++k) end[k] = v[k];
    }
    return f;
}

const char* const kOneWireLoadCaptions[6] = {"Rs (ohms)", "Ls (nH)", "Cs (pF)", "Rp (ohms)", "Lp (nH)", "Cp (pF)"};

// The ends are numbered from 1 in the captions, so values[0][0] is named "Load 1 Rs (ohms)".
void ReadOneWireLoadFields(const std::string values[2][6], FieldReader& fields) {
    for (int end = 0; end < 2; ++end)
        for (int k = 0; k < 6; ++k)
            fields.Number(values[end][k], "Load " + std::to_string(end + 1) + " " + kOneWireLoadCaptions[k]);
}

// Reads only the fields this configuration will use, so a bad text on an unused tab or line type
// does not block the run. FieldReader keeps the first problems it meets, and Error returns them
// together at the end.
std::string RIFieldsRefusal(const RIState& s, const RIFields& f) {
    FieldReader r;
    const auto read = [&r](const std::string& text, const std::string& caption) { return r.Number(text, caption); };
    switch (s.RILineType) {
        case Microstrip:
            read(f.Wmicro, "Width (w)"), read(f.Tmicro, "Thickness (t)"), read(f.Hmicro, "Heigth (h)");
            read(f.LMicro, "Length (L)");
            break;
        case Bifilar:
            read(f.dBif, "Diameter (d)"), read(f.sBif, "Separation (s)"), read(f.Lbif, "Length (L)");
            break;
        case WireAboveGnd:
            read(f.dWire, "Diameter (d)"), read(f.hWire, "Height (h)"), read(f.Lwire, "Length (L)");
            break;
        // The default branch is the two-wire type BifilarGnd.
        default:
            read(f.dBifGnd, "Diameter (d)"), read(f.HBifGnd, "Height (h)"), read(f.SBifGnd, "Separation (s)");
            read(f.LBifGnd, "Length (L)");
    }
    read(f.Epsr, "Dielectic perm"), read(f.Tan, "Loss Tangent"), read(f.Cond, "Conductivity (MS/m)");
    const bool list = s.RIFreqMode == "List";
    // The minimum frequency sets the line up even when a list gives the plan.
    const double fmin = read(f.Plan.Fmin, "Min. freq. (MHz)");
    // In list mode the file gives the plan, so the maximum and the count are not read.
    if (!list) {
        r.Ordered(fmin, read(f.Plan.Fmax, "Max. freq. (MHz)"), "Min. freq. (MHz)", "Max. freq. (MHz)");
        r.Count(f.Plan.NbF, "Nb of points");
    }
    // Two-wire ends come from RILoadMTL1 and RILoadMTL2 in the state, not from these texts.
    if (s.RILineType != BifilarGnd) ReadOneWireLoadFields(f.LoadValues, r);
    // The parametric tab names its angles and default position in one label each.
    const bool param = s.RIDisturbance >= 4;
    const auto dipole = [&](const RIFields::Dipole& d, const std::string& moment) {
        // In list mode each frequency's moment comes from the list's second column.
        if (!list) read(d.Moment, moment);
        read(d.Theta, param ? "Theta and Phi" : "Theta"), read(d.Phi, param ? "Theta and Phi" : "Phi");
        for (const auto& [text, axis] : {std::pair{&d.X, "x"}, {&d.Y, "y"}, {&d.Z, "z"}})
            read(*text, param ? std::string("Def. pos.(mm) ") + axis : std::string("Position ") + axis + " (mm)");
    };
    const auto sweep = [&](const RIFields::Sweep& t, const std::string& what) {
        read(t.Start, what + " Start"), read(t.Stop, what + " Stop"), read(t.Step, what + " Step");
    };
    switch (s.RIDisturbance) {
        case 0:
            if (!list) read(f.AmplFF, "E field amplitude");
            read(f.ZFF, "Wave impedance"), read(f.Azimuth, "Azimuth (0-360\u00b0)");
            read(f.Incl, "Inclination (0-90\u00b0)"), read(f.Polar, "Polarization angle (0-360\u00b0)");
            break;
        case 1: dipole(f.Mag, "Magnetic moment (I.dS)"); break;
        case 2: dipole(f.Elec, "Electric moment (I.dl)"); break;
        case 3:
            if (!list) read(f.AmplFFParam, "E ampl. (V/m)");
            read(f.ZFFParam, "Z wave (ohms)");
            sweep(f.AzSweep, "Azimuth (\u00b0)"), sweep(f.InclSweep, "Inclination (\u00b0)");
            sweep(f.PolarSweep, "Polarization (\u00b0)");
            break;
        default:
            dipole(f.Param, s.RIDisturbance == 5 ? "Electric moment (I.dl)" : "Magnetic moment (I.dS)");
            // SweepNF picks the swept axis: 0 x, 1 y, 2 z. For 3 (xy), XSweepNF holds x and
            // YSweepNF holds y.
            sweep(f.XSweepNF, f.SweepNF == 1 ? "y" : f.SweepNF == 2 ? "z" : "x");
            if (f.SweepNF == 3) sweep(f.YSweepNF, "y");
    }
    return r.Error();
}

// Values go into the line one after another through the chain. read turns false when a text is
// rejected, and accepted turns false when the line refuses a value. The two cases are reported
// differently below.
bool GenerateGeometry(RIState& s, const RIFields& f, const RIOutput& out) {
    rlcgLine& line = *s.RILine;
    line.LineType = s.RILineType;
    // BifilarGnd is the only two-wire type here; N carries that count to the line before any
    // dimension.
    s.RINbWire = s.RILineType == BifilarGnd ? 2 : 1;
    FieldChain c(line);
    c.Pass("N", s.RINbWire);
    constexpr double lo = 0.0001, hi = 1e9;
    switch (s.RILineType) {
        case Microstrip:
            c.Dim(f.Wmicro, "W", lo, hi), c.Dim(f.Hmicro, "H", lo, hi), c.Dim(f.Tmicro, "T", lo, hi);
            c.Dim(f.LMicro, "Leng", lo, hi);
            break;
        case Bifilar:
            c.Dim(f.dBif, "Diam", lo, hi), c.Dim(f.sBif, "S", lo, hi), c.Dim(f.Lbif, "Leng", lo, hi);
            break;
        case WireAboveGnd:
            c.Dim(f.dWire, "Diam", lo, hi), c.Dim(f.hWire, "H", lo, hi), c.Dim(f.Lwire, "Leng", lo, hi);
            break;
        default:
            c.Dim(f.dBifGnd, "Diam", lo, hi), c.Dim(f.HBifGnd, "H", lo, hi), c.Dim(f.LBifGnd, "Leng", lo, hi);
            c.Dim(f.SBifGnd, "S", lo, hi);
    }
    c.Field(f.Epsr, "epsr", 1, 1000, 4, 1);
    c.Field(f.Tan, "LossTan", 0, 1000, 0.01, 1);
    c.Field(f.Cond, "Cond", 1, 1000, 4, 1e6);
    // The frequency is set only once every other field went through. It is given in MHz, so 1.00
    // becomes 1e6 Hz, and it is set in list mode too.
    if (c.Going()) {
        const double fmin = ParseEngValue(f.Plan.Fmin);
        if (fmin > 0) {
            c.Pass("F", fmin * 1e6);
        } else {
            RIMessage("Min. frequency must be > 0 !", "Error");
            // Clearing read sends this case through the general error below as well, so a second
            // box follows the specific one.
            c.read = false;
        }
    }
    // The line's own error text is erased here; only the general message is shown.
    if (!c.read) {
        RIMessage(Erroneous, "Error");
        line.EraseErrorMessage();
        out.Show(Erroneous);
        return false;
    }
    // The line refused a value, and its own error text explains which.
    if (!c.accepted) {
        RIMessage(line.ReadErrorMessage(), "Error");
        out.Show(Erroneous);
        return false;
    }
    return true;
}

namespace {
// Each key gets the end number appended, for example "Res_s1" or "Capa_p2".
const char* const LoadKeys[6] = {"Res_s", "Induc_s", "Capa_s", "Res_p", "Induc_p", "Capa_p"};
}

// The type list's item index is 0-based, so item 0 becomes load type 1. Values are typed in nH and
// pF and scaled to H and F: Ls "10.00" becomes 1e-8 H.
void TransferOneWireLoads(rlcgLine& line, const int index[2], const std::string values[2][6]) {
    static const double unit[6] = {1, 1e-9, 1e-12, 1, 1e-9, 1e-12};
    for (int end = 1; end <= 2; ++end) {
        line.SetLoadType(end, static_cast<ElectricLoadType>(index[end - 1] + 1));
        for (int k = 0; k < 6; ++k)
            line.SetParamIn(LoadKeys[k] + std::to_string(end), ParseEngValue(values[end - 1][k]) * unit[k]);
    }
}

// A single wire takes its ends from the texts. The two-wire tables are already in ohm, H and F, so
// they pass unscaled.
void UpdateLineLoads(RIState& s, const RIFields& f) {
    rlcgLine& line = *s.RILine;
    const auto& keys = LoadKeys;
    if (s.RINbWire == 1) {
        TransferOneWireLoads(line, f.LoadIndex, f.LoadValues);
        return;
    }
    // Each end fills Z1 on (1,1), Z2 on (2,2) and the mutual term on both (1,2) and (2,1).
    const std::pair<int, int> order[4] = {{1, 1}, {2, 2}, {1, 2}, {2, 1}};
    for (int end = 1; end <= 2; ++end) {
        const RILoadTable& t = end == 1 ? s.RILoadMTL1 : s.RILoadMTL2;
        LineLoadMatrix& m = end == 1 ? line.Load1MTL : line.Load2MTL;
        for (const auto& [r, c] : order) {
            // (2,1) is not stored: it takes the (1,2) network.
            const int tr = r == 2 && c == 1 ? 1 : r, tc = r == 2 && c == 1 ? 2 : c;
            m(r, c).LoadType = t.LoadType[tr][tc];
            const double v[6] = {t.Rs[tr][tc], t.Ls[tr][tc], t.Cs[tr][tc], t.Rp[tr][tc], t.Lp[tr][tc], t.Cp[tr][tc]};
            for (int k = 0; k < 6; ++k) line.SetLoadMTL(end, r, c, keys[k], v[k]);
        }
    }
}

// Must be called after any of the three angles changes; the far-field sweep calls it for each
// combination. The product RotAz·(RotElev·RotPol) applied to a vector rotates by polarization
// first, then elevation, then azimuth.
void UpdateWaveRotation(RIState& s) {
    s.RIRotAz = Matrix3DcomplexRotation(2, s.RIAzimuth * DegToRad);
    s.RIRotElev = Matrix3DcomplexRotation(1, s.RIElevation * DegToRad);
    s.RIRotPol = Matrix3DcomplexRotation(0, s.RIPolarisation * DegToRad);
    s.RIRotWave = Matrix3DcomplexMul(s.RIRotAz, Matrix3DcomplexMul(s.RIRotElev, s.RIRotPol));
}

namespace {

// Outside list mode one amplitude fills the whole plan; in list mode RIEAmpl already holds the
// list's values. H follows per frequency as E / Z: 100 V/m over 377 ohm gives about 0.265 A/m. An
// inclination of 90 gives an elevation of 0.
bool PlaneWave(RIState& s, const RIFields& f) {
    const int n = s.RINbFreq;
    if (s.RIFreqMode != "List") {
        const double e = ParseEngValue(f.AmplFF);
        if (e <= 0) {
            RIMessage("Electric field amplitude must be greater than zero !", "Error");
            return false;
        }
        for (int i = 1; i <= n; ++i) s.RIEAmpl[i] = e;
    }
    const double z = ParseEngValue(f.ZFF);
    if (z <= 0) {
        RIMessage("Wave impedance must be greater than zero !", "Error");
        return false;
    }
    s.RIZWave = z;
    for (int i = 1; i <= n; ++i) s.RIHAmpl[i] = s.RIEAmpl[i] / s.RIZWave;
    s.RIAzimuth = ParseEngValue(f.Azimuth);
    const double incl = ParseEngValue(f.Incl);
    if (incl < 0 || incl > 90) {
        RIMessage("The inclination must range between 0° and 90° !", "Error");
        return false;
    }
    s.RIInclination = incl;
    s.RIElevation = 90 - incl;
    s.RIPolarisation = ParseEngValue(f.Polar);
    UpdateWaveRotation(s);
    return true;
}

// The dipole kinds: the moment, the orientation and a centre above the line.
bool Dipole(RIState& s, const RIFields::Dipole& d, const char* moment, const char* theta, const char* above) {
    // Outside list mode the typed moment fills every frequency of the plan.
    if (s.RIFreqMode != "List") {
        const double m = ParseEngValue(d.Moment);
        if (m <= 0) {
            RIMessage(moment, "Error");
            return false;
        }
        for (int i = 1; i <= s.RINbFreq; ++i) s.RIMoment[i] = m;
    }
    s.RIProbePhi = ParseEngValue(d.Phi);
    const double th = ParseEngValue(d.Theta);
    if (th < 0 || th > 180) {
        RIMessage(theta, "Error");
        return false;
    }
    s.RIProbeTheta = th;
    // Positions are typed in mm and kept in metres: 2.50 becomes 0.0025.
    const double x = ParseEngValue(d.X) * 0.001, y = ParseEngValue(d.Y) * 0.001;
    s.RIProbeCentre.x = x;
    s.RIProbeCentre.y = y;
    const double z = ParseEngValue(d.Z);
    // GenerateGeometry gives the Bifilar type no "H", so only a positive z is required there.
    // Other types compare z in metres with the line's H parameter.
    const bool aboveLine = s.RILineType == Bifilar ? z > 0 : z * 0.001 > s.RILine->GetParamIn("H");
    if (!aboveLine) {
        RIMessage(above, "Error");
        return false;
    }
    s.RIProbeCentre.z = z * 0.001;
    return true;
}

}  // namespace

// Kind 3 reads nothing here: RI_computation_FF_Param checks its own amplitude and impedance. For
// that reason this step shows no status text for it.
bool UpdateDisturbance(RIState& s, const RIFields& f, const RIOutput& out) {
    bool ok = true;
    switch (s.RIDisturbance) {
        case 0: ok = PlaneWave(s, f); break;
        case 1:
            ok = Dipole(s, f.Mag, "Magnetic moment amplitude must be greater than zero !",
                        "The vertical orientation of the magnetic dipole must range between 0° and 180° !",
                        "The magnetic dipole must be placed above the line !");
            break;
        case 2:
            ok = Dipole(s, f.Elec, "Electric moment amplitude must be greater than zero !",
                        "The vertical orientation of the electric dipole must range between 0° and 180° !",
                        "The electric dipole must be placed above the line !");
            break;
        case 3: return true;
        default:
            ok = Dipole(s, f.Param, "Electric or Magnetic moment amplitude must be greater than zero !",
                        "The vertical orientation of the electric or magnetic dipole must range between 0° and 180° !",
                        "The electric or magnetic dipole must be placed above the line !");
    }
    // The specific box came first from PlaneWave or Dipole; the status bar gets the general text.
    if (!ok) out.Show(s.RIDisturbance == 0 ? "Erroneous far-field parameter !" : "Erroneous near-field parameter !");
    return ok;
}

RIRunResult Launch_RI_Computation(RIState& s, const RIFields& f, const RIOutput& out) {
    if (!GenerateGeometry(s, f, out)) return RIRunResult::Failed;
    rlcgLine& line = *s.RILine;
    // A failed extraction resets the line's outputs so none of them carry over from an earlier
    // line.
    if (!line.ExtractRLCGParam(s.RILineType)) {
        line.ReinitAllParamOut();
        RIMessage(line.ReadErrorMessage(), "Error");
        return RIRunResult::Failed;
    }
    // A list that gave no plan stops here, so the coupling never runs on the previous frequencies.
    if (!SetCalculFreq(s, f.Plan, out)) return RIRunResult::Failed;
    UpdateLineLoads(s, f);
    if (!UpdateDisturbance(s, f, out)) return RIRunResult::Failed;
    // The box count taken before the driver shows whether the driver explained its own failure.
    const int shown = RIMessagesShown();
    bool ok = false;
    switch (s.RIDisturbance) {
        case 0: ok = RI_computation_FF(s, out); break;
        case 1:
        case 2: ok = RI_computation_NF(s, out); break;
        case 3: ok = RI_computation_FF_Param(s, f, out); break;
        default: ok = RI_computation_NF_Param(s, f, out);
    }
    // Stopped is true only when a driver asked out.Stop and the user had asked to stop, so a
    // cancel is told apart from a failure.
    if (!ok && out.Stopped()) {
        out.Show("Simulation cancelled.");
        return RIRunResult::Cancelled;
    }
    if (!ok) {
        // A refusal the computation explained itself (a result file not
        // chosen, a parameter out of range) needs no second box.
        if (RIMessagesShown() == shown) RIMessage("Error in the field-to-line coupling computation !", "Error");
        return RIRunResult::Failed;
    }
    return RIRunResult::Done;
}
