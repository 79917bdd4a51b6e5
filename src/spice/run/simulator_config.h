#pragma once
// The simulator settings: which of the three external simulators the netlist is
// written for and started with, where each executable lies and how it is started.
// They are the only settings kept between runs, in "rudevi_config.ini" in the
// user's configuration folder ($XDG_CONFIG_HOME/rudevi, else ~/.config/rudevi).
// The configuration names a program that the simulation command runs, so it is
// never read from or written to whatever folder the program happens to be in.
#include <cstdint>
#include <optional>
#include <string>

// The three names SimulatorName may hold; every reader compares them exactly.
constexpr const char* SimWinSpice = "WinSPICE";
constexpr const char* SimLTSpice = "LTSPICE";
constexpr const char* SimNgspice = "Ngspice";

// How the simulation command starts the simulator. Stored without a range check;
// only 1 and 2 start anything.
using LaunchModeType = std::int32_t;
constexpr LaunchModeType lmManual = 0;       // "Launch simulator manually"
constexpr LaunchModeType lmInteractive = 1;  // "Interactive mode"
constexpr LaunchModeType lmBatch = 2;        // "Batch mode"

constexpr const char* SimulatorConfigFile = "rudevi_config.ini";

struct SimulatorSettings {
    std::string SimulatorName;
    std::string WinSPICEPath;
    std::string LTSPICEPath;
    std::string NgspicePath;
    LaunchModeType LaunchMode = lmManual;
    bool operator==(const SimulatorSettings&) const = default;
};

// The settings in force: empty texts and lmManual until start-up sets them.
SimulatorSettings& SimSettings();
void ResetSimulatorSettings();

// The line splitters of the reader: the tag is the text from the second character
// up to the first '>'; the value the text after the first '>' up to the next '<'
// (nullopt when no '<' follows, a malformed line).
std::string ConfigTagName(const std::string& line);
std::optional<std::string> ConfigTagValue(const std::string& line);

// The five tagged lines of the present settings, each followed by a line end.
std::string ConfigFileText();
// Creates or replaces the file with the five lines. Throws InOutError on failure.
void WriteConfigFile(const std::string& fileName);
// Reads the file into the settings. A line is used when it begins with '<', ends
// with '>' and carries one of the five tags; a malformed line (no '<' after the
// first '>', a launch mode that is not an integer) is skipped. The later of two
// lines with the same tag wins; absent tags keep their values. Throws InOutError
// when the file cannot be read.
void ReadConfigFile(const std::string& fileName);

// $XDG_CONFIG_HOME/rudevi (an absolute XDG_CONFIG_HOME only), else $HOME/.config/rudevi.
std::string SimulatorConfigDir();
// SimulatorConfigDir() + "/rudevi_config.ini": the one file read and written.
std::string SimulatorConfigPath();

// Where each simulator would be on Linux; ngspice's is the one found on the PATH.
constexpr const char* DefaultWinSPICEPath = "/usr/local/bin/wspice3";
constexpr const char* DefaultLTSPICEPath = "/usr/local/bin/ltspice";
constexpr const char* DefaultNgspicePath = "/usr/bin/ngspice";
// The settings of a user without a configuration: the three default paths; when
// ngspice is found on the PATH, "Ngspice" in batch mode, otherwise "WinSPICE" and
// manual launch.
void SetDefaultSimulatorSettings();

// Start-up: reads the configuration when it exists and returns true; otherwise
// sets the defaults, writes them (creating the folder) and returns false.
bool LoadSimulatorConfig();
// The settings window is being opened: reads the configuration when it exists,
// otherwise writes it from the present settings.
void RefreshSimulatorConfig();
// Writes the configuration from the present settings, creating its folder.
void SaveSimulatorConfig();
// "OK" in the settings window: the three paths as the edit fields hold them (typed
// or picked with a browse button) and the launch mode of the radio group are kept
// and written.
void AcceptSimulatorConfig(const std::string& winSpicePath, const std::string& ltSpicePath,
                           const std::string& ngspicePath, LaunchModeType launchMode);
// A simulator chosen in the main menu: becomes SimulatorName and is written.
void ChooseSimulator(const std::string& name);
