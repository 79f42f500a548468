-- ASSEMBLY: the selected assembly of the scene (scene:SAS()) and its members.
begin_page{
  id = "asm", title = "Assembly", object = "scene:SAS()",
  key = "(function() local o = scene:SAS() return o and o:GetID() or 'none' end)()",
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
end_page()
