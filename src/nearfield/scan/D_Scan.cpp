/*
 * The near-field scan window: it builds its own controls, keeps the shared scan, view and palette
 * state in step with them, and paints the chosen map plane as a bitmap with an overlay drawn on
 * top. On opening, UpdateOptions fills the fields from the shared state and then from the scan
 * directive. Each view control writes to ScanView() or ScalePalette() and then calls DrawScanData,
 * which syncs the palette buttons, checks and stores the typed fields, and repaints through
 * PaintMap. Measured scans come in through btnAddMeasureClick and DirectLoadMeasurements, and XML
 * output goes through sbSaveXMLClick and WriteScanXml. While computing_ is set, opening and
 * loading return at once.
 */
#include "nearfield/scan/D_Scan.h"

#include "nearfield/scan/package_outline.h"
#include "nearfield/scan/scan_directive.h"
#include "nearfield/scan/scan_file.h"
#include "nearfield/scan/scan_underlay.h"
#include "nearfield/scan/scan_xml_writer.h"
#include "platform/dialogs.h"
#include "platform/bitmap.h"
#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "plot/color_scale.h"
#include "schematic/messages.h"
#include "schematic/spice_names.h"
#include "schematic/tables.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/path_names.h"

#include <QImage>

#include <cstring>

namespace {

// Captions of the Display combo, in order. ComboDisplay->ItemIndex() is handed to
// ::ModifyDataToDisplay as the display item, so entry i must name display item i.
constexpr const char* DisplayItems[] = {
    "Htotal (dBA/m)", "Hx (dBA/m)", "Hy (dBA/m)", "Hz (dBA/m)", "Hx phase (deg)", "Hy phase (deg)",
    "Hz phase (deg)", "Htang (dBA/m)", "Etotal (dBV/m)", "Ex (dBV/m)", "Ey (dBV/m)", "Ez (dBV/m)",
    "Ex phase (deg)", "Ey phase (deg)", "Ez phase (deg)", "Etang (dBV/m)", "Smag (dBW/m\u00b2)",
    "Sx real (dBW/m\u00b2)", "Sy real (dBW/m\u00b2)", "Sz real (dBW/m\u00b2)", "Sx imag. (dBW/m\u00b2)",
    "Sy imag. (dBW/m\u00b2)", "Sz imag. (dBW/m\u00b2)", "EM energy density (dBJ/m^3)",
    "time-averaged reactive energy density (W/m^3)"};
// The count must equal DisplayItemLast + 1, so adding a caption or a display item without the
// other will not compile.
static_assert(std::size(DisplayItems) == DisplayItemLast + 1);

}  // namespace

// Writes to the general status line and, if the scan window already exists, to its own status bar
// too. It is also passed as the progress callback to ReadScanFile.
void ShowScanStatus(const std::string& text) {
    ShowStatus(text);
    if (auto* w = plat::Registry().GetExisting<TFormScan>("FormScan")) w->StatusBarScan->SetSimpleText(text);
}

