/*
 * Writes a Graph2D's display settings for the frequency and tool windows, and wires window
 * controls to the plot: edits, speed buttons and a paint box get lambdas that call the plot's
 * bound, zoom and mouse methods. Each lambda holds the plot by reference or pointer, so the plot
 * must outlive those handlers. Settings go straight into public fields, and
 * SetFrequencyPlotDefaults writes its cursor fields after SetDefaultCurseurParam so they are the
 * ones in force. ChainCursorReadouts wraps whatever mouse-move handler the box holds when it is
 * called, so it goes after ConnectPlotMouse to run after the plot's own move.
 */
#include "plot/ui/frequency_plot_kit.h"

#include "platform/controls.h"
#include "platform/paintbox.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/text_words.h"

#include <utility>

// Visible is always set true here, so SetToolPlotDefaults builds its hidden legend font field by
// field instead of calling this.
PoliceText PlotFont(int size, const char* style, OrientationText orientation, const char* format) {
    PoliceText p;
    p.Size = size;
    p.Style = style;
    p.Orientation = orientation;
    p.Visible = true;
    p.Couleur = plat::clBlack;
    p.FormatNb = format;
    return p;
}

// PointForm is set even though the points start hidden, so turning PointVisible on later finds a
// form already chosen.
void SetCurveLook(CourbeProperties& c, TColor color, const char* line, bool lineVisible, const char* form) {
    c.Color = color;
    c.CurveForm = line;
    c.CurveVisible = lineVisible;
    c.PointVisible = false;
    c.PointForm = form;
    c.Name.clear();
}

void SetFrequencyPlotDefaults(Graph2D& g, const char* yTitle, const char* yFormat) {
    g.ModeDisplay = "Freq";
    g.BackgroundGraph = plat::clSilver;
    g.BackGroundCurveArea = g.BackGroundLegend = plat::clWhite;
    g.QuadColor = plat::clBlack;
    g.QuadLabelXIn = g.QuadLabelYIn = false;
    g.user_change_axis = false;
    g.X_axis_Lin = false;
    g.Y_axis_Lin = true;
    g.ShowQuadrillage = true;
    g.LabelXAxis = "Frequency (Hz)";
    g.LabelYAxis = yTitle;
    g.PoliceLabelXAxis = PlotFont(11, "fsBold", Horizontal);
    g.PoliceLabelYAxis = PlotFont(11, "fsBold", Vertical);
    g.PoliceXAxis = PlotFont(10, "fsNormal", Horizontal, "suffix_2");
    g.PoliceYAxis = PlotFont(10, "fsNormal", Horizontal, yFormat);
    g.PoliceLegend = PlotFont(10, "fsBold", Horizontal);
    g.PositionCurveLegend = HautDroite;
    g.ShowCurveLegend = true;
    g.SetDefaultCurseurParam();
    g.ActiveCurseur = true;
    g.Curseur.PoliceCurseurX.FormatNb = "suffix_3";
    g.Curseur.PoliceCurseurY.FormatNb = "%.3f";
    g.Curseur.ZoomModeMem = g.Curseur.ZoomMode = "ShiftY";
    // The defaults are {x, y} pairs: the linear window runs 0..1e10 in X and 0..10 in Y, with
    // deltas 1e9 and 1, and the logarithmic one starts at 1e6 in X and 0.1 in Y.
    g.Window_min_default_Lin_Freq = {0, 0};
    g.Window_max_default_Lin_Freq = {1e10, 10};
    g.delta_X_default_Freq = 1e9;
    g.delta_Y_default_Freq = 1;
    g.Window_min_default_Log_Freq = {1e6, 0.1};
    g.Window_max_default_Log_Freq = {1e10, 10};

    // Curve k (1 to 5) takes entry k - 1 of each table, so simulated and measured curve k share a
    // point form and differ only in colour; the three limit curves take the first three forms.
    const char* forms[5] = {"Ellipse", "Carre", "Triangle", "Plus", "Croix"};
    const TColor simu[5] = {0x0000FF, 0x008000, 0xFF0000, 0x0080FF, 0xFF00FF};
    const TColor meas[5] = {0x000080, 0x0FF000, 0xFF8000, 0x00FFFF, 0x400080};
    const TColor limit[3] = {0x400000, TColor(0x0A0A0000), TColor(0x0AF0A808)};
    for (int k = 1; k <= 5; ++k) {
        SetCurveLook(g.CourbesSimuProperties(k), simu[k - 1], "psSolid", true, forms[k - 1]);
        SetCurveLook(g.CourbesMeasProperties(k), meas[k - 1], "psSolid", true, forms[k - 1]);
    }
    for (int k = 1; k <= 3; ++k) SetCurveLook(g.CourbesGabaritProperties(k), limit[k - 1], "psDot", false, forms[k - 1]);
}

