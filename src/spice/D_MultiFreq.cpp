/*
 * Builds the comb-generator dialog and hands its work to the multifreq functions. "Generate Comb"
 * copies every comb field into a CombFields record, and GenerateComb checks and completes it. Only
 * when it succeeds are the harmonic count and Fmax written back to the window. "Save .lib file"
 * passes the chosen path, the resistor checkbox and the resistor text to SaveCombLibrary.
 * UpdateOptions resets that shared state through MultiFreqUpdateOptions, so each opening needs a
 * new generate before saving.
 */
#include "spice/D_MultiFreq.h"

#include "platform/form_builder.h"
#include "spice/parametric/multifreq.h"

#include <tuple>

TFormMultiFreq::TFormMultiFreq() : Form(nullptr, "FormMultiFreq") {
    SetCaption("Multifrequency generator modeling");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(460, 380);

    plat::FormBuilder build(this);
    build.AddLabel({}, "Lib file", {8, 12});
    std::tie(EditFileLib, sbFileLib) = build.AddBrowseRow("EditFileLib", {60, 8, 350, 24}, "sbFileLib",
                                                          {416, 8, 32, 24}, [this] { sbFileLibClick(); });

    PageControlTypeGene = new plat::PageControl(this, "PageControlTypeGene");
    PageControlTypeGene->SetBounds(8, 40, 444, 250);
    TabComb = new plat::TabSheet(PageControlTypeGene, "TabComb", "Comb Generator");
    TabMultiFreq = new plat::TabSheet(PageControlTypeGene, "TabMultiFreq", "Multifrequency generator");
    build.On(TabComb);
    // The edit size set here applies to the labelled edits added after it on the comb tab.
    build.EditSize = {100, 24};
    EditFminComb = build.AddLabelledEdit({}, "Fmin (MHz)", 12, "EditFminComb", {170, 10}, "10");
    EditFmaxComb = build.AddLabelledEdit({}, "Fmax (MHz)", 12, "EditFmaxComb", {170, 40}, "100");
    EditdFComb = build.AddLabelledEdit({}, "dF (MHz)", 12, "EditdFComb", {170, 70}, "10");
    EditAmplComb = build.AddLabelledEdit({}, "Harmonic amplitude (V)", 12, "EditAmplComb", {170, 100}, "10");
    EditNbHarmoComb = build.AddLabelledEdit({}, "Harmonic number", 12, "EditNbHarmoComb", {170, 130});
    // The harmonic count is an output: the user never types it, and it is filled after a
    // successful generate.
    EditNbHarmoComb->SetReadOnly(true);
    EditInitialDelayComb = build.AddLabelledEdit({}, "Initial delay (ns)", 12, "EditInitialDelayComb", {170, 160}, "0");
    sbGenerateComb =
        build.AddSpeedButton("sbGenerateComb", "Generate Comb", {300, 10, 120, 28}, [this] { sbGenerateCombClick(); });

    build.On(this);
    CheckBoxOutputRes = build.AddCheck("CheckBoxOutputRes", "Add output resistor", {8, 300, 160, 22});
    build.AddLabel({}, "Output resistor (ohms)", {176, 303});
    EditOutputResistor = build.AddEdit("EditOutputResistor", {320, 300, 70, 24}, "50");

    sbSaveLibFile =
        build.AddSpeedButton("sbSaveLibFile", "Save .lib file", {8, 340, 120, 30}, [this] { sbSaveLibFileClick(); });
    sbClose = build.AddSpeedButton("sbClose", "Close", {368, 340, 80, 30}, [this] { Close(); });

    SaveDialogLib.Filter = "Lib File (.lib)|*.lib";
}

void TFormMultiFreq::UpdateOptions() { MultiFreqUpdateOptions(); }

void TFormMultiFreq::sbGenerateCombClick() {
    CombFields f;
    f.Fmin = EditFminComb->Text();
    f.Fmax = EditFmaxComb->Text();
    f.dF = EditdFComb->Text();
    f.Amplitude = EditAmplComb->Text();
    // The read-only count is sent too, so GenerateComb sees the value from the previous generate
    // along with the user's inputs.
    f.HarmonicNumber = EditNbHarmoComb->Text();
    f.InitialDelay = EditInitialDelayComb->Text();
    // On failure every field keeps what the user typed, and nothing is written back.
    if (!GenerateComb(f)) return;
    EditNbHarmoComb->SetText(f.HarmonicNumber);
    // Fmax is written back as GenerateComb left it in the record, so the window shows the value
    // the comb was actually built with.
    EditFmaxComb->SetText(f.Fmax);
}

void TFormMultiFreq::sbFileLibClick() {
    // Only the path is chosen here; nothing is written until "Save .lib file".
    if (SaveDialogLib.Execute()) EditFileLib->SetText(SaveDialogLib.FileName);
}

void TFormMultiFreq::sbSaveLibFileClick() {
    // The resistor value is passed as text together with the checkbox state, so it is sent even
    // when the box is unticked.
    SaveCombLibrary(EditFileLib->Text(), CheckBoxOutputRes->Checked(), EditOutputResistor->Text());
}
