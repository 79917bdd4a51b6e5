// The conversions of the program beside scikit-rf's on the same data: S to Z,
// Y and ABCD of 1, 2 and 4 ports, and the mixed-mode S, Z and Y of a 4-port.
#include "sparam/data/network_conversion.h"

#include "common/test_folder.h"
#include "sparam/python_peer.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace {

// Reads cases of "CASE n", "REF re im ..." (one per port), then S lines of
// one point each (re im row by row) until "END"; prints per point the
// conversions as lines "<kind> <case> <point> re im ...".
constexpr const char* Script = R"(
def flat(m): return ' '.join('%r %r' % (v.real, v.imag) for v in m.flatten())
cases = []
for line in open(sys.argv[1]):
    w = line.split()
    if not w: continue
    if w[0] == 'CASE': cases.append({'n': int(w[1]), 's': []})
    elif w[0] == 'REF': cases[-1]['ref'] = [complex(float(w[i]), float(w[i + 1])) for i in range(1, len(w), 2)]
    elif w[0] == 'S':
        v = [complex(float(w[i]), float(w[i + 1])) for i in range(1, len(w), 2)]
        cases[-1]['s'].append(numpy.array(v).reshape(cases[-1]['n'], cases[-1]['n']))
for c, case in enumerate(cases):
    s = numpy.array(case['s'])
    z0 = numpy.array([case['ref']] * len(s))
    out = {'Z': skrf.s2z(s, z0, s_def='power'), 'Y': skrf.s2y(s, z0, s_def='power')}
    if case['n'] == 2: out['A'] = skrf.s2a(s, z0)
    if case['n'] == 4 and all(r == case['ref'][0] for r in case['ref']):
        # This scikit-rf pairs ports (1, 2) and (3, 4): ports 1, 3, 2, 4 go in for the pairs (1, 3), (2, 4).
        order = [0, 2, 1, 3]
        net = skrf.Network(frequency=skrf.Frequency.from_f(range(1, len(s) + 1), unit='hz'), s=s[:, order][:, :, order], z0=z0)
        net.se2gmm(p=2)
        out['MS'], out['MZ'], out['MY'] = net.s, net.z, net.y
    for kind, values in out.items():
        for f, m in enumerate(values): print(kind, c, f, flat(m))
)";

// One case as the peer script reads it: n ports, one reference impedance per port (so refs holds n
// entries), and the S matrices of its points, each n by n.
struct Case {
    int n;
    std::vector<complexe> refs;
    std::vector<PortMatrix> points;
};

// A reciprocal-looking matrix of n ports, different at each point.
PortMatrix Sample(int n, int point) {
    PortMatrix m(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            // The magnitude is 0.3 on the diagonal and falls with the distance between ports off
            // it; for n = 2, m(1, 2) has 0.6 / 2 = 0.3.
            const double a = i == j ? 0.3 : 0.6 / (1 + std::abs(i - j));
            // The phase depends on i + j, so m(i, j) equals m(j, i); the diagonal gets 0.2 i more
            // so its entries differ by port, and each point turns every phase by 0.4 more radians.
            const double p = 0.4 * point + 0.7 * (i + j) + (i == j ? 0.2 * i : 0);
            m(i, j) = {a * std::cos(p), a * std::sin(p)};
        }
    return m;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // Six cases: one, two and four ports on 50, one port on 75, two ports on complex references
    // and four ports on unequal ones. Only the two-port cases get ABCD from the script, and only
    // the four-port case on equal references gets mixed mode.
    const std::vector<std::vector<complexe>> refs = {
        {{50, 0}},  {{50, 0}, {50, 0}},  {{50, 0}, {50, 0}, {50, 0}, {50, 0}},
        {{75, 0}}, {{50, 10}, {30, -5}}, {{50, 0}, {75, 0}, {25, 5}, {60, 0}}};
    for (const auto& r : refs) {
        Case c{static_cast<int>(r.size()), r, {}};
        // Three points per case, so each kind is compared at points 0, 1 and 2.
        for (int f = 0; f < 3; ++f) c.points.push_back(Sample(c.n, f));
        cases.push_back(c);
    }
    return cases;
}

using PeerResults = std::map<std::string, std::vector<double>>;  // "<kind> <case> <point>" -> re, im ...

