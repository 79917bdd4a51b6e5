/*
 * Checks the plane's text configuration: the default text exactly, and an export and import round
 * trip that keeps the text identical, adds a missing extension and reads CR LF. The import reader
 * tolerates suffixed numbers, clamps orders and ignores malformed lines. Bad files are refused
 * whole and leave the plane untouched, and a low model use count is raised to cover its loads. The
 * tab-separated port list is written and read by the older reader, and placement tables assign
 * positions from their last line.
 */
#include "interconnect/planes/pg_plane_files.h"

#include "common/test_folder.h"
#include "util/clock.h"
#include "util/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fixed date makes the configuration text comparable. It is passed to PGConfigText directly and,
// during export, through the clock source.
constexpr const char* Now = "14/12/2026 01:00:00";

TEST(PGPlaneFiles, DefaultConfigurationText) {
    EXPECT_EQ(PGConfigText(PGPlane(1), Now),
              "Configuration of power-ground plane pair computation\n"
              "<date> 14/12/2026 01:00:00\n"
              "<PCBgeometry>\n"
              "\t<PCBwidth> 0.1\n"
              "\t<PCBlength> 0.1\n"
              "\t<PCBthick> 0.0004\n"
              "\t<Portwidth> 0.0005\n"
              "</PCBgeometry>\n"
              "<PCBelec>\n"
              "\t<epsr> 4.5\n"
              "\t<losstan> 0.01\n"
              "\t<cond> 57000000\n"
              "</PCBelec>\n"
              "<Ports>\n"
              "\t<NbPorts> 1\n"
              "\t<PortNum> 1\n"
              "\t\t<PortName> P1\n"
              "\t\t<PortPosX> 0\n"
              "\t\t<PortPosY> 0\n"
              "\t\t<PortObs> y\n"
              "\t\t<LoadEnable> n\n"
              "\t\t<NbLoad> 0\n"
              "\t</PortNum>\n"
              "</Ports>\n"
              "<SolverConfig>\n"
              "\t<OrderX> 50\n"
              "\t<OrderY> 50\n"
              "\t<Freq>\n"
              "\t\t<SweepFreqType> Log\n"
              "\t\t<Fmin> 10000000\n"
              "\t\t<Fmax> 1000000000\n"
              "\t\t<NbFDec> 20\n"
              "\t</Freq>\n"
              "\t<Options>\n"
              "\t\t<Sum> Double\n"
              "\t\t<ConsiderPortSize> y\n"
              "\t\t<AdaptativeOrder> n\n"
              "\t</Options>\n"
              "</SolverConfig>\n");
}

// Three ports with marks, RLC and Touchstone loads sharing a model, a second
// model, a linear sweep and every option changed.
PGPlane RichPlane() {
    PGPlane pg(1);
    pg.SetParamPGPlane("Wpcb", 0.12);
    pg.SetParamPGPlane("Tpcb", 0.0002);
    pg.SetParamPGPlane("epsr", 3.9);
    pg.SetPortName(1, "VDD core");
    pg.SetPortPos(1, -0.0123, 0.031);
    // AddPort takes its coordinates in millimetres, while SetPortPos takes metres: the port list
    // test shows 5, 6 written as 0.005, 0.006.
    EXPECT_EQ(pg.AddPort("U2", 25, -40, false), "");
    EXPECT_EQ(pg.AddPort("C3", -60, 50, true), "");
    // Port 2's second load and port 3's first load name the same file, so they share one
    // Touchstone model, whose use count reads back as 2.
    pg.AddLoad(2, true);
    pg.SetRLCLoad(2, 1, 0.015, 4e-10, 1e-7);
    pg.AddLoad(2, true);
    pg.SetTouchstoneLoad(2, 2, "/data/my caps/c100n.s1p");
    // Port 3's loads are added with the flag false, so only port 2 ends up in the load list read
    // back.
    pg.AddLoad(3, false);
    pg.SetTouchstoneLoad(3, 1, "/data/my caps/c100n.s1p");
    pg.AddLoad(3, false);
    pg.SetTouchstoneLoad(3, 2, "/data/bead.s2p");
    pg.SetModelOrderOnBothAxis(30, 40);
    pg.SetFreqSweepType("Lin");
    // A linear sweep stores its point count, so the export writes NbF instead of NbFDec.
    pg.SetParamPGPlane("NbF", 77);
    pg.SetParamPGPlane("Fmin", 1.5e6);
    pg.SimpleSum = true;
    pg.SetConsiderPortSize(false, 0.0008);
    pg.SetAdaptativeOrderZ12(true);
    return pg;
}

