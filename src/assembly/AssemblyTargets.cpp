// Target links between assemblies (recorded on both sides: mTargets here,
// mTargetedBy on the other), the queries over them, the named target
// vectors in the assembly's gravity frame and the named target values.
#include "assembly/Assembly.h"

#include "foundation/Strings.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

// A null name or connector acts as a wildcard, so two nulls accept every entry. A pointer to an
// empty string is still a condition and accepts only entries whose field is empty.
bool Matches(const TargetAssembly& entry, const std::string* name, const std::string* connector)
{
    return (!name || entry.mName == *name) && (!connector || entry.mConnector == *connector);
}

// Gives the index of the first entry with this id and name, or -1. A null connector leaves that
// field out of the test, so of two links that differ only in connector the one at the lower index
// is found.
int32_t FindTarget(const DefaultMan<TargetAssembly>& list, const std::string& name, const std::string* connector,
             int32_t id)
{
    for (int32_t i = 0; i < list.count; ++i)
    {
        const TargetAssembly& entry = *list.data[i];
        if (entry.mTargetAssemblyId == id && entry.mName == name && (!connector || entry.mConnector == *connector))
            return i;
    }
    return -1;
}

void AddDistinct(StringArray& names, const std::string& name)
{
    if (!names.Contains(name))
        names.Add(name);
}

void AddDistinct(BasicArray<Assembly*>& list, Assembly* assembly)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == assembly)
            return;
    list.Add(assembly);
}

// Serves both link directions. An entry named "aim" to id 7 with target name "Tank" becomes "aim
// (id:7) Tank", or "aim (deleted) Tank" when the id no longer resolves. The target name comes from
// the entry itself, so it can still be shown then.
std::string ListArray(const Assembly& self, const DefaultMan<TargetAssembly>& list)
{
    std::string text = "[";
    for (int32_t i = 0; i < list.count; ++i)
    {
        const TargetAssembly& entry = *list.data[i];
        const std::string where = self.GetTargetEntryAssembly(entry)
                                      ? " (id:" + std::to_string(entry.mTargetAssemblyId) + ") "
                                      : std::string(" (deleted) ");
        AppendJsArrayItem(text, entry.mName + where + entry.mTargetName);
    }
    CloseJsArray(text);
    return text;
}

}  // namespace

// Entries hold an id and no pointer, so callers must test the result for null before using it. It
// works for entries of both lists, because each stores the id of the assembly at the far end.
Assembly* Assembly::GetTargetEntryAssembly(const TargetAssembly& entry) const
{
    return mScene ? ListsOf(GetSceneCore(mScene))->mAssemblies.GetByID(entry.mTargetAssemblyId) : nullptr;
}

// Refuses null, this assembly itself and an exact repeat of name, connector and target. The same
// two assemblies may be linked again under a different name or connector.
bool Assembly::AddTargetAssembly(Assembly* other, const std::string& name, const std::string& connector)
{
    if (!other || other == this || FindTarget(mTargets, name, &connector, other->mID) >= 0)
        return false;
    // Each side stores the other's name and id. If assembly 3 targets assembly 5, the mTargets
    // entry on 3 holds 5 and the mTargetedBy entry on 5 holds 3.
    TargetAssembly* target = mTargets.AddNew();
    TargetAssembly* back = other->mTargetedBy.AddNew();
    // A link must exist on both sides or on neither, so a half-made one is undone. The new entry
    // is taken to be the last of its list, hence count - 1.
    if (!target || !back)
    {
        if (target)
            mTargets.Delete(mTargets.count - 1);
        if (back)
            other->mTargetedBy.Delete(other->mTargetedBy.count - 1);
        return false;
    }
    *target = TargetAssembly{name, connector, other->GetName(), -1, other->mID};
    *back = TargetAssembly{name, connector, GetName(), -1, mID};
    return true;
}

namespace {

// Removes mTargets entry index and its counterpart on the assembly it names.
void RemoveTargetAt(Assembly& self, int32_t index)
{
    // Copied, not referenced, because the name, connector and id are still needed after Delete has
    // taken the entry out of the list.
    const TargetAssembly entry = *self.mTargets.data[index];
    self.mTargets.Delete(index);
    if (Assembly* other = self.GetTargetEntryAssembly(entry))
    {
        // The counterpart carries this assembly's id, not the target's. Passing the connector as
        // well leaves alone a parallel link of the same name over another connector.
        const int32_t back = FindTarget(other->mTargetedBy, entry.mName, &entry.mConnector, self.mID);
        if (back >= 0)
            other->mTargetedBy.Delete(back);
    }
}

}  // namespace

bool Assembly::RemoveTargetAssembly(const std::string& name, const std::string& connector, Assembly* other)
{
    if (!other || other == this)
        return false;
    const int32_t index = FindTarget(mTargets, name, &connector, other->mID);
    if (index < 0)
        return false;
    RemoveTargetAt(*this, index);
    return true;
}

