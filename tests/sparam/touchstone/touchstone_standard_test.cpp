// Touchstone files read into the data model as the format says, the examples
// of the format's own text, the files written back, and the simulator results
// of a ".spc" description.
#include "sparam/blackbox/blackbox_input.h"
#include "sparam/data/sparam_matrix.h"
#include "sparam/data/sparam_object.h"
#include "sparam/touchstone/touchstone.h"

#include "common/test_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

complexe Polar(double mag, double degrees) { return ComplexOfPoint({0, mag, degrees}); }

void ExpectC(complexe got, complexe want, double tol, const std::string& what) {
    EXPECT_NEAR(got.Re, want.Re, tol) << what;
    EXPECT_NEAR(got.Im, want.Im, tol) << what;
}

// The examples of the Touchstone format's text, as published.
const char* const OnePortMhz =
    "!1-port S-parameter file, single frequency point\n# MHz S MA R 50\n!freq magS11 angS11\n2.000 0.894 -12.136\n";
const char* const OnePortZ75 =
    "!1-port Z-parameter file, multiple frequency points\n# MHz Z MA R 75\n!freq magZ11 angZ11\n"
    "100 0.99 -4\n200 0.80 -22\n300 0.707 -45\n400 0.40 -62\n500 0.01 -89\n";
const char* const TwoPortRi =
    "!2-port S-parameter file, three frequency points\n# GHz S RI R 50.0\n"
    "!freq RelS11 ImS11 ReS21 ImS21 ReS12 ImS12 ReS22 ImS22\n"
    "1.0000 0.3926 -0.1211 -0.0003 -0.0021 -0.0003 -0.0021 0.3926 -0.1211\n"
    "2.0000 0.3517 -0.3054 -0.0096 -0.0298 -0.0096 -0.0298 0.3517 -0.3054\n"
    "10.000 0.3419 0.3336 -0.0134 0.0379 -0.0134 0.0379 0.3419 0.3336\n";
const char* const FourPortRows =
    "!4-port S-parameter data, taken at three frequency points\n!note that data points need not be aligned\n"
    "# GHz S MA R 50\n"
    "5.00000 0.60 161.24 0.40 -42.20 0.42 -66.58 0.53 -79.34 !row 1\n"
    "0.40 -42.20 0.60 161.20 0.53 -79.34 0.42 -66.58 !row 2\n"
    "0.42 -66.58 0.53 -79.34 0.60 161.24 0.40 -42.20 !row 3\n"
    "0.53 -79.34 0.42 -66.58 0.40 -42.20 0.60 161.24 !row 4\n"
    "6.00000 0.57 150.37 0.40 -44.34 0.41 -81.24 0.57 -95.77 !row 1\n"
    "0.40 -44.34 0.57 150.37 0.57 -95.77 0.41 -81.24 !row 2\n"
    "0.41 -81.24 0.57 -95.77 0.57 150.37 0.40 -44.34 !row 3\n"
    "0.57 -95.77 0.41 -81.24 0.40 -44.34 0.57 150.37 !row 4\n"
    "7.00000 0.50 136.69 0.45 -46.41 0.37 -99.09 0.62 -114.19 !row 1\n"
    "0.45 -46.41 0.50 136.69 0.62 -114.19 0.37 -99.09 !row 2\n"
    "0.37 -99.09 0.62 -114.19 0.50 136.69 0.45 -46.41 !row 3\n"
    "0.62 -114.19 0.37 -99.09 0.45 -46.41 0.50 136.69 !row 4\n";
const char* const TwoPortNoise =
    "!2-port network, S-parameter and noise data\n!Default MA format, GHz frequencies, 50 ohm reference, S-parameters\n"
    "# GHz S MA R 50\n! NETWORK PARAMETERS\n2 .95 -26 3.57 157 .04 76 .66 -14\n22 .60 -144 1.30 40 .14 40 .56 -85\n"
    "! NOISE PARAMETERS\n4 .7 .64 69 .38\n18 2.7 .46 -33 .40\n";
