-- The rows of "UserConfig": the user configuration of the program (cfg).
return {
  class = "UserConfig",
  object = "cfg",
  rows = {
    { names = {"GetString"}, forms = { { args = {"row"}, results = {"string"} } } },
    { names = {"GetInt", "GetFloat"}, forms = { { args = {"row"}, results = {"number"} } } },
    { names = {"GetBool"}, forms = { { args = {"row"}, results = {"boolean"} } } },
    { names = {"SetString"}, forms = { { args = {"row", "text"}, results = {} } } },
    { names = {"SetInt"}, forms = { { args = {"row", 5}, results = {} } } },
    { names = {"SetFloat"}, forms = { { args = {"row", 0.5}, results = {} } } },
    { names = {"SetBool"}, forms = { { args = {"row", true}, results = {} } } },
  },
}