// Ignores the connector and removes at most one link, the first with this name to other. Further
// links of that name need further calls.
bool Assembly::DelTargetAssembly(const std::string& name, Assembly* other)
{
    if (!other)
        return false;
    const int32_t index = FindTarget(mTargets, name, nullptr, other->mID);
    if (index < 0)
        return false;
    RemoveTargetAt(*this, index);
    return true;
}

bool Assembly::DelTargetAssembly(Assembly* other)
{
    if (!other)
        return false;
    bool removed = false;
    // Runs from the end so that removing entry i does not disturb the indices still to be visited.
    for (int32_t i = mTargets.count - 1; i >= 0; --i)
        if (mTargets.data[i]->mTargetAssemblyId == other->mID)
        {
            RemoveTargetAt(*this, i);
            removed = true;
        }
    return removed;
}

void Assembly::DelTargetAssemblies(const std::string& name)
{
    for (int32_t i = mTargets.count - 1; i >= 0; --i)
        if (mTargets.data[i]->mName == name)
            RemoveTargetAt(*this, i);
}

// Drops the outgoing links only. Links that other assemblies hold to this one stay in mTargetedBy.
void Assembly::DelAllTargetAssemblies()
{
    for (int32_t i = mTargets.count - 1; i >= 0; --i)
        RemoveTargetAt(*this, i);
}

std::string Assembly::GetTargetsListArray() const
{
    return ListArray(*this, mTargets);
}

std::string Assembly::GetTargetedByListArray() const
{
    return ListArray(*this, mTargetedBy);
}

// Skips entries whose assembly cannot be found: with "aim" entries for ids 7 and 9 and no assembly
// 7, it returns assembly 9.
Assembly* Assembly::GetTargetAssembly(const std::string& name) const
{
    for (int32_t i = 0; i < mTargets.count; ++i)
        if (mTargets.data[i]->mName == name)
            if (Assembly* found = GetTargetEntryAssembly(*mTargets.data[i]))
                return found;
    return nullptr;
}

// Entries with an empty connector are passed over, so an empty result means either no matching
// link or none with a connector. A null name or other matches everything.
std::string Assembly::GetTargetAssemblyConnector(const std::string* name, const Assembly* other) const
{
    for (int32_t i = 0; i < mTargets.count; ++i)
    {
        const TargetAssembly& entry = *mTargets.data[i];
        if (Matches(entry, name, nullptr) && (!other || entry.mTargetAssemblyId == other->mID) &&
            !entry.mConnector.empty())
            return entry.mConnector;
    }
    return std::string();
}

// The result is left in mTargetNameScratch, which the other name collectors also empty and refill,
// so it must be read before the next of them runs. An empty connector is kept here, as one item.
void Assembly::CollectTargetAssemblyConnectors(const std::string* name, const Assembly* other)
{
    mTargetNameScratch.SetCount(0);
    for (int32_t i = 0; i < mTargets.count; ++i)
    {
        const TargetAssembly& entry = *mTargets.data[i];
        if (Matches(entry, name, nullptr) && (!other || entry.mTargetAssemblyId == other->mID))
            AddDistinct(mTargetNameScratch, entry.mConnector);
    }
}

// Repeats are kept: an assembly linked under two matching names appears twice. The result stays in
// mTargetScratch until the next assembly collector overwrites it.
void Assembly::CollectTargetAssemblies(const std::string* name, const std::string* connector)
{
    mTargetScratch.SetSize(0, mTargetScratch.capacity);
    for (int32_t i = 0; i < mTargets.count; ++i)
        if (Matches(*mTargets.data[i], name, connector))
            if (Assembly* found = GetTargetEntryAssembly(*mTargets.data[i]))
                mTargetScratch.Add(found);
}

// Takes the names stored in the entries without looking up the assemblies, so a link to a deleted
// one still contributes its name.
void Assembly::CollectTargetAssemblyNames(const std::string* name, const std::string* connector, bool skipEmpty)
{
    mTargetNameScratch.SetCount(0);
    for (int32_t i = 0; i < mTargets.count; ++i)
    {
        const TargetAssembly& entry = *mTargets.data[i];
        if (Matches(entry, name, connector) && !(skipEmpty && entry.mTargetName.empty()))
            AddDistinct(mTargetNameScratch, entry.mTargetName);
    }
}

void Assembly::CollectTargetedByAssemblies(const std::string* name, const std::string* connector)
{
    mTargetScratch.SetSize(0, mTargetScratch.capacity);
    for (int32_t i = 0; i < mTargetedBy.count; ++i)
        if (Matches(*mTargetedBy.data[i], name, connector))
            if (Assembly* found = GetTargetEntryAssembly(*mTargetedBy.data[i]))
                mTargetScratch.Add(found);
}

