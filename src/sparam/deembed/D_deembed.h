#pragma once
// The "Deembedding" window: loads a measured one-port (".s50", ".z", ".s1p"),
// removes a matched line of given delay or a two-port fixture, saves the result
// and draws both curves on its own graph. The rules live in deembed and
// deembed_graph.
#include "platform/canvas_port_adapter.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "sparam/deembed/deembed.h"
#include "sparam/deembed/deembed_graph.h"

#include <memory>
#include <string>

class TFormDeembed : public plat::Form {
public:
    TFormDeembed();

    // Refresh before the window is shown: nothing loaded, the first tab, the
    // default line, "Z parameters", linear axes. The measurement file chosen
    // last stays, so "Load raw meas." reads it again.
    void UpdateOptions();
    void UpdateGraph();

    void SpeedButtonFileClick();
    void sbLoadClick();
    void ButtonTDClick();
    void ButtonDeembClick();
    void SpeedButtonFileMatrixClick();
    void sbSaveClick();
    void RadioGroupConversionClick();
    void AxisEditKeyDown(plat::Edit* edit, int key);
    void PaintBoxDeembedMouseDown(int x, int y);
    void sbCloseClick();

    // What the window holds.
    const DeembedData& Data() const { return data_; }
    const DeembedGraphView& View() const { return view_; }
    std::string DeembedMeasFile;

    plat::Edit* EditFileName;
    plat::SpeedButton* SpeedButtonFileIn;
    plat::SpeedButton* sbLoad;
    plat::SpeedButton* sbSave;
    plat::PageControl* PageControlDeembed;
    plat::TabSheet* TabSheetLine;
    plat::TabSheet* TabSheetSmatrix;
    plat::Edit* EditTd;
    plat::Edit* EditEpsr;
    plat::Edit* EditLength;
    plat::Button* ButtonTD;
    plat::Button* ButtonDeembed;
    plat::Edit* EditFileMatrix;
    plat::SpeedButton* SpeedButtonFileMatrix;
    plat::RadioGroup* RadioGroupConversion;
    plat::Edit* EditXmin;
    plat::Edit* EditXmax;
    plat::CheckBox* CheckBoxXlog;
    plat::Edit* EditYmin;
    plat::Edit* EditYmax;
    plat::CheckBox* CheckBoxYlog;
    plat::SpeedButton* sbClose;
    plat::PaintBox* PaintBoxDeembed;
    plat::StatusBar* StatusBarDeembed;  // why a command did not act
    plat::OpenDialog OpenDialogS11in;
    plat::SaveDialog SaveDialog;
    plat::OpenDialog OpenDialogMAtrix;

private:
    bool ZParams() const { return RadioGroupConversion->ItemIndex() == 1; }
    void Status(const std::string& text) { StatusBarDeembed->SetSimpleText(text); }
    // False, with the reason in the status line, while no measurement is loaded:
    // the refusal of the last measurement file when it was refused.
    bool MeasurementLoaded();
    // A refusal of the typed axis bounds in the status line; a valid entry
    // later takes it away.
    void AxisRefusal(const std::string& text);
    // Redraws after a command, also one that stopped with an error.
    template <class F>
    void Command(F f);
    // Runs a file's reading; a file refused (the logic's error) leaves the data
    // as they were and says why in the status line. True when it was read.
    template <class F>
    bool ReadOrRefuse(F read);
    // The refusals of the last measurement and fixture files read, kept until
    // another file is read in their place, so that the next command still says
    // why nothing is there rather than a general word; the axis refusal shown.
    std::string measRefusal_, fixtureRefusal_, axisRefusal_;
    DeembedData data_;
    DeembedGraphView view_;
    std::unique_ptr<plat::CanvasPortAdapter> port_;
};
