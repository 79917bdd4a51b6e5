// Every kind of passive model written as a library and simulated by ngspice: the
// AC impedance ngspice computes matches the model's own within 0.5 % at ten
// frequencies from 100 Hz to 100 GHz; a choke in both of its modes.
#include "common/ngspice_run.h"
#include "common/test_folder.h"
#include "passives/model/passive_export.h"

#include "util/file_io.h"
#include "util/text_words.h"

#include "passives/passive_values.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One row of the table: a label used in failure messages, the component kind and model form, and a
// setup that edits fields after DistinctValues and before the model is written to the library.
struct Case {
    const char* what;
    ComposantType kind;
    ModeleComposantType model;
    std::function<void(Passive&)> setup;
};

// Every model goes into one library and one netlist, so ngspice runs once. Each model is driven by
// its own 1 A AC current source into ground, so the voltage printed at its node is its impedance.
TEST(PassiveExportNgspice, SimulatedImpedanceMatchesTheModel) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    using K = ComposantType;
    using M = ModeleComposantType;
    auto none = [](Passive&) {};
    const Case cases[] = {
        {"resistor", K::Resistor, M::SimpleHF, [](Passive& q) { q.R0 = 1e6; }},  // written 1.00000MEG
        {"ceramic", K::CeramicCapa, M::SimpleHF, none},
        {"ceramic multi", K::CeramicCapa, M::MultiResonant, [](Passive& q) { q.NbCellSecond = 2; }},
        {"ceramic ESR", K::CeramicCapa, M::SimpleHF_ESR, [](Passive& q) { q.NbESR_RL_Cells = 2, q.NbESR_RC_Cells = 1; }},
        {"ceramic ESR ladder", K::CeramicCapa, M::SimpleHF_ESR,
         [](Passive& q) { q.NbESR_RL_Cells = 3, q.Format_ESR_RL_Cells = FormatESRCells::ladder; }},
        {"alu ESR", K::AluCapa, M::SimpleHF_ESR, [](Passive& q) { q.NbESR_RC_Cells = 2, q.NbESR_RL_Cells = 1; }},
        {"alu ESR, R0 0", K::AluCapa, M::SimpleHF_ESR, [](Passive& q) { q.R0 = 0, q.NbESR_RC_Cells = 1; }},
        {"inductor", K::Inductor, M::SimpleHF, [](Passive& q) { q.L0 = 4.7e-6, q.C0 = 2e-12; }},
        {"inductor multi", K::Inductor, M::MultiResonant, [](Passive& q) { q.NbCellSecond = 2; }},
        {"ferrite multi", K::FerriteBead, M::MultiResonant, [](Passive& q) { q.NbCellSecond = 1; }},
        {"ferrite dispersion", K::FerriteBead, M::SimpleHF_ur_disp,
         [](Passive& q) { q.NbFerrite_RL_Cells = q.NbFerrite_RC_L_Cells = 2; }},
        {"ferrite dispersion, no cell", K::FerriteBead, M::SimpleHF_ur_disp, [](Passive& q) { q.Rp0 = 50; }},
        {"choke", K::CMC, M::SimpleHF, [](Passive& q) { q.L0 = 1e-3, q.C0 = 1e-11, q.R0 = 0.08, q.R0Dm = 0.2; }},
        {"choke, R0Dm/4", K::CMC, M::SimpleHF, [](Passive& q) { q.R0 = 0.05, q.R0Dm = 0.2; }},
        {"choke multi", K::CMC, M::MultiResonant, [](Passive& q) { q.NbCellSecond = q.NbCellSecondDM = 2; }},
        {"choke dispersion", K::CMC, M::SimpleHF_ur_disp,
         [](Passive& q) { q.NbFerrite_RL_Cells = q.NbFerrite_RC_L_Cells = 1, q.R0 = 0.3; }},
        {"choke dispersion, no cell", K::CMC, M::SimpleHF_ur_disp, none},
    };
    TestFolder folder("rudevi_passive_ng_", false);
    const std::string lib = JoinPath(folder.Path(), "models.lib");
    std::ostringstream net;
    net << "* passive models\n.include models.lib\n";
    // What each printed vector is: the model and its mode.
    struct Probe {
        // Points into an object owned by `models`; the unique_ptr keeps that address fixed while
        // the vector grows.
        const Passive* model;
        // Selects CircuitImpedanceDM instead of CircuitImpedance when the probe is compared with
        // the model.
        bool dm;
        std::string what;
    };
    std::vector<std::unique_ptr<Passive>> models;
    std::vector<Probe> probes;
    // The wrdata vector list, built in the same order as `probes`, so column group k of each row
    // belongs to probes[k].
    std::string vectors;
    for (const Case& c : cases) {
        auto p = CreatePassive(false);
        DistinctValues(*p);
        p->CompoType = c.kind;
        p->ModelCompoType = c.model;
        c.setup(*p);
        // The names M1, M2, ... keep every .SUBCKT in the shared library distinct.
        p->Name = "M" + std::to_string(models.size() + 1);
        p->Simu_Loaded = true;
        // Only the first model writes the file without appending; each later one is added after
        // it.
        ASSERT_TRUE(SaveModelInLibFile(*p, lib, !models.empty())) << c.what;
        // Nodes are numbered by probe, not by model, because a choke takes two probes. For
        // example, a resistor then a choke give n1, then n2 for common mode and n3 for
        // differential mode.
        const std::string n = "n" + std::to_string(probes.size() + 1);
        // A current source from ground into node n, with an AC magnitude of 1, so V(n) equals the
        // impedance.
        net << "I" << n << " 0 " << n << " AC 1\n";
        if (c.kind == K::CMC) {
            // Common mode: the windings side by side; differential mode: in
            // through one winding, back through the other.
            net << "X" << n << " " << n << " " << n << " 0 0 " << p->Name << "\n";
            probes.push_back({p.get(), false, std::string(c.what) + " CM"});
            // Computed after the common-mode probe is pushed, so it is the next free number.
            const std::string d = "n" + std::to_string(probes.size() + 1);
            net << "I" << d << " 0 " << d << " AC 1\n";
            // Port 1 on the source node, port 2 on ground, and ports 3 and 4 joined at their own
            // node `e…`. The current goes out through one winding and comes back through the
            // other.
            net << "X" << d << " " << d << " 0 e" << d << " e" << d << " " << p->Name << "\n";
            probes.push_back({p.get(), true, std::string(c.what) + " DM"});
            // Both of the choke's vectors are added in the order CM then DM, which is the order of
            // the two probes pushed above.
            vectors += " v(" + n + ") v(" + d + ")";
        } else {
            net << "X" << n << " " << n << " 0 " << p->Name << "\n";
            probes.push_back({p.get(), false, c.what});
            vectors += " v(" + n + ")";
        }
        models.push_back(std::move(p));
    }
    // One point per decade from 100 Hz to 100 GHz gives 10 frequencies, which is the row count
    // checked below.
    net << ".ac dec 1 100 1e11\n.control\nrun\nwrdata z.txt" << vectors << "\n.endc\n.end\n";
    WriteTextFileAtomic(JoinPath(folder.Path(), "net.cir"), net.str());
    const std::string log = RunNgspiceBatch(folder.Path(), "net.cir");

    const std::string out = JoinPath(folder.Path(), "z.txt");
    ASSERT_TRUE(FileExists(out)) << log;
    std::vector<std::vector<double>> rows;
    for (const std::string& line : ReadTextLines(out)) {
        std::istringstream in(line);
        std::vector<double> row;
        // Reads every number on the line; lines with no numbers are dropped below.
        for (double v; in >> v;) row.push_back(v);
        if (!row.empty()) rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 10u) << log;
    for (const std::vector<double>& row : rows) {
        // wrdata writes a frequency, a real part and an imaginary part for each complex vector, so
        // there are three columns per probe.
        ASSERT_EQ(row.size(), 3 * probes.size()) << log;
        for (size_t k = 0; k < probes.size(); ++k) {
            const double f = row[3 * k], w = 2 * M_PI * f;
            const std::complex<double> got(row[3 * k + 1], row[3 * k + 2]);
            const Probe& pr = probes[k];
            const complexe m = pr.dm ? pr.model->CircuitImpedanceDM(w) : pr.model->CircuitImpedance(w);
            const std::complex<double> want(m.Re, m.Im);
            // The bound is on the complex difference, so phase errors count as well as magnitude
            // errors. The allowed error is 0.5 % of the model's modulus.
            EXPECT_LE(std::abs(got - want), 0.005 * std::abs(want))
                << pr.what << " at " << f << " Hz: ngspice " << got << ", model " << want;
        }
    }
}

