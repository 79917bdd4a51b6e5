#pragma once
// The schematic and symbol text format (.sch, .sym): one reader that loads a file
// whole or inserts it into the schematic already in the tables, one writer, Save
// As, the placing outline's size, the insertion of a library symbol by its kind
// and the splitting of a wire under a dropped two-pin symbol.
#include <cstdint>
#include <string>
#include <string_view>

// The header line the writer puts first.
constexpr const char* SchematicFileHeader = "Rudevi 2.9";
// The first line of a user symbol file.
constexpr const char* UserSymbolFileHeader = "USER SYMBOL by Rudevi 2.9";

// A line being read by the number readers, and the position reached in it. The
// line is viewed: it must outlive the cursor.
struct FileLineCursor {
    std::string_view Text;
    size_t Pos = 0;
    bool AtEnd() const { return Pos >= Text.size(); }
};

// Reads an integer: blanks skipped, an optional '+', an optional '-', decimal
// digits; the character that ends the number is consumed. No digits give 0. A
// value beyond 32 bits sets err to 8 (format error) and gives 0.
std::int32_t ReadFileInteger(FileLineCursor& line, std::int32_t& err);
// Reads a real: blanks skipped, an optional sign, then the characters - . 0-9 E e
// up to another character (consumed), converted by ParseSpiceReal with default 1.0
// and bounds -100000 to 100000.
double ReadFileReal(FileLineCursor& line);
// The text after the first '#' of a line (at most 255 characters); empty without '#'.
std::string TextAfterHash(const std::string& line);

// Reader modes.
constexpr int rmOpen = 0;           // the caller has emptied the tables
constexpr int rmInsertAtClick = 1;  // the file box's far corner on ClickPoint
constexpr int rmInsertRight = 2;    // 50 units right of the present drawing, tops aligned
constexpr int rmInsertAtPoint = 3;  // offset by SymbolInsertPoint

// The message of a symbol whose SPICE text has more lines than a symbol holds
// (MaxSpiceLines); the reader refuses such a symbol and the file does not load.
std::string SpiceTextTooLongMessage(const std::string& symbol);

// Whether the file can be read and holds a drawing box, as every schematic
// does; when not, the read or format error is reported as the reader reports
// it, the status line says "Error loading <file>", and nothing else changes.
bool IsSchematicFile(const std::string& fileName);
// Reads a schematic or user-symbol file into the tables. Leaves SchematicModified
// true, CircuitExtracted false and CoreErrorCode 0; reports on the status line
// ("Loaded <file>" or "Error loading <file>"). False when the file did not load
// whole (missing, format error, truncated, a table full).
bool ParseSchematicFile(const std::string& fileName, int mode);
// Merges wires, purges, writes the file whole and makes it the current file.
void WriteSchematicFile(const std::string& fileName);
// The text WriteSchematicFile writes for the present tables (the tables are not
// purged and the schematic box is not recomputed here).
std::string SchematicFileText(const std::string& fileName);
// The main window's Save As command.
void SaveSchematicAs();
// Sets PlacingOutlineSize from the first "BB" line of an existing file.
void ReadSymbolBox(const std::string& fileName);
// Reads the library symbol of a kind: mode 0 where the user clicked, mode 3 at
// SymbolInsertPoint; other modes read nothing. The working folder is restored.
void InsertSymbolOfKind(std::int32_t kind, int mode);
// Splits a straight wire that runs under both pins of a dropped two-pin symbol.
void SplitLineUnderSymbol(int symbol);
