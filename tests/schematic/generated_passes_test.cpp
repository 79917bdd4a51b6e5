// Wire merging and node extraction over generated schematics up to the table
// limits: the tables after each pass must match the fingerprints recorded from
// the straightforward pairwise passes, so any change of result shows.
#include "generated_schematic.h"
#include "schematic_fixture.h"

#include "schematic/extraction.h"
#include "schematic/wire_merge.h"

namespace {

class GeneratedPasses : public SchematicTest {};

// Holds the fingerprints expected after the merge and after the extraction of one generated shape.
struct PassCase {
    GeneratedShape shape;
    std::uint64_t afterMerge;
    std::uint64_t afterExtraction;
};

// Only whether the merge reported a nonzero count is hashed, not the count itself. Then come each
// wire's state and ends and each contact's state and position, in 1-based table order.
std::uint64_t MergeFingerprint(std::int32_t count) {
    Fingerprint f;
    f.Add(count != 0);
    for (int i = 1; i <= Sch().WireCount; ++i) {
        const SchematicWire& w = Sch().Wires[i];
        for (std::int64_t v : {std::int64_t(w.State), std::int64_t(w.X1), std::int64_t(w.Y1), std::int64_t(w.X2),
                               std::int64_t(w.Y2)})
            f.Add(v);
    }
    for (int i = 1; i <= Sch().ContactCount; ++i) {
        const SchematicContact& c = Sch().Contacts[i];
        for (std::int64_t v : {std::int64_t(c.State), std::int64_t(c.X), std::int64_t(c.Y)}) f.Add(v);
    }
    return f.Value();
}

// Adds NodeCount first, then each symbol's Active and pin nodes, and each wire's end flags and
// node. Each contact's node follows, then every node name from 0 through NodeCount.
std::uint64_t ExtractionFingerprint() {
    Fingerprint f;
    f.Add(Sch().NodeCount);
    for (int i = 1; i <= Sch().SymbolCount; ++i) {
        const PlacedSymbol& p = Sch().Symbols[i];
        f.Add(p.Active);
        for (int k = 1; k <= p.PinCount; ++k) f.Add(p.Pins[k].Node);
    }
    for (int i = 1; i <= Sch().WireCount; ++i) {
        const SchematicWire& w = Sch().Wires[i];
        for (std::int64_t v : {std::int64_t(w.State), std::int64_t(w.X1), std::int64_t(w.Y1), std::int64_t(w.X2),
                               std::int64_t(w.Y2), std::int64_t(w.EndFlags), std::int64_t(w.Node)})
            f.Add(v);
    }
    for (int i = 1; i <= Sch().ContactCount; ++i) {
        const SchematicContact& c = Sch().Contacts[i];
        for (std::int64_t v : {std::int64_t(c.State), std::int64_t(c.X), std::int64_t(c.Y), std::int64_t(c.Node)})
            f.Add(v);
    }
    for (int n = 0; n <= Sch().NodeCount; ++n) f.Add(Sch().NodeNames[n].Name);
    return f.Value();
}

TEST_F(GeneratedPasses, MergeAndExtractionKeepTheirResults) {
    const PassCase cases[] = {
        {{1, 40, 120, 30, 12}, 0xd7a3d4f931b85b48ull, 0xb10757a272ad7e94ull},
        {{2, 60, 300, 60, 20}, 0x24ffe144197a484eull, 0xf99e8c26a8d38656ull},
        {{3, 10, 400, 80, 6}, 0x4b0d0e5d2f6268dbull, 0xdde605094e2f47eaull},
        {{4, 200, 800, 200, 60}, 0x52cf8eae448cc7c3ull, 0xe18c32c060ea2a68ull},
        {{5, 1000, 2500, 512, 120}, 0x4a834fdb483801eeull, 0xfa254964f3d78b04ull},
        {{6, 1000, 2500, 512, 400}, 0xd5b1db51498d082bull, 0x90948de211e9768eull},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.shape.seed);
        // The tables are freed and rebuilt for each shape, so no wires or nodes carry over from
        // the case before.
        FreeSchematic();
        InitSchematicTables();
        BuildGeneratedSchematic(c.shape);
        std::int32_t count = 0;
        // The merge runs first on the same tables, so any change in its output also moves the
        // extraction fingerprint.
        MergeOverlappingLines(count);
        const std::uint64_t merged = MergeFingerprint(count);
        ExtractCircuit();
        // Both fingerprints are taken before either is compared, so a merge mismatch still reports
        // the extraction result too.
        const std::uint64_t extracted = ExtractionFingerprint();
        EXPECT_EQ(merged, c.afterMerge);
        EXPECT_EQ(extracted, c.afterExtraction);
    }
}

}  // namespace
