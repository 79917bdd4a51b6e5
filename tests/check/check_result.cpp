// rudevi-check result FILE
#include "check.h"

#include "simresults/result_readers.h"

#include <iostream>

namespace {

// Reads a transient result file with the reader its extension names (".raw",
// ".tran", otherwise the print table) and the transient window's limits; prints
// one line per signal (its name, kind and sample count) and then "points N".
// A file the reader refuses gives the reader's message and exit code 1.
int Result(const std::string& path) {
    const SimResult r = ReadResultFile(path);
    if (!r.Read()) {
        std::cerr << (r.Message.empty() ? "rudevi-check: cannot open " + path : r.Message) << "\n";
        return 1;
    }
    for (const ResultSignal& s : r.Signals)
        std::cout << s.Name << " " << SignalKindText(s.Kind) << " " << s.Values.size() << "\n";
    std::cout << "points " << r.NbPt() << "\n";
    return 0;
}

const CheckRegistrar registrar("result", "result FILE", [](const CheckArgs& args) {
    if (args.size() == 1) return Result(args[0]);
    return CheckUsageError("usage: result FILE");
});

}  // namespace
