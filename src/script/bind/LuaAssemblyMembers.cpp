// The "Assembly" methods that find its MOs, joints, PSs and lights by name,
// index or the editor's selection, hand out its joint set, and collect its
// members by state or by what touched them.
#include <string>

#include "assembly/Assembly.h"
#include "assembly/JointsSet.h"
#include "particles/PS.h"
#include "physics/AssemblyList.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "script/bind/LightRef.h"
#include "script/bind/detail/LuaAssemblyParts.h"
#include "script/handles/CheckedRef.h"
#include "world/Light.h"
#include "world/SceneLists.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

using namespace assemblybind;
// The selected index brought into range: one outside the list becomes 0.
template <typename T>
T* SelectedMember(const BasicArray<T*>& list, int32_t& index)
{
    // An empty list returns null before the index is touched, so the stored selection keeps its
    // value and the reset to 0 below can rely on element 0 being there.
    if (list.count == 0)
        return nullptr;
    // The index is a reference to the assembly's own field, so reading a selection also corrects
    // it. With 3 members and a stored 5, the field becomes 0 and member 0 is returned.
    if (!list.IsValidIndex(index))
        index = 0;
    return list.data[index];
}
// The writing side of SelectedMember. A value outside the list is ignored and the old selection
// stays, even one that no longer fits the list; SelectedMember corrects that on the next read.
template <typename T>
void SelectMember(const BasicArray<T*>& list, int32_t& index, int32_t value)
{
    if (list.IsValidIndex(value))
        index = value;
}
// Unlike SelectedMember there is no fallback: an index outside the list gives null, and nothing
// stored changes.
template <typename T>
T* MemberAt(const BasicArray<T*>& list, int32_t index)
{
    return list.IsValidIndex(index) ? list.data[index] : nullptr;
}

// MOs.
object MOByName(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    // The wrap is resolved afresh on each call and tested before use. When no assembly comes back,
    // the default-constructed luabind object reaches Lua as nil.
    const Assembly* a = Get(h);
    return a ? MOObject(state, a->GetMOByName(name)) : object();
}
// The index is used directly on the C++ list and so counts from 0, while the table built by
// MemberLights has keys that start at 1.
object MOAt(const AssemblyWrap& h, int32_t index, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? MOObject(state, MemberAt(a->mMOs, index)) : object();
}
object TopMO(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    // With 4 MOs this asks for index 3. An empty list asks for -1, which the range check in
    // MemberAt turns into null, so no test for emptiness is needed here.
    return a ? MOObject(state, MemberAt(a->mMOs, a->mMOs.count - 1)) : object();
}
object AnyMO(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    // The master MO wins when there is one; otherwise MO 0 stands in. MemberAt covers the case of
    // no MOs at all, where data[0] must not be read.
    return a ? MOObject(state, a->mMasterMO ? a->mMasterMO : MemberAt(a->mMOs, 0)) : object();
}
// The strict form of AnyMO: without a master MO it does not fall back to another one.
object MasterMO(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? MOObject(state, a->mMasterMO) : object();
}
object SelectedMemberMO(const AssemblyWrap& h, lua_State* state)
{
    // The assembly is taken as non-const because SelectedMember may write a corrected value into
    // mSelectedMO.
    Assembly* a = Get(h);
    return a ? MOObject(state, SelectedMember(a->mMOs, a->mSelectedMO)) : object();
}
void SelectMemberMO(const AssemblyWrap& h, int32_t index)
{
    if (Assembly* a = Get(h))
        SelectMember(a->mMOs, a->mSelectedMO, index);
}
// Texts of the editor's selected MO; the selection falls back to MO 0.
template <std::string (MO::*Text)() const>
std::string SelectedMOText(const AssemblyWrap& h)
{
    // Text is a member function fixed at compile time, so a single body serves the joint, particle
    // and light texts. An unresolved assembly and an empty MO list both end in an empty string.
    Assembly* a = Get(h);
    const MO* mo = a ? SelectedMember(a->mMOs, a->mSelectedMO) : nullptr;
    return mo ? (mo->*Text)() : std::string();
}
// The name is a field and not a text method of MO, so it cannot go through SelectedMOText and
// repeats its steps with the same fallback.
std::string SelectedMOName(const AssemblyWrap& h)
{
    Assembly* a = Get(h);
    const MO* mo = a ? SelectedMember(a->mMOs, a->mSelectedMO) : nullptr;
    return mo ? mo->mName : std::string();
}

