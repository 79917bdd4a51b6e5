/*
 * Implements the 3-D package viewer of the loaded IBIS component. The right panel holds the
 * controls, and the rest of the form holds the GL view. The shared View3d() state carries the
 * rotations, colours, light and pulse count. Controls() takes a snapshot of the widgets, which
 * PrepareView3d, BuildScene and AssignColorToPins take as input. UpdateOptions fills the lists
 * from Ibis() and prepares the leads, and must run before the scene means anything; it then starts
 * the 100 ms animation timer. Every paint rebuilds LastFrame from a new snapshot and draws it with
 * the font made at OnInit.
 */
#include "ibis/views/D_View3d.h"

#include "ibis/reader/D_Ibis.h"
#include "ibis/reader/ibis_tables.h"
#include "ibis/reader/package_map_style.h"
#include "ibis/views/ui/view3d_gl.h"
#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "plot/color_scale.h"
#include "util/rounding.h"

#include <algorithm>

namespace {
// The width of the right-hand control panel; the GL panel takes the remaining client area.
constexpr int kPanel2Width = 262;

// Sets orientation, range and starting position before the constructor assigns any OnChange
// handler.
plat::TrackBar* Bar(plat::FormBuilder& b, const char* name, plat::Bounds at, int lo, int hi, int pos, bool vertical) {
    auto* t = b.Add<plat::TrackBar>(name, at);
    t->SetVertical(vertical);
    t->SetRange(lo, hi);
    t->SetPosition(pos);
    return t;
}
}  // namespace

