-- The rows of "ZurOzududa": an editor builder of its own, its first page
-- selected and empty.
return {
  class = "ZurOzududa",
  object = "builder",
  rows = {
    { names = {"GetSelectedPageName", "GetControlsList", "GetMultiCopyFrom", "GetMultiCopyTo", "GetControlType",
               "GetControlName", "GetMyFind", "GetMyReplace"}, forms = { { args = {}, results = {"string"} } } },
    { names = {"GetControlParamName", "GetControlParam"}, forms = { { args = {0}, results = {"string"} } } },
    { names = {"GetSelectedControlIndex"}, forms = { { args = {}, results = {"number"} } } },
    { names = {"GetControlEnabled", "GetChanged"}, forms = { { args = {}, results = {"boolean"} } } },
    { names = {"SetMultiCopyFrom", "SetMultiCopyTo", "SetMyFind", "SetMyReplace", "SelectControlByID", "MyConvert"},
      forms = { { args = {"x"}, results = {} } } },
    { names = {"SetSelectedControlIndex"}, forms = { { args = {0}, results = {} } } },
    { names = {"SetControlParam"}, forms = { { args = {0, "x"}, results = {} } } },
    { names = {"SetControlEnabled"}, forms = { { args = {true}, results = {} } } },
    { names = {"CopySelectedControl", "MultiCopyNow", "MoveSelectedControlUp", "MoveSelectedControlDown",
               "MyReplaceNow"}, forms = { { args = {}, results = {} } } },
    { names = {"AddNewControl"}, forms = { { args = {"br"}, results = {"boolean"} } } },
    { names = {"PasteSelectedControl", "MultiPasteNow", "DeleteSelectedControl"}, forms = { { args = {}, results = {} } } },
  },
}
