#pragma once
// The "PCB Power-Ground Pair Rectangular Plane Model" window: the board, its
// ports and their loads on the first two pages, the solver settings with the
// computation on the third, the impedance plot with the target template, the
// L/C extraction and the exports on the fourth. Each opening creates a fresh
// PGPlane model and plot, each closing destroys both. The texts and the board
// drawing come from pg_plane_board_view, the template, extraction and files
// from pg_plane_result_plot and pg_plane_export.
#include "interconnect/planes/pg_plane.h"
#include "interconnect/planes/pg_plane_result_plot.h"
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/menus.h"
#include "platform/paintbox.h"
#include "plot/plot_types.h"
#include "util/field_reader.h"

#include <memory>
#include <optional>
#include <string>

class Graph2D;
class D_Graph2D;

class TFormPGPlane : public plat::Form {
public:
    TFormPGPlane();
    ~TFormPGPlane() override;

    // Opening: a fresh model with one port and a fresh plot, every page filled from them.
    void UpdateOptions();
    void ClosePGPlane();
    void UpdatePCB_Geometry_ElecParams();
    void UpdateStringGridPort();
    void UpdatePaintBoxShowGeo();
    void UpdateStringGridLoad();
    void UpdateRichEditLoadDetails();
    void UpdatePageControlLoad(int PortNb, int LoadNb);
    void UpdateSolverConfig();
    Point2DType BoardPointToScreen(Point2DType p, double scale) const;

    // Board page.
    void StringGridPortSelectCell(int col, int row);
    void StringGridPortEnter();
    void UpDownPortNbClick();
    void sbRemovePortClick();
    void sbRemoveAllPortClick();
    void sbPlacePortRandomClick();
    void sbExportPortCoordClick();
    void sbImportPortCoordClick();
    void PaintBoxShowGeoMouseMove(int x, int y);
    void PaintBoxShowGeoMouseDown(int x, int y);
    void ButtonAddPickPortClick();
    // Loading page.
    void StringGridLoadSelectCell(int col, int row);
    void sbAddLoadPortClick();
    void sbRemoveLoadPortClick();
    void RemoveAllLoadsOnePortClick();
    void SetLoadClick(int page);  // 0 RLC, 1 S parameter, 2 No Load
    void sbLoadTouchstoneClick();
    // Solver page.
    void RadioGroupFreqSweepClick();
    void sbComputeClick();
    void sbExportConfigClick();
    void sbImportConfigClick();
    // Results page.
    void SetDefaultGraphParameters();
    void ComputeZtarget();
    void FillGraphZtarget();
    void UpdateEditBounds();
    void UpdateStringGridDisplay();
    void ShowNewCurve(CourbeProperties& t, const std::string& name, const std::string& source, int n);
    void ClearPlot();
    void sbAddResultClick();
    void StringGridDisplaySelectCell(int col, int row);
    void DisplayMenuClick(bool yes);
    void sbMemo1Click();
    void sbRemoveCurveClick();
    void PaintBoxGraphMouseDown(int x, int y);
    void ExtractLC();
    // Exports.
    void sbSaveTouchstoneClick();
    void sbSaveSubSPICEClick();
    void sbSaveCurveClick();
    void sbCloseClick();

    // Window-level state.
    std::unique_ptr<PGPlane> PGPlaneModel;
    bool ModelCreated = false;
    std::unique_ptr<Graph2D> ResultGraph;
    bool GraphCreated = false;
    int PortNameCounter = 0;
    int SelectedPortRow = 0;
    int SelectedGridColumn = 0;
    double BoardScale = 0;
    bool IgnoreLoads = false;
    bool ResultAvailable = false;
    bool Computing = false;        // a computation runs (its progress is shown)
    bool CancelRequested = false;  // "Cancel" was pressed during it
    double TargetZt0 = 0, TargetFt0 = 0;
    PGTargetProfile TargetProfile;
    CourbeProperties SimuCurveTable[6], MemCurveTable[6];  // [1..5]
    int SelectedCurveRow = 0, SelectedCurveColumn = 0;

    plat::PageControl* PageControlGUI;
    plat::TabSheet *TabSheetGeometry, *TabSheetLoading, *TabSheetModelConfig, *TabSheetResults;
    plat::Panel* PanelGeneralButton;
    plat::SpeedButton *sbClose, *sbExportConfig, *sbImportConfig, *SpeedButton6;
    plat::Label* LabelStatus;  // why a button did not act, under every page

    // "Plane and port definition".
    plat::Edit *EditWidth, *EditLength, *EditThick, *EditEpsr, *EditTanLoss, *EditCond;
    plat::StringGrid* StringGridPort;
    plat::Edit* EditPortNb;
    plat::UpDown* UpDownPortNb;
    plat::Label* LabelMaxPortNumber;
    plat::SpeedButton *sbRemovePort, *sbRemoveAllPort, *sbSetAllObsPort, *sbSetNonObsPort;
    plat::SpeedButton *sbImportPortCoord, *sbExportPortCoord;
    plat::Panel* PanelRandPos;
    plat::Edit *EditXminRangeRand, *EditXmaxRangeRand, *EditYminRangeRand, *EditYmaxRangeRand;
    plat::RadioGroup* RadioGroupPortRandomPlace;
    plat::SpeedButton* sbPlacePortRandom;
    plat::PaintBox* PaintBoxShowGeo;
    plat::Label *LabelCursorXPaintBoxGeo, *LabelCursorYPaintBoxGeo;
    plat::Edit *EditXpick, *EditYpick;
    plat::SpeedButton* ButtonAddPickPort;
    plat::CheckBox *CheckBoxShowGeoAxis, *CheckBoxShowGeoPortName;
    plat::PopupMenu* PopupMenuPortObserv;
    plat::SaveDialog SaveTxtFile;
    plat::OpenDialog OpenTxtFile;

