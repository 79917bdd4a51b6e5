/*
 * Keeps the editable state of a power-ground plane model: the board and sweep settings, a fixed
 * array of up to twenty ports numbered from 1, the observed and loaded port lists, up to three
 * loads per port, and a shared list of Touchstone models counted by use. Ports, loads and models
 * are kept packed. Deleting one shifts the later entries down and renumbers every list entry or
 * reference above it. The PortObserv and LoadEnable flags of each port are kept alongside
 * ListPortObs and ListPortLoad and edited together. Most edits of positions, marks, loads and
 * models call Invalidate, so the computation must be prepared again before results are read.
 */
#include "interconnect/planes/pg_plane.h"

#include "util/rounding.h"

#include <algorithm>
#include <random>

namespace {

// Adds p only when absent and removes only its first occurrence, so a list edited only through
// here never holds duplicates.
void Mark(std::vector<int>& list, int p, bool on) {
    const auto it = std::find(list.begin(), list.end(), p);
    if (on && it == list.end()) list.push_back(p);
    if (!on && it != list.end()) list.erase(it);
}

// One engine shared by every plane, seeded once from std::random_device on first use.
std::mt19937_64& Generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

}  // namespace

// Resets every field through the private blank constructor, then creates the ports one by one.
// NbPort is raised before SetPortObserv so that ValidPort accepts p. A request above NbPortMax is
// capped at 20 ports.
void PGPlane::InitPGPlane(int NbPortInit) {
    *this = PGPlane(BlankTag{});
    for (int p = 1; p <= std::min(NbPortInit, NbPortMax); ++p) {
        ++NbPort;
        Port(p).PortName = "P" + std::to_string(p);
        SetPortObserv(p, true);
        EraseAllLoadPort(p);
    }
}

// Unknown keys are ignored. "Wport" sets PortSize. Counts are rounded to the nearest integer.
void PGPlane::SetParamPGPlane(const std::string& k, double v) {
    if (k == "Wpcb") Wpcb = v;
    else if (k == "Lpcb") Lpcb = v;
    else if (k == "Tpcb") Tpcb = v;
    else if (k == "Wport") PortSize = v;
    else if (k == "epsr") epsr = v;
    else if (k == "TanD") TanD = v;
    else if (k == "Cond") cond = v;
    else if (k == "Fmin") Fmin = v;
    else if (k == "Fmax") Fmax = v;
    else if (k == "NbF") NbFreq = RoundToInt(v);
    else if (k == "NbFreqDec") NbFreqPerDec = RoundToInt(v);
}

void PGPlane::SetConsiderPortSize(bool Consider, double PortSize_m) {
    ConsiderPortSize = Consider;
    PortSize = PortSize_m;
}

void PGPlane::SetAdaptativeOrderZ12(bool on) { AdaptativeOrderZ12 = on; }

void PGPlane::SetFreqSweepType(const std::string& s) {
    // Any other text falls back to "Log".
    SweepFreqType = (s == "Lin" || s == "Log" || s == "Touchstone") ? s : "Log";
}

void PGPlane::SetModelOrderOnOneAxis(const std::string& Axis, int v) {
    // Only the upper bound is clamped: 1200 becomes 1000, while a negative order passes through
    // unchanged.
    v = std::min(v, OrderMax);
    if (Axis == "X" || Axis == "x") OrderX = v;
    else if (Axis == "Y" || Axis == "y") OrderY = v;
}

void PGPlane::SetModelOrderOnBothAxis(int x, int y) {
    OrderX = std::min(x, OrderMax);
    OrderY = std::min(y, OrderMax);
}

double PGPlane::GetFreq(int ind) const {
    // Frequencies count from 1, so ind 1 reads FreqList[0]. A value of 0 or one past the list
    // gives 0.
    return ind >= 1 && ind <= static_cast<int>(FreqList.size()) ? FreqList[std::size_t(ind - 1)] : 0;
}

