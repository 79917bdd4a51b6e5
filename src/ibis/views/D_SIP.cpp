/*
 * Implements the System In Package window and its pin-table window. Each of the two packages has a
 * column of controls: a file edit, centre and rotation edits with up-down arrows, a visibility
 * check and a colour button. The track bars write the camera fields of View. ReadEdits copies the
 * edits into Packages, and Scene combines Packages, the checks and View into one PckScene for the
 * frame. The GL view exists only while the form is shown, or from updateOptions onward if that
 * runs first. A one-second timer repaints it, and every paint rebuilds the scene from the current
 * edits. Nearly every control ends in DrawSIP, which checks the edits before asking for a redraw.
 */
#include "ibis/views/D_SIP.h"

#include "package/model/ui/pck_gl.h"
#include "platform/form_builder.h"
#include "schematic/messages.h"
#include "util/errors.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <cmath>

namespace {
// Used both for Panel3d and for the GL view made inside it, so the view always fills the panel.
constexpr int kPanelWidth = 640, kPanelHeight = 646;

// Package 1 starts with the first material and package 2 with the second. ColorClick later
// replaces only their RGB parts, so the alpha values set here stay for the life of the form.
constexpr std::array<SipMaterial, 2> kInitialMaterials = {
    SipMaterial{{0.9f, 0.9f, 0.9f, 0.98f}, {0.7f, 0.7f, 0.7f, 0.98f}, {0, 0, 0.4f, 0.8f}},
    SipMaterial{{0.9f, 0.9f, 1, 0.98f}, {0.7f, 0.7f, 0.8f, 0.98f}, {0, 0.4f, 0, 0.8f}}};

// Copies red, green and blue only; index 3 (alpha) of the target is left untouched.
void SetRgb(TGLColor& c, const std::array<float, 4>& m) {
    for (int i = 0; i < 3; ++i) c[static_cast<std::size_t>(i)] = m[static_cast<std::size_t>(i)];
}
}  // namespace

// Builds two label-and-grid pairs stacked 220 pixels apart, one per package. Each grid has six
// fixed-width columns and one fixed header row. FillPinInfoGrids resizes the rows to fit each
// package's table.
TFormPackages::TFormPackages() : Form(nullptr, "FormPackages") {
    SetCaption("Info packages");
    setGeometry(192, 110, 696, 480);
    plat::FormBuilder b(this);
    // Wide enough for every caption of the header row.
    const int widths[6] = {70, 110, 92, 92, 110, 64};
    // Pointers to the two member pointers, so the loop can store each new grid in its own field.
    plat::StringGrid** grids[2] = {&StringGridpck1, &StringGridpck2};
    for (int k = 0; k < 2; ++k) {
        const std::string n = std::to_string(k + 1);
        b.AddLabel("LabelPck" + n, "Info Package " + n + " : ", {16, 16 + k * 220, 200, 18});
        plat::StringGrid* g = b.Add<plat::StringGrid>("StringGridpck" + n, {16, 40 + k * 220, 561, 120});
        g->SetColCount(6);
        g->SetRowCount(2);
        g->SetFixedCols(0);
        g->SetFixedRows(1);
        for (int c = 0; c < 6; ++c) g->SetColWidths(c, widths[c]);
        *grids[k] = g;
    }
}