TEST(PGPlaneFiles, ConfigurationRoundTripAndFileNames) {
    TestFolder folder("pgconf");
    const PGPlane rich = RichPlane();
    // The export takes its date from this source; the empty function passed afterwards restores
    // the normal clock for the later tests.
    SetNowDateTimeSource([] { return std::string(Now); });
    // A name without an extension gets .pgconf, and a name that already has it keeps it, so both
    // calls write the same file.
    EXPECT_EQ(ExportPortConfig(rich, folder.Path() + "/board"), folder.Path() + "/board.pgconf");
    EXPECT_EQ(ExportPortConfig(rich, folder.Path() + "/board.pgconf"), folder.Path() + "/board.pgconf");
    SetNowDateTimeSource({});
    const std::string text = TestFolder::Read(folder.Path() + "/board.pgconf");
    EXPECT_NE(text.find("\t\t<NbF> 77\n"), std::string::npos);
    EXPECT_EQ(text.find("<NbFDec>"), std::string::npos);

    // The plane starts with four ports, and importing the file leaves the file's three.
    PGPlane back(4);
    ASSERT_TRUE(ImportConfig(back, folder.Path() + "/board.pgconf")) << back.MessageError;
    // Exporting the imported plane again reproduces the written text character for character.
    EXPECT_EQ(PGConfigText(back, Now), text);
    EXPECT_EQ(back.GetPortName(1), "VDD core");
    EXPECT_EQ(back.TouchstoneModel[0].FileName, "/data/my caps/c100n.s1p");
    EXPECT_EQ(back.TouchstoneModel[0].NbUse, 2);
    EXPECT_EQ(back.ListPortObs, (std::vector<int>{1, 3}));
    EXPECT_EQ(back.ListPortLoad, (std::vector<int>{2}));

    // CR LF line ends read the same.
    std::string crlf;
    // Every LF becomes CR LF and every other character is copied.
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    PGPlane again(1);
    ASSERT_TRUE(ImportConfigText(again, crlf));
    EXPECT_EQ(PGConfigText(again, Now), text);
}

TEST(PGPlaneFiles, ConfigurationValuesAsTheReaderTakesThem) {
    PGPlane pg(1);
    // A single line supplies one value: "100m" reads as 0.1 through its engineering suffix.
    ASSERT_TRUE(ImportConfigText(pg, std::string(PGConfigFirstLine) +
                                         "\n<PCBwidth> 100m\n<NbPorts> 20\n<PortNum> 21\n<PortName> x\n"
                                         "<epsr> 4.2 extra\n<OrderX> 5000\n<SweepFreqType> log\n"));
    EXPECT_DOUBLE_EQ(pg.Wpcb, 0.1);
    EXPECT_EQ(pg.NbPort, 20);
    // No port is observed after this import, although the port count is 20.
    EXPECT_EQ(pg.GetNbPortObserv(), 0);
    EXPECT_DOUBLE_EQ(pg.epsr, 4.5);  // a three-word line sets nothing
    // An order of 5000 is clamped to 1000.
    EXPECT_EQ(pg.OrderX, 1000);
    // The lowercase sweep type is stored as "Log".
    EXPECT_EQ(pg.SweepFreqType, "Log");
}

// A file that is not a configuration, that holds an unreadable number, a port
// or load count above the plane's limits (refused before any port or load is
// added: 2^31 - 1 ports is no long loop) or whose Touchstone loads name a model
// it does not list is refused whole: the plane keeps its ports, board and
// models.
TEST(PGPlaneFiles, ConfigurationRefusedWholeKeepsThePlane) {
    const std::string good = PGConfigText(RichPlane(), Now);
    // The lambda replaces only the first occurrence of the given text in the rich plane's
    // configuration.
    const auto replace = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        std::string text, message;
    } cases[] = {
        {replace("computation\n", "computation \n"), PGConfigNotConfigMessage},
        {replace("<PortPosY> -0.04", "<PortPosY> 4O"), std::string(PGConfigUnreadableLineMessage) + "27: "},
        {replace("<NbLoad> 2", "<NbLoad> two"), PGConfigUnreadableLineMessage},
        {replace("<NbPorts> 3", "<NbPorts> 21"),
         std::string(PGConfigAboveLimitMessage) + " (<NbPorts> 21, at most 20 ports; line 15)."},
        {replace("<NbPorts> 3", "<NbPorts> 2147483647"), PGConfigAboveLimitMessage},
        {replace("<NbLoad> 2", "<NbLoad> 4"),
         std::string(PGConfigAboveLimitMessage) + " (<NbLoad> 4, at most 3 loads a port; line 30)."},
        {replace("<TouchFileModel> 2", "<TouchFileModel> 3"), PGConfigModelRefMessage},
        {replace("<TouchFileModel> 1", "<TouchFileModel> 0"), PGConfigModelRefMessage},
        {replace("<TouchstoneModelNbPort> 2", "<TouchstoneModelNbPort> 4"), PGConfigModelPortsMessage},
    };
    // Each case imports into a plane unlike the rich one and snapshots its text first. The refusal
    // must leave MessageError starting with the expected message and the plane's text unchanged.
    for (const auto& c : cases) {
        PGPlane pg(2);
        pg.SetParamPGPlane("Wpcb", 0.2);
        pg.AddLoad(1, true);
        pg.SetTouchstoneLoad(1, 1, "kept.s1p");
        const std::string before = PGConfigText(pg, Now);
        EXPECT_FALSE(ImportConfigText(pg, c.text)) << c.message;
        EXPECT_EQ(pg.MessageError.rfind(c.message, 0), 0u) << pg.MessageError;
        EXPECT_EQ(PGConfigText(pg, Now), before) << c.message;
    }
}

