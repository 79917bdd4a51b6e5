/*
 * A window for an LC resonator and an LC filter. It reads inductor, capacitor, resistor and
 * impedance values from its controls into the lc_ model, shows the resonant frequency, the
 * reactances at one frequency, sqrt(L/C) and the cut-off estimates, and plots the model's curves
 * over a frequency sweep on a Graph2D. UpdateOptions prepares each showing: it fills the values
 * from the schematic, restores the defaults and creates plot_. Most control handlers then run
 * ValueChanged: SetParametersLC, the read-outs, ComputeAndPlot, FitRanges and Redraw. The flags
 * filter_, dB_, autoX_, autoY_ and faultShown_ are shared by these steps and decide what is
 * computed and which ranges still follow the values.
 */
#include "passives/lc/D_LC_v2.h"

#include "platform/bitmap.h"
#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"
#include "util/clock.h"
#include "util/errors.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The curve set that every computed curve is added to, and that is emptied before each new set of
// curves or when a fault is shown.
constexpr const char* Simu = "Simu";
// The values put in the inductor and capacitor fields when the schematic offers none, or offers
// one that is not a number.
constexpr const char* DefaultL = "1u";
constexpr const char* DefaultC = "100n";

// Sets both bounds of an axis, in the order that never has the minimum above the maximum.
void SetAxisRange(Graph2D& g, const char* axis, LCRange r) {
    // Example: the axis shows 1e4 to 1e8 and the new range is 2e8 to 5e8. Max is raised to 5e8
    // first and then Min is set to 2e8. Setting Min first would put it above the old Max of 1e8.
    if (r.lo >= g.ReturnAxisBound(axis, "Max")) {
        g.ChangeAxisBound(axis, "Max", r.hi);
        g.ChangeAxisBound(axis, "Min", r.lo);
    } else {
        g.ChangeAxisBound(axis, "Min", r.lo);
        g.ChangeAxisBound(axis, "Max", r.hi);
    }
}

// The frequency range of an opening and of "Redraw", before it is widened to a resonance.
constexpr double DefaultFmin = 1e4, DefaultFmax = 1e8;
// The index of the chosen item is cast straight to TypeFiltreLC in SetParametersLC, and it picks
// the picture in ComboBoxLCfilterChange, so this order must match both of them.
const std::vector<std::string> FilterItems = {"1st order - L",   "1st order - C",   "2nd order - LC",
                                              "2nd order - CL",  "3rd order - LCL", "3rd order - CLC"};
// The size of every circuit picture, on both pages.
constexpr int PictureWidth = 272, PictureHeight = 112;

// ---- circuit pictures ------------------------------------------------------
// A picture is a chain of parts between a top and a bottom rail: series parts
// on the top rail, shunt parts from rail to rail. R is an open box, L a filled
// box (the IEC forms), C two plates.

struct Part {
    // Only 'R' and 'L' are tested in PartBody; any other letter draws capacitor plates.
    char kind;        // 'R', 'L', 'C'
    std::string name;
    // True for a part drawn across the rails, false for one drawn in line on the top rail.
    bool shunt;
};

// Top and Bottom are the y values of the rails. A series part takes a whole Cell in x, and a shunt
// part advances x by half a Cell.
constexpr int Top = 26, Bottom = 96, Cell = 44;

// Set vertical for a part on a wire between the rails. Only 'R' and 'L' are boxes, with 'L' filled
// black; any other kind is drawn as capacitor plates.
void PartBody(plat::Canvas& c, char kind, int x, int y, bool vertical) {
    // The body spans 20 pixels along the wire, centred on (x, y).
    const auto box = [&](bool filled) {
        c.Brush.Color = filled ? plat::clBlack : plat::clWhite;
        if (vertical)
            c.Rectangle(x - 6, y - 10, x + 7, y + 11);
        else
            c.Rectangle(x - 10, y - 6, x + 11, y + 7);
    };
    const auto line = [&](int x1, int y1, int x2, int y2) {
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    };
    switch (kind) {
    case 'R': box(false); break;
    case 'L': box(true); break;
    default:
        c.Brush.Color = plat::clWhite;
        if (vertical) {
            // A white strip 21 by 7 pixels covers the wire running through, so the wire stops at
            // the plates and does not show between them.
            c.FillRect({x - 10, y - 3, x + 11, y + 4});
            c.Pen.Width = 2;
            line(x - 10, y - 3, x + 11, y - 3);
            line(x - 10, y + 3, x + 11, y + 3);
        } else {
            c.FillRect({x - 3, y - 10, x + 4, y + 11});
            c.Pen.Width = 2;
            line(x - 3, y - 10, x - 3, y + 11);
            line(x + 3, y - 10, x + 3, y + 11);
        }
        // The pen goes back to width 1 because every later wire is drawn with the same canvas.
        c.Pen.Width = 1;
        break;
    }
}

// An open circle 7 pixels across, centred on (x, y), that marks an input terminal.
void Terminal(plat::Canvas& c, int x, int y) {
    c.Brush.Color = plat::clWhite;
    c.Ellipse(x - 3, y - 3, x + 4, y + 4);
}

// The brush is cleared so the text does not paint a white box over the wires below it. It is set
// back to solid so that the next boxes and circles are filled.
void Caption(plat::Canvas& c, int x, int y, const std::string& text) {
    c.Brush.Style = plat::bsClear;
    c.TextOut(x, y, text);
    c.Brush.Style = plat::bsSolid;
}

// Clears the bitmap to a white picture of the fixed size and resets the pen and font. It returns
// the same bitmap so the caller can take its canvas in one expression.
plat::Bitmap& NewPicture(plat::Bitmap& b) {
    b.SetSize(PictureWidth, PictureHeight, plat::clWhite);
    plat::Canvas& c = b.Canvas();
    c.Pen.Color = plat::clBlack;
    c.Pen.Width = 1;
    c.Font.Size = 8;
    return b;
}