// A four-port whose option line gives one reference per port.
const char* const FourPortReferences =
    "# GHz S MA R 50 75 75 50\n1 0.1 0 0.2 0 0.3 0 0.4 0\n 0.5 0 0.6 0 0.7 0 0.8 0\n 0.9 0 0.1 90 0.2 90 0.3 90\n"
    " 0.4 90 0.5 90 0.6 90 0.7 90\n";

struct Example {
    const char* name;
    const char* text;
    int ports, points;
    double freq;  // of the last point, Hz
    int f, i, j;
    complexe core;  // S of point f, element (i, j)
    complexe zc;    // reference of the last port
};

TEST(TouchstoneStandard, PublishedExamplesReadAsTheFormatSays) {
    const complexe z75 = ComplexScale(Polar(0.99, -4), 75);
    const Example examples[] = {
        {"one.s1p", OnePortMhz, 1, 1, 2e6, 1, 1, 1, Polar(0.894, -12.136), {50, 0}},
        // Z normalised to R 75: Z11 = 0.99 x 75 at -4 degrees, so S11 on 75 ohms.
        {"z.s1p", OnePortZ75, 1, 5, 500e6, 1, 1, 1,
         ComplexDiv(ComplexSub(z75, {75, 0}), ComplexAdd(z75, {75, 0})), {75, 0}},
        {"ri.s2p", TwoPortRi, 2, 3, 10e9, 3, 2, 1, {-0.0134, 0.0379}, {50, 0}},
        {"rows.s4p", FourPortRows, 4, 3, 7e9, 2, 2, 3, Polar(0.57, -95.77), {50, 0}},
        // The noise block after the network data is passed over.
        {"noise.s2p", TwoPortNoise, 2, 2, 22e9, 2, 2, 1, Polar(1.30, 40), {50, 0}},
        {"refs.s4p", FourPortReferences, 4, 1, 1e9, 1, 3, 2, Polar(0.1, 90), {50, 0}},
    };
    TestFolder dir("tss");
    for (const Example& e : examples) {
        SParamMatrix m(0);
        ASSERT_TRUE(m.ReadTouchstone(dir.Write(e.name, e.text))) << e.name << ": " << m.GetErrorMessage();
        EXPECT_EQ(m.GetPortNumber(), e.ports) << e.name;
        ASSERT_EQ(m.GetFreqNb(), e.points) << e.name;
        EXPECT_DOUBLE_EQ(m.GetFreqPt(e.points), e.freq) << e.name;
        ExpectC(m.GetMatrixCoreComplex(e.f, e.i, e.j), e.core, 1e-12, e.name);
        ExpectC(m.GetPortImpedanceCarac(e.ports), e.zc, 0, e.name);
        EXPECT_EQ(m.GetFormatData(), TypeSParam::S) << e.name;
    }
    SParamMatrix refs(0);
    refs.ReadTouchstone(dir.Write("refs.s4p", FourPortReferences));
    ExpectC(refs.GetPortImpedanceCarac(2), {75, 0}, 0, "port 2");
    ExpectC(refs.GetPortImpedanceCarac(3), {75, 0}, 0, "port 3");
}

// Each read starts from S and R 50; R and the kind of one file do not carry
// over to the next.
TEST(TouchstoneStandard, EveryReadStartsFromTheDefaults) {
    TestFolder dir("tss");
    SParamMatrix m(0);
    ASSERT_TRUE(m.ReadTouchstone(dir.Write("a.s1p", "# HZ Z RI R 75\n1 1 0\n")));
    ExpectC(m.GetMatrixCoreComplex(1, 1, 1), {0, 0}, 1e-15, "75 ohms on 75");
    ASSERT_TRUE(m.ReadTouchstone(dir.Write("b.s1p", "1 0.5 0\n")));
    EXPECT_EQ(m.Touchstone.typeDataString, "S");
    EXPECT_DOUBLE_EQ(m.Touchstone.RefResistance, 50);
    ExpectC(m.GetPortImpedanceCarac(1), {50, 0}, 0, "reference");
    ExpectC(m.GetMatrixCoreComplex(1, 1, 1), {0.5, 0}, 1e-15, "S as read");
    EXPECT_EQ(m.Touchstone.FormatFreq, "Hz");
    EXPECT_DOUBLE_EQ(m.GetFreqPt(1), 1e9);  // no unit: GHz
}

