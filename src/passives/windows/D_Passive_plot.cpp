// The passive modelling window's plot: the display panel with the curve boxes,
// the axis panel, the curves' looks, their bounds and the zoom.
#include "passives/windows/D_Passive.h"

#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"
#include "util/eng_number.h"
#include "util/field_reader.h"

#include <functional>

namespace {

// Five colours for curves 1 to 5 of the measured families; SimuColors does the same for the model
// families. Both are indexed by curve number minus 1.
const TColor MeasColors[] = {plat::RGBColor(0, 0, 255), plat::RGBColor(0, 0, 0), plat::RGBColor(255, 125, 125),
                             plat::RGBColor(96, 199, 61), plat::RGBColor(176, 57, 0)};
const TColor SimuColors[] = {plat::RGBColor(255, 0, 0), plat::RGBColor(0, 128, 0), plat::RGBColor(193, 66, 168),
                             plat::RGBColor(255, 96, 0), plat::RGBColor(255, 0, 255)};
// The line style of curves 1 to 5 in the two main families.
const char* const LineForms[] = {"psDot", "psDot", "psDash", "psSolid", "psSolid"};

}  // namespace

// Builds the right-hand panel, starting at x 884 just right of the plot, which spans 256 to 880.
void TFormPassiveModel::BuildDisplayPanel() {
    plat::FormBuilder b(this);
    const int x0 = 884;
    b.AddLabel("LabelDisplayConfig", "Display configuration", {x0 + 6, 4});
    PageControlDisplayZ = b.Add<plat::PageControl>("PageControlDisplayZ", {x0, 22, 198, 250});
    TabDisplayZ = new plat::TabSheet(PageControlDisplayZ, "TabDisplayZ", "Z(f)");
    TabDisplayZdm = new plat::TabSheet(PageControlDisplayZ, "TabDisplayZdm", "Zdm(f)");
    const char* captions[] = {"Mag.", "Phase (rad.)", "Real", "Imag"};
    const char* parts[] = {"Mag", "Ph", "Re", "Im"};
    // Creates eight boxes per tab: 0 to 3 for the measured magnitude, phase, real and imaginary
    // curves, 4 to 7 for the model ones. For example, k 5 on the Zdm tab is "CheckBoxZdmsimuPh".
    const auto boxes = [&](plat::TabSheet* tab, std::array<plat::CheckBox*, 8>& out, const char* infix) {
        plat::FormBuilder f(tab);
        f.AddLabel(std::string("LabelMeas") + infix, "Measured impedance:", {4, 4});
        f.AddLabel(std::string("LabelSimu") + infix, "Modeled impedance:", {4, 112});
        for (int k = 0; k < 8; ++k) {
            const bool simu = k >= 4;
            const std::string name =
                std::string("CheckBoxZ") + infix + (simu ? "simu" : "mes") + parts[k % 4];
            out[static_cast<std::size_t>(k)] =
                f.AddCheck(name, captions[k % 4], {12, (simu ? 130 : 22) + 20 * (k % 4), 170, 20});
            // Only the magnitude curves are checked at the start.
            out[static_cast<std::size_t>(k)]->SetChecked(k % 4 == 0);
            out[static_cast<std::size_t>(k)]->OnClick = [this] { UpdateShowHideGraphCurves(); };
        }
    };
    boxes(TabDisplayZ, CurveBoxesZ, "");
    boxes(TabDisplayZdm, CurveBoxesZdm, "dm");
    auto* show = b.Add<plat::GroupBox>("GroupBoxShow", "Show", {x0 + 2, 278, 194, 96});
    {
        plat::FormBuilder f(show);
        CheckSimu = f.AddCheck("CheckSimu", "Model curves", {8, 20, 170, 20});
        CheckMeasure = f.AddCheck("CheckMeasure", "Measurement curves", {8, 42, 170, 20});
        CheckMemo = f.AddCheck("CheckMemo", "Memo curve", {8, 64, 170, 20});
    }
    // Sets the four boxes of the Z tab only. Signals are blocked so that each SetChecked does not
    // trigger a redraw; the single update comes at the end.
    const auto setFour = [this](bool simu, bool on) {
        for (int k = 0; k < 4; ++k) {
            plat::CheckBox* c = CurveBoxesZ[static_cast<std::size_t>(k + (simu ? 4 : 0))];
            c->blockSignals(true);
            c->SetChecked(on);
            c->blockSignals(false);
        }
        UpdateShowHideGraphCurves();
    };
    CheckSimu->OnClick = [this, setFour] { setFour(true, CheckSimu->Checked()); };
    CheckMeasure->OnClick = [this, setFour] { setFour(false, CheckMeasure->Checked()); };
    sbRedraw = b.AddSpeedButton("sbRedraw", "Redraw", {x0 + 40, 382, 120, 26});
    sbRedraw->SetHint("Redraw");
    // The developer test actions, hidden for good.
    Button1 = b.AddButton("Button1", "Test Schema", {x0 + 2, 412, 96, 24}, [this] { Button1Click(); });
    ButtonTestPolyFitMeas = b.AddButton("ButtonTestPolyFitMeas", "Test PolyFit Meas", {x0 + 100, 412, 96, 24},
                                        [this] { ButtonTestPolyFitMeasClick(); });
    ButtonTestPoly = b.AddButton("ButtonTestPoly", "Test poly", {x0 + 2, 438, 96, 24}, [this] { ButtonTestPolyClick(); });
    ButtonTestRational = b.AddButton("ButtonTestRational", "TestRational", {x0 + 100, 438, 96, 24},
                                     [this] { ButtonTestRationalClick(); });
    ButtonDebug = b.AddButton("ButtonDebug", "Debug", {x0 + 2, 464, 96, 24}, [this] { ButtonDebugClick(); });
    EditIndFreqMax = b.AddEdit("EditIndFreqMax", {x0 + 2, 490, 96, 22}, "370");
    EditDebugOrdre = b.AddEdit("EditDebugOrdre", {x0 + 100, 490, 96, 22}, "2");
    for (QWidget* c : std::initializer_list<QWidget*>{Button1, ButtonTestPolyFitMeas, ButtonTestPoly,
                                                      ButtonTestRational, ButtonDebug, EditIndFreqMax, EditDebugOrdre})
        c->setVisible(false);
    // Placed over the hidden test controls, in the space they would take.
    RichEditDebug = b.Add<plat::RichEdit>("RichEditDebug", {x0 + 2, 416, 194, 218});
    RichEditDebug->SetReadOnly(true);
    // Releases every zoom button and cancels any pending zoom action before the default redraw,
    // then copies the new bounds into the edit fields.
    sbRedraw->OnClick = [this] {
        for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
        if (!plot_) return;
        plot_->inhib_zoom_action();
        plot_->RedrawWithDefaultOptions();
        UpdateEditBounds();
    };
}

