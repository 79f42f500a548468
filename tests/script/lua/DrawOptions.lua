-- The rows of "DrawOptions": the shared scene's draw switches. Each row
-- assigns the switch's default, so the scene draws as before.
return {
  class = "DrawOptions",
  object = "drawoptions",
  rows = {
    { names = {"mLightingEnabled", "mDiscoveryEnabled", "mSelTerrainObjsVectorBorder", "mBlueprintBuilderParticles",
               "mBlueprintBuilderGrid", "mDoRenderScene", "mSceneEditShowBPs", "mSceneEditShowPSs", "mSceneEditLockPSs",
               "mSceneEditShowLights", "mSceneEditLockLights", "mAddSceneFragmentToGroups"},
      property = true },
    { names = {"mGrid", "mWorldGrid", "mCircleGrid", "mTerrain", "mShowLightMap", "mShowHeatingField", "mShowZoneNames",
               "mAllTerrainObjsVectorBorder", "mAllTerrainObjsBoundBox", "mAllTerrainObjsTriangles",
               "mAllTerrainObjsBeziers", "mSelTerrainObjsBoundBox", "mSelTerrainObjsTriangles", "mSelTerrainObjsBeziers",
               "mMOPoints", "mMOContacts", "mMODiagonals", "mMOImpulses", "mMOSprings", "mMOMoveVectors", "mMOPiles",
               "mJoints", "mJointConstraints", "mBlueprintBuilderJoints", "mBlueprintBuilderObjects",
               "mBlueprintBuilderTriangles", "mDrawLightRays", "mSceneEditShowTOTree", "mSceneEditLockBPs",
               "mSceneEditShowPSTree", "mSceneEditShowLightsTree"},
      property = false },
    { names = {"mBPTargetInput", "mBPTagInput"}, property = "" },
  },
}
