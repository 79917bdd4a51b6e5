#pragma once
// The "XML export" window: the placed symbols in a grid, the header fields of
// the model, and the ICEM-CE markup of the extracted schematic in a text view
// that the user may edit before saving it as .CEML, .CIML or .XML.
#include "ibis/icem/ceml_export.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"

class TFormXml : public plat::Form {
public:
    TFormXml();

    // Extracts the circuit, fills the grid, resets the header fields and builds the markup.
    void UpdateOptions();
    void DumpDataBase();
    // Replaces the view's lines by the markup of the fields as they are now.
    void ConvertDataBaseIntoXML(plat::RichEdit* view);
    void sbUpdateClick() { ConvertDataBaseIntoXML(RichEditXML); }
    // Saves the view's text, whole, under the name the save dialog returns.
    void sbXMLClick();
    void sbOkClick() { Close(); }

    CemlHeader Header() const;

    plat::Edit *EditFilename, *EditVersion, *EditAuthor, *EditDUT, *EditValidVdd, *EditFreqRange, *EditNotes;
    plat::RadioGroup* RadioType;
    plat::StringGrid* StringSymbols;
    plat::RichEdit* RichEditXML;
    plat::SaveDialog SaveDialogXML;
    plat::SpeedButton *sbUpdate, *sbXML, *sbOk;
};
