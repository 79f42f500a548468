-- The rows of "VectorI": its four fields.
return {
  class = "VectorI",
  object = function() return VectorI(3, 4) end,
  rows = {
    { names = {"mX", "mY", "x", "y"}, property = 7 },
  },
}
