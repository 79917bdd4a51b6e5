/*
 * Maps a trend model index to a line load kind through a fixed table, writes the six component
 * values to load 1 of a line by parameter key, and evaluates load 1's impedance at one frequency,
 * returning NaN in both parts when the line reports a failure.
 */
#include "interconnect/lines/trend_loads.h"

#include <array>
#include <limits>

namespace {

// Index order is the model list's order: model 0 is res, model 12 is RL_ser_RC_par.
constexpr std::array<ElectricLoadType, 13> ModelKinds = {
    res,    induc,  capa,    RC_ser,  RC_par,       RL_ser,       RL_par,
    LC_ser, LC_par, RLC_ser, RLC_par, RL_ser_C_par, RL_ser_RC_par};

}  // namespace

bool TrendLoadKind(int model, ElectricLoadType& kind) {
    if (model < 0 || model >= static_cast<int>(ModelKinds.size())) return false;
    kind = ModelKinds[static_cast<std::size_t>(model)];
    return true;
}

bool SetTrendLoad(rlcgLine& line, int model, const TrendComponents& values) {
    line.EraseErrorMessage();
    ElectricLoadType kind;
    // An index outside the table leaves load 1's kind unchanged, but the six values are still
    // written.
    if (TrendLoadKind(model, kind)) line.SetLoadType(1, kind);
    const std::pair<const char*, double> fields[] = {{"Res_s1", values.Rs}, {"Induc_s1", values.Ls},
                                                     {"Capa_s1", values.Cs}, {"Res_p1", values.Rp},
                                                     {"Induc_p1", values.Lp}, {"Capa_p1", values.Cp}};
    // Keys are written in the order Rs, Ls, Cs, Rp, Lp, Cp; the first refused value stops the
    // loop, and the keys before it stay set.
    for (const auto& [key, value] : fields)
        if (!line.SetParamIn(key, value)) return false;
    return true;
}

complexe TrendLoadImpedance(rlcgLine& line, double f) {
    line.EraseErrorMessage();
    const complexe z = line.ComputeLoadImpedance(line.Load1, f, 0, 0);
    if (line.StatusrlcgLine) return z;
    // The failure is cleared here so that the next call starts without it.
    line.EraseErrorMessage();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return MakeComplex(nan, nan);
}
