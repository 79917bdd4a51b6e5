/*
 * Builds the symbol palette: a tool window whose buttons come from a fixed table, are laid out
 * group by group, and each carry a symbol kind in their Tag. The constructor lays out the labels
 * and buttons and sizes the window to fit them. Creation places the window beside the main window
 * and paints each button's picture from the symbol library. Pressing a button stores its kind in
 * the shared frame state, reads that symbol's file and starts a drag; releasing it switches the
 * schematic to place-symbol mode. Each button is a child of the window and is also listed in
 * buttons_ for lookup by name.
 */
#include "mainwindow/D_Palette.h"

#include "mainwindow/canvas_state.h"
#include "platform/bitmap.h"
#include "platform/canvas_port_adapter.h"
#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "schematic/symbol_picture.h"
#include "schematic/tables.h"
#include "util/file_io.h"
#include "util/ui_port.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <memory>

namespace {

// The group names serve both as label captions and as each button spec's Group. Buttons are
// matched to groups by comparing pointers, not text, so every spec must use these same constants.
constexpr const char* Passives = "Passives";
constexpr const char* Sources = "Sources";
constexpr const char* Actives = "Actives";
constexpr const char* Misc = "Misc..";
constexpr const char* Probes = "Probes:";
constexpr const char* Lines = "Lines";
// The order in which the groups appear, from top to bottom.
constexpr const char* GroupOrder[] = {Passives, Sources, Actives, Misc, Probes, Lines};

// A button's side, and the side of the picture drawn on it. The 2-pixel gap between buttons lives
// in the layout arithmetic.
constexpr int ButtonSize = 30;
constexpr int PictureSize = 26;
// Five columns leave the title bar room for the whole caption beside the
// window manager's buttons.
constexpr int Columns = 5;
// The palette's top below the main window's top: beside the canvas, under the
// menu and the tool bar.
constexpr int TopBelowMain = 95;
// What a window manager's frame adds to the width of the window.
constexpr int FrameAllowance = 8;

}  // namespace

// A function-local static, built on the first call and shared afterwards. The table order sets
// each button's place within its group.
const std::vector<PaletteButtonSpec>& PaletteButtons() {
    static const std::vector<PaletteButtonSpec> buttons = {
        {"sbIO", "Subcircuit I/O", 82, Misc},
        {"sbVss", "Ground", 0, Sources},
        {"sbVdd", "Supply", 1, Sources},
        {"sbRFI", "Radio Frequency Interference", 72, Sources},
        {"sbMutual", "Mutual coupling K", 970, Passives},
        {"sbInv", "Inverter", 101, Actives},
        {"sbMosn", "n-channel MOS", 901, Actives},
        {"sbMosp", "p-channel MOS", 902, Actives},
        {"sbCurrent", "Current source", 960, Sources},
        {"sbVsource", "Voltage Source", 965, Sources},
        {"sbRes", "Resistance", 920, Passives},
        {"sbCapa", "Capacitance", 900, Passives},
        {"sbSelf", "Inductance", 930, Passives},
        {"sbBox", "Box", 947, Misc},
        {"sbIC", "Initial Conditions", 981, Misc},
        {"sbInfo", "Information", 985, Misc},
        {"sbDiode", "Diode", 904, Actives},
        {"sbTline", "Transmission Line", 932, Lines},
        {"sbProbeV", "Voltage probe", 938, Probes},
        {"sbProbeZ", "Impedance probe", 939, Probes},
        {"sbCoupler", "Bidirectionnal coupler", 915, Lines},
        {"sbVcVs", "Voltage controled VSource", 967, Sources},
        {"sbArrow", "Arrow for node connection", 935, Misc},
        {"sbPortS", "S parameter probe", 1008, Probes},
        {"sbProbeI", "Current probe", 1012, Probes},
        {"sbProbeVdiff", "Differential voltage probe", 1013, Probes},
        {"sbBelement", "Non-linear source", 972, Sources},
        {"sbInterco", "Radiated interconnects", 1016, Lines},
        {"sbNPN", "NPN BJT", 1017, Actives},
        {"sbPNP", "PNP BJT", 1018, Actives},
        {"sbBuffOut", "Output Buffer ", 1019, Actives},
        {"sbBuffIn", "Input Buffer", 1020, Actives},
        {"sbBuffDiffOut", "Output Diff. Buffer", 1021, Actives},
        {"sbBuffDiffIn", "Input Diff. Buffer", 1022, Actives},
        {"sbEyeDiag", "Eye Diagram", 1011, Probes},
        {"sbProbeVCM", "Common-mode voltage probe", 1023, Probes},
        {"sbVSwitch", "Voltage-controlled switch", 1031, Actives},
        {"sbChf", "High-freq. capacitor model", 907, Passives},
        {"sbRhf", "High-freq. resistor model", 908, Passives},
        {"sbLhf", "High-freq. inductor model", 909, Passives},
        {"sbVcis", "Voltage controled ISource", 968, Sources},
        {"sbProbeVRatio", "Voltage ratio probe", 1024, Probes},
        {"sbProbeIDM", "Differential-mode current probe", 1026, Probes},
        {"sbProbeICM", "Common-mode current probe", 1025, Probes},
    };
    return buttons;
}