// A use count below the number of loads naming the model is raised, so that
// deleting one of those loads does not drop a model another still uses.
TEST(PGPlaneFiles, ModelUseCountCoversItsLoads) {
    // The use count of the shared model, which two loads name, is lowered to 1 in the text.
    std::string text = PGConfigText(RichPlane(), Now);
    const std::string from = "<TouchstoneModelNbUse> 2";
    text.replace(text.find(from), from.size(), "<TouchstoneModelNbUse> 1");
    PGPlane pg(1);
    ASSERT_TRUE(ImportConfigText(pg, text)) << pg.MessageError;
    // This deletes port 2's second load, the Touchstone one. Both models must survive, and port
    // 3's load must still point at model 1, the shared file.
    pg.DeleteOneLoadOnePort(2, 2);
    ASSERT_EQ(pg.NbTouchstoneModel(), 2);
    EXPECT_EQ(pg.GetLoad(3, 1).TouchFileModel, 1);
    EXPECT_EQ(pg.TouchstoneModel[0].FileName, "/data/my caps/c100n.s1p");
}

TEST(PGPlaneFiles, PortListWrittenAndReadBack) {
    TestFolder folder("pgports");
    PGPlane pg(1);
    pg.SetPortPos(1, 0.01, -0.02);
    pg.AddPort("U 2", 5, 6, false);
    pg.AddPort("C3", -7, 8, true);
    // The .csv extension is replaced by .txt.
    EXPECT_EQ(ExportPortCoordinate(pg, folder.Path() + "/ports.csv"), folder.Path() + "/ports.txt");
    const std::string text = TestFolder::Read(folder.Path() + "/ports.txt");
    EXPECT_EQ(text,
              "|Port number |Port name |x (m) |y (m) |Observable (y/n) |\n"
              "1\tP1\t0.01\t-0.02\ty\n"
              "2\tU 2\t0.005\t0.006\tn\n"
              "3\tC3\t-0.007\t0.008\ty\n");
    PGPlane back(3);
    // The older reader splits lines on blanks, and the plane it fills starts with default names P1
    // .. P3.
    ImportPortCoordinate_old(back, folder.Path() + "/ports.txt");
    EXPECT_EQ(back.GetPortName(1), "P1");
    EXPECT_DOUBLE_EQ(back.GetPortPos(1).y, -0.02);
    EXPECT_EQ(back.GetPortName(2), "P2");  // a name with a blank makes six words: skipped
    EXPECT_EQ(back.GetPortName(3), "C3");
    EXPECT_DOUBLE_EQ(back.GetPortPos(3).x, -0.007);
}

TEST(PGPlaneFiles, PlacementTable) {
    // The factory gives a fresh three-port plane with port 2 at (0.04, 0.04), used again at the
    // reset below.
    const auto plane = [] {
        PGPlane pg(3);
        pg.SetPortPos(2, 0.04, 0.04);
        return pg;
    };
    PGPlane pg = plane();
    // The header names the ports, and the data line gives x;y pairs in header order. The pair
    // under "Nope" matches no port, and unlisted port 2 keeps its place.
    ImportPortCoordinateText(pg, "P1;P3;Nope\n0.01;0.02;-0.01;0;0.03;0.03\n");
    EXPECT_DOUBLE_EQ(pg.GetPortPos(1).x, 0.01);
    EXPECT_DOUBLE_EQ(pg.GetPortPos(1).y, 0.02);
    EXPECT_DOUBLE_EQ(pg.GetPortPos(3).x, -0.01);
    // The computing position counts from the board's corner: -0.01 + 0.05 gives 0.04 on the 0.1 m
    // board.
    EXPECT_DOUBLE_EQ(pg.GetPortPosCalcul(3).x, 0.04);
    EXPECT_DOUBLE_EQ(pg.GetPortPos(2).x, 0.04);
    // The last line decides: a point off the board leaves its port, a blank
    // line puts every listed port at the centre.
    ImportPortCoordinateText(pg, "P1 ; P3\n0.01;0.02;-0.01;0\n0.2;0;-0.02;0.01\n");
    EXPECT_DOUBLE_EQ(pg.GetPortPos(1).x, 0.01);
    EXPECT_DOUBLE_EQ(pg.GetPortPos(3).y, 0.01);
    ImportPortCoordinateText(pg, "P1;P2\n\n");
    EXPECT_DOUBLE_EQ(pg.GetPortPos(1).x, 0);
    EXPECT_DOUBLE_EQ(pg.GetPortPos(2).y, 0);
    // A field that is not a number changes nothing.
    pg = plane();
    // The conversion error is thrown before any port moves, so ports 1 and 2 keep their starting
    // places.
    EXPECT_THROW(ImportPortCoordinateText(pg, "P1;P2\n0.01;0.01;0.02;0.02\n0.01;x\n"), ConversionError);
    EXPECT_DOUBLE_EQ(pg.GetPortPos(1).x, 0);
    EXPECT_DOUBLE_EQ(pg.GetPortPos(2).x, 0.04);
}

}  // namespace