// Writes the cases as text, runs the script on them and maps each printed line's first three words
// to the numbers that follow them, as re, im pairs row by row.
PeerResults RunPeer(const std::vector<Case>& cases, const TestFolder& folder) {
    std::ostringstream text;
    // Seventeen significant digits make each double read back as the same value, which the 1e-12
    // comparisons rely on.
    text.precision(17);
    for (const Case& c : cases) {
        text << "CASE " << c.n << "\nREF";
        for (const complexe& r : c.refs) text << " " << r.Re << " " << r.Im;
        text << "\n";
        for (const PortMatrix& m : c.points) {
            text << "S";
            for (int i = 1; i <= c.n; ++i)
                for (int j = 1; j <= c.n; ++j) text << " " << m(i, j).Re << " " << m(i, j).Im;
            text << "\n";
        }
    }
    const std::string input = folder.Write("cases.txt", text.str());
    // The shared peer prelude goes before the script, which uses sys, numpy and skrf without
    // importing them itself.
    const std::string script = folder.Write("convert.py", std::string(PeerPythonPrelude) + Script);
    PeerResults results;
    // The input path is handed over inside single quotes.
    std::istringstream lines(RunPeerPython(script, "'" + input + "'"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream w(line);
        std::string kind, c, f;
        w >> kind >> c >> f;
        // A key printed twice would append to the same vector, which ExpectMatches then refuses by
        // its size check; empty output leaves the map empty.
        std::vector<double>& v = results[kind + " " + c + " " + f];
        for (double x; w >> x;) v.push_back(x);
    }
    return results;
}

void ExpectMatches(const PortMatrix& m, const std::vector<double>& want, const std::string& what) {
    // The size check comes first, so a short peer line fails here instead of indexing past the
    // vector below.
    ASSERT_EQ(want.size(), static_cast<std::size_t>(2 * m.n * m.n)) << what;
    for (int i = 1; i <= m.n; ++i)
        for (int j = 1; j <= m.n; ++j) {
            const std::size_t at = static_cast<std::size_t>(2 * ((i - 1) * m.n + j - 1));
            // The tolerance is absolute up to a magnitude of 1 and relative above it: a Z entry of
            // 150 may differ by 1.5e-10.
            const double scale = std::max(1.0, std::hypot(want[at], want[at + 1]));
            EXPECT_NEAR(m(i, j).Re, want[at], 1e-12 * scale) << what << " (" << i << "," << j << ")";
            EXPECT_NEAR(m(i, j).Im, want[at + 1], 1e-12 * scale) << what << " (" << i << "," << j << ")";
        }
}

TEST(ScikitRfConversions, SingleEndedAndMixedModeAgree) {
    if (!FileExists(PeerPython)) GTEST_SKIP() << "python3 is not installed";
    const TestFolder folder("sparam_peer", false);
    const std::vector<Case> cases = Cases();
    const PeerResults peer = RunPeer(cases, folder);
    // Python is there but printed nothing, which the test takes as scikit-rf missing.
    if (peer.empty()) GTEST_SKIP() << "python3-scikit-rf is not installed";
    int compared = 0;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& k = cases[c];
        const PortReferences refs(k.n, k.refs.data());
        for (std::size_t f = 0; f < k.points.size(); ++f) {
            const std::string at = " " + std::to_string(c) + " " + std::to_string(f);
            struct Kind {
                const char* name;
                NetworkKind kind;
            } kinds[] = {{"Z", NetworkKind::Z}, {"Y", NetworkKind::Y}, {"A", NetworkKind::ABCD}};
            PortMatrix out, z, y;
            for (const Kind& kind : kinds) {
                // The name and the point suffix give keys such as "Z 1 2" for case 1, point 2.
                const auto it = peer.find(kind.name + at);
                // ABCD is defined for two ports only, matching the script's own condition, so the
                // missing key is not an error there.
                if (kind.kind == NetworkKind::ABCD && k.n != 2) continue;
                ASSERT_NE(it, peer.end()) << kind.name << at;
                ASSERT_TRUE(ConvertNetwork(NetworkKind::S, kind.kind, k.points[f], refs, out));
                ExpectMatches(out, it->second, kind.name + at);
                ++compared;
            }
            const auto ms = peer.find("MS" + at);
            // Mixed-mode results exist only for the four-port case on equal references; every
            // other case ends here.
            if (ms == peer.end()) continue;
            // The script feeds ports in the order 1, 3, 2, 4, so its pairs are (1, 3) and (2, 4),
            // the pairing this default basis is compared against.
            const MixedModeBasis basis(4);
            // These conversions succeeded under ASSERT_TRUE in the loop above on the same data, so
            // their results are not checked again.
            ConvertNetwork(NetworkKind::S, NetworkKind::Z, k.points[f], refs, z);
            ConvertNetwork(NetworkKind::S, NetworkKind::Y, k.points[f], refs, y);
            basis.ToMixed(NetworkKind::S, k.points[f], out);
            ExpectMatches(out, ms->second, "MS" + at);
            basis.ToMixed(NetworkKind::Z, z, out);
            // std::map::at throws if MZ is missing, which fails the test instead of reading past
            // the map.
            ExpectMatches(out, peer.at("MZ" + at), "MZ" + at);
            basis.ToMixed(NetworkKind::Y, y, out);
            ExpectMatches(out, peer.at("MY" + at), "MY" + at);
            // Three mixed-mode kinds, S, Z and Y.
            compared += 3;
        }
    }
    // Z and Y of six cases, ABCD of two, mixed mode of one, at three points.
    EXPECT_EQ(compared, 3 * (6 * 2 + 2 + 3));
}

}  // namespace
