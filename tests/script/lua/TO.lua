-- The rows of "TO": its two queries on the fixture's ground, and on a terrain
-- object deleted since.
return {
  class = "TO",
  object = "to",
  deleted = function(f) return f.deadto end,
  deletedText = "attempt to dereference a nil TO object",
  rows = {
    { names = {"GetLayer"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"GetMainTexture"}, forms = { { args = {}, results = {"string"} } } },
  },
}
