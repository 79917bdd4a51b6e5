// rudevi-check config read FILE | config write FILE [NAME=VALUE ...]
#include "check.h"

#include "spice/run/simulator_config.h"
#include "util/errors.h"

#include <charconv>
#include <iostream>

namespace {

constexpr const char* Usage = "usage: config read FILE | config write FILE [NAME=VALUE ...]";

void Print() {
    const SimulatorSettings& s = SimSettings();
    std::cout << "SimulatorName=" << s.SimulatorName << "\nWinSPICEPath=" << s.WinSPICEPath
              << "\nLTSPICEPath=" << s.LTSPICEPath << "\nNgspicePath=" << s.NgspicePath
              << "\nLaunchMode=" << s.LaunchMode << "\n";
}

// Sets one setting from NAME=VALUE; false for an unknown name or a launch mode
// that is not an integer.
bool Assign(const std::string& assignment) {
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos) return false;
    const std::string name = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    SimulatorSettings& s = SimSettings();
    if (name == "SimulatorName") s.SimulatorName = value;
    else if (name == "WinSPICEPath") s.WinSPICEPath = value;
    else if (name == "LTSPICEPath") s.LTSPICEPath = value;
    else if (name == "NgspicePath") s.NgspicePath = value;
    else if (name == "LaunchMode") {
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s.LaunchMode);
        return ec == std::errc() && end == value.data() + value.size() && !value.empty();
    } else return false;
    return true;
}

// read: the five settings a file gives over empty settings.
// write: the settings of a user without a configuration, changed by the
// assignments, written to the file and printed.
int Config(const CheckArgs& args) {
    try {
        if (args.size() == 2 && args[0] == "read") {
            ResetSimulatorSettings();
            ReadConfigFile(args[1]);
        } else if (args.size() >= 2 && args[0] == "write") {
            SetDefaultSimulatorSettings();
            for (size_t i = 2; i < args.size(); ++i)
                if (!Assign(args[i])) return CheckUsageError("bad setting '" + args[i] + "'");
            WriteConfigFile(args[1]);
        } else {
            return CheckUsageError(Usage);
        }
    } catch (const RudeviError& e) {
        std::cerr << "rudevi-check: " << e.what() << "\n";
        return 1;
    }
    Print();
    return 0;
}

const CheckRegistrar registrar("config", "config read FILE | config write FILE [NAME=VALUE ...]", Config);

}  // namespace
