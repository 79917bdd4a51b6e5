/*
 * Reads a parametric sweep profile (.par), shows one list of values per parameter and, from the
 * values chosen, finds and reads one simulation result file. From that file a chosen variable is
 * copied into a curve, and columns of a .tab measurement file can be added as further curves.
 * Simulation curves live in curves_ and measurement curves in measCurves_, and UpdateGraph draws
 * both on one plot through port_. Its bounds are found from the curves unless the user typed them,
 * which ParamUserChangeAxis records. The usual order is UpdateOptions or ReadParFile to fill par_
 * and the lists, then UpdateTabCurrent to fill current_ and simuDataReady_, then
 * ButtonAddSimuClick. Warnings go through QueueMessage so that no message box opens while the plot
 * is being drawn.
 */
#include "viewers/D_ViewParametric.h"

#include "platform/form_builder.h"
#include "platform/window_registry.h"
#include "plot/own_canvas_plot.h"
#include "schematic/tables.h"
#include "util/eng_number.h"
#include "util/field_reader.h"
#include "util/file_io.h"
#include "util/text_words.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* NotFoundStatus = "Simulation file associated to parametric analysis not found !";
constexpr const char* NoCurveStatus =
    "No curves can be added. Problem with parametric analysis or simulation results.";
// Serves both as the queued warning text and as the message box text when a log axis is switched
// on.
constexpr const char* LogProblem = "Log of a negative number";

// A data value on a logarithmic axis: its decade; none (minus infinity) at or below 0.
double LogOf(double v) { return v > 0 ? std::log10(v) : -HUGE_VAL; }

}  // namespace

