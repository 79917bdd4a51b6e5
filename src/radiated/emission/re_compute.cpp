/*
 * Checks and computes the far field of a microstrip line for the radiated-emission window. Both
 * refusal functions run the same field checks through a FieldReader and return its error text,
 * empty when every field passes. REGenerateGeometry writes the geometry into the rlcgLine.
 * REComputePoint then extracts the line at the frequency and evaluates the simple or the Leone
 * model once. RERunSweep fills the sweep's points and evaluates the model at each one,
 * re-extracting the line per frequency when needed.
 */
#include "radiated/emission/re_compute.h"

#include "interconnect/lines/interco_listing.h"
#include "radiated/immunity/ri_setup.h"
#include "radiated/immunity/ri_state.h"
#include "util/eng_number.h"
#include "util/field_reader.h"


namespace {

constexpr double DegToRad = 0.017453292519943295;

struct Inputs {
    double f, r, theta, phi;
};

// The angles enter the Leone model only; the simple model hides their fields.
Inputs ReadInputs(const REFields& f) {
    const bool leone = f.Model == 1;
    return {ParseEngValue(f.Freq), ParseEngValue(f.R), leone ? ParseEngValue(f.Theta) * DegToRad : 0,
            leone ? ParseEngValue(f.Phi) * DegToRad : 0};
}

// The line at frequency fr with its loads evaluated there.
bool ExtractAt(rlcgLine& line, double fr) {
    line.SetParamIn("F", fr);
    return line.ExtractRLCGParam(line.LineType);
}

// Both terminal loads, 1 and 2, are evaluated at the same frequency as the line.
void LoadsAt(rlcgLine& line, double fr) {
    line.ComputeLoadOneWireImpedance(1, fr, 0, 0);
    line.ComputeLoadOneWireImpedance(2, fr, 0, 0);
}

// Leone: the voltage as typed. Simple: the current in amperes, converted from dBuA when that unit
// is chosen.
double Excitation(const REFields& f) {
    if (f.Model == 1) return ParseEngValue(f.Voltage);
    const double i = ParseEngValue(f.Current);
    return f.CurrentDb ? DbuAToAmp(i) : i;
}

// Theta, from the line's normal, runs from 0 to 90 degrees: beyond, the point
// would lie under the ground plane.
constexpr double ThetaMax = 90;

// The fields a computation reads, into `r`, with the bounds the line model
// takes: a size or permittivity it would refuse, a frequency of 0, an
// observation point at distance 0 (which has no field) or beyond the half
// space above the board is refused here by name, before the line or the
// result shown changes.
void ReadREFields(const REFields& f, FieldReader& r) {
    // The size bounds match those REGenerateGeometry passes, so a size accepted here is accepted
    // there too.
    constexpr double smallest = 0.0001, largest = 1e9;  // mm
    r.WithinScaled(f.W, "Width (w)", smallest, largest), r.WithinScaled(f.T, "Thickness (t)", smallest, largest);
    r.WithinScaled(f.H, "Heigth (h)", smallest, largest), r.WithinScaled(f.L, "Length (L)", smallest, largest);
    r.Within(f.Epsr, "Dielectic perm", 1, 1000);
    r.Positive(f.Freq, "Frequency (Hz)"), r.Positive(f.R, "Distance obs. point (m)");
    if (f.Model == 1) {
        // Phi may be any number; Theta must lie within 0 to ThetaMax.
        r.Within(f.Theta, "Theta (\u00b0)", 0, ThetaMax), r.Number(f.Phi, "Phi (\u00b0)");
        r.Number(f.Voltage, "Excitation (x=-L/2)");
        ReadOneWireLoadFields(f.LoadValues, r);
    } else {
        r.Number(f.Current, f.CurrentDb ? "Current (dBuA)" : "Current (A)");
    }
}

}  // namespace

std::string REFieldsRefusal(const REFields& f) {
    FieldReader r;
    ReadREFields(f, r);
    return r.Error();
}

std::string RESweepRefusal(const REFields& f, int kind, const std::string& min, const std::string& max,
                           const std::string& count) {
    FieldReader r;
    ReadREFields(f, r);
    // Only a Theta sweep (kind 1) bounds its ends to 0 to 90; frequency and Phi ends need only be
    // numbers, then min and max are checked in order.
    const bool theta = kind == 1;
    const double lo = theta ? r.Within(min, "Min. value", 0, ThetaMax) : r.Number(min, "Min. value");
    const double hi = theta ? r.Within(max, "Max. value", 0, ThetaMax) : r.Number(max, "Max. value");
    r.Ordered(lo, hi, "Min. value", "Max. value");
    REPointCount(count, r);
    return r.Error();
}

