// "VectorF": each method is the engine's own operation; the glue below only
// adapts what luabind cannot bind directly (overloaded names, a result that
// is the vector itself, metamethods that push their result).
#include "script/bind/LuaClasses.h"
#include "foundation/Angle.h"
#include "foundation/Vector.h"
#include "script/bind/detail/LuaOperators.h"
#include "script/bind/detail/LuaValueClasses.h"

#include <luabind/operator.hpp>
#include <luabind/return_reference_to_policy.hpp>

namespace SLV {

namespace {

// Sets both components to the one number: VectorF(2) is the vector (2, 2).
void FromOne(const luabind::argument& self, float value)
{
    ConstructFrom(self, VectorF(value, value));
}

// Shared by the arithmetic metamethods, which return void and leave their result on the Lua stack;
// luabind hands the script what was pushed above the arguments. The temporary object goes away at
// the end of the line, but the stack entry keeps the new vector alive.
void PushVector(lua_State* state, const VectorF& value)
{
    luabind::object(state, value).push(state);
}

// Lua tries __eq only when both operands are userdata or both are tables, so v == 1 is false
// without a call to this function. The ~= operator is the negation of the same result.
void PushEqual(lua_State* state, VectorF& left, const VectorF& right)
{
    lua_pushboolean(state, left == right ? 1 : 0);
}
// Operands are const in this and the following operators: each result is a new Lua value, and v
// and w stay as they were.
void PushSum(lua_State* state, const VectorF& v, const VectorF& w) { PushVector(state, v + w); }
void Sub(lua_State* state, const VectorF& v, const VectorF& w) { PushVector(state, v - w); }
void Mul(lua_State* state, const VectorF& v, const VectorF& w) { PushVector(state, v * w); }
void Div(lua_State* state, const VectorF& v, const VectorF& w) { PushVector(state, v / w); }
// The number forms take the number on the right, as in v + 2. For 2 + v Lua passes the number
// first, which does not fit a first parameter of type VectorF.
void AddNumber(lua_State* state, const VectorF& v, float f) { PushVector(state, v.AddScalar(f)); }
void SubNumber(lua_State* state, const VectorF& v, float f) { PushVector(state, v.SubtractScalar(f)); }
void MulNumber(lua_State* state, const VectorF& v, float f) { PushVector(state, v * f); }
void DivNumber(lua_State* state, const VectorF& v, float f) { PushVector(state, v.DivScalar(f)); }
void Negate(lua_State* state, const VectorF& v) { PushVector(state, -v); }

// The result is the Lua value it was called on (return_reference_to).
VectorF& SetZero(VectorF& v)
{
    // The member is wrapped so that there is a reference to return. With the policy given at
    // registration, w = v:SetZero() makes w and v one Lua object, and a later write to w.x shows
    // in v.x.
    v.SetZero();
    return v;
}

using Clamp4 = void (VectorF::*)(float, float, float, float);
using Clamp2 = void (VectorF::*)(float, float);
using TurnMethod = void (VectorF::*)(float);
using TurnBy = void (VectorF::*)(const Angle&);
using Turned = VectorF (VectorF::*)(float) const;
using TurnedBy = VectorF (VectorF::*)(const Angle&) const;

}  // namespace

// Names with two C++ overloads need a static_cast, since the bare member address would be
// ambiguous; the aliases above spell out the signatures. They also show what scripts get back:
// Clamp, RotateLeft and RotateRight return void and work on the vector itself, while the
// GetRotated forms are const and return a new one.
luabind::scope RegisterVectorFClass()
{
    luabind::class_<VectorF> c("VectorF");
    AddTextForm(c);
    // Repeated names add up to overload sets. Clamp is chosen by count, four numbers or two;
    // RotateLeft by type, a float or an Angle; and __add by its right operand, a vector or a
    // number. Removing one entry of a pair leaves the other working, so the loss shows only in
    // scripts that use the removed form.
    c.def(luabind::constructor<>())
        .def("__init", &FromOne)
        .def(luabind::constructor<float, float>())
        .def("__eq", &PushEqual)
        .def("__add", &PushSum)
        .def("__sub", &Sub)
        .def("__mul", &Mul)
        .def("__div", &Div)
        .def("__add", &AddNumber)
        .def("__sub", &SubNumber)
        .def("__mul", &MulNumber)
        .def("__div", &DivNumber)
        .def("__unm", &Negate)
        .def_readwrite("mX", &VectorF::mX)
        .def_readwrite("mY", &VectorF::mY)
        .def_readwrite("x", &VectorF::mX)
        .def_readwrite("y", &VectorF::mY)
        .def("SetZero", &SetZero, luabind::return_reference_to(_1))
        .def("IsZero", &VectorF::IsZero)
        .def("IsNotZero", &VectorF::IsNotZero)
        .def("IsZeroXorY", &VectorF::IsZeroXorY)
        .def("GetLength", &VectorF::GetLength)
        .def("GetLengthTo", &VectorF::GetLengthTo)
        .def("GetLengthSquared", &VectorF::GetLengthSquared)
        .def("GetLengthSquaredTo", &VectorF::GetLengthSquaredTo)
        .def("GetAngle", &VectorF::GetAngle)
        .def("GetAngleRad", &VectorF::GetAngleRad)
        .def("Invert", &VectorF::Invert)
        .def("Normalize", &VectorF::Normalize)
        .def("NormalizeTo", &VectorF::NormalizeTo)
        .def("NormalizeAndReturnLength", &VectorF::NormalizeAndReturnLength)
        .def("NormalizeToAndReturnLength", &VectorF::NormalizeToAndReturnLength)
        .def("GetNormalized", &VectorF::GetNormalized)
        .def("GetNormalizedTo", &VectorF::GetNormalizedTo)
        .def("GetAbs", &VectorF::GetAbs)
        .def("Truncate", &VectorF::Truncate)
        .def("GetTruncated", &VectorF::GetTruncated)
        .def("Clamp", static_cast<Clamp4>(&VectorF::Clamp))
        .def("Clamp", static_cast<Clamp2>(&VectorF::Clamp))
        .def("ClampMin", &VectorF::ClampMin)
        .def("ClampMax", &VectorF::ClampMax)
        .def("MorphVector", &VectorF::MorphVector)
        .def("MorphTo", &VectorF::MorphTo)
        .def("GetMorphedTo", &VectorF::GetMorphedTo)
        .def("RotateLeft", static_cast<TurnMethod>(&VectorF::RotateLeft))
        .def("RotateLeft", static_cast<TurnBy>(&VectorF::RotateLeft))
        .def("RotateLeft90", &VectorF::RotateLeft90)
        .def("RotateAroundPivot", &VectorF::RotateAroundPivot)
        .def("RotateRight", static_cast<TurnMethod>(&VectorF::RotateRight))
        .def("RotateRight", static_cast<TurnBy>(&VectorF::RotateRight))
        .def("RotateRight90", &VectorF::RotateRight90)
        .def("GetRotatedLeft", static_cast<Turned>(&VectorF::GetRotatedLeft))
        .def("GetRotatedLeft", static_cast<TurnedBy>(&VectorF::GetRotatedLeft))
        .def("GetRotatedLeft90", &VectorF::GetRotatedLeft90)
        .def("GetRotatedRight", static_cast<Turned>(&VectorF::GetRotatedRight))
        .def("GetRotatedRight", static_cast<TurnedBy>(&VectorF::GetRotatedRight))
        .def("GetRotatedRight90", &VectorF::GetRotatedRight90)
        .def("GetCrossProduct", &VectorF::GetCrossProduct)
        .def("GetDotProduct", &VectorF::GetDotProduct)
        .def("IsNaN", &VectorF::IsNaN);
    return c;
}

}  // namespace SLV
