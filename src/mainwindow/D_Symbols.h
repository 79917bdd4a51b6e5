#pragma once
// The "Symbol properties" window: edits one placed symbol (name, title position,
// pin names, display options, colour) and the property texts of its kind. The
// tab of each kind is built from the property-slot table, which decides what is
// shown, how a text is shown on opening and what OK stores.
#include "mainwindow/symbol_slots.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"

#include <map>
#include <string>
#include <vector>

class TFormSymProps : public plat::Form {
public:
    TFormSymProps();

    // Fills the window from the symbol at EditedSymbolIndex.
    void UpdateOptions();
    // Stores the window into symbol pt.
    void UpdateSymbolProps(int pt);
    void OKBtnClick();
    void DrawPinInCell(int pt);
    void UnactivateAllPages();

    // The control of a slot of a kind (the first slot of that label).
    struct SlotControls {
        plat::Label* Caption = nullptr;
        plat::Edit* Field = nullptr;
        plat::ComboBox* List = nullptr;
        plat::CheckBox* Check = nullptr;
        plat::RadioGroup* Choice = nullptr;
    };
    SlotControls* Controls(SymbolKindType kind, const std::string& label);
    plat::TabSheet* KindSheet(SymbolKindType kind);
    // The page in front of a kind's tab ("" when it has none).
    std::string PageInFront(SymbolKindType kind) const;
    void SetPageInFront(SymbolKindType kind, const std::string& page);

    plat::Edit* editName;
    plat::Edit* EditX;
    plat::Edit* EditY;
    plat::Label* LabelDate;
    plat::StringGrid* PinData;
    plat::CheckBox* visiblePin;
    plat::CheckBox* visibleProp;
    plat::CheckBox* visiblePinNumber;
    plat::SpeedButton* sbColor[5];
    plat::PageControl* ParaControl;
    plat::Button* OKBtn;
    plat::Button* CancelBtn;
    plat::Label* LabelFrequency;  // the sources' frequency label
    plat::Label* LabelModelInfo;  // the count of models found

private:
    struct KindTab {
        plat::TabSheet* Sheet = nullptr;
        plat::PageControl* Pages = nullptr;
        std::map<const PropertySlot*, SlotControls> Slots;
        std::vector<plat::Edit*> Extra;  // tab tools' fields (line length, epsr)
    };
    void BuildTab(const SymbolPropertyTab& tab);
    void FillSlots(PlacedSymbol& symbol);
    void KindActions(PlacedSymbol& symbol);
    SlotInput InputOf(SymbolKindType kind, const PropertySlot& slot);
    void FillModelList(SymbolKindType kind, plat::ComboBox* list);
    void UpdateLength(SymbolKindType kind);
    void UpdateFrequency(SymbolKindType kind);

    std::map<SymbolKindType, KindTab> tabs_;
    plat::TabSheet* standard_ = nullptr;
    bool librarySearched_ = false;
    bool filling_ = false;
};