// A filter between a source behind its resistance Zs and a load resistance Zl.
QImage FilterPicture(const std::vector<Part>& parts) {
    // The source sits at x = 14 as a circle of radius 9 marked "~", with wires from it up to the
    // top rail and down to the bottom rail.
    plat::Bitmap b;
    plat::Canvas& c = NewPicture(b).Canvas();
    int x = 14;
    const int middle = (Top + Bottom) / 2;
    c.Brush.Color = plat::clWhite;
    c.Ellipse(x - 9, middle - 9, x + 10, middle + 10);
    Caption(c, x - 3, middle - 7, "~");
    c.MoveTo(x, Top);
    c.LineTo(x, middle - 9);
    c.MoveTo(x, middle + 10);
    c.LineTo(x, Bottom);
    // Works on a copy so that Zs can become the first series part and Zl the last shunt part
    // around the caller's parts.
    std::vector<Part> chain = parts;
    chain.insert(chain.begin(), {'R', "Zs", false});
    chain.push_back({'R', "Zl", true});
    for (const Part& p : chain) {
        // Example for {L series, C shunt}, with middle = 61. Zs has its body at x 36 and leaves x
        // at 58. L has its body at 80 and leaves x at 102. C moves x to 124 and draws its body at
        // (124, 61). Zl moves x to 146, which is where the bottom rail ends.
        if (p.shunt) {
            x += Cell / 2;
            c.MoveTo(x - Cell / 2, Top);
            c.LineTo(x, Top);
            c.MoveTo(x, Top);
            c.LineTo(x, Bottom);
            PartBody(c, p.kind, x, middle, true);
            Caption(c, x + 14, middle - 7, p.name);
        } else {
            c.MoveTo(x, Top);
            c.LineTo(x + Cell, Top);
            PartBody(c, p.kind, x + Cell / 2, Top, false);
            Caption(c, x + Cell / 2 - 8, Top - 22, p.name);
            x += Cell;
        }
    }
    // The bottom rail runs from the source to the last shunt wire, closing every shunt part.
    c.MoveTo(14, Bottom);
    c.LineTo(x, Bottom);
    return b.Image();
}

// Branches of parts in series side by side between two rails, joined at the
// input terminals on the left.
QImage BranchesPicture(const std::vector<std::vector<Part>>& branches) {
    // The rails are at y 8 and 104. Branch k stands at x = 60 + 64 k, and the rails end at the
    // last branch.
    plat::Bitmap b;
    plat::Canvas& c = NewPicture(b).Canvas();
    const int top = 8, bottom = PictureHeight - 8;
    constexpr int Spacing = 64;
    int x = 60;
    const int xEnd = x + Spacing * static_cast<int>(branches.size() - 1);
    c.MoveTo(14, top);
    c.LineTo(xEnd, top);
    c.MoveTo(14, bottom);
    c.LineTo(xEnd, bottom);
    Terminal(c, 14, top);
    Terminal(c, 14, bottom);
    for (const auto& branch : branches) {
        c.MoveTo(x, top);
        c.LineTo(x, bottom);
        // Spreads the parts evenly along the branch. Three parts give a step of 96 / 4 = 24, so
        // they sit at y 32, 56 and 80.
        const int step = (bottom - top) / static_cast<int>(branch.size() + 1);
        for (std::size_t k = 0; k < branch.size(); ++k) {
            const int y = top + step * static_cast<int>(k + 1);
            PartBody(c, branch[k].kind, x, y, true);
            Caption(c, x + 14, y - 7, branch[k].name);
        }
        x += Spacing;
    }
    return b.Image();
}

// True when ParseEngValue accepts the whole text. Only a RudeviError counts as "not a number"; any
// other exception passes on to the caller.
bool IsPlainNumber(const std::string& text) {
    try {
        ParseEngValue(text);
        return true;
    } catch (const RudeviError&) {
        return false;
    }
}

}  // namespace

