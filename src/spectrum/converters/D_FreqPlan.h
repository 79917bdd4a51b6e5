#pragma once
// "Frequency Planning": the intermodulation products m f1 + n f2 of two
// frequencies as a square array (columns m, rows n) and as the sorted list of
// the distinct non-negative ones, both saved to a text file on demand. The
// products and the file live in spectrum/intermodulation.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "spectrum/converters/intermodulation.h"

#include <optional>

class TFormFreqPlan : public plat::Form {
public:
    TFormFreqPlan();

    // Before each showing: drops the last results and empties the grids for the
    // order of the up-down.
    void UpdateOptions();
    void sbComputeClick();
    // Saves the last computed plan; before any computation it writes nothing and
    // says so.
    void sbSaveClick();
    void sbCloseClick();
    // Empties both grids and sizes them for order N and a list of C values.
    void ClearFreqPlanGrids(int N, int C);

    // The plan of the last Compute since the last refresh, if any.
    const std::optional<FreqPlan>& Plan() const { return plan_; }
    int FreqPlanOrder = 10;
    int FreqPlanCount = 10;

    plat::Label* Label1;
    plat::Edit* EditF1;
    plat::ComboBox* ComboBoxUnit1;
    plat::Label* Label2;
    plat::Edit* EditF2;
    plat::ComboBox* ComboBoxUnit2;
    plat::Label* Label3;
    plat::Edit* EditOrder;
    plat::UpDown* UpDownOrder;
    plat::SpeedButton* sbCompute;
    plat::SpeedButton* sbSave;
    plat::SpeedButton* sbClose;
    plat::Label* Label4;
    plat::StringGrid* StringGridFreqArray;
    plat::Label* Label5;
    plat::StringGrid* StringGridFreqList;
    plat::SaveDialog SaveDialogFreq;
    // Why the last Compute was refused; empty after one that computed.
    plat::StatusBar* StatusFreqPlan;

private:
    std::optional<FreqPlan> plan_;
};

