// The class "MO": textures, outline, area and the quantities its mass and
// inertia come from.
#include "physics/MO.h"
#include "physics/MOSettings.h"
#include "script/bind/detail/LuaMOParts.h"
#include "script/handles/MOCalls.h"

namespace SLV {

namespace {

// The radius sits inside mShape, and C++ has no member pointer that reaches through a nested
// struct, so MORead cannot bind it as it does mArea. This function and the other mShape readers
// below go through MOCall instead.
float RadialSize(const MO& mo) { return mo.mShape.mRadius; }
float RadialSizeSqr(const MO& mo) { return mo.mShape.mRadiusSq; }
float AreaLossPerc(const MO& mo) { return 1.0f - MORules::GetAreaRemainPerc(mo); }
float DeformedHowMuch(const MO& mo) { return mo.mShape.mDeformedHowMuch; }
// The cast fixes the type that the binding sees as int32_t, whatever integer type the shape keeps
// its counter in.
int32_t DeformedCount(const MO& mo) { return int32_t(mo.mShape.mDeformedCount); }
VectorF BorderPoint(MO& mo, VectorF direction) { return mo.GetBorderPoint(direction); }
// Lua passes the point first and the direction second, while MO takes the direction first. Both
// are VectorF, so the compiler would not notice if the swap were lost.
VectorF BorderPointFrom(MO& mo, VectorF point, VectorF direction) { return mo.GetBorderPoint(direction, point); }

}  // namespace

void AddMOShapeMethods(luabind::class_<MOWrap>& mo)
{
    using namespace MORules;
    // Two field values answer to two Lua names each: GetMainTextureFn and GetTextureFn run one
    // method, GetWeight and GetMass read mMass. The two GetBorderPoint entries are told apart by
    // their argument count.
    mo.def("GetMainTextureFn", MOCall<&MO::GetMainTextureFn>)
        .def("GetTextureFn", MOCall<&MO::GetMainTextureFn>)
        .def("GetTextureFnWithoutPID", MOCall<&MO::GetTextureFnWithoutPID>)
        .def("GetRadialSize", MOCall<&RadialSize>)
        .def("GetRadialSizeSqr", MOCall<&RadialSizeSqr>)
        .def("GetBorderPoint", MOCall<&BorderPoint>)
        .def("GetBorderPoint", MOCall<&BorderPointFrom>)
        .def("GetArea", MORead<&MO::mArea>)
        .def("GetOriginalArea", MORead<&MO::mOriginalArea>)
        .def("GetAreaRemainPerc", MOCall<&GetAreaRemainPerc>)
        .def("GetAreaLossPerc", MOCall<&AreaLossPerc>)
        .def("GetDensity", MORead<&MO::mDensity>)
        .def("SetDensity", MOCall<&MO::SetDensity>)
        .def("GetThickness", MORead<&MO::mThickness>)
        .def("SetThickness", MOCall<&SetThickness>)
        .def("GetHollowness", MORead<&MO::mHollowness>)
        .def("SetHollowness", MOCall<&MO::SetHollowness>)
        .def("GetHollownessBase", MORead<&MO::mHollownessBase>)
        .def("GetHollownessTune", MORead<&MO::mHollownessTune>)
        .def("SetHollownessBase", MOCall<&SetHollownessBase>)
        .def("SetHollownessTune", MOCall<&SetHollownessTune>)
        .def("GetWeight", MORead<&MO::mMass>)
        .def("GetMass", MORead<&MO::mMass>)
        .def("GetMomentOfInertia", MORead<&MO::mMomentOfInertia>)
        .def("GetInertiaMultiplier", MORead<&MO::mInertiaMultiplier>)
        .def("SetInertiaMultiplier", MOCall<&MO::SetInertiaMultiplier>)
        .def("GetDeformedHowMuch", MOCall<&DeformedHowMuch>)
        .def("GetDeformedCount", MOCall<&DeformedCount>)
        .def("GetHullWidth", MORead<&MO::mHullWidth>)
        .def("GetHullRadius", MORead<&MO::mHullRadius>)
        .def("SetHullWidth", MOCall<&SetHullWidth>)
        .def("SetHullRadius", MOCall<&SetHullRadius>);
}

}  // namespace SLV
