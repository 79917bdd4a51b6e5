#pragma once
// "Generate subcircuit from Library file": reads a SPICE library, lists its
// sub-circuits and turns the chosen one into a user symbol, saved where the user
// says or placed at once on the schematic.
#include "mainwindow/subckt_from_lib.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

#include <string>

class TFormCreateSubFromLib : public plat::Form {
public:
    TFormCreateSubFromLib();

    void UpdateOptions();
    void sbOpenLibFileClick();
    void sbReadLibFileClick();
    // Fills the view, the list and the tables; reports what was left out.
    void ReadLibFileAndExtractSubckt(const std::string& fileName);
    void ComboBoxSelSubChange();
    void sbInsertSubClick();
    void sbSaveSymFileClick();
    void sbCloseClick();
    // Hands a symbol file to the main window's place-symbol mode.
    void InsertSymOnSchema(const std::string& symFileName);

    // The library last read.
    SpiceLibrary Library;
    PadDesign Design() const;

    plat::Edit* EditLibFile;
    plat::SpeedButton* sbOpenLibFile;
    plat::SpeedButton* sbReadLibFile;
    plat::Label* LabelNbSubckt;
    plat::RichEdit* RichEditLib;
    plat::ComboBox* ComboBoxSelSub;
    plat::Edit* EditNbPad;
    plat::SpeedButton* sbLeftRight;
    plat::SpeedButton* sbTopBottom;
    plat::SpeedButton* sbFourSides;
    plat::Button* sbInsertSub;
    plat::Button* sbSaveSymFile;
    plat::Button* sbClose;
    plat::OpenDialog OpenDialogLibFile;
    plat::SaveDialog SaveDialogSym;

private:
    // The chosen sub-circuit (from 1) and pad count, or false when nothing can be written.
    bool Chosen(int& indSub, int& pads) const;
    // Writes the symbol; statements left out are shown in a warning box.
    void WriteSymbol(int indSub, int pads, const std::string& file);
    void ReadWhenPresent(const std::string& fileName);
};
