#pragma once
// The plot engine of the result and tool windows. A window creates one Graph2D
// on a plot box in one of four capacity formats, opens curves in the seven
// families, feeds them points, configures the plot by writing the public fields,
// and redraws (UpdateGraph). The engine keeps the source points of every curve
// and, per curve, a display buffer refilled for the visible window. Curves and
// points are numbered from 1; families are addressed by their keys ("Simu",
// "Meas", "Mem", "TrendSimu", "TrendMeas", "TrendMem", "Gab"), and an unknown key
// changes nothing and reads neutral values.
//
// Every field takes effect at the next redraw. Plain C++: the engine draws only
// through the box's CanvasPort and shows messages through the user port, after
// the paint that met them has ended.
#include "plot/curve_source.h"
#include "plot/plot_box.h"
#include "plot/plot_layout.h"
#include "plot/plot_string_grid.h"
#include "plot/plot_types.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct AxisScale;

class Graph2D {
public:
    // CreateGraph2D: the box is not owned (nullptr draws nothing). Runs InitGraph,
    // which draws the empty plot once.
    Graph2D(PlotBox* MyObjectPaintBox, int Format);
    // CreateGraph2DWithStringGrid: as above, with a string grid (not owned) that
    // shows one row of texts per "Simu", "Meas" and "Mem" curve.
    Graph2D(PlotBox* MyObjectPaintBox, PlotStringGrid* MyObjectStringGrid, int Format);
    ~Graph2D();
    Graph2D(const Graph2D&) = delete;
    Graph2D& operator=(const Graph2D&) = delete;

    // ---- creation and defaults
    void InitGraph(int Format);
    void SetDefaultCourbesParam();
    void SetDefaultGraphAreaParam();
    void SetDefaultCurseurParam();
    void SetDefaultMarkerParam();

    // ---- curves and source points
    void CreateCourbe(const std::string& Origin);
    void RemoveAllCourbe(const std::string& Origin);
    void RemoveCourbe(const std::string& Origin, int indCourbe);
    void AddPointSource(Point2DType MyPtIn, const std::string& Origin, int indCourbe);
    void ChangePointSource(Point2DType MyPtIn, const std::string& Origin, int indCourbe, int indPt);
    Point2DType ReturnPointSource(const std::string& Origin, int indCourbe, int indPt) const;
    void RemovePointSource(const std::string& Origin, int indCourbe);
    void ChangeFreqSmithSource(double myFreq, const std::string& Origin, int indCourbe, int indPt);
    double ReturnFreqSmithSource(const std::string& Origin, int indCourbe, int indPt) const;
    int ReturnNbCourbesSource(const std::string& Origin) const;
    int ReturnNbCourbesSourceVisible(const std::string& Origin) const;
    int ReturnNbPtCourbesSource(const std::string& Origin, int indCourbe) const;
    // Whether the curve's points run in x order (false for a closed curve).
    bool IsCurveSortedByX(const std::string& Origin, int indCourbe) const;
    int ReturnNbPtCourbesDisplay(const std::string& Origin, int indCourbe) const;
    Point2DType ReturnPointDisplay(const std::string& Origin, int indCourbe, int indPt) const;
    TColor GetColorCourbe(const std::string& Origin, int indCourbe) const;

    // ---- display buffers, resampling and bound searches
    void FillGraphVT(const std::string& Origin, int indCourbe);
    void FillGraphVTSimu(int indCourbe);
    int ResampleCurveLinX(const std::string& Origin, int indCourbe, int indmin, int indmax);
    int ResampleCurveLogX(const std::string& Origin, int indCourbe, int indmin, int indmax);
    void FillGraphHistoSimu(int indCourbe);
    // Smith display: the source points copied unchanged, up to the buffer's capacity.
    void FillGraphSmith(const std::string& Origin, int indCourbe);
    void RefillAllGraph();
    void ConvertCourbeSourcedB(const std::string& Origin, int indCourbe, bool TodB, int TypeLog, double Mult);
    void ConvertAllCourbeSourcedB(bool TodB, int TypeLog, double Mult);
    // The data bounds of the automatic axes (Borne_min, Borne_max) and the
    // searches below take the finite values of the visible curves only.
    void Recherche_Bornes_All_Courbes();
    int ReturnIndPtMaxCourbeSource(const std::string& Origin, int indCourbe) const;
    int ReturnIndPtMinCourbeSource(const std::string& Origin, int indCourbe) const;
    Point2DType ReturnPtMaxCourbeSource(const std::string& Origin, int indCourbe) const;
    Point2DType ReturnPtMinCourbeSource(const std::string& Origin, int indCourbe) const;
    double Recherche_min_DisplayedCurves(const std::string& Axis) const;
    double Recherche_max_DisplayedCurves(const std::string& Axis) const;
    double Recherche_min_Positif_DisplayedCurves(const std::string& Axis) const;
    double Recherche_max_Positif_DisplayedCurves(const std::string& Axis) const;
    // The display points of a curve (count from ReturnNbPtCourbesDisplay); nullptr
    // when the curve has none.
    const Point2DType* DisplayPoints(const std::string& Origin, int indCourbe) const;

