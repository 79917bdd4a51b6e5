#include "schematic/schematic_lifecycle.h"

#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/technology.h"
#include "schematic_fixture.h"
#include "util/text_words.h"

#include <deque>
#include <optional>
#include <vector>

namespace {

class SchematicLifecycle : public SchematicTest {
protected:
    void SetUp() override {
        SchematicTest::SetUp();
        ResetLifecycleState();
        ResetTechnology();
        LifeHooks() = LifecycleHooks{};
        // The confirmation window: records each question and gives the scripted
        // answer; an unscripted question is closed without a button, which the
        // window takes for "Cancel" when it offers one.
        LifeHooks().ShowConfirm = [this](const std::string& l1, const std::string& l2, bool offerCancel) {
            questions.push_back(l1 + "|" + l2 + (offerCancel ? "|cancel" : ""));
            Lifecycle().ConfirmCancelled = offerCancel;
            if (answers.empty()) return;
            const std::optional<ConfirmChoice> a = answers.front();
            answers.pop_front();
            if (!a) return;
            Lifecycle().ConfirmAnswer = *a == ConfirmChoice::Yes;
            Lifecycle().ConfirmCancelled = *a == ConfirmChoice::Cancel;
        };
        SchHooks().AskSaveFileName = [this](const std::string&, const std::string&, const std::string&) {
            ++saveAsAsked;
            return saveAsName;
        };
    }
    void TearDown() override {
        LifeHooks() = LifecycleHooks{};
        ResetLifecycleState();
        ResetTechnology();
        SchematicTest::TearDown();
    }

    // A drawn, unsaved schematic of one wire.
    void DrawSomething() {
        std::int32_t err = 0;
        AddLine(0, 0, 20, 0, err);
        Sch().SchematicModified = true;
    }
    // A schematic file of two wires written by the program itself.
    std::string WriteDesign(const std::string& name) {
        std::int32_t err = 0;
        AddLine(0, 0, 20, 0, err);
        AddLine(20, 0, 20, 20, err);
        const std::string path = JoinPath(Dir(), name);
        WriteSchematicFile(path);
        FreeSchematic();
        InitSchematicUnit();
        return path;
    }

    std::deque<std::optional<ConfirmChoice>> answers;  // nullopt: closed without a button
    std::vector<std::string> questions;
    std::string saveAsName;
    int saveAsAsked = 0;
};

TEST_F(SchematicLifecycle, AddFileExtensionOnlyToNamesWithoutADot) {
    struct Case {
        const char* name;
        const char* ext;
        const char* expected;
    };
    const Case cases[] = {
        {"design", ".sch", "design.sch"},   {"  design  ", ".sch", "design.sch"},
        {"a.b", ".sch", "a.b"},             {" a.b ", ".tec", " a.b "},
        {"", ".sch", ".sch"},               {"dir/sub/tech", ".tec", "dir/sub/tech.tec"},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        AddFileExtension(name, c.ext);
        EXPECT_EQ(name, c.expected) << "'" << c.name << "'";
    }
    std::string longName(300, 'x');
    AddFileExtension(longName, ".sch");
    EXPECT_EQ(longName.size(), 255u);
}

TEST_F(SchematicLifecycle, CommandLineReadsSchematicTechnologyOrTheHiddenSwitch) {
    WriteDesign("design.sch");
    WriteFile("tech.tec", "VDD=3.3\nTC=2e-3\n");
    WriteFile("default.tec", "VDD=5\n");
    struct Case {
        std::vector<std::string> args;
        int wires;              // after reading
        const char* fileName;   // the current file name
        double vdd, current;    // technology values
        bool hidden;            // both flags afterwards (set before the call)
        bool menuShown;         // the hidden menu items made visible
    };
    const Case cases[] = {
        {{}, 0, "example.txt", 5, 0.001, false, false},
        {{"design"}, 2, "design.sch", 5, 0.001, false, false},
        {{"design.sch"}, 2, "design.sch", 5, 0.001, false, false},
        {{"DESIGN.SCH"}, 2, "design.sch", 5, 0.001, false, false},  // the case of letters is looked past
        {{"missing"}, 0, "example.txt", 5, 0.001, false, false},
        {{"design", "tech"}, 2, "design.sch", 5, 0.002, false, false},  // default.tec overrides VDD only
        {{"design", "tech", "more"}, 0, "example.txt", 5, 0.001, true, false},  // flags untouched
        {{"-qorvyn"}, 0, "example.txt", 5, 0.001, true, true},
        {{"-qorvyn", "tech"}, 0, "example.txt", 5, 0.002, true, true},
        {{"-QORVYN"}, 0, "example.txt", 5, 0.001, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0] + " +" + std::to_string(c.args.size() - 1));
        InitSchematicUnit();
        ResetTechnology();
        ResetLifecycleState();
        Lifecycle().HiddenSDiff = Lifecycle().HiddenImmunity = true;
        int hiddenShown = 0;
        LifeHooks().ShowHiddenMenuItems = [&] { ++hiddenShown; };
        Lifecycle().CommandLine = c.args;
        OpenCommandLineFiles();
        EXPECT_EQ(Sch().WireCount, c.wires);
        EXPECT_EQ(ExtractFileNamePart(Sch().CurrentFileName), c.fileName);
        EXPECT_DOUBLE_EQ(Tech().SupplyVdd, c.vdd);
        EXPECT_DOUBLE_EQ(Tech().TechTypicalCurrent, c.current);
        EXPECT_EQ(Lifecycle().HiddenSDiff, c.hidden);
        EXPECT_EQ(Lifecycle().HiddenImmunity, c.hidden);
        EXPECT_EQ(hiddenShown, c.menuShown ? 1 : 0);
        EXPECT_EQ(Tech().TechnologyFileName, "default.tec");  // always read last
    }
}

