/*
 * Computes derived curves from an SParamMatrix source and writes them to Touchstone or text files.
 * PrepareDerivedBuffer fills the source's buffer with the curve's quantity. In mixed mode it sets
 * the terminal pairs, copies the core into the buffer and converts it; otherwise it calls an
 * extraction or conversion routine of the matrix. DerivedCurveValues then reads one buffer element
 * per frequency point. The save functions replace the source's comment lines and Touchstone format
 * before writing the buffer. Saved turns a false write or a RudeviError into the message text.
 */
#include "sparam/analysis/sparam_extraction.h"

#include "util/eng_number.h"
#include "util/errors.h"
#include "util/file_io.h"
#include "util/path_names.h"

namespace {

// Runs a save; empty when the file was written, otherwise why not.
template <typename Write>
std::string Saved(Write write) {
    try {
        // A false return gives the bare error text; only RudeviError is caught, so other
        // exceptions reach the caller.
        return write() ? std::string() : std::string(TouchstoneExportError);
    } catch (const RudeviError& e) {
        return TouchstoneExportFailure(e);
    }
}

}  // namespace

std::string TouchstoneExportFailure(const std::exception& e) {
    const std::string lead = TouchstoneExportError;
    // An InOutError gets its own NotSavedSentence; any other exception appends its what() text.
    if (const auto* io = dynamic_cast<const InOutError*>(&e)) return lead + " " + NotSavedSentence(*io);
    return lead + " " + e.what();
}

namespace {

std::vector<complexe> BufferElement(const SParamMatrix& source, int row, int col) {
    std::vector<complexe> v;
    // Frequency points are 1-based, so element f - 1 of the result is point f.
    for (int f = 1; f <= source.GetFreqNb(); ++f) v.push_back(source.GetMatrixBufferComplex(f, row, col));
    return v;
}

void DefinePairs(SParamMatrix& source, const DerivedCurve& curve) {
    source.DefineNbPortMixte();
    source.DefinePortMixte(1, curve.Plus[0], curve.Minus[0]);
    if (source.GetPortNumber() == 4) source.DefinePortMixte(2, curve.Plus[1], curve.Minus[1]);
}

}  // namespace

bool IsExtractionType(TypeSParam type) {
    return type == TypeSParam::Zseries || type == TypeSParam::Zparallel || type == TypeSParam::L ||
           type == TypeSParam::C;
}

void PrepareDerivedBuffer(SParamMatrix& source, const DerivedCurve& curve) {
    if (curve.Mode == TypeMode::Mixed) {
        DefinePairs(source, curve);
        // The core is copied in first so the conversion starts from single-ended data rather than
        // whatever the buffer held.
        source.TransferCoreToBufferMatrix();
        if (curve.Type == TypeSParam::Z) source.ConvertZ_SEtoMM();
        else if (curve.Type == TypeSParam::Y) source.ConvertY_SEtoMM();
        else source.ConvertS_SEtoMM();
        return;
    }
    switch (curve.Type) {
    case TypeSParam::Zseries: source.ComputeZseries(); break;
    case TypeSParam::Zparallel: source.ComputeZparallel(); break;
    // ComputeL and ComputeC get the chosen element; the series and shunt computations take none.
    case TypeSParam::L: source.ComputeL(curve.Row, curve.Col); break;
    case TypeSParam::C: source.ComputeC(curve.Row, curve.Col); break;
    // S, Z, Y and ABCD go through the plain buffer conversion.
    default: source.ConvertBufferMatrix(curve.Type); break;
    }
}

std::vector<complexe> DerivedCurveValues(SParamMatrix& source, const DerivedCurve& curve) {
    PrepareDerivedBuffer(source, curve);
    return BufferElement(source, curve.Row, curve.Col);
}

std::vector<complexe> DerivedSmithValues(SParamMatrix& source, const DerivedCurve& curve) {
    if (curve.Mode != TypeMode::Mixed) {
        std::vector<complexe> v;
        // Single-ended curves read the core directly, leaving the buffer as it was.
        for (int f = 1; f <= source.GetFreqNb(); ++f) v.push_back(source.GetMatrixCoreComplex(f, curve.Row, curve.Col));
        return v;
    }
    // A copy with type S, so the Smith chart gets mixed-mode S whatever the curve's own type; the
    // caller's curve is unchanged.
    DerivedCurve s = curve;
    s.Type = TypeSParam::S;
    return DerivedCurveValues(source, s);
}

std::string MixedTerminalsMessage(int ports, const DerivedCurve& curve) {
    const int p1 = curve.Plus[0], m1 = curve.Minus[0];
    // Fewer than four ports have only mixed port 1 to check.
    if (ports != 4) return p1 == m1 ? "The mixed ports are not correctly defined." : "";
    const int p2 = curve.Plus[1], m2 = curve.Minus[1];
    if (p1 == m1) return "The mixed port 1 is not correctly defined.";
    // Port 2's terminals must differ from each other and from port 1's. For example, Plus {1, 3}
    // and Minus {2, 1} fail because m2 equals p1.
    if (p2 == m2 || p2 == p1 || p2 == m1 || m2 == p1 || m2 == m1) return "The mixed port 2 is not correctly defined.";
    return "";
}

std::string ExtractionOriginLine(bool measurement, const std::string& fileText) {
    return (measurement ? "Measurement from file: " : "Simulation result from file: ") + fileText;
}

std::string SaveExtractionTouchstone(SParamMatrix& source, const std::string& chosen, const std::string& origin) {
    // Old comment lines are dropped so each file carries only this origin and the port list.
    source.ClearCommentLines();
    source.AddCommentLine(origin);
    source.AddPortListToComment();
    source.Touchstone.FormatFreq = "HZ";
    // Touchstone "DB" is dB and angle, "MA" magnitude and angle.
    source.Touchstone.FormatData = source.GetFormatData() == TypeSParam::Zparallel ? "DB" : "MA";
    return Saved([&] { return source.WriteBufferTouchstone(chosen); });
}

std::string SaveMixedModeTouchstone(SParamMatrix& source, const std::string& chosen, const std::string& fileText) {
    source.ClearCommentLines();
    source.AddCommentLine("Simulation or Measurement result from file: " + fileText);
    source.AddCommentLine("Parameters expressed in mixed-mode.");
    source.AddPortListToComment();
    source.Touchstone.FormatFreq = "HZ";
    source.Touchstone.FormatData = "MA";
    return Saved([&] { return source.WriteBufferTouchstone(chosen); });
}

std::string ExtractionTableFileName(const std::string& chosen) { return ReplaceExtension(chosen, ".txt"); }

std::string ExtractionTableText(SParamMatrix& source, const DerivedCurve& curve, const std::string& elementName,
                                const std::string& origin) {
    // Every type other than C is labelled as inductance.
    const bool capacitance = curve.Type == TypeSParam::C;
    // This overwrites the source's buffer with the L or C values.
    const std::vector<complexe> v = DerivedCurveValues(source, curve);
    std::string text = origin + "\n";
    text += std::string(capacitance ? "Extraction of capacitance based on " : "Extraction of inductance based on ") +
            elementName + "\n";
    text += capacitance ? "Frequency (Hz)   C (F)\n" : "Frequency (Hz)   L (H)\n";
    for (int f = 1; f <= source.GetFreqNb(); ++f)
        text += FloatToStrDot(source.GetFreqPt(f)) + "  " + FloatToStrDot(v[static_cast<std::size_t>(f - 1)].Re) + "\n";
    return text;
}
