#include "script/bind/LuaAssembly.h"

#include <ostream>

#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "assembly/Construct.h"
#include "audio/Sound.h"
#include "foundation/SLVLogger.h"
#include "physics/MO.h"
#include "script/RadarSignal.h"
#include "script/handles/Handles.h"
#include "script/bind/LuaAssemblyParts.h"
#include "script/bind/SoundWrap.h"
#include "world/scene/Scene.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// The texts of __tostring.
std::ostream& operator<<(std::ostream& out, const AssemblyWrap& handle);
std::ostream& operator<<(std::ostream& out, const Construct& construct)
{
    return out << construct.ToString();
}

namespace {

using luabind::object;

object Wrap(lua_State* state, const Assembly* assembly)
{
    return assembly ? object(state, HandleOfAssembly(assembly)) : object();
}

object Wrap(lua_State* state, Sound* sound)
{
    return sound ? object(state, SoundWrap{sound->mSerial}) : object();
}

// A Lua array of handles; nil without a scene.
object Table(lua_State* state, const Assembly& self, const BasicArray<Assembly*>& list)
{
    if (!self.mScene)
        return object();
    object table = luabind::newtable(state);
    for (int32_t i = 0; i < list.count; ++i)
        table[i + 1] = HandleOfAssembly(list.data[i]);
    return table;
}

object Table(lua_State* state, const Assembly& self, const StringArray& list)
{
    if (!self.mScene)
        return object();
    object table = luabind::newtable(state);
    for (int32_t i = 0; i < list.count; ++i)
        table[i + 1] = list.strings[size_t(i)];
    return table;
}

object Table(lua_State* state, const Assembly& self, const BasicArray<VectorF>& list)
{
    if (!self.mScene)
        return object();
    object table = luabind::newtable(state);
    for (int32_t i = 0; i < list.count; ++i)
        table[i + 1] = list.data[i];
    return table;
}

// Plain forwarders: the handle's assembly or a neutral value.
template <auto Method, typename R, typename... A>
R Call(const AssemblyWrap& handle, A... args)
{
    if (Assembly* assembly = Get(handle))
        return (assembly->*Method)(args...);
    return R();
}

template <auto Method, typename... A>
void Do(const AssemblyWrap& handle, A... args)
{
    if (Assembly* assembly = Get(handle))
        (assembly->*Method)(args...);
}

// Ray casts: both checks default to on and the assembly ignores itself.
object RayCastFull(const AssemblyWrap& handle, const VectorF& from, const VectorF& to, bool checkMOs,
                   bool checkTerrain, const AssemblyWrap& ignore, lua_State* state)
{
    Assembly* assembly = Get(handle);
    if (!assembly)
        return object();
    const RadarSignal* signal = assembly->RayCast(from, to, checkMOs, checkTerrain, Find(ignore));
    return signal ? object(state, *signal) : object();
}
object RayCastChecks(const AssemblyWrap& handle, const VectorF& from, const VectorF& to, bool checkMOs,
                     bool checkTerrain, lua_State* state)
{
    return RayCastFull(handle, from, to, checkMOs, checkTerrain, handle, state);
}
object RayCastLine(const AssemblyWrap& handle, const VectorF& from, const VectorF& to, lua_State* state)
{
    return RayCastFull(handle, from, to, true, true, handle, state);
}
object RayCastVectorFull(const AssemblyWrap& handle, const VectorF& from, const VectorF& v, bool checkMOs,
                         bool checkTerrain, const AssemblyWrap& ignore, lua_State* state)
{
    return RayCastFull(handle, from, from + v, checkMOs, checkTerrain, ignore, state);
}
object RayCastVectorChecks(const AssemblyWrap& handle, const VectorF& from, const VectorF& v, bool checkMOs,
                           bool checkTerrain, lua_State* state)
{
    return RayCastFull(handle, from, from + v, checkMOs, checkTerrain, handle, state);
}
object RayCastVector(const AssemblyWrap& handle, const VectorF& from, const VectorF& v, lua_State* state)
{
    return RayCastFull(handle, from, from + v, true, true, handle, state);
}

object SignalMO(const RadarSignal& signal, lua_State* state)
{
    const MO* mo = signal.mMOID >= 0 && signal.mScene ? signal.mScene->mMOs.GetMOByID(signal.mMOID) : nullptr;
    return mo ? object(state, HandleOfMO(mo)) : object();
}
bool SignalTO(const RadarSignal& signal)
{
    return signal.mTerrain >= 0;
}
VectorF SignalPoint(const RadarSignal& signal)
{
    return signal.mPoint;
}

std::string AssemblyType(const AssemblyWrap&) { return "Assembly"; }
int32_t GetID(const AssemblyWrap& handle)
{
    const Assembly* assembly = Get(handle);
    return assembly ? assembly->mID : 0;
}

std::string GetName(const AssemblyWrap& handle)
{
    const Assembly* assembly = Get(handle);
    return assembly ? assembly->GetName() : std::string();
}

bool SetHidden(const AssemblyWrap& handle, bool hidden)
{
    Assembly* assembly = Get(handle);
    if (!assembly)
        return false;
    if (hidden)
        assembly->Hide();
    else
        assembly->UnHide();
    return true;
}

// With the flag, every assembly held by one of its mount joints in use mirrors too, once each.
bool MirrorWithMounted(const AssemblyWrap& handle, bool withMounted)
{
    Assembly* assembly = Get(handle);
    if (!assembly)
        return false;
    const bool mirrored = assembly->Mirror();
    if (!withMounted)
        return mirrored;
    BasicArray<Assembly*> mounted;
    assembly->CollectAssembliesMountedByAT(std::string(), mounted);
    for (int32_t i = 0; i < mounted.count; ++i)
    {
        bool seen = mounted.data[i] == assembly;
        for (int32_t k = 0; k < i && !seen; ++k)
            seen = mounted.data[k] == mounted.data[i];
        if (!seen)
            mounted.data[i]->Mirror();
    }
    return mirrored;
}

bool IsMountedToAssembly(const AssemblyWrap& handle, const AssemblyWrap& other)
{
    Assembly* self = Get(handle);
    Assembly* partner = Find(other);
    return self && partner && partner != self && partner->HasAssemblyMounted(self);
}
bool IsAtAllMountedTo(const AssemblyWrap& handle, const AssemblyWrap& other)
{
    Assembly* self = Get(handle);
    Assembly* partner = Find(other);
    return self && partner && (self->HasAssemblyMounted(partner) || partner->HasAssemblyMounted(self));
}
bool IsMountedToAnything(const AssemblyWrap& handle)
{
    const Assembly* self = Get(handle);
    return self && self->GetMountedToJoint();
}
bool UnmountAssembly(const AssemblyWrap& handle, const AssemblyWrap& other)
{
    Assembly* self = Get(handle);
    return self && self->UnmountAssembly(Find(other));
}
bool UnmountFromAssembly(const AssemblyWrap& handle, const AssemblyWrap& other)
{
    Assembly* self = Get(handle);
    return self && self->UnmountFromAssembly(Find(other));
}
object AssemblyMountedByAT(const AssemblyWrap& handle, const std::string& tag, lua_State* state)
{
    const Assembly* self = Get(handle);
    return self ? Wrap(state, self->GetAssemblyMountedByAT(tag)) : object();
}
object MountedToAssemblyByAT(const AssemblyWrap& handle, const std::string& tag, lua_State* state)
{
    const Assembly* self = Get(handle);
    return self ? Wrap(state, self->GetMountedToAssemblyByAT(tag)) : object();
}
object AssembliesMountedByAT(const AssemblyWrap& handle, const std::string& tag, lua_State* state)
{
    Assembly* self = Get(handle);
    if (!self)
        return object();
    self->CollectAssembliesMountedByAT(tag, self->mTargetScratch);
    return Table(state, *self, self->mTargetScratch);
}
object MountedToAssembliesByAT(const AssemblyWrap& handle, const std::string& tag, lua_State* state)
{
    Assembly* self = Get(handle);
    if (!self)
        return object();
    self->CollectMountedToAssembliesByAT(tag, self->mTargetScratch);
    return Table(state, *self, self->mTargetScratch);
}
// which: -1 the whole pile; 1 voluntary and 0 involuntary, without the assembly itself.
template <int Which>
object MountPile(const AssemblyWrap& handle, lua_State* state)
{
    Assembly* self = Get(handle);
    if (!self)
        return object();
    BasicArray<Assembly*>& pile = self->mTargetScratch;
    if (Which < 0)
        self->CollectMountPile(pile);
    else
    {
        self->CollectMountPileByVoluntary(pile, Which == 1);
        if (pile.count > 0)
            pile.MoveElement(0, pile.count - 1), pile.SetSize(pile.count - 1, pile.capacity);
    }
    return Table(state, *self, pile);
}
object FlyOutAssemblies(const AssemblyWrap& handle, lua_State* state)
{
    Assembly* self = Get(handle);
    if (!self || !self->mScene)
        return object();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < self->mFlyOutAssemblies.count; ++i)
        if (Assembly* other = self->mScene->mAssemblies.GetByID(self->mFlyOutAssemblies.data[i]))
            table[++n] = HandleOfAssembly(other);
    return table;
}