// The pages are built before the handlers are wired, because the loop below binds EditRes, EditL2,
// EditC2, EditZS and EditZL, which only those pages create.
TFormLCv2::TFormLCv2() : Form(nullptr, "FormLCv2") {
    SetCaption("LC resonator and filter");
    // Taller than the main window: placed below its menus rather than centred over them.
    SetPosition(plat::FormPosition::BelowMainMenu);
    SetClientSize(1100, 720);

    plat::FormBuilder b(this);
    StatusBarLC = b.AddAligned<plat::StatusBar>("StatusBarLC", plat::Align::Bottom, 22);
    StatusBarLC->SetSimplePanel(true);

    LabelL = b.AddLabel("LabelL", "Inductor (H)", {8, 12});
    ComboL = b.Add<plat::ComboBox>("ComboL", {110, 8, 180, 24});
    LabelC = b.AddLabel("LabelC", "Capacitor (F)", {8, 42});
    ComboC = b.Add<plat::ComboBox>("ComboC", {110, 38, 180, 24});
    LabelFreq = b.AddLabel("LabelFreq", "at :", {8, 72});
    EditFreq = b.AddEdit("EditFreq", {110, 68, 150, 22});
    LabelFreqUnit = b.AddLabel("LabelFreqUnit", "Hz", {266, 72});
    LabelZofL = b.AddLabel("LabelZofL", "", {8, 98});
    LabelZofC = b.AddLabel("LabelZofC", "", {150, 98});
    LabelLC = b.AddLabel("LabelLC", "LC resonant freq. (Hz) : ", {8, 126});
    EditLC = b.AddEdit("EditLC", {190, 122, 100, 22});
    LabelZ0 = b.AddLabel("LabelZ0", "Impedance sqrt(L/C) (Ohm):", {8, 154});
    EditZ0 = b.AddEdit("EditZ0", {190, 150, 100, 22});
    // These two fields are results written by UpdateResoFreq_ZL_ZC, not inputs.
    for (plat::Edit* e : {EditLC, EditZ0}) e->SetReadOnly(true);

    PageControlLC = b.Add<plat::PageControl>("PageControlLC", {4, 182, 296, 440});
    // Page index 1 is the filter page. PageChange relies on this order to set filter_.
    TabResonator = new plat::TabSheet(PageControlLC, "TabResonator", "Z(f) LC resonator");
    TabFilter = new plat::TabSheet(PageControlLC, "TabFilter", "LC filter");
    b.On(TabResonator);
    BuildResonatorPage();
    b.On(TabFilter);
    BuildFilterPage();

    b.On(this);
    sbSaveGraph = b.AddSpeedButton("sbSaveGraph", "Save Graph", {8, 630, 136, 28}, [this] { sbSaveGraphClick(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {156, 630, 136, 28}, [this] { sbCloseClick(); });

    BuildPlotPanel();
    SaveDialogLC.Filter = "Text file (*.txt)|*.txt";

    // The value handlers: a change of an inductor or capacitor choice, Enter in a value field.
    ComboL->OnChange = ComboC->OnChange = [this] { ValueChanged(); };
    // Edits and combo boxes both take the same Enter handler; the casts pick which OnKeyDown
    // member to set for each widget.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboL, ComboC, EditRes, EditL2, EditC2, EditZS, EditZL}) {
        auto enter = [this](int& key, plat::ShiftState) {
            if (key == plat::VK_RETURN) ValueChanged();
        };
        if (auto* e = dynamic_cast<plat::Edit*>(w)) e->OnKeyDown = enter;
        if (auto* cb = dynamic_cast<plat::ComboBox*>(w)) cb->OnKeyDown = enter;
    }
    // Enter here refreshes only the read-outs. SetParametersLC does not read this field, so the
    // sweep and the plot do not change.
    EditFreq->OnKeyDown = [this](int& key, plat::ShiftState) {
        if (key == plat::VK_RETURN && SetParametersLC()) UpdateResoFreq_ZL_ZC();
    };
    RadioGroupResoStruct->OnClick = [this] { RadioGroupResoStructClick(); };
    ComboBoxLCfilter->OnChange = [this] { ComboBoxLCfilterChange(); };
    PageControlLC->OnChange = [this] { PageChange(); };
    // The paint surface is detached before plot_ is destroyed, so no later paint reaches a freed
    // Graph2D.
    OnClose = [this](plat::CloseAction&) {
        side_->Attach(nullptr);
        plot_.reset();
    };
    // The plot takes the client area less 318 pixels for the left-hand controls, and less 22 for
    // the status bar and 112 for the rows above and below the plot, never below 100 by 100. The
    // cursor panel is then moved to 4 pixels under the plot.
    OnResize = [this] {
        PaintBoxGraph->SetBounds(PaintBoxGraph->x(), PaintBoxGraph->y(), std::max(ClientWidth() - 318, 100),
                                 std::max(ClientHeight() - 22 - 112, 100));
        QWidget* cursor = EditCursorX->parentWidget();
        cursor->move(cursor->x(), PaintBoxGraph->y() + PaintBoxGraph->height() + 4);
        if (plot_) plot_->AdjustPaintBox();
    };
}

// Detaches the paint surface so that it keeps no pointer to the plot while the window is
// destroyed.
TFormLCv2::~TFormLCv2() { side_->Attach(nullptr); }

// The three structure pictures share one rectangle; ShowStructurePictures makes one of them
// visible. The radio item index is cast to TypeResonateurLC, so the items must stay in the order
// Series, Parallel, Two parallel.
void TFormLCv2::BuildResonatorPage() {
    plat::FormBuilder b(TabResonator);
    b.AddLabel("LabelRes", "Resistor (ohm):", {8, 14});
    EditRes = b.AddEdit("EditRes", {130, 10, 150, 22});
    RadioGroupResoStruct = b.Add<plat::RadioGroup>("RadioGroupResoStruct", "LC structure", {8, 42, 272, 96});
    RadioGroupResoStruct->Items().Assign(std::vector<std::string>{"Series", "Parallel", "Two parallel"});
    LabelL2 = b.AddLabel("LabelL2", "L2 (H):", {8, 152});
    EditL2 = b.AddEdit("EditL2", {130, 148, 150, 22});
    LabelC2 = b.AddLabel("LabelC2", "C2 (F):", {8, 180});
    EditC2 = b.AddEdit("EditC2", {130, 176, 150, 22});
    const auto picture = [&](const char* name, const QImage& image) {
        auto* i = b.Add<plat::Image>(name, {8, 212, PictureWidth, PictureHeight});
        i->SetPicture(image);
        return i;
    };
    // Series is one branch of three parts, Parallel is three branches of one part each, and Two
    // parallel is two branches of three parts.
    ImageRLCSeries = picture("ImageRLCSeries", BranchesPicture({{{'R', "R1", true}, {'L', "L1", true},
                                                                 {'C', "C1", true}}}));
    ImageRLCParallel = picture("ImageRLCParallel", BranchesPicture({{{'R', "R1", true}}, {{'L', "L1", true}},
                                                                    {{'C', "C1", true}}}));
    ImageTwoRLCSeries = picture("ImageTwoRLCSeries",
                                BranchesPicture({{{'R', "R1", true}, {'L', "L1", true}, {'C', "C1", true}},
                                                 {{'R', "R1", true}, {'L', "L2", true}, {'C', "C2", true}}}));
}

// The six filter pictures share one rectangle, and picture k belongs to item k of FilterItems. The
// inductor is drawn in series and the capacitor across the rails.
void TFormLCv2::BuildFilterPage() {
    plat::FormBuilder b(TabFilter);
    b.AddLabel("LabelZS", "Source impedance (ohm):", {8, 14});
    EditZS = b.AddEdit("EditZS", {170, 10, 110, 22});
    b.AddLabel("LabelZL", "Load impedance (ohm):", {8, 42});
    EditZL = b.AddEdit("EditZL", {170, 38, 110, 22});
    b.AddLabel("LabelFilterType", "LC filter type:", {8, 72});
    ComboBoxLCfilter = b.Add<plat::ComboBox>("ComboBoxLCfilter", {110, 68, 170, 24});
    ComboBoxLCfilter->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxLCfilter->Items().Assign(FilterItems);
    const Part L{'L', "L1", false}, C{'C', "C1", true};
    // Each entry holds the address of the member pointer, so the loop can store each image it
    // creates in the matching field.
    const std::array<std::pair<plat::Image**, std::vector<Part>>, 6> filters = {{
        {&ImageFilter1_L, {L}},
        {&ImageFilter1_C, {C}},
        {&ImageFilter2_LC, {L, C}},
        {&ImageFilter2_CL, {C, L}},
        {&ImageFilter3_LCL, {L, C, L}},
        {&ImageFilter3_CLC, {C, L, C}},
    }};
    const char* names[] = {"ImageFilter1_L",  "ImageFilter1_C",   "ImageFilter2_LC",
                           "ImageFilter2_CL", "ImageFilter3_LCL", "ImageFilter3_CLC"};
    for (std::size_t k = 0; k < filters.size(); ++k) {
        auto* i = b.Add<plat::Image>(names[k], {8, 102, PictureWidth, PictureHeight});
        i->SetPicture(FilterPicture(filters[k].second));
        *filters[k].first = i;
    }
    b.AddLabel("LabelCutOff", "Cut-off freq. estim:", {8, 228});
    b.AddLabel("LabelF3dB", "F3dB (Hz)", {8, 254});
    EditF3dB = b.AddEdit("EditF3dB", {110, 250, 120, 22});
    b.AddLabel("LabelFasym", "Fasym (Hz)", {8, 282});
    EditFasym = b.AddEdit("EditFasym", {110, 278, 120, 22});
}

// Buttons in the same group index work as a set: 1 is X lin/log, 2 is Y lin/log, 3 is the three
// zoom buttons and 4 is dB alone. Index 0 leaves a button ungrouped.
void TFormLCv2::BuildPlotPanel() {
    plat::FormBuilder b(this);
    const int x0 = 310;
    const auto button = [&](plat::SpeedButton*& s, const char* name, const char* caption, const char* hint, int x,
                            int w, int group) {
        s = b.AddSpeedButton(name, caption, {x, 8, w, 26});
        s->SetHint(hint);
        if (group) s->SetGroupIndex(group);
    };
    button(sbRedraw, "sbRedraw", "Redraw", "Redraw", x0, 70, 0);
    button(sbzoomin, "sbzoomin", "+", "Zoom In (x2)", x0 + 80, 30, 3);
    button(sbzoomout, "sbzoomout", "-", "Zoom Out (/2)", x0 + 112, 30, 3);
    button(sbZoomCustom, "sbZoomCustom", "[ ]", "Zoom in custom", x0 + 144, 30, 3);
    button(sbLinX, "sbLinX", "LinX", "X Axis Lin", x0 + 190, 44, 1);
    button(sbLogX, "sbLogX", "LogX", "X Axis Log", x0 + 236, 44, 1);
    button(sbLinY, "sbLinY", "LinY", "Y Axis Lin", x0 + 290, 44, 2);
    button(sbLogY, "sbLogY", "LogY", "Y Axis Log", x0 + 336, 44, 2);
    button(sbdB, "sbdB", "dB", "Convert to dB", x0 + 392, 44, 4);
    // Lets these buttons be released so that none of their group is down; the zoom buttons and dB
    // are then off.
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom, sbdB}) z->SetAllowAllUp(true);
    // Each bound is a caption at x with its edit placed labelWidth pixels to the right.
    const auto bound = [&](plat::Edit*& e, const char* name, const char* caption, int x, int labelWidth) {
        b.AddLabel(std::string("Label") + name, caption, {x, 46});
        e = b.AddEdit(name, {x + labelWidth, 42, 92, 22});
    };
    bound(EditXstart, "EditXstart", "Freq min (Hz):", x0, 92);
    bound(EditXstop, "EditXstop", "Freq max (Hz):", x0 + 196, 92);
    bound(EditYStart, "EditYStart", "Ampl min:", x0 + 392, 66);
    bound(EditYStop, "EditYStop", "Ampl max:", x0 + 562, 66);

    // The paint box is made directly, not by the builder, and is wrapped in side_. A Graph2D is
    // attached to it only in UpdateOptions.
    PaintBoxGraph = new plat::PaintBox(this, "PaintBoxGraph");
    PaintBoxGraph->setGeometry(x0, 72, 782, 596);
    PaintBoxGraph->SetColor(plat::clWhite);
    side_ = std::make_unique<D_Graph2D>(*PaintBoxGraph);

    // The cursor read-out below the plot, on a panel of its own so that it follows a resize.
    auto* cursor = b.Add<plat::Panel>("PanelCursor", {x0, 672, 500, 26});
    cursor->SetBevelOuter(plat::BevelCut::None);
    b.On(cursor);
    b.AddLabel("LabelCursor", "Cursor :", {0, 5});
    EditCursorX = b.AddEdit("EditCursorX", {60, 1, 140, 22});
    b.AddLabel("LabelCursorUnitX", "Hz", {206, 5});
    EditCursorY = b.AddEdit("EditCursorY", {240, 1, 140, 22});
    LabelCursorUnitY = b.AddLabel("LabelCursorUnitY", "Ohms", {386, 5});

    const std::pair<plat::SpeedButton*, const char*> zooms[] = {
        {sbzoomin, "ZoomIn"}, {sbzoomout, "ZoomOut"}, {sbZoomCustom, "ZoomInCustom"}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [button, action] : zooms)
        button->OnClick = [this, button = button, action = action] { ZoomClick(button, action); };
    sbRedraw->OnClick = [this] { sbRedrawClick(); };
    sbdB->OnClick = [this] { sbdBClick(); };
    sbLinX->OnClick = [this] { AxisClick("Lin", "X"); };
    sbLogX->OnClick = [this] { AxisClick("Log", "X"); };
    sbLinY->OnClick = [this] { AxisClick("Lin", "Y"); };
    sbLogY->OnClick = [this] { AxisClick("Log", "Y"); };
    // Enter in either X field runs XBoundEntered, which reads and checks both fields together.
    for (plat::Edit* e : {EditXstart, EditXstop})
        e->OnKeyDown = [this](int& key, plat::ShiftState) {
            if (key == plat::VK_RETURN) XBoundEntered();
        };
    EditYStart->OnKeyDown = [this](int& key, plat::ShiftState) {
        if (key == plat::VK_RETURN) YBoundEntered(EditYStart, true);
    };
    EditYStop->OnKeyDown = [this](int& key, plat::ShiftState) {
        if (key == plat::VK_RETURN) YBoundEntered(EditYStop, false);
    };
}

