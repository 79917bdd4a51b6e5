#pragma once
// The "Insert analysis" window: six tabs (DC, AC, transient, temperature, SPICE
// options, near-field scan) whose fields build one command line; the line is
// checked at every change and "Insert" puts a valid line into the schematic as a
// text item.
#include "platform/controls.h"
#include "platform/forms.h"
#include "spice/tools/analysis_insertion.h"

#include <array>
#include <string>

class TFormInsertAnalysis : public plat::Form {
public:
    TFormInsertAnalysis();

    void UpdateOptions();
    // Rebuilds and checks the line of the active tab.
    void CreateLine();
    void sbInsertLineClick();
    void sbCloseClick();
    // The fields as the builders read them.
    AnalysisFields Fields() const;

    std::string AnalysisLine;
    std::string AnalysisLineSyntax;
    bool AnalysisLineValid = false;

    plat::PageControl* AnalysisControl;
    plat::ComboBox *ComboBoxSource1, *ComboBoxSource2;
    plat::Edit *EditVstart1, *EditVstop1, *EditVstep1, *EditVstart2, *EditVstop2, *EditVstep2;
    plat::CheckBox* CheckBoxDCSource2;
    plat::RadioGroup* RadioGroupSweepAC;
    plat::Edit *EditFstart, *EditFstop, *EditFstep;
    plat::Edit *EdittimeStep, *EditTimeStop, *EdittimeStart, *EditMaxTimeStep;
    plat::CheckBox *CheckBoxEnableTimeStart, *CheckBoxEnableMaxTimeStep, *CheckBoxIC;
    plat::RadioGroup* RadioGroupTempAnalysis;
    plat::Edit *EditTempStart, *EditTempStop, *EditTempStep;
    plat::Label *LabelTempStart, *LabelTempStop, *LabelTempStep;
    plat::CheckBox* CheckBoxEnableMethod;
    plat::ComboBox* ComboBoxMethod;
    std::array<plat::CheckBox*, AnalysisOptionCount> OptionChecks{};
    std::array<plat::Edit*, AnalysisOptionCount> OptionEdits{};
    plat::Edit *EditScanStep, *EditScanAlt, *EditDipoleAlt, *EditFScanStart, *EditFScanStop, *EditFScanStep;
    plat::Panel* PanelInsertLine;
    plat::Button *sbInsertLine, *sbClose;
    plat::Label *LabelError, *LabelExplain;
    plat::RichEdit* RichEditLine;

private:
    void ShowTemperatureMode();
    void FitTabRow();
};
