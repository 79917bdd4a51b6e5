/*
 * Fills the frequency plan of RIState, either from a two-column list file whose first header line
 * names the disturbance kind, or spread linearly or logarithmically between Fmin and Fmax given in
 * MHz. Arrays are indexed from 1, and every count is clamped to 1..RIMaxFreq.
 */
#include "radiated/immunity/ri_freq_plan.h"

#include "simresults/reader_text.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/fichier.h"

#include <cmath>

namespace {

const std::string TooManyPoints = "The number of frequency is limited to " + std::to_string(RIMaxFreq) + " points.";

// Clamps to 1..RIMaxFreq: 0 or -3 gives 1, and RIMaxFreq + 5 gives RIMaxFreq.
int ClampCount(int n) {
    if (n < 2) n = 1;
    if (n > RIMaxFreq - 1) n = RIMaxFreq;
    return n;
}

}  // namespace

// The line must be longer than 14 characters and start with "|Disturbance"; the text from index 13
// to the end must match exactly, and anything else gives 0, the plane-wave kind.
int DisturbanceKindFromHeader(const std::string& line) {
    if (line.size() <= 14 || line.compare(0, 12, "|Disturbance") != 0) return 0;
    const std::string kind = line.substr(13);
    if (kind == "NearFieldMag") return 1;
    if (kind == "NearFieldElec") return 2;
    if (kind == "FarFieldParam") return 3;
    return 0;
}

RIListRead readFreqList(RIState& s, const std::string& path, const RIOutput& out) {
    Fichier file;
    file.SetFileReadOperation();
    file.SetFileName(path);
    std::string failure;
    try {
        if (!file.OpenFile()) {
            failure = file.MessageError;
        } else {
            file.SymbolInitHeader = "|";
            file.BlocTexteHere = false;
            file.NbColTab = 2;
            file.SeparateurColGlobal = " ";
            file.AnalyzeFileTabule();
            file.ReadHeader();
        }
    } catch (const RudeviError& e) {
        failure = ExceptionText(e);
    }
    // An exception or a file that did not open returns before the plan is touched.
    if (!failure.empty() || !file.FileOpen) {
        RIMessage("Problem with the frequency list file !", "Error");
        out.Show(failure);
        file.CloseFile();
        return RIListRead::OpenFailed;
    }
    const int count = file.GetNbLineTab();
    if (count <= 0) {
        out.Show("The frequency list file contains no data !");
        file.CloseFile();
        return RIListRead::Empty;
    }
    const int kind = DisturbanceKindFromHeader(file.ReadLineHeader(1));
    out.Show(count > RIMaxFreq ? TooManyPoints : std::string());
    const int n = ClampCount(count);
    file.PlaceReadCursorAtBeginTab();
    RIFreqArray freq{}, value{};
    for (int i = 1; i <= n; ++i) {
        file.ReadDataNextLineColTab();
        freq[i] = ParseEngValue(file.ReadDataColumn(1));
        value[i] = ParseEngValue(file.ReadDataColumn(2));
    }
    file.CloseFile();
    // Only a file read to its end changes the plan.
    s.RIDisturbance = kind;
    s.RINbFreq = n;
    for (int i = 1; i <= n; ++i) {
        s.RIFreq[i] = freq[i];
        (kind == 0 ? s.RIEAmpl : s.RIMoment)[i] = value[i];
    }
    return RIListRead::Read;
}

bool SetCalculFreq(RIState& s, const RIPlanFields& f, const RIOutput& out) {
    if (s.RIFreqMode == "List") return readFreqList(s, f.ListFile, out) == RIListRead::Read;
    // Any mode other than "Log" or "List" is linear.
    const bool lin = s.RIFreqMode != "Log";
    // The limits are entered in MHz: "10" becomes 1e7 Hz.
    s.RIFmin = ParseEngValue(f.Fmin) * 1e6;
    s.RIFmax = ParseEngValue(f.Fmax) * 1e6;
    s.RINbFreq = simresults_detail::CountValue(f.NbF);
    if (s.RINbFreq > RIMaxFreq) {
        if (lin) RIMessage(TooManyPoints, "Warning");
        else out.Show(TooManyPoints);
    } else if (!lin) {
        out.Show("");
    }
    s.RINbFreq = ClampCount(s.RINbFreq);
    const int n = s.RINbFreq;
    if (lin) {
        // A single point gives step 0, so the plan is Fmin alone; 1 to 10 MHz with n = 4 steps by
        // 3 MHz: 1, 4, 7 and 10 MHz.
        const double step = n > 1 ? (s.RIFmax - s.RIFmin) / (n - 1) : 0;
        for (int i = 1; i <= n; ++i) s.RIFreq[i] = s.RIFmin + (i - 1) * step;
    } else if (n == 1) {
        s.RIFreq[1] = s.RIFmin;
    } else {
        // The points keep an equal ratio: 1 to 100 MHz with n = 3 gives ratio 10, so 1, 10 and 100
        // MHz.
        const double ratio = std::pow(s.RIFmax / s.RIFmin, 1.0 / (n - 1));
        for (int i = 1; i <= n; ++i) s.RIFreq[i] = std::pow(ratio, i - 1) * s.RIFmin;
    }
    return true;
}
