// The page "Trends" of the analysis window: one trend curve ("TrendSimu" curve
// 1) computed from an ideal lumped model (load 1 of TrendLine) or an ideal line
// over a sweep of its own. The computation lives in sparam_trend and
// interconnect/trend_loads; this file reads the controls and draws.
#include "sparam/analysis/D_ParamS_2.h"

#include "interconnect/lines/trend_loads.h"
#include "platform/form_builder.h"
#include "plot/Graph2D.h"
#include "util/eng_number.h"
#include "util/errors.h"
#include "util/field_number.h"

#include <QPainter>

#include <array>

namespace {

// The picture of a lumped model: its branches in parallel between two
// terminals, each branch its elements in series ('R', 'L', 'C' with the
// component's name).
struct Element {
    // One of 'R', 'L' or 'C'. DrawElement draws anything that is not 'R' or 'L' as a capacitor.
    char kind;
    // The caption drawn under the element.
    const char* name;
};
using Branch = std::vector<Element>;

// Returns a model's branches, which are in parallel; each branch's elements are in series. Model
// 11 is Rs-Ls in parallel with Cp; 12 or any other index is Rs-Ls with Rp and Cp.
std::vector<Branch> ModelBranches(int model) {
    const Element Rs{'R', "Rs"}, Ls{'L', "Ls"}, Cs{'C', "Cs"}, Rp{'R', "Rp"}, Lp{'L', "Lp"}, Cp{'C', "Cp"};
    switch (model) {
    case 0: return {{Rs}};
    case 1: return {{Ls}};
    case 2: return {{Cs}};
    case 3: return {{Rs, Cs}};
    case 4: return {{Rp}, {Cp}};
    case 5: return {{Rs, Ls}};
    case 6: return {{Rp}, {Lp}};
    case 7: return {{Ls, Cs}};
    case 8: return {{Lp}, {Cp}};
    case 9: return {{Rs, Ls, Cs}};
    case 10: return {{Rp}, {Lp}, {Cp}};
    case 11: return {{Rs, Ls}, {Cp}};
    default: return {{Rs, Ls}, {Rp}, {Cp}};
    }
}

// Draws one element centred between x0 and x1 at height y, with wires from each end to its symbol.
void DrawElement(QPainter& p, const Element& e, int x0, int x1, int y) {
    const int cx = (x0 + x1) / 2;
    switch (e.kind) {
    case 'R':
        p.drawLine(x0, y, cx - 14, y);
        // A 28-by-10 box centred on cx.
        p.drawRect(cx - 14, y - 5, 28, 10);
        p.drawLine(cx + 14, y, x1, y);
        break;
    case 'L':
        p.drawLine(x0, y, cx - 16, y);
        // Four half arcs 8 px wide span cx-16 to cx+16. Qt angles are in sixteenths of a degree,
        // so 180*16 is a half turn.
        for (int k = 0; k < 4; ++k) p.drawArc(cx - 16 + 8 * k, y - 5, 8, 10, 0, 180 * 16);
        p.drawLine(cx + 16, y, x1, y);
        break;
    default:
        // Two plates 6 px apart and 16 px tall.
        p.drawLine(x0, y, cx - 3, y);
        p.drawLine(cx - 3, y - 8, cx - 3, y + 8);
        p.drawLine(cx + 3, y - 8, cx + 3, y + 8);
        p.drawLine(cx + 3, y, x1, y);
        break;
    }
    p.drawText(QRect(cx - 20, y + 7, 40, 14), Qt::AlignCenter, e.name);
}

// Draws a lumped model as a 300-by-100 picture. Terminals sit at both ends, vertical rails at x 50
// and 250 join the branches, and each branch has its own row.
QImage ModelPicture(int model) {
    const int w = 300, h = 100, left = 50, right = w - 50;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    const std::vector<Branch> branches = ModelBranches(model);
    const int n = static_cast<int>(branches.size());
    // Rows spread over the height less 30. Three branches give spacing (100-30)/2 = 35, so rows
    // fall at 12, 47 and 82. A single branch sits at y 50.
    const int spacing = n > 1 ? (h - 30) / (n - 1) : 0;
    const int top = n > 1 ? 12 : h / 2 - 8;
    p.drawLine(8, h / 2, left, h / 2);
    p.drawLine(right, h / 2, w - 8, h / 2);
    p.drawEllipse(QPoint(8, h / 2), 3, 3);
    p.drawEllipse(QPoint(w - 8, h / 2), 3, 3);
    if (n > 1) {
        p.drawLine(left, top, left, top + spacing * (n - 1));
        p.drawLine(right, top, right, top + spacing * (n - 1));
    }
    for (int b = 0; b < n; ++b) {
        const int y = n > 1 ? top + spacing * b : h / 2;
        const int count = static_cast<int>(branches[static_cast<std::size_t>(b)].size());
        // Integer cell width: three elements give 200/3 = 66. The last cell ends at right, so the
        // leftover 2 px are covered.
        const int cell = (right - left) / count;
        for (int k = 0; k < count; ++k)
            DrawElement(p, branches[static_cast<std::size_t>(b)][static_cast<std::size_t>(k)], left + k * cell,
                        k == count - 1 ? right : left + (k + 1) * cell, y);
    }
    return image;
}

// The edits each lumped model uses: Rs, Ls, Cs, Rp, Lp, Cp.
constexpr std::array<std::array<bool, 6>, 13> ModelEdits = {{
    {true, false, false, false, false, false},
    {false, true, false, false, false, false},
    {false, false, true, false, false, false},
    {true, false, true, false, false, false},
    {false, false, false, true, false, true},
    {true, true, false, false, false, false},
    {false, false, false, true, true, false},
    {false, true, true, false, false, false},
    {false, false, false, false, true, true},
    {true, true, true, false, false, false},
    {false, false, false, true, true, true},
    {true, true, false, false, false, true},
    {true, true, false, true, false, true},
}};

}  // namespace

