// The package of an IBIS component: the file decoded, then its package laid
// out and computed as the package information window does (R, L, C of every
// pin, coupling), and every export made from it: the IBIS package text for each
// choice of the "Ibis complexity" group, the SPICE sub-circuit, the package
// symbol and the hidden keywords.
#include "fuzz_entries.h"
#include "fuzz_support.h"

#include "ibis/package/package_exports.h"
#include "ibis/package/package_rlc.h"
#include "ibis/reader/ibis_reader.h"
#include "util/file_io.h"

int FuzzIbisPackage(const std::uint8_t* data, std::size_t size) {
    fuzz::ResetState();
    IbisDocument doc;
    bool loaded = false;
    fuzz::Read([&] {
        ResetIbisData(doc);
        doc.Lines = SplitTextLines(fuzz::Text(data, size));
        LoadIbis(doc);
        loaded = true;
    });
    if (!loaded) return 0;
    const char* when = "01/01/2026 00:00:00";
    fuzz::Read([&] { RecomputePackageRLC("0.1"); });
    for (int rlcOf = 0; rlcOf <= 3; ++rlcOf) {
        PackageExportOptions o;
        o.RlcOf = rlcOf;
        o.LMatrix = o.CMatrix = rlcOf % 2 == 1;
        fuzz::Read([&] { IbisPackageTextLines(o, when); });
        std::string error;
        fuzz::Read([&] { BuildPackageSubcircuit(o, when, error); });
    }
    fuzz::Read([&] {
        CouplingGridRows(true);
        CouplingGridRows(false);
    });
    std::string text, error;
    fuzz::Read([&] { PackageSymbolText("PKG", when, text, error); });
    fuzz::Read([&] { HiddenKeywordLines(); });
    return 0;
}
