#include "interconnect/cavity/cavity_symbol.h"

#include "util/eng_number.h"
#include "util/scalar_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr const char* Now = "14/12/2026 01:00:00";

CavityParameters Orders(int m, int n) {
    CavityParameters p;
    p.OrderM = m;
    p.OrderN = n;
    return p;
}

std::string Box(const std::string& name) {
    return "\nDATE 14/12/2026 01:00:00\nSYM  #" + name + "\nBB(0,0,40,40)\nTITLE 10 -2  #" + name +
           "\nMODEL 3000\nREC(5,5,30,30)\nVIS 3\n";
}

// The static capacitance of the default plane, as the file writes it.
std::string C0() { return FloatToStrDot(4.5 * 8.854187e-12 * 0.1 * 0.1 / 0.0016); }

TEST(CavitySymbol, ZeroOrderAndZeroPortFiles) {
    EXPECT_EQ(CavitySymbolText(Orders(0, 0), {{0.03, 0.04, 0.001}}, "plane", Now),
              Box("plane") +
                  "PIN(0,15,1.0,1.0)P1\nPIN(0,25,1.0,1.0)Ref1\n"
                  "LIG(0,15,5,15)\nLIG(0,25,5,25)\n"
                  "LIG(5,5,5,35)\nLIG(5,5,35,5)\nLIG(35,5,35,35)\nLIG(35,35,5,35)\n"
                  "SPI .subckt plane P1 Ref1\n"
                  "SPI * Subcircuit created 14/12/2026 01:00:00\n"
                  "SPI *\n"
                  "SPI C0_0 Node_0_0 0 " + C0() + "\n"
                  "SPI *\n"
                  "SPI *Add Access Port\n"
                  "SPI *Access Port P1 referenced to Ref1\n"
                  "SPI F0_0_1 P1 Ref1 V0_0_1_s 1\n"
                  "SPI E0_0_1 Node_0_0_1_s 0 P1 Ref1 1\n"
                  "SPI V0_0_1_s Node_0_0_1_s Node_0_0 DC 0\n"
                  "SPI *\nSPI .ends\nFSYM\n");
    EXPECT_EQ(CavitySymbolText(Orders(0, 0), {}, "plane", Now),
              Box("plane") +
                  "LIG(5,5,5,35)\nLIG(5,5,35,5)\nLIG(35,5,35,35)\nLIG(35,35,5,35)\n"
                  "SPI .subckt plane\n"
                  "SPI * Subcircuit created 14/12/2026 01:00:00\n"
                  "SPI *\n"
                  "SPI C0_0 Node_0_0 0 " + C0() + "\n"
                  "SPI *\nSPI *Add Access Port\nSPI *\nSPI .ends\nFSYM\n");
    EXPECT_EQ(CavitySymbolFileName("/d/plane.txt"), "/d/plane.sym");
    EXPECT_EQ(CavitySymbolName("/d/plane.sym"), "plane");
}

TEST(CavitySymbol, ModesChainsAndTwoPorts) {
    // M = 1, N' = 0, one port: the chain Ref1 -> N0_0_1 -> P1; mode (1, 0) has
    // its C, L and R: L = 1 / (C0 w^2), Q = 1 / (tan d + skin / h), R = Q / (w C0).
    const CavityParameters p = Orders(1, 0);
    const std::string text = CavitySymbolText(p, {{0.025, 0.05, 0.002}}, "pl", Now);
    const double c0 = 4.5 * 8.854187e-12 * 0.1 * 0.1 / 0.0016;
    const double w = 2 * std::numbers::pi * 10 / (2 * std::sqrt(4.5 * 8.854187e-12 * 1.2566371e-6));
    const double u = std::sqrt(w / 2 * 1.2566371e-6 * 5.6e7) * 0.0016;
    const double q = u / (u * 0.01 + 1);
    const double k = std::numbers::sqrt2 * 1.0 * std::cos(1 * std::numbers::pi * 0.025 / 0.1) * std::cos(0.0) *
                     Sinc(1 * std::numbers::pi * 0.002 / (2 * 0.1)) * Sinc(0);
    for (const std::string& line : {
             "SPI L1_0 Node_1_0 0 " + FloatToStrDot(0.0016 / (8.854187e-12 * 4.5 * 0.1 * 0.1 * w * w)),
             "SPI R1_0 Node_1_0 0 " + FloatToStrDot(1 / (w * c0 / q)),
             std::string("SPI F0_0_1 N0_0_1 Ref1 V0_0_1_s 1"),
             "SPI F1_0_1 P1 N0_0_1 V1_0_1_s " + FloatToStrDot(1 / k),
             "SPI E1_0_1 Node_1_0_1_s 0 P1 N0_0_1 " + FloatToStrDot(1 / k),
         })
        EXPECT_NE(text.find(line + "\n"), std::string::npos) << line;

    const std::string two = CavitySymbolText(Orders(0, 0), {{0.02, 0.02, 0}, {0.08, 0.08, 0}}, "pl", Now);
    for (const char* line : {"PIN(40,15,1.0,1.0)P2\n", "PIN(40,25,1.0,1.0)Ref2\n", "LIG(35,15,40,15)\n",
                             "SPI .subckt pl P1 Ref1 P2 Ref2\n", "SPI F0_0_2 P2 Ref2 V0_0_2_s 1\n"})
        EXPECT_NE(two.find(line), std::string::npos) << line;
}

// A mode whose coupling is exactly zero gets no stage (its gain 1/K has no
// value); the chain ends at the pin on the last mode that couples.
TEST(CavitySymbol, NoStageWithZeroCoupling) {
    // A port so wide that both sinc factors of mode (1, 1) are about 1e-300: their
    // product underflows to 0.
    const std::string text = CavitySymbolText(Orders(1, 1), {{0.03, 0.03, 1e299}}, "pl", Now);
    EXPECT_EQ(text.find("F1_1_1"), std::string::npos);
    EXPECT_EQ(text.find("INF"), std::string::npos);
    EXPECT_EQ(text.find("NAN"), std::string::npos);
    EXPECT_NE(text.find("SPI F1_0_1 P1 N0_1_1 V1_0_1_s "), std::string::npos);
}

// A symbol name taken from a file name that holds line breaks stays on its
// lines: the file has as many lines as with a plain name, none a command.
TEST(CavitySymbol, NameWithLineBreaksStaysOnItsLines) {
    const std::vector<CavityPort> ports = {{0.02, 0.03, 0.001}};
    const auto lines = [&](const std::string& name) {
        std::vector<std::string> out;
        std::string text = CavitySymbolText(Orders(1, 1), ports, name, Now);
        for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            out.push_back(text.substr(at, end - at));
        }
        return out;
    };
    const std::vector<std::string> plain = lines("x");
    for (const std::string name : {"x\n.control\nshell touch pwned\n.endc\n*b", "x\r\n.control\r\n*b"}) {
        const std::vector<std::string> hostile = lines(name);
        EXPECT_EQ(hostile.size(), plain.size());
        for (const std::string& l : hostile) {
            EXPECT_FALSE(l.starts_with(".control") || l.starts_with("shell")) << l;
            EXPECT_EQ(l.find('\r'), std::string::npos) << l;
        }
    }
}

}  // namespace