void SetToolPlotDefaults(Graph2D& g, const char* xFormat, const char* yFormat) {
    g.ModeDisplay = "Time";
    g.BackgroundGraph = plat::clSilver;
    g.BackGroundCurveArea = plat::clWhite;
    g.BackGroundLegend = plat::clWhite;
    g.QuadColor = plat::clBlack;
    g.QuadLabelXIn = g.QuadLabelYIn = false;
    g.user_change_axis = false;
    g.X_axis_Lin = g.Y_axis_Lin = true;
    g.ShowQuadrillage = true;
    g.LabelXAxis.clear();
    g.LabelYAxis.clear();
    g.PoliceLabelXAxis = PlotFont(11, "fsBold", Horizontal);
    g.PoliceLabelYAxis = PlotFont(11, "fsBold", Vertical);
    g.PoliceXAxis = PlotFont(10, "fsNormal", Horizontal, xFormat);
    g.PoliceYAxis = PlotFont(10, "fsNormal", Horizontal, yFormat);
    // The legend font's Couleur and FormatNb are not touched here and keep whatever the plot held.
    g.PoliceLegend.Size = 10;
    g.PoliceLegend.Style = "fsBold";
    g.PoliceLegend.Orientation = Horizontal;
    g.PoliceLegend.Visible = false;
    g.PositionCurveLegend = HautDroite;
    g.ShowCurveLegend = false;
    g.ActiveCurseur = true;
    g.Curseur.PoliceCurseurX.FormatNb = "suffix_3";
    g.Curseur.PoliceCurseurY.FormatNb = "suffix_3";
    // Only ZoomMode is set below; ZoomModeMem keeps its previous value, whereas
    // SetDisplayPointCursor sets both.
    SetEllipseCursor(g.Curseur);
    g.Curseur.ZoomMode = "DisplayPoint";
}

void SetEllipseCursor(Curseur2D& c) {
    c.CursorCouleur = plat::clBlack;
    c.CursorForm = "Ellipse";
    c.CursorRayon = 2;
    c.CursorVisible = true;
    c.ZoomInRatio = 2.0;
    c.ZoomOutRatio = 0.5;
}

void SetDottedCursor(Graph2D& g) {
    SetEllipseCursor(g.Curseur);
    g.Curseur.ArrowForm = "Dot";
    g.Curseur.ArrowCouleur = 255;
    g.Curseur.ArrowWidth = 1;
}

void SetDisplayPointCursor(Graph2D& g) {
    SetEllipseCursor(g.Curseur);
    g.Curseur.ZoomMode = g.Curseur.ZoomModeMem = "DisplayPoint";
}

void ShowAxisBounds(const Graph2D& g, plat::Edit* xMin, plat::Edit* xMax, plat::Edit* yMin, plat::Edit* yMax) {
    xMin->SetText(FormatEngValue(g.ReturnAxisBound("X", "Min"), 3));
    xMax->SetText(FormatEngValue(g.ReturnAxisBound("X", "Max"), 3));
    yMin->SetText(FormatFixed(g.ReturnAxisBound("Y", "Min"), 3));
    yMax->SetText(FormatFixed(g.ReturnAxisBound("Y", "Max"), 3));
}