void TFormPassiveModel::BuildAxisPanel() {
    plat::FormBuilder b(this);
    const int x0 = 256;
    PaintBoxGraph = new plat::PaintBox(this, "PaintBoxGraph");
    PaintBoxGraph->setGeometry(x0, 2, 624, 548);
    PaintBoxGraph->SetColor(plat::clWhite);
    // side_ is built on the paint box that it draws on.
    side_ = std::make_unique<D_Graph2D>(*PaintBoxGraph);

    auto* axis = b.Add<plat::Panel>("PanelAxis", {x0, 552, 624, 86});
    axis->SetBevelOuter(plat::BevelCut::None);
    plat::FormBuilder f(axis);
    // Adds a caption label and an 80 px edit 88 px to its right, and stores the edit through the
    // reference.
    const auto bound = [&](plat::Edit*& e, const char* name, const char* caption, int x, int y) {
        f.AddLabel(std::string("Label") + name, caption, {x, y + 3});
        e = f.AddEdit(name, {x + 88, y, 80, 22});
    };
    bound(EditXstart, "EditXstart", "Freq min (Hz):", 2, 2);
    bound(EditXstop, "EditXstop", "Freq max (Hz):", 176, 2);
    bound(EditYStart, "EditYStart", "Z min (ohm):", 2, 30);
    bound(EditYStop, "EditYStop", "Z max (ohm):", 176, 30);
    const auto button = [&](plat::SpeedButton*& s, const char* name, const char* caption, const char* hint, int x,
                            int y, int group) {
        s = f.AddSpeedButton(name, caption, {x, y, 40, 24});
        s->SetHint(hint);
        s->SetGroupIndex(group);
    };
    // Buttons in the same group index exclude one another: 1 for the X scale, 2 for the Y scale, 3
    // for the zooms.
    button(sbLinX, "sbLinX", "LinX", "X Axis Lin", 360, 1, 1);
    button(sbLogX, "sbLogX", "LogX", "X Axis Log", 402, 1, 1);
    button(sbLinY, "sbLinY", "LinY", "Y Axis Lin", 360, 29, 2);
    button(sbLogY, "sbLogY", "LogY", "Y Axis Log", 402, 29, 2);
    button(sbzoomin, "sbzoomin", "+", "Zoom In (x2)", 456, 1, 3);
    button(sbzoomout, "sbzoomout", "-", "Zoom Out (/2)", 498, 1, 3);
    button(sbZoomCustom, "sbZoomCustom", "[ ]", "Zoom in custom", 540, 1, 3);
    // Allowing all up lets no zoom mode be active at all.
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetAllowAllUp(true);
    // Logarithmic on both axes at start, matching Y_axis_Lin false in SetDefaultGraphParameters.
    sbLogX->SetDown(true);
    sbLogY->SetDown(true);
    f.AddLabel("LabelCursor", "Cursor :", {2, 62});
    EditCursorX = f.AddEdit("EditCursorX", {60, 58, 110, 22});
    f.AddLabel("LabelCursorUnitX", "Hz", {174, 62});
    EditCursorY = f.AddEdit("EditCursorY", {200, 58, 110, 22});
    f.AddLabel("LabelCursorUnitY", "Ohms", {314, 62});

    sbLinX->OnClick = [this] { if (plot_) plot_->SwitchLinLogAxis("Lin", "X"); };
    sbLogX->OnClick = [this] { if (plot_) plot_->SwitchLinLogAxis("Log", "X"); };
    sbLinY->OnClick = [this] { if (plot_) plot_->SwitchLinLogAxis("Lin", "Y"); };
    sbLogY->OnClick = [this] { if (plot_) plot_->SwitchLinLogAxis("Log", "Y"); };
    const std::pair<plat::SpeedButton*, const char*> zooms[] = {
        {sbzoomin, "ZoomIn"}, {sbzoomout, "ZoomOut"}, {sbZoomCustom, "ZoomInCustom"}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [button, action] : zooms)
        button->OnClick = [this, button = button, action = action] { ZoomClick(button, action); };
    // Each entry holds the edit, whether it bounds the X axis, and whether it is the minimum.
    const std::array<std::tuple<plat::Edit*, bool, bool>, 4> bounds = {
        {{EditXstart, true, true}, {EditXstop, true, false}, {EditYStart, false, true}, {EditYStop, false, false}}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [edit, x, isMin] : bounds)
        edit->OnKeyDown = [this, edit = edit, x = x, isMin = isMin](int& key, plat::ShiftState) {
            if (key == plat::VK_RETURN) BoundEntered(edit, x, isMin);
        };
}

