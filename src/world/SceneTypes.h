// Small value types the scene keeps: its draw switches (also the global
// default when no scene exists), the deformation frame of terrain objects
// and the scene editor's object groups. Lua reads and writes the named
// switches by these names.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/BasicArray.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"

namespace SLV {

struct DrawOptions
{
    bool mGrid = false;
    bool mWorldGrid = false;
    bool mCircleGrid = false;
    bool mUnnamed1 = false;
    bool mTerrain = false;
    bool mUnnamed2 = false;
    bool mLightingEnabled = true;
    bool mShowLightMap = false;
    bool mDiscoveryEnabled = true;
    bool mShowHeatingField = false;
    bool mUnnamed3 = false;
    bool mShowZoneNames = false;
    bool mAllTerrainObjsVectorBorder = false;
    bool mAllTerrainObjsBoundBox = false;
    bool mAllTerrainObjsTriangles = false;
    bool mAllTerrainObjsBeziers = false;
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
    bool mUnnamed4 = false;
    bool mUnnamed5 = false;
    bool mMOPiles = false;
    bool mJoints = false;
    bool mJointConstraints = false;
    bool mBlueprintBuilderJoints = false;
    bool mBlueprintBuilderParticles = true;
    bool mBlueprintBuilderObjects = false;
    bool mBlueprintBuilderTriangles = false;
    bool mBlueprintBuilderGrid = true;
    std::string mBPTagInput;
    std::string mBPTargetInput;
    bool mSceneEditShowTOTree = false;
    bool mSceneEditShowLights = true;
    bool mSceneEditLockLights = true;
    bool mSceneEditShowLightsTree = false;
    bool mSceneEditShowBPs = true;
    bool mSceneEditLockBPs = false;
    bool mSceneEditShowPSs = true;
    bool mSceneEditLockPSs = true;
    bool mSceneEditShowPSTree = false;
    bool mAddSceneFragmentToGroups = true;
    bool mUnnamed6 = false;
    bool mDoRenderScene = true;
    // Layer 0's view rectangle, copied by Scene::UpdateLayersForCamera.
    RectF mMainLayerViewRect;
    // The frame of the last scene update.
    int32_t mLastUpdatedFrame = -1;
    bool mDrawLightRays = false;
};

// Four cubic Bezier edges of four points each.
struct BezierFrame
{
    VectorF mPoints[16];
    int32_t mValues[2] = {0, 0};
    uint16_t mScale = 256;
};

// An object group of the scene editor, by the edit-IDs of its objects.
struct SceneGroup
{
    std::string mName;
    BasicArray<int32_t> mTOs;
    BasicArray<int32_t> mActivityEntries;
    BasicArray<int32_t> mPSs;
    BasicArray<int32_t> mLights;
    int32_t mIncludeWhenSceneIsImported = 1;
};

// A label a script puts on screen for one step.
struct UILabel
{
    std::string mText;
    VectorF mPosition;
};

// The edit compass: where it sits (window pixels), whether the edit camera
// follows gravity, and the drag that turns the camera.
struct CompassState
{
    float mCenterX = 60.0f;
    float mCenterY = 60.0f;
    float mSize = 60.0f;
    bool mFollowGravity = true;
    bool mHovered = false;
    float mDragBudget = 30.0f;  // pixels a drag moves before it turns the camera
};

// A blueprint a player's menu took in: added, being scanned or fully scanned.
struct BPAddedToControllerInfo
{
    std::string mName;
    std::u16string mFilePath;
    VectorF mPosition;
    int32_t mAssemblyID = -1;
    float mProgress = 0.0f;
};

}  // namespace SLV
