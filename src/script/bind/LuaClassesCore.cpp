#include "script/bind/LuaClassesCore.h"

#include "foundation/Color.h"
#include "foundation/Interval.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace SLV {

void RegisterLuaClassesCore(lua_State* state)
{
    luabind::module(state)[luabind::class_<VectorF>("VectorF")
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<float, float>())
                               .def_readwrite("mX", &VectorF::mX)
                               .def_readwrite("mY", &VectorF::mY)];
    luabind::module(state)[luabind::class_<ColorRGB>("ColorRGB")
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<uint8_t, uint8_t, uint8_t>())
                               .def_readwrite("mRed", &ColorRGB::mRed)
                               .def_readwrite("mGreen", &ColorRGB::mGreen)
                               .def_readwrite("mBlue", &ColorRGB::mBlue)];
    luabind::module(state)[luabind::class_<ColorRGBA>("ColorRGBA")
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<uint8_t, uint8_t, uint8_t, uint8_t>())
                               .def_readwrite("mRed", &ColorRGBA::mRed)
                               .def_readwrite("mGreen", &ColorRGBA::mGreen)
                               .def_readwrite("mBlue", &ColorRGBA::mBlue)
                               .def_readwrite("mAlpha", &ColorRGBA::mAlpha)];
    luabind::module(state)[luabind::class_<VectorI>("VectorI")
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<int32_t, int32_t>())
                               .def_readwrite("mX", &VectorI::mX)
                               .def_readwrite("mY", &VectorI::mY)
                               .def_readwrite("x", &VectorI::mX)
                               .def_readwrite("y", &VectorI::mY)];
    luabind::module(state)[luabind::class_<IntervalF>("IntervalF")
                               .def(luabind::tostring(luabind::const_self))
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<float, float>())
                               .def_readwrite("mMinValue", &IntervalF::mMinValue)
                               .def_readwrite("mMaxValue", &IntervalF::mMaxValue)];
    luabind::module(state)[luabind::class_<IntervalI>("IntervalI")
                               .def(luabind::tostring(luabind::const_self))
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<int32_t, int32_t>())
                               .def_readwrite("mMinValue", &IntervalI::mMinValue)
                               .def_readwrite("mMaxValue", &IntervalI::mMaxValue)];
    luabind::module(state)[luabind::class_<RectI>("RectI")
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<int32_t, int32_t, int32_t, int32_t>())
                               .def_readwrite("mP1", &RectI::mP1)
                               .def_readwrite("mP2", &RectI::mP2)];
}

}  // namespace SLV
