/*
 * Binds two plain value types to Lua through luabind, with their constructors and fields but no
 * operators or methods.
 */
#include "script/LuaClassesCore.h"

#include "foundation/Color.h"
#include "foundation/Vector.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

void RegisterLuaClassesCore(lua_State* state)
{
    // A module without a name registers into the globals, so a script writes VectorF(1, 2). The
    // constructors are told apart by argument count, and a write to mX changes the C++ object
    // itself.
    luabind::module(state)[luabind::class_<VectorF>("VectorF")
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<float, float>())
                               .def_readwrite("mX", &VectorF::mX)
                               .def_readwrite("mY", &VectorF::mY)];
    // There is no three-argument form: a script gives four values or none.
    luabind::module(state)[luabind::class_<ColorRGBA>("ColorRGBA")
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<uint8_t, uint8_t, uint8_t, uint8_t>())
                               .def_readwrite("mRed", &ColorRGBA::mRed)
                               .def_readwrite("mGreen", &ColorRGBA::mGreen)
                               .def_readwrite("mBlue", &ColorRGBA::mBlue)
                               .def_readwrite("mAlpha", &ColorRGBA::mAlpha)];
}

}  // namespace SLV
