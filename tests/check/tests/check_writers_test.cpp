// Every writer behind rudevi-check saves under a name of 250 bytes, near the
// file system's limit of 255: the geometry generator, the netlist, the
// Touchstone and schematic writers and the IBIS package sub-circuit.
#include <gtest/gtest.h>

#include "run_check.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class CheckLongNames : public check_test::FolderTest {};

// A 1 V source from a wire to ground and an analysis.
const char* const kLongNameSchematic =
    "Rudevi 2.9\nVERSION 01/01/2020 00:00:00\nBB(0,0,100,60)\n"
    "SYM  #V1\nBB(5,25,15,55)\nTITLE 12 18  #vsource\nMODEL 965\nPROP   1 0 0 \n"
    "REC(5,25,10,30,g)\nVIS 5\nPIN(10,30,0,0)p\nPIN(10,50,0,0)m\nFSYM\n"
    "SYM  #G1\nBB(5,50,15,60)\nTITLE 12 58  #gnd\nMODEL 0\nPROP   \nREC(5,50,10,10,g)\nVIS 5\n"
    "PIN(10,50,0,0)g\nFSYM\nLIG(10,30,40,30)\nTEXT 0 70  #.tran 1n 10n\nTEXT 0 80  #.plot V(1)\nFFIG x.sch\n";

const char* const kLongNameIbis =
    "[IBIS Ver] 3.2\n[Component] D4\n[Package Model] dil4\n|pack_width = 4m\n|pack_height = 4m\n"
    "|pack_pitch = 1m\n|pack_cavity = 2m\n[Pin] signal model\n1 S1 io\n2 VDD POWER\n3 GND GND\n4 N4 NC\n"
    "[Model] io\nModel_type Output\n[End]\n";

TEST_F(CheckLongNames, EveryWriterSavesANameOf250Bytes) {
    const std::string sch = Write("in.sch", kLongNameSchematic);
    const std::string s2p = Write("in.s2p", "# MHz S MA R 50\n1 0.5 0 0.25 0 0.25 0 0.5 0\n");
    const std::string ibs = Write("in.ibs", kLongNameIbis);
    const struct {
        const char* writer;
        std::string extension;
        std::vector<std::string> args;  // the output file goes last
    } cases[] = {
        {"geometry generator", ".geo", {"geo", "generate", "dil", "8"}},
        {"netlist", ".cir", {"netlist", sch}},
        {"Touchstone", ".s2p", {"touchstone", s2p}},
        {"schematic", ".sch", {"sch", "roundtrip", sch}},
        {"IBIS package sub-circuit", ".cir", {"ibis", ibs, "--spice"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        const std::string name = std::string(250 - c.extension.size(), 'w') + c.extension;
        const std::string out = Folder() + "/" + name;
        std::vector<std::string> args = c.args;
        args.push_back(out);
        for (int write = 1; write <= 2; ++write) {  // the second replaces the first
            const check_test::DriverRun run = check_test::RunCheck(args);
            EXPECT_EQ(run.code, 0) << run.out << run.err;
            EXPECT_EQ(run.err.find("Erreur"), std::string::npos) << run.err;
            ASSERT_TRUE(std::filesystem::exists(out));
            EXPECT_GT(std::filesystem::file_size(out), 0u);
        }
        // Nothing but the inputs and the file written is left in the folder.
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(Folder())) files += e.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 4);
        std::filesystem::remove(out);
    }
}

}  // namespace