TEST(TouchstoneStandard, KindsOfDataConvertedOrRefused) {
    TestFolder dir("tss");
    // ABCD of a matched through line is S21 = S12 = 1.
    SParamMatrix abcd(0);
    ASSERT_TRUE(abcd.ReadTouchstone(dir.Write("t.s2p", "# HZ ABCD RI R 50\n1 1 0 0 0 0 0 1 0\n")));
    EXPECT_EQ(abcd.Touchstone.typeDataString, "ABCD");
    ExpectC(abcd.GetMatrixCoreComplex(1, 1, 1), {0, 0}, 1e-15, "S11");
    ExpectC(abcd.GetMatrixCoreComplex(1, 2, 1), {1, 0}, 1e-15, "S21");
    // Y normalised to R: y 1 on 50 ohms is 0.02 S, a match.
    SParamMatrix y(0);
    ASSERT_TRUE(y.ReadTouchstone(dir.Write("y.s1p", "# HZ Y RI R 50\n1 1 0\n")));
    ExpectC(y.GetMatrixCoreComplex(1, 1, 1), {0, 0}, 1e-15, "Y");

    struct Refused {
        int format;
        const char* name;
        const char* text;
        std::string message;
    } refused[] = {
        {0, "h.s2p", "# GHz H MA R 50\n1 1 0 1 0 1 0 1 0\n", TouchstoneParameterMessage},
        {0, "g.s2p", "# GHz G MA R 50\n1 1 0 1 0 1 0 1 0\n", TouchstoneParameterMessage},
        {0, "a.s1p", "# GHz ABCD MA R 50\n1 1 0\n", TouchstoneAbcdMessage},
        {0, "v2.s1p", "[Version] 2.0\n# GHz S MA R 50\n[Number of Ports] 1\n1 0.5 0\n", TouchstoneVersion2Message},
        {1, "six.s6p", "", TouchstoneTooManyPortsMessage(4)},
        {0, "x.s21p", "", "The Touchstone file is not valid !"},
    };
    for (const Refused& r : refused) {
        SParamMatrix m(r.format);
        EXPECT_FALSE(m.ReadTouchstone(dir.Write(r.name, r.text))) << r.name;
        EXPECT_FALSE(m.GetErrorStatus()) << r.name;
        EXPECT_EQ(m.GetErrorMessage(), r.message) << r.name;
    }
    EXPECT_NE(TouchstoneTooManyPortsMessage(4).find("too many ports"), std::string::npos);
}

// Blanks and TABs in any run separate numbers; a comment after the numbers of
// a five-port row does not hide the row; CRLF lines; an upper-case extension.
TEST(TouchstoneStandard, LayoutsOfNumbersAndLines) {
    TestFolder dir("tss");
    std::string five = "# HZ S RI\r\n";
    for (int row = 1; row <= 5; ++row) {
        five += row == 1 ? "100\t\t" : " ";
        for (int col = 1; col <= 5; ++col) {
            five += std::to_string(row) + " \t " + std::to_string(col) + (col == 4 ? " ! four pairs\r\n " : "  ");
        }
        five += "\r\n";
    }
    SParamMatrix m(0);
    ASSERT_TRUE(m.ReadTouchstone(dir.Write("five.S5P", five))) << m.GetErrorMessage();
    ASSERT_EQ(m.GetFreqNb(), 1);
    EXPECT_DOUBLE_EQ(m.GetFreqPt(1), 100);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) ExpectC(m.GetMatrixCoreComplex(1, i, j), {double(i), double(j)}, 1e-14, "five");
    // The older window's reader takes the same file.
    const TouchstoneData d = ReadTouchstone(dir.Path() + "/five.S5P", 5);
    EXPECT_EQ(d.Values.PointCount(), 1);
}

