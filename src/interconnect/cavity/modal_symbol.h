#pragma once
// The cavity model of a plane pair as a user symbol, shared by the cavity
// window and the power-ground plane tool: a box with one pin pair per port
// (its name and "Ref" + number), and a SPICE sub-circuit holding one parallel
// RLC resonator per mode (m, n) and, per port, a chain of ideal transformers
// (E, V and F sources) of ratio K_mn that couples the port to every mode. The
// impedance between two ports is then the sum over the modes of K_p K_q times
// the mode's resonator impedance.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ModalSymbolPlane {
    double Epsr = 4.5, TanLoss = 0.01, Cond = 5.6e7;  // S/m
    double Width = 0.1, Length = 0.1, Thick = 0.0016;  // m
    int OrderM = 0, OrderN = 0;                        // highest mode indices
};

// A port: its pin name, the centre from the plane's corner along the width (X)
// and the length (Y) and the side W of the square port, in metres.
struct ModalSymbolPort {
    std::string Name;
    double X = 0, Y = 0, W = 0;
};

struct ModalSymbolOptions {
    // Comment lines written after the creation line, between "SPI *" lines.
    std::vector<std::string> Comments;
    // A stage whose |K| is below this couples nothing and is not written; a K
    // of exactly zero is never written (1/K has no value).
    double NegligibleCoupling = 0;
};

struct ModalSymbolCount {
    std::int64_t SpiceLines = 0, Stages = 0, Dropped = 0;
};

// K of a port for mode (m, n).
double ModalCoupling(const ModalSymbolPlane& p, const ModalSymbolPort& port, int m, int n);
// The counts of the text WriteModalSymbol would write.
ModalSymbolCount CountModalSymbol(const ModalSymbolPlane& p, const std::vector<ModalSymbolPort>& ports,
                                  const ModalSymbolOptions& options);
// Gives the symbol file line by line (without line ends) to `line`; `now` is
// the date and time written twice.
void WriteModalSymbol(const ModalSymbolPlane& p, const std::vector<ModalSymbolPort>& ports,
                      const std::string& symbolName, const std::string& now, const ModalSymbolOptions& options,
                      const std::function<void(std::string_view)>& line);