float GetTotalResourceMass(const AssemblyWrap& handle, int32_t resource)
{
    const Assembly* self = Get(handle);
    return self ? self->GetResourceMass(resource) : 0.0f;
}

// Targets.
bool AddTarget3(const AssemblyWrap& handle, const AssemblyWrap& other, const std::string& name,
                const std::string& connector)
{
    Assembly* self = Get(handle);
    return self && self->AddTargetAssembly(Find(other), name, connector);
}
bool AddTarget2(const AssemblyWrap& handle, const AssemblyWrap& other, const std::string& name)
{
    return AddTarget3(handle, other, name, std::string());
}
bool DelTarget2(const AssemblyWrap& handle, const std::string& name, const AssemblyWrap& other)
{
    Assembly* self = Get(handle);
    return self && self->DelTargetAssembly(name, Find(other));
}
bool DelTarget1(const AssemblyWrap& handle, const AssemblyWrap& other)
{
    Assembly* self = Get(handle);
    return self && self->DelTargetAssembly(Find(other));
}
bool DelTarget3(const AssemblyWrap& handle, const std::string& name, const std::string& connector,
                const AssemblyWrap& other)
{
    Assembly* self = Get(handle);
    return self && self->RemoveTargetAssembly(name, connector, Find(other));
}
object TargetAssembly1(const AssemblyWrap& handle, const std::string& name, lua_State* state)
{
    const Assembly* self = Get(handle);
    return self && self->mScene ? Wrap(state, self->GetTargetAssembly(name)) : object();
}
std::string Connector0(const AssemblyWrap& handle)
{
    const Assembly* self = Get(handle);
    return self ? self->GetTargetAssemblyConnector(nullptr, nullptr) : std::string();
}
std::string Connector1(const AssemblyWrap& handle, const std::string& name)
{
    const Assembly* self = Get(handle);
    return self ? self->GetTargetAssemblyConnector(&name, nullptr) : std::string();
}
std::string Connector2(const AssemblyWrap& handle, const std::string& name, const AssemblyWrap& other)
{
    const Assembly* self = Get(handle);
    const Assembly* partner = Find(other);
    return self && partner ? self->GetTargetAssemblyConnector(&name, partner) : std::string();
}
object Connectors(const AssemblyWrap& handle, const std::string* name, const AssemblyWrap* other, lua_State* state)
{
    Assembly* self = Get(handle);
    if (!self)
        return object();
    const Assembly* partner = other ? Find(*other) : nullptr;
    if (other && !partner)
        return object();
    self->CollectTargetAssemblyConnectors(name, partner);
    return Table(state, *self, self->mTargetNameScratch);
}
object Connectors0(const AssemblyWrap& handle, lua_State* state)
{
    return Connectors(handle, nullptr, nullptr, state);
}
object Connectors1(const AssemblyWrap& handle, const std::string& name, lua_State* state)
{
    return Connectors(handle, &name, nullptr, state);
}
object Connectors2(const AssemblyWrap& handle, const std::string& name, const AssemblyWrap& other,
                   lua_State* state)
{
    return Connectors(handle, &name, &other, state);
}

