// The listings of computed line parameters, the closed-form microstrip R, L, C
// of the interconnect defaults and the two coupling formulas.
#include "interconnect/lines/interco_listing.h"
#include "interconnect/lines/wavelength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each case gives a value, a width w and a number of decimals d; the text is padded on the left to
// w characters but never cut, so 150000.4 at 5:0 gives "150000" and 50.04 at 3:1 gives "50.0",
// while infinities read "+Inf" or "-Inf" and NaN reads "Nan", each padded like a number.
TEST(IntercoListing, NumberTextsPadToWidthAndNameNonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double x;
        int w, d;
        const char* text;
    } cases[] = {
        {1.0, 5, 2, " 1.00"},         {50.04, 3, 1, "50.0"},  {150000.4, 5, 0, "150000"}, {0.0491, 5, 3, "0.049"},
        {0.5, 3, 3, "0.500"},         {inf, 5, 3, " +Inf"},   {-inf, 3, 1, "-Inf"},
        {std::nan(""), 5, 3, "  Nan"},
    };
    // Streaming the value names the failing case, since the case table carries no label.
    for (const auto& c : cases) EXPECT_EQ(FixedWD(c.x, c.w, c.d), c.text) << c.x;
}

// A line of one kind with the interconnect window's defaults (metres).
rlcgLine DefaultLine(LineName kind) {
    rlcgLine line;
    line.LineType = kind;
    // The edge-coupled microstrip is built with two conductors and the N-parallel microstrip with
    // three; every other kind gets one.
    const int n = kind == EdgeCoupledMicrostrip ? 2 : kind == NparallelMicrostrip ? 3 : 1;
    EXPECT_TRUE(line.SetParamIn("N", n));
    // The via and the wire above ground take their own keys in place of the W, H, T, gap and Leng
    // set given to the strip kinds.
    if (kind == Via) {
        for (auto [k, v] : {std::pair{"ViaR", 1e-4}, {"ViaH", 2e-4}, {"ViaPltT", 3e-5}, {"AntiR", 2e-3},
                            {"PlnT", 3.5e-5}})
            EXPECT_TRUE(line.SetParamIn(k, v)) << k;
    } else if (kind == WireAboveGnd) {
        for (auto [k, v] : {std::pair{"Leng", 0.01}, {"Diam", 1e-4}, {"H", 2e-4}}) EXPECT_TRUE(line.SetParamIn(k, v));
    } else {
        // The coplanar kinds name their gap "G" and the others "S", so the same 1.5e-4 reaches
        // whichever key the kind reads.
        const char* gapKey = kind == CoplanarWaveguide || kind == CoplanarWaveguideGnd ? "G" : "S";
        for (auto [k, v] : {std::pair{"W", 1e-4}, {"H", 2e-4}, {"T", 3.5e-5}, {gapKey, 1.5e-4}, {"Leng", 0.01}})
            EXPECT_TRUE(line.SetParamIn(k, v)) << k;
        // Only the buried microstrip reads B and HB, set on top of the strip keys.
        if (kind == BurriedMicrostrip) {
            EXPECT_TRUE(line.SetParamIn("B", 1e-4));
            EXPECT_TRUE(line.SetParamIn("HB", 1e-4));
        }
    }
    // Shared by every kind; F at 1e9 is the frequency that the listing prints as "( 1.00 GHz)"
    // beside the skin depth.
    for (auto [k, v] : {std::pair{"epsr", 4.5}, {"LossTan", 0.01}, {"Cond", 5.814e7}, {"F", 1e9}})
        EXPECT_TRUE(line.SetParamIn(k, v));
    return line;
}

