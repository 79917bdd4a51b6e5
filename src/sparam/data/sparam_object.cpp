/*
 * Implements Sparam, which holds one PortDataStore data_ and converts it in place. FormatParam and
 * ModeParam record what data_ holds, and each conversion checks them, so a call that does not
 * match the current state returns without change. Every conversion uses the single real reference
 * Zc for all ports. The mixed-mode S/Z changes go back to single-ended, convert, and go forward to
 * mixed again. Reading a Touchstone file converts each point to S or Z as data_ is filled.
 */
#include "sparam/data/sparam_object.h"

#include "util/file_io.h"

// The mapping differs from SParamMatrix's: form 1 holds 4 ports, form 2 holds 20, and any other
// value holds 2.
int SparamCapacity(int format) { return format == 1 ? 4 : format == 2 ? 20 : 2; }

Sparam::Sparam(int format)
    : PortSetCommon(SparamMaxFreq, 20),
      SourceFormat(format == 1 || format == 2 ? format : 0),
      data_(SparamCapacity(format), SparamMaxFreq) {
    FreqLinOrLog = true;
}

void Sparam::SetPortName(int indPort, const std::string& name) {
    // The bound is the 20 name slots, not Capacity().
    if (indPort >= 1 && indPort <= 20) NamePort[static_cast<std::size_t>(indPort - 1)] = name;
}

ConversionReport Sparam::ConvertSE(NetworkKind from, NetworkKind to) {
    // Every one of the NbPort ports gets Zc + 0j.
    const PortReferences refs(NbPort, MakeComplex(Zc, 0));
    return ForEachPoint(data_, [&](const PortMatrix& in, PortMatrix& out) {
        return ConvertNetwork(from, to, in, refs, out);
    });
}

ConversionReport Sparam::ConvertStoZ_SE() {
    // Returns an empty report and changes nothing unless the data are single-ended S. The tag is
    // changed before the conversion runs.
    if (ModeParam != TypeMode::SingleEnded || FormatParam != TypeSParam::S) return {};
    FormatParam = TypeSParam::Z;
    return ConvertSE(NetworkKind::S, NetworkKind::Z);
}

ConversionReport Sparam::ConvertZtoS_SE() {
    if (ModeParam != TypeMode::SingleEnded || FormatParam != TypeSParam::Z) return {};
    FormatParam = TypeSParam::S;
    return ConvertSE(NetworkKind::Z, NetworkKind::S);
}

complexe Sparam::DutOfTwoPort(int numFreq, int s12orS21, bool series) {
    // Non-S data give 0, clear StatusSparam and set the message.
    if (FormatParam != TypeSParam::S) {
        StatusSparam = false;
        MessageError = std::string("Computation of Zdut in ") + (series ? "series" : "parallel") +
                       " 2-port meas requires S parameters !";
        return {0, 0};
    }
    // Selector 1 takes S12; any other value takes S21.
    const complexe s = s12orS21 == 1 ? data_.Get(numFreq, 1, 2) : data_.Get(numFreq, 2, 1);
    const complexe zc = MakeComplex(Zc, 0);
    // With Zc 50 and s 0.5, the series case gives 100 x 0.5 / 0.5 = 100 ohm and the shunt case
    // gives 25 x 0.5 / 0.5 = 25 ohm.
    return series ? SeriesDutImpedance(zc, s) : ShuntDutImpedance(zc, s);
}

complexe Sparam::ComputeZDUT_Config2portSeries(int numFreq, int s12orS21) { return DutOfTwoPort(numFreq, s12orS21, true); }

complexe Sparam::ComputeZDUT_Config2portParallel(int numFreq, int s12orS21) {
    return DutOfTwoPort(numFreq, s12orS21, false);
}

void Sparam::ConvertS_SEtoMM() {
    if (ModeParam != TypeMode::SingleEnded || (NbPort != 2 && NbPort != 4)) return;
    // Acts only on Z, so S data reach the mixed-mode step unchanged. The tag is updated only when
    // MixedModeInPlace reports success.
    ConvertZtoS_SE();
    if (MixedModeInPlace(data_, NetworkKind::S, true)) FormatParam = TypeSParam::S;
}

void Sparam::ConvertZ_SEtoMM() {
    if (ModeParam != TypeMode::SingleEnded || (NbPort != 2 && NbPort != 4)) return;
    // Acts only on S, so Z data reach the mixed-mode step unchanged.
    ConvertStoZ_SE();
    if (MixedModeInPlace(data_, NetworkKind::Z, true)) FormatParam = TypeSParam::Z;
}

void Sparam::ConvertS_MMtoSE() {
    if (ModeParam == TypeMode::Mixed && FormatParam == TypeSParam::S && (NbPort == 2 || NbPort == 4))
        MixedModeInPlace(data_, NetworkKind::S, false);
}