// Builds the trend controls. Each edit recomputes the trend on Return, and each list or radio
// change recomputes at once, all through UpdateTrend(1).
void TFormParamS2::BuildTrendPage(plat::TabSheet* tab) {
    plat::FormBuilder b(tab);
    // Like ListBox in the extraction page, but the index is set as given even for an empty list.
    const auto combo = [&](const std::string& name, plat::Bounds at, const std::vector<std::string>& items,
                           int index) {
        auto* c = b.Add<plat::ComboBox>(name, at);
        c->SetStyle(plat::ComboStyle::DropDownList);
        c->Items().Assign(items);
        c->SetItemIndex(index);
        return c;
    };
    const auto recompute = [this] { UpdateTrend(1); };
    const auto onEnter = [this](plat::Edit* e) {
        e->OnKeyDown = [this](int& key, plat::ShiftState) {
            if (key == plat::VK_RETURN) UpdateTrend(1);
        };
    };
    b.AddLabel("LabelTrendComponents", "Trend ideal components:", {8, 10, 0, 0});
    CheckBoxActiveTrend1 = b.AddCheck("CheckBoxActiveTrend1", "Active", {190, 8, 80, 20});
    CheckBoxActiveTrend1->OnClick = [this] { CheckBoxActiveTrend1Click(); };
    b.AddLabel("LabelModelTrend1", "Model", {8, 38, 0, 0});
    ComboBoxLoadTrend1 = combo("ComboBoxLoadTrend1", {90, 34, 140, 22}, TrendModelItems(), 0);
    ComboBoxLoadTrend1->SetDropDownCount(14);
    ComboBoxLoadTrend1->OnChange = [this] { ComboBoxLoadTrend1Change(); };

    RadioGroupFreqSweepTrend1 = b.Add<plat::RadioGroup>("RadioGroupFreqSweepTrend1", "Frequency sweep", {4, 64, 130, 78});
    RadioGroupFreqSweepTrend1->Items().Assign({"Linear", "Logarithmic"});
    RadioGroupFreqSweepTrend1->SetItemIndex(1);
    RadioGroupFreqSweepTrend1->OnClick = recompute;
    // Edits added after this are 70 by 22.
    b.EditSize = {70, 22};
    EditFminTrend1 = b.AddLabelledEdit("LabelFminTrend1", "Fmin (MHz)", 146, "EditFminTrend1", {246, 64}, "1");
    EditFmaxTrend1 = b.AddLabelledEdit("LabelFmaxTrend1", "Fmax (MHz)", 146, "EditFmaxTrend1", {246, 92}, "1000");
    EditNbFTrend1 = b.AddLabelledEdit("LabelNbFTrend1", "Nb Pts", 146, "EditNbFTrend1", {246, 120}, "100");
    for (plat::Edit* e : {EditFminTrend1, EditFmaxTrend1, EditNbFTrend1}) onEnter(e);

    b.AddLabel("LabelTypeTrend1", "Type", {8, 154, 0, 0});
    ComboBoxTypeTrend1 = combo("ComboBoxTypeTrend1", {90, 150, 70, 22}, {"S", "Z", "Y", "ABCD"}, 1);
    ComboBoxTypeTrend1->OnChange = recompute;
    b.AddLabel("LabelFormatTrend1", "Format", {8, 182, 0, 0});
    ComboBoxFormatTrend1 = combo("ComboBoxFormatTrend1", {90, 178, 110, 22},
                                 std::vector<std::string>(SFormatCaptions.begin(), SFormatCaptions.end()), 0);
    ComboBoxFormatTrend1->OnChange = recompute;
    LabelParamTrend1 = b.AddLabel("LabelParamTrend1", "Parameter", {180, 154, 0, 0});
    ComboBoxParamTrend1 = combo("ComboBoxParamTrend1", {250, 150, 66, 22}, {"S11", "S12", "S21", "S22"}, 0);
    ComboBoxParamTrend1->OnChange = recompute;
    EditZcTrend = b.AddLabelledEdit("LabelZcTrend", "Charac. impedance (ohms)", 8, "EditZcTrend", {170, 206}, "50");
    onEnter(EditZcTrend);

    PageControlLoadTrend1 = b.Add<plat::PageControl>("PageControlLoadTrend1", {4, 236, 324, 260});
    TabSheetPassives = new plat::TabSheet(PageControlLoadTrend1, "TabSheetPassives", "Passives");
    TabSheetTLine = new plat::TabSheet(PageControlLoadTrend1, "TabSheetTLine", "TLine");

    b.On(TabSheetPassives);
    b.EditSize = {70, 22};
    // The six component edits follow ModelEdits' column order: Rs, Ls and Cs in the first column,
    // Rp, Lp and Cp in the second.
    const char* captions[6] = {"Rs (ohms)", "Ls (H)", "Cs (F)", "Rp (ohms)", "Lp (H)", "Cp (F)"};
    const char* names[6] = {"EditRsTrend1", "EditLsTrend1", "EditCsTrend1", "EditRpTrend1", "EditLpTrend1", "EditCpTrend1"};
    const char* values[6] = {"50", "100n", "100n", "1000", "10n", "100p"};
    plat::Edit** edits[6] = {&EditRsTrend1, &EditLsTrend1, &EditCsTrend1, &EditRpTrend1, &EditLpTrend1, &EditCpTrend1};
    for (int k = 0; k < 6; ++k) {
        // For k 4 (Lp), column 1 and row 1 put its edit at x 240, y 36. names[k] + 4 drops "Edit",
        // giving "LabelLpTrend1".
        const int column = k / 3, row = k % 3;
        *edits[k] = b.AddLabelledEdit(std::string("Label") + (names[k] + 4), captions[k], 8 + 158 * column, names[k],
                                      {82 + 158 * column, 8 + 28 * row}, values[k]);
        onEnter(*edits[k]);
    }
    const char* pictures[13] = {"ImageRs1",     "ImageLs1",     "ImageCs1",       "ImageRsCs1", "ImageRpCp1",
                                "ImageRsLs1",   "ImageRpLp1",   "ImageLsCs1",     "ImageLpCp1", "ImageRsLsCs1",
                                "ImageRpLpCp1", "ImageRsLsCp1", "ImageRsLsRpCp1"};
    // All thirteen pictures share one place and start hidden; UpdateTrendLoadDisplay shows only
    // the chosen model's picture.
    for (int k = 0; k < 13; ++k) {
        auto* image = b.Add<plat::Image>(pictures[k], {8, 98, 300, 100});
        image->SetPicture(ModelPicture(k));
        image->hide();
        TrendPictures[static_cast<std::size_t>(k)] = image;
    }

    b.On(TabSheetTLine);
    b.EditSize = {90, 22};
    EditZcLineTrend1 = b.AddLabelledEdit("LabelZcLineTrend1", "Zc Line (ohms)", 8, "EditZcLineTrend1", {150, 8}, "50");
    b.AddLabel("LabelPropagTrend1", "Propag. time:", {8, 40, 0, 0});
    // Item 1 ("Vp;Len") defines the line by velocity and length; item 0 defines it by delay.
    ComboBoxDefinePropagTimeTrend1 = combo("ComboBoxDefinePropagTimeTrend1", {150, 36, 90, 22}, {"TD", "Vp;Len"}, 0);
    ComboBoxDefinePropagTimeTrend1->OnChange = [this] { ComboBoxDefinePropagTimeTrend1Click(); };
    LabelTdVpTrend1 = b.AddLabel("LabelTdVpTrend1", "TD (s)", {8, 68, 0, 0});
    EditTdVpTrend1 = b.AddEdit("EditTdVpTrend1", {150, 64}, "5n");
    LabelLenTrend1 = b.AddLabel("LabelLenTrend1", "Length (m)", {8, 96, 0, 0});
    EditLenTrend1 = b.AddEdit("EditLenTrend1", {150, 92}, "0.1");
    RadioGroupLossTrend1 = b.Add<plat::RadioGroup>("RadioGroupLossTrend1", "Loss ?", {4, 122, 130, 74});
    RadioGroupLossTrend1->Items().Assign({"Lossless", "Lossy"});
    RadioGroupLossTrend1->SetItemIndex(0);
    RadioGroupLossTrend1->OnClick = recompute;
    b.AddLabel("LabelAttenTrend1", "Atten. constant (dB/m)", {8, 208, 0, 0});
    EditAttenTrend1 = b.AddEdit("EditAttenTrend1", {150, 204}, "0.1");
    for (plat::Edit* e : {EditZcLineTrend1, EditTdVpTrend1, EditLenTrend1, EditAttenTrend1}) onEnter(e);

    // Captions are set first, with Init true so no conversion runs. TrendLine must exist before
    // UpdateTrend dereferences it. The "TrendSimu" curve is created empty.
    UpdateTrendLoadDisplay(1);
    UpdatePropagPropertiesTLineTrend1(true);
    NbFreqTrend = 100;
    TrendLine = std::make_unique<rlcgLine>();
    graph_->CreateCourbe("TrendSimu");
    graph_->RemovePointSource("TrendSimu", 1);
}

