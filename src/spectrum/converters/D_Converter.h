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
#include <string>
#include <string_view>

class FieldReader;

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
    // Why the last conversion was refused; empty after one that was made.
    plat::StatusBar* StatusConverter;

    // The value fields by the captions of their groups.
    static constexpr std::string_view LinearCaption = "Value (Linear)";
    static constexpr std::string_view DbCaption = "Value (Decibel)";

private:
    // Shows the refusal of the fields read, or clears the status line; true
    // when every field read.
    bool Converted(const FieldReader& read);
    static std::string TooLargeResult(std::string_view caption, std::string_view text, const std::string& unit);

    std::unique_ptr<plat::CanvasPortAdapter> port_;
};

