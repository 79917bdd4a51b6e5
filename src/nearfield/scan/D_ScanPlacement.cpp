// The scan window's placement of the measured plane, its text export, the
// hand-over to the cut window and the far field of the dipole model.
#include "nearfield/scan/D_NF2D.h"
#include "nearfield/scan/D_Scan.h"
#include "nearfield/fields/dipole_currents.h"
#include "nearfield/fields/far_field.h"
#include "nearfield/scan/package_outline.h"
#include "nearfield/scan/scan_placement.h"
#include "nearfield/scan/scan_underlay.h"
#include "platform/bitmap.h"
#include "schematic/symbol_kinds.h"
#include "schematic/spice_names.h"
#include "schematic/tables.h"
#include "nearfield/scan/scan_xml_writer.h"
#include "platform/dialogs.h"
#include "platform/form_builder.h"
#include "platform/grid.h"
#include "platform/window_registry.h"
#include "schematic/messages.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/path_names.h"

#include <memory>

namespace {

// A modal warning box with a single OK button.
void Warn(const std::string& text) { plat::MessageBox(text, "Warning", MB_OK | MB_ICONWARNING); }

}  // namespace

// Builds the export controls on TabSave and the Placement, Image and PPF tabs. EditFarDistance is
// not created here: it already exists and is moved into the far-field group. UpdateImageProps and
// ShowPPFGrid run during the build, so the underlay and scan-file state must already be readable.
void TFormScan::BuildPlacementControls(plat::FormBuilder& b) {
    b.On(TabSave);
    ButtonSave = b.AddButton("ButtonSave", "Save", {6, 184, 58, 24}, [this] { ButtonSaveClick(); });
    Button2D = b.AddButton("Button2D", "2D Graph", {66, 184, 64, 24}, [this] { Button2DClick(); });
    RadioGroupAxis = b.Add<plat::RadioGroup>("RadioGroupAxis", "Along Axis", {136, 186, 140, 50});
    RadioGroupAxis->SetColumns(3);
    // The order X, Y, At max gives indices 0, 1, 2, which ButtonSaveClick and Button2DClick map to
    // their axes.
    for (const char* item : {"X", "Y", "At max"}) RadioGroupAxis->Items().Add(item);
    RadioGroupAxis->SetItemIndex(0);
    RadioGroupAxis->OnClick = [this] { RadioGroupAxisClick(); };

    TabPlacement = new plat::TabSheet(PageControlScan, "TabPlacement", "Placement");
    b.On(TabPlacement);
    sbRotateMeas = b.AddSpeedButton("sbRotateMeas", "Rot Meas", {6, 8, 80, 24}, [this] { sbRotateMeasClick(); });
    sbAlign = b.AddSpeedButton("sbAlign", "Align", {6, 38, 80, 24}, [this] { sbAlignClick(); });
    // Up and left pass -1 to ShiftMeasuredPlane, and down and right pass +1.
    sbUp = b.AddSpeedButton("sbUp", "\u2191", {128, 8, 28, 24}, [this] { sbUpClick(); });
    sbLeft = b.AddSpeedButton("sbLeft", "\u2190", {98, 34, 28, 24}, [this] { sbLeftClick(); });
    sbRight = b.AddSpeedButton("sbRight", "\u2192", {158, 34, 28, 24}, [this] { sbRightClick(); });
    sbDown = b.AddSpeedButton("sbDown", "\u2193", {128, 60, 28, 24}, [this] { sbDownClick(); });
    EditMoveStep = b.AddLabelledEdit("LabelMoveStep", "Step:", 196, "EditMoveStep", {232, 34, 40, 22},
                                     Str(Scan().MoveStep));
    b.On(b.Add<plat::GroupBox>("GroupFarField", "Far-field estimation", {6, 96, 270, 60}));
    b.AddLabel("LabelDistanceFF", "Distance (m):", {8, 26, 90, 18});
    EditFarDistance->setParent(b.Parent());
    EditFarDistance->SetBounds(100, 22, 60, 22);
    EditFarDistance->SetVisible(true);
    sbFarField = b.AddSpeedButton("sbFarField", "FF Compute", {170, 20, 90, 26}, [this] { sbFarFieldClick(); });
    // Where grid index 0 lies; an XML read sets it back to 0.
    b.On(TabPlacement);
    EditX0 = b.AddLabelledEdit("LabelX0", "X0 (mm):", 6, "EditX0", {96, 166, 60, 22}, MillimetreText(Scan().ScanOriginX));
    EditY0 = b.AddLabelledEdit("LabelY0", "Y0 (mm):", 6, "EditY0", {96, 190, 60, 22}, MillimetreText(Scan().ScanOriginY));

    TabImage = new plat::TabSheet(PageControlScan, "TabImage", "Image");
    b.On(TabImage);
    // The edits from here on get no change handler from the builder; the image edits take effect
    // only through "Update".
    b.OnEditChange = {};
    b.AddLabel("LabelImageFile", "File:", {6, 10, 40, 18});
    EditImageFile = b.AddEdit("EditImageFile", {48, 6, 190, 22});
    EditImageFile->SetReadOnly(true);
    sbLoadImageFile =
        b.AddSpeedButton("sbLoadImageFile", "...", {242, 6, 30, 22}, [this] { sbLoadImageFileClick(); });
    LabelImageSize = b.AddLabel("LabelImageSize", "Size 0 x 0", {6, 34, 200, 18});
    LabelImageSize->SetEnabled(false);
    EditImageXSize = b.AddLabelledEdit("LabelImageXSize", "Xsize (mm):", 6, "EditImageXSize", {96, 56, 60, 22});
    EditImageYSize = b.AddLabelledEdit("LabelImageYSize", "Ysize (mm):", 6, "EditImageYSize", {96, 80, 60, 22});
    EditImageXOffset =
        b.AddLabelledEdit("LabelImageXOffset", "Xoffset (mm):", 6, "EditImageXOffset", {96, 104, 60, 22});
    EditImageYOffset =
        b.AddLabelledEdit("LabelImageYOffset", "Yoffset (mm):", 6, "EditImageYOffset", {96, 128, 60, 22});
    sbUpdateImage = b.AddSpeedButton("sbUpdateImage", "Update", {170, 56, 100, 24}, [this] { sbUpdateImageClick(); });
    b.AddLabel("LabelTransparency", "Transparency", {6, 158, 100, 18});
    TrackTransparency = b.Add<plat::TrackBar>("TrackTransparency", {100, 154, 172, 26});
    // Transparency runs from 1 to 10 and starts at 1. Each change redraws the map.
    TrackTransparency->SetRange(1, 10);
    TrackTransparency->SetPosition(1);
    TrackTransparency->OnChange = [this] { DrawScanData(); };
    CheckImageScale = b.AddCheck("CheckImageScale", "Auto-adjust image scale", {6, 186, 240, 20});
    CheckImageScale->OnClick = [this] { DrawScanData(); };
    UpdateImageProps();

    TabPPF = new plat::TabSheet(PageControlScan, "TabPPF", "PPF");
    b.On(TabPPF);
    LabelPPFUnit = b.AddLabel("LabelPPFUnit", "PPF Unit : ", {6, 6, 270, 18});
    StringPPF = b.Add<plat::StringGrid>("StringPPF", {6, 26, 270, 150});
    StringPPF->SetColCount(3);
    StringPPF->SetFixedCols(0);
    StringPPF->SetFixedRows(1);
    ShowPPFGrid();
    sbUpdatePPF = b.AddSpeedButton("sbUpdatePPF", "Update PPF", {6, 182, 100, 24}, [this] { sbUpdatePPFClick(); });
    LabelPPFValue = b.AddLabel("LabelPPFValue", "", {112, 186, 170, 18});
}

