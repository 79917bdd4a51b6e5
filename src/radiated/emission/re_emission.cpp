/*
 * Computes the field radiated by a microstrip line with two models, converts between dBµ levels
 * and linear values, lays out the points of a sweep and writes a finished sweep as a two-column
 * text table. The simple model uses only the line's length, height and phase velocity. The Leone
 * model also reads the line's propagation constant, characteristic impedance and the reflection
 * coefficients and impedance of both loads, so the rlcgLine must already hold values for the
 * frequency asked. Sweep arrays are used from index 1 to N; slot 0 is left untouched.
 */
#include "radiated/emission/re_emission.h"

#include "radiated/immunity/ri_result_file.h"
#include "util/eng_number.h"
#include "util/fichier.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

using cd = std::complex<double>;

constexpr double LightRE = 2.999e8;
constexpr double Mu0RE = 1.2566371e-6;
constexpr double FourPi = 12.566370614359172;

// Copies the line's own complex type into std::complex so the Leone formula can use the standard
// operators.
cd Std(complexe z) { return {z.Re, z.Im}; }
// e^(-j x)
cd ExpMinusJ(double x) { return std::polar(1.0, -x); }

}  // namespace

// The 1e-18 keeps log10 finite for a zero input: x = 0 gives -360 + 120 = -240, while 1 V/m gives
// 120 dBµV/m.
double EmissionToDb(double x) { return 20 * std::log10(std::fabs(x) + 1e-18) + 120; }
double DbuAToAmp(double db) { return std::pow(10.0, db / 20) * 1e-6; }

double ComputeMicrostripEmission_Simple(const rlcgLine& line, double f, double r, double I) {
    const double L = line.Length, h = line.Height, v = line.Vp(1, 1);
    // The first branch is taken while a quarter wavelength v/(4f) is longer than the line, that is
    // below f = v/(4L); with v = 1.5e8 m/s and L = 0.1 m the switch happens at 375 MHz.
    if (0.25 * v / f > L) return 7.895683520871488e-6 / (LightRE * r) * h * L * f * f * I;
    return 2.5132741228718346e-6 / r * h * f * I;
}

double ComputeMicrostripEmission_Leone(const rlcgLine& line, double f, double r, double theta, double phi, double V) {
    const double L = line.Length, h = line.Height, er = line.epsrDielec;
    // The magnitude of the propagation constant Gamma_se serves as the phase constant beta in
    // every exponential below.
    const double beta = std::abs(Std(line.Gamma_se));
    const cd G1 = Std(line.Load1.Refl), G2 = Std(line.Load2.Refl), Z1 = Std(line.Load1.Impedance);
    const cd Zc = Std(line.Zcarac(1, 1));
    const cd j(0, 1);
    const double w = 2 * 3.141592653589793 * f, k0 = w / LightRE;
    const double a = k0 * std::sin(theta) * std::cos(phi);
    const cd S1 = (1.0 - ExpMinusJ((beta - a) * L)) / (beta - a) +
                  G2 * ExpMinusJ(2 * beta * L) * (1.0 - ExpMinusJ(-(beta + a) * L)) / (beta + a);
    const cd S2 = j * h * ((1.0 - G2 * ExpMinusJ(beta * L)) - ExpMinusJ((beta - a) * L) * (1.0 - G2));
    // Dividing by 1 - G1·G2·e^(-2jβL) sums the waves that bounce back and forth between the two
    // loads.
    const cd K = (w * Mu0RE / (FourPi * r)) * V * ExpMinusJ(k0 * r) / (1.0 - G1 * G2 * ExpMinusJ(2 * beta * L)) /
                 (Z1 + Zc);
    const double st = std::sin(theta);
    const cd Ptheta = j * 2.0 * k0 * h * std::cos(phi) * (st * st / er - 1);
    const cd Pphi = j * 2.0 * k0 * h * std::cos(theta) * std::sin(phi);
    const double Qtheta = 2 * st / er;
    const cd Etheta = K * (S1 * Ptheta + S2 * Qtheta), Ephi = K * S1 * Pphi;
    // The result is the magnitude of the total field, combining the theta and phi components in
    // quadrature.
    return std::sqrt(std::norm(Etheta) + std::norm(Ephi));
}

std::string CurrentToDbText(const std::string& ampText) { return FormatFixed(EmissionToDb(ParseEngValue(ampText)), 2); }
std::string CurrentToAmpText(const std::string& dbText) { return FormatEngValue(DbuAToAmp(ParseEngValue(dbText)), 3); }

int REPointCount(const std::string& text, FieldReader& fields) {
    return std::min(fields.Count(text, "Nb of pts (<100)"), REMaxPoints);
}

void REFillPoints(RESweep& sweep, int kind, double min, double max, int count) {
    // Angle bounds are typed in degrees and converted to radians for computing; frequency values
    // are used as typed.
    const double toInternal = kind == 0 ? 1 : 3.141592653589793 / 180;
    sweep.N = std::clamp(count, 1, REMaxPoints);
    // With a single point the step is 0, so only min is stored. Example: min 0, max 90, count 4
    // gives step 30, Display 0, 30, 60, 90 and Internal 0, π/6, π/3, π/2.
    const double step = sweep.N >= 2 ? (max - min) / (sweep.N - 1) : 0;
    for (int i = 1; i <= sweep.N; ++i) {
        sweep.Display[i] = min + (i - 1) * step;
        sweep.Internal[i] = min * toInternal + (i - 1) * step * toInternal;
    }
}

std::string SaveParamAnalysisResult(const RESweep& sweep, const std::string& title, bool db,
                                    const std::string& fileName, std::string& error) {
    // A name that already exists is kept as given; any other name has its extension replaced by
    // ".txt".
    const std::string name = FileExists(fileName) ? fileName : StripExtension(fileName) + ".txt";
    Fichier file;
    SetUpTextTable(file, name, "");
    file.SetNbColumnDataTabule(2);
    file.UseDefinedSeparateur = true;
    file.SeparateurColTab[1] = " ";
    file.SeparateurColTab[2] = "";
    // When the file cannot be opened, the file's message is handed back through error and the
    // empty name tells the caller nothing was written.
    if (!file.OpenFile()) {
        error = file.MessageError;
        return {};
    }
    file.AddLineHeader("|" + title + (db ? " | Efield (dBµV/m)" : " | Efield (V/m)"));
    file.WriteHeaderToFile();
    file.EraseHeader();
    // Each row holds the display value and the result, separated by one space.
    for (int i = 1; i <= sweep.N; ++i) {
        file.AddStringToDataTabule(FloatToStrDot(sweep.Display[i]), 1);
        file.AddStringToDataTabule(FloatToStrDot(sweep.Result[i]), 2);
        file.AddDataTabuleToFile();
    }
    file.CloseFile();
    return name;
}