TFormViewParametric::TFormViewParametric() : Form(nullptr, "FormViewParametric") {
    SetCaption("Parametric Analysis");
    SetPosition(plat::FormPosition::MainFormCenter);
    SetClientSize(1000, 640);

    auto* command = new plat::Panel(this, "PanelCommand");
    command->SetWidth(300);
    command->SetAlign(plat::Align::Right);
    // The plot and the status line under it, left of the commands: a status
    // that grows over more lines takes room from the plot, never from the
    // buttons at the foot of the commands.
    auto* plotArea = new plat::Panel(this, "PanelPlot");
    plotArea->SetBevelOuter(plat::BevelCut::None);
    plotArea->SetAlign(plat::Align::Client);
    StatusParametric = new plat::StatusBar(plotArea, "StatusParametric");
    StatusParametric->SetAlign(plat::Align::Bottom);
    StatusParametric->SetHeight(22);
    StatusParametric->SetSimplePanel(true);
    PaintBoxParametric = new plat::PaintBox(plotArea, "PaintBoxParametric");
    PaintBoxParametric->SetColor(plat::clWhite);
    PaintBoxParametric->SetAlign(plat::Align::Client);
    // Every repaint redraws the plot, the legend box and the legend, and wipes any click mark.
    PaintBoxParametric->OnPaint = [this] { UpdateGraph(); };
    PaintBoxParametric->OnMouseDown = [this](plat::MouseButton, plat::ShiftState, int x, int y) {
        PaintBoxParametricMouseDown(x, y);
    };
    // All drawing of the plot, legend and click marks goes through this adapter on the paint box's
    // canvas.
    port_ = std::make_unique<plat::CanvasPortAdapter>(PaintBoxParametric->Canvas());

    plat::FormBuilder b(command);
    auto* source = b.Add<plat::GroupBox>("GroupBoxSource", "Simulation Data Source", {4, 4, 292, 330});
    b.On(source);
    EditDataSimu = b.AddEdit("EditDataSimu", {8, 22, 240, 24});
    sbDataSimu = b.AddSpeedButton("sbDataSimu", "...", {252, 22, 32, 24}, [this] { sbDataSimuClick(); });
    // Each parameter row sits 46 pixels below the one before: row p = 1 has its label at 98 and
    // its list at 114.
    for (int p = 0; p < MaxViewerParams; ++p) {
        const std::string n = std::to_string(p + 1);
        LabelParam[p] = b.AddLabel("LabelParam" + n, "Parameter " + n, {8, 52 + 46 * p});
        ComboBoxChooseParam[p] =
            new plat::ComboBox(source, "ComboBoxChooseParam" + n, plat::ComboStyle::DropDownList);
        ComboBoxChooseParam[p]->SetBounds(8, 68 + 46 * p, 276, 24);
        // Choosing any parameter value looks up and reads the matching result file again.
        ComboBoxChooseParam[p]->OnChange = [this] { UpdateTabCurrent(); };
    }
    b.AddLabel("Label7", "Variable", {8, 288});
    ComboBoxChooseVariable = new plat::ComboBox(source, "ComboBoxChooseVariable", plat::ComboStyle::DropDownList);
    ComboBoxChooseVariable->SetBounds(8, 302, 200, 24);
    ButtonAddSimu = b.AddButton("ButtonAddSimu", "Add", {214, 300, 70, 26}, [this] { ButtonAddSimuClick(); });

    b.On(command);
    auto* xAxis = b.Add<plat::GroupBox>("GroupBoxXaxis", "X Axis", {4, 338, 292, 76});
    b.On(xAxis);
    LabelXmin = b.AddLabel("LabelXmin", "X min", {8, 20});
    LabelXmax = b.AddLabel("LabelXmax", "X max", {120, 20});
    EditXmin = b.AddEdit("EditXmin", {8, 40, 104, 24});
    EditXmax = b.AddEdit("EditXmax", {120, 40, 104, 24});
    CheckBoxXLog = b.AddCheck("CheckBoxXLog", "Log", {232, 42, 56, 20});
    CheckBoxXLog->OnClick = [this] { CheckBoxXLogClick(); };
    b.On(command);
    auto* yAxis = b.Add<plat::GroupBox>("GroupBoxYaxis", "Y Axis", {4, 418, 292, 76});
    b.On(yAxis);
    b.AddLabel("Label3", "Y min", {8, 20});
    b.AddLabel("Label4", "Y max", {120, 20});
    EditYmin = b.AddEdit("EditYmin", {8, 40, 104, 24});
    EditYmax = b.AddEdit("EditYmax", {120, 40, 104, 24});
    CheckBoxYlog = b.AddCheck("CheckBoxYlog", "Log", {232, 42, 56, 20});
    CheckBoxYlog->OnClick = [this] { CheckBoxYlogClick(); };
    for (plat::Edit* e : {EditXmin, EditXmax, EditYmin, EditYmax}) {
        // Typing only marks the bounds as the user's; nothing is redrawn until Enter, Redraw or a
        // repaint.
        e->OnChange = [this] { ParamUserChangeAxis = true; };
        e->OnKeyDown = [this, e](int& key, plat::ShiftState) {
            // Enter checks all four bounds at once.
            if (key == plat::VK_RETURN) AxisBoundEntered(e);
        };
    }

    b.On(command);
    auto* meas = b.Add<plat::GroupBox>("GroupBoxMeas", "Measurement", {4, 498, 292, 80});
    b.On(meas);
    EditDataMeas = b.AddEdit("EditDataMeas", {8, 20, 240, 24});
    sbDataMeas = b.AddSpeedButton("sbDataMeas", "...", {252, 20, 32, 24}, [this] { sbDataMeasClick(); });
    b.AddLabel("Label1", "Parameters", {8, 54});
    ComboBoxChooseParamMeas = new plat::ComboBox(meas, "ComboBoxChooseParamMeas", plat::ComboStyle::DropDownList);
    ComboBoxChooseParamMeas->SetBounds(80, 50, 120, 24);
    SpeedButtonAddMeas =
        b.AddSpeedButton("SpeedButtonAddMeas", "Add Meas", {206, 50, 78, 24}, [this] { SpeedButtonAddMeasClick(); });

    b.On(command);
    SpeedButtonClear = b.AddSpeedButton("SpeedButtonClear", "Clear", {4, 584, 70, 28}, [this] { sbClearClick(); });
    sbSave = b.AddSpeedButton("sbSave", "Save", {78, 584, 70, 28}, [this] { sbSaveSimuClick(); });
    sbRedraw = b.AddSpeedButton("sbRedraw", "Redraw", {152, 584, 70, 28}, [this] { UpdateGraph(); });
    sbClose = b.AddSpeedButton("sbClose", "Close", {226, 584, 70, 28}, [this] { sbCloseClick(); });

    OpenDialogPARfile.Filter = "Parametric simulation profile|*.par";
    OpenDialogMeas.Filter = "Tabulated file|*.tab";
    SaveDialogParam.Filter = "Text|*.txt";
    // The starting bounds are positive, so a log axis can be switched on before any curve exists.
    EditXmin->SetText("0.1");
    EditXmax->SetText("1.0");
    EditYmin->SetText("0.1");
    EditYmax->SetText("1.0");
    ResetSweep();
}

