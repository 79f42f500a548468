-- The rows of "TO": its two queries on the fixture's ground.
return {
  class = "TO",
  object = "to",
  rows = {
    { names = {"GetLayer"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"GetMainTexture"}, forms = { { args = {}, results = {"string"} } } },
  },
}