// Lists the Props[1] text of every active capacitor and inductor symbol in its combo box. Then
// settle selects the first entry, adding the default when the list is empty. When the selected
// text is not a number, settle puts the default in its place and adds a sentence to the status
// note.
void TFormLCv2::FillSchematicValues() {
    // Clears any note left from an earlier showing before new notes are collected.
    StatusBarLC->SetSimpleText("");
    ComboL->Items().Clear();
    ComboC->Items().Clear();
    ComboL->SetText(DefaultL);
    ComboC->SetText(DefaultC);
    const SchematicState& st = Sch();
    for (const auto& [i, s] : ActiveRecords(st.Symbols, st.SymbolCount)) {
        if (s.Kind == skCapacitor) ComboC->Items().Add(s.Props[1]);
        if (s.Kind == skInductor) ComboL->Items().Add(s.Props[1]);
    }
    std::string note;
    const auto settle = [&note](plat::ComboBox* combo, const char* fallback, const char* what) {
        if (combo->Items().Count() == 0) combo->Items().Add(fallback);
        combo->SetItemIndex(0);
        // A value the window cannot compute with (a parameter such as "{cval}", a
        // text with a blank) is listed, but the default is used instead.
        if (IsPlainNumber(combo->Text())) return;
        // Sentences are joined with one blank, so a bad inductor and a bad capacitor both appear
        // in the same note.
        note += std::string(note.empty() ? "" : " ") + "The " + what + " value \"" + combo->Text() +
                "\" of the schematic is not a number: " + fallback + " is used.";
        combo->SetText(fallback);
    };
    settle(ComboL, DefaultL, "inductor");
    settle(ComboC, DefaultC, "capacitor");
    StatusBarLC->SetSimpleText(note);
}

