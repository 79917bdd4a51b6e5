#pragma once
// The "Susceptibility analysis" window: sets up a conducted-immunity run (one
// frequency by hand, a generated sweep or a list file, with the amplitude ramp
// and the simulated length), starts it through the main window's simulation
// command, and extracts the immunity thresholds from its results against a
// voltage limit or a mask. The rules live in susceptibility_plan and
// threshold_extraction.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "spice/run/simulation_outcome.h"
#include "spectrum/susceptibility/susceptibility_plan.h"
#include "spectrum/susceptibility/threshold_extraction.h"

#include <functional>
#include <string>
#include <vector>

class TFormRFI : public plat::Form {
public:
    TFormRFI();

    void UpdateOptions();

    void PageControlAnalysisChange();
    void RadioGroupUnitClick();
    void RadioGroupFreqStepClick();
    void RadioGroupUnitManualClick();
    void ChangeFreqRfiBy(int sign);
    void sbSpiceRfiClick();
    void sbChooseListFileClick();
    void SpeedButtonChooseSimuFileClick();
    void sbPatternFileClick();
    void sbMaskClick();
    void sbMaskUpClick(FailCriterionType criterion);
    void ChangeUpperVoltLimit(double step);
    void ChangeLowerVoltLimit(double step);
    void sbGetPowerClick();
    void sbAddPowerClick();
    void sbOkClick();

    // The window's edits as the logic takes them.
    RfiSetupInputs SetupInputs() const;
    RfiExtractionInputs ExtractionInputs() const;

    // Services of the FFT window, set when it exists: the time display of a
    // manual extraction (shown whether or not the result was examined), and the
    // forward powers put into its power display. Unset: nothing is shown there.
    std::function<void(const ManualThreshold&)> ShowTimeDisplay;
    std::function<void(const ForwardPowerPlot&)> AddForwardPower;

    plat::PageControl* PageControlAnalysis;
    plat::TabSheet* TabManual;
    plat::TabSheet* TabAuto;
    plat::TabSheet* TabList;
    plat::GroupBox* GroupBoxRfiSource;
    plat::Label* LabelFreqRfi;
    plat::Edit* EditFreqRfi;
    plat::SpeedButton* sbFreqUp;
    plat::SpeedButton* sbFreqDown;
    plat::Label* LabelV0Rfi;
    plat::Label* LabelV1Rfi;
    plat::Edit* EditV0Rfi;
    plat::Edit* EditV1Rfi;
    plat::RadioGroup* RadioGroupUnitManual;
    plat::Edit* EditFreqMin;
    plat::Edit* EditFreqMax;
    plat::RadioGroup* RadioGroupFreqStep;
    plat::Label* LabelStep;
    plat::Edit* EditFreqStep;
    plat::RadioGroup* RadioGroupUnit;
    plat::Label* LabelAmplMin;
    plat::Label* LabelAmplMax;
    plat::Edit* EditAmplMin;
    plat::Edit* EditAmplMax;
    plat::Edit* EditListFile;
    plat::SpeedButton* sbChooseListFile;
    plat::RadioGroup* RadioLength;
    plat::Edit* EditDurationRfi;
    plat::Edit* EditPeriodsRfi;
    plat::SpeedButton* sbSpiceRfi;
    plat::SpeedButton* sbPlot;
    plat::SpeedButton* sbGetPower;
    plat::SpeedButton* sbCancel;
    plat::SpeedButton* sbOk;
    plat::Label* LabelSimuFile;
    plat::Edit* EditSimuFile;
    plat::SpeedButton* SpeedButtonChooseSimuFile;
    plat::Edit* EditPowerLimit;
    plat::SpeedButton* sbMaskUp;
    plat::SpeedButton* sbMaskDown;
    plat::SpeedButton* sbMaskUpLow;
    plat::SpeedButton* sbPattern;
    plat::Label* LabelVoltage;
    plat::Edit* EditVrfi;
    plat::SpeedButton* sbVoltageUp;
    plat::SpeedButton* sbVoltageDown;
    plat::Label* LabelVoltage2;
    plat::Edit* EditVrfi2;
    plat::SpeedButton* sbVoltageUp2;
    plat::SpeedButton* sbVoltageDown2;
    plat::Label* LabelPattern;
    plat::Edit* EditPatternFile;
    plat::SpeedButton* sbPatternFile;
    plat::SpeedButton* sbMask;
    plat::Edit* EditAfterTime;
    plat::Label* LabelFreq;
    plat::Label* LabelTime;
    plat::Label* LabelVrfi;
    plat::Label* LabelPower;
    plat::SpeedButton* sbAddPower;
    plat::Label* LabelReflected;
    plat::Label* LabelTransmitted;
    plat::OpenDialog OpenDialogList;
    plat::OpenDialog OpenDialogSimu;
    plat::OpenDialog OpenDialogPattern;

private:
    void PlaceBesideFftWindow();
    // Follows a started sweep to its end: the result files written so far in
    // the status line, "Cancel" in the place of "Get Power", and at the end the
    // judgement of the run.
    void FollowSweep(plat::ProcessHandle& process, const std::vector<std::string>& files, const std::string& log,
                     const std::vector<ExpectedResult>& printed);
    bool cancelRequested_ = false;
    void ShowLabels(const ThresholdLabels& labels);
    void ShowCriterionRows(FailCriterionType criterion);
};
