#pragma once
// The ageing expert ("EMR" of the hidden mode): imports measurement series taken
// before and after ageing, merges series, shows the curves, reduces emission
// spectra to harmonics or their upper envelope, and analyses the chosen samples
// (repeatability, dispersion, drift, error probability) with plots and reports.
// The rules live in ageing_import, ageing_extraction, ageing_statistics and
// ageing_graph; the window reads its controls, calls them and draws.
#include "ageing/ageing_extraction.h"
#include "ageing/ageing_graph.h"
#include "ageing/ageing_import.h"
#include "ageing/ageing_statistics.h"
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One graph of the window: its paint box, the log switch and the four bound
// edits, the curves and the bounds it is drawn with.
struct AgeingGraphPane {
    plat::PaintBox* Box = nullptr;
    CanvasPort* Port = nullptr;
    plat::CheckBox* Log = nullptr;
    std::array<plat::Edit*, 4> Edits{};  // Fmin, Fmax (MHz), Amin, Amax
    std::vector<AgeingGraphCurve> Curves;
    AgeingBounds Bounds;
    AgeingGraphCheck Check = AgeingGraphCheck::Ok;
    bool Manual = false;
    bool Legend = false;

    void Bind(plat::PaintBox* box, CanvasPort* port, plat::CheckBox* log, std::array<plat::Edit*, 4> edits,
              std::function<void()> redraw);
    // The bounds from the edits (manual) or fitted to the extent, then the
    // drawing, then the warning of a failed check.
    void Redraw(const AgeingExtent& extent);
    void Paint();
    // The read-out of a clicked point over the graph drawn again.
    void MouseDown(int x, int y);
};

class TFormEMR : public plat::Form {
public:
    TFormEMR();

    void UpdateOptions();
    void UpdateGraphs();

    // Tab "Files Importation".
    void ComboBoxMeasTypeChange();
    void CheckBoxSecondHarmoClick();
    void RadioGroupHarmoSelClick();
    void SpeedButtonNameBeforeClick();
    void SpeedButtonNameAfterClick();
    void ButtonImportFilesClick();
    void SpeedButtonSaveCourbesBrutesClick();
    void ButtonImportFileMergeClick();
    void ButtonMergeFileClick();
    void sbCloseClick();

    // Tab "Measurement Display".
    void ButtonAddCurveClick();
    void ButtonDelCurveClick();
    void ButtonFitCurveClick();
    void PaintBoxMeasMouseDown(int x, int y);
    void CheckBoxEMmaxClick();
    void ButtonExtractMaxClick();
    void ButtonExtractEnvClick();
    void ButtonSaveEnvelopClick();
    void Extract_Envelop(bool upperEnvelope);
    void ButtonAddAllSampleClick();
    void ButtonRemAllSampleClick();
    void SpeedButtonAddsampleClick();
    void SpeedButtonRemSampleClick();
    void ButtonLaunchAnalysisClick();
    void UpdateGraphMeas();

    // Tab "EMR Analysis".
    void RadioGroupAnalysisClick();
    void ButtonAddResultClick();
    void ButtonDelResultClick();
    void Button1Click();
    void PaintBoxAnalysisMouseDown(int x, int y);
    void ButtonComputeErrorClick();
    void ComboBoxProbaSelChange();
    void RadioGroupMarginClick();
    void ButtonSaveAnalysisClick();
    void UpdateGraphAnalysis();

    // What the window holds.
    const AgeingSets& Sets() const { return sets_; }
    const AgeingExtraction& Extraction() const { return ext_; }
    const AgeingAnalysis& Analysis() const { return analysis_; }
    const ErrorProbabilities& Probabilities() const { return proba_; }
    std::string MeasType = "susceptibility";
    int AnalysisPointCount = 0;
    int MeasCurveCount() const { return static_cast<int>(meas_.Curves.size()); }
    int ResultCurveCount() const { return static_cast<int>(result_.Curves.size()); }
    const AgeingBounds& MeasBounds() const { return meas_.Bounds; }

