-- JOINT: the edited joint (scene:SJ(): a scene joint, or the blueprint
-- builder's while it edits one).
-- A blueprint's joint and one of the world can have the same id (the lists
-- count ids apart): the key tells them apart, and UNDO takes back the history
-- the change went to. A world object is rebuilt from the activity, not from
-- the scene's snapshot: the page keeps its changes itself.
local in_blueprint = "scene:SJ_IsInEditBP()"
begin_page{
  id = "joint", title = "Joint", object = "scene:SJ()",
  key = "(function() local o = scene:SJ() return o and ((" .. in_blueprint .. " and 'bp' or 'scene') .. o:GetID()) or 'none' end)()",
  own = "not " .. in_blueprint,
  undo = "if " .. in_blueprint .. " then scene:BlueprintUndoNow() else " .. own_undo("joint") .. " end",
  redo = "if " .. in_blueprint .. " then scene:BlueprintRedoNow() else " .. own_redo("joint") .. " end",
}

block("list", "JOINTS OF THE SCENE")
list("Scene joints (double click: go to it)", "list", "scene:GetAllJointsInArray()", "scene:GetSelectedJointIndex()",
     "scene:SelectJointByIndex(v)", "scene:SelectJointByIndex(v) scene:EditCamFocusJoint()")
text("Name", "Name")
check("Enabled", "JointEnabled", {set = "if v then o:EnableJoint() else o:DisableJoint() end"})
check("Hidden", "Hidden")
number("Breaks at force", "BreakJointMinForce", {min = 0, step = 10})

block("spring", "ANGULAR SPRING")
number("Spring angle", "AngularSpringAngle", {step = 1})
number("Spring power", "AngularSpringPower", {min = 0, step = 0.1})
number("Angular friction", "AngularFriction", {min = 0, step = 0.05})

block("slide", "SLIDE")
check("Slide joint", "SlideJoint")
number("Slide friction", "SlideFriction", {min = 0, step = 0.05})
check("Forced to a position", "SlideForcing")
number("Forcing force", "SlideForcingForce", {min = 0, step = 1})
number("Forcing target", "SlideForcingTargetPos", {step = 0.05})

block("motor", "MOTOR AND BRAKE")
check("Motor", "MotorEnabled")
number("Motor power", "MotorPower", {min = 0, step = 1})
number("Motor top speed", "MotorMaxSpeed", {step = 0.5})
-- Two switches the joint keeps as numbers.
check("Motor runs at start", "MotorStartRunning", {set = "o:SetMotorStartRunning(v and 1 or 0)"})
check("Wheel", "MotorWheeling", {set = "o:SetMotorWheeling(v and 1 or 0)"})
number("Brake power", "BrakePower", {min = 0, step = 1})

block("mount", "MOUNTING")
check("Mount joint", "IsMountJoint")
check("Mounts to objects", "AutoMountToObjects")
check("Mounts to terrain", "AutoMountToTerrain")
check("Voluntary", "Voluntary")

block("gear", "GEAR")
check("Gear joint", "GearJoint")
number("Gear ratio", "GearRatio", {step = 0.1})
end_page()
