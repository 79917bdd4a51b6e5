/*
 * Turns the computed cavity model into symbol-file text. The model's parameters are copied into a
 * ModalSymbolPlane, its ports are named P1, P2 and so on, and each line from WriteModalSymbol is
 * collected into one string ending in a newline.
 */
#include "interconnect/cavity/cavity_symbol.h"

#include "interconnect/cavity/modal_symbol.h"
#include "util/text_words.h"

std::string CavitySymbolFileName(const std::string& chosen) { return StripExtension(chosen) + ".sym"; }

// The bare name without directory or extension.
std::string CavitySymbolName(const std::string& fileName) { return ExtractFileNamePart(StripExtension(fileName)); }

std::string CavitySymbolText(const CavityParameters& p, const std::vector<CavityPort>& ports,
                             const std::string& symbolName, const std::string& now) {
    // The fields are listed in ModalSymbolPlane's declaration order.
    const ModalSymbolPlane plane{p.Epsr, p.TanLoss, p.Cond, p.Width, p.Length, p.Thick, p.OrderM, p.OrderN};
    std::vector<ModalSymbolPort> pins;
    for (std::size_t k = 0; k < ports.size(); ++k)
        pins.push_back({"P" + std::to_string(k + 1), ports[k].X, ports[k].Y, ports[k].W});
    std::string text;
    // Empty options are passed, so no comment block is written.
    WriteModalSymbol(plane, pins, symbolName, now, {}, [&text](std::string_view l) {
        text += l;
        text += '\n';
    });
    return text;
}