void TFormViewParametric::ShowStatus(const std::string& text) { StatusParametric->SetSimpleText(text); }

// A message box waits until the running drawing or handler has ended; one at a time.
void TFormViewParametric::QueueMessage(const std::string& text) {
    // While a message waits, later texts are dropped, so only the first one is shown.
    if (messagePending_) return;
    messagePending_ = true;
    // A zero delay runs the box after the current handler or paint has returned to the event loop.
    QTimer::singleShot(0, this, [this, text] {
        // Cleared before the box opens, so a warning raised while the box is up can queue another.
        messagePending_ = false;
        plat::MessageBox(text, "Warning", MB_OKCANCEL | MB_ICONQUESTION);
    });
}

// The parameter lists and the variable list emptied, lists 2..5 hidden, no
// combination read and no curve added.
void TFormViewParametric::ResetSweep() {
    for (int p = 0; p < MaxViewerParams; ++p) {
        ComboBoxChooseParam[p]->Items().Clear();
        ComboBoxChooseParam[p]->SetItemIndex(-1);
        LabelParam[p]->SetCaption("Parameter " + std::to_string(p + 1));
        LabelParam[p]->SetVisible(p == 0);
        ComboBoxChooseParam[p]->SetVisible(p == 0);
    }
    ComboBoxChooseVariable->Items().Clear();
    // With par_ and current_ emptied and the flag cleared, Add refuses until a new combination is
    // read; measurement curves are left to the callers.
    par_ = ParSweepFile();
    current_ = SimResult();
    simuDataReady_ = false;
    curves_.clear();
}

void TFormViewParametric::UpdateOptions() {
    ResetSweep();
    measCurves_.clear();
    meas_ = TabTable();
    ComboBoxChooseParamMeas->Items().Clear();
    EditDataSimu->SetText("");
    EditDataMeas->SetText("");
    ShowStatus("");
    const std::string& sch = Sch().CurrentFileName;
    // The profile is looked for next to the schematic: its folder part, its name without .sch,
    // then .par.
    const std::string profile = ExtractDirPart(sch) + ExtractBaseName(sch, ".sch") + ".par";
    if (FileExists(profile)) {
        EditDataSimu->SetText(profile);
        ReadParFile(profile);
    }
    // Bounds become automatic again, so the next curve sets them.
    ParamUserChangeAxis = false;
    UpdateNameAxis();
}