// Tables of assemblies or names built by one collect call into the scratch lists.
template <typename F>
object AssembliesBy(const AssemblyWrap& handle, lua_State* state, F&& collect)
{
    Assembly* self = Get(handle);
    if (!self)
        return object();
    collect(*self);
    return Table(state, *self, self->mTargetScratch);
}
template <typename F>
object NamesBy(const AssemblyWrap& handle, lua_State* state, F&& collect)
{
    Assembly* self = Get(handle);
    if (!self)
        return object();
    collect(*self);
    return Table(state, *self, self->mTargetNameScratch);
}

object TargetAssemblies1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    return AssembliesBy(h, state, [&](Assembly& a) { a.CollectTargetAssemblies(&name, nullptr); });
}
object TargetAssemblies2(const AssemblyWrap& h, const std::string& name, const std::string& connector,
                         lua_State* state)
{
    return AssembliesBy(h, state, [&](Assembly& a) { a.CollectTargetAssemblies(&name, &connector); });
}
object TargetNames1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    return NamesBy(h, state, [&](Assembly& a) { a.CollectTargetAssemblyNames(&name, nullptr, true); });
}
object TargetNames2(const AssemblyWrap& h, const std::string& name, const std::string& connector, lua_State* state)
{
    return NamesBy(h, state, [&](Assembly& a) { a.CollectTargetAssemblyNames(&name, &connector, true); });
}
object AllTargetAssemblies(const AssemblyWrap& h, lua_State* state)
{
    return AssembliesBy(h, state, [](Assembly& a) { a.CollectTargetAssemblies(nullptr, nullptr); });
}
object AllTargetNames(const AssemblyWrap& h, lua_State* state)
{
    return NamesBy(h, state, [](Assembly& a) { a.CollectTargetAssemblyNames(nullptr, nullptr, false); });
}
object TargetedBy1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    return AssembliesBy(h, state, [&](Assembly& a) { a.CollectTargetedByAssemblies(&name, nullptr); });
}
object TargetedBy2(const AssemblyWrap& h, const std::string& name, const std::string& connector, lua_State* state)
{
    return AssembliesBy(h, state, [&](Assembly& a) { a.CollectTargetedByAssemblies(&name, &connector); });
}
object TargetedByNames1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    return NamesBy(h, state, [&](Assembly& a) { a.CollectTargetedByAssemblyNames(&name, nullptr); });
}
object TargetedByNames2(const AssemblyWrap& h, const std::string& name, const std::string& connector,
                        lua_State* state)
{
    return NamesBy(h, state, [&](Assembly& a) { a.CollectTargetedByAssemblyNames(&name, &connector); });
}
object AllTargetedBy(const AssemblyWrap& h, lua_State* state)
{
    return AssembliesBy(h, state, [](Assembly& a) { a.CollectTargetedByAssemblies(nullptr, nullptr); });
}
object AllTargetedByNames(const AssemblyWrap& h, lua_State* state)
{
    return NamesBy(h, state, [](Assembly& a) { a.CollectTargetedByAssemblyNames(nullptr, nullptr); });
}
object Both1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    return AssembliesBy(h, state, [&](Assembly& a) { a.CollectTargetAndTargetedByAssemblies(&name, nullptr, false); });
}
object Both2(const AssemblyWrap& h, const std::string& name, const std::string& connector, lua_State* state)
{
    return AssembliesBy(h, state,
                        [&](Assembly& a) { a.CollectTargetAndTargetedByAssemblies(&name, &connector, false); });
}
object BothNames1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    return NamesBy(h, state, [&](Assembly& a) { a.CollectTargetAndTargetedByAssemblyNames(&name, nullptr); });
}
object BothNames2(const AssemblyWrap& h, const std::string& name, const std::string& connector, lua_State* state)
{
    return NamesBy(h, state, [&](Assembly& a) { a.CollectTargetAndTargetedByAssemblyNames(&name, &connector); });
}
object AllBoth(const AssemblyWrap& h, lua_State* state)
{
    return AssembliesBy(h, state, [](Assembly& a) { a.CollectTargetAndTargetedByAssemblies(nullptr, nullptr, true); });
}
object AllBothNames(const AssemblyWrap& h, lua_State* state)
{
    return NamesBy(h, state, [](Assembly& a) { a.CollectTargetAndTargetedByAssemblyNames(nullptr, nullptr); });
}