    // "Port loading".
    plat::StringGrid* StringGridLoad;
    plat::Edit* EditSelPortLoad;
    plat::ComboBox* ComboBoxSelPortLoad;
    plat::SpeedButton *sbAddLoadPort, *sbRemoveLoadPort, *RemoveAllLoadsOnePort;
    plat::Label* LabelMaxLoadPerPort;
    plat::PageControl* PageControlLoad;
    plat::TabSheet *TabSheetLoadRLC, *TabSheetSparamLoad, *TabSheetNoLoad;
    plat::Edit *EditRs1, *EditLs1, *EditCs1, *EditLoadTouchstone;
    plat::SpeedButton *ButtonSetRLCLoadVal, *ButtonSetTouchstoneLoad, *ButtonSetNoneLoad, *sbLoadTouchstone;
    plat::RichEdit* RichEditLoadDetails;
    plat::PopupMenu* PopupMenuLoad;
    plat::OpenDialog OpenDialogTouchstone;

    // "Solver configuration".
    plat::Edit *EditOrderX, *EditOrderY;
    plat::Label* LabelMaxOrder;
    plat::RadioGroup* RadioGroupFreqSweep;
    plat::Panel* PanelFreqLinLog;
    plat::Edit *EditFmin, *EditFmax, *EditFNb;
    plat::Label *LabelFNb, *LabelMaxFreq;
    plat::CheckBox *CheckBoxIgnorePortLoads, *CheckBoxConsiderPortSize, *CheckBoxSimpleSum, *CheckBoxAdaptOrdreZ12,
        *CheckBox3;
    plat::Edit* EditPortSize;
    plat::SpeedButton* sbCompute;
    plat::Label* LabelSolverStatus;
    plat::RichEdit* RichEditErrorDetail;
    plat::Gauge* GaugeCompute;             // the share of the sums done, while they run
    plat::SpeedButton* sbCancelCompute;    // "Cancel", shown while they run
    plat::Edit *EditZt0, *EditFT0;
    plat::RadioGroup* RadioGroupZt;
    plat::Label* LabelFt0;
    plat::SaveDialog SaveDialogConfig;
    plat::OpenDialog OpenDialogConfig;

    // "Results".
    plat::ComboBox *ComboBoxChoosePort1, *ComboBoxChoosePort2;
    plat::CheckBox *CheckBoxPGEffectOnly, *CheckBoxGetAccessInduc;
    plat::SpeedButton* sbAddResult;
    plat::Edit *EditCplane, *EditLplane, *EditFantires;
    plat::StringGrid* StringGridDisplay;
    plat::SpeedButton *SpeedButtonClear, *sbMemo1, *sbRemoveCurve, *sbPrintMode;
    plat::CheckBox *CheckSimu, *CheckMemo1, *CheckBoxZt;
    plat::SpeedButton *sbSaveTouchstone, *sbSaveSubSPICE, *sbSaveCurve;
    plat::CheckBox* CheckBoxExportTouchPGOnly;
    plat::RadioGroup* RadioGroupExportTouchstoneFormat;
    plat::PaintBox* PaintBoxGraph;
    plat::Edit *EditXstart, *EditXstop, *EditYStart, *EditYStop;
    plat::SpeedButton *sbLinX, *sbLogX, *sbLinY, *sbLogY, *sbzoomin, *sbzoomout, *sbZoomCustom, *sbRedrawS;
    plat::Edit *EditCursorX, *EditCursorY;
    plat::SpeedButton *sbGetCapa, *sbGetInduc;
    plat::CheckBox* CheckBoxExtractLC;
    plat::Edit* EditExtractLC;
    plat::Label* LabelExtractLC;
    plat::PopupMenu* PopupMenuDisplay;
    plat::SaveDialog SaveDialogTouchstone, SaveDialogSPICE, SaveDialogCurves;

private:
    void BuildGeometryPage();
    void BuildLoadingPage();
    void BuildSolverPage();
    void BuildResultsPage();
    void OpenSolverPage();
    void OpenResultsPage();
    void AddPortAt(double x_mm, double y_mm);
    void RefreshPorts();  // port table, load table, board
    void FillLoadSelector(int count, int selected);
    // The RLC load page's values; false, with the status line naming the field,
    // for a text that is no number.
    bool ReadRLCEdits(double& R, double& L, double& C);
    // The value of a field confirmed with Enter, times factor; nothing, with the
    // status line naming the field by its label, for a text that is no number.
    std::optional<double> EnteredValue(plat::Edit* edit, double factor = 1);
    int ShownLoadPage() const;
    // Load `load` of `port` as the load page shows it: 0 RLC, 1 S parameter, 2 none.
    void ApplyLoadPage(int page, int port, int load);
    void ShowSweep(int item, const char* countLabel);
    void ShowComputing(bool on);
    void Status(const std::string& text);
    // The status line as the fields report there: a refusal, then what a valid entry set.
    FieldStatus Fields();
    // False, with the reason in the status line, while no valid result is held.
    bool HasResult();
    void Redraw();
    plat::NotifyEvent UserOnly(plat::NotifyEvent handler);
    bool filling_ = false;
    bool closeAfterRun_ = false;  // closing was asked during a computation  // the window writes its controls: their handlers wait
    struct Filling {
        explicit Filling(TFormPGPlane& w) : w(w), was(w.filling_) { w.filling_ = true; }
        ~Filling() { w.filling_ = was; }
        TFormPGPlane& w;
        bool was;
    };

    std::unique_ptr<plat::CanvasPortAdapter> boardPort_;
    std::unique_ptr<D_Graph2D> graphBox_;
    plat::MouseEvent plotDown_;  // the plot's own handling of a press
};
