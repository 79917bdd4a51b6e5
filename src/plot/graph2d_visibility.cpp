// The plot object's curve visibility and colours, the legend switches, and the
// attached string grid with its per-curve texts.
#include "plot/Graph2D.h"

#include <algorithm>

namespace {

// Caps the grid's columns and bounds the row and column numbers the cell accessors accept.
constexpr int kGridSize = 10;  // columns and rows the grid shows

}  // namespace

// InitGraph runs before the grid pointer is stored. StringGridActive must be set before
// InitStringGrid, which does nothing while it is false, so a null grid leaves the grid setup idle.
Graph2D::Graph2D(PlotBox* MyObjectPaintBox, PlotStringGrid* MyObjectStringGrid, int Format)
    : MyPaintBox(MyObjectPaintBox) {
    InitGraph(Format);
    MyStringGrid = MyObjectStringGrid;
    StringGridActive = MyStringGrid != nullptr;
    InitStringGrid(4, 5);
}

TColor Graph2D::ReturnCurveColor(const std::string& OriginCourbe, int numCourbe) const {
    return GetColorCourbe(OriginCourbe, numCourbe);
}

void Graph2D::ChangeCurveColor(const std::string& OriginCourbe, int numCourbe, TColor MyColor) {
    // Only the curve's stored properties change; nothing is redrawn here.
    if (CourbeProperties* p = Properties(FamilyOfKey(OriginCourbe), numCourbe)) p->Color = MyColor;
}

void Graph2D::ShowOrHideCurve(const std::string& Action, const std::string& OriginCourbe, int numCourbe) {
    CourbeProperties* p = Properties(FamilyOfKey(OriginCourbe), numCourbe);
    if (!p) return;
    // Any other Action leaves visibility unchanged.
    if (Action == "show") p->CurveVisible = true;
    if (Action == "hide") p->CurveVisible = false;
}

void Graph2D::ShowOrHideAllCurve(const std::string& Action, const std::string& OriginCourbe) {
    const CurveFamily f = FamilyOfKey(OriginCourbe);
    if (f == CurveFamily::None || !source_) return;
    // Runs up to the family's maximum curve count, not just the loaded curves. Numbers without
    // properties are ignored by ShowOrHideCurve.
    for (int k = 1; k <= source_->MaxCourbes(f); ++k) ShowOrHideCurve(Action, OriginCourbe, k);
}

bool Graph2D::IsCurveVisible(const std::string& OriginCourbe, int numCourbe) const {
    const CourbeProperties* p = Properties(FamilyOfKey(OriginCourbe), numCourbe);
    return p && p->CurveVisible;
}

void Graph2D::ShowOrHideLegend(const std::string& Action) {
    // The graph is redrawn even when Action is neither "show" nor "hide".
    if (Action == "show") ShowCurveLegend = true;
    if (Action == "hide") ShowCurveLegend = false;
    UpdateGraph();
}

void Graph2D::SetPositionLegend(PositionOnGraph myPos) {
    PositionCurveLegend = myPos;
    UpdateGraph();
}

// ---- the attached grid

void Graph2D::InitStringGrid(int RowCount, int ColCount) {
    if (!StringGridActive || !MyStringGrid) return;
    MyStringGrid->SetRowCount(RowCount);
    // Columns are capped at kGridSize. The counts are then read back from the grid, so ColNb and
    // RowNb hold what it accepted.
    MyStringGrid->SetColCount(std::min(ColCount, kGridSize));
    ColNb = MyStringGrid->ColCount();
    RowNb = MyStringGrid->RowCount();
    for (int r = 0; r < RowNb; ++r)
        for (int c = 0; c < ColNb; ++c) MyStringGrid->SetCell(c, r, "");
}

void Graph2D::SetStringGridColWidth(int ColNum, int Width) {
    // Column numbers here are 1-based and must lie within ColNb; the grid itself is 0-based.
    if (MyStringGrid && ColNum >= 1 && ColNum <= ColNb) MyStringGrid->SetColWidth(ColNum - 1, Width);
}

void Graph2D::SetStringGridRowCount(int RowNum) {
    if (!MyStringGrid) return;
    MyStringGrid->SetRowCount(RowNum);
    RowNb = MyStringGrid->RowCount();
}