// map_ is the bitmap PaintMap draws from and is owned by the window. The layout is a status bar at
// the bottom, a 300-pixel control panel on the right, and the paint box filling the rest.
TFormScan::TFormScan() : Form(nullptr, "FormScan"), map_(std::make_unique<plat::Bitmap>()) {
    SetCaption("Near Field Emission");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1010, 720);

    StatusBarScan = new plat::StatusBar(this, "StatusBarScan");
    StatusBarScan->SetAlign(plat::Align::Bottom);
    StatusBarScan->SetSimplePanel(true);
    PanelRight = new plat::Panel(this, "PanelRight");
    PanelRight->SetAlign(plat::Align::Right);
    PanelRight->SetWidth(300);
    PaintScan = new plat::PaintBox(this, "PaintScan");
    PaintScan->SetAlign(plat::Align::Client);
    PaintScan->SetColor(plat::clWhite);
    PaintScan->OnPaint = [this] { PaintMap(); };
    PaintScan->OnMouseMove = [this](plat::ShiftState, int x, int y) { PaintScanMouseMove(x, y); };
    PaintScan->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) { PaintScanMouseDown(x, y); };
    PaintScan->OnMouseUp = [this](plat::MouseButton button, plat::ShiftState, int x, int y) {
        PaintScanMouseUp(button, x, y);
    };
    PaintScan->OnClick = [this] { PaintScanClick(); };
    // The overlay and the value written on a click both draw through this adapter on the paint box
    // canvas.
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintScan->Canvas());

    plat::FormBuilder b(PanelRight);
    sbSimul = b.AddSpeedButton("sbSimul", "Simul. scan", {8, 6, 90, 24}, [this] { sbSimuClick(); });
    sbMeasured = b.AddSpeedButton("sbMeasured", "Meas. scan", {102, 6, 90, 24}, [this] { sbMeasuredClick(); });
    // "FF Compute" beside the two views runs the far-field estimation of the
    // parameter page; it is no view of its own, so the map stays as it is.
    sbFFCompute = b.AddSpeedButton("sbFFCompute", "FF Compute", {196, 6, 94, 24}, [this] { sbFarFieldClick(); });
    // Group 1 makes the simulated and measured views exclusive. The simulated view starts down, so
    // ShownPlane first gets (true, false).
    for (plat::SpeedButton* s : {sbSimul, sbMeasured}) s->SetGroupIndex(1);
    sbSimul->SetAllowAllUp(true);
    sbSimul->SetDown(true);

    b.AddLabel("LabelFreq", "Freq (MHz):", {8, 40, 90, 18});
    ComboFreq = b.Add<plat::ComboBox>("ComboFreq", {102, 36, 188, 24});
    ComboFreq->SetStyle(plat::ComboStyle::DropDownList);
    ComboFreq->OnChange = [this] { UpdateScanFreqChange(); };
    b.AddLabel("LabelDisplay", "Display:", {8, 70, 90, 18});
    ComboDisplay = b.Add<plat::ComboBox>("ComboDisplay", {102, 66, 188, 24});
    ComboDisplay->SetStyle(plat::ComboStyle::DropDownList);
    // Index 0, the total H field, is shown at start.
    for (const char* item : DisplayItems) ComboDisplay->Items().Add(item);
    ComboDisplay->SetItemIndex(0);
    ComboDisplay->OnChange = [this] { ComboComputeChange(); };

    sbDraw = b.AddSpeedButton("sbDraw", "Redraw", {8, 98, 90, 24}, [this] { sbDrawClick(); });
    sbMemo = b.AddSpeedButton("sbMemo", "Mem", {102, 98, 90, 24}, [this] { sbMemoClick(); });
    sbAutoFitColor = b.AddSpeedButton("sbAutoFitColor", "Color Fit", {196, 98, 94, 24},
                                      [this] { sbAutoFitColorClick(); });

    b.AddLabel("LabelZoomCaption", "Zoom:", {8, 132, 60, 18});
    sbXYScaleBig = b.AddSpeedButton("sbXYScaleBig", "+", {70, 128, 30, 24}, [this] { sbXYScaleBigClick(); });
    sbXYScaleBig->SetHint("Smaller Y Scale");
    sbXYScaleSmall = b.AddSpeedButton("sbXYScaleSmall", "-", {104, 128, 30, 24}, [this] { sbXYScaleSmallClick(); });
    sbXYScaleSmall->SetHint("Larger Y Scale");
    LabelZoom = b.AddLabel("LabelZoom", "", {140, 132, 50, 18});

    b.AddLabel("LabelColours", "Colors:", {8, 162, 60, 18});
    sbColorPlus = b.AddSpeedButton("sbColorPlus", "+", {70, 158, 30, 24}, [this] { sbColorPlusClick(); });
    sbColorMinus = b.AddSpeedButton("sbColorMinus", "-", {104, 158, 30, 24}, [this] { sbColorMinusClick(); });
    sbdBLarger = b.AddSpeedButton("sbdBLarger", "dB>", {138, 158, 40, 24}, [this] { sbdBLargerClick(); });
    sbDbSmaller = b.AddSpeedButton("sbDbSmaller", "dB<", {182, 158, 40, 24}, [this] { sbDbSmallerClick(); });

    b.AddLabel("LabelPalette", "Palette:", {8, 192, 60, 18});
    sbColorScale = b.AddSpeedButton("sbColorScale", "Color", {70, 188, 70, 24}, [this] { sbColorScaleClick(); });
    sbColorScale->SetHint("Use Color Palette");
    // The temperature button shares the handler, which reads the Down state of all three palette
    // buttons, so one handler serves every palette choice.
    sbTemperature = b.AddSpeedButton("sbTemperature", "Temp.", {144, 188, 70, 24}, [this] { sbColorScaleClick(); });
    sbTemperature->SetHint("Use Temperature Palette");
    sbGrayScale = b.AddSpeedButton("sbGrayScale", "Grey", {218, 188, 70, 24}, [this] { sbGrayScaleClick(); });
    sbGrayScale->SetHint("Use gray-scale palette");
    // Group 2 keeps one palette button down. The default set here is overridden by
    // ShowPaletteButtons at every redraw.
    for (plat::SpeedButton* s : {sbColorScale, sbTemperature, sbGrayScale}) s->SetGroupIndex(2);
    sbTemperature->SetDown(true);

    b.AddLabel("LabelOffsetX", "X offset:", {8, 222, 60, 18});
    EditOffsetX = b.AddEdit("EditOffsetX", {70, 218, 30, 24});
    UpDownX = b.Add<plat::UpDown>("UpDownX", {100, 218, 18, 24});
    b.AddLabel("LabelOffsetY", "Y offset:", {150, 222, 60, 18});
    EditOffsetY = b.AddEdit("EditOffsetY", {212, 218, 30, 24});
    UpDownY = b.Add<plat::UpDown>("UpDownY", {242, 218, 18, 24});
    // Both offsets run from -100 to 100 and start at 0.
    for (plat::UpDown* u : {UpDownX, UpDownY}) {
        u->SetMin(-100);
        u->SetMax(100);
        u->SetPosition(0);
    }
    UpDownX->SetAssociate(EditOffsetX);
    UpDownY->SetAssociate(EditOffsetY);
    UpDownX->OnClick = [this](plat::UpDownButton) { UpDownXClick(); };
    UpDownY->OnClick = [this](plat::UpDownButton) { UpDownYClick(); };

    checkMinMax = b.AddCheck("checkMinMax", "Display Min/max dB", {8, 246, 280, 20});
    checkAxis = b.AddCheck("checkAxis", "Draw axis and coordinates", {8, 266, 280, 20});
    checkPalette = b.AddCheck("checkPalette", "Show Palette of colors", {8, 286, 280, 20});
    checkIC = b.AddCheck("checkIC", "Display IC coordinates", {8, 306, 280, 20});
    checkDipoles = b.AddCheck("checkDipoles", "Display Current Dipoles", {8, 326, 280, 20});
    checkDipoleNames = b.AddCheck("checkDipoleNames", "Display Dipole names", {8, 346, 280, 20});
    checkImage = b.AddCheck("checkImage", "Image visible", {8, 366, 280, 20});
    // Min/max, axis and legend start on. Every one of the seven boxes redraws when clicked.
    for (plat::CheckBox* c : {checkMinMax, checkAxis, checkPalette}) c->SetChecked(true);
    for (plat::CheckBox* c : {checkMinMax, checkAxis, checkPalette, checkIC, checkDipoles, checkDipoleNames, checkImage})
        c->OnClick = [this] { DrawScanData(); };

    PageControlScan = b.Add<plat::PageControl>("PageControlScan", {4, 392, 292, 268});
    TabParameters = new plat::TabSheet(PageControlScan, "TabParameters", "Parameters");
    TabInformation = new plat::TabSheet(PageControlScan, "TabInformation", "Information");
    TabSave = new plat::TabSheet(PageControlScan, "TabSave", "Save");
    BuildDipoleTabs(b);

    b.On(TabParameters);
    EditScanStep = b.AddLabelledEdit("LabelScanStep", "Scan Step (mm):", 6, "EditScanStep", {150, 4, 80, 22});
    EditScanAlt = b.AddLabelledEdit("LabelScanAlt", "Scan alt. (mm):", 6, "EditScanAlt", {150, 27, 80, 22});
    EditDipoleAlt =
        b.AddLabelledEdit("LabelDipoleAlt", "Dipole Altitude (mm): ", 6, "EditDipoleAlt", {150, 50, 80, 22});
    EditFreqMin = b.AddLabelledEdit("LabelFreqMin", "Min. freq (MHz):", 6, "EditFreqMin", {150, 73, 80, 22});
    EditFreqMax = b.AddLabelledEdit("LabelFreqMax", "Max. freq (MHz):", 6, "EditFreqMax", {150, 96, 80, 22});
    EditFNb = b.AddLabelledEdit("LabelFNb", "Nb Frequency:", 6, "EditFNb", {150, 119, 40, 22});
    UpDownFNb = b.Add<plat::UpDown>("UpDownFNb", {190, 119, 18, 22});
    UpDownFNb->SetMin(1);
    UpDownFNb->SetMax(ScanFreqMax);
    UpDownFNb->SetAssociate(EditFNb);
    UpDownFNb->SetPosition(1);
    UpDownFNb->OnClick = [this](plat::UpDownButton) { UpDownFNbClick(); };
    EditSkipTime = b.AddLabelledEdit("LabelSkip", "Skip I(t) before (ns)", 6, "EditSkipTime", {150, 142, 80, 22});
    EditEpsr = b.AddLabelledEdit("LabelEpsr", "Dielectric epsr:", 6, "EditEpsr", {150, 165, 80, 22});
    EditFarDistance = b.AddEdit("EditFarDistance", {236, 165, 40, 22});
    EditFarDistance->SetVisible(false);
    checkGroundPlane = b.AddCheck("checkGroundPlane", "Ground plane at z=0", {6, 190, 140, 20});
    checkSimulateH = b.AddCheck("checkSimulateH", "Simulate H field", {150, 190, 130, 20});
    checkSimulateE = b.AddCheck("checkSimulateE", "Simulate E field", {150, 212, 130, 20});
    EditSimuFile = b.AddEdit("EditSimuFile", {6, 212, 112, 22});
    EditSimuFile->SetHint("Use file");
    sbFile = b.AddSpeedButton("sbFile", "...", {120, 212, 26, 22}, [this] { sbFileClick(); });
    sbFile->SetHint("Load I(t) simulation result");

    b.On(TabInformation);
    // A field typed by the user redraws; the refresh writing all eight does not
    // read them back half-written into the package record.
    b.OnEditChange = [this] {
        if (!writingOutline_) sbDrawClick();
    };
    // The package and die outline, in millimetres, one row each.
    const struct {
        const char* name;
        const char* caption;
        plat::Edit** edit;
    } outline[] = {{"PackWidth", "Pack. width (mm):", &EditPackWidth}, {"PackHeight", "Pack. height (mm):", &EditPackHeight},
                   {"ICWidth", "IC Width (mm):", &EditICWidth},       {"ICHeight", "IC height (mm):", &EditICHeight},
                   {"PackX", "Pack. X start (mm):", &EditPackX},      {"PackY", "Pack. Y start (mm):", &EditPackY},
                   {"ICX", "IC X start (mm):", &EditICX},             {"ICY", "IC Y start (mm):", &EditICY}};
    // Rows start at 4 and step 24 pixels. The eighth row starts at 4 + 7 × 24 = 172 and ends at
    // 194, just above MemoInfo at 196.
    int row = 4;
    for (const auto& o : outline) {
        *o.edit = b.AddLabelledEdit(std::string("Label") + o.name, o.caption, 6, std::string("Edit") + o.name,
                                    {150, row, 80, 22});
        row += 24;
    }
    b.OnEditChange = {};
    MemoInfo = b.Add<plat::Memo>("MemoInfo", {6, 196, 274, 44});
    MemoInfo->SetReadOnly(true);
    MemoInfo->SetScrollBars(plat::ScrollStyle::Vertical);

    b.On(TabSave);
    b.OnEditChange = {};
    LabelCoordinates = b.AddLabel("LabelCoordinates", "At Coordinate of axis Y (mm):", {6, 6, 200, 18});
    ListCoordinates = b.Add<plat::ListBox>("ListCoordinates", {6, 26, 120, 150});
    btnAddMeasure = b.AddButton("btnAddMeasure", "Add Measure", {136, 26, 140, 24}, [this] { btnAddMeasureClick(); });
    b.AddLabel("LabelFieldComponent", "Field Component", {136, 60, 140, 18});
    ComboFieldComponent = b.Add<plat::ComboBox>("ComboFieldComponent", {136, 78, 140, 24});
    ComboFieldComponent->SetStyle(plat::ComboStyle::DropDownList);
    for (const char* item : {"Hx", "Hy", "Hz", "Ex", "Ey", "Ez"}) ComboFieldComponent->Items().Add(item);
    ComboFieldComponent->SetItemIndex(2);
    b.AddLabel("LabelXmlFormat", "XML format", {136, 108, 140, 18});
    ComboXmlFormat = b.Add<plat::ComboBox>("ComboXmlFormat", {136, 126, 140, 24});
    ComboXmlFormat->SetStyle(plat::ComboStyle::DropDownList);
    ComboXmlFormat->Items().Add("Module - Phase");
    ComboXmlFormat->Items().Add("Real - Imaginary");
    ComboXmlFormat->SetItemIndex(0);
    btnSaveXML = b.AddButton("btnSaveXML", "Save XML", {136, 160, 140, 24}, [this] { sbSaveXMLClick(); });

    BuildPlacementControls(b);
    b.On(PanelRight);
    // Placed at 664, just below the page control, which ends at 392 + 268 = 660.
    sbClose = b.AddSpeedButton("sbClose", "Close scan window", {8, 664, 282, 26}, [this] { sbCloseClick(); });
    BuildComputeControls(b);

    // Start values of the fields.
    const ScanState& s = Scan();
    EditScanStep->SetText(MillimetreText(s.ScanStep));
    EditScanAlt->SetText(MillimetreText(s.ScanAltitude));
    EditDipoleAlt->SetText(MillimetreText(s.DipoleAltitude));
    // The frequency list starts with one entry, the display frequency in MHz. It is replaced when
    // a directive frequency list or a measured file is loaded.
    ComboFreq->Items().Add(FixedDot(s.DisplayFrequency / 1e6, 4, 2));
    ComboFreq->SetItemIndex(0);
    // The display planes are empty from the run's start; making the window keeps
    // whatever they hold.
    ShowZoom();
}