TFormSIP::TFormSIP() : Form(nullptr, "FormSIP") {
    SetCaption("System In Package");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(965, 654);

    plat::FormBuilder b(this);
    Panel3d = b.Add<plat::Panel>("Panel3d", {4, 4, kPanelWidth, kPanelHeight});

    const int x0 = 656;
    // Each package's controls sit in a block 196 pixels below the previous one, in the right-hand
    // column starting at x0.
    for (int k = 0; k < 2; ++k) {
        const std::string n = std::to_string(k + 1);
        const std::string s = "_pck" + n;
        PackageControls& c = Controls[static_cast<std::size_t>(k)];
        const int y = 4 + k * 196;
        b.AddLabel("LabelPackage" + n, "Package " + n, {x0, y, 120, 18});
        c.EditFile = b.AddEdit("Edit" + s, {x0, y + 22, 264, 22});
        c.ButtonSel = b.AddButton("Button_sel" + s, "...", {x0 + 270, y + 22, 30, 22}, [this, k] { SelectPackage(k); });
        // Each field is a label, an edit starting at "0", and an up-down arrow linked to that
        // edit, limited to lo..hi and starting at 0.
        const auto field = [&](const std::string& name, const std::string& caption, int fy, int lo, int hi,
                               plat::Edit*& edit, plat::UpDown*& ud, const std::string& udName) {
            b.AddLabel("Label" + name, caption, {x0, fy + 4, 110, 18});
            edit = b.AddEdit(name, {x0 + 112, fy, 60, 22}, "0");
            ud = b.Add<plat::UpDown>(udName, {0, 0, 16, 22});
            ud->SetMin(lo);
            ud->SetMax(hi);
            ud->SetAssociate(edit);
            ud->SetPosition(0);
        };
        // X and Y centres go from -50 to 50 mm, the height from 0 to 100 mm, and the rotation from
        // -180 to 180 degrees.
        field("Edit_X" + s, "X center (mm)", y + 50, -50, 50, c.EditX, c.UpDownX, "UpDown_X" + s);
        field("Edit_Y" + s, "Y center (mm)", y + 76, -50, 50, c.EditY, c.UpDownY, "UpDown_Y" + s);
        field("Edit_Z" + s, "Z center (mm) ", y + 102, 0, 100, c.EditZ, c.UpDownZ, "UpDown_Z" + s);
        field("Edit_rot" + s, "Rotation (°)", y + 128, -180, 180, c.EditRot, c.UpDownAngle, "UpDown_angle" + s);
        // X and Y arrows go through ShiftClick, which records a step for package 1 before
        // redrawing. Z and rotation arrows only redraw, so their new edit text is read by DrawSIP.
        c.UpDownX->OnClick = [this, k](plat::UpDownButton) { ShiftClick(k, false); };
        c.UpDownY->OnClick = [this, k](plat::UpDownButton) { ShiftClick(k, true); };
        c.UpDownZ->OnClick = [this](plat::UpDownButton) { DrawSIP(); };
        c.UpDownAngle->OnClick = [this](plat::UpDownButton) { DrawSIP(); };
        c.Visible = b.AddCheck("CheckBox_view" + s, "Visible", {x0 + 200, y + 52, 90, 20});
        c.Visible->OnClick = [this] { DrawSIP(); };
        c.ButtonColor = b.AddButton(k == 0 ? "Button_colorPck1" : "Button_colorpck2", "Color Pck" + n,
                                    {x0 + 200, y + 100, 100, 26}, [this, k] { ColorClick(k); });
        // Each package state gets its starting material here, before any colour is chosen.
        Packages[static_cast<std::size_t>(k)].Material = kInitialMaterials[static_cast<std::size_t>(k)];
    }

    // A labelled horizontal track bar with a range and a starting position. The caller sets its
    // OnChange.
    const auto bar = [&](const std::string& name, const std::string& caption, int y, int lo, int hi, int pos) {
        b.AddLabel("Label" + name, caption, {x0, y + 6, 60, 18});
        auto* t = b.Add<plat::TrackBar>(name, {x0 + 62, y, 238, 30});
        t->SetRange(lo, hi);
        t->SetPosition(pos);
        return t;
    };
    // Each bar's handler writes one camera field of View and redraws. updateOptions sets those
    // fields directly and does not move the bars.
    TrackBar_X = bar("TrackBar_X", "X ", 396, -50, 50, -10);
    TrackBar_Y = bar("TrackBar_Y", "Y", 428, -50, 50, 0);
    TrackBar_Z = bar("TrackBar_Z", "Z", 460, 0, 200, 1);
    TrackBar_angle1 = bar("TrackBar_angle1", "Angle 1", 492, 0, 360, 0);
    TrackBar_angle2 = bar("TrackBar_angle2", "Angle 2", 524, -90, 90, 0);
    TrackBar_X->OnChange = [this] { View.PckViewX = TrackBar_X->Position(); DrawSIP(); };
    TrackBar_Y->OnChange = [this] { View.PckViewY = TrackBar_Y->Position(); DrawSIP(); };
    TrackBar_Z->OnChange = [this] { View.PckViewZ = TrackBar_Z->Position(); DrawSIP(); };
    TrackBar_angle1->OnChange = [this] { View.PckAngle1 = TrackBar_angle1->Position(); DrawSIP(); };
    TrackBar_angle2->OnChange = [this] { View.PckAngle2 = TrackBar_angle2->Position(); DrawSIP(); };

    CheckBoxCaracPin = b.AddCheck("CheckBoxCaracPin", "Carac Pins", {x0, 564, 120, 20});
    CheckBoxCaracPin->OnClick = [this] { DrawSIP(); };
    ButtoninfoPck = b.AddButton("ButtoninfoPck", "Info packages", {x0, 614, 120, 30}, [this] { ButtoninfoPckClick(); });
    ButtonClose = b.AddButton("ButtonClose", "Close", {x0 + 180, 614, 120, 30}, [this] { ButtonCloseClick(); });

    OpenDialog.Filter = "Fichier .SYM|*.sym";
    // The timer stays off until CreateView makes the view, and ReleaseView turns it off again.
    Timer1 = new plat::Timer(this, "Timer1");
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(false);
    // The scene is drawn again every second, as the other 3-D views keep
    // theirs: the window shows the frame its view last rendered, and that frame
    // is lost when the window system's window behind the form is replaced (Qt
    // does so when the view first draws in a shown form).
    Timer1->OnTimer = [this] {
        if (PaintBox3d) PaintBox3d->Redraw();
    };
    // The pin-table window is created once here and deleted by the destructor.
    FormPackages = new TFormPackages();

    // The view and its context live while the window is shown; the timer runs only then.
    OnShow = [this] { CreateView(); };
    OnHide = [this] { ReleaseView(); };
}

