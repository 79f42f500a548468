// The "PS" methods of particle motion, hits and their effects, and the
// objects the tree's particles have hit.
#include <optional>
#include <vector>

#include "script/bind/detail/LuaPSTables.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

namespace {

// A new table of the handles from index 1; nil for no list.
template <typename H>
luabind::object TableOf(lua_State* state, const std::optional<std::vector<H>>& list)
{
    // No list and an empty list differ for scripts: the first gives a default-constructed object,
    // which Lua sees as nil, while an empty vector passes this test and gives a table with no
    // entries. A script must rule out nil before it takes the length of the result or loops over
    // it.
    if (!list)
        return luabind::object();
    luabind::object table = luabind::newtable(state);
    // Raised before each store, so the first handle lands on key 1 and no key is skipped: three
    // handles fill 1, 2 and 3, as ipairs and the length operator expect. A store on key 0 would be
    // passed over by ipairs.
    int32_t n = 0;
    // Keeps the order of the list. Each assignment makes a Lua value through the class registered
    // for H, so that class must be known to luabind before a script gets here.
    for (const H& handle : *list)
        table[++n] = handle;
    return table;
}

// H is deduced from the callback's result, so the element type is not spelled out. luabind
// supplies the lua_State* itself and takes no script argument for it: Lua calls this with the PS
// alone, as ps:GetCollidedMOs().
luabind::object MOsHitByPS(const PSWrap& h, lua_State* state) { return TableOf(state, pscall::GetCollidedMOs(h)); }
luabind::object AssembliesHitByPS(const PSWrap& h, lua_State* state)
{
    return TableOf(state, pscall::GetCollidedAssemblies(h));
}

}  // namespace

// Plain settings: Lua name, field.
#define SLV_PS_MOTION_FIELDS(X)                                                 \
    X(ParticleWeight, mParticleWeight)                                          \
    X(ParticleRecoil, mParticleRecoil)                                          \
    X(BounceOffTerrain, mBounceOffTerrain)                                      \
    X(BounceOffMOs, mBounceOffMOs)                                              \
    X(BounceAngleRandomChangeOnTerrain, mBounceAngleRandomChangeOnTerrain)      \
    X(BounceAngleRandomChangeOnMO, mBounceAngleRandomChangeOnMO)                \
    X(DontBounceOffAssemblyLinked, mDontBounceOffAssemblyLinked)                \
    X(DisappearAfterFirstBounce, mDisappearAfterFirstBounce)                    \
    X(DoBulletDeform, mDoBulletDeform)                                          \
    X(BulletDeformPower, mBulletDeformPower)                                    \
    X(Sharpness, mSharpness)                                                    \
    X(AllowEffectDent, mAllowEffectDent)                                        \
    X(AllowEffectHoles, mAllowEffectHoles)                                      \
    X(BulletBounceEffDir, mBulletBounceEffDir)                                  \
    X(AcidMeltSpeed, mAcidMeltSpeed)                                            \
    X(ExplosionRadius, mExplosionRadius)                                        \
    X(ExplosionPower, mExplosionPower)                                          \
    X(ExplosionBreakRadius, mExplosionBreakRadius)                              \
    X(ExplosionBreakPower, mExplosionBreakPower)                                \
    X(ExplosionDelay, mExplosionDelay)                                          \
    X(ExplodeWhenDies, mExplodeWhenDies)                                        \
    X(ExplodeWhenBooms, mExplodeWhenBooms)
// Each entry joins one Lua name to two fields, the minimum before the maximum, and the order
// written is the order handed on. Swapping the fields of an entry would still compile if they
// share a type, but would exchange the two ends of the range.
#define SLV_PS_MOTION_PAIRS(X)                                       \
    X(BounceRestitution, mBounceRestitutionMin, mBounceRestitutionMax) \
    X(BounceOrSlideCoef, mBounceOrSlideCoefMin, mBounceOrSlideCoefMax)