// Puts every control back to its opening value. The flags filter_ and dB_ are reset here to match
// the first page and the released dB button.
void TFormLCv2::SetDefaults() {
    EditFreq->SetText(FormatEngValue(1e6, 2));
    EditRes->SetText("0.1");
    // Signals are blocked so that choosing Series here runs no group handler, which would
    // overwrite EditRes and refresh the values.
    RadioGroupResoStruct->blockSignals(true);
    RadioGroupResoStruct->SetItemIndex(0);
    RadioGroupResoStruct->blockSignals(false);
    EditL2->SetText("1000n");
    EditC2->SetText("10n");
    EditZS->SetText("50");
    EditZL->SetText("50");
    ComboBoxLCfilter->SetItemIndex(2);
    EditF3dB->SetText("");
    EditFasym->SetText("");
    EditXstart->SetText(FormatEngValue(DefaultFmin, 2));
    EditXstop->SetText(FormatEngValue(DefaultFmax, 2));
    EditYStart->SetText("0.1");
    EditYStop->SetText("100");
    sbLogX->SetDown(true);
    sbLogY->SetDown(true);
    sbdB->SetDown(false);
    ReleaseZoomButtons();
    PageControlLC->SetActivePageIndex(0);
    filter_ = dB_ = false;
    ShowStructurePictures();
    // Shows the picture of the default filter (index 2, LC). Because UpdateOptions has released
    // plot_ by now, nothing is recomputed.
    ComboBoxLCfilterChange();
    EditCursorX->SetText("");
    EditCursorY->SetText("");
    LabelCursorUnitY->SetCaption("Ohms");
}

// The order matters. Releasing plot_ first makes ValueChanged and ComboBoxLCfilterChange return
// early while the controls are filled. The model gets its defaults before SetParametersLC
// overwrites them with the fields. The plot is only built once the values are read.
void TFormLCv2::UpdateOptions() {
    // The plot of an earlier showing goes with it (Close releases it too).
    side_->Attach(nullptr);
    plot_.reset();
    FillSchematicValues();
    SetDefaults();
    lc_.SetDefaultParameter();
    SetParametersLC();
    UpdateResoFreq_ZL_ZC();

    plot_ = std::make_unique<Graph2D>(side_.get(), 2);
    side_->Attach(plot_.get());
    // The new mouse handlers call the handlers already set on the paint box first, and then copy
    // the cursor read-out or the bounds.
    const plat::MouseMoveEvent move = PaintBoxGraph->OnMouseMove;
    PaintBoxGraph->OnMouseMove = [this, move](plat::ShiftState s, int x, int y) {
        move(s, x, y);
        if (!plot_) return;
        EditCursorX->SetText(plot_->Curseur.PositionTextX);
        EditCursorY->SetText(plot_->Curseur.PositionTextY);
    };
    const plat::MouseEvent up = PaintBoxGraph->OnMouseUp;
    PaintBoxGraph->OnMouseUp = [this, up](plat::MouseButton mb, plat::ShiftState s, int x, int y) {
        up(mb, s, x, y);
        // The bounds are read back once the button is up: setting them again ends
        // the zoom action, so doing it on the button's press would end a custom
        // zoom before its rectangle is dragged.
        if (!plot_) return;
        ReadAxisBoundsBack();
        autoX_ = autoY_ = false;  // a zoom is the user's range
        // A zoom also changes the sweep: the model takes the zoomed X range, so the curves are
        // recomputed over it.
        if (lc_.SetFminFmax(ParseEngValue(EditXstart->Text()), ParseEngValue(EditXstop->Text())) &&
            SetParametersLC()) {
            ComputeAndPlot();
            Redraw();
        }
        sbZoomCustom->SetDown(false);
    };
    // The curves are computed once before the X bounds are set from the edits. FitRanges may then
    // widen the range and recompute.
    SetDefaultPlot();
    autoX_ = autoY_ = true;
    ComputeAndPlot();
    Redraw();
    plot_->ChangeAxisBound("X", "Min", ParseEngValue(EditXstart->Text()));
    plot_->ChangeAxisBound("X", "Max", ParseEngValue(EditXstop->Text()));
    FitRanges();
}

