-- LIGHT: the edited light (scene:SLI(); the changes go to every selected light).
-- A light of the edited blueprint goes to the blueprint's history, and its id
-- is counted apart from the world's: the key and UNDO tell the two apart.
local in_blueprint = "scene:GetLightSelectedEdit()"
begin_page{
  id = "light", title = "Light", object = "scene:SLI()",
  key = "(function() local o = scene:SLI() return o and ((" .. in_blueprint .. " and 'bp' or 'scene') .. o:GetID()) or 'none' end)()",
  undo = "if " .. in_blueprint .. " then scene:BlueprintUndoNow() else scene:SceneUndoNow() end",
  redo = "if " .. in_blueprint .. " then scene:BlueprintRedoNow() else scene:SceneRedoNow() end",
}

block("list", "LIGHTS OF THE SCENE")
list("Scene lights (double click: go to it)", "list", "scene:GetAllLightsInArray()", "scene:GetSelectedLightIndex()",
     "scene:SelectLightByIndex(v)", "scene:SelectLightByIndex(v) scene:EditCamFocusLight()")
text("Name", "Name", {set = "scene:SLI_SetName(v)"})
button("ADD LIGHT", 'scene:UndoAutoSave("Light: add") scene:LightsAdd() edy_keys = edy_keys or {} edy_keys.light = nil')
button("CLONE", 'scene:UndoAutoSave("Light: clone") scene:LightsClone() edy_keys = edy_keys or {} edy_keys.light = nil')
button("DELETE", 'scene:UndoAutoSave("Light: delete") scene:LightsDelete() edy_keys = edy_keys or {} edy_keys.light = nil')

block("kind", "KIND")
check("Spot light", "SpotLight", {set = "scene:SLI_SetSpotLight(v)"})
number("Spot direction", "SpotLightAngle", {step = 1, set = "scene:SLI_SetSpotLightAngle(v)"})
number("Spot cone angle", "SpotLightConeAngle", {min = 0, step = 1, set = "scene:SLI_SetSpotLightConeAngle(v)"})
button("ROUND TEXTURE", with(undo_step("round texture") .. " scene:SLI_SetDefaultTextureCircle()"))
button("SPOT TEXTURE", with(undo_step("spot texture") .. " scene:SLI_SetDefaultTextureSpot()"))
button("TEXTURE FROM LIBRARY", with(undo_step("texture") .. " scene:SLI_SetTextureFromLib()"))

block("colour", "COLOUR AND RADIUS")
color("Colour", "Color", {set = "scene:SLI_SetColor(v)"})
number("Glow", "LightGlow", {integer = true, min = 0, max = 255, step = 1, set = "scene:SLI_SetLightGlow(v)"})
number("Radius", "Radius", {min = 0.1, step = 0.5, set = "scene:SLI_SetRadius(v)"})

block("flicker", "SWITCH AND FLICKER")
check("Switched on", "SwitchedOn", {set = "scene:SLI_SetSwitchedOn(v)"})
check("Starts switched off", "StartsSwitchedOff", {set = "scene:SLI_SetStartsSwitchedOff(v)"})
check("Blinks", "DoBlink", {set = "scene:SLI_SetDoBlink(v)"})
number("Blink time min", "BlinkTime", {id = "light_blinktime_min", min = 0, step = 0.05, get = "o:GetBlinkTime().mMinValue",
       set = "scene:SLI_SetBlinkTime(IntervalF(v, o:GetBlinkTime().mMaxValue))"})
number("Blink time max", "BlinkTime", {id = "light_blinktime_max", min = 0, step = 0.05, get = "o:GetBlinkTime().mMaxValue",
       set = "scene:SLI_SetBlinkTime(IntervalF(o:GetBlinkTime().mMinValue, v))"})
color("Blink colour 1", "BlinkColor1", {set = "scene:SLI_SetBlinkColor1(v)"})
color("Blink colour 2", "BlinkColor2", {set = "scene:SLI_SetBlinkColor2(v)"})

block("shadows", "SHADOWS")
check("Casts shadows (ray light)", "RayLight", {set = "scene:SLI_SetRayLight(v)"})
number("Shadow fall-off in terrain", "RayLightTOFalloff", {min = 0, step = 0.1, set = "scene:SLI_SetRayLightTOFalloff(v)"})
check("Discovers the map", "Discovery", {set = "scene:SLI_SetDiscovery(v)"})
end_page()
