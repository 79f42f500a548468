// The Lua class "SoundSetMan": an object's sound-set list, on a checked
// reference that dies with its owner; the sets it hands out are checked
// references of their own.
#include "script/bind/LuaClasses.h"

#include <ostream>
#include <string>

#include "audio/SoundSet.h"
#include "script/bind/detail/CheckedCall.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// The text of __tostring; empty once the list is gone.
std::ostream& operator<<(std::ostream& out, const CheckedRef<SoundSetMan>& ref)
{
    if (const SoundSetMan* sets = Find(ref))
        out << sets->ToString();
    return out;
}

namespace {

using ListRef = CheckedRef<SoundSetMan>;

void ClearSoundSets(const ListRef& ref)
{
    if (SoundSetMan* sets = Get(ref))
        sets->Clear();
}

// A set of the list as a reference of its own, or nil.
luabind::object SetOf(lua_State* state, SoundSet* set, const ListRef& list)
{
    return set ? luabind::object(state, RefOf(set, list.mScene)) : luabind::object();
}

template <SoundSet* (SoundSetMan::*Method)()>
luabind::object MakeSet(const ListRef& ref, lua_State* state)
{
    SoundSetMan* sets = Get(ref);
    return sets ? SetOf(state, (sets->*Method)(), ref) : luabind::object();
}
luabind::object GetSelected(const ListRef& ref, lua_State* state)
{
    const SoundSetMan* sets = Get(ref);
    return sets ? SetOf(state, sets->GetSelected(), ref) : luabind::object();
}
luabind::object GetByName(const ListRef& ref, const std::string& name, lua_State* state)
{
    const SoundSetMan* sets = Get(ref);
    return sets ? SetOf(state, sets->GetByName(name), ref) : luabind::object();
}

}  // namespace

luabind::scope RegisterSoundSetManClass()
{
    using namespace luabind;
    return class_<ListRef>("SoundSetMan")
        .def(tostring(const_self))
        .def("Add", &MakeSet<&SoundSetMan::AddSelected>)
        .def("Insert", &MakeSet<&SoundSetMan::InsertAfterSelected>)
        .def("InsertIfListIsEmpty", &MakeSet<&SoundSetMan::InsertIfListIsEmpty>)
        .def("Delete", &Checked<&SoundSetMan::DeleteAt>::Call)
        .def("DeleteSelected", &Checked<&SoundSetMan::DeleteSelected>::Call)
        .def("Clear", &ClearSoundSets)
        .def("GetCount", &Checked<&SoundSetMan::GetCount>::Call)
        .def("GetByName", &GetByName)
        .def("GetSelected", &GetSelected)
        .def("GetSelectedIndex", &Checked<&SoundSetMan::GetSelectedIndex>::Call)
        .def("Select", &Checked<&SoundSetMan::Select>::Call)
        .def("GetSoundSetsListArray", &Checked<&SoundSetMan::GetSoundSetsListArray>::Call);
}

}  // namespace SLV
