// SParamMatrix's files: Touchstone files through the program's one reader and
// writer, and the simulator results of a ".spc" description.
#include "sparam/data/sparam_matrix.h"

#include "sparam/viewer/sparam_data.h"
#include "util/ascii.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/text_words.h"

namespace {

// Joins the names with ", ". An empty list gives an empty string.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

}  // namespace

bool SParamMatrix::ReadTouchstone(const std::string& fileName) {
    TouchstoneNetwork t;
    // The reader refuses files with more than MaxNbPort ports or more than 4001 points, and writes
    // its reason into MessageError.
    if (!ReadTouchstoneFor(fileName, MaxNbPort, SParamMatrixMaxFreq, t, MessageError)) {
        StatusSparam = false;
        return false;
    }
    const int n = t.Ports;
    Touchstone.Describe(fileName, t);
    // 'A' becomes "ABCD"; any other parameter letter becomes a one-letter name. Letters that are
    // not a known kind map to T, which the core conversion leaves alone.
    Touchstone.typeDataString = t.Parameter == 'A' ? "ABCD" : std::string(1, t.Parameter);
    Touchstone.typeDataSparam = ConvertStringToTypeSParam(Touchstone.typeDataString);

    SetPortNumber(n);
    for (int k = 1; k <= n; ++k) {
        SetPortName(k, FloatToStrDot(k));
        // Each port gets the option line's reference for it as a real impedance.
        SetPortImpedanceCarac(k, {t.Options.Reference(k, n), 0});
    }
    // The loop runs over NbFreq, which is the clamped point count.
    SetFreqNb(t.Points());
    for (int f = 1; f <= NbFreq; ++f) {
        Freq[static_cast<std::size_t>(f - 1)] = t.Freq[static_cast<std::size_t>(f - 1)];
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) FillMatrixCoreComplex(f, i, j, t.At(f, i, j));
    }
    // Must come after the references are set, because the conversion reads References(). S data
    // and ABCD on other than 2 ports stay as read.
    ConvertCoreMatrixParamsToS(Touchstone.typeDataSparam);
    UpdateLinOrLogFreq();
    Generate_ZcMatrix();
    TransferCoreToBufferMatrix();
    StatusSparam = true;
    return true;
}

TouchstoneWriteOptions SParamMatrix::WriteOptions() const {
    // One R when the ports share it, one per port otherwise.
    std::vector<double> references;
    bool same = true;
    for (int k = 1; k <= NbPort; ++k) {
        references.push_back(ZcPort[static_cast<std::size_t>(k - 1)].Re);
        // Only real parts are compared, each against port 1's. For example, 50, 50, 75 keeps three
        // values, while 50, 50 collapses to one.
        same = same && references.back() == references.front();
    }
    // With no ports, the single reference is DefaultZcPort.Re.
    if (references.empty()) references.push_back(DefaultZcPort.Re);
    if (same) references.resize(1);
    return Touchstone.WriteOptions('S', std::move(references));
}

std::string SParamMatrix::GetHeaderLine() const {
    const std::string text = TouchstoneNetworkText(NbPort, 0, {}, WriteOptions(), {});
    // Renders an empty network and keeps the text up to the first newline. Without a newline, the
    // whole text is returned.
    return text.substr(0, text.find('\n'));
}

// Writes `ports` ports of `data`; with one port, element (row0, col0): (1, 1) of
// a one-port set, (1, 2) for the one-port impedance of a series or shunt part.
void SParamMatrix::WriteData(const PortDataStore& data, int ports, int row0, int col0, const std::string& fileName,
                             TouchstoneWriteOptions options) {
    const auto value = [&](int f, int k) {
        // A multi-port file walks the row-major index k. A one-port file always takes the fixed
        // element.
        const Point2DTypeInt at = ports == 1 ? Point2DTypeInt{row0, col0} : ReturnRowColNumPort(k);
        SType v;
        v.freq = Freq[static_cast<std::size_t>(f - 1)];
        StoreComplex(v, data.Get(f, at.x, at.y));
        return v;
    };
    // A one-port file carries only the first reference.
    if (ports == 1) options.references.resize(1);
    WriteTextFileAtomic(TouchstoneFileName(fileName, ports),
                        TouchstoneNetworkText(ports, NbFreq, value, options, Touchstone.CommentLines));
}

