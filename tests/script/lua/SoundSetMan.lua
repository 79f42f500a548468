-- The rows of "SoundSetMan": the fixture light's list and the list of a light
-- deleted since.
return {
  class = "SoundSetMan",
  object = function(f) return f.light:GetSoundSets() end,
  deleted = function(f)
    local l = f.scene:AddLight(VectorF(5, 5), 2)
    local sets = l:GetSoundSets()
    f.scene:DeleteLight(l)
    return sets
  end,
  deletedText = "attempt to dereference a nil SoundSetMan object",
  rows = {
    { names = {"Add", "Insert", "InsertIfListIsEmpty", "GetSelected"}, forms = { { args = {}, results = {"SoundSet|nil"} } } },
    { names = {"GetByName"}, forms = { { args = {"none"}, results = {"nil"} } } },
    { names = {"Delete"}, forms = { { args = {1000000000}, results = {"boolean"} } } },
    { names = {"DeleteSelected"}, forms = { { args = {}, results = {"boolean"} } } },
    { names = {"GetCount", "GetSelectedIndex"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"Select"}, forms = { { args = {-1}, results = {} } } },
    { names = {"GetSoundSetsListArray"}, forms = { { args = {}, results = {"string"} } } },
    { names = {"Clear"}, forms = { { args = {}, results = {} } }, last = "empties the list the other rows use" },
  },
}
