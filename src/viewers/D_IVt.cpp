/*
 * Reads a transient result file into IVtData and plots it three ways: the second signal against
 * time (V(t)), the first against time (I(t)) and the first against the second (I-V). Each Graph2D
 * draws on its own paint box through a D_Graph2D side. The usual path is OpenIVtWindow, then
 * UpdateOptions, Read and AddSimuData. The "..." button reads another file, and "Plot IVt" replots
 * the Start/Stop window of samples already loaded. All three curves are filled from the same
 * window, so sample k of V(t) is sample k of I(t) and of I-V, and the cursor on V(t) relies on
 * that.
 */
#include "viewers/D_IVt.h"

#include "viewers/D_DDP.h"

#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "plot/Graph2D.h"
#include "plot/ui/D_Graph2D.h"
#include "schematic/tables.h"
#include "spice/run/simulation_command.h"
#include "spice/run/simulator.h"
#include "spice/run/simulator_config.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include <algorithm>

namespace {

// Curve group shared by the three plots; every add, remove, read and draw below uses this group
// with curve number 1.
constexpr const char* Simu = "Simu";

// Applied to each of the three plots; the constructor then gives I(t) and I-V their own axis
// titles and turns points on for I-V.
void SetDefaultGraphesParameters(Graph2D& g) {
    g.ModeDisplay = "Time";
    g.BackgroundGraph = plat::clSilver;
    g.user_change_axis = false;
    g.X_axis_Lin = true;
    g.Y_axis_Lin = true;
    g.ShowQuadrillage = true;
    g.LabelXAxis = "Time (s)";
    g.LabelYAxis = "Voltage (V)";
    g.PoliceXAxis.FormatNb = "suffix_2";
    g.PoliceYAxis.FormatNb = "%.3f";
    g.ShowCurveLegend = false;
    g.ActiveCurseur = true;
    g.Curseur.PoliceCurseurX.FormatNb = "suffix_3";
    g.Curseur.PoliceCurseurY.FormatNb = "%.3f";
    g.Curseur.CursorVisible = false;
    g.Curseur.ZoomModeMem = g.Curseur.ZoomMode = "DisplayPoint";
    g.CourbesSimuProperties(1).PointVisible = false;
}

// A read-out shows only while it has a text (an empty red label is a stray mark).
void ShowReadout(plat::Label* label, const std::string& text) {
    label->SetCaption(text);
    label->SetVisible(!text.empty());
}

// The Y title of a signal of this kind.
std::string KindTitle(const std::string& kind) {
    // For example "Current" gives "Current (A)"; any other kind gives an empty title, so that axis
    // is left unlabelled.
    if (kind == "Voltage") return kind + " (V)";
    if (kind == "Current") return kind + " (A)";
    return {};
}

}  // namespace

