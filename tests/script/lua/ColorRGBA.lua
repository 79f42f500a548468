-- The rows of "ColorRGBA": its channels.
return {
  class = "ColorRGBA",
  object = function() return ColorRGBA(1, 2, 3, 4) end,
  rows = {
    { names = {"mRed", "mGreen", "mBlue", "mAlpha"}, property = 200 },
  },
}
