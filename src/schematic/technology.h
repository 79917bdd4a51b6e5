#pragma once
// The technology of the integrated circuit being modelled: supply voltage, default
// MOS widths and length, typical current and delay, gate capacitance and activity
// and the values of the ICEM model, read from ".tec" files. The values are
// process-wide, held in one struct reached through Tech() so a test can reset it.
#include <array>
#include <functional>
#include <string>

struct TechnologyState {
    double SupplyVdd = 1.5;             // V; "VD"
    double TechTypicalDelay = 1e-10;    // s; "TD"
    double TechTypicalCurrent = 0.001;  // A, one gate; "TC"
    double TechGateCapacitance = 7.0;   // fF (the file gives F); "CD"
    double TechSurfaceCapacitance = 20.0;  // pF per mm2 (the file gives F per m2); "CS"
    double TechGateActivity = 0.1;      // fraction; "GA"
    double IcemIoCapacitance = 5.0;     // pF (the file gives F); "IOC"
    double IcemSwitchingFraction = 0.1; // fraction; "ISP"
    // nH per supply pin (the file gives H), entries 1..6 for DIL, QFP, PGA, BGA,
    // uBGA and CSP; "LD", "LQ", "LP", "LB", "LU", "LC". Entry 0 is unused.
    std::array<double, 7> TechPackageInductance{0.0, 15.0, 10.0, 5.0, 3.0, 2.0, 1.0};
    std::string MosLength = "0.25u";  // channel length, with its scale letter; "ML"
    std::string MosWidthN = "1.0u";   // "MWN"; "MW " sets both widths
    std::string MosWidthP = "2.0u";   // "MWP"
    std::string TechnologyName = "unknown technology";  // "NA"
    std::string TechnologyFileName = "unknown.tec";     // the file last opened
};

// The state in force (start values on first use).
TechnologyState& Tech();
// The core supply voltage under the name the IBIS and package tools use.
inline double& TechVdd() { return Tech().SupplyVdd; }
// Every technology value back to its start value.
void ResetTechnology();

// Called with the name of each value as a technology file line sets it
// ("SupplyVdd", "TechPackageInductance[3]", "MosWidthN", ...).
using TechnologyValueSink = std::function<void(const std::string& name)>;

// Reads a technology file: clears CircuitExtracted, shows "Select foundry" and the
// quoted name in the status line, stores the name in TechnologyFileName and the
// open's I/O result in CoreErrorCode. A file that cannot be opened leaves every
// value as it was and puts "Warning: no default technology (default.tec)" into the
// right-hand status panel. Later lines and later files overwrite value by value.
void LoadTechnologyFile(const std::string& fileName, const TechnologyValueSink& onSet = {});

// Every value name and its text as the check driver prints it (numbers with '.').
std::string TechnologyValueText(const std::string& name);

// A supply voltage as the symbols carry it: one decimal, '.', right-aligned in a
// field of at least 3 characters (1.5 -> "1.5", 12 -> "12.0", 0.2 -> "0.2").
std::string SupplyVoltageText(double volts);

// The defaults that symbol i of the schematic receives with its property line when
// a click inserts it: MOS widths, length and model, inverter widths and lengths,
// the voltage source's supply voltage.
void ApplyTechnologyDefaults(int symbol);
