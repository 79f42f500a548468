/*
 * Makes the integer vector and the two interval classes usable from a script, with fields bound
 * straight to the C++ members, so a script's assignment changes the value itself.
 */
#include "script/LuaValueTypes.h"

#include "foundation/Interval.h"
#include "foundation/Vector.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

// Run it for each Lua state that needs the classes, after luabind::open on that state. In VectorI,
// "x" and "mX" name the same member: after v = VectorI(3, 4) and v.x = 7, v.mX reads 7 too. The
// intervals' tostring prints through their stream operator <<, which both types must therefore
// have.
void RegisterLuaClassesCore(lua_State* state)
{
    // One scope of three classes; the parentheses keep the commas out of the subscript.
    luabind::module(state)[(luabind::class_<VectorI>("VectorI")
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<int32_t, int32_t>())
                               .def_readwrite("mX", &VectorI::mX)
                               .def_readwrite("mY", &VectorI::mY)
                               .def_readwrite("x", &VectorI::mX)
                               .def_readwrite("y", &VectorI::mY),
                           luabind::class_<IntervalF>("IntervalF")
                               .def(luabind::tostring(luabind::const_self))
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<float, float>())
                               .def_readwrite("mMinValue", &IntervalF::mMinValue)
                               .def_readwrite("mMaxValue", &IntervalF::mMaxValue),
                           luabind::class_<IntervalI>("IntervalI")
                               .def(luabind::tostring(luabind::const_self))
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<int32_t, int32_t>())
                               .def_readwrite("mMinValue", &IntervalI::mMinValue)
                               .def_readwrite("mMaxValue", &IntervalI::mMaxValue))];
}

}  // namespace SLV