// Returns an empty string on success, otherwise the reason. The port is created only when it lies
// on the board after the millimetres are converted to metres: on a 0.1 m board, xmm = 60 gives
// 0.06 m and is refused.
std::string PGPlane::AddPort(const std::string& MyName, double xmm, double ymm, bool ObservPort) {
    if (NbPort == NbPortMax) return "Max port number (= " + std::to_string(NbPortMax) + ") reached !";
    const double x = xmm * 0.001, y = ymm * 0.001;
    if (!IsPortPosOnBoard(x, y)) return PGPortOffBoardMessage;
    ++NbPort;
    // Clears whatever a previously deleted port left in this slot before the new data is written.
    Port(NbPort) = PGPort{};
    Port(NbPort).PortName = MyName;
    Port(NbPort).PortPosUser = {x, y};
    SetPortObserv(NbPort, ObservPort);
    SetPortLoad(NbPort, false);
    Invalidate();
    return "";
}

void PGPlane::SetPortName(int p, const std::string& n) {
    if (ValidPort(p)) Port(p).PortName = n;
}
std::string PGPlane::GetPortName(int p) const { return ValidPort(p) ? Port(p).PortName : ""; }

void PGPlane::SetPortPos(int p, double x, double y) {
    if (!ValidPort(p) || !IsPortPosOnBoard(x, y)) return;
    Port(p).PortPosUser = {x, y};
    Invalidate();
}
Point2DType PGPlane::GetPortPos(int p) const { return ValidPort(p) ? Port(p).PortPosUser : Point2DType{}; }
Point2DType PGPlane::GetPortPosCalcul(int p) const { return ValidPort(p) ? Port(p).PortPosCalcul : Point2DType{}; }

// Coordinates are in metres, measured from the board centre, and the edges count as on the board:
// with Wpcb = 0.1, x = 0.05 is accepted.
bool PGPlane::IsPortPosOnBoard(double x, double y) const {
    return x >= -Wpcb / 2 && x <= Wpcb / 2 && y >= -Lpcb / 2 && y <= Lpcb / 2;
}

int PGPlane::FindPortNbFromName(const std::string& n) const {
    // Returns the first port with that name, or 0 when none matches.
    for (int p = 1; p <= NbPort; ++p)
        if (Port(p).PortName == n) return p;
    return 0;
}

void PGPlane::PlaceRandomlyOnePort(int p, Point2DType lo, Point2DType hi) {
    if (!ValidPort(p)) return;
    // The requested range is clipped to the board. For example, with Wpcb = 0.1, lo.x = -1 and
    // hi.x = 0.02 give xmin = -0.05 and xmax = 0.02, so u1 = 0.5 places x at -0.015.
    const double xmin = std::max(lo.x, -Wpcb / 2), xmax = std::min(hi.x, Wpcb / 2);
    const double ymin = std::max(lo.y, -Lpcb / 2), ymax = std::min(hi.y, Lpcb / 2);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double u1 = u(Generator());
    const double u2 = u(Generator());
    SetPortPos(p, xmin + u1 * (xmax - xmin), ymin + u2 * (ymax - ymin));
}

void PGPlane::PlaceRandomlyAllPorts(Point2DType lo, Point2DType hi) {
    for (int p = 1; p <= NbPort; ++p) PlaceRandomlyOnePort(p, lo, hi);
}

void PGPlane::DeleteOnePort(int p) {
    if (!ValidPort(p)) return;
    // Touchstone uses and both marks are released while p still designates this port, before the
    // data of later ports overwrites its slot.
    RemoveInstanceTouchstoneOfOnePort(p);
    SetPortObserv(p, false);
    if (IsPortLoad(p)) EraseAllLoadPort(p);
    // Later ports move down one number with all their data, the corner
    // position included, and the lists go on naming the same ports.
    for (int q = p; q < NbPort; ++q) Port(q) = Port(q + 1);
    // Removes nothing from the lists; it only shifts the numbers above p. With p = 2, a list {1,
    // 3} becomes {1, 2}.
    for (std::vector<int>* list : {&ListPortObs, &ListPortLoad})
        for (int& v : *list)
            if (v > p) --v;
    // The former last slot now duplicates the port moved below it, so it is reset.
    Port(NbPort) = PGPort{};
    --NbPort;
    Invalidate();
}

void PGPlane::DeleteLastPort() {
    if (NbPort > 0) DeleteOnePort(NbPort);
}

