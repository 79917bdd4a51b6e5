#pragma once
// "Generate Spice Sub-Circuit": the current schematic's input and output
// connectors as the pins of a user symbol; the user places them on the sides of
// the body, watches the preview and saves the symbol file.
#include "mainwindow/schematic_to_symbol.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/menus.h"

#include <string>
#include <vector>

class TFormSchToSym : public plat::Form {
public:
    TFormSchToSym();

    // Before each opening: name and file fields, sub-circuit text, the grid.
    void UpdateOptions();
    void FormActivate();
    void RadioOrderClick();
    void sbRefreshClick();
    void sbFatClick();
    void sbThinClick();
    void sbEditClick();
    // Writes the symbol file; an existing file is overwritten only on OK, a file
    // that cannot be written leaves the window open. True when written.
    bool OKBtnClick();
    void CancelBtnClick();

    // The grid rows as the user left them (rows 1 .. IOPinCount).
    std::vector<IoPinRow> GridRows() const;
    // Mode 0: preview and "Spice" tab; mode 1: writes the file of "Save as".
    bool BuildSymbol(int mode);

    plat::PageControl* PageControl1;
    plat::TabSheet* TabIOs;
    plat::TabSheet* TabSpice;
    plat::StringGrid* StringGrid1;
    plat::RadioGroup* RadioOrder;
    plat::RichEdit* richEdit;
    plat::GroupBox* GroupPreview;
    plat::Image* imagePreview;
    plat::SpeedButton* sbRefresh;
    plat::SpeedButton* sbFat;
    plat::SpeedButton* sbThin;
    plat::GroupBox* GroupProps;
    plat::Edit* EditName;
    plat::Edit* EditSave;
    plat::SpeedButton* sbEdit;
    plat::Button* btnOk;
    plat::Button* btnCancel;
    plat::SaveDialog SaveSymbol;
};

// The main menu's "Generate Spice Subcircuit": extraction, the window, then the
// saved file offered by "Last symbol" (only a file that was written).
void RunGenerateSubcircuit(plat::MenuItem* bar, plat::MenuItem* lastSymbol);
