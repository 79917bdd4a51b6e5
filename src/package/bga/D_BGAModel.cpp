/*
 * An editor for a BGA package model, in two tabs. On "Layer Definition" the user builds a layer
 * table and a die table, and "OK" reads every cell, refuses any bad one by its headings and hands
 * the rows to DefineLayers; only then is "BGA Design" shown. There balls are laid out from the I/O
 * configuration, bonds are placed, and leads, balls and vias are placed by mouse and confirmed
 * with Validate or dropped with Undo. Every handler writes the shared State and Package() and then
 * calls DrawBGA, and each paint rebuilds the scene from them. UpdateOptions or ReadGeo start a
 * session through ResetDesign, and "Save Geometry" sets Saved and closes.
 */
#include "package/bga/D_BGAModel.h"

#include "package/bga/bga_scene.h"
#include "package/model/checked_int.h"
#include "package/model/geo_file.h"
#include "package/model/plain_fields.h"
#include "package/model/ui/pck_gl.h"
#include "platform/form_builder.h"
#include "util/errors.h"
#include "util/field_reader.h"
#include "util/plain_decimal.h"
#include "util/text_words.h"

#include <GL/gl.h>
#include <cmath>

namespace {
// Side in pixels of the square view panel and GL view; PixelToPlane receives it as both width and
// height, so a pointer position maps onto the same square that is drawn.
constexpr int kPanelSize = 500;
// Passed to BgaEditorScene on every paint.
constexpr double kBodyTransparency = 0.3;

// The plane position under the pointer (mm) as "Click at" shows it: to 0.1 um,
// so that the steps of the pixel grid read as the round numbers they are
// (-0.08, not -0.0800000000000001), and never as "-0".
std::string CursorText(double mm) {
    // Rounds to 1e-4 mm; for example 0.00003 mm becomes 0.3 steps, rounds to 0 and shows as "0".
    const double shown = std::round(mm * 1e4) / 1e4;
    // A rounded -0.0 compares equal to 0, so this test also turns it into +0.0 before formatting.
    return ValToStr(shown == 0 ? 0.0 : shown);
}

// A caption with its edit at its right.
plat::Edit* Field(plat::FormBuilder& b, const std::string& name, const std::string& caption, int x, int y,
                  int labelWidth, const std::string& text, plat::Label** label = nullptr,
                  const std::string& labelName = {}) {
    // The label name defaults to "Label" plus the edit's name. The label sits 4 px lower so its
    // text lines up with the 22 px edit, and the 70 px edit starts 4 px past the label's width.
    plat::Label* l = b.AddLabel(labelName.empty() ? "Label" + name : labelName, caption, {x, y + 4, labelWidth, 18});
    if (label) *label = l;
    return b.AddEdit(name, {x + labelWidth + 4, y, 70, 22}, text);
}
}  // namespace

