#pragma once
// Window tests of the netlist tools: scripted dialogs and message boxes, a fresh
// schematic core and netlist-tool state, and a private temporary folder that is
// the start folder and the working folder while the test runs.
#include "common/test_folder.h"
#include "testkit/testkit.h"

#include "schematic/tables.h"
#include "../spice_state.h"
#include "util/file_io.h"
#include "util/globals.h"

#include <memory>
#include <string>

class SpiceWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        folder_ = std::make_unique<TestFolder>("rudevi_spw_");
        ResetUtilGlobals();
        Util().StartDir = Dir();
        InitSchematicUnit();
        ResetNetlistToolState();
    }
    void TearDown() override {
        ResetNetlistToolState();
        folder_.reset();
        ResetUtilGlobals();
    }

    std::string WriteFile(const std::string& name, const std::string& bytes) const { return folder_->Write(name, bytes); }
    static std::string ReadBytes(const std::string& path) { return TestFolder::Read(path); }
    const std::string& Dir() const { return folder_->Path(); }

private:
    std::unique_ptr<TestFolder> folder_;
};
