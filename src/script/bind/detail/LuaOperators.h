// The metamethods of every script class. luabind gives each class an
// instance metatable of the same shared dispatchers, which look the class's
// own "__eq", "__tostring" or "__add" up at call time; Lua sees the same
// "__eq" on every class. Left alone it compares values of different classes
// through the left one's "__eq" (a no-match error), compares a class
// without "__eq" by address, prints an address for a class without
// "__tostring", and stops on an assertion when the left operand of an
// arithmetic operator is a plain number. InstallOperatorLayer wraps each
// class's metatable in its own closures, once, so that:
// - values of two classes are unequal without any call (Lua calls "__eq" only
//   when both operands carry the same one);
// - a class without "__eq" or "__tostring" raises "No such operator defined";
// - a number or string on the left reaches the right operand's class, whose
//   overload choice raises its usual "No matching overload found" error;
// - a missing arithmetic operator keeps luabind's own text.
//
// Each class registers its rows with one line: AddTextForm(c) and, for the
// classes with an identity test, AddIdentity(c). Each row is glue that gets
// the Lua state and pushes its one result.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/detail/class_rep.hpp>

#include <sstream>
#include <string>

namespace SLV {

// Wraps the instance metatables of the classes registered so far as globals;
// each class is wrapped once, so it runs after each registration step.
void InstallOperatorLayer(lua_State* state);

// The class object at index (a global such as "VectorF"), or null.
luabind::detail::class_rep* ClassRepAt(lua_State* state, int index);

// Pushes a Lua string.
void PushText(lua_State* state, const std::string& text);

// "__tostring": the engine's text output of the value, by reference.
template <class T>
void PushTextForm(lua_State* state, T& value)
{
    std::ostringstream out;
    out << value;
    PushText(state, out.str());
}

// "__eq" of a handle: the right operand arrives as a copy, counted like every
// copy of its kind; the handle's operator== does the checked comparison.
template <class T>
void PushIdentity(lua_State* state, T& left, T right)
{
    lua_pushboolean(state, left == right ? 1 : 0);
}

template <class T>
void AddTextForm(luabind::class_<T>& c)
{
    c.def("__tostring", &PushTextForm<T>);
}

template <class T>
void AddIdentity(luabind::class_<T>& c)
{
    c.def("__eq", &PushIdentity<T>);
}

}  // namespace SLV
