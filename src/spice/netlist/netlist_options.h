#pragma once
// What the "Generate Spice File" window holds for the netlist writers (the
// options record), and its refresh from the schematic's command texts: the
// analysis, options, temperature, supply, library and script texts of a
// schematic set the matching option, so a schematic carries its own simulation
// set-up. Plain logic: the window shows the record and fills it from its
// controls; the simulation command refreshes it without the window.
#include "util/eng_number.h"

#include <string>

// The window's controls as the writers read them.
struct NetlistOptions {
    std::string Analysis = ".TRAN 0.1ns 500ns";  // ComboAnalysis: the analysis statement
    std::string Options = "(none)";              // ComboOpt: written when it begins with ".opt"
    std::string Temperature = "25.0";            // EditTemp: the text after ".TEMP "
    bool NodeList = false;                       // CheckCircuit "Add node list"
    bool Dump = true;                            // CheckDump "Dump to file"
    std::string OutFile = "out.txt";             // EditOutFile: the result file
    bool UseLibrary = true;                      // CheckSpiceLib
    bool Plot = true;                            // CheckPlot
    bool Script = false;                         // CheckScript (hidden; set by a ".script" text)
    bool ScriptEnabled = false;                  // EditScriptFile and sbScript enabled
};

// The items of the two combo boxes, in order (two analysis items end with a blank).
extern const char* const AnalysisItems[8];
extern const char* const OptionItems[4];

// The analysis an impedance probe sets.
constexpr const char* ImpedanceAnalysis = ".AC DEC 50 1MEG 10G";

// What a refresh shows beyond the options record.
struct SpiceRefreshView {
    std::string TabCaption;     // "LTSPICE", "Ngspice" or "WinSPICE"
    std::string SupplyLabel;    // "Supply VDD:1.50V"
    bool ImpedanceView = false; // an impedance probe: the FFT window shows impedance
};


// Reads the text as one number that the simulator takes whole: the tolerant
// reader (ParseSpiceReal) reads all of it, blanks at its ends aside, and nothing
// that ends a reading (blank, bracket, slash, semicolon) stands inside it. False
// (value untouched) when the text is no such number.
bool ReadSpiceNumberText(const std::string& text, double& value);

// What is wrong with the temperature the window writes after ".TEMP "; empty
// when it is one number not below the absolute zero.
std::string TemperatureFault(const std::string& text);

// "Supply VDD:" + the supply voltage with two decimals + "V".
std::string SupplyLabelText();

// The refresh of the window (TFormSpice.UpdateOptions) on Spice().Options and
// the globals: option 0 is the full refresh from the schematic; any other value
// sets only the tab caption, the supply and temperature texts and the result
// file. Remembers CurrentFileName in Spice().SavedCurrentFileName.
SpiceRefreshView RefreshSpiceOptions(int option);

// Finds the library file named by the schematic's last active ".lib " text (as
// given, else by its file name in the schematic's folder, else in StartDir/lib)
// and stores it (empty when found nowhere) in Spice().LibFileName.
void ResolveLibraryFile();

// True when an active ".script" text of the schematic names `file` (the script
// then comes with the schematic, not from the user's own choice).
bool ScriptNamedOnSchematic(const std::string& file);

// "Update SPICE file": the file-name part of CurrentFileName with extension
// ".cir", made SPICE-safe, becomes NetlistName (no folder: the working folder).
void NameNetlistForUpdate();