// Joints.
object JointByName(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? JointObject(state, a->GetJointByName(name)) : object();
}
object AnyJointByName(const AssemblyWrap& h, const std::string& text, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? JointObject(state, a->GetAnyJointByName(text)) : object();
}
object JointAt(const AssemblyWrap& h, int32_t index, lua_State* state)
{
    const Assembly* a = Get(h);
    // The index counts from 0 in mJoints, and one outside the list becomes null in MemberAt before
    // JointObject sees it.
    return a ? JointObject(state, MemberAt(a->mJoints, index)) : object();
}
object SelectedMemberJoint(const AssemblyWrap& h, lua_State* state)
{
    Assembly* a = Get(h);
    return a ? JointObject(state, SelectedMember(a->mJoints, a->mSelectedJoint)) : object();
}
void SelectMemberJoint(const AssemblyWrap& h, int32_t index)
{
    if (Assembly* a = Get(h))
        SelectMember(a->mJoints, a->mSelectedJoint, index);
}

// The assembly's own joint set: a reference that dies with the assembly.
// Every reference sees the filter of the last JointSet call.
object JointSetRef(Assembly& a, lua_State* state)
{
    // The set is a member of the assembly, so its address is good only as long as its owner. The
    // owner's serial and scene go into the reference together with the pointer for that reason.
    return object(state, RefInside(&a.mJointsSet, a.mSerial.Get(), a.mScene));
}
object JointSetNamed(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    Assembly* a = Get(h);
    if (!a)
        return object();
    // The name is written into the one set that the assembly owns, not into a copy. A script that
    // calls JointSet with one name, keeps the result and then calls it with a second name has two
    // references that both work on the second name.
    a->mJointsSet.mNameFilter = name;
    return JointSetRef(*a, state);
}
object JointSetAll(const AssemblyWrap& h, lua_State* state)
{
    Assembly* a = Get(h);
    if (!a)
        return object();
    // The filter has to be reset before the reference goes out, or a name left by an earlier
    // JointSet call would still narrow this one.
    a->ClearJointsSetFilter();
    return JointSetRef(*a, state);
}

// PSs.
object PSByName(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? PSObject(state, a->GetPSByName(name)) : object();
}
object ChildPSByName(const AssemblyWrap& h, const std::string& name, const std::string& child, lua_State* state)
{
    const Assembly* a = Get(h);
    // The whole chain of tests is the condition of the conditional operator, so an empty parent or
    // child name gives nil without a search.
    return a && !name.empty() && !child.empty() ? PSObject(state, a->GetChildPSByName(name, child)) : object();
}
object PSAt(const AssemblyWrap& h, int32_t index, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? PSObject(state, MemberAt(a->mPSs, index)) : object();
}
object SelectedMemberPS(const AssemblyWrap& h, lua_State* state)
{
    Assembly* a = Get(h);
    return a ? PSObject(state, SelectedMember(a->mPSs, a->mSelectedPS)) : object();
}
void SelectMemberPS(const AssemblyWrap& h, int32_t index)
{
    if (Assembly* a = Get(h))
        SelectMember(a->mPSs, a->mSelectedPS, index);
}
bool UnlinkPS(const AssemblyWrap& h, const PSWrap* ps)
{
    Assembly* a = Get(h);
    // The argument is looked up only once the assembly is there. If either is missing, p is null
    // and the result is false without a call to the assembly.
    PS* p = a ? Arg(ps) : nullptr;
    return p && a->UnlinkPSAndFromMO(p);
}

