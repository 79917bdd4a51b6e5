#pragma once
// The "Near Field Emission" window: the scan map on the left (one display plane
// of the scan store in the shared colour scale, with outlines, grid, extremes
// and legend), the display and scan settings on the right. The logic lives in
// scan_store, scan_directive and scan_display.
#include "nearfield/scan/scan_display.h"
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"

#include <memory>
#include <string>

namespace plat {
class Bitmap;
class FormBuilder;
class StringGrid;
}

class TFormScan : public plat::Form {
public:
    TFormScan();
    ~TFormScan() override;

    // Brings the window up to date before it is shown: file names, mapping,
    // fields from the settings and the package outline, the `.scan` items, and
    // the simulated maps (allocated at the first opening, then reused).
    void UpdateOptions();
    // Redraws the whole map.
    void DrawScanData();
    void ClearEnergy(int myPlane);
    void ModifyDataToDisplay();
    void UpdateScanFreqChange();
    void ManipulateScan(int option);

    void sbDrawClick();
    void sbXYScaleBigClick();
    void sbXYScaleSmallClick();
    void sbColorPlusClick();
    void sbColorMinusClick();
    void sbdBLargerClick();
    void sbDbSmallerClick();
    void UpDownXClick();
    void UpDownYClick();
    void sbColorScaleClick();
    void sbGrayScaleClick();
    void sbMeasuredClick();
    void sbMemoClick();
    void sbAutoFitColorClick();
    void UpDownFNbClick();
    void sbCloseClick();
    void PaintScanMouseMove(int x, int y);
    void PaintScanMouseDown(int x, int y);
    void PaintScanMouseUp(plat::MouseButton button, int x, int y);
    void PaintScanClick();

    // "Add Measure": the open dialog, then the chosen scan file read into the
    // measured planes (filter 1 XML, 2 XY, 3 not read) and drawn.
    void btnAddMeasureClick();
    // Reads a measured scan file (mode 1 XML or ".izm", 2 XY) without a dialog,
    // as the main window's open command does with an ".izm" file.
    void DirectLoadMeasurements(const std::string& name, int mode = 1);
    // "Save XML": the simulated scan of the chosen field component written as
    // an XML scan file (asking before it replaces a file), with the picture of
    // the map beside it.
    void sbSaveXMLClick();
    // The map as shown, saved as a BMP picture.
    void SaveMapBitmap(const std::string& path);

    // Renders of the map since the window was made (a test reads it).
    int MapRenders() const { return mapRenders_; }

    plat::PaintBox* PaintScan;
    plat::Panel* PanelRight;
    plat::StatusBar* StatusBarScan;
    plat::SpeedButton *sbSimul, *sbMeasured, *sbFFCompute;
    plat::ComboBox* ComboFreq;
    plat::ComboBox* ComboDisplay;
    plat::SpeedButton *sbDraw, *sbMemo, *sbAutoFitColor;
    plat::SpeedButton *sbXYScaleBig, *sbXYScaleSmall;
    plat::Label* LabelZoom;
    plat::SpeedButton *sbColorPlus, *sbColorMinus, *sbdBLarger, *sbDbSmaller;
    plat::SpeedButton *sbColorScale, *sbTemperature, *sbGrayScale;
    plat::Edit *EditOffsetX, *EditOffsetY;
    plat::UpDown *UpDownX, *UpDownY;
    plat::CheckBox *checkMinMax, *checkAxis, *checkPalette, *checkIC, *checkDipoles, *checkDipoleNames,
        *checkImage;
    plat::SpeedButton* sbClose;
    plat::PageControl* PageControlScan;
    plat::TabSheet *TabParameters, *TabInformation, *TabSave;
    plat::Edit *EditScanStep, *EditScanAlt, *EditDipoleAlt, *EditFreqMin, *EditFreqMax, *EditFNb;
    plat::UpDown* UpDownFNb;
    plat::Edit *EditSimuFile, *EditSkipTime, *EditEpsr, *EditFarDistance;
    plat::CheckBox *checkGroundPlane, *checkSimulateH, *checkSimulateE;
    plat::Edit *EditPackWidth, *EditPackHeight, *EditICWidth, *EditICHeight, *EditPackX, *EditPackY, *EditICX,
        *EditICY;
    plat::ListBox* ListCoordinates;
    plat::Memo* MemoInfo;
    plat::Button *btnAddMeasure, *btnSaveXML;
    plat::ComboBox *ComboFieldComponent, *ComboXmlFormat;
    int SimuFileFilterIndex = 1;

    // The dipole model: its "Dipole" and "Current" tabs, the simulator's result
    // file and the simulated scan's spectra (D_ScanDipoles.cpp).
    void UpdateDipoleList();
    void DumpDipoleInfo();
    void LoadSimu();
    // "Skip I(t) before (ns)" read into the store; false, with the refusal
    // shown, when its text is no time from 0 to 1e6 ns.
    bool SkipTimeTaken();
    void DirectLoadSimu() { LoadSimu(); }
    void sbFileClick() { LoadSimu(); }
    void sbSimuClick();
    void DoScanSimu();
    void DrawCurrent(bool axis);
    plat::SpeedButton* sbFile;