TFormSIP::~TFormSIP() { delete FormPackages; }

// The early return lets the view made in updateOptions, before the form is shown, be kept when
// OnShow calls this again.
void TFormSIP::CreateView() {
    if (PaintBox3d) return;
    PaintBox3d = new plat::GLView(Panel3d, "PaintBox3d");
    PaintBox3d->setGeometry(0, 0, kPanelWidth, kPanelHeight);
    PaintBox3d->SetPixelFormat(24, 16);
    PaintBox3d->OnInit = [] { PckGLInit(); };
    // Every paint calls Scene, so a frame always reflects the edits as they read at that moment.
    PaintBox3d->OnPaint = [this] { DrawModelViewerFrame(Scene(), View); };
    // Only records where a drag starts. The redraw through DrawSIP also reports an edit that is
    // not a whole number.
    PaintBox3d->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        LastMouseX = x;
        LastMouseY = y;
        DrawSIP();
    };
    PaintBox3d->OnMouseMove = [this](plat::ShiftState s, int x, int y) {
        // The angles change now; the scene shows them at the next drawing.
        if (s & plat::ssLeft) {
            // One step per 10 pixels of movement, rounded to nearest with ties to even. A 25-pixel
            // move gives 2.5, which rounds to 2. The last position is updated on every move, so
            // moves of 5 pixels or less between events add 0.
            View.PckAngle1 += static_cast<int>(std::nearbyint((x - LastMouseX) / 10.0));
            View.PckAngle2 += static_cast<int>(std::nearbyint((LastMouseY - y) / 10.0));
        }
        LastMouseX = x;
        LastMouseY = y;
    };
    PaintBox3d->show();
    // Redrawing starts only once the view exists; the timer handler also checks for a null view.
    Timer1->SetEnabled(true);
}

