/*
 * Holds the per-point matrix store of the S-parameter holders and the bookkeeping they share: kind
 * mapping, frequency spacing, mixed-mode pairs and in-place conversion. PortDataStore indexes a
 * flat point, row, column array that is allocated at the first Set. Load and Store move an n-port
 * block between that array and a PortMatrix. The pairs in DefPortMixte feed FillMatricePassage,
 * and MixedModeInPlace applies the resulting basis to every point before it sets ModeParam.
 */
#include "sparam/data/port_data.h"

#include "util/eng_number.h"
#include "util/errors.h"

bool NetworkKindOf(TypeSParam type, NetworkKind& kind) {
    switch (type) {
    case TypeSParam::S: kind = NetworkKind::S; return true;
    case TypeSParam::Z: kind = NetworkKind::Z; return true;
    case TypeSParam::Y: kind = NetworkKind::Y; return true;
    case TypeSParam::ABCD: kind = NetworkKind::ABCD; return true;
    // T, Zseries, Zparallel, L and C return false and leave kind untouched.
    default: return false;
    }
}

std::size_t PortDataStore::Offset(int f, int i, int j) const {
    // Indices are checked against the capacity, not against NbPort. Example with capacity 4: f =
    // 2, i = 1, j = 3 gives (1 * 4 + 0) * 4 + 2 = 18.
    if (f < 1 || f > maxPoints_ || i < 1 || i > capacity_ || j < 1 || j > capacity_) throw RangeError();
    const auto c = static_cast<std::size_t>(capacity_);
    return (static_cast<std::size_t>(f - 1) * c + static_cast<std::size_t>(i - 1)) * c + static_cast<std::size_t>(j - 1);
}

complexe PortDataStore::Get(int f, int i, int j) const {
    const std::size_t at = Offset(f, i, j);
    // The offset is checked before the empty test, so a bad index throws even before any write.
    return data_.empty() ? complexe{0, 0} : data_[at];
}

void PortDataStore::Set(int f, int i, int j, complexe v) {
    const std::size_t at = Offset(f, i, j);
    // Offset runs first, so a bad index throws before the array is allocated.
    if (data_.empty()) data_.assign(static_cast<std::size_t>(maxPoints_) * capacity_ * capacity_, complexe{0, 0});
    data_[at] = v;
}

void PortDataStore::Load(int f, int n, PortMatrix& m) const {
    // n is set before indexing, because operator() strides by it.
    m.n = n;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m(i, j) = Get(f, i, j);
}

void PortDataStore::Store(int f, const PortMatrix& m) {
    for (int i = 1; i <= m.n; ++i)
        for (int j = 1; j <= m.n; ++j) Set(f, i, j, m(i, j));
}

PortSetCommon::PortSetCommon(int maxPoints, int nameCount) : Freq(static_cast<std::size_t>(maxPoints), 0.0) {
    for (int k = 1; k <= nameCount; ++k) NamePort.push_back(FloatToStrDot(k));
}

void PortSetCommon::UpdateLinOrLogFreq() {
    if (NbFreq < 3) return;
    // The first two steps are compared for exact floating-point equality. With fewer than 3
    // points, the previous value is kept.
    FreqLinOrLog = Freq[2] - Freq[1] == Freq[1] - Freq[0];
}

void PortSetCommon::DefineNbPortMixte() {
    NbPortMixte = NbPort == 2 ? 1 : NbPort == 4 ? 2 : 0;
    if (NbPort == 2) {
        DefPortMixte[0][0] = 1;
        DefPortMixte[0][1] = 2;
    } else if (NbPort == 4) {
        DefPortMixte[0][0] = 1;
        DefPortMixte[0][1] = 3;
        DefPortMixte[1][0] = 2;
        DefPortMixte[1][1] = 4;
    }
}

void PortSetCommon::DefinePortMixte(int k, int plus, int minus) {
    // For 2 or 4 ports with any other k, nothing changes, NbPortMixte included. The terminals are
    // not checked here; only the basis built by FillMatricePassage checks them.
    if ((NbPort == 2 && k == 1) || (NbPort == 4 && (k == 1 || k == 2))) {
        DefPortMixte[k - 1][0] = plus;
        DefPortMixte[k - 1][1] = minus;
    } else if (NbPort != 2 && NbPort != 4) {
        NbPortMixte = 0;
    }
}

MixedModeBasis PortSetCommon::FillMatricePassage() const {
    // For two ports the second pair is passed, but the basis reads only the first.
    const int plus[] = {DefPortMixte[0][0], DefPortMixte[1][0]};
    const int minus[] = {DefPortMixte[0][1], DefPortMixte[1][1]};
    return MixedModeBasis(NbPort, plus, minus);
}

bool PortSetCommon::FourPortsForDut() {
    if (NbPort == 4) return true;
    StatusSparam = false;
    MessageError = "Computation of Zdut in 4-port meas requires 4-ports S parameters !";
    return false;
}

bool PortSetCommon::MixedModeInPlace(PortDataStore& data, NetworkKind kind, bool toMixed) {
    const MixedModeBasis basis = FillMatricePassage();
    if (!basis.Valid()) return false;
    // The report is dropped, because this conversion never refuses a point.
    ForEachPoint(data, [&](const PortMatrix& in, PortMatrix& out) {
        if (toMixed) basis.ToMixed(kind, in, out);
        else basis.ToSingleEnded(kind, in, out);
        return true;
    });
    ModeParam = toMixed ? TypeMode::Mixed : TypeMode::SingleEnded;
    return true;
}

complexe SeriesDutImpedance(complexe zref, complexe s) {
    // Example: zref = 50 and s = 0.5 give 2 * 50 * 0.5 / 0.5 = 100. ShuntDutImpedance gives 25 *
    // 0.5 / 0.5 = 25 for the same inputs.
    return ComplexDiv(ComplexMul(ComplexScale(zref, 2), ComplexSub(MakeComplex(1, 0), s)), s);
}

complexe ShuntDutImpedance(complexe zref, complexe s) {
    return ComplexDiv(ComplexMul(ComplexScale(zref, 0.5), s), ComplexSub(MakeComplex(1, 0), s));
}