// Lights go out as checked references, nil for none.
object LightValue(lua_State* state, Light* light) { return light ? object(state, LightRef(light)) : object(); }
object MemberLightAt(const AssemblyWrap& h, int32_t index, lua_State* state)
{
    const Assembly* a = Get(h);
    // An unresolved assembly and an index outside the list both arrive in LightValue as null,
    // which leaves one place that decides on nil.
    return LightValue(state, a ? MemberAt(a->mLights, index) : nullptr);
}
object LightByName(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    const Assembly* a = Get(h);
    return LightValue(state, a ? a->GetLightByName(name) : nullptr);
}
object SelectedLight(const AssemblyWrap& h, lua_State* state)
{
    Assembly* a = Get(h);
    return LightValue(state, a ? SelectedMember(a->mLights, a->mSelectedLight) : nullptr);
}
void SelectMemberLight(const AssemblyWrap& h, int32_t index)
{
    if (Assembly* a = Get(h))
        SelectMember(a->mLights, a->mSelectedLight, index);
}
// A light that is gone is found nowhere: -1.
int32_t LightIndex(const AssemblyWrap& h, const CheckedRef<Light>* light)
{
    const Assembly* a = Get(h);
    // The two failures return different numbers: 0 when the assembly does not resolve, -1 when the
    // light is not found.
    if (!a)
        return 0;
    // A nil argument is caught by the pointer test and a stale reference by the result of Find, so
    // l is either a live light or null.
    const Light* l = light ? Find(*light) : nullptr;
    return l ? a->GetLightIndex(l) : -1;
}
int32_t LightIndexByID(const AssemblyWrap& h, int32_t id)
{
    const Assembly* a = Get(h);
    if (!a)
        return 0;
    // The test on id sits in the loop condition, so a negative id skips the scan and gives -1,
    // even if a light carried that same number. Otherwise the first match wins.
    for (int32_t i = 0; id >= 0 && i < a->mLights.count; ++i)
        if (a->mLights.data[i]->GetID() == id)
            return i;
    return -1;
}
bool UnlinkLight(const AssemblyWrap& h, const CheckedRef<Light>* light)
{
    Assembly* a = Get(h);
    Light* l = light ? Get(*light) : nullptr;
    // Both pointers are tested before the call, so false can mean a missing assembly, a missing
    // light or a refusal by the assembly itself.
    return a && l && a->UnlinkLightAndFromMO(l);
}
object MemberLights(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    // An assembly outside a scene gives nil, while one in a scene but without lights gives an
    // empty table. Scripts have to tell the two apart.
    if (!a || !a->mScene)
        return object();
    object table = luabind::newtable(state);
    // Lua arrays start at 1, so light 0 goes to key 1. Each entry is wrapped as a LightRef, which
    // is why lights have their own loop and do not go through AllLights.
    for (int32_t i = 0; i < a->mLights.count; ++i)
        table[i + 1] = LightRef(a->mLights.data[i]);
    return table;
}

// Counts of the four lists.
template <typename T, BasicArray<T*> Assembly::*List>
int32_t LightCount(const AssemblyWrap& h)
{
    // List is a member pointer fixed by the registration, so despite its name this counts MOs,
    // joints and PSs as well as lights. A result of 0 means an empty list or an assembly that did
    // not resolve.
    const Assembly* a = Get(h);
    return a ? (a->*List).count : 0;
}
// Registered for MOs, joints and PSs, whatever its name says; the lights themselves are handed out
// by MemberLights.
template <typename T, BasicArray<T*> Assembly::*List>
object AllLights(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? Table(state, *a, a->*List) : object();
}

// Collections by state, last to first.
template <int Kind>
object MOsByState(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a)
        return object();
    // Kind goes unchanged to the assembly. The registration ties 0 to frozen, 1 to burning and 2
    // to melting, so those numbers must stay in step with CollectMOsByState.
    BasicArray<MO*> list;
    a->CollectMOsByState(Kind, list);
    return Table(state, *a, list);
}
object FrozenJoints(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a)
        return object();
    BasicArray<int32_t> ids;
    // Gives joint ids, not handles. With joints of ids 11, 12 and 13, of which the first and last
    // are frozen, the backward walk yields 13 and then 11.
    for (int32_t i = a->mJoints.count - 1; i >= 0; --i)
        if (a->mJoints.data[i]->mFrozen)
            ids.Add(a->mJoints.data[i]->mID);
    return ValueTable(state, *a, ids);
}
// The registration ties Which to a question: 0 the minimum, 1 the maximum, 2 the minimum average
// and 3 the maximum average. GetTemperatureMO has to keep the same numbering.
template <int Which>
object TemperatureMO(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? MOObject(state, a->GetTemperatureMO(Which)) : object();
}

