// The Lua class "BPAddedToControllerInfo": one record of a blueprint a
// player's menu took in, on a checked reference, so a record kept past its
// deletion from the list answers neutral values.
#include "script/bind/LuaClasses.h"

#include <string>

#include "foundation/Strings.h"
#include "script/bind/detail/CheckedCall.h"
#include "world/SceneTypes.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

using Record = BPAddedToControllerInfo;

template <auto Field>
constexpr auto ReadInfoField = &CheckedField<Field>::Read;

// Narrowed without loss, so a name with letters beyond 8 bits reads back as stored.
std::string FileName(const CheckedRef<Record>& ref)
{
    const Record* record = Get(ref);
    return record ? WStringToString(record->mFilePath) : std::string();
}

}  // namespace

luabind::scope RegisterBPAddedToControllerInfoClass()
{
    return luabind::class_<CheckedRef<Record>>("BPAddedToControllerInfo")
        .def("GetName", ReadInfoField<&Record::mName>)
        .def("GetFileName", &FileName)
        .def("GetPosition", ReadInfoField<&Record::mPosition>)
        .def("GetAssemblyID", ReadInfoField<&Record::mAssemblyID>)
        .def("GetProgress", ReadInfoField<&Record::mProgress>);
}

}  // namespace SLV
