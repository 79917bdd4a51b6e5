/*
 * Builds the three-tab packaging window in code: each control is placed through a FormBuilder that
 * is pointed at a tab or group box first, and captions_ maps every number edit to its caption so
 * NumberFieldsRead can name a bad field in the status line. The view's track bars write their
 * positions into PckView or PckTransparency and redraw the GL view. UpdateOptions resets the
 * window before it is shown, and it refreshes the bar labels under refreshingBars_ so that nothing
 * is written back or drawn. BuildResultsView and WireModelCommands run last because they attach
 * handlers to controls the constructor has already created.
 */
#include "package/extraction/D_Pck.h"

#include "package/extraction/extraction.h"
#include "package/extraction/extraction_results.h"
#include "package/model/plain_fields.h"
#include "package/model/ui/pck_gl.h"
#include "platform/form_builder.h"
#include "package/model/checked_int.h"
#include "util/errors.h"
#include "util/field_reader.h"
#include "util/plain_decimal.h"
#include "util/text_words.h"
#include "util/types.h"

#include <string>
#include <vector>

namespace {
// A caption and its edit, one row of a column of fields.
plat::Edit* Field(plat::FormBuilder& b, const std::string& name, const std::string& caption, int x, int y,
                  const std::string& text, plat::Label** label = nullptr, const std::string& labelName = {}) {
    // The label is named "Label" plus the edit's name unless a name is given, and sits 4 px lower
    // so its text lines up with the edit. The edit starts 175 px to the right: for "EditX" at x
    // 10, y 204, the label "LabelEditX" is at (10, 208) and the edit at (185, 204).
    plat::Label* l = b.AddLabel(labelName.empty() ? "Label" + name : labelName, caption, {x, y + 4, 170, 18});
    // The label pointer is optional; only the ball, via and die-number rows keep theirs, because
    // those labels are later shown and hidden.
    if (label) *label = l;
    return b.AddEdit(name, {x + 175, y, 70, 22}, text);
}

// Every bar shares one column: caption at x 530, bar at 620, position label at 826. Unlike Field's
// label, positionLabel must not be null because it is written unconditionally.
plat::TrackBar* Track(plat::FormBuilder& b, const std::string& name, const std::string& caption, int y, int lo,
                      int hi, int position, int every, plat::Label** positionLabel, const std::string& labelName) {
    b.AddLabel("Label" + name, caption, {530, y + 6, 90, 18});
    auto* t = b.Add<plat::TrackBar>(name, {620, y, 200, 30});
    t->SetRange(lo, hi);
    t->SetPosition(position);
    t->SetFrequency(every);
    *positionLabel = b.AddLabel(labelName, std::to_string(position), {826, y + 6, 40, 18});
    plat::Label* shown = *positionLabel;
    // Captures only the bar and its label, not the form. The constructor later wraps this handler
    // and calls it first.
    t->OnChange = [t, shown] { shown->SetCaption(std::to_string(t->Position())); };
    return t;
}
}  // namespace