// Each line is ended by a newline, so a search can match a whole line, as "\nSpecific length and
// frequency:\n" does, and the result doubles as the failure message.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Each geometry's listing for the window's defaults: its shape, its texts and
// values that agree with the line's own outputs.
TEST(IntercoListing, EachGeometryListsItsDefaults) {
    const struct {
        LineName kind;
        ListingForm form;
        // Expected listing length: 25 lines for the single form, 32 for the coupled form and 11
        // for the via.
        std::size_t lines;
    } cases[] = {
        {Microstrip, ListingForm::Single, 25},          {CenteredStripline, ListingForm::Single, 25},
        {BurriedMicrostrip, ListingForm::Single, 25},   {CoplanarWaveguide, ListingForm::Single, 25},
        {CoplanarWaveguideGnd, ListingForm::Single, 25}, {CoplanarStrip, ListingForm::Single, 25},
        {WireAboveGnd, ListingForm::Single, 25},            {EdgeCoupledMicrostrip, ListingForm::Coupled, 32},
        {NparallelMicrostrip, ListingForm::Coupled, 32}, {Via, ListingForm::Via, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ASSERT_TRUE(HasIntercoListing(c.kind));
        EXPECT_EQ(IntercoListingForm(c.kind), c.form);
        rlcgLine line = DefaultLine(c.kind);
        // LineListing fills the line's outputs, which is why the checks below can read line.C11Tot
        // and line.Zc_se after it.
        const std::vector<std::string> l = LineListing(line, c.kind, c.form);
        ASSERT_EQ(l.size(), c.lines) << Joined(l);
        const std::string text = Joined(l);
        EXPECT_EQ(l[0], "Capacitance:");
        EXPECT_EQ(l.back(), " ");
        // The line computed: C11 in fF over the 10 mm length, written 5:3.
        EXPECT_GT(line.C11Tot, 0);
        // Only the prefix is compared, 8 characters of "  C11 = " plus the number, because what
        // follows differs by form: per-mm values for lines, "(per crossed plane)" for the via.
        EXPECT_EQ(l[1].substr(0, 8 + FixedWD(line.C11Tot * 1e15, 5, 3).size()),
                  "  C11 = " + FixedWD(line.C11Tot * 1e15, 5, 3));
        EXPECT_NE(text.find("  Skin depth "), std::string::npos);
        if (c.form == ListingForm::Via) {
            EXPECT_EQ(l[1], "  C11 = " + FixedWD(line.C11Tot * 1e15, 5, 3) + " fF (per crossed plane)");
            EXPECT_EQ(l[4], "  L11 = " + FixedWD(line.L11Tot * 1e9, 5, 3) + " nH");
            // A via listing has neither characteristic impedance nor per-mm values.
            EXPECT_EQ(text.find("Z0"), std::string::npos);
            EXPECT_EQ(text.find("/mm"), std::string::npos);
            continue;
        }
        EXPECT_NE(text.find("  Z0 = " + FixedWD(line.Zc_se, 3, 1)), std::string::npos);
        // Vp(1, 1) is in m/s; times 1e-3 gives km/s, written 5:0.
        EXPECT_NE(text.find("  Propag. velocity v = " + FixedWD(line.Vp(1, 1) * 1e-3, 5, 0) + " km/s\n"),
                  std::string::npos);
        // The ohm sign and the Greek letters as such in every listing, never
        // replaced by plain letters or a question mark.
        EXPECT_NE(text.find("  Rdc = "), std::string::npos);
        // " O" would appear if the ohm sign were replaced by a plain letter.
        EXPECT_EQ(text.find(" O"), std::string::npos);
        EXPECT_EQ(text.find('?'), std::string::npos);
        EXPECT_NE(text.find(" Ω ("), std::string::npos);
        EXPECT_NE(text.find("  Skin depth δ ( 1.00 GHz) = "), std::string::npos);
        EXPECT_NE(text.find("  l = λ/4 at f="), std::string::npos);
        if (c.form == ListingForm::Coupled) {
            EXPECT_EQ(l[2].substr(0, 8), "  C12 = ");
            // The label is matched letter for letter, so its spelling here must follow the
            // listing's.
            EXPECT_EQ(l[7], "  Mutual coupling coeffficient K =" + FixedWD(line.Coef_K, 5, 3));
            EXPECT_NE(text.find("  Zodd = " + FixedWD(line.Zodd, 3, 1) + " Ω  Zeven = "), std::string::npos);
            EXPECT_NE(text.find("Specific length and frequency (for odd mode):"), std::string::npos);
        } else {
            EXPECT_NE(text.find("\nSpecific length and frequency:\n"), std::string::npos);
        }
    }
    // The edge-coupled stripline is the kind without a listing.
    EXPECT_FALSE(HasIntercoListing(EdgeCoupledStrip));
}

TEST(IntercoListing, FailedComputationListsTheResetOutputs) {
    rlcgLine line = DefaultLine(Microstrip);
    // Computing the microstrip first leaves nonzero outputs, so the zeros checked below show that
    // the listing reset them.
    ASSERT_TRUE(line.ExtractRLCGParam(Microstrip));
    // The edge-coupled stripline has no model: its listing shows zeros.
    const std::vector<std::string> l = LineListing(line, EdgeCoupledStrip, ListingForm::Single);
    EXPECT_EQ(l[1], "  C11 = 0.000 fF (0.000 fF/mm)");
}

TEST(IntercoListing, CableListingsCarryTheLossSection) {
    rlcgLine line;
    line.LineType = Coaxial;
    // The fourth argument adds the loss section; the coaxial line is listed with its own defaults,
    // with no parameter set.
    const std::vector<std::string> l = LineListing(line, Coaxial, CableListingForm(Coaxial), true);
    ASSERT_EQ(l.size(), 28u);
    EXPECT_EQ(l[21], "Loss:");
    EXPECT_EQ(l[22], "Total loss = " + FixedWD(line.LossdBTot, 5, 3) + " dB (" + FixedWD(line.LossdBPUL, 3, 3) +
                         " dB/m)");
    EXPECT_EQ(l[23], " ");
    EXPECT_EQ(l[24], "Specific length and frequency:");
    // Bifilar and WireAboveGnd map to the single form; ShieldedPair maps to the coupled form.
    EXPECT_EQ(CableListingForm(Bifilar), ListingForm::Single);
    EXPECT_EQ(CableListingForm(WireAboveGnd), ListingForm::Single);
    EXPECT_EQ(CableListingForm(ShieldedPair), ListingForm::Coupled);
}

TEST(IntercoListing, DelormeValuesOfTheDefaultsAndTheComputedInductance) {
    // DelormeRLC fills the shared state that Interco() returns.
    DelormeRLC();
    const IntercoState& s = Interco();
    EXPECT_NEAR(s.Cpul * 1e12, 103.36, 0.005);
    // Each total is its per-metre value times the 0.01 m length: 103.36 pF/m gives 1.0336 pF, and
    // 4.9143 Ω/m gives 0.049143 Ω.
    EXPECT_NEAR(s.Ctot * 1e12, 1.0336, 0.00005);
    EXPECT_NEAR(s.Rpul, 4.9143, 0.00005);
    EXPECT_NEAR(s.Rtot, 0.049143, 0.0000005);
    // The inductance is that of the microstrip model of the same line, not the
    // initial 1.0.
    rlcgLine line = DefaultLine(Microstrip);
    // Setting the conductivity to 1 / 1.72e-8 makes the microstrip model equal to the shared
    // state's inductance, which the exact equality below needs.
    ASSERT_TRUE(line.SetParamIn("Cond", 1 / 1.72e-8));
    ASSERT_TRUE(line.ExtractRLCGParam(Microstrip));
    EXPECT_DOUBLE_EQ(s.Lpul, line.L11PUL);
    EXPECT_DOUBLE_EQ(s.Ltot, line.L11PUL * 0.01);
    // The bounds, 0.1 to 1 µH/m, show that a computed value replaced the initial 1.0.
    EXPECT_GT(s.Lpul, 1e-7);
    EXPECT_LT(s.Lpul, 1e-6);
}

TEST(IntercoListing, CouplingFormulas) {
    // The arguments are the same W, S, T and H as the defaults, scaled by 1000, followed by epsr.
    EXPECT_NEAR(CoupledLinesMutualCapa(0.1, 0.15, 0.035, 0.2, 4.5) * 1e12, 33.984, 0.0005);
    EXPECT_NEAR(CoupledLinesMutualInduc(0.1, 0.15, 0.035, 0.2) * 1e9, 158.10, 0.005);
    // Only ratios of lengths enter.
    EXPECT_NEAR(CoupledLinesMutualCapa(1e-4, 1.5e-4, 3.5e-5, 2e-4, 4.5), CoupledLinesMutualCapa(0.1, 0.15, 0.035, 0.2, 4.5),
                1e-20);
    EXPECT_NEAR(CoupledLinesMutualInduc(1e-4, 1.5e-4, 3.5e-5, 2e-4), CoupledLinesMutualInduc(0.1, 0.15, 0.035, 0.2),
                1e-18);
    // At S = 0 and falling towards 0 as S grows.
    const double r = (0.1 + 0.035) / 4;
    // With r = (0.1 + 0.035) / 4 = 0.03375 and 2H = 0.4, the log argument is 0.19270 / 0.0056953,
    // about 33.83, so M is about 3.52e-7.
    EXPECT_NEAR(CoupledLinesMutualInduc(0.1, 0, 0.035, 0.2),
                std::log(((r + 0.4) * (r + 0.4) + 4 * r * r) / (5 * r * r)) * 1e-7, 1e-15);
    double last = CoupledLinesMutualInduc(0.1, 0.01, 0.035, 0.2);
    // M must fall strictly at each step from S = 0.01 to 100.
    for (double s : {0.1, 1.0, 10.0, 100.0}) {
        const double m = CoupledLinesMutualInduc(0.1, s, 0.035, 0.2);
        EXPECT_LT(m, last);
        last = m;
    }
    EXPECT_LT(last, 1e-10);
    // A zero thickness drops the (T/H)^0.1 term.
    EXPECT_GT(CoupledLinesMutualCapa(0.1, 0.15, 0, 0.2, 4.5), 0);
}

}  // namespace
