/*
 * Reads the schematic's `.scan` text items into the shared scan settings, and records in a
 * ScanDirectiveResult which fields changed. ReadScanDirective walks the text table in order and
 * marks each active directive item as a command. It then passes the item to ApplyScanDirective,
 * which splits the text into the shared word buffer and reads each word through Word with that
 * word's own range. Every item writes into the same ScanState and result, so a later item
 * overwrites an earlier one field by field.
 */
#include "nearfield/scan/scan_directive.h"

#include "schematic/spice_names.h"
#include "schematic/tables.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/globals.h"
#include "util/rounding.h"
#include "util/text_words.h"

namespace {

// Word i of the split line read in SPICE notation within [lo, hi]; false when
// it is no number or lies outside.
bool Word(int i, double lo, double hi, double& value) {
    bool ok = false;
    // Reads the buffer filled by SplitLineIntoWords, so the line must be split before any call.
    ParseSpiceReal(Util().LineWords[static_cast<std::size_t>(i)], value, ok, lo, hi, 0);
    return ok;
}

void SetFrequencyList(ScanState& s, ScanDirectiveResult& r) {
    // Rebuilds the list from FreqMin, FreqStep and FreqCount, so these must be set first. Example:
    // 1e8 Hz, a step of 5e7 and a count of 3 give items for 100, 150 and 200 MHz.
    r.FreqListSet = true;
    r.FreqList.clear();
    for (int k = 1; k <= s.FreqCount; ++k) r.FreqList.push_back(FrequencyItemText(s.FreqMin + (k - 1) * s.FreqStep));
}

}  // namespace

std::string FrequencyItemText(double hz) { return FixedDot(hz / 1e6, 4, 3); }

bool IsScanDirective(const std::string& text) {
    // Requiring more than five characters keeps substr in range and rejects a bare ".scan" with no
    // arguments.
    return text.size() > 5 && text[0] == '.' && AsciiLowerCase(text.substr(0, 5)) == ".scan";
}

void ApplyScanDirective(const std::string& text, ScanState& s, ScanDirectiveResult& r) {
    SplitLineIntoWords(text);
    const int n = Util().LineWordCount;
    // The count includes the keyword itself. Counts of 1, 6 or more than 7 leave everything
    // unchanged.
    const bool shortForm = n >= 2 && n <= 5;
    const bool longForm = n == 7;
    if (!shortForm && !longForm) return;
    double v = 0;
    // Word 2 is the step in both forms.
    if (Word(2, 1e-6, 1, v)) s.ScanStep = v, r.StepSet = true;
    if (shortForm) {
        if (n >= 3 && Word(3, 1000, 1e10, v)) {
            // A single frequency: the minimum, the maximum and the displayed frequency all take
            // it, with a zero step.
            s.DisplayFrequency = s.FreqMin = s.FreqMax = v;
            s.FreqCount = 1;
            s.FreqStep = 0;
            r.FreqMinSet = r.FreqMaxSet = true;
            r.FreqCountPosition = 1;
            SetFrequencyList(s, r);
        }
        if (n >= 4 && Word(4, 1e-6, 1, v)) s.ScanAltitude = v, r.ScanAltitudeSet = true;
        if (n >= 5 && Word(5, 1e-6, 1, v)) s.DipoleAltitude = v, r.DipoleAltitudeSet = true;
        return;
    }
    if (Word(3, 1000, 1e10, v)) {
        s.DisplayFrequency = s.FreqMin = v;
        r.FreqMinSet = true;
        r.FreqCountPosition = 1;
    }
    if (Word(4, 1000, 1e10, v)) {
        s.FreqMax = v;
        r.FreqMaxSet = true;
        r.FreqCountPosition = 1;
    }
    // The count is limited to 1..10 and rounded; a count of 1 gets step 0 so there is no division
    // by zero. Example: fmin 1e8, fmax 3e8 and count 3 give a step of 1e8. If word 4 did not
    // parse, the step uses the earlier FreqMax.
    if (Word(5, 1, 10, v)) {
        const int count = RoundToInt(v);
        s.FreqCount = count;
        s.FreqStep = count == 1 ? 0 : (s.FreqMax - s.FreqMin) / (count - 1);
        r.FreqCountPosition = count;
        SetFrequencyList(s, r);
    }
    if (Word(6, 1e-6, 1, v)) s.ScanAltitude = v, r.ScanAltitudeSet = true;
    if (Word(7, 1e-6, 1, v)) s.DipoleAltitude = v, r.DipoleAltitudeSet = true;
}

ScanDirectiveResult ReadScanDirective() {
    ScanDirectiveResult r;
    SchematicState& sch = Sch();
    for (int i = 1; i <= sch.TextCount; ++i) {
        SchematicText* t = sch.Texts.Get(i);
        if (!t || !t->Active || !IsScanDirective(t->Text)) continue;
        // The item is marked before it is applied, whether or not its words parse.
        t->Command = 1;
        ++r.Items;
        ApplyScanDirective(t->Text, Scan(), r);
    }
    return r;
}