// ---- plot ----------------------------------------------------------------------

void TFormPassiveModel::SetDefaultGraphParameters() {
    // Requires plot_ to exist; unlike the other plot methods, this one does not check it.
    Graph2D& g = *plot_;
    SetFrequencyPlotDefaults(g, "Impedance (Ohms)", "%.2f");
    g.BackgroundGraph = plat::RGBColor(192, 192, 192);
    g.Y_axis_Lin = false;
    SetDisplayPointCursor(g);
    g.Window_min_default_Lin_Freq = {1e5, 0};
    g.Window_max_default_Lin_Freq = {1e9, 10000};
    // The log window starts at 0.01 ohm instead of 0, since a log axis needs a positive bound.
    g.Window_min_default_Log_Freq = {1e5, 0.01};
    g.Window_max_default_Log_Freq = {1e9, 10000};
    g.delta_X_default_Freq = 2e8;
    g.delta_Y_default_Freq = 2000;
    // Curves 1 to 5 of each family. A curve without properties is skipped.
    for (int k = 1; k <= 5; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const auto look = [&](CurveFamily f, TColor color, const char* line, int width) {
            if (CourbeProperties* pr = g.Properties(f, k)) {
                SetCurveLook(*pr, color, line, true, "Ellipse");
                pr->CurveWidth = width;
            }
        };
        look(CurveFamily::Meas, MeasColors[i], LineForms[i], 2);
        look(CurveFamily::Simu, SimuColors[i], LineForms[i], 2);
        // The differential-mode families are drawn solid and 1 px wide, so they stand apart from
        // the main curves.
        look(FamilyOfKey(passive_plot::MeasDM), MeasColors[i], "psSolid", 1);
        look(FamilyOfKey(passive_plot::SimuDM), SimuColors[i], "psSolid", 1);
    }
    g.UpdateGraph();
}

