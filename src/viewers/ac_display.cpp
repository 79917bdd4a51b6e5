/*
 * Keeps the curve records of one plot family and derives the AC window's texts. Add and Remove
 * keep the family within Capacity and keep its 1-based numbering in step with the engine's curves.
 * AcYAxisTitle and AcDataHeading build the axis title and grid headings from records. AcSaveText
 * builds the saved file from separate saved curves.
 */
#include "viewers/ac_display.h"

#include "util/eng_number.h"

bool AcCurveFamily::Add(const AcCurveRecord& record) {
    if (Full()) return false;
    records_.push_back(record);
    return true;
}

bool AcCurveFamily::Remove(int k) {
    if (k < 1 || k > Count()) return false;
    // k - 1 turns the 1-based curve number into a vector position; erase moves every later record
    // up by one, as the engine's curves move.
    records_.erase(records_.begin() + (k - 1));
    return true;
}

std::string AcYAxisTitle(const std::vector<AcCurveRecord>& simuCurves) {
    bool voltage = false, current = false, rad = false, degree = false;
    for (const AcCurveRecord& c : simuCurves) {
        voltage |= c.TypeData == "Voltage" || c.TypeData == "voltage";
        current |= c.TypeData == "Current" || c.TypeData == "current";
        // Only phase curves matter for the unit, and each one marks either radians or degrees.
        if (!c.MagOrPhase) (c.RadOrDegree ? rad : degree) = true;
    }
    // With no curves, the title is a non-dB magnitude title, which comes out as "Ratio".
    const bool magnitude = simuCurves.empty() || simuCurves.back().MagOrPhase;
    const bool dB = !simuCurves.empty() && simuCurves.back().dB;
    const std::string what = voltage && current ? "Voltage & Current" : voltage ? "Voltage" : current ? "Current" : "Ratio";
    if (!magnitude) {
        // A single unit is shown when all phase curves agree, otherwise both; one radian curve and
        // one degree curve give "rad & °".
        const char* unit = rad && !degree ? "rad" : degree && !rad ? "\u00B0" : "rad & \u00B0";
        return what + " (" + unit + ")";
    }
    if (voltage && current) return what + (dB ? " (dBV & dBA)" : " (V & A)");
    if (voltage) return what + (dB ? " (dBV)" : " (V)");
    if (current) return what + (dB ? " (dBA)" : " (A)");
    return dB ? "Ratio (dB)" : "Ratio";
}

std::string AcDataHeading(const AcCurveRecord& curve) {
    if (!curve.MagOrPhase) return curve.Name + (curve.RadOrDegree ? " (rad)" : " (\u00B0)");
    if (curve.TypeData == "Current") return curve.Name + (curve.dB ? " (dBA)" : " (A)");
    // The kind word is matched case-sensitively here, unlike in AcYAxisTitle, so "voltage" takes
    // the generic "(dB)" or "()" heading.
    if (curve.TypeData == "Voltage") return curve.Name + (curve.dB ? "(dBV)" : "(V)");
    return curve.Name + (curve.dB ? "(dB)" : "()");
}

std::string AcSaveText(const std::string& dateTime, const std::string& resultFile,
                       const std::vector<AcSavedCurve>& curves) {
    std::string text = "File created: " + dateTime + "\nAC simulation results from: " + resultFile + "\n|Frequency (Hz)";
    for (const AcSavedCurve& c : curves) text += "\t" + c.Name;
    text += "\n";
    if (curves.empty()) return text;
    // Rows follow the first curve's frequencies. A later curve with fewer values leaves an empty
    // cell after its TAB, and no later curve's frequencies are written.
    for (std::size_t i = 0; i < curves[0].Freq.size(); ++i) {
        text += FloatToStrDot(curves[0].Freq[i]) + " " + FloatToStrDot(curves[0].Values[i]);
        for (std::size_t k = 1; k < curves.size(); ++k)
            text += "\t" + (i < curves[k].Values.size() ? FloatToStrDot(curves[k].Values[i]) : std::string());
        text += "\n";
    }
    return text;
}
