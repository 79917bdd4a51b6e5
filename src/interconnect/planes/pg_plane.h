#pragma once
// The power-ground plane model: a rectangular pair of parallel planes of a
// printed circuit board with up to 20 ports, the observed and loaded marks of
// the ports, up to three loads per port (series RLC branches or Touchstone
// models of one or two ports), the list of Touchstone files those loads use,
// the frequency sweep, the modal solver settings and the result tables.
//
// Ports, loads and models are numbered from 1. Every edit of the ports, their
// marks or their loads makes the results of the last computation invalid; the
// result getters then give 0 instead of reading through a stale port list.
// The computation itself lives in pg_plane_impedance.cpp.
#include "util/complex_math.h"
#include "util/points.h"

#include <array>
#include <complex>
#include <functional>
#include <string>
#include <vector>

struct LoadCaracType {
    std::string LoadNature = "none";  // "none", "None", "RLC" or "Touchstone"
    double R = 0;                     // ohm
    double L = 0;                     // henry
    double C = 0;                     // farad
    int TouchFileModel = 0;           // model number, 0 for none
};

struct PortLoadCaracType {
    int PortNbLoad = 0;
    bool LoadEnable = false;
    std::array<LoadCaracType, 3> LoadCarac;  // [0] is load 1
};

struct TouchstoneModelType {
    std::string FileName;   // as chosen, full path
    std::string ModelName;  // the part after the last '\' or '/'
    int NbPort = 0;         // 1 or 2
    int NbUse = 0;          // registrations by load entries
};

// One port: the position entered (metres, origin at the board centre), the
// same from the board corner (refreshed by each computation), name, mark and
// loads.
struct PGPort {
    Point2DType PortPosUser{0, 0};
    Point2DType PortPosCalcul{0, 0};
    std::string PortName;
    bool PortObserv = false;
    PortLoadCaracType PortLoads;
};

inline constexpr const char* PGPortOffBoardMessage = "The port must lie on the PG plane surface !";
inline constexpr const char* PGSweepTouchstoneMessage =
    "The Touchstone sweep needs a Touchstone load model with frequencies !";
inline constexpr const char* PGLoadCapacitanceMessage = "The capacitance of an RLC load must be above 0 !";
inline constexpr const char* PGOrderMessage = "The model orders cannot be negative !";
inline constexpr const char* PGLogSweepMessage = "A log sweep needs Fmin > 0 and Fmax > Fmin !";
inline constexpr const char* PGPointsMessage = "At most 500 frequency points can be computed !";
inline constexpr const char* PGNotPreparedMessage = "The computation has not been prepared !";
inline constexpr const char* PGCancelledMessage = "The computation has been cancelled !";
// Followed by the model's file name.
inline constexpr const char* PGTouchstoneRangeMessage =
    "The frequencies of this Touchstone load model do not cover the sweep: ";

class PGPlane {
public:
    explicit PGPlane(int NbPortInit = 1) { InitPGPlane(NbPortInit); }
    void InitPGPlane(int NbPortInit);

    // Limits.
    static constexpr int NbPortMax = 20;
    static constexpr int NbLoadMaxPerPort = 3;
    static constexpr int NbTouchstoneModelMax = 10;
    static constexpr int NbFreqMax = 500;
    static constexpr int OrderMax = 1000;
    static constexpr int ValDefaultOrder = 50;

    // Board and solver settings.
    void SetParamPGPlane(const std::string& myParam, double myVal);
    void SetConsiderPortSize(bool Consider, double PortSize_m);
    void SetAdaptativeOrderZ12(bool SetAdaptativeOrder);
    void SetFreqSweepType(const std::string& mySweep);
    void SetModelOrderOnOneAxis(const std::string& Axis, int OrderVal);
    void SetModelOrderOnBothAxis(int OrderValX, int OrderValY);
    int GetFreqNb() const { return NbFreq; }
    double GetFreq(int ind) const;  // 0 outside 1..NbFreq

    // Ports.
    std::string AddPort(const std::string& MyName, double xport_mm, double yport_mm, bool ObservPort);
    void SetPortName(int PortNb, const std::string& MyName);
    std::string GetPortName(int PortNb) const;
    void SetPortPos(int PortNb, double xport_m, double yport_m);
    Point2DType GetPortPos(int PortNb) const;
    Point2DType GetPortPosCalcul(int PortNb) const;
    bool IsPortPosOnBoard(double xp, double yp) const;
    int FindPortNbFromName(const std::string& PortName) const;
    bool ReachNbMaxPort() const { return NbPort == NbPortMax; }
    void PlaceRandomlyOnePort(int PortNb, Point2DType LimRangeMin_m, Point2DType LimRangeMax_m);
    void PlaceRandomlyAllPorts(Point2DType LimRangeMin_m, Point2DType LimRangeMax_m);
    void DeleteOnePort(int PortNb);
    void DeleteLastPort();
    void DeleteAllPorts();

    // Observation and load marks.
    void SetPortObserv(int PortNb, bool ObservPort);
    void SetAllPortObserv();
    void SetNonePortObserv();
    int GetNbPortObserv() const { return static_cast<int>(ListPortObs.size()); }
    bool IsPortObserv(int PortNb) const;
    void SetPortLoad(int PortNb, bool LoadPort);
    bool IsPortLoad(int PortNb) const;

