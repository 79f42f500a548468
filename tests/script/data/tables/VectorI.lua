-- A faulty table: "mY", "x" and "y" have no row, and one row names nothing.
return {
  class = "VectorI",
  object = function() return VectorI(3, 4) end,
  rows = {
    { names = {"mX", "Bogus"}, property = 7 },
  },
}