// Does nothing while a fault is shown, so a range is never derived from values the model refused.
// The X range is only applied while autoX_ holds, and the Y range only while autoY_ holds and the
// sweep has points.
void TFormLCv2::FitRanges() {
    if (!plot_ || faultShown_) return;
    if (autoX_) {
        // The range starts from the default 1e4 to 1e8 Hz and goes to LCRangeWithResonances.
        const LCRange x = LCRangeWithResonances(lc_, {DefaultFmin, DefaultFmax});
        if (x.lo != lc_.Fmin || x.hi != lc_.Fmax) {
            // The sweep spans the range shown, so it is recomputed over the new one.
            EditXstart->SetText(FormatEngValue(x.lo, 2));
            EditXstop->SetText(FormatEngValue(x.hi, 2));
            // If the fields cannot be read again, the axis is left as it was.
            if (!SetParametersLC()) return;
            ComputeAndPlot();
        }
        SetAxisRange(*plot_, "X", x);
    }
    if (!autoY_ || lc_.Freq.empty()) return;
    // The Y range comes from the first curve only, taken on a log scale unless the Y axis is
    // linear.
    const LCRange y = LCValueRange(LCPlotCurves(lc_, filter_, dB_).front().Values, !plot_->Y_axis_Lin);
    // An empty range (lo equal to hi) or a NaN bound fails this test, and the Y axis is left
    // unchanged.
    if (!(y.lo < y.hi)) return;
    EditYStart->SetText(FloatToStrDot(y.lo));
    EditYStop->SetText(FloatToStrDot(y.hi));
    SetAxisRange(*plot_, "Y", y);
}

// Sets up a log Y axis in ohms and the default windows, and styles curve slots 1 to 5, which
// ComputeAndPlot fills in order.
void TFormLCv2::SetDefaultPlot() {
    Graph2D& g = *plot_;
    SetFrequencyPlotDefaults(g, "Impedance (Ohms)", "%.2f");
    g.Y_axis_Lin = false;
    SetDisplayPointCursor(g);
    g.Window_min_default_Lin_Freq = {1e4, 0};
    g.Window_max_default_Lin_Freq = {1e8, 1000};
    g.delta_X_default_Freq = 2e7;
    g.delta_Y_default_Freq = 100;
    g.Window_min_default_Log_Freq = {1e4, 0.1};
    g.Window_max_default_Log_Freq = {1e8, 1000};
    const plat::TColor colors[] = {plat::clRed, plat::clGreen, plat::clBlue, plat::RGBColor(255, 128, 0),
                                   plat::clFuchsia};
    const char* lines[] = {"psDot", "psDot", "psDash", "psSolid", "psSolid"};
    for (int k = 1; k <= 5; ++k) {
        SetCurveLook(g.CourbesSimuProperties(k), colors[k - 1], lines[k - 1], true, "Ellipse");
        g.CourbesSimuProperties(k).CurveWidth = 2;
    }
}

// Reads every field in the order of the list below, even when nothing has changed. The structure
// and filter types are set after the loop in all cases, so they are current even when a field is
// refused.
bool TFormLCv2::SetParametersLC() {
    lc_.SetLinLogScale(sbLinX->Down());
    // The sweep always has the model's largest number of points.
    lc_.SetNbFreq(LCObject::MaxFreq);
    // The fields in the order the model takes them, each with the caption the
    // user knows it by; the first one that is no number or that the model
    // refuses stops the reading.
    double fmin = 0;
    const struct {
        const char* caption;
        std::string text;
        std::function<bool(double)> set;
    } fields[] = {
        {"Freq min (Hz)", EditXstart->Text(), [&](double v) { return (fmin = v) > 0 || lc_.SetFminFmax(v, 1); }},
        {"Freq max (Hz)", EditXstop->Text(), [&](double v) { return lc_.SetFminFmax(fmin, v); }},
        {"Inductor (H)", ComboL->Text(), [&](double v) { return lc_.SetInducResoFiltre(v, 1); }},
        {"Capacitor (F)", ComboC->Text(), [&](double v) { return lc_.SetCapaResoFiltre(v, 1); }},
        {"Resistor (ohm)", EditRes->Text(), [&](double v) { return lc_.SetResReso(v); }},
        {"Load impedance (ohm)", EditZL->Text(), [&](double v) { return lc_.SetZloadFiltre(v); }},
        {"Source impedance (ohm)", EditZS->Text(), [&](double v) { return lc_.SetZsourceFiltre(v); }},
        {"L2 (H)", EditL2->Text(), [&](double v) { return lc_.SetInducResoFiltre(v, 2); }},
        {"C2 (F)", EditC2->Text(), [&](double v) { return lc_.SetCapaResoFiltre(v, 2); }},
    };
    std::string fault;
    for (const auto& f : fields) {
        FieldReader read;
        const double v = read.Number(f.text, f.caption);
        if (!read.Ok())
            fault = read.Error();
        else if (!f.set(v))
            fault = std::string("\"") + f.caption + "\": " + lc_.MessageError;
        // Later fields are not read after a fault, so the model keeps its earlier values for them.
        if (!fault.empty()) break;
    }
    // An index of -1, with nothing selected, maps to the first type.
    lc_.SetResoType(static_cast<TypeResonateurLC>(std::max(RadioGroupResoStruct->ItemIndex(), 0)));
    lc_.SetFiltreType(static_cast<TypeFiltreLC>(std::max(ComboBoxLCfilter->ItemIndex(), 0)));
    ShowFault(fault);
    return fault.empty();
}

// With reactancesOnly, used when only the "at" frequency is wrong, the plot and the other
// read-outs are kept.
void TFormLCv2::ShowFault(const std::string& fault, bool reactancesOnly) {
    if (fault.empty()) {
        // The note of a fault goes once the values are good again; a note of the
        // opening stays.
        if (faultShown_) StatusBarLC->SetSimpleText("");
        faultShown_ = false;
        return;
    }
    // Nothing of the earlier values stays on show: what depends on the field is
    // cleared, and the note names the field to mend.
    LabelZofL->SetCaption("Z(L) is - ohm");
    LabelZofC->SetCaption("Z(C) is - ohm");
    if (!reactancesOnly) {
        for (plat::Edit* e : {EditLC, EditZ0, EditF3dB, EditFasym}) e->SetText("");
    }
    if (plot_ && !reactancesOnly) {
        plot_->RemoveAllCourbe(Simu);
        Redraw();
    }
    StatusBarLC->SetSimpleText(fault + " No result is shown until it is mended.");
    faultShown_ = true;
}

