#pragma once
// A block of items that a tool adds to the open schematic (a line's cells, a
// test bench) must not join the user's circuit by accident. The tool marks the
// tables before it places the block; afterwards, when any added item touches an
// item that was there before, the whole block moves down below the extent of
// the older items, so no pin lands on an older pin or wire.
#include <cstdint>

// How many records each table held when the mark was taken.
struct TableMark {
    std::int32_t Symbols = 0, Wires = 0, Contacts = 0, Texts = 0;
};
TableMark MarkTables();

// The gap left between the older items and a block moved below them.
inline constexpr std::int32_t BlockGap = 40;

// Moves the items added since the mark straight down below the older items when
// any of them touches an older symbol's box, wire, contact or text (their
// boxes overlapping or meeting). Returns the distance moved, 0 when the block
// stays where it was placed.
std::int32_t MoveAddedBlockClear(const TableMark& mark);
