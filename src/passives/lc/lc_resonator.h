#pragma once
// The LC resonator and filter model: on a frequency sweep, the impedance of a
// resistor-inductor-capacitor resonator (series, parallel, or two series
// branches in parallel) and the insertion loss of a first-, second- or
// third-order LC low-pass between a source and a load resistance. Every setter
// checks its value and repairs a refused one; FillAllTable fills the tables.
// Beside it, the values the LC window derives from the model (cut-off
// estimates, the plotted curves) and the text of its report.
#include "util/complex_math.h"

#include <string>
#include <vector>

enum class TypeResonateurLC { Series, Parallel, TwoParallel };
enum class TypeFiltreLC { Ordre1_L, Ordre1_C, Ordre2_LC, Ordre2_CL, Ordre3_LCL, Ordre3_CLC };

class LCObject {
public:
    static constexpr int MaxFreq = 500;

    // Constructed with the defaults (SetDefaultParameter).
    LCObject();

    void SetDefaultParameter();
    bool SetNbFreq(int NFreq);
    bool SetFminFmax(double FreqMin, double FreqMax);
    void SetLinLogScale(bool LinOrLog);  // true: linear sweep
    // Number 2 sets L2 (C2); any other number L1 (C1).
    bool SetInducResoFiltre(double Induc, int Number);
    bool SetCapaResoFiltre(double Capa, int Number);
    bool SetResReso(double Res);
    bool SetZloadFiltre(double Zout);
    bool SetZsourceFiltre(double Zin);
    void SetResoType(TypeResonateurLC ResoType);
    void SetFiltreType(TypeFiltreLC FiltreType);

    double ComputeResonantFreqLC() const;      // 1 / (2 pi sqrt(L1 C1))
    double ComputeZ_Induc(double freq) const;  // 2 pi f L1
    double ComputeZ_Capa(double freq) const;   // 1 / (2 pi f C1)

    bool FillFreqCalcul();
    bool FillZf_Reso();
    bool FillILf_Filter();
    // The three fills; a failing one shows MessageError in an "Error" box (the
    // sweep's failure ends the sequence). Returns StatusLC after the last.
    bool FillAllTable();

    int NbFreq = MaxFreq;
    double Fmin = 1e4, Fmax = 1e8;
    bool Flin_or_log = false;
    double L1 = 1e-6, L2 = 1e-6;
    double C1 = 1e-7, C2 = 1e-7;
    double R1 = 0.1;
    double Zload = 50, Zsource = 50;
    TypeResonateurLC StructResoLC = TypeResonateurLC::Series;
    TypeFiltreLC StructFiltreLC = TypeFiltreLC::Ordre2_LC;
    // The tables, point i of the sweep at index i - 1 (NbFreq points after a fill).
    std::vector<double> Freq, Puls;
    std::vector<complexe> Zf;
    std::vector<double> Lf, Cf;
    std::vector<complexe> ILf;
    bool StatusLC = true;
    std::string MessageError;

private:
    bool Refuse(const char* message);
    // Stores a positive value; otherwise puts the reset value and refuses.
    bool SetPositive(double& field, double value, double reset, const char* message);
    bool ElementsMissing();
};

// The cut-off estimates of the chosen filter (Hz): F3dB where the first-order
// term of the insertion-loss ratio reaches 1 (the highest-order term for the
// third-order filters), Fasym where the highest-order term reaches 1.
struct LCCutOff {
    double F3dB = 0, Fasym = 0;
};
LCCutOff ComputeLCCutOff(const LCObject& lc);

// sqrt(L1 / C1); sqrt(10) when the last setter failed.
double LCCharacteristicImpedance(const LCObject& lc);

// One plotted curve: its name, its data type and a value per sweep point.
struct LCCurve {
    std::string Name, TypeData;
    std::vector<double> Values;
};
// The filter page: |ILf| named "IL(f)"; the resonator page: |Zf| "Z_LC(f)", Lf
// "Z_L(f)" and Cf "Z_C(f)". In decibels every value v becomes TwentyLog10(v).
std::vector<LCCurve> LCPlotCurves(const LCObject& lc, bool filter, bool dB);
// The Y axis title of a page.
std::string LCYAxisTitle(bool filter, bool dB);

// A range of the plot, lo < hi.
struct LCRange {
    double lo = 0, hi = 0;
};
// The frequency range [lo, hi] widened by whole decades, where needed, so that
// the resonance of L1 and C1 (and of L2 and C2 for two branches) lies at least
// half a decade inside it; a range that holds them stays as it is.
LCRange LCRangeWithResonances(const LCObject& lc, LCRange range);
// A range that holds every finite value (every positive one on a logarithmic
// axis) with a margin: whole decades on a logarithmic axis, multiples of ten on
// a linear one. {0, 0} when there is no such value.
LCRange LCValueRange(const std::vector<double>& values, bool logAxis);

// What the report header says besides the tables: the texts of the value fields
// exactly as typed, the chosen filter's item text and the creation stamp.
struct LCReportFields {
    bool Filter = false, dB = false;
    std::string Created;  // date and time
    std::string FilterItem;
    std::string L1, C1, R1, L2, C2, Zsource, Zload;
};
// The report: the header lines and one line per sweep point (frequency, value of
// curve 1, phase of ILf or Zf in degrees, tab-separated), lines ending in LF.
std::string LCReportText(const LCObject& lc, const LCReportFields& fields);
