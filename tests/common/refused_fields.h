#pragma once
// The table a window test runs to show that a field it cannot use is refused:
// each text is typed into its field, the command runs, what the window then
// says must name the field, and the test checks that nothing else changed;
// the field gets its text back before the next case.
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct RefusedField {
    plat::Edit* Edit;
    const char* Text;
    const char* Name;  // the field's name as the message quotes it, without the quotes
};

inline void ExpectRefusedByName(const std::vector<RefusedField>& cases, const std::function<void()>& command,
                                const std::function<std::string()>& said, const std::function<void()>& unchanged) {
    for (const RefusedField& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ": \"" + c.Text + "\"");
        const std::string kept = c.Edit->Text();
        testkit::ReplaceText(c.Edit, c.Text);
        command();
        const std::string text = said();
        EXPECT_NE(text.find(std::string("\"") + c.Name + "\""), std::string::npos) << text;
        unchanged();
        testkit::ReplaceText(c.Edit, kept);
    }
}

// The same for a window that says it in a message box: one box per refusal.
inline void ExpectRefusedInABox(testkit::ScriptedUi& ui, const std::vector<RefusedField>& cases,
                                const std::function<void()>& command, const std::function<void()>& unchanged) {
    std::size_t before = 0;
    ExpectRefusedByName(
        cases,
        [&] {
            before = ui.Messages().size();
            command();
        },
        [&] {
            const std::vector<std::string> shown = ui.Messages();
            return shown.size() == before + 1 ? shown.back() : std::to_string(shown.size() - before) + " messages";
        },
        unchanged);
}

// The table a window test runs to show that a refusal gives way to the entry
// that mends it: each field gets its bad text and the command runs, and what
// the window says must name the field; then it gets its good text, the command
// runs again, and what the window says must be the case's new state.
struct MendedField {
    plat::Edit* Edit;
    const char* Bad;
    const char* Good;
    const char* Name;  // as in RefusedField
};

inline void ExpectRefusalGivesWay(const std::vector<MendedField>& cases, const std::function<void(plat::Edit*)>& command,
                                  const std::function<std::string()>& said,
                                  const std::function<std::string(const MendedField&)>& state) {
    for (const MendedField& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ": \"" + c.Bad + "\", then \"" + c.Good + "\"");
        testkit::ReplaceText(c.Edit, c.Bad);
        command(c.Edit);
        const std::string refusal = said();
        EXPECT_NE(refusal.find(std::string("\"") + c.Name + "\""), std::string::npos) << refusal;
        testkit::ReplaceText(c.Edit, c.Good);
        command(c.Edit);
        EXPECT_EQ(said(), state(c));
    }
}

// The new state of a field that shows what a valid entry set.
inline std::string FieldNowHolds(const MendedField& c) {
    return std::string("The field \"") + c.Name + "\" now holds " + c.Edit->Text() + ".";
}
