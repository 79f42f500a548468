-- The rows of "Blueprint": every method on the blueprint of the fixture's
-- assembly, and on the blueprint of an assembly deleted since.
return {
  class = "Blueprint",
  object = function(f) return f.assembly:GetBlueprint() end,
  deleted = function(f) return f.deadblueprint end,
  deletedText = "attempt to dereference a nil Blueprint object",
  rows = {
    { names = {
      "GetName", "GetAT", "GetTagsListArray", "GetTargetsArray", "GetUserListArray", "GetCurrentUserInfo",
      "GetAtomizeAddsAsBPName", "GetNotes", "GetScript", "GetMOsListArray", "GetMOsListColorsArray", "GetMOsList",
      "MOGetName", "MOGetTexture", "MOGetRenameName", "GetJointsListArray", "GetJointsListColorsArray",
      "GetJointsList", "JointGetName", "JointGetObjAName", "JointGetObjBName", "GetPosesListArray",
      "GetPosesListColorsArray", "GetSelectedPoseName", "GetAnimFromPose", "GetAnimToPose", "GetPSsListArray",
      "GetPSsListColorsArray", "GetPSsList", "PSGetName", "PSGetLinkObjName", "PSGetOverrideName",
      "GetLightsListArray", "GetLightsListColorsArray", "GetLightsList", "LightGetName", "LightGetLinkObjName"
    }, forms = { { args = {}, results = {"string"} } } },
    { names = {
      "SetName", "SetAT", "AddTarget", "SetAtomizeAddsAsBPName", "SetNotes", "SetScript", "MOSetName",
      "MOSetRenameName", "JointSetName", "JointSetObjAName", "JointSetObjBName", "SetSelectedPoseName",
      "SetAnimFromPose", "SetAnimToPose", "PSSetName", "PSSetLinkObjName", "PSSetOverrideName", "LightSetName",
      "LightSetLinkObjName"
    }, forms = { { args = { "x" }, results = {} } } },
    { names = {"HasTag", "AddTag", "RemoveTag"}, forms = { { args = { "x" }, results = {"boolean"} } } },
    { names = {"HasTags"}, forms = { { args = { "x", "x" }, results = {"boolean"} } } },
    -- The tags of a deleted blueprint are nil, as every table result of a dead object.
    { names = {"GetTags"}, forms = { { args = {}, results = {"table|nil"} } } },
    { names = {
      "RemoveAllTags", "MoveTagUp", "MoveTagDown", "TagsDeleteSelected", "DelSelectedTarget", "MoveTargetUp",
      "MoveTargetDown", "UpdateObjectNames", "FlipBlueprint", "AddMO", "DeleteSelectedMO", "MOSetTextureFromLib",
      "MORename", "AddJoint", "DeleteSelectedJoint", "CopySelectedJoint", "PasteJoint", "JointSetObjANameBySel",
      "JointSetObjBNameBySel", "JointSwapAB", "JointInvertPoses", "AddPose", "DelSelectedPose",
      "MoveUpSelectedPose", "MoveDownSelectedPose", "SetAllJointsOfSelectedPoseTo0",
      "SetAllPoseAnglesOfSelectedJointTo0", "SetAnimFromPoseSelected", "SetAnimToPoseSelected", "AddPS",
      "DeleteSelectedPS", "PSOrientAwayFromCOM", "AddLight", "DeleteSelectedLight"
    }, forms = { { args = {}, results = {} } } },
    { names = {
      "TagsSelect", "SelectTarget", "SelectMO", "MOSetTextureCropX", "MOSetTextureCropY", "MOSetTextureCropXX",
      "MOSetTextureCropYY", "SelectPose", "SelectPS", "PSSetLayer", "SelectLight"
    }, forms = { { args = { 1 }, results = {} } } },
    { names = {"CopySelectedPose", "PastePose"}, forms = { { args = {}, results = {} } },
      noDeref = "one operation that does nothing, so it reads nothing of the blueprint" },
    { names = {"SelectJoint"}, forms = { { args = { 1 }, results = {"boolean"} } } },
    { names = {
      "TagsGetSelectedIndex", "GetSelectedTargetIndex", "GetSelectedMOIndex", "GetMOsCount",
      "GetJointSelectedIndex", "GetJointsCount", "GetSelectedPoseIndex", "GetSelectedPSIndex", "GetPSsCount",
      "PSGetLayer", "GetSelectedLightIndex", "GetLightsCount"
    }, forms = { { args = {}, results = {"number"} } } },
    { names = {"GetLightIndexByID"}, forms = { { args = { 1 }, results = {"number"} } } },
    { names = {"MOSetTextureCropPoint"}, forms = { { args = { 1, 1 }, results = {} } } },
    { names = {"MOSetTextureCrop"}, forms = { { args = { 1, 1, 1, 1 }, results = {} } } },
    { names = {
      "SetCanCopyWhenAtomized", "SetStartDead", "SetDeleteHiddenMOsWhenDead", "SetUpdateWhenOutOfSight",
      "ShiftSelectedMO", "MOSetMaster", "MOSetStartHidden", "MOSetInvisibleInEditor", "MOSetCircleShape",
      "ShiftSelectedJoint", "JointSetObjAByPic", "JointSetObjBByPic", "JointSetMountJoint", "JointSetInvoluntary",
      "JointSetAutoMountToObjects", "JointSetAutoMountToTerrain", "JointSetAutoMountToWorld", "JointSetGearJoint",
      "JointSetGearPinObjects", "SetPlayingAnim", "SetAnimSmooth", "PSSetLinkObjByPic", "PSSetAllowOverride"
    }, forms = { { args = { true }, results = {} } } },
    { names = {
      "GetCanCopyWhenAtomized", "GetBrokenOffMOsFriction", "GetStartDead", "GetDeleteHiddenMOsWhenDead",
      "GetUpdateWhenOutOfSight", "MOGetMaster", "MOGetStartHidden", "MOGetInvisibleInEditor",
      "MOCanChangePosAndOrientation", "MOGetCircleShape", "MOCanRename", "JointGetObjAByPic", "JointGetObjBByPic",
      "JointGetMountJoint", "JointGetInvoluntary", "JointGetAutoMountToObjects", "JointGetAutoMountToTerrain",
      "JointGetAutoMountToWorld", "JointGetGearJoint", "JointGetGearPinObjects", "GetPlayingAnim", "GetAnimSmooth",
      "PSGetLinkObjByPic", "PSGetAllowOverride"
    }, forms = { { args = {}, results = {"boolean"} } } },
    { names = {
      "GetScanningMassMultiplier", "GetBrokenOffMOsFrictionValue", "MOGetPosX", "MOGetPosY", "MOGetOrientation",
      "MOGetTessellationFactor", "MOGetCircleShapeScale", "JointGetObjAPosX", "JointGetObjAPosY",
      "JointGetObjBPosX", "JointGetObjBPosY", "JointGetAngle", "GetSelectedPoseAngle", "GetAnimFPS",
      "PSGetLinkObjPosX", "PSGetLinkObjPosY", "PSGetLinkObjOrientation", "LightGetLinkObjPosX",
      "LightGetLinkObjPosY", "LightGetLinkObjOrientation"
    }, forms = { { args = {}, results = {"number"} } } },
    { names = {
      "SetScanningMassMultiplier", "SetBrokenOffMOsFrictionValue", "ScaleBlueprint", "MOSetPosX", "MOSetPosY",
      "MOSetOrientation", "MOSetScale", "MOSetTessellationFactor", "MOSetCircleShapeScale", "JointSetObjAPosX",
      "JointSetObjAPosY", "JointSetObjBPosX", "JointSetObjBPosY", "JointSetAngle", "SetSelectedPoseAngle",
      "MirrorPose", "SetAnimFPS", "PSSetLinkObjPosX", "PSSetLinkObjPosY", "PSSetLinkObjOrientation",
      "LightSetLinkObjPosX", "LightSetLinkObjPosY", "LightSetLinkObjOrientation"
    }, forms = { { args = { 0.5 }, results = {} } } },
    { names = {"GetHue", "GetRandomHueShift"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"SetHue", "SetRandomHueShift"}, forms = { { args = { 1 }, results = {} } } },
    { names = {"MOGetTextureCrop"}, forms = { { args = {}, results = {"RectI"} } } },
    { names = {"MOGetTextureCropPoint"}, forms = { { args = {}, results = {"VectorI"} } } },
    { names = {"MOGetScale", "MOGetCircleShapeShift"}, forms = { { args = {}, results = {"VectorF"} } } },
    { names = {"MOSetCircleShapeShift"}, forms = { { args = function(f) return { VectorF(1, 1) } end, results = {} } } },
    { names = {"GetSoundSets"}, forms = { { args = {}, results = {"SoundSetMan|nil"} } } },
    { names = {"SetBrokenOffMOsFriction"}, forms = { { args = { true }, results = {} }, { args = { true, 0.5 }, results = {} } } },
  },
}
