// Registration of the Lua classes "Construct", "BPAddedToControllerInfo" and
// "BPsAddedToControllers": the scene's placed blueprints and the records of
// blueprints added to the players' menus, reached through checked values.
#include "script/bind/LuaClasses.h"
#include "script/bind/ConstructWrap.h"

#include <ostream>
#include <string>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "foundation/Strings.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/ScenePlayers.h"
#include "script/bind/detail/LuaAssemblyParts.h"
#include "world/scene/Scene.h"

#include <luabind/operator.hpp>

namespace SLV {

namespace {

const std::string kDeadConstruct = DeadObjectMessage("Construct");
const std::string kDeadRecord = DeadObjectMessage("BPAddedToControllerInfo");

}  // namespace

ConstructWrap HandleOfConstruct(const Construct* construct)
{
    return construct ? ConstructWrap{construct->mID, construct->mScene, construct->mSerial.Get()} : ConstructWrap{};
}

Construct* Get(const ConstructWrap& handle)
{
    if (!handle.mScene)
        return nullptr;
    const BasicArray<Construct*>& ids = handle.mScene->Constructs().mConstructIds;
    Construct* found = ids.IsValidIndex(handle.mId) ? ids.data[handle.mId] : nullptr;
    if (found && found->mSerial.Get() == handle.mSerial)
        return found;
    TakeDeadPath(handle.mScene, kDeadConstruct);
    return nullptr;
}

DefaultMan<BPAddedToControllerInfo>* Get(const BPListWrap& handle)
{
    if (!handle.mScene)
        return nullptr;
    ScenePlayers& players = handle.mScene->Players();
    switch (handle.mWhich)
    {
    case 0: return &players.mBPsAddedToControllers;
    case 1: return &players.mBPsBeingScannedByControllers;
    case 2: return &players.mBPsFullyScannedByControllers;
    default: return nullptr;
    }
}

const BPAddedToControllerInfo* Get(const BPRecordWrap& handle)
{
    // Found by address in its list: a deleted record is no longer listed.
    if (const DefaultMan<BPAddedToControllerInfo>* list = Get(handle.mList))
        for (int32_t i = 0; i < list->count; ++i)
            if (list->data[i] == handle.mRecord)
                return handle.mRecord;
    TakeDeadPath(handle.mList.mScene, kDeadRecord);
    return nullptr;
}

// The texts of __tostring.
std::ostream& operator<<(std::ostream& out, const ConstructWrap& handle)
{
    const Construct* construct = nullptr;
    if (handle.mScene)
    {
        const BasicArray<Construct*>& ids = handle.mScene->Constructs().mConstructIds;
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
    const Construct* c = Get(h);
    if (!c)
        return object();
    const Assembly* a = c->mScene ? c->mScene->mAssemblies.GetByID(c->mAssemblyID) : nullptr;
    return object(state, HandleOfAssembly(a));
}
object ConstructHologram(const ConstructWrap& h, lua_State* state)
{
    const Construct* c = Get(h);
    if (!c)
        return object();
    const Assembly* a = c->mScene ? c->mScene->mBlueprintEditAssemblies.GetByID(c->mHologramAssemblyID) : nullptr;
    return object(state, HandleOfAssembly(a));
}
VectorF ConstructApproxPos(const ConstructWrap& h)
{
    const Construct* c = Get(h);
    if (!c)
        return VectorF();
    Assembly* a = c->mScene ? c->mScene->mBlueprintEditAssemblies.GetByID(c->mHologramAssemblyID) : nullptr;
    return a ? a->GetApproxPos() : c->mPosition;
}
object ConstructController(const ConstructWrap& h, lua_State* state)
{
    const Construct* c = Get(h);
    return c ? object(state, HandleOfController(c->mController)) : object();
}
bool ConstructIsRed(const ConstructWrap& h)
{
    const Construct* c = Get(h);
    return c && c->mHologramInvalid;
}

// One record.
std::string RecordName(const BPRecordWrap& h)
{
    const BPAddedToControllerInfo* r = Get(h);
    return r ? r->mName : std::string();
}
// Narrowed without loss, so a name with letters beyond 8 bits reads back as stored.
std::string RecordFileName(const BPRecordWrap& h)
{
    const BPAddedToControllerInfo* r = Get(h);
    return r ? WStringToString(r->mFilePath) : std::string();
}
VectorF RecordPosition(const BPRecordWrap& h)
{
    const BPAddedToControllerInfo* r = Get(h);
    return r ? r->mPosition : VectorF();
}
int32_t RecordAssemblyID(const BPRecordWrap& h)
{
    const BPAddedToControllerInfo* r = Get(h);
    return r ? r->mAssemblyID : 0;
}
float RecordProgress(const BPRecordWrap& h)
{
    const BPAddedToControllerInfo* r = Get(h);
    return r ? r->mProgress : 0.0f;
}

// The record list.
void AddBP(const BPListWrap& h, const std::string& name, const std::string& file, const VectorF& position,
           int32_t assemblyId, float progress)
{
    DefaultMan<BPAddedToControllerInfo>* list = Get(h);
    BPAddedToControllerInfo* record = list ? list->AddNew() : nullptr;
    if (!record)
        return;
    record->mName = name;
    record->mFilePath = StringToWString(file);
    record->mPosition = position;
    record->mAssemblyID = assemblyId;
    record->mProgress = progress;
}
int32_t BPCount(const BPListWrap& h)
{
    const DefaultMan<BPAddedToControllerInfo>* list = Get(h);
    return list ? list->count : 0;
}
object BPAt(const BPListWrap& h, int32_t index, lua_State* state)
{
    const DefaultMan<BPAddedToControllerInfo>* list = Get(h);
    if (!list || index < 0 || index >= list->count)
        return object();
    return object(state, BPRecordWrap{h, list->data[index]});
}
void DeleteBP(const BPListWrap& h, int32_t index)
{
    if (DefaultMan<BPAddedToControllerInfo>* list = Get(h))
        list->RemoveAt(index);
}
void DeleteAllBPs(const BPListWrap& h)
{
    if (DefaultMan<BPAddedToControllerInfo>* list = Get(h))
        list->DeleteAll();
}

}  // namespace

luabind::scope RegisterConstructClass()
{
    using namespace luabind;
    return class_<ConstructWrap>("Construct")
                      .def(tostring(const_self))
                      .def("GetID", &ConstructID)
                      .def("GetBlueprintName", &ConstructBlueprintName)
                      .def("GetAssembly", &ConstructAssembly)
                      .def("GetHologramAssembly", &ConstructHologram)
                      .def("GetApproxPos", &ConstructApproxPos)
                      .def("GetControllerWhoAddedThisConstruct", &ConstructController)
                      .def("IsRed", &ConstructIsRed);
}

luabind::scope RegisterBPAddedToControllerInfoClass()
{
    using namespace luabind;
    return class_<BPRecordWrap>("BPAddedToControllerInfo")
                      .def("GetName", &RecordName)
                      .def("GetFileName", &RecordFileName)
                      .def("GetPosition", &RecordPosition)
                      .def("GetAssemblyID", &RecordAssemblyID)
                      .def("GetProgress", &RecordProgress);
}

luabind::scope RegisterBPsAddedToControllersClass()
{
    using namespace luabind;
    return class_<BPListWrap>("BPsAddedToControllers")
                      .def("AddBP", &AddBP)
                      .def("GetBPCount", &BPCount)
                      .def("GetBP", &BPAt)
                      .def("Delete", &DeleteBP)
                      .def("DeleteAll", &DeleteAllBPs);
}

}  // namespace SLV
