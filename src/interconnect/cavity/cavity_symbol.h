#pragma once
// The cavity model as a user symbol: a small box with one pin pair per access
// port, and a SPICE sub-circuit holding one parallel RLC resonator per mode
// (m, n) and, per port, a chain of ideal transformers (E, V and F sources) of
// ratio K_mn that couples the port to every mode. The impedance between the pins
// is then the modal sum of the cavity model.
#include "interconnect/cavity/cavity_model.h"

#include <string>
#include <vector>

// The text of the symbol file of the computed model `p` with its ports; `now`
// is the date and time written twice. A mode whose coupling K to a port is
// exactly zero couples nothing and gets no stage on that port's chain (1/K has
// no value); the chain's last written stage ends at the port's pin.
std::string CavitySymbolText(const CavityParameters& p, const std::vector<CavityPort>& ports,
                             const std::string& symbolName, const std::string& now);
// The file and symbol names of a chosen name: "<name without extension>.sym",
// and the bare name.
std::string CavitySymbolFileName(const std::string& chosen);
std::string CavitySymbolName(const std::string& fileName);
inline constexpr const char* CavitySymbolFilter = "Text file .sym|*.sym";
// "SPICE subcircuit" before any computation.
inline constexpr const char* CavityNoModelMessage = "Compute the cavity model before saving its subcircuit.";