// A zero element written in dB is a finite floor; Save writes the plain S of
// the source, not a converted or noisy buffer.
TEST(TouchstoneStandard, WrittenFilesReadBack) {
    TestFolder dir("tss");
    SParamMatrix m(0);
    ASSERT_TRUE(m.ReadTouchstone(dir.Write("ri.s2p", TwoPortRi)));
    m.FillMatrixCoreComplex(2, 1, 2, {0, 0});
    m.AddNoise = true;
    m.StdDevNoise = 0.1;
    m.ConvertBufferMatrix(TypeSParam::Z);
    m.Touchstone.FormatData = "DB";
    m.ClearCommentLines();
    m.AddCommentLine("Written by a test");
    ASSERT_TRUE(m.WriteTouchstone(dir.Path() + "/out.txt"));
    const std::string text = TestFolder::Read(dir.Path() + "/out.s2p");
    EXPECT_EQ(text.rfind("!Written by a test\n# GHz S DB R 50\n1 ", 0), 0u) << text;
    EXPECT_EQ(text.find("INF"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    EXPECT_NE(text.find(" -240 "), std::string::npos) << text;
    SParamMatrix back(0);
    ASSERT_TRUE(back.ReadTouchstone(dir.Path() + "/out.s2p"));
    for (int f = 1; f <= 3; ++f)
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j)
                ExpectC(back.GetMatrixCoreComplex(f, i, j), m.GetMatrixCoreComplex(f, i, j), 1e-12, "core");

    // Z and Y files round trip through the data model on references 50 and 75.
    for (const char* kind : {"Z", "Y", "S"}) {
        for (const char* format : {"MA", "RI", "DB"}) {
            SParamMatrix a(0);
            a.ReadTouchstone(dir.Write(std::string("k") + kind + ".s2p",
                                       std::string("# MHZ ") + kind + " RI R 50 75\n1 0.3 0.1 0.2 0 0.2 0 0.4 -0.1\n"));
            a.Touchstone.FormatData = format;
            a.WriteTouchstone(dir.Path() + "/again.s2p");
            SParamMatrix b(0);
            ASSERT_TRUE(b.ReadTouchstone(dir.Path() + "/again.s2p")) << kind << format;
            ExpectC(b.GetPortImpedanceCarac(2), {75, 0}, 0, "reference");
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 2; ++j)
                    ExpectC(b.GetMatrixCoreComplex(1, i, j), a.GetMatrixCoreComplex(1, i, j), 1e-12,
                            std::string(kind) + format);
        }
    }
}

// A name with dots before its extension takes its port count from the last
// one, for every reader of the program, and so does what the program writes.
TEST(TouchstoneStandard, DottedNamesTakeTheirPortsFromTheLastExtension) {
    // The number of the extension, and whether it names 1 to 20 ports.
    const struct {
        const char* name;
        int number;
        bool touchstone;
    } names[] = {{"hfss_18.2.s3p", 3, true}, {"board_v1.5.S2P", 2, true}, {"a.b.c.s20p", 20, true},
                 {"dir.s9/a.s4p", 4, true},  {"x.s2p.s21p", 21, false},   {"v1.5", 0, false},
                 {"noext", 0, false},        {"a.s1p.bak", 0, false}};
    for (const auto& n : names) {
        EXPECT_EQ(ReturnNbPortFromExtensionTouchstone(n.name), n.number) << n.name;
        EXPECT_EQ(IsTouchstoneFile(n.name), n.touchstone) << n.name;
    }
    TestFolder dir("tss");
    const std::string path = dir.Write("board_v1.5.s2p", TwoPortRi);
    SParamMatrix m(0);
    ASSERT_TRUE(m.ReadTouchstone(path)) << m.GetErrorMessage();
    EXPECT_EQ(m.GetPortNumber(), 2);
    Sparam older(0);
    ASSERT_TRUE(older.ReadTouchstone(path));
    EXPECT_EQ(older.NbPort, 2);
    EXPECT_EQ(ReadTouchstone(path, TouchstonePortCount(path)).Values.PointCount(), 3);
    EXPECT_EQ(ReadTouchstoneMeas(path).Ports, 2);
    // Written under a chosen name with dots, and read again.
    ASSERT_TRUE(m.WriteTouchstone(dir.Path() + "/saved.v2.txt"));
    SParamMatrix back(0);
    ASSERT_TRUE(back.ReadTouchstone(dir.Path() + "/saved.v2.s2p")) << back.GetErrorMessage();
    ExpectC(back.GetMatrixCoreComplex(3, 2, 1), {-0.0134, 0.0379}, 1e-12, "written");
}

