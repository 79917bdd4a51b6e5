#pragma once
// The radiated-emission window ("Radiated Emission" of the Tools menu): the far
// field of a loaded microstrip line with the simple (current-driven) or the
// Leone (voltage-driven) model at one point, and its sweep over frequency or
// angle with the plot and the table file.
#include "radiated/emission/re_compute.h"
#include "radiated/ui/one_wire_loads.h"
#include "radiated/ui/plot_buttons.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"

#include <memory>

class D_Graph2D;
class Graph2D;

class TFormRE : public plat::Form {
public:
    TFormRE();
    ~TFormRE() override;

    // Brings the window to its opening state with a new line and a new plot.
    void UpdateOptions();
    // 0: the simple model's current; 1: the Leone model's voltage, loads and angles.
    void UpdateInterfaceMicrostripModel(int NumModel);
    void UpdateLoadDisplay(int NumLoad) { loads_.UpdateLoadDisplay(NumLoad); }
    void RadioGroupUnitCurrentClick();
    void RadioGroupFieldUnitClick();
    void sbComputeClick();
    void LaunchParamAnalysis();
    void UpdataSweepParamAnalysisUnit();
    void sbSaveParamAnalysisClick();
    void sbCloseClick();
    // Releases the line and the plot of the current opening, once.
    void CloseRE();

    REFields ReadFields() const;
    Graph2D* Graph() const { return graph_.get(); }
    const RESweep& Sweep() const { return sweep_; }
    bool ResultValid() const { return resultValid_; }

    plat::Label* Label2;
    plat::PageControl* PageLine;
    plat::TabSheet* TabSheetMicrostrip;
    plat::PaintBox* ImageMicrostrip;
    plat::Edit *EditWmicro, *EditTmicro, *EditHmicro, *EditLMicro, *EditEpsr;
    plat::RadioGroup* RadioGroupModelMicrostrip;
    plat::PageControl* PageControlElectric;
    plat::TabSheet *TabExcSimple, *TabExcModelLeone;
    plat::Label* LabelCurrentExc;
    plat::Edit* EditExcCurrent;
    plat::RadioGroup* RadioGroupUnitCurrent;
    plat::Edit* EditExcVoltage;
    plat::ComboBox *ComboBoxLoad1, *ComboBoxLoad2;
    plat::Edit *EditFreq, *EditR, *EditTheta, *EditPhi;
    plat::Label *LabelTheta, *LabelPhi;
    plat::SpeedButton *sbCompute, *sbClose;
    plat::RadioGroup* RadioGroupFieldUnit;
    plat::Label* LabelEfieldResult;
    plat::Edit *EditEFieldResult, *EditZc, *Edit_eps_eff, *EditF_lambda_4;

    plat::ComboBox* ComboBoxParamSweep;
    plat::Edit *EditParamMin, *EditParamMax, *EditParamNbPts;
    plat::SpeedButton *sbPlotParamAnalysis, *sbSaveParamAnalysis;
    plat::Label* LabelErrorParam;
    plat::PaintBox* PaintBoxGraph;
    plat::Label *LabelXgraph, *LabelYgraph;
    plat::SpeedButton *sbLinX, *sbLogX, *sbLinY, *sbLogY, *sbzoomin, *sbzoomout, *sbZoomCustom, *sbRedrawS;
    plat::SaveDialog SaveDialogRE;

private:
    void BuildLine();
    void BuildExcitation();
    void BuildResult();
    void BuildSweep();
    void SetPlotDefaults();

    std::unique_ptr<D_Graph2D> side_;
    std::unique_ptr<Graph2D> graph_;
    std::unique_ptr<rlcgLine> line_;
    OneWireLoadEditor loads_;
    PlotButtonRow plotButtons_;
    RESweep sweep_;
    bool resultValid_ = false;
    bool plotError_ = false;
    bool closed_ = true;
};
