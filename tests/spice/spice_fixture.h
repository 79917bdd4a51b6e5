#pragma once
// A fresh schematic core and fresh netlist-tool state for each test, in a
// private temporary folder that is the start folder and the working folder.
#include "../schematic/schematic_fixture.h"

#include "spice_state.h"

#include <string>
#include <vector>

class SpiceTest : public SchematicTest {
protected:
    void SetUp() override {
        SchematicTest::SetUp();
        ResetNetlistToolState();
    }
    void TearDown() override {
        ResetNetlistToolState();
        SchematicTest::TearDown();
    }

    // Counts the main window's returns to select mode.
    void RecordHooks() {
        SpiceHooks().ResetToSelectMode = [this] { ++selectModeResets; };
    }
    int selectModeResets = 0;

    // A text item as the schematic holds it.
    static void PutText(int x, int y, const std::string& text, std::uint8_t active = 1) {
        std::int32_t err = 0;
        AddText(x, y, text, err);
        Sch().Texts[Sch().TextCount].Active = active;
    }
};
