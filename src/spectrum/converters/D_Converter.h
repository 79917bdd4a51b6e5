#pragma once
// The "dB/Linear unit converter" window: the two value fields with their unit
// buttons, the conversion buttons, the decade ladder and the current, voltage and
// power on an impedance. The arithmetic and the ladder live in unit_converter.
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "spectrum/converters/unit_converter.h"

#include <memory>

class TFormConverter : public plat::Form {
public:
    TFormConverter();

    // Before each showing: the ladder, the conversion of the linear field and the power.
    void UpdateOptions();
    void sbLinearToDbClick();
    void sbdBToLinearClick();
    // The handler of the three linear and the three dB unit buttons.
    void sbVClick();
    void sbDbClick();
    void sbLinear50OhmClick();
    void sbOkClick();
    void UpdateButtons();
    void DoLinearToDb();
    void DoComputePower();
    void DoPaintLinLog();

    // The units the buttons that are down choose.
    ConverterUnits Units() const;

    bool ConverterDirection = false;  // the last conversion went from decibels to linear
    double ConverterZ0 = 50;

    plat::GroupBox* GroupLinear;
    plat::Edit* EditLinear;
    plat::Label* LabelUnitLinear;
    plat::SpeedButton *sbV, *sbA, *sbW;
    plat::GroupBox* GroupDb;
    plat::Edit* EditDB;
    plat::Label* LabelUnitdB;
    plat::SpeedButton *sbDb, *sbDBu, *sbDbm;
    plat::SpeedButton* sbLinearToDb;
    plat::SpeedButton* sbdBToLinear;
    plat::Label* LabelInfo;
    plat::GroupBox* GroupImpedance;
    plat::ComboBox* ComboZc;
    plat::SpeedButton* sbLinear50Ohm;
    plat::Label* Label50Ohm;
    plat::Label* LabelPower;
    plat::PaintBox* PaintLinLog;
    plat::SpeedButton* sbOk;

private:
    std::unique_ptr<plat::CanvasPortAdapter> port_;
};