TFormPck::TFormPck() : Form(nullptr, "FormPck") {
    SetCaption("Advanced Packaging Extraction");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1000, 700);

    plat::FormBuilder b(this);
    // 676 px high, which leaves the bottom 24 px of the 700 px client area for the 22 px status
    // bar.
    PageControlPck = new plat::PageControl(this, "PageControlPck");
    PageControlPck->SetBounds(0, 0, 1000, 676);
    TabGeneration = new plat::TabSheet(PageControlPck, "TabGeneration", "Package Generation");
    TabViewer = new plat::TabSheet(PageControlPck, "TabViewer", "Model Viewer");
    TabCompute = new plat::TabSheet(PageControlPck, "TabCompute", "Compute Parasitics");

    // "Package Generation": the geometry file, the description, the commands and
    // the dimension picture.
    b.On(TabGeneration);
    b.AddLabel("LabelSelect", "Select one existing model", {10, 8, 300, 22})->SetFontStyle(true);
    b.AddLabel("LabelGeoFile", "Geometry File", {10, 40, 100, 18})->SetFontStyle(true);
    EditGeoFile = b.AddEdit("EditGeoFile", {115, 36, 300, 22});
    // Filled by the file-choosing command rather than typed.
    EditGeoFile->SetReadOnly(true);
    SpeedButtonGeoFile = b.AddSpeedButton("SpeedButtonGeoFile", "...", {420, 36, 30, 22});
    sbImportGeoModel = b.AddSpeedButton("sbImportGeoModel", "Import Geo Model", {460, 34, 140, 26});
    b.AddLabel("LabelOr", "Or", {10, 70, 60, 22})->SetFontStyle(true);
    b.AddLabel("LabelGenerate", "Generate the model", {10, 96, 300, 22})->SetFontStyle(true);
    b.AddLabel("LabelDescription", "Package Description", {10, 126, 200, 18})->SetFontStyle(true);
    b.AddLabel("LabelPckType", "Package type:", {10, 154, 170, 18});
    ComboBoxPckType = b.Add<plat::ComboBox>("ComboBoxPckType", {185, 150, 70, 24});
    ComboBoxPckType->SetStyle(plat::ComboStyle::DropDownList);
    // The item order fixes the indices: 0 DIL, 1 SOP, 2 QFP, 3 BGA. ComboBoxPckTypeChange treats
    // index 3 as BGA, so the order must stay as it is. The default is QFP.
    for (const char* t : {"DIL", "SOP", "QFP", "BGA"}) ComboBoxPckType->Items().Add(t);
    ComboBoxPckType->SetItemIndex(2);
    ComboBoxPckType->OnChange = [this] { ComboBoxPckTypeChange(); };
    // labelName defaults to empty, so Field names the label itself. Only the last three rows keep
    // their label pointers.
    const struct {
        plat::Edit** edit;
        const char *name, *caption, *text;
        plat::Label** label;
        const char* labelName = "";
    } fields[] = {
        {&EditPinNumber, "EditPinNumber", "Pin count:", "64", nullptr},
        {&EditX, "EditX", "Package width (mm):", "10", nullptr},
        {&EditY, "EditY", "Package length (mm):", "10", nullptr},
        {&EditPckThick, "EditPckThick", "Package thickness (mm):", "1.4", nullptr},
        {&EditDieHeight, "EditDieHeight", "Die Heigth (mm):", "0.7", nullptr},
        {&EditCavityWidth, "EditCavityWidth", "Cavity width (mm):", "3", nullptr},
        {&EditCavityLength, "EditCavityLength", "Cavity length (mm):", "3", nullptr},
        {&EditCavPitch, "EditCavPitch", "Cavity pitch (mm) :", "0.15", nullptr},
        {&EditPitch, "EditPitch", "Pitch (mm) :", "0.5", nullptr},
        {&Edit_pinwidth, "Edit_pinwidth", "Pin width (mm):", "0.2", nullptr},
        {&Edit_lgpin_ext, "Edit_lgpin_ext", "Pin ext length (mm):", "1", nullptr},
        {&Edit_pinheigth, "Edit_pinheigth", "Pin heigth (mm):", "0.1", nullptr},
        {&EditHeightLeadFrame, "EditHeightLeadFrame", "LeadFrame Heigth (mm)", "0.7", nullptr},
        {&EditDiewidth, "EditDiewidth", "Die width (µm):", "500", nullptr},
        {&EditDieLength, "EditDieLength", "Die Length (µm):", "500", nullptr},
        {&Editbonddiam, "Editbonddiam", "Bonding diameter (µm):", "25", nullptr},
        {&EditBalldiam, "EditBalldiam", "Ball diameter (µm):", "100", &LabelBall, "LabelBall"},
        {&EditViadiam, "EditViadiam", "Via diameter (µm):", "100", &LabelVia, "LabelVia"},
        {&EditNbDie, "EditNbDie", "Die Number:", "1", &LabelDieNumber, "LabelDieNumber"},
    };
    // Rows start at 180 and are 24 px apart; with 19 rows, the last one (Die Number) is at 180 +
    // 18 × 24 = 612.
    int y = 180;
    for (const auto& f : fields) {
        *f.edit = Field(b, f.name, f.caption, 10, y, f.text, f.label, f.labelName);
        // Keyed by the edit, so a failed check can name the field in words.
        captions_[*f.edit] = f.caption;
        y += 24;
    }
    // Die count from 1 to 10, tied to EditNbDie, whose text starts at "1" like the position.
    UpDownDieNumber = b.Add<plat::UpDown>("UpDownDieNumber", {0, 0, 16, 22});
    UpDownDieNumber->SetMin(1);
    UpDownDieNumber->SetMax(10);
    UpDownDieNumber->SetAssociate(EditNbDie);
    UpDownDieNumber->SetPosition(1);
    sbGenerateModel = b.AddSpeedButton("sbGenerateModel", "Generate Geo Model", {300, 560, 150, 28});
    sbModifyGeoModel = b.AddSpeedButton("sbModifyGeoModel", "Modify Geo Model", {460, 560, 150, 28});
    // Shown only for BGA, by ComboBoxPckTypeChange.
    sbModifyGeoModel->Hide();
    // All three Close buttons call sbClose1Click, so the result curves are released whichever tab
    // is open.
    sbClose1 = b.AddSpeedButton("sbClose1", "Close", {620, 560, 100, 28}, [this] { sbClose1Click(); });
    ImagePackage = new plat::PaintBox(TabGeneration, "ImagePackage");
    ImagePackage->setGeometry(620, 100, 340, 340);
    ImagePackage->SetColor(plat::clWhite);
    // The picture is drawn from fixed coordinates on every paint; it does not read the fields.
    ImagePackage->OnPaint = [this] { DrawDimensionPicture(); };

    // "Model Viewer": the drawing panel and the view's track bars.
    b.On(TabViewer);
    Panel3d = b.Add<plat::Panel>("Panel3d", {10, 10, 500, 500});
    PaintBox3d = new plat::GLView(Panel3d, "PaintBox3d");
    PaintBox3d->setGeometry(0, 0, 500, 500);
    PaintBox3d->SetPixelFormat(16, 16);
    PaintBox3d->OnInit = [] { PckGLInit(); };
    // Draw copies the transparency into PckView before drawing the frame.
    PaintBox3d->OnPaint = [this] { Draw(); };
    b.AddLabel("LabelViewer", "Package Model Viewer", {530, 10, 250, 22})->SetFontStyle(true);
    b.AddLabel("LabelTranslate", "Translate view", {530, 40, 200, 18})->SetFontStyle(true);
    // X and Y run from -100 to 100, Z from 0 to 200; the last number is the tick spacing.
    TrackBar_X = Track(b, "TrackBar_X", "X axis", 62, -100, 100, -10, 5, &LabelXPos, "LabelXPos");
    TrackBar_Y = Track(b, "TrackBar_Y", "Y axis", 96, -100, 100, 0, 5, &LabelYPos, "LabelYPos");
    TrackBar_Z = Track(b, "TrackBar_Z", "Z axis", 130, 0, 200, 1, 5, &LabelZPos, "LabelZPos");
    b.AddLabel("LabelRotate", "Rotate view", {530, 170, 200, 18})->SetFontStyle(true);
    TrackBar_angle1 = Track(b, "TrackBar_angle1", "Around Z", 192, 0, 360, 0, 10, &LabelAngle1Pos, "LabelAngle1Pos");
    TrackBar_angle2 =
        Track(b, "TrackBar_angle2", "Around Y", 226, -180, 180, 0, 5, &LabelAngle2Pos, "LabelAngle2Pos");
    b.AddLabel("LabelAppearance", "Package appearance", {530, 266, 200, 18})->SetFontStyle(true);
    // Starts at 20, which the wrapper below turns into the initial PckTransparency of 0.2.
    TrackBarTransp = Track(b, "TrackBarTransp", "Transparency", 288, 0, 100, 20, 5, &LabelTransPos, "LabelTransPos");
    // A moved bar sets its part of the view and draws; the refresh only shows
    // the positions in the labels.
    const struct {
        plat::TrackBar* bar;
        int* value;
    } viewBars[] = {{TrackBar_X, &PckView.PckViewX},           {TrackBar_Y, &PckView.PckViewY},
                    {TrackBar_Z, &PckView.PckViewZ},           {TrackBar_angle1, &PckView.PckAngle1},
                    {TrackBar_angle2, &PckView.PckAngle2},     {TrackBarTransp, nullptr}};
    for (const auto& v : viewBars) {
        // The original label handler is captured by value as shown, so the label keeps tracking
        // the bar. A null value marks the transparency bar: position 35 gives 0.35.
        v.bar->OnChange = [this, shown = v.bar->OnChange, bar = v.bar, value = v.value] {
            shown();
            // Set only by UpdateOptions while it calls each handler to refresh the labels; PckView
            // and the drawing are left untouched.
            if (refreshingBars_) return;
            if (value)
                *value = bar->Position();
            else
                PckTransparency = bar->Position() / 100.0;
            PaintBox3d->Redraw();
        };
    }
    sbClose2 = b.AddSpeedButton("sbClose2", "Close", {530, 480, 100, 28}, [this] { sbClose1Click(); });

    // "Compute Parasitics": the electrical settings, the results and their plot.
    b.On(TabCompute);
    // Controls added after b.On(electrical) use coordinates inside the group box.
    auto* electrical = b.Add<plat::GroupBox>("GroupElectrical", "Electrical Parameters", {10, 10, 330, 250});
    b.On(electrical);
    // These edits are not in the description table, so their captions are recorded one by one.
    EditEpsr = Field(b, "EditEpsr", "epsr package", 8, 22, "4.5");
    captions_[EditEpsr] = "epsr package";
    CheckBox_computeL = b.AddCheck("CheckBox_computeL", "Extract L matrix", {8, 52, 150, 20});
    CheckBox_computeC = b.AddCheck("CheckBox_computeC", "Extract C matrix", {8, 76, 150, 20});
    CheckBox_ComputeR = b.AddCheck("CheckBox_ComputeR", "Extract R matrix", {8, 100, 150, 20});
    CheckBoxGND = b.AddCheck("CheckBoxGND", "Ground plane", {8, 124, 150, 20});
    EditGndHeight = Field(b, "EditGndHeight", "Ground plane height (mm)", 8, 150, "0");
    EditFreq = Field(b, "EditFreq", "Frequency (MHz)", 8, 178, "100");
    EditCond = Field(b, "EditCond", "Conductivity (MS)", 8, 206, "58");
    captions_[EditGndHeight] = "Ground plane height (mm)";
    captions_[EditFreq] = "Frequency (MHz)";
    captions_[EditCond] = "Conductivity (MS)";
    // Back on the tab, so the gauge and Compute sit below the group box and not inside it.
    b.On(TabCompute);
    GaugeCompute = b.Add<plat::Gauge>("GaugeCompute", {10, 266, 330, 18});
    GaugeCompute->SetMinValue(0);
    GaugeCompute->SetMaxValue(100);
    // Hidden until the computation's report makes it visible.
    GaugeCompute->Hide();
    sbCompute = b.AddSpeedButton("sbCompute", "Compute", {10, 290, 100, 28}, [this] { sbComputeClick(); });
    auto* results = b.Add<plat::GroupBox>("GroupResults", "Results", {10, 326, 330, 130});
    b.On(results);
    StringGridMinTypMax = b.Add<plat::StringGrid>("StringGridMinTypMax", {8, 20, 314, 102});
    // 4 × 4 cells: row 0 and column 0 hold the headings written by UpdateOptions; rows 1 to 3 are
    // R, L and C, and columns 1 to 3 are Min, Typ and Max.
    StringGridMinTypMax->SetColCount(4);
    StringGridMinTypMax->SetRowCount(4);
    StringGridMinTypMax->SetDefaultColWidth(74);
    StringGridMinTypMax->SetDefaultRowHeight(22);
    b.On(TabCompute);
    auto* display = b.Add<plat::GroupBox>("GroupDisplay", "Display results", {10, 462, 330, 130});
    b.On(display);
    b.AddLabel("LabelTypeCoupl", "Type of coupling", {8, 24, 110, 18});
    ComboBoxTypeCoupl = b.Add<plat::ComboBox>("ComboBoxTypeCoupl", {120, 20, 200, 24});
    b.AddLabel("LabelPin", "Pin", {8, 54, 110, 18});
    ComboBoxpin = b.Add<plat::ComboBox>("ComboBoxpin", {120, 50, 200, 24});
    sbAddCurve = b.AddSpeedButton("sbAddCurve", "Add", {8, 90, 90, 28});
    sbClear = b.AddSpeedButton("sbClear", "Clear", {104, 90, 90, 28});
    ButtonSave = b.AddSpeedButton("ButtonSave", "Save", {200, 90, 90, 28});
    b.On(TabCompute);
    PaintBoxRes = new plat::PaintBox(TabCompute, "PaintBoxRes");
    PaintBoxRes->setGeometry(350, 10, 600, 600);
    PaintBoxRes->SetColor(plat::clWhite);
    sbClose3 = b.AddSpeedButton("sbClose3", "Close", {10, 600, 100, 28}, [this] { sbClose1Click(); });

    // Back on the form, so the status bar docks to the form's bottom.
    b.On(this);
    StatusAdvPack = b.AddAligned<plat::StatusBar>("StatusAdvPack", plat::Align::Bottom, 22);
    StatusAdvPack->AddPanel(250);
    StatusAdvPack->AddPanel(100);
    // Both wire handlers and build ports from controls created above, so they must run last.
    BuildResultsView();
    WireModelCommands();
}

