// The read-only side of an assembly for scripts, the editor's pages and the
// HUD: resource shares and masses, part lists, the editor's selection names,
// collision and temperature queries, tags, the text form, the HUD bars.
#include "assembly/Assembly.h"
#include "assembly/AssemblySceneLinks.h"

#include <cmath>

#include "foundation/Strings.h"
#include "particles/PS.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "world/Light.h"
#include "world/SceneDrawing.h"

namespace SLV {

namespace {

// An MO without a material counts as made wholly of whatever resource is asked, so its full mass
// goes into each of the four sums. With a material, an index outside 0 to 3 gives 0.
float ResourceFraction(const MO* mo, int32_t resource)
{
    const Material* material = mo->GetMaterial();
    if (!material)
        return 1.0f;
    switch (resource)
    {
    case 0: return material->GetResMetals();
    case 1: return material->GetResCarbon();
    case 2: return material->GetResWater();
    case 3: return material->GetResSilicon();
    default: return 0.0f;
    }
}

// Works for any list whose elements have an mName. An empty list skips the loop and still goes
// through CloseJsArray, so the text gets its end in that case too.
template <typename T>
std::string NamesArray(const BasicArray<T*>& list)
{
    std::string text = "[";
    for (int32_t i = 0; i < list.count; ++i)
        AppendJsArrayItem(text, NameOrUnnamed(list.data[i]->mName));
    CloseJsArray(text);
    return text;
}

// Linear search before each add, so the ids keep the order in which they were first met.
void AddUnique(BasicArray<int32_t>& ids, int32_t id)
{
    for (int32_t i = 0; i < ids.count; ++i)
        if (ids.data[i] == id)
            return;
    ids.Add(id);
}

// The member pointer picks which id list of the MOs is joined, so one loop serves all the Collect
// methods for collisions. The output is emptied first but keeps its capacity, so a reused array
// need not grow again. MOs go last to first: with lists {3, 5} and {5, 7} the result is 5, 7, 3.
void UniteLists(const BasicArray<MO*>& mos, BasicArray<int32_t> MO::*list, BasicArray<int32_t>& ids)
{
    ids.SetSize(0, ids.capacity);
    for (int32_t m = mos.count - 1; m >= 0; --m)
    {
        const BasicArray<int32_t>& own = mos.data[m]->*list;
        for (int32_t i = 0; i < own.count; ++i)
            AddUnique(ids, own.data[i]);
    }
}

}  // namespace

// Each MO's mass is weighted by its material's fraction: 10 kg at 0.5 and 20 kg at 0.25 give 5 + 5
// = 10. No MOs give 0.
float Assembly::GetResourceMass(int32_t resource) const
{
    float sum = 0.0f;
    for (int32_t i = 0; i < mMOs.count; ++i)
        sum += ResourceFraction(mMOs.data[i], resource) * mMOs.data[i]->mMass;
    return sum;
}

// A total mass of zero, as with nothing to weigh, gives a share of 0 instead of a division by
// zero.
float Assembly::GetResourceShare(int32_t resource) const
{
    const float mass = GetMass();
    return mass != 0.0f ? GetResourceMass(resource) / mass : 0.0f;
}

std::string Assembly::GetMOsListArray() const
{
    return NamesArray(mMOs);
}

std::string Assembly::GetJointsListArray() const
{
    return NamesArray(mJoints);
}

std::string Assembly::GetPSsListArray() const
{
    return NamesArray(mPSs);
}

std::string Assembly::GetLightsListArray() const
{
    return NamesArray(mLights);
}

void Assembly::CollectCollidedMOs(BasicArray<int32_t>& ids) const
{
    UniteLists(mMOs, &MO::mCollidedMOIDs, ids);
}

// Unlike the MO and PS versions, which read their lists as they stand, this one has each MO update
// its assembly ids first. The update must finish before UniteLists reads them, and it changes the
// MOs although the method is const.
void Assembly::CollectCollidedAssemblies(BasicArray<int32_t>& ids) const
{
    for (int32_t m = 0; m < mMOs.count; ++m)
        mMOs.data[m]->UpdateCollidedAssemblies();
    UniteLists(mMOs, &MO::mCollidedAssemblyIDs, ids);
}

void Assembly::CollectCollidedPSs(BasicArray<int32_t>& ids) const
{
    UniteLists(mMOs, &MO::mCollidedPSIDs, ids);
}

// Kind 0 picks frozen MOs, 1 burning ones, and any other value melting ones. What the output held
// before is dropped.
void Assembly::CollectMOsByState(int kind, BasicArray<MO*>& out) const
{
    // Last to first, as scripts have always listed them.
    out.SetSize(0, out.capacity);
    for (int32_t i = mMOs.count - 1; i >= 0; --i)
    {
        MO* mo = mMOs.data[i];
        const bool on = kind == 0 ? mo->mFrozen : kind == 1 ? mo->mShape.mBurning != 0 : mo->mShape.mMelting != 0;
        if (on)
            out.Add(mo);
    }
}

// Picks by which: 0 the lowest minimum, 1 the highest maximum, 2 the lowest average, 3 the highest
// average. The comparison is strict, so of equal MOs the first in the list wins. Returns null when
// there are no MOs.
MO* Assembly::GetTemperatureMO(int which) const
{
    // The extremes compare the hottest or coldest spot, the averages the mean.
    auto value = [which](const MO* mo) {
        switch (which)
        {
        case 0: return mo->mShape.mMinTemperature;
        case 1: return mo->mShape.mMaxTemperature;
        default: return mo->mShape.mAverageTemperature;
        }
    };
    const bool highest = which == 1 || which == 3;
    MO* best = nullptr;
    for (int32_t i = 0; i < mMOs.count; ++i)
    {
        MO* mo = mMOs.data[i];
        if (!best || (highest ? value(mo) > value(best) : value(mo) < value(best)))
            best = mo;
    }
    return best;
}

// A bad index is refused and the earlier selection stays.
bool Assembly::SelectMO(int32_t index)
{
    if (!mMOs.IsValidIndex(index))
        return false;
    mSelectedMO = index;
    return true;
}

// Not const, because a selection that no longer fits the list is put back to 0 and stored. The
// empty check has to come first, since index 0 is valid only when there is an MO.
std::string Assembly::GetMOSelected_Name()
{
    if (mMOs.count == 0)
        return std::string();
    if (!mMOs.IsValidIndex(mSelectedMO))
        mSelectedMO = 0;
    return mMOs.data[mSelectedMO]->mName;
}

// Unlike the MO selection, a stale joint index is not repaired here; it just gives an empty name.
std::string Assembly::GetJointSelected_Name() const
{
    return mJoints.IsValidIndex(mSelectedJoint) ? mJoints.data[mSelectedJoint]->mName : std::string();
}

// "(none)" stands both for no valid selection and for a joint with no MO on its A side, so callers
// can't tell the two apart by the text.
std::string Assembly::GetJointSelected_ObjAName() const
{
    const Joint* joint = mJoints.IsValidIndex(mSelectedJoint) ? mJoints.data[mSelectedJoint] : nullptr;
    return joint && joint->mMOA ? joint->mMOA->mName : std::string("(none)");
}

std::string Assembly::GetJointSelected_ObjBName() const
{
    const Joint* joint = mJoints.IsValidIndex(mSelectedJoint) ? mJoints.data[mSelectedJoint] : nullptr;
    return joint && joint->mMOB ? joint->mMOB->mName : std::string("(none)");
}

// The object name is handed out only while the script object is registered; before that the result
// is empty.
std::string Assembly::GetLuaObjID() const
{
    return mScriptObject.mRegistered ? mScriptObject.mObjName : std::string();
}

// All the given tags must be present. An empty list asks for nothing and so gives true.
bool Assembly::HasTags(const StringArray& tags) const
{
    for (int32_t i = 0; i < tags.count; ++i)
        if (!HasTag(tags.strings[size_t(i)]))
            return false;
    return true;
}

std::string Assembly::GetTagsListArray() const
{
    std::string text = "[";
    for (int32_t i = 0; i < mBlueprint.mTags.count; ++i)
        AppendJsArrayItem(text, mBlueprint.mTags.strings[size_t(i)]);
    CloseJsArray(text);
    return text;
}

std::string Assembly::ToString() const
{
    return "Assembly, name: \"" + GetName() + "\"; " + std::to_string(mMOs.count) + " MOs, " +
           std::to_string(mJoints.count) + " joints, " + std::to_string(mPSs.count) + " PSs, " +
           std::to_string(mLights.count) + " lights";
}

// The second argument is an offset from start, not an end point. Without a scene there is no mesh
// to draw to, and nothing happens.
void Assembly::DrawWireVector(VectorF start, VectorF vector, const ColorRGBA& color)
{
    if (mScene)
        GetSceneDrawing(mScene).mDebugWireMesh.AddLine(start, start + vector, color);
}

// Each resource i has a slot 64 pixels wide and two meshes: 2i for the back and 2i + 1 for the
// fill. For i = 1 the slot starts at x = 69 and uses meshes 2 and 3 with pictures
// hud_res_bar_2b.png and hud_res_bar_3.png.
void Assembly::DrawResourceBars()
{
    for (int32_t i = 0; i < 4; ++i)
    {
        const float x = 5.0f + 64.0f * float(i);
        const std::string base = "UI\\hud_res_bar_" + std::to_string(2 * i);
        mResourceBarMeshes[2 * i].SetRectFromFile(base + "b.png", RectF(x, 20.0f, x + 55.0f, 26.0f),
                                                  ColorRGBA(255, 255, 255, 155));
        // The fill shows the left part of its picture, one pixel per unit of share.
        const float width = std::round(54.0f * GetResourceShare(i));
        Mesh& bar = mResourceBarMeshes[2 * i + 1];
        bar.SetRectFromFile("UI\\hud_res_bar_" + std::to_string(2 * i + 1) + ".png",
                            RectF(x, 21.0f, x + 54.0f, 26.0f), ColorRGBA(255, 255, 255, 255));
        // Taken from the rounded width, so the bar ends on a whole pixel: a share of 0.3 gives
        // 16.2, rounded to 16, and a fraction of about 0.296.
        const float fraction = width / 54.0f;
        // Scaling about x keeps the left edge in place and pulls in only the right one.
        for (int32_t k = 0; k < bar.mVertices.count; ++k)
            bar.mVertices.data[k].mX = x + (bar.mVertices.data[k].mX - x) * fraction;
        bar.mVerticesChanged = true;
        if (bar.mUVs.count >= 4)
        {
            // The UVs shrink by the same fraction as the vertices. Without this the whole picture
            // would be squeezed into the shorter bar instead of being cut off.
            const float u0 = bar.mUVs.data[0].mX;
            for (int32_t k = 0; k < bar.mUVs.count; ++k)
                bar.mUVs.data[k].mX = u0 + (bar.mUVs.data[k].mX - u0) * fraction;
        }
    }
}

// Texts are centred by taking 4 pixels per character, half the text size of 8, from the middle at
// 128: a name of 6 characters starts at x = 104. The length is counted in bytes, so a multi-byte
// UTF-8 character counts more than once.
void Assembly::DrawMassTexts()
{
    Mesh& mesh = mMassTextMesh;
    mesh.Reset();
    mesh.UseDefaultFont();
    const ColorRGBA black(0, 0, 0, 255);
    const ColorRGBA white(255, 255, 255, 255);
    const std::string& name = GetName();
    // The name at the top of the 256-pixel square; the masses over the bars at the bottom.
    mesh.AddOutlinedTextAt(name, VectorF(128.0f - 4.0f * float(name.size()), 240.0f), 8.0f, black, white);
    const ColorRGBA colors[4] = {ColorRGBA(255, 0, 0, 255), ColorRGBA(0, 171, 4, 255), ColorRGBA(81, 154, 244, 255),
                                 ColorRGBA(255, 238, 125, 255)};
    // The 64-pixel step matches the slots of DrawResourceBars, so each mass stands over its own
    // bar. Each number is rounded by itself, so the four need not add up to the total shown.
    for (int32_t i = 0; i < 4; ++i)
        mesh.AddOutlinedTextAt(std::to_string(int64_t(std::lround(GetResourceMass(i)))),
                               VectorF(5.0f + 64.0f * float(i), 30.0f), 8.0f, colors[i], black);
    const std::string total = std::to_string(int64_t(std::lround(GetMass()))) + " TOTAL KG";
    mesh.AddOutlinedTextAt(total, VectorF(128.0f - 4.0f * float(total.size()), 42.0f), 8.0f, black, white);
}

}  // namespace SLV