// Trend 1's type is the list position cast to TypeSParam, which relies on S, Z, Y and ABCD
// matching the enumeration's first four values. Other trends and no selection give S.
TypeSParam TFormParamS2::GetTypeToGiveToTrend(int NumTrend) const {
    if (NumTrend != 1) return TypeSParam::S;
    const int k = ComboBoxTypeTrend1->ItemIndex();
    return k >= 0 && k <= 3 ? static_cast<TypeSParam>(k) : TypeSParam::S;
}

// Only trend 1 has a format list; other trends use linear magnitude.
TypeFormatSParam TFormParamS2::GetFormatToGiveToTrend(int NumTrend) const {
    return NumTrend == 1 ? SFormatOfIndex(ComboBoxFormatTrend1->ItemIndex()) : TypeFormatSParam::MagLin;
}

// Recomputes and redraws a trend. The sweep and the loads must both be read; a refusal in either
// returns before any point is removed.
void TFormParamS2::UpdateTrend(int NumTrend) {
    const TypeSParam type = GetTypeToGiveToTrend(NumTrend);
    const TypeFormatSParam format = GetFormatToGiveToTrend(NumTrend);
    // The parameter position is 1-based, so S11 gives 1.
    const int param = ComboBoxParamTrend1->ItemIndex() + 1;
    if (!SetCalculFreq(NumTrend)) return;
    if (!UpdateLineLoads(NumTrend)) return;
    if (graph_->ModeDisplay == "Freq") ComputeAndPlotTrendFreqMode(NumTrend, type, param, format);
    else ComputeAndPlotTrendSmithMode(NumTrend);
    // The trend drawn takes the place of a refusal; the point limit's warning stays.
    if (TrendPointsShown(NumTrend) > 0 && !TrendLimited)
        Fields().State("Trend " + Str(NumTrend) + " drawn at " + Str(NbFreqTrend) + " frequencies from " +
                       EditFminTrend1->Text() + " to " + EditFmaxTrend1->Text() + " MHz.");
}

