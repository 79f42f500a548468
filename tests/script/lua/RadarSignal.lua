-- The rows of "RadarSignal": a signal of Walker's eye MO (a copy; it has no
-- deleted form, and a gone MO is nil).
return {
  class = "RadarSignal",
  object = "signal",
  rows = {
    { names = {"GetPoint"}, forms = { { args = {}, results = {"VectorF"} } } },
    { names = {"GetMO"}, forms = { { args = {}, results = {"MO"} } } },
    { names = {"GetTO"}, forms = { { args = {}, results = {"boolean"} } } },
  },
}