bool TFormPck::NumberFieldsRead(const std::vector<plat::Edit*>& edits) {
    FieldReader fields;
    for (plat::Edit* e : edits) {
        const std::string& caption = captions_[e];
        // A count of pins is a whole number of 1 or more; the others are sizes.
        // The description and the extraction's epsr, frequency and conductivity
        // are then read as plain decimals; the ground plane height is not. No
        // dielectric has a relative permittivity below that of vacuum.
        if (e == EditGndHeight)
            fields.Number(e->Text(), caption);
        else
            ReadPlainField(fields, e->Text(), caption, e == EditPinNumber ? PlainField::Count : PlainField::Number);
        // The epsr check runs only while the reader has no error yet, so it is not tried after an
        // earlier field has already failed.
        if (fields.Ok() && e == EditEpsr)
            if (const std::string problem = PackageEpsrProblem(e->Text()); !problem.empty()) fields.Refuse(problem);
    }
    if (fields.Ok()) return true;
    // The reader's message goes to the status line, and the caller stops.
    StatusAdvPack->SetSimpleText(fields.Error());
    return false;
}

bool TFormPck::DescriptionFieldsRead(bool dimensionsOnly) {
    std::vector<plat::Edit*> edits = {EditX,          EditY,         EditPckThick,   EditCavityWidth, EditCavityLength,
                                      EditCavPitch,   Edit_pinwidth, Edit_pinheigth, EditHeightLeadFrame,
                                      Edit_lgpin_ext, EditPitch,     Editbonddiam,   EditBalldiam,    EditViadiam};
    // Ball and via diameters are read even when hidden for non-BGA types, so their texts must
    // still be numbers; the die number is never read here.
    if (!dimensionsOnly) edits.insert(edits.end(), {EditPinNumber, EditDieHeight, EditDiewidth, EditDieLength});
    return NumberFieldsRead(edits);
}