    // ---- axes, window and transforms
    void UpdateGraph();
    void AdjustPaintBox();
    void ReInit_Axis_Bound();
    void RedrawWithDefaultOptions();
    void UpdateGraphAreas();
    void SetWindowBornes();
    Point2DType chgt_repere_CurveArea(Point2DType myPoint_init) const;
    Point2DType chgt_repere_GraphWindow(Point2DType myPoint_init) const;
    Point2DType recup_coord(Point2DType myPoint_Canvas) const;
    bool IsPointInCurveArea(Point2DType myPoint_Canvas) const;
    void ChangeAxisBound(const std::string& Axis, const std::string& MinOrMax, double Value);
    // 0 for an axis or bound name other than "X"/"Y" and "Min"/"Max".
    double ReturnAxisBound(const std::string& Axis, const std::string& MinOrMax) const;
    void SwitchToLinOrLogMode(bool XAxis_Lin, bool YAxis_Lin);
    void SwitchLinLogAxis(const std::string& LinLogMode, const std::string& Axis);
    void ReduceAxisSize(bool XorY_Axis);
    void EnlargeAxisSize(bool XorY_Axis);
    std::string SetNombreFormat(double myNb, const std::string& myFormat) const;
    int SizeToHeightInPixels(int Size) const;
    int ReturnAngleOrientation(OrientationText MyOrientation) const;

    // ---- drawing
    void DrawPoint(Point2DType myPoint, const std::string& PointForm, int PointRayon, TColor myColor);
    void DrawLine(Point2DType myPointStart, Point2DType myPointStop, const std::string& LineForm, int LineWidth,
                  TColor myColor);
    static void SetPoliceStyle(CanvasPort& myCanvas, const std::string& MyStyle);
    static void SetCurveStyle(CanvasPort& myCanvas, const std::string& MyStyle);
    // Writes one grid number. With `lastRight`, a horizontal x-axis number that
    // would run into the one written before (whose right edge it holds) is left
    // out, and a written one leaves its right edge there.
    void PlaceTextQuadrillage(const std::string& myValue, Point2DType PosQuad, bool XorYaxis, CanvasPort& myCanvas,
                              const PoliceText& myPolice, double* lastRight = nullptr);
    void DrawQuadrillage();
    // The numbers an axis shows, (value, text) in increasing order: the grid
    // values of AxisLabelValues written by AxisLabelTexts, thinned where
    // neighbours would run into each other: every n-th step of a linear axis
    // (n of 1, 2, 5, 10 ..., the same all along, counted from 0), on a
    // logarithmic one those clear of the number before.
    std::vector<std::pair<double, std::string>> AxisLabels(bool xAxis);
    void DisplayAxisLabel();
    void DisplayCurves();
    void DisplayMorceauGraph(const std::string& OriginGraph, int numCourbe);
    static Point2DType FindIntersectionCadre(Point2DType P1, Point2DType P2, Point2DType Canvas_min,
                                             Point2DType Canvas_max, const std::string& Direction);
    void DisplayLegend();
    bool InPrintMode() const { return PrintMode; }
    void GoInPrintMode();
    void ExitPrintMode();

    // ---- cursor, mouse and zoom
    void AcquireCursorPosition(int X, int Y);
    void MouseDownScreen(int X, int Y);
    void MouseMoveScreen(int X, int Y);
    void MouseUpScreen(int X, int Y);
    void ZoomOnCurseur(const std::string& ZoomOperation);
    void activate_zoom_action(const std::string& ZoomOperation);
    // Ends a pending zoom action: back to the resting mode.
    void inhib_zoom_action();
    void DisplayPointcursor();
    void DisplaydXdYCursor();
    int AcquireClosestPointToCursor(const std::string& Origin, int indcourbe, int ind_min_Pt, int ind_max_Pt) const;
    // The point nearest in x; on a curve not sorted by x (an I-V loop) the
    // nearest point, as x alone names several.
    int AcquireClosestXToCursor(const std::string& Origin, int indcourbe, int ind_min_Pt, int ind_max_Pt) const;

