#pragma once
// Immunity thresholds of a susceptibility sweep: in each result file, the first
// moment when the watched voltage (column 3 of the listing) breaks the failure
// criterion (an upper limit, a lower limit, both, or a loaded mask), and the
// forward and reflected power that the coupler measured (columns 4 and 5)
// averaged over one RFI period around that moment. The forward power is the
// threshold at that frequency; a criterion never broken gives the power limit.
//
// The state (criterion, limits, mask, powers per frequency) is Susceptibility().
// Plain C++.
#include "spectrum/fft/fft_engine.h"
#include "spectrum/susceptibility/susceptibility_plan.h"

#include <string>
#include <utility>
#include <vector>

// 10^(dBm / 10) x 1 mW.
double DbmToWatt(double dbm);

// Reads a mask file into the state's mask (at most MaxMaskPoints points): two
// lines skipped, then per line time, lower and upper limit separated by exactly
// one blank or tab. Throws RangeError for a line without two separators, leaving
// MaskLoaded false.
void LoadMaskFile(const std::string& path);

// Whether the sample (v, t) leaves the loaded mask; maskIndex (from 1) follows
// the samples through the mask points.
bool MaskFailTest(double v, double t, int& maskIndex);

// The arrows of a voltage-limit edit: the edit's value (ParseSpiceReal,
// default 0.5, -100..100) moved by step; returns its new text (2 decimals, at
// least 3 characters) and sets limit.
std::string StepVoltLimit(const std::string& text, double step, double& limit);

// The status text that explains a failure criterion.
std::string FailCriterionStatus(FailCriterionType criterion);

// The first failure in a result file.
struct FailureScan {
    bool Failed = false;
    double Time = 0;     // s
    double Voltage = 0;  // V
};
// Scans a transient listing (5 header lines, then index, time, watched voltage
// ...) from the sample after the one whose time first reaches RfiAfterTime,
// against the state's criterion. Throws ConversionError for a malformed number,
// SampleValueError for a value that is not finite ("nan", "inf"), and
// RudeviError when the listing holds fewer than two points or its times fall.
FailureScan ScanForFailure(const std::string& resultFile);

// Forward and reflected power (W) averaged over [tFail - T/2, tFail + T/2];
// the listing is refused as by ScanForFailure.
struct PowerAtFailure {
    double Forward = 0, Reflected = 0;
};
PowerAtFailure PowerAroundFailure(const std::string& resultFile, double tFail, double period);

// The texts of the window's "Fail information" after one examined file.
struct ThresholdLabels {
    std::string Freq, Time, Voltage, Power, Reflected, Transmitted;
    bool Failed = false;
};

// What the window reads of its edits for an extraction.
struct RfiExtractionInputs {
    std::string PowerLimit = "40";   // dBm
    std::string UpperLimit = "0.450", LowerLimit = "0.450";  // V
    std::string AfterTime = "10.000";  // ns
    std::string FreqRfi = "100.00";   // MHz, manual mode
};

// The outcome of "Get Power" in manual mode, for the FFT window's time display.
struct ManualThreshold {
    bool Examined = false;  // the result file exists and a coupler is present
    ThresholdLabels Labels;
    double TimeMax = 0, YMin = 0, YMax = 0;  // display bounds after a failure
    double FailTime = 0;                     // s, after a failure
};
// "Get Power" in manual mode on the schematic's own result file.
ManualThreshold ManualPowerExtraction(const RfiExtractionInputs& in);

// "Get Power" in automatic and list mode: every result file of the control file,
// counted from the first up to the first missing one. Fills RfiFwdPower and
// RfiResultsFound; returns the labels per examined frequency (nothing when the
// control file does not exist). The schematic's name is put back in any case.
std::vector<ThresholdLabels> AutoPowerExtraction(const std::string& controlFile, const RfiExtractionInputs& in);

// "Add Forward Power": the thresholds at the frequencies run (MHz, W), in
// rising frequency, each kept apart however close they lie, and the status
// text. Manual mode: RfiFreqHz and RfiFwdPowerLast. Frequencies that are not
// above 0 are left out.
struct ForwardPowerPlot {
    std::vector<FftFreqPoint> Points;
    std::string Status;
};
ForwardPowerPlot ForwardPowerPoints();
