-- ASSEMBLY: the selected assembly of the scene (scene:SAS()) and its members.
-- A placed assembly is a live object of the world the scene's snapshot does
-- not hold: the page keeps its changes itself. (The edited blueprint's
-- assembly is off the world's list: it never shows here.)
begin_page{
  id = "asm", title = "Assembly", object = "scene:SAS()",
  key = "(function() local o = scene:SAS() return o and o:GetID() or 'none' end)()",
  own = "true", undo = own_undo("asm"), redo = own_redo("asm"),
}

block("list", "ASSEMBLIES OF THE SCENE")
list("Scene assemblies (double click: go to it)", "list", "scene:GetAllAssembliesInArray()",
     "scene:GetSelectedAssemblyIndex()", "scene:SelectAssemblyByIndex(v)",
     "scene:SelectAssemblyByIndex(v) scene:EditCamFocusAssembly()")
button("EDIT ITS BLUEPRINT", with('slv:LoadBlueprintForEditing("Blueprints\\\\" .. o:GetName() .. ".png", true, 0, true)'))

block("members", "MEMBERS")
list("Objects", "mos", "(scene:SAS() and scene:SAS():GetMOsListArray() or '[]')",
     "(scene:SAS() and scene:SAS():GetMOSelectedIndex() or -1)", "scene:SAS_SelectMO(v)")
list("Joints", "joints", "(scene:SAS() and scene:SAS():GetJointsListArray() or '[]')",
     "(scene:SAS() and scene:SAS():GetJointSelectedIndex() or -1)", "scene:SAS_SelectJoint(v)")
list("Lights", "lights", "(scene:SAS() and scene:SAS():GetLightsListArray() or '[]')",
     "(scene:SAS() and scene:SAS():GetLightSelectedIndex() or -1)", "scene:SAS_SelectLight(v)")
button("EDIT THE OBJECT", "slv:GoEditMO()")
button("EDIT THE JOINT", "slv:GoEditJoint()")
button("EDIT THE LIGHT", "slv:GoEditLight()")

block("life", "ASSEMBLY")
check("Hidden", "Hidden")
number("Stay active (s)", "StayActive", {min = 0, step = 1, hint = "Seconds it stays active"})
check("Delete hidden objects when dead", "DeleteHiddenMOsWhenDead")

block("team", "TEAM AND ZONES")
text("Team tag", "TeamTag")
text("Home zone", "HomeZone")
text("Guard zone", "GuardZone")
text("Attack zone", "AttackZone")
end_page()
