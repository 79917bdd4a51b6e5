#pragma once
// Figures measured by a peer written in Python (scikit-rf): the script runs once
// under /usr/bin/python3 and prints lines "<name> <number>"; other lines (the
// library's own notes) are passed over. Empty when python3 or the library is
// missing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

namespace bench {

inline std::map<std::string, double> PythonFigures(const std::string& script) {
    std::map<std::string, double> figures;
    const std::string file =
        (std::filesystem::temp_directory_path() / ("bench_peer_" + std::to_string(::getpid()) + ".py")).string();
    std::ofstream(file) << script;
    FILE* pipe = ::popen(("/usr/bin/python3 " + file + " 2>/dev/null").c_str(), "r");
    std::string out;
    if (pipe) {
        char buffer[1024];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        ::pclose(pipe);
    }
    std::filesystem::remove(file);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        double value = 0;
        if (words >> name >> value) figures[name] = value;
    }
    return figures;
}

}  // namespace bench