// The grid gets as many rows as the longer of the two lists, and the shorter list leaves its cells
// empty: with 3 frequencies and 2 values, row 3 has no value. An empty unit falls back to the bare
// label text.
void TFormScan::ShowPPFGrid() {
    const ScanFileState& f = ScanFiles();
    const int rows = static_cast<int>(std::max(f.PPFFrequencies.size(), f.PPFValues.size()));
    StringPPF->ClearCells();
    StringPPF->SetRowCount(rows + 1);
    StringPPF->SetCells(0, 0, "Points");
    StringPPF->SetCells(1, 0, "Freq (MHz)");
    StringPPF->SetCells(2, 0, "Value");
    for (int r = 1; r <= rows; ++r) {
        StringPPF->SetCells(0, r, Str(r));
        if (r <= static_cast<int>(f.PPFFrequencies.size()))
            StringPPF->SetCells(1, r, FixedDot(f.PPFFrequencies[r - 1], 6, 4));
        if (r <= static_cast<int>(f.PPFValues.size())) StringPPF->SetCells(2, r, FixedDot(f.PPFValues[r - 1], 6, 4));
    }
    LabelPPFUnit->SetCaption(f.PPFUnit.empty() ? "PPF Unit : " : f.PPFUnit);
}

void TFormScan::sbUpdatePPFClick() {
    // The grid is shown as read; the value at the working frequency is not
    // evaluated from it.
    PPFValue = 0;
    LabelPPFValue->SetCaption("PPF at " + FixedDot(Scan().DisplayFrequency * 1e-6, 3, 0) + " MHz: " +
                              FixedDot(PPFValue, 5, 3));
}

