// The skin-effect ladder and the dielectric-loss network of the lossy line cells.
#include "interconnect/lines/skin_networks.h"

#include "util/eng_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kSkin = 3.9478418815883822;  // pi mu0 1e6

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Thickness in mm of a conductor of conductivity `cond` (MS/m) whose skin depth
// at `fc` Hz is its half thickness.
double ThickForCorner(double cond, double fc) { return 2000 / std::sqrt(kSkin * cond * fc); }

// The resistors of the ladder all hang from N1: at DC (inductors shorted) they
// are in parallel, and their layers together are the whole section, so they
// give the DC resistance.
double ParallelResistance(const std::vector<std::string>& lines) {
    double g = 0;
    for (const std::string& line : lines)
        if (line.rfind("SPI R_", 0) == 0) g += 1 / ParseEngValue(Words(line)[4]);
    return 1 / g;
}

TEST(SkinLadder, BelowTheCornerIsTheDcResistance) {
    std::vector<std::string> lines;
    std::string message;
    // 10 mm x 0.1 mm x 0.035 mm copper: corner 14.3 MHz, above the 10 MHz asked for.
    EXPECT_EQ(WriteSymSkinModel(lines, "Skin", "N1", "N2", 10, 0.035, 0.1, 10, 58, message), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"SPI R_Skin_1 N1 N2 49.2611m"});
}

struct LadderCase {
    double fmaxOverCorner;
    int layers;
};

// A corner of 1 GHz and 6 GHz give three layers at 1, 3.46 and 12 GHz; 2 GHz
// (less than five times the corner) gives one layer, which used to take its
// frequency from a division by zero and write not-a-number values.
TEST(SkinLadder, LayersFollowTheDecadesAboveTheCorner) {
    const double fc = 1e9, cond = 58, len = 10, width = 0.2;
    const double thick = ThickForCorner(cond, fc);
    const double rdc = len * 1e-3 / (1e6 * cond * thick * 1e-3 * width * 1e-3);
    for (const LadderCase c : {LadderCase{6, 3}, LadderCase{2, 1}, LadderCase{1000, 7}}) {
        std::vector<std::string> lines;
        std::string message;
        EXPECT_EQ(WriteSymSkinModel(lines, "Skin", "N1", "N2", len, thick, width, c.fmaxOverCorner * fc / 1e6, cond,
                                    message),
                  c.layers);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(2 * c.layers - 1));
        EXPECT_EQ(Words(lines[0])[0] + " " + Words(lines[0])[1] + " " + Words(lines[0])[2], "SPI R_Skin_1 N1");
        EXPECT_EQ(Words(lines[0])[3], "N2");
        for (int i = 2; i <= c.layers; ++i) {
            EXPECT_EQ(Words(lines[2 * i - 3]), (std::vector<std::string>{"SPI", "R_Skin_" + Str(i), "N1", Str(i),
                                                                         Words(lines[2 * i - 3])[4]}));
            const std::vector<std::string> l = Words(lines[2 * i - 2]);
            EXPECT_EQ(l[1] + " " + l[2] + " " + l[3], "L_Skin_" + Str(i) + " " + Str(i) + " " + (i == 2 ? "N2" : Str(i - 1)));
            EXPECT_GT(ParseEngValue(l[4]), 0);
        }
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("NAN"), std::string::npos) << line;
            EXPECT_EQ(line.find("INF"), std::string::npos) << line;
        }
        EXPECT_NEAR(ParallelResistance(lines), rdc, rdc * 1e-9);
    }
}

TEST(SkinLadder, UndefinedConductorGivesAMessageAndNoLine) {
    struct Case {
        double len, thick, width, cond;
    } cases[] = {{10, 0, 0.1, 58}, {10, 0.035, 0, 58}, {10, 0.035, 0.1, 0}, {0, 0.035, 0.1, 58}};
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        std::string message;
        EXPECT_EQ(WriteSymSkinModel(lines, "Skin", "N1", "N2", c.len, c.thick, c.width, 1000, c.cond, message), 0);
        EXPECT_TRUE(lines.empty());
        EXPECT_NE(message.find("greater than zero"), std::string::npos);
    }
}

// One branch per started decade from 1 MHz, each with its corner 1/(2 pi R C)
// at 1, 10, 100 MHz ...
TEST(DielectricNetwork, OneBranchPerDecade) {
    std::vector<std::string> lines;
    EXPECT_EQ(WriteSymDielecLossModel(lines, "Dielec", "N1", "N2", 250, 1, 0.02), 4);
    ASSERT_EQ(lines.size(), 7u);
    const double cinf = 0.5 / (1 + 0.9 * 3 * 0.02);
    EXPECT_EQ(lines[0], "SPI Cinf_in_Dielec N1 N2 " + FloatToStrDot(cinf) + "p");
    for (int i = 1; i <= 3; ++i) {
        const std::vector<std::string> r = Words(lines[2 * i - 1]), c = Words(lines[2 * i]);
        EXPECT_EQ(r[1] + " " + r[2] + " " + r[3], "Rin" + Str(i) + "_Dielec N1 " + Str(i + 1));
        EXPECT_EQ(c[1] + " " + c[2] + " " + c[3], "Cin" + Str(i) + "_Dielec " + Str(i + 1) + " N2");
        const double corner = 1 / (2 * M_PI * ParseEngValue(r[4]) * ParseEngValue(c[4]));
        EXPECT_NEAR(corner, std::pow(10.0, 5 + i), std::pow(10.0, 5 + i) * 1e-9);
    }
    for (const auto& [fmax, tand] : {std::pair{1.0, 0.02}, std::pair{1000.0, 0.0}}) {
        lines.clear();
        EXPECT_EQ(WriteSymDielecLossModel(lines, "Dielec", "N1", "N2", fmax, 1.5, tand), 1);
        EXPECT_EQ(lines, std::vector<std::string>{"SPI C1_Dielec N1 N2 0.75p"});
    }
}

}  // namespace