// Builds every control once. Row headings and the starting values of a session come later from
// ResetDesign and UpdateOptions or ReadGeo.
TFormBGAModel::TFormBGAModel() : Form(nullptr, "FormBGAModel") {
    SetCaption("BGA Geometrical Model");
    SetPosition(plat::FormPosition::ScreenCenter);
    SetClientSize(868, 647);

    // The builder adds each control to the parent last given to b.On.
    plat::FormBuilder b(this);
    PageControl = new plat::PageControl(this, "PageControl");
    PageControl->SetBounds(0, 0, 868, 610);
    TabSheetLayer = new plat::TabSheet(PageControl, "TabSheetLayer", "Layer Definition");
    TabSheetDesign = new plat::TabSheet(PageControl, "TabSheetDesign", "BGA Design");

    // "Layer Definition": the layer table with its entry fields, the die table.
    b.On(TabSheetLayer);
    StringGridLayer = b.Add<plat::StringGrid>("StringGridLayer", {10, 10, 470, 170});
    // Columns are the layer name, height, track width and thickness; row 0 holds the headings that
    // ResetDesign writes.
    StringGridLayer->SetColCount(4);
    StringGridLayer->SetRowCount(2);
    const int layerWidths[] = {64, 125, 135, 136};
    for (int c = 0; c < 4; ++c) StringGridLayer->SetColWidths(c, layerWidths[c]);
    EditLayerH = Field(b, "EditLayerH", "Layer Height from Layer 1 (µm)", 500, 14, 230, "100", &LabelLayerH);
    EditLayerTrackW =
        Field(b, "EditLayerTrackW", "Track width on selected layer (µm)", 500, 42, 230, "100", &LabelLayerTrackW);
    EditLayerTrackT =
        Field(b, "EditLayerTrackT", "Track thickness on selected layer (µm)", 500, 70, 230, "100", &LabelLayerTrackT);
    ButtonAddLayer = b.AddButton("ButtonAddLayer", "Add Layer", {500, 104, 110, 28}, [this] { ButtonAddLayerClick(); });
    ButtonRemLayer = b.AddButton("ButtonRemLayer", "Remove Layer", {620, 104, 110, 28}, [this] { ButtonRemLayerClick(); });
    b.AddLabel("LabelDieNumber", "Die Number", {10, 204, 90, 18});
    EditNbDie = b.AddEdit("EditNbDie", {100, 200, 50, 22}, "1");
    // Attached to EditNbDie and limited to 1..MaxBgaDies; its click handler compares the new
    // position with the package's die count.
    UpDownDieNumber = b.Add<plat::UpDown>("UpDownDieNumber", {0, 0, 16, 22});
    UpDownDieNumber->SetMin(1);
    UpDownDieNumber->SetMax(MaxBgaDies);
    UpDownDieNumber->SetAssociate(EditNbDie);
    UpDownDieNumber->SetPosition(1);
    UpDownDieNumber->OnClick = [this](plat::UpDownButton) { UpDownDieNumberClick(); };
    StringGridDie = b.Add<plat::StringGrid>("StringGridDie", {10, 232, 640, 190});
    // Columns are the die name, X, Y and Z centre, length, width and pad number.
    StringGridDie->SetColCount(7);
    StringGridDie->SetRowCount(2);
    // Wide enough for every heading in the window's font.
    const int dieWidths[] = {64, 95, 95, 95, 90, 88, 90};
    for (int c = 0; c < 7; ++c) StringGridDie->SetColWidths(c, dieWidths[c]);
    ButtonDefLayer = b.AddButton("ButtonDefLayer", "OK", {10, 440, 110, 28}, [this] { ButtonDefLayerClick(); });
    // What a model read from a file could not bring back.
    LabelFileNote = b.AddLabel("LabelFileNote", "", {130, 436, 720, 60});
    // With a fixed size and wrapping, a long note stays inside its 720 by 60 box.
    LabelFileNote->SetAutoSize(false);
    LabelFileNote->SetWordWrap(true);

    // "BGA Design": automatic placement, pin and layer choice, manual placement
    // on the left; the view with its track bars on the right.
    b.On(TabSheetDesign);
    b.AddLabel("LabelIOConf", "I/O configurations", {8, 8, 200, 18});
    ComboBoxIOConf = b.Add<plat::ComboBox>("ComboBoxIOConf", {8, 26, 160, 24});
    ComboBoxIOConf->SetStyle(plat::ComboStyle::DropDownList);
    // ButtonBallPlaceClick casts the item index to BgaIOConf, so this order must match that enum's
    // order.
    for (const char* t : {"Fan-In", "Fan-In/Fan-Out", "Fan-Out"}) ComboBoxIOConf->Items().Add(t);
    ComboBoxIOConf->SetItemIndex(0);
    ComboBoxIOConf->OnChange = [this] { ComboBoxIOConfChange(); };
    // Hidden until a configuration other than "Fan-In" is chosen (ComboBoxIOConfChange).
    EditNbIOSide = Field(b, "EditNbIOSide", "Number of side IOs", 8, 56, 180, "26", &LabelIOSide, "LabelIOSide");
    EditNbIOSideWidth =
        Field(b, "EditNbIOSideWidth", "Width of side IOs", 8, 82, 180, "4", &LabelIOSideWidth, "LabelIOSideWidth");
    EditNbIOCenter =
        Field(b, "EditNbIOCenter", "Number of center IOs", 8, 108, 180, "8", &LabelIOcenter, "LabelIOcenter");
    ButtonBallPlace = b.AddButton("ButtonBallPlace", "Ball Placement", {8, 138, 150, 28}, [this] { ButtonBallPlaceClick(); });
    ButtonBondPlacement = b.AddButton("ButtonBondPlacement", "Bonding Placement", {166, 138, 150, 28},
                                      [this] { ButtonBondPlacementClick(); });
    b.AddLabel("LabelPinList", "Pin List", {8, 176, 200, 18});
    ComboBoxPinList = b.Add<plat::ComboBox>("ComboBoxPinList", {8, 194, 160, 24});
    ComboBoxPinList->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxPinList->OnChange = [this] {
        // Combo indexes start at 0 and pin numbers start at 1, so index 0 is pin 1.
        State.BgaCurrentPin = ComboBoxPinList->ItemIndex() + 1;
        DrawBGA();
    };
    b.AddLabel("LabelSelectLayer", "Selected Layer (1 = Bottom layer)", {8, 226, 300, 18});
    ComboBoxSelectLayer = b.Add<plat::ComboBox>("ComboBoxSelectLayer", {8, 244, 160, 24});
    ComboBoxSelectLayer->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxSelectLayer->OnChange = [this] {
        State.BgaSelectedLayer = ComboBoxSelectLayer->ItemIndex() + 1;
        // "Place Via" is offered only when the selected layer is not the last (top) one.
        ButtonPlaceVia->SetVisible(State.BgaSelectedLayer != State.BgaLayerCount);
        DrawBGA();
    };
    b.AddLabel("LabelVisibleLayer", "Visible Layer (1 = Bottom layer)", {8, 276, 300, 18});
    ComboBoxVisibleLayer = b.Add<plat::ComboBox>("ComboBoxVisibleLayer", {8, 294, 160, 24});
    ComboBoxVisibleLayer->SetStyle(plat::ComboStyle::DropDownList);
    ComboBoxVisibleLayer->OnChange = [this] {
        State.BgaVisibleLayer = ComboBoxVisibleLayer->ItemIndex() + 1;
        DrawBGA();
    };
    ButtonPlaceLead = b.AddButton("ButtonPlaceLead", "Place Lead", {8, 330, 100, 28}, [this] { ButtonPlaceLeadClick(); });
    ButtonPlaceBall = b.AddButton("ButtonPlaceBall", "Place Ball", {114, 330, 100, 28}, [this] { ButtonPlaceBallClick(); });
    ButtonPlaceVia = b.AddButton("ButtonPlaceVia", "Place Via", {220, 330, 100, 28}, [this] { ButtonPlaceViaClick(); });
    EditX1 = Field(b, "EditX1", "X1 (mm)", 8, 366, 80, "", &LabelX1, "LabelX1");
    EditY1 = Field(b, "EditY1", "Y1 (mm)", 170, 366, 70, "", &LabelY1, "LabelY1");
    EditX2 = Field(b, "EditX2", "X2 (mm)", 8, 392, 80, "", &LabelX2, "LabelX2");
    EditY2 = Field(b, "EditY2", "Y2 (mm)", 170, 392, 70, "", &LabelY2, "LabelY2");
    EditW = Field(b, "EditW", "Width (mm)", 8, 418, 80, "", &LabelW, "LabelW");
    EditT = Field(b, "EditT", "Thickness (mm)", 170, 418, 70, "", &LabelT, "LabelT");
    EditR = Field(b, "EditR", "Diameter (µm)", 8, 444, 80, "", &LabelR, "LabelR");
    sbValidate = b.AddSpeedButton("sbValidate", "Validate", {8, 478, 100, 28}, [this] { sbValidateClick(); });
    sbUndo = b.AddSpeedButton("sbUndo", "Undo", {114, 478, 100, 28}, [this] { sbUndoClick(); });
    b.AddLabel("LabelClickAt", "Click at:", {8, 520, 60, 18});
    b.AddLabel("LabelXcursor", "X =", {70, 520, 30, 18});
    // Filled on each mouse move over the view, in plane millimetres.
    EditXcursor = b.AddEdit("EditXcursor", {100, 516, 70, 22});
    b.AddLabel("LabelYcursor", "Y =", {180, 520, 30, 18});
    EditYcursor = b.AddEdit("EditYcursor", {210, 516, 70, 22});
    CheckBoxGrid = b.AddCheck("CheckBoxGrid", "Grid Visible", {8, 548, 150, 20});
    // Each paint reads Checked, so a redraw is enough to show or hide the grid.
    CheckBoxGrid->OnClick = [this] { DrawBGA(); };
    // Holds the GL view, which CreateView makes and ReleaseView frees.
    Panel3d = b.Add<plat::Panel>("Panel3d", {350, 4, kPanelSize, kPanelSize});
    // Three bars in a row at x = 350, 518 and 686. Each has a 16 px label (named "Label" plus the
    // bar's name) followed by a bar with range -10..10, starting at 0.
    const struct {
        plat::TrackBar** bar;
        const char *name, *caption;
        int x;
    } bars[] = {{&TrackBar_X, "TrackBar_X", "X ", 350}, {&TrackBar_Y, "TrackBar_Y", "Y", 518},
                {&TrackBar_Z, "TrackBar_Z", "Z", 686}};
    for (const auto& t : bars) {
        b.AddLabel(std::string("Label") + t.name, t.caption, {t.x, 518, 16, 18});
        *t.bar = b.Add<plat::TrackBar>(t.name, {t.x + 16, 510, 148, 30});
        (*t.bar)->SetRange(-10, 10);
        (*t.bar)->SetPosition(0);
    }
    TrackBar_X->OnChange = [this] {
        State.BgaViewX = TrackBar_X->Position();
        DrawBGA();
    };
    TrackBar_Y->OnChange = [this] {
        State.BgaViewY = TrackBar_Y->Position();
        DrawBGA();
    };
    TrackBar_Z->OnChange = [this] {
        State.BgaViewZ = TrackBar_Z->Position();
        // Z also moves the view extent: position 4 gives BgaBaseExtent - 4, and -4 gives
        // BgaBaseExtent + 4.
        State.BgaExtent = State.BgaBaseExtent - State.BgaViewZ;
        DrawBGA();
    };

    // Back on the form itself, so the button sits below the 610 px page control instead of on a
    // tab.
    b.On(this);
    sbClose = b.AddSpeedButton("sbClose", "Save Geometry", {740, 614, 120, 28}, [this] { sbCloseClick(); });

    Timer1 = new plat::Timer(this, "Timer1");
    // Disabled here; the view's OnInit starts it, and each tick redraws.
    Timer1->SetInterval(50);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this] { DrawBGA(); };
    // Used by ReadGeo to choose the .geo file.
    OpenDialogGeo.DefaultExt = "geo";
    OpenDialogGeo.Filter = "Fichier Géométrie .geo|*.geo";

    // The view and its context live while the editor is shown; the timer runs
    // only then.
    OnShow = [this] { CreateView(); };
    OnHide = [this] { ReleaseView(); };
    // No placing is in progress at the start, so the placement fields and buttons begin hidden.
    HidePlacementFields();
}

