#pragma once
// The "ICEM model expert" window: IC parameters and the technology in, the
// computed elements of an ICEM model of the core supply out, and "Generate Model"
// to place the model on the schematic. The computation and the placement live in
// icem_model.
#include "ibis/icem/icem_model.h"
#include "platform/controls.h"
#include "platform/forms.h"

class TformExpert : public plat::Form {
public:
    TformExpert();

    // Before showing: the default texts at the first refresh, then the technology
    // labels and the gate activity.
    void UpdateOptions();
    // Reads the inputs, computes and fills the computed fields.
    void UpdateIcemModel();
    void DumpDefaultParameters();
    void sbUpdateClick();
    void sbDefaultClick();
    void RadioPerfoClick();
    void sbOkClick();

    // The fields as texts, and the controls set from texts.
    IcemFields ReadFields() const;
    void ShowFields(const IcemFields& f);

private:
    // Says which input field cannot be used, if one cannot; true then.
    static bool Refused(const IcemFields& f, bool generate);

public:
    plat::Edit *EditGates, *EditVdd, *EditFreq, *EditSupplyPairs, *EditGateActivity, *EditSurface;
    plat::RadioGroup *RadioPackage, *RadioPerfo, *RadioIEC;
    plat::Edit *EditLvddVss, *EditDecap, *EditCb, *EditImax, *EditRiseFall, *EditCdg, *EditRdecap;
    plat::Label *LabelTechno, *LabelIdd, *LabelDelay, *LabelCapa;
    plat::SpeedButton *sbUpdateIcem, *sbUpdate, *sbDefault, *sbOk, *sbClose;
};
