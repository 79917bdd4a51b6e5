/*
 * Builds the control-script lines of a parametric sweep from the ParamSweep state. Each line goes
 * to the caller's sink, and each analysis run goes to the caller's point writer. Every parameter
 * is one of three kinds: the temperature entry, an element of a vector source (component names
 * beginning with VECT), or a plain component or model parameter. For each combination from
 * ForEachCombination, the script first writes the temperature and plain commands in parameter
 * order, then one vector alter for each source that a parameter changed, and finally the point
 * run.
 */
#include "spice/parametric/parametric_script.h"

#include "spice/parametric/parametric_values.h"
#include "util/eng_number.h"

#include <algorithm>
#include <vector>

namespace {

enum class ParamKind { Plain, Temperature, SourceElement };

ParamKind KindOf(const ParamType& p) {
    if (p.compo_name == TemperatureEntry) return ParamKind::Temperature;
    // A name shorter than four characters, or one not starting with VECT, is a plain parameter.
    if (p.compo_name.size() < 4 || p.compo_name.compare(0, 4, "VECT") != 0) return ParamKind::Plain;
    return ParamKind::SourceElement;
}

// The first swept source with an element swept by parameter k; 0 when none.
int SourceOf(const ParametricState& st, int k) {
    // Swept sources are numbered from 1. A nonzero ElementIndex[k] means parameter k sweeps an
    // element of that source, and the first match wins.
    for (int v = 1; v <= st.VectorSweepCount; ++v)
        if (st.VectorSweeps[v].ElementIndex[k] != 0) return v;
    return 0;
}

std::string Bracketed(const std::vector<std::string>& elements, SweepCommandForm form) {
    // For example, the elements 1 and 2 become "[ 1 2 ]" for ngspice and "[1 2]" for WinSPICE.
    const bool blanks = form == SweepCommandForm::Ngspice;
    std::string text = blanks ? "[ " : "[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) text += ' ';
        text += elements[i];
    }
    text += blanks ? " ]" : "]";
    return text;
}

}  // namespace

void WriteParametricScript(int count, const std::string& analysis, const std::string& signals, bool uic,
                           SweepCommandForm form, const NetlistLineSink& line, const SweepPointRunWriter& pointRun) {
    const ParametricState& st = ParamSweep();
    // Clamping keeps every SweepParams index within the array.
    count = std::clamp(count, 0, MaxSweepParams);
    line("echo ");
    for (int k = 1; k <= count; ++k) {
        const ParamType& p = st.SweepParams[k];
        line("echo Parameter: " + p.compo_name + " / " + p.param_name);
        line("echo Swept from " + FloatToStrDot(p.start) + " to " + FloatToStrDot(p.stop));
    }
    line("echo ");

    ForEachCombination(st, count, [&](const std::array<int, MaxSweepParams + 1>& index) {
        // The source vectors as the netlist holds them, with the swept elements
        // replaced; the last parameter that changes a source names it.
        std::vector<std::vector<std::string>> vectors(st.VectorSweepCount + 1);
        std::vector<int> lastChanger(st.VectorSweepCount + 1, 0);
        for (int v = 1; v <= st.VectorSweepCount; ++v) {
            const VectorSourceType& src = st.VectorSourceList.at(st.VectorSweeps[v].CompoIndex);
            // Vectors are rebuilt from the netlist's values for every combination, so elements
            // that no parameter sweeps keep their original values. Element 0 is skipped, and at
            // most 10 elements are copied.
            vectors[v].assign(src.Vector.begin() + 1, src.Vector.begin() + 1 + std::clamp(src.NbElement, 0, 10));
        }
        // Commands in parameter order: plain and temperature parameters each
        // have one; a source element changes its source's vector.
        std::vector<std::string> commands;
        for (int k = 1; k <= count; ++k) {
            const ParamType& p = st.SweepParams[k];
            // index[k] selects which of parameter k's values this combination uses.
            const std::string& x = p.value[index[k]];
            switch (KindOf(p)) {
                case ParamKind::Temperature:
                    commands.push_back("set TEMP=" + x);
                    break;
                case ParamKind::Plain: {
                    // Only ngspice model parameters use altermod; everything else, and every
                    // parameter under WinSPICE, uses alter.
                    const bool model = form == SweepCommandForm::Ngspice && p.IsAModel;
                    commands.push_back((model ? "altermod @" : "alter @") + p.compo_name + "[" + p.param_name +
                                       "] = " + x);
                    break;
                }
                case ParamKind::SourceElement: {
                    const int v = SourceOf(st, k);
                    // An element parameter tied to no swept source writes nothing.
                    if (v == 0) break;
                    const int e = st.VectorSweeps[v].ElementIndex[k];
                    // An element number outside the copied vector is ignored, but the source is
                    // still marked as changed and is rewritten with its current values.
                    if (e >= 1 && e <= static_cast<int>(vectors[v].size())) vectors[v][e - 1] = x;
                    lastChanger[v] = k;
                    break;
                }
            }
        }
        for (const std::string& c : commands) line(c);
        for (int v = 1; v <= st.VectorSweepCount; ++v) {
            if (lastChanger[v] == 0) continue;
            const ParamType& p = st.SweepParams[lastChanger[v]];
            // The alter names the source by the model_name of the last parameter that changed it.
            line("alter @" + p.model_name + "[" + p.param_name + "] = " + Bracketed(vectors[v], form));
        }
        // The point run comes after all the change commands, so the analysis sees this
        // combination's values.
        pointRun(analysis, CombinationSuffix(st, count, index), signals, uic);
    });
}
