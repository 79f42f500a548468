-- The rows of "Light": the fixture's light (linked to nothing) and the value
-- of a light deleted since.
local function none() return {} end
return {
  class = "Light",
  object = "light",
  deleted = function(f)
    local l = f.scene:AddLight(VectorF(5, 5), 2)
    f.scene:DeleteLight(l)
    return l
  end,
  deletedText = "attempt to dereference a nil Light object",
  rows = {
    { names = {"GetID", "GetRaySelected"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"SetDiscoverForNumOfFrames", "SetRaySelected"}, forms = { { args = {2}, results = {} } } },
    { names = {"SetLight"}, forms = { { args = function() return { 10, 12, 4, ColorRGBA(1, 2, 3, 255), false } end, results = {} } } },
    { names = {"MakeFlash"}, forms = { { args = {0.1, 0.1, 0.1, false}, results = {} } } },
    { names = {"Reset", "SwitchOff", "SwitchOn"}, forms = { { args = {}, results = {} } } },
    { names = {"GetAssemblyLinked", "GetMOLinked"}, forms = { { args = {}, results = {"nil"} } } },
    { names = {"GeLinkedAssemblyName", "GetTextureFN", "GetName", "GetRaysInfo"}, forms = { { args = {}, results = {"string"} } } },
    { names = {"SetName"}, forms = { { args = {"Lamp"}, results = {} } } },
    { names = {"SetTextureFN"}, forms = { { args = {""}, results = {} } } },
    { names = {"GetPosition"}, forms = { { args = {}, results = {"VectorF"} } } },
    { names = {"SetPosition", "MoveXY"}, forms = { { args = function() return { VectorF(1, 1) } end, results = {} } } },
    { names = {"GetRadius", "GetSpotLightAngle", "GetSpotLightConeAngle", "GetRayLightTOFalloff", "GetLightGlow"},
      forms = { { args = {}, results = {"number"} } } },
    { names = {"SetRadius", "SetSpotLightAngle", "SetSpotLightConeAngle", "SetRayLightTOFalloff"},
      forms = { { args = {3}, results = {} } } },
    { names = {"SetLightGlow"}, forms = { { args = {100}, results = {} } } },
    { names = {"GetColor", "GetBlinkColor1", "GetBlinkColor2"}, forms = { { args = {}, results = {"ColorRGBA"} } } },
    { names = {"SetColor", "SetBlinkColor1", "SetBlinkColor2"},
      forms = { { args = function() return { ColorRGBA(9, 8, 7, 255) } end, results = {} } } },
    { names = {"GetSwitchedOn", "GetStartsSwitchedOff", "GetDoBlink", "GetSpotLight", "GetDiscovery", "GetRayLight"},
      forms = { { args = {}, results = {"boolean"} } } },
    { names = {"SetSwitchedOn", "SetStartsSwitchedOff", "SetDoBlink", "SetSpotLight", "SetDiscovery", "SetRayLight"},
      forms = { { args = {false}, results = {} } } },
    { names = {"GetBlinkTime"}, forms = { { args = {}, results = {"IntervalF"} } } },
    { names = {"SetBlinkTime"}, forms = { { args = function() return { IntervalF(0.5, 0.5) } end, results = {} } } },
    { names = {"GetSoundSets"}, forms = { { args = {}, results = {"SoundSetMan|nil"} } } },
    -- The light has no sound sets: every play finds none. The pitched form
    -- is the second operation of the name (a one-argument call is the first).
    { names = {"PlaySound", "PlaySoundLoop", "PlaySoundPreview"}, forms = { { args = {"none"}, results = {"nil"} } } },
    { names = {"StopSoundLoop"}, forms = { { args = none(), n = 1, results = {"boolean"} } } },
  },
}
