#pragma once
// Window tests of the netlist tools: scripted dialogs and message boxes, a fresh
// schematic core and netlist-tool state, and a private temporary folder that is
// the start folder and the working folder while the test runs.
#include "testkit/testkit.h"

#include "schematic/tables.h"
#include "../spice_state.h"
#include "util/file_io.h"
#include "util/globals.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class SpiceWindowTest : public testkit::WindowTest {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = (std::filesystem::temp_directory_path() / ("rudevi_spw_" + std::to_string(rd()) + std::to_string(rd())))
                   .string();
        std::filesystem::create_directories(dir_);
        previousDir_ = CurrentDir();
        ChangeCurrentDir(dir_);
        ResetUtilGlobals();
        Util().StartDir = dir_;
        InitSchematicUnit();
        ResetNetlistToolState();
    }
    void TearDown() override {
        ResetNetlistToolState();
        ChangeCurrentDir(previousDir_);
        ResetUtilGlobals();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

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

private:
    std::string dir_;
    std::string previousDir_;
};
