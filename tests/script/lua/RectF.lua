-- The rows of "RectF": its corners, read by reference.
return {
  class = "RectF",
  object = function() return RectF(0, 0, 1, 1) end,
  rows = {
    { names = {"mP1", "mP2"}, property = function() return VectorF(2, 3) end },
  },
}
