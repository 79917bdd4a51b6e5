#pragma once
// A private temporary folder for one test: made on construction and, when asked,
// the working folder while it lives; removed with all it holds afterwards, and
// the previous working folder restored.
#include "util/file_io.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class TestFolder {
public:
    explicit TestFolder(const std::string& prefix, bool enter = true) {
        std::random_device rd;
        path_ = (std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd())))
                    .string();
        std::filesystem::create_directories(path_);
        if (enter) {
            previousDir_ = CurrentDir();
            ChangeCurrentDir(path_);
        }
    }
    ~TestFolder() {
        if (!previousDir_.empty()) ChangeCurrentDir(previousDir_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return path_; }

    // Writes raw bytes to a file in the folder (sub-folders made as needed) and
    // returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = JoinPath(path_, name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
    std::string previousDir_;
};