// What touched its MOs; ids that no longer resolve are left out.
object MOsCollidedWith(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    // The MOs record ids, and these can only be looked up in the lists of the scene, so without a
    // scene the answer is nil.
    SceneCore* scene = a ? a->GetSceneCore(a->mScene) : nullptr;
    if (!scene)
        return object();
    BasicArray<int32_t> ids;
    a->CollectCollidedMOs(ids);
    BasicArray<MO*> list;
    // The order of the ids is kept and gaps close up: ids 4, 9 and 7 with 9 gone give the MOs 4
    // and 7.
    for (int32_t i = 0; i < ids.count; ++i)
        if (MO* mo = ListsOf(scene)->mMOs.GetMOByID(ids.data[i]))
            list.Add(mo);
    return Table(state, *a, list);
}
object AssembliesCollidedWith(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    SceneCore* scene = a ? a->GetSceneCore(a->mScene) : nullptr;
    if (!scene)
        return object();
    BasicArray<int32_t> ids;
    a->CollectCollidedAssemblies(ids);
    BasicArray<Assembly*> list;
    // The same two steps as for MOs, but looked up in the scene's assembly list at the moment of
    // the call.
    for (int32_t i = 0; i < ids.count; ++i)
        if (Assembly* other = ListsOf(scene)->mAssemblies.GetByID(ids.data[i]))
            list.Add(other);
    return Table(state, *a, list);
}
object CollidedPSs(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    SceneCore* scene = a ? a->GetSceneCore(a->mScene) : nullptr;
    if (!scene)
        return object();
    BasicArray<int32_t> ids;
    a->CollectCollidedPSs(ids);
    const BasicArray<PS*>& byId = ListsOf(scene)->mPSs.mPSTable;
    BasicArray<PS*> list;
    // Here the id itself is the index into the PS table. It needs both tests: one for an id beyond
    // the table, one for a slot that holds no PS.
    for (int32_t i = 0; i < ids.count; ++i)
        if (byId.IsValidIndex(ids.data[i]) && byId.data[ids.data[i]])
            list.Add(byId.data[ids.data[i]]);
    return Table(state, *a, list);
}
// A changed report flag starts the MO's lists over.
void ReportCollidedMOs(const AssemblyWrap& h, bool on)
{
    Assembly* a = Get(h);
    // An unresolved assembly starts the loop at -1, so the body does not run and a is not read.
    // The flag is compared first because setting the same value again must keep the ids gathered
    // so far.
    for (int32_t i = a ? a->mMOs.count - 1 : -1; i >= 0; --i)
        if (MO* mo = a->mMOs.data[i]; mo->mReportCollidedMOs != on)
        {
            mo->mReportCollidedMOs = on;
            // This one flag governs both the MO ids and the assembly ids, so both lists are
            // emptied together. The count goes to 0 while the current capacity is passed back in.
            mo->mCollidedMOIDs.SetSize(0, mo->mCollidedMOIDs.capacity);
            mo->mCollidedAssemblyIDs.SetSize(0, mo->mCollidedAssemblyIDs.capacity);
        }
}
void ReportCollidedPSs(const AssemblyWrap& h, bool on)
{
    Assembly* a = Get(h);
    // The same walk for the PS flag. It empties just the PS ids and leaves the MO and assembly ids
    // alone, since those hang on the other flag.
    for (int32_t i = a ? a->mMOs.count - 1 : -1; i >= 0; --i)
        if (MO* mo = a->mMOs.data[i]; mo->mReportCollidedPSs != on)
        {
            mo->mReportCollidedPSs = on;
            mo->mCollidedPSIDs.SetSize(0, mo->mCollidedPSIDs.capacity);
        }
}

}  // namespace

// The strings are what scripts call, so they must stay even where the bound function has another
// name. GetMOSelectedIndex reads the raw field: with 3 MOs and a stored 5 it returns 5 until
// GetMOSelected has reset the field to 0.
void AddAssemblyMOMethods(AssemblyClass& assembly)
{
    assembly.def("GetMOByName", &MOByName)
        .def("GetMO", &MOAt)
        .def("GetTopMO", &TopMO)
        .def("GetAnyMO", &AnyMO)
        .def("GetMOCount", &LightCount<MO, &A::mMOs>)
        .def("GetMOsListArray", &Call<&A::GetMOsListArray, std::string>)
        .def("GetMOSelected", &SelectedMemberMO)
        .def("GetMOSelectedIndex", &Read<int32_t, &A::mSelectedMO>)
        .def("SelectMO", &SelectMemberMO)
        .def("GetMOSelected_Name", &SelectedMOName)
        .def("GetMOSelected_Joints", &SelectedMOText<&MO::GetLinkedJointsText>)
        .def("GetMOSelected_Particles", &SelectedMOText<&MO::GetLinkedPSsText>)
        .def("GetMOSelected_Lights", &SelectedMOText<&MO::GetLinkedLightsText>)
        .def("GetMasterMO", &MasterMO);
}