void TFormSIP::ReleaseView() {
    // The timer is stopped before the view is deleted, and the pointer is set to null, so the
    // timer and DrawSIP see that no view exists.
    Timer1->SetEnabled(false);
    delete PaintBox3d;
    PaintBox3d = nullptr;
}

void TFormSIP::updateOptions() {
    // The view's surface is made before the form is shown, so that the window
    // system's window behind the form is made for it from the start. Made while
    // the form is up, it makes Qt replace that window, and the replaced window
    // shows the panel's plain grey in place of the scene.
    if (!isVisible()) {
        CreateView();
        PaintBox3d->Available();
    }
    // These match the starting camera values of the X, Y and angle bars. The height is set to 5.
    View.PckViewX = -10;
    View.PckViewY = 0;
    View.PckViewZ = 5;
    View.PckAngle1 = View.PckAngle2 = 0;
    // Both packages go back to a zero centre, rotation and shift, and their edits show "0", so the
    // next ReadEdits agrees with the state.
    for (std::size_t k = 0; k < 2; ++k) {
        for (plat::Edit* e : {Controls[k].EditX, Controls[k].EditY, Controls[k].EditZ, Controls[k].EditRot})
            e->SetText("0");
        PackageState& p = Packages[k];
        p.CenterX = p.CenterY = p.CenterZ = p.Rotation = p.ShiftX = p.ShiftY = 0;
    }
}

// All eight values are read into v first and copied only if every one is accepted, so a single bad
// text leaves both packages exactly as they were.
std::string TFormSIP::ReadEdits() {
    FieldReader fields;
    int v[2][4];
    for (std::size_t k = 0; k < 2; ++k) {
        const PackageControls& c = Controls[k];
        const std::string n = "Package " + std::to_string(k + 1) + " ";
        v[k][0] = fields.Whole(c.EditX->Text(), n + "X center (mm)");
        v[k][1] = fields.Whole(c.EditY->Text(), n + "Y center (mm)");
        v[k][2] = fields.Whole(c.EditZ->Text(), n + "Z center (mm)");
        v[k][3] = fields.Whole(c.EditRot->Text(), n + "Rotation (\u00b0)");
    }
    // FieldReader keeps the first refusal, and its text is returned in place of the empty success
    // result.
    if (!fields.Ok()) return fields.Error();
    for (std::size_t k = 0; k < 2; ++k) {
        PackageState& p = Packages[k];
        p.CenterX = v[k][0], p.CenterY = v[k][1], p.CenterZ = v[k][2], p.Rotation = v[k][3];
    }
    return {};
}

bool TFormSIP::ReadEditsOrSay() {
    const std::string refused = ReadEdits();
    if (refused.empty()) return true;
    // The window has no status line: the field is named in a message box.
    ErrorBox(refused);
    return false;
}

// The result of ReadEdits is ignored here, so a paint never shows a message box.
PckScene TFormSIP::Scene() {
    // Drawn from a paint too: a refused text keeps the values drawn last, and
    // the handlers that draw say which field it is.
    ReadEdits();
    std::array<SipPlacement, 2> placed;
    for (std::size_t k = 0; k < 2; ++k) {
        const PackageState& p = Packages[k];
        // The visibility comes from each package's check box at the moment of drawing. The last
        // flag is true for package 2 only.
        placed[k] = {&p.Package, Controls[k].Visible->Checked(), p.CenterX, p.CenterY, p.CenterZ, p.Rotation,
                     p.ShiftX, p.ShiftY, p.Material, k == 1};
    }
    return SipScene(placed[0], placed[1], CheckBoxCaracPin->Checked(), View);
}

void TFormSIP::DrawSIP() {
    // A refused edit stops the redraw after the message box, so the view keeps its last frame.
    if (!ReadEditsOrSay()) return;
    if (PaintBox3d) PaintBox3d->Redraw();
}

