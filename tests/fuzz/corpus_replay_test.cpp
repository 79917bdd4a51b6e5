// Every seed of every fuzz family, and every input that once made a reader
// fail, fed to the family's entry function as the fuzz programs feed them: each
// must come back (no crash, no exception but the program's own refusals, no
// endless loop; the ordinary build checks the first three, the sanitizer
// builds all). The inputs live in tests/fuzz/corpus/<family>/.
#include "fuzz_entries.h"

#include "util/global_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzCorpus, EverySeedAndFormerFailureIsReadBack) {
    const std::filesystem::path root = std::filesystem::path(RUDEVI_SOURCE_DIR) / "tests/fuzz/corpus";
    for (const FuzzFamily& family : FuzzFamilies) {
        SCOPED_TRACE(family.Name);
        const std::filesystem::path folder = root / family.Name;
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        int inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(entry.path().filename().string());
            const std::string bytes = Bytes(entry.path());
            EXPECT_EQ(family.Entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
            ResetAllGlobalState();
            ++inputs;
        }
        // An empty folder would make the replay pass on nothing.
        EXPECT_GT(inputs, 0) << folder;
    }
}

}  // namespace
