/*
 * Turns the state and the window's texts into a result table written through Fichier.
 * RIResultHeader gathers the description lines. It reuses RILineHeader, which the sweep files also
 * use, and ends with a column title. WriteRIResultFile opens the file, writes those lines under
 * the "|" mark and then one row per frequency. A row holds the frequency, then in list mode the
 * amplitude or moment the list gave, then the first end's voltage modulus for each wire, then the
 * second end's. The title and the rows must follow that same order.
 */
#include "radiated/immunity/ri_result_file.h"

#include "util/eng_number.h"
#include "util/fichier.h"

#include <vector>

namespace {

// Kinds 1 and 4 are magnetic dipoles and 2 and 5 electric ones. This choice decides the list
// column's title and whether its values come from RIMoment or RIEAmpl.
bool NearField(int kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 5; }

// The second column of a list plan: the plane wave's amplitude, or for a
// dipole the moment that the list gave per frequency.
std::string ListColumnTitle(int kind) {
    if (!NearField(kind)) return "Free_Space_E_Field(V/m)";
    return kind == 1 || kind == 4 ? "Magnetic_Moment(A.m2)" : "Electric_Moment(A.m)";
}

}  // namespace

void SetUpTextTable(Fichier& file, const std::string& path, const std::string& headerMark) {
    file.SetFileWriteOperation();
    file.SetFileName(path);
    file.FileType = SupportedFileType::text;
    file.SymbolInitHeader = headerMark;
    file.HeaderHere = true;
    file.BlocTexteHere = false;
}

// The geometry is quoted from the texts as typed, not parsed. The BifilarGnd type falls to the
// default branch and gets no geometry lines.
std::vector<std::string> RILineHeader(RIState& s, const RIFields& f, const std::string& disturbance) {
    std::vector<std::string> h{"Type of interconnect: " + s.RILine->ReturnNameLine()};
    auto mm = [&h](const char* label, const std::string& text) { h.push_back(label + text + " mm"); };
    switch (s.RILineType) {
        case Microstrip:
            mm("W = ", f.Wmicro), mm("H = ", f.Hmicro), mm("T = ", f.Tmicro), mm("L = ", f.LMicro);
            break;
        case Bifilar: mm("d = ", f.dBif), mm("s = ", f.sBif), mm("L = ", f.Lbif); break;
        case WireAboveGnd: mm("d = ", f.dWire), mm("h = ", f.hWire), mm("L = ", f.Lwire); break;
        default: break;
    }
    h.push_back("epsr = " + f.Epsr);
    h.push_back("Loss Tan = " + f.Tan);
    h.push_back("Metal conductivity = " + f.Cond);
    h.push_back("Disturbance type: " + disturbance);
    return h;
}

std::vector<std::string> RIResultHeader(RIState& s, const RIResultTexts& t) {
    const RIFields& f = t.Fields;
    std::vector<std::string> h{"Simulation of radiated coupling to an interconnect."};
    for (std::string& line : RILineHeader(s, f, t.Disturbance)) h.push_back(std::move(line));
    const bool list = s.RIFreqMode == "List";
    // Only the single plane wave lists its angles. Outside list mode RIEAmpl[1] can stand for the
    // whole plan, because PlaneWave fills every frequency with the same amplitude and H is derived
    // from it.
    if (s.RIDisturbance == 0) {
        if (!list) {
            h.push_back("Free space E field amplitude = " + FloatToStrDot(s.RIEAmpl[1]) + " V/m");
            h.push_back("Free space H field amplitude = " + FloatToStrDot(s.RIHAmpl[1]) + " A/m");
        } else {
            h.push_back("Incident plane wave amplitude defined by a list.");
        }
        h.push_back("Azimuth = " + f.Azimuth + " °");
        h.push_back("Inclination = " + f.Incl + " °");
        h.push_back("Polarization = " + f.Polar + " °");
    }
    h.push_back("Field-to-line coupling model = " + t.Model);
    std::string title = "Frequency(Hz)";
    // The title words must match the columns each row fills below: frequency, list value, then
    // Load1 per wire and Load2 per wire.
    if (list) title += " " + ListColumnTitle(s.RIDisturbance);
    title += s.RINbWire == 1 ? " Mag_V_Load1(V) Mag_V_Load2(V)"
                             : " Mag_V_Load1_Wire1(V) Mag_V_Load1_Wire2(V) Mag_V_Load2_Wire1(V) Mag_V_Load2_Wire2(V)";
    h.push_back(title);
    return h;
}

bool WriteRIResultFile(RIState& s, const RIResultTexts& t, const std::string& path, std::string& error) {
    const bool list = s.RIFreqMode == "List";
    // One wire in list mode gives 1 + 1 + 2 = 4 columns; two wires outside list mode give 1 + 0 +
    // 4 = 5.
    const int cols = 1 + (list ? 1 : 0) + 2 * s.RINbWire;
    Fichier file;
    SetUpTextTable(file, path, "|");
    file.SetNbColumnDataTabule(cols);
    file.SeparateurColGlobal = " ";
    file.DefaultFormat = "%g";
    // Column formats are indexed from 1, like the columns AddNbToDataTabule fills.
    for (int c = 1; c <= cols; ++c) file.FormatColTab[c] = "%g";
    file.UsedDefinedFormat = true;
    // Nothing is written when opening fails; the caller gets the file's own error text.
    if (!file.OpenFile()) {
        error = file.MessageError;
        return false;
    }
    for (const std::string& line : RIResultHeader(s, t)) file.AddLineHeader(line);
    file.WriteHeaderToFile();
    file.EraseHeader();
    const RIFreqArray& second = NearField(s.RIDisturbance) ? s.RIMoment : s.RIEAmpl;
    // c counts one row's columns from 1, and each row fills exactly cols of them before
    // AddDataTabuleToFile writes it.
    for (int i = 1; i <= s.RINbFreq; ++i) {
        int c = 1;
        file.AddNbToDataTabule(s.RIFreq[i], c++);
        if (list) file.AddNbToDataTabule(second[i], c++);
        for (int w = 1; w <= s.RINbWire; ++w) file.AddNbToDataTabule(s.RIVLoad1Mag[i][w], c++);
        for (int w = 1; w <= s.RINbWire; ++w) file.AddNbToDataTabule(s.RIVLoad2Mag[i][w], c++);
        file.AddDataTabuleToFile();
    }
    file.CloseFile();
    return true;
}
