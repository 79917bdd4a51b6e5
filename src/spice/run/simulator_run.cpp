#include "spice/run/simulator_run.h"

#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "spice/run/simulation_outcome.h"
#include "util/ui_port.h"

bool RunSimulator(const std::string& netlistFile, const std::string& workingDir, const SimulatorProcessStarter& start) {
    const SimulatorSettings& s = SimSettings();
    if (s.LaunchMode != lmInteractive && s.LaunchMode != lmBatch) return false;
    const bool batch = s.LaunchMode == lmBatch;
    const Simulator* simulator = ChosenSimulator();
    if (!simulator) return false;
    const std::string* path = &simulator->ConfiguredPath();

    const std::string& label = s.SimulatorName;
    const std::string caption = batch ? "Error" : "Warning";
    const unsigned flags = MB_OKCANCEL | (batch ? MB_ICONERROR : MB_ICONQUESTION);
    if (path->empty()) {
        Ui().MessageBox(label + " simulator path is not defined ! Go in File/Simulator/Configurations to define it ! ",
                        caption, flags);
        return false;
    }
    const SimulatorProcessRequest request{*path, simulator->LaunchArguments(batch, netlistFile), workingDir,
                                          SimulatorLogName(netlistFile), netlistFile};
    if (!start || !start(request, {})) {
        Ui().MessageBox(label + " simulation has not been done for an unknown reason ! Please verify the access path of " +
                            label + ". ",
                        caption, flags);
        return false;
    }
    return true;
}
