#pragma once
// The "Advanced SPICE and IBIS" window: the package and die geometry of the loaded
// IBIS component in millimetres, the detail of the package model, and the package
// exports (IBIS text, SPICE sub-circuit, hidden-keyword file), with the per-pin
// R, L, C and coupling plot.
#include "ibis/package/package_exports.h"
#include "ibis/package/package_plot.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/paintbox.h"

#include <string>

class TFormPackageInfo : public plat::Form {
public:
    TFormPackageInfo();

    // Refreshes the window from the loaded component before it is shown.
    void UpdateOptions();
    // The geometry fields from the globals (mm), and back; a field that is no
    // number is refused with a message and nothing is stored (false).
    void DumpParameters();
    bool UpdateParameters();
    void DrawGrid();
    // Lists the coupled pairs of the last computation in the "Mutual
    // Coupling" grid, or says why there is none.
    void DumpCoupling();
    void PageControlChange();

    void sbIbisClick();
    void sbGenerateSpiceClick();
    void GenerateSymbol();
    void sbDumpClick();
    void sbZoomInClick();
    void sbZoomOutClick();
    void sbFitClick();
    void sbGoClick();

    // The choices of the "Ibis complexity" group.
    PackageExportOptions ExportOptions() const;
    // Copies the three "Add lines" boxes to the layout settings.
    void ApplyLayoutChoices();

    plat::SpeedButton *sbIbis, *sbGenerateSpice, *sbDoIt;
    plat::CheckBox *CheckPinToCavity, *CheckCavityToIc, *CheckBallToBoundary, *CheckRLC, *CheckRLCPack,
        *CheckCMatrix, *CheckLMatrix;
    plat::ComboBox* ComboRlcOf;
    plat::Edit* EditName;
    plat::Memo* MemoDebug;
    plat::Button* OKBtn;

    plat::PageControl* PageControl;
    plat::TabSheet *TabParams, *TabIbis, *TabSpice, *TabPlot, *TabCoupling;
    plat::Edit *EditIcWidth, *EditIcHeight, *EditICThick, *EditICAlt, *EditICXStart, *EditICYStart, *EditPackageType,
        *EditLeadAlt, *EditPackPitch, *EditPackCavity, *EditPackWidth, *EditPackHeight, *EditPackBall;
    plat::PaintBox *PaintPackagePicture, *PaintDiePicture;
    plat::SpeedButton *sbUpdate, *sbDump;
    plat::Memo *MemoIbis, *MemoSpice;
    plat::PaintBox* PaintRLC;
    plat::ComboBox* ComboRLC;
    plat::SpeedButton *sbZoomOut, *sbZoomIn, *sbDrawRLC, *sbFit;
    plat::StringGrid* StringCoupling;
    plat::Edit* EditFilterK;
    plat::SpeedButton *sbCapa, *sbInductor, *sbGo;

    PackagePlotState Plot;

private:
    // Why the package cannot be exported to the name in "Save to"; empty when it can.
    std::string ExportRefusal() const;
    void Recompute();
    void AddDebug(const std::string& line);
};
