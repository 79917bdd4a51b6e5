#pragma once
// Runs ngspice in batch mode on a netlist, in the netlist's folder, its output
// and errors in a log file there. ngspice's exit status says nothing for a
// netlist with a control block (it is 1 after a good run), so callers judge by
// the files it wrote; the log is returned for their messages.
#include "simresults/result_readers.h"
#include "util/file_io.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Where Debian installs ngspice; the tests that run it skip when it is missing.
inline constexpr const char* Ngspice = "/usr/bin/ngspice";

inline std::string RunNgspiceBatch(const std::string& folder, const std::string& netlist,
                                   const std::string& logName = "ngspice.log") {
    const std::string logPath = JoinPath(folder, logName);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        const int log = ::open(logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log < 0) ::_exit(127);
        ::dup2(log, 1);
        ::dup2(log, 2);
        const int none = ::open("/dev/null", O_RDONLY);
        if (none >= 0) ::dup2(none, 0);
        ::execlp("ngspice", "ngspice", "-b", netlist.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return FileExists(logPath) ? ReadTextFile(logPath) : std::string();
}

// The print table ngspice wrote into `path`, read by the program's reader with its
// limits lifted: every column of every block, every row.
inline SimResult ReadNgspiceTable(const std::string& path) {
    ReadOptions every = TransientWindowOptions();
    every.Limits = {1 << 20, 1 << 30};
    return ReadTranTxtSimuFile(path, every);
}

// The rows of that table, each the time and then the value of every signal in
// order; no row when the reader refused the file.
inline std::vector<std::vector<double>> NgspiceTableRows(const std::string& path) {
    const SimResult table = ReadNgspiceTable(path);
    std::vector<std::vector<double>> rows;
    for (std::size_t i = 0; i < table.Time.size(); ++i) {
        std::vector<double> row{table.Time[i]};
        for (const ResultSignal& s : table.Signals) row.push_back(s.Values[i]);
        rows.push_back(row);
    }
    return rows;
}

// A netlist's text without its control block and its ".END" line, so that a test
// can add its own sources and analysis.
inline std::string NetlistWithoutControl(const std::string& netlist) {
    std::string text;
    bool control = false;
    for (const std::string& l : SplitTextLines(netlist)) {
        if (l == ".control") control = true;
        if (!control && l != ".END") text += l + "\n";
        if (l == ".endc") control = false;
    }
    return text;
}
