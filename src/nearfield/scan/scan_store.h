#pragma once
// The near-field scan store: the 151 x 151 grid, the simulated field maps (37
// maps of 151 x 151 points at up to 10 frequencies), the 17 display planes and
// the scan settings that the scan window, its files and its dipole model share.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

constexpr int ScanGridLast = 150;  // grid indices run 0..150
constexpr int ScanGridSize = ScanGridLast + 1;
constexpr int ScanFreqMax = 10;  // frequency indices run 1..10
constexpr int ScanPlaneLast = 16;  // display planes 0..16
constexpr int ScanPlaneCount = ScanPlaneLast + 1;
// A grid point of a display plane without data: never drawn, never an extreme.
constexpr double NoDataValue = -32000;

// The simulated field maps, in the order of the "Display:" list for the first 25.
enum ScanMapId {
    HtotMap, HxMap, HyMap, HzMap, HxPhaseMap, HyPhaseMap, HzPhaseMap, HtangMap,
    EtotMap, ExMap, EyMap, EzMap, ExPhaseMap, EyPhaseMap, EzPhaseMap, EtangMap,
    SMagMap, SxReMap, SyReMap, SzReMap, SxImMap, SyImMap, SzImMap,
    EnergyDensityMap, ReactiveEnergyMap,
    HxReMap, HyReMap, HzReMap, HxImMap, HyImMap, HzImMap,
    ExReMap, EyReMap, EzReMap, ExImMap, EyImMap, EzImMap,
    ScanMapCount
};
static_assert(ScanMapCount == 37);
constexpr int DisplayItemLast = ReactiveEnergyMap;  // display items 0..24

// One field map: [ix 0..150][iy 0..150][k 1..10], ix slowest and k fastest.
class ScanMap {
public:
    ScanMap() : values_(static_cast<std::size_t>(ScanGridSize) * ScanGridSize * ScanFreqMax, 0.0) {}
    double& At(int ix, int iy, int k) { return values_[Index(ix, iy, k)]; }
    double At(int ix, int iy, int k) const { return values_[Index(ix, iy, k)]; }
    std::size_t Bytes() const { return values_.capacity() * sizeof(double); }

private:
    static std::size_t Index(int ix, int iy, int k) {
        return (static_cast<std::size_t>(ix) * ScanGridSize + static_cast<std::size_t>(iy)) * ScanFreqMax +
               static_cast<std::size_t>(k - 1);
    }
    std::vector<double> values_;
};

// The 37 maps and, per frequency index, whether the dipole model has filled
// them; a frequency not computed holds no value.
struct ScanMaps {
    std::array<ScanMap, ScanMapCount> Maps;
    std::array<bool, ScanFreqMax + 1> Computed{};  // [1..10]
    ScanMap& operator[](ScanMapId id) { return Maps[id]; }
    const ScanMap& operator[](ScanMapId id) const { return Maps[id]; }
};

// The maps take their memory at the first call (the first opening of the scan
// window) and keep it for the run: later openings and closings reuse them.
ScanMaps& SimulatedMaps();
bool SimulatedMapsAllocated();
// How many times the maps were allocated in this run (0 or 1).
int SimulatedMapsAllocations();
// The memory the maps hold, in bytes (0 before the first opening).
std::size_t SimulatedMapsBytes();

// The display planes: [ix][iy][plane 0..16], the plane fastest.
class ScanPlanes {
public:
    ScanPlanes() : values_(static_cast<std::size_t>(ScanGridSize) * ScanGridSize * ScanPlaneCount, NoDataValue) {}
    double& At(int ix, int iy, int plane) { return values_[Index(ix, iy, plane)]; }
    double At(int ix, int iy, int plane) const { return values_[Index(ix, iy, plane)]; }
    // Every point of one plane becomes NoDataValue.
    void Clear(int plane);
    // Plane `to` := plane `from` at every point.
    void Copy(int from, int to);

private:
    static std::size_t Index(int ix, int iy, int plane) {
        return (static_cast<std::size_t>(ix) * ScanGridSize + static_cast<std::size_t>(iy)) * ScanPlaneCount +
               static_cast<std::size_t>(plane);
    }
    std::vector<double> values_;
};

// The settings of the scan, in SI units.
struct ScanState {
    double ScanStep = 0.001;
    double ScanAltitude = 0.002;
    double DipoleAltitude = 0.001;
    double DisplayFrequency = 1e8;
    double FreqMin = 0, FreqMax = 0, FreqStep = 0;
    int FreqCount = 1;
    int MeasuredPlane = 1;
    bool SimulateH = false, SimulateE = false;
    bool CurrentsLoaded = false, ChargesLoaded = false, ScanComputed = false;
    int ImageCount = 0;
    double DielectricEpsr = 1.0;
    double SampleStart = 1e-8;
    int MoveStep = 1;
    double ScanOriginX = 0, ScanOriginY = 0;
    // The display planes live with the window for the run.
    ScanPlanes Planes;
};

ScanState& Scan();

// The display plane of each role.
constexpr int SimulatedPlane = 0;
constexpr int MemoryPlane = 14;
constexpr int ComputedPlane = 15;
constexpr int MaxOfFreqsPlane = 16;

// A length in metres as the scan window shows it: millimetres, 4/2, '.'.
std::string MillimetreText(double metres);