// Reads the sweep and fills FreqTrend. It returns false only when trend 1's sweep fields are
// refused; other trends end with no frequencies.
bool TFormParamS2::SetCalculFreq(int NumTrend) {
    TrendSweep sweep;
    if (NumTrend == 1) {
        // The sweep's fields are read first: a refused one keeps the trend drawn.
        std::string error;
        const std::optional<double> fmin = ReadFieldNumber(EditFminTrend1->Text(), "Fmin (MHz)", error);
        // Each field is read only when the previous one was accepted, so error holds the first
        // refusal. A bad Fmin leaves Fmax and Nb Pts unread.
        const std::optional<double> fmax = fmin ? ReadFieldNumber(EditFmaxTrend1->Text(), "Fmax (MHz)", error)
                                                : std::nullopt;
        const std::optional<int> points = fmax ? ReadFieldCount(EditNbFTrend1->Text(), "Nb Pts", error) : std::nullopt;
        // An inverted range replaces any count error: Fmin 1000 with Fmax 10 is reported as such
        // even when Nb Pts is also wrong.
        if (fmax && *fmin > *fmax) error = StartAboveStopMessage("Fmin (MHz)", *fmin, "Fmax (MHz)", *fmax);
        // points is set only when both limits were read, so *fmin is dereferenced only after
        // !points is false.
        if (!points || *fmin > *fmax) {
            Fields().Refuse(error);
            return false;
        }
        // The fields are in MHz, so 1 becomes 1e6 Hz.
        sweep.FminHz = *fmin * 1e6;
        sweep.FmaxHz = *fmax * 1e6;
        sweep.Points = *points;
    }
    // Cleared before the new sweep is built; trends other than 1 keep this empty state.
    NbFreqTrend = 0;
    FreqTrend.clear();
    if (NumTrend != 1) return true;
    sweep.Logarithmic = RadioGroupFreqSweepTrend1->ItemIndex() != 0;
    bool limited = false;
    FreqTrend = TrendFrequencies(sweep, limited);
    TrendLimited = limited;
    // A clipped sweep is still drawn. The status warns, and TrendLimited stops UpdateTrend from
    // replacing that warning.
    if (limited) SetErrorStatus(true, TrendPointLimitMessage);
    NbFreqTrend = static_cast<int>(FreqTrend.size());
    return true;
}

