/*
 * Fills and bounds the Transient analysis plot. Load copies a reader's samples into a source.
 * AddCurve puts a signal into the next display slot and sets or widens the window. FillSlot cuts
 * the signal to that window as samples, timing events or histogram classes, and thins anything
 * over 5002 points. StatRows and the legend names keep one row per shown curve, in the order the
 * curves were added, and RemoveDisplayedCurves rebuilds them from the other source. FillSlot
 * writes into the display tables that Acquire allocates and Release frees, so Acquire has to run
 * before any curve is filled.
 */
#include "viewers/transient_model.h"

#include "util/errors.h"

#include <algorithm>
#include <charconv>

// Indexed by the Quantity item: 0 is the amplitude and 1..8 are the timing quantities, in the
// order TimingAnalysis stores them in Value[0..7].
const std::array<const char*, DDPQuantities> DDPQuantityNames = {
    "Amplitude", "Rise time", "Fall time", "Period", "Frequency", "Duty cycle", "Phase jitter", "Period jitter",
    "C2C jitter"};
const std::array<const char*, DDPQuantities> DDPQuantityTitles = {
    "Amplitude (V or A)", "Rise time (s)",      "Fall time (s)",     "Period (s)",     "Frequency (Hz)",
    "Duty cycle (%)",     "Phase jitter (s)",   "Period jitter (s)", "C2C jitter (s)"};

// Indexed by the 0-based display slot, so the curve in slot k takes entry k-1 of its source's
// table.
const std::array<TColor, DDPMaxCurves> ColorsSimu = {
    plat::RGBColor(255, 0, 0), plat::RGBColor(0, 128, 0), plat::RGBColor(0, 0, 255), plat::RGBColor(255, 128, 0),
    plat::RGBColor(255, 0, 255)};
const std::array<TColor, DDPMaxCurves> ColorsMeas = {
    plat::RGBColor(0, 0, 255), plat::RGBColor(255, 0, 255), plat::RGBColor(0, 255, 255), plat::RGBColor(0, 0, 0),
    plat::RGBColor(8, 8, 240)};

namespace {

using DisplayTable = std::array<Point2DType, DDPMaxDisplayPoints>;

// The window cut and thinning shared by samples and timing events; point(i)
// gives entry i (0-based) as (x, y).
template <class PointAt>
int CutAndThin(int nbPtIn, PointAt point, double xmin, double xmax, DisplayTable& out) {
    if (nbPtIn <= 0) return 0;
    const int last = nbPtIn - 1;
    int i = 0;
    while (i < last && point(i).x < xmin) ++i;
    const int first = i;
    int n = 0;
    // n counts from first up to, not including, the first sample at or after xmax. The last sample
    // stays out of this loop, so point(stop) always exists.
    while (i < last && point(i).x < xmax) {
        ++i;
        ++n;
    }
    const int stop = i;
    // The signal's last sample is shown when it lies in the window.
    if (stop == last && point(stop).x >= xmin && point(stop).x <= xmax) ++n;
    // Example: x = 0, 1, 2, 3, 4 with the window 1..3 gives first 1, stop 3 and n 2 (x = 1, 2).
    // With the window 1..10, stop reaches the last sample, which lies inside, so n is 4.
    if (n <= DDPMaxDisplayPoints) {
        for (int k = 0; k < n; ++k) out[k] = point(first + k);
        return n;
    }
    // The first sample, then the first sample at or after each of 5001 equal
    // steps of the cut; a sparse sample may fill several steps.
    const double x0 = point(first).x;
    // The 5001 steps divide the distance from the first sample to the stop sample.
    const double step = (point(stop).x - x0) / (DDPMaxDisplayPoints - 1);
    out[0] = point(first);
    int k = 1;
    i = first;
    while (k < DDPMaxDisplayPoints) {
        // The last mark is the stop sample itself, whatever the rounding of the steps.
        const double mark = k == DDPMaxDisplayPoints - 1 ? point(stop).x : x0 + k * step;
        while (i <= stop && point(i).x < mark) ++i;
        // Reached only when no sample lies at or after the mark. The table then holds fewer than
        // 5002 points, and k gives the count.
        if (i > stop) break;
        out[k++] = point(i);
    }
    return k;
}

}  // namespace