void TFormViewParametric::ReadParFile(const std::string& myFileName) {
    // Reset first, so a refused profile leaves no lists from the earlier one.
    ResetSweep();
    par_ = ReadViewerParFile(myFileName);
    // Kept even when the profile is refused; relative result file names are joined with it.
    parFolder_ = ExtractDirPart(myFileName);
    if (!par_.Refusal.empty()) {
        ShowStatus(par_.Refusal);
        QueueMessage(par_.Refusal);
        return;
    }
    // The files that were read are still used; only the status and a warning tell the user.
    if (par_.TooManyFiles) {
        ShowStatus("Too many simulation files ! All the files have not been loaded !");
        QueueMessage("Number of simulation files exceeds the quota of 1000 files");
    }
    for (int p = 0; p < par_.NbParam; ++p) {
        LabelParam[p]->SetCaption(par_.Params[p].Caption);
        LabelParam[p]->SetVisible(true);
        ComboBoxChooseParam[p]->SetVisible(true);
        for (const std::string& v : par_.Params[p].Values) ComboBoxChooseParam[p]->Items().Add(v);
        // The first value is chosen; a parameter with no values stays at -1, and UpdateTabCurrent
        // then stops.
        ComboBoxChooseParam[p]->SetItemIndex(par_.Params[p].Values.empty() ? -1 : 0);
    }
    // Reads the result for the first values, so Add can work at once.
    UpdateTabCurrent();
}

void TFormViewParametric::UpdateTabCurrent() {
    std::vector<std::string> chosen;
    for (int p = 0; p < par_.NbParam; ++p) {
        // Any parameter without a choice leaves nothing ready and the status unchanged.
        if (ComboBoxChooseParam[p]->ItemIndex() < 0) {
            simuDataReady_ = false;
            return;
        }
        chosen.push_back(ComboBoxChooseParam[p]->Text());
    }
    // Looks up the result whose parameter values match the chosen texts; a negative answer means
    // no match.
    const int k = FindCombination(par_, chosen);
    if (k < 0) {
        ShowStatus(NotFoundStatus);
        QueueMessage("Simulation file not found");
        simuDataReady_ = false;
        return;
    }
    std::string file = par_.Simu[k].FileName;
    // A relative name that is not found as given is tried in the profile's folder; a name starting
    // with '/' is used as given.
    if (!file.empty() && file[0] != '/' && !FileExists(file)) file = JoinPath(parFolder_, file);
    // Cleared before the file check, so a missing file leaves Add refusing even though current_
    // keeps the earlier result.
    simuDataReady_ = false;
    if (!FileExists(file)) {
        ShowStatus(file + " does not exist.");
        return;
    }
    // The read is capped by MaxViewerVariables and MaxViewerPoints.
    current_ = ReadSweepTxtSimuFile(file, {MaxViewerVariables, MaxViewerPoints});
    // The list names this combination's variables only.
    ComboBoxChooseVariable->Items().Clear();
    for (const ResultSignal& s : current_.Signals) ComboBoxChooseVariable->Items().Add(s.Name);
    ComboBoxChooseVariable->SetItemIndex(current_.Signals.empty() ? -1 : 0);
    // Ready only when the result reads; the variable list may still show names from a failed read.
    simuDataReady_ = current_.Read();
    ShowStatus(ParamReadStatus(file, current_, par_.SimuAnalysis));
}

void TFormViewParametric::sbDataSimuClick() {
    if (!OpenDialogPARfile.Execute()) return;
    EditDataSimu->SetText(OpenDialogPARfile.FileName);
    // The edit shows the chosen name even when the file is missing; the earlier sweep then stays.
    if (!FileExists(OpenDialogPARfile.FileName)) return;
    ReadParFile(OpenDialogPARfile.FileName);
    UpdateNameAxis();
}

void TFormViewParametric::ButtonAddSimuClick() {
    if (!simuDataReady_) {
        ShowStatus(NoCurveStatus);
        return;
    }
    // This cap counts simulation curves only; measurement curves have their own cap.
    if (static_cast<int>(curves_.size()) >= MaxViewerCurves) {
        ShowStatus(TooManyCurvesMessage);
        QueueMessage(TooManyCurvesMessage);
        return;
    }
    const int v = ComboBoxChooseVariable->ItemIndex();
    std::vector<std::string> chosen;
    for (int p = 0; p < par_.NbParam; ++p) chosen.push_back(ComboBoxChooseParam[p]->Text());
    Curve c;
    // The legend joins the variable name with the chosen parameter values.
    c.Name = CurveLegend(v >= 0 ? ComboBoxChooseVariable->Text() : std::string(), par_, chosen);
    c.Points.reserve(current_.Time.size());
    for (int i = 0; i < current_.NbPt(); ++i)
        c.Points.push_back({current_.Time[i], v >= 0 ? current_.Signals[v].Values[i] : current_.Time[i]});
    curves_.push_back(std::move(c));
    // Bounds go back to automatic so the new curve is in view.
    ParamUserChangeAxis = false;
    UpdateGraph();
}