    plat::PageControl* PageControlEMR;
    plat::TabSheet *TabImport, *TabDisplay, *TabAnalysis;
    plat::StatusBar* StatusBarEMR;
    // Tab 1.
    plat::ComboBox* ComboBoxMeasType;
    plat::Edit *EditNameBefore, *EditNameAfter, *EditNbEntete;
    plat::SpeedButton *SpeedButtonNameBefore, *SpeedButtonNameAfter, *SpeedButtonSaveCourbesBrutes;
    plat::Button* ButtonImportFiles;
    plat::Label *LabelFundFreq, *Label2ndHarmo, *LabelNbHarmo, *LabelFreqTol, *LabelThreshold, *LabelEmissionEnvelop;
    plat::Edit *EditFreqFund, *EditFreqFund2, *EditNbHarmo, *EditFreqTol, *EditThreshold;
    plat::UpDown* UpDownNbHarmo;
    plat::CheckBox* CheckBoxSecondHarmo;
    plat::RadioGroup* RadioGroupHarmoSel;
    plat::Edit *EditFile1, *EditFile2;
    plat::Button *ButtonImportFileMerge, *ButtonMergeFile;
    plat::SpeedButton* sbClose1;
    // Tab 2.
    plat::ComboBox* ComboBoxSelAge;
    plat::ListBox *ListBoxAllSamples, *ListBoxsampleSelect;
    plat::Button *ButtonAddCurve, *ButtonDelCurve, *ButtonFitCurve, *ButtonExtractMax, *ButtonExtractEnv,
        *ButtonSaveEnvelop, *ButtonAddAllSample, *ButtonRemAllSample, *ButtonLaunchAnalysis;
    plat::Edit *EditXminMeas, *EditXmaxMeas, *EditYminMeas, *EditYmaxMeas;
    plat::CheckBox *CheckBoxLogFreq, *CheckBoxViewMargin, *CheckBoxUpEnv, *CheckBoxEMmax;
    plat::SpeedButton *SpeedButtonAddsample, *SpeedButtonRemSample, *sbClose2;
    plat::PaintBox* PaintBoxMeas;
    // Tab 3.
    plat::RadioGroup *RadioGroupAnalysis, *RadioGroupMargin;
    plat::ComboBox *ComboBoxGraphAnalysis, *ComboBoxProbaSel;
    plat::Button *ButtonAddResult, *ButtonDelResult, *Button1, *ButtonComputeError, *ButtonSaveAnalysis;
    plat::Label *LabelMin, *LabelSD, *LabelMargin;
    plat::Edit *EditMoy, *EditMax, *EditMin, *EditSD, *EditXminResult, *EditXmaxResult, *EditYminResult,
        *EditYmaxResult, *EditMargin, *EditUncertainty, *EditMeasRepeat, *EditProbaError;
    plat::CheckBox* CheckBoxLogResult;
    plat::SpeedButton* sbClose3;
    plat::PaintBox* PaintBoxAnalysis;

    plat::OpenDialog OpenDialogEMR;
    plat::SaveDialog SaveDialogEMR;

private:
    void BuildImportTab();
    void BuildDisplayTab();
    void BuildAnalysisTab();
    void ShowEmissionControls(bool on);
    void FillSampleLists();
    void ShowNotes(const std::vector<std::string>& notes);
    std::vector<int> AnalysisSamples() const;
    AgeingSource Source() const;
    bool ChooseOutput(std::string& path);
    // Fits or reads the bounds of a graph, draws it and reports a failed check once.
    void RedrawMeas();
    void RedrawAnalysis();
    void FillSummary();

    AgeingSets sets_;
    // The first files of both series as chosen with "...", kept across openings;
    // sets_ holds those of the series imported.
    struct {
        std::string BeforeFile, AfterFile;
    } chosen_;
    AgeingExtraction ext_;
    AgeingAnalysis analysis_;
    ErrorProbabilities proba_;
    std::vector<std::string> mergeFiles_{2};
    AgeingGraphPane meas_, result_;
    AgeingExtent measExtent_;
    std::unique_ptr<plat::CanvasPortAdapter> measPort_, resultPort_;
};