TFormView3d::TFormView3d() : Form(nullptr, "FormView3d") {
    SetCaption("3D Package Viewer");
    SetBorderStyle(plat::BorderStyle::Dialog);
    SetPosition(plat::FormPosition::ScreenCenter);
    SetClientSize(894, 692);

    plat::FormBuilder b(this);
    Panel2 = b.AddAligned<plat::Panel>("Panel2", plat::Align::Right, kPanel2Width);
    Panel1 = b.AddAligned<plat::Panel>("Panel1", plat::Align::Client);

    b.On(Panel2);
    b.AddLabel("LabelXYZ", "X          Y          Z", {8, 4, 110, 18});
    // The X, Y and Z bars are not stored in View3d(); Controls() reads their positions at each
    // frame.
    TrackBarX = Bar(b, "TrackBarX", {8, 24, 30, 150}, 1, 100, 50, true);
    TrackBarY = Bar(b, "TrackBarY", {44, 24, 30, 150}, 1, 100, 50, true);
    TrackBarZ = Bar(b, "TrackBarZ", {80, 24, 30, 150}, 1, 100, 20, true);
    b.AddLabel("LabelTransp", "Transp.", {112, 4, 50, 18});
    // Positions 1 to 10 map to a transparency of 0.1 to 1.0.
    TrackTransp = Bar(b, "TrackTransp", {120, 24, 30, 150}, 1, 10, 5, true);
    b.AddLabel("LabelLight", "Light position", {160, 4, 96, 18});
    // The bar's position, from -10 to 10, becomes the third component of the light position.
    TrackBarLight = Bar(b, "TrackBarLight", {160, 24, 96, 28}, -10, 10, 4, false);
    b.AddLabel("LabelScale", "Scale", {160, 58, 96, 18});
    TrackScale = Bar(b, "TrackScale", {160, 78, 96, 28}, -10, 10, 0, false);
    sbDemo = b.AddSpeedButton("sbDemo", "Demo", {160, 114, 46, 26}, [this] { sbDemoClick(); });
    // A group of its own that allows all buttons up makes Demo a toggle; sbDemoClick follows its
    // Down state.
    sbDemo->SetGroupIndex(3);
    sbDemo->SetAllowAllUp(true);
    sbClose = b.AddSpeedButton("sbClose", "Close", {210, 114, 46, 26}, [this] { sbCloseClick(); });

    sbColorScale = b.AddSpeedButton("sbColorScale", "Color", {8, 184, 78, 24}, [this] { UpdateColorScale(); });
    sbColorScale->SetHint("Use Color Palette");
    sbHotScale = b.AddSpeedButton("sbHotScale", "Temp.", {92, 184, 78, 24}, [this] { UpdateColorScale(); });
    sbHotScale->SetHint("Use Temperature Palette");
    sbGrayScale = b.AddSpeedButton("sbGrayScale", "Grey", {176, 184, 78, 24}, [this] { UpdateColorScale(); });
    sbGrayScale->SetHint("Use gray-scale palette");
    // The three palette buttons form one group, with "Temp." down at start. UpdateColorScale
    // copies their states to ScalePalette().
    for (plat::SpeedButton* s : {sbColorScale, sbHotScale, sbGrayScale}) s->SetGroupIndex(2);
    sbHotScale->SetDown(true);

    CheckIC = b.AddCheck("CheckIC", "Draw IC", {8, 214, 120, 20});
    CheckIC->SetChecked(true);
    CheckUpperPart = b.AddCheck("CheckUpperPart", "Draw full package ", {128, 214, 130, 20});
    CheckBonding = b.AddCheck("CheckBonding", "Draw bondings", {8, 236, 120, 20});
    CheckBonding->SetChecked(true);
    CheckNC = b.AddCheck("CheckNC", "Draw NC pins", {128, 236, 130, 20});
    CheckNC->SetChecked(true);
    sbColorPackage =
        b.AddSpeedButton("sbColorPackage", "Package color", {8, 262, 122, 26}, [this] { sbColorPackageClick(); });
    sbColorICs = b.AddSpeedButton("sbColorICs", "IC color", {134, 262, 120, 26}, [this] { sbColorICsClick(); });

    b.AddLabel("LabelInformation", "Information", {8, 296, 246, 18});
    b.AddLabel("LabelAddInfo", "Add Electrical Information", {8, 314, 246, 18});
    ComboInfo = b.Add<plat::ComboBox>("ComboInfo", {8, 334, 246, 24});
    ComboInfo->SetStyle(plat::ComboStyle::DropDownList);
    // Controls() passes the item index of this list as InfoIndex.
    ComboInfo->Items().Assign({"(No electrical info) ", "Package Inductance Colors", "Package Inductance Size",
                               "Package Inductance Color+size", "Package Capacitance Colors",
                               "Package Capacitance Size", "Package Capacitance Color+size"});
    ComboInfo->SetItemIndex(0);

    GroupAction = b.Add<plat::GroupBox>("GroupAction", "Action", {4, 364, 254, 178});
    b.On(GroupAction);
    LabelSelect = b.AddLabel("LabelSelect", "Select pins", {8, 20, 150, 18});
    ComboFamily = b.Add<plat::ComboBox>("ComboFamily", {8, 40, 180, 24});
    // A change of family redraws the scene, and BuildFrame then updates the count in the "Select
    // pins" label.
    ComboFamily->OnChange = [this] { DrawScene(); };
    sbFamilyColor = b.AddSpeedButton("sbFamilyColor", "Color", {194, 40, 52, 24}, [this] { sbFamilyColorClick(); });
    LabelLocate = b.AddLabel("LabelLocate", "Locate", {8, 70, 236, 18});
    ComboPins = b.Add<plat::ComboBox>("ComboPins", {8, 90, 238, 24});
    ComboPins->SetStyle(plat::ComboStyle::DropDownList);
    ComboPins->OnChange = [this] { ComboPinsChange(); };
    b.AddLabel("LabelDies", "Select dies", {8, 120, 236, 18});
    ComboDies = b.Add<plat::ComboBox>("ComboDies", {8, 140, 238, 24});
    ComboDies->SetStyle(plat::ComboStyle::DropDownList);
    ComboDies->OnChange = [this] { ComboDiesChange(); };

    b.On(Panel2);
    MemoInfo = b.Add<plat::Memo>("MemoInfo", {4, 548, 254, 140});
    MemoInfo->SetReadOnly(true);
    MemoInfo->SetScrollBars(plat::ScrollStyle::Both);

    // These only redraw; the positions reach the scene through Controls() when the frame is built.
    TrackBarX->OnChange = TrackBarY->OnChange = TrackBarZ->OnChange = [this] { DrawScene(); };
    TrackBarLight->OnChange = [this] { TrackBarLightChange(); };
    // The new transparency is drawn at the next redraw, which the animation timer asks for within
    // 100 ms while it runs.
    TrackTransp->OnChange = [this] { View3d().Transparency = static_cast<float>(TrackTransp->Position()) / 10; };
    // The bar starts at the stored transparency: 0.5 gives position 5. If setting the position
    // fires OnChange, it only writes 5 / 10 back.
    TrackTransp->SetPosition(static_cast<int>(Round(View3d().Transparency * 10)));

    TimerDemo = new plat::Timer(this, "TimerDemo");
    TimerDemo->SetInterval(500);
    TimerDemo->SetEnabled(false);
    TimerDemo->OnTimer = [this] { TimerDemoTimer(); };
    Timer3d = new plat::Timer(this, "Timer3d");
    Timer3d->SetInterval(100);
    Timer3d->SetEnabled(false);
    Timer3d->OnTimer = [this] { Timer3dTimer(); };
    // However the window goes away, the animation and the demo stop with it.
    OnHide = [this] {
        Timer3d->SetEnabled(false);
        TimerDemo->SetEnabled(false);
        sbDemo->SetDown(false);
    };

    // The open dialog defaults to .ibs files and proposes "in.ibs".
    OpenIbis.DefaultExt = "ibs";
    OpenIbis.FileName = "in.ibs";
    OpenIbis.Filter = "Ibis files (*.ibs)|*.ibs|All files (*.*)|*.*";

    View = new plat::GLView(Panel1, "Panel3d");
    plat::SetAlign(View, plat::Align::Client);
    View->SetPixelFormat(16, 16);
    // The light and the font are made in the view's own GL context when it initialises. FontBase
    // is then passed to every frame.
    View->OnInit = [this] {
        View3dGLInit(View3d().ViewerLightPosition);
        FontBase = View3dBuildFont();
    };
    // The frame is rebuilt at each paint, so it always reflects the controls and View3d() as they
    // are at that moment.
    View->OnPaint = [this] {
        BuildFrame();
        DrawView3dFrame(LastFrame, FontBase);
    };
    View->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) { Panel1MouseDown(x, y); };
    View->OnMouseMove = [this](plat::ShiftState s, int x, int y) { Panel1MouseMove(s, x, y); };
}

