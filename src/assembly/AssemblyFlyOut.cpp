// Fly-out links: two linked assemblies pass through each other. The physics
// step marks the pair touched instead of colliding; a link lasts while the
// pair is touched in every step, and a new link counts as touched once.
#include "assembly/Assembly.h"
#include "assembly/AssemblyPhysicsLinks.h"

#include "foundation/SLVLogger.h"
#include "physics/AssemblyLinks.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

// Gives null without a scene as well as for an ID that is no longer in it.
Assembly* FindAssembly(const Assembly& owner, Scene* scene, int32_t id)
{
    return scene ? ListsOf(owner.GetSceneCore(scene))->mAssemblies.GetByID(id) : nullptr;
}

// Removes one occurrence, searching from the end; an ID that isn't listed changes nothing. The
// capacity is passed on unchanged.
void RemoveLast(BasicArray<int32_t>& list, int32_t id)
{
    for (int32_t i = list.count - 1; i >= 0; --i)
        if (list.data[i] == id)
        {
            list.MoveElement(i, list.count - 1);
            list.SetSize(list.count - 1, list.capacity);
            return;
        }
}

// Doesn't check the position; the caller must have done so.
void RemoveIdAt(BasicArray<int32_t>& list, int32_t i)
{
    list.MoveElement(i, list.count - 1);
    list.SetSize(list.count - 1, list.capacity);
}

}  // namespace

// A link is kept on both sides: each assembly lists the other's ID, and the pair tables hold one
// byte for the two. Unknown IDs and the assembly's own are ignored.
void Assembly::AddFlyOutAssembly(int32_t id)
{
    Assembly* other = FindAssembly(*this, mScene, id);
    if (!other || other == this)
        return;
    // There may be no table entry for the pair. The ID lists are then the only guard against
    // linking twice.
    uint8_t* pair = AssemblyPairEntry(this, other, 1);
    if (pair && *pair)
        return;
    if (mFlyOutAssemblies.Contains(id) || other->mFlyOutAssemblies.Contains(mID))
        return;
    mFlyOutAssemblies.Add(id);
    other->mFlyOutAssemblies.Add(mID);
    if (pair)
        *pair = 1;
    // Without this mark the next UpdateFlyOutAssemblies would find 0 and drop the new link.
    if (uint8_t* touched = AssemblyPairEntry(this, other, 2))
        *touched = 1;
}

void Assembly::RemoveFlyOutLink(int32_t position)
{
    if (!mScene || position < 0 || position >= mFlyOutAssemblies.count)
        return;
    Assembly* other = FindAssembly(*this, mScene, mFlyOutAssemblies.data[position]);
    if (other == this)
        return;
    // The other assembly is gone, so only this side's entry is left to remove.
    if (!other)
    {
        RemoveIdAt(mFlyOutAssemblies, position);
        return;
    }
    // Removed by ID, because the link's position in the other list may differ.
    RemoveLast(other->mFlyOutAssemblies, mID);
    RemoveIdAt(mFlyOutAssemblies, position);
    // Must be cleared, or AddFlyOutAssembly would refuse to link this pair again.
    if (uint8_t* pair = AssemblyPairEntry(this, other, 1))
        *pair = 0;
    if (uint8_t* touched = AssemblyPairEntry(this, other, 2))
        *touched = 0;
}

void Assembly::UpdateFlyOutAssemblies()
{
    // Runs backwards because links are removed on the way. With IDs 4, 7, 9, removing 7 moves 9 to
    // index 1, but 9 was already handled.
    for (int32_t i = mFlyOutAssemblies.count - 1; i >= 0; --i)
    {
        if (i >= mFlyOutAssemblies.count)
            continue;
        Assembly* other = FindAssembly(*this, mScene, mFlyOutAssemblies.data[i]);
        const uint8_t* touched = other ? AssemblyPairEntry(this, other, 2) : nullptr;
        // A pair without a table entry keeps its link, as nothing shows that it has parted.
        if (!other || (touched && *touched == 0))
            RemoveFlyOutLink(i);
    }
}

// Clears the touched marks, not the links. It belongs before the physics step, which marks the
// pairs that still meet; UpdateFlyOutAssemblies then removes those left at 0.
void Assembly::ClearFlyOutPairs()
{
    for (int32_t i = mFlyOutAssemblies.count - 1; i >= 0; --i)
    {
        Assembly* other = FindAssembly(*this, mScene, mFlyOutAssemblies.data[i]);
        if (!other)
        {
            SLVLogger::Error("fly out assemblies error 6");
            // The stale ID stays in the list here; UpdateFlyOutAssemblies removes it.
            continue;
        }
        if (uint8_t* touched = AssemblyPairEntry(this, other, 2))
            *touched = 0;
    }
}

std::string Assembly::GetFlyOutAssembliesInString() const
{
    if (mFlyOutAssemblies.count == 0)
        return "none";
    std::string text;
    for (int32_t i = 0; i < mFlyOutAssemblies.count; ++i)
    {
        // The separator goes before each ID but the first: 4 and 7 give "4, 7".
        if (i > 0)
            text += ", ";
        text += std::to_string(mFlyOutAssemblies.data[i]);
    }
    return text;
}

}  // namespace SLV