void TFormBGAModel::CreateView() {
    // A repeated OnShow keeps the existing view instead of making a second one.
    if (PaintBox3d) return;
    PaintBox3d = new plat::GLView(Panel3d, "PaintBox3d");
    PaintBox3d->setGeometry(0, 0, kPanelSize, kPanelSize);
    PaintBox3d->SetPixelFormat(16, 16);
    // Runs once the GL context exists. It sets the lights and returns the view offsets and extent
    // to their starting values, so each new view starts unmoved.
    PaintBox3d->OnInit = [this] {
        PckGLInit();
        glEnable(GL_LIGHT1);
        State.BgaViewX = State.BgaViewY = State.BgaViewZ = 0;
        State.BgaExtent = State.BgaBaseExtent;
        // The timer starts only after GL setup, so no tick draws into an uninitialised view.
        Timer1->SetEnabled(true);
    };
    PaintBox3d->OnPaint = [this] {
        // The scene is rebuilt from Package() and State on each paint, so any change to them shows
        // at the next Redraw.
        DrawBgaEditorFrame(BgaEditorScene(Package(), State, CheckBoxGrid->Checked(), kBodyTransparency),
                           State.BgaViewX, State.BgaViewY, State.BgaViewZ);
    };
    PaintBox3d->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) { Panel3DMouseDown(x, y); };
    PaintBox3d->OnMouseMove = [this](plat::ShiftState s, int x, int y) { Panel3DMouseMove(s, x, y); };
    PaintBox3d->OnMouseUp = [this](plat::MouseButton, plat::ShiftState, int x, int y) { Panel3DMouseUp(x, y); };
    PaintBox3d->show();
}

