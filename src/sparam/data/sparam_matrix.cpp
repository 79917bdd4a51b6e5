/*
 * Implements SParamMatrix's ports, frequencies and conversions around two PortDataStore matrices:
 * core_ keeps the data as read, turned into S, and buffer_ holds one derived quantity that
 * FormatParam and ModeParam describe. ConvertBufferMatrix first refills buffer_ from core_ through
 * TransferCoreToBufferMatrix, which resets the tags to single-ended S, and then converts in place
 * with ConvertNetwork on References(), the ZcPort values of ports 1..NbPort. The mixed-mode and
 * DUT helpers rely on that order: ToMixed brings the buffer to the wanted kind before the
 * mixed-mode step, and ConvertBufferMatrix_MM rebuilds from the core instead of converting a mixed
 * buffer.
 */
#include "sparam/data/sparam_matrix.h"

#include "util/errors.h"
#include "util/random.h"

#include <algorithm>
#include <array>

namespace {

// 2 pi as the extraction formulas take it.
constexpr long double TwoPi = 6.283185307179586477L;

// A name's position is used as its TypeSParam value in both directions (ConvertStringToTypeSParam
// and GetFormatDataString), so the order must follow the enum.
constexpr std::array<const char*, 9> KindNames = {"S", "Z", "Y", "ABCD", "T", "Zseries", "Zparallel", "L", "C"};

}  // namespace

// Form 1 gives 4 ports and form 2 gives 2 ports. Any other value, including 0, gives 6. For
// example, SParamMatrixCapacity(7) is 6.
int SParamMatrixCapacity(int format) { return format == 1 ? 4 : format == 2 ? 2 : 6; }

// ZcPort and core_ are sized from MaxNbPort. This works because MaxNbPort is declared before them
// in the class. Each port starts at 50 + 0j.
SParamMatrix::SParamMatrix(int format)
    : PortSetCommon(SParamMatrixMaxFreq, 6),
      MaxNbPort(SParamMatrixCapacity(format)),
      SourceFormat(format == 1 || format == 2 ? format : 0),
      ZcPort(static_cast<std::size_t>(MaxNbPort), complexe{50, 0}),
      ZcMatrix(),
      core_(MaxNbPort, SParamMatrixMaxFreq),
      buffer_(MaxNbPort, SParamMatrixMaxFreq) {}

int SParamMatrix::SetPortNumber(int numberPort) {
    // The result is clamped to 0..MaxNbPort. With MaxNbPort 6, a request for 8 gives 6. Callers
    // compare the return value with their request to detect truncation.
    NbPort = std::clamp(numberPort, 0, MaxNbPort);
    return NbPort;
}

Point2DTypeInt SParamMatrix::ReturnRowColNumPort(int numPort) const {
    if (NbPort < 1) return {};
    // numPort is a 1-based row-major index over the NbPort x NbPort block. With NbPort 4, numPort
    // 7 gives row 6/4+1 = 2 and column 7-4 = 3.
    const int row = (numPort - 1) / NbPort + 1;
    return {row, numPort - NbPort * (row - 1)};
}

void SParamMatrix::SetPortName(int indPort, const std::string& name) {
    // The bound is MaxNbPort rather than NbPort, so unused ports can be named too. Any other index
    // is ignored.
    if (indPort >= 1 && indPort <= MaxNbPort) NamePort[static_cast<std::size_t>(indPort - 1)] = name;
}

std::string SParamMatrix::GetPortName(int indPort) const {
    return indPort >= 1 && indPort <= MaxNbPort ? NamePort[static_cast<std::size_t>(indPort - 1)] : std::string();
}

void SParamMatrix::SetAllPortDefaultName() {
    // Only ports 1..NbPort are renamed. Names of higher ports stay as they were.
    for (int k = 1; k <= NbPort; ++k) NamePort[static_cast<std::size_t>(k - 1)] = "Port" + std::to_string(k);
}

void SParamMatrix::SetPortImpedanceCarac(int indPort, complexe zc) {
    if (indPort >= 1 && indPort <= MaxNbPort) ZcPort[static_cast<std::size_t>(indPort - 1)] = zc;
}

complexe SParamMatrix::GetPortImpedanceCarac(int indPort) const {
    return indPort >= 1 && indPort <= MaxNbPort ? ZcPort[static_cast<std::size_t>(indPort - 1)] : DefaultZcPort;
}

void SParamMatrix::SetAllPortImpedanceCaracDefault() {
    for (int k = 1; k <= NbPort; ++k) ZcPort[static_cast<std::size_t>(k - 1)] = DefaultZcPort;
}

// Copies the first NbPort references. This relies on NbPort staying within ZcPort's MaxNbPort
// entries.
void SParamMatrix::Generate_ZcMatrix() { ZcMatrix.assign(ZcPort.begin(), ZcPort.begin() + NbPort); }

PortReferences SParamMatrix::References() const { return PortReferences(NbPort, ZcPort.data()); }

