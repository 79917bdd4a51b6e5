// The plot object: creation, defaults, and the curve families with their source
// points.
#include "plot/Graph2D.h"

// InitGraph runs before StringGridActive is cleared, so its first draw happens before this line
// runs, and the plot made here has no grid attached.
Graph2D::Graph2D(PlotBox* MyObjectPaintBox, int Format) : MyPaintBox(MyObjectPaintBox) {
    InitGraph(Format);
    StringGridActive = false;
}

Graph2D::~Graph2D() = default;

// Resets the whole plot to its defaults. ModeDisplay is set to "Time" before
// SetDefaultGraphAreaParam runs, because that call picks the x-axis number format from
// ModeDisplay, so a re-init always gets "%.2f".
void Graph2D::InitGraph(int Format) {
    SourceFormat = Format;
    // The new source replaces the old one, so every curve and source point from before is dropped.
    source_ = CreateSource(Format);
    PrintMode = false;
    ModeDisplay = "Time";
    user_change_axis = false;
    X_axis_Lin = Y_axis_Lin = true;
    ScaleXPb = ScaleYPb = LogXPb = LogYPb = false;
    divideXaxis = divideYaxis = 1;
    SetDefaultCourbesParam();
    SetDefaultGraphAreaParam();
    SetDefaultCurseurParam();
    Zcarac_Smith = complexe{50, 0};
    // SetDefaultMarkerParam resets all five marker slots whatever NbMarker is, so clearing the
    // count here is what actually removes the markers.
    NbMarker = 0;
    SetDefaultMarkerParam();
    // A plot made with a hidden window is drawn when its box is first painted.
    if (!MyPaintBox || MyPaintBox->Drawable()) UpdateGraph();
}

// Gives every slot of every family its default look, whether a curve is open in it or not. Colour
// and point form depend on family and slot, so a curve created later in slot k gets its slot's
// look.
void Graph2D::SetDefaultCourbesParam() {
    for (CurveFamily f : AllCurveFamilies) {
        for (int k = 1; k <= FamilySlots(f); ++k) {
            CourbeProperties& p = *Properties(f, k);
            p.Color = DefaultCurveColor(f, k);
            p.CurveVisible = true;
            p.PointVisible = false;
            p.Name.clear();
            p.CurveForm = "psSolid";
            p.CurveWidth = 1;
            p.PointForm = DefaultPointForm(f, k);
            p.RayonPoint = 2;
        }
    }
}

namespace {

// Builds a visible black text style. Fields it leaves alone, such as FormatNb2, keep their
// default, and callers set them afterwards.
PoliceText Style(int size, const char* style, OrientationText orientation, const char* format) {
    PoliceText p;
    p.Size = size;
    p.Style = style;
    p.Couleur = plat::clBlack;
    p.Orientation = orientation;
    p.Visible = true;
    p.FormatNb = format;
    return p;
}

}  // namespace

// The box colour follows the plot background, taken through DrawnColor, and is set only when a box
// exists.
void Graph2D::SetDefaultGraphAreaParam() {
    BackgroundGraph = BackGroundCurveArea = BackGroundLegend = plat::clWhite;
    if (MyPaintBox) MyPaintBox->SetColor(DrawnColor(BackgroundGraph));
    QuadColor = 0;
    ShowQuadrillage = true;
    QuadLabelXIn = QuadLabelYIn = false;
    nb_quadrX = nb_QuadrY = 5;
    // Time defaults: the linear window runs from -1 to 1 with a step of 0.5, which gives four grid
    // intervals. The log window from 0.1 to 10 stays strictly positive, as a logarithmic axis
    // needs.
    delta_X_default_Time = delta_Y_default_Time = 0.5;
    Window_min_default_Lin_Time = {-1, -1};
    Window_max_default_Lin_Time = {1, 1};
    Window_min_default_Log_Time = {0.1, 0.1};
    Window_max_default_Log_Time = {10, 10};
    // Frequency defaults: 0 to 1e9 in steps of 2e8 gives five intervals. The log window of 1e6 to
    // 1e9 spans three decades.
    delta_X_default_Freq = 2e8;
    delta_Y_default_Freq = 0.2;
    Window_min_default_Lin_Freq = {0, 0};
    Window_max_default_Lin_Freq = {1e9, 1};
    Window_min_default_Log_Freq = {1e6, 0.1};
    Window_max_default_Log_Freq = {1e9, 10};
    LabelXAxis.clear();
    LabelYAxis.clear();
    PoliceLabelXAxis = Style(10, "fsBold", Horizontal, "");
    PoliceLabelYAxis = Style(10, "fsBold", Vertical, "");
    // "Freq" mode writes x numbers in scientific form, so 1e9 shows as "1.00e+09" rather than a
    // long fixed-point number.
    PoliceXAxis = Style(10, "fsNormal", Horizontal, ModeDisplay == "Freq" ? "%.2e" : "%.2f");
    PoliceYAxis = Style(10, "fsNormal", Horizontal, "%.2f");
    const TColor legendColour = PoliceLegend.Couleur;  // not touched
    PoliceLegend = Style(10, "fsBold", Horizontal, "%s");
    PoliceLegend.Couleur = legendColour;
    PositionCurveLegend = HautDroite;
    ShowCurveLegend = true;
    Xc_Smith = 300;
    Yc_Smith = 280;
    R_smith = 250;
}

