#pragma once
// The one loaded IBIS component: its pins by grid position, its buffer models with
// their I-V and V-t tables, the supply range and the package description. Every
// IBIS and package tool reads and writes this one state, reached through Ibis() so
// that a test can reset it. The pin grid and the curves take memory only for the
// cells and points a load writes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int IbisGridSize = 256;    // columns and rows 1..256
constexpr int IbisDies = 2;          // dies 1..2
constexpr int IbisPinListSize = 2500;
constexpr int IbisMaxModels = 64;    // model slots 1..64 (slot 0 takes tables before any model)
constexpr int IbisMaxCurvePoints = 512;
constexpr int IbisMaxSegments = 10;

// Pin kinds of a cell.
enum IbisPinKind : std::int32_t {
    pkEmpty = -1,
    pkGround = 0,
    pkPower = 1,
    pkNotConnected = 2,
    pkSignal = 3,
    pkOutput = 4,
    pkInput = 5,
};

struct IbisPinCell {
    std::int32_t PinType = pkEmpty;
    double PosX = 0, PosY = 0;
    double LineLength = 0;
    double Reserved1 = 0, Reserved2 = 1e-13;
    std::string SignalName, ModelName;
    std::string PinName = "?";  // at most 4 characters
    double PinR = 0, PinL = 0, PinC = 0, MutualC = 0, MutualL = 0;
    std::int32_t SegmentCount = 0;
    std::uint8_t SegmentKind = 0;
    std::array<double, IbisMaxSegments + 1> SegR{}, SegL{}, SegC{}, SegX1{}, SegY1{}, SegX2{}, SegY2{};
    std::uint32_t DisplayColor = 0;

    bool Empty() const { return PinType == pkEmpty; }
    // Back to a cleared cell at (column, row): empty, position at the grid numbers,
    // package values and segments zero. SegmentKind keeps its value.
    void Clear(int column, int row);
};

// Pin cells [column 1..256, row 1..256, die 1..2]. A cell never written reads as
// an empty cell positioned at its grid numbers; storage is held per die only up
// to the highest column and row written. Indices outside the ranges throw
// RangeError.
class IbisPinGrid {
public:
    IbisPinCell& operator()(int column, int row, int die);
    // The stored cell, or nullptr when it was never written.
    const IbisPinCell* Find(int column, int row, int die) const;
    // The cell's pin kind without storing the cell.
    std::int32_t PinType(int column, int row, int die) const;
    // Drops every cell of the die: all read as cleared.
    void ClearDie(int die);
    // Columns and rows holding storage for the die (for tests of the memory taken).
    int StoredColumns(int die) const;
    int StoredRows(int die) const;

private:
    static void Check(int column, int row, int die);
    // dies_[die - 1][column - 1][row - 1]
    std::array<std::vector<std::vector<IbisPinCell>>, IbisDies> dies_;
};

struct IbisPoint {
    double Value = 0;  // current (A) of an I-V table, voltage (V) of a waveform
    double Sweep = 0;  // voltage (V) of an I-V table, time (s) of a waveform
};

// Points 1..Count; storage grows with the points written.
struct IbisCurve {
    std::vector<IbisPoint> Points;  // Points[i - 1] is point i
    int Count = 0;
    IbisPoint& Point(int i);        // 1..512, grows the storage
    IbisPoint PointAt(int i) const;  // a point never written reads as zero
    void Reset() {
        Points.clear();
        Count = 0;
    }
};

struct IbisModel {
    IbisCurve Pullup, Pulldown, GndClamp, PowerClamp, RisingWaveform, FallingWaveform;
    std::string Name = "?";
    std::string ModelType;
    std::string CComp = "1p";
    double PullupCurrent = 0.001, PulldownCurrent = 0.001;
    std::int32_t FirstLine = 1;
    std::int32_t UseCount = 0;
    double Vref = 0;
};

// Package families.
enum IbisPackageFamily : std::uint8_t {
    pfBga = 0,
    pfPga = 1,
    pfCsp = 2,
    pfDil = 3,
    pfSop = 4,
    pfTssop = 5,
    pfQfp = 6,
    pfQfn = 7,
    pfSoic = 8,
};

// Per-die values are indexed [die] from 1; entry 0 is unused.
template <class T>
using PerDie = std::array<T, IbisDies + 1>;

struct IbisState {
    IbisPinGrid PinGrid;
    // The grid column and row of the n-th pin of the pin list, [n][die].
    std::vector<std::array<std::int32_t, IbisDies + 1>> PinListColumn, PinListRow;
    PerDie<std::int32_t> GridMaxColumn{1, 1, 1}, GridMaxRow{1, 1, 1};
    double GridHalfColumns = 30, GridHalfRows = 30;
    std::int32_t DieCount = 1;
    std::int32_t CurrentDie = 1;
    std::int32_t PinCount = 0;
    std::uint8_t PackageType = pfBga;
    // Whether the last load named a family (a file naming none takes one from its pin names).
    bool PackageTypeGiven = false;

