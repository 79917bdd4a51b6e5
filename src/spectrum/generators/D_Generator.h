#pragma once
// The "Signal Generator" window: the user picks an operation and its parameters
// (or types an equation), "Generate PWL" samples the waveform and plots it, and
// "SavePWL" writes the PWL description file a voltage source of the schematic
// uses. The equation, the generators and the file text live in
// spectrum/pwl_signal.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "spectrum/generators/pwl_signal.h"

#include <functional>
#include <memory>

class Graph2D;
class D_Graph2D;

class TFormGenerator : public plat::Form {
public:
    TFormGenerator();
    ~TFormGenerator() override;

    void UpdateOptions();
    void ListOperatorClick();
    void VerifFieldValue(int myIndex);
    void GenerateEquation(int myIndex);
    void sbComputeClick();
    void SpeedButton2Click();
    void sbCloseClick();
    void sbRedrawSClick();

    // The fields as typed.
    GeneratorFields Fields() const;
    // The labels of the parameter fields, as they stand for the operation selected.
    GeneratorCaptions Captions() const;
    // The plot of the last refresh; nullptr after Close.
    Graph2D* GeneratorPlot() const { return plot_.get(); }
    const PwlSignal& Signal() const { return signal_; }
    const WaveformEquation& Equation() const { return equation_; }

    bool ParamsValid = false;
    // Seeds the random generator before an equation is sampled (the clock; tests
    // seed it with a fixed number).
    std::function<void()> SeedRandom;

    plat::Label* LabelSelect;
    plat::ListBox* ListOperator;
    plat::GroupBox* GroupParams;
    plat::Label *LabelT, *LabelSamples, *LabelAmplitude, *labelParam1, *LabelAmpl;
    plat::Edit *EditT, *EditSample, *EditStep, *EditFreq, *EditAmpl;
    plat::GroupBox* GroupParamsFM;
    plat::Label *Label2, *Label7, *Label3, *Label6;
    plat::Edit *EditFMod, *EditModIndex;
    plat::ComboBox *ComboBoxPorteuse, *ComboBoxModulant;
    plat::ComboBox* ComboEquation;
    plat::Label* labelFile;
    plat::Edit* EditFilename;
    plat::SpeedButton *btnCompute, *SpeedButton2, *sbClose;
    plat::Label *LabelDone, *LabelError;
    plat::PaintBox* PaintBoxPWL;
    plat::Edit *EditCursorX, *EditCursorY;
    plat::SpeedButton *sbzoomin, *sbzoomout, *sbZoomCustom, *sbRedrawS;
    plat::SaveDialog OpenFile;

private:
    int Operation() const { return ListOperator->ItemIndex(); }
    void ShowError(const std::string& message);
    void ShowDone(const std::string& message);
    void FieldChanged(GeneratorField field, const std::string& text);
    void SetDefaultPlot();
    void ZoomClick(plat::SpeedButton* button, const char* action);

    std::unique_ptr<D_Graph2D> side_;
    std::unique_ptr<Graph2D> plot_;
    PwlSignal signal_;
    GeneratorState state_;
    WaveformEquation equation_;
};
