// Glue the value classes' registrations share.
#pragma once

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

// luabind's own constructor body, handed a value the engine made: for the
// Lua constructors whose engine type has no C++ constructor of that form
// (one number for both fields, radians for an angle). Registered as "__init".
template <class T>
void ConstructFrom(const luabind::argument& self, const T& value)
{
    using Pointer = typename luabind::detail::default_pointer<luabind::detail::null_type, T>::type;
    luabind::detail::construct<T, Pointer, boost::mpl::vector<void, const luabind::argument&, const T&>>()(self, value);
}

}  // namespace SLV