// Loads trend 1's six component values into TrendLine for the chosen model. On refusal,
// TrendLine's own message becomes the error status.
bool TFormParamS2::UpdateLineLoads(int NumTrend) {
    if (NumTrend != 1) return true;
    TrendComponents c;
    c.Rs = ParseEngValue(EditRsTrend1->Text());
    c.Ls = ParseEngValue(EditLsTrend1->Text());
    c.Cs = ParseEngValue(EditCsTrend1->Text());
    c.Rp = ParseEngValue(EditRpTrend1->Text());
    c.Lp = ParseEngValue(EditLpTrend1->Text());
    c.Cp = ParseEngValue(EditCpTrend1->Text());
    if (SetTrendLoad(*TrendLine, ComboBoxLoadTrend1->ItemIndex(), c)) return true;
    SetErrorStatus(true, TrendLine->ReadErrorMessage());
    return false;
}

// Stores the ideal line's definition in LineTrend for TrendSettingsNow. With "Vp;Len" the two
// edits are velocity and length; otherwise the first edit is the delay and the length edit is not
// read.
void TFormParamS2::ReadTrendLineEntries() {
    const double zc = ParseEngValue(EditZcLineTrend1->Text());
    const double atten = ParseEngValue(EditAttenTrend1->Text());
    if (ComboBoxDefinePropagTimeTrend1->ItemIndex() == 1)
        LineTrend = TrendLineByVelocity(zc, ParseEngValue(EditTdVpTrend1->Text()), ParseEngValue(EditLenTrend1->Text()),
                                        atten);
    else
        LineTrend = TrendLineByDelay(zc, ParseEngValue(EditTdVpTrend1->Text()), atten);
}