// Clamping nbPtIn to the vector's size keeps every point(i) inside the samples.
int FillTabGraphAmpl(const std::vector<Point2DType>& in, int nbPtIn, double xmin, double xmax, DisplayTable& out) {
    nbPtIn = std::min(nbPtIn, static_cast<int>(in.size()));
    return CutAndThin(nbPtIn, [&](int i) { return in[i]; }, xmin, xmax, out);
}

int FillTabGraphTimeStat(const std::vector<TimeStatEvent>& in, int nbPtIn, int q, double xmin, double xmax,
                         DisplayTable& out) {
    // A quantity outside 1..8 gives an empty table instead of indexing Value out of range.
    if (q < 1 || q > 8) return 0;
    nbPtIn = std::min(nbPtIn, static_cast<int>(in.size()));
    return CutAndThin(
        nbPtIn, [&](int i) { return Point2DType{in[i].EventTime, in[i].Value[q - 1]}; }, xmin, xmax, out);
}

// Classes are never thinned: at most 5002 are copied and any beyond are dropped. The last class
// counts like any other.
int FillTabGraphDDP(const std::vector<Point2DType>& in, int nbPtIn, double xmin, double xmax, DisplayTable& out) {
    nbPtIn = std::min(nbPtIn, static_cast<int>(in.size()));
    int i = 0;
    while (i < nbPtIn && in[i].x < xmin) ++i;
    const int first = i;
    while (i < nbPtIn && in[i].x < xmax) ++i;
    const int n = std::min(i - first, DDPMaxDisplayPoints);
    std::copy_n(in.begin() + first, n, out.begin());
    return n;
}

void MovingAverage(DisplayTable& table, int count, int n) {
    // Example: n = 11 gives h = 5, so point 0 averages points 0..5 and a middle point averages 11
    // points. An even n = 4 gives h = 2 and a 5-point window.
    n = std::clamp(n, 1, DDPMaxSamples);
    const int h = n / 2;
    if (h == 0 || count <= 1) return;
    // The means go to a separate buffer, so every window averages unfiltered values rather than
    // ones already smoothed.
    std::vector<double> mean(count);
    for (int k = 0; k < count; ++k) {
        const int lo = std::max(k - h, 0), hi = std::min(k + h, count - 1);
        double sum = 0;
        for (int j = lo; j <= hi; ++j) sum += table[j].y;
        mean[k] = sum / (hi - lo + 1);
    }
    for (int k = 0; k < count; ++k) table[k].y = mean[k];
}

// Accepts an optional '+' and then digits that fill the whole text. A lone '+', spaces, trailing
// characters or an int overflow throw. A '-' parses, and MovingAverage then treats the negative
// count as 1.
int ParseAvgFilterNb(const std::string& text) {
    int v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (!text.empty() && *b == '+') ++b;
    const auto [p, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || p != e) throw ConversionError(text);
    return v;
}

// The sample and event vectors are kept; only the counts that say how much of them is valid go to
// 0. The averaging settings and the window also stay.
void TransientModel::Acquire() {
    for (DDPSource* s : {&Simu, &Meas}) {
        if (!s->Display) s->Display = std::make_unique<VectorRecord>();
        s->NbSignals = 0;
        s->NbPt = 0;
        s->Loaded = false;
        s->SignalNames.clear();
        s->NbDisplayed = 0;
        s->CurvesShown = false;
    }
    StatRows = {};
    RowNames_ = {};
    DisplayModeName = "Time";
    Quantity = 0;
    UserChangeAxis = false;
    PrintModeDDP = false;
    ScaleStepX = ScaleStepY = 1;
    BuffersReleased = false;
}

// Assigning a default DDPSource drops every vector and the display table.
void TransientModel::Release() {
    for (DDPSource* s : {&Simu, &Meas}) {
        *s = DDPSource{};  // frees the samples, events, distributions and display tables
    }
    StatRows = {};
    RowNames_ = {};
    BuffersReleased = true;
}