void PGPlane::DeleteAllPorts() {
    ListPortObs.clear();
    ListPortLoad.clear();
    // Every slot of the array is reset, not just the used ones. Only the R, L and C values of each
    // load slot are carried over.
    for (PGPort& port : PortCarac) {
        const PortLoadCaracType keep = port.PortLoads;
        port = PGPort{};
        for (std::size_t i = 0; i < keep.LoadCarac.size(); ++i) {
            port.PortLoads.LoadCarac[i].R = keep.LoadCarac[i].R;
            port.PortLoads.LoadCarac[i].L = keep.LoadCarac[i].L;
            port.PortLoads.LoadCarac[i].C = keep.LoadCarac[i].C;
        }
    }
    DeleteAllTouchstoneModel();
    NbPort = 0;
    Invalidate();
}

void PGPlane::SetPortObserv(int p, bool on) {
    if (!ValidPort(p)) return;
    Mark(ListPortObs, p, on);
    Port(p).PortObserv = on;
    Invalidate();
}

// Rebuilds the list in port order, so the observed positions then follow the port numbers.
void PGPlane::SetAllPortObserv() {
    ListPortObs.clear();
    for (int p = 1; p <= NbPort; ++p) {
        ListPortObs.push_back(p);
        Port(p).PortObserv = true;
    }
    Invalidate();
}

void PGPlane::SetNonePortObserv() {
    ListPortObs.clear();
    for (int p = 1; p <= NbPort; ++p) Port(p).PortObserv = false;
    Invalidate();
}

bool PGPlane::IsPortObserv(int p) const {
    return ValidPort(p) && std::find(ListPortObs.begin(), ListPortObs.end(), p) != ListPortObs.end();
}

void PGPlane::SetPortLoad(int p, bool on) {
    if (!ValidPort(p)) return;
    Mark(ListPortLoad, p, on);
    Port(p).PortLoads.LoadEnable = on;
    Invalidate();
}

bool PGPlane::IsPortLoad(int p) const {
    return ValidPort(p) && std::find(ListPortLoad.begin(), ListPortLoad.end(), p) != ListPortLoad.end();
}

int PGPlane::GetPortLoadNb(int p) const { return ValidPort(p) ? Port(p).PortLoads.PortNbLoad : 0; }

void PGPlane::AddLoad(int p, bool enabled) {
    // Only the count grows. The new slot keeps whatever nature it was last reset to. The load mark
    // then follows enabled.
    if (!ValidPort(p) || Port(p).PortLoads.PortNbLoad >= NbLoadMaxPerPort) return;
    ++Port(p).PortLoads.PortNbLoad;
    SetPortLoad(p, enabled);
}

// Performs no check; p and n must name an existing port and load.
const LoadCaracType& PGPlane::GetLoad(int p, int n) const {
    return Port(p).PortLoads.LoadCarac[static_cast<std::size_t>(n - 1)];
}

void PGPlane::SetRLCLoad(int p, int n, double R, double L, double C) {
    if (!ValidLoad(p, n)) return;
    LoadCaracType& e = Port(p).PortLoads.LoadCarac[std::size_t(n - 1)];
    e.LoadNature = "RLC";
    e.R = R;
    e.L = L;
    e.C = C;
    Invalidate();
}

void PGPlane::SetTouchstoneLoad(int p, int n, const std::string& file) {
    if (!ValidLoad(p, n)) return;
    LoadCaracType& e = Port(p).PortLoads.LoadCarac[std::size_t(n - 1)];
    // Registering raises the model's use count. A rejected file leaves the entry as "None" and
    // keeps its previous model number.
    const int model = AddOneTouchstoneModel(file);
    e.LoadNature = model > 0 ? "Touchstone" : "None";
    if (model > 0) e.TouchFileModel = model;
    Invalidate();
}

void PGPlane::SetLoadToNone(int p, int n) {
    if (!ValidLoad(p, n)) return;
    Port(p).PortLoads.LoadCarac[std::size_t(n - 1)].LoadNature = "None";
    Invalidate();
}