void Graph2D::SetDefaultCurseurParam() {
    ActiveCurseur = true;
    Curseur.Position_Graph_Pixel = {0, 0};
    Curseur.Position = {0, 0};
    Curseur.PositionTextX = Curseur.PositionTextY = "0";
    Curseur.PoliceCurseurX = Style(10, "fsItalic", Horizontal, "%g");
    // The y read-out copies the x read-out style, so both show numbers with "%g" in italic.
    Curseur.PoliceCurseurY = Curseur.PoliceCurseurX;
    Curseur.CursorCouleur = plat::clBlack;
    Curseur.CursorForm = "Ellipse";
    Curseur.CursorRayon = 2;
    Curseur.CursorVisible = true;
    Curseur.PositionCursorVisible = true;
    Curseur.ArrowCouleur = plat::clRed;
    Curseur.ArrowForm = "Dot";
    Curseur.ArrowWidth = 1;
    Curseur.ArrowVisible = true;
    Curseur.ZoomMode = "DisplayPoint";
    // A zoom action returns to showing the cursor unless the window chooses another rest.
    Curseur.ZoomModeMem = "DisplayPoint";
    First_click_zoom_custom = false;
    cptr_move_zoom = 0;
    // Zoom in halves the span and zoom out doubles it, as the ratios 2 and 0.5 suggest.
    Curseur.ZoomInRatio = 2;
    Curseur.ZoomOutRatio = 0.5;
}

// TabMarker is indexed from 1 to 5. Every slot is reset, not only the first NbMarker of them.
void Graph2D::SetDefaultMarkerParam() {
    for (int i = 1; i <= 5; ++i) {
        MarkerType& m = TabMarker(i);
        m.OriginCurve = "None";
        m.OriginNum = 0;
        m.MarkerVisible = false;
        m.Size = 7;
        m.Couleur = plat::clBlack;
        m.MarkerTxt.clear();
        m.MarkerTxtProp = Style(8, "fsItalic", Horizontal, "%.3f");
        m.MarkerTxtProp.FormatNb2 = "%.3f";
    }
}

// Delegates to the const overload and casts constness away. That is valid because this object is
// non-const.
CourbeProperties* Graph2D::Properties(CurveFamily f, int k) {
    return const_cast<CourbeProperties*>(static_cast<const Graph2D*>(this)->Properties(f, k));
}

const CourbeProperties* Graph2D::Properties(CurveFamily f, int k) const {
    // Returns nullptr for the None family or a number outside the family's slots. This is the only
    // range check, and the switch below relies on it.
    if (f == CurveFamily::None || k < 1 || k > FamilySlots(f)) return nullptr;
    switch (f) {
    case CurveFamily::Simu: return &CourbesSimuProperties(k);
    case CurveFamily::Meas: return &CourbesMeasProperties(k);
    case CurveFamily::Mem: return &CourbesMemProperties(k);
    case CurveFamily::TrendSimu: return &CourbesTrendSimuProperties(k);
    case CurveFamily::TrendMeas: return &CourbesTrendMeasProperties(k);
    case CurveFamily::TrendMem: return &CourbesTrendMemProperties(k);
    case CurveFamily::Gab: return &CourbesGabaritProperties(k);
    case CurveFamily::None: break;
    }
    return nullptr;
}