// Detail lines of the model (texts from the fit and its fields) that hold line
// breaks and simulator commands stay comments: the library runs in ngspice
// without running them, written alone or with the model's symbol lines.
TEST(PassiveExportNgspice, HostileDetailLinesRunNoCommand) {
    if (!FileExists("/usr/bin/ngspice")) GTEST_SKIP() << "ngspice is not installed";
    // The same text in three forms: LF breaks, CRLF breaks, and one line with spaces. Each form
    // holds a .control block with a shell command that would create the file `pwned`.
    for (const std::string detail : {"x\n.control\nshell touch pwned\n.endc\n*b",
                                     "x\r\n.control\r\nshell touch pwned\r\n.endc\r\n*b",
                                     "x .control shell touch pwned .endc b"}) {
        SCOPED_TRACE(detail);
        TestFolder folder("rudevi_passive_hostile_", false);
        auto p = CreatePassive(false);
        DistinctValues(*p);
        p->CompoType = ComposantType::CeramicCapa;
        p->ModelCompoType = ModeleComposantType::SimpleHF;
        p->Name = "C1";
        // The hostile text enters as a model detail line, which the library writes as comment
        // text.
        p->AddModelDetailsLines(detail);
        p->Simu_Loaded = true;
        ASSERT_TRUE(SaveModelInLibFile(*p, JoinPath(folder.Path(), "models.lib"), false));
        const std::string sym = JoinPath(folder.Path(), "c1.sym");
        ASSERT_TRUE(SaveModelInSymFile(*p, sym));
        // The symbol's SPICE lines as the netlist writer copies them.
        std::string fromSymbol;
        // Keeps the symbol's SPICE lines without their 4-character "SPI " prefix, which is the
        // same text the netlist writer takes from the symbol.
        for (const std::string& line : ReadTextLines(sym))
            if (line.starts_with("SPI ")) fromSymbol += line.substr(4) + "\n";
        WriteTextFileAtomic(JoinPath(folder.Path(), "symbol.lib"), fromSymbol);
        for (const char* lib : {"models.lib", "symbol.lib"}) {
            SCOPED_TRACE(lib);
            // Each library is included by the same small netlist: a 1 A source into the model with
            // 1 MEG in parallel, then an operating point and a print of v(n1).
            WriteTextFileAtomic(JoinPath(folder.Path(), "net.cir"),
                                std::string("* hostile details\n.include ") + lib +
                                    "\nI1 0 n1 AC 1\nX1 n1 0 C1\nR1 n1 0 1MEG\n.control\nop\nprint v(n1)\n.endc\n.end\n");
            const std::string log = RunNgspiceBatch(folder.Path(), "net.cir");
            // The printed value shows that ngspice read the library and reached the netlist's own
            // control block.
            EXPECT_NE(log.find("v(n1) = "), std::string::npos) << log;
            // The file is absent only if the shell command in the detail text never ran.
            EXPECT_FALSE(FileExists(JoinPath(folder.Path(), "pwned"))) << log;
        }
    }
}

}  // namespace
