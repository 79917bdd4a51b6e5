// An IBIS file whose name holds line breaks and simulator commands, exported
// as the package sub-circuit and as IBIS text: the sub-circuit included in a
// netlist runs in ngspice without running the commands, and the IBIS text keeps
// the name inside its comment line.
#include "common/ngspice_run.h"
#include "common/test_folder.h"
#include "ibis/package/package_exports.h"
#include "ibis/reader/ibis_reader.h"
#include "mainwindow/schematic_to_symbol.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string kDate = "14/12/2026 10:30:00";

// Lines that begin with a word ngspice or an IBIS reader would act on.
bool OpensCommandOrKeyword(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const std::string word = line.substr(first);
    return word.starts_with(".control") || word.starts_with(".endc") || word.starts_with("shell") ||
           word.starts_with("[");
}

bool HasControlCharacter(const std::string& line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

TEST(HostileNamesNgspice, PackageSubcircuitAndIbisTextOfAHostileFileNameRunNoCommand) {
    for (const std::string name : {"x\n.control\nshell touch pwned\n.endc\n*b.ibs",
                                   "x\r\n.control\r\nshell touch pwned\r\n.endc\r\n*b.ibs",
                                   "x .control shell touch pwned .endc b.ibs"}) {
        SCOPED_TRACE(name);
        TestFolder folder("hostile_ngspice");
        const std::string ibs = folder.Write(
            name, "[IBIS Ver] 3.2\n[Component] Q8\n[Package Model] qfp\n"
                  "|pack_width = 4m\n|pack_height = 4m\n|pack_pitch = 1m\n|pack_cavity = 2m\n"
                  "|ic_width = 0.6m\n|ic_height = 0.6m\n|pack_rpul = 200\n|pack_lpul = 8e-7\n|pack_cpul = 2e-10\n"
                  "[Pin] signal model\n1 A io\n2 B io\n3 C io\n4 D io\n5 E io\n6 F io\n7 G io\n8 H io\n"
                  "[Model] io\nModel_type I/O\n[End]\n");
        IbisDocument doc;
        ResetIbisData(doc);
        ASSERT_TRUE(ImportIbisCommand(ibs, doc));

        std::string error;
        ASSERT_TRUE(BuildPackageSubcircuit({}, kDate, error)) << error;
        WriteSubcircuitLines(JoinPath(folder.Path(), "pkg.cir"));
        const std::vector<std::string> ibis = IbisPackageTextLines({}, kDate);
        WriteTextLinesAtomic(JoinPath(folder.Path(), "pkg.ibs"), ibis);
        for (const char* file : {"pkg.cir", "pkg.ibs"})
            for (const std::string& line : ReadTextLines(JoinPath(folder.Path(), file))) {
                EXPECT_FALSE(OpensCommandOrKeyword(line) && line.find("pwned") != std::string::npos) << line;
                EXPECT_FALSE(HasControlCharacter(line)) << line;
            }
        // The IBIS text names the file on its one comment line.
        int naming = 0;
        for (const std::string& line : ibis) naming += line.find("pwned") != std::string::npos ? 1 : 0;
        EXPECT_EQ(naming, 1);
        EXPECT_TRUE(ibis[1].starts_with("| Generate Ibis file from ")) << ibis[1];

        // The sub-circuit's name as the netlist calls it.
        std::string subckt;
        for (const std::string& line : ReadTextLines(JoinPath(folder.Path(), "pkg.cir")))
            if (line.starts_with(".subckt ")) subckt = line.substr(8, line.find(' ', 8) - 8);
        ASSERT_FALSE(subckt.empty());
        std::string x = "x1";
        for (int n = 1; n <= 8; ++n) x += n == 3 ? " in" : " 0";
        for (int n = 1; n <= 8; ++n) x += n == 3 ? " out" : " 0";
        folder.Write("deck.cir", "package deck\n.include pkg.cir\n" + x + " 0 " + subckt +
                                     "\nvs src 0 dc 1\nrs src in 50\nrl out 0 50\n.control\nop\nprint v(out)\n"
                                     ".endc\n.end\n");
        const std::string log = RunNgspiceBatch(folder.Path(), "deck.cir");
        EXPECT_NE(log.find("v(out) = "), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(JoinPath(folder.Path(), "pwned"))) << log;
    }
}

}  // namespace