void AddTargetVector2(const AssemblyWrap& h, const std::string& name, const VectorF& offset)
{
    if (Assembly* a = Get(h))
        a->AddTargetVector(name, offset);
}
void AddTargetVector1(const AssemblyWrap& h, const VectorF& offset)
{
    AddTargetVector2(h, std::string(), offset);
}
int32_t TargetVectorsCount(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a ? a->mTargetVectors.count : 0;
}
object TargetVectorsByName(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    Assembly* a = Get(h);
    if (!a)
        return object();
    a->CollectTargetVectors(&name);
    return Table(state, *a, a->mVectorScratch);
}
object AllTargetVectors(const AssemblyWrap& h, lua_State* state)
{
    Assembly* a = Get(h);
    if (!a)
        return object();
    a->CollectTargetVectors(nullptr);
    return Table(state, *a, a->mVectorScratch);
}
object TargetVectorNames(const AssemblyWrap& h, lua_State* state)
{
    return NamesBy(h, state, [](Assembly& a) { a.CollectTargetVectorNames(); });
}

// Random numbers, sounds, shaking.
float RandomF1(const AssemblyWrap& h, float max)
{
    Assembly* a = Get(h);
    return a ? a->GetRandomF(max) : 0.0f;
}
float RandomF2(const AssemblyWrap& h, float min, float max)
{
    Assembly* a = Get(h);
    return a ? a->GetRandomF(min, max) : 0.0f;
}
template <Sound* (Assembly::*Play)(const std::string&)>
object PlayNamed(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    Assembly* a = Get(h);
    return Wrap(state, a ? (a->*Play)(name) : nullptr);
}
object PlaySound1(const AssemblyWrap& h, const std::string& name, lua_State* state)
{
    Assembly* a = Get(h);
    return Wrap(state, a ? a->PlaySound(name) : nullptr);
}
object PlaySound2(const AssemblyWrap& h, const std::string& name, float pitch, lua_State* state)
{
    Assembly* a = Get(h);
    return Wrap(state, a ? a->PlaySound(name, pitch) : nullptr);
}

// Queries.
std::string Zone(const AssemblyWrap& h, int which)
{
    const Assembly* a = Get(h);
    if (!a)
        return std::string();
    return which == 0 ? a->mPrivateZone : which == 1 ? a->mGuardZone : which == 2 ? a->mAttackZone : a->mReport;
}
std::string PrivateZone(const AssemblyWrap& h) { return Zone(h, 0); }
std::string GuardZone(const AssemblyWrap& h) { return Zone(h, 1); }
std::string AttackZone(const AssemblyWrap& h) { return Zone(h, 2); }
std::string Report(const AssemblyWrap& h) { return Zone(h, 3); }
bool HasTag(const AssemblyWrap& h, const std::string& tag)
{
    const Assembly* a = Get(h);
    return a && a->HasTag(tag);
}
object Tags(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? Table(state, *a, a->mBlueprint.mTags) : object();
}
int32_t Count(const AssemblyWrap& h, int which)
{
    const Assembly* a = Get(h);
    if (!a)
        return 0;
    return which == 0 ? a->mMOs.count : which == 1 ? a->mJoints.count : which == 2 ? a->mPSs.count : a->mLights.count;
}
int32_t MOCount(const AssemblyWrap& h) { return Count(h, 0); }
int32_t JointCount(const AssemblyWrap& h) { return Count(h, 1); }
int32_t PSCount(const AssemblyWrap& h) { return Count(h, 2); }
int32_t LightCount(const AssemblyWrap& h) { return Count(h, 3); }
VectorF ApproxPos(const AssemblyWrap& h)
{
    Assembly* a = Get(h);
    return a ? a->GetApproxPos() : VectorF();
}
bool BeingConstructed(const AssemblyWrap& h)
{
    const Assembly* a = Get(h);
    return a && a->mBeingConstructed;
}
object Collided(const AssemblyWrap& h, lua_State* state)
{
    Assembly* a = Get(h);
    if (!a || !a->mScene)
        return object();
    BasicArray<int32_t> ids;
    a->CollectCollidedAssemblies(ids);
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < ids.count; ++i)
        if (Assembly* other = a->mScene->mAssemblies.GetByID(ids.data[i]))
            table[++n] = HandleOfAssembly(other);
    return table;
}