void TFormBGAModel::ReleaseView() {
    // The timer is stopped before the view is deleted, so no tick redraws a freed view.
    Timer1->SetEnabled(false);
    delete PaintBox3d;
    // Cleared so DrawBGA does nothing while hidden and CreateView builds a new view on the next
    // show. A second ReleaseView, from OnHide after sbCloseClick, deletes a null pointer, which
    // does nothing.
    PaintBox3d = nullptr;
}

void TFormBGAModel::DrawBGA() {
    // Does nothing while no view exists.
    if (PaintBox3d) PaintBox3d->Redraw();
}

void TFormBGAModel::HidePlacementFields() {
    // Hides all seven placement edits, their labels, Validate and Undo.
    for (plat::Edit* e : {EditX1, EditY1, EditX2, EditY2, EditW, EditT, EditR}) e->Hide();
    for (plat::Label* l : {LabelX1, LabelY1, LabelX2, LabelY2, LabelW, LabelT, LabelR}) l->Hide();
    sbValidate->Hide();
    sbUndo->Hide();
}

// points shows X1/Y1, ends shows X2/Y2, sizes shows W/T and diameter shows R. A lead uses (true,
// true, true, false), and a ball or via uses (true, false, false, true). Validate and Undo are
// always shown.
void TFormBGAModel::ShowPlacementFields(bool points, bool ends, bool sizes, bool diameter) {
    EditX1->SetVisible(points);
    LabelX1->SetVisible(points);
    EditY1->SetVisible(points);
    LabelY1->SetVisible(points);
    for (plat::Edit* e : {EditX2, EditY2}) e->SetVisible(ends);
    for (plat::Label* l : {LabelX2, LabelY2}) l->SetVisible(ends);
    for (plat::Edit* e : {EditW, EditT}) e->SetVisible(sizes);
    for (plat::Label* l : {LabelW, LabelT}) l->SetVisible(sizes);
    EditR->SetVisible(diameter);
    LabelR->SetVisible(diameter);
    sbValidate->Show();
    sbUndo->Show();
}

