-- The rows of "RadarMan": Walker's radars and those of a deleted assembly.
return {
  class = "RadarMan",
  object = "radars",
  deleted = function(f) return f.deadradarman end,
  deletedText = "attempt to dereference a nil RadarMan object",
  rows = {
    { names = {"type"}, noDeref = true, forms = { { args = {}, results = {"string"} } } },
    { names = {"GetRadarsCount"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"AddRadar", "GetRadar"}, forms = { { args = {"Table"}, results = {"Radar|nil"} } } },
    { names = {"GetRadarByIndex"}, forms = { { args = {0}, results = {"Radar|nil"} } } },
    { names = {"DeleteRadar"}, forms = { { args = {"Table"}, results = {"boolean"} } } },
    { names = {"DeleteRadarByIndex"}, forms = { { args = {99}, results = {"boolean"} } } },
  },
}
