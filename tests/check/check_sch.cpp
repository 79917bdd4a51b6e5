// rudevi-check sch roundtrip IN OUT | sch info IN
#include "check.h"

#include "schematic/schematic_file.h"
#include "schematic/tables.h"
#include "util/ui_port.h"

#include <iostream>

namespace {

// Reads a schematic into the start tables; false (messages on standard error)
// when the reader showed a message or reported an error loading.
bool Load(const std::string& path, RecordingUserPort& port) {
    // ParseSchematicFile reports through whatever port is installed, so the caller must install
    // this same port with SetUi first; otherwise port.boxes and port.status stay empty and Load
    // reports success whatever happened.
    ParseSchematicFile(path, rmOpen);
    bool ok = port.boxes.empty();
    for (const auto& box : port.boxes) std::cerr << "rudevi-check: " << box.text << "\n";
    // The emptiness test guards back(). rfind with position 0 is a prefix test: only a last status
    // line that begins with "Error loading " counts as a failure.
    if (!port.status[0].empty() && port.status[0].back().rfind("Error loading ", 0) == 0) {
        std::cerr << "rudevi-check: " << port.status[0].back() << "\n";
        ok = false;
    }
    return ok;
}

int Roundtrip(const std::string& in, const std::string& out) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    int code = 1;
    if (Load(in, port)) {
        std::cout << port.status[0].back() << "\n";
        // Clearing drops the load's messages, so the box check after WriteSchematicFile sees only
        // what the write reported.
        port.Clear();
        WriteSchematicFile(out);
        if (port.boxes.empty()) {
            std::cout << port.status[0].back() << "\n";
            code = 0;
        } else {
            for (const auto& box : port.boxes) std::cerr << "rudevi-check: " << box.text << "\n";
        }
    }
    // The recording port is a local, so the previous port is put back on every path before it goes
    // out of scope.
    SetUi(previous);
    return code;
}

int Info(const std::string& in) {
    RecordingUserPort port;
    UserPort* previous = SetUi(&port);
    const bool ok = Load(in, port);
    // The port can go once loading is done, because the loaded tables stay readable through Sch().
    SetUi(previous);
    if (!ok) return 1;
    const SchematicState& s = Sch();
    std::cout << "symbols=" << s.SymbolCount << " wires=" << s.WireCount << " contacts=" << s.ContactCount
              << " texts=" << s.TextCount << " nodes=" << s.NodeCount << "\n";
    // Symbols and their property slots are indexed from 1 up to their counts inclusive, and empty
    // slots are skipped. A symbol with only Props[2] set to "10k" ends its line with " 2=10k".
    for (int i = 1; i <= s.SymbolCount; ++i) {
        const PlacedSymbol& p = s.Symbols[i];
        std::cout << i << " " << p.Kind << " " << p.SymbolName << " " << p.Title;
        for (int k = 1; k <= PropSlotCount; ++k)
            if (!p.Props[k].empty()) std::cout << " " << k << "=" << p.Props[k];
        std::cout << "\n";
    }
    return 0;
}

// The command word is not in args, so "sch roundtrip A B" arrives as {"roundtrip","A","B"}. A
// wrong word or count exits 2 through CheckUsageError.
const CheckRegistrar registrar("sch", "sch roundtrip IN OUT | sch info IN", [](const CheckArgs& args) {
    if (args.size() == 3 && args[0] == "roundtrip") return Roundtrip(args[1], args[2]);
    if (args.size() == 2 && args[0] == "info") return Info(args[1]);
    return CheckUsageError("usage: sch roundtrip IN OUT | sch info IN");
});

}  // namespace