bool TransientModel::Load(DDPSourceKind k, const SimResult& r) {
    DDPSource& src = Source(k);
    src.NbSignals = 0;
    src.NbPt = 0;
    src.SignalNames.clear();
    // A reader that succeeds but finds no signal or no sample counts as a failure.
    src.Loaded = r.Read() && r.NbSignals() > 0 && r.NbPt() > 0;
    if (!src.Loaded) {
        // The source holds no samples any more: its curves cannot stay on the plot.
        if (src.NbDisplayed > 0) RemoveDisplayedCurves(k);
        return false;
    }
    // Signals beyond 5 and samples beyond 200000 are not taken.
    src.NbSignals = std::min(r.NbSignals(), DDPMaxSignals);
    src.NbPt = std::min(r.NbPt(), DDPMaxSamples);
    for (int s = 0; s < src.NbSignals; ++s) {
        std::vector<Point2DType>& vt = src.VT[s];
        vt.resize(src.NbPt);
        for (int i = 0; i < src.NbPt; ++i) vt[i] = r.Sample(s, i);
        src.SignalNames.push_back(r.Signals[s].Name);
        // The old statistics of each reloaded signal are discarded until they are computed again
        // from the new samples.
        src.Carac[s] = SignalCarac{};
        src.Carac[s].NbPt = src.NbPt;
        src.TimeStat[s].clear();
        for (DDPRecord& d : src.DDP) {
            d.NbClass[s] = 0;
            d.Pt[s].clear();
        }
    }
    return true;
}

std::string TransientModel::RowName(int n) const {
    return n >= 1 && n <= DDPStatRows ? RowNames_[n - 1] : std::string();
}

// slot is the 1-based display slot and s the 1-based SignalNumber. The class width is reset first,
// so only histogram slots carry one. An unparsable "Nb samples" text throws ConversionError before
// the slot's count is stored. A mode name that is neither "Time" nor "DDP" leaves an empty slot.
int TransientModel::FillSlot(DDPSourceKind k, int slot, int s) {
    DDPSource& src = Source(k);
    VectorRecord& d = *src.Display;
    auto& out = d.Pt[slot - 1];
    d.dClass[slot - 1] = 0;
    int n = 0;
    if (DisplayModeName == "Time" && Quantity == 0) {
        n = FillTabGraphAmpl(src.VT[s - 1], src.NbPt, GraphXmin, GraphXmax, out);
        if (AvgFilter) MovingAverage(out, n, ParseAvgFilterNb(AvgFilterNb));
    } else if (DisplayModeName == "Time") {
        n = FillTabGraphTimeStat(src.TimeStat[s - 1], src.Carac[s - 1].NbValues[Quantity - 1], Quantity, GraphXmin,
                                 GraphXmax, out);
    } else if (DisplayModeName == "DDP") {
        const DDPRecord& r = src.DDP[Quantity];
        n = FillTabGraphDDP(r.Pt[s - 1], r.NbClass[s - 1], GraphXmin, GraphXmax, out);
        d.dClass[slot - 1] = r.dClass[s - 1];
    }
    d.NbPt[slot - 1] = n;
    return n;
}

// Run after the window moves, so that each slot is cut again at the new GraphXmin..GraphXmax.
void TransientModel::ReFillTabGraph() {
    for (DDPSourceKind k : {DDPSourceKind::Simu, DDPSourceKind::Meas}) {
        DDPSource& src = Source(k);
        for (int slot = 1; slot <= src.NbDisplayed; ++slot) FillSlot(k, slot, src.Curves[slot - 1].Value);
    }
}