void Sparam::ConvertZ_MMtoSE() {
    if (ModeParam == TypeMode::Mixed && FormatParam == TypeSParam::Z && (NbPort == 2 || NbPort == 4))
        MixedModeInPlace(data_, NetworkKind::Z, false);
}

void Sparam::ConvertStoZ_MM() {
    if (ModeParam != TypeMode::Mixed || FormatParam != TypeSParam::S) return;
    // The order matters: first to single-ended, then S to Z, then back to mixed. Each step's own
    // guard decides whether it acts.
    ConvertS_MMtoSE();
    ConvertStoZ_SE();
    ConvertZ_SEtoMM();
}

void Sparam::ConvertZtoS_MM() {
    if (ModeParam != TypeMode::Mixed || FormatParam != TypeSParam::Z) return;
    ConvertZ_MMtoSE();
    ConvertZtoS_SE();
    ConvertS_SEtoMM();
}

complexe Sparam::DutOfFourPort(int numFreq, int row, int col, double scale) {
    if (!FourPortsForDut()) return {0, 0};
    // Single-ended data go to mixed S through a Z-to-S step when needed. Mixed data are converted
    // only if they hold Z.
    if (ModeParam == TypeMode::SingleEnded) ConvertS_SEtoMM();
    else ConvertZtoS_MM();
    // The reference is 0.5 Zc for the common mode and 2 Zc for the differential mode. With Zc 50,
    // these are 25 and 100 ohm.
    return SeriesDutImpedance(MakeComplex(scale * Zc, 0), data_.Get(numFreq, row, col));
}

complexe Sparam::ComputeZCM_Config4port(int numFreq, int scc12or21) {
    return scc12or21 == 1 ? DutOfFourPort(numFreq, 3, 4, 0.5) : DutOfFourPort(numFreq, 4, 3, 0.5);
}

complexe Sparam::ComputeZDM_Config4port(int numFreq, int sdd12or21) {
    return sdd12or21 == 1 ? DutOfFourPort(numFreq, 1, 2, 2) : DutOfFourPort(numFreq, 2, 1, 2);
}

bool Sparam::ReadTouchstone(const std::string& fileName) {
    TouchstoneNetwork t;
    std::string message;
    if (!ReadTouchstoneFor(fileName, Capacity(), SparamMaxFreq, t, message)) {
        // A name that is not a Touchstone name only gives false.
        if (IsTouchstoneFile(fileName)) {
            StatusSparam = false;
            MessageError = message;
        }
        return false;
    }
    const int n = t.Ports;
    Touchstone.Describe(fileName, t);
    // The reader has already limited the ports to Capacity() and the points to 2001.
    NbPort = n;
    NbFreq = t.Points();
    Zc = t.Options.reference;
    ModeParam = TypeMode::SingleEnded;
    const NetworkKind from = t.Parameter == 'Z' ? NetworkKind::Z : t.Parameter == 'Y' ? NetworkKind::Y
                             : t.Parameter == 'A' ? NetworkKind::ABCD : NetworkKind::S;
    // Z and Y files are stored as Z, while S and ABCD files are stored as S. A Y file therefore
    // ends up with FormatParam Z.
    const NetworkKind to = from == NetworkKind::Z || from == NetworkKind::Y ? NetworkKind::Z : NetworkKind::S;
    FormatParam = to == NetworkKind::Z ? TypeSParam::Z : TypeSParam::S;
    Touchstone.typeData = to == NetworkKind::Z ? "Z" : "S";
    const PortReferences refs(n, MakeComplex(Zc, 0));
    PortMatrix in(n), out;
    for (int f = 1; f <= NbFreq; ++f) {
        Freq[static_cast<std::size_t>(f - 1)] = t.Freq[static_cast<std::size_t>(f - 1)];
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) in(i, j) = t.At(f, i, j);
        // The report is ignored, and out is stored as produced.
        ConvertNetwork(from, to, in, refs, out);
        data_.Store(f, out);
    }
    UpdateLinOrLogFreq();
    return true;
}

bool Sparam::WriteTouchstone(const std::string& fileName) {
    // A single reference, Zc, is written for all ports.
    const TouchstoneWriteOptions o = Touchstone.WriteOptions(FormatParam == TypeSParam::Z ? 'Z' : 'S', {Zc});
    const auto value = [&](int f, int k) {
        SType v;
        v.freq = Freq[static_cast<std::size_t>(f - 1)];
        // k is row-major. With NbPort 2, k = 3 gives row 2/2+1 = 2 and column 2%2+1 = 1.
        StoreComplex(v, data_.Get(f, (k - 1) / NbPort + 1, (k - 1) % NbPort + 1));
        return v;
    };
    WriteTextFileAtomic(TouchstoneFileName(fileName, NbPort),
                        TouchstoneNetworkText(NbPort, NbFreq, value, o, Touchstone.CommentLines));
    return true;
}