    // ---- visibility, colours and the attached string grid
    TColor ReturnCurveColor(const std::string& OriginCourbe, int numCourbe) const;
    void ChangeCurveColor(const std::string& OriginCourbe, int numCourbe, TColor MyColor);
    void ShowOrHideCurve(const std::string& Action, const std::string& OriginCourbe, int numCourbe);
    void ShowOrHideAllCurve(const std::string& Action, const std::string& OriginCourbe);
    bool IsCurveVisible(const std::string& OriginCourbe, int numCourbe) const;
    void ShowOrHideLegend(const std::string& Action);
    void SetPositionLegend(PositionOnGraph myPos);
    void InitStringGrid(int RowCount, int ColCount);
    void SetStringGridColWidth(int ColNum, int Width);
    void SetStringGridRowCount(int RowNum);
    void IncStringGridRowCount();
    int GetStringGridRowCount() const;
    void SetStringGridCellValue(const std::string& myStr, int RowNum, int ColNum);
    std::string GetStringGridCellValue(int RowNum, int ColNum) const;
    void ResetStringGridCells();
    void ResetStringGridAllCells();
    void UpdateStringGridDisplay();
    void SetDisplayedCurveProperties(const std::string& Source, int indCurve, int indCol, const std::string& myVal);
    std::string GetDisplayedCurveProperties(const std::string& Source, int indCurve, int indCol) const;

    // ---- Smith chart
    void DisplayCurvesSmithDiag();
    void DrawSmithDiag();
    void PlaceSmithCircleConstantResistance(double r);
    void PlaceSmithArcConstantReactance(double x);
    void PlaceSmithTextCircleConstant(double r);
    void PlaceSmithTextArcConstant(double x);
    Point2DType chgt_repere_Smith(Point2DType myPoint) const;
    Point2DType chgt_inv_repere_Smith(int Xpt, int Ypt) const;
    void SetZcaracSmith(complexe myZc) { Zcarac_Smith = myZc; }

    // ---- markers
    int GetNbMarker() const { return NbMarker; }
    bool AddMarker();
    void InitMarker(int NumMarker);
    void RemoveMarker(int NumMarker);
    void RemoveAllMarker() { NbMarker = 0; }
    void ShowHideMarker(int NumMarker, bool ShowHide);
    bool PlaceMarkerOnClosestCurve(int NumMarker, Point2DType SelectCoord);
    bool PlaceMarkerOnSelectedCurve(int NumMarker, const std::string& OriginCurve, int NumCurve,
                                    Point2DType SelectCoord);
    void DisplayMarker();
    void PlotOneMarker(int NumMarker);
    void SetTxtMarker(int NumMarker);
    void activate_Marker_action(const std::string& MarkerOperation);
    void MoveCursorNPosition(int NumMarker, int ShiftPos);
    void MoveMarkerToMinOrMax(int NumMarker, const std::string& MinOrMax);
    void SwitchMarkerSmithCartesian(const std::string& NewMode);

    // The frame the transforms use (the curve area and the window).
    PlotFrame Frame() const;

    // ---- public fields (windows write them directly)
    PlotBox* MyPaintBox = nullptr;
    int SourceFormat = 0;

    int Screen_Width = 0, Screen_Height = 0;
    int Curve_Area_Width = 0, Curve_Area_Height = 0;
    Point2DType Curve_Area_Start{0, 0}, LabelX_Area_Start{0, 0}, LabelY_Area_Start{0, 0};
    int LabelX_Width = 0, LabelX_Height = 0, LabelY_Width = 0, LabelY_Height = 0;
    int QuadLabelX_Width = 0, QuadLabelX_Height = 0, QuadLabelY_Width = 0, QuadLabelY_Height = 0;
    Point2DType QuadLabelX_Start{0, 0}, QuadLabelY_Start{0, 0};
    bool PrintMode = false;
    std::string ModeDisplay;
    bool user_change_axis = false;
    Point2DType Borne_min{0, 0}, Borne_max{0, 0};
    Point2DType Window_min{0, 0}, Window_max{0, 0};
    Point2DType Window_min_default_Lin_Time{0, 0}, Window_max_default_Lin_Time{0, 0};
    Point2DType Window_min_default_Log_Time{0, 0}, Window_max_default_Log_Time{0, 0};
    Point2DType Window_min_default_Lin_Freq{0, 0}, Window_max_default_Lin_Freq{0, 0};
    Point2DType Window_min_default_Log_Freq{0, 0}, Window_max_default_Log_Freq{0, 0};
    Point2DType min_quad{0, 0}, max_quad{0, 0};
    int nb_quadrX = 0, nb_QuadrY = 0;
    double delta_X = 0, delta_Y = 0;
    double delta_X_default_Time = 0, delta_Y_default_Time = 0;
    double delta_X_default_Freq = 0, delta_Y_default_Freq = 0;
    bool X_axis_Lin = true, Y_axis_Lin = true;
    bool ScaleXPb = false, ScaleYPb = false, LogXPb = false, LogYPb = false;
    FixedVector<CourbeProperties, 5> CourbesSimuProperties, CourbesMeasProperties, CourbesMemProperties;
    FixedVector<CourbeProperties, 5> CourbesTrendSimuProperties, CourbesTrendMeasProperties,
        CourbesTrendMemProperties;
    FixedVector<CourbeProperties, 3> CourbesGabaritProperties;
    Curseur2D Curseur;
    bool ActiveCurseur = false;
    Point2DType startCursor{0, 0}, stopCursor{0, 0};
    bool First_click_zoom_custom = false;
    int cptr_move_zoom = 0;
    int divideXaxis = 1, divideYaxis = 1;
    TColor BackgroundGraph = 0, BackGroundCurveArea = 0, BackGroundLegend = 0;
    TColor QuadColor = 0;
    bool QuadLabelXIn = false, QuadLabelYIn = false;
    std::string LabelXAxis, LabelYAxis;
    PoliceText PoliceLabelXAxis, PoliceLabelYAxis, PoliceXAxis, PoliceYAxis, PoliceLegend;
    bool ShowQuadrillage = false;
    bool ShowCurveLegend = false;
    PositionOnGraph PositionCurveLegend = HautGauche;
    bool StringGridActive = false;
    PlotStringGrid* MyStringGrid = nullptr;
    int ColNb = 0, RowNb = 0;
    // Per curve and grid column (both from 1), the texts of the attached grid.
    std::array<std::array<std::string, 10>, 5> DisplayedCurveSimuProperties, DisplayedCurveMeasProperties,
        DisplayedCurveMemProperties;
    int Xc_Smith = 0, Yc_Smith = 0, R_smith = 0;
    complexe Zcarac_Smith{0, 0};
    FixedVector<MarkerType, 5> TabMarker;
    int NbMarker = 0;
    bool MarkerAddMode = false, MarkerMoveMode = false;
    int NumSelectMarker = 0;