// X comes from the first and last point of the first displayed curve only. Y comes from every
// point of every displayed curve. A source with no curve or no data writes nothing, so the
// previous extent stays.
void TransientModel::SourceBounds(const DDPSource& src) {
    if (src.NbDisplayed == 0) return;
    const int s1 = src.Curves[0].Value - 1;
    if (Quantity == 0) {
        if (src.NbPt <= 0) return;  // an emptied source has no sample to bound
        const std::vector<Point2DType>& first = src.VT.at(s1);
        CurvesXmin = first.at(0).x;
        CurvesXmax = first.at(src.NbPt - 1).x;
        CurvesYmin = first.at(0).y;
        CurvesYmax = first.at(src.NbPt - 1).y;
        for (int c = 0; c < src.NbDisplayed; ++c) {
            const std::vector<Point2DType>& vt = src.VT.at(src.Curves[c].Value - 1);
            for (int i = 0; i < src.NbPt; ++i) {
                const double y = vt.at(i).y;
                if (y < CurvesYmin) CurvesYmin = y;
                if (y > CurvesYmax) CurvesYmax = y;
            }
        }
        return;
    }
    // m is the event count of the first displayed curve for the current timing quantity.
    const int m = src.Carac.at(s1).NbValues[Quantity - 1];
    if (m <= 0) return;
    const std::vector<TimeStatEvent>& first = src.TimeStat.at(s1);
    CurvesXmin = first.at(0).EventTime;
    CurvesXmax = first.at(m - 1).EventTime;
    CurvesYmin = first.at(0).Value[Quantity - 1];
    CurvesYmax = first.at(m - 1).Value[Quantity - 1];
    for (int c = 0; c < src.NbDisplayed; ++c) {
        const int s = src.Curves[c].Value - 1;
        const int count = src.Carac.at(s).NbValues[Quantity - 1];
        for (int i = 0; i < count; ++i) {
            const double y = src.TimeStat.at(s).at(i).Value[Quantity - 1];
            if (y < CurvesYmin) CurvesYmin = y;
            if (y > CurvesYmax) CurvesYmax = y;
        }
    }
}

void TransientModel::Recherche_Bornes_All_Courbes() {
    if (DisplayModeName == "Time") {
        // With measured curves on the plot their bounds replace the simulated ones.
        SourceBounds(Simu);
        SourceBounds(Meas);
    } else {
        // Histogram bounds: Y starts at 0, and X spans the class ranges of the simulated curves
        // only, so measured curves never widen it.
        CurvesYmin = 0;
        if (Simu.NbDisplayed > 0) {
            const DDPRecord& d = Simu.DDP[Quantity];
            const int s1 = Simu.Curves[0].Value - 1;
            CurvesXmin = d.ClassMin[s1];
            CurvesXmax = d.ClassMax[s1];
            if (d.NbClass[s1] > 0) CurvesYmax = d.Pt[s1].at(d.NbClass[s1] - 1).y;
            for (int c = 0; c < Simu.NbDisplayed; ++c) {
                const int s = Simu.Curves[c].Value - 1;
                CurvesXmin = std::min(CurvesXmin, d.ClassMin[s]);
                CurvesXmax = std::max(CurvesXmax, d.ClassMax[s]);
                for (int i = 0; i < d.NbClass[s]; ++i) CurvesYmax = std::max(CurvesYmax, d.Pt[s].at(i).y);
            }
        }
        // A maximum density of 0 becomes 1, so the Y axis never has zero height.
        if (CurvesYmax == 0) CurvesYmax = 1;
    }
}

void TransientModel::SetGraphBornes() {
    const OwnCanvasAxis x = OwnCanvasAutoAxis(CurvesXmin, CurvesXmax);
    const OwnCanvasAxis y = OwnCanvasAutoAxis(CurvesYmin, CurvesYmax);
    GraphXmin = x.Min;
    GraphXmax = x.Max;
    GridStepX = x.Step;
    GraphYmin = y.Min;
    GraphYmax = y.Max;
    GridStepY = y.Step;
}

