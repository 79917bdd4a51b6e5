#pragma once
// The analysis lines that the "Insert analysis" window builds from its fields,
// their checks with the messages the window shows, the insertion of a line into
// the schematic as a text item, and the parameter counter of analysis lines that
// the LTspice writer uses. Plain C++: the window copies its controls into
// AnalysisFields and shows the AnalysisLineResult.
#include <array>
#include <string>
#include <vector>

// One option of the "SPICE options" tab: its box and its edit.
struct AnalysisOption {
    bool Enabled = false;
    std::string Value;
};

// The option keywords in the order the options line writes them (after METHOD).
constexpr int AnalysisOptionCount = 13;
extern const std::array<const char*, AnalysisOptionCount> AnalysisOptionKeywords;  // " ABSTOL=" ...
extern const std::array<const char*, AnalysisOptionCount> AnalysisOptionLabels;    // "Abstol (A)" ...
extern const std::array<const char*, AnalysisOptionCount> AnalysisOptionNames;     // "AbsTol" ...

// The field texts of the window as its opening sets them.
struct AnalysisFields {
    // DC: the combo texts and whether an item of the list is selected.
    std::string Source1, Source2;
    bool Source1Selected = false, Source2Selected = false;
    std::string Vstart1 = "0", Vstop1 = "2.5", Vstep1 = "0.1";
    bool DCSource2 = false;
    std::string Vstart2 = "0", Vstop2 = "2.5", Vstep2 = "0.5";
    // AC: 0 linear, 1 decades, 2 octaves, -1 none.
    int SweepAC = 1;
    std::string Fstart = "1MEG", Fstop = "1G", Fstep = "50";
    // Transient.
    std::string TimeStep = "1n", TimeStop = "1u", TimeStart = "0", MaxTimeStep = "1n";
    bool EnableTimeStart = false, EnableMaxTimeStep = false, UseIC = false;
    // Temperature: 0 set, 1 sweep.
    int TempMode = 0;
    std::string TempStart = "20", TempStop = "100", TempStep = "5";
    // Options.
    bool EnableMethod = false;
    std::string Method = "Gear";
    std::array<AnalysisOption, AnalysisOptionCount> Options{{{false, "1e-12"},
                                                             {false, "1e-6"},
                                                             {false, "1e-2"},
                                                             {false, "1e-20"},
                                                             {false, "1e-9"},
                                                             {false, "100"},
                                                             {false, "1e9"},
                                                             {false, "100"},
                                                             {false, "100"},
                                                             {false, "4"},
                                                             {false, "50"},
                                                             {false, "5000"},
                                                             {false, "100"}}};
    // Near-field scan.
    std::string ScanStep = "0.5", ScanAlt = "3", DipoleAlt = "1";
    std::string FScanStart = "100e6", FScanStop = "100e6", FScanStep = "1";
};

// The tabs of the window, in order.
enum AnalysisTab { atDC = 0, atAC, atTran, atTemp, atOptions, atScan };

// What a builder gives: the line, the syntax reminder, and the check's verdict
// with the message of the last failing test ("" when valid).
struct AnalysisLineResult {
    std::string Line;
    std::string Syntax;
    bool Valid = true;
    std::string Error;
};

AnalysisLineResult CreateLineDC(const AnalysisFields& f);
AnalysisLineResult CreateLineAC(const AnalysisFields& f);
AnalysisLineResult CreateLineTran(const AnalysisFields& f);
AnalysisLineResult CreateLineTemp(const AnalysisFields& f);
AnalysisLineResult CreateLineOptions(const AnalysisFields& f);
AnalysisLineResult CreateLineScanOptions(const AnalysisFields& f);
// The builder of a tab.
AnalysisLineResult CreateAnalysisLine(AnalysisTab tab, const AnalysisFields& f);

// A temperature as the ".TEMP" line writes it: two decimals, '.', at least 5 characters.
std::string FormatTemperature(double value);

// The instance names of the supplies, voltage sources and current sources, in
// table order, after a fresh extraction (which removes deleted symbols).
std::vector<std::string> AnalysisSourceNames();

// Adds the line (cut to 255 characters) as a text item at the left edge and
// largest y of the schematic box, marks the command texts and redraws.
void InsertAnalysisLine(const std::string& line);

// The number of blank- or tab-separated parameters after the analysis keyword of
// the line (".AC", ".dc", ".Tran" ... in the three written forms); -1 when the
// first word is no analysis keyword.
int FindNumberParamAnalysisLine(const std::string& myLine);
