-- The rows of "BPsAddedToControllers": the scene's list of blueprints added
-- to the players' menus, holding one record.
return {
  class = "BPsAddedToControllers",
  object = "added",
  rows = {
    { names = {"AddBP"}, forms = { { args = function() return { "Crate", "Crate.png", VectorF(1, 2), 7, 0.5 } end, results = {} } } },
    { names = {"GetBPCount"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"GetBP"}, forms = { { args = {0}, results = {"BPAddedToControllerInfo"} } } },
    { names = {"Delete"}, forms = { { args = {1000000000}, results = {} } } },
    { names = {"DeleteAll"}, forms = { { args = {}, results = {} } }, last = "empties the list the other rows use" },
  },
}
