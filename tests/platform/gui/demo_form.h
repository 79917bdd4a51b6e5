#pragma once
// A demonstration window built only on the window layer: a menu, a tool bar of
// grouped speed buttons, a command panel with pages (one tab hidden), an edit
// with its up-down, a combo box, a check box, a radio group, a track bar, a
// gauge, a memo, a string grid with a popup menu, a paint box with a few marks
// and a two-panel status bar.
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/menus.h"
#include "platform/paintbox.h"

namespace demo {

class DemoForm : public plat::Form {
public:
    DemoForm();

    plat::MainMenu* Menu;
    plat::MenuItem* mnuGrid;
    plat::Panel* PanelTools;
    plat::SpeedButton* sbSelect;
    plat::SpeedButton* sbLine;
    plat::SpeedButton* sbText;
    plat::SpeedButton* sbZoom;
    plat::Panel* PanelCommand;
    plat::PageControl* Pages;
    plat::TabSheet* TabControls;
    plat::TabSheet* TabTable;
    plat::TabSheet* TabDebug;
    plat::Edit* EditCount;
    plat::UpDown* UpDownCount;
    plat::ComboBox* ComboUnit;
    plat::CheckBox* CheckGrid;
    plat::RadioGroup* RadioScale;
    plat::TrackBar* TrackZoom;
    plat::Label* LabelZoom;
    plat::Gauge* GaugeWork;
    plat::Memo* MemoLog;
    plat::StringGrid* GridValues;
    plat::PopupMenu* PopupYesNo;
    plat::Button* ButtonClose;
    plat::PaintBox* PaintPlot;
    plat::StatusBar* Status;

    void Log(const std::string& line) { MemoLog->Lines().Add(line); }

private:
    void DrawPlot();
};

}  // namespace demo