// MO handles, built from the scene's id table; nil without a scene.
object MOTableByIds(lua_State* state, const Assembly& self, const BasicArray<int32_t>& ids)
{
    if (!self.mScene)
        return object();
    object table = luabind::newtable(state);
    int32_t n = 0;
    for (int32_t i = 0; i < ids.count; ++i)
        if (const MO* mo = self.mScene->mMOs.GetMOByID(ids.data[i]))
            table[++n] = HandleOfMO(mo);
    return table;
}
object MOTable(lua_State* state, const Assembly& self, const BasicArray<MO*>& list)
{
    if (!self.mScene)
        return object();
    object table = luabind::newtable(state);
    for (int32_t i = 0; i < list.count; ++i)
        table[i + 1] = HandleOfMO(list.data[i]);
    return table;
}
object MOs(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? MOTable(state, *a, a->mMOs) : object();
}
template <int Kind>
object MOsByState(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a)
        return object();
    BasicArray<MO*> list;
    a->CollectMOsByState(Kind, list);
    return MOTable(state, *a, list);
}
object BrokenOffMOs(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    return a ? MOTableByIds(state, *a, a->mBrokenOffMOs) : object();
}
object CollidedMOs(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    if (!a)
        return object();
    BasicArray<int32_t> ids;
    a->CollectCollidedMOs(ids);
    return MOTableByIds(state, *a, ids);
}
template <int Which>
object TemperatureMO(const AssemblyWrap& h, lua_State* state)
{
    const Assembly* a = Get(h);
    const MO* mo = a ? a->GetTemperatureMO(Which) : nullptr;
    return mo ? object(state, HandleOfMO(mo)) : object();
}

// Texts of the editor's selected MO; the selection falls back to MO 0.
template <std::string (MO::*Text)() const>
std::string SelectedMOText(const AssemblyWrap& h)
{
    Assembly* a = Get(h);
    if (!a || a->mMOs.count == 0)
        return std::string();
    if (!a->mMOs.IsValidIndex(a->mSelectedMO))
        a->mSelectedMO = 0;
    return (a->mMOs.data[a->mSelectedMO]->*Text)();
}

// Construct.
int32_t ConstructID(const Construct& c) { return c.mID; }
const std::string& ConstructBlueprintName(const Construct& c) { return c.mBlueprintName; }
AssemblyWrap ConstructAssembly(const Construct& c)
{
    const Assembly* a = c.mScene ? c.mScene->mAssemblies.GetByID(c.mAssemblyID) : nullptr;
    return HandleOfAssembly(a);
}
AssemblyWrap ConstructHologram(const Construct& c)
{
    const Assembly* a = c.mScene ? c.mScene->mBlueprintEditAssemblies.GetByID(c.mHologramAssemblyID) : nullptr;
    return HandleOfAssembly(a);
}
VectorF ConstructApproxPos(const Construct& c)
{
    Assembly* a = c.mScene ? c.mScene->mBlueprintEditAssemblies.GetByID(c.mHologramAssemblyID) : nullptr;
    return a ? a->GetApproxPos() : c.mPosition;
}
bool ConstructIsRed(const Construct& c) { return c.mHologramInvalid; }

}  // namespace

std::ostream& operator<<(std::ostream& out, const AssemblyWrap& handle)
{
    const Assembly* assembly = Find(handle);
    return out << (assembly ? assembly->ToString() : std::string());
}

// The blueprint of the handle's assembly; nil for a dead handle.
Blueprint* BlueprintOf(const AssemblyWrap& handle)
{
    Assembly* assembly = Get(handle);
    return assembly ? &assembly->mBlueprint : nullptr;
}

