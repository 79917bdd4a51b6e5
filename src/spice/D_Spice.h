#pragma once
// The "Generate Spice File" window: the control panel of every netlist run. Its
// controls show the options record (Spice().Options) that the writers read, its
// text pane the netlist just written, and its bottom row opens the result
// windows on the simulator's output. The refresh, the naming and the writing are
// the logic of netlist_options.h and netlist_writer.h; the window fills the
// record from its controls and shows what a run reports.
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/paintbox.h"
#include "spice/netlist/netlist_writer.h"

#include <functional>
#include <string>

class TFormSpice : public plat::Form {
public:
    TFormSpice();

    // Refreshes the window: option 0 from the schematic's command texts (the
    // simulation command's refresh), any other value the captions, supply,
    // temperature and result file only.
    void UpdateOptions(int option);
    // Shows what a run reports: the analysis text it used, the netlist in the
    // text pane (not for a sub-circuit body), the library square.
    void ShowRun(const NetlistResult& result, int mode);
    // The controls into Spice().Options, and back.
    void ReadControls();
    void ShowOptions();
    // Paints the library square: red when the library was needed and not copied,
    // white when none was needed, dark green when it was copied.
    void PaintLibraryStatus();
    // Each bottom-row button enabled exactly when its result window is connected.
    void EnableResultButtons();

    plat::RichEdit* RichSpice;
    plat::PageControl* PageControl;
    plat::TabSheet* TabSpice;
    plat::GroupBox* GroupParameters;
    plat::Label* LabelVdd;
    plat::ComboBox* ComboAnalysis;
    plat::ComboBox* ComboOpt;
    plat::Edit* EditTemp;
    plat::CheckBox* CheckCircuit;
    plat::CheckBox* CheckDump;
    plat::Edit* EditOutFile;
    plat::CheckBox* CheckSpiceLib;
    plat::Edit* EditLibFile;
    plat::SpeedButton* sbFile;
    plat::PaintBox* PaintFileError;
    plat::CheckBox* CheckPlot;
    plat::CheckBox* CheckScript;
    plat::Edit* EditScriptFile;
    plat::SpeedButton* sbScript;
    plat::SpeedButton* sbToSpice;
    plat::Panel* Panel1;
    plat::SpeedButton* sbfft;
    plat::SpeedButton* sbScan;
    plat::SpeedButton* sbDbm;
    plat::SpeedButton* sbTime;
    plat::SpeedButton* sbImpedance;
    plat::SpeedButton* sbSParam;
    plat::SpeedButton* sbOk;
    plat::OpenDialog OpenLib;
    plat::OpenDialog OpenScript;

    // The result windows the bottom row opens, connected by whoever creates them;
    // the button of an unconnected one is disabled (checked at every refresh and
    // whenever the window is shown).
    std::function<void()> ShowEmissionWindow;
    std::function<void()> ShowNearFieldScan;
    std::function<void()> ShowSusceptibility;
    std::function<void(const std::string& resultFile)> ShowTimeWindow;
    std::function<void()> ShowImpedanceWindow;
    std::function<void()> ShowSParameters;
    // The FFT window's result-file field and impedance display, set at every refresh.
    std::function<void(const std::string& resultFile, bool impedance)> OnRefresh;

private:
    void sbToSpiceClick();
    void sbTimeClick();
    void sbFileClick();
    void sbScriptClick();
    void CheckScriptClick();
    void CheckDumpClick();
    bool showing_ = false;  // the controls are being filled from the record
};
