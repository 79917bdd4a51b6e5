#pragma once
// A list of strings with the classic API (Add, Insert, Delete, Clear, Count,
// indexing, IndexOf, Text, LoadFromFile, SaveToFile). The items of combo boxes,
// list boxes and radio groups and the lines of memos are StringLists over their
// widget; MemStringList is a plain list in memory.
#include <functional>
#include <string>
#include <vector>

namespace plat {

class StringList {
public:
    virtual ~StringList() = default;
    virtual int Count() const = 0;
    // Index outside 0..Count()-1: RangeError.
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& s) = 0;
    virtual void Insert(int index, const std::string& s) = 0;  // 0..Count()
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // Appends; returns the new item's index.
    int Add(const std::string& s);
    std::string operator[](int index) const { return Get(index); }
    bool Empty() const { return Count() == 0; }
    // The first index of the text, the case of ASCII letters ignored; -1 when absent.
    int IndexOf(const std::string& s) const;
    // Every item followed by a line end ("\n").
    std::string Text() const;
    // Replaces the items by the lines of a text (LF, CRLF or CR; a final line end adds no item).
    void SetText(const std::string& text);
    std::vector<std::string> ToVector() const;
    void Assign(const std::vector<std::string>& items);
    void Assign(const StringList& other) { Assign(other.ToVector()); }
    // Through the program's text files: UTF-8 or Latin-1 read, UTF-8 written
    // whole or not at all. Failures throw InOutError.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

protected:
    // Replaces all items at once; lists over a widget do it in one step.
    virtual void AssignAll(const std::vector<std::string>& items);
    void CheckIndex(int index, int count) const;
};

// A list held in memory; OnChange runs after every change.
class MemStringList : public StringList {
public:
    MemStringList() = default;
    explicit MemStringList(std::vector<std::string> items) : items_(std::move(items)) {}
    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;
    const std::vector<std::string>& Items() const { return items_; }

    std::function<void()> OnChange;

protected:
    void AssignAll(const std::vector<std::string>& items) override;

private:
    void Changed() {
        if (OnChange) OnChange();
    }
    std::vector<std::string> items_;
};

}  // namespace plat
