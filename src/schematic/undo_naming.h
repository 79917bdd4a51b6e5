#pragma once
// Two services that the editing operations share: the one-step undo of the last
// editing step (Sch().LastActionKind, kinds uk* of tables.h), and the instance
// names of symbols entering the schematic (per-family counters, and unique names
// for copies).
#include <string>

// Reverses the last editing step and forgets it; with none, says so.
void UndoLastAction();

// The start of every selection: LastActionKind := ukUndelete and no item is marked
// as removed. A delete then sets UndeleteMark on each symbol, wire and contact it
// removes, and the undo brings back exactly those; a pick marks nothing.
void StartUndeleteRecord();

// Names the last symbol of the table (slot SymbolCount) by its kind: the family's
// counter advances, and a symbol still carrying its library name gets the family's
// prefix and the first number from the counter on whose name no other symbol has.
// A user sub-circuit keeps the name it was given unless that name is empty, is the
// placeholder its symbol file carries (its model name, Title) or another symbol's.
void AutoNameSymbol();
// Whether any symbol slot, deleted ones included, has exactly this name.
bool SymbolNameInUse(const std::string& name);
// The name itself when unused, else its leading letters (or "Sym_") followed by the
// first unused number from 1 (1000 at most).
std::string MakeUniqueSymbolName(const std::string& name);
// Every naming counter back to 0 (new schematic, open).
void ResetNamingCounters();
// The prefix followed by n in decimal ("R" and 3 give "R3").
std::string NumberedName(std::string prefix, long long n);
