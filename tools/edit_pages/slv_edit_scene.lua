-- SCENE: the scene itself: saving it under a name, a new empty scene, and
-- the scene's own settings (texts, gravity, day light, heat, layers).
begin_page{
  id = "scene", title = "Scene settings", object = "scene", key = "scene:GetName()",
}

block("file", "SCENE FILE")
text("Save as name", "SaveAsName", {get = "slv:GetSaveSceneAs()", set = "slv:SetSaveSceneAs(v)", plain = true,
     hint = "The name of the new scene file in the scene library"})
button("SAVE AS", "slv:SaveScene(slv:GetSaveSceneAs())", {id = "scene_saveas",
       hint = "Saves the scene under the name as a new file of the scene library"})
button("NEW EMPTY SCENE", "scene:CleanUp() edy_keys = edy_keys or {} edy_keys.scene = nil", {id = "scene_new"})
button("SCENE LIBRARY (F5)", "slv:ShowHideSceneLibrary()", {id = "scene_library"})
button("BLUEPRINT LIBRARY (F6)", "slv:ShowHideBlueprintLibrary()", {id = "scene_bplibrary"})

block("texts", "TEXTS")
text("Description", "DescriptionString", {allChars = true})
text("Goal", "GoalString", {allChars = true})

block("gravity", "GRAVITY")
number("Gravity strength", "GravityAcc", {step = 0.5})
check("Gravity toward a point", "GravityToPoint")
number("Gravity point x", "GravityPointX", {step = 1, get = "o:GetGravityPoint().mX",
       set = "o:SetGravityPoint(VectorF(v, o:GetGravityPoint().mY))"})
number("Gravity point y", "GravityPointY", {step = 1, get = "o:GetGravityPoint().mY",
       set = "o:SetGravityPoint(VectorF(o:GetGravityPoint().mX, v))"})

block("daylight", "DAY LIGHT")
check("Lighting", "LightingEnabled")
check("Show the light map", "ShowLightMap")
color("Ambient light", "AmbientLightColor")
number("Day turn speed", "GleboraRotation", {step = 0.01})
number("Time of day", "GleboraOrientation", {step = 0.05})
number("Time of day at start", "GleboraOrientationOnStart", {step = 0.05})
color("Surface colour by day", "SurfaceAmbientColorDay", {rgb = true})
color("Surface colour by night", "SurfaceAmbientColorNight", {rgb = true})
number("Frames of the day", "DayLightAnimPresetFramesCount", {integer = true, min = 2, max = 2000, step = 1,
       hint = "How many sun angles the next bake renders: fewer bake sooner, more turn the light smoother"})
button("BAKE DAY LIGHT", 'scene:ComputeDayLightAnim()')
check("Discovery map", "DiscoveryEnabled")

block("terraintexture", "TEXTURE FROM TERRAIN")
number("Texture scale", "CreateTextureScale", {min = 0.05, max = 10, step = 0.05, plain = true,
       get = "slv:GetCreateTextureScale()", set = "slv:SetCreateTextureScale(v)",
       hint = "The size of the new picture: 45 pixels for each unit of the world, times this"})
button("TEXTURE FROM SELECTED", "slv:CreateTextureFromSelectedTOs()", {id = "scene_texture",
       hint = "Renders the selected terrain objects of one layer into a new picture of the texture library"})

block("heat", "HEAT")
number("Ambient temperature min", "AmbientTemperatureMin", {step = 1})
number("Ambient temperature max", "AmbientTemperatureMax", {step = 1})
number("Temperature change speed", "AmbientTemperatureChangeSpeed", {step = 0.1})
number("Light heating speed", "LightHeatingSpeed", {step = 0.1})
number("Shadow cooling speed", "ShadowCoolingSpeed", {step = 0.1})

block("layers", "LAYERS")
list("Layers", "layers", "scene:GetLayersListArray()", "scene:GetSelectedLayerIndex()",
     "scene:SelectLayer(v) edy_keys = edy_keys or {} edy_keys.scene = nil")
button("ADD LAYER", 'scene:UndoAutoSave("Scene settings: add layer") scene:LayersAdd() edy_keys = edy_keys or {} edy_keys.scene = nil')
button("DELETE LAYER", 'scene:UndoAutoSave("Scene settings: delete layer") scene:LayersDel() edy_keys = edy_keys or {} edy_keys.scene = nil')
button("SHOW ALL", 'scene:LayersSetAllVisible() edy_keys = edy_keys or {} edy_keys.scene = nil')
number("Parallax", "LayerParallaxFactor", {step = 0.05, get = "o:LayerGetParallaxFactor()",
       set = "o:LayerSetParallaxFactor(v)"})
number("Lighting type", "LayerLightingType", {integer = true, min = 0, step = 1, get = "o:LayerGetLightingType()",
       set = "o:LayerSetLightingType(v)"})
check("Turns with the day", "LayerRotateWithDayLight", {get = "o:LayerGetRotateWithDayLight()",
      set = "o:LayerSetRotateWithDayLight(v)"})
end_page()