int SParamMatrix::SetFreqNb(int numberFreq) {
    // Clamped to 0..4001.
    NbFreq = std::clamp(numberFreq, 0, SParamMatrixMaxFreq);
    return NbFreq;
}

void SParamMatrix::SetFreqPt(int indFreq, double freqHz) {
    if (indFreq < 1) throw RangeError();
    // A point above 4001 is silently dropped. Only an index below 1 throws.
    if (indFreq <= SParamMatrixMaxFreq) Freq[static_cast<std::size_t>(indFreq - 1)] = freqHz;
}

double SParamMatrix::GetFreqPt(int indFreq) const {
    if (indFreq < 1) throw RangeError();
    return indFreq <= SParamMatrixMaxFreq ? Freq[static_cast<std::size_t>(indFreq - 1)] : 0;
}

std::string SParamMatrix::GetFormatDataString() const {
    const auto k = static_cast<std::size_t>(FormatParam);
    // Zseries, Zparallel, L and C lie past T, so they give an empty string.
    return FormatParam <= TypeSParam::T ? KindNames[k] : "";
}

TypeSParam SParamMatrix::ConvertStringToTypeSParam(const std::string& text) {
    for (std::size_t k = 0; k < KindNames.size(); ++k)
        if (text == KindNames[k]) return static_cast<TypeSParam>(k);
    // The match is exact and case-sensitive. Unknown text returns the same value as "T".
    return TypeSParam::T;
}

void SParamMatrix::TransferCoreToBufferMatrix() {
    // Only the block in use is copied. Buffer elements beyond NbFreq or NbPort keep what they
    // held.
    for (int f = 1; f <= NbFreq; ++f)
        for (int i = 1; i <= NbPort; ++i)
            for (int j = 1; j <= NbPort; ++j) {
                complexe v = core_.Get(f, i, j);
                if (AddNoise) {
                    // The real and imaginary parts get separate draws scaled by StdDevNoise. Every
                    // refill draws new noise, so two conversions of the same core differ.
                    const double g = StdDevNoise * NormalRandom();
                    const double h = StdDevNoise * NormalRandom();
                    v = {v.Re + g, v.Im + h};
                }
                buffer_.Set(f, i, j, v);
            }
    FormatParam = TypeSParam::S;
    ModeParam = TypeMode::SingleEnded;
}

ConversionReport SParamMatrix::ConvertCoreMatrixParamsToS(TypeSParam from) {
    NetworkKind kind;
    // Returns an empty report and leaves the core unchanged when the kind is unknown, already S,
    // or ABCD on anything but 2 ports.
    if (!NetworkKindOf(from, kind) || kind == NetworkKind::S || (kind == NetworkKind::ABCD && NbPort != 2)) return {};
    const PortReferences refs = References();
    return ForEachPoint(core_, [&](const PortMatrix& in, PortMatrix& out) {
        return ConvertNetwork(kind, NetworkKind::S, in, refs, out);
    });
}

// Assumes the buffer holds S. FormatParam is not checked here.
ConversionReport SParamMatrix::BufferFromS(NetworkKind to) {
    const PortReferences refs = References();
    return ForEachPoint(buffer_, [&](const PortMatrix& in, PortMatrix& out) {
        return ConvertNetwork(NetworkKind::S, to, in, refs, out);
    });
}

ConversionReport SParamMatrix::ConvertBufferMatrix_SToZ() {
    const ConversionReport r = BufferFromS(NetworkKind::Z);
    FormatParam = TypeSParam::Z;
    return r;
}

ConversionReport SParamMatrix::ConvertBufferMatrix_SToY() {
    const ConversionReport r = BufferFromS(NetworkKind::Y);
    FormatParam = TypeSParam::Y;
    return r;
}

ConversionReport SParamMatrix::ConvertBufferMatrix_SToABCD() {
    ConversionReport r;
    // On other port counts the buffer keeps S, but FormatParam still becomes ABCD.
    if (NbPort == 2) r = BufferFromS(NetworkKind::ABCD);
    FormatParam = TypeSParam::ABCD;
    return r;
}

ConversionReport SParamMatrix::ConvertBufferMatrix(TypeSParam to) {
    // Every handled case refills from the core first, so the result never depends on the previous
    // buffer contents. S returns an empty report. T and the derived kinds do nothing.
    switch (to) {
    case TypeSParam::S: TransferCoreToBufferMatrix(); return {};
    case TypeSParam::Z: TransferCoreToBufferMatrix(); return ConvertBufferMatrix_SToZ();
    case TypeSParam::Y: TransferCoreToBufferMatrix(); return ConvertBufferMatrix_SToY();
    case TypeSParam::ABCD: TransferCoreToBufferMatrix(); return ConvertBufferMatrix_SToABCD();
    default: return {};
    }
}

void SParamMatrix::SeriesOrShunt(TypeSParam kind) {
    // Needs at least 2 ports. Reads S12 from core_, not the buffer, on port 1's reference. Only
    // buffer element (1, 2) is rewritten, with no refill.
    if (NbPort < 2) return;
    FormatParam = kind;
    const complexe zc = GetPortImpedanceCarac(1);
    for (int f = 1; f <= NbFreq; ++f) {
        const complexe s12 = core_.Get(f, 1, 2);
        buffer_.Set(f, 1, 2, kind == TypeSParam::Zseries ? SeriesDutImpedance(zc, s12) : ShuntDutImpedance(zc, s12));
    }
}

