#include "spice/D_MultiFreq.h"

#include "spice/parametric/multifreq.h"

namespace {

plat::Edit* LabelledEdit(QWidget* parent, const std::string& name, const std::string& caption, const std::string& text,
                         int top) {
    auto* l = new plat::Label(parent, {}, caption);
    l->move(12, top + 4);
    auto* e = new plat::Edit(parent, name, text);
    e->SetBounds(170, top, 100, 24);
    return e;
}

}  // namespace

TFormMultiFreq::TFormMultiFreq() : Form(nullptr, "FormMultiFreq") {
    SetCaption("Multifrequency generator modeling");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(460, 380);

    (new plat::Label(this, {}, "Lib file"))->move(8, 12);
    EditFileLib = new plat::Edit(this, "EditFileLib");
    EditFileLib->SetBounds(60, 8, 350, 24);
    sbFileLib = new plat::SpeedButton(this, "sbFileLib", "...");
    sbFileLib->SetBounds(416, 8, 32, 24);
    sbFileLib->OnClick = [this] { sbFileLibClick(); };

    PageControlTypeGene = new plat::PageControl(this, "PageControlTypeGene");
    PageControlTypeGene->SetBounds(8, 40, 444, 250);
    TabComb = new plat::TabSheet(PageControlTypeGene, "TabComb", "Comb Generator");
    TabMultiFreq = new plat::TabSheet(PageControlTypeGene, "TabMultiFreq", "Multifrequency generator");
    EditFminComb = LabelledEdit(TabComb, "EditFminComb", "Fmin (MHz)", "10", 10);
    EditFmaxComb = LabelledEdit(TabComb, "EditFmaxComb", "Fmax (MHz)", "100", 40);
    EditdFComb = LabelledEdit(TabComb, "EditdFComb", "dF (MHz)", "10", 70);
    EditAmplComb = LabelledEdit(TabComb, "EditAmplComb", "Harmonic amplitude (V)", "10", 100);
    EditNbHarmoComb = LabelledEdit(TabComb, "EditNbHarmoComb", "Harmonic number", "", 130);
    EditNbHarmoComb->SetReadOnly(true);
    EditInitialDelayComb = LabelledEdit(TabComb, "EditInitialDelayComb", "Initial delay (ns)", "0", 160);
    sbGenerateComb = new plat::SpeedButton(TabComb, "sbGenerateComb", "Generate Comb");
    sbGenerateComb->SetBounds(300, 10, 120, 28);
    sbGenerateComb->OnClick = [this] { sbGenerateCombClick(); };

    CheckBoxOutputRes = new plat::CheckBox(this, "CheckBoxOutputRes", "Add output resistor");
    CheckBoxOutputRes->SetBounds(8, 300, 160, 22);
    (new plat::Label(this, {}, "Output resistor (ohms)"))->move(176, 303);
    EditOutputResistor = new plat::Edit(this, "EditOutputResistor", "50");
    EditOutputResistor->SetBounds(320, 300, 70, 24);

    sbSaveLibFile = new plat::SpeedButton(this, "sbSaveLibFile", "Save .lib file");
    sbSaveLibFile->SetBounds(8, 340, 120, 30);
    sbSaveLibFile->OnClick = [this] { sbSaveLibFileClick(); };
    sbClose = new plat::SpeedButton(this, "sbClose", "Close");
    sbClose->SetBounds(368, 340, 80, 30);
    sbClose->OnClick = [this] { Close(); };

    SaveDialogLib.Filter = "Lib File (.lib)|*.lib";
    UpdateOptions();
}

void TFormMultiFreq::UpdateOptions() { MultiFreqUpdateOptions(); }

void TFormMultiFreq::sbGenerateCombClick() {
    CombFields f;
    f.Fmin = EditFminComb->Text();
    f.Fmax = EditFmaxComb->Text();
    f.dF = EditdFComb->Text();
    f.Amplitude = EditAmplComb->Text();
    f.HarmonicNumber = EditNbHarmoComb->Text();
    f.InitialDelay = EditInitialDelayComb->Text();
    if (!GenerateComb(f)) return;
    EditNbHarmoComb->SetText(f.HarmonicNumber);
    EditFmaxComb->SetText(f.Fmax);
}

void TFormMultiFreq::sbFileLibClick() {
    if (SaveDialogLib.Execute()) EditFileLib->SetText(SaveDialogLib.FileName);
}

void TFormMultiFreq::sbSaveLibFileClick() {
    SaveCombLibrary(EditFileLib->Text(), CheckBoxOutputRes->Checked(), EditOutputResistor->Text());
}