// A missing file is ignored silently. The base name is shown before the format check, and only
// names ending in "bmp" in any case are decoded. The picture is clipped to UnderlayMaxSide, and an
// oversized file is still used in its clipped form, with an error shown. The image check box is
// set only for pictures larger than 2 by 2.
void TFormScan::LoadImage(const std::string& myImageName) {
    if (!FileExists(myImageName)) return;
    // With no separator, find_last_of returns npos and npos + 1 wraps to 0, so the whole name is
    // kept.
    EditImageFile->SetText(myImageName.substr(myImageName.find_last_of("/\\") + 1));
    const bool bmp = myImageName.size() >= 3 &&
                     SameTextNoCase(myImageName.substr(myImageName.size() - 3), "bmp");
    if (!bmp) {
        MemoInfo->Lines().Add("ERROR - can only read BMP format");
        return;
    }
    const plat::ClippedImage img = plat::DecodeImageTopLeft(myImageName, UnderlayMaxSide);
    if (!img.Ok) {
        MemoInfo->Lines().Add("ERROR - can not read the picture " + PathBaseName(myImageName));
        return;
    }
    ScanUnderlay& u = ScanPicture();
    u.ImageWidth = img.Width;
    u.ImageHeight = img.Height;
    u.ImagePixels = img.Pixels;
    UpdateImagePixelSize(u, Scan().ScanStep);
    LabelImageSize->SetCaption("Size " + Str(u.ImageWidth) + " x " + Str(u.ImageHeight));
    LabelImageSize->SetEnabled(true);
    if (u.ImageWidth > 2 && u.ImageHeight > 2) checkImage->SetChecked(true);
    if (img.DeclaredWidth > UnderlayMaxSide || img.DeclaredHeight > UnderlayMaxSide) {
        Sch().ErrorSubject = Str(UnderlayMaxSide) + "x" + Str(UnderlayMaxSide);
        ShowSchematicError(ecBmpTooLarge);
    }
    DrawScanData();
}

// The sizes and offsets from the XML are stored and written to the edits before the picture is
// read. The pixel size is computed again afterwards because LoadImage returns before computing it
// when the file is missing or not a BMP.
void TFormScan::LoadScanFilePicture() {
    const ScanFileState& f = ScanFiles();
    ScanUnderlay& u = ScanPicture();
    u.ImageXOffset = f.ImageXOffset;
    u.ImageYOffset = f.ImageYOffset;
    u.ImageXSize = f.ImageXSize;
    u.ImageYSize = f.ImageYSize;
    UpdateImageProps();
    LoadImage(f.ImageFile);
    UpdateImagePixelSize(u, Scan().ScanStep);
}

// A cancelled dialog changes nothing.
void TFormScan::sbLoadImageFileClick() {
    plat::OpenDialog dialog;
    dialog.Filter = "BMP picture (*.bmp)|*.bmp|all files (*.*)|*.*";
    if (dialog.Execute()) LoadImage(dialog.FileName);
}

void TFormScan::sbUpdateImageClick() {
    FieldReader fields;
    // Sizes must be positive and offsets may be any number; all are clamped and then converted
    // from mm to m, so "25" becomes 0.025. A refused field leaves the whole underlay unchanged.
    const double xSize = std::clamp(fields.Positive(EditImageXSize->Text(), "Xsize (mm)"), 1e-9, 1e6);
    const double ySize = std::clamp(fields.Positive(EditImageYSize->Text(), "Ysize (mm)"), 1e-9, 1e6);
    const double xOffset = std::clamp(fields.Number(EditImageXOffset->Text(), "Xoffset (mm)"), -1e6, 1e6);
    const double yOffset = std::clamp(fields.Number(EditImageYOffset->Text(), "Yoffset (mm)"), -1e6, 1e6);
    if (!fields.Ok()) {
        ShowScanStatus(fields.Error());
        return;
    }
    ScanUnderlay& u = ScanPicture();
    u.ImageXSize = xSize * 0.001;
    u.ImageYSize = ySize * 0.001;
    u.ImageXOffset = xOffset * 0.001;
    u.ImageYOffset = yOffset * 0.001;
    UpdateImagePixelSize(u, Scan().ScanStep);
    DrawScanData();
}