void BindAxisBoundEdit(plat::Edit* edit, Graph2D& g, bool xAxis, const char* which, std::string caption,
                       std::function<void()> changed, FieldStatus status) {
    edit->OnKeyDown = [edit, &g, xAxis, which, caption = std::move(caption), changed = std::move(changed),
                       status = std::move(status)](int& key, plat::ShiftState) {
        // Only Enter (key 13) acts. The new value is checked against the opposite bound in force
        // on the plot, not against the other edit's text, and the comparison is strict: with Y
        // running 0..10, typing 0 in the Max edit is refused because 0 > 0 fails, and the message
        // quotes the minimum 0.
        if (key != 13) return;
        const char* axis = xAxis ? "X" : "Y";
        const bool isMin = std::string_view(which) == "Min";
        FieldReader read;
        const double v = read.Number(edit->Text(), caption);
        const double other = g.ReturnAxisBound(axis, isMin ? "Max" : "Min");
        if (read.Ok() && !(isMin ? v < other : v > other))
            read.Refuse("The field " + Quoted(FieldReader::Name(caption)) + " needs a number " +
                        (isMin ? "below the axis's maximum (" : "above the axis's minimum (") + FloatToStrDot(other) +
                        "): " + Quoted(edit->Text()) + " is not one.");
        if (read.Ok()) g.ChangeAxisBound(axis, which, v);
        else status.Refuse(read.Error());
        // The bound is read back instead of showing v, so a valid entry shows what ChangeAxisBound
        // settled on and a refused one restores the old value; X is rewritten with 2 digits here,
        // not the 3 that ShowAxisBounds uses.
        const double now = g.ReturnAxisBound(axis, which);
        edit->SetText(xAxis ? FormatEngValue(now, 2) : FloatToStrDot(now));
        // A refused entry stops here: neither status.Took nor changed runs.
        if (!read.Ok()) return;
        status.Took(caption, edit->Text());
        if (changed) changed();
    };
}

void BindZoomButton(plat::SpeedButton* button, Graph2D& g, const char* operation) {
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    // Down() is read inside the click handler, so it gives the state the click has just left.
    button->OnClick = [button, &g, operation] {
        if (button->Down())
            g.activate_zoom_action(operation);
        else
            g.inhib_zoom_action();
    };
}

void ZoomButtonClick(Graph2D* g, plat::SpeedButton* button, std::initializer_list<plat::SpeedButton*> group,
                     const char* operation) {
    // The other buttons are raised explicitly; with a null plot only the buttons change.
    for (plat::SpeedButton* z : group)
        if (z != button) z->SetDown(false);
    if (!g) return;
    if (button->Down())
        g->activate_zoom_action(operation);
    else
        g->inhib_zoom_action();
}

void StopZoom(Graph2D& g, std::initializer_list<plat::SpeedButton*> buttons) {
    g.inhib_zoom_action();
    for (plat::SpeedButton* b : buttons) b->SetDown(false);
}

void ConnectPlotMouse(plat::PaintBox* box, Graph2D& g, std::function<void()> bounds, std::function<void()> moved) {
    // The button argument is ignored, so any mouse button reaches the plot's press and release;
    // bounds and moved are called without a check and must not be empty.
    box->OnMouseDown = [&g, bounds](plat::MouseButton, plat::ShiftState, int x, int y) {
        g.MouseDownScreen(x, y);
        bounds();
    };
    box->OnMouseUp = [&g, bounds](plat::MouseButton, plat::ShiftState, int x, int y) {
        g.MouseUpScreen(x, y);
        bounds();
    };
    box->OnMouseMove = [&g, moved = std::move(moved)](plat::ShiftState, int x, int y) {
        g.MouseMoveScreen(x, y);
        moved();
    };
}

void MoveLooksDown(FixedVector<CourbeProperties, 5>& looks, int k) {
    // For k = 2 the swaps are (2,3), (3,4), (4,5): look 2 ends at 5 and looks 3..5 move to 2..4.
    // For k = 5 nothing moves.
    for (int i = k; i < 5; ++i) std::swap(looks(i), looks(i + 1));
}

void ChainCursorReadouts(plat::PaintBox* box, std::function<Graph2D*()> graph, plat::Label* x, plat::Label* y) {
    // The handler is copied now; one installed on the box later replaces this chain rather than
    // joining it.
    const plat::MouseMoveEvent move = box->OnMouseMove;
    box->OnMouseMove = [move, graph = std::move(graph), x, y](plat::ShiftState s, int mx, int my) {
        if (move) move(s, mx, my);
        // graph() is asked on every move, so the plot may change or disappear; on nullptr the
        // labels keep their last text.
        const Graph2D* g = graph();
        if (!g) return;
        x->SetCaption("X = " + g->Curseur.PositionTextX);
        y->SetCaption("Y = " + g->Curseur.PositionTextY);
    };
}
