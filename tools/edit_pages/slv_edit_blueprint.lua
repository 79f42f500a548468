-- BLUEPRINT: the blueprint in the blueprint editor (scene:GetEditBlueprint()):
-- its own settings, its parts by kind and saving it.
begin_page{
  id = "bp", title = "Blueprint", object = "scene:GetEditBlueprint()",
  key = "(function() local o = scene:GetEditBlueprint() return o and o:GetName() or 'none' end)()",
  undo = "scene:BlueprintUndoNow()", redo = "scene:BlueprintRedoNow()",
}

block("file", "BLUEPRINT")
text("Name", "Name")
button("SAVE BLUEPRINT", "slv:SaveEditedBlueprint()", {id = "bp_save"})
button("BLUEPRINT LIBRARY (F6)", "slv:ShowHideBlueprintLibrary()")
button("BLUEPRINT EDITOR (F4)", "slv:ShowHideBlueprintEditor()")
button("RELOAD SAVED VERSION", "slv:EdyLoadBlueprintCurrentVersion()")

block("settings", "SETTINGS")
text("Notes", "Notes", {allChars = true})
number("Hue", "Hue", {step = 1})
number("Random hue shift", "RandomHueShift", {step = 1})
check("Starts dead", "StartDead")
check("Runs out of sight", "UpdateWhenOutOfSight")
number("Scanning mass multiplier", "ScanningMassMultiplier", {min = 0, step = 0.1})

block("parts", "PARTS")
button("OBJECTS", "slv:GoEditBlueprintMO()")
button("JOINTS", "slv:GoEditBlueprintJoint()")
button("PARTICLE SYSTEMS", "slv:GoEditBlueprintPS()")
button("LIGHTS", "slv:GoEditBlueprintLight()")
list("Objects of the blueprint", "mos", "(scene:GetEditBlueprint() and scene:GetEditBlueprint():GetMOsListArray() or '[]')",
     "(scene:GetEditBlueprint() and scene:GetEditBlueprint():GetSelectedMOIndex() or -1)",
     "local o = scene:GetEditBlueprint() if o then o:SelectMO(v) end")
number("Object scale", "MOScale", {step = 0.05, get = "o:MOGetScale()", set = "o:MOSetScale(v)"})
number("Object orientation", "MOOrientation", {step = 1, get = "o:MOGetOrientation()", set = "o:MOSetOrientation(v)"})
end_page()
