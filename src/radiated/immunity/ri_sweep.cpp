/*
 * Runs the parametric sweeps. AngleSweep and PositionSweep turn start, stop and step into a count
 * and an exact step. Indices maps a combination number onto one index per swept quantity. RunSweep
 * walks the plan, calling prepare once per frequency and then combination for each combination.
 * For every frequency it writes a row with one column per combination and keeps the average in
 * RIVLoad1Mag and the maximum in RIVLoad2Mag. The two drivers check the entries, build the header
 * and the callbacks, and hand them to RunSweep.
 */
#include "radiated/immunity/ri_sweep.h"

#include "radiated/immunity/nf_coupling.h"
#include "radiated/immunity/ri_farfield.h"
#include "radiated/immunity/ri_result_file.h"
#include "util/clock.h"
#include "util/eng_number.h"
#include "util/fichier.h"
#include "util/rounding.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;
// A complex number with the given real part and no imaginary part.
complexe C(double re) { return MakeComplex(re, 0); }

// Quotients above this would not give a storable count; checking them before
// rounding also keeps a tiny step from overflowing the integer conversion.
constexpr long double MaxQuotient = RIMaxSweepCount + 0.5L;

// The sweep as the table file sees it: the header lines, the number of
// combinations, the end recorded and what one frequency and one combination
// compute.
struct SweepRun {
    std::vector<std::string> header;
    // The product of the three counts, checked by TooManyCombinations before the run is built.
    int total = 1;
    // 0 records the first end (RIVLoad1), 1 the second (RIVLoad2).
    int load = 0;
    std::function<void(int i)> prepare;
    // Sets up combination c at frequency i and runs the model; false when the model failed.
    std::function<bool(int i, int c)> combination;
};

const RIWireVoltages& LoadVoltages(const RIState& s, int load) { return load == 1 ? s.RIVLoad2 : s.RIVLoad1; }

// Writes the table and keeps the average and maximum of each wire per
// frequency. A model failure ends the frequency loop after its line; a stop
// asked ends it too and gives false.
bool RunSweep(RIState& s, const std::string& path, const SweepRun& r, const RIOutput& out) {
    Fichier file;
    SetUpTextTable(file, path, "|");
    file.SeparateurColGlobal = " ";
    file.UseDefinedSeparateur = false;
    file.DefaultFormat = "%e";
    file.UsedDefinedFormat = false;
    // A refused overwrite leaves the file closed: the run still fills the plot.
    file.OpenFile();
    for (const std::string& line : r.header) file.AddLineHeader(line);
    file.WriteHeaderToFile();
    file.EraseHeader();
    // Column 1 is the frequency and column c + 1 holds combination c.
    file.SetNbColumnDataTabule(r.total + 1);
    out.Show("Start simulation: " + std::to_string(s.RINbFreq) + " frequencies.");
    bool ok = true;
    // A failure or a stop ends the loop only after that frequency's row is written.
    for (int i = 1; i <= s.RINbFreq && ok; ++i) {
        file.AddNbToDataTabule(s.RIFreq[i], 1);
        r.prepare(i);
        double max1 = 0, max2 = 0, sum1 = 0, sum2 = 0;
        for (int c = 1; c <= r.total; ++c) {
            ok = r.combination(i, c);
            const auto& v = LoadVoltages(s, r.load)[i];
            // Only wire 1 goes to the table; wire 2 feeds the plot's average and maximum, and is 0
            // on a single wire.
            const double u1 = ComplexAbs(v[1]), u2 = s.RINbWire == 2 ? ComplexAbs(v[2]) : 0;
            file.AddNbToDataTabule(u1, c + 1);
            // The first combination seeds both the maximum and the sum, so a maximum can be below
            // zero only if a modulus were.
            if (c == 1) {
                max1 = sum1 = u1, max2 = sum2 = u2;
            } else {
                max1 = std::max(max1, u1), max2 = std::max(max2, u2);
                sum1 += u1, sum2 += u2;
            }
        }
        file.AddDataTabuleToFile();
        // Example: three combinations giving 1, 2 and 3 V store an average of 2 in RIVLoad1Mag and
        // a maximum of 3 in RIVLoad2Mag.
        s.RIVLoad1Mag[i][1] = sum1 / r.total, s.RIVLoad1Mag[i][2] = sum2 / r.total;
        s.RIVLoad2Mag[i][1] = max1, s.RIVLoad2Mag[i][2] = max2;
        // Frequency 15 of 30 shows "50 % done".
        out.Show("Simulation: " + std::to_string(RoundToInt(100.0L * i / s.RINbFreq)) + " % done.");
        // The stop is asked once per frequency, after its row, and only while no failure already
        // ended the loop.
        if (ok && out.Stop()) ok = false;
    }
    file.EraseDataTabule();
    file.CloseFileTxt();
    return ok;
}

