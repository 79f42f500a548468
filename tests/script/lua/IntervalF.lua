-- The rows of "IntervalF": its two bounds.
return {
  class = "IntervalF",
  object = function() return IntervalF(1, 2) end,
  rows = {
    { names = {"mMinValue", "mMaxValue"}, property = 3 },
  },
}