// Axes are reset before the curve is filled and the window redrawn, and the bound edits are then
// updated.
void TFormParamS2::PlotTrend(int NumTrend) {
    graph_->ReInit_Axis_Bound();
    graph_->SetWindowBornes();
    graph_->FillGraphVT("TrendSimu", NumTrend);
    Redraw();
    UpdateEditBounds();
}

void TFormParamS2::ComputeAndPlotTrendFreqMode(int NumTrend, TypeSParam mySTyp, int myNumParam,
                                               TypeFormatSParam mySFormat) {
    // The line's entries are read again before each computation, so the curve uses the current
    // edits.
    ReadTrendLineEntries();
    ComputeTrendFreqMode(NumTrend, mySTyp, myNumParam, mySFormat);
    PlotTrend(NumTrend);
}

void TFormParamS2::ComputeAndPlotTrendSmithMode(int NumTrend) {
    ReadTrendLineEntries();
    ComputeTrendSmithMode(NumTrend);
    PlotTrend(NumTrend);
}

// A snapshot of the controls that the trend value functions need. Line is LineTrend as last read
// by ReadTrendLineEntries.
TrendSettings TFormParamS2::TrendSettingsNow(TypeSParam type, int param) const {
    TrendSettings s;
    s.Model = ComboBoxLoadTrend1->ItemIndex();
    s.Type = type;
    s.Param = param;
    s.Zref = ParseEngValue(EditZcTrend->Text());
    s.Lossy = RadioGroupLossTrend1->ItemIndex() == 1;
    s.Line = LineTrend;
    return s;
}

// An inactive trend holds no points: the plot's scales count hidden curves too.
int TFormParamS2::TrendPointsShown(int NumTrend) const {
    return NumTrend == 1 && CheckBoxActiveTrend1->Checked() ? NbFreqTrend : 0;
}

// Replaces the trend's points with one per frequency of the sweep. An inactive trend gets no
// points but is still named.
void TFormParamS2::ComputeTrendFreqMode(int NumTrend, TypeSParam mySTyp, int myNumParam,
                                        TypeFormatSParam mySFormat) {
    graph_->RemovePointSource("TrendSimu", NumTrend);
    const TrendSettings s = TrendSettingsNow(mySTyp, myNumParam);
    const bool line = IsTrendIdealLine(s.Model);
    for (int i = 0; i < TrendPointsShown(NumTrend); ++i) {
        const double f = FreqTrend[static_cast<std::size_t>(i)];
        // An ideal line needs no load, so a zero complex is passed instead of TrendLine's
        // impedance.
        const complexe v = TrendFreqValue(s, f, line ? complexe{} : TrendLoadImpedance(*TrendLine, f));
        // TrendCeiling applies to the value after format conversion, which is the value plotted.
        graph_->AddPointSource({f, TrendCeiling(ConvertFormatParam(v, mySFormat))}, "TrendSimu", NumTrend);
    }
    graph_->Properties(CurveFamily::TrendSimu, NumTrend)->Name =
        TrendCurveName(s, NumTrend, ConvertSFormatToString(mySFormat));
}

// Smith mode always plots S with parameter 1, whatever the type and parameter lists say.
// Frequencies are attached 1-based, as point i+1.
void TFormParamS2::ComputeTrendSmithMode(int NumTrend) {
    graph_->RemovePointSource("TrendSimu", NumTrend);
    const TrendSettings s = TrendSettingsNow(TypeSParam::S, 1);
    const bool line = IsTrendIdealLine(s.Model);
    for (int i = 0; i < TrendPointsShown(NumTrend); ++i) {
        const double f = FreqTrend[static_cast<std::size_t>(i)];
        const complexe v = TrendSmithValue(s, f, line ? complexe{} : TrendLoadImpedance(*TrendLine, f));
        graph_->AddPointSource({v.Re, v.Im}, "TrendSimu", NumTrend);
        graph_->ChangeFreqSmithSource(f, "TrendSimu", NumTrend, i + 1);
    }
    graph_->Properties(CurveFamily::TrendSimu, NumTrend)->Name = TrendSmithCurveName(NumTrend);
}

