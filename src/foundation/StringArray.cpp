/*
 * Keeps string lists whose storage can be longer than their used part, together with a selected
 * index. Narrow and wide lists share templates that resize, grow, append and remove, and these
 * keep strings.size() equal to capacity while count marks the used slots. Adding or inserting
 * moves the selection to the new string. Saving writes only the used strings and the selection,
 * and loading rebuilds the list through Add before it settles the selection.
 */
#include "foundation/StringArray.h"

#include "foundation/File.h"
#include "foundation/Strings.h"

#include <algorithm>

namespace SLV {

namespace {

// The narrow and wide lists share their bookkeeping.
template <typename List>
bool ListSetSize(List& list, int newCount, int newCapacity)
{
    // The check comes before any change, so a refused size leaves the list as it was.
    if (newCapacity < 0 || newCount < 0 || newCount > newCapacity)
        return false;
    list.strings.resize(size_t(newCapacity));
    list.capacity = newCapacity;
    list.count = newCount;
    if (newCapacity == 0)
        list.selected = -1;
    else if (list.selected >= newCount)
        list.selected = newCount - 1;
    return true;
}

template <typename List>
bool ListMakeRoom(List& list)
{
    if (list.count < list.capacity)
        return true;
    // The sum is made in 64 bits so that a count near INT32_MAX is refused instead of wrapping.
    // With count 4, capacity 4 and growStep 1 the new capacity is 5, and count is unchanged.
    int64_t grown = int64_t(list.count) + list.growStep;
    return grown <= INT32_MAX && ListSetSize(list, list.count, int(grown));
}

template <typename List, typename Str>
bool ListAdd(List& list, const Str& text)
{
    if (!ListMakeRoom(list))
        return false;
    list.strings[size_t(list.count)] = text;
    list.selected = list.count++;
    return true;
}

template <typename List>
bool ListRemoveAt(List& list, int index)
{
    if (index < 0 || index >= list.count)
        return false;
    int oldLast = list.count - 1;
    // Erasing takes the slot itself away, so capacity must drop along with count to keep matching
    // the vector.
    list.strings.erase(list.strings.begin() + index);
    --list.capacity;
    --list.count;
    // The selection is an index and does not follow its string, except at the end. With three
    // strings and index 2 selected, any removal selects index 1; removing the only string gives
    // -1.
    if (list.selected >= oldLast)
        list.selected = list.count - 1;
    return true;
}

// GetSelected returns a reference, so its empty answer needs an object that outlives the call.
const std::string EmptyText;

}  // namespace

bool StringArray::SetSize(int newCount, int newCapacity) { return ListSetSize(*this, newCount, newCapacity); }

// Capacity is kept or raised here but not lowered, so strings past a smaller count stay in their
// slots.
bool StringArray::SetCount(int newCount) { return SetSize(newCount, std::max(capacity, newCount)); }

bool StringArray::Clear() { return SetSize(0, 0); }

bool StringArray::Add(const std::string& text) { return ListAdd(*this, text); }

bool StringArray::InsertNew()
{
    // The place is fixed before growing. A selection beyond count, which Load can read from a
    // file, is brought back to the end.
    int at = selected >= 0 ? selected + 1 : count;
    if (at > count)
        at = count;
    if (!ListMakeRoom(*this))
        return false;
    // This insert adds a slot of its own on top of any that ListMakeRoom added, hence the separate
    // step of capacity.
    strings.insert(strings.begin() + at, std::string());
    ++capacity;
    ++count;
    selected = at;
    return true;
}

bool StringArray::RemoveAt(int index) { return ListRemoveAt(*this, index); }

bool StringArray::Remove(const std::string& text)
{
    if (count <= 0)
        return false;
    int index = Find(text, count);
    return index >= 0 && RemoveAt(index);
}

// Indexes are not checked, so both must lie within capacity. The selection stays on its index, not
// on its string.
void StringArray::Swap(int i, int j) { strings[size_t(i)].swap(strings[size_t(j)]); }

int StringArray::Find(const std::string& text, int n) const
{
    if (count <= 0 || n <= 0 || n > count)
        return -1;
    for (int i = 0; i < n; ++i)
        if (strings[size_t(i)] == text)
            return i;
    return -1;
}

bool StringArray::Contains(const std::string& text) const { return count > 0 && Find(text, count) >= 0; }

void StringArray::SetSelected(int index) { selected = index >= 0 && index < count ? index : -1; }

const std::string& StringArray::GetSelected() const
{
    return selected >= 0 && selected < count ? strings[size_t(selected)] : EmptyText;
}

void StringArray::AddTitlesFromList(const std::string& text)
{
    size_t position = 0;
    for (size_t round = 0; round < text.size(); ++round)
    {
        // The item ends at the comma and position is left on it, so the step below moves past it.
        // For "a,,b" the second item is ",b", whose comma becomes a space and is trimmed, giving
        // "A" and "B".
        std::string item = GetNextCommaItem(text, position);
        if (item.empty())
            break;
        ++position;
        ReplaceNonAlnumWithSpaces(item);
        CleanName(item);
        CapitalizeWords(item);
        if (!item.empty())
            Add(item);
    }
}

void StringArray::Save(File& file) const
{
    file.SaveChar(2);
    if (file.IsXmlMode())
        file.BeginXmlList(count);
    else
        file.SaveInt(count);
    for (int i = 0; i < count; ++i)
        file.SaveString(strings[size_t(i)]);
    if (file.IsXmlMode())
        file.EndXmlList();
    file.SaveInt(selected);
}

void StringArray::Load(File& file)
{
    uint8_t version = file.ReadByte();
    // A count still negative after the call leaves the present strings untouched.
    int n = -1;
    bool listed = file.LoadListCount(n);
    if (n >= 0)
    {
        // Every stored string takes at least its 4-byte length, so a count
        // beyond that is damage and must not size the array.
        if (!file.IsXmlMode())
            n = std::min(n, (file.GetSize() - file.GetPosition()) / 4);
        // The slots are made up front, so the Add calls below fill them without growing. Count
        // must start at zero for that.
        strings.resize(size_t(n));
        capacity = n;
        count = 0;
        selected = -1;
    }
    if (!listed)
    {
        // A refused count means the record is damaged: read no further.
        if (file.IsXmlMode())
            file.LeaveXmlList();
        return;
    }
    std::string text;
    if (file.IsXmlMode())
    {
        while (file.XmlListHasItem() && file.LoadString(text))
            Add(text);
        file.LeaveXmlList();
    }
    else
    {
        for (int i = 0; i < n && file.LoadString(text); ++i)
            Add(text);
    }
    // Each Add has moved the selection to the last string, so it is set only now: the first string
    // for version 1, the stored index otherwise.
    if (version < 2)
        selected = count > 0 ? 0 : -1;
    else
        file.LoadInt(selected);
}

bool WStringArray::SetSize(int newCount, int newCapacity) { return ListSetSize(*this, newCount, newCapacity); }

bool WStringArray::Clear() { return SetSize(0, 0); }

bool WStringArray::Add(const std::u16string& text) { return ListAdd(*this, text); }

bool WStringArray::Insert(int index, const std::u16string& text)
{
    if (index < 0 || index > count || !ListMakeRoom(*this))
        return false;
    // Bring the spare slot at count round to index instead of growing.
    std::rotate(strings.begin() + index, strings.begin() + count, strings.begin() + count + 1);
    strings[size_t(index)] = text;
    ++count;
    selected = index;
    return true;
}

bool WStringArray::RemoveAt(int index) { return ListRemoveAt(*this, index); }

int WStringArray::Find(const std::u16string& text, int first, int n) const
{
    // The 64-bit sum keeps a large first plus n from overflowing before the comparison.
    if (first < 0 || first >= count || n <= 0 || int64_t(first) + n > count)
        return -1;
    for (int i = first; i < first + n; ++i)
        if (strings[size_t(i)] == text)
            return i;
    return -1;
}

std::string StringArrayToJsArray(const StringArray& array)
{
    std::string list = "[";
    // Only the used strings are written, not the spare slots; an empty list gives "[]".
    for (int i = 0; i < array.count; ++i)
        AppendJsArrayItem(list, array.strings[size_t(i)]);
    CloseJsArray(list);
    return list;
}

}  // namespace SLV