void SParamMatrix::ComputeZseries() { SeriesOrShunt(TypeSParam::Zseries); }
void SParamMatrix::ComputeZparallel() { SeriesOrShunt(TypeSParam::Zparallel); }

void SParamMatrix::InductanceOrCapacitance(TypeSParam kind, int indRow, int indCol) {
    // Refills the buffer and turns the whole of it into Z. Only element (row, col) is then
    // replaced.
    ConvertBufferMatrix(TypeSParam::Z);
    FormatParam = kind;
    for (int f = 1; f <= NbFreq; ++f) {
        // w = 2 pi f is formed in long double and then narrowed. For z = 62.83j ohm at 1 GHz, w =
        // 6.283e9, giving L = 1e-8 H with a zero imaginary part.
        const auto w = static_cast<double>(TwoPi * Freq[static_cast<std::size_t>(f - 1)]);
        const complexe z = buffer_.Get(f, indRow, indCol);
        // L = z / (j w), C = 1 / (z j w).
        buffer_.Set(f, indRow, indCol, kind == TypeSParam::L ? complexe{z.Im / w, -z.Re / w} : ComplexInv({-z.Im * w, z.Re * w}));
    }
}

void SParamMatrix::ComputeL(int indRow, int indCol) { InductanceOrCapacitance(TypeSParam::L, indRow, indCol); }
void SParamMatrix::ComputeC(int indRow, int indCol) { InductanceOrCapacitance(TypeSParam::C, indRow, indCol); }

void SParamMatrix::ToMixed(TypeSParam kind) {
    // Acts only on a single-ended buffer of 2 or 4 ports.
    if (ModeParam != TypeMode::SingleEnded || (NbPort != 2 && NbPort != 4)) return;
    NetworkKind k;
    NetworkKindOf(kind, k);
    // Rebuilds from the core only when the buffer holds another kind. Otherwise the current
    // buffer, noise included, is converted as it is.
    if (FormatParam != kind) ConvertBufferMatrix(kind);
    MixedModeInPlace(buffer_, k, true);
}

void SParamMatrix::ToSingleEnded(TypeSParam kind) {
    // Requires the mixed buffer to already hold the named kind.
    if (ModeParam != TypeMode::Mixed || (NbPort != 2 && NbPort != 4) || FormatParam != kind) return;
    NetworkKind k;
    NetworkKindOf(kind, k);
    MixedModeInPlace(buffer_, k, false);
}

void SParamMatrix::ConvertBufferMatrix_MM(TypeSParam to) {
    if (ModeParam != TypeMode::Mixed || (NbPort != 2 && NbPort != 4)) return;
    // After ConvertBufferMatrix the buffer is single-ended and of kind `to`, so ToMixed passes its
    // mode check and skips a second conversion.
    if (FormatParam != to && (to == TypeSParam::S || to == TypeSParam::Z || to == TypeSParam::Y)) {
        // The new values come from the core's S: refill, convert, back to mixed mode.
        ConvertBufferMatrix(to);
        ToMixed(to);
    }
    // For kinds other than S, Z and Y, only the tag changes; the data stay as they were.
    FormatParam = to;
}

complexe SParamMatrix::DutOfFourPort(int numFreq, int row, int col, double scale) {
    if (!FourPortsForDut()) return {0, 0};
    // A single-ended buffer is made into mixed-mode S, which refills it first when it does not
    // hold S. A mixed buffer of another kind is rebuilt as mixed S.
    if (ModeParam == TypeMode::SingleEnded) ConvertS_SEtoMM();
    else if (FormatParam != TypeSParam::S) ConvertBufferMatrix_MM(TypeSParam::S);
    // The reference is DefaultZcPort scaled. With 50 ohm, the common mode uses 25 and the
    // differential mode uses 100. A differential s of 0.5 then gives 2 x 100 x 0.5 / 0.5 = 200
    // ohm.
    return SeriesDutImpedance(ComplexScale(DefaultZcPort, scale), buffer_.Get(numFreq, row, col));
}

// The common mode sees half the reference, the differential mode twice it.
complexe SParamMatrix::ComputeZCM_Config4port(int numFreq, int scc12or21) {
    // Selector 1 takes element (3, 4). Any other value takes (4, 3).
    return scc12or21 == 1 ? DutOfFourPort(numFreq, 3, 4, 0.5) : DutOfFourPort(numFreq, 4, 3, 0.5);
}

complexe SParamMatrix::ComputeZDM_Config4port(int numFreq, int sdd12or21) {
    // Selector 1 takes element (1, 2). Any other value takes (2, 1).
    return sdd12or21 == 1 ? DutOfFourPort(numFreq, 1, 2, 2) : DutOfFourPort(numFreq, 2, 1, 2);
}