void AddAssemblyMemberMethods(AssemblyClass& assembly)
{
    // JointSet is registered twice and luabind picks by the arguments: with a name it sets the
    // filter, without one it clears it.
    assembly.def("JointSet", &JointSetNamed)
        .def("JointSet", &JointSetAll)
        .def("GetJointByName", &JointByName)
        .def("GetAnyJointByName", &AnyJointByName)
        .def("GetJoint", &JointAt)
        .def("GetJointCount", &LightCount<Joint, &A::mJoints>)
        .def("GetJointsListArray", &Call<&A::GetJointsListArray, std::string>)
        .def("GetJointSelected", &SelectedMemberJoint)
        .def("GetJointSelectedIndex", &Read<int32_t, &A::mSelectedJoint>)
        .def("SelectJoint", &SelectMemberJoint)
        .def("GetJointSelected_Name", &Call<&A::GetJointSelected_Name, std::string>)
        .def("GetJointSelected_ObjAName", &Call<&A::GetJointSelected_ObjAName, std::string>)
        .def("GetJointSelected_ObjBName", &Call<&A::GetJointSelected_ObjBName, std::string>)
        .def("GetIsJointedToWorld", &Call<&A::GetIsJointedToWorld, bool>)
        .def("GetPSByName", &PSByName)
        .def("GetChildPSByName", &ChildPSByName)
        .def("GetPSCount", &LightCount<PS, &A::mPSs>)
        .def("GetPS", &PSAt)
        .def("UnlinkPSAndFromMO", &UnlinkPS)
        .def("GetPSsListArray", &Call<&A::GetPSsListArray, std::string>)
        .def("GetPSSelected", &SelectedMemberPS)
        .def("GetPSSelectedIndex", &Read<int32_t, &A::mSelectedPS>)
        .def("SelectPS", &SelectMemberPS)
        .def("GetLight", &MemberLightAt)
        .def("GetLightCount", &LightCount<Light, &A::mLights>)
        .def("GetLightByName", &LightByName)
        .def("GetLightIndex", &LightIndex)
        .def("GetLightIndexByID", &LightIndexByID)
        .def("UnlinkLightAndFromMO", &UnlinkLight)
        .def("GetLightsListArray", &Call<&A::GetLightsListArray, std::string>)
        .def("GetLightSelected", &SelectedLight)
        .def("GetLightSelectedIndex", &Read<int32_t, &A::mSelectedLight>)
        .def("SelectLight", &SelectMemberLight);
}

void AddAssemblyCollectionMethods(AssemblyClass& assembly)
{
    // The template numbers below give the shared bodies their meaning. Changing one silently makes
    // a script method answer a different question, as nothing in the types would object.
    assembly.def("SetAllMOsReportCollidedMOs", &ReportCollidedMOs)
        .def("SetAllMOsReportCollidedPSs", &ReportCollidedPSs)
        .def("GetCollidedMOs", &MOsCollidedWith)
        .def("GetCollidedAssemblies", &AssembliesCollidedWith)
        .def("GetCollidedPSs", &CollidedPSs)
        .def("GetMOs", &AllLights<MO, &A::mMOs>)
        .def("GetJoints", &AllLights<Joint, &A::mJoints>)
        .def("GetPSs", &AllLights<PS, &A::mPSs>)
        .def("GetLights", &MemberLights)
        .def("GetFrozenMOs", &MOsByState<0>)
        .def("GetBurningMOs", &MOsByState<1>)
        .def("GetMeltingMOs", &MOsByState<2>)
        .def("GetFrozenJoints", &FrozenJoints)
        .def("GetMinTemperatureMO", &TemperatureMO<0>)
        .def("GetMaxTemperatureMO", &TemperatureMO<1>)
        .def("GetMinAvgTemperatureMO", &TemperatureMO<2>)
        .def("GetMaxAvgTemperatureMO", &TemperatureMO<3>);
}

}  // namespace SLV
