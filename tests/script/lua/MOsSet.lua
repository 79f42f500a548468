-- The rows of "MOsSet": every bulk setter on the set of the fixture's assembly,
-- and on the set of an assembly deleted since.
local none, number, boolean, string, vector, sound = {}, {"number"}, {"boolean"}, {"string"}, {"VectorF"}, {"Sound|nil"}
local function form(args, results) return { args = args, results = results } end
return {
  class = "MOsSet",
  object = function(f) return f.assembly:MOSet() end,
  deleted = function(f) return f.deadmosset end,
  deletedText = "attempt to dereference a nil MOsSet object",
  rows = {
    { names = {"SetInvisible", "SetAllCollisionsOFF"}, forms = { form({true}, none) } },
    { names = {"SetVelocity", "AddVelocity"}, forms = { form(function(f) return { VectorF(1, 1) } end, none) } },
    { names = {"SetAngularVelocity", "AddAngularVelocity"}, forms = { form({0.5}, none) } },
    { names = {
      "AddAcceleration", "AddAccelerationRotatedByGravity"
    }, forms = { form(function(f) return { VectorF(1, 1) } end, none) } },
    { names = {
      "AddAngularAcceleration", "SetAirFriction", "SetAirAngularFriction"
    }, forms = { form({0.5}, none) } },
    { names = {
      "SetAllowSleep", "SetDenySleepIfJointed", "SetApplyGravity", "SetAtomizable"
    }, forms = { form({true}, none) } },
    { names = {
      "SetColor"
    }, forms = { form(function(f) return { ColorRGBA(1, 2, 3, 4) } end, none), form(function(f) return { ColorRGBA(1, 2, 3, 4), 0.5 } end, none) } },
    { names = {"SetLightness"}, forms = { form({0.5}, none), form({0.5, 0.5}, none) } },
    { names = {"SetBalancer"}, forms = { form({true}, none) } },
    { names = {"SetBalanceToAngle", "SetBalancerPower"}, forms = { form({0.5}, none) } },
    { names = {"SetBalancerStyle2"}, forms = { form({true}, none) } },
    { names = {"SetBouncesOffMO"}, forms = { form({1, true}, none) } },
    { names = {
      "SetBulletDeform", "SetRestitution", "SetRestitutionWithTerrain", "SetSlippery", "SetFriction",
      "SetDeformPower", "SetMinimalImpulseToDeform"
    }, forms = { form({0.5}, none) } },
    { names = {
      "SetAllowBreaking", "SetAllowWounds", "SetAllowHoles", "SetAllowBurning", "SetAllowMelting"
    }, forms = { form({true}, none) } },
    { names = {"SetIndestructible", "SetDestructionDefaults"}, forms = { form({}, none) } },
    { names = {"SetAllowPlasticDeform"}, forms = { form({true}, none) } },
    { names = {"SetMinimalImpulseToBreakHull", "SetMinimalImpulseToBreakCore"}, forms = { form({0.5}, none) } },
    { names = {"SetAllowBreakCore"}, forms = { form({true}, none) } },
    { names = {
      "SetBreakLineDirectionShifter", "SetBreakLineRandomizer", "SetBreakMOToMoreParts",
      "SetAfterBreakMulBreakForce", "SetAfterBreakMulBreakParts"
    }, forms = { form({0.5}, none) } },
    { names = {
      "SetDontBounceOffMOs", "SetDontBounceOffTerrain", "SetDontBounceOffAssemblyLinked"
    }, forms = { form({true}, none) } },
    { names = {"SetMotionBlurIntensity"}, forms = { form({0.5}, none) } },
    { names = {"SetReportCollidedMOs", "SetReportCollidedPSs"}, forms = { form({true}, none) } },
    { names = {
      "SetRenderScale"
    }, forms = { form(function(f) return { VectorF(1, 1) } end, none), form(function(f) return { VectorF(1, 1), 0.5 } end, none) } },
    { names = {"SetRenderShiftPos"}, forms = { form(function(f) return { VectorF(1, 1) } end, none) } },
    { names = {"SetHidden"}, forms = { form({true}, none) } },
    { names = {"Hide", "UnHide"}, forms = { form({}, none) } },
    { names = {"SetInertiaMultiplier"}, forms = { form({0.5}, none) } },
    { names = {
      "SetPositionAndOrientation"
    }, forms = { form(function(f) return { VectorF(1, 1), 0.5 } end, none) } },
    { names = {
      "SetWannaChangeToShard", "SetFoot", "SetWheel", "SetZOrderBack", "SetZOrderFront", "SetStopsRayLight"
    }, forms = { form({true}, none) } },
  },
}
