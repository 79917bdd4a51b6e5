/*
 * Implements the StringList operations that are built only from the virtual primitives, plus
 * MemStringList's storage in a vector. Every MemStringList change calls OnChange once, including a
 * whole replacement through AssignAll.
 */
#include "platform/strings.h"

#include "util/ascii.h"
#include "util/errors.h"
#include "util/file_io.h"

namespace plat {


// count is an exclusive bound: Insert passes Count()+1, so appending at index Count() is allowed.
void StringList::CheckIndex(int index, int count) const {
    if (index < 0 || index >= count) throw RangeError();
}

int StringList::Add(const std::string& s) {
    const int index = Count();
    Insert(index, s);
    return index;
}

int StringList::IndexOf(const std::string& s) const {
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (SameTextNoCase(Get(i), s)) return i;
    return -1;
}

// An empty list gives an empty string; a list with one empty item gives a single line end.
std::string StringList::Text() const {
    std::string out;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        out += Get(i);
        out += '\n';
    }
    return out;
}

void StringList::SetText(const std::string& text) { AssignAll(SplitTextLines(text)); }

std::vector<std::string> StringList::ToVector() const {
    std::vector<std::string> v;
    const int n = Count();
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v.push_back(Get(i));
    return v;
}

void StringList::Assign(const std::vector<std::string>& items) { AssignAll(items); }

// This base version clears and then inserts item by item, so a subclass that does not override it
// sees one change per item.
void StringList::AssignAll(const std::vector<std::string>& items) {
    Clear();
    for (const std::string& s : items) Insert(Count(), s);
}

// ReadTextLines runs before AssignAll, so a read that throws leaves the items as they were.
void StringList::LoadFromFile(const std::string& path) { AssignAll(ReadTextLines(path)); }

void StringList::SaveToFile(const std::string& path) const { WriteTextLinesAtomic(path, ToVector()); }

std::string MemStringList::Get(int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<size_t>(index)];
}

void MemStringList::Put(int index, const std::string& s) {
    CheckIndex(index, Count());
    items_[static_cast<size_t>(index)] = s;
    Changed();
}

void MemStringList::Insert(int index, const std::string& s) {
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, s);
    Changed();
}

void MemStringList::Delete(int index) {
    CheckIndex(index, Count());
    items_.erase(items_.begin() + index);
    Changed();
}

void MemStringList::Clear() {
    items_.clear();
    Changed();
}

void MemStringList::AssignAll(const std::vector<std::string>& items) {
    items_ = items;
    Changed();
}

}  // namespace plat