// What the save offer does with each answer, and whether "New" then empties the
// drawing. A never-saved schematic is named by the user, never "example.SCH";
// "Cancel", the prompt closed and a save that was not made keep the drawing.
TEST_F(SchematicLifecycle, SaveOfferAndNew) {
    constexpr ConfirmChoice Yes = ConfirmChoice::Yes, No = ConfirmChoice::No, Cancel = ConfirmChoice::Cancel;
    struct Case {
        const char* title;
        bool modified;
        const char* currentName;   // relative to the test folder; "" for the placeholder
        std::optional<ConfirmChoice> answer;
        const char* saveAsName;    // what the name dialog gives ("" cancels)
        int expectedAnswer;        // -1: untouched
        bool cleared;
        const char* writtenFile;   // a file that must exist afterwards, or ""
        int saveAsAsked;
    };
    const Case cases[] = {
        {"unmodified asks nothing", false, "", Yes, "", -1, true, "", 0},
        {"no gives the changes up", true, "", No, "", saNotSaved, true, "", 0},
        {"cancel keeps the drawing", true, "amp.sch", Cancel, "", saAbandoned, false, "", 0},
        {"closed window is cancel", true, "amp.sch", std::nullopt, "", saAbandoned, false, "", 0},
        {"yes on a named file writes it", true, "amp.sch", Yes, "", saSaved, true, "amp.sch", 0},
        {"yes on the placeholder asks a name", true, "", Yes, "named.sch", saSaved, true, "named.sch", 1},
        {"cancelled name keeps the drawing", true, "", Yes, "", saAbandoned, false, "", 1},
        {"failed write keeps the drawing", true, "nofolder/amp.sch", Yes, "", saAbandoned, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        InitSchematicUnit();
        questions.clear();
        answers = {c.answer};
        saveAsAsked = 0;
        saveAsName = *c.saveAsName ? JoinPath(Dir(), c.saveAsName) : "";
        SetCurrentFileName(*c.currentName ? JoinPath(Dir(), c.currentName) : PlaceholderFileName);
        DrawSomething();
        Sch().SchematicModified = c.modified;

        int answer = -1;
        AskSaveIfModified(answer);
        EXPECT_EQ(answer, c.expectedAnswer);
        EXPECT_EQ(saveAsAsked, c.saveAsAsked);
        EXPECT_EQ(questions.size(), c.modified ? 1u : 0u);
        if (c.modified) {
            EXPECT_EQ(questions[0], "Warning: schematics modified.|Save the schematics?|cancel");
        }
        if (*c.writtenFile) {
            EXPECT_TRUE(FileExists(JoinPath(Dir(), c.writtenFile)));
        }
        EXPECT_FALSE(FileExists(JoinPath(Dir(), "example.SCH")));
        EXPECT_FALSE(FileExists(JoinPath(Dir(), "example.txt")));

        // "New" asks the same question with the same answer.
        answers = {c.answer};
        if (c.expectedAnswer == saSaved) DrawSomething();
        const std::string before = Sch().CurrentFileName;
        NewSchematic();
        if (c.cleared) {
            EXPECT_EQ(Sch().WireCount, 0);
            EXPECT_FALSE(Sch().SchematicModified);
            EXPECT_TRUE(IsPlaceholderFileName(Sch().CurrentFileName));
        } else {
            EXPECT_GT(Sch().WireCount, 0);
            EXPECT_TRUE(Sch().SchematicModified);
            EXPECT_EQ(Sch().CurrentFileName, before);
        }
        std::error_code ec;
        std::filesystem::remove(JoinPath(Dir(), "amp.sch"), ec);
        std::filesystem::remove(JoinPath(Dir(), "named.sch"), ec);
    }
}

TEST_F(SchematicLifecycle, EveryQuestionStartsUnanswered) {
    constexpr ConfirmChoice Yes = ConfirmChoice::Yes, No = ConfirmChoice::No, Cancel = ConfirmChoice::Cancel;
    answers = {Yes, std::nullopt, No, Yes};
    EXPECT_TRUE(AskConfirm("a", "b"));
    EXPECT_FALSE(AskConfirm("a", "b"));  // closed without a button after a "Yes"
    EXPECT_FALSE(AskConfirm("a", "b"));
    EXPECT_TRUE(AskConfirm("Do you really want to leave me?", ""));
    EXPECT_EQ(questions.back(), "Do you really want to leave me?|");
    // With "Cancel" offered, a window closed without its buttons is "Cancel",
    // whatever the question before was answered.
    answers = {Yes, std::nullopt, Cancel, No};
    EXPECT_EQ(AskConfirmOrCancel("a", "b"), Yes);
    EXPECT_EQ(AskConfirmOrCancel("a", "b"), Cancel);
    EXPECT_EQ(AskConfirmOrCancel("a", "b"), Cancel);
    EXPECT_EQ(AskConfirmOrCancel("a", "b"), No);
    EXPECT_EQ(questions.back(), "a|b|cancel");
    LifeHooks().ShowConfirm = nullptr;  // no window: nobody says yes
    EXPECT_FALSE(AskConfirm("a", "b"));
    EXPECT_EQ(AskConfirmOrCancel("a", "b"), No);
}

// Opening reads the file in place of the drawing, unmodified. A file that is
// no schematic (a picture, an empty file, a scan file, a missing one) is
// reported and leaves the drawing, its name and its modified state as they
// were; a schematic that does not load whole leaves an untitled, unmodified,
// empty drawing. The reader's report stays on the status line.
TEST_F(SchematicLifecycle, OpenReplacesTheDrawingOrKeepsItWhenTheFileIsNoSchematic) {
    const std::string design = WriteDesign("design.sch");
    const std::string text = ReadBytes(design);
    const std::string truncated = WriteFile("truncated.sch", text.substr(0, text.rfind("\nFF") + 1));
    const std::string picture = WriteFile("picture.sch", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    const std::string empty = WriteFile("empty.sch", "");
    const std::string scan = WriteFile("scan.xml", "<?xml version=\"1.0\"?>\n<EmissionScan>\n</EmissionScan>\n");
    const std::string before = JoinPath(Dir(), "before.sch");
    enum Outcome { Loaded, Kept, Cleared };
    const struct {
        std::string file;
        Outcome outcome;
    } cases[] = {
        {design, Loaded}, {truncated, Cleared}, {picture, Kept},
        {empty, Kept},    {scan, Kept},         {JoinPath(Dir(), "missing.sch"), Kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        InitSchematicUnit();
        SetCurrentFileName(before);
        DrawSomething();
        ui.Clear();
        EXPECT_EQ(OpenSchematicFile(c.file), c.outcome == Loaded);
        EXPECT_EQ(Sch().WireCount, c.outcome == Loaded ? 2 : c.outcome == Kept ? 1 : 0);
        EXPECT_EQ(Sch().SchematicModified, c.outcome == Kept);
        switch (c.outcome) {
        case Loaded: EXPECT_EQ(Sch().CurrentFileName, c.file); break;
        case Kept: EXPECT_EQ(Sch().CurrentFileName, before); break;
        case Cleared: EXPECT_TRUE(IsPlaceholderFileName(Sch().CurrentFileName)); break;
        }
        if (c.outcome != Loaded) {
            EXPECT_EQ(ui.status[0].back(), "Error loading " + c.file);
        }
        EXPECT_TRUE(questions.empty());  // the save offer is the caller's
    }
}

TEST_F(SchematicLifecycle, ClearSchematicResetsTheEditorState) {
    DrawSomething();
    Sch().NamingCounters[3] = 7;
    Sch().LastActionKind = ukWiresAdded;
    Sch().UndoOffset = {5, 5};
    Sch().CircuitExtracted = true;
    SetCurrentFileName(JoinPath(Dir(), "amp.sch"));
    ClearSchematic();
    EXPECT_EQ(Sch().WireCount, 0);
    EXPECT_EQ(Sch().CurrentFileName, "example.SCH");
    EXPECT_EQ(Sch().Caption, "rudevi - example.SCH");
    EXPECT_FALSE(Sch().SchematicModified);
    EXPECT_FALSE(Sch().CircuitExtracted);
    EXPECT_FALSE(Sch().SchematicFreed);
    EXPECT_EQ(Sch().NamingCounters[3], 0);
    EXPECT_EQ(Sch().LastActionKind, ukNone);
    EXPECT_EQ(Sch().UndoOffset, (IntPoint{0, 0}));
}

}  // namespace
