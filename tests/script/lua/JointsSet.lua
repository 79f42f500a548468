-- The rows of "JointsSet": every setter on the joint set of the fixture's
-- assembly (which holds the fixture's joint), and on the set of an assembly
-- deleted since.
local none = {}
local function form(args, results) return { args = args, results = results } end
return {
  class = "JointsSet",
  object = function(f) return f.assembly:JointSet() end,
  deleted = function(f) return f.deadjointsset end,
  deletedText = "attempt to dereference a nil JointsSet object",
  -- The set has no text: what its setters change shows on the joint.
  snapshot = function()
    local j = fixture.joint
    return tostring(j) .. j:GetAngularFriction() .. j:GetMotorPower() .. tostring(j:GetSlideJoint())
        .. j:GetBreakJointMinForce() .. tostring(j:GetJointEnabled())
  end,
  rows = {
    { names = {
      "SetBreakJointMinForce", "SetAngularFriction", "SetAngularSpringAngle", "SetAngularSpringPower",
      "SetAngularSpringBreakJointAtAngleRight", "SetAngularSpringBreakJointAtAngleLeft", "SetSlideFriction",
      "ForceOnSlide", "SetSlideForcingForce", "SetSlideForcingTargetPos", "SetSlideForcingTargetFallOff",
      "SetMotorPower", "SetMotorMaxSpeed", "DoBrakeMotor", "SetBrakePower", "SetGearRatio", "DontBreakFor"
    }, forms = { form({0.5}, none) } },
    { names = {"SetAngularSpring"}, forms = { form({0.5, 0.5}, none) } },
    { names = {"FadeAngularSpringByPose"}, forms = { form({"x", 0.5}, none) } },
    { names = {"SetAngularSpringAngleByPose"}, forms = { form({"x"}, none) } },
    -- Only the form that says whether to keep the force: one number matches nothing.
    { names = {"DoMotorForce"}, forms = { form({0.5, true}, none) } },
    { names = {"SlideForceToPosition"}, forms = { form({0.5, 0.5, true}, none) } },
    { names = {
      "SetAngularSpringAngleFadePaused", "SetSlideJoint", "SetSlideCramp", "SetSlideForcing",
      "SetSlideForcingCrampAtTarget", "SetMotorEnabled", "SetGearJoint", "SetGearPinObjects", "SetIsMountJoint",
      "SetMountedShowBehind", "SetVoluntary", "SetInvoluntary"
    }, forms = { form({true}, none) } },
    { names = {"SetGear"}, forms = { form({true, 0.5}, none) } },
    { names = {"SetMotor"}, forms = { form({true, 0.5, 0.5}, none) } },
    { names = {"SetSlidePoint1", "SetSlidePoint2"}, forms = { form(function() return { VectorF(1, 1) } end, none) } },
    { names = {"NullMeasuredStuff", "SolveSoftlyNow", "EnableJoint"}, forms = { form({}, none) } },
    { names = {"DisableJoint", "BreakJoint"}, forms = { form({}, none) }, last = "take the fixture's joint out of the solver" },
  },
}