// ---- curve families

const CourbesSource::Curve* Graph2D::SlotCurve(CurveFamily f, int k) const {
    // Checks only the slot range, not the open-curve count, so a slot left behind by
    // RemoveAllCourbe still answers reads.
    if (!source_ || f == CurveFamily::None || k < 1 || k > source_->Slots(f)) return nullptr;
    return &source_->At(f, k);
}

CourbesSource::Curve* Graph2D::SlotCurve(CurveFamily f, int k) {
    return const_cast<CourbesSource::Curve*>(static_cast<const Graph2D*>(this)->SlotCurve(f, k));
}

const CourbesSource::Curve* Graph2D::OpenCurve(CurveFamily f, int k) const {
    const CourbesSource::Curve* c = SlotCurve(f, k);
    // A slot counts as open only when it lies within both the maximum and the current count. With
    // two "Meas" curves open, k = 3 gives nullptr, so writes to it are ignored.
    return c && k <= source_->MaxCourbes(f) && k <= source_->NbCourbes(f) ? c : nullptr;
}

CourbesSource::Curve* Graph2D::OpenCurve(CurveFamily f, int k) {
    return const_cast<CourbesSource::Curve*>(static_cast<const Graph2D*>(this)->OpenCurve(f, k));
}

// Opens the next slot, which takes the number NbCourbes after the increment. It clears that slot's
// point count, so points left from an earlier curve in the slot do not reappear. When the family
// is full, nothing happens.
void Graph2D::CreateCourbe(const std::string& Origin) {
    const CurveFamily f = FamilyOfKey(Origin);
    if (!source_ || f == CurveFamily::None) return;
    int& count = source_->NbCourbes(f);
    if (count >= source_->MaxCourbes(f)) return;
    ++count;
    source_->At(f, count).NbPt = 0;
}

// Only the count is zeroed. The slots keep their points until CreateCourbe reuses them.
void Graph2D::RemoveAllCourbe(const std::string& Origin) {
    const CurveFamily f = FamilyOfKey(Origin);
    if (source_ && f != CurveFamily::None) source_->NbCourbes(f) = 0;
}