    // Loads.
    int GetPortLoadNb(int PortNb) const;
    void AddLoad(int PortNb, bool LoadsEnabled);
    void SetRLCLoad(int PortNb, int NumLoad, double R, double L, double C);
    void SetTouchstoneLoad(int PortNb, int NumLoad, const std::string& TouchFile);
    void SetLoadToNone(int PortNb, int NumLoad);
    void DeleteOneLoadOnePort(int PortNb, int NumLoad);
    void EraseAllLoadPort(int PortNb);
    const LoadCaracType& GetLoad(int PortNb, int NumLoad) const;  // ports and loads from 1, must exist

    // Touchstone model list.
    int AddOneTouchstoneModel(const std::string& TouchFile);
    int TouchmodelExist(const std::string& TouchFile) const;
    void RemoveOneInstanceTouchstoneModel(int NumTouchModel);
    void RemoveOneTouchstoneModel(int NumTouchModel);
    void RemoveInstanceTouchstoneOfOnePort(int NumPort);
    void DeleteAllTouchstoneModel();

    // Computation (pg_plane_impedance.cpp). Each returns false with its reason
    // in MessageError; InitPGResponseComputation validates every input first.
    bool InitPGResponseComputation();
    bool ComputePGPlaneResponse_DoubleSum();
    bool ComputePGPlaneResponse_SimpleSum();
    bool ComputePGPlaneLoadResponse();
    bool ResultsValid() const { return resultsValid_; }
    // Told by the modal sums as they run, with the share done (0 to 1); false
    // stops the sum, which then fails with PGCancelledMessage.
    std::function<bool(double done)> Progress;

    // Results; PGOnly reads the bare plane, otherwise the loaded one. Positions
    // in ListPortObs or ListPortComputePG and frequencies count from 1; 0 when
    // the results are not valid or a position is outside its list.
    complexe GetZPG_Obs_Complexe(int indPortObs1, int indPortObs2, int indFreq, bool PGOnly) const;
    double GetZPG_Obs_Module(int indPortObs1, int indPortObs2, int indFreq, bool PGOnly) const;
    complexe GetZAccess_Obs_Complexe(int indPortObs1, int indPortObs2, int indFreq, bool PGOnly) const;
    double GetZAccess_Obs_Module(int indPortObs1, int indPortObs2, int indFreq, bool PGOnly) const;
    complexe GetZPG_Compute_Complexe(int indPortComp1, int indPortComp2, int indFreq, bool PGOnly) const;
    int GetIndiceZparamPG(int indi, int indj) const;

    // Data.
    int NbPort = 0;
    std::array<PGPort, NbPortMax> PortCarac;  // [0] is port 1
    std::vector<TouchstoneModelType> TouchstoneModel;
    std::vector<int> ListPortObs, ListPortLoad, ListPortComputePG;
    int NbTouchstoneModel() const { return static_cast<int>(TouchstoneModel.size()); }
    int NbPortComputePG() const { return static_cast<int>(ListPortComputePG.size()); }

    double Wpcb = 0.1, Lpcb = 0.1, Tpcb = 0.0004, PortSize = 0.0005;
    double epsr = 4.5, TanD = 0.01, cond = 5.7e7;
    double ValDefaultR = 0.01, ValDefaultL = 5e-10, ValDefaultC = 1e-7;
    double ValDefaultFmin = 1e7, ValDefaultFmax = 1e9;
    int ValDefaultNbFreq = 100, ValDefaultNbFreqPerDec = 20;
    std::string ValDefaultFreqSweep = "Log";
    std::string SweepFreqType = "Log";
    double Fmin = 1e7, Fmax = 1e9;
    int NbFreq = 100;
    int NbFreqPerDec = 20;
    std::vector<double> FreqList, PulsList;
    int OrderX = 50, OrderY = 50;
    bool ConsiderPortSize = true;
    bool AdaptativeOrderZ12 = false;
    bool SimpleSum = false;
    double Lplane = 0, Cplane = 0, Fantires = 0;
    std::string MessageError;

    // Per frequency (outer) and port pair (inner, packed upper triangle).
    std::vector<std::complex<double>> Zparam_PG, Zparam_PG_Load;
    // Per computed position (outer) and frequency.
    std::vector<std::complex<double>> Yload;

private:
    struct BlankTag {};
    explicit PGPlane(BlankTag) {}
    PGPort& Port(int p) { return PortCarac[static_cast<std::size_t>(p - 1)]; }
    const PGPort& Port(int p) const { return PortCarac[static_cast<std::size_t>(p - 1)]; }
    bool ValidPort(int p) const { return p >= 1 && p <= NbPort; }
    bool ValidLoad(int p, int n) const { return ValidPort(p) && n >= 1 && n <= Port(p).PortLoads.PortNbLoad; }
    void Invalidate() { resultsValid_ = prepared_ = false; }
    bool Ready(bool ready);  // false with PGNotPreparedMessage when not ready
    bool GoOn(double done);  // Progress's answer; false with PGCancelledMessage
    std::complex<double> ZAt(int k, int f, bool PGOnly) const;
    int ComputedPosition(int port) const;
    std::string ValidateComputation() const;
    std::string PrepareFrequencies();
    std::string ComputeLoadAdmittances();
    // The frequency halfway between two sweep points, on the sweep's own scale.
    double SweepMidpoint(double a, double b) const;

    bool prepared_ = false;      // InitPGResponseComputation succeeded since the last edit
    bool resultsValid_ = false;  // the sums ran since
};
