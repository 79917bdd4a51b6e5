#pragma once
// A radiated-immunity set-up for the tests: a fresh line in the tool's state,
// the window's default field texts, message boxes and status texts recorded.
#include "radiated/immunity/ri_setup.h"
#include "util/eng_number.h"
#include "util/ui_port.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = SetUi(&port_);
        RadImmun().RILine = std::make_unique<rlcgLine>();
        f_ = DefaultRIFields();
        out_.Status = [this](const std::string& t) { status_.push_back(t); };
    }
    void TearDown() override { SetUi(previous_); }

    RIState& S() { return RadImmun(); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& b : port_.boxes) texts.push_back(b.text + " [" + b.caption + "]");
        return texts;
    }
    // An air wire of diameter d over ground at height h, length L (mm), without
    // dielectric loss, both ends matched to its characteristic impedance.
    void MatchedAirWire(const std::string& d, const std::string& h, const std::string& L) {
        S().RILineType = WireAboveGnd;
        f_.dWire = d, f_.hWire = h, f_.Lwire = L;
        f_.Tan = "0";
        ASSERT_TRUE(GenerateGeometry(S(), f_, out_));
        ASSERT_TRUE(S().RILine->ExtractRLCGParam(WireAboveGnd));
        const std::string zc = FloatToStrDot(S().RILine->Zc_se);
        f_.LoadValues[0][0] = f_.LoadValues[1][0] = zc;
    }
    void Plan(const std::string& mode, const std::string& fmin, const std::string& fmax, const std::string& n) {
        S().RIFreqMode = mode;
        f_.Plan.Fmin = fmin, f_.Plan.Fmax = fmax, f_.Plan.NbF = n;
    }

    RecordingUserPort port_;
    UserPort* previous_ = nullptr;
    RIFields f_;
    RIOutput out_;
    std::vector<std::string> status_;
};
