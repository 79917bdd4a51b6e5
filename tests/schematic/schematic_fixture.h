#pragma once
// A fresh schematic core for each test: the start state, no hooks but a fixed
// clock text, a recording user port, and a private temporary folder that is the
// start folder and the working folder while the test runs.
#include "common/test_folder.h"
#include "schematic/tables.h"
#include "util/clock.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

inline void PrintTo(const IntRect& r, std::ostream* os) {
    *os << "(" << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2 << ")";
}
inline void PrintTo(const IntPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

class SchematicTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<TestFolder>("rudevi_sch_");
        ResetUtilGlobals();
        Util().StartDir = Dir();
        InitSchematicUnit();
        SchHooks() = SchematicHooks{};
        SetNowDateTimeSource([] { return std::string("01/02/2024 10:20:30"); });
        previousUi_ = SetUi(&ui);
    }
    void TearDown() override {
        SetUi(previousUi_);
        SchHooks() = SchematicHooks{};
        folder_.reset();
        ResetUtilGlobals();
    }

    // Writes raw bytes to a file in the test folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const { return folder_->Write(name, bytes); }
    static std::string ReadBytes(const std::string& path) { return TestFolder::Read(path); }
    const std::string& Dir() const { return folder_->Path(); }
    RecordingUserPort ui;

private:
    std::unique_ptr<TestFolder> folder_;
    UserPort* previousUi_ = nullptr;
};
