#pragma once
// "Multifrequency generator modeling": designs a comb generator and writes it as
// a SPICE library with one sub-circuit.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

class TFormMultiFreq : public plat::Form {
public:
    TFormMultiFreq();

    // Each opening starts without a comb: "Save .lib file" needs a new "Generate Comb".
    void UpdateOptions();

    plat::Edit* EditFileLib;
    plat::SpeedButton* sbFileLib;
    plat::CheckBox* CheckBoxOutputRes;
    plat::Edit* EditOutputResistor;
    plat::SpeedButton* sbSaveLibFile;
    plat::SpeedButton* sbClose;
    plat::PageControl* PageControlTypeGene;
    plat::TabSheet* TabComb;
    plat::TabSheet* TabMultiFreq;
    plat::Edit* EditFminComb;
    plat::Edit* EditFmaxComb;
    plat::Edit* EditdFComb;
    plat::Edit* EditAmplComb;
    plat::Edit* EditNbHarmoComb;
    plat::Edit* EditInitialDelayComb;
    plat::SpeedButton* sbGenerateComb;
    plat::SaveDialog SaveDialogLib;

    void sbGenerateCombClick();
    void sbFileLibClick();
    void sbSaveLibFileClick();
};
