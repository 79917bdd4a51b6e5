#pragma once
// The records, enumerations and default tables of the plot kit: curve looks, text
// styles, the cursor and marker records, the seven curve families with their keys,
// and the default colours and point marks of each family.
#include "util/complex_math.h"
#include "util/fixed_matrix.h"
#include "util/points.h"
#include "util/types.h"

#include <array>
#include <string>

using plat::TColor;

enum OrientationText { Vertical = 0, Horizontal = 1 };

// Legend corner; a window may store any other number, which draws top right (an
// int underneath, so such a value is well defined).
enum PositionOnGraph : int { HautGauche = 0, HautDroite = 1, BasGauche = 2, BasDroite = 3 };

// One curve's look.
struct CourbeProperties {
    std::string Name;      // legend text
    std::string TypeData;  // the quantity as the window names it; the engine never reads it
    TColor Color = 0;
    std::string CurveForm;  // pen style name: "psSolid", "psDot", "psDash", ...
    int CurveWidth = 0;
    bool CurveVisible = false;
    bool PointVisible = false;
    std::string PointForm;  // "Ellipse", "Carre", "Triangle", "Plus", "Croix"
    int RayonPoint = 0;
};

// A text style.
struct PoliceText {
    int Size = 0;  // points
    std::string Style;  // "fsNormal", "fsBold", "fsItalic", ...
    OrientationText Orientation = Vertical;
    bool Visible = false;
    TColor Couleur = 0;
    std::string FormatNb;   // number format of the values drawn in this style
    std::string FormatNb2;  // second number format (marker read-outs)
};

// Cursor, read-out and zoom state.
struct Curseur2D {
    Point2DType Position_Graph_Pixel{0, 0};
    Point2DType Position{0, 0};
    std::string PositionTextX, PositionTextY;
    PoliceText PoliceCurseurX, PoliceCurseurY;
    TColor CursorCouleur = 0;
    std::string CursorForm;
    int CursorRayon = 0;
    bool CursorVisible = false;
    std::string ArrowForm;  // "Solid", "Dot" or "Dash"
    TColor ArrowCouleur = 0;
    int ArrowWidth = 0;
    bool ArrowVisible = false;
    bool PositionCursorVisible = false;
    std::string ZoomMode;
    std::string ZoomModeMem;
    double ZoomInRatio = 0;
    double ZoomOutRatio = 0;
};

// One marker.
struct MarkerType {
    std::string OriginCurve;  // family key, "None" when free
    int OriginNum = 0;
    int OriginNumPt = 0;
    Point2DType Position_Marker{0, 0};
    Point2DType Coord_Marker{0, 0};
    bool MarkerVisible = false;
    int Size = 0;
    TColor Couleur = 0;
    std::string MarkerTxt;
    PoliceText MarkerTxtProp;
};

// The seven curve families in their fixed order; None stands for any other key.
enum class CurveFamily { Simu, Meas, Mem, TrendSimu, TrendMeas, TrendMem, Gab, None };
constexpr int CurveFamilyCount = 7;
constexpr std::array<CurveFamily, CurveFamilyCount> AllCurveFamilies = {
    CurveFamily::Simu,      CurveFamily::Meas,     CurveFamily::Mem, CurveFamily::TrendSimu,
    CurveFamily::TrendMeas, CurveFamily::TrendMem, CurveFamily::Gab};

// The family of a key, compared exactly ("Simu", "Meas", "Mem", "TrendSimu",
// "TrendMeas", "TrendMem", "Gab"); None for any other text.
CurveFamily FamilyOfKey(const std::string& key);
const char* FamilyKey(CurveFamily f);  // "" for None
constexpr int FamilyIndex(CurveFamily f) { return static_cast<int>(f); }

// Curve slots of a family in the five-curve formats.
constexpr int FamilySlots(CurveFamily f) { return f == CurveFamily::Gab ? 3 : 5; }

// Display buffers: points per curve.
constexpr int DisplayCapacity(CurveFamily f) { return f == CurveFamily::Gab ? 50 : 5000; }

// Colours may carry bits above the 24 colour bits (two of the defaults do); the
// fields keep them and drawing masks them off.
constexpr TColor DrawnColor(TColor c) { return c & 0x00FFFFFFu; }

extern const std::array<TColor, 5> DefaultColorSimu;
extern const std::array<TColor, 5> DefaultColorMeas;
extern const std::array<TColor, 5> DefaultColorMem;
extern const std::array<TColor, 5> DefaultColorTrendSimu;
extern const std::array<TColor, 5> DefaultColorTrendMeas;
extern const std::array<TColor, 5> DefaultColorTrendMem;
extern const std::array<TColor, 3> DefaultColorGabarit;
extern const std::array<const char*, 5> DefaultPointFormSimu;
extern const std::array<const char*, 5> DefaultPointFormMeas;
extern const std::array<const char*, 5> DefaultPointFormMem;
extern const std::array<const char*, 5> DefaultPointFormTrendSimu;
extern const std::array<const char*, 5> DefaultPointFormTrendMeas;
extern const std::array<const char*, 5> DefaultPointFormTrendMem;
extern const std::array<const char*, 3> DefaultPointFormGabarit;

// Default colour and point mark of curve k (from 1) of a family.
TColor DefaultCurveColor(CurveFamily f, int k);
const char* DefaultPointForm(CurveFamily f, int k);
