#pragma once
// The loop inductance calculator: L11, L22 and M12 of two circular or
// rectangular loops placed anywhere, with or without a ground plane at z = 0,
// and the sweep of one loop parameter plotted and saved. The logic lives in
// loop_mesh, loop_inductance and loop_sweep.
#include "nearfield/loops/loop_sweep.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"

#include <memory>
#include <string>

class D_Graph2D;
class FieldReader;
class Graph2D;

class TFormLoopCalc : public plat::Form {
public:
    TFormLoopCalc();
    ~TFormLoopCalc() override;

    void UpdateOptions();
    void ButtonComputeClick();
    void LaunchComputeM12GeneralCase();
    void ComboBoxShapeLoop1Change();
    void ComboBoxShapeLoop2Change();
    void ButtonCloseClick();
    void UpdateComboBoxParamAnalysis();
    void sbPlotParamAnalysisClick();
    void LaunchParamAnalysis();
    void UpdataSweepParamAnalysisUnit();
    void sbSaveParamAnalysisClick();
    void SaveParamAnalysisResult(const std::string& FileName);

    Graph2D* Graph() const { return graph_.get(); }
    const LoopSweepResult& Sweep() const { return sweep_; }
    bool LoopsAllocated() const { return loop1_ && loop2_; }

    plat::PageControl* PageControlLoops;
    plat::TabSheet* TabTwoLoops;
    plat::ComboBox *ComboBoxShapeLoop1, *ComboBoxShapeLoop2;
    plat::Label *LabelWLoop1, *LabelWLoop2, *LabelHLoop1, *LabelHLoop2;
    plat::Edit *EditWLoop1, *EditWLoop2, *EditHloop1, *EditHloop2, *EditWireDiamLoop1, *EditWireDiamLoop2;
    plat::Edit *EditXcLoop1, *EditYcLoop1, *EditZcLoop1, *EditXcLoop2, *EditYcLoop2, *EditZcLoop2;
    plat::Edit *EditThetaLoop1, *EditPhiLoop1, *EditThetaLoop2, *EditPhiLoop2;
    plat::CheckBox* CheckBoxGnd;
    plat::Label* LabelErrorGnd;
    plat::Edit *EditTwoLoopMutual, *EditL11, *EditL22;
    plat::Button *ButtonCompute, *ButtonClose;
    plat::SpeedButton* sbCancel;
    plat::Panel* PanelParam;
    plat::PaintBox* PaintBoxGraph;
    plat::Label *LabelXgraph, *LabelYgraph, *LabelErrorParam;
    plat::ComboBox *ComboBoxParamIn, *ComboBoxParamOut;
    plat::Edit *EditParamMin, *EditParamMax, *EditParamNbPts;
    plat::SpeedButton *sbPlotParamAnalysis, *sbSaveParamAnalysis;
    plat::StatusBar* StatusBarLoop;
    plat::SaveDialog SaveDialogLoop;

private:
    // The page's fields of one loop; a field that cannot be read is refused in `fields`.
    LoopGeometry ReadLoop(int loop, FieldReader& fields) const;
    void ShapeChanged(int loop);
    // Runs a long computation with its progress in the status bar and the
    // "Cancel" button shown; false when it was cancelled.
    bool RunWithProgress(const std::string& what, const std::function<void(const LoopProgress&)>& run);

    std::unique_ptr<Loop_Type> loop1_, loop2_;
    std::unique_ptr<D_Graph2D> side_;
    std::unique_ptr<Graph2D> graph_;
    LoopSweepResult sweep_;
    std::string sweepName_, sweepOutput_;
    bool running_ = false;
    bool cancelRequested_ = false;
};