TFormScan::~TFormScan() = default;

// Only ZoomX is shown. The zoom buttons always change ZoomX and ZoomY by the same factor.
void TFormScan::ShowZoom() { LabelZoom->SetCaption(FixedDot(ScanView().ZoomX, 3, 1)); }

void TFormScan::ClearEnergy(int myPlane) { Scan().Planes.Clear(myPlane); }

// base drops the last four characters of the schematic name, for example "amp.sch" becomes "amp".
// A name of four characters or fewer gives an empty base. Simulators other than the three named
// leave the result file and filter index as they were.
void TFormScan::UpdateOptions() {
    if (computing_) return;
    ScanState& s = Scan();
    ScanViewState& v = ScanView();
    const std::string& current = Sch().CurrentFileName;
    const std::string base = current.size() > 4 ? current.substr(0, current.size() - 4) : std::string();
    const std::string& simulator = SimSettings().SimulatorName;
    if (simulator == SimWinSpice || simulator == SimNgspice) {
        EditSimuFile->SetText(base + ".txt");
        SimuFileFilterIndex = 1;
    } else if (simulator == SimLTSpice) {
        EditSimuFile->SetText(base + ".raw");
        SimuFileFilterIndex = 2;
    }
    SetCaption("Circuit " + PathBaseName(base + ".x"));

    PaintScan->Canvas().Brush.Color = plat::clWhite;
    PaintScan->Canvas().FillRect(PaintScan->ClientRect());
    // The scales are pixels per 1/150 of the canvas, and both take the larger one. For example, a
    // 900 × 720 canvas gives 6 and 4.8, so both become 6: the map keeps square cells and fills the
    // wider side.
    v.ScaleX = PaintScan->width() / 150.0;
    ShowZoom();
    EditOffsetX->SetText(Str(UpDownX->Position()));
    EditOffsetY->SetText(Str(UpDownY->Position()));
    // The offset edits are hidden; the up-down positions still drive the view offsets. The Y
    // offset is negated, as in UpDownYClick.
    EditOffsetX->SetVisible(false);
    EditOffsetY->SetVisible(false);
    v.OffsetX = UpDownX->Position();
    v.ScaleY = PaintScan->height() / 150.0;
    v.ScaleX = v.ScaleY = std::max(v.ScaleX, v.ScaleY);
    v.OffsetY = -UpDownY->Position();

    EditDipoleAlt->SetText(MillimetreText(s.DipoleAltitude));
    s.MeasuredPlane = 1;
    EditSkipTime->SetText(FixedDot(s.SampleStart * 1e9, 3, 1));
    WriteOutlineFields();
    EditFreqMin->SetText(FixedDot(s.DisplayFrequency / 1e6, 4, 3));
    EditFreqMax->SetText(FixedDot(s.DisplayFrequency / 1e6, 4, 3));
    EditFarDistance->SetText("3");
    // The IC outline box is only ever switched on here, never off.
    if (ICDimensionsKnown()) checkIC->SetChecked(true);

    // Runs after the defaults above, so any value the directive sets replaces the one just
    // written.
    ApplyDirectiveFields();
    PageControlScan->SetActivePage(TabParameters);
    s.ImageCount = 1;
    checkGroundPlane->SetChecked(true);
    UpdateDipoleList();
    DumpDipoleInfo();
    EditEpsr->SetText(FloatToStrDot(s.DielectricEpsr));
    // The maps are allocated at the first opening and kept for the run.
    SimulatedMaps();
    s.CurrentsLoaded = s.ChargesLoaded = false;
    checkSimulateH->SetChecked(true);
    s.SimulateH = true;
    // E-field simulation is offered only when a "<base>_Q.txt" file exists. The check box is
    // checked in that case but is not unchecked otherwise.
    s.SimulateE = FileExists(base + "_Q.txt");
    if (s.SimulateE) checkSimulateE->SetChecked(true);

    ListCoordinates->Items().Clear();
    // ScanStep is in metres, so the factor 1000 lists millimetres. For example, a step of 0.0005 m
    // lists 0, 0.5, 1, and so on, for grid indices 0 to ScanGridLast.
    for (int i = 0; i <= ScanGridLast; ++i) ListCoordinates->Items().Add(FloatToStrDot(i * 1000 * s.ScanStep));
    ListCoordinates->SetItemIndex(0);
}