// The sets write the option line as "# Hz S MA R 50" spells its unit, no
// column comment, one line a point up to two ports, one line a row for three
// and four, and from five ports rows of four pairs at most, each line's pairs
// after two blanks. A one-port set is written too, from the core and from the
// buffer.
TEST(TouchstoneStandard, WrittenLayoutOfTheSets) {
    TestFolder dir("tss");
    // Element (i, j) is i + j/10 j, written back in RI.
    const auto file = [](int n) {
        std::string t = "# KHZ S RI R 50\n0.1";
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) t += " " + std::to_string(i) + " 0." + std::to_string(j);
            t += "\n";
        }
        return t;
    };
    const struct {
        int ports;
        const char* unit;
        std::string text;
    } cases[] = {
        {1, "KHZ", "# KHz S RI R 50\n0.1 1 0.1\n"},
        {2, "hz", "# Hz S RI R 50\n100 1 0.1 1 0.2 2 0.1 2 0.2\n"},
        {3, "GHz", "# GHz S RI R 50\n1E-7 1 0.1 1 0.2 1 0.3\n 2 0.1 2 0.2 2 0.3\n 3 0.1 3 0.2 3 0.3\n"},
        {5, "Hz",
         "# Hz S RI R 50\n100  1 0.1 1 0.2 1 0.3 1 0.4\n  1 0.5\n  2 0.1 2 0.2 2 0.3 2 0.4\n  2 0.5\n"
         "  3 0.1 3 0.2 3 0.3 3 0.4\n  3 0.5\n  4 0.1 4 0.2 4 0.3 4 0.4\n  4 0.5\n"
         "  5 0.1 5 0.2 5 0.3 5 0.4\n  5 0.5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ports);
        SParamMatrix m(0);
        ASSERT_TRUE(m.ReadTouchstone(dir.Write("in.s" + std::to_string(c.ports) + "p", file(c.ports))));
        m.Touchstone.FormatFreq = c.unit;
        m.Touchstone.FormatData = "RI";
        const std::string written = dir.Path() + "/out.s" + std::to_string(c.ports) + "p";
        ASSERT_TRUE(m.WriteTouchstone(dir.Path() + "/out.txt"));
        EXPECT_EQ(TestFolder::Read(written), c.text);
        EXPECT_EQ(m.GetHeaderLine(), c.text.substr(0, c.text.find('\n')));
        std::remove(written.c_str());
        ASSERT_TRUE(m.WriteBufferTouchstone(dir.Path() + "/out.txt"));
        EXPECT_EQ(TestFolder::Read(written), c.text);
    }
    // The older set writes the same way.
    Sparam one(0);
    ASSERT_TRUE(one.ReadTouchstone(dir.Write("one.s1p", "# MHZ Z MA R 50\n2 2 -45\n")));
    one.Touchstone.FormatData = "DB";
    ASSERT_TRUE(one.WriteTouchstone(dir.Path() + "/older.txt"));
    EXPECT_EQ(TestFolder::Read(dir.Path() + "/older.s1p"), "# MHz Z DB R 50\n2 6.02059991327962 -45\n");
}

