-- The rows of "SLVConfig": the engine settings of the program (slvcfg). The
-- setter is given a name outside the table, so that it changes nothing.
return {
  class = "SLVConfig",
  object = "slvcfg",
  rows = {
    { names = {"GetFloat"}, forms = { { args = {"JointSoftSpring"}, results = {"number"} } } },
    { names = {"SetFloat"}, forms = { { args = {"NoSuchSetting", 1}, results = {} } } },
  },
}