// Writes the underlay's metres back to the edits in mm, with two decimals.
void TFormScan::UpdateImageProps() {
    const ScanUnderlay& u = ScanPicture();
    EditImageXSize->SetText(FixedDot(u.ImageXSize * 1000, 5, 2));
    EditImageYSize->SetText(FixedDot(u.ImageYSize * 1000, 5, 2));
    EditImageXOffset->SetText(FixedDot(u.ImageXOffset * 1000, 5, 2));
    EditImageYOffset->SetText(FixedDot(u.ImageYOffset * 1000, 5, 2));
}

void TFormScan::sbRotateMeasClick() {
    RotatePlane(Scan().Planes, Scan().MeasuredPlane);
    DrawScanData();
}

// Text that MoveStepOfText refuses is named in the status line and the plane does not move;
// otherwise the plane is shifted by n in the direction (dx, dy).
void TFormScan::ShiftMeasuredPlane(int dx, int dy) {
    FieldReader fields;
    const int n = MoveStepOfText(EditMoveStep->Text(), fields);
    if (!fields.Ok()) {
        ShowScanStatus(fields.Error());
        return;
    }
    ShiftPlane(Scan().Planes, Scan().MeasuredPlane, n, dx, dy);
    DrawScanData();
}

void TFormScan::sbAlignClick() {
    // The measured plane is aligned against the package's start position at the current scan step.
    AlignPlane(Scan().Planes, Scan().MeasuredPlane, Scan().ScanStep, PackageXStart(), PackageYStart());
    DrawScanData();
}

// Only the X and Y choices change the caption; "At max" leaves it as it was.
void TFormScan::RadioGroupAxisClick() {
    const int axis = RadioGroupAxis->ItemIndex();
    if (axis == 0) LabelCoordinates->SetCaption("At Coordinate of axis Y (mm):");
    if (axis == 1) LabelCoordinates->SetCaption("At Coordinate of axis X (mm):");
}

void TFormScan::ButtonSaveClick() {
    plat::SaveDialog dialog;
    dialog.Filter = "Text file (*.txt)|*.txt|XML file (*.xml)|*.xml|all files (*.*)|*.*";
    dialog.FilterIndex = 1;
    // The text export goes to the chosen name with ".txt" (not doubled), the XML
    // file to its own name; the third filter writes nothing.
    const std::string path = plat::ChooseFileToWrite(dialog, [&dialog](const std::string& n) {
        // With the text filter, "scan" becomes "scan.txt", "scan.TXT" is kept, and "scan.dat"
        // becomes "scan.dat.txt".
        if (dialog.FilterIndex == 2) return ScanXmlFileName(n);
        const std::size_t dot = ExtensionDot(n);
        return dot != std::string::npos && SameTextNoCase(n.substr(dot), ".txt") ? n : n + ".txt";
    });
    // An empty path means no file was chosen.
    if (path.empty() || dialog.FilterIndex == 3) return;
    if (dialog.FilterIndex == 2) {
        WriteScanXml(path);
        return;
    }
    const int axis = RadioGroupAxis->ItemIndex();
    // Index 1 maps to Y and 2 to the maximum; 0 and no selection both map to X.
    const ScanExportAxis a = axis == 2 ? ScanExportAxis::AtMax : axis == 1 ? ScanExportAxis::Y : ScanExportAxis::X;
    const int item = ListCoordinates->ItemIndex();
    // With no coordinate selected, the export receives an empty coordinate text.
    const std::string coord = item >= 0 ? ListCoordinates->Items()[item] : "";
    // The simulated maps are passed only when they are allocated, so the export also works from a
    // measured scan alone.
    const ScanExportResult r = BuildScanTextExport(a, coord, ComboFreq->ItemIndex() + 1,
                                                   SimulatedMapsAllocated() ? &SimulatedMaps() : nullptr, Scan(),
                                                   ScanFiles());
    if (!r.Ok) {
        Warn(r.Error);
        return;
    }
    WriteTextFileAtomic(path, r.Text);
    ShowScanStatus("Saved " + path);
}

