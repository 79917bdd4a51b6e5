#pragma once
// The "BGA Geometrical Model" editor: substrate layers and dies on the first
// tab, then on the second the automatic ball grid and bonding wires and the
// tracks, balls and vias placed by clicking in the view straight down on the
// package. "Save Geometry" hands the design back to the command that opened
// the editor, which writes the geometry file whole.
#include "package/bga/bga_design.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/glview.h"
#include "platform/grid.h"
#include "platform/timer.h"

#include <string>

// What the editor takes from the extraction window's fields when refreshed.
struct BgaSourceFields {
    std::string dieHeight = "0.7", dieWidth = "500", dieLength = "500";  // mm, µm, µm
    std::string ballDiameter = "100", viaDiameter = "100";               // µm
};

class TFormBGAModel : public plat::Form {
public:
    TFormBGAModel();

    // A fresh design for a generated package: layer tab, one layer, one die.
    void UpdateOptions();
    // Asks for a .geo file and reads it for editing; false when cancelled or missing.
    bool ReadGeo();

    void ButtonAddLayerClick();
    void ButtonRemLayerClick();
    void UpDownDieNumberClick();
    void ButtonDefLayerClick();
    void ComboBoxIOConfChange();
    void ButtonBallPlaceClick();
    void ButtonBondPlacementClick();
    void ButtonPlaceLeadClick();
    void ButtonPlaceBallClick();
    void ButtonPlaceViaClick();
    void Panel3DMouseDown(int x, int y);
    void Panel3DMouseMove(plat::ShiftState shift, int x, int y);
    void Panel3DMouseUp(int x, int y);
    void sbValidateClick();
    void sbUndoClick();
    // "Save Geometry": the design is kept for the command that opened the editor.
    void sbCloseClick();
    void DrawBGA();

    BgaEditorState State;
    BgaSourceFields Source;
    bool Saved = false;  // "Save Geometry" ended the last showing

    plat::PageControl* PageControl;
    plat::TabSheet *TabSheetLayer, *TabSheetDesign;
    plat::StringGrid *StringGridLayer, *StringGridDie;
    plat::Edit *EditLayerH, *EditLayerTrackW, *EditLayerTrackT, *EditNbDie;
    plat::Label *LabelLayerH, *LabelLayerTrackW, *LabelLayerTrackT;
    // Under the tables: what a model read from a file could not bring back.
    plat::Label* LabelFileNote;
    plat::Button *ButtonAddLayer, *ButtonRemLayer, *ButtonDefLayer;
    plat::UpDown* UpDownDieNumber;
    plat::ComboBox *ComboBoxIOConf, *ComboBoxPinList, *ComboBoxSelectLayer, *ComboBoxVisibleLayer;
    plat::Edit *EditNbIOSide, *EditNbIOSideWidth, *EditNbIOCenter;
    plat::Label *LabelIOSide, *LabelIOSideWidth, *LabelIOcenter;
    plat::Button *ButtonBallPlace, *ButtonBondPlacement, *ButtonPlaceLead, *ButtonPlaceBall, *ButtonPlaceVia;
    plat::Edit *EditX1, *EditY1, *EditX2, *EditY2, *EditW, *EditT, *EditR, *EditXcursor, *EditYcursor;
    plat::Label *LabelX1, *LabelY1, *LabelX2, *LabelY2, *LabelW, *LabelT, *LabelR;
    plat::CheckBox* CheckBoxGrid;
    plat::Panel* Panel3d;
    plat::GLView* PaintBox3d = nullptr;  // exists while the editor is shown
    plat::TrackBar *TrackBar_X, *TrackBar_Y, *TrackBar_Z;
    plat::SpeedButton *sbValidate, *sbUndo, *sbClose;
    plat::Timer* Timer1;
    plat::OpenDialog OpenDialogGeo;

private:
    void ResetDesign();
    void ShowPlacementFields(bool points, bool ends, bool sizes, bool diameter);
    void HidePlacementFields();
    void CreateView();
    void ReleaseView();
};