// The state every refresh starts from: the layer tab, one layer, no placing.
void TFormBGAModel::ResetDesign() {
    // Cleared here, so ReadGeo must set it after calling ResetDesign, not before.
    State.BgaReadFromFile = false;
    PageControl->SetActivePage(TabSheetLayer);
    // The design tab stays hidden until "OK" has defined the layers.
    TabSheetDesign->SetTabVisible(false);
    State.BgaLayerCount = 1;
    State.BgaLayersDefined = false;
    State.BgaPlaceLead = State.BgaPlaceBall = State.BgaPlaceVia = false;
    State.BgaPointSet = State.BgaEndMoved = false;
    // Two rows are the heading and layer 1, so any extra layer rows are dropped.
    StringGridLayer->SetRowCount(2);
    StringGridLayer->SetCells(1, 0, "Layer Height (µm)");
    StringGridLayer->SetCells(2, 0, "Track Width (µm)");
    StringGridLayer->SetCells(3, 0, "Track Thickness (µm)");
    StringGridLayer->SetCells(0, 1, "Layer 1");
    // Layer 1 is the height reference of 0 for the other layers.
    StringGridLayer->SetCells(1, 1, "0");
    const char* dieHeadings[] = {"", "X Center (mm)", "Y Center (mm)", "Z Center (mm)", "Length (µm)", "Width (µm)",
                                 "Pad Number"};
    // Starts at column 1 because the corner heading is left as it is.
    for (int c = 1; c < 7; ++c) StringGridDie->SetCells(c, 0, dieHeadings[c]);
    StringGridDie->SetCells(0, 1, "Die n°1");
    ComboBoxIOConf->SetItemIndex(0);
    for (plat::Edit* e : {EditNbIOSide, EditNbIOSideWidth, EditNbIOCenter}) e->Hide();
    for (plat::Label* l : {LabelIOSide, LabelIOSideWidth, LabelIOcenter}) l->Hide();
    HidePlacementFields();
    LabelFileNote->SetCaption("");
    // Only "Save Geometry" sets this back to true.
    Saved = false;
}

void TFormBGAModel::UpdateOptions() {
    ResetDesign();
    const PackageState& p = Package();
    // Ten times the package's pin width and height; for example, a PinWidth of 10 gives "100".
    EditLayerTrackW->SetText(std::to_string(10 * p.PinWidth));
    EditLayerTrackT->SetText(std::to_string(10 * p.PinHeight));
    StringGridLayer->SetCells(2, 1, EditLayerTrackW->Text());
    StringGridLayer->SetCells(3, 1, EditLayerTrackT->Text());
    StringGridDie->SetRowCount(2);
    // Fills columns 1..6 of die 1 in order from row[0..5], so the pad number is the package's pin
    // count.
    const std::string row[] = {"0", "0", Source.dieHeight, Source.dieWidth, Source.dieLength, std::to_string(p.PinCount)};
    for (int c = 1; c < 7; ++c) StringGridDie->SetCells(c, 1, row[c - 1]);
    UpDownDieNumber->SetPosition(1);
    // Bond placement is shown only once balls are placed or a file has been read.
    ButtonBondPlacement->Hide();
    // The pin list is filled by ball placement, and both layer lists are filled by "OK".
    ComboBoxPinList->Items().Clear();
    ComboBoxSelectLayer->Items().Clear();
    ComboBoxVisibleLayer->Items().Clear();
    State.BgaEndMoved = false;
    DrawBGA();
}

