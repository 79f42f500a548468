-- MATERIAL: the edited physics material (scene:SM(): one of the material
-- list's, or the selected object's). The undo steps go to the materials'
-- own history; an object takes a changed density at once.
begin_page{
  id = "mat", title = "Material", object = "scene:SM()",
  key = "(function() local o = scene:SM() return o and (o:GetName() .. scene:SM_GetWhere()) or 'none' end)()",
  undo = "scene:MaterialsUndoNow()", redo = "scene:MaterialsRedoNow()",
  after = "scene:SMO_MaterialChangeEvent(false)",
}

block("list", "MATERIALS")
list("Basic materials", "list", "slv:GetPhysicsMaterialsListArray()", "slv:GetSelectedPhysicsMaterialIndex()",
     "scene:SelectPhysicsMaterial(v)")
button("EDIT THE SELECTED OBJECT'S MATERIAL", "slv:GoEditObjectMaterial() edy_keys = edy_keys or {} edy_keys.mat = nil")
button("ADD MATERIAL", 'scene:UndoAutoSave("Material: add") slv:AddPhysicsMaterial() edy_keys = edy_keys or {} edy_keys.mat = nil')
button("SAVE MATERIALS", "slv:SavePhysicsMaterials()")
text("Name", "Name", {set = "slv:SM_SetName(v)"})

block("physics", "DENSITY AND FRICTION")
number("Density", "Density", {min = 0, step = 0.1})
number("Friction", "Friction", {min = 0, step = 0.05})
number("Surface deform resistance", "SurfaceDeformResistance", {min = 0, step = 0.1})
check("Hard hits", "HardHits")

block("breaking", "STRENGTH AND BREAKING")
check("Explodes when broken", "ExplodeWhenBroken")
check("Surface deforms", "AllowSurfaceDeform")
check("Holes", "AllowMakingHoles")
check("Grinding", "AllowGrind")
check("Penetrating particles", "AllowPenetratingParticles")
number("Hit: min impulse", "HitMinImpulse", {min = 0, step = 1})
number("Grind: min impulse", "GrindMinImpulse", {min = 0, step = 1})

block("heat", "HEAT")
check("Burns", "AllowBurning")
number("Burn start temperature", "BurnStartTemperature", {step = 1})
number("Burn stop temperature", "BurnStopTemperature", {step = 1})
number("Burn time", "BurnTime", {min = 0, step = 0.1})
check("Melts", "AllowMelting")
number("Melt speed", "MeltSpeed", {min = 0, step = 0.01})
check("Freezes", "AllowFreeze")
number("Frozen below", "TemperatureFrozen", {step = 1})
number("Shatters below", "TemperatureShatter", {step = 1})

block("composition", "COMPOSITION")
number("Carbon", "ResCarbon", {min = 0, step = 0.01})
number("Metals", "ResMetals", {min = 0, step = 0.01})
number("Silicon", "ResSilicon", {min = 0, step = 0.01})
number("Water", "ResWater", {min = 0, step = 0.01})
number("Aurium charge per kg", "AuriumChargePerKG", {min = 0, step = 0.01})

block("effects", "EFFECTS")
-- The softest hit and break sounds: the first of their tables' levels.
text("Hit sound", "HitSound", {allChars = true, get = "o:GetHitSound(0)", set = "o:SetHitSound(0, v)"})
text("Break sound", "BreakSound", {allChars = true, get = "o:GetBreakSound(0)", set = "o:SetBreakSound(0, v)"})
button("HIT PARTICLES: EDIT", 'slv:EdyRequestEditWhat(5, true, -1)')
button("PARTICLE SYSTEM LIBRARY (F7)", "slv:MasterPanelRequestShowHideWindow(7)")
end_page()
