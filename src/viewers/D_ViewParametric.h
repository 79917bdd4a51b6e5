#pragma once
// The "Parametric Analysis" window: the combinations of a parametric sweep
// (the ".par" profile), one curve per chosen combination and variable, measured
// columns of a ".tab" file laid over them, on its own-canvas plot with linear or
// logarithmic axes, a point read-out, saving and clearing. The reading and the
// rules live in parametric_model and the result readers.
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "simresults/result_readers.h"
#include "viewers/parametric_model.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TFormViewParametric : public plat::Form {
public:
    TFormViewParametric();

    // Refresh before the window is shown: an empty state, then the schematic's
    // sweep profile when it exists.
    void UpdateOptions();
    void ReadParFile(const std::string& myFileName);
    // Finds the chosen combination and reads its result file.
    void UpdateTabCurrent();
    void UpdateGraph();
    void UpdateNameAxis();

    void sbDataSimuClick();
    void ButtonAddSimuClick();
    void sbDataMeasClick();
    void SpeedButtonAddMeasClick();
    void sbClearClick();
    void sbSaveSimuClick();
    void sbCloseClick();
    void CheckBoxXLogClick();
    // Enter in a bound edit: the typed bounds drawn, or refused by name.
    void AxisBoundEntered(plat::Edit* edit);
    void CheckBoxYlogClick();
    void PaintBoxParametricMouseDown(int x, int y);

    // What the window holds.
    struct Curve {
        std::string Name;
        std::vector<Point2DType> Points;
    };
    const ParSweepFile& Sweep() const { return par_; }
    const SimResult& CurrentSimu() const { return current_; }
    bool SimuDataReady() const { return simuDataReady_; }
    const std::vector<Curve>& ParamCurves() const { return curves_; }
    const std::vector<Curve>& MeasCurves() const { return measCurves_; }
    double ParamXmin = 0.1, ParamXmax = 1, ParamYmin = 0.1, ParamYmax = 1;
    bool ParamUserChangeAxis = false;

    plat::PaintBox* PaintBoxParametric;
    plat::StatusBar* StatusParametric;
    plat::Edit* EditDataSimu;
    plat::SpeedButton* sbDataSimu;
    std::array<plat::Label*, MaxViewerParams> LabelParam{};
    std::array<plat::ComboBox*, MaxViewerParams> ComboBoxChooseParam{};
    plat::ComboBox* ComboBoxChooseVariable;
    plat::Button* ButtonAddSimu;
    plat::Label* LabelXmin;
    plat::Label* LabelXmax;
    plat::Edit* EditXmin;
    plat::Edit* EditXmax;
    plat::Edit* EditYmin;
    plat::Edit* EditYmax;
    plat::CheckBox* CheckBoxXLog;
    plat::CheckBox* CheckBoxYlog;
    plat::Edit* EditDataMeas;
    plat::SpeedButton* sbDataMeas;
    plat::ComboBox* ComboBoxChooseParamMeas;
    plat::SpeedButton* SpeedButtonAddMeas;
    plat::SpeedButton* SpeedButtonClear;
    plat::SpeedButton* sbSave;
    plat::SpeedButton* sbRedraw;
    plat::SpeedButton* sbClose;
    plat::OpenDialog OpenDialogPARfile;
    plat::OpenDialog OpenDialogMeas;
    plat::SaveDialog SaveDialogParam;

private:
    void ResetSweep();
    void ShowStatus(const std::string& text);
    void QueueMessage(const std::string& text);
    bool LogCheckFails(plat::CheckBox* box, bool xAxis);
    // The typed bounds (X min, X max, Y min, Y max), or nothing with `error`
    // naming the field when one is empty or no number, or a minimum lies above
    // its maximum.
    std::optional<std::array<double, 4>> TypedBounds(std::string& error) const;
    void AutomaticBounds();

    ParSweepFile par_;
    std::string parFolder_;
    SimResult current_;
    bool simuDataReady_ = false;
    std::vector<Curve> curves_, measCurves_;
    TabTable meas_;
    std::unique_ptr<plat::CanvasPortAdapter> port_;
    bool messagePending_ = false;
};

inline constexpr const char* TooManyCurvesMessage = "No more than 16 curves can be added. Clear the plot first.";

// Refreshes the parametric window and shows it modally; nothing when the
// window does not exist.
void OpenParametricWindow();
