/*
 * Builds the plain texts and numbers of the Properties window from the schematic state: a count,
 * capacity and percentage for each table, the editing-file line, and the home folder with its
 * symbol library folder.
 */
#include "mainwindow/database_properties.h"

#include "schematic/tables.h"
#include "util/eng_number.h"
#include "util/file_io.h"
#include "util/globals.h"
#include "util/rounding.h"

namespace {

constexpr const char* ProgramVersion = "Rudevi 2.9";
constexpr const char* ProgramDate = "30 October 2026";

}  // namespace

TableFill TableFillOf(const std::string& caption, std::int32_t count, std::int32_t capacity) {
    TableFill f;
    f.Caption = caption;
    f.CountText = std::to_string(count) + "/" + std::to_string(capacity);
    // Computed in double, so the percentage keeps its fraction; 12 of 1024 gives 1.171875, so
    // Progress is 1 and FillText is "1.2% full".
    const double p = static_cast<double>(count) * 100 / capacity;
    f.Progress = RoundToInt(p);
    f.FillText = FormatFixed(p, 1) + "% full";
    return f;
}

std::vector<TableFill> SchematicTableFills() {
    const SchematicState& s = Sch();
    return {TableFillOf("Symbols : ", s.SymbolCount, MaxSymbols),
            TableFillOf("Nodes : ", s.NodeCount, MaxNodeIndex),
            TableFillOf("Lines :", s.WireCount, MaxWires),
            TableFillOf("Connectors:", s.ContactCount, MaxContacts)};
}

std::string PropertiesCaption() { return "Properties of " + Sch().CurrentFileName; }

std::string EditingFileLine() {
    return "\"" + Sch().CurrentFileName + "\" edited by " + ProgramVersion + " version " + ProgramDate;
}

void StoreHomeDirectory(const std::string& home) {
    // The shortened text is stored in both places, so StartDir and the IEEE folder always agree.
    const std::string dir = ShortText(home);
    Util().StartDir = dir;
    Sch().SymbolLibDir = JoinPath(dir, "IEEE");
}

std::string BrowseStartFolder(const std::string& home) {
    std::string dir = home;
    const size_t n = dir.size();
    // "/home/u/" becomes "/home/u", while "C:\" and "/" stay as they are.
    if (n > 1 && (dir.back() == '/' || dir.back() == '\\') && dir[n - 2] != ':') dir.pop_back();
    return dir;
}
