#pragma once
// The "Cavity resonant frequency" window: the resonant frequencies of a
// rectangular cavity in two dimensions (width x length) or three (with the
// height and a height index p), shown in a 9 x 9 grid and saved as a text
// table. The stored values and the table live in cavity_resonance.
#include "interconnect/cavity/cavity_resonance.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"

class TFormPatch : public plat::Form {
public:
    TFormPatch();

    // Before each showing: the boxes from the stored values, the grid headers,
    // two dimensions chosen.
    void UpdateOptions();
    void RadioCavityConfigClick();
    void sbGenerateClick();
    void sb2DClick();
    void sb3DClick();
    void ComboBoxPChange();
    void EditOrderChange();
    void sbSaveClick();
    void sbCloseClick();

    bool ThreeDimensions() const { return RadioCavityConfig->ItemIndex() == 1; }

    plat::RadioGroup* RadioCavityConfig;
    plat::Edit* EditWidth;
    plat::Edit* EditLength;
    plat::Edit* EditHeight;
    plat::Edit* EditEpsr;
    plat::Edit* EditOrder;
    plat::StringGrid* StringFnm;
    plat::ComboBox* ComboBoxP;
    plat::Label *Picture2D, *Formula2D, *Picture3D, *Formula3D;
    plat::SpeedButton* sbGenerate;
    plat::SpeedButton* sbSave;
    plat::SpeedButton* sbClose;
    plat::SpeedButton* sb3D;  // invisible, bound to the three-dimensional table
    plat::SaveDialog SaveDialogPatch;
    plat::Label* LabelStatus;
    // A table was generated (for the life of the window, as the grid is).
    bool Generated = false;

private:
    PatchTexts Texts() const;
    // Reads the entries into the stored values and fills the grid for p; a
    // refused entry is named in the status and changes nothing (false).
    bool FillGrid(bool withHeight, int p);
    void FillComboP(int count);
};
