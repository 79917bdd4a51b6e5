/*
 * Decides whether the chosen simulator may start and starts it. RunSimulator checks, in order, the
 * launch mode, a known simulator name, a non-empty path, the output files, and then the starter.
 * The first two failures return false silently, while the others show a box. The output check
 * covers the log and every expected result file.
 */
#include "spice/run/simulator_run.h"

#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "spice/run/simulation_outcome.h"
#include "schematic/messages.h"
#include "util/file_io.h"
#include "util/ui_port.h"

std::string UnsafeSimulatorOutput(const SimulatorProcessRequest& request) {
    const auto inFolder = [&](const std::string& name) {
        // The simulator runs in WorkingDir, so relative names are resolved there. Empty and
        // absolute names are kept as they are.
        return name.empty() || name.front() == '/' ? name : JoinPath(request.WorkingDir, name);
    };
    std::vector<std::string> files{inFolder(request.LogFile)};
    for (const ExpectedResult& r :
         ExpectedResultsOf(request.Netlist, request.WorkingDir, IsLTspiceName(SimSettings().SimulatorName)))
        files.push_back(r.Path);
    for (const std::string& f : files)
        if (const std::string hazard = OutputFileHazard(f); !hazard.empty())
            return "The simulation was not started: \"" + f + "\" " + hazard +
                   ". The simulator would write through it; remove or rename it.";
    return {};
}

bool RunSimulator(const std::string& netlistFile, const std::string& workingDir, const SimulatorProcessStarter& start) {
    const SimulatorSettings& s = SimSettings();
    if (s.LaunchMode != lmInteractive && s.LaunchMode != lmBatch) return false;
    const bool batch = s.LaunchMode == lmBatch;
    const Simulator* simulator = ChosenSimulator();
    if (!simulator) return false;
    // This points into the settings, so a later change of SimSettings() would show through it.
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
    if (const std::string refusal = UnsafeSimulatorOutput(request); !refusal.empty()) {
        ShowStatus(refusal);
        Ui().MessageBox(refusal, caption, MB_OK | (batch ? MB_ICONERROR : MB_ICONWARNING));
        return false;
    }
    // A missing starter counts as a failed start. No end callback is given, so nothing here learns
    // the exit code.
    if (!start || !start(request, {})) {
        Ui().MessageBox(label + " simulation has not been done for an unknown reason ! Please verify the access path of " +
                            label + ". ",
                        caption, flags);
        return false;
    }
    return true;
}