// Only the fields whose flag is set are rewritten, from the values then held in Scan(). A
// frequency count of 0 or less leaves the up-down unchanged.
void TFormScan::ApplyDirectiveFields() {
    const ScanDirectiveResult r = ReadScanDirective();
    const ScanState& s = Scan();
    if (r.StepSet) EditScanStep->SetText(FixedDot(s.ScanStep * 1000, 4, 3));
    if (r.ScanAltitudeSet) EditScanAlt->SetText(MillimetreText(s.ScanAltitude));
    if (r.DipoleAltitudeSet) EditDipoleAlt->SetText(MillimetreText(s.DipoleAltitude));
    if (r.FreqMinSet) EditFreqMin->SetText(FixedDot(s.FreqMin / 1e6, 4, 3));
    if (r.FreqMaxSet) EditFreqMax->SetText(FixedDot(s.FreqMax / 1e6, 4, 3));
    if (r.FreqCountPosition > 0) UpDownFNb->SetPosition(r.FreqCountPosition);
    if (r.FreqListSet) {
        // Another plan: the maps of the earlier one hold other frequencies.
        SimulatedMaps().Computed.fill(false);
        ComboFreq->Items().Clear();
        for (const std::string& item : r.FreqList) ComboFreq->Items().Add(item);
        ComboFreq->SetItemIndex(0);
    }
}

