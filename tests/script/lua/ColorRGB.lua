-- The rows of "ColorRGB": its channels.
return {
  class = "ColorRGB",
  object = function() return ColorRGB(1, 2, 3) end,
  rows = {
    { names = {"mRed", "mGreen", "mBlue"}, property = 200 },
  },
}