// Does nothing when no cut window is registered. Its axis is Y only for choice 1; X and "At max"
// both give X. The coordinate list runs from 0 to ScanGridLast cells in mm, so a step of 0.001 m
// gives 0, 1, 2 and so on. The frequency is passed as a callback, so the cut window reads the scan
// window's selection at the time it uses it.
void TFormScan::Button2DClick() {
    auto* w = plat::Registry().Get<TFormNF2D>("FormNF2D");
    if (!w) return;
    w->RadioGroupAxis->SetItemIndex(RadioGroupAxis->ItemIndex() == 1 ? 1 : 0);
    w->RadioGroupAxisClick();
    w->ComboBoxCoord->Items().Clear();
    for (int i = 0; i <= ScanGridLast; ++i) w->ComboBoxCoord->Items().Add(FloatToStrDot(i * 1000 * Scan().ScanStep));
    w->ComboBoxCoord->SetItemIndex(std::max(0, ListCoordinates->ItemIndex()));
    w->SelectedFrequency = [this] { return ComboFreq->ItemIndex() + 1; };
    w->UpdateOptions();
    w->Show();
}

// Without loaded currents this tries the text result file only, and its outcome is not reported
// apart from the warning below.
void TFormScan::sbFarFieldClick() {
    ScanState& s = Scan();
    DipoleState& dip = Dipoles();
    if (!s.CurrentsLoaded) {
        dip.CurrentSampleCount = 0;
        const std::string file = EditSimuFile->Text();
        if (FileExists(file) && !SameFirstChars(PathBaseName(file), "example.txt", 9)) {
            LoadCurrentsFromFileTxt(file);
            LoadCurrentsDiffFromFile(file);
        }
    }
    if (!s.CurrentsLoaded || dip.DipoleCount() == 0) {
        Warn("No dipole currents: load the simulation result (\"...\") or draw a current element before "
             "\"FF Compute\".");
        return;
    }
    const int r = ComboFreq->ItemIndex() + 1;
    // The combo's index is 1-based here, so no selection (-1) gives 0 and is refused, and so is
    // any index above ScanFreqMax.
    if (r < 1 || r > ScanFreqMax) {
        Warn("Choose one of the first 10 frequencies.");
        return;
    }
    FieldReader fields;
    // The frequency comes from the combo's text in MHz and is stored in Hz.
    const double f = fields.Number(ComboFreq->Text(), "Frequency (MHz)");
    const double d = fields.Positive(EditFarDistance->Text(), "Far-field distance");
    if (!fields.Ok()) {
        Warn(fields.Error());
        return;
    }
    s.DisplayFrequency = f * 1e6;
    // The dipoles carry the current of the selected frequency.
    if (dip.CurrentSampleCount > 0 && static_cast<int>(dip.CurrentSpectrum.size()) != dip.DipoleCount())
        ComputeDipoleSpectra();
    // A copy is made so that the frequency-r currents reach the far field without changing the
    // amplitudes that ComputeScan reads from the table.
    std::vector<ScanDipole> dipoles = dip.Table;
    if (static_cast<int>(dip.CurrentSpectrum.size()) == dip.DipoleCount())
        for (std::size_t i = 0; i < dipoles.size(); ++i) {
            dipoles[i].currentAmplitude = dip.CurrentSpectrum[i][r].Amplitude;
            dipoles[i].currentPhase = dip.CurrentSpectrum[i][r].Phase;
        }
    FarFieldSetup setup;
    setup.Frequency = s.DisplayFrequency;
    setup.ImageCount = s.ImageCount;
    setup.ScanAltitude = s.ScanAltitude;
    setup.DipoleAltitude = s.DipoleAltitude;
    auto tables = std::make_unique<FarFieldTables>();
    // Both cuts are centred at 75 scan steps on each axis: with a 1 mm step that is 0.075 m.
    const double centre = 75 * s.ScanStep;
    ComputeFarField(*tables, dipoles, setup, r, d, 0, centre, centre);
    ComputeFarField(*tables, dipoles, setup, r, d, 90, centre, centre);
    // The file is asked for only after both cuts are computed; a cancelled dialog discards them.
    plat::SaveDialog dialog;
    dialog.Filter = "Text file (*.txt)|*.txt";
    const std::string path = plat::ChooseFileToWrite(dialog, [](const std::string& n) { return n; });
    if (path.empty()) return;
    WriteTextFileAtomic(path, FarFieldTableText(*tables, r, d, s.DisplayFrequency));
    ShowScanStatus("Saved " + path);
}