// Every outline value is held in metres and shown in millimetres. The flag is held across all
// eight writes so the change handler does not redraw after each one.
void TFormScan::WriteOutlineFields() {
    writingOutline_ = true;
    EditPackWidth->SetText(MillimetreText(PackageWidth()));
    EditPackHeight->SetText(MillimetreText(PackageHeight()));
    EditICWidth->SetText(MillimetreText(ICWidth()));
    EditICHeight->SetText(MillimetreText(ICHeight()));
    EditPackX->SetText(MillimetreText(PackageXStart()));
    EditPackY->SetText(MillimetreText(PackageYStart()));
    EditICX->SetText(MillimetreText(ICXStart()));
    EditICY->SetText(MillimetreText(ICYStart()));
    writingOutline_ = false;
}

// The altitude is clamped to [-2, 1e6] mm and the step to [0.001, 1000] mm. For example, a typed
// step of 0 is stored as 0.001 mm, that is 1e-6 m. The outline fields are read only when the IC
// box is checked; otherwise the stored outline stays as it was.
bool TFormScan::ReadDrawFields() {
    // Every field or none: a text that is no number is named in the status
    // line and the map keeps its scale and outline.
    FieldReader fields;
    const double alt = std::clamp(fields.Number(EditScanAlt->Text(), "Scan alt. (mm)"), -2.0, 1e6);
    const double step = std::clamp(fields.Number(EditScanStep->Text(), "Scan Step (mm)"), 0.001, 1000.0);
    const bool outline = checkIC->Checked();
    const std::pair<plat::Edit*, const char*> edits[8] = {
        {EditPackWidth, "Pack. width (mm)"}, {EditPackHeight, "Pack. height (mm)"}, {EditICWidth, "IC Width (mm)"},
        {EditICHeight, "IC height (mm)"},    {EditPackX, "Pack. X start (mm)"},     {EditPackY, "Pack. Y start (mm)"},
        {EditICX, "IC X start (mm)"},        {EditICY, "IC Y start (mm)"}};
    double values[8] = {};
    if (outline)
        for (int i = 0; i < 8; ++i) values[i] = fields.Number(edits[i].first->Text(), edits[i].second);
    if (!fields.Ok()) {
        ShowScanStatus(fields.Error());
        return false;
    }
    ScanState& s = Scan();
    // Typed millimetres become metres. Only the altitude is written back, in the field's fixed
    // format; the step text is left as typed.
    s.ScanAltitude = alt * 0.001;
    EditScanAlt->SetText(FixedDot(alt, 4, 2));
    s.ScanStep = step * 0.001;
    if (outline) {
        double* targets[8] = {&PackageWidth(), &PackageHeight(), &ICWidth(),  &ICHeight(),
                              &PackageXStart(), &PackageYStart(), &ICXStart(), &ICYStart()};
        for (int i = 0; i < 8; ++i) *targets[i] = values[i] * 0.001;
    }
    return true;
}

