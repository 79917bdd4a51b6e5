#pragma once
// A fresh schematic core for each test: the start state, no hooks but a fixed
// clock text, a recording user port, and a private temporary folder that is the
// start folder and the working folder while the test runs.
#include "util/clock.h"
#include "schematic/tables.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

inline void PrintTo(const IntRect& r, std::ostream* os) {
    *os << "(" << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2 << ")";
}
inline void PrintTo(const IntPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

class SchematicTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = (std::filesystem::temp_directory_path() / ("rudevi_sch_" + std::to_string(rd()) + std::to_string(rd())))
                   .string();
        std::filesystem::create_directories(dir_);
        previousDir_ = CurrentDir();
        ChangeCurrentDir(dir_);
        ResetUtilGlobals();
        Util().StartDir = dir_;
        InitSchematicUnit();
        SchHooks() = SchematicHooks{};
        SetNowDateTimeSource([] { return std::string("01/02/2024 10:20:30"); });
        previousUi_ = SetUi(&ui);
    }
    void TearDown() override {
        SetUi(previousUi_);
        SchHooks() = SchematicHooks{};
        ChangeCurrentDir(previousDir_);
        ResetUtilGlobals();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Writes raw bytes to a file in the test folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const {
        const std::string path = JoinPath(dir_, name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    const std::string& Dir() const { return dir_; }
    RecordingUserPort ui;

private:
    std::string dir_;
    std::string previousDir_;
    UserPort* previousUi_ = nullptr;
};
