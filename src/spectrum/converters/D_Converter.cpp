/*
 * Converts a value between linear units (volts, amperes, watts) and decibels, and shows the
 * current, voltage and power that value gives on a chosen impedance. The pressed unit buttons feed
 * Units(), which every conversion, label and the decade ladder read. Each conversion reads its
 * field through a FieldReader, turns a non-finite result into a refusal, and reports through
 * Converted; a refusal changes no field. ConverterDirection records which way the last conversion
 * went, so a change of dB reference repeats it.
 */
#include "spectrum/converters/D_Converter.h"

#include "platform/command_table.h"
#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/text_words.h"

#include <cmath>

namespace {

// Each unit button gets a group index: 1 for the linear set and 2 for the dB set, which keeps the
// two choices apart.
plat::SpeedButton* UnitButton(plat::FormBuilder& b, const std::string& name, const std::string& caption,
                              plat::Bounds at, int group, plat::NotifyEvent click) {
    auto* s = b.AddSpeedButton(name, caption, at, std::move(click));
    s->SetGroupIndex(group);
    return s;
}

}  // namespace

TFormConverter::TFormConverter() : Form(nullptr, "FormConverter") {
    SetCaption("dB/Linear unit converter");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(470, 442);

    StatusConverter = new plat::StatusBar(this, "StatusConverter");
    StatusConverter->SetAlign(plat::Align::Bottom);
    StatusConverter->SetHeight(22);
    StatusConverter->SetSimplePanel(true);

    plat::FormBuilder b(this);
    GroupLinear = b.Add<plat::GroupBox>("GroupLinear", "Value (Linear)", {8, 8, 270, 84});
    b.On(GroupLinear);
    b.AddLabel("LabelX", "X :", {10, 26, 24, 18});
    EditLinear = b.AddEdit("EditLinear", {36, 22, 130, 24}, "1.0");
    LabelUnitLinear = b.AddLabel("LabelUnitLinear", "V", {172, 26, 40, 18});
    // All three linear buttons share sbVClick and all three dB buttons share sbDbClick; the
    // handler learns which button is down through Units(), not which one was clicked.
    sbV = UnitButton(b, "sbV", "V", {36, 52, 50, 24}, 1, [this] { sbVClick(); });
    sbA = UnitButton(b, "sbA", "A", {90, 52, 50, 24}, 1, [this] { sbVClick(); });
    sbW = UnitButton(b, "sbW", "Watt", {144, 52, 50, 24}, 1, [this] { sbVClick(); });

    b.On(this);
    sbLinearToDb = b.AddSpeedButton("sbLinearToDb", "Linear to dB ->", {20, 100, 120, 26},
                                    [this] { sbLinearToDbClick(); });
    sbdBToLinear = b.AddSpeedButton("sbdBToLinear", "<- dB to linear", {148, 100, 120, 26},
                                    [this] { sbdBToLinearClick(); });

    GroupDb = b.Add<plat::GroupBox>("GroupDb", "Value (Decibel)", {8, 134, 270, 84});
    b.On(GroupDb);
    b.AddLabel("LabelY", "Y :", {10, 26, 24, 18});
    EditDB = b.AddEdit("EditDB", {36, 22, 130, 24});
    LabelUnitdB = b.AddLabel("LabelUnitdB", "dBV", {172, 26, 60, 18});
    sbDb = UnitButton(b, "sbDb", "dB", {36, 52, 50, 24}, 2, [this] { sbDbClick(); });
    sbDBu = UnitButton(b, "sbDBu", "dBu", {90, 52, 50, 24}, 2, [this] { sbDbClick(); });
    sbDbm = UnitButton(b, "sbDbm", "dBm", {144, 52, 50, 24}, 2, [this] { sbDbClick(); });

    b.On(this);
    b.AddLabel("LabelInfo1", "The following formulation is used for", {12, 226, 260, 18});
    b.AddLabel("LabelInfo2", "conversion :", {12, 244, 100, 18});
    LabelInfo = b.AddLabel("LabelInfo", "Y=20.log(X)", {110, 244, 160, 18});
    LabelInfo->SetFontStyle(false, true);

    GroupImpedance = b.Add<plat::GroupBox>("GroupImpedance", "Impedance", {8, 268, 270, 104});
    b.On(GroupImpedance);
    b.AddLabel("LabelZ0", "Z0:", {10, 26, 30, 18});
    ComboZc = b.Add<plat::ComboBox>("ComboZc", {40, 22, 80, 24});
    for (const char* z : {"50", "33", "75", "377"}) ComboZc->Items().Add(z);
    b.AddLabel("LabelOhm", "Ohm", {126, 26, 36, 18});
    sbLinear50Ohm = b.AddSpeedButton("sbLinear50Ohm", "Update", {170, 22, 80, 24}, [this] { sbLinear50OhmClick(); });
    Label50Ohm = b.AddLabel("Label50Ohm", "", {10, 54, 250, 18});
    LabelPower = b.AddLabel("LabelPower", "", {10, 76, 250, 18});

    b.On(this);
    PaintLinLog = new plat::PaintBox(this, "PaintLinLog");
    PaintLinLog->setGeometry(286, 8, 176, 402);
    PaintLinLog->SetColor(plat::clWhite);
    // The paint handler dereferences port_ at paint time, so port_ must exist before the first
    // paint; it is created on the next line, before the form is shown.
    PaintLinLog->OnPaint = [this] { DrawDecadeLadder(*port_, PaintLinLog->width(), PaintLinLog->height(), Units()); };
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintLinLog->Canvas());
    sbOk = b.AddSpeedButton("sbOk", "OK", {90, 384, 100, 28}, [this] { sbOkClick(); });

    // Defaults: volts, plain dB and the first impedance; with these Units() gives Volt and Unit.
    sbV->SetDown(true);
    sbDb->SetDown(true);
    ComboZc->SetItemIndex(0);
    OnShow = [this] { DoPaintLinLog(); };
}

