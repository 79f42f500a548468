-- MOVABLE OBJECT: the edited movable object (scene:SMO(): a scene object,
-- or the blueprint builder's while it edits one).
-- A blueprint's object and one of the world can have the same id (the lists
-- count ids apart): the key tells them apart, and UNDO takes back the history
-- the change went to. A world object is rebuilt from the activity, not from
-- the scene's snapshot: the page keeps its changes itself.
local in_blueprint = "(function() local o, e = scene:SMO(), scene:GetEditAssembly() " ..
                     "local a = o and e and o:GetAssemblyLinked() return a ~= nil and a == e end)()"
begin_page{
  id = "mo", title = "Object", object = "scene:SMO()",
  key = "(function() local o = scene:SMO() return o and ((" .. in_blueprint .. " and 'bp' or 'scene') .. o:GetID()) or 'none' end)()",
  own = "not " .. in_blueprint,
  undo = "if " .. in_blueprint .. " then scene:BlueprintUndoNow() else " .. own_undo("mo") .. " end",
  redo = "if " .. in_blueprint .. " then scene:BlueprintRedoNow() else " .. own_redo("mo") .. " end",
}

block("identity", "OBJECT")
text("Name", "Name")
check("Hidden", "Hidden")
check("Invisible", "Invisible")
button("GO TO IT", "scene:EditCamFocusMO()")

block("body", "BODY")
number("Density", "Density", {min = 0, step = 0.1})
number("Friction", "Friction", {min = 0, step = 0.05})
number("Restitution", "Restitution", {min = 0, step = 0.05})
number("Restitution with terrain", "RestitutionWithTerrain", {min = 0, step = 0.05})
number("Air friction", "AirFriction", {min = 0, step = 0.01})
number("Air angular friction", "AirAngularFriction", {min = 0, step = 0.01})
check("Gravity applies", "ApplyGravity")
check("May sleep", "AllowSleep")
check("No collisions at all", "AllCollisionsOFF")
check("Passes through terrain", "DontBounceOffTerrain")
check("Passes through objects", "DontBounceOffMOs")

block("material", "MATERIAL")
text("Physics material", "PhysicsMaterialName", {set = "o:SetPhysicsMaterialName(v) scene:SMO_MaterialChangeEvent(true)"})
button("EDIT ITS MATERIAL", "slv:GoEditObjectMaterial()")

block("destruction", "BREAKING AND HEAT")
check("Breaks", "AllowBreaking")
check("Core breaks", "AllowBreakCore")
check("Holes and wounds", "AllowHoles")
check("Burns", "AllowBurning")
check("Melts", "AllowMelting")
check("Deforms", "AllowPlasticDeform")
number("Impulse to break the hull", "MinimalImpulseToBreakHull", {min = 0, step = 1})
number("Impulse to break the core", "MinimalImpulseToBreakCore", {min = 0, step = 1})
number("Impulse to deform", "MinimalImpulseToDeform", {min = 0, step = 1})
-- What the two switch together.
local destruction = {"AllowBreaking", "AllowHoles", "AllowBurning", "AllowMelting", "Atomizable"}
button("INDESTRUCTIBLE", change_of("indestructible", "o:SetIndestructible()", destruction), {id = "mo_indestructible"})
button("DESTRUCTION DEFAULTS", change_of("destruction defaults", "o:SetDestructionDefaults()", destruction),
       {id = "mo_destructiondefaults"})

block("looks", "LOOKS")
color("Colour", "Color")
number("Lightness", "Lightness", {step = 0.05})
number("Motion blur", "MotionBlurIntensity", {min = 0, step = 0.05})
end_page()