void TFormPck::UpdateOptions() {
    PageControlPck->SetActivePage(TabGeneration);
    TabViewer->SetTabVisible(false);
    TabCompute->SetTabVisible(false);
    // Hidden regardless of the combo's index, which matches only the QFP default.
    for (plat::Edit* e : {EditBalldiam, EditViadiam, EditNbDie}) e->Hide();
    for (plat::Label* l : {LabelBall, LabelVia, LabelDieNumber}) l->Hide();
    UpDownDieNumber->Hide();
    GaugeCompute->Hide();
    PckTransparency = 0.2;
    // Released before Init_all_graph draws the empty frame.
    Results().Release();
    Init_all_graph();
    // Until a new computation sets this, sbAddCurveClick does nothing.
    Extraction().ResultsAvailable = false;
    // Simple mode: one text across the whole bar, written by SetSimpleText.
    StatusAdvPack->SetSimplePanel(true);
    StatusAdvPack->SetSimpleText("");
    StringGridMinTypMax->SetCells(0, 1, "R (ohms)");
    StringGridMinTypMax->SetCells(0, 2, "L (nH)");
    StringGridMinTypMax->SetCells(0, 3, "C (pF)");
    StringGridMinTypMax->SetCells(1, 0, "Min");
    StringGridMinTypMax->SetCells(2, 0, "Typ");
    StringGridMinTypMax->SetCells(3, 0, "Max");
    // Runs after the headings are written, and empties only the body cells.
    ClearResults();
    // Each handler is called once so its label shows the bar's position; the flag stops it from
    // writing into the view or redrawing.
    refreshingBars_ = true;
    for (plat::TrackBar* t : {TrackBar_X, TrackBar_Y, TrackBar_Z, TrackBar_angle1, TrackBar_angle2, TrackBarTransp})
        if (t->OnChange) t->OnChange();
    refreshingBars_ = false;
}

