// rudevi-check ibis FILE [--spice OUT.cir]
#include "check.h"

#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/package/package_exports.h"
#include "util/clock.h"
#include "util/errors.h"

#include <iostream>

namespace {

// Imports the IBIS file and prints its family, pin count and model count, then
// per pin (TAB-separated): name, signal, model, the grid column and row it went
// to (0 0 when not stored) and its package R, L and C; then per model: "model",
// its name and its type; then per model name the pins call but the tables do
// not hold (the window's notice): "notice" and its text. Exit code 1 when the file
// does not exist. With a sub-circuit path, also writes the package sub-circuit
// there as the package window's "Spice Sub-circuit" builds it (its start
// choices); exit code 1 when it cannot be built or written.
int IbisCheck(const std::string& path, const std::string& spicePath = {}) {
    IbisDocument doc;
    ResetIbisData(doc);
    if (!ImportIbisCommand(path, doc)) {
        std::cerr << "rudevi-check: cannot read " << path << "\n";
        return 1;
    }
    const IbisState& s = Ibis();
    std::cout << "family " << PackageTypeName(s.PackageType) << "\npins " << s.PinCount << "\nmodels " << s.ModelCount
              << "\n";
    for (size_t r = 0; r < doc.PinRows.size(); ++r) {
        const IbisPinRow& row = doc.PinRows[r];
        const auto [column, gridRow, die] = doc.PinCells[r];
        const IbisPinCell* cell = die > 0 ? s.PinGrid.Find(column, gridRow, die) : nullptr;
        const IbisPinCell none{};
        const IbisPinCell& c = cell ? *cell : none;
        std::cout << row[0] << "\t" << row[1] << "\t" << row[2] << "\t" << column << "\t" << gridRow << "\t"
                  << ExactNumber(c.PinR) << "\t" << ExactNumber(c.PinL) << "\t" << ExactNumber(c.PinC) << "\n";
    }
    for (int m = 1; m <= s.ModelCount; ++m) {
        const IbisModel& model = s.Models[static_cast<size_t>(m)];
        std::cout << "model\t" << model.Name << "\t" << model.ModelType << "\n";
    }
    for (const std::string& notice : doc.ModelNotices) std::cout << "notice\t" << notice << "\n";
    if (spicePath.empty()) return 0;
    std::string error;
    if (!BuildPackageSubcircuit(PackageExportOptions{}, NowDateTimeText(), error)) {
        std::cerr << "rudevi-check: " << error << "\n";
        return 1;
    }
    try {
        WriteSubcircuitLines(spicePath);
    } catch (const InOutError&) {
        std::cerr << "rudevi-check: cannot write " << spicePath << "\n";
        return 1;
    }
    return 0;
}

const CheckRegistrar registrar("ibis", "ibis FILE [--spice OUT.cir]", [](const CheckArgs& args) {
    if (args.size() == 1) return IbisCheck(args[0]);
    if (args.size() == 3 && args[1] == "--spice") return IbisCheck(args[0], args[2]);
    return CheckUsageError("usage: ibis FILE [--spice OUT.cir]");
});

}  // namespace