void TFormViewParametric::sbDataMeasClick() {
    if (!OpenDialogMeas.Execute()) return;
    const std::string name = OpenDialogMeas.FileName;
    EditDataMeas->SetText(name);
    if (!FileExists(name)) {
        ShowStatus(name + " does not exist.");
        return;
    }
    // Earlier measurement curves and names are dropped before the read, even if the new file
    // proves invalid.
    measCurves_.clear();
    ComboBoxChooseParamMeas->Items().Clear();
    meas_ = ReadTabFile(name, {MaxViewerVariables, MaxViewerPoints});
    if (!meas_.Valid) {
        ShowStatus(name + " is not a valid tab file.");
        return;
    }
    // For example "m.tab read: 3 measurement 40 points loaded.".
    ShowStatus(name + " read: " + std::to_string(meas_.Columns.size()) + " measurement " +
               std::to_string(meas_.X.size()) + " points loaded.");
    for (const std::string& n : meas_.Names) ComboBoxChooseParamMeas->Items().Add(n);
    ComboBoxChooseParamMeas->SetItemIndex(meas_.Names.empty() ? -1 : 0);
}

void TFormViewParametric::SpeedButtonAddMeasClick() {
    const int c = ComboBoxChooseParamMeas->ItemIndex();
    if (c < 0) return;
    // A column index beyond the table or a full measurement list adds no curve, but the plot is
    // still redrawn with automatic bounds.
    if (c < static_cast<int>(meas_.Columns.size()) && measCurves_.size() < static_cast<std::size_t>(MaxViewerCurves)) {
        Curve m;
        m.Name = ComboBoxChooseParamMeas->Text();
        for (std::size_t i = 0; i < meas_.X.size(); ++i) m.Points.push_back({meas_.X[i], meas_.Columns[c][i]});
        measCurves_.push_back(std::move(m));
    }
    ParamUserChangeAxis = false;
    UpdateGraph();
}

void TFormViewParametric::sbClearClick() {
    // par_ and current_ stay, so Add can draw the same combination again.
    curves_.clear();
    measCurves_.clear();
    UpdateGraph();
}