void TFormScan::ShowPaletteButtons() {
    // The palette is one value shared with the 3-D package viewer, which may
    // have changed it since the last redraw.
    const ScalePaletteState& p = ScalePalette();
    // Gray wins over temperature, which wins over the colour palette.
    plat::SpeedButton* down = p.GrayDown ? sbGrayScale : p.TemperatureDown ? sbTemperature : sbColorScale;
    down->SetDown(true);
}

// The palette is synced first, then the fields are checked. A field that does not parse stops
// before Repaint, so the last drawn map stays on screen.
void TFormScan::DrawScanData() {
    ShowPaletteButtons();
    if (!ReadDrawFields()) return;
    PaintScan->Repaint();
}

// The plane is rendered into the reused image_ buffer at the paint box size. The underlay, if
// shown, is blended into that buffer before the bitmap is made.
void TFormScan::PaintMap() {
    const int W = PaintScan->width(), H = PaintScan->height();
    RenderScanPlane(Scan().Planes, ShownPlane(sbSimul->Down(), sbMeasured->Down()), W, H, image_);
    if (checkImage->Checked())
        DrawUnderlay(ScanPicture(), TrackTransparency->Position(), CheckImageScale->Checked(), image_);
    // The QImage wraps image_'s pixels without copying them, with a row stride of Width × 4 bytes
    // for 32-bit pixels, so image_ must stay unchanged until Assign has run.
    const QImage view(reinterpret_cast<const uchar*>(image_.Pixels.data()), image_.Width, image_.Height,
                      image_.Width * 4, QImage::Format_RGB32);
    map_->Assign(view);
    PaintScan->Canvas().Draw(0, 0, *map_);
    ++mapRenders_;
    // The overlay is drawn after the bitmap so the axis, legend and dipoles sit on top of the map.
    ScanOverlay o;
    o.IcCoordinates = checkIC->Checked();
    o.Axis = checkAxis->Checked();
    o.MinMax = checkMinMax->Checked();
    o.Legend = checkPalette->Checked();
    o.Dipoles = checkDipoles->Checked();
    o.DipoleNames = checkDipoleNames->Checked();
    DrawScanOverlay(*port_, W, H, o);
}

// An empty result means the plane for this display item and frequency index was accepted. Any
// other text is shown in the status line, and only the not-computed text also opens a message box.
void TFormScan::ModifyDataToDisplay() {
    const int item = ComboFreq->ItemIndex();
    const std::string refused = ::ModifyDataToDisplay(Scan().Planes, ComboDisplay->ItemIndex(), item);
    if (refused.empty()) return;
    ShowScanStatus(refused);
    // A map of the plan that needs a new simulation is said once, not shown empty.
    if (refused == NotComputedFrequencyText(item)) plat::ShowMessage(refused);
}