ConverterUnits TFormConverter::Units() const {
    ConverterUnits u;
    // Ampere wins over Watt, and Volt is the fallback when neither is down; the dB reference
    // likewise prefers milli, then micro, then the plain unit.
    u.linear = sbA->Down() ? LinearUnit::Ampere : sbW->Down() ? LinearUnit::Watt : LinearUnit::Volt;
    u.db = sbDbm->Down() ? DbReference::Milli : sbDBu->Down() ? DbReference::Micro : DbReference::Unit;
    return u;
}

void TFormConverter::UpdateOptions() {
    DoPaintLinLog();
    DoLinearToDb();
    DoComputePower();
}

void TFormConverter::sbLinearToDbClick() { DoLinearToDb(); }

void TFormConverter::sbdBToLinearClick() {
    const std::string text = EditDB->Text();
    FieldReader read;
    const double y = read.Number(text, DbCaption);
    // The conversion runs only on a readable number; a non-finite result becomes a refusal naming
    // the field, its text and the linear unit.
    const double x = read.Ok() ? DbToLinear(Units(), y) : 0;
    if (read.Ok() && !std::isfinite(x))
        read.Refuse(TooLargeResult(DbCaption, text, LinearUnitText(Units())));
    if (!Converted(read)) return;
    // Reached only on success, so a refused conversion leaves both the direction and the linear
    // field as they were.
    ConverterDirection = true;
    EditLinear->SetText(FormatEngValue(x, 3));
}

void TFormConverter::sbVClick() {
    UpdateButtons();
    DoLinearToDb();
}

void TFormConverter::sbDbClick() {
    UpdateButtons();
    // A new dB reference redoes the last conversion in its own direction, so the field last
    // converted from stays the source.
    if (ConverterDirection)
        sbdBToLinearClick();
    else
        sbLinearToDbClick();
}

void TFormConverter::sbLinear50OhmClick() { DoComputePower(); }

void TFormConverter::sbOkClick() { Close(); }

void TFormConverter::UpdateButtons() {
    const ConverterUnits u = Units();
    LabelUnitLinear->SetCaption(LinearUnitText(u));
    LabelUnitdB->SetCaption(DbUnitText(u));
    LabelInfo->SetCaption(FormulaText(u));
    DoPaintLinLog();
}

void TFormConverter::DoLinearToDb() {
    const std::string text = EditLinear->Text();
    FieldReader read;
    const double x = read.Number(text, LinearCaption);
    // Mirrors sbdBToLinearClick toward decibels; the refusal names the dB unit instead.
    const double y = read.Ok() ? LinearToDb(Units(), x) : 0;
    if (read.Ok() && !std::isfinite(y)) read.Refuse(TooLargeResult(LinearCaption, text, DbUnitText(Units())));
    if (!Converted(read)) return;
    ConverterDirection = false;
    EditDB->SetText(FormatEngValue(y, 3));
}

void TFormConverter::DoComputePower() {
    FieldReader read;
    const double x = read.Number(EditLinear->Text(), LinearCaption);
    // Z0 must read as a positive number; on any refusal the labels keep their last texts and
    // ConverterZ0 is unchanged.
    const double z = read.Positive(ComboZc->Text(), "Z0");
    if (!Converted(read)) return;
    // ConverterZ0 keeps what HoldConverterImpedance returns for the value read, and the power
    // texts use that stored value.
    ConverterZ0 = HoldConverterImpedance(z);
    const ConverterUnits u = Units();
    const PowerTexts t = PowerOnImpedance(u.linear, x, ConverterZ0);
    Label50Ohm->SetCaption(t.first);
    LabelPower->SetCaption(t.second);
}

std::string TFormConverter::TooLargeResult(std::string_view caption, std::string_view text, const std::string& unit) {
    return "The field " + Quoted(caption) + " holds " + Quoted(text) + ", whose value in " + unit +
           " is too large a number.";
}

bool TFormConverter::Converted(const FieldReader& read) {
    // The status line tells of a refusal only while it stands; the fields and
    // labels a refusal leaves keep what they showed.
    StatusConverter->SetSimpleText(read.Error());
    return read.Ok();
}

void TFormConverter::DoPaintLinLog() { PaintLinLog->Repaint(); }
