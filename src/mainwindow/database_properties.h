#pragma once
// What the "Properties" window shows and stores, as plain texts and numbers: the
// fill level of each schematic table, the editing file line, and the home
// directory with the symbol library folder that follows it.
#include <cstdint>
#include <string>
#include <vector>

struct TableFill {
    std::string Caption;    // "Symbols : ", "Nodes : ", "Lines :", "Connectors:"
    std::string CountText;  // count "/" capacity, e.g. "12/1024"
    int Progress = 0;       // percent, rounded half to even
    std::string FillText;   // percent with one decimal and "% full", e.g. "1.2% full"
};

// The fill of one table with count slots in use out of capacity.
TableFill TableFillOf(const std::string& caption, std::int32_t count, std::int32_t capacity);
// Symbols, nodes, lines and connectors of the schematic in force, in this order.
// The counts are the slots in use, deleted items included until a purge.
std::vector<TableFill> SchematicTableFills();

// "Properties of " and the current file name.
std::string PropertiesCaption();
// The current file name in double quotes, " edited by ", the program and its version.
std::string EditingFileLine();

// OK: StartDir becomes the home text (cut to 255 characters) and the symbol
// library folder that text followed by "\IEEE".
void StoreHomeDirectory(const std::string& home);
// The folder a folder dialog opens on for the typed home text: a trailing
// separator dropped unless it follows a drive colon or is the root.
std::string BrowseStartFolder(const std::string& home);