// The frequency only feeds the two reactances. The resonant frequency, sqrt(L/C) and the cut-off
// estimates depend only on the values already in the model.
void TFormLCv2::UpdateResoFreq_ZL_ZC() {
    FieldReader read;
    // Positive refuses 0 and below, which also keeps a zero frequency out of ComputeZ_Capa.
    const double f = read.Positive(EditFreq->Text(), "at :");
    if (!read.Ok()) {
        // Only the two reactances are taken at this frequency.
        ShowFault(read.Error(), true);
        return;
    }
    EditLC->SetText(FormatEngValue(lc_.ComputeResonantFreqLC(), 3));
    LabelZofL->SetCaption("Z(L) is " + FormatEngValue(lc_.ComputeZ_Induc(f), 2) + " ohm");
    LabelZofC->SetCaption("Z(C) is " + FormatEngValue(lc_.ComputeZ_Capa(f), 2) + " ohm");
    EditZ0->SetText(FormatEngValue(LCCharacteristicImpedance(lc_), 3));
    const LCCutOff cut = ComputeLCCutOff(lc_);
    EditF3dB->SetText(FormatEngValue(cut.F3dB, 3));
    EditFasym->SetText(FormatEngValue(cut.Fasym, 3));
}

// When the model cannot fill its tables, the curves already drawn stay. Curve k goes into plot
// slot k + 1, and its point i is paired with lc_.Freq[i].
void TFormLCv2::ComputeAndPlot() {
    if (!plot_ || !lc_.FillAllTable()) return;
    Graph2D& g = *plot_;
    g.RemoveAllCourbe(Simu);
    const std::vector<LCCurve> curves = LCPlotCurves(lc_, filter_, dB_);
    for (std::size_t k = 0; k < curves.size(); ++k) {
        const int n = static_cast<int>(k) + 1;
        g.CreateCourbe(Simu);
        g.CourbesSimuProperties(n).Name = curves[k].Name;
        g.CourbesSimuProperties(n).TypeData = curves[k].TypeData;
        for (std::size_t i = 0; i < curves[k].Values.size(); ++i)
            g.AddPointSource({lc_.Freq[i], curves[k].Values[i]}, Simu, n);
        g.FillGraphVT(Simu, n);
    }
    UpdateTitles();
}

void TFormLCv2::UpdateTitles() {
    if (plot_) plot_->LabelYAxis = LCYAxisTitle(filter_, dB_);
    // Filter curves are a ratio, so they have no unit without dB and "dB" with it. Resonator
    // curves are in "Ohms", or "dBohms" in dB.
    LabelCursorUnitY->SetCaption(filter_ ? (dB_ ? "dB" : "") : (dB_ ? "dBohms" : "Ohms"));
}

void TFormLCv2::Redraw() {
    if (plot_) plot_->UpdateGraph();
}

// After reading the fields, the order is the read-outs, then the curves, then the ranges that
// depend on the curves, and only then the repaint.
void TFormLCv2::ValueChanged() {
    // While an opening fills the controls there is nothing shown to refresh yet.
    if (!plot_ || !SetParametersLC()) return;
    UpdateResoFreq_ZL_ZC();
    ComputeAndPlot();
    FitRanges();
    Redraw();
}

// Index 2 (Two parallel) shows the L2 and C2 fields and the two-branch picture. Index 0, or -1
// with nothing chosen, shows the series picture, and index 1 shows the parallel one.
void TFormLCv2::ShowStructurePictures() {
    const int s = RadioGroupResoStruct->ItemIndex();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelL2, EditL2, LabelC2, EditC2, ImageTwoRLCSeries})
        w->setVisible(s == 2);
    ImageRLCSeries->SetVisible(s <= 0);
    ImageRLCParallel->SetVisible(s == 1);
}

void TFormLCv2::RadioGroupResoStructClick() {
    ShowStructurePictures();
    // Each change of structure overwrites the resistor with that structure's default: 1000 ohm for
    // Parallel and 0.1 ohm for the others.
    EditRes->SetText(RadioGroupResoStruct->ItemIndex() == 1 ? "1000" : "0.1");
    ValueChanged();
}

void TFormLCv2::ComboBoxLCfilterChange() {
    plat::Image* pictures[] = {ImageFilter1_L,  ImageFilter1_C,   ImageFilter2_LC,
                               ImageFilter2_CL, ImageFilter3_LCL, ImageFilter3_CLC};
    // Only the picture at the chosen index is shown; an index of -1 hides all six.
    for (int k = 0; k < 6; ++k) pictures[k]->SetVisible(k == ComboBoxLCfilter->ItemIndex());
    // During an opening plot_ is null, so only the picture changes.
    if (plot_) ValueChanged();
}

void TFormLCv2::ReleaseZoomButtons() {
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
}

// Ends any pending zoom, puts the X range back to the defaults and the Y range back to defaults
// that depend on dB (-20 to 40 or 0.1 to 100). It then lets both ranges follow the values again,
// so FitRanges may widen them once more.
void TFormLCv2::sbRedrawClick() {
    ReleaseZoomButtons();
    if (!plot_) return;
    plot_->inhib_zoom_action();
    EditXstart->SetText(FormatEngValue(DefaultFmin, 2));
    EditXstop->SetText(FormatEngValue(DefaultFmax, 2));
    plot_->ChangeAxisBound("X", "Min", DefaultFmin);
    plot_->ChangeAxisBound("X", "Max", DefaultFmax);
    EditYStart->SetText(dB_ ? "-20" : "0.1");
    EditYStop->SetText(dB_ ? "40" : "100");
    plot_->ChangeAxisBound("Y", "Min", ParseEngValue(EditYStart->Text()));
    plot_->ChangeAxisBound("Y", "Max", ParseEngValue(EditYStop->Text()));
    // Back to ranges that follow the values.
    autoX_ = autoY_ = true;
    ValueChanged();
}

