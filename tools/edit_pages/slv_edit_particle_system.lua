-- PARTICLE SYSTEM: the edited particle system (scene:SPS(): a scene PS, a
-- blueprint builder's, a child PS or a material effect's).
local function history(what)
  return "local w = scene:SPS_GetWhere() if w:find('blueprint builder', 1, true) then scene:Blueprint" .. what ..
         "Now() elseif w:find('material', 1, true) then scene:Materials" .. what .. "Now() else scene:Scene" .. what ..
         "Now() end"
end
begin_page{
  id = "ps", title = "PS", object = "scene:SPS()",
  key = "(function() local o = scene:SPS() return o and (o:GetID() .. scene:SPS_GetWhere()) or 'none' end)()",
  -- A change goes to the history of where the system lives (the blueprint
  -- builder's or a material's systems have their own): UNDO takes it from there.
  undo = history("Undo"),
  redo = history("Redo"),
}

block("list", "PARTICLE SYSTEMS OF THE SCENE")
list("Scene particle systems (double click: go to it)", "list", "scene:GetAllPSsInArray()", "scene:GetSelectedPSIndex()",
     "scene:SelectPSByIndex(v)", "scene:SelectPSByIndex(v) scene:EditCamFocusPS()")
-- The system chosen in the PARTICLE SYSTEM LIBRARY, placed in the middle of
-- the view as a system of the scene (saved with it), and selected.
button("ADD THE LIBRARY'S PS",
       "local name = slv:GetPSNameSelectedInLib():gsub('%.png$', '') if name ~= '' then " ..
       'scene:SceneUndoAutoSave("PS: add") ' ..
       "local ps = scene:AddPS(name, scene:GetFinalCamera():GetCurrentPosition()) if ps then " ..
       "ps:SetIncludeInScene(true) for i, p in ipairs(scene:GetPSs()) do " ..
       "if p:GetID() == ps:GetID() then scene:SelectPSByIndex(i - 1) end end end end " ..
       "edy_keys = edy_keys or {} edy_keys.ps = nil",
       {id = "ps_add", hint = "Places the system chosen in the particle system library (F7) in the middle of the view"})
button("PARTICLE SYSTEM LIBRARY (F7)", "slv:MasterPanelRequestShowHideWindow(7)")
text("Name", "Name")
number("Layer", "Layer", {integer = true, min = 0, step = 1, set = "o:SetLayer(v) scene:PSLayerChange(o)"})
check("Include in scene", "IncludeInScene")
check("Hidden", "Hidden")
check("Always active", "AlwaysActive", {get = "o:IsAlwaysActive()"})
button("SAVE TO PS LIBRARY", "scene:SaveSelectedPSToPSLib()")
button("COPY LOOK", "scene:CopySelectedPSProps()")
button("PASTE LOOK", 'scene:UndoAutoSave("PS: paste look") scene:PastePSPropsToSelected(false) edy_keys = edy_keys or {} edy_keys.ps = nil')

block("emission", "EMISSION")
check("Emitting", "ParticleEmitting")
check("Emit on every frame", "EmittingOnEveryFrame")
range("Emitting interval (s)", "EmittingInterval", {min = 0, step = 0.01})
number("Particles per emission", "EmittingCount", {integer = true, min = 0, step = 1})
range("Start delay (s)", "EmittingDelay", {min = 0, step = 0.1})
check("Emitting on at spawn", "SwitchEmittingONOnSpawn")
check("Also boom", "ParticleEmittingAlsoBoom")
button("EMIT BOOM", with("o:EmitBoom()"))

block("emitter", "EMITTER SHAPE")
number("Start direction", "StartDirection", {step = 1})
number("Start speed", "StartSpeed", {step = 0.1})
number("Scattering", "Scattering", {step = 0.01})
number("Scattering neck", "ScatteringNeck", {step = 0.01})
number("Start position kind", "ParticleStartPosition", {integer = true, min = 0, step = 1})
range("Size at start", "SizeOnStart", {min = 0, step = 0.01, halves = true})
check("Limited life time", "DoLifeTime")
range("Life time (s)", "LifeTime", {min = 0, step = 0.1})
check("Particles follow the PS", "LockParticlesToPSPosition")

block("look", "PARTICLE LOOK")
text("Texture", "Texture", {allChars = true})
button("TEXTURE FROM LIBRARY", with(undo_step("texture") .. " o:SetTextureFromLib()"))
color("Colour at start", "Color1")
color("Colour at end", "Color2")
number("Blender", "Blender", {integer = true, min = 0, step = 1})
number("Final alpha multiplier", "FinalAlphaMultiplier", {integer = true, min = 0, max = 255, step = 1})
check("Fade alpha", "DoFadeAlpha")
number("Rotation style", "ParticleRotationStyle", {integer = true, min = 0, step = 1})
number("Stretch", "ParticleStretch", {step = 0.1})
check("Sizing", "DoSizing")
range("Sizing by", "SizingBy", {step = 0.01})
check("Frame animation", "DoFrameAnim")
range("Frame animation FPS", "FrameAnimFPS", {min = 0, step = 1})

block("glow", "GLOW AND TRAIL")
text("Glow texture", "GlowTexture", {allChars = true})
check("Glow in scene", "GlowRenderInScene")
check("Glow in light map", "GlowRenderInLightMap")
range("Glow size", "GlowSize", {min = 0, step = 0.01})
color("Glow colour at start", "GlowColor1")
color("Glow colour at end", "GlowColor2")
check("Trail", "AllowTrail")
number("Trail length", "TrailLength", {min = 0, step = 0.1})
number("Trail width", "TrailWidth", {min = 0, step = 0.01})
color("Trail colour at start", "TrailColor1")
color("Trail colour at end", "TrailColor2")

block("motion", "MOTION AND COLLISIONS")
check("Bounce off terrain", "BounceOffTerrain")
check("Bounce off objects", "BounceOffMOs")
range("Bounce restitution", "BounceRestitution", {step = 0.05})
check("Disappear after first bounce", "DisappearAfterFirstBounce")
number("Explosion radius", "ExplosionRadius", {min = 0, step = 0.1})
number("Explosion power", "ExplosionPower", {min = 0, step = 0.1})
check("Explode when it dies", "ExplodeWhenDies")
button("NO COLLIDING (SELECTED)", 'scene:UndoAutoSave("PS: no colliding") scene:SPS_SetNoColliding() edy_keys = edy_keys or {} edy_keys.ps = nil')

block("children", "CHILD SYSTEMS")
button("ADD CHILD PS", 'scene:UndoAutoSave("PS: add child") scene:EditAddChildPS() edy_keys = edy_keys or {} edy_keys.ps = nil')
button("DELETE THIS CHILD PS", 'scene:UndoAutoSave("PS: delete child") scene:EditDelChildPS() edy_keys = edy_keys or {} edy_keys.ps = nil')

block("sounds", "SOUNDS")
button("AUDIO LIBRARY (Ctrl+F4)", "slv:MasterPanelRequestShowHideWindow(4)")
end_page()