void TFormPck::Draw() {
    // The scene and the frame read PckView, so the transparency is copied in first.
    PckView.PckTransparency = PckTransparency;
    DrawModelViewerFrame(ModelViewerScene(Package(), PckView), PckView);
}

void TFormPck::ComboBoxPckTypeChange() {
    // Index 3 is BGA, by the item order set in the constructor.
    const bool bga = ComboBoxPckType->ItemIndex() == 3;
    EditBalldiam->SetVisible(bga);
    LabelBall->SetVisible(bga);
    LabelVia->SetVisible(bga);
    EditViadiam->SetVisible(bga);
    sbModifyGeoModel->SetVisible(bga);
    // Choosing BGA does not show the die-number controls; they keep whatever visibility they had.
    if (!bga) {
        LabelDieNumber->Hide();
        EditNbDie->Hide();
        UpDownDieNumber->Hide();
    }
}

void TFormPck::ClearResults() {
    // Row 0 and column 0 (the headings) are left alone.
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) StringGridMinTypMax->SetCells(c, r, "");
}

void TFormPck::ShowResults() {
    const auto& grid = Extraction().MinTypMax;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) StringGridMinTypMax->SetCells(c, r, grid[r][c - 1]);
}

void TFormPck::sbClose1Click() {
    // Every Close button comes here, so the curves are released before the window closes.
    Results().Release();
    Close();
}

