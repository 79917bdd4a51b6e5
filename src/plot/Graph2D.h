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
#include "plot/plot_types.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Graph2D {
public:
    // CreateGraph2D: the box is not owned (nullptr draws nothing). Runs InitGraph,
    // which draws the empty plot once.
    Graph2D(PlotBox* MyObjectPaintBox, int Format);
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
    // Ends a pending zoom action (the cursor and zoom operations arm them).
    void inhib_zoom_action();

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
    void DisplayCurves();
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
