// What the DefaultMan lists of named elements that save themselves share
// (sound sets, materials): the lookup by name and the list record. The list
// record is the count, each element's own record, then the selected index;
// an XML file holds the elements as a list.
#pragma once

#include <string>

#include "foundation/DefaultMan.h"
#include "foundation/File.h"

namespace SLV {

// The first element of exactly this name; null for "" or none.
template <typename T>
T* FindByName(const DefaultMan<T>& list, const std::string& name)
{
    if (name.empty())
        return nullptr;
    for (int i = 0; i < list.count; ++i)
        if (list.data[i]->mName == name)
            return list.data[i];
    return nullptr;
}

template <typename T>
void SaveListRecord(const DefaultMan<T>& list, File& file)
{
    if (file.IsXmlMode())
        file.BeginXmlList(list.count);
    else
        file.SaveInt(list.count);
    for (int i = 0; i < list.count; ++i)
        list.data[i]->Save(file);
    if (file.IsXmlMode())
        file.EndXmlList();
    file.SaveInt(list.selected);
}

// Appends the record's elements to the list, each read by loadOne(T&). The
// archive refuses a count beyond the bytes left, so nothing huge is reserved,
// and a record cut short stops at the end of the data. Without a valid count
// nothing is read, the selection included.
template <typename T, typename LoadOne>
void LoadListRecord(DefaultMan<T>& list, File& file, LoadOne loadOne)
{
    int stored = 0;
    const bool listed = file.LoadListCount(stored);
    if (listed && stored > list.capacity - list.count)
        list.SetSize(list.count, list.count + stored);
    if (file.IsXmlMode())
    {
        if (listed)
            while (file.XmlListHasItem())
            {
                T* item = list.AddNew();
                if (!item)
                    break;
                loadOne(*item);
            }
        file.LeaveXmlList();
    }
    else if (listed)
        for (int i = 0; i < stored && file.GetPosition() < file.GetSize(); ++i)
        {
            T* item = list.AddNew();
            if (!item)
                break;
            loadOne(*item);
        }
    if (!listed)
        return;
    int32_t index = -1;
    if (file.LoadInt(index) && index >= 0 && index < list.count)
        list.selected = index;
}

}  // namespace SLV