bool SParamMatrix::WriteTouchstone(const std::string& fileName) {
    // Writes core_, not the buffer, and reports true without checking the write.
    WriteData(core_, NbPort, 1, 1, fileName, WriteOptions());
    return true;
}

bool SParamMatrix::WriteBufferTouchstone(const std::string& fileName) {
    TouchstoneWriteOptions options = WriteOptions();
    switch (FormatParam) {
    case TypeSParam::Zseries:
    case TypeSParam::Zparallel:
        options.parameter = 'Z';
        // A series or shunt result is written as a one-port Z file of buffer element (1, 2).
        WriteData(buffer_, 1, 1, 2, fileName, options);
        return true;
    case TypeSParam::S:
    case TypeSParam::Z:
    case TypeSParam::Y:
        options.parameter = FormatParam == TypeSParam::S ? 'S' : FormatParam == TypeSParam::Z ? 'Z' : 'Y';
        // Mixed-mode S, Z or Y is written as an n-port file in the same way as single-ended data.
        WriteData(buffer_, NbPort, 1, 1, fileName, options);
        return true;
    // ABCD, T, L and C write nothing.
    default: return false;
    }
}

void SParamMatrix::AddCommentLine(const std::string& line) { Touchstone.AddCommentLine(line); }

void SParamMatrix::AddPortListToComment() {
    for (int k = 1; k <= NbPort; ++k) AddCommentLine(" Port " + std::to_string(k) + " : " + GetPortName(k));
}

bool SParamMatrix::readSPCFile(const std::string& fileName) {
    const std::vector<std::string> lines = ReadTextLines(fileName);
    // The port count comes from the first line, or from an empty string when the file has no
    // lines.
    const int n = SpcPortCount(lines.empty() ? std::string() : lines.front());
    // Any count that SetPortNumber has to clamp fails here. NbPort is left at the clamped value.
    if (SetPortNumber(n) != n) {
        StatusSparam = false;
        MessageError = "The simulation file contains too many ports (" + std::to_string(MaxNbPort) + " ports max).";
        return false;
    }
    StatusSparam = true;
    // Defaults go first, so ports the description leaves out keep "Port<k>" and DefaultZcPort.
    SetAllPortImpedanceCaracDefault();
    SetAllPortDefaultName();
    const SimulatedSParams sim = ReadSpcFile(fileName);
    for (std::size_t k = 0; k < sim.PortNames.size() && static_cast<int>(k) < n; ++k)
        SetPortName(static_cast<int>(k) + 1, sim.PortNames[k]);
    for (std::size_t k = 0; k < sim.Impedances.size() && static_cast<int>(k) < n; ++k)
        SetPortImpedanceCarac(static_cast<int>(k) + 1, {sim.Impedances[k], 0});
    // Without entries, NbFreq keeps its previous value.
    if (!sim.Entries.empty()) SetFreqNb(sim.S.PointCount());
    for (std::size_t p = 0; p < sim.Entries.size(); ++p) {
        const Point2DTypeInt at = ReturnRowColNumPort(sim.Entries[p]);
        for (int f = 1; f <= NbFreq; ++f) {
            const SType& v = sim.S.At(static_cast<int>(p) + 1, f);
            // Every entry rewrites the frequency list, so the last entry's frequencies are the
            // ones kept.
            Freq[static_cast<std::size_t>(f - 1)] = v.freq;
            FillMatrixCoreComplex(f, at.x, at.y, ComplexOfPoint(v));
        }
    }
    // Runs even when results are missing, so the buffer shows the data that were read.
    UpdateLinOrLogFreq();
    Generate_ZcMatrix();
    TransferCoreToBufferMatrix();
    if (!sim.Missing.empty()) {
        StatusSparam = false;
        MessageError = "Simulation results not found: " + JoinNames(sim.Missing) + ".";
        return false;
    }
    // With no entries the result is false, while StatusSparam stays true and no message is set.
    return !sim.Entries.empty();
}