bool TFormBGAModel::ReadGeo() {
    // A cancelled dialog or a failed read returns false before ResetDesign, so the form keeps what
    // it showed.
    if (!OpenDialogGeo.Execute()) return false;
    BgaEditorTables tables;
    if (!ReadGeoForEditor(OpenDialogGeo.FileName, Package(), tables)) return false;
    ResetDesign();
    State.BgaReadFromFile = true;
    ComboBoxPinList->Items().Clear();
    for (const std::string& name : tables.PinList) ComboBoxPinList->Items().Add(name);
    ComboBoxPinList->SetItemIndex(tables.PinListIndex);
    // Keeps the die count within 1..MaxBgaDies; for example, a file's 0 gives 1.
    UpDownDieNumber->SetPosition(std::max(1, std::min(tables.DieNumber, MaxBgaDies)));
    // DieGrid's row 0 holds the headings, so data rows are copied from 1 and the headings come
    // from front().
    StringGridDie->SetRowCount(static_cast<int>(tables.DieGrid.size()));
    for (std::size_t r = 1; r < tables.DieGrid.size(); ++r)
        for (int c = 0; c < 7; ++c) StringGridDie->SetCells(c, static_cast<int>(r), tables.DieGrid[r][c]);
    for (int c = 1; c < 7; ++c) StringGridDie->SetCells(c, 0, tables.DieGrid.front()[c]);
    // The file keeps no pad count: the dies take the pads of a new design, the
    // file's pins on the first die and none on the others, and every die row
    // its heading, so that "OK" can go on.
    const std::string pins = std::to_string(tables.PinList.size());
    // For example, with three dies and 40 pins, die 1 gets "40", dies 2 and 3 get "0" with
    // headings "Die n° 2" and "Die n° 3", and die 1 keeps the file's own name.
    for (int r = 1; r < static_cast<int>(tables.DieGrid.size()); ++r) {
        if (r > 1) StringGridDie->SetCells(0, r, "Die n° " + std::to_string(r));
        StringGridDie->SetCells(6, r, r == 1 ? pins : "0");
    }
    // Nor a layer stack: the first layer as a fresh design has it.
    const PackageState& p = Package();
    // The same track sizes that UpdateOptions gives a new design.
    StringGridLayer->SetCells(2, 1, std::to_string(10 * p.PinWidth));
    StringGridLayer->SetCells(3, 1, std::to_string(10 * p.PinHeight));
    LabelFileNote->SetCaption("A .geo file keeps no layer stack and no pad count: the layers start again from "
                              "\"Layer 1\" alone, and \"Pad Number\" gives die 1 the file's " + pins +
                              " pins and the other dies none. Add the layers and set the pads again before \"OK\".");
    // The file brings its pins, so bonds can be placed straight away.
    ButtonBondPlacement->Show();
    ComboBoxSelectLayer->Items().Clear();
    ComboBoxVisibleLayer->Items().Clear();
    DrawBGA();
    return true;
}

void TFormBGAModel::ButtonAddLayerClick() {
    // The layer table holds six layers; a seventh is refused here rather than at "OK".
    if (State.BgaLayerCount >= MaxBgaLayers) throw RangeError();
    // So is a field that "OK" could not read, by its label: a height above
    // layer 1, a track width and thickness above 0.
    FieldReader fields;
    // Each problem is recorded in fields, and Ok is checked only after all three reads, so a row
    // is added only when every field passes.
    ReadPlainField(fields, EditLayerH->Text(), LabelLayerH->Caption(), PlainField::Number);
    ReadPlainField(fields, EditLayerTrackW->Text(), LabelLayerTrackW->Caption(), PlainField::Positive);
    ReadPlainField(fields, EditLayerTrackT->Text(), LabelLayerTrackT->Caption(), PlainField::Positive);
    if (!fields.Ok()) throw GeometryRefused(fields.Error());
    // Row k holds layer k under the heading row, so going from one layer to two gives 3 rows and
    // "Layer 2".
    State.BgaLayerCount += 1;
    const int k = State.BgaLayerCount;
    StringGridLayer->SetRowCount(k + 1);
    StringGridLayer->SetCells(0, k, "Layer " + std::to_string(k));
    StringGridLayer->SetCells(1, k, EditLayerH->Text());
    StringGridLayer->SetCells(2, k, EditLayerTrackW->Text());
    StringGridLayer->SetCells(3, k, EditLayerTrackT->Text());
}

void TFormBGAModel::ButtonRemLayerClick() {
    // Layer 1 is never removed.
    if (State.BgaLayerCount <= 1) return;
    // With three layers, row 3 is blanked, the row count becomes 3 (rows 0..2) and the count
    // becomes 2.
    for (int c = 0; c < 4; ++c) StringGridLayer->SetCells(c, State.BgaLayerCount, "");
    StringGridLayer->SetRowCount(State.BgaLayerCount);
    State.BgaLayerCount -= 1;
}

void TFormBGAModel::UpDownDieNumberClick() {
    PackageState& p = Package();
    // The arrow has already moved the position, so a position above the die count adds a die and
    // any other position removes the last die. For example, with 2 dies and position 3 the count
    // becomes 3, the grid 4 rows and the new row "Die n° 3".
    if (UpDownDieNumber->Position() > p.DieCount) {
        // Keeps the die count at MaxBgaDies or fewer.
        if (p.DieCount >= MaxBgaDies) throw RangeError();
        p.DieCount += 1;
        StringGridDie->SetRowCount(p.DieCount + 1);
        StringGridDie->SetCells(0, p.DieCount, "Die n° " + std::to_string(p.DieCount));
    } else if (p.DieCount > 1) {
        // Blanks the last die row before the row count drops it.
        for (int c = 0; c < 6; ++c) StringGridDie->SetCells(c, p.DieCount, "");
        StringGridDie->SetRowCount(p.DieCount);
        p.DieCount -= 1;
    }
}

