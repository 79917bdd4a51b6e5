#pragma once
// The "S Parameter Analysis" window: up to four S-parameter sources (two
// simulator runs read through their .spc description file, two Touchstone
// measurements), curves of any of their elements as S, Z, Y or ABCD in six
// formats against frequency or on a Smith chart, the curve list, axes, zoom,
// cursor read-out and markers. The sources are SParamMatrix objects (reading,
// conversion and writing live there); the curves' texts and records live in
// sparam_analysis_curves; the plot is a Graph2D.
//
// The pages after "Display" (post-processing, trends, mixed mode) are added by
// their own files on PageControlParamS; they make curves through AddSimuCurve
// and AddMeasCurve and learn of the window's events through the hooks below.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/menus.h"
#include "platform/paintbox.h"
#include "sparam/analysis/sparam_analysis_curves.h"
#include "interconnect/lines/rlcg_line.h"
#include "sparam/analysis/sparam_extraction.h"
#include "sparam/data/sparam_matrix.h"
#include "sparam/analysis/sparam_trend.h"
#include "util/field_reader.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class Graph2D;
class D_Graph2D;

class TFormParamS2 : public plat::Form {
public:
    TFormParamS2();
    ~TFormParamS2() override;

    // ---- window, refresh and status
    void UpdateOptions();
    void FormResize();
    void SetDefaultGraphParamS();
    void SetErrorStatus(bool IsError, const std::string& ErrorMessage);
    // The status as the fields report there: a refusal marked as an error, then
    // what a valid entry set, unmarked.
    FieldStatus Fields();
    void sbCloseClick();
    void SParamClose();
    void sbClearClick() { ClearSParam(); }
    void ClearSParam();
    void PageControlParamSChange();

    // ---- sources ("Simu" or "Meas", 1 or 2)
    bool VerifOneSourceLoaded() const;
    int ReturnNbPortSource(const std::string& mySource, int numSource) const;
    // The source; nullptr for another pair or after the window was closed.
    SParamMatrix* Source(const std::string& family, int n);
    bool SourceLoaded(const std::string& family, int n) const;
    void FillListParam(const std::string& Source, int SourceNum);
    void ClearRichEditSimuComment(int SourceSimuNum);
    void ClearRichEditTouchstoneMeasComment(int SourceMeasNum);
    // Reading by the source's "..." button, a curve by its "Add", the type
    // list's change, "Save" and the noise controls of a simulation source.
    void sbSourceClick(const std::string& family, int n);
    void sbAddClick(const std::string& family, int n);
    void ComboBoxTypeChange(const std::string& family, int n);
    void sbSaveClick(const std::string& family, int n);
    void CheckBoxAddNoiseSimuClick(int n);
    void EditStdDevNoiseSimuKeyDown(int n, int key);
    void sbSimuSource1Click() { sbSourceClick("Simu", 1); }
    void sbSimuSource2Click() { sbSourceClick("Simu", 2); }
    void sbMeasSource1Click() { sbSourceClick("Meas", 1); }
    void sbMeasSource2Click() { sbSourceClick("Meas", 2); }
    void sbAddSimu1Click() { sbAddClick("Simu", 1); }
    void sbAddSimu2Click() { sbAddClick("Simu", 2); }
    void sbAddMeas1Click() { sbAddClick("Meas", 1); }
    void sbAddMeasure2Click() { sbAddClick("Meas", 2); }

    // ---- curves
    // One curve of element (indRow, indCol) of a source's buffer matrix, which
    // the caller has prepared for the type and mode (Smith display: the core's
    // S-parameter). Types "L" and "C" are scaled by LCUnitScale and named with
    // LCUnitText.
    void AddSimuCurve(int SourceNum, const std::string& mySTyp, TypeFormatSParam mySFormat, int indRow, int indCol,
                      TypeMode ParamMode);
    void AddMeasCurve(int SourceNum, const std::string& mySTyp, TypeFormatSParam mySFormat, int indRow, int indCol,
                      TypeMode ParamMode);
    double LCUnitScale = 1;
    std::string LCUnitText = "H";
    const SParamCurveList& Curves() const { return curves_; }
    void sbRemoveCurveClick();
    void CheckFamilyClick(const std::string& family, bool show);

