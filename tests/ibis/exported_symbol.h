#pragma once
// A real IBIS file copied into a test folder and exported there as a package
// symbol of the same base name, as the package window writes it.
#include "common/test_folder.h"
#include "ibis/reader/ibis_reader.h"
#include "ibis/package/package_exports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Returns the path of the written symbol (.sym); the .ibs lies beside it.
inline std::string ExportSymbol(const TestFolder& folder, const std::string& fixture) {
    const std::string base = folder.Path() + "/" + fixture.substr(0, fixture.size() - 4);
    std::filesystem::copy_file(std::string(RUDEVI_SOURCE_DIR) + "/tests/ibis/data/" + fixture, base + ".ibs");
    IbisDocument doc;
    ResetIbisData(doc);
    EXPECT_TRUE(ImportIbisCommand(base + ".ibs", doc));
    std::string error;
    EXPECT_TRUE(WritePackageSymbolFile(base + ".sym", "p", "01/01/2026 10:00:00", error)) << error;
    return base + ".sym";
}
