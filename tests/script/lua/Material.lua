-- The rows of "Material", one per slot family: the material the scene
-- edits ("Steel", from scene:SM()) and a material removed from the list.
local decals = {"Dent", "EntryHole", "ExitHole", "Break", "BreakEdge", "Grind", "Hit", "Burn", "Melt"}
local pslists = {"AuriumCharge", "Dent", "EntryHole", "ExitHole", "Grind", "Hit", "Burn", "Ash", "Melt", "Explosion"}
local shards = {"Dent", "EntryHole", "ExitHole", "Grind", "Hit"}
local floats = {"ResMetals", "ResCarbon", "ResWater", "ResSilicon", "Density", "Friction", "SurfaceDeformResistance",
  "AuriumChargePerKG", "EntryHoleParticlePowerMin", "EntryHoleParticleSlowDown", "ExitHoleParticlePowerMin",
  "ExitHoleParticleSlowDown", "GrindMinImpulse", "GrindDelay", "HitMinImpulse", "HitDelay", "BurnTime",
  "BurnStartTemperature", "BurnStopTemperature", "TemperatureNormalizeSpeed", "BurningWarmUpTriangle",
  "TemperatureFrozen", "TemperatureShatter", "MeltSpeed", "WheelMinVelocity", "WheelFullVolumeAtVelocity", "WheelPitch",
  "WheelPitchAtVelocity"}
local bools = {"AllowSurfaceDeform", "AllowPenetratingParticles", "AllowMakingHoles", "AllowGrind", "AllowBurning",
  "AllowFreeze", "AllowMelting", "HardHits", "ExplodeWhenBroken"}
local intervals = {"BreakDecalsDistance", "BreakEdgeDecalsDistance", "GrindScalingScale", "GrindScalingImpulse",
  "HitScalingScale", "HitScalingImpulse"}

local function each(stems, pattern)
  local out = {}
  for _, s in ipairs(stems) do out[#out + 1] = (pattern:gsub("@", s, 1)) end
  return out
end
local function join(...)
  local out = {}
  for _, list in ipairs({...}) do for _, n in ipairs(list) do out[#out + 1] = n end end
  return out
end
local function form(args, results) return { { args = args, results = results } } end
local function interval() return { IntervalF(0.25, 0.75) } end

return {
  class = "Material",
  object = "material",
  deleted = function(f) return f.deadmaterial end,
  deletedText = "attempt to dereference a nil Material object",
  rows = {
    { names = {"GetName"}, forms = form({}, {"string"}) },
    { names = each(floats, "Get@"), forms = form({}, {"number"}) },
    { names = each(floats, "Set@"), forms = form({0.5}, {}) },
    { names = each(bools, "Get@"), forms = form({}, {"boolean"}) },
    { names = each(bools, "Set@"), forms = form({true}, {}) },
    { names = join(each(decals, "Clear@Decal"), each(decals, "Set@DecalTextureFromLib"),
                   {"SetBreakEdgeToDefault", "SetBreakEdgeTextureToDefault"}),
      forms = form({}, {}) },
    { names = each(pslists, "Add@PS"), forms = form({}, {"boolean"}) },
    { names = join(each(decals, "Get@DecalTexture"), each(pslists, "Get@PSListArray"), each(pslists, "Get@PSName"),
                   {"GetDentSound", "GetEntryHoleSound", "GetExitHoleSound"}),
      forms = form({}, {"string"}) },
    { names = join(each(decals, "Set@DecalTexture"), each(pslists, "Set@PSName"),
                   {"SetDentSound", "SetEntryHoleSound", "SetExitHoleSound"}),
      forms = form({"Steel"}, {}) },
    { names = join(each(decals, "Get@DecalSize"), each(decals, "Get@DecalOpacity"), each(intervals, "Get@")),
      forms = form({}, {"IntervalF"}) },
    { names = join(each(decals, "Set@DecalSize"), each(decals, "Set@DecalOpacity"), each(intervals, "Set@")),
      forms = { { args = interval, results = {} } } },
    { names = each(decals, "Get@DecalMultiTexture"), forms = form({}, {"VectorI"}) },
    { names = each(decals, "Set@DecalMultiTexture"), forms = { { args = function() return { VectorI(1, 1) } end, results = {} } } },
    { names = each(pslists, "Get@PSSelectedIndex"), forms = form({}, {"number"}) },
    { names = join(each(pslists, "Del@PS"), each(pslists, "Select@PS")), forms = form({1000000000}, {}) },
    { names = each(shards, "Get@ShardsCount"), forms = form({}, {"IntervalI"}) },
    { names = each(shards, "Set@ShardsCount"), forms = { { args = function() return { IntervalI(1, 3) } end, results = {} } } },
    { names = {"GetBreakSound", "GetGrindSound", "GetHitSound"}, forms = form({0}, {"string"}) },
    { names = {"SetBreakSound", "SetGrindSound", "SetHitSound"}, forms = form({0, "Crunch"}, {}) },
    { names = {"GetBreakSoundMinLineLength", "GetGrindSoundMinImpulse", "GetHitSoundMinImpulse"}, forms = form({0}, {"number"}) },
    { names = {"SetBreakSoundMinLineLength", "SetGrindSoundMinImpulse", "SetHitSoundMinImpulse"}, forms = form({0, 2}, {}) },
    { names = {"GetSoundSets"}, forms = form({}, {"SoundSetMan|nil"}) },
  },
}
