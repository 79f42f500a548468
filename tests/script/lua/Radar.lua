-- The rows of "Radar": Walker's radar "R" and a radar of a deleted assembly.
return {
  class = "Radar",
  object = "radar",
  deleted = function(f) return f.deadradar end,
  deletedText = "attempt to dereference a nil Radar object",
  rows = {
    { names = {"type"}, noDeref = true, forms = { { args = {}, results = {"string"} } } },
    { names = {"GetName"}, forms = { { args = {}, results = {"string"} } } },
    { names = {"SetName"}, forms = { { args = {"R"}, results = {} } } },
    { names = {"SetEnabled", "SetCheckAssemblies", "SetCheckMOs", "SetCheckTerrain", "SetCheckResources"},
      forms = { { args = {true}, results = {} } } },
    { names = {"GetEnabled", "GetCheckAssemblies", "GetCheckMOs", "GetCheckTerrain", "GetCheckResources"},
      forms = { { args = {}, results = {"boolean"} } } },
    { names = {"SetUpCone"}, forms = { { args = function() return { VectorF(1, 2), 0, 1, 20 } end, results = {} } } },
    { names = {"SetConePoint"}, forms = { { args = function() return { VectorF(1, 2) } end, results = {} } } },
    { names = {"SetConeAngle", "SetConeArc", "SetConeRange", "SetRaysCount"}, forms = { { args = {3}, results = {} } } },
    { names = {"GetRaysCount", "GetSignalsCount"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"SetUpCheck"}, forms = { { args = {true, true, true, true}, results = {} } } },
    { names = {"GetSignal"}, forms = { { args = {0}, results = {"RadarSignal|nil"} } } },
  },
}