// The dimension drawing: the top view with the package outline, the dashed
// cavity, the die, leads on one side with bonding wires to the die, and the side
// view below, each dimension named in words.
void TFormPck::DrawDimensionPicture() {
    plat::Canvas& c = ImagePackage->Canvas();
    c.Brush.Color = plat::clWhite;
    c.Pen.Color = plat::clBlack;
    c.Pen.Style = plat::psSolid;
    c.Rectangle(60, 30, 280, 200);  // package
    c.TextOut(120, 8, "Package width");
    // Turns the text for the vertical side; it is reset right after so later text stays
    // horizontal.
    c.Font.Orientation = 900;
    c.TextOut(284, 170, "Package length");
    c.Font.Orientation = 0;
    c.Pen.Style = plat::psDash;
    c.Rectangle(120, 70, 220, 160);  // cavity
    c.Pen.Style = plat::psSolid;
    c.TextOut(124, 72, "Cavity");
    c.Brush.Color = plat::clSilver;
    c.Rectangle(145, 95, 195, 135);  // die
    // A clear brush keeps the die's silver behind its label; the solid brush is restored before
    // the leads.
    c.Brush.Style = plat::bsClear;
    c.TextOut(152, 108, "Die");
    c.Brush.Style = plat::bsSolid;
    c.Brush.Color = plat::clGray;
    // Four leads 50 px apart, at x 80, 130, 180 and 230, each crossing the package's bottom edge
    // at 200. Each wire runs from the top middle of a lead to the die's bottom edge at x 150, 162,
    // 174 or 186, all inside the die's 145 to 195.
    for (int k = 0; k < 4; ++k) {
        const int x = 80 + 50 * k;
        c.Rectangle(x, 165, x + 12, 232);   // lead: inner end in the body, outer part outside
        // Blue for the wire, then black again so the next lead is outlined in black.
        c.Pen.Color = plat::clBlue;
        c.MoveTo(x + 6, 165);
        c.LineTo(150 + 12 * k, 135);        // bonding wire
        c.Pen.Color = plat::clBlack;
    }
    c.Brush.Style = plat::bsClear;
    c.TextOut(60, 236, "Pitch, pin width, pin ext length");
    c.TextOut(10, 214, "Bond");
    // Side view.
    c.Brush.Style = plat::bsSolid;
    c.Brush.Color = plat::clWhite;
    // The body, then the die inside it, then a lead sticking out past the body's left side at x
    // 20.
    c.Rectangle(60, 270, 280, 320);
    c.Brush.Color = plat::clSilver;
    c.Rectangle(145, 290, 195, 300);
    c.Brush.Color = plat::clGray;
    c.Rectangle(20, 300, 90, 306);
    c.Brush.Style = plat::bsClear;
    c.TextOut(10, 322, "Pin height, lead frame height, die height, package thickness");
}