// Switching page does not read the fields again. It only recomputes the curves of the other
// quantity from the model as it stands.
void TFormLCv2::PageChange() {
    filter_ = PageControlLC->ActivePageIndex() == 1;
    UpdateTitles();
    ComputeAndPlot();
    FitRanges();
    Redraw();
}

// Turning dB on forces a linear Y axis, because decibel values can be 0 or negative. Turning it
// off leaves the axis as it is.
void TFormLCv2::sbdBClick() {
    dB_ = sbdB->Down();
    if (dB_) {
        sbLinY->SetDown(true);
        if (plot_) plot_->SwitchLinLogAxis("Lin", "Y");
    }
    UpdateTitles();
    ComputeAndPlot();
    FitRanges();
    Redraw();
}

// A log Y axis is refused in dB, and LinY is pushed down again, which releases LogY in the same
// group.
void TFormLCv2::AxisClick(const char* mode, const char* axis) {
    if (!plot_) return;
    if (std::string(mode) == "Log" && std::string(axis) == "Y" && dB_) {
        // Decibels stay on a linear axis.
        sbLinY->SetDown(true);
        return;
    }
    plot_->SwitchLinLogAxis(mode, axis);
    Redraw();
}

// Both bounds must be positive, in order and accepted by the model. On any fault the sweep, the
// plot and autoX_ are left as they were and only the note changes.
void TFormLCv2::XBoundEntered() {
    if (!plot_) return;
    FieldReader read;
    const double lo = read.Positive(EditXstart->Text(), "Freq min (Hz)");
    const double hi = read.Positive(EditXstop->Text(), "Freq max (Hz)");
    read.Ordered(lo, hi, "Freq min (Hz)", "Freq max (Hz)");
    if (read.Ok() && !lc_.SetFminFmax(lo, hi)) read.Refuse(lc_.MessageError);
    if (!read.Ok()) {
        // The sweep and the plot stay as they were.
        StatusBarLC->SetSimpleText(read.Error() + " The plot is kept.");
        return;
    }
    autoX_ = false;  // the user's range stays
    // The fields are read again so the whole model, and the curves, follow the new sweep.
    if (SetParametersLC()) ComputeAndPlot();
    // Both bounds follow the edits, so the sweep always spans the range shown.
    plot_->ChangeAxisBound("X", "Min", lo);
    plot_->ChangeAxisBound("X", "Max", hi);
}

void TFormLCv2::YBoundEntered(plat::Edit* edit, bool isMin) {
    if (!plot_) return;
    const char* caption = isMin ? "Ampl min" : "Ampl max";
    FieldReader read;
    // A logarithmic axis takes no bound of 0 or below.
    const double v = plot_->Y_axis_Lin ? read.Number(edit->Text(), caption) : read.Positive(edit->Text(), caption);
    const double other = plot_->ReturnAxisBound("Y", isMin ? "Max" : "Min");
    if (isMin) read.Ordered(v, other, "Ampl min", "Ampl max");
    else read.Ordered(other, v, "Ampl min", "Ampl max");
    if (!read.Ok()) {
        edit->SetText(FloatToStrDot(plot_->ReturnAxisBound("Y", isMin ? "Min" : "Max")));
        StatusBarLC->SetSimpleText(read.Error() + " The plot is kept.");
        return;
    }
    plot_->ChangeAxisBound("Y", isMin ? "Min" : "Max", v);
    autoY_ = false;  // the user's range stays
}

// The shared zoom handler works on the three zoom buttons together, so pressing one releases the
// others.
void TFormLCv2::ZoomClick(plat::SpeedButton* button, const char* action) {
    ZoomButtonClick(plot_.get(), button, {sbzoomin, sbzoomout, sbZoomCustom}, action);
}

// Setting each bound to the value the plot already has ends the zoom action without changing the
// range. The edits then mirror it, with X in engineering notation and Y with three decimals.
void TFormLCv2::ReadAxisBoundsBack() {
    Graph2D& g = *plot_;
    const double xMin = g.ReturnAxisBound("X", "Min"), xMax = g.ReturnAxisBound("X", "Max");
    const double yMin = g.ReturnAxisBound("Y", "Min"), yMax = g.ReturnAxisBound("Y", "Max");
    g.ChangeAxisBound("X", "Min", xMin);
    g.ChangeAxisBound("X", "Max", xMax);
    g.ChangeAxisBound("Y", "Min", yMin);
    g.ChangeAxisBound("Y", "Max", yMax);
    EditXstart->SetText(FormatEngValue(xMin, 2));
    EditXstop->SetText(FormatEngValue(xMax, 2));
    EditYStart->SetText(FormatFixed(yMin, 3));
    EditYStop->SetText(FormatFixed(yMax, 3));
}

void TFormLCv2::sbSaveGraphClick() {
    if (!SaveDialogLC.Execute()) return;
    const std::string chosen = SaveDialogLC.FileName;
    // The overwrite check is on the name chosen in the dialog.
    if (FileExists(chosen) &&
        plat::MessageBox("This file already exist. Will you overwrite it?", "Warning", MB_OKCANCEL | MB_ICONQUESTION) !=
            IDOK)
        return;
    LCReportFields f;
    f.Filter = filter_;
    f.dB = dB_;
    f.Created = NowDateTimeText();
    f.FilterItem = ComboBoxLCfilter->Text();
    f.L1 = ComboL->Text();
    f.C1 = ComboC->Text();
    f.R1 = EditRes->Text();
    f.L2 = EditL2->Text();
    f.C2 = EditC2->Text();
    f.Zsource = EditZS->Text();
    f.Zload = EditZL->Text();
    // Any extension on the chosen name is replaced with ".txt". The report takes the model's
    // values plus the field texts as the user typed them.
    WriteTextFileAtomic(StripExtension(chosen) + ".txt", LCReportText(lc_, f));
}

// Closing runs OnClose, which releases the plot.
void TFormLCv2::sbCloseClick() { Close(); }