// Each group takes a 16-pixel label row, then rows of at most Columns buttons, 32 pixels per row,
// then a 2-pixel gap. For example, a group of 7 buttons adds 16, then 32 when the fifth button
// wraps, then 32 for the partial row of two, then 2.
TFormLoglib::TFormLoglib() : Form(nullptr, "FormLoglib") {
    SetCaption("Symbols");
    SetBorderStyle(plat::BorderStyle::ToolWindow);
    SetStayOnTop(true);
    int y = 4;
    for (const char* group : GroupOrder) {
        auto* label = new plat::Label(this, std::string("Label") + group, group);
        label->SetBounds(4, y, 120, 14);
        y += 16;
        int column = 0;
        for (const PaletteButtonSpec& spec : PaletteButtons()) {
            if (spec.Group != group) continue;
            auto* b = new plat::SpeedButton(this, spec.Name);
            b->SetBounds(4 + column * (ButtonSize + 2), y, ButtonSize, ButtonSize);
            b->SetHint(spec.Hint);
            b->SetFlat(true);
            b->Tag = spec.Kind;
            // Every button shares the same two handlers. The press captures its button so the
            // handler can read that button's kind.
            b->OnMouseDown = [this, b](plat::MouseButton, plat::ShiftState, int, int) { sbIOMouseDown(b); };
            b->OnMouseUp = [this](plat::MouseButton, plat::ShiftState, int, int) { sbSymbolMouseUp(); };
            buttons_.push_back(b);
            if (++column == Columns) {
                column = 0;
                y += ButtonSize + 2;
            }
        }
        // A partly filled last row still takes a full row's height. A full row was already counted
        // when its fifth button wrapped.
        if (column != 0) y += ButtonSize + 2;
        y += 2;
    }
    // The width fits Columns buttons plus margins: 8 + 5 * 32 = 168 pixels.
    SetClientSize(8 + Columns * (ButtonSize + 2), y + 2);
    // Any drag passing over the palette is accepted, including one started from its own buttons.
    plat::DropTarget(this).OnDragOver = [](QWidget*, int, int, bool& accept) { accept = true; };
    // Closing re-enables the button named "sbloglib" on whichever top-level window holds one.
    OnClose = [](plat::CloseAction&) {
        // The main window's palette button comes back.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = w->findChild<plat::SpeedButton*>("sbloglib")) b->SetEnabled(true);
    };
    OnCreate = [this] { FormCreate(); };
}

// Example: a main frame at x = 100 with width 1000 and a palette 168 wide gives width 176 and left
// = 100 + 1000 - 176 = 924, with top at the main window's y plus 95. With a screen, left is
// clamped between the screen's left edge and its right edge minus the width, and top likewise by
// height. The max is applied last, so the left or top edge wins when the palette is larger than
// the screen.
QPoint TFormLoglib::PlaceBeside(const QRect& mainFrame, const QSize& size, const QRect& screen) {
    const int width = size.width() + FrameAllowance;
    int left = mainFrame.x() + mainFrame.width() - width;
    int top = mainFrame.y() + TopBelowMain;
    if (!screen.isNull()) {
        left = std::max(screen.left(), std::min(left, screen.x() + screen.width() - width));
        top = std::max(screen.top(), std::min(top, screen.y() + screen.height() - size.height()));
    }
    return {left, top};
}

void TFormLoglib::FormCreate() {
    // Along the main window's right edge, at the place the main window takes
    // once shown (the whole screen while it is maximised), kept on the screen.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only the top-level form named "mdiframe" is used. If no such form exists, the palette
        // keeps its default position.
        auto* main = dynamic_cast<plat::Form*>(w);
        if (!main || main->Name() != "mdiframe") continue;
        const QRect frame = main->ShownFrame();
        // screenAt returns null for a point that lies on no screen, so the primary screen is the
        // fallback. A null rectangle then skips the clamping in PlaceBeside.
        QScreen* screen = QGuiApplication::screenAt(frame.center());
        if (!screen) screen = QGuiApplication::primaryScreen();
        const QPoint at = PlaceBeside(frame, size(), screen ? screen->availableGeometry() : QRect());
        move(at);
    }
    // No drag is pending when the palette first appears.
    FrameGlobals().PaletteDragging = false;
    UpdatePictures();
    Show();
}