// A read-only snapshot of the widgets, taken each time a scene is prepared, built or coloured.
View3dControls TFormView3d::Controls() const {
    View3dControls c;
    c.TrackBarX = TrackBarX->Position();
    c.TrackBarY = TrackBarY->Position();
    c.TrackBarZ = TrackBarZ->Position();
    c.TrackScale = TrackScale->Position();
    c.DrawIC = CheckIC->Checked();
    c.DrawFullPackage = CheckUpperPart->Checked();
    c.DrawBondings = CheckBonding->Checked();
    c.InfoIndex = ComboInfo->ItemIndex();
    c.FamilyIndex = ComboFamily->ItemIndex();
    c.FamilyText = ComboFamily->Text();
    c.DiesIndex = ComboDies->ItemIndex();
    return c;
}

void TFormView3d::UpdateOptions() {
    MemoInfo->Lines().Clear();
    MemoInfo->Lines().Add("Ibis information");
    UpdateLabels();
    const IbisState& s = Ibis();
    SetCaption("3D package Viewer - " + s.FileName);

    // The die selector and the locate list from the loaded component.
    std::vector<std::string> dies{"All dies"};
    // At most IbisDies names are listed, from index 1. Item 0 is "All dies".
    for (int d = 1; d <= std::min(s.DieCount, IbisDies); ++d) dies.push_back(s.DieName[static_cast<size_t>(d)]);
    ComboDies->Items().Assign(dies);
    ComboDies->SetItemIndex(0);
    std::vector<std::string> pins;
    // The current die is held to 1..IbisDies before it is used to look up cells.
    const int die = std::clamp(s.CurrentDie, 1, IbisDies);
    for (int n = 1; n <= std::min(s.PinCount, IbisPinListSize - 1); ++n) {
        // A pin number with no cell in the grid is skipped, so later items move up and an item
        // index counts listed pins only.
        const IbisPinCell* c = s.PinGrid.Find(PinListColumnOf(n, die), PinListRowOf(n, die), die);
        if (c) pins.push_back(c->SignalName + "_" + c->PinName);
    }
    const int located = ComboPins->ItemIndex();
    ComboPins->Items().Assign(pins);
    // The located item is kept only if it still falls within the new list.
    if (located >= 0 && located < static_cast<int>(pins.size())) ComboPins->SetItemIndex(located);

    std::vector<std::string> supplies;
    // The family list uses the supply names of the IBIS window if that window is registered;
    // otherwise the list of supplies is empty.
    if (auto* ibis = plat::Registry().Get<TFormIbis>("FormIbis")) supplies = ibis->ComboSupply->Items().ToVector();
    ComboFamily->Items().Assign(FamilyItems(supplies));
    ComboFamily->SetItemIndex(0);

    // The leads are built from the new snapshot before their count is reported. Only then does the
    // animation timer start.
    PrepareView3d(Controls());
    MemoInfo->Lines().Add("Generated " + std::to_string(View3d().LeadSegments.size()) + " leads");
    Timer3d->SetEnabled(true);
}

