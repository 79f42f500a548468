-- The rows of "Timer": every method on a timer of the fixture's assembly, and
-- on the handle of one destroyed since.
return {
  class = "Timer",
  object = function(f)
    if not f.timer then f.timer = f.assembly:CreateTimer(1, 10) end
    return f.timer
  end,
  deleted = function(f)
    local t = f.assembly:CreateTimer()
    f.assembly:DestroyTimer(t)
    return t
  end,
  deletedText = "attempt to dereference a nil Timer object",
  rows = {
    { names = {"type"}, forms = { { args = {}, results = {"string"} } }, noDeref = "reads nothing of the timer" },
    { names = {"SetTimer"}, forms = { { args = { 0.5, 2 }, results = {} } } },
    { names = {"GetTime", "GetTimeLimit", "GetMorphTime", "GetMorphTimeInv"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"SetTime", "SetTimeLimit", "UpdateTimer"}, forms = { { args = { 0.5 }, results = {} } } },
    { names = {"Elapsed"}, forms = { { args = { 0.5 }, results = {"boolean"} } } },
    { names = {"GetPlaying", "TimeIsUp", "GetPaused", "GetLooping"}, forms = { { args = {}, results = {"boolean"} } } },
    { names = {"SetPaused", "SetLooping"}, forms = { { args = { true }, results = {} } } },
    { names = {"Play", "Pause", "Resume"}, forms = { { args = {}, results = {} } } },
    -- With the limit, and without arguments: two operations.
    { names = {"Reset"}, forms = { { args = { 2 }, results = {} }, { args = {}, results = {} } } },
  },
}
