/*
 * Decides from a file name whether a measurement can be read, and reads a Touchstone file into a
 * Passive. PassiveMeasKind upper-cases the last three characters, and CheckPassiveMeasName
 * combines that kind with the file's existence. ReadPassiveMeasurement repeats the check, loads
 * the file through Sparam and reports its header in PassiveMeasFile. It then fills the grid and
 * derives Zmes from the port count and set-up. A port count other than 1, 2 or 4 leaves Zmes
 * unchanged, although Meas_loaded is set.
 */
#include "passives/model/passive_measurement.h"

#include "sparam/data/sparam_object.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <algorithm>
#include <cctype>

std::string PassiveMeasKind(const std::string& fileName) {
    std::string kind = LastThreeChars(fileName);
    // Upper-casing makes "a.s2p" and "A.S2P" the same kind.
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return kind;
}

PassiveMeasResult CheckPassiveMeasName(const std::string& fileName) {
    if (!FileExists(fileName)) return PassiveMeasResult::Missing;
    const std::string kind = PassiveMeasKind(fileName);
    if (kind == "TXT") return PassiveMeasResult::TextTable;
    if (kind != "S1P" && kind != "S2P" && kind != "S4P") return PassiveMeasResult::NotTouchstone;
    return PassiveMeasResult::Read;
}

PassiveMeasResult ReadPassiveMeasurement(Passive& p, const PassiveMeasRequest& r, PassiveMeasFile& file) {
    if (const PassiveMeasResult checked = CheckPassiveMeasName(r.FileName); checked != PassiveMeasResult::Read)
        return checked;
    const std::string kind = PassiveMeasKind(r.FileName);

    Sparam s(kind == "S4P" ? 1 : 0);
    s.ReadTouchstone(r.FileName);
    file.HeaderLine = s.Touchstone.HeaderLine;
    file.NbFreq = s.NbFreq;
    file.NbPort = s.NbPort;
    file.CommentLines = s.Touchstone.CommentLines;

    // The grid is cut at PassiveMaxPoints, and Meas_loaded is set before any impedance is
    // computed.
    p.NbFreq = std::min(s.NbFreq, PassiveMaxPoints);
    p.FreqLinOrLog = s.FreqLinOrLog;
    for (int i = 1; i <= p.NbFreq; ++i) p.Freq[i] = s.Freq[static_cast<std::size_t>(i - 1)];
    p.ComputePulsation();
    p.Meas_loaded = true;

    // Any TransmissionTerm other than 2 acts as 1.
    const int term = r.TransmissionTerm == 2 ? 2 : 1;
    switch (s.NbPort) {
    case 1:
        if (s.FormatParam == TypeSParam::S) s.ConvertStoZ_SE();
        for (int i = 1; i <= p.NbFreq; ++i) p.Zmes[i] = s.GetMatrixDataComplex(i, 1, 1);
        p.ComputeZModule("Meas", 1);
        break;
    case 2:
        if (r.Setup == PassiveMeasSetup::Series || r.Setup == PassiveMeasSetup::Shunt) {
            // Z data is turned into S before the series or shunt formula is applied. A OnePort or
            // FourPort set-up on a two-port file leaves Zmes as it was.
            if (s.FormatParam == TypeSParam::Z) s.ConvertZtoS_SE();
            for (int i = 1; i <= p.NbFreq; ++i)
                p.Zmes[i] = r.Setup == PassiveMeasSetup::Series ? s.ComputeZDUT_Config2portSeries(i, term)
                                                                : s.ComputeZDUT_Config2portParallel(i, term);
        }
        p.ComputeZModule("Meas", 2);
        break;
    case 4: {
        const std::array<int, 4>& n = r.Ports;
        p.Port1A = Str(n[0]);
        p.Port1B = Str(n[1]);
        p.Port2A = Str(n[2]);
        p.Port2B = Str(n[3]);
        // Every pair is compared, so positions 1, 2, 2, 4 fail on the second and third entries.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                if (n[static_cast<std::size_t>(a)] == n[static_cast<std::size_t>(b)]) {
                    p.Meas_loaded = false;
                    return PassiveMeasResult::DuplicatePorts;
                }
        s.DefinePortMixte(1, n[0], n[1]);
        s.DefinePortMixte(2, n[2], n[3]);
        // Single-ended data is turned into mixed-mode S, mixed-mode Z becomes mixed-mode S, and
        // mixed-mode S is used as it is.
        if (s.ModeParam == TypeMode::SingleEnded) {
            if (s.FormatParam == TypeSParam::Z) s.ConvertZtoS_SE();
            s.ConvertS_SEtoMM();
        } else if (s.FormatParam == TypeSParam::Z) {
            s.ConvertZtoS_MM();
        }
        for (int i = 1; i <= p.NbFreq; ++i) {
            p.Zmes[i] = s.ComputeZCM_Config4port(i, 2);
            p.Zmes_dm[i] = s.ComputeZDM_Config4port(i, 2);
        }
        p.ComputeZModule("Meas", 4);
        break;
    }
    default: break;
    }
    return PassiveMeasResult::Read;
}