// With no selection the index is -1 and an empty text is passed. The planes are rebuilt only after
// a scan has been computed.
void TFormScan::UpdateScanFreqChange() {
    const int index = ComboFreq->ItemIndex();
    ApplyFrequencyChoice(index, ComboFreq->Items().Count(),
                         index >= 0 ? ComboFreq->Items()[index] : std::string());
    // Every display item, the energy items included, shows its own map.
    if (Scan().ScanComputed) ModifyDataToDisplay();
    DrawScanData();
}

// The int argument is not used; the difference is taken between the planes held in Scan().Planes.
void TFormScan::ManipulateScan(int) {
    PlaneDifference(Scan().Planes);
    ShowScanStatus("Computed ");
}

void TFormScan::sbDrawClick() { DrawScanData(); }

// One "+" and one "-" multiply and divide by 1.2, so the zoom returns to its value, for example 1
// → 1.2 → 1.
void TFormScan::sbXYScaleBigClick() {
    ScanView().ZoomX *= 1.2;
    ScanView().ZoomY *= 1.2;
    ShowZoom();
    DrawScanData();
}

void TFormScan::sbXYScaleSmallClick() {
    ScanView().ZoomX /= 1.2;
    ScanView().ZoomY /= 1.2;
    ShowZoom();
    DrawScanData();
}

// ColorScaleSet marks the colour scale as set by hand. Each click moves the offset by 5, and the
// dB buttons scale the gain by 1.2.
void TFormScan::sbColorPlusClick() {
    ScanView().ColorScaleSet = true;
    ScanView().ColorScaleOffset += 5;
    DrawScanData();
}

void TFormScan::sbColorMinusClick() {
    ScanView().ColorScaleSet = true;
    ScanView().ColorScaleOffset -= 5;
    DrawScanData();
}

void TFormScan::sbdBLargerClick() {
    ScanView().ColorScaleSet = true;
    ScanView().ColorScaleGain *= 1.2;
    DrawScanData();
}

void TFormScan::sbDbSmallerClick() {
    ScanView().ColorScaleSet = true;
    ScanView().ColorScaleGain /= 1.2;
    DrawScanData();
}

void TFormScan::UpDownXClick() {
    ScanView().OffsetX = UpDownX->Position();
    DrawScanData();
}

void TFormScan::UpDownYClick() {
    // Negated, as in UpdateOptions, so both places map the up-down to the same direction.
    ScanView().OffsetY = -UpDownY->Position();
    DrawScanData();
}

void TFormScan::sbColorScaleClick() {
    // The buttons are the shared palette choice.
    ScalePalette().GrayDown = sbGrayScale->Down();
    ScalePalette().TemperatureDown = sbTemperature->Down();
    DrawScanData();
}

void TFormScan::sbGrayScaleClick() { sbColorScaleClick(); }

// Measured planes are numbered from 1, so frequency entry 0 selects plane 1. With no selection the
// plane becomes 0.
void TFormScan::sbMeasuredClick() {
    Scan().MeasuredPlane = ComboFreq->ItemIndex() + 1;
    DrawScanData();
}

void TFormScan::sbMemoClick() { ShowScanStatus(MemorizePlane(Scan().Planes, sbSimul->Down(), sbMeasured->Down())); }

void TFormScan::sbAutoFitColorClick() {
    ColorFit();
    DrawScanData();
}

// Only the up-down click stores the count; text typed into EditFNb is not read here.
void TFormScan::UpDownFNbClick() { Scan().FreqCount = UpDownFNb->Position(); }

void TFormScan::sbCloseClick() { Close(); }

// The status line changes only when the readout has text, so leaving the map keeps the last value
// shown.
void TFormScan::PaintScanMouseMove(int x, int y) {
    const std::string text = PointerReadout(Scan().Planes, x, y, sbMeasured->Down());
    if (!text.empty()) ShowScanStatus(text);
}

// The press pixel is kept for the click value and for the right-button dipole. The reference
// follows the pointer index until the button is released.
void TFormScan::PaintScanMouseDown(int x, int y) {
    ScanViewState& v = ScanView();
    v.PressPixel = {x, y};
    v.ReferenceActive = true;
    v.ReferenceIndex = v.PointerIndex;
}

// The reference ends on any release. Only the right button goes on to add a dipole between the
// press pixel and the release pixel.
void TFormScan::PaintScanMouseUp(plat::MouseButton button, int x, int y) {
    ScanView().ReferenceActive = false;
    if (button != plat::MouseButton::Right) return;
    // A current element drawn with the right button: it shows at once and
    // carries its 1 mA until a simulated scan gives it a spectrum.
    ShowScanStatus(AddDipoleBetweenPixels(ScanView().PressPixel, {x, y}));
    checkDipoles->SetChecked(true);
    checkDipoles->SetEnabled(true);
    DumpDipoleInfo();
    DrawScanData();
    // Set after the redraw, so the new dipole counts as loaded for later simulation.
    Scan().CurrentsLoaded = true;
}