// A full source returns the refusal in Panel1 and adds nothing. A SignalNumber outside
// 1..NbSignals returns empty texts.
DDPStatus TransientModel::AddCurve(DDPSourceKind k, int numNode, const std::string& name) {
    DDPSource& src = Source(k);
    const bool simu = k == DDPSourceKind::Simu;
    const std::string select = std::string(simu ? "Select simulation signal: " : "Select measurement signal: ") + name;
    if (src.NbDisplayed >= DDPMaxCurves)
        return {select, "You cannot display more than " + std::to_string(DDPMaxCurves) +
                            (simu ? " simulation curves." : " measurement curves.")};
    if (numNode < 1 || numNode > src.NbSignals) return {};
    const int s = numNode - 1;
    // shown is false only for the first curve on the plot, counting both sources.
    const bool shown = Simu.CurvesShown || Meas.CurvesShown;
    DDPStatus status{select, {}};
    // The new curve's extent on X, or nothing when it has none.
    double lo = 0, hi = 0;
    bool extent = false;
    int classes = 0;
    if (DisplayModeName == "Time") {
        lo = src.VT[s].at(0).x;
        hi = src.VT[s].at(src.NbPt - 1).x;
        extent = true;
    } else {
        const DDPRecord& d = src.DDP[Quantity];
        classes = d.NbClass[s];
        if (classes > 0) {
            lo = d.Pt[s].at(0).x;
            hi = d.Pt[s].at(classes - 1).x;
            extent = true;
        }
    }
    // The first curve alone fixes the window. Later curves only widen it, and only while the user
    // has not changed the axes. After widening, the slots already shown are refilled so they
    // follow the new window.
    if (!shown) {
        if (extent) {
            CurvesXmin = lo;
            CurvesXmax = hi;
            SetGraphBornes();
        }
    } else if (!UserChangeAxis && extent) {
        CurvesXmin = std::min(CurvesXmin, lo);
        CurvesXmax = std::max(CurvesXmax, hi);
        SetGraphBornes();
        ReFillTabGraph();
    }
    // A histogram with no class is refused. When curves are shown and the user's axes are kept, it
    // is dropped with empty texts.
    if (DisplayModeName != "Time" && classes == 0) {
        if (shown && UserChangeAxis) return {};
        return {select, "The number of class is = 0. Histogram cannot be displayed."};
    }
    const int slot = ++src.NbDisplayed;
    FillSlot(k, slot, numNode);
    src.Curves[slot - 1] = {std::string(simu ? "Sim. - " : "Meas. - ") + name, numNode, 0};
    // The reported count is the signal's sample or class count, not the size of the thinned table.
    status.Panel1 = DisplayModeName == "Time" ? "Store " + std::to_string(src.NbPt) + " Points."
                                              : "Store " + std::to_string(classes) + " classes.";
    // The new row goes after every shown row, so rows follow the order curves were added across
    // both sources: a Meas curve and then a Simu curve give rows Meas, Simu.
    const int row = DisplayedRows();
    StatRows[row - 1] = {simu ? "Simu" : "Meas", numNode};
    RowNames_[row - 1] = src.Curves[slot - 1].Name;
    src.CurvesShown = true;
    return status;
}

// The display tables stay in place; setting NbDisplayed to 0 is what stops them being drawn.
DDPStatus TransientModel::RemoveDisplayedCurves(DDPSourceKind k) {
    DDPSource& src = Source(k);
    src.NbDisplayed = 0;
    src.CurvesShown = false;
    StatRows = {};
    RowNames_ = {};
    const bool simu = k == DDPSourceKind::Simu;
    const DDPSource& other = simu ? Meas : Simu;
    // The rows are rebuilt from scratch: the remaining source's curves take rows 1.. in slot
    // order.
    for (int i = 0; i < other.NbDisplayed; ++i) {
        StatRows[i] = {simu ? "Meas" : "Simu", other.Curves[i].Value};
        RowNames_[i] = other.Curves[i].Name;
    }
    return {simu ? "Simulation curves erased" : "Measurement curves erased", {}};
}

// Each entry points into a source's display table, so it shows whatever that table holds until
// Release frees it.
std::vector<OwnCanvasCurve> TransientModel::PlotCurves() const {
    std::vector<OwnCanvasCurve> curves;
    for (DDPSourceKind k : {DDPSourceKind::Simu, DDPSourceKind::Meas}) {
        const DDPSource& src = Source(k);
        const auto& colors = k == DDPSourceKind::Simu ? ColorsSimu : ColorsMeas;
        for (int i = 0; i < src.NbDisplayed && src.Display; ++i)
            curves.push_back({src.Display->Pt[i].data(), src.Display->NbPt[i], colors[i], src.Curves[i].Name,
                              src.Display->dClass[i]});
    }
    return curves;
}

OwnCanvasStyle TransientModel::PlotStyle() const {
    OwnCanvasStyle style;
    const bool time = DisplayModeName == "Time";
    // Quantity is clamped here for the title only.
    const char* quantity = DDPQuantityTitles[std::clamp(Quantity, 0, DDPQuantities - 1)];
    style.XTitle = time ? "Time (s)" : quantity;
    // The histogram's Y axis is the probability density, drawn as bars.
    style.YTitle = time ? quantity : "PDF";
    style.FontSize = PrintModeDDP ? 14 : 12;
    style.CurvePenWidth = PrintModeDDP ? 2 : 1;
    style.Form = time ? OwnCurveForm::Polyline : OwnCurveForm::Bars;
    return style;
}