// One request is gathered per drawable button, and all are drawn in a single call. The bitmaps and
// ports must therefore live until that call returns, which their Picture entries ensure. Each port
// is owned through a unique_ptr, so the pointer handed to the request stays valid after the entry
// is moved into the vector.
void TFormLoglib::UpdatePictures() {
    // Each picture is drawn by the schematic's own reader and drawing, on a white
    // bitmap whose white then becomes the button's face.
    struct Picture {
        plat::SpeedButton* Button;
        std::unique_ptr<plat::Bitmap> Bitmap;
        std::unique_ptr<plat::CanvasPortAdapter> Port;
    };
    std::vector<Picture> pictures;
    std::vector<SymbolPictureRequest> requests;
    for (plat::SpeedButton* b : buttons_) {
        const std::string name = SymbolKindToLibName(b->Tag);
        // A kind with no library name, or whose name starts with '?', gets no picture and keeps
        // its current glyph.
        if (name.empty() || name[0] == '?') continue;
        Picture p{b, std::make_unique<plat::Bitmap>(PictureSize, PictureSize, plat::clWhite), nullptr};
        p.Port = std::make_unique<plat::CanvasPortAdapter>(p.Bitmap->Canvas());
        requests.push_back({JoinPath(Sch().SymbolLibDir, name + ".sym"), p.Port.get()});
        pictures.push_back(std::move(p));
    }
    DrawSymbolPictures(requests, PictureSize, PictureSize);
    for (const Picture& p : pictures) {
        QImage image = p.Bitmap->Image().convertToFormat(QImage::Format_ARGB32);
        // Every pure-white pixel, whatever its alpha, becomes 0, which is fully transparent, so
        // the button face shows through.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) image.setPixel(x, y, 0);
        p.Button->SetGlyph(image);
    }
}

// A linear search by control name; returns null when no button has that name.
plat::SpeedButton* TFormLoglib::Button(const std::string& name) const {
    for (plat::SpeedButton* b : buttons_)
        if (b->Name() == name) return b;
    return nullptr;
}

// The path is built from the kind's library name inside the symbol folder. It is recorded as the
// current symbol file even when the file is missing. The outline is read and dragging armed only
// when the file is found and the name is not a '?' placeholder.
void TFormLoglib::LoadPaletteSymbol() {
    FrameState& f = FrameGlobals();
    const std::string name = SymbolKindToLibName(f.PaletteSymbolKind) + ".sym";
    f.CurrentSymbolFile = JoinPath(Sch().SymbolLibDir, name);
    // The separators are normalised only for the existence check; the stored path keeps JoinPath's
    // form.
    if (FindExistingFile(NormalizeSeparators(f.CurrentSymbolFile)).empty()) {
        Ui().MessageBox("The symbol \"" + name + "\" is not in this directory. Click \"File\" \"Properties\" to setup the directory",
                        "Warning", MB_OK | MB_ICONWARNING);
    } else if (name[0] == '?') {
        ShowSchematicError(ecRealValue);
    } else {
        ReadSymbolBox(f.CurrentSymbolFile);
        f.PaletteDragging = true;
    }
}

// The kind must be stored before loading, because LoadPaletteSymbol reads it back from the frame
// state. Dragging of the pressed button starts only after its symbol file has been handled.
void TFormLoglib::sbIOMouseDown(plat::SpeedButton* button) {
    FrameState& f = FrameGlobals();
    f.PaletteSymbolKind = 82;
    f.PaletteSymbolKind = button->Tag;
    f.ShapeErased = true;
    ShowStatus("Get symbol size information ...");
    LoadPaletteSymbol();
    plat::BeginDrag(button, false);
    f.ShapeErased = true;
}

// A button released without being dropped leaves the symbol to be placed by a click. The schematic
// enters place-symbol mode, the print view is synced and the drag offset is reset.
void TFormLoglib::sbSymbolMouseUp() {
    FrameState& f = FrameGlobals();
    ShowStatus("Fix the symbol at the desired location...");
    Sch().EditMode = emPlaceSymbol;
    SyncPrintView();
    f.ShapeErased = true;
    f.DragOffset = {0, 0};
}