void TFormView3d::UpdateLabels() {
    for (const std::string& line : DescriptionLines()) MemoInfo->Lines().Add(line);
}

void TFormView3d::AssignColorToPins() { ::AssignColorToPins(Controls()); }

void TFormView3d::UpdateColorScale() {
    // The near-field scan window's palette buttons follow these.
    ScalePalette().GrayDown = sbGrayScale->Down();
    ScalePalette().TemperatureDown = sbHotScale->Down();
}

// The label is updated only when some pins are chosen; with none chosen, the previous count stays
// in the label.
void TFormView3d::BuildFrame() {
    LastFrame = BuildScene(Controls());
    if (LastFrame.chosenPins > 0)
        LabelSelect->SetCaption("Select pins (" + std::to_string(LastFrame.chosenPins) + ")");
}

// Without a usable view, the frame is still built, so the count in the label stays current.
void TFormView3d::DrawScene() {
    if (View->Available())
        View->Redraw();
    else
        BuildFrame();
}

void TFormView3d::TrackBarLightChange() {
    View3d().ViewerLightPosition[2] = static_cast<float>(TrackBarLight->Position());
    // The light is placed in eye coordinates, in the view's own context.
    if (View->MakeCurrent()) {
        View3dSetLight(View3d().ViewerLightPosition);
        View->DoneCurrent();
    }
    DrawScene();
}

void TFormView3d::Panel1MouseDown(int x, int y) {
    View3d().LastMouseX = x;
    View3d().LastMouseY = y;
}

void TFormView3d::Panel1MouseMove(plat::ShiftState shift, int x, int y) {
    if (!(shift & plat::ssLeft)) return;
    View3dState& v = View3d();
    // Rotation changes by half the pixel distance: a 10-pixel drag to the right adds 5 to
    // RotationY, and a vertical drag changes RotationX.
    v.RotationY += static_cast<float>(x - v.LastMouseX) / 2;
    v.RotationX += static_cast<float>(y - v.LastMouseY) / 2;
    v.LastMouseX = x;
    v.LastMouseY = y;
    DrawScene();
}

void TFormView3d::sbDemoClick() { TimerDemo->SetEnabled(sbDemo->Down()); }

// Every 500 ms, RotationY grows by 5, and RotationX is set to 5 more than it, so the two turn
// together.
void TFormView3d::TimerDemoTimer() {
    View3dState& v = View3d();
    v.RotationY += 5;
    v.RotationX = v.RotationY + 5;
    DrawScene();
}

void TFormView3d::Timer3dTimer() {
    // Every 100 ms the pulse count advances and the scene is redrawn.
    ++View3d().PulseCount;
    DrawScene();
}

void TFormView3d::sbColorPackageClick() {
    // The dialog opens with the current body colour. A cancelled dialog still reassigns the pin
    // colours and redraws.
    ColorDialog.Color = View3d().BodyColor;
    if (ColorDialog.Execute()) View3d().BodyColor = ColorDialog.Color;
    AssignColorToPins();
    DrawScene();
}

void TFormView3d::sbColorICsClick() {
    ColorDialog.Color = View3d().DieColor;
    if (ColorDialog.Execute()) View3d().DieColor = ColorDialog.Color;
    DrawScene();
}

void TFormView3d::sbFamilyColorClick() {
    if (!ColorDialog1.Execute()) return;
    View3dState& v = View3d();
    v.LastFamilyColor = ColorDialog1.Color;
    const int i = ComboFamily->ItemIndex();
    // Only items 0 to 127 get a colour of their own; with no item selected (-1), only
    // LastFamilyColor changes.
    if (i >= 0 && i <= 127) v.FamilyColors[static_cast<size_t>(i)] = ColorDialog1.Color;
    AssignColorToPins();
    DrawScene();
}

void TFormView3d::ComboPinsChange() {
    // The locate result gives the label caption and, when it is not empty, a message to show
    // before the redraw.
    const LocateResult r = LocatePin(ComboPins->ItemIndex(), ComboPins->Text());
    LabelLocate->SetCaption(r.Caption);
    if (!r.Message.empty()) plat::ShowMessage(r.Message);
    DrawScene();
}

// Changing the die relays out the scene but does not redraw it; the next paint or timer tick shows
// it.
void TFormView3d::ComboDiesChange() { RelayoutForDie(ComboDies->ItemIndex()); }

void TFormView3d::sbCloseClick() {
    // Timer3d is stopped here as well as in OnHide.
    Timer3d->SetEnabled(false);
    Close();
}