void TFormBGAModel::ButtonDefLayerClick() {
    PackageState& p = Package();
    // A cell is named by its column's heading and its row's: "Pad Number of Die n°1".
    FieldReader fields;
    // Each read records any problem in fields under the cell's column heading and row name.
    const auto cell = [&fields](plat::StringGrid* g, int c, int r, PlainField kind) {
        return ReadPlainField(fields, g->Cells(c, r), g->Cells(c, 0) + " of " + g->Cells(0, r), kind);
    };
    std::vector<BgaLayerRow> layers;
    // Rows 1..count of the layer table, one per layer.
    for (int i = 1; i <= State.BgaLayerCount; ++i)
        layers.push_back({cell(StringGridLayer, 1, i, PlainField::Number), cell(StringGridLayer, 2, i, PlainField::Number),
                          cell(StringGridLayer, 3, i, PlainField::Number)});
    std::vector<BgaDieRow> dies;
    if (p.DieCount > MaxBgaDies) throw RangeError();
    for (int i = 1; i <= p.DieCount; ++i) {
        BgaDieRow d;
        d.x = cell(StringGridDie, 1, i, PlainField::Number);
        d.y = cell(StringGridDie, 2, i, PlainField::Number);
        d.z = cell(StringGridDie, 3, i, PlainField::Number);
        d.length = cell(StringGridDie, 4, i, PlainField::Number);
        d.width = cell(StringGridDie, 5, i, PlainField::Number);
        // Read as a whole number, then narrowed to int.
        d.pads = static_cast<int>(cell(StringGridDie, 6, i, PlainField::Whole));
        dies.push_back(d);
    }
    // Every cell is read before anything is refused, so DefineLayers receives either all rows or
    // none.
    if (!fields.Ok()) throw GeometryRefused(fields.Error());
    DefineLayers(layers, dies, p, State);
    // Both layer lists are emptied by UpdateOptions and ReadGeo, then filled here with "Layer
    // 1".."Layer N".
    for (int i = 1; i <= State.BgaLayerCount; ++i) {
        ComboBoxVisibleLayer->Items().Add("Layer " + std::to_string(i));
        ComboBoxSelectLayer->Items().Add("Layer " + std::to_string(i));
    }
    TabSheetDesign->SetTabVisible(true);
    PageControl->SetActivePage(TabSheetDesign);
    ComboBoxVisibleLayer->SetItemIndex(0);
    ComboBoxSelectLayer->SetItemIndex(0);
    // Uses the selected layer as State holds it after DefineLayers.
    ButtonPlaceVia->SetVisible(State.BgaSelectedLayer != State.BgaLayerCount);
    DrawBGA();
}

void TFormBGAModel::ComboBoxIOConfChange() {
    // Only "Fan-In" (index 0) hides the three count fields.
    const bool counts = ComboBoxIOConf->ItemIndex() != 0;
    for (plat::Edit* e : {EditNbIOSide, EditNbIOSideWidth, EditNbIOCenter}) e->SetVisible(counts);
    for (plat::Label* l : {LabelIOSide, LabelIOSideWidth, LabelIOcenter}) l->SetVisible(counts);
}

void TFormBGAModel::ButtonBallPlaceClick() {
    PackageState& p = Package();
    // The max turns a missing selection (-1) into index 0.
    const BgaIOConf conf = static_cast<BgaIOConf>(std::max(0, ComboBoxIOConf->ItemIndex()));
    // The counts lay out a Fan-In/Fan-Out grid alone. A ring without a centre
    // block is a layout of its own, so the centre may hold 0.
    int side = 0, width = 0, center = 0;
    // Only Fan-In/Fan-Out reads the counts; other configurations pass zeros.
    if (conf == BgaIOConf::FanInFanOut) {
        FieldReader read;
        // Side count and width are read with Count. The centre is read as a whole number and
        // checked for < 0 only when nothing was refused yet, so a single message is given and 0 is
        // accepted.
        side = read.Count(EditNbIOSide->Text(), LabelIOSide->Caption());
        width = read.Count(EditNbIOSideWidth->Text(), LabelIOSideWidth->Caption());
        center = read.Whole(EditNbIOCenter->Text(), LabelIOcenter->Caption());
        if (read.Ok() && center < 0)
            read.Refuse("The field " + Quoted(FieldReader::Name(LabelIOcenter->Caption())) +
                        " needs a whole number of 0 or more: " + Quoted(EditNbIOCenter->Text()) + " is not one.");
        if (!read.Ok()) throw GeometryRefused(read.Error());
    }
    // Lays out the balls for the configuration and pin count, then stores them in the package.
    PlaceBalls(BgaBallGrid(conf, p.PinCount, side, width, center), p);
    for (const std::string& name : BgaPinListNames(p)) ComboBoxPinList->Items().Add(name);
    ComboBoxPinList->SetItemIndex(0);
    // Selects pin 1, matching item index 0.
    State.BgaCurrentPin = 1;
    ButtonBondPlacement->Show();
    DrawBGA();
}

void TFormBGAModel::ButtonBondPlacementClick() {
    PlaceBonds(Package(), State);
    DrawBGA();
}

