// The instance-name clash check over generated schematics up to the symbol
// limit: the marks, the reported name and the answer must match the
// fingerprints recorded from the straightforward pairwise check.
#include "../schematic/generated_schematic.h"
#include "spice_fixture.h"

#include "spice/netlist/netlist_writer.h"

namespace {

class DuplicateNames : public SpiceTest {};

TEST_F(DuplicateNames, GeneratedSchematicsKeepTheirClashes) {
    struct Case {
        GeneratedShape shape;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {{11, 12, 0, 0, 4}, 0xae777e8859e5a86bull},
        {{12, 100, 0, 0, 20}, 0x21137f8d0492726ull},
        {{13, 1024, 0, 0, 100}, 0x82330c52767c6926ull},
        {{14, 1024, 0, 0, 100}, 0x7605fef748521185ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.seed);
        FreeSchematic();
        InitSchematicTables();
        BuildGeneratedSchematic(c.shape);
        Sch().ErrorSubject = "none";
        Fingerprint f;
        f.Add(FindDuplicateNames());
        f.Add(Sch().ErrorSubject);
        for (int i = 1; i <= Sch().SymbolCount; ++i) f.Add(Sch().Symbols[i].Active);
        EXPECT_EQ(f.Value(), c.expected);
    }
}

TEST_F(DuplicateNames, MarksEveryClashAndNamesTheLastPair) {
    struct Case {
        const char* what;
        std::vector<std::string> names;  // "-name" a deleted symbol, "@name" a node label
        bool found;
        std::vector<int> active;
        std::string subject;
    };
    const std::vector<Case> cases = {
        {"no clash", {"R1", "R2"}, false, {1, 1}, "none"},
        {"case is ignored", {"R1", "r1", "C1"}, true, {3, 3, 1}, "r1"},
        {"vss may repeat", {"vss", "VSS"}, false, {1, 1}, "none"},
        {"a deleted symbol does not clash", {"R1", "-R1"}, false, {1, 0}, "none"},
        {"a label clashes only as the first of a pair", {"@N", "N", "@N"}, true, {3, 3, 1}, "N"},
        {"the last pair names the subject", {"A", "B", "a", "b", "A"}, true, {3, 3, 3, 3, 3}, "A"},
        {"the first of the last pair decides", {"A", "B", "b", "a"}, true, {3, 3, 3, 3}, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreeSchematic();
        InitSchematicTables();
        std::int32_t err = 0;
        for (const std::string& n : c.names) {
            AddSymbol("S", err);
            PlacedSymbol& p = Sch().Symbols[Sch().SymbolCount];
            p.SymbolName = n[0] == '-' || n[0] == '@' ? n.substr(1) : n;
            if (n[0] == '-') p.Active = 0;
            if (n[0] == '@') p.Kind = skNodeArrow;
        }
        Sch().ErrorSubject = "none";
        EXPECT_EQ(FindDuplicateNames(), c.found);
        std::vector<int> active;
        for (int i = 1; i <= Sch().SymbolCount; ++i) active.push_back(Sch().Symbols[i].Active);
        EXPECT_EQ(active, c.active);
        EXPECT_EQ(Sch().ErrorSubject, c.subject);
    }
}

}  // namespace
