#pragma once
// Runs a peer written in Python (scikit-rf) under /usr/bin/python3 and gives
// what it printed; empty when it could not run.
#include <cstdio>
#include <string>

inline constexpr const char* PeerPython = "/usr/bin/python3";

// The lines scikit-rf of this release needs before it imports: the numpy
// aliases it still uses, gone from later numpy.
inline constexpr const char* PeerPythonPrelude = R"(import sys, warnings
warnings.simplefilter('ignore')
import numpy
for name, kind in (('complex', complex), ('float', float), ('int', int), ('bool', bool)):
    if name not in numpy.__dict__: setattr(numpy, name, kind)
import skrf
)";

inline std::string RunPeerPython(const std::string& scriptPath, const std::string& arguments) {
    std::string out;
    FILE* pipe = ::popen((std::string(PeerPython) + " '" + scriptPath + "' " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
    return out;
}
