// The Lua class "BPsAddedToControllers": one of the scene's three lists of
// blueprint records (added, being scanned, fully scanned), named by its scene.
#include "script/bind/LuaClasses.h"

#include <string>

#include "foundation/Strings.h"
#include "foundation/Vector.h"
#include "gameplay/ScenePlayers.h"
#include "script/bind/ConstructWrap.h"
#include "script/handles/CheckedRef.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

using luabind::object;
using Records = DefaultMan<BPAddedToControllerInfo>;

// The file name is widened a byte a character, as the engine widens names, so
// GetFileName gives back the bytes the script passed.
void AddBP(const BPListWrap& h, const std::string& name, const std::string& fileName, const VectorF& position,
           int32_t assemblyId, float progress)
{
    if (Records* list = Get(h))
        AppendBPRecord(*list, name, StringToWString(fileName), position, assemblyId, progress);
}

int32_t ListCount(const BPListWrap& h)
{
    const Records* list = Get(h);
    return list ? list->count : 0;
}
object ListEntryAt(const BPListWrap& h, int32_t index, lua_State* state)
{
    Records* list = Get(h);
    if (!list || index < 0 || index >= list->count)
        return object();
    return object(state, RefOf(list->data[index], h.mScene));
}
void DeleteListEntry(const BPListWrap& h, int32_t index)
{
    if (Records* list = Get(h))
        list->RemoveAt(index);
}
void ClearList(const BPListWrap& h)
{
    if (Records* list = Get(h))
        list->DeleteAll();
}

}  // namespace

luabind::scope RegisterBPsAddedToControllersClass()
{
    return luabind::class_<BPListWrap>("BPsAddedToControllers")
        .def("AddBP", &AddBP)
        .def("GetBPCount", &ListCount)
        .def("GetBP", &ListEntryAt)
        .def("Delete", &DeleteListEntry)
        .def("DeleteAll", &ClearList);
}

}  // namespace SLV
