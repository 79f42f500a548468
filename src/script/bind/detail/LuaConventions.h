// How every binding hands its results to Lua, in one place:
// - a handle result is a new handle that Lua adopts (one per call), or nil
//   when there is no object;
// - a table is made in the state that called, never in the scene's own (a
//   fragment or copy scene's script calls the current scene), with keys
//   1..n and no gaps: null entries are skipped;
// - a list for the edit pages is a JavaScript array text.
#pragma once

#include <string>
#include <vector>

#include "foundation/BasicArray.h"
#include "foundation/Strings.h"
#include "script/bind/detail/LuaForward.h"

struct lua_State;

namespace SLV {

class Assembly;
class Joint;
class MO;
class PS;
class Radar;
class Sound;
class StringArray;

// A sound's handle, or nil without a sound.
luabind::object SoundObject(lua_State* state, Sound* sound);
// An object's handle, or nil without the object.
luabind::object AssemblyObject(lua_State* state, const Assembly* assembly);
luabind::object MOObject(lua_State* state, const MO* mo);
luabind::object JointObject(lua_State* state, const Joint* joint);
luabind::object PSObject(lua_State* state, const PS* ps);
luabind::object RadarObject(lua_State* state, const Radar* radar);

// A handle argument comes as a pointer, so that nil arrives as none: its
// object, or null for nil or a dead handle (which Get reports).
template <typename Wrap>
auto* Arg(const Wrap* handle)
{
    return handle ? Get(*handle) : nullptr;
}

// A new handle of object for Lua to adopt, or null (nil) for no object.
template <typename H, typename T>
H* AdoptOrNil(const T* object, H (*handleOf)(const T*))
{
    return object ? new H(handleOf(object)) : nullptr;
}

// The table on top of the calling state, taken off the stack.
luabind::object TakeTable(lua_State* state);

// New tables in the calling state, keys 1..n in list order.
luabind::object StringTable(lua_State* state, const StringArray& list);
luabind::object StringTable(lua_State* state, const std::vector<std::string>& list);
luabind::object NumberTable(lua_State* state, const BasicArray<int32_t>& list);

// A list as a JavaScript array text: each item percent-encoded in quotes.
std::string JsArrayText(const std::vector<std::string>& items);
// The same of a list of objects, each item's text taken by textOf; entries
// without an object are left out.
template <typename T, typename TextOf>
std::string JsArrayText(const BasicArray<T*>& list, TextOf textOf)
{
    std::string text = "[";
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i])
            AppendJsArrayItem(text, textOf(*list.data[i]));
    CloseJsArray(text);
    return text;
}

}  // namespace SLV
