#pragma once
// The "Advanced Packaging Extraction" window: the package description and
// geometry file ("Package Generation"), the model viewer's controls ("Model
// Viewer") and the extraction settings and results ("Compute Parasitics").
#include "package/bga/D_BGAModel.h"
#include "package/model/draw_ops.h"
#include "package/model/pck_commands.h"
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/glview.h"
#include "platform/grid.h"
#include "platform/paintbox.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TFormPck : public plat::Form {
public:
    TFormPck();
    ~TFormPck() override;

    // Before showing: first tab only, the BGA-only and die-number fields and the
    // gauge hidden, no result, the grid's headings.
    void UpdateOptions();
    // Shows the fields the selected package type needs.
    void ComboBoxPckTypeChange();
    // Runs the ticked extractions on the current package and shows their results.
    void sbComputeClick();
    void sbClose1Click();

    // The model commands (D_PckCommands.cpp): choose a .geo file, import it,
    // generate a model from the description (a BGA designed in the editor),
    // edit a BGA file in the editor.
    void SpeedButtonGeoFileClick();
    void sbImportGeoModelClick();
    void sbGenerateModelClick();
    void sbModifyGeoModelClick();
    // The BGA editor the commands open (the registered one, else one of this window's own).
    TFormBGAModel& BgaEditor();
    plat::SaveDialog SaveDialogPackage;
    plat::OpenDialog OpenDialogGeo;

    // The results view (D_PckResults.cpp): a curve of the chosen kind and pin
    // added, the curves cleared, saved as a table, the plot drawn and read out.
    void sbAddCurveClick();
    void sbClearClick();
    void ButtonSaveClick();
    void ComboBoxTypeCouplChange();
    void PaintBoxResPaint();
    void PaintBoxResMouseDown(int x, int y);
    void Init_all_graph();
    void UpdateGraph();

    plat::PageControl* PageControlPck;
    plat::TabSheet *TabGeneration, *TabViewer, *TabCompute;

    plat::Edit* EditGeoFile;
    plat::SpeedButton* SpeedButtonGeoFile;
    plat::ComboBox* ComboBoxPckType;
    plat::Edit *EditPinNumber, *EditX, *EditY, *EditPckThick, *EditDieHeight, *EditCavityWidth, *EditCavityLength,
        *EditCavPitch, *EditPitch, *Edit_pinwidth, *Edit_lgpin_ext, *Edit_pinheigth, *EditHeightLeadFrame,
        *EditDiewidth, *EditDieLength, *Editbonddiam, *EditBalldiam, *EditViadiam, *EditNbDie;
    plat::Label *LabelBall, *LabelVia, *LabelDieNumber;
    plat::UpDown* UpDownDieNumber;
    plat::SpeedButton *sbImportGeoModel, *sbGenerateModel, *sbModifyGeoModel, *sbClose1;
    plat::PaintBox* ImagePackage;

    plat::Panel* Panel3d;
    plat::GLView* PaintBox3d;  // the 3-D drawing of the current package, filling Panel3d
    plat::TrackBar *TrackBar_X, *TrackBar_Y, *TrackBar_Z, *TrackBar_angle1, *TrackBar_angle2, *TrackBarTransp;
    plat::Label *LabelXPos, *LabelYPos, *LabelZPos, *LabelAngle1Pos, *LabelAngle2Pos, *LabelTransPos;
    plat::SpeedButton* sbClose2;

    plat::Edit *EditEpsr, *EditGndHeight, *EditFreq, *EditCond;
    plat::CheckBox *CheckBox_computeL, *CheckBox_computeC, *CheckBox_ComputeR, *CheckBoxGND;
    plat::Gauge* GaugeCompute;
    plat::SpeedButton *sbCompute, *sbAddCurve, *sbClear, *ButtonSave, *sbClose3;
    plat::StringGrid* StringGridMinTypMax;
    plat::ComboBox *ComboBoxTypeCoupl, *ComboBoxpin;
    plat::PaintBox* PaintBoxRes;
    plat::StatusBar* StatusAdvPack;
    plat::SpeedButton* sbCancel;  // stops a running computation
    plat::SaveDialog SaveDialogData;

    double PckTransparency = 0.2;
    // The view of the track bars (the bars' positions once moved).
    PckViewState PckView;

    // The model viewer's frame of the current package.
    void Draw();

private:
    // The number fields a command reads, checked before it runs: a text that is
    // no number (or a pin count below 1) is named in the status line; false then.
    bool NumberFieldsRead(const std::vector<plat::Edit*>& edits);
    // The description's fields: all, or the package dimensions a modification reads.
    bool DescriptionFieldsRead(bool dimensionsOnly);
    std::map<const plat::Edit*, std::string> captions_;
    void WireModelCommands();
    PckDescriptionTexts DescriptionTexts() const;
    void RefreshAfterModel();
    TFormBGAModel& BgaEditorWithFields();
    std::unique_ptr<TFormBGAModel> ownEditor_;
    bool cancelRequested_ = false;
    std::unique_ptr<plat::CanvasPortAdapter> resPort_;
    void BuildResultsView();
    void FillResultLists();
    void DrawDimensionPicture();
    void ShowResults();
    void ClearResults();
    bool refreshingBars_ = false;
};
