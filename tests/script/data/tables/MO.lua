-- A few rows of "MO", run on the fixture's box and on the value of a deleted
-- MO: the driver's dead-object checks.
return {
  class = "MO",
  object = "mo",
  deleted = function(f) return f.deadmo end,
  deletedText = "attempt to dereference a nil MO object",
  rows = {
    { names = {"GetMass"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"SetVelocity"}, forms = { { args = function() return { VectorF(1, 2) } end, results = {} } } },
  },
}
