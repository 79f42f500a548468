// The Lua class "DrawOptions": the scene's draw switches as read-write
// properties bound straight to the members; assigning one stores it and
// nothing else runs. It lives as long as its scene.
#include "script/bind/LuaClasses.h"

#include "world/DrawOptions.h"

// luabind still reaches boost's placeholders through the global namespace.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <luabind/luabind.hpp>

namespace SLV {

// The argument is used twice, as text for the Lua property and as the member itself:
// SLV_DRAW_OPTION(mGrid) becomes .def_readwrite("mGrid", &DrawOptions::mGrid). Renaming a member
// therefore renames the property that scripts use. The leading dot makes each use a link in a call
// chain, so it must follow a class_ expression and take no semicolon.
#define SLV_DRAW_OPTION(m) .def_readwrite(#m, &DrawOptions::m)

// The returned scope must be registered before a DrawOptions pointer is pushed to Lua, as luabind
// can only convert classes it knows.
luabind::scope RegisterDrawOptionsClass()
{
    // No constructor is bound, so scripts can work on an existing object but cannot create one. A
    // new switch needs its own line in this chain to be visible to scripts, and the semicolon
    // stays after the last one.
    return luabind::class_<DrawOptions>("DrawOptions")
        SLV_DRAW_OPTION(mGrid)
        SLV_DRAW_OPTION(mWorldGrid)
        SLV_DRAW_OPTION(mCircleGrid)
        SLV_DRAW_OPTION(mTerrain)
        SLV_DRAW_OPTION(mLightingEnabled)
        SLV_DRAW_OPTION(mShowLightMap)
        SLV_DRAW_OPTION(mDiscoveryEnabled)
        SLV_DRAW_OPTION(mShowHeatingField)
        SLV_DRAW_OPTION(mShowZoneNames)
        SLV_DRAW_OPTION(mAllTerrainObjsVectorBorder)
        SLV_DRAW_OPTION(mAllTerrainObjsBoundBox)
        SLV_DRAW_OPTION(mAllTerrainObjsTriangles)
        SLV_DRAW_OPTION(mAllTerrainObjsBeziers)
        SLV_DRAW_OPTION(mSelTerrainObjsVectorBorder)
        SLV_DRAW_OPTION(mSelTerrainObjsBoundBox)
        SLV_DRAW_OPTION(mSelTerrainObjsTriangles)
        SLV_DRAW_OPTION(mSelTerrainObjsBeziers)
        SLV_DRAW_OPTION(mMOPoints)
        SLV_DRAW_OPTION(mMOContacts)
        SLV_DRAW_OPTION(mMODiagonals)
        SLV_DRAW_OPTION(mMOImpulses)
        SLV_DRAW_OPTION(mMOSprings)
        SLV_DRAW_OPTION(mMOMoveVectors)
        SLV_DRAW_OPTION(mMOPiles)
        SLV_DRAW_OPTION(mJoints)
        SLV_DRAW_OPTION(mJointConstraints)
        SLV_DRAW_OPTION(mBlueprintBuilderJoints)
        SLV_DRAW_OPTION(mBlueprintBuilderParticles)
        SLV_DRAW_OPTION(mBlueprintBuilderObjects)
        SLV_DRAW_OPTION(mBlueprintBuilderTriangles)
        SLV_DRAW_OPTION(mBlueprintBuilderGrid)
        SLV_DRAW_OPTION(mBPTargetInput)
        SLV_DRAW_OPTION(mBPTagInput)
        SLV_DRAW_OPTION(mDoRenderScene)
        SLV_DRAW_OPTION(mDrawLightRays)
        SLV_DRAW_OPTION(mSceneEditShowTOTree)
        SLV_DRAW_OPTION(mSceneEditShowBPs)
        SLV_DRAW_OPTION(mSceneEditLockBPs)
        SLV_DRAW_OPTION(mSceneEditShowPSs)
        SLV_DRAW_OPTION(mSceneEditLockPSs)
        SLV_DRAW_OPTION(mSceneEditShowPSTree)
        SLV_DRAW_OPTION(mSceneEditShowLights)
        SLV_DRAW_OPTION(mSceneEditLockLights)
        SLV_DRAW_OPTION(mSceneEditShowLightsTree)
        SLV_DRAW_OPTION(mAddSceneFragmentToGroups);
}

#undef SLV_DRAW_OPTION

}  // namespace SLV
