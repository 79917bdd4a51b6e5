// The example schematics in data/ are exactly what the program draws and saves:
// each is drawn again and written by the schematic writer, and the shipped file
// must match byte for byte. RUDEVI_WRITE_EXAMPLES=1 writes them into data/.
#include "spice_fixture.h"

#include "example_schematics.h"
#include "schematic/schematic_file.h"

#include <cstdlib>
#include <fstream>

namespace {

using ExampleSchematics = SpiceTest;

TEST_F(ExampleSchematics, ShippedFilesAreWhatTheProgramDrawsAndSaves) {
    const bool rewrite = std::getenv("RUDEVI_WRITE_EXAMPLES") != nullptr;
    for (const examples::Example& e : examples::All()) {
        SCOPED_TRACE(e.File);
        InitSchematicUnit();
        e.Draw();
        // Saved under its bare name in the working folder, as the file names itself.
        WriteSchematicFile(e.File);
        const std::string drawn = JoinPath(Dir(), e.File);
        const std::string text = ReadBytes(drawn);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find(Dir()), std::string::npos) << "the file names no folder of the machine it was drawn on";
        const std::string shipped = JoinPath(RUDEVI_SOURCE_DIR, std::string("data/") + e.File);
        if (rewrite) std::ofstream(shipped, std::ios::binary) << text;
        EXPECT_EQ(ReadBytes(shipped), text) << "draw it again with RUDEVI_WRITE_EXAMPLES=1";
    }
}

}  // namespace
