-- The rows of "RectI": its corners, read by reference.
return {
  class = "RectI",
  object = function() return RectI(0, 0, 1, 1) end,
  rows = {
    { names = {"mP1", "mP2"}, property = function() return VectorI(2, 3) end },
  },
}
