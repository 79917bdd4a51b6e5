/*
 * Builds a converter window whose controls sit at fixed pixel rectangles, with one preset button
 * per entry of DielectricPresets, kept in presets_ in that same order. A preset press or
 * UpdateOptions stores the permittivity and writes it into its box. Each conversion passes the
 * source box's text and the permittivity box's text to FreqToWavelength or WavelengthToFreq. It
 * shows the refusal in LabelStatus and writes the result and the quarter-wavelength caption only
 * when the refusal is empty.
 */
#include "interconnect/lines/D_Wavelength.h"

#include "interconnect/lines/wavelength.h"
#include "platform/form_builder.h"

TFormWavelength::TFormWavelength() : Form(nullptr, "FormWavelength") {
    SetCaption("Frequency/Wavelength Converter");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(420, 262);

    plat::FormBuilder b(this);
    b.AddLabel("LabelFreq", "User frequency", {10, 14, 110, 18});
    EditFreq = b.AddEdit("EditFreq", {124, 10, 110, 24}, "100.0");
    b.AddLabel("LabelFreqUnit", "MHz", {240, 14, 40, 18});
    b.AddLabel("LabelWavelength", "Wavelength :", {10, 48, 110, 18});
    EditWavelength = b.AddEdit("EditWavelength", {124, 44, 110, 24});
    b.AddLabel("LabelWavelengthUnit", "m", {240, 48, 40, 18});
    LabelLambdaDiv4 = b.AddLabel("LabelLambdaDiv4", "Wavelength / 4 : not available   ", {10, 80, 300, 18});
    b.AddLabel("LabelEpsr", "Dielectic perm:", {10, 114, 110, 18});
    EditEpsr = b.AddEdit("EditEpsr", {124, 110, 110, 24});

    // names holds five entries and the assignments after the loop read presets_[0] to [4], so
    // DielectricPresets must hold exactly five entries.
    const char* names[] = {"sbAir", "sbFr4", "sbPtfe", "sbSiO2", "sbSi3N4"};
    int x = 10;
    for (std::size_t i = 0; i < std::size(DielectricPresets); ++i) {
        const double epsr = DielectricPresets[i].Epsr;
        auto* s = b.AddSpeedButton(names[i], DielectricPresets[i].Name, {x, 144, 60, 26},
                                   [this, epsr] { UpdateEpsr(epsr); });
        s->SetGroupIndex(1);
        presets_.push_back(s);
        x += 64;
    }
    sbAir = presets_[0];
    sbFr4 = presets_[1];
    sbPtfe = presets_[2];
    sbSiO2 = presets_[3];
    sbSi3N4 = presets_[4];
    // Air starts down, so the UpdateOptions call before the first showing stores the first
    // preset's permittivity.
    sbAir->SetDown(true);

    sbFreqToWave = b.AddSpeedButton("sbFreqToWave", "Freq to wavelength ->", {10, 184, 150, 28},
                                    [this] { sbFreqToWaveClick(); });
    sbWavelengthToFreq = b.AddSpeedButton("sbWavelengthToFreq", "<- Wavelength to Freq", {166, 184, 150, 28},
                                          [this] { sbWavelengthToFreqClick(); });
    sbOk = b.AddSpeedButton("sbOk", "OK", {330, 184, 80, 28}, [this] { sbOkClick(); });
    // Why a conversion was refused; empty after one that went through.
    LabelStatus = b.AddLabel("LabelStatus", "", {10, 220, 400, 36});
    // With auto-size off, the bounds are set once more so the label keeps its 400 by 36 box and a
    // long refusal wraps inside it.
    LabelStatus->SetAutoSize(false);
    LabelStatus->SetWordWrap(true);
    LabelStatus->SetBounds(10, 220, 400, 36);
}

void TFormWavelength::UpdateOptions() {
    for (std::size_t i = 0; i < presets_.size(); ++i)
        if (presets_[i]->Down()) UpdateEpsr(DielectricPresets[i].Epsr);
}

void TFormWavelength::UpdateEpsr(double value) {
    IntercoEpsr() = value;
    EditEpsr->SetText(EpsrText(value));
}

bool TFormWavelength::ShowRefusal(const std::string& refusal) {
    // A refused conversion leaves both boxes and the quarter wavelength as they were.
    LabelStatus->SetCaption(refusal);
    return refusal.empty();
}

void TFormWavelength::sbFreqToWaveClick() {
    // Both texts go unparsed to FreqToWavelength, which returns the formatted value, the
    // quarter-wavelength caption and any refusal together.
    const WavelengthTexts t = FreqToWavelength(EditFreq->Text(), EditEpsr->Text());
    if (!ShowRefusal(t.Refusal)) return;
    EditWavelength->SetText(t.Value);
    LabelLambdaDiv4->SetCaption(t.Label);
}

void TFormWavelength::sbWavelengthToFreqClick() {
    // The reverse of the forward conversion: the wavelength box is read and the frequency box is
    // written.
    const WavelengthTexts t = WavelengthToFreq(EditWavelength->Text(), EditEpsr->Text());
    if (!ShowRefusal(t.Refusal)) return;
    EditFreq->SetText(t.Value);
    LabelLambdaDiv4->SetCaption(t.Label);
}

void TFormWavelength::sbOkClick() { Close(); }
