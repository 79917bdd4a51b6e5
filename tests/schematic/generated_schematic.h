#pragma once
// A schematic generated from a seed: symbols with pins, straight, point-like and
// slanted wires and contacts on a coarse grid, so that wires continue, overlap,
// nest and cross each other and contacts sit on ends, runs and empty places.
// Symbol names repeat with varying case (and include "vss") so that name clashes
// occur. The same seed always gives the same tables.
#include "schematic/symbol_kinds.h"
#include "schematic/tables.h"

#include <cstdint>
#include <string>

struct GeneratedShape {
    std::uint32_t seed;
    int symbols, wires, contacts;
    int span;  // grid points per axis; a small span crowds the items together
};

// A small deterministic generator (the same numbers on every platform). Two
// draws never share an expression whose order of evaluation the language leaves
// open (function arguments, operands of +), so that every compiler builds the
// same schematic; where they once did, they are now drawn in the order GCC
// took, which the recorded fingerprints hold.
class SeedSequence {
public:
    explicit SeedSequence(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_;
};

inline void BuildGeneratedSchematic(const GeneratedShape& shape) {
    SeedSequence rng(shape.seed);
    constexpr int kGrid = 10;
    auto coordinate = [&] { return rng.Below(shape.span) * kGrid; };
    static const char* const kNames[] = {"R1", "r1", "C2", "L3", "vss", "VSS", "Q4", "x5"};
    std::int32_t err = 0;
    for (int i = 0; i < shape.symbols; ++i) {
        AddSymbol("S", err);
        const int s = Sch().SymbolCount;
        PlacedSymbol& p = Sch().Symbols[s];
        const int x = coordinate(), y = coordinate();
        p.Box = p.Rect = {x - 5, y - 5, x + 25, y + 5};
        p.SymbolName = rng.Below(4) == 0 ? kNames[rng.Below(8)] : "U" + std::to_string(i);
        const int kind = rng.Below(20);
        if (kind == 0) {
            p.Kind = skGround;
            AddPin(s, x, y, '?', "g", err);
        } else if (kind < 3) {
            p.Kind = skNodeArrow;
            const int number = rng.Below(5);
            p.Props[1] = std::string(rng.Below(2) ? "n" : "N") + std::to_string(number);
            AddPin(s, x, y, '?', "a", err);
        } else {
            p.Kind = skResistor;
            AddPin(s, x, y, '?', "a", err);
            AddPin(s, x + 2 * kGrid, y, '?', "b", err);
        }
    }
    for (int i = 0; i < shape.wires; ++i) {
        const int kind = rng.Below(20);
        const int x = coordinate(), y = coordinate();
        if (kind < 9)
            AddLine(x, y, coordinate(), y, err);
        else if (kind < 18)
            AddLine(x, y, x, coordinate(), err);
        else if (kind == 18)
            AddLine(x, y, x, y, err);
        else {
            const int y2 = coordinate(), x2 = coordinate();
            AddLine(x, y, x2, y2, err);
        }
    }
    for (int i = 0; i < shape.contacts; ++i) {
        // Mostly on a wire end, else anywhere.
        const int w = 1 + rng.Below(Sch().WireCount > 0 ? Sch().WireCount : 1);
        if (Sch().WireCount > 0 && rng.Below(3) != 0) {
            const SchematicWire& wire = Sch().Wires[w];
            rng.Below(2) ? AddContact(wire.X1, wire.Y1, err) : AddContact(wire.X2, wire.Y2, err);
        } else {
            const int y = coordinate(), x = coordinate();
            AddContact(x, y, err);
        }
    }
    // Some items deleted, as an edit leaves them before the purge.
    for (int i = 1; i <= Sch().WireCount; ++i)
        if (rng.Below(40) == 0) Sch().Wires[i].State = 0;
    for (int i = 1; i <= Sch().SymbolCount; ++i)
        if (rng.Below(40) == 0) Sch().Symbols[i].Active = 0;
}

// FNV-1a over the values fed to it: a fingerprint of the tables after a pass.
class Fingerprint {
public:
    void Add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= static_cast<std::uint8_t>(v >> (8 * i));
            hash_ *= 1099511628211ull;
        }
    }
    void Add(const std::string& s) {
        Add(static_cast<std::int64_t>(s.size()));
        for (char c : s) Add(static_cast<std::int64_t>(c));
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};