TFormIVt::TFormIVt() : Form(nullptr, "FormIVt") {
    // The title is the menu item's text, so the user sees which tool is open.
    SetCaption("I-V(t)");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(790, 575);

    // Made before the plots because PlacePlots, called below, sizes them from the status bar's
    // top.
    StatusBarIVt = new plat::StatusBar(this, "StatusBarIVt");
    StatusBarIVt->SetAlign(plat::Align::Bottom);
    StatusBarIVt->SetHeight(22);
    StatusBarIVt->SetSimplePanel(true);

    auto* top = new plat::Panel(this, "PanelTop");
    top->SetAlign(plat::Align::Top);
    top->SetHeight(56);
    plat::FormBuilder b(top);
    b.AddLabel("LabelFile", "Simulation file", {6, 4});
    EditDataSimu = b.AddEdit("EditDataSimu", {6, 22, 280, 24});
    b.AddSpeedButton("sbDataSimu", "...", {290, 22, 28, 24}, [this] { sbDataSimuClick(); });
    b.AddLabel("LabelSkipMin", "Start (ns):", {330, 4});
    EditSkipMin = b.AddEdit("EditSkipMin", {330, 22, 80, 24});
    b.AddLabel("LabelSkipMax", "Stop (ns):", {416, 4});
    EditSkipMax = b.AddEdit("EditSkipMax", {416, 22, 80, 24});
    for (plat::Edit* e : {EditSkipMin, EditSkipMax}) e->SetColor(0x80FF80);
    // Replots from the samples already in memory with the current Start/Stop text; it does not
    // read the file again.
    auto* plot = b.AddSpeedButton("sbPlot_IVt", "Plot IVt", {506, 20, 80, 28}, [this] { AddSimuData(); });
    plot->setToolTip("Plot IV(t)");
    // Kept in its place with nothing behind it: a press says so.
    b.AddSpeedButton("sbSaveIVt", "Save IVt", {592, 20, 80, 28},
                     [this] { Status("\"Save IVt\": the I-V(t) curves are not saved to a file."); });
    b.AddSpeedButton("sbClose", "Close", {700, 20, 80, 28}, [this] { Close(); });

    const char* boxNames[3] = {"PaintBox_Vt", "PaintBox_It", "PaintBox_IVt"};
    plat::PaintBox** boxSlot[3] = {&PaintBox_Vt, &PaintBox_It, &PaintBox_IVt};
    for (int k = 0; k < 3; ++k) {
        *boxSlot[k] = new plat::PaintBox(this, boxNames[k]);
        (*boxSlot[k])->SetColor(plat::clWhite);
        // The side is made first because the graph is built on it, and the side is then attached
        // to that graph so a repaint can reach it.
        sides_[k] = std::make_unique<D_Graph2D>(**boxSlot[k]);
        graphs_[k] = std::make_unique<Graph2D>(sides_[k].get(), 1);
        SetDefaultGraphesParameters(*graphs_[k]);
        sides_[k]->Attach(graphs_[k].get());
        // The cursor belongs to the V(t) plot; the other two follow it.
        (*boxSlot[k])->OnMouseDown = nullptr;
        (*boxSlot[k])->OnMouseUp = nullptr;
        (*boxSlot[k])->OnMouseMove = nullptr;
    }
    // Only the V(t) box reacts to the mouse; the read-outs of the other two plots are filled from
    // the same sample index.
    PaintBox_Vt->OnMouseMove = [this](plat::ShiftState, int x, int y) { Gestion_curseur_Graphes(x, y); };
    // Every repaint redraws the whole plot, so the cursor's dot is drawn again over it.
    PaintBox_Vt->OnPaint = [this] {
        GraphVt().UpdateGraph();
        DrawCursorDot();
    };
    // The default hides points; I-V is the only plot that shows them.
    GraphIVt().CourbesSimuProperties(1).PointVisible = true;
    GraphIt().LabelYAxis = GraphIVt().LabelYAxis = "Current (A)";
    GraphIVt().LabelXAxis = "Voltage (V)";

    // The read-outs, red, at the top right of each plot.
    const struct {
        const char* name;
        int x, y;
        plat::Label** label;
    } labels[] = {{"LabelX_Vt", 250, 60, &LabelX_Vt},     {"LabelY_Vt", 250, 76, &LabelY_Vt},
                  {"LabelV_dIdt", 250, 92, &LabelV_dIdt}, {"LabelX_It", 250, 308, &LabelX_It},
                  {"LabelY_It", 250, 324, &LabelY_It},    {"LabelI_dVdt", 250, 340, &LabelI_dVdt},
                  {"LabelX_IVt", 645, 60, &LabelX_IVt},   {"LabelY_IVt", 645, 76, &LabelY_IVt},
                  {"LabelT_IVt", 645, 92, &LabelT_IVt},   {"Label_dVdI", 645, 108, &Label_dVdI}};
    plat::FormBuilder lb(this);
    for (const auto& l : labels) {
        *l.label = lb.AddLabel(l.name, "", {l.x, l.y, 140, 16});
        (*l.label)->SetColor(plat::clRed);
        (*l.label)->SetFontColor(plat::clWhite);
    }
    OpenDialogSimuData.Filter = ".txt|*.txt|.raw|*.raw";
    PlacePlots();
    // A status text on several lines takes room from the plots, never hides under them.
    StatusBarIVt->OnFitted = [this] { PlacePlots(); };
}

void TFormIVt::PlacePlots() {
    // V(t) above I(t) on the left, I-V on the right, between the top panel and
    // the status bar (the window's 790 x 575 gives 395 x 248, 395 x 249 and 395 x 497).
    const int top = 56;
    // The floor of 40 keeps the heights positive when the status bar climbs near the top panel: a
    // status top at 80 still gives 20 and 20.
    const int room = std::max(StatusBarIVt->y() - top, 40);
    const int half = room / 2;
    PaintBox_Vt->setGeometry(0, top, 395, half);
    PaintBox_It->setGeometry(0, top + half, 395, room - half);
    PaintBox_IVt->setGeometry(395, top, 395, room);
}

