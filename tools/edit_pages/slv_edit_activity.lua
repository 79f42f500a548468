-- ACTIVITY: the scene's activity (scene:SCN()): its blueprint entries and
-- the selected entry's place and roles.
begin_page{
  id = "act", title = "Activity", object = "scene:SCN()",
  key = "(function() local o = scene:SCN() return o and (o:GetBlueprintSelectedIndex() .. '/' .. o:GetBlueprintsCount()) or 'none' end)()",
}

block("entries", "BLUEPRINT ENTRIES")
list("Entries (double click: go to it)", "entries", "scene:SCN():GetBlueprintsListArray()",
     "scene:SCN():GetBlueprintSelectedIndex()", "scene:SCN():SelectBlueprint(v)",
     "scene:SCN():SelectBlueprint(v) scene:FocusEditCameraToSelectedActivityBP()")
button("ADD THE LIBRARY'S BLUEPRINT", with(undo_step("add entry") .. " o:AddBlueprint(slv:GetBPNameSelectedInLib(), -1) edy_keys = edy_keys or {} edy_keys.act = nil"))
button("ADD A KELVAN", with(undo_step("add kelvan") .. " o:AddStandardKelvan() edy_keys = edy_keys or {} edy_keys.act = nil"))
button("DELETE ENTRY", with(undo_step("delete entry") .. " o:DeleteSelectedBlueprint() edy_keys = edy_keys or {} edy_keys.act = nil"))

block("entry", "SELECTED ENTRY")
number("Position x", "SelectedBlueprintPosX", {step = 0.5})
number("Position y", "SelectedBlueprintPosY", {step = 0.5})
number("Orientation", "SelectedBlueprintOrientation", {step = 1})
check("Mirrored", "SelectedBlueprintMirror")
check("Player", "SelectedBlueprintIsPlayer")
check("Construct", "SelectedBlueprintIsConstruct")
check("Broken", "SelectedBlueprintIsBroken")
text("Team tag", "SelectedBlueprintTeamTag")
text("Home zone", "SelectedBlueprintHomeZone")
text("Guard zone", "SelectedBlueprintGuardZone")
text("Attack zone", "SelectedBlueprintAttackZone")
end_page()