// Settings whose setter rebuilds the update stages or the direction table.
#define SLV_PS_MOTION_FIELDS_THEN(X)                                               \
    X(GravityVector, mGravityVector, ReapplyStages)                                \
    X(UseSceneGravity, mUseSceneGravity, ReapplyStages)                            \
    X(GravityToPointPoint, mGravityToPointPoint, ReapplyStages)                    \
    X(GravityToPointPower, mGravityToPointPower, ReapplyStages)                    \
    X(AngleTrackerType, mAngleTrackerType, ReapplyDirectionTable)                  \
    X(AngleTrackerPower, mAngleTrackerPower, ReapplyDirectionTable)                \
    X(AngleTrackerStartIndex, mAngleTrackerStartIndex, ReapplyDirectionTable)      \
    X(AngleTrackerRandomStartIndex, mAngleTrackerRandomStartIndex, ReapplyDirectionTable)
// Getters whose setters are calls of their own.
#define SLV_PS_MOTION_GETTERS(X)                                \
    X(DoVectorGravity, mDoVectorGravity)                        \
    X(SceneGravityRatio, mSceneGravityRatio)                    \
    X(DoGravityToPoint, mDoGravityToPoint)                      \
    X(GravityToPointLinkPos, mGravityToPointLinkPos)            \
    X(GravityToPointLinkLineEnd, mGravityToPointLinkLineEnd)    \
    X(DoAirFriction, mDoAirFriction)                            \
    X(DoAngleTracker, mDoAngleTracker)                          \
    X(AllowSleepingParticles, mAllowSleepingParticles)          \
    X(PenetratingParticles, mPenetratingParticles)              \
    X(AllowEntryWoundOnly, mAllowEntryWoundOnly)                \
    X(AcidPower, mAcidPower)                                    \
    X(HeatOnCollide, mHeatOnCollide)                            \
    X(HeatOnFly, mHeatOnFly)

// Adds to a class_ the caller has already begun, so these methods share one Lua class with those
// from the sound and tree functions. The list macros are expanded only inside this function and
// are undefined after it, so a new use of them has to come before the #undef lines.
void AddPSMotionMethods(luabind::class_<PSWrap>& ps)
{
    using namespace pscall;
    // ps stands with no dot after it because each entry expands to text that carries on from it,
    // such as a .def call. The entry X(Sharpness, mSharpness), for example, becomes
    // SLV_PS_FIELD(Sharpness, mSharpness). All four lists run on into one expression, so an entry
    // macro that ended in a semicolon would cut the chain.
    ps SLV_PS_MOTION_FIELDS(SLV_PS_FIELD) SLV_PS_MOTION_PAIRS(SLV_PS_PAIR)
        SLV_PS_MOTION_FIELDS_THEN(SLV_PS_FIELD_THEN) SLV_PS_MOTION_GETTERS(SLV_PS_GET);
    // Air friction is spelled out here because only its getter is a plain read of two fields,
    // minimum first; its setter is the SetAirFrictionCoef call below. The two hit lists go through
    // the local wrappers, since luabind has no conversion of its own from an optional vector to a
    // table.
    ps.def("GetAirFrictionCoef", &ReadPair<&PS::mAirFrictionCoefMin, &PS::mAirFrictionCoefMax>)
        .def("GetCollidedMOs", &MOsHitByPS)
        .def("GetCollidedAssemblies", &AssembliesHitByPS)
        SLV_PS_CALL(SetDoVectorGravity)
        SLV_PS_CALL(SetDoGravityToPoint)
        SLV_PS_CALL(SetAllowSleepingParticles)
        SLV_PS_CALL(SetSceneGravityRatio)
        SLV_PS_CALL(SetGravityToPointLinkPos)
        SLV_PS_CALL(SetGravityToPointLinkLineEnd)
        SLV_PS_CALL(SetDoAirFriction)
        SLV_PS_CALL(SetAirFrictionCoef)
        SLV_PS_CALL(SetDoAngleTracker)
        SLV_PS_CALL(SetPenetratingParticles)
        SLV_PS_CALL(SetAllowEntryWoundOnly)
        SLV_PS_CALL(SetAcidPower)
        SLV_PS_CALL(SetHeatOnCollide)
        SLV_PS_CALL(SetHeatOnFly)
        SLV_PS_CALL(GetReportCollidedMOs)
        SLV_PS_CALL(SetReportCollidedMOs);
}

#undef SLV_PS_MOTION_FIELDS
#undef SLV_PS_MOTION_PAIRS
#undef SLV_PS_MOTION_FIELDS_THEN
#undef SLV_PS_MOTION_GETTERS

}  // namespace SLV
