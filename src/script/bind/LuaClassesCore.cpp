// The value classes scripts compute with, each owning its copy. Their texts and operators go through the operator layer.
#include "script/bind/LuaClasses.h"

#include "foundation/Angle.h"
#include "foundation/Color.h"
#include "foundation/Interval.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "script/bind/detail/LuaOperators.h"
#include "script/bind/detail/LuaValueClasses.h"

namespace SLV {

namespace {

// Bound under "__init", luabind's name for constructors, so it joins the overloads of Angle(...):
// one number is read as radians, while two numbers go to the two-float constructor.
void AngleFromRadians(const luabind::argument& self, float radians)
{
    ConstructFrom(self, Angle::FromRadians(radians));
}
// Gives an interval of zero width: IntervalF(3) has 3 as both its minimum and its maximum.
void IntervalFFromOne(const luabind::argument& self, float value)
{
    ConstructFrom(self, IntervalF(value, value));
}
// The whole-number twin of IntervalFFromOne: IntervalI(4) runs from 4 to 4.
void IntervalIFromOne(const luabind::argument& self, int32_t value)
{
    ConstructFrom(self, IntervalI(value, value));
}

}  // namespace

// x and y are second names for mX and mY, not separate fields: after v.x = 5, v.mX is 5 too.
luabind::scope RegisterVectorIClass()
{
    luabind::class_<VectorI> c("VectorI");
    AddTextForm(c);
    c.def(luabind::constructor<>())
        .def(luabind::constructor<int32_t, int32_t>())
        .def_readwrite("mX", &VectorI::mX)
        .def_readwrite("mY", &VectorI::mY)
        .def_readwrite("x", &VectorI::mX)
        .def_readwrite("y", &VectorI::mY);
    return c;
}

luabind::scope RegisterAngleClass()
{
    luabind::class_<Angle> c("Angle");
    AddTextForm(c);
    // Angle(a) makes an independent copy, whereas the Lua assignment b = a leaves both names on
    // one object. The sine and cosine are plain fields: writing one does not update the other, so
    // a script that sets them by hand must set both. SetAngleToRadians takes the angle as a single
    // number instead.
    c.def(luabind::constructor<>())
        .def(luabind::constructor<float, float>())
        .def("__init", &AngleFromRadians)
        .def(luabind::constructor<const Angle&>())
        .def_readwrite("mSinAngle", &Angle::mSinAngle)
        .def_readwrite("mCosAngle", &Angle::mCosAngle)
        .def("SetZeroAngle", &Angle::SetZeroAngle)
        .def("SetAngleToRadians", &Angle::SetAngleToRadians)
        .def("GetAngleRadians", &Angle::GetAngleRadians);
    return c;
}

luabind::scope RegisterIntervalFClass()
{
    luabind::class_<IntervalF> f("IntervalF");
    AddTextForm(f);
    // The three constructors differ in their argument count, none, one or two, so luabind can
    // always tell them apart.
    f.def(luabind::constructor<>())
        .def("__init", &IntervalFFromOne)
        .def(luabind::constructor<float, float>())
        .def_readwrite("mMinValue", &IntervalF::mMinValue)
        .def_readwrite("mMaxValue", &IntervalF::mMaxValue);
    return f;
}

luabind::scope RegisterIntervalIClass()
{
    luabind::class_<IntervalI> i("IntervalI");
    AddTextForm(i);
    i.def(luabind::constructor<>())
        .def("__init", &IntervalIFromOne)
        .def(luabind::constructor<int32_t, int32_t>())
        .def_readwrite("mMinValue", &IntervalI::mMinValue)
        .def_readwrite("mMaxValue", &IntervalI::mMaxValue);
    return i;
}

// The corners are read by reference: luabind keeps the rectangle alive while
// a corner value lives, and writing the corner's fields writes the rectangle.
luabind::scope RegisterRectIClass()
{
    luabind::class_<RectI> i("RectI");
    AddTextForm(i);
    i.def(luabind::constructor<>())
        .def(luabind::constructor<const VectorI&, const VectorI&>())
        .def(luabind::constructor<int32_t, int32_t, int32_t, int32_t>())
        .def_readwrite("mP1", &RectI::mP1)
        .def_readwrite("mP2", &RectI::mP2);
    return i;
}

// Its corners behave as those of RectI do: r.mP1.x = 2 changes r itself, even through a variable
// that holds r.mP1. A script that wants a separate corner has to build one, as with
// VectorF(r.mP1.x, r.mP1.y).
luabind::scope RegisterRectFClass()
{
    luabind::class_<RectF> f("RectF");
    AddTextForm(f);
    f.def(luabind::constructor<>())
        .def(luabind::constructor<const VectorF&, const VectorF&>())
        .def(luabind::constructor<float, float, float, float>())
        .def_readwrite("mP1", &RectF::mP1)
        .def_readwrite("mP2", &RectF::mP2);
    return f;
}

luabind::scope RegisterColorRGBClass()
{
    luabind::class_<ColorRGB> rgb("ColorRGB");
    AddTextForm(rgb);
    // Each channel is one byte, so it holds 0 to 255.
    rgb.def(luabind::constructor<>())
        .def(luabind::constructor<uint8_t, uint8_t, uint8_t>())
        .def_readwrite("mRed", &ColorRGB::mRed)
        .def_readwrite("mGreen", &ColorRGB::mGreen)
        .def_readwrite("mBlue", &ColorRGB::mBlue);
    return rgb;
}

luabind::scope RegisterColorRGBAClass()
{
    luabind::class_<ColorRGBA> rgba("ColorRGBA");
    AddTextForm(rgba);
    // Takes no arguments or all four. ColorRGBA(1, 2, 3) matches no constructor, so a script has
    // to give the alpha itself.
    rgba.def(luabind::constructor<>())
        .def(luabind::constructor<uint8_t, uint8_t, uint8_t, uint8_t>())
        .def_readwrite("mRed", &ColorRGBA::mRed)
        .def_readwrite("mGreen", &ColorRGBA::mGreen)
        .def_readwrite("mBlue", &ColorRGBA::mBlue)
        .def_readwrite("mAlpha", &ColorRGBA::mAlpha);
    return rgba;
}

}  // namespace SLV
