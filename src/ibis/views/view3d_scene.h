#pragma once
// The 3-D package viewer without its window: the viewer's state (colours,
// rotation, the millimetre copies of the package values, the leadframe lines),
// the pin colouring and the family list, the description lines, and one frame
// of the scene as a plain list of drawing operations that a GL back end replays
// and tests read directly. Lengths of the scene are millimetres; scene Y is the
// height above the package base, the package centre is the origin.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int View3dMaxLeadSegments = 5000;
constexpr int View3dFamilyColors = 129;  // entries 0..128

// One line of the leadframe as the viewer draws it (metres; Z is height).
struct LeadSegment {
    double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
    std::string Name;
    std::uint8_t Kind = 0;  // 0 lead line, 1 bond wire, 2 ball
};

// Colours are 0x00BBGGRR.
struct View3dState {
    std::uint32_t BallColor = 0x00FFFF, BodyColor = 0xFFFFFF, UpperPartColor = 0x008000, DieColor = 0x800080,
                  DrawColor = 0xFFFFFF, LastFamilyColor = 0x008000;
    std::array<std::uint32_t, View3dFamilyColors> FamilyColors{};
    std::array<float, 4> ViewerLightPosition{4, 4, 4, 0};
    float RotationY = 0, RotationX = 45;
    float Transparency = 0.5f;
    int LastMouseX = 0, LastMouseY = 0;
    int PulseCount = 0;
    std::string LocatedPinName = "<?>";
    double InfoScale = 0.01;
    // Millimetre copies, [die] from 1.
    std::array<double, 3> ViewDieThickness{0, 0.35, 0.02}, ViewDieWidth{0, 1.0, 0.8}, ViewDieHeight{0, 1.0, 0.8},
        ViewDieAltitude{0, 0.5, 1.0}, ViewBallRadius{0, 0.3, 0.3}, ViewPitch{0, 1.0, 1.0}, ViewLeadAltitude{0, 0, 0};
    double ViewPinWidth = 0.3, ViewBodyThickness = 1.0, ViewBodyAltitude = 1.0, RibbonWidth = 0.15;
    double PgaPinRadius = 0.2, PgaPinLength = 1.0;
    std::vector<LeadSegment> LeadSegments;  // at most View3dMaxLeadSegments
    int FramesDrawn = 0;                    // frames since start; the first is cleared black

    View3dState() { FamilyColors.fill(0x0000FF); }
};
View3dState& View3d();
void ResetView3d();

// What the viewer's controls hold when it colours or draws.
struct View3dControls {
    int TrackBarX = 50, TrackBarY = 50, TrackBarZ = 20, TrackScale = 0;
    bool DrawIC = true, DrawFullPackage = false, DrawBondings = true;
    int InfoIndex = 0;         // "(No electrical info) " .. "Package Capacitance Color+size"
    int FamilyIndex = 0;       // item of the family selector, -1 for a typed text
    std::string FamilyText = "*";
    int DiesIndex = 0;         // 0 all dies, d die d
};

// The family of a signal name: its first characters up to and including the
// first '-' or '_' among positions 2 .. length - 1; empty when none.
std::string SignalFamily(const std::string& name);
// The family selector's items: the seven fixed entries, the name families of
// the current die (case-insensitively distinct), then "+" and each supply name.
std::vector<std::string> FamilyItems(const std::vector<std::string>& supplies);
// Whether the cell's pin kind belongs to the fixed family entry of that index.
bool ModelMatchFamily(int familyIndex, int pinType);

// The colour of one cell and of every pin of the loaded package (DisplayColor).
std::uint32_t PinDisplayColor(int column, int row, int die, const View3dControls& c);
void AssignColorToPins(const View3dControls& c);

// The description lines of the package (without the "Ibis information" head).
std::vector<std::string> DescriptionLines();

// The millimetre copies, the leadframe lines of a fresh layout of the family
// and the pin colours: what each opening of the viewer does before it shows.
// Returns false when the layout refused the package.
bool PrepareView3d(const View3dControls& c);
// The layout of the loaded family without lines, for the die selector: every
// die (index 0) or only the chosen one.
void RelayoutForDie(int diesIndex);

// Locating pin `index` of the "Locate" list (-1: none). Ranks 1..2499 of the
// pin list are taken; a higher one is refused with the returned message and
// locates nothing. Returns the caption of the locate label.
struct LocateResult {
    std::string Caption, Message;
};
LocateResult LocatePin(int index, const std::string& text);
std::string LocateRefusedText(int index);

// The scale of the electrical information at a track-bar position.
double InfoScaleAt(int trackScale);

// One frame as drawing operations.
struct SceneVec {
    float x = 0, y = 0, z = 0;
};
enum class SceneOpKind { Color, Sphere, PgaPin, Quads, Line, Label };
struct SceneOp {
    SceneOpKind kind = SceneOpKind::Color;
    std::array<float, 4> rgba{};     // Color: the current colour; Quads and Line: their colour
    SceneVec at;                     // Sphere, PgaPin: the centre or base; Label: raster position
    double radius = 0, length = 0;   // Sphere: radius; PgaPin: radius and length
    std::vector<SceneVec> vertices;  // Quads: four per face; Line: two
    std::vector<SceneVec> normals;   // Quads: one per face
    std::string text;                // Label
};
struct SceneFrame {
    std::array<float, 4> clear{0, 0, 0, 0};  // the colour this frame is cleared in
    float translate[3] = {0, 0, 0};
    float rotationY = 0, rotationX = 0;
    std::vector<SceneOp> ops;
    int chosenPins = 0;
};

// The GL colour of a 0x00BBGGRR value: each channel divided by 256.
std::array<float, 4> ChannelColor(std::uint32_t colour, float alpha = 1);
// The cross product (p2 - p1) x (p3 - p1).
SceneVec FaceNormal(const SceneVec& p1, const SceneVec& p2, const SceneVec& p3);
// A box of six faces (four side walls when open) in the draw colour with the
// viewer's transparency.
void DrawBox(std::vector<SceneOp>& ops, bool open, float xa, float ya, float za, float xb, float yb, float zb);
void DrawSegmentLine(std::vector<SceneOp>& ops, std::uint32_t colour, SceneVec p1, SceneVec p2);
void DrawRibbon(std::vector<SceneOp>& ops, std::uint32_t colour, SceneVec p1, SceneVec p2, double width);

// Builds the frame from the loaded component and the viewer's state (sets
// InfoScale and DrawColor, counts the frame).
SceneFrame BuildScene(const View3dControls& c);