    // The look of curve k (from 1) of a family; nullptr for an unknown family or
    // a number outside its slots.
    CourbeProperties* Properties(CurveFamily f, int k);
    const CourbeProperties* Properties(CurveFamily f, int k) const;

private:
    // The window, grid and step of an axis as they stand.
    AxisScale CurrentAxisScale(bool xAxis) const;
    struct DisplayBuffer {
        std::vector<Point2DType> Points;  // taken when first filled
        int Count = 0;
    };

    // The open curve k of a family, nullptr when closed or absent.
    CourbesSource::Curve* OpenCurve(CurveFamily f, int k);
    const CourbesSource::Curve* OpenCurve(CurveFamily f, int k) const;
    // Curve slot k of a family whatever the count, nullptr outside the slots.
    CourbesSource::Curve* SlotCurve(CurveFamily f, int k);
    const CourbesSource::Curve* SlotCurve(CurveFamily f, int k) const;
    DisplayBuffer* Display(CurveFamily f, int k);
    const DisplayBuffer* Display(CurveFamily f, int k) const;
    Point2DType* DisplayStorage(DisplayBuffer& d, CurveFamily f);
    void FillWindow(CurveFamily f, int k, bool linearX);
    double SearchExtreme(const std::string& Axis, bool largest, bool positiveOnly) const;
    int IndexOfExtreme(const std::string& Origin, int indCourbe, bool largest) const;

    // One pass of the redraw; a fallback pass that meets a scale problem again
    // leaves the plot empty.
    void RedrawPass(bool fallback);
    // Canvas of the box, nullptr without one.
    CanvasPort* CanvasOrNull() { return MyPaintBox ? &MyPaintBox->Canvas() : nullptr; }
    // The pixel of a data point in the current display mode (Smith or curve area).
    Point2DType PixelOfPoint(Point2DType p) const;
    // The curve area's edges in canvas pixels.
    struct Edges {
        double left, top, right, bottom;
    };
    Edges CurveAreaEdges() const;
    // Writes a read-out text centred gap pixels above (px, py), kept inside the curve area.
    void PlaceReadOut(const std::string& text, Point2DType pixel, int gap);
    void MarkerToPoint(int NumMarker, int indPt);
    bool ValidMarker(int NumMarker) const { return NumMarker >= 1 && NumMarker <= NbMarker; }
    void ResetMarkerEntry(int NumMarker);
    // The dragged marker to the point of its curve nearest to a pixel, then a redraw.
    void DragMarkerTo(int X, int Y);
    // A logarithmic window starting at or below 0 starts at the smallest positive
    // displayed value instead, when there is one.
    void RepairLogAxis(bool xAxis);
    void NoteProblem(const char* message);
    void EndAxisCommand();
    void ResizeAxis(bool xAxis, bool enlarge);

    std::unique_ptr<CourbesSource> source_;
    std::array<std::array<DisplayBuffer, 5>, CurveFamilyCount> display_;
    int redrawDepth_ = 0;
    std::string problemThisRedraw_;  // the first scale problem of the running redraw
    std::string lastProblem_;        // the problem of the last redraw, shown already
};