// The value is read at the press pixel stored by PaintScanMouseDown, not at a position given to
// the click.
void TFormScan::PaintScanClick() {
    const PortPoint at = ScanView().PressPixel;
    const std::string text = ClickValueText(Scan().Planes, at.x, at.y, sbMeasured->Down());
    if (text.empty()) return;
    // Written with the canvas colours in force, and a 2-by-2 mark.
    port_->TextOut(at.x, at.y, text);
    port_->FillRect(at.x, at.y, at.x + 2, at.y + 2);
    PaintScan->update();
}

// Filter 1 loads XML and 2 loads XY, and the filter index is passed as the mode. Choosing "All
// files" loads nothing but still redraws.
void TFormScan::btnAddMeasureClick() {
    if (computing_) return;
    plat::OpenDialog dialog;
    dialog.Filter = "Scan Data XML (*.xml)|*.xml|Scan Data XY (*.xy)|*.xy|All files (*.*)|*.*";
    dialog.FilterIndex = 1;
    if (!dialog.Execute()) return;
    ShowScanStatus("Load Measured scan");
    if (dialog.FilterIndex == 1 || dialog.FilterIndex == 2) DirectLoadMeasurements(dialog.FileName, dialog.FilterIndex);
    DrawScanData();
}

// The frequency list is cleared first, so a failed read leaves it empty. The caption, memo lines
// and display item from the reader are applied even when the file did not open.
void TFormScan::DirectLoadMeasurements(const std::string& name, int mode) {
    ComboFreq->Items().Clear();
    const ScanReadResult r = ReadScanFile(name, mode, ShowScanStatus);
    if (!r.Caption.empty()) SetCaption(r.Caption);
    for (const std::string& line : r.Memo) MemoInfo->Lines().Add(line);
    if (r.DisplayItem >= 0) ComboDisplay->SetItemIndex(r.DisplayItem);
    if (!r.Opened) {
        ShowScanStatus(r.Status.empty() ? r.Error : r.Status);
        return;
    }
    const ScanState& s = Scan();
    // An XY file gives one frequency. XML gives a list together with the altitude and scan origin,
    // and only XML can bring a picture and the grid.
    if (mode == 2) {
        ComboFreq->Items().Add(r.FreqText);
    } else {
        for (const std::string& item : r.FreqItems) ComboFreq->Items().Add(item);
        EditScanAlt->SetText(MillimetreText(s.ScanAltitude));
        EditX0->SetText(MillimetreText(s.ScanOriginX));
        EditY0->SetText(MillimetreText(s.ScanOriginY));
    }
    if (ComboFreq->Items().Count() > 0) ComboFreq->SetItemIndex(0);
    EditScanStep->SetText(MillimetreText(s.ScanStep));
    sbMeasured->SetDown(true);
    // Measured plane 1 matches entry 0, which was just selected.
    Scan().MeasuredPlane = 1;
    // A value the XY reader could not read ends the read; the message says which.
    ShowScanStatus(r.Error.empty() ? r.Status : r.Error);
    if (!r.Error.empty()) MemoInfo->Lines().Add(r.Error);
    if (mode != 2 && r.ImagePathGiven) LoadScanFilePicture();
    if (mode != 2) ShowPPFGrid();
}

// Saves the paint box picture. The XML writer calls this for the picture file that goes with the
// XML.
void TFormScan::SaveMapBitmap(const std::string& path) { PaintScan->Picture().SaveToFile(path); }

// ScanXmlFileName adjusts the chosen name before writing. An empty path means the dialog was
// cancelled, and nothing is written.
void TFormScan::sbSaveXMLClick() {
    // Maps never computed are not saved: said before a file is asked for.
    if (const std::string refusal = ScanXmlRefusal(); !refusal.empty()) {
        ShowScanStatus(refusal);
        plat::ShowMessage(refusal);
        return;
    }
    plat::SaveDialog dialog;
    dialog.Filter = "XML file (*.xml)|*.xml|all files (*.*)|*.*";
    dialog.FilterIndex = 1;
    const std::string path = plat::ChooseFileToWrite(dialog, [](const std::string& n) { return ScanXmlFileName(n); });
    if (path.empty()) return;
    WriteScanXml(path);
}

// No component selection (-1) falls back to 0, the first entry, Hx. Only index 1 selects real and
// imaginary; anything else writes magnitude and phase.
void TFormScan::WriteScanXml(const std::string& path) {
    ScanXmlWriteOptions o;
    o.Component = std::max(0, ComboFieldComponent->ItemIndex());
    o.Format = ComboXmlFormat->ItemIndex() == 1 ? ScanXmlFormat::RealImaginary : ScanXmlFormat::MagnitudePhase;
    o.SchematicName = Sch().CurrentFileName;
    // A non-empty result is a refusal and is shown in both the status line and a message box.
    // Otherwise the saved path is reported.
    const std::string refusal = WriteEmissionScanXml(path, o, [this](const std::string& picture) { SaveMapBitmap(picture); });
    if (!refusal.empty()) {
        ShowScanStatus(refusal);
        plat::ShowMessage(refusal);
        return;
    }
    ShowScanStatus("Saved " + path);
}
