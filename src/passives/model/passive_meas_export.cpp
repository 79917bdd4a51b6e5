/*
 * Writes the measured or smoothed impedance of a Passive as a text table or as a one-port
 * Touchstone Z file, and reads a one-port Touchstone file back as the measurement. ChosenCurve is
 * the step both exports share. It picks measured or smoothed arrays, common or differential mode,
 * and either modulus with phase in degrees or real and imaginary parts, into two 0-based columns
 * that follow Freq[1..n]. The Touchstone export always asks for modulus and phase, and both
 * exports need Meas_loaded.
 */
#include "passives/model/passive_meas_export.h"

#include "sparam/touchstone/touchstone.h"
#include "util/eng_number.h"
#include "util/file_io.h"

#include <cmath>
#include <vector>

namespace {

// 180/π, to turn phases held in radians into degrees.
constexpr double DegreesPerRadian = 57.29577951308232;

struct Curve {
    std::vector<double> first, second;  // modulus and phase (degrees), or real and imaginary parts
};

Curve ChosenCurve(const Passive& p, bool magPhase, bool smooth, bool dm) {
    Curve c;
    // The curve follows the grid but never goes past PassiveMaxPoints.
    const int n = std::min(p.NbFreq, PassiveMaxPoints);
    for (int i = 1; i <= n; ++i) {
        double a, b;
        if (smooth) {
            const CourbeZ& re = dm ? p.Zliss_dm_re : p.Zliss_re;
            const CourbeZ& im = dm ? p.Zliss_dm_im : p.Zliss_im;
            const CourbeZ& abs = dm ? p.Zliss_dm_abs : p.Zliss_abs;
            const CourbeZ& phase = dm ? p.Zliss_dm_phase : p.Zliss_phase;
            a = magPhase ? abs[i] : re[i];
            // The smoothed curve keeps its own phase array, in radians, so it is only scaled here.
            b = magPhase ? phase[i] * DegreesPerRadian : im[i];
        } else {
            const complexe z = dm ? p.Zmes_dm[i] : p.Zmes[i];
            // The measured modulus comes from Zmes_abs, so ComputeZModule must have run after Zmes
            // was filled; the phase is worked out again from Zmes itself.
            a = magPhase ? (dm ? p.Zmes_dm_abs[i] : p.Zmes_abs[i]) : z.Re;
            b = magPhase ? ComplexArg(z) * DegreesPerRadian : z.Im;
        }
        c.first.push_back(a);
        c.second.push_back(b);
    }
    return c;
}

std::vector<std::string> ModeTitle(const Passive& p, bool dm) {
    // Only a CMC component gets a title line naming the common or differential mode.
    if (p.CompoType != ComposantType::CMC) return {};
    return {dm ? "Differential-mode impedance" : "Common-mode impedance"};
}

std::string ColumnHeader(bool magPhase) {
    return magPhase ? "Freq (Hz)   Zmag (ohms)   Zphase(\xC2\xB0)" : "Freq (Hz)   Zre (ohms)   Zim(ohms)";
}

}  // namespace

std::string ZMeasTxtText(const Passive& p, const std::string& FormatZ, bool SmoothVersion, bool DM) {
    const bool magPhase = FormatZ == "MagPhase";
    std::string text;
    for (const std::string& t : ModeTitle(p, DM)) text += t + '\n';
    if (SmoothVersion) text += "Smoothed impedance curve\n";
    text += ColumnHeader(magPhase) + '\n';
    const Curve c = ChosenCurve(p, magPhase, SmoothVersion, DM);
    for (size_t i = 0; i < c.first.size(); ++i)
        text += FloatToStrDot(p.Freq[static_cast<int>(i) + 1]) + ' ' + FloatToStrDot(c.first[i]) + ' ' +
                FloatToStrDot(c.second[i]) + '\n';
    return text;
}

bool ExportZMeasTxtFile(const Passive& p, const std::string& FileName, const std::string& FormatZ,
                        bool SmoothVersion, bool DM) {
    if (!p.Meas_loaded) return false;
    WriteTextFileAtomic(FileName, ZMeasTxtText(p, FormatZ, SmoothVersion, DM));
    return true;
}

bool ExportZMeasS1PFile(const Passive& p, const std::string& FileName, const std::string& FormatZ,
                        bool SmoothVersion, bool DM) {
    if (!p.Meas_loaded) return false;
    std::vector<std::string> comments;
    for (const std::string& t : ModeTitle(p, DM)) comments.push_back("! " + t);
    comments.push_back(SmoothVersion ? "! Smoothed impedance curve" : "! Impedance curve");
    // The column header follows FormatZ even though the data written below is always modulus and
    // phase.
    comments.push_back("! " + ColumnHeader(FormatZ == "MagPhase"));
    const Curve c = ChosenCurve(p, true, SmoothVersion, DM);
    SParamSet set;
    set.Resize(1, static_cast<int>(c.first.size()));
    for (int i = 1; i <= set.PointCount(); ++i) {
        SType& v = set.At(1, i);
        v.freq = p.Freq[i];
        v.mag = c.first[static_cast<size_t>(i - 1)];
        v.phase = c.second[static_cast<size_t>(i - 1)];
    }
    WriteTouchstone(FileName, set, 'Z', 50, comments);
    return true;
}

bool ReadZMeasS1PFile(Passive& p, const std::string& FileName, std::string& message) {
    try {
        const TouchstoneData data = ReadTouchstone(FileName, 1);
        const MeasuredSParams sets = MeasuredSets(data);
        const int n = sets.Z.PointCount();
        // The count is checked before anything is written to p, so a refused file leaves the
        // earlier grid and measurement in place.
        if (n < 1 || n > PassiveMaxPoints) {
            message = "The file " + FileName + " holds " + std::to_string(n) +
                      " frequencies: a measurement holds 1 to 2001.";
            return false;
        }
        p.NbFreq = n;
        for (int i = 1; i <= n; ++i) {
            p.Freq[i] = sets.Z.At(1, i).freq;
            p.Zmes[i] = ComplexOfPoint(sets.Z.At(1, i));
        }
        // False is the value that FillFreqVector uses for ratio (logarithmic) spacing.
        p.FreqLinOrLog = false;
        p.ComputePulsation();
        p.Meas_loaded = true;
        // Port count 2 refreshes only the common-mode moduli; the differential-mode arrays keep
        // their old values.
        p.ComputeZModule("Meas", 2);
        return true;
    } catch (const RudeviError& e) {
        // A RudeviError from the reader becomes the message and a false result; other exceptions
        // are not caught here.
        message = e.what();
        return false;
    }
}