void Graph2D::IncStringGridRowCount() {
    if (!MyStringGrid) return;
    // RowNb grows by one and is pushed to the grid without being read back.
    ++RowNb;
    MyStringGrid->SetRowCount(RowNb);
}

int Graph2D::GetStringGridRowCount() const { return MyStringGrid ? MyStringGrid->RowCount() : 0; }

void Graph2D::SetStringGridCellValue(const std::string& myStr, int RowNum, int ColNum) {
    // Rows and columns are checked only against kGridSize, not the grid's current size. Calls
    // outside that range are ignored.
    if (!MyStringGrid || RowNum < 1 || ColNum < 1 || RowNum > kGridSize || ColNum > kGridSize) return;
    MyStringGrid->SetCell(ColNum - 1, RowNum - 1, myStr);
}

std::string Graph2D::GetStringGridCellValue(int RowNum, int ColNum) const {
    if (!MyStringGrid || RowNum < 1 || ColNum < 1 || RowNum > kGridSize || ColNum > kGridSize) return {};
    return MyStringGrid->Cell(ColNum - 1, RowNum - 1);
}

void Graph2D::ResetStringGridCells() {
    // Starts at row 2, so the header row survives; ResetStringGridAllCells clears it too.
    for (int r = 2; r <= RowNb; ++r)
        for (int c = 1; c <= kGridSize; ++c) SetStringGridCellValue("", r, c);
}

void Graph2D::ResetStringGridAllCells() {
    for (int r = 1; r <= RowNb; ++r)
        for (int c = 1; c <= kGridSize; ++c) SetStringGridCellValue("", r, c);
}

void Graph2D::UpdateStringGridDisplay() {
    if (!MyStringGrid) return;
    // Cells are cleared while RowNb still has the old size, and only then does the grid shrink to
    // the header row.
    ResetStringGridCells();
    SetStringGridRowCount(1);
    // Adds one row per loaded curve: Simu first, then Meas, then Mem. With 2 Simu curves and 1
    // Meas curve the grid ends with 4 rows, the Meas curve in row 4, and each row takes ColNb
    // texts from the per-curve tables.
    for (const char* key : {"Simu", "Meas", "Mem"}) {
        for (int i = 1; i <= ReturnNbCourbesSource(key); ++i) {
            IncStringGridRowCount();
            for (int c = 1; c <= ColNb; ++c)
                SetStringGridCellValue(GetDisplayedCurveProperties(key, i, c), GetStringGridRowCount(), c);
        }
    }
}

namespace {

// Picks the text table for a source key. Any other key gives null, which both callers turn into
// doing nothing.
template <class Texts>
Texts* TextsOf(const std::string& Source, Texts& simu, Texts& meas, Texts& mem) {
    if (Source == "Simu") return &simu;
    if (Source == "Meas") return &meas;
    if (Source == "Mem") return &mem;
    return nullptr;
}

}  // namespace

void Graph2D::SetDisplayedCurveProperties(const std::string& Source, int indCurve, int indCol,
                                          const std::string& myVal) {
    auto* texts =
        TextsOf(Source, DisplayedCurveSimuProperties, DisplayedCurveMeasProperties, DisplayedCurveMemProperties);
    // Curve numbers must lie in 1..5 and within the curves the source holds, and columns in
    // 1..kGridSize. Tables are indexed [curve−1][column−1].
    if (!texts || indCol < 1 || indCol > kGridSize || indCurve < 1 || indCurve > 5 ||
        indCurve > ReturnNbCourbesSource(Source))
        return;
    (*texts)[static_cast<std::size_t>(indCurve - 1)][static_cast<std::size_t>(indCol - 1)] = myVal;
}

std::string Graph2D::GetDisplayedCurveProperties(const std::string& Source, int indCurve, int indCol) const {
    const auto* texts =
        TextsOf(Source, DisplayedCurveSimuProperties, DisplayedCurveMeasProperties, DisplayedCurveMemProperties);
    // Same checks as SetDisplayedCurveProperties; anything outside them gives an empty text.
    if (!texts || indCol < 1 || indCol > kGridSize || indCurve < 1 || indCurve > 5 ||
        indCurve > ReturnNbCourbesSource(Source))
        return {};
    return (*texts)[static_cast<std::size_t>(indCurve - 1)][static_cast<std::size_t>(indCol - 1)];
}