    // ---- display
    void sbCartesianClick();
    void sbSmithClick();
    void UpdateEditBounds();
    void SwitchAxis(bool xAxis, bool lin);
    void sbRedrawSClick();
    void PaintBoxParamSMouseDown(int X, int Y);
    void PaintBoxParamSMouseUp(int X, int Y);
    void PaintBoxParamSMouseMove(int X, int Y);
    void UpdateCursorInfo();
    // The reference impedance the Smith read-out and markers use: that of the
    // port of the first curve's element in its source, 50 ohms without curves.
    complexe SmithReference();
    void sbPrintModeClick();
    void CheckBoxShowLegendClick();
    void ComboBoxPosLegendChange();
    void StringGridDisplaySelectCell(int ACol, int ARow);
    void SetSelectedVisible(bool visible);
    void SetSelectedType(TypeSParam type);
    void SetSelectedFormat(TypeFormatSParam format);
    void ChangeTypeDataCurve(const std::string& mySource, int myNumCurveSource, TypeSParam myNewTypeS);
    void ChangeFormatDataCurve(const std::string& mySource, int myNumCurveSource, TypeFormatSParam myNewFormat,
                               bool Forced);
    void sbAddMarkerClick();
    void sbClearMarkerClick();
    void PlaceSelectedMarker(const std::string& MinOrMax);
    void MoveSelectedMarker(int shift);
    void UpdateListMarker();
    void Redraw();

    Graph2D& GraphParamS() { return *graph_; }
    bool ParamSClosed = false;
    int SelectedCurveRow = 0, SelectedCurveCol = 0;

    // ---- hooks of the later pages
    // After a source was read by its button or at refresh.
    std::function<void()> OnSourcesChanged;
    // At the end of UpdateOptions.
    std::function<void()> OnRefresh;
    // After the curves were rebuilt for a display mode ("Freq" or "Smith").
    std::function<void(const std::string&)> OnDisplayModeChanged;
    // The page of index 3 became the active page.
    std::function<void()> OnPostProcessingShown;

    // ---- page "Post-Processing" (D_ParamS_2_extract.cpp)
    void UpdateComboBoxSourceExtractZ();
    void FillListLCParam(const std::string& Source, int SourceNum);
    void FillListUnitLC(const std::string& myChoiceLC);
    void RadioGroupLCClick();
    void sbAddZSeriesClick();
    void sbSaveZeriesClick();
    void sbAddZparallelClick();
    void sbSaveZparallelClick();
    void sbAddLCClick();
    void sbSaveLCClick();
    // ---- page "Mixed-Mode" (D_ParamS_2_extract.cpp)
    void UpdateListSourceMMport();
    void UpdateListSourceMM2port();
    void UpdateListSourceMM4port();
    void sbAddMM2portClick();
    void sbSaveMM2portClick();
    void sbAddMM4portClick();
    void sbSaveMM4portClick();
    int NbMM2portSources = 0, NbMM4portSources = 0;
    // The extraction and mixed-mode curves computed again from their sources'
    // core data for the display mode.
    void RefillDerivedCurves();
    // One such curve of "Simu" or "Meas" computed again in its list row's
    // format; false, changing nothing, for a curve of a plain buffer element
    // or one whose source is not loaded.
    bool RefillDerivedCurve(const std::string& family, int k);
    // ---- page "Trends" (D_ParamS_2_trend.cpp)
    void UpdateTrend(int NumTrend);
    // The trend's frequencies from the sweep fields; false, with the reason
    // shown, when a field is refused (the frequencies are then kept).
    bool SetCalculFreq(int NumTrend);
    // False with the status set when the line refuses a value.
    bool UpdateLineLoads(int NumTrend);
    void ComputeAndPlotTrendFreqMode(int NumTrend, TypeSParam mySTyp, int myNumParam, TypeFormatSParam mySFormat);
    void ComputeAndPlotTrendSmithMode(int NumTrend);
    void ComputeTrendFreqMode(int NumTrend, TypeSParam mySTyp, int myNumParam, TypeFormatSParam mySFormat);
    void ComputeTrendSmithMode(int NumTrend);
    TypeSParam GetTypeToGiveToTrend(int NumTrend) const;
    TypeFormatSParam GetFormatToGiveToTrend(int NumTrend) const;
    void UpdateTrendLoadDisplay(int NumLoad);
    void UpdatePropagPropertiesTLineTrend1(bool Init);
    void CheckBoxActiveTrend1Click();
    void ComboBoxLoadTrend1Change();
    void ComboBoxDefinePropagTimeTrend1Click();
    // Every trend curve computed again for the display mode from the stored
    // line values.
    void RecomputeTrendsForDisplay();
    std::unique_ptr<rlcgLine> TrendLine;
    std::vector<double> FreqTrend;
    int NbFreqTrend = 100;
    bool TrendLimited = false;  // the last sweep read was cut to the point limit
    TrendLineValues LineTrend;

