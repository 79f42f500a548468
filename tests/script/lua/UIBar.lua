-- The rows of "UIBar": the fixture player's bar and a bar deleted since.
return {
  class = "UIBar",
  object = "bar",
  deleted = function(f)
    local b = f.controller:AddUIBar()
    f.controller:DeleteUIBar(b)
    return b
  end,
  deletedText = "attempt to dereference a nil UIBar object",
  rows = {
    { names = {"GetID"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"GetWasVisible", "GetVisible", "GetUseRelativePosition", "GetScreenPositioning", "GetCenteredX",
               "GetCenteredY", "GetLabelVisible", "GetLabelCenteredX", "GetLabelCenteredY", "GetBlinking"},
      forms = { { args = {}, results = {"boolean"} } } },
    { names = {"SetWasVisible", "SetVisible", "SetUseRelativePosition", "SetScreenPositioning", "SetCenteredX",
               "SetCenteredY", "SetLabelVisible", "SetLabelCenteredX", "SetLabelCenteredY", "SetBlinking"},
      forms = { { args = {true}, results = {} } } },
    { names = {"GetPosition", "GetRelativePos", "GetSize", "GetLabelPosition"}, forms = { { args = {}, results = {"VectorF"} } } },
    { names = {"SetPosition", "SetRelativePos", "SetSize", "SetLabelPosition"},
      forms = { { args = function() return { VectorF(0.5, 0.5) } end, results = {} } } },
    { names = {"GetValue", "GetMaxValue", "GetLabelFontSize", "GetBlinkingTimeLighted", "GetBlinkingTimeNormal",
               "GetBlinkingTiming"},
      forms = { { args = {}, results = {"number"} } } },
    { names = {"SetValue", "SetMaxValue", "SetLabelFontSize", "SetBlinkingTimeLighted", "SetBlinkingTimeNormal",
               "SetBlinkingTiming"},
      forms = { { args = {1}, results = {} } } },
    { names = {"GetColorBar", "GetColorBG", "GetLabelColor", "GetLabelColorOutline", "GetBlinkColorBar", "GetBlinkColorBG",
               "GetBlinkColorLabel", "GetBlinkColorLabelOutline"},
      forms = { { args = {}, results = {"ColorRGBA"} } } },
    { names = {"SetColorBar", "SetColorBG", "SetLabelColor", "SetLabelColorOutline", "SetBlinkColorBar", "SetBlinkColorBG",
               "SetBlinkColorLabel", "SetBlinkColorLabelOutline"},
      forms = { { args = function() return { ColorRGBA(1, 2, 3, 4) } end, results = {} } } },
    { names = {"GetTextureBar", "GetTextureBG", "GetLabel"}, forms = { { args = {}, results = {"string"} } } },
    { names = {"SetTextureBar", "SetTextureBG", "SetLabel"}, forms = { { args = {"UI\\UI Bar.png"}, results = {} } } },
  },
}
