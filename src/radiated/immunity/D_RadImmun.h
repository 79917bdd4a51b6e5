#pragma once
// The radiated-immunity window ("Radiated immunity" of the Tools menu): the line
// under test with its materials and end loads, the disturbance, the coupling
// model and the frequency plan; "Compute" runs the coupling over the plan and
// plots the voltages induced at both ends of each wire.
#include "radiated/immunity/ri_setup.h"
#include "radiated/ui/one_wire_loads.h"
#include "radiated/ui/plot_buttons.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/menus.h"
#include "platform/paintbox.h"

#include <memory>

class D_Graph2D;
class Graph2D;

class TFormRI : public plat::Form {
public:
    TFormRI();
    ~TFormRI() override;

    // Brings the window to its opening state with a new line and a new plot.
    void UpdateOptions();

    void PageWireChange();
    void ComboBoxSelDistChange();
    void ComboBoxModelChange();
    void RadioGroupFreqSweepClick();
    void RadioGroupSweepNFClick();
    void sbFreqListClick();
    void UpdateLoadDisplay(int NumLoad);
    void UpdateStringGridLoad();
    // Stores the grid of the two-wire load shown; false, after naming the cell,
    // when a cell is no number (nothing stored then).
    bool UpdateLoadTwoWiresValue();
    void StringGridLoadSelectCell(int ACol, int ARow);
    void sbComputeClick();
    void sbCloseClick();
    void sbSaveResultsClick();

    // The field texts a computation reads.
    RIFields ReadFields() const;
    Graph2D* Graph() const { return graph_.get(); }

    plat::PageControl* PageWire;
    plat::TabSheet *TabMicrostrip, *TabBifilar, *TabWireAboveGnd, *TabBifAboveGnd;
    plat::Edit *EditWmicro, *EditTmicro, *EditHmicro, *EditLMicro;
    plat::Edit *EditdBif, *EditsBif, *EditLbif;
    plat::Edit *EditdWire, *EdithWire, *EditLwire;
    plat::Edit *EditdBifGnd, *EditHBifGnd, *EditSBifGnd, *EditLBifGnd;
    plat::SpeedButton *sbAir, *sbFr4, *sbPtfe, *sbSi3N4, *sbSiO2;
    plat::SpeedButton *sbCu, *sbAl, *sbAu, *sbTu;
    plat::Edit *EditEpsr, *EditTan, *EditCond;

    plat::ComboBox* ComboBoxSelDist;
    plat::PageControl* PageDist;
    plat::TabSheet *TabPlaneWave, *TabNFMag, *TabNFElec, *TabFFParam, *TabNFParam;
    plat::Edit *EditAmplFF, *EditZFF, *EditAzimuth, *EditIncl, *EditPolar;
    plat::Edit *EditMagMoment, *EditMagTheta, *EditMagPhi, *EditMx, *EditMy, *EditMz;
    plat::Edit *EditElecMoment, *EditElecTheta, *EditElecPhi, *EditPx, *EditPy, *EditPz;
    plat::Edit *EditAmplFFParam, *EditZFFParam;
    plat::Edit *EditAzimuthStart, *EditAzimuthStop, *EditAzimuthStep;
    plat::Edit *EditInclStart, *EditInclStop, *EditInclStep;
    plat::Edit *EditPolarStart, *EditPolarStop, *EditPolarStep;
    plat::ComboBox *ComboBoxLoadFFParam, *ComboBoxLoadNFParam;
    plat::Label *LabelMomentParam, *LabelUnitMomentParam;
    plat::Edit *EditMomentParam, *EditNFThetaParam, *EditNFPhiParam;
    plat::RadioGroup* RadioGroupSweepNF;
    plat::Edit *EditX0NF, *EditX1NF, *EditdXNF, *EditY0NF, *EditY1NF, *EditdYNF;
    plat::Edit *EditMxDef, *EditMyDef, *EditMzDef;

    plat::ComboBox* ComboBoxModel;
    plat::RadioGroup* RadioGroupFreqSweep;
    plat::Edit *EditFmin, *EditFmax, *EditNbF;
    plat::Label* LabelFreqList;
    plat::Edit* EditFreqList;
    plat::SpeedButton* sbFreqList;
    plat::CheckBox *CheckBoxCancelEcoupl, *CheckBoxCancelHCoupl;
    plat::OpenDialog OpenDialogRI;

    plat::PageControl* PageControlLoad;
    plat::TabSheet *TabLoadOneWire, *TabLoadTwoWire;
    plat::ComboBox *ComboBoxLoad1, *ComboBoxLoad2;
    plat::Edit *EditRs1, *EditLs1, *EditCs1, *EditRp1, *EditLp1, *EditCp1;
    plat::Edit *EditRs2, *EditLs2, *EditCs2, *EditRp2, *EditLp2, *EditCp2;
    plat::ComboBox* ComboBoxLoadTwoWires;
    plat::StringGrid* StringGridLoad;
    plat::PopupMenu* PopupMenuLoad;

    plat::SpeedButton *sbCompute, *sbClose, *sbSaveResults;
    plat::SaveDialog SaveDialogRI;
    plat::SpeedButton *sbLinX, *sbLogX, *sbLinY, *sbLogY, *sbRedrawS;
    plat::SpeedButton *sbzoomin, *sbzoomout, *sbZoomCustom;
    plat::Edit *EditCursorX, *EditCursorY;
    plat::PaintBox* PaintBoxRI;
    plat::StatusBar* StatusRI;

private:
    void BuildLine();
    void BuildDisturbance();
    void BuildModel();
    void BuildLoads();
    void BuildPlotControls();
    void SetDielectricPreset(double epsr);
    void SetMetalPreset(double resist);
    void SetDefaultPlot();
    void ShowDisturbanceKind(int kind);
    void PlotResults();
    void Release();
    RILoadTable& ShownTable();
    void SetSelectedType(ElectricLoadType t);

    std::unique_ptr<D_Graph2D> side_;
    std::unique_ptr<Graph2D> graph_;
    OneWireLoadEditor loads_;
    PlotButtonRow plotButtons_;
    bool running_ = false;
    bool stopAsked_ = false;
    bool closeAsked_ = false;
};