    // The near field of the dipole model (D_ScanCompute.cpp). ComputeScan fills
    // the maps of one frequency index; false when refused or cancelled.
    bool ComputeScan(int option, int FreqInd);
    void ComboComputeChange();
    void CheckBoxGndClick();
    void CheckBoxHsimuClick();
    void CheckBoxEsimuClick();
    // True while the maps are being computed; the commands that touch the
    // store are disabled and return at once.
    bool Computing() const { return computing_; }
    plat::Button* btnCancelScan;
    plat::TabSheet *TabDipole, *TabCurrent;
    plat::StringGrid* StringDipole;
    plat::Label *LabelInfo, *LabelInfoNbDipole, *LabelCurrentInfo;
    plat::ComboBox* ComboInductance;
    plat::PaintBox* PaintCurrent;
    plat::TrackBar *TrackCurrent, *TrackTime;
    std::unique_ptr<plat::OpenDialog> OpenSimu;

    // Placement of the measured plane, the text export, the cut window and the
    // far field (D_ScanPlacement.cpp).
    void sbRotateMeasClick();
    void ShiftMeasuredPlane(int dx, int dy);
    void sbLeftClick() { ShiftMeasuredPlane(-1, 0); }
    void sbRightClick() { ShiftMeasuredPlane(1, 0); }
    void sbUpClick() { ShiftMeasuredPlane(0, -1); }
    void sbDownClick() { ShiftMeasuredPlane(0, 1); }
    void sbAlignClick();
    void ButtonSaveClick();
    void Button2DClick();
    void RadioGroupAxisClick();
    void sbFarFieldClick();
    plat::TabSheet* TabPlacement;
    plat::SpeedButton *sbRotateMeas, *sbLeft, *sbRight, *sbUp, *sbDown, *sbAlign, *sbFarField;
    plat::Edit* EditMoveStep;
    plat::Edit* EditX0 = nullptr;
    plat::Edit* EditY0 = nullptr;
    plat::RadioGroup* RadioGroupAxis;
    plat::Label* LabelCoordinates;
    plat::Button *ButtonSave, *Button2D;
    // The picture underlay (D_ScanPlacement.cpp).
    void LoadImage(const std::string& myImageName);
    void sbLoadImageFileClick();
    void sbUpdateImageClick();
    void UpdateImageProps();
    // The picture an XML scan file names, with its size and position.
    void LoadScanFilePicture();
    // The performance factor page: the grid of the last XML read and the value
    // at the working frequency.
    void ShowPPFGrid();
    void sbUpdatePPFClick();
    plat::TabSheet* TabPPF;
    plat::StringGrid* StringPPF;
    plat::Label *LabelPPFUnit, *LabelPPFValue;
    plat::SpeedButton* sbUpdatePPF;
    double PPFValue = 0;
    plat::TabSheet* TabImage;
    plat::Edit *EditImageFile, *EditImageXSize, *EditImageYSize, *EditImageXOffset, *EditImageYOffset;
    plat::SpeedButton *sbLoadImageFile, *sbUpdateImage;
    plat::Label* LabelImageSize;
    plat::TrackBar* TrackTransparency;
    plat::CheckBox* CheckImageScale;

private:
    void BuildPlacementControls(plat::FormBuilder& b);
    void WriteScanXml(const std::string& path);
    void BuildDipoleTabs(plat::FormBuilder& b);
    void BuildComputeControls(plat::FormBuilder& b);
    // Every chosen frequency from the spectra of the simulated scan.
    bool ComputeAllFrequencies();
    void EnableStoreCommands(bool on);
    // Marks the window busy for the life of a computation.
    class Computation {
    public:
        explicit Computation(TFormScan& w);
        ~Computation();
        Computation(const Computation&) = delete;
        Computation& operator=(const Computation&) = delete;

    private:
        TFormScan& w_;
    };
    bool computing_ = false, cancelRequested_ = false, closeAfterRun_ = false;
    // Loads the file in EditSimuFile by the filter index: text currents and
    // charging currents, or a raw file; true when the currents were read.
    bool LoadSimuFile();
    void PaintMap();
    // The scan altitude and step, and the package and die outline when it is
    // shown; false, with the refused field named in the status line, when a
    // text is no number (nothing stored then).
    bool ReadDrawFields();
    void WriteOutlineFields();
    void ApplyDirectiveFields();
    void ShowZoom();
    void ShowPaletteButtons();

    std::unique_ptr<plat::Bitmap> map_;
    std::unique_ptr<plat::CanvasPortAdapter> port_;
    ScanImage image_;
    int mapRenders_ = 0;
    bool writingOutline_ = false;
};

// The scan window's status writer: the program's status line, then the
// window's own status bar.
void ShowScanStatus(const std::string& text);

// What "Simul. scan" says on a schematic without a dipole to simulate.
inline constexpr const char* NoScanElementsStatus =
    "No near-field element in the schematic: \"Simul. scan\" needs an inductor whose second property is "
    "\"scan\", or a radiating interconnect.";
