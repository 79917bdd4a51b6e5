// rudevi-check tec FILE
#include "check.h"

#include "schematic/tables.h"
#include "schematic/technology.h"
#include "util/ui_port.h"

#include <algorithm>
#include <iostream>

namespace {

// Reads the technology file over the start values and prints every value it set
// (name=value, in the order first set), then the status line texts ("status: ")
// and the right-hand panel texts ("right: "). Exit code 1 when the file could not
// be opened.
int Tec(const std::string& path) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    ResetTechnology();
    std::vector<std::string> names;
    LoadTechnologyFile(path, [&](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    });
    SetUi(previous);
    for (const std::string& name : names) std::cout << name << "=" << TechnologyValueText(name) << "\n";
    for (const std::string& text : port.status[0]) std::cout << "status: " << text << "\n";
    for (const std::string& text : port.status[1]) std::cout << "right: " << text << "\n";
    return Sch().CoreErrorCode == 0 ? 0 : 1;
}

const CheckRegistrar registrar("tec", "tec FILE", [](const CheckArgs& args) {
    if (args.size() == 1) return Tec(args[0]);
    return CheckUsageError("usage: tec FILE");
});

}  // namespace