// The shift is the new edit value minus the centre last read. If CenterX is 3 and the up arrow
// makes the edit 4, then ShiftX becomes 1, and DrawSIP then reads CenterX as 4. Package 2's arrows
// skip this and only redraw.
void TFormSIP::ShiftClick(int index, bool y) {
    // Package 1's arrows move it by the step between the edit and the value last drawn.
    if (index == 0) {
        PackageState& p = Packages[0];
        FieldReader fields;
        const int at = fields.Whole((y ? Controls[0].EditY : Controls[0].EditX)->Text(),
                                    y ? "Package 1 Y center (mm)" : "Package 1 X center (mm)");
        if (!fields.Ok()) {
            ErrorBox(fields.Error());
            return;
        }
        (y ? p.ShiftY : p.ShiftX) = at - (y ? p.CenterY : p.CenterX);
    }
    DrawSIP();
}

void TFormSIP::SelectPackage(int index) {
    // Cancelling changes nothing. A chosen name that does not exist still makes the package
    // visible and redraws it with whatever it held before.
    if (!OpenDialog.Execute()) return;
    const std::string f = OpenDialog.FileName;
    const std::size_t k = static_cast<std::size_t>(index);
    PackageControls& c = Controls[k];
    PackageState& p = Packages[k];
    std::vector<std::string> messages;
    if (FileExists(f)) {
        c.EditFile->SetText(f);
        messages = ReadSipPackage(ReadTextLines(f), index == 1, p.Package);
        // On a good read, the package's own centre replaces the centre state and is written to the
        // X and Y edits, so the next ReadEdits keeps it.
        if (p.Package.Loaded) {
            p.CenterX = p.Package.CenterX;
            p.CenterY = p.Package.CenterY;
            c.EditX->SetText(std::to_string(p.CenterX));
            c.EditY->SetText(std::to_string(p.CenterY));
        }
        // The pin kinds come from the IBIS file named after the symbol file, and only when that
        // file exists. Without it, no pin kinds are applied.
        const std::string ibis = SipIbisFileName(f);
        if (FileExists(ibis)) ApplySipPinTypes(ReadTextLines(ibis), p.Package);
    }
    c.Visible->SetChecked(true);
    DrawSIP();
    // The reader's messages are joined with line breaks and shown after the redraw, so the loaded
    // package is already on screen.
    if (!messages.empty()) {
        std::string text;
        for (const std::string& m : messages) text += (text.empty() ? "" : "\n") + m;
        plat::ShowMessage(text);
    }
}

void TFormSIP::ColorClick(int index) {
    // The chosen colour sets three material parts with factors 1.0, 0.8 and 0.5. A cancelled
    // dialog still redraws.
    if (ColorDialog1.Execute()) {
        PackageState& p = Packages[static_cast<std::size_t>(index)];
        p.Color = ColorDialog1.Color;
        SetRgb(p.Material.Specular, ColorToMaterial(p.Color, 1.0));
        SetRgb(p.Material.Diffuse, ColorToMaterial(p.Color, 0.8));
        SetRgb(p.Material.Ambient, ColorToMaterial(p.Color, 0.5));
    }
    DrawSIP();
}

void TFormSIP::FillPinInfoGrids() {
    plat::StringGrid* grids[2] = {FormPackages->StringGridpck1, FormPackages->StringGridpck2};
    for (std::size_t k = 0; k < 2; ++k) {
        const SipPackage& p = Packages[k].Package;
        // An unloaded package is shown with the table of an empty SipPackage, so any rows of a
        // previously shown table are replaced.
        const auto rows = p.Loaded ? SipPinTable(p) : SipPinTable(SipPackage{});
        plat::StringGrid* g = grids[k];
        // At least two rows are kept so the one fixed header row always has a row below it. Table
        // row 0 goes into that header row.
        g->SetRowCount(std::max<int>(2, static_cast<int>(rows.size())));
        g->ClearCells();
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int col = 0; col < 6; ++col)
                g->SetCells(col, static_cast<int>(r), rows[r][static_cast<std::size_t>(col)]);
    }
}

// The grids are refilled each time, so the modal window shows the packages as they are now.
void TFormSIP::ButtoninfoPckClick() {
    FillPinInfoGrids();
    FormPackages->ShowModal();
}
