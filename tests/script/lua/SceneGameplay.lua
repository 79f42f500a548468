-- The rows of "Scene" for its players, game controllers, sounds and mixer,
-- fade, screen texts, page elements, cameras, gravity, groups, user scenes,
-- meta-map objects and tagged blueprints, on the shared scene's fixture.
-- The fixture's controller drives the fixture's assembly; calls that would
-- take it away get a controller of their own.
local function fresh(f) return f.scene:AddController(nil, false, false, 0) end
local function v(x, y) return function() return { VectorF(x, y) } end end
local white = function() return ColorRGBA(255, 255, 255, 255) end
return {
  class = "Scene",
  object = "scene",
  rows = {
    -- Players.
    { names = {"PutKelvanInsideVehicle", "LoadAllBlueprintsToAllControllers", "ClearUIHTMLElements", "GroupsAdd",
               "GroupsUpdateCurrent", "GroupsDel"}, forms = { { args = {}, results = {} } } },
    { names = {"GetSelectedController", "GetHumanControllerOnThisComputer"}, forms = { { args = {}, results = {"Controller|nil"} } } },
    { names = {"GetSelectedControllerAssembly"}, forms = { { args = {}, results = {"Assembly|nil"} } } },
    { names = {"DeleteController"}, forms = { { args = function(f) return { fresh(f) } end, n = 1, results = {"boolean"} } } },
    { names = {"AddController"}, forms = { { args = {nil, false, false, 0}, n = 4, results = {"Controller"} } } },
    { names = {"GetControllersCount"}, forms = { { args = {}, results = {"number"} } } },
    -- Without a scene no pad is free and no group is selected.
    { names = {"GetFreeGameControllerWithActiveInput", "GroupsGetSelectedIndex"},
      forms = { { args = {}, results = {"number"}, noScene = -1 } } },
    { names = {"GetController", "GetControllerByID", "GetControllerWithGameControllerAttached"},
      forms = { { args = {0}, results = {"Controller|nil"} } } },
    { names = {"GetAnyControllersWereAdded", "GetAllHumanControllersAreDead", "IsNoGameControllerAttachedYet",
               "GetAutoAttachGameControllers", "GetRenderFullScrFadeInEditMode", "IsMenuScene",
               "GetIsFadingNowToOrFromMenu", "GetUseCamera", "WasLoadedFromMetaGame", "GroupsCanAddNew",
               "GroupsGetIncludeWhenSceneIsImported"},
      forms = { { args = {}, results = {"boolean"} } } },
    { names = {"GetAddedControllers", "GetHumanControllers", "GetGameControllers"}, forms = { { args = {}, results = {"table"} } } },
    { names = {"GetCamera", "GetFinalCamera"}, forms = { { args = {}, results = {"Camera"} } } },
    { names = {"GetAssemblyToRespawn"}, forms = { { args = function(f) return { f.controller } end, results = {"Assembly|nil"} } } },
    { names = {"RespawnController"}, forms = {
        { args = function(f) return { fresh(f) } end, n = 1, results = {"boolean"} },
        { args = function(f) return { fresh(f), f.assembly } end, n = 2, results = {"boolean"} } } },
    { names = {"GetAssembliesByTag"}, forms = { { args = {"Kelvan"}, results = {"table"} }, { args = {"Kelvan", true}, results = {"table"} } } },
    { names = {"GetGameControllerType"}, forms = { { args = {0}, results = {"number"} } } },
    { names = {"AttachGameController"}, forms = { { args = function(f) return { 999, fresh(f) } end, n = 2, results = {"boolean"} } } },
    { names = {"DetachGameController", "LoadAllBlueprintsToController"},
      forms = { { args = function(f) return { fresh(f) } end, n = 1, results = {} } } },
    { names = {"SetAutoAttachGameControllers", "SetRenderFullScrFadeInEditMode", "GroupsSetIncludeWhenSceneIsImported"},
      forms = { { args = {true}, results = {} } } },
    { names = {"GetDrawOptions"},
      forms = { { args = {}, results = {"DrawOptions"}, noScene = function(r) return classof(r) == "DrawOptions" end } } },
    { names = {"GetTags"}, forms = { { args = {}, results = {"table"} } } },
    { names = {"GetBPsAddedToControllers", "GetBPsBeingScannedByControllers", "GetBPsFullyScannedByControllers"},
      forms = { { args = {}, results = {"BPsAddedToControllers"} } } },

    -- Sounds and the mixer: the fixture's scene has no sound sets, so nothing plays.
    { names = {"PlaySound"}, forms = {
        { args = {"none"}, results = {"nil"} },
        { args = function() return { "none", VectorF(1, 1) } end, results = {"nil"} },
        { args = function() return { "none", VectorF(1, 1), 1 } end, results = {"nil"} } } },
    { names = {"PlaySoundUI", "PlaySoundPreview", "PlayAmbientSound", "PlayVoiceSound", "PlayVoiceSoundBG"},
      forms = { { args = {"none"}, results = {"nil"} } } },
    { names = {"PlaySoundLoop"}, forms = { { args = function() return { "none", VectorF(1, 1) } end, results = {"nil"} } } },
    { names = {"PlayAmbientSoundLoop"}, forms = { { args = {"none"}, results = {"nil"} }, { args = {"none", 1, 1}, results = {"nil"} } } },
    { names = {"SetReverbDecayTime", "SetReverbDampening", "SetReverbMix"}, forms = { { args = {0.5}, results = {} } } },
    { names = {"SetFilterCutoff"}, forms = { { args = {0, 25000}, results = {} } } },
    { names = {"SetFilterHPFMode"}, forms = { { args = {0, false}, results = {} } } },
    { names = {"StopSound", "StopSoundLoop"}, forms = { { args = function(f) return { f.endedsound } end, results = {"boolean"} } } },
    { names = {"FullScrFadeTo"}, forms = { { args = function() return { ColorRGBA(0, 0, 0, 0), 0 } end, results = {} } } },

    -- Screen texts and page elements.
    { names = {"WriteToScreen"}, forms = {
        { args = function() return { "t", VectorF(1, 1), true } end, results = {} },
        { args = function() return { "t", VectorF(1, 1), true, white() } end, results = {} },
        { args = function() return { "t", VectorF(1, 1), true, white(), 20 } end, results = {} } } },
    { names = {"WriteToScreenByWorldPos"}, forms = {
        { args = function() return { "t", VectorF(1, 1) } end, results = {} },
        { args = function() return { "t", VectorF(1, 1), VectorF(2, 2), true } end, results = {} },
        { args = function() return { "t", VectorF(1, 1), VectorF(2, 2), true, white() } end, results = {} },
        { args = function() return { "t", VectorF(1, 1), VectorF(2, 2), true, white(), white() } end, results = {} },
        { args = function() return { "t", VectorF(1, 1), VectorF(2, 2), true, white(), white(), 20 } end, results = {} } } },
    { names = {"WriteToScreenRel"}, forms = {
        { args = function() return { "t", VectorF(0.5, 0.5) } end, results = {} },
        { args = function() return { "t", VectorF(0.5, 0.5), true, white(), white(), 20 } end, results = {} },
        { args = function() return { "t", VectorF(0.5, 0.5), VectorF(2, 2), true, white(), white(), 20 } end, results = {} } } },
    { names = {"AddUIHTMLElement"}, forms = { { args = {"e", "<b>x</b>"}, results = {} } } },
    { names = {"RemoveUIHTMLElement", "RemoveAllUIHTMLEventHandlers", "GroupsRename", "DeleteMetaMapTO"},
      forms = { { args = {"e"}, results = {} } } },
    -- The handler is any Lua value: one that is not a function registers nothing.
    { names = {"AddUIHTMLEventHandler"},
      forms = { { args = function() return { "e", "click", "", function() end } end, any = {4}, results = {"number"} } } },
    { names = {"AddUIHTMLRemoveHandler"}, forms = { { args = function() return { "e", function() end } end, any = {2}, results = {"number"} } } },
    { names = {"RemoveUIHTMLEventHandler"}, forms = { { args = {"e", "click", 1}, results = {} }, { args = {"e", "click"}, results = {} } } },
    { names = {"SetUIHTMLElementBounds"}, forms = { { args = {"e", "1", "2", "3", "4"}, results = {} } } },
    { names = {"ModifyUIHTMLElementStyleProperty"}, forms = { { args = {"e", "color", "red", ""}, results = {} } } },
    { names = {"ModifyUIHTMLElementStyleEntire", "ModifyUIHTMLElementInnerHTML"}, forms = { { args = {"e", "a", "b"}, results = {} } } },

    -- Cameras, shards and gravity.
    { names = {"SetUseCamera"}, forms = { { args = {false}, results = {} }, { args = {false, false}, results = {} } } },
    { names = {"GetCameraPositionByAssemblies"},
      forms = { { args = function() return { VectorF(), VectorF(), -1, -1, -1, -1, -1, -1, -1, -1 } end, results = {} } } },
    { names = {"EmitShards"}, forms = { { args = function(f) return { f.mo, 0, 0, 1 } end, results = {} } } },
    { names = {"GetGravityAtPoint", "GetGravityAtPointPrecise"}, forms = { { args = v(1, 1), results = {"VectorF"} } } },
    { names = {"GetGravityRotAngleAtPoint", "GetGravityRotAngleAtPointPrecise"}, forms = { { args = v(1, 1), results = {"number"} } } },
    { names = {"RotateVectorForGravity", "RotateVectorForGravityPrecise", "UnRotateVectorForGravity", "AddRotatedByGravity"},
      forms = { { args = function() return { VectorF(1, 0), VectorF(1, 1) } end, results = {"VectorF"} } } },
    { names = {"RotateAngleForGravity", "UnRotateAngleForGravity"},
      forms = { { args = function() return { 1, VectorF(1, 1) } end, results = {"number"} } } },

    -- Groups, user scenes, meta-map objects, effect lines and tagged blueprints.
    { names = {"GroupsGetName", "GroupsGetInArray", "GroupsGetColorsInArray", "GetEffTriggeredInfo", "GetEffTriggeredInfoColors"},
      forms = { { args = {}, results = {"string"} } } },
    { names = {"GroupsSelect"}, forms = { { args = {0}, results = {"boolean"} }, { args = {0, false}, results = {"boolean"} } } },
    { names = {"GetAllUserScenes", "GetAddedUserScenes", "GetRemovedUserScenes", "GetUpdatedUserScenes"},
      forms = { { args = {}, results = {"table"} } } },
    { names = {"GetSceneExists"}, forms = { { args = {"none"}, results = {"boolean"} } } },
    { names = {"GetSceneRect"}, forms = { { args = {"none"}, results = {"RectF"} } } },
    { names = {"GetSceneUserTagValue"}, forms = { { args = {"none", "t"}, results = {"string"} } } },
    { names = {"GetSceneUserTagValueNumber"}, forms = { { args = {"none", "t"}, results = {"number"} } } },
    { names = {"SetSceneUserTagValue"}, forms = { { args = {"none", "t", "v"}, results = {"boolean"} }, { args = {"none", "t", 0.5}, results = {"boolean"} } } },
    { names = {"RemoveSceneUserTag"}, forms = { { args = {"none", "t"}, results = {"boolean"} } } },
    { names = {"CreateMetaMapTO"}, forms = { { args = function() return { "", VectorF(1, 1) } end, results = {} } } },
    { names = {"GetBlueprintsWithTag", "GetWorkshopBlueprintsWithTag"}, forms = { { args = {"NoSuchTag"}, results = {"table"} } } },
    { names = {"GetBlueprintsWithTags", "GetWorkshopBlueprintsWithTags"}, forms = {
        { args = {"NoSuchTag", "b"}, results = {"table"} },
        { args = {"NoSuchTag", "b", "c"}, results = {"table"} },
        { args = {"NoSuchTag", "b", "c", "d"}, results = {"table"} } } },
  },
}