TFormIVt::~TFormIVt() {
    // graphs_ is declared after sides_, so it is destroyed first; detaching each side here leaves
    // none pointing at a destroyed graph.
    for (auto& s : sides_) s->Attach(nullptr);
}

void TFormIVt::Status(const std::string& text) { StatusBarIVt->SetSimpleText(text); }

std::string TFormIVt::WithBoundNote(const std::string& text) const {
    const std::string note = IVtBoundNote(data_);
    // With an empty note the text is returned unchanged.
    return note.empty() ? text : text + " " + note;
}

void TFormIVt::UpdateOptions(const std::string& resultFile) {
    EditDataSimu->SetText("");
    EditSkipMin->SetText("");
    EditSkipMax->SetText("");
    // Cleared before Read, so if the read fails AddSimuData and the cursor refuse to work on the
    // samples left from before.
    data_.Loaded = false;
    // An empty name keeps the file read last time.
    if (!resultFile.empty()) fileName_ = resultFile;
    Read();
    for (plat::Label* l : {LabelX_Vt, LabelY_Vt, LabelX_It, LabelY_It, LabelX_IVt, LabelY_IVt, LabelT_IVt, LabelV_dIdt,
                           LabelI_dVdt, Label_dVdI})
        ShowReadout(l, "");
    IVtCursorIndex = 1;
    cursorDot_ = false;
    for (auto& g : graphs_) g->UpdateGraph();
}

void TFormIVt::Read() {
    EditDataSimu->SetText(fileName_);
    // A file still being written is reported before any other check, and the read is skipped.
    if (const std::string busy = ResultStillWritten(fileName_); !busy.empty()) {
        Status(busy);
        return;
    }
    if (fileName_.empty() || !FileExists(fileName_)) {
        Status(ResultFileProblem(fileName_));
        return;
    }
    // Read into a local first, so a failed read leaves data_ and the plots untouched.
    IVtData d = ReadIVtFile(fileName_);
    if (!d.Loaded) {
        // The plots keep their curves; the samples of the last good read stay.
        if (!d.ReadError.empty()) data_.ReadError = d.ReadError;
        data_.Loaded = false;
        Status(fileName_ + " not valid. No input data loaded ! " + data_.ReadError);
        return;
    }
    data_ = std::move(d);
    EditSkipMin->SetText("0");
    // Stop defaults to the last sample time in ns; for example a last time of 2e-6 s gives "2000".
    EditSkipMax->SetText(FloatToStrDot(data_.Time.back() * 1e9));
    // Plots the whole range from 0 to the last sample.
    AddSimuData();
    // Written after AddSimuData, so it replaces that method's "points plotted" status.
    Status(WithBoundNote(fileName_ + " read: 2 signals found, " + std::to_string(data_.PointCount()) +
                         " points found."));
}

void TFormIVt::sbDataSimuClick() {
    // A cancelled dialog leaves the loaded data and the plots as they were.
    if (!OpenDialogSimuData.Execute()) return;
    fileName_ = OpenDialogSimuData.FileName;
    Read();
}

