-- The rows of "IntervalI": its two bounds.
return {
  class = "IntervalI",
  object = function() return IntervalI(1, 2) end,
  rows = {
    { names = {"mMinValue", "mMaxValue"}, property = 3 },
  },
}
