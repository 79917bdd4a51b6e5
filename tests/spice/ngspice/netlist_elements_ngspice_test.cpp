// ngspice runs the element forms its netlist writes differently: coupler waves
// from real(i())/imag(i()), a dB entry of a signal that is zero, alpha-power MOS
// and buffer models with name=value parameters, series resistors of sub-circuit
// inductors. The log must hold no error and the result file every column.
#include "../netlist_fixture.h"
#include "common/ngspice_run.h"

#include "schematic/symbol_kinds.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/text_words.h"


namespace {

using NetlistElementsNgspice = NetlistTest;

// Returns a copy with each byte lower-cased by AsciiLower, so the checks on the log and on the
// result file ignore case.
std::string Lower(std::string s) {
    for (char& c : s) c = AsciiLower(c);
    return s;
}

// Each case places its symbols, writes the netlist and runs ngspice; it fails on any "error" in
// the log or any expected column missing from run.txt.
TEST_F(NetlistElementsNgspice, MendedFormsRunWithoutErrors) {
    // The buffer's symbol file: its "SPI" lines give the sub-circuit that the transient case's
    // buffer element uses.
    WriteFile("buf.sym", "SPI .SUBCKT bufA in out en vcc {Rpck=0.1 Lpck= 1n}\nSPI R1 in out {Rpck}\n"
                         "SPI L1 out vcc {Lpck}\nSPI C1 en 0 {Cpck}\nSPI R2 out 0 1k\nSPI R3 en 0 1k\n"
                         "SPI R4 vcc 0 1k\nSPI .ENDS\n");
    // The alpha-power MOS parameters, shared by the AC case's NMOS and the transient case's PMOS.
    const std::map<int, std::string> alpha = {{1, "10"}, {2, "1"}, {3, "0.4"}, {4, "1"},
                                              {5, "1.3"}, {6, "1"}, {7, "1e-4"}, {8, "0.05"}};
    // One analysis line, the symbols placed under it, and the header texts its result file must
    // hold.
    struct Case {
        const char* analysis;
        std::vector<SymbolSpec> symbols;
        std::vector<std::string> columns;  // in the result file's header, lower-cased
    };
    // The AC case holds the coupler, the probe with the dB entry, the sub-circuit and the NMOS;
    // the transient case holds the buffer, the PMOS and the supply.
    const std::vector<Case> cases = {
        {".ac dec 5 1meg 100meg",
         {{skVoltageSource, "V1", {1, 0}, {{1, "0"}, {2, "1"}, {3, "0"}, {9, "0"}}},
          {skCoupler, "CP", {1, 2}, {{1, "50"}, {2, "1"}, {3, "1"}, {4, "1"}, {5, "0"}}},
          {skResistor, "R1", {2, 0}, {{1, "50"}, {2, "0"}}},
          {skResistor, "R2", {3, 0}, {{1, "1k"}, {2, "0"}}},
          {skVoltageProbe, "VP", {3}, {{1, "1"}, {2, "1"}}},
          {skUserSubcircuit, "X1", {1, 4}, {}},
          {skResistor, "R4", {4, 0}, {{1, "50"}, {2, "0"}}},
          {skNmosAlpha, "M1", {0, 1, 4}, alpha}},
         {"db(abs(vp)+1e-3", "1/200*((vr(1)+5", "1/200*((vr(1)-5"}},
        {".tran 1n 20n",
         {{skVoltageSource, "V1", {1, 0},
           {{1, "1.8"}, {2, "0"}, {3, "0"}, {9, "1"}, {10, "0"}, {4, "1"}, {5, "1"}, {6, "1"}, {7, "5"}, {8, "10"}}},
          {skBufferOut, "U1", {5, 1, 6, 7}, {{1, "buf.sym"}, {2, "0.2"}, {3, "2n"}, {4, "1p"}}},
          {skPmosAlpha, "M2", {8, 1, 0}, alpha},
          {skSupply, "VDD", {8}, {{1, "1.8"}}},
          {skIO, "IO", {5}, {{1, "1"}}}},
         {"v(5)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.analysis);
        // Each case starts from an empty schematic and reset globals, so nothing from the previous
        // case is written into its deck.
        InitSchematicUnit();
        ResetSpiceGlobals();
        SimSettings().SimulatorName = "Ngspice";
        PlaceAll(c.symbols);
        for (int i = 1; i <= Sch().SymbolCount; ++i) {
            PlacedSymbol& s = Sch().Symbols[i];
            if (s.Kind != skUserSubcircuit) continue;
            s.Title = "filt";
            // Inductors with Rser= series resistors; they are stored from index 1 of SpiceLines.
            const char* lines[] = {".SUBCKT filt a b", "L1 a b 10n Rser=0.1", "L2 a b 12n Rser=0.2", ".ENDS"};
            for (int k = 0; k < 4; ++k) s.SpiceLines[k + 1] = lines[k];
            s.SpiceLineCount = 4;
        }
        // Eight nodes, enough for the highest node number either case uses.
        Sch().NodeCount = 8;
        PutText(0, 0, c.analysis);
        std::string log;
        const NetlistResult r = WriteAndRunNgspice(&log);
        ASSERT_TRUE(r.Written) << r.Refusal;
        // Lower-casing the log catches "Error" and "ERROR" as well.
        EXPECT_EQ(Lower(log).find("error"), std::string::npos) << log << "\n" << r.Text;
        const std::string result = Lower(ReadBytes(JoinPath(Dir(), "run.txt")));
        for (const std::string& column : c.columns)
            EXPECT_NE(result.find(column), std::string::npos) << column << "\n" << result.substr(0, 2000);
        // Only the AC case lists three columns, so the row checks below apply to it alone.
        if (c.columns.size() < 3) continue;
        // A matched line on an ideal 1 V source: forward power 1/200*(1+50*0.02)^2, nothing reflected.
        int rows = 0;
        for (const std::string& l : SplitTextLines(result)) {
            // A data row has five words: a digit index, the frequency, then the three printed
            // columns.
            if (WordCount(l) != 5 || !IsAllDigits(NthWord(l, 1))) continue;
            ++rows;
            EXPECT_NEAR(ParseEngValue(NthWord(l, 3)), -600, 1e-6) << l;
            EXPECT_NEAR(ParseEngValue(NthWord(l, 4)), 0.02, 1e-9) << l;
            EXPECT_NEAR(ParseEngValue(NthWord(l, 5)), 0.0, 1e-12) << l;
        }
        // Five points per decade from 1 MHz to 100 MHz: 2 decades times 5, plus the end point,
        // gives 11 rows.
        EXPECT_EQ(rows, 11);
    }
}

}  // namespace