void REGenerateGeometry(rlcgLine& line, const REFields& f) {
    line.LineType = Microstrip;
    FieldChain c(line);
    // A single conductor, no loss tangent and a fixed conductivity; the rest comes from the
    // fields.
    c.Pass("N", 1);
    constexpr double lo = 0.0001, hi = 1e9;
    c.Dim(f.W, "W", lo, hi), c.Dim(f.H, "H", lo, hi), c.Dim(f.T, "T", lo, hi), c.Dim(f.L, "Leng", lo, hi);
    c.Field(f.Epsr, "epsr", 1, 1000, 4, 1);
    c.Pass("LossTan", 0);
    c.Pass("Cond", 5.8e7);
    // The frequency is passed only once the earlier fields went through; a frequency of 0 or less
    // stops the chain.
    if (c.Going()) {
        const double fr = ParseEngValue(f.Freq);
        if (fr > 0) {
            c.Pass("F", fr);
        } else {
            RIMessage("Min. frequency must be > 0 !", "Error");
            c.read = false;
        }
    }
    if (!c.read) {
        RIMessage("Erroneous geometric or electrical parameter !", "Error");
        line.EraseErrorMessage();
    } else if (!c.accepted) {
        RIMessage(line.ReadErrorMessage(), "Error");
    }
}

REPoint REComputePoint(rlcgLine& line, const REFields& f) {
    const Inputs in = ReadInputs(f);
    REGenerateGeometry(line, f);
    REPoint p;
    p.Ok = ExtractAt(line, in.f);
    // Zc, eps_eff and the quarter-wave frequency are copied before the check, so a failed
    // extraction still reports the line's values.
    p.Zc = line.Zc_se, p.EpsEff = line.eps_eff, p.FQuarter = line.FreqLambdaSur4;
    if (!p.Ok) return p;
    const double x = Excitation(f);
    if (f.Model == 1) {
        TransferOneWireLoads(line, f.LoadIndex, f.LoadValues);
        LoadsAt(line, in.f);
        p.E = ComputeMicrostripEmission_Leone(line, in.f, in.r, in.theta, in.phi, x);
    } else {
        p.E = ComputeMicrostripEmission_Simple(line, in.f, in.r, x);
    }
    // dB: fixed text with 2 decimals; linear: engineering text with 4.
    p.Text = f.FieldDb ? FormatFixed(EmissionToDb(p.E), 2) : FormatEngValue(p.E, 4);
    return p;
}

bool RERunSweep(rlcgLine& line, const REFields& f, int kind, const std::string& min, const std::string& max,
                const std::string& count, RESweep& sweep) {
    FieldReader counted;
    // The points are filled before the line is built, so sweep already holds the new points when
    // the extraction below fails.
    REFillPoints(sweep, kind, ParseEngValue(min), ParseEngValue(max), REPointCount(count, counted));
    const Inputs in = ReadInputs(f);
    REGenerateGeometry(line, f);
    if (!ExtractAt(line, in.f)) return false;
    const double x = Excitation(f);
    if (f.Model == 1) {
        TransferOneWireLoads(line, f.LoadIndex, f.LoadValues);
        LoadsAt(line, in.f);
    }
    // Points are 1-based. A Leone frequency sweep re-extracts the line and its loads at each
    // point, while the simple model takes the point's frequency only as an argument.
    for (int i = 1; i <= sweep.N; ++i) {
        const double v = sweep.Internal[i];
        double e;
        if (f.Model == 1) {
            if (kind == 0) {
                ExtractAt(line, v);
                LoadsAt(line, v);
            }
            e = ComputeMicrostripEmission_Leone(line, kind == 0 ? v : in.f, in.r, kind == 1 ? v : in.theta,
                                                kind == 2 ? v : in.phi, x);
        } else {
            e = ComputeMicrostripEmission_Simple(line, kind == 0 ? v : in.f, in.r, x);
        }
        // Results are stored in the field unit chosen when the sweep runs.
        sweep.Result[i] = f.FieldDb ? EmissionToDb(e) : e;
    }
    return true;
}
