#pragma once
// The "Ibis Interface" window: the imported IBIS file as text, and in four tabs
// the pins ("I/O"), the models ("Models"), general information ("Infos") and the
// package map ("Package") that the reader put into an IbisDocument.
#include "ibis/reader/ibis_reader.h"
#include "ibis/reader/ibis_viewer.h"
#include "platform/dialogs.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/paintbox.h"

#include <string>

class TFormIbis : public plat::Form {
public:
    TFormIbis();

    // Empties the window before an import (text, grids, selectors, memo, labels).
    void UpdateOptions();
    // Reads a .ibs file into the document and shows what was read; false when the
    // file could not be read.
    bool ImportIbisCommand(const std::string& path);
    // Clears the document and the tables, then shows the cleared document.
    void ResetIbisData();
    // Imports the file a schematic's ".ibis" text names (after UpdateOptions).
    bool ImportIbisFromSchematic();
    // Shows the document in the controls.
    void ShowDocument();

    // A click on the pin grid: the selected row's pin in the selector, its model
    // in the label, and the text view at its line.
    void StringIOClick();
    void PinRowClick(int row);
    void UpdateRLCList(const std::string& s);
    void ComboPinsChange();
    void sbOkClick();
    // "One pin into RLC": the selected pin's circuit below the drawing.
    void sbPinToRlcClick();
    // "Supply merged into RLC": the chosen supply's branch, scaled for its pins.
    void sbConvertSupplyClick();

    // The Models tab's curve viewer.
    void DoViewModel(bool rescale, bool autoFit);
    void ScanValidModels();
    void LoadDataFromFile(int option);
    void ClearIbisImage();
    void StringModelClick(int col, int row);
    void ComboModelChange();
    void sbRedrawClick();
    void sbYScaleClick(bool up);
    void sb0IonClick();
    void sbViewAllClick();
    void sbViewFullClick();
    void sbSimuClick();
    // The table whose button is down.
    IbisCurveKind CurveShown() const;
    // The Package tab's pin map, and the model table summary "out.ibs".
    void DrawPackage();
    // The grid size typed in "X" and "Y" and the chosen family; false, after
    // saying why, when a size is refused.
    bool GetNewPackageParams();
    void DumpPinXY();
    void ComboPins2Change();
    void ComboDieChange();
    void PageParamsChange();
    void sbColorClick(bool back);
    void sbDumpClick();

    IbisDocument Doc;
    plat::OpenDialog OpenSimu;

    plat::RichEdit* RichEditIbis;
    plat::Edit* EditComponent;
    plat::PageControl* PageControlIbis;
    plat::TabSheet *TabIO, *TabModels, *TabInfos, *TabPackage;

    plat::StringGrid* StringIO;
    plat::ComboBox *ComboPins, *ComboSupply;
    plat::Label* LabelModel;
    plat::CheckBox *CheckClamp, *CheckMos;
    plat::SpeedButton *sbPinToRlc, *sbConvertSupply;

    plat::StringGrid* StringModel;
    plat::PaintBox* PaintIbis;
    plat::SpeedButton *sbPu, *sbPd, *sbGc, *sbPc, *sbRw, *sbFw, *sbSign, *sbSimu;
    plat::ComboBox* ComboModel;
    plat::Label *LabelSelectModel, *LabelError, *LabelV;
    plat::Edit *EditYFrom, *EditYTo;
    plat::SpeedButton *sbRedraw, *sbYScaleUp, *sbYScaleDown, *sb0Ion, *sbViewAll, *sbViewFull, *sbDump;

    plat::Edit *EditDate, *EditManufacturer, *EditVoltage, *EditR, *EditL, *EditC;
    plat::Label *LabelIO, *LabelIbisVersion, *LabelNc, *LabelFilename;
    plat::Memo* MemoIbis;

    plat::ComboBox* ComboPackage;
    plat::Edit *EditPinX, *EditPinY;
    plat::SpeedButton* sbDraw;
    plat::ComboBox* ComboView;
    plat::CheckBox *CheckPinNames, *CheckXY;
    plat::ComboBox *ComboPins2, *ComboFamily, *ComboDie;
    plat::Label *LabelDie, *LabelPinFound;
    plat::SpeedButton *sbIOColor, *sbBackColor;
    plat::PaintBox* PaintPackage;

    plat::SpeedButton *sbOk, *sbDraw3d, *sbGenerateSpice;

private:
    void ConnectViews();
    std::vector<CanvasCall> ibisPicture_;
    void FillCombo(plat::ComboBox* c, const std::vector<std::string>& items);
};