void TFormIVt::AddSimuData() {
    if (!data_.Loaded) {
        Status("No simulation data have been loaded !");
        return;
    }
    // Turns the Start/Stop text into a First/Count range of samples; a Fault keeps the previous
    // window_.
    const IVtWindow window = FindSkipPts(data_.Time, EditSkipMin->Text(), EditSkipMax->Text());
    if (!window.Fault.empty()) {
        // The plots keep the curves of the last accepted window.
        Status(window.Fault + " The plots are left as they were.");
        return;
    }
    window_ = window;
    cursorDot_ = false;  // the samples change under the cursor
    const char* names[3] = {"V of t", "I of t", "I of V(t)"};
    for (int k = 0; k < 3; ++k) {
        // Removing and recreating the group leaves curve 1 empty before the new window is added.
        graphs_[k]->RemoveAllCourbe(Simu);
        graphs_[k]->CreateCourbe(Simu);
        graphs_[k]->CourbesSimuProperties(1).Name = names[k];
    }
    // The same index s feeds all three plots, so point k is the same sample in each of them.
    for (int i = window_.First; i < window_.First + window_.Count; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        // V(t) takes Second against time, I(t) takes First against time, and I-V takes Second as x
        // and First as y.
        GraphVt().AddPointSource({data_.Time[s], data_.Second[s]}, Simu, 1);
        GraphIt().AddPointSource({data_.Time[s], data_.First[s]}, Simu, 1);
        GraphIVt().AddPointSource({data_.Second[s], data_.First[s]}, Simu, 1);
    }
    // The I-V axes copy these titles, so a file of another kind leaves all four titles empty.
    GraphVt().LabelYAxis = KindTitle(data_.Kind[1]);
    GraphIt().LabelYAxis = KindTitle(data_.Kind[0]);
    GraphIVt().LabelXAxis = GraphVt().LabelYAxis;
    GraphIVt().LabelYAxis = GraphIt().LabelYAxis;
    for (auto& g : graphs_) {
        // Sets the bounds from the new points before the curve is filled and the plot redrawn.
        g->SetWindowBornes();
        g->FillGraphVT(Simu, 1);
        g->RedrawWithDefaultOptions();
    }
    for (plat::PaintBox* p : {PaintBox_Vt, PaintBox_It, PaintBox_IVt}) p->Invalidate();
    // For example "500 of 2000 points plotted.", followed by any note about a partly read file.
    Status(WithBoundNote(std::to_string(window_.Count) + " of " + std::to_string(data_.PointCount()) +
                         " points plotted."));
}

void TFormIVt::Gestion_curseur_Graphes(int X, int Y) {
    if (!data_.Loaded) return;
    const int previous = IVtCursorIndex;
    // The mouse position is given to the plot first, and the plot then returns the closest 1-based
    // sample between 1 and window_.Count.
    GraphVt().MouseMoveScreen(X, Y);
    const int k = GraphVt().AcquireClosestXToCursor(Simu, 1, 1, window_.Count);
    IVtCursorIndex = k;
    // Zero means no sample was found; the same sample as before needs no new read-out and no
    // repaint.
    if (k == 0 || k == previous) return;
    std::vector<double> t, v, i;
    // Reads the cursor sample and the one before it: k = 5 reads samples 4 and 5, while k = 1
    // reads only sample 1.
    for (int s = std::max(1, k - 1); s <= k; ++s) {
        t.push_back(GraphVt().ReturnPointSource(Simu, 1, s).x);
        v.push_back(GraphVt().ReturnPointSource(Simu, 1, s).y);
        i.push_back(GraphIt().ReturnPointSource(Simu, 1, s).y);
    }
    // The fourth argument is the cursor sample's position in the vectors (0 when k is 1, else 1);
    // the kinds are passed as V then I.
    const IVtReadout r = IVtCursorReadout(t, v, i, k == 1 ? 0 : 1, data_.Kind[1], data_.Kind[0]);
    cursorDot_ = true;
    PaintBox_Vt->Invalidate();
    ShowReadout(LabelX_Vt, r.XVt);
    ShowReadout(LabelY_Vt, r.YVt);
    ShowReadout(LabelX_It, r.XIt);
    ShowReadout(LabelY_It, r.YIt);
    ShowReadout(LabelX_IVt, r.YVt);
    ShowReadout(LabelY_IVt, r.YIt);
    ShowReadout(LabelT_IVt, r.XVt);
    ShowReadout(LabelV_dIdt, r.VdIdt);
    ShowReadout(LabelI_dVdt, r.IdVdt);
    ShowReadout(Label_dVdI, r.dVdI);
}

void TFormIVt::DrawCursorDot() {
    const int k = IVtCursorIndex;
    // k is checked against the curve's point count, so a cursor index from an earlier, longer
    // window draws nothing.
    if (!cursorDot_ || k < 1 || k > GraphVt().ReturnNbPtCourbesSource(Simu, 1)) return;
    // The sample is converted from data to curve-area pixels before its dot of size 3 is drawn.
    GraphVt().DrawPoint(GraphVt().chgt_repere_CurveArea(GraphVt().ReturnPointSource(Simu, 1, k)), "Ellipse", 3,
                        GraphVt().CourbesSimuProperties(1).Color);
}

void OpenIVtWindow() {
    TFormIVt* w = plat::Registry().Get<TFormIVt>("FormIVt");
    if (!w) return;
    // An empty transient file name keeps the last file read.
    w->UpdateOptions(TransientResultFile());
    w->ShowModal();
}
