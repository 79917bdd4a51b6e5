#pragma once
// What the "Interconnect Parameters" and "Cable Modeling" windows share: the
// material presets and fields, the check of the fields into the window's line,
// the result box, the sweep page with its plot, the SPICE model options, the
// bottom bar and the two save dialogs. Each window adds its geometries, their
// dimension pages and their listings.
#include "interconnect/lines/rlcg_line.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class D_Graph2D;
class FieldChain;
class Graph2D;

namespace plat {
class FormBuilder;
}

// A paint box showing the cross-section of a line kind with the letters of its
// dimension fields.
plat::PaintBox* AddCrossSection(QWidget* parent, const std::string& name, LineName kind, int x, int y, int w,
                                int h);

class LineToolForm : public plat::Form {
public:
    ~LineToolForm() override;

    // Material presets: store the value, write its field.
    void UpdateEpsr(double myEpsr);
    void UpdateCond(double myResist);
    // Reads and checks the fields of the selected geometry into the line.
    void GenerateGeometry();
    void sbApplyClick();
    void CheckBoxSubcirClick();
    void sbModelClick();
    void sbEditSaveSubClick();
    void sbSaveComputeParamClick();
    void sbSaveParamAnalysisClick();
    void ClearComboBoxParamAnalysis();
    void UpdateSweepParamAnalysis();
    void UpdataSweepParamAnalysisUnit();
    void LaunchParamAnalysis();
    void sbOkClick();

    // The window's line and plot; nullptr before the first refresh and after Close.
    rlcgLine* Line() const { return line_.get(); }
    Graph2D* Graph() const { return graph_.get(); }
    // The last check failed.
    bool ParamError = false;
    // The result box's lines.
    std::vector<std::string> ResultLines();

    plat::SpeedButton *sbAir, *sbFr4, *sbPtfe, *sbSiO2, *sbSi3N4;
    plat::SpeedButton *sbCu, *sbAl, *sbAu, *sbTu;
    plat::Edit *EditEpsr, *EditTan, *EditCond, *EditFreq;
    plat::CheckBox *CheckBoxLoss, *CheckBoxSubcir;
    plat::Label* LabelSaveSub;
    plat::Edit* EditSaveSub;
    plat::SpeedButton* sbEditSaveSub;
    plat::PageControl* PageResults;
    plat::RichEdit* RichEditLineParam;
    plat::PaintBox* PaintBoxPlot;
    plat::Label *LabelXgraph, *LabelYgraph;
    plat::Label* LabelSweep;  // why sweep points were not computed
    plat::ComboBox *ComboBoxParamIn, *ComboBoxParamOut;
    plat::RadioGroup* RadioGroupParamSweepType;
    plat::Edit *EditParamMin, *EditParamMax, *EditParamNbPts;
    plat::Label *LabelUnitMinValue, *LabelUnitMaxValue;
    plat::SpeedButton *sbPlotParamAnalysis, *sbSaveParamAnalysis;
    plat::SpeedButton *sbLinX, *sbLogX, *sbLinY, *sbLogY;
    plat::SpeedButton *sbApply, *sbModel, *sbOk, *sbSaveComputeParam;
    plat::SaveDialog SaveDialogText;  // text reports
    plat::SaveDialog SaveSymbol;      // sub-circuit symbols

protected:
    // paintBoxName names the sweep plot's paint box.
    LineToolForm(const std::string& formName, const std::string& paintBoxName);

    // The materials group and the SPICE model options at (x, y) of the builder's
    // parent; each returns the height it took.
    int BuildMaterials(plat::FormBuilder& b, int x, int y);
    int BuildModelOptions(plat::FormBuilder& b, int x, int y);

    // The refresh steps the windows share: options unchecked, the result box
    // emptied, the plot created afresh and a new line of `kind`.
    void ResetShared(LineName kind);
    // The permittivity into its field, with the preset of that value pressed.
    void ShowEpsr(double epsr);
    // The caption of a field's label, which names the field in a refusal.
    std::string CaptionOf(const plat::Edit* edit) const;
    // Reads a field in lo..hi into the check under `key`, passed x scale.
    void Dim(FieldChain& chain, const plat::Edit* edit, const char* key, double lo, double hi,
             double scale = 1e-3) const;
    // The last refresh steps: check, linear sweep, listing and plot.
    void FinishRefresh();
    void ShowResultLines(const std::vector<std::string>& lines);

    // The geometry part of the check (the material fields follow it).
    virtual void ReadGeometry(FieldChain& chain) = 0;
    // The listing of the selected geometry into the result box.
    virtual void WriteListing() = 0;
    // Before "SPICE Model" generates: the window's own settings into the line;
    // the refusal of a field that does not read, when one does not.
    virtual std::string PrepareModel() { return {}; }
    virtual void StoreEpsr(double epsr) = 0;
    virtual void StoreResist(double resist) = 0;

    std::unique_ptr<rlcgLine> line_;

private:
    void SetDefaultPlot();
    void AxisClick(plat::SpeedButton* pressed, plat::SpeedButton* partner, const char* mode, const char* axis);
    void ReportSweep(const std::string& message);

    bool refreshing_ = false;  // the refresh sets the sweep type without sweeping
    // The captions of the fields the line's inputs were last taken from, by
    // input key: the sweep's notes name the sizes by them.
    std::vector<std::pair<std::string, std::string>> sizeCaptions_;
    std::unique_ptr<D_Graph2D> side_;
    std::unique_ptr<Graph2D> graph_;
};