void TFormPassiveModel::UpdateShowHideGraphCurves() {
    if (!plot_) return;
    Graph2D& g = *plot_;
    // Box k maps to curve n = k % 4 + 1 of the measured (k < 4) or model family; for example, k 6
    // is model curve 3, the real part. The Z and Zdm tabs are handled together.
    for (int k = 0; k < 8; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const bool simu = k >= 4;
        const int n = k % 4 + 1;
        g.ShowOrHideCurve(CurveBoxesZ[i]->Checked() ? "show" : "hide", simu ? passive_plot::Simu : passive_plot::Meas,
                          n);
        g.ShowOrHideCurve(CurveBoxesZdm[i]->Checked() ? "show" : "hide",
                          simu ? passive_plot::SimuDM : passive_plot::MeasDM, n);
    }
    g.UpdateGraph();
}

void TFormPassiveModel::SetBornesGraphAutomatic() {
    if (!plot_) return;
    // The plot kit fits each axis to the curves shown, as after Redraw.
    plot_->RedrawWithDefaultOptions();
    UpdateEditBounds();
}

void TFormPassiveModel::UpdateEditBounds() {
    if (!plot_) return;
    const Graph2D& g = *plot_;
    // The frequency bounds are shown in engineering notation with 3 digits.
    EditXstart->SetText(FormatEngValue(g.ReturnAxisBound("X", "Min"), 3));
    EditXstop->SetText(FormatEngValue(g.ReturnAxisBound("X", "Max"), 3));
    // Impedances from milliohms to 1E18 ohm, as the field reads them back.
    EditYStart->SetText(FloatToStrDot(g.ReturnAxisBound("Y", "Min")));
    EditYStop->SetText(FloatToStrDot(g.ReturnAxisBound("Y", "Max")));
}

// Reads the entered bound and its partner field. It refuses a text that is not a number, a bound
// of zero or less on a log axis, and a min that is not strictly below the max; for example, a Freq
// min of 2e9 against a max of 1e9 is refused. In every case the edit then shows the bound the plot
// actually uses, so a refused entry reverts.
void TFormPassiveModel::BoundEntered(plat::Edit* edit, bool xAxis, bool isMin) {
    if (!plot_) return;
    Graph2D& g = *plot_;
    const std::string what = xAxis ? (isMin ? "Freq min" : "Freq max") : (isMin ? "Z min" : "Z max");
    FieldReader read;
    const double v = read.Number(edit->Text(), what);
    plat::Edit* other = xAxis ? (isMin ? EditXstop : EditXstart) : (isMin ? EditYStop : EditYStart);
    // The partner field is read only if the entry parsed, so the reader reports the first error; 0
    // is only a placeholder then.
    const double o = read.Ok() ? read.Number(other->Text(), xAxis ? (isMin ? "Freq max" : "Freq min")
                                                                  : (isMin ? "Z max" : "Z min"))
                               : 0;
    const bool logAxis = xAxis ? !g.X_axis_Lin : !g.Y_axis_Lin;
    const std::string pair = xAxis ? "Freq min cannot be equal or larger than Freq max !"
                                   : "Z min cannot be equal or larger than Z max !";
    std::string refusal;
    if (!read.Ok())
        refusal = read.Error();
    else if (logAxis && v <= 0)
        refusal = "Log Scale Problem ! " + what + " cannot be negative or equal to 0 !";
    else if (isMin ? v >= o : v <= o)
        refusal = "Scale Problem ! " + pair;
    const char* axis = xAxis ? "X" : "Y";
    const char* which = isMin ? "Min" : "Max";
    if (refusal.empty())
        g.ChangeAxisBound(axis, which, v);
    else
        plat::MessageBox(refusal, "Warning", MB_OKCANCEL | MB_ICONQUESTION);
    // Reading back from the plot shows the bound as it was actually applied.
    const double shown = g.ReturnAxisBound(axis, which);
    edit->SetText(xAxis ? FormatEngValue(shown, 2) : FloatToStrDot(shown));
}

void TFormPassiveModel::ZoomClick(plat::SpeedButton* button, const char* action) {
    // Hands the action to the plot kit with the three zoom buttons as one group.
    ZoomButtonClick(plot_.get(), button, {sbzoomin, sbzoomout, sbZoomCustom}, action);
}
