#pragma once
// The state of the radiated-immunity tool: the line under test, the frequency
// plan, the disturbance with its rotations, the two-wire terminations and the
// load voltages per frequency and wire. Frequency-indexed arrays count from 1
// and hold at most RIMaxFreq entries. The window, the set-up and the coupling
// models share this one record; the program-wide reset clears it.
#include "interconnect/lines/rlcg_line.h"
#include "util/points.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

inline constexpr int RIMaxFreq = 500;

// One end of the wire pair: Z1 on (1,1), Z2 on (2,2), Z12 on (1,2); (2,1) is
// not stored, the transfer uses (1,2) for it. Values in ohm, H and F.
struct RILoadTable {
    ElectricLoadType LoadType[3][3]{};
    double Rs[3][3]{}, Ls[3][3]{}, Cs[3][3]{}, Rp[3][3]{}, Lp[3][3]{}, Cp[3][3]{};
};
// Z1, Z2 and Z12 of type res with Rs 50 ohm, Rp 1000 ohm, 10 nH and 10 pF.
RILoadTable DefaultRILoadTable();

using RIFreqArray = std::array<double, RIMaxFreq + 1>;
using RIWireVoltages = std::array<std::array<complexe, 3>, RIMaxFreq + 1>;
using RIWireMagnitudes = std::array<std::array<double, 3>, RIMaxFreq + 1>;

struct RIState {
    std::unique_ptr<rlcgLine> RILine;
    LineName RILineType = Microstrip;
    int RINbWire = 1;

    RIFreqArray RIFreq{};
    int RINbFreq = 30;
    double RIFmin = 1e6, RIFmax = 1e9;
    std::string RIFreqMode = "Lin";

    int RIDisturbance = 0;
    int RIModel = 1;  // 0 low frequency, 1 exact, 2 worst case
    RIFreqArray RIEAmpl{}, RIHAmpl{}, RIMoment{};
    double RIZWave = 377;
    double RIAzimuth = 0, RIInclination = 90, RIPolarisation = 0, RIElevation = 0;
    Matrix3DcomplexType RIRotAz, RIRotElev, RIRotPol, RIRotWave;
    Point3DcomplexType RIEinc{}, RIHinc{};
    double RIProbeTheta = 0, RIProbePhi = 0;
    Point3DType RIProbeCentre{};

    RILoadTable RILoadMTL1 = DefaultRILoadTable(), RILoadMTL2 = DefaultRILoadTable();
    int RISelRow = 1, RISelCol = 1;

    RIWireVoltages RIVLoad1{}, RIVLoad2{};
    RIWireMagnitudes RIVLoad1Mag{}, RIVLoad2Mag{};

    bool RIResultValid = false;
    bool RIClosed = false;
    // "Cancel E coupling" and "Cancel H coupling" as the computation reads them.
    bool CancelE = false, CancelH = false;
    // The last material presets pressed: permittivity and resistivity (ohm.m).
    double PresetEpsr = 1, PresetResist = 1.72e-8;
};

RIState& RadImmun();

// Where the tool writes its status texts (the window's status bar) and how a
// running frequency loop learns that the user asked to stop.
struct RIOutput {
    std::function<void(const std::string&)> Status;
    std::function<bool()> Cancelled;
    void Show(const std::string& text) const {
        if (Status) Status(text);
    }
    // Asks once per call; a stop asked stays asked.
    bool Stop() const {
        if (!stopped_ && Cancelled && Cancelled()) stopped_ = true;
        return stopped_;
    }
    bool Stopped() const { return stopped_; }

private:
    mutable bool stopped_ = false;
};

// A message box of this tool: OK and Cancel, question icon, answer ignored.
void RIMessage(const std::string& text, const std::string& caption);
// How many such boxes the run has shown: a failure already explained to the
// user is not followed by a second, general box.
int RIMessagesShown();
