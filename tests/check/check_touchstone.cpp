// rudevi-check touchstone IN [OUT]: a Touchstone file through the program's one
// reader: its port count, point count and references, then its first point's
// frequency (Hz) and S values, every number in its shortest exact text; with
// OUT, what was read written again through the program's writer.
#include "check.h"

#include "sparam/data/network_conversion.h"
#include "sparam/touchstone/touchstone.h"
#include "util/errors.h"
#include "util/file_io.h"

#include <charconv>
#include <climits>
#include <iostream>

namespace {

int ReportError(const std::string& message) {
    std::cout << "error: " << message << "\n";
    std::cerr << "rudevi-check: " << message << "\n";
    return 1;
}

// The S matrix of point f, on the file's references.
PortMatrix SOfPoint(const TouchstoneNetwork& t, int f) {
    const int n = t.Ports;
    PortMatrix x(n), s(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) x(i, j) = t.At(f, i, j);
    std::vector<complexe> refs;
    for (int k = 1; k <= n; ++k) refs.push_back({t.Options.Reference(k, n), 0});
    const NetworkKind kind = t.Parameter == 'Z'   ? NetworkKind::Z
                             : t.Parameter == 'Y' ? NetworkKind::Y
                             : t.Parameter == 'A' ? NetworkKind::ABCD
                                                  : NetworkKind::S;
    ConvertNetwork(kind, NetworkKind::S, x, PortReferences(n, refs.data()), s);
    return s;
}

// The file as read, written again as the S-parameter sets write it: its unit,
// format, kind and references (ABCD as S), its comment lines.
void WriteBack(const std::string& in, const TouchstoneNetwork& t, const std::string& out) {
    TouchstoneRecord record;
    record.Describe(in, t);
    const TouchstoneWriteOptions o = record.WriteOptions(
        t.Parameter == 'A' ? 'S' : t.Parameter,
        t.Options.references.empty() ? std::vector<double>{t.Options.reference} : t.Options.references);
    const int n = t.Ports;
    const auto value = [&](int f, int k) {
        SType v = t.Pair(f, (k - 1) / n + 1, (k - 1) % n + 1);
        if (t.Parameter == 'A') {
            const PortMatrix s = SOfPoint(t, f);
            StoreComplex(v, s((k - 1) / n + 1, (k - 1) % n + 1));
        }
        v.freq = t.Freq[static_cast<std::size_t>(f - 1)];
        return v;
    };
    WriteTextFileAtomic(out, TouchstoneNetworkText(n, t.Points(), value, o, t.Comments));
}

int Touchstone(const std::string& in, const std::string& out) {
    TouchstoneNetwork t;
    std::string message;
    try {
        if (!ReadTouchstoneFor(in, MaxTouchstonePorts, INT_MAX, t, message)) return ReportError(message);
        if (!out.empty()) WriteBack(in, t, out);
    } catch (const RudeviError& e) {
        return ReportError(e.what());
    }
    const int n = t.Ports;
    std::cout << "ports " << n << "\npoints " << t.Points() << "\nR";
    for (int k = 1; k <= n; ++k) std::cout << " " << ExactNumber(t.Options.Reference(k, n));
    std::cout << "\nfreq " << ExactNumber(t.Freq.front()) << "\n";
    const PortMatrix s = SOfPoint(t, 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            std::cout << "S " << i << " " << j << " " << ExactNumber(s(i, j).Re) << " " << ExactNumber(s(i, j).Im) << "\n";
    return 0;
}

const CheckRegistrar touchstone("touchstone", "touchstone IN [OUT]", [](const CheckArgs& args) {
    if (args.size() != 1 && args.size() != 2) return CheckUsageError("usage: touchstone IN [OUT]");
    return Touchstone(args[0], args.size() == 2 ? args[1] : std::string());
});

}  // namespace