// The k-th of counts (outermost first) for combination c (from 1).
std::vector<int> Indices(int c, const std::vector<int>& counts) {
    std::vector<int> k(counts.size());
    int rest = c - 1;
    for (std::size_t j = counts.size(); j-- > 0;) {
        k[j] = rest % counts[j] + 1;
        rest /= counts[j];
    }
    return k;
}

bool TooManyCombinations(const std::vector<int>& counts) {
    // The product is formed in 64 bits, so large counts are compared rather than wrapped in int.
    std::int64_t n = 1;
    for (int c : counts) n *= c;
    return n > RIMaxSweepCount;
}

// The run over the combinations of counts with the header's first lines.
SweepRun StartRun(RIState& s, const RIFields& f, const std::vector<int>& counts, int load, const std::string& what) {
    SweepRun r;
    r.total = counts[0] * counts[1] * counts[2];
    r.load = load;
    r.header = {"Rudevi 2.9 - 30 October 2026", RISweepCreatedLine(),
                "Simulation of " + what + " coupling to an interconnect - Parametric analysis"};
    for (std::string& line : RILineHeader(s, f, f.DisturbanceText)) r.header.push_back(std::move(line));
    return r;
}

// load 1 names the second end's voltages. A two-wire title names only wire 1, the one column
// RunSweep writes.
std::string ColumnTitle(const RIState& s, int load, const char* listColumn) {
    std::string t = "Frequency(Hz)";
    if (s.RIFreqMode == "List") t += std::string(" ") + listColumn;
    t += load == 1 ? " List_of_Mag_V_Load2" : " List_of_Mag_V_Load1";
    t += s.RINbWire == 2 ? "_Wire1(V)" : "(V)";
    return t;
}

// An empty path, chosen or because nothing asks, is reported here; the callers then stop without
// another box.
std::string ResultFile(const RIFields& f) {
    std::string path = f.ChooseResultFile ? f.ChooseResultFile() : std::string();
    if (path.empty()) RIMessage("A result .txt file must be selected !", "Error");
    return path;
}

// RIModel 0, 1 and 2 pick the far-field method for frequency i; any other value fails the
// combination.
bool RunModel(RIState& s, int i) {
    switch (s.RIModel) {
        case 0: return RI_FF_Method_LF(s, i);
        case 1: return RI_FF_Method_HF(s, i);
        case 2: return RI_FF_Method_Worst(s, i);
        default: return false;
    }
}

}  // namespace

// The step's sign is ignored, and the step is recomputed so the last value lands on stop. 0 to 180
// by 30 gives 7 values 30 apart. 0 to 100 by 30 rounds 3.33 to 3, giving 4 values 33.33 apart. A
// zero step, equal limits or a quotient below 0.5 give only start. A NaN quotient fails the !(q <=
// MaxQuotient) test.
bool AngleSweep(double start, double stop, double step, RISweep& sweep) {
    sweep = {start, 0, 1};
    if (step == 0 || stop == start) return true;
    const long double q = std::fabs(static_cast<long double>(stop) - start) / std::fabs(step);
    if (!(q <= MaxQuotient)) return false;
    const int n = static_cast<int>(Round(q));
    if (n > RIMaxSweepCount) return false;
    if (n > 0) sweep = {start, (stop - start) / n, n + 1};
    return true;
}

// Unlike angles, the step's sign counts. 0 to 10 by 2 gives 6 positions 2 apart. 0 to -10 by 2
// gives q = -5 and WrongSide. A zero step gives the start alone, whatever the stop is.
RISweepCheck PositionSweep(double start, double stop, double step, RISweep& sweep) {
    sweep = {start, 0, 1};
    if (step == 0) return RISweepCheck::Ok;
    const long double q = (static_cast<long double>(stop) - start) / step;
    if (!(q >= -0.5L)) return RISweepCheck::WrongSide;
    if (!(q <= MaxQuotient)) return RISweepCheck::TooMany;
    const std::int64_t n = Round(q) + 1;
    if (n < 1) return RISweepCheck::WrongSide;
    if (n > RIMaxSweepCount) return RISweepCheck::TooMany;
    sweep.count = static_cast<int>(n);
    // The step is recomputed so the last position lands on stop after rounding.
    if (n > 1) sweep.step = (stop - start) / (n - 1);
    return RISweepCheck::Ok;
}

std::string RISweepCreatedLine() { return "File created: " + NowDateTimeText(); }

