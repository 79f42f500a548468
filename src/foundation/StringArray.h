// Lists of strings with a selected index. The slots past count keep their
// old text so a list that shrinks and grows again reuses its strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SLV {

class File;

class StringArray
{
public:
    // Exactly capacity strings long.
    std::vector<std::string> strings;
    int32_t count = 0;
    int32_t capacity = 0;
    // Strings added by Add and InsertNew when full.
    int32_t growStep = 1;
    int32_t selected = -1;

    // False without change for a negative size or count > capacity; keeps the
    // selection inside the new count.
    bool SetSize(int newCount, int newCapacity);
    bool SetCount(int newCount);
    bool Clear();
    // Appends and selects the new string.
    bool Add(const std::string& text);
    // Inserts an empty string after the selected one (at the end when none is
    // selected) and selects it.
    bool InsertNew();
    bool RemoveAt(int index);
    // Removes the first string equal to text.
    bool Remove(const std::string& text);
    void Swap(int i, int j);
    // Index of the first of the first n strings equal to text, -1 when none.
    int Find(const std::string& text, int n) const;
    bool Contains(const std::string& text) const;
    void SetSelected(int index);
    // The selected string, empty when nothing valid is selected.
    const std::string& GetSelected() const;
    // Adds each comma-separated item as a title ("my item" -> "My Item"); empty items are skipped.
    void AddTitlesFromList(const std::string& text);

    // Version byte 2, the counted strings as a list, then the selection.
    void Save(File& file) const;
    // Reads versions 1 and 2; a damaged list leaves the array with what could be read.
    void Load(File& file);
};

class WStringArray
{
public:
    std::vector<std::u16string> strings;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t growStep = 1;
    int32_t selected = -1;

    bool SetSize(int newCount, int newCapacity);
    bool Clear();
    bool Add(const std::u16string& text);
    // Inserts at index (0..count), growing as Add, and selects it.
    bool Insert(int index, const std::u16string& text);
    bool RemoveAt(int index);
    // First index in [first, first + n) whose string equals text; -1 when none or out of range.
    int Find(const std::u16string& text, int first, int n) const;
};

}  // namespace SLV
