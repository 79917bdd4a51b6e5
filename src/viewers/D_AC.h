#pragma once
// The "AC Simulation Analysis" window: up to five complex signals of an AC
// result file against frequency, plotted as magnitude or phase, transfer
// functions between two signals or against a constant input, the curve table,
// memorised curves and the saved text. The readers, curve values, records and
// texts live in the plain logic (simresults/ac_file, viewers/ac_curves,
// viewers/ac_display); this window reads its controls and shows the results.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/menus.h"
#include "platform/paintbox.h"
#include "simresults/ac_file.h"
#include "viewers/ac_curves.h"
#include "viewers/ac_display.h"

#include <memory>
#include <string>

class Graph2D;
class D_Graph2D;

class TFormAC : public plat::Form {
public:
    TFormAC();
    ~TFormAC() override;

    // Resets the window and loads the result file (empty: none).
    void UpdateOptions(const std::string& resultFile);

    void sbDataSimuClick();
    void AddSimu();
    void sbAddTFClick();
    void sbRemoveCurveClick();
    void sbMemo1Click();
    void SaveSimu();
    void ClearAC();
    void ComboBoxRepresentationSimuChange();
    void ComboBoxReprTFChange();
    void CheckBoxInConstantClick();
    // The curve table's cell (col, row) chosen: the "Visible" column offers
    // "yes"/"no", the "Color" column the colour dialog.
    void StringGridDisplaySelectCell(int col, int row);
    void SelYesClick() { SetSelectedVisible(true); }
    void SelNoClick() { SetSelectedVisible(false); }
    // "X Axis Lin"/"X Axis Log" (x true) and "Y Axis Lin"/"Y Axis Log".
    void SwitchAxis(bool x, bool lin);
    // The "Show" check boxes of one family.
    void ShowFamily(const char* family, bool show);
    void UpdateEditBounds();
    // "Larger/Smaller X Scale" and "Larger/Smaller Y Scale": the axis's size
    // enlarged or reduced.
    void ScaleAxis(bool x, bool enlarge);
    // The pointer moved over the plot: the cursor's read-out follows it.
    void PaintBoxACMouseMove();
    // Clears the plot and releases the loaded data; Close runs it once.
    void CloseAC();
    void sbCloseClick();
    bool BuffersFreedAC() const { return buffersFreed_; }

    Graph2D& GraphAC() { return *graph_; }
    const AcResult& Data() const { return data_; }
    bool DataLoadedAC() const { return loaded_; }
    const AcCurveFamily& CurvesSimuAC() const { return simu_; }
    const AcCurveFamily& CurvesMemAC() const { return mem_; }
    int SelectedRowAC = 0;
    int SelectedColAC = 0;

    plat::PaintBox* PaintBoxAC;
    plat::StatusBar* StatusAC;
    plat::PageControl* PageControlAC;
    plat::Edit* EditDataSimu;
    plat::SpeedButton* sbDataSimu;
    plat::ComboBox* ComboBoxChooseSignal;
    plat::ComboBox* ComboBoxRepresentationSimu;
    plat::ComboBox* ComboBoxFormatSimu;
    plat::ComboBox* ComboBoxInTF;
    plat::ComboBox* ComboBoxOutTF;
    plat::CheckBox* CheckBoxInConstant;
    plat::Label* LabelInConstant;
    plat::Edit* EditInConstant;
    plat::RadioGroup* RadioGroupAttenDef;
    plat::ComboBox* ComboBoxReprTF;
    plat::ComboBox* ComboBoxFormatTF;
    plat::StringGrid* StringGridDisplay;
    plat::StringGrid* StringSimuData;
    plat::CheckBox *CheckSimu, *CheckMeasure, *CheckMemo1;
    plat::Edit *EditXstart, *EditXstop, *EditYStart, *EditYStop;
    plat::Label *LabelYStart, *LabelYStop;
    plat::Edit *EditCursorX, *EditCursorY;
    plat::Label *LabelCursorUnitX, *LabelCursorUnitY;
    plat::SpeedButton *sbzoomin, *sbzoomout, *sbZoomCustom;
    plat::PopupMenu* PopupMenuDisplay;
    plat::OpenDialog OpenDialogDataFile;
    plat::SaveDialog SaveDialogAC;

private:
    void BuildInputTab(plat::TabSheet* tab);
    void BuildTransferTab(plat::TabSheet* tab);
    void BuildDisplayTab(plat::TabSheet* tab);
    void SetDefaultGraphACParameters();
    void FillSignalLists();
    bool Read(const std::string& file, bool raw);
    void AddCurve(const std::string& name, const std::string& kind, const std::vector<complexe>& values,
                  AcCurveFormat format, AcCurveRecord record);
    void UpdateYAxisTitle();
    void UpdateStringGridDisplay();
    void UpdateStringSimuData();
    void Redraw();
    // Stops any zoom action and raises the zoom buttons.
    void StopZoom();
    void SetSelectedVisible(bool visible);
    // The family and its curve number of a row of the curve table; false outside.
    bool RowCurve(int row, const char*& family, int& k) const;

    std::unique_ptr<D_Graph2D> side_;
    std::unique_ptr<Graph2D> graph_;
    AcResult data_;
    bool loaded_ = false;
    bool buffersFreed_ = false;
    AcCurveFamily simu_, mem_;
};

// Refreshes the AC window on the schematic's result file and shows it modally.
void OpenACWindow();
