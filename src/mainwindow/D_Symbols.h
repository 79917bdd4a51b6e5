#pragma once
// The "Symbol properties" window: edits one placed symbol (name, title position,
// pin names, display options, colour) and the property texts of its kind. The
// tab of each kind is built from the property-slot table, which decides what is
// shown, how a text is shown on opening and what OK stores.
#include "mainwindow/symbol_calculators.h"
#include "mainwindow/symbol_slots.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/grid.h"

#include <functional>
#include <map>
#include <optional>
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
    // The control of a slot on one page of a kind's tab ("" for the whole tab).
    SlotControls* Controls(SymbolKindType kind, const std::string& label, const std::string& page);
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

    // Tools of the tabs. The voltage source's dialog also serves the line model
    // file and the tabulated source, each writing the field beside its button.
    plat::OpenDialog OpenDialogVPWL;
    plat::OpenDialog OpenDialogIPWL;
    plat::OpenDialog OpenDialogIOModel;
    plat::CheckBox* CheckIPwl = nullptr;  // "PWL in file ": the current source's file field in use
    plat::ComboBox* ComboPins = nullptr;  // the inductor's package pins, "(no pin)" until a package is loaded
    plat::Button* sbUpdateLandXY = nullptr;
    plat::Button* sbExchange = nullptr;
    plat::RadioGroup* RadioGroupZInductance = nullptr;
    plat::RadioButton* RadioLoadR = nullptr;  // guides the user only; not stored
    plat::RadioButton* RadioLoadC = nullptr;
    plat::Memo* MemoBHelp = nullptr;
    // The bond wire of package pin n (from 1), set by the tool that loads a
    // package; "Update L value and [X,Y]" does nothing while it is unset or gives nothing.
    std::function<std::optional<PackagePinPath>(int n)> PackagePinOf;
    // The interconnect tools behind "Update R,L,C" and "Access to RLC
    // formulations" of the "Rlc", "Interconnect" and "Lossy Interconnect" tabs:
    // the per-metre values of the interconnect window's line, and the showing of
    // that window. Setting them enables the buttons.
    void SetInterconnectTools(std::function<LineRlcPerMetre()> perMetre, std::function<void()> show);
    // "Update R,L,C" of a kind's tab: its R, L and C fields from its length.
    void sbUpdateRlcClick(SymbolKindType kind);
    void sbRlcComputeClick();
    // The field a kind's tab gives the focus to when the window shows (nullptr: none).
    plat::Edit* FocusFieldOf(SymbolKindType kind);

private:
    std::function<LineRlcPerMetre()> interconnectRlc_;
    std::function<void()> showInterconnect_;
    struct KindTab {
        plat::TabSheet* Sheet = nullptr;
        plat::PageControl* Pages = nullptr;
        std::map<const PropertySlot*, SlotControls> Slots;
        std::vector<plat::Edit*> Extra;  // tab tools' fields (line length, epsr)
        int FreeTop = 0;                 // the first free height of the tab below its rows
    };
    void BuildTab(const SymbolPropertyTab& tab);
    void FillSlots(PlacedSymbol& symbol);
    void KindActions(PlacedSymbol& symbol);
    SlotInput InputOf(SymbolKindType kind, const PropertySlot& slot);
    void FillModelList(SymbolKindType kind, plat::ComboBox* list);
    void UpdateLength(SymbolKindType kind);
    void UpdateFrequency(SymbolKindType kind);
    void BuildTools(SymbolKindType kind);
    plat::Button* FileButton(SymbolKindType kind, const char* label, const std::string& name);
    plat::Edit* GuardedField(SymbolKindType kind, const char* guard);
    void SetInitialTexts();
    void ShowInductorCoordinates(bool shown);
    void ApplyZOrientation(const char* verticalCaption);
    void UpdateDbmField();
    void FocusTabField();

    std::map<SymbolKindType, KindTab> tabs_;
    plat::TabSheet* standard_ = nullptr;
    bool librarySearched_ = false;
    bool filling_ = false;
};