void Assembly::CollectTargetedByAssemblyNames(const std::string* name, const std::string* connector)
{
    mTargetNameScratch.SetCount(0);
    for (int32_t i = 0; i < mTargetedBy.count; ++i)
    {
        const TargetAssembly& entry = *mTargetedBy.data[i];
        if (Matches(entry, name, connector) && !entry.mTargetName.empty())
            AddDistinct(mTargetNameScratch, entry.mTargetName);
    }
}

// The flag guards only what the second list adds. With two links to B and one back from B, true
// gives B, B and false gives B, B, B.
void Assembly::CollectTargetAndTargetedByAssemblies(const std::string* name, const std::string* connector,
                                                    bool distinctTargetedBy)
{
    // Has to come first, because it empties the scratch list that the loop below appends to.
    CollectTargetAssemblies(name, connector);
    for (int32_t i = 0; i < mTargetedBy.count; ++i)
        if (Matches(*mTargetedBy.data[i], name, connector))
            if (Assembly* found = GetTargetEntryAssembly(*mTargetedBy.data[i]))
            {
                if (distinctTargetedBy)
                    AddDistinct(mTargetScratch, found);
                else
                    mTargetScratch.Add(found);
            }
}

// Both lists feed one scratch array, so a name found in both directions appears once.
void Assembly::CollectTargetAndTargetedByAssemblyNames(const std::string* name, const std::string* connector)
{
    mTargetNameScratch.SetCount(0);
    for (const DefaultMan<TargetAssembly>* list : {&mTargets, &mTargetedBy})
        for (int32_t i = 0; i < list->count; ++i)
        {
            const TargetAssembly& entry = *list->data[i];
            if (Matches(entry, name, connector) && !entry.mTargetName.empty())
                AddDistinct(mTargetNameScratch, entry.mTargetName);
        }
}

// Names may repeat. GetTargetVectorByName then answers with the first, while CollectTargetVectors
// returns all of them.
void Assembly::AddTargetVector(const std::string& name, VectorF offset)
{
    if (TargetVector* vector = mTargetVectors.AddNew())
        *vector = TargetVector{name, offset};
}

std::string Assembly::GetTargetVectorName(int32_t index) const
{
    return index >= 0 && index < mTargetVectors.count ? mTargetVectors.data[index]->mName : std::string();
}

// The offset is stored unrotated and turned on each read, so a result should not be kept across a
// change of gravity direction. A bad index gives a default VectorF.
VectorF Assembly::GetTargetVector(int32_t index)
{
    if (index < 0 || index >= mTargetVectors.count)
        return VectorF();
    return RotateVectorForGravity(mTargetVectors.data[index]->mOffset);
}

VectorF Assembly::GetAnyTargetVector()
{
    return GetTargetVector(0);
}

VectorF Assembly::GetTargetVectorByName(const std::string& name)
{
    for (int32_t i = 0; i < mTargetVectors.count; ++i)
        if (mTargetVectors.data[i]->mName == name)
            return GetTargetVector(i);
    return VectorF();
}

void Assembly::CollectTargetVectors(const std::string* name)
{
    mVectorScratch.SetSize(0, mVectorScratch.capacity);
    for (int32_t i = 0; i < mTargetVectors.count; ++i)
        if (!name || mTargetVectors.data[i]->mName == *name)
            mVectorScratch.Add(GetTargetVector(i));
}

void Assembly::CollectTargetVectorNames()
{
    mTargetNameScratch.SetCount(0);
    for (int32_t i = 0; i < mTargetVectors.count; ++i)
        AddDistinct(mTargetNameScratch, mTargetVectors.data[i]->mName);
}

bool Assembly::DelTargetVector(int32_t index)
{
    return mTargetVectors.Delete(index);
}

void Assembly::DelAllTargetVectors()
{
    mTargetVectors.Clear();
}

namespace {

// The pointer refers to an entry inside the list, so it must not be kept once the list changes.
const TargetValues* FindValues(const DefaultMan<TargetValues>& list, const std::string& name)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i]->mTargetName == name)
            return list.data[i];
    return nullptr;
}

}  // namespace

// One entry holds a bool, a number and a string side by side, and each getter reads its own field.
// A missing name gives false, 0 or an empty string, which callers cannot tell from a stored value
// of that kind.
bool Assembly::GetTargetValueBool(const std::string& name) const
{
    const TargetValues* values = FindValues(mTargetValues, name);
    return values && values->mBool;
}

float Assembly::GetTargetValueNumber(const std::string& name) const
{
    const TargetValues* values = FindValues(mTargetValues, name);
    return values ? values->mNumber : 0.0f;
}

std::string Assembly::GetTargetValueString(const std::string& name) const
{
    const TargetValues* values = FindValues(mTargetValues, name);
    return values ? values->mString : std::string();
}

}  // namespace SLV
