-- The rows of "Joint": every method on the fixture's joint (from the fixture's
-- MO to its other MO, in the fixture's assembly), and on the handle of a joint
-- deleted since.
local none, number, boolean, string, vector = {}, {"number"}, {"boolean"}, {"string"}, {"VectorF"}
local function form(args, results) return { args = args, results = results } end
local function mo(f) return { f.mo } end
return {
  class = "Joint",
  object = "joint",
  deleted = function(f) return f.deadjoint end,
  deletedText = "attempt to dereference a nil Joint object",
  -- What the setters change shows in the text and in a few stored values.
  snapshot = function(j)
    local ok, text = pcall(function()
      return tostring(j) .. j:GetAngularFriction() .. j:GetMotorPower() .. tostring(j:GetSlideJoint())
    end)
    return ok and text or ""
  end,
  rows = {
    { names = {"type"}, forms = { form({}, string) }, noDeref = "reads nothing of the joint" },
    { names = {"GetName", "GetNameA", "GetNameB"}, forms = { form({}, string) } },
    { names = {"SetName", "SetAngularSpringAngleByPose"}, forms = { form({"x"}, none) } },
    { names = {"GetNameFirstCharsEqual"}, forms = { form({"x"}, boolean) } },
    { names = {
      "GetID", "GetDeltaTime", "GetInvDeltaTime", "GetGearRatio", "GetAngularSpringAngle", "GetAngularSpringPower",
      "GetAngularSpringBreakJointAtAngleRight", "GetAngularSpringBreakJointAtAngleLeft", "GetAngularFriction",
      "GetSlidePosition", "GetSlideFriction", "GetSlideForcingTargetFallOff", "GetSlideForcingForce",
      "GetSlideForcingTargetPos", "GetMotorPower", "GetMotorMaxSpeed", "GetMotorWheeling", "GetMotorStartRunning",
      "GetBrakePower", "GetAngleBetweenObjects", "GetConstraintSqrL", "GetMaxConstraintReachedSqrL",
      "GetBreakJointMinForce"
    }, forms = { form({}, number) } },
    { names = {"ConsumeAurium"}, forms = { form({0.5}, number) } },
    { names = {"GetAngularSpringAngleByPose"}, forms = { form({"x"}, number) } },
    { names = {
      "SetGearRatio", "SetAngularSpringAngle", "SetAngularSpringPower", "SetAngularSpringBreakJointAtAngleRight",
      "SetAngularSpringBreakJointAtAngleLeft", "SetAngularFriction", "SetSlideFriction", "ForceOnSlide",
      "SetSlideForcingTargetFallOff", "SetSlideForcingForce", "SetSlideForcingTargetPos", "SetMotorPower",
      "SetMotorMaxSpeed", "SetMotorWheeling", "SetMotorStartRunning", "DoBrakeMotor", "SetBrakePower",
      "SetBreakJointMinForce", "DontBreakFor"
    }, forms = { form({0.5}, none) } },
    { names = {"SetAngularSpring", "FadeAngularSpring"}, forms = { form({0.5, 0.5}, none) } },
    { names = {"FadeAngularSpringByPose"}, forms = { form({"x", 0.5}, none) } },
    { names = {"SlideForceToPosition"}, forms = { form({0.5, 0.5, true}, none) } },
    { names = {
      "SetHidden", "SetGearJoint", "SetGearPinObjects", "SetAngularSpringAngleFadePaused", "SetSlideJoint",
      "SetSlideCramp", "SetSlideForcing", "SetSlideForcingCrampAtTarget", "SetMotorEnabled", "SetIsMountJoint",
      "SetAutoMountToObjects", "SetAutoMountToTerrain", "SetVoluntary", "SetInvoluntary"
    }, forms = { form({true}, none) } },
    { names = {"SetDead"}, forms = { form({true}, none) }, last = "kills the fixture's joint" },
    { names = {"SetGear"}, forms = { form({true, 0.5}, none) } },
    { names = {"SetMotor"}, forms = { form({true, 0.5, 0.5}, none) } },
    { names = {
      "IsDead", "GetHidden", "IsWorldJoint", "GetWorldJoint", "IsGearJoint", "GetGearJoint", "GetGearPinObjects",
      "GetAngularSpringAngleFadeFinishedNow", "GetAngularSpringAngleFadingNow", "GetAngularSpringAngleFadePaused",
      "GetSlideJoint", "GetSlideCramp", "GetSlideForcing", "GetSlideForcingCrampAtTarget", "GetMotorEnabled",
      "GetJointEnabled", "GetIsMountJoint", "GetAutoMountToObjects", "GetAutoMountToTerrain", "GetIsMountable",
      "CanChangeToMountJoint", "GetMountJointMounted", "GetMountJointMountedToMO", "GetMountJointMountedToWorld",
      "GetVoluntary", "GetInvoluntary", "GetFrozen"
    }, forms = { form({}, boolean) } },
    { names = {"ChangeToMountJoint"}, forms = { form({}, boolean) }, last = "makes the fixture's joint a mount joint" },
    { names = {"Hide", "UnHide", "EnableJoint", "NullMeasuredStuff", "SolveSoftlyNow"}, forms = { form({}, none) } },
    { names = {"DisableJoint", "BreakJoint"}, forms = { form({}, none) }, last = "take the fixture's joint out of the solver" },
    { names = {
      "GetSlidePoint1", "GetSlidePoint2", "GetPointA", "GetPointB", "GetWorldPoint", "GetWorldPositionA",
      "GetWorldPositionB", "GetWorldPosition", "GetVelocity", "GetConstraint"
    }, forms = { form({}, vector) } },
    { names = {"SetSlidePoint1", "SetSlidePoint2", "SetPointA", "SetPointB"},
      forms = { form(function() return { VectorF(1, 1) } end, none) } },
    { names = {"IsMOA", "IsMOB"}, forms = { form(mo, boolean) } },
    { names = {"GetMOA", "GetMOB"}, forms = { form({}, {"MO|nil"}) } },
    { names = {"GetOtherMO"}, forms = { form(mo, {"MO|nil"}) } },
    { names = {"GetAssemblyLinked"}, forms = { form({}, {"Assembly|nil"}) } },
    { names = {"GetSoundSets"}, forms = { form({}, {"SoundSetMan|nil"}) } },
    -- The joint has no sound sets: every play finds none. One argument is
    -- the first form of PlaySound, two the second.
    { names = {"PlaySound"}, forms = { form({"x"}, {"Sound|nil"}), form({"x", 0.5}, {"Sound|nil"}) } },
    { names = {"PlaySoundLoop", "PlaySoundPreview"}, forms = { form({"x"}, {"Sound|nil"}) } },
    { names = {"StopSoundLoop"}, forms = { { args = {}, n = 1, results = boolean } } },
    { names = {"DoMotorForce"}, forms = { form({0.5}, none), form({0.5, true}, none) } },
  },
}
