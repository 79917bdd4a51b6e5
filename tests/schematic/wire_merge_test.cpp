// Wire merging: joins, overlaps (in either table order), slanted and parallel wires
// left alone, and the contacts that stop marking a junction.
#include "schematic_fixture.h"

#include "schematic/wire_merge.h"

#include <vector>

namespace {

class WireMerge : public SchematicTest {};

struct MergeCase {
    const char* what;
    // Each rectangle gives one wire's ends, (x1, y1) to (x2, y2).
    std::vector<IntRect> wires;        // added in this order
    std::vector<IntPoint> contacts;
    std::vector<IntRect> wiresAfter;   // the active wires in slot order
    std::vector<IntPoint> contactsAfter;
};

// Lists wires with non-zero State in slot order, so wires merged away drop out and a survivor
// keeps its slot.
std::vector<IntRect> ActiveWires() {
    std::vector<IntRect> out;
    for (int i = 1; i <= Sch().WireCount; ++i) {
        const SchematicWire& w = Sch().Wires[i];
        if (w.State != 0) out.push_back({w.X1, w.Y1, w.X2, w.Y2});
    }
    return out;
}

// Lists the contacts still present, the same way.
std::vector<IntPoint> ActiveContacts() {
    std::vector<IntPoint> out;
    for (int i = 1; i <= Sch().ContactCount; ++i) {
        const SchematicContact& c = Sch().Contacts[i];
        if (c.State != 0) out.push_back({c.X, c.Y});
    }
    return out;
}

TEST_F(WireMerge, JoinsTrimsAndTidies) {
    const std::vector<MergeCase> cases = {
        {"wires continuing each other join", {{0, 0, 10, 0}, {10, 0, 20, 0}}, {}, {{0, 0, 20, 0}}, {}},
        {"vertical wires join", {{5, 10, 5, 20}, {5, 0, 5, 10}}, {}, {{5, 0, 5, 20}}, {}},
        {"a contact keeps two wires apart, then goes as it joins only two ends",
         {{0, 0, 10, 0}, {10, 0, 20, 0}}, {{10, 0}}, {{0, 0, 10, 0}, {10, 0, 20, 0}}, {}},
        {"overlap: trimmed, then absorbed", {{0, 0, 10, 0}, {5, 0, 15, 0}}, {}, {{0, 0, 15, 0}}, {}},
        {"inner wire after the outer one", {{0, 0, 10, 0}, {2, 0, 8, 0}}, {}, {{0, 0, 10, 0}}, {}},
        // The union is kept whatever the order: never (0,0)-(8,0).
        {"inner wire before the outer one", {{2, 0, 8, 0}, {0, 0, 10, 0}}, {}, {{0, 0, 10, 0}}, {}},
        {"inner vertical wire before the outer one", {{0, 2, 0, 8}, {0, 10, 0, 0}}, {}, {{0, 0, 0, 10}}, {}},
        {"slanted wires are never touched", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {}, {{0, 0, 10, 10}, {5, 5, 15, 15}}, {}},
        {"parallel wires are never touched", {{0, 0, 10, 0}, {0, 5, 10, 5}}, {}, {{0, 0, 10, 0}, {0, 5, 10, 5}}, {}},
        {"contact at the end of a single wire goes", {{0, 0, 10, 0}}, {{10, 0}}, {{0, 0, 10, 0}}, {}},
        {"contact on the middle of a single wire goes", {{0, 0, 10, 0}}, {{5, 0}}, {{0, 0, 10, 0}}, {}},
        {"T junction keeps its contact", {{0, 0, 20, 0}, {10, 0, 10, 10}}, {{10, 0}},
         {{0, 0, 20, 0}, {10, 0, 10, 10}}, {{10, 0}}},
        {"crossing keeps its contact", {{0, 5, 20, 5}, {10, 0, 10, 10}}, {{10, 5}},
         {{0, 5, 20, 5}, {10, 0, 10, 10}}, {{10, 5}}},
        {"three ends keep their contact", {{0, 0, 10, 0}, {10, 0, 20, 0}, {10, 0, 10, 10}}, {{10, 0}},
         {{0, 0, 10, 0}, {10, 0, 20, 0}, {10, 0, 10, 10}}, {{10, 0}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        FreeSchematic();
        // Clears and rebuilds the tables so each case starts with empty wire and contact slots.
        InitSchematicTables();
        std::int32_t err = 0;
        for (const IntRect& w : c.wires) AddLine(w.x1, w.y1, w.x2, w.y2, err);
        for (const IntPoint& p : c.contacts) AddContact(p.x, p.y, err);
        ASSERT_EQ(err, 0);
        std::int32_t count = -1;
        MergeOverlappingLines(count);
        EXPECT_EQ(ActiveWires(), c.wiresAfter);
        EXPECT_EQ(ActiveContacts(), c.contactsAfter);
        // Compares the expected result with the input. The reported count must be non-zero exactly
        // when a wire or contact changed; for example, the T-junction case reports 0.
        const bool changed = c.wiresAfter != c.wires || c.contactsAfter != c.contacts;
        EXPECT_EQ(count != 0, changed) << count;
    }
}

// Each run does one kind of change: the first only drops the contact, the second joins the
// now-free ends, and the third finds nothing.
TEST_F(WireMerge, SecondRunJoinsWhatTheContactKeptApart) {
    std::int32_t err = 0, count = 0;
    AddLine(0, 0, 10, 0, err);
    AddLine(10, 0, 20, 0, err);
    AddContact(10, 0, err);
    MergeOverlappingLines(count);
    EXPECT_EQ(count, 1);  // only the contact went
    MergeOverlappingLines(count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ActiveWires(), (std::vector<IntRect>{{0, 0, 20, 0}}));
    MergeOverlappingLines(count);
    EXPECT_EQ(count, 0);
}

TEST_F(WireMerge, EmptyTablesAndContactLookUp) {
    std::int32_t count = -1;
    // Empty tables report no changes.
    MergeOverlappingLines(count);
    EXPECT_EQ(count, 0);

    std::int32_t err = 0, index = -1;
    EXPECT_FALSE(ContactAt(3, 4, index));
    // A failed look-up resets the index to 0.
    EXPECT_EQ(index, 0);
    AddContact(3, 4, err);
    AddContact(7, 4, err);
    Sch().Contacts[2].State = 0;  // a deleted contact is not found
    EXPECT_TRUE(ContactAt(3, 4, index));
    EXPECT_EQ(index, 1);
    // The deleted contact at (7, 4) is skipped, so the look-up fails and the index is 0.
    EXPECT_FALSE(ContactAt(7, 4, index));
    EXPECT_EQ(index, 0);
}

}  // namespace
