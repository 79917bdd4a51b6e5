#pragma once
// What the AC window shows beside its plot: the records of its curves, kept in
// step with the plot engine's curve numbers, the Y-axis title, the headings of
// the data grid, and the text file of the saved curves.
#include <string>
#include <vector>

// One curve of the window (distinct from the plot engine's curve record).
struct AcCurveRecord {
    std::string Name;
    int Value = 0;  // signal number 1..5 of a signal curve; own number of a memorised curve
    bool Visible = true;
    std::string TypeData;  // "Voltage", "Current", a raw type word, or "Ratio"
    bool MagOrPhase = true;  // magnitudes (false: phases)
    bool dB = false;
    bool RadOrDegree = false;  // phases in radians (false: degrees)
};

// The records of one plot family: entry k describes curve k of the family, also
// after a removal (the later entries move up as the engine's curves do).
class AcCurveFamily {
public:
    static constexpr int Capacity = 5;
    int Count() const { return static_cast<int>(records_.size()); }
    bool Full() const { return Count() >= Capacity; }
    // Appends a record; false (nothing added) when the family is full.
    bool Add(const AcCurveRecord& record);
    // Removes record k (1-based); false when there is none.
    bool Remove(int k);
    void Clear() { records_.clear(); }
    const AcCurveRecord& operator[](int k) const { return records_.at(static_cast<std::size_t>(k - 1)); }
    AcCurveRecord& operator[](int k) { return records_.at(static_cast<std::size_t>(k - 1)); }
    const std::vector<AcCurveRecord>& Records() const { return records_; }

private:
    std::vector<AcCurveRecord> records_;
};

// The Y-axis title for the signal curves: the kinds of all of them, the
// magnitude/phase and dB flags of the last one, the phase units of all.
std::string AcYAxisTitle(const std::vector<AcCurveRecord>& simuCurves);

// The heading of a curve's column in the data grid: its name and unit.
std::string AcDataHeading(const AcCurveRecord& curve);

// One saved curve: its name and its points (frequency, value).
struct AcSavedCurve {
    std::string Name;
    std::vector<double> Freq, Values;
};
// The text of the saved curves: the creation line (with the date and time texts
// given), the result file's name, the heading "|Frequency (Hz)" with the curve
// names after TABs, then per point of the first curve its frequency, a blank,
// its value and the other curves' values after TABs; numbers in their shortest
// form with '.'.
std::string AcSaveText(const std::string& dateTime, const std::string& resultFile,
                       const std::vector<AcSavedCurve>& curves);