void TFormViewParametric::sbSaveSimuClick() {
    if (!SaveDialogParam.Execute()) return;
    // Any extension is replaced: "out.dat" is saved as "out.txt".
    const std::string file = StripExtension(SaveDialogParam.FileName) + ".txt";
    // An existing file is only replaced after OK.
    if (FileExists(file) && plat::MessageBox("This file already exist. Will you overwrite it?", "Warning",
                                             MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    std::vector<SavedCurve> saved;
    // Only simulation curves are saved; measurement curves are not written.
    for (const Curve& c : curves_) saved.push_back({c.Name, c.Points});
    WriteTextLinesAtomic(file, ParamSavedLines(Sch().CurrentFileName, par_.SimuAnalysis, saved));
}

void TFormViewParametric::sbCloseClick() {
    // The sweep and the measurement are cleared before the window closes, so the next opening
    // starts empty.
    ResetSweep();
    measCurves_.clear();
    meas_ = TabTable();
    Close();
}

void TFormViewParametric::UpdateNameAxis() {
    // Only the first three characters are compared: ".ac 1 10k" gives ".ac" and frequency labels;
    // any other analysis keeps the current captions.
    const std::string a = par_.SimuAnalysis.substr(0, 3);
    const char* names[2] = {nullptr, nullptr};
    if (a == ".AC" || a == ".ac") names[0] = "Freq min (Hz)", names[1] = "Freq max (Hz)";
    if (a == ".DC" || a == ".dc") names[0] = "Voltage min (V)", names[1] = "Voltage max (V)";
    if (a == ".TR" || a == ".tr") names[0] = "Time min (s)", names[1] = "Time max (s)";
    if (!names[0]) return;
    // These captions also name the X fields in TypedBounds errors.
    LabelXmin->SetCaption(names[0]);
    LabelXmax->SetCaption(names[1]);
}

bool TFormViewParametric::LogCheckFails(plat::CheckBox* box, bool x) {
    // Switching a log axis off is always accepted.
    if (!box->Checked()) return false;
    // The bounds the plot will take: the typed ones when they read, else those drawn.
    std::string refused;
    const std::optional<std::array<double, 4>> typed = TypedBounds(refused);
    // x picks the X pair (entries 0 and 1), otherwise the Y pair (entries 2 and 3).
    const double a = typed ? (*typed)[x ? 0 : 2] : (x ? ParamXmin : ParamYmin);
    const double b = typed ? (*typed)[x ? 1 : 3] : (x ? ParamXmax : ParamYmax);
    if (a > 0 && b > 0) return false;
    // The check mark is left as it is; returning true makes the caller skip the redraw.
    plat::MessageBox(LogProblem, "Warning", MB_OKCANCEL | MB_ICONQUESTION);
    return true;
}

void TFormViewParametric::CheckBoxXLogClick() {
    if (!LogCheckFails(CheckBoxXLog, true)) UpdateGraph();
}

void TFormViewParametric::CheckBoxYlogClick() {
    if (!LogCheckFails(CheckBoxYlog, false)) UpdateGraph();
}

// Bounds that enclose every curve on the plot, written into the edits.
void TFormViewParametric::AutomaticBounds() {
    double xlo = HUGE_VAL, xhi = -HUGE_VAL, ylo = HUGE_VAL, yhi = -HUGE_VAL;
    for (const auto* set : {&curves_, &measCurves_})
        for (const Curve& c : *set)
            for (const Point2DType& p : c.Points) {
                xlo = std::min(xlo, p.x);
                xhi = std::max(xhi, p.x);
                ylo = std::min(ylo, p.y);
                yhi = std::max(yhi, p.y);
            }
    // No points at all give 0 to 1 on both axes.
    if (xlo > xhi) xlo = 0, xhi = 1, ylo = 0, yhi = 1;
    // A single x value is widened by one each way: all points at x = 5 give 4 to 6.
    if (xlo == xhi) xlo -= 1, xhi += 1;
    // ParamAutoBounds turns the data range into the bounds that are drawn.
    const AxisBounds x = ParamAutoBounds(xlo, xhi), y = ParamAutoBounds(ylo, yhi);
    ParamXmin = x.Min, ParamXmax = x.Max, ParamYmin = y.Min, ParamYmax = y.Max;
    EditXmin->SetText(FloatToStrDot(ParamXmin));
    EditXmax->SetText(FloatToStrDot(ParamXmax));
    EditYmin->SetText(FloatToStrDot(ParamYmin));
    EditYmax->SetText(FloatToStrDot(ParamYmax));
}

std::optional<std::array<double, 4>> TFormViewParametric::TypedBounds(std::string& error) const {
    // The reader collects every failed field, so one error text can name all of them.
    FieldReader read;
    // The X fields are named by their captions, so an error can read, for example, "Freq min
    // (Hz)".
    const double x0 = read.Number(EditXmin->Text(), LabelXmin->Caption());
    const double x1 = read.Number(EditXmax->Text(), LabelXmax->Caption());
    const double y0 = read.Number(EditYmin->Text(), "Y min"), y1 = read.Number(EditYmax->Text(), "Y max");
    read.Ordered(x0, x1, LabelXmin->Caption(), LabelXmax->Caption());
    read.Ordered(y0, y1, "Y min", "Y max");
    if (!read.Ok()) {
        error = read.Error();
        return std::nullopt;
    }
    return std::array<double, 4>{x0, x1, y0, y1};
}

void TFormViewParametric::AxisBoundEntered(plat::Edit* edit) {
    // A bound that is empty or no number, or a minimum above its maximum, is
    // refused by name: the edits show the bounds drawn and the plot stays. A
    // valid one says what it set in place of an earlier refusal.
    const FieldStatus status([this](const std::string& text) { ShowStatus(text); });
    std::string error;
    // The typed values are only checked here; UpdateGraph takes them into the Param bounds itself.
    if (!TypedBounds(error)) {
        status.Refuse(error);
        EditXmin->SetText(FloatToStrDot(ParamXmin));
        EditXmax->SetText(FloatToStrDot(ParamXmax));
        EditYmin->SetText(FloatToStrDot(ParamYmin));
        EditYmax->SetText(FloatToStrDot(ParamYmax));
        return;
    }
    // From now on every redraw takes the typed bounds instead of automatic ones.
    ParamUserChangeAxis = true;
    UpdateGraph();
    const plat::Label* label = edit == EditXmin ? LabelXmin : edit == EditXmax ? LabelXmax : nullptr;
    // The status names the field as its caption shows it, or "Y min" / "Y max" for the Y edits.
    status.Took(label ? label->Caption() : edit == EditYmin ? "Y min" : "Y max", edit->Text());
}

void TFormViewParametric::UpdateGraph() {
    const int W = PaintBoxParametric->width(), H = PaintBoxParametric->height();
    if (curves_.empty() && measCurves_.empty()) {
        // With no curve, an empty 0-to-1 frame is drawn.
        DrawOwnCanvasPlot(*port_, {W, H, 0, 1, 0, 1}, {1, 1}, {}, {});
        return;
    }
    if (ParamUserChangeAxis) {
        // Typed bounds not yet confirmed that do not read leave those drawn.
        std::string refused;
        // Typed bounds are read again on each redraw; unreadable ones leave the bounds last drawn.
        if (const std::optional<std::array<double, 4>> typed = TypedBounds(refused)) {
            ParamXmin = (*typed)[0];
            ParamXmax = (*typed)[1];
            ParamYmin = (*typed)[2];
            ParamYmax = (*typed)[3];
        }
    } else {
        AutomaticBounds();
    }
    const bool xlog = CheckBoxXLog->Checked(), ylog = CheckBoxYlog->Checked();
    const bool logProblem = (xlog && (ParamXmin <= 0 || ParamXmax <= 0)) || (ylog && (ParamYmin <= 0 || ParamYmax <= 0));
    // Written as !(a < b), so a NaN bound also fails.
    const bool scaleProblem = !(ParamXmin < ParamXmax) || !(ParamYmin < ParamYmax);
    if (logProblem || scaleProblem) {
        DrawOwnCanvasPlot(*port_, {W, H, 0, 1, 0, 1}, {1, 1}, {}, {});
        // The log problem is reported first when both fail; the plot is left empty.
        QueueMessage(logProblem ? LogProblem : "Scale Problem");
        return;
    }
    // A logarithmic axis is drawn in decades: the plot's window and points hold
    // log10 of the data, the labels show the data again.
    const auto fx = [xlog](double v) { return xlog ? LogOf(v) : v; };
    const auto fy = [ylog](double v) { return ylog ? LogOf(v) : v; };
    const OwnCanvasFrame frame{W, H, fx(ParamXmin), fx(ParamXmax), fy(ParamYmin), fy(ParamYmax)};
    // A log axis has one grid line per decade; a linear axis has a fifth of its range, so 0 to 10
    // gives 2.
    const OwnCanvasGrid grid{xlog ? 1.0 : (frame.Xmax - frame.Xmin) / 5, ylog ? 1.0 : (frame.Ymax - frame.Ymin) / 5};
    OwnCanvasStyle style;
    style.Form = OwnCurveForm::MarkedPoints;
    style.FontSize = 0;
    style.XLinesAdjust = xlog ? 0 : -1;
    style.LegendFromRight = 0;
    style.LegendLeft = 100;
    // Labels turn decades back into data: 2 is shown as 100.
    style.LabelX = [xlog](double v) { return ParamXLabel(xlog ? std::pow(10.0, v) : v); };
    style.LabelY = [ylog](double v) { return ylog ? ParamPlainText(std::pow(10.0, v)) : ParamYLabel(v); };
    std::vector<std::vector<Point2DType>> shown;
    std::vector<OwnCanvasCurve> plotted;
    int n = 0;
    for (const auto* set : {&curves_, &measCurves_})
        for (const Curve& c : *set) {
            // Colours are numbered across both lists, so with two simulation curves the first
            // measurement curve takes colour 3.
            ++n;
            std::vector<Point2DType> pts = c.Points;
            if (xlog || ylog)
                for (Point2DType& p : pts) p = {fx(p.x), fy(p.y)};
            shown.push_back(std::move(pts));
            plotted.push_back({nullptr, static_cast<int>(c.Points.size()), ParamCurveColor(n), c.Name, 0});
        }
    // Pointers are taken only once every copy is in shown, which lives until the legend has been
    // drawn.
    for (std::size_t i = 0; i < plotted.size(); ++i) plotted[i].Points = shown[i].data();
    DrawOwnCanvasPlot(*port_, frame, grid, plotted, style);
    // The legend stands on a white box so that curves passing under it do not
    // cross its names.
    int wide = 0;
    for (const OwnCanvasCurve& c : plotted) wide = std::max(wide, port_->TextWidth(c.Name));
    port_->SetPenStyle(PortPenStyle::Solid);
    port_->SetPenColor(plat::clSilver);
    port_->SetPenWidth(1);
    port_->SetBrushStyle(PortBrushStyle::Solid);
    port_->SetBrushColor(plat::clWhite);
    // For example 3 curves with a widest name of 60 pixels give a box from (44, 18) to (168, 82).
    port_->Rectangle(44, 18, 100 + wide + 8, 20 * static_cast<int>(plotted.size()) + 22);
    DrawOwnCanvasLegend(*port_, frame, plotted, style);
}

void TFormViewParametric::PaintBoxParametricMouseDown(int x, int y) {
    // The redraw first wipes the previous click mark and sets the bounds used below.
    UpdateGraph();
    if (curves_.empty() && measCurves_.empty()) return;
    const bool xlog = CheckBoxXLog->Checked(), ylog = CheckBoxYlog->Checked();
    const auto fx = [xlog](double v) { return xlog ? LogOf(v) : v; };
    const auto fy = [ylog](double v) { return ylog ? LogOf(v) : v; };
    const OwnCanvasFrame frame{PaintBoxParametric->width(), PaintBoxParametric->height(), fx(ParamXmin),
                               fx(ParamXmax), fy(ParamYmin), fy(ParamYmax)};
    // The pixel is turned into plot coordinates and then back from decades on a log axis.
    Point2DType c = OwnCanvasPixelToData(frame, {static_cast<double>(x), static_cast<double>(y)});
    if (xlog) c.x = std::pow(10.0, c.x);
    if (ylog) c.y = std::pow(10.0, c.y);
    port_->SetPenWidth(1);
    port_->SetBrushStyle(PortBrushStyle::Clear);
    DrawOwnCanvasClickMark(*port_, x, y);
    const std::string text = ParamReadoutText(c);
    port_->SetFontColor(plat::clBlack);
    // The read-out text is placed 75 pixels left of and 10 above the click; an empty text draws
    // nothing.
    if (!text.empty()) port_->TextOut(x - 75, y - 10, text);
}

void OpenParametricWindow() {
    auto* w = plat::Registry().Get<TFormViewParametric>("FormViewParametric");
    if (!w) return;
    // Each opening resets everything and looks for the profile next to the current schematic.
    w->UpdateOptions();
    w->ShowModal();
}