// Recomputes each trend curve for the new display without redrawing or rereading the line's edits.
// For any curve but 1, SetCalculFreq leaves no frequencies, so that curve ends empty.
void TFormParamS2::RecomputeTrendsForDisplay() {
    for (int j = 1; j <= graph_->ReturnNbCourbesSource("TrendSimu"); ++j) {
        if (!SetCalculFreq(j)) continue;
        if (graph_->ModeDisplay == "Freq")
            ComputeTrendFreqMode(j, GetTypeToGiveToTrend(j), ComboBoxParamTrend1->ItemIndex() + 1,
                                 GetFormatToGiveToTrend(j));
        else
            ComputeTrendSmithMode(j);
    }
}

// Shows the controls of the chosen model. For a lumped model only its edits are enabled and only
// its picture is shown. For the ideal line the TLine tab replaces Passives and the parameter list
// appears.
void TFormParamS2::UpdateTrendLoadDisplay(int NumLoad) {
    if (NumLoad != 1) return;
    const int model = ComboBoxLoadTrend1->ItemIndex();
    const bool line = IsTrendIdealLine(model);
    if (model >= 0 && !line) {
        plat::Edit* edits[6] = {EditRsTrend1, EditLsTrend1, EditCsTrend1, EditRpTrend1, EditLpTrend1, EditCpTrend1};
        // The ModelEdits row is the model index and the column is the edit order Rs to Cp; model 3
        // (Rs-Cs) enables only Rs and Cs.
        for (int k = 0; k < 6; ++k) edits[k]->SetEnabled(ModelEdits[static_cast<std::size_t>(model)][static_cast<std::size_t>(k)]);
        for (int k = 0; k < 13; ++k) TrendPictures[static_cast<std::size_t>(k)]->SetVisible(k == model);
    }
    TabSheetPassives->SetTabVisible(!line);
    TabSheetTLine->SetTabVisible(line);
    PageControlLoadTrend1->SetActivePageIndex(line ? 1 : 0);
    // Only the line has a parameter choice; lumped models hide it.
    LabelParamTrend1->SetVisible(line);
    ComboBoxParamTrend1->SetVisible(line);
}

// Updates the TLine captions and, when not initialising, converts the value in place through the
// length. For 0.1 m at a delay of 5e-9 s, 0.1/5e-9 gives 2e7 m/s; switching back gives 5e-9 s
// again.
void TFormParamS2::UpdatePropagPropertiesTLineTrend1(bool Init) {
    const bool velocity = ComboBoxDefinePropagTimeTrend1->ItemIndex() == 1;
    LabelTdVpTrend1->SetCaption(velocity ? "Vp (m/s)" : "TD (s)");
    LabelLenTrend1->SetVisible(velocity);
    EditLenTrend1->SetVisible(velocity);
    // At build time the default value already matches the "TD" caption, so no conversion is
    // needed.
    if (Init) return;
    const double len = ParseEngValue(EditLenTrend1->Text());
    const double value = ParseEngValue(EditTdVpTrend1->Text());
    EditTdVpTrend1->SetText(velocity ? FloatToStrDot(len / value) : FormatEngValue(len / value, 3));
}

// Activating shows the curve and recomputes it. Deactivating hides it, removes its points and
// redraws without recomputing.
void TFormParamS2::CheckBoxActiveTrend1Click() {
    if (CheckBoxActiveTrend1->Checked()) {
        graph_->ShowOrHideCurve("show", "TrendSimu", 1);
        UpdateTrend(1);
    } else {
        graph_->ShowOrHideCurve("hide", "TrendSimu", 1);
        graph_->RemovePointSource("TrendSimu", 1);
        Redraw();
    }
    UpdateEditBounds();
}

// The model's controls are switched first, then the trend is recomputed for the new model.
void TFormParamS2::ComboBoxLoadTrend1Change() {
    UpdateTrendLoadDisplay(1);
    UpdateTrend(1);
}

void TFormParamS2::ComboBoxDefinePropagTimeTrend1Click() { UpdatePropagPropertiesTLineTrend1(false); }
