#include "mainwindow/D_Palette.h"

#include "mainwindow/canvas_state.h"
#include "platform/bitmap.h"
#include "schematic/messages.h"
#include "schematic/schematic_file.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/file_io.h"
#include "util/ui_port.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

constexpr const char* Passives = "Passives";
constexpr const char* Sources = "Sources";
constexpr const char* Actives = "Actives";
constexpr const char* Misc = "Misc..";
constexpr const char* Probes = "Probes:";
constexpr const char* Lines = "Lines";
constexpr const char* GroupOrder[] = {Passives, Sources, Actives, Misc, Probes, Lines};

constexpr int ButtonSize = 30;
constexpr int PictureSize = 26;
constexpr int Columns = 4;

struct Segment {
    int x1, y1, x2, y2;
};

}  // namespace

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

QImage SymbolPicture(const std::string& symbolFile, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const std::string path = FindExistingFile(NormalizeSeparators(symbolFile));
    if (path.empty()) return image;
    std::vector<Segment> segments;
    std::vector<Segment> pins;
    int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
    auto extend = [&](int x, int y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    };
    try {
        for (const std::string& line : ReadTextLines(path)) {
            Segment s{};
            if (std::sscanf(line.c_str(), "LIG(%d,%d,%d,%d)", &s.x1, &s.y1, &s.x2, &s.y2) == 4) {
                segments.push_back(s);
                extend(s.x1, s.y1);
                extend(s.x2, s.y2);
            } else if (std::sscanf(line.c_str(), "PIN(%d,%d", &s.x1, &s.y1) == 2) {
                pins.push_back(s);
                extend(s.x1, s.y1);
            }
        }
    } catch (const RudeviError&) {
        return image;
    }
    if (x1 > x2) return image;
    const double span = std::max({x2 - x1, y2 - y1, 4});
    const double scale = (size - 3) / span;
    const double ox = (size - (x2 - x1) * scale) / 2, oy = (size - (y2 - y1) * scale) / 2;
    auto px = [&](int x) { return ox + (x - x1) * scale; };
    auto py = [&](int y) { return oy + (y - y1) * scale; };
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 110, 0), 1.2));
    for (const Segment& s : segments) {
        if (s.x1 == s.x2 && s.y1 == s.y2)  // a circle of radius 2 units
            painter.drawEllipse(QPointF(px(s.x1), py(s.y1)), 2 * scale, 2 * scale);
        else
            painter.drawLine(QPointF(px(s.x1), py(s.y1)), QPointF(px(s.x2), py(s.y2)));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 0, 0));
    for (const Segment& p : pins) painter.drawRect(QRectF(px(p.x1) - 1, py(p.y1) - 1, 2.5, 2.5));
    return image;
}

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
            b->OnMouseDown = [this, b](plat::MouseButton, plat::ShiftState, int, int) { sbIOMouseDown(b); };
            b->OnMouseUp = [this](plat::MouseButton, plat::ShiftState, int, int) { sbSymbolMouseUp(); };
            buttons_.push_back(b);
            if (++column == Columns) {
                column = 0;
                y += ButtonSize + 2;
            }
        }
        if (column != 0) y += ButtonSize + 2;
        y += 2;
    }
    SetClientSize(8 + Columns * (ButtonSize + 2), y + 2);
    plat::DropTarget(this).OnDragOver = [](QWidget*, int, int, bool& accept) { accept = true; };
    OnClose = [](plat::CloseAction&) {
        // The main window's palette button comes back.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = w->findChild<plat::SpeedButton*>("sbloglib")) b->SetEnabled(true);
    };
    OnCreate = [this] { FormCreate(); };
}

void TFormLoglib::FormCreate() {
    // Beside the main window's right edge.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != "mdiframe") continue;
        SetLeft(w->x() + w->width() - 140);
        SetTop(w->y() + 95);
    }
    FrameGlobals().PaletteDragging = false;
    UpdatePictures();
    Show();
}

void TFormLoglib::UpdatePictures() {
    for (plat::SpeedButton* b : buttons_) {
        const std::string name = SymbolKindToLibName(b->Tag);
        if (name.empty() || name[0] == '?') continue;
        b->SetGlyph(SymbolPicture(JoinPath(Sch().SymbolLibDir, name + ".sym"), PictureSize));
    }
}

plat::SpeedButton* TFormLoglib::Button(const std::string& name) const {
    for (plat::SpeedButton* b : buttons_)
        if (b->Name() == name) return b;
    return nullptr;
}

void TFormLoglib::LoadPaletteSymbol() {
    FrameState& f = FrameGlobals();
    const std::string name = SymbolKindToLibName(f.PaletteSymbolKind) + ".sym";
    f.CurrentSymbolFile = JoinPath(Sch().SymbolLibDir, name);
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

void TFormLoglib::sbSymbolMouseUp() {
    FrameState& f = FrameGlobals();
    ShowStatus("Fix the symbol at the desired location...");
    Sch().EditMode = emPlaceSymbol;
    f.ShapeErased = true;
    f.DragOffset = {0, 0};
}