// Far-field amplitude and impedance are read here, since UpdateDisturbance skips kind 3. The angle
// sweeps are checked next, and then every combination runs at every frequency.
bool RI_computation_FF_Param(RIState& s, const RIFields& f, const RIOutput& out) {
    auto reject = [&out](const char* text) {
        RIMessage(text, "Error");
        out.Show("Erroneous far-field parameter !");
        return false;
    };
    bool accepted = true;
    if (s.RIFreqMode != "List") {
        const double e = ParseEngValue(f.AmplFFParam);
        if (e > 0)
            for (int i = 1; i <= s.RINbFreq; ++i) s.RIEAmpl[i] = e;
        else
            accepted = reject("Electric field amplitude must be greater than zero !");
    }
    if (accepted) {
        const double z = ParseEngValue(f.ZFFParam);
        if (z > 0) {
            s.RIZWave = z;
            for (int i = 1; i <= s.RINbFreq; ++i) s.RIHAmpl[i] = s.RIEAmpl[i] / z;
        } else {
            accepted = reject("Wave impedance must be greater than zero !");
        }
    }
    const std::string path = ResultFile(f);
    if (path.empty() || !accepted) return false;

    const auto read = [](const RIFields::Sweep& t, double& a, double& b, double& st) {
        a = ParseEngValue(t.Start), b = ParseEngValue(t.Stop), st = ParseEngValue(t.Step);
    };
    double a[3], b[3], st[3];
    // Index 0 is azimuth, 1 inclination and 2 polarization: azimuth varies slowest and
    // polarization fastest in Indices.
    read(f.AzSweep, a[0], b[0], st[0]);
    read(f.PolarSweep, a[2], b[2], st[2]);
    read(f.InclSweep, a[1], b[1], st[1]);
    const auto inRange = [](double v) { return v >= 0 && v <= 90; };
    // Checking both ends is enough: every value between them lies inside 0 to 90 too.
    if (!inRange(a[1]) || !inRange(b[1])) return reject("The inclination must range between 0° and 90° !");
    RISweep sw[3];
    bool fits = true;
    // fits comes last in the && so every sweep is filled even after one fails.
    for (int k = 0; k < 3; ++k) fits = AngleSweep(a[k], b[k], st[k], sw[k]) && fits;
    const std::vector<int> counts{sw[0].count, sw[1].count, sw[2].count};
    if (!fits || TooManyCombinations(counts))
        return reject("Too many combinations: at most 3499 are computed at each frequency !");

    SweepRun r = StartRun(s, f, counts, f.LoadFFParam, "radiated");
    if (s.RIFreqMode != "List") {
        r.header.push_back("Free space E field amplitude = " + FloatToStrDot(s.RIEAmpl[1]) + " V/m");
        r.header.push_back("Free space H field amplitude = " + FloatToStrDot(s.RIHAmpl[1]) + " A/m");
    } else {
        r.header.push_back("Incident plane wave amplitude defined by a list.");
    }
    r.header.push_back("Field-to-line coupling model = " + f.ModelText);
    const RIFields::Sweep* texts[3] = {&f.AzSweep, &f.InclSweep, &f.PolarSweep};
    const char* names[3] = {"Azimuth", "Inclination", "Polarization"};
    for (int k = 0; k < 3; ++k)
        r.header.push_back(std::string(names[k]) + " sweep = from " + texts[k]->Start + "° to " + texts[k]->Stop +
                           "° by " + texts[k]->Step + "°");
    r.header.push_back("Total iteration nb = " + std::to_string(counts[0]) + "azimuth * " + std::to_string(counts[1]) +
                       "elevation * " + std::to_string(counts[2]) + "polarization = " + std::to_string(r.total) +
                       " Iterations");
    r.header.push_back(ColumnTitle(s, r.load, "Free_Space_E_Field(V/m)"));
    r.prepare = [&s](int i) { PrepareLineAt(s, i); };
    // sw and counts are captured by reference and live until RunSweep returns. Before rotation E
    // lies along the third axis with amplitude E(i), and H along the negative second axis with
    // E(i) / Z.
    r.combination = [&s, &sw, &counts](int i, int c) {
        const std::vector<int> k = Indices(c, counts);
        s.RIAzimuth = sw[0].Value(k[0]);
        s.RIInclination = sw[1].Value(k[1]);
        s.RIElevation = 90 - s.RIInclination;
        s.RIPolarisation = sw[2].Value(k[2]);
        UpdateWaveRotation(s);
        const Point3DcomplexType e{C(0), C(0), C(s.RIEAmpl[i])}, h{C(0), C(-s.RIHAmpl[i]), C(0)};
        s.RIEinc = Matrix3DcomplexMulPoint3Dcomplex(s.RIRotWave, e);
        s.RIHinc = Matrix3DcomplexMulPoint3Dcomplex(s.RIRotWave, h);
        return RunModel(s, i);
    };
    return RunSweep(s, path, r, out);
}