// A description of two ports for ngspice whose S12 table is missing: the others
// are read, S12 keeps what it held, and the missing file is named.
TEST(TouchstoneStandard, SimulatorResultsOfADescription) {
    TestFolder dir("tss");
    const auto table = [](double mag, double phase) {
        return "  * circuit\n  AC Analysis  Sun Dec 13 2026\n-----\n"
               "Index   frequency       mag((v(1)-50*i( 180/pi*phase(1e \n-----\n0\t1.0e+06\t" + std::to_string(mag) +
               "\t" + std::to_string(phase) + "\t\n1\t2.0e+06\t" + std::to_string(mag) + "\t" + std::to_string(phase) +
               "\t\n";
    };
    dir.Write("S11_a.txt", table(0.5, 90));
    dir.Write("S21_a.txt", table(0.25, 0));
    dir.Write("S22_a.txt", table(0.125, 180));
    const std::string spc =
        dir.Write("a.spc", "PortNumber(2)\nSimulator(Ngspice)\nPortName(In)\nPortName(Out)\nImpedance(50)\n"
                           "Impedance(75)\nS11(S11_a.txt)\nS12(S12_a.txt)\nS21(S21_a.txt)\nS22(S22_a.txt)\n");
    SParamMatrix m(0);
    m.FillMatrixCoreComplex(1, 1, 2, {0.9, 0});
    EXPECT_FALSE(m.readSPCFile(spc));
    EXPECT_FALSE(m.GetErrorStatus());
    EXPECT_NE(m.GetErrorMessage().find("S12_a.txt"), std::string::npos) << m.GetErrorMessage();
    EXPECT_EQ(m.GetFreqNb(), 2);
    ExpectC(m.GetMatrixCoreComplex(1, 1, 1), {0, 0.5}, 1e-6, "S11");
    ExpectC(m.GetMatrixCoreComplex(1, 2, 1), {0.25, 0}, 1e-6, "S21");
    ExpectC(m.GetMatrixCoreComplex(2, 2, 2), {-0.125, 0}, 1e-6, "S22");
    ExpectC(m.GetMatrixCoreComplex(1, 1, 2), {0.9, 0}, 0, "S12 kept");
    EXPECT_EQ(m.GetPortName(2), "Out");
    ExpectC(m.GetPortImpedanceCarac(2), {75, 0}, 0, "Zc2");

    SParamMatrix small(2);
    dir.Write("big.spc", "PortNumber(3)\nSimulator(Ngspice)\n");
    EXPECT_FALSE(small.readSPCFile(dir.Path() + "/big.spc"));
    EXPECT_EQ(small.GetErrorMessage(), "The simulation file contains too many ports (2 ports max).");
}

// LTspice raw variables go to the elements their names give, in whatever order
// the file lists them.
TEST(TouchstoneStandard, LtspiceRawVariablesByName) {
    TestFolder dir("tss");
    std::string raw = "Title: * a\nDate: x\nPlotname: AC Analysis\nFlags: complex forward log\nNo. Variables: 5\n"
                      "No. Points: 1\nOffset: 0\nCommand: x\nVariables:\n\t0\tfrequency\tfrequency\n"
                      "\t1\tS11(VPORT1)\tvoltage\n\t2\tS12(VPORT1)\tvoltage\n\t3\tS21(VPORT1)\tvoltage\n"
                      "\t4\tS22(VPORT1)\tvoltage\nValues:\n0\t1.0e+06,0\n\t0.11,0\n\t0.12,0\n\t0.21,0\n\t0.22,0\n";
    dir.Write("lt.raw", raw);
    const std::string spc = dir.Write("lt.spc", "PortNumber(2)\nSimulator(LTSPICE)\nPortName(A)\nPortName(B)\n"
                                                "Impedance(50)\nImpedance(50)\nS11(lt.raw)\nS12(lt.raw)\n"
                                                "S21(lt.raw)\nS22(lt.raw)\n");
    SParamMatrix m(0);
    ASSERT_TRUE(m.readSPCFile(spc)) << m.GetErrorMessage();
    ExpectC(m.GetMatrixCoreComplex(1, 1, 2), {0.12, 0}, 1e-12, "S12");
    ExpectC(m.GetMatrixCoreComplex(1, 2, 1), {0.21, 0}, 1e-12, "S21");
    ExpectC(m.GetMatrixCoreComplex(1, 2, 2), {0.22, 0}, 1e-12, "S22");
}

}  // namespace
