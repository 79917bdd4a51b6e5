#pragma once
// The "LC resonator and filter" window: the user enters an inductance and a
// capacitance (the schematic's values are offered), reads their resonant
// frequency, characteristic impedance and reactances, and plots the impedance
// of a resonator or the insertion loss of an LC low-pass between a source and a
// load, with a text report of the plotted curve. The computation is the
// LCObject's (passives/lc_resonator); the window holds one for its lifetime and
// brings it back to its defaults at every opening.
#include "passives/lc/lc_resonator.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"

#include <memory>
#include <optional>
#include <string>

class Graph2D;
class D_Graph2D;

class TFormLCv2 : public plat::Form {
public:
    TFormLCv2();
    ~TFormLCv2() override;

    // Prepares the window before it is shown: the schematic's values, the
    // defaults of every control, the model and a fresh plot.
    void UpdateOptions();
    // Reads every value into the model, stopping at the first text that is no
    // number or value the model refuses; the structures are set whatever
    // happened. True when all were accepted; otherwise the results are cleared
    // and the status line names the field.
    bool SetParametersLC();
    void UpdateResoFreq_ZL_ZC();
    // Recomputes the tables and rebuilds the plotted curves.
    void ComputeAndPlot();
    void sbSaveGraphClick();
    void sbCloseClick();

    const LCObject& Model() const { return lc_; }
    // The plot of the current showing; nullptr after Close.
    Graph2D* Plot() const { return plot_.get(); }
    bool FilterShown() const { return filter_; }
    bool DecibelsShown() const { return dB_; }

    plat::Label *LabelL, *LabelC, *LabelFreq, *LabelFreqUnit;
    plat::ComboBox *ComboL, *ComboC;
    plat::Edit* EditFreq;
    plat::Label *LabelZofL, *LabelZofC;
    plat::Label *LabelLC, *LabelZ0;
    plat::Edit *EditLC, *EditZ0;
    plat::PageControl* PageControlLC;
    plat::TabSheet *TabResonator, *TabFilter;
    plat::Edit *EditRes, *EditL2, *EditC2;
    plat::Label *LabelL2, *LabelC2;
    plat::RadioGroup* RadioGroupResoStruct;
    plat::Image *ImageRLCSeries, *ImageRLCParallel, *ImageTwoRLCSeries;
    plat::Edit *EditZS, *EditZL;
    plat::ComboBox* ComboBoxLCfilter;
    plat::Image *ImageFilter1_L, *ImageFilter1_C, *ImageFilter2_LC, *ImageFilter2_CL, *ImageFilter3_LCL,
        *ImageFilter3_CLC;
    plat::Edit *EditF3dB, *EditFasym;
    plat::SpeedButton *sbSaveGraph, *sbClose;
    plat::PaintBox* PaintBoxGraph;
    plat::SpeedButton *sbRedraw, *sbzoomin, *sbzoomout, *sbZoomCustom;
    plat::Edit *EditXstart, *EditXstop, *EditYStart, *EditYStop;
    plat::SpeedButton *sbLinX, *sbLogX, *sbLinY, *sbLogY, *sbdB;
    plat::Edit *EditCursorX, *EditCursorY;
    plat::Label* LabelCursorUnitY;
    // Notes of the window (a schematic value it could not take).
    plat::StatusBar* StatusBarLC;
    plat::SaveDialog SaveDialogLC;

private:
    void BuildResonatorPage();
    void BuildFilterPage();
    void BuildPlotPanel();
    void FillSchematicValues();
    void SetDefaults();
    void SetDefaultPlot();
    void ValueChanged();
    void RadioGroupResoStructClick();
    void ComboBoxLCfilterChange();
    void sbRedrawClick();
    void PageChange();
    void sbdBClick();
    void AxisClick(const char* mode, const char* axis);
    void XBoundEntered();
    void YBoundEntered(plat::Edit* edit, bool isMin);
    void ZoomClick(plat::SpeedButton* button, const char* action);
    void ReleaseZoomButtons();
    void ReadAxisBoundsBack();
    void ShowStructurePictures();
    void UpdateTitles();
    void Redraw();
    // The value of a field's text, nothing when it is no number.
    // Clears the derived values and curves (the two reactances only, for a fault
    // of their frequency) and names the wrong field; an empty fault takes the
    // note of an earlier fault away.
    void ShowFault(const std::string& fault, bool reactancesOnly = false);
    // The ranges that follow the values (at opening and after "Redraw", until
    // the user sets a range): the frequency range holds the resonance, the
    // value range the whole plotted curve.
    void FitRanges();

    LCObject lc_;
    std::unique_ptr<D_Graph2D> side_;
    std::unique_ptr<Graph2D> plot_;
    bool filter_ = false;
    bool dB_ = false;
    bool faultShown_ = false;
    bool autoX_ = true, autoY_ = true;
};
