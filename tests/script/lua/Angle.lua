-- The rows of "Angle".
return {
  class = "Angle",
  object = function() return Angle(0.5, 0.5) end,
  rows = {
    { names = {"mSinAngle", "mCosAngle"}, property = 0.25 },
    { names = {"SetZeroAngle"}, forms = { { args = {}, results = {} } } },
    { names = {"SetAngleToRadians"}, forms = { { args = {1}, results = {} } } },
    { names = {"GetAngleRadians"}, forms = { { args = {}, results = {"number"} } } },
  },
}
