// The scene's Lua methods that draw debug wires and cast rays through the
// world grid. The Vector forms take a start and a vector, the Line forms two
// end points. A hit point goes into the script's own VectorF (nil writes
// nothing). A ray with an end that is not finite would walk the grid from an
// undefined cell: it is refused as a miss with one entry in the error ring.
#include <cmath>
#include <string>

#include "foundation/SLVLogger.h"
#include "gameplay/SceneQueries.h"
#include "physics/MO.h"
#include "script/bind/CurrentOwners.h"
#include "script/bind/detail/LuaConventions.h"
#include "script/bind/detail/LuaSceneParts.h"
#include "script/handles/Handles.h"
#include "world/SceneDrawing.h"

#include <luabind/out_value_policy.hpp>

namespace SLV {

namespace {

// The names of the calls, for the refusal's text.
constexpr const char* VectorName[] = {"RayCastLine", "RayCastVector"};
constexpr const char* kRayMethodName[] = {"RayCastLineMO", "RayCastVectorMO"};
constexpr const char* TerrainName[] = {"RayCastLineTerrain", "RayCastVectorTerrain"};

// The scene's queries and the segment's end, or null when there is no scene
// or the ray is refused.
template <bool Vector>
SceneQueries* Ray(const VectorF& a, const VectorF& b, VectorF& to, const char* const* names)
{
    SceneQueries* queries = CurrentOwner<SceneQueries>();
    if (!queries)
        return nullptr;
    to = Vector ? VectorF(a.mX + b.mX, a.mY + b.mY) : b;
    if (!std::isfinite(a.mX) || !std::isfinite(a.mY) || !std::isfinite(to.mX) || !std::isfinite(to.mY))
    {
        SLVLogger::Error(std::string("scene:") + names[Vector ? 1 : 0] +
                         ": an end point that is not finite; the ray was not cast");
        return nullptr;
    }
    return queries;
}

template <bool Vector>
bool Cast2(W, const VectorF& a, const VectorF& b)
{
    VectorF to;
    SceneQueries* q = Ray<Vector>(a, b, to, VectorName);
    return q && q->RayCast(a, to, nullptr, nullptr, true, true, nullptr, nullptr);
}
template <bool Vector>
bool CastChecks(W, const VectorF& a, const VectorF& b, bool checkMOs, bool checkTerrain)
{
    VectorF to;
    SceneQueries* q = Ray<Vector>(a, b, to, VectorName);
    return q && q->RayCast(a, to, nullptr, nullptr, checkTerrain, checkMOs, nullptr, nullptr);
}
template <bool Vector>
bool CastIgnoring(W, const VectorF& a, const VectorF& b, VectorF* hit, const AssemblyWrap* ignoreAssembly)
{
    Assembly* ignore = Arg(ignoreAssembly);
    VectorF to;
    SceneQueries* q = Ray<Vector>(a, b, to, VectorName);
    return q && q->RayCast(a, to, hit, nullptr, true, true, nullptr, ignore);
}
// The fraction is the script's second result (0 on a miss).
template <bool Vector>
bool CastFraction(W, const VectorF& a, const VectorF& b, VectorF* hit, float& fraction, bool checkMOs,
                  bool checkTerrain, const MOWrap* ignoreMO, const AssemblyWrap* ignoreAssembly)
{
    fraction = 0.0f;
    MO* mo = Arg(ignoreMO);
    Assembly* ignore = Arg(ignoreAssembly);
    VectorF to;
    SceneQueries* q = Ray<Vector>(a, b, to, VectorName);
    return q && q->RayCast(a, to, hit, &fraction, checkTerrain, checkMOs, mo, ignore);
}
// The number argument takes the fraction and is dropped.
template <bool Vector>
bool CastNumber(W w, const VectorF& a, const VectorF& b, VectorF* hit, float ignored, bool checkMOs,
                bool checkTerrain, const MOWrap* ignoreMO, const AssemblyWrap* ignoreAssembly)
{
    return CastFraction<Vector>(w, a, b, hit, ignored, checkMOs, checkTerrain, ignoreMO, ignoreAssembly);
}

template <bool Vector>
luabind::object CastMO(W, const VectorF& a, const VectorF& b, VectorF* hit, const MOWrap* ignoreMO,
                       const AssemblyWrap* ignoreAssembly, lua_State* state)
{
    MO* mo = Arg(ignoreMO);
    Assembly* ignore = Arg(ignoreAssembly);
    VectorF to;
    SceneQueries* q = Ray<Vector>(a, b, to, kRayMethodName);
    return MOObject(state, q ? q->RayCastMO(a, to, hit, mo, ignore) : nullptr);
}
luabind::object CastMO2(W w, const VectorF& a, const VectorF& b, lua_State* state)
{
    return CastMO<true>(w, a, b, nullptr, nullptr, nullptr, state);
}
template <bool Vector>
bool CastTerrain(W, const VectorF& a, const VectorF& b, VectorF* hit)
{
    VectorF to;
    SceneQueries* q = Ray<Vector>(a, b, to, TerrainName);
    return q && q->RayCastTerrain(a, to, hit);
}
bool CastTerrain2(W w, const VectorF& a, const VectorF& b) { return CastTerrain<true>(w, a, b, nullptr); }

void DrawWireLine(W, const VectorF& a, const VectorF& b)
{
    if (SceneQueries* queries = CurrentOwner<SceneQueries>())
        queries->DrawWireLine(a, b);
}
void WireLineColored(W, const VectorF& a, const VectorF& b, const ColorRGBA& color)
{
    if (SceneDrawing* drawing = CurrentOwner<SceneDrawing>())
        drawing->mDebugWireMesh.AddLine(a, b, color);
}

template <bool Vector>
void DefineCasts(SceneClass& c, const char* name)
{
    c.def(name, &Cast2<Vector>)
        .def(name, &CastChecks<Vector>)
        .def(name, &CastIgnoring<Vector>)
        .def(name, &CastFraction<Vector>, luabind::pure_out_value(_5))
        .def(name, &CastNumber<Vector>);
}

}  // namespace

void RegisterSceneRayCasts(SceneClass& c)
{
    c.def("DrawWireLine", &DrawWireLine).def("DrawWireLine", &WireLineColored);
    DefineCasts<true>(c, "RayCastVector");
    c.def("RayCastVectorMO", &CastMO2)
        .def("RayCastVectorMO", &CastMO<true>)
        .def("RayCastVectorTerrain", &CastTerrain2)
        .def("RayCastVectorTerrain", &CastTerrain<true>);
    DefineCasts<false>(c, "RayCastLine");
    c.def("RayCastLineMO", &CastMO<false>).def("RayCastLineTerrain", &CastTerrain<false>);
}

}  // namespace SLV
