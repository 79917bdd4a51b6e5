#pragma once
// Turns what was read from an IBIS file into a small equivalent circuit placed
// below the schematic: one pin (connector, package R-L-C, the buffer's C_comp and,
// on request, its clamp diodes and pull-up/pull-down transistors) or one supply
// shared by several pins (one R-L-C branch whose values are scaled for the pins
// in parallel, counted by SupplyPinCount). Everything goes through the schematic's own services, so the
// result is an ordinary, editable part of the drawing.
#include "ibis/reader/ibis_reader.h"

#include <cstdint>
#include <string>
#include <vector>

// Places the library symbol of a kind with its file coordinates offset by (x, y),
// leaving the insertion point as found. Returns the new symbol's slot, or 0 when
// nothing was added (unknown kind, missing library file, full table).
int PlaceLibrarySymbolAt(std::int32_t x, std::int32_t y, std::int32_t kind);
// Moves where a placed symbol's value and name are drawn to (x, y); nothing for
// slot 0.
void SetSymbolLabelAt(int symbol, std::int32_t x, std::int32_t y);

// The buffer devices placed since the IBIS window's last refresh; they number the
// devices' titles.
std::int32_t& IbisBufferDeviceCount();

// What "One pin into RLC" needs of the window: the selected pin's grid row (pin,
// signal, model, R, L, C), its index in the pin selector and the two check boxes.
struct PinToRlcRequest {
    IbisPinRow Row;
    int SelectedIndex = -1;  // -1: no pin selected
    bool Clamps = false;     // "Add Gnd/Power clamps"
    bool Transistors = false;  // "Add Pull Up/Pull Down"
    // The package's typical R, L and C (the window's edits): they stand for a
    // pin value the file gives as NA.
    std::string PackageR, PackageL, PackageC;
};

struct PinToRlcResult {
    std::string Refused;  // nothing placed: the message to show
    std::string Notice;   // placed; what was done with NA values, to show
};

// Places the circuit of one pin below the drawing. A value the file gives as
// NA never reaches the circuit (a simulator cannot read it): a pin's R, L or C
// takes the package's typical value, or without one the capacitor is left out
// and a series element is shorted; an NA C_comp leaves its capacitor out. The
// notice says which.
PinToRlcResult ConvertPinToRlc(const PinToRlcRequest& request);

// Places one R-L-C branch for a supply below the drawing, with the package values
// R, L and C, and scales its values for the pins that share the supply. Returns an
// empty text, or the message to show when nothing was placed (no supply chosen).
std::string ConvertSupplyToRlc(const std::string& supply, const std::string& r, const std::string& l,
                               const std::string& c, const std::vector<IbisPinRow>& pins);

// The value of k equal elements in parallel, for a symbol of the given kind and
// value text: capacitors add (pF), resistors and inductors (nH) divide. A value
// that does not parse keeps its text with "*k" or "/k" appended. Other kinds keep
// their value.
std::string MergedParallelValue(std::int32_t kind, const std::string& value, int k);

// Rewrites the values of the last five symbols (connector, R, L, C and ground of
// a branch just placed) for k pins in parallel; nothing for k <= 0 or when fewer
// than 4 symbols exist.
void MergeParallelValues(int k);
