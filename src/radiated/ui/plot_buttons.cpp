/*
 * Builds the plot button row of the radiated windows and links each button to the plot that graph_
 * returns at click time, so the row follows the window's current plot. Group indices make Lin and
 * Log exclusive per axis (groups 1 and 2) and put the three zoom buttons in group 3. Redraw and
 * Reset put the buttons back to their starting states.
 */
#include "radiated/ui/plot_buttons.h"

#include "plot/Graph2D.h"
#include "plot/ui/frequency_plot_kit.h"

#include <utility>

void PlotButtonRow::Build(plat::FormBuilder& b, int x, int y, std::function<Graph2D*()> graph) {
    // Stored so that every click asks for the current plot; the axis and redraw handlers do
    // nothing when it returns null.
    graph_ = std::move(graph);
    const auto button = [&](plat::SpeedButton*& s, const char* name, const char* caption, const char* hint, int dx,
                            int w, int group) {
        s = b.AddSpeedButton(name, caption, {x + dx, y, w, 26});
        s->SetHint(hint);
        s->SetGroupIndex(group);
    };
    b.AddLabel("LabelXAxis", "X axis", {x, y + 5, 38, 18});
    button(sbLinX, "sbLinX", "Lin", "X Axis Lin", 38, 34, 1);
    button(sbLogX, "sbLogX", "Log", "X Axis Log", 72, 34, 1);
    b.AddLabel("LabelYAxis", "Y axis", {x + 114, y + 5, 38, 18});
    button(sbLinY, "sbLinY", "Lin", "Y Axis Lin", 152, 34, 2);
    button(sbLogY, "sbLogY", "Log", "Y Axis Log", 186, 34, 2);
    button(sbRedrawS, "sbRedrawS", "Redraw", "Redraw", 228, 60, 0);
    button(sbzoomin, "sbzoomin", "+", "Zoom In (x2)", 296, 30, 3);
    button(sbzoomout, "sbzoomout", "-", "Zoom Out (/2)", 326, 30, 3);
    button(sbZoomCustom, "sbZoomCustom", "[ ]", "Zoom in custom", 356, 30, 3);
    // Without AllowAllUp a group always keeps one button down; the zoom buttons start all up and
    // can return to that state.
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetAllowAllUp(true);
    sbLinX->SetDown(true);
    sbLinY->SetDown(true);
    const std::pair<plat::SpeedButton*, std::pair<const char*, const char*>> axes[] = {
        {sbLinX, {"Lin", "X"}}, {sbLogX, {"Log", "X"}}, {sbLinY, {"Lin", "Y"}}, {sbLogY, {"Log", "Y"}}};
    // The bindings are captured through init-captures, which Clang 14 needs.
    for (const auto& [button, mode] : axes)
        button->OnClick = [this, mode = mode] {
            if (Graph2D* g = graph_()) g->SwitchLinLogAxis(mode.first, mode.second);
        };
    sbRedrawS->OnClick = [this] {
        if (Graph2D* g = graph_()) g->RedrawWithDefaultOptions();
        // Redraw returns the plot to its default view, so no zoom mode stays shown as active.
        for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
    };
    const std::pair<plat::SpeedButton*, const char*> zooms[] = {
        {sbzoomin, "ZoomIn"}, {sbzoomout, "ZoomOut"}, {sbZoomCustom, "ZoomInCustom"}};
    for (const auto& [button, action] : zooms)
        button->OnClick = [this, button = button, action = action] {
            ZoomButtonClick(graph_(), button, {sbzoomin, sbzoomout, sbZoomCustom}, action);
        };
}

void PlotButtonRow::Reset() {
    for (plat::SpeedButton* z : {sbzoomin, sbzoomout, sbZoomCustom}) z->SetDown(false);
    sbLinX->SetDown(true);
    sbLinY->SetDown(true);
}
