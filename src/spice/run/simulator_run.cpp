#include "spice/run/simulator_run.h"

#include "spice/run/simulator_config.h"
#include "util/ui_port.h"

std::vector<std::string> SimulatorArguments(const std::string& simulatorName, bool batch,
                                            const std::string& netlistFile) {
    std::vector<std::string> args{batch ? "-b" : "-i", netlistFile};
    if (simulatorName == SimLTSpice) args.push_back("-ascii");
    return args;
}

bool RunSimulator(const std::string& netlistFile, const SimulatorLauncher& launch) {
    const SimulatorSettings& s = SimSettings();
    if (s.LaunchMode != lmInteractive && s.LaunchMode != lmBatch) return false;
    const bool batch = s.LaunchMode == lmBatch;
    const std::string* path = nullptr;
    if (s.SimulatorName == SimLTSpice)
        path = &s.LTSPICEPath;
    else if (s.SimulatorName == SimWinSpice)
        path = &s.WinSPICEPath;
    else if (s.SimulatorName == SimNgspice)
        path = &s.NgspicePath;
    else
        return false;

    const std::string& label = s.SimulatorName;
    const std::string caption = batch ? "Error" : "Warning";
    const unsigned flags = MB_OKCANCEL | (batch ? MB_ICONERROR : MB_ICONQUESTION);
    if (path->empty()) {
        Ui().MessageBox(label + " simulator path is not defined ! Go in File/Simulator/Configurations to define it ! ",
                        caption, flags);
        return false;
    }
    if (!launch(*path, SimulatorArguments(label, batch, netlistFile))) {
        Ui().MessageBox(label + " simulation has not been done for an unknown reason ! Please verify the access path of " +
                            label + ". ",
                        caption, flags);
        return false;
    }
    return true;
}