void TFormBGAModel::ButtonPlaceLeadClick() {
    // The selected layer's track width and thickness become the lead's default W and T.
    const BgaLayerType& layer = BgaLayer(State, State.BgaSelectedLayer);
    ShowPlacementFields(true, true, true, false);
    EditW->SetText(ValToStr(layer.track_width));
    EditT->SetText(ValToStr(layer.track_thickness));
    // While set, pointer down, move and up capture the lead's points.
    State.BgaPlaceLead = true;
}

void TFormBGAModel::ButtonPlaceBallClick() {
    ShowPlacementFields(true, false, false, true);
    // Default diameter texts come from Source, for balls here and for vias below.
    EditR->SetText(Source.ballDiameter);
    State.BgaPlaceBall = true;
}

void TFormBGAModel::ButtonPlaceViaClick() {
    ShowPlacementFields(true, false, false, true);
    EditR->SetText(Source.viaDiameter);
    State.BgaPlaceVia = true;
}

void TFormBGAModel::Panel3DMouseDown(int x, int y) {
    // Maps the pixel to plane millimetres for the current view state.
    const PlanePoint p = PixelToPlane(x, y, kPanelSize, kPanelSize, State);
    BgaMouseDown(p, Package(), State);
    // While placing, the first point BgaMouseDown left in State is shown in X1/Y1.
    if (State.BgaPlaceLead || State.BgaPlaceBall || State.BgaPlaceVia) {
        EditX1->SetText(ValToStr(State.BgaFirstX));
        EditY1->SetText(ValToStr(State.BgaFirstY));
    }
    DrawBGA();
}

void TFormBGAModel::Panel3DMouseMove(plat::ShiftState shift, int x, int y) {
    const PlanePoint p = PixelToPlane(x, y, kPanelSize, kPanelSize, State);
    // Cursor coordinates are updated on every move, placing or not.
    EditXcursor->SetText(CursorText(p.x));
    EditYcursor->SetText(CursorText(p.y));
    // Only lead placing with the left button held drags. Once the first point is set, the second
    // point follows the pointer.
    if (State.BgaPlaceLead && (shift & plat::ssLeft)) {
        State.BgaMouseX = x;
        State.BgaMouseY = y;
        if (State.BgaPointSet) {
            State.BgaSecondX = p.x;
            State.BgaSecondY = p.y;
        }
        DrawBGA();
    }
}

void TFormBGAModel::Panel3DMouseUp(int x, int y) {
    const PlanePoint p = PixelToPlane(x, y, kPanelSize, kPanelSize, State);
    // Taken before BgaMouseUp, which may change these flags.
    const bool ended = State.BgaPlaceLead && State.BgaPointSet;
    BgaMouseUp(p, Package(), State);
    // X2/Y2 are written only if BgaMouseUp moved the end.
    if (ended && State.BgaEndMoved) {
        EditX2->SetText(ValToStr(State.BgaSecondX));
        EditY2->SetText(ValToStr(State.BgaSecondY));
        State.BgaMouseX = x;
        State.BgaMouseY = y;
    }
    DrawBGA();
}

void TFormBGAModel::sbValidateClick() {
    // Taken before BgaValidate, which may change the placing flags.
    const bool via = State.BgaPlaceVia;
    BgaValidateFields f;
    FieldReader read;
    if (State.BgaPlaceLead) {
        // W and T are read only for a lead, and the diameter only for a ball or via.
        f.w = read.Positive(EditW->Text(), LabelW->Caption());
        f.t = read.Positive(EditT->Text(), LabelT->Caption());
    }
    if (State.BgaPlaceBall || State.BgaPlaceVia) f.diameterUm = read.Positive(EditR->Text(), LabelR->Caption());
    // A size that is no number or not above 0 is refused before anything is
    // placed; the placing goes on with the fields as the user left them.
    if (!read.Ok()) throw GeometryRefused(read.Error());
    BgaValidate(f, Package(), State);
    if (via) {
        // A via may change the selected layer; the combo and the "Place Via" button follow it
        // (index = layer - 1).
        ComboBoxSelectLayer->SetItemIndex(State.BgaSelectedLayer - 1);
        ButtonPlaceVia->SetVisible(State.BgaSelectedLayer != State.BgaLayerCount);
    }
    HidePlacementFields();
    // Cleared so the next lead takes its defaults from its layer again.
    EditW->SetText("");
    EditT->SetText("");
    DrawBGA();
}

void TFormBGAModel::sbUndoClick() {
    // Drops the placement in progress, then clears the fields just as Validate does.
    BgaUndo(State);
    HidePlacementFields();
    EditW->SetText("");
    EditT->SetText("");
    DrawBGA();
}

void TFormBGAModel::sbCloseClick() {
    // Set before the view is released and the form closed, so the caller can tell a save from a
    // plain close.
    Saved = true;
    ReleaseView();
    Close();
}