    std::vector<IbisModel> Models = std::vector<IbisModel>(IbisMaxModels + 1);  // slots 0..64
    std::int32_t ModelCount = 0;
    std::int32_t CurrentModel = 0;

    double SupplyMin = 2.5, SupplyMax = 2.5;

    PerDie<bool> DieDefined{false, false, false};
    PerDie<std::string> DieName{"", "?", "?"};
    PerDie<double> DieWidth{0, 2.0, 0.001};
    PerDie<double> DieHeight{0, 2.0, 0.001};
    PerDie<double> DieThickness{0, 0.0003, 2e-05};
    PerDie<bool> DieFlip{false, false, false};
    PerDie<double> DieXStart{0, 0.001, 0.0015};
    PerDie<double> DieYStart{0, 0.001, 0.0015};
    PerDie<double> DieAltitude{0, 5e-05, 0.00037};
    PerDie<double> LeadAltitude{0, 0, 0};
    PerDie<double> PackagePitch{0, 0.001, 0.001};
    PerDie<double> BallRadius{0, 0.0003, 0.0003};
    PerDie<double> DieTopAltitude{0, 0, 0};
    PerDie<double> BallHeight{0, 0, 0};

    double PackageWidth = 0.012, PackageHeight = 0.012, PackageThickness = 0.001, PackageAltitude = 0.0002;
    double PackageEpsr = 4.0, PackageCavity = 0.003;
    double PinWidth = 0.0003, PinLength = 0.0003;
    double PackageXStart = 0.024, PackageYStart = 0.024;
    double PackageRPul = 10, PackageCPul = 1e-10, PackageLPul = 4e-7;

    // Altitude (m) of the chip above the near-field scan plane; the hidden keyword
    // |lead_altitude sets it.
    double ScanChipAltitude = 0.001;

    // Which segments the layouts add: pin to cavity, cavity to die, outer grid
    // ball to the package edge (the package window's three check boxes).
    bool LayoutPinToCavity = true, LayoutCavityToIc = true, LayoutBallToBoundary = true;

    // Reader state.
    std::string FileName;
    bool PinSectionPending = true, PackageSectionPending = true;
    std::int32_t FirstPinLine = 0;

    // Package R, L, C values of the whole package (typical, min, max).
    double RPackTyp = 0, RPackMin = 0, RPackMax = 0;
    double LPackTyp = 0, LPackMin = 0, LPackMax = 0;
    double CPackTyp = 0, CPackMin = 0, CPackMax = 0;
};

IbisState& Ibis();

// The text of a family: "bga", "pga", "csp", "dil", "sop", "tssop", "qfp", "qfn",
// "soic"; "?" for any other value.
std::string PackageTypeName(int type);
// The highest model slot 1..ModelCount whose name equals the text exactly; 0 when none.
int FindIbisModel(const std::string& name);

// Pin-list entries [n 1..2500][die 1..2]; reading an entry never written gives 0.
std::int32_t PinListColumnOf(int n, int die);
std::int32_t PinListRowOf(int n, int die);
void SetPinListEntry(int n, int die, std::int32_t column, std::int32_t row);
void ClearPinLists();

// The names the schematic side and the package tools use for the same tables:
// each reads or writes the one entry of Ibis(), never a copy.
inline std::int32_t& PackagePinCount() { return Ibis().PinCount; }
inline std::int32_t PinLayoutRow(int n, int die) { return PinListRowOf(n, die); }
inline std::int32_t PinLayoutColumn(int n, int die) { return PinListColumnOf(n, die); }
// PackageLayout[row, column, die]: the cell at (column, row) of the die, row first.
inline IbisPinCell& PackageLayout(int row, int column, int die) { return Ibis().PinGrid(column, row, die); }

// The bond-wire path of pin n (1..2499) of the pin list on the current die, as the
// symbol dialog's inductor tool takes it: from the pin's laid-out position to the
// centre of the die when the die geometry was given, else to the pitch times the
// half grid extents; all offset by the package origin, in metres. No value for
// a pin outside the list or one that was never stored.
struct IbisPinPath {
    double Xs = 0, Ys = 0, Xe = 0, Ye = 0;
    double BondInductancePerLength = 0;  // H/m
    double LeadAltitude = 0;             // m, the first die's
};
bool PackagePinPathOf(int n, IbisPinPath& path);