void PGPlane::DeleteOneLoadOnePort(int p, int n) {
    if (!ValidLoad(p, n)) return;
    PortLoadCaracType& pl = Port(p).PortLoads;
    // The port loses its load mark when its last load goes.
    if (pl.PortNbLoad == 1) SetPortLoad(p, false);
    if (pl.LoadCarac[std::size_t(n - 1)].LoadNature == "Touchstone")
        RemoveOneInstanceTouchstoneModel(pl.LoadCarac[std::size_t(n - 1)].TouchFileModel);
    // Later loads move down one slot and the freed last slot is reset. With three loads, deleting
    // load 1 moves loads 2 and 3 into slots 1 and 2, and the count becomes 2.
    for (int i = n; i < pl.PortNbLoad; ++i) pl.LoadCarac[std::size_t(i - 1)] = pl.LoadCarac[std::size_t(i)];
    pl.LoadCarac[std::size_t(pl.PortNbLoad - 1)] = LoadCaracType{};
    --pl.PortNbLoad;
    Invalidate();
}

void PGPlane::EraseAllLoadPort(int p) {
    // Checks against the array size rather than NbPort, so InitPGPlane can call it while building
    // ports.
    if (p < 1 || p > NbPortMax) return;
    SetPortLoad(p, false);
    PortLoadCaracType& pl = Port(p).PortLoads;
    pl.PortNbLoad = 0;
    pl.LoadEnable = false;
    for (LoadCaracType& e : pl.LoadCarac) {
        e.LoadNature = "none";
        e.TouchFileModel = 0;
    }
    Invalidate();
}

int PGPlane::AddOneTouchstoneModel(const std::string& file) {
    const std::size_t slash = file.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    // The extension is everything after the first dot of the name without its path: "C:/m/cap.s1p"
    // gives "s1p", so ports is 1.
    const std::size_t dot = name.find('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    int ports = 0;
    if (ext == "s1p" || ext == "S1P") ports = 1;
    else if (ext == "s2p" || ext == "S2P") ports = 2;
    else return 0;
    // A file already listed is shared: its use count rises and its existing number is returned.
    if (const int n = TouchmodelExist(file)) {
        ++TouchstoneModel[std::size_t(n - 1)].NbUse;
        return n;
    }
    if (NbTouchstoneModel() >= NbTouchstoneModelMax) return 0;
    TouchstoneModel.push_back({file, name, ports, 1});
    Invalidate();
    // The new model is last, so its number equals the new count.
    return NbTouchstoneModel();
}

int PGPlane::TouchmodelExist(const std::string& file) const {
    for (int i = 1; i <= NbTouchstoneModel(); ++i)
        if (TouchstoneModel[std::size_t(i - 1)].FileName == file) return i;
    return 0;
}

void PGPlane::RemoveOneInstanceTouchstoneModel(int m) {
    if (m < 1 || m > NbTouchstoneModel() || TouchstoneModel[std::size_t(m - 1)].NbUse < 1) return;
    // The model is dropped only when its last use is released.
    if (--TouchstoneModel[std::size_t(m - 1)].NbUse == 0) RemoveOneTouchstoneModel(m);
}

void PGPlane::RemoveOneTouchstoneModel(int m) {
    if (m < 1 || m > NbTouchstoneModel()) return;
    TouchstoneModel.erase(TouchstoneModel.begin() + (m - 1));
    // Later models move down one number, so Touchstone loads above m are renumbered. When model 2
    // of 3 is removed, a load on model 3 then names model 2.
    for (PGPort& port : PortCarac)
        for (LoadCaracType& e : port.PortLoads.LoadCarac)
            if (e.LoadNature == "Touchstone" && e.TouchFileModel > m) --e.TouchFileModel;
    Invalidate();
}

void PGPlane::RemoveInstanceTouchstoneOfOnePort(int p) {
    if (!ValidPort(p)) return;
    // The count is bounded by the array size of three.
    for (int i = 1; i <= std::min(Port(p).PortLoads.PortNbLoad, NbLoadMaxPerPort); ++i) {
        const LoadCaracType& e = Port(p).PortLoads.LoadCarac[std::size_t(i - 1)];
        if (e.LoadNature == "Touchstone") RemoveOneInstanceTouchstoneModel(e.TouchFileModel);
    }
}

void PGPlane::DeleteAllTouchstoneModel() {
    TouchstoneModel.clear();
    Invalidate();
}
