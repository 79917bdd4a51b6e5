/*
 * Checks the symbol kind tables and the schematic error messages. Every listed kind code must give
 * its library symbol name, and every other code in a wide range must give "?". The input and
 * output kind sets are compared code by code. Each error code is checked for the message box it
 * shows through the recording user port. The two table tests use no state, so they are plain
 * tests; the error test uses the schematic fixture so that the globals are fresh and the message
 * boxes are recorded.
 */
#include "schematic_fixture.h"

#include "schematic/symbol_kinds.h"

#include <set>
#include <vector>

namespace {

using SymbolKinds = SchematicTest;

TEST(SymbolKindTable, EveryKindNamesItsLibrarySymbol) {
    struct Row {
        SymbolKindType kind;
        const char* libName;
    };
    const std::vector<Row> rows = {
        {0, "vss"},
        {1, "vdd"},
        {49, "light"},
        {59, "button"},
        {60, "pad"},
        {62, "padout"},
        {68, "pwl"},
        {69, "clock"},
        {70, "sinus"},
        {72, "rfi"},
        {81, "display"},
        {82, "io"},
        {85, "kbd"},
        {86, "kbdSigned"},
        {88, "7seg"},
        {89, "digit"},
        {101, "inv"},
        {111, "buf"},
        {121, "notif1"},
        {143, "mux"},
        {202, "nand2"},
        {203, "nand3"},
        {204, "nand4"},
        {302, "nor2"},
        {303, "nor3"},
        {304, "nor4"},
        {402, "and2"},
        {403, "and3"},
        {502, "or2"},
        {503, "or3"},
        {602, "xor2"},
        {603, "xor3"},
        {612, "xnor2"},
        {702, "pip"},
        {710, "matrix"},
        {723, "lut"},
        {730, "fuse"},
        {732, "onoff"},
        {850, "latch"},
        {860, "dreg"},
        {890, "tgate"},
        {900, "capa"},
        {901, "nmos"},
        {902, "pmos"},
        {904, "diode"},
        {907, "chf"},
        {908, "rhf"},
        {909, "lhf"},
        {911, "nmos4"},
        {912, "pmos4"},
        {915, "coupler"},
        {920, "res"},
        {921, "res90"},
        {922, "load"},
        {930, "self"},
        {932, "tline"},
        {935, "arrow"},
        {937, "darrow"},
        {938, "probe"},
        {939, "probez"},
        {942, "rlc"},
        {947, "box"},
        {950, "aop"},
        {960, "isource"},
        {965, "vsource"},
        {967, "vcvs"},
        {968, "vcis"},
        {970, "mutual"},
        {972, "belement"},
        {981, "ic"},
        {985, "info"},
        {992, "aline"},
        {993, "aprobev"},
        {995, "avsource"},
        {1008, "SPort"},
        {1009, "TDR"},
        {1010, "DigOscillo"},
        {1011, "EyeDiag"},
        {1012, "probeI"},
        {1013, "probeVDiff"},
        {1014, "nmosA"},
        {1015, "pmosA"},
        {1016, "Interco"},
        {1017, "npn"},
        {1018, "pnp"},
        {1019, "BufferOut"},
        {1020, "BufferIn"},
        {1021, "BufferDiffOut"},
        {1022, "BufferDiffIn"},
        {1023, "ProbeVCM"},
        {1024, "ProbeVratio"},
        {1025, "ProbeICM"},
        {1026, "ProbeIDM"},
        {1030, "LossyInterco"},
        {1031, "Switch"},
    };
    // Both counts must equal 95. A table entry added without a row here, or a row without an
    // entry, fails before the per-kind checks.
    ASSERT_EQ(rows.size(), 95u);
    ASSERT_EQ(SymbolKindEntryCount, 95);
    for (const Row& r : rows) EXPECT_EQ(SymbolKindToLibName(r.kind), r.libName) << r.kind;
    // Every other code has no library symbol, those without one included.
    std::set<SymbolKindType> known;
    for (const Row& r : rows) known.insert(r.kind);
    // The scan runs from below zero to past the largest listed code of 1031. A stray name anywhere
    // in that span shows up as a failure for that code.
    for (SymbolKindType k = -5; k <= 3100; ++k)
        if (!known.count(k)) {
            EXPECT_EQ(SymbolKindToLibName(k), "?") << k;
        }
}

TEST(SymbolKindTable, PortKinds) {
    // Code 61 is an input but has no row above, so it is an input kind that maps to "?".
    const std::set<SymbolKindType> inputs = {59, 61, 68, 72, 82, 85};
    // Code 85 appears in both sets, so a kind may be both an input and an output.
    const std::set<SymbolKindType> outputs = {49, 60, 62, 81, 85, 86, 88, 89};
    for (SymbolKindType k = -1; k <= 3001; ++k) {
        EXPECT_EQ(IsInputSymbolKind(k), inputs.count(k) == 1) << k;
        EXPECT_EQ(IsOutputSymbolKind(k), outputs.count(k) == 1) << k;
    }
}

TEST_F(SymbolKinds, EveryErrorCodeShowsItsMessage) {
    struct Row {
        SchematicErrorCode code;
        const char* caption;
        const char* text;
    };
    // Codes with no message of their own, such as 0, 19, 21, 54 and 100, are expected to show
    // "Unknown error" under the "Error" caption.
    const std::vector<Row> rows = {
        {1, "Error", "Too many pins."},
        {2, "Error", "Too many lines."},
        {3, "Error", "Too many symbols."},
        {4, "Error", "Too many nodes."},
        {5, "Error", "Too many delay. Please decrease the timing unit in simulation option."},
        {6, "Error", "Read error of SUBJ"},
        {7, "Error", "Write error in SUBJ"},
        {8, "Error", "Format error in SUBJ"},
        {9, "Error", "SPICE syntax : two symbols have the same name \"SUBJ\""},
        {10, "Warning", "Nothing included in this area."},
        {11, "Warning", "Neither symbole nor node in this place."},
        {12, "Error", "Symbol too near."},
        {13, "Error", "Line floating detected."},
        {14, "Error", "Cannot open the foundry file"},
        {15, "Error", "Error decoding the real value \"SUBJ\""},
        {16, "Error", "The same name \"SUBJ\" is used more than once in i/o"},
        {17, "Error", "The module name \"SUBJ\" is already used in the design. Save failed."},
        {18, "Warning", "Critical path needs input and output symbols to run properly"},
        {20, "Warning", "The ibis file \"SUBJ\" not found."},
        {22, "Warning", "Simulation file \"SUBJ\" not found."},
        {23, "Error", "Symbol read error of SUBJ"},
        {24, "Error", "Too many connectors."},
        {25, "Error", "The BMP image is larger than SUBJ limit."},
        {99, "Error", "Debug"},
        {0, "Error", "Unknown error"},
        {19, "Error", "Unknown error"},
        {21, "Error", "Unknown error"},
        {54, "Error", "Unknown error"},
        {100, "Error", "Unknown error"},
    };
    // The subject text is put into the messages that name one, as the rows show where SUBJ appears
    // inside quotes or in the middle of a sentence.
    Sch().ErrorSubject = "SUBJ";
    for (const Row& r : rows) {
        // Clearing first means each code is checked against only the one box it shows.
        ui.Clear();
        ShowSchematicError(r.code);
        ASSERT_EQ(ui.boxes.size(), 1u) << r.code;
        EXPECT_EQ(ui.boxes[0].text, r.text) << r.code;
        EXPECT_EQ(ui.boxes[0].caption, r.caption) << r.code;
        // Warnings and errors use the same flags; only the caption tells them apart.
        EXPECT_EQ(ui.boxes[0].flags, MB_OK | MB_ICONWARNING) << r.code;
        // The last error code is recorded even for unknown codes, so callers can read back what
        // was shown.
        EXPECT_EQ(Sch().LastErrorCode, r.code);
    }
}

}  // namespace