void RegisterAssemblyClasses(lua_State* state)
{
    using namespace luabind;
    using A = Assembly;
    class_<AssemblyWrap> assembly("Assembly");
    assembly.def(tostring(const_self))
                      .def("type", &AssemblyType)
                      .def("GetID", &GetID)
                      .def("GetName", &GetName)
                      .def("GetApproxPos", &ApproxPos)
                      .def("GetMOCount", &MOCount)
                      .def("GetJointCount", &JointCount)
                      .def("GetPSCount", &PSCount)
                      .def("GetLightCount", &LightCount)
                      // Mounting and fly-out links.
                      .def("IsMountedToAssembly", &IsMountedToAssembly)
                      .def("IsAtAllMountedTo", &IsAtAllMountedTo)
                      .def("IsMountedToAnything", &IsMountedToAnything)
                      .def("GetIsJointedToWorld", &Call<&A::GetIsJointedToWorld, bool>)
                      .def("UnmountAssembly", &UnmountAssembly)
                      .def("UnmountFromAssembly", &UnmountFromAssembly)
                      .def("GetAssemblyMountedByAT", &AssemblyMountedByAT)
                      .def("GetMountedToAssemblyByAT", &MountedToAssemblyByAT)
                      .def("GetAssembliesMountedByAT", &AssembliesMountedByAT)
                      .def("GetMountedToAssembliesByAT", &MountedToAssembliesByAT)
                      .def("GetAllAssembliesInMountPile", &MountPile<-1>)
                      .def("GetAllAssembliesMountedVoluntary", &MountPile<1>)
                      .def("GetAllAssembliesMountedInvoluntary", &MountPile<0>)
                      .def("IsUnoccupied", &Call<&A::IsUnoccupied, bool>)
                      .def("GetFlyOutAssemblies", &FlyOutAssemblies)
                      .def("GetFlyOutAssembliesInString", &Call<&A::GetFlyOutAssembliesInString, std::string>)
                      // Physics and poses.
                      .def("GetMass", &Call<&A::GetMass, float>)
                      .def("GetArea", &Call<&A::GetArea, float>)
                      .def("GetTotalArea", &Call<&A::GetArea, float>)
                      .def("GetTotalResMetalsMass", &Call<&A::GetTotalResMetalsMass, float>)
                      .def("GetTotalResCarbonMass", &Call<&A::GetTotalResCarbonMass, float>)
                      .def("GetTotalResWaterMass", &Call<&A::GetTotalResWaterMass, float>)
                      .def("GetTotalResSiliconMass", &Call<&A::GetTotalResSiliconMass, float>)
                      .def("GetResourceMass", &GetTotalResourceMass)
                      .def("GetApproxVelocity", &Call<&A::GetApproxVelocity, VectorF>)
                      .def("GetApproxVelocity5Frames", &Call<&A::GetApproxVelocity5Frames, VectorF>)
                      .def("GetCenterOfMass", &Call<&A::GetCenterOfMass, VectorF>)
                      .def("SetVelocity", &Do<&A::SetVelocity, VectorF, float>)
                      .def("AddVelocity", &Do<&A::AddVelocity, VectorF>)
                      .def("AddAcceleration", &Do<&A::AddAcceleration, VectorF>)
                      .def("AddAngularAcceleration", &Do<&A::AddAngularAcceleration, float>)
                      .def("RotateVectorForGravity", &Call<&A::RotateVectorForGravity, VectorF, VectorF>)
                      .def("UnRotateVectorForGravity", &Call<&A::UnRotateVectorForGravity, VectorF, VectorF>)
                      .def("SetAngularSpringAnglesByPose",
                           &Do<&A::SetAngularSpringAnglesByPose, const std::string&, const std::string&>)
                      .def("FadeAngularSpringAnglesByPose",
                           &Do<&A::FadeAngularSpringAnglesByPose, const std::string&, const std::string&, float>)
                      .def("SetAngularSpringPowers", &Do<&A::SetAngularSpringPowers, const std::string&, float>)
                      .def("SetAngularFrictions", &Do<&A::SetAngularFrictions, const std::string&, float>)
                      .def("SetAngularSpringAngleFadePaused",
                           &Do<&A::SetAngularSpringAngleFadePaused, const std::string&, int32_t>)
                      .def("MirrorPose", &Do<&A::MirrorPose, const std::string&, const std::string&>)
                      .def("GunAim1", &Do<&A::GunAim1, VectorF, const std::string&, const std::string&,
                                          const std::string&, float>)
                      // Script services.
                      .def("RayCastLine", &RayCastLine)
                      .def("RayCastLine", &RayCastChecks)
                      .def("RayCastLine", &RayCastFull)
                      .def("RayCastVector", &RayCastVector)
                      .def("RayCastVector", &RayCastVectorChecks)
                      .def("RayCastVector", &RayCastVectorFull)
                      .def("AddShaking", &Do<&A::AddShaking, float, float, int32_t, bool>)
                      .def("GetRandom", &Call<&A::GetRandom, float>)
                      .def("GetRandomF", &RandomF1)
                      .def("GetRandomF", &RandomF2)
                      .def("GetRandomFS", &Call<&A::GetRandomFS, float, float, float>)
                      .def("PlaySound", &PlaySound1)
                      .def("PlaySound", &PlaySound2)
                      .def("PlaySoundUI", &PlayNamed<&A::PlaySoundUI>)
                      .def("PlayVoiceSound", &PlayNamed<&A::PlayVoiceSound>)
                      .def("PlayVoiceSoundBG", &PlayNamed<&A::PlayVoiceSoundBG>)
                      .def("PlaySoundPreview", &PlayNamed<&A::PlaySoundPreview>)
                      .def("PlaySoundLoop", &PlayNamed<&A::PlaySoundLoop>)
                      .def("Hide", &Do<&A::Hide>)
                      .def("UnHide", &Do<&A::UnHide>)
                      .def("SetHidden", &SetHidden)
                      .def("Mirror", &Call<&A::Mirror, bool>)
                      .def("Mirror", &MirrorWithMounted)
                      .def("SetGearCramp", &Do<&A::SetGearCramp, const std::string&, bool>)
                      .def("SetGearCrampWhenSpringsAtTarget",
                           &Do<&A::SetGearCrampWhenSpringsAtTarget, const std::string&, bool, float>)
                      .def("SetBreakJointMinForces", &Do<&A::SetBreakJointMinForces, const std::string&, float>)
                      .def("GetBeingConstructed", &BeingConstructed)
                      .def("StartPerfLog", &Do<&A::StartPerfLog, const std::string&>)
                      .def("PerfLogNow", &Do<&A::PerfLogNow, const std::string&>)
                      .def("FinishLog", &Do<&A::FinishLog>)
                      // Targets.
                      .def("AddTargetAssembly", &AddTarget3)
                      .def("AddTargetAssembly", &AddTarget2)
                      .def("DelTargetAssembly", &DelTarget2)
                      .def("DelTargetAssembly", &DelTarget1)
                      .def("DelTargetAssembly", &DelTarget3)
                      .def("DelTargetAssemblies", &Do<&A::DelTargetAssemblies, const std::string&>)
                      .def("DelAllTargetAssemblies", &Do<&A::DelAllTargetAssemblies>)
                      .def("GetTargetsListArray", &Call<&A::GetTargetsListArray, std::string>)
                      .def("GetTargetedByListArray", &Call<&A::GetTargetedByListArray, std::string>)
                      .def("GetTargetAssembly", &TargetAssembly1)
                      .def("GetTargetAssemblyConnector", &Connector0)
                      .def("GetTargetAssemblyConnector", &Connector1)
                      .def("GetTargetAssemblyConnector", &Connector2)
                      .def("GetTargetAssemblyConnectors", &Connectors0)
                      .def("GetTargetAssemblyConnectors", &Connectors1)
                      .def("GetTargetAssemblyConnectors", &Connectors2)
                      .def("GetTargetAssemblies", &TargetAssemblies1)
                      .def("GetTargetAssemblies", &TargetAssemblies2)
                      .def("GetTargetAssemblyNames", &TargetNames1)
                      .def("GetTargetAssemblyNames", &TargetNames2)
                      .def("GetAllTargetAssemblies", &AllTargetAssemblies)
                      .def("GetAllTargetAssemblyNames", &AllTargetNames)
                      .def("GetTargetedByAssemblies", &TargetedBy1)
                      .def("GetTargetedByAssemblies", &TargetedBy2)
                      .def("GetTargetedByAssemblyNames", &TargetedByNames1)
                      .def("GetTargetedByAssemblyNames", &TargetedByNames2)
                      .def("GetAllTargetedByAssemblies", &AllTargetedBy)
                      .def("GetAllTargetedByAssemblyNames", &AllTargetedByNames)
                      .def("GetTargetAndTargetedByAssemblies", &Both1)
                      .def("GetTargetAndTargetedByAssemblies", &Both2)
                      .def("GetTargetAndTargetedByAssemblyNames", &BothNames1)
                      .def("GetTargetAndTargetedByAssemblyNames", &BothNames2)
                      .def("GetAllTargetAndTargetedByAssemblies", &AllBoth)
                      .def("GetAllTargetAndTargetedByAssemblyNames", &AllBothNames)
                      .def("AddTargetVector", &AddTargetVector2)
                      .def("AddTargetVector", &AddTargetVector1)
                      .def("GetTargetVectorsCount", &TargetVectorsCount)
                      .def("GetTargetVectorName", &Call<&A::GetTargetVectorName, std::string, int32_t>)
                      .def("GetTargetVector", &Call<&A::GetTargetVector, VectorF, int32_t>)
                      .def("GetAnyTargetVector", &Call<&A::GetAnyTargetVector, VectorF>)
                      .def("GetTargetVectorByName", &Call<&A::GetTargetVectorByName, VectorF, const std::string&>)
                      .def("GetTargetVectorsByName", &TargetVectorsByName)
                      .def("GetAllTargetVectors", &AllTargetVectors)
                      .def("GetTargetVectorNames", &TargetVectorNames)
                      .def("DelTargetVector", &Call<&A::DelTargetVector, bool, int32_t>)
                      .def("DelAllTargetVectors", &Do<&A::DelAllTargetVectors>)
                      .def("GetTargetValueBool", &Call<&A::GetTargetValueBool, bool, const std::string&>)
                      .def("GetTargetValueNumber", &Call<&A::GetTargetValueNumber, float, const std::string&>)
                      .def("GetTargetValueString", &Call<&A::GetTargetValueString, std::string, const std::string&>)
                      // Queries and texts.
                      .def("GetMOsListArray", &Call<&A::GetMOsListArray, std::string>)
                      .def("GetJointsListArray", &Call<&A::GetJointsListArray, std::string>)
                      .def("GetPSsListArray", &Call<&A::GetPSsListArray, std::string>)
                      .def("GetLightsListArray", &Call<&A::GetLightsListArray, std::string>)
                      .def("GetCollidedAssemblies", &Collided)
                      .def("GetCollidedMOs", &CollidedMOs)
                      .def("GetMOs", &MOs)
                      .def("GetBrokenOffMOs", &BrokenOffMOs)
                      .def("GetFrozenMOs", &MOsByState<0>)
                      .def("GetBurningMOs", &MOsByState<1>)
                      .def("GetMeltingMOs", &MOsByState<2>)
                      .def("GetMinTemperatureMO", &TemperatureMO<0>)
                      .def("GetMaxTemperatureMO", &TemperatureMO<1>)
                      .def("GetMinAvgTemperatureMO", &TemperatureMO<2>)
                      .def("GetMaxAvgTemperatureMO", &TemperatureMO<3>)
                      .def("SelectMO", &Call<&A::SelectMO, bool, int32_t>)
                      .def("GetMOSelected_Name", &Call<&A::GetMOSelected_Name, std::string>)
                      .def("GetMOSelected_Joints", &SelectedMOText<&MO::GetLinkedJointsText>)
                      .def("GetMOSelected_Particles", &SelectedMOText<&MO::GetLinkedPSsText>)
                      .def("GetMOSelected_Lights", &SelectedMOText<&MO::GetLinkedLightsText>)
                      .def("GetJointSelected_Name", &Call<&A::GetJointSelected_Name, std::string>)
                      .def("GetJointSelected_ObjAName", &Call<&A::GetJointSelected_ObjAName, std::string>)
                      .def("GetJointSelected_ObjBName", &Call<&A::GetJointSelected_ObjBName, std::string>)
                      .def("GetLuaObjID", &Call<&A::GetLuaObjID, std::string>)
                      .def("HasTag", &HasTag)
                      .def("GetTags", &Tags)
                      .def("GetTagsListArray", &Call<&A::GetTagsListArray, std::string>)
                      .def("GetPrivateZone", &PrivateZone)
                      .def("GetHomeZone", &PrivateZone)
                      .def("GetGuardZone", &GuardZone)
                      .def("GetAttackZone", &AttackZone)
                      .def("GetReport", &Report)
                      .def("DrawWireVector", &Do<&A::DrawWireVector, VectorF, VectorF, const ColorRGBA&>)
                      .def("DrawWiresAllRadars", &Do<&A::DrawWiresAllRadars>)
                      .def("GetBlueprint", &BlueprintOf)
                      .def("GetChanged", &Call<&A::GetChanged, bool>)
                      .def("StartUndoSerie", &Do<&A::StartUndoSerie, const std::string&>)
                      .def("EndUndoSerie", &Do<&A::EndUndoSerie>)
                      .def("CanUndo", &Call<&A::CanUndo, bool>)
                      .def("CanRedo", &Call<&A::CanRedo, bool>)
                      .def("GetFileName", &Call<&A::GetFileName, std::string>)
                      .def("GetFileDir", &Call<&A::GetFileDir, std::string>)
                      .def("GetCurrentFilePath", &Call<&A::GetCurrentFilePath, std::string>)
                      .def("GetCurrentFilePathShort", &Call<&A::GetCurrentFilePathShort, std::string>)
                      .def("GetPrevVersionsListArray", &Call<&A::GetPrevVersionsListArray, std::string>)
                      .def("SelectPrevVersion", &Do<&A::SelectPrevVersion, int32_t>)
                      .def("GetPrevVersionSelectedIndex", &Call<&A::GetPrevVersionSelectedIndex, int32_t>)
                      .def("GetExternalScriptDiffersFromInternal",
                           &Call<&A::GetExternalScriptDiffersFromInternal, bool>)
                      .def("GetExternalScriptDiffersFromInternalStr",
                           &Call<&A::GetExternalScriptDiffersFromInternalStr, std::string>)
                      .def("GetExternalScriptFNforEditor", &Call<&A::GetExternalScriptFNforEditor, std::string>)
                      .def("GetExternalScriptCanBeEdited", &Call<&A::GetExternalScriptCanBeEdited, bool>)
                      .def("GetBPNotSavedByCurrentUserWarning",
                           &Call<&A::GetBPNotSavedByCurrentUserWarning, std::string>);
    AddAssemblyPartMethods(assembly);
    AddAssemblyLifeMethods(assembly);
    AddAssemblyMOSetMethods(assembly);
    module(state)[assembly];
    module(state)[class_<RadarSignal>("RadarSignal")
                      .def("GetPoint", &SignalPoint)
                      .def("GetMO", &SignalMO)
                      .def("GetTO", &SignalTO)];
    module(state)[class_<Construct>("Construct")
                      .def(tostring(const_self))
                      .def("GetID", &ConstructID)
                      .def("GetBlueprintName", &ConstructBlueprintName)
                      .def("GetAssembly", &ConstructAssembly)
                      .def("GetHologramAssembly", &ConstructHologram)
                      .def("GetApproxPos", &ConstructApproxPos)
                      .def("IsRed", &ConstructIsRed)];
}

}  // namespace SLV
