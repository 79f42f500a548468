-- WATER: the selected terrain objects as water and other passable fills:
-- what passes through them, their fill colour and their heat.
begin_page{
  id = "water", title = "Water", object = "scene:STO()",
  key = "(function() local o = scene:STO() return o and tostring(o) or 'none' end)()",
}

block("fill", "FILL")
color("Fill colour", "FillColor", {get = "scene:STO_GetFillColor()", set = "scene:STO_SetFillColor(v)"})
check("Bodies pass through", "PassDynamics", {get = "scene:STO_GetPassDynamics()", set = "scene:STO_SetPassDynamics(v)"})
check("Particles pass through", "PassParticles", {get = "scene:STO_GetPassParticles()", set = "scene:STO_SetPassParticles(v)"})
check("Collides", "Collisions", {get = "scene:STO_GetCollisions()", set = "scene:STO_SetCollisions(v)"})
number("Slippery", "Slippery", {min = 0, step = 0.05, get = "scene:STO_GetSlippery()", set = "scene:STO_SetSlippery(v)"})
text("Physics material", "PhysicsMaterialName", {get = "scene:STO_GetPhysicsMaterialName()",
     set = "scene:STO_SetPhysicsMaterialName(v)"})

block("heat", "HEAT")
number("Heating", "Heating", {step = 0.1, get = "scene:STO_GetHeating()", set = "scene:STO_SetHeating(v)"})
number("Heating min", "HeatingMin", {step = 1, get = "scene:STO_GetHeatingMin()", set = "scene:STO_SetHeatingMin(v)"})
number("Heating max", "HeatingMax", {step = 1, get = "scene:STO_GetHeatingMax()", set = "scene:STO_SetHeatingMax(v)"})

block("zone", "ZONE")
text("Zone name", "ZoneName", {get = "scene:STO_GetZoneName()", set = "scene:STO_SetZoneName(v)"})
text("Zone text", "ZoneText", {allChars = true, get = "scene:STO_GetZoneText()", set = "scene:STO_SetZoneText(v)"})
end_page()
