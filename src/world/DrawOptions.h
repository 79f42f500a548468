// The scene's draw switches, readable and writable from Lua by their names.
// One instance lives in each scene; another serves when no scene exists.
// The mDebug* switches are the developer keys' own and have no Lua name.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Rect.h"

namespace SLV {

// Plain state with no methods and no locking: other code reads and writes the members directly,
// and no check here rejects a combination of them. They are ordinary, not atomic, so writing one
// on a thread while another thread reads it would be a data race. Starting values sit in the
// member initializers; a new switch added without one could start indeterminate.
struct DrawOptions
{
    bool mGrid = false;
    bool mWorldGrid = false;
    bool mCircleGrid = false;
    bool mDebugSwitchG = false;
    bool mTerrain = false;
    bool mDebugSwitchR = false;
    bool mLightingEnabled = true;
    bool mShowLightMap = false;
    bool mDiscoveryEnabled = true;
    bool mShowHeatingField = false;
    bool mDebugSwitchK = false;
    bool mShowZoneNames = false;
    bool mAllTerrainObjsVectorBorder = false;
    bool mAllTerrainObjsBoundBox = false;
    bool mAllTerrainObjsTriangles = false;
    bool mAllTerrainObjsBeziers = false;
    // The only one of the eight mAllTerrainObjs and mSelTerrainObjs switches that starts on.
    bool mSelTerrainObjsVectorBorder = true;
    bool mSelTerrainObjsBoundBox = false;
    bool mSelTerrainObjsTriangles = false;
    bool mSelTerrainObjsBeziers = false;
    bool mMOPoints = false;
    bool mMOContacts = false;
    bool mMODiagonals = false;
    bool mMOImpulses = false;
    bool mMOSprings = false;
    bool mMOMoveVectors = false;
    bool mDebugSwitchComma = false;
    bool mDebugSwitchPeriod = false;
    bool mMOPiles = false;
    bool mJoints = false;
    bool mJointConstraints = false;
    bool mBlueprintBuilderJoints = false;
    bool mBlueprintBuilderParticles = true;
    bool mBlueprintBuilderObjects = false;
    bool mBlueprintBuilderTriangles = false;
    bool mBlueprintBuilderGrid = true;
    // The two strings start empty and keep the struct from being trivially copyable, so copy or
    // reset it by assignment, not with memcpy or memset.
    std::string mBPTagInput;
    std::string mBPTargetInput;
    bool mSceneEditShowTOTree = false;
    bool mSceneEditShowLights = true;
    bool mSceneEditLockLights = true;
    bool mSceneEditShowLightsTree = false;
    bool mSceneEditShowBPs = true;
    // Starts unlocked, while the lights and PSs start locked.
    bool mSceneEditLockBPs = false;
    bool mSceneEditShowPSs = true;
    bool mSceneEditLockPSs = true;
    bool mSceneEditShowPSTree = false;
    bool mAddSceneFragmentToGroups = true;
    bool mDebugKeysInPlay = false;
    bool mDoRenderScene = true;
    RectF mMainLayerViewRect;
    // Starts at -1, which equals no frame number counted from 0.
    int32_t mLastUpdatedFrame = -1;
    bool mDrawLightRays = false;
};

}  // namespace SLV