// Closes curve indCourbe by shifting every later curve down one slot. With three curves, removing
// curve 1 moves 2 to 1 and 3 to 2 and leaves a count of 2. Only points and grid texts move; curve
// properties stay with their slot numbers.
void Graph2D::RemoveCourbe(const std::string& Origin, int indCourbe) {
    const CurveFamily f = FamilyOfKey(Origin);
    if (!source_ || f == CurveFamily::None || indCourbe < 1) return;
    int& count = source_->NbCourbes(f);
    if (StringGridActive) {
        auto* texts = f == CurveFamily::Simu   ? &DisplayedCurveSimuProperties
                      : f == CurveFamily::Meas ? &DisplayedCurveMeasProperties
                      : f == CurveFamily::Mem  ? &DisplayedCurveMemProperties
                                               : nullptr;
        // Grid rows are 1-based, so row r goes to array index r-2. The copy is limited to the
        // arrays' 5 rows and 10 columns.
        if (texts)
            for (int r = indCourbe + 1; r <= count && r <= 5; ++r)
                for (int c = 1; c <= ColNb && c <= 10; ++c)
                    (*texts)[static_cast<std::size_t>(r - 2)][static_cast<std::size_t>(c - 1)] =
                        (*texts)[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    }
    for (int r = indCourbe + 1; r <= count; ++r) {
        CourbesSource::Curve& to = source_->At(f, r - 1);
        const CourbesSource::Curve& from = source_->At(f, r);
        to.NbPt = from.NbPt;
        const auto n = static_cast<std::size_t>(from.NbPt);
        // The destination buffer only ever grows; its extra stale points lie beyond NbPt.
        if (to.Points.size() < n) to.Points.resize(n, Point2DType{0, 0});
        std::copy(from.Points.begin(), from.Points.begin() + static_cast<std::ptrdiff_t>(n), to.Points.begin());
        to.ForgetOrder();
    }
    // The guard keeps the count from dropping below zero.
    if (count > 0) --count;
}

// Appends at position NbPt+1, and only to an open curve with room left. Once NbPt reaches MaxPt,
// further points are dropped silently.
void Graph2D::AddPointSource(Point2DType MyPtIn, const std::string& Origin, int indCourbe) {
    const CurveFamily f = FamilyOfKey(Origin);
    CourbesSource::Curve* c = OpenCurve(f, indCourbe);
    if (!c || c->NbPt >= source_->MaxPt(f)) return;
    ++c->NbPt;
    CourbesSource::SetPoint(*c, c->NbPt, MyPtIn);
}

void Graph2D::ChangePointSource(Point2DType MyPtIn, const std::string& Origin, int indCourbe, int indPt) {
    const CurveFamily f = FamilyOfKey(Origin);
    CourbesSource::Curve* c = OpenCurve(f, indCourbe);
    // indPt is checked against MaxPt, not NbPt, so a write past the counted points does not change
    // NbPt.
    if (!c || indPt < 1 || indPt > source_->MaxPt(f)) return;
    CourbesSource::SetPoint(*c, indPt, MyPtIn);
}

Point2DType Graph2D::ReturnPointSource(const std::string& Origin, int indCourbe, int indPt) const {
    const CourbesSource::Curve* c = SlotCurve(FamilyOfKey(Origin), indCourbe);
    // An unknown key or slot reads as (0, 0). The point index is left for CourbesSource::Point to
    // handle.
    return c ? CourbesSource::Point(*c, indPt) : Point2DType{0, 0};
}

void Graph2D::RemovePointSource(const std::string& Origin, int indCourbe) {
    // The curve stays open with no points, ready for AddPointSource to refill it from position 1.
    if (CourbesSource::Curve* c = SlotCurve(FamilyOfKey(Origin), indCourbe)) c->NbPt = 0;
}

void Graph2D::ChangeFreqSmithSource(double myFreq, const std::string& Origin, int indCourbe, int indPt) {
    CourbesSource::Curve* c = SlotCurve(FamilyOfKey(Origin), indCourbe);
    // Frequencies are kept only by sources that report KeepsFrequencies, and only for positions 1
    // to 5000.
    if (!c || !source_->KeepsFrequencies() || indPt < 1 || indPt > 5000) return;
    // Growing the vector fills any gaps with 0. Setting position 10 on an empty vector gives size
    // 10, with positions 1 to 9 reading 0.
    if (c->FreqSmith.size() < static_cast<std::size_t>(indPt)) c->FreqSmith.resize(static_cast<std::size_t>(indPt), 0);
    c->FreqSmith[static_cast<std::size_t>(indPt - 1)] = myFreq;
}

double Graph2D::ReturnFreqSmithSource(const std::string& Origin, int indCourbe, int indPt) const {
    const CourbesSource::Curve* c = SlotCurve(FamilyOfKey(Origin), indCourbe);
    if (!c || indPt < 1 || c->FreqSmith.size() < static_cast<std::size_t>(indPt)) return 0;
    return c->FreqSmith[static_cast<std::size_t>(indPt - 1)];
}

int Graph2D::ReturnNbCourbesSource(const std::string& Origin) const {
    const CurveFamily f = FamilyOfKey(Origin);
    return source_ && f != CurveFamily::None ? source_->NbCourbes(f) : 0;
}

// Counts open curves whose look says visible. A curve number with no properties slot is not
// counted.
int Graph2D::ReturnNbCourbesSourceVisible(const std::string& Origin) const {
    const CurveFamily f = FamilyOfKey(Origin);
    int visible = 0;
    for (int k = 1; k <= ReturnNbCourbesSource(Origin); ++k)
        if (const CourbeProperties* p = Properties(f, k); p && p->CurveVisible) ++visible;
    return visible;
}

int Graph2D::ReturnNbPtCourbesSource(const std::string& Origin, int indCourbe) const {
    const CourbesSource::Curve* c = SlotCurve(FamilyOfKey(Origin), indCourbe);
    return c ? c->NbPt : 0;
}

bool Graph2D::IsCurveSortedByX(const std::string& Origin, int indCourbe) const {
    const CourbesSource::Curve* c = SlotCurve(FamilyOfKey(Origin), indCourbe);
    // An absent curve reads as sorted.
    return !c || CourbesSource::SortedByX(*c);
}

TColor Graph2D::GetColorCourbe(const std::string& Origin, int indCourbe) const {
    const CourbeProperties* p = Properties(FamilyOfKey(Origin), indCourbe);
    // An unknown family or slot gets red.
    return p ? p->Color : plat::clRed;
}
