// Writing the netlist of a generated schematic of 1,000 symbols (sources of
// every form, supplies, controlled and behavioural sources, push buttons) in
// both dialects: the whole run, from the pre-scans to the file written.
#include "util/clock.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "spice/netlist/netlist_writer.h"
#include "spice/run/spice_globals.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/ui_port.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Symbols generated per schematic, 125 of each of the eight kinds chosen by i % 8, wired over 500
// node numbers.
constexpr int kSymbols = 1000;

// A user port that forgets what it is told.
class QuietPort : public UserPort {
public:
    int MessageBox(const std::string&, const std::string&, unsigned flags) override { return DefaultAnswer(flags); }
    void ShowStatus(int, const std::string&) override {}
    void ProcessMessages() override {}
};

// The new symbol is read back at Sch().SymbolCount, the slot AddSymbol just filled, and each pin's
// node is set at PinCount right after AddPin, so pins take the nodes in the order listed; props
// are keyed by property number.
void Place(int i, SymbolKindType kind, const std::string& name, std::initializer_list<int> nodes,
           const std::map<int, std::string>& props) {
    std::int32_t err = 0;
    AddSymbol(name + std::to_string(i), err);
    PlacedSymbol& s = Sch().Symbols[Sch().SymbolCount];
    s.Kind = kind;
    for (int n : nodes) {
        AddPin(Sch().SymbolCount, 0, 0, '?', "p", err);
        s.Pins[s.PinCount].Node = n;
    }
    for (const auto& [k, text] : props) s.Props[k] = text;
}

void BuildSchematic() {
    InitSchematicUnit();
    for (int i = 1; i <= kSymbols; ++i) {
        // For i = 73, a = 74 and b = 511 % 500 = 11, and 73 % 8 = 1 places a voltage source; a
        // stays in 1..500 and b in 0..499.
        const int a = i % 500 + 1, b = (i * 7) % 500;
        switch (i % 8) {
        case 0: Place(i, skSupply, "VDD", {a}, {{1, "3.3"}}); break;
        case 1:
            Place(i, skVoltageSource, "V", {a, b},
                  {{1, "1"}, {2, "0"}, {3, "0"}, {9, "1"}, {10, "0"}, {4, "1"}, {5, "0.1"}, {6, "0.1"}, {7, "5"}, {8, "10"}});
            break;
        case 2:
            Place(i, skVoltageSource, "V", {a, b},
                  {{1, "0"}, {2, "1"}, {3, "0"}, {9, "2"}, {4, "0"}, {5, "1"}, {6, "100"}, {7, "0"}, {8, "0"}});
            break;
        case 3:
            Place(i, skCurrentSource, "I", {a, b},
                  {{3, "0"}, {2, "1"}, {9, "3"}, {1, "1m"}, {8, "10"}, {4, "0"}, {5, "0"}, {11, "0"}});
            break;
        // The four-node controlled sources take their last node as 0.
        case 4: Place(i, skVcvs, "E", {a, b, (a + 1) % 500, 0}, {{1, "gain"}}); break;
        case 5: Place(i, skBElement, "B", {a, b, (a + 3) % 500, 0}, {{1, "V=V(%1)*V(%2)"}}); break;
        case 6: Place(i, skButton, "btn", {a}, {}); break;
        default: Place(i, skVcis, "G", {a, b, (a + 2) % 500, 0}, {{1, "1m"}}); break;
        }
    }
    // Set after placing, to the highest node number a can reach.
    Sch().NodeCount = 500;
}

// A per-process directory holds the netlist, and a fixed date source makes every pass write the
// same text. The previous user port is restored, and SchHooks reset, before the directory is
// removed.
void RunWriter(benchmark::State& state, NetlistDialect dialect) {
    QuietPort port;
    UserPort* previous = SetUi(&port);
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("rudevi_bench_netlist_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    Util().StartDir = dir;
    BuildSchematic();
    ResetSpiceGlobals();
    Spice().NetlistName = JoinPath(dir, "bench.cir");
    SetNowDateTimeSource([] { return std::string("01/02/2024 10:20:30"); });
    size_t bytes = 0;
    for (auto _ : state) {
        const NetlistResult r =
            WriteNetlist(Spice().NetlistName, Spice().Options, dialect, dialect == NetlistDialect::Spice ? 1 : 0, {});
        // A refused write stops the benchmark with the writer's reason; bytes keeps the size of
        // the last pass's text.
        if (!r.Written) state.SkipWithError(r.Refusal.c_str());
        bytes = r.Text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    SchHooks() = SchematicHooks{};
    SetUi(previous);
    std::filesystem::remove_all(dir);
}

void BM_NetlistWinSpice(benchmark::State& state) { RunWriter(state, NetlistDialect::Spice); }
void BM_NetlistLTspice(benchmark::State& state) { RunWriter(state, NetlistDialect::LTspice); }

BENCHMARK(BM_NetlistWinSpice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetlistLTspice)->Unit(benchmark::kMillisecond);

}  // namespace
