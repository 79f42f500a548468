-- The rows of "Construct": the player's "Crate" and a construct interrupted since.
return {
  class = "Construct",
  object = "construct",
  deleted = function(f) return f.deadconstruct end,
  deletedText = "attempt to dereference a nil Construct object",
  rows = {
    { names = {"GetID"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"GetBlueprintName"}, forms = { { args = {}, results = {"string"} } } },
    { names = {"GetAssembly", "GetHologramAssembly"}, forms = { { args = {}, results = {"Assembly|nil"} } } },
    { names = {"GetControllerWhoAddedThisConstruct"}, forms = { { args = {}, results = {"Controller|nil"} } } },
    { names = {"GetApproxPos"}, forms = { { args = {}, results = {"VectorF"} } } },
    { names = {"IsRed"}, forms = { { args = {}, results = {"boolean"} } } },
  },
}
