// Registration of the Lua class "Construct": the scene's placed blueprints,
// reached through checked values; and the lookup of the blueprint-record
// lists that "BPsAddedToControllers" names.
#include "script/bind/LuaClasses.h"
#include "script/bind/ConstructWrap.h"

#include <ostream>
#include <string>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/ScenePlayers.h"
#include "script/bind/detail/LuaAssemblyParts.h"
#include "script/bind/detail/LuaOperators.h"
#include "world/BlueprintEditLists.h"
#include "world/SceneLists.h"
#include "world/scene/SceneOwners.h"

#include <luabind/operator.hpp>

namespace SLV {

namespace {

// Built once at startup, so a failed lookup does not have to put the text together again.
const std::string kDeadConstruct = DeadObjectMessage("Construct");

}  // namespace

// Keeps the ID, scene and serial instead of the pointer, so a script can hold the value after the
// construct is gone. Null gives an empty handle without a scene.
ConstructWrap HandleOfConstruct(const Construct* construct)
{
    return construct ? ConstructWrap{construct->mID, construct->mScene, construct->mSerial.Get()} : ConstructWrap{};
}

Construct* Get(const ConstructWrap& handle)
{
    // An empty handle is an ordinary null and is not reported.
    if (!handle.mScene)
        return nullptr;
    const BasicArray<Construct*>& ids = OwnerOf<SceneConstructs>(handle.mScene)->mConstructIds;
    Construct* found = ids.IsValidIndex(handle.mId) ? ids.data[handle.mId] : nullptr;
    // The serial catches an ID that has been used again. If a handle holds ID 7 and serial 40, and
    // slot 7 now has a construct with serial 41, the slot is filled but the handle still counts as
    // dead.
    if (found && found->mSerial.Get() == handle.mSerial)
        return found;
    TakeDeadPath(handle.mScene, kDeadConstruct);
    return nullptr;
}

// Finds the list anew on each call. The pointer leads into the scene's ScenePlayers, so the caller
// must not delete it.
DefaultMan<BPAddedToControllerInfo>* Get(const BPListWrap& handle)
{
    if (!handle.mScene)
        return nullptr;
    ScenePlayers& players = *OwnerOf<ScenePlayers>(handle.mScene);
    // Code that makes a BPListWrap has to use these same numbers; any other value gives null.
    switch (handle.mWhich)
    {
    case 0: return &players.mBPsAddedToControllers;
    case 1: return &players.mBPsBeingScannedByControllers;
    case 2: return &players.mBPsFullyScannedByControllers;
    default: return nullptr;
    }
}

// The texts of __tostring.
std::ostream& operator<<(std::ostream& out, const ConstructWrap& handle)
{
    // Repeats the lookup of Get but leaves out TakeDeadPath, so printing a dead handle gives empty
    // text and no report. A change to the identity test has to be made in both places.
    const Construct* construct = nullptr;
    if (handle.mScene)
    {
        const BasicArray<Construct*>& ids = OwnerOf<SceneConstructs>(handle.mScene)->mConstructIds;
        construct = ids.IsValidIndex(handle.mId) ? ids.data[handle.mId] : nullptr;
        if (construct && construct->mSerial.Get() != handle.mSerial)
            construct = nullptr;
    }
    return out << (construct ? construct->ToString() : std::string());
}

namespace {

using luabind::object;

// Construct.
int32_t ConstructID(const ConstructWrap& h)
{
    // A gone construct answers 0.
    const Construct* c = Get(h);
    return c ? c->mID : 0;
}
std::string ConstructBlueprintName(const ConstructWrap& h)
{
    const Construct* c = Get(h);
    return c ? c->mBlueprintName : std::string();
}
// A handle of no assembly rather than nil when the assembly is gone.
object ConstructAssembly(const ConstructWrap& h, lua_State* state)
{
    // There are two kinds of missing result: nil when the construct itself is gone, and an empty
    // assembly handle when only its assembly is.
    const Construct* c = Get(h);
    if (!c)
        return object();
    const Assembly* a = c->mScene ? ListsOf(CoreOf(c->mScene))->mAssemblies.GetByID(c->mAssemblyID) : nullptr;
    return object(state, HandleOfAssembly(a));
}
object ConstructHologram(const ConstructWrap& h, lua_State* state)
{
    const Construct* c = Get(h);
    if (!c)
        return object();
    // Holograms are looked up in the blueprint edit list by their own ID, not among the scene's
    // assemblies that ConstructAssembly searches.
    const Assembly* a =
        c->mScene ? BlueprintEditListsOf(CoreOf(c->mScene))->mBlueprintEditAssemblies.GetByID(c->mHologramAssemblyID)
                  : nullptr;
    return object(state, HandleOfAssembly(a));
}
VectorF ConstructApproxPos(const ConstructWrap& h)
{
    const Construct* c = Get(h);
    if (!c)
        return VectorF();
    Assembly* a =
        c->mScene ? BlueprintEditListsOf(CoreOf(c->mScene))->mBlueprintEditAssemblies.GetByID(c->mHologramAssemblyID)
                  : nullptr;
    // The hologram's position comes first; without a hologram the construct's stored position is
    // used. The built assembly is not consulted.
    return a ? a->GetApproxPos() : c->mPosition;
}
object ConstructController(const ConstructWrap& h, lua_State* state)
{
    const Construct* c = Get(h);
    return c ? object(state, HandleOfController(c->mController)) : object();
}
bool ConstructIsRed(const ConstructWrap& h)
{
    // A gone construct counts as not red.
    const Construct* c = Get(h);
    return c && c->mHologramInvalid;
}

}  // namespace

luabind::scope RegisterConstructClass()
{
    using namespace luabind;
    class_<ConstructWrap> construct("Construct");
    AddTextForm(construct);
    // Scripts call these without arguments: the handle is the object before the colon, and luabind
    // fills in the lua_State pointer itself.
    return construct.def("GetID", &ConstructID)
                      .def("GetBlueprintName", &ConstructBlueprintName)
                      .def("GetAssembly", &ConstructAssembly)
                      .def("GetHologramAssembly", &ConstructHologram)
                      .def("GetApproxPos", &ConstructApproxPos)
                      .def("GetControllerWhoAddedThisConstruct", &ConstructController)
                      .def("IsRed", &ConstructIsRed);
}

}  // namespace SLV
