-- The rows of "BPAddedToControllerInfo": the record of the scene's list of
-- blueprints being scanned, and the record of the fully scanned list once
-- that list was emptied.
return {
  class = "BPAddedToControllerInfo",
  object = function(f) return f.scanning:GetBP(0) end,
  deleted = function(f)
    if not f.deadrecord then
      f.deadrecord = f.scanned:GetBP(0)
      f.scanned:DeleteAll()
    end
    return f.deadrecord
  end,
  deletedText = "attempt to dereference a nil BPAddedToControllerInfo object",
  rows = {
    { names = {"GetName", "GetFileName"}, forms = { { args = {}, results = {"string"} } } },
    { names = {"GetPosition"}, forms = { { args = {}, results = {"VectorF"} } } },
    { names = {"GetAssemblyID", "GetProgress"}, forms = { { args = {}, results = {"number"} } } },
  },
}