// Only kinds 4 (magnetic) and 5 (electric) are swept here; the result file is asked before any
// entry is checked.
bool RI_computation_NF_Param(RIState& s, const RIFields& f, const RIOutput& out) {
    if (s.RIDisturbance != 4 && s.RIDisturbance != 5) return false;
    const std::string path = ResultFile(f);
    if (path.empty()) return false;
    auto reject = [&out](const char* text) {
        RIMessage(text, "Error");
        out.Show("Erroneous near-field parameter !");
        return false;
    };
    // Start, stop and step of x, y and z in mm: the fixed axes at their
    // default position.
    const double def[3] = {ParseEngValue(f.Param.X), ParseEngValue(f.Param.Y), ParseEngValue(f.Param.Z)};
    double a[3], b[3], st[3];
    // Fixed axes start and stop at the default position with step 0, so PositionSweep gives them
    // one point.
    for (int k = 0; k < 3; ++k) a[k] = b[k] = def[k], st[k] = 0;
    const auto read = [&](int k, const RIFields::Sweep& t) {
        a[k] = ParseEngValue(t.Start), b[k] = ParseEngValue(t.Stop), st[k] = ParseEngValue(t.Step);
    };
    const int kind = f.SweepNF;
    // SweepNF 0, 1 or 2 sweeps that axis alone; 3 sweeps x from XSweepNF and y from YSweepNF.
    read(kind == 3 ? 0 : kind, f.XSweepNF);
    if (kind == 3) read(1, f.YSweepNF);
    RISweep sw[3];
    std::vector<int> counts(3);
    for (int k = 0; k < 3; ++k) {
        const RISweepCheck c = PositionSweep(a[k], b[k], st[k], sw[k]);
        if (c == RISweepCheck::WrongSide)
            return reject("The stop position must lie on the side of the step from the start !");
        if (c == RISweepCheck::TooMany) return reject("Too many positions: at most 3499 are computed !");
        counts[k] = sw[k].count;
    }
    if (TooManyCombinations(counts)) return reject("Too many positions: at most 3499 are computed !");

    SweepRun r = StartRun(s, f, counts, f.LoadNFParam, "near-field");
    if (s.RIFreqMode == "List")
        r.header.push_back("Moment defined by a list.");
    else if (s.RIDisturbance == 4)
        r.header.push_back("Magnetic moment amplitude = " + FloatToStrDot(s.RIMoment[1]) + " A.m²");
    else
        r.header.push_back("Electric moment amplitude = " + FloatToStrDot(s.RIMoment[1]) + " A.m");
    r.header.push_back("Probe Theta = " + f.Param.Theta + "°");
    r.header.push_back("Probe Phi = " + f.Param.Phi + "°");
    r.header.push_back("Field-to-line coupling model = " + f.ModelText);
    const char* axes[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k)
        r.header.push_back(std::string(axes[k]) + " sweep = from " + FloatToStrDot(a[k]) + "mm to " +
                           FloatToStrDot(b[k]) + "mm by " + FloatToStrDot(sw[k].step) + "mm");
    r.header.push_back("Total iteration nb = " + std::to_string(counts[0]) + "pts/X * " + std::to_string(counts[1]) +
                       "pts/Y * " + std::to_string(counts[2]) + "pts/Z = " + std::to_string(r.total) + " pts");
    r.header.push_back(ColumnTitle(s, r.load, "Moment(A.m ou A.m²)"));

    // The centre and orientation are set once; each combination then moves the centre. Angles go
    // from degrees to radians.
    NFProbe probe(s.RIDisturbance == 4 ? DipoleMagElem : DipoleElecElem);
    probe.centre = s.RIProbeCentre;
    probe.SetProbeOrientation(Pi * s.RIProbeTheta / 180, Pi * s.RIProbePhi / 180);
    probe.Zground = 0;
    // The near-field methods leave their error text here; it is shown once after the run, not per
    // combination.
    std::string error;
    // The moment and the frequency change only per frequency, so they are set before that
    // frequency's combinations.
    r.prepare = [&s, &probe](int i) {
        PrepareLineAt(s, i);
        probe.SetProbeMoment(C(s.RIMoment[i]));
        probe.SetFrequencyProbe(s.RIFreq[i]);
    };
    r.combination = [&](int i, int c) {
        const std::vector<int> k = Indices(c, counts);
        // Swept positions are in mm and the probe's centre in metres: 2.5 becomes 0.0025.
        probe.centre = {sw[0].Value(k[0]) * 0.001, sw[1].Value(k[1]) * 0.001, sw[2].Value(k[2]) * 0.001};
        switch (s.RIModel) {
            case 0: return RI_NF_Method_LF(s, i, probe, error);
            case 1: return RI_NF_Method_HF(s, i, probe, error);
            case 2: return RI_NF_Method_Worst(s, i, probe, error);
            default: return false;
        }
    };
    const bool ok = RunSweep(s, path, r, out);
    if (!error.empty()) RIMessage(error, "Error");
    return ok;
}
