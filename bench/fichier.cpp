// Writing and reading a Fichier of 100,000 table rows (a title header line and
// three columns: frequency, level in "%e", a "suffix_3" column), the way the
// radiated-immunity tool writes its results and reads frequency lists. Each
// runs beside its references on the same file (see side_by_side.h).
#include "util/fichier.h"

#include "util/eng_number.h"
#include "util/file_io.h"
#include "side_by_side.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace bench;

// Row count of the table, also used to report items processed per iteration by both benchmarks.
constexpr int kRows = 100000;
// Header lines start with this marker and columns are split by kBlank; ReadTable sets both to the
// same values so it parses exactly what WriteTable produced.
const std::string kMarker = "|";
const std::string kBlank = " ";

// A per-process name in the temporary directory keeps two runs of the program from sharing a file,
// e.g. process 4321 uses rudevi_bench_fichier_4321.txt.
std::string BenchFile() {
    std::string name = "rudevi_bench_fichier_";
    name += std::to_string(getpid());
    name += ".txt";
    return (std::filesystem::temp_directory_path() / name).string();
}

// The old file is removed first so each pass starts from no file. The keys of FormatColTab are the
// column numbers later passed to AddNbToDataTabule, and the header is written before any row.
void WriteTable(const std::string& path) {
    std::filesystem::remove(path);
    Fichier f;
    f.SetFileWriteOperation();
    f.SetFileName(path);
    f.SymbolInitHeader = kMarker;
    f.SeparateurColGlobal = kBlank;
    f.UsedDefinedFormat = true;
    f.FormatColTab[1] = std::string("%g");
    f.FormatColTab[2] = std::string("%e");
    f.FormatColTab[3] = std::string("suffix_3");
    f.NbColTab = 3;
    f.OpenFile();
    f.AddLineHeader("Rudevi 2.9 radiated immunity results");
    f.WriteHeaderToFile();
    for (int i = 1; i <= kRows; ++i) {
        // Row 1 gives 100 kHz, a level of -19.9999 and 1; row 100000 gives 10 GHz, -10 and 1e-5.
        const double freq = 1e5 * i;
        f.AddNbToDataTabule(freq, 1);
        f.AddNbToDataTabule(-20.0 + 1e-4 * i, 2);
        f.AddNbToDataTabule(1.0 / i, 3);
        f.AddDataTabuleToFile();
    }
    f.CloseFile();
}

// One untimed write yields the exact text, so the reference writes the same bytes to a separate
// ".ref" file, and the byte count handed to SideBySide is that text's size.
void BM_FichierWrite(benchmark::State& state) {
    const std::string path = BenchFile();
    WriteTable(path);
    const std::string text = ReadTextFile(path);
    const std::string ref = path + ".ref";
    SideBySide(state, static_cast<std::int64_t>(text.size()), [&] { WriteTable(path); },
               [&] { StreamWriteRename(text, ref); });
    state.SetItemsProcessed(state.iterations() * kRows);
    std::filesystem::remove(path);
    std::filesystem::remove(ref);
}

// AnalyzeFileTabule runs after the separators are set and before ReadHeader and
// PlaceReadCursorAtBeginTab. Only columns 1 and 2 are parsed and added to total.
void ReadTable(const std::string& path, double& total) {
    Fichier f;
    f.SetFileReadOperation();
    f.SetFileName(path);
    f.OpenFile();
    f.SymbolInitHeader = kMarker;
    f.BlocTexteHere = false;
    f.SeparateurColGlobal = kBlank;
    f.AnalyzeFileTabule();
    f.ReadHeader();
    benchmark::DoNotOptimize(f.ReadLineHeader(1));
    f.PlaceReadCursorAtBeginTab();
    for (int i = 1; i <= f.GetNbLineTab(); ++i) {
        f.ReadDataNextLineColTab();
        total += ParseEngValue(f.ReadDataColumn(1)) + ParseEngValue(f.ReadDataColumn(2));
    }
    f.CloseFile();
}

// fromChars selects which reference pass runs beside ReadTable; both add into the shared total,
// which DoNotOptimize keeps alive.
void BM_FichierRead(benchmark::State& state, bool fromChars) {
    const std::string path = BenchFile();
    WriteTable(path);
    double total = 0.0;
    SideBySide(state, FileSize(path), [&] { ReadTable(path, total); },
               [&] { total += fromChars ? FromCharsPass(path) : GetlineStrtodPass(path); });
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * kRows);
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_FichierWrite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FichierRead, vs_getline_strtod, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FichierRead, vs_from_chars, true)->Unit(benchmark::kMillisecond);
