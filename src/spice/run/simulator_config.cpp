/*
 * Keeps the process-wide simulator settings and moves them to and from a file of five lines, each
 * shaped "<Tag>value</Tag>". The writer walks the tag table in order, and the reader matches each
 * line's tag against the same table, assigning through its member pointers. Start-up calls
 * LoadSimulatorConfig, and every setter changes SimSettings() first and then rewrites the whole
 * file. A registered global reset puts the settings back to empty texts and lmManual.
 */
#include "spice/run/simulator_config.h"

#include "util/errors.h"
#include "util/executable_path.h"
#include "util/file_io.h"
#include "util/global_state.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// A null Text marks the launch mode. Both the reader and the writer convert it between integer and
// text instead of copying a string member.
struct TaggedSetting {
    const char* Tag;
    std::string SimulatorSettings::*Text;  // nullptr for the launch mode
};

// The five lines in the order the writer puts them.
const TaggedSetting Tags[] = {
    {"WinSPICEPath", &SimulatorSettings::WinSPICEPath},
    {"LTSPICEPath", &SimulatorSettings::LTSPICEPath},
    {"NgspicePath", &SimulatorSettings::NgspicePath},
    {"Simulator", &SimulatorSettings::SimulatorName},
    {"Simulator_option", nullptr},
};

// A decimal 32-bit integer with an optional sign and nothing else.
std::optional<std::int32_t> ParseInteger(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars rejects a leading '+', so it is skipped by hand: "+2" gives 2, and "-1" is
    // still parsed.
    if (first != last && *first == '+') ++first;
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    // An empty text, a lone "+" and trailing text such as "2x" all give nullopt, as does a value
    // beyond the 32-bit range.
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return v;
}

std::string HomeDir() {
    // An unset or empty HOME falls back to the password entry, then to "/".
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

}  // namespace

SimulatorSettings& SimSettings() {
    static SimulatorSettings settings;
    return settings;
}

void ResetSimulatorSettings() { SimSettings() = SimulatorSettings{}; }

namespace {
const GlobalStateReset settingsReset([] { ResetSimulatorSettings(); });
}  // namespace

std::string ConfigTagName(const std::string& line) {
    const size_t gt = line.find('>');
    // The empty check keeps substr(1) from throwing on an empty line. With
    // "<Simulator>Ngspice</Simulator>", gt is 10 and the tag is substr(1, 9) = "Simulator".
    if (line.empty()) return "";
    return line.substr(1, gt == std::string::npos ? std::string::npos : gt - 1);
}

std::optional<std::string> ConfigTagValue(const std::string& line) {
    const size_t gt = line.find('>');
    if (gt == std::string::npos) return std::nullopt;
    const size_t lt = line.find('<', gt + 1);
    if (lt == std::string::npos) return std::nullopt;
    // In the same line, lt is 18 and the value is substr(11, 7) = "Ngspice". A value therefore
    // cannot contain '<'.
    return line.substr(gt + 1, lt - gt - 1);
}

std::string ConfigFileText() {
    const SimulatorSettings& s = SimSettings();
    std::string text;
    for (const TaggedSetting& t : Tags) {
        // The launch mode is written in decimal by std::to_string, which ParseInteger reads back.
        const std::string value = t.Text ? s.*t.Text : std::to_string(s.LaunchMode);
        text.append("<").append(t.Tag).append(">").append(value);
        text.append("</").append(t.Tag).append(">\n");
    }
    return text;
}

void WriteConfigFile(const std::string& fileName) { WriteTextFileAtomic(fileName, ConfigFileText()); }

void ReadConfigFile(const std::string& fileName) {
    SimulatorSettings& s = SimSettings();
    for (const std::string& line : ReadTextLines(fileName)) {
        // Lines not framed by '<' and '>' are skipped silently, including blank ones.
        if (line.empty() || line.front() != '<' || line.back() != '>') continue;
        const std::optional<std::string> value = ConfigTagValue(line);
        if (!value) continue;
        const std::string tag = ConfigTagName(line);
        for (const TaggedSetting& t : Tags) {
            if (tag != t.Tag) continue;
            if (t.Text) {
                s.*t.Text = *value;
            } else if (const auto mode = ParseInteger(*value)) {
                s.LaunchMode = *mode;
            }
        }
    }
}

std::string SimulatorConfigDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME is ignored in favour of the home folder's .config.
    const std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : JoinPath(HomeDir(), ".config");
    return JoinPath(base, "rudevi");
}

std::string SimulatorConfigPath() { return JoinPath(SimulatorConfigDir(), SimulatorConfigFile); }

void SetDefaultSimulatorSettings() {
    SimulatorSettings& s = SimSettings();
    s.WinSPICEPath = DefaultWinSPICEPath;
    s.LTSPICEPath = DefaultLTSPICEPath;
    const std::string ngspice = FindExecutableOnPath("ngspice");
    s.NgspicePath = ngspice.empty() ? DefaultNgspicePath : ngspice;
    // An empty result from the PATH search counts as "not found" and picks the WinSPICE and
    // manual-launch defaults.
    s.SimulatorName = ngspice.empty() ? SimWinSpice : SimNgspice;
    s.LaunchMode = ngspice.empty() ? lmManual : lmBatch;
}

void SaveSimulatorConfig() {
    std::error_code ec;
    std::filesystem::create_directories(SimulatorConfigDir(), ec);
    // The folder is checked before writing, so a failure leaves any existing file untouched.
    if (ec) throw InOutError(5, SimulatorConfigDir());
    WriteConfigFile(SimulatorConfigPath());
}

bool LoadSimulatorConfig() {
    if (FileExists(SimulatorConfigPath())) {
        ReadConfigFile(SimulatorConfigPath());
        return true;
    }
    // The defaults are set before the save, so the new file holds them rather than empty texts.
    SetDefaultSimulatorSettings();
    SaveSimulatorConfig();
    return false;
}

void RefreshSimulatorConfig() {
    // Unlike LoadSimulatorConfig, a missing file is written from the present settings, not from
    // the defaults.
    if (FileExists(SimulatorConfigPath()))
        ReadConfigFile(SimulatorConfigPath());
    else
        SaveSimulatorConfig();
}

void AcceptSimulatorConfig(const std::string& winSpicePath, const std::string& ltSpicePath,
                           const std::string& ngspicePath, LaunchModeType launchMode) {
    SimulatorSettings& s = SimSettings();
    s.WinSPICEPath = winSpicePath;
    s.LTSPICEPath = ltSpicePath;
    s.NgspicePath = ngspicePath;
    s.LaunchMode = launchMode;
    // SimulatorName is not changed here; only ChooseSimulator sets it.
    SaveSimulatorConfig();
}

void ChooseSimulator(const std::string& name) {
    SimSettings().SimulatorName = name;
    SaveSimulatorConfig();
}