    // ---- controls
    plat::PaintBox* PaintBoxParamS;
    plat::PageControl* PageControlParamS;
    plat::TabSheet *TabSimuData, *TabMeasData, *TabDisplay;
    plat::Edit *EditFileSimuSource1, *EditFileSimuSource2, *EditFileMeasSource1, *EditFileMeasSource2;
    plat::SpeedButton *sbSimuSource1, *sbSimuSource2, *sbMeasSource1, *sbMeasSource2;
    plat::ComboBox *ComboBoxTypeSimu1, *ComboBoxTypeSimu2, *ComboBoxTypeMeas1, *ComboBoxTypeMeas2;
    plat::ComboBox *ComboBoxFormatSimu1, *ComboBoxFormatSimu2, *ComboBoxFormatMeas1, *ComboBoxFormatMeas2;
    plat::ComboBox *ComboBoxSelectParamSimu1, *ComboBoxSelectParamSimu2, *ComboBoxSelectParamMeas1,
        *ComboBoxSelectParamMeas2;
    plat::SpeedButton *sbAddSimu1, *sbAddSimu2, *sbAddMeas1, *sbAddMeasure2;
    plat::SpeedButton *sbSaveSimu1, *sbSaveSimu2, *sbSaveMeas1, *sbSaveMeas2;
    plat::RichEdit *RichEditCommentSimu1, *RichEditCommentSimu2, *RichEditCommentMeas1, *RichEditCommentMeas2;
    plat::CheckBox *CheckBoxAddNoiseSimu1, *CheckBoxAddNoiseSimu2;
    plat::Edit *EditStdDevNoiseSimu1, *EditStdDevNoiseSimu2;
    plat::Label* LabelErrorStatus;
    plat::RichEdit* RichEditErrorMessage;
    plat::SpeedButton *sbClear, *sbClose;
    plat::Edit *EditXstart, *EditXstop, *EditYStart, *EditYStop;
    plat::SpeedButton *sbLinX, *sbLogX, *sbLinY, *sbLogY, *sbRedrawS;
    plat::SpeedButton *sbzoomin, *sbzoomout, *sbZoomCustom;
    plat::Edit *EditCursorX, *EditCursorY, *EditZreSmith, *EditZimSmith;
    plat::Label *LabelUnitCursorX, *LabelUnitCursorY, *LabelZreSmith, *LabelZimSmith;
    plat::SpeedButton *sbCartesian, *sbSmith, *sbPrintMode;
    plat::CheckBox* CheckBoxShowLegend;
    plat::ComboBox* ComboBoxPosLegend;
    plat::StringGrid* StringGridDisplay;
    plat::SpeedButton* sbRemoveCurve;
    plat::CheckBox *CheckSimu, *CheckMeasure, *CheckMemo1;
    plat::SpeedButton *sbAddMarker, *sbClearMarker, *sbMoveMarkerLeft, *sbMoveMarkerRight, *sbPlaceMarkerOnMax,
        *sbPlaceMarkerOnMin;
    plat::ComboBox* ComboBoxMarker;
    plat::PopupMenu *PopupMenuDisplayYN, *PopupMenuType, *PopupMenuFormat;
    plat::OpenDialog OpenDialogSPCfile, OpenDialogMeas;
    plat::SaveDialog SaveDialogTouchstone;
    // "Post-Processing", "Trends" and "Mixed-Mode"
    plat::TabSheet *TabPostProcessing, *TabTrends, *TabMixedMode;
    plat::PageControl* PageControlExtractZ;
    plat::ComboBox *ComboBoxSourceZseries, *ComboBoxFormatZseries, *ComboBoxSourceZparallel, *ComboBoxFormatZparallel;
    plat::ComboBox *ComboBoxSourceLC, *ComboBoxParamLC, *ComboBoxUnitLC;
    plat::SpeedButton *sbAddZSeries, *sbSaveZeries, *sbAddZparallel, *sbSaveZparallel, *sbAddLC, *sbSaveLC;
    plat::RadioGroup* RadioGroupLC;
    plat::SaveDialog SaveDialogTxtFile;
    plat::PageControl* PageControlMixed;
    plat::TabSheet *TabSheetMixed2port, *TabSheetMixed4Ports;
    plat::ComboBox *ComboBoxSourceMM2ports, *ComboBoxMM2TermPlus, *ComboBoxMM2TermMoins, *ComboBoxTypeMM,
        *ComboBoxSelectParamMM, *ComboBoxFormatMM;
    plat::ComboBox *ComboBoxSourceMM4ports, *ComboBoxMM4Term1Plus, *ComboBoxMM4Term1Moins, *ComboBoxMM4Term2Plus,
        *ComboBoxMM4Term2Moins, *ComboBoxTypeMM4, *ComboBoxSelectParamMM4, *ComboBoxFormatMM4;
    plat::SpeedButton *sbAddMM2port, *sbSaveMM2port, *sbAddMM4port, *sbSaveMM4port;
    plat::CheckBox* CheckBoxActiveTrend1;
    plat::ComboBox *ComboBoxLoadTrend1, *ComboBoxTypeTrend1, *ComboBoxFormatTrend1, *ComboBoxParamTrend1,
        *ComboBoxDefinePropagTimeTrend1;
    plat::RadioGroup *RadioGroupFreqSweepTrend1, *RadioGroupLossTrend1;
    plat::Edit *EditFminTrend1, *EditFmaxTrend1, *EditNbFTrend1, *EditZcTrend;
    plat::Edit *EditRsTrend1, *EditLsTrend1, *EditCsTrend1, *EditRpTrend1, *EditLpTrend1, *EditCpTrend1;
    plat::Edit *EditZcLineTrend1, *EditTdVpTrend1, *EditLenTrend1, *EditAttenTrend1;
    plat::Label *LabelParamTrend1, *LabelTdVpTrend1, *LabelLenTrend1;
    plat::PageControl* PageControlLoadTrend1;
    plat::TabSheet *TabSheetPassives, *TabSheetTLine;
    std::array<plat::Image*, 13> TrendPictures{};

private:
    // The later pages (D_ParamS_2_extract.cpp, D_ParamS_2_trend.cpp).
    void BuildLaterPages();
    void BuildPostProcessingPage(plat::TabSheet* tab);
    void BuildTrendPage(plat::TabSheet* tab);
    void BuildMixedModePage(plat::TabSheet* tab);
    void AddDerivedCurve(const std::string& family, int n, const DerivedCurve& curve, const std::string& type,
                         TypeFormatSParam format);
    void AddImpedanceCurve(TypeSParam kind);
    void SaveImpedance(TypeSParam kind);
    bool LCCurveOfPage(std::string& family, int& n, DerivedCurve& curve);
    int FillMixedSourceList(plat::ComboBox* list, plat::TabSheet* page, int ports);
    std::string MixedSourceOfPage(int ports, std::string& family, int& n, DerivedCurve& curve);
    void AddMixedCurve(int ports);
    void SaveMixed(int ports);
    void ReadTrendLineEntries();
    void PlotTrend(int NumTrend);
    TrendSettings TrendSettingsNow(TypeSParam type, int param) const;
    int TrendPointsShown(int NumTrend) const;
    // The controls of one source panel.
    struct Panel {
        plat::Edit* File;
        plat::SpeedButton* Open;
        plat::ComboBox *Type, *Format, *Param;
        plat::SpeedButton *Add, *Save;
        plat::RichEdit* Comment;
        plat::CheckBox* Noise = nullptr;
        plat::Edit* StdDev = nullptr;
    };
    void BuildSourcePage(plat::TabSheet* tab, const std::string& family);
    void BuildDisplayPage(plat::TabSheet* tab);
    void BuildUnderPlot(QWidget* parent);
    Panel& PanelOf(const std::string& family, int n);
    bool& LoadedFlag(const std::string& family, int n);
    // Why a source holds no data: the refusal of the last file read into it,
    // which stays until another file is read there, or else `general`.
    std::string NotLoadedText(const std::string& family, int n, const std::string& general);
    // The same when no source at all holds data: the refusals of the files
    // refused, or `general` when none was.
    std::string NothingLoadedText(const std::string& general);
    // Reads the file into the source; the loaded flag takes the result.
    bool ReadSource(const std::string& family, int n, const std::string& file);
    void FillSummary(const std::string& family, int n);
    // The buffer of a source holds `type` (refilled from the core first); false
    // with the status set when ABCD is asked of a source without 2 ports.
    bool PrepareBuffer(SParamMatrix& s, const std::string& type, bool freshNoise);
    void AddCurve(const std::string& family, int SourceNum, const std::string& mySTyp, TypeFormatSParam mySFormat,
                  int indRow, int indCol, TypeMode ParamMode);
    // The points of curve k of a family from its source, for the display mode.
    void FillCurvePoints(const std::string& family, int k, SParamMatrix& s);
    void UpdateStringGridDisplay();
    void StopZoom();
    void ReadStdDev(int n);

    std::unique_ptr<D_Graph2D> side_;
    std::unique_ptr<Graph2D> graph_;
    std::unique_ptr<SParamMatrix> simu_[2], meas_[2];
    bool simuLoaded_[2] = {false, false}, measLoaded_[2] = {false, false};
    std::string simuRefusal_[2], measRefusal_[2];
    // The marker prompt is on show: a click on the plot answers it and clears it.
    bool markerPrompt_ = false;
    Panel simuPanel_[2], measPanel_[2];
    SParamCurveList curves_;
};
