#pragma once
// The symbol palette: an always-on-top tool window beside the main window with
// one button per library symbol, each showing a small picture of its symbol
// drawn from the library file. Pressing a button reads the symbol's outline
// size; the user then drags the button onto the canvas (the symbol is inserted
// where it is dropped) or releases it and clicks on the canvas (place-symbol mode).
#include "platform/controls.h"
#include "platform/forms.h"

#include <cstdint>
#include <string>
#include <vector>

// One button of the palette: its name, hint, the kind it sets and the library
// symbol it loads.
struct PaletteButtonSpec {
    const char* Name;
    const char* Hint;
    std::int32_t Kind;
    const char* Group;
};
// The 44 buttons in order.
const std::vector<PaletteButtonSpec>& PaletteButtons();

class TFormLoglib : public plat::Form {
public:
    TFormLoglib();

    void FormCreate();
    // The palette's top-left corner: its frame's right edge on the main window's
    // right edge, 95 pixels below the main window's top, moved onto the screen's
    // available area when it would leave it (a null screen keeps it as it is).
    static QPoint PlaceBeside(const QRect& mainFrame, const QSize& size, const QRect& screen);
    // Shared by all buttons: the pressed button's kind, its symbol file read.
    void sbIOMouseDown(plat::SpeedButton* button);
    void sbSymbolMouseUp();
    // Reads the outline size of the symbol of PaletteSymbolKind.
    static void LoadPaletteSymbol();
    // The pictures drawn again from the symbol library folder.
    void UpdatePictures();

    plat::SpeedButton* Button(const std::string& name) const;

private:
    std::vector<plat::SpeedButton*> buttons_;
};
