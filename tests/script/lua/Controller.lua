-- The rows of "Controller": every method on the fixture's player (linked to
-- the fixture's assembly), on a handle of no player (silent) and on the
-- handle of a player deleted since (one ring entry per call). Each row gives
-- the neutral value its calls answer on those two handles.
local none, number, boolean, vector = {}, {"number"}, {"boolean"}, {"VectorF"}
local function form(args, results, neutral) return { args = args, results = results, neutral = neutral } end
local function V() return VectorF(1, 2) end
local function nilArg(results, neutral) return { args = {nil}, n = 1, results = results, neutral = neutral } end

local rows = {
  { names = {"type"}, forms = { form({}, {"string"}, "Controller") }, noDeref = true,
    last = "reads nothing of the player, so a deleted one adds no ring entry of its own" },
  { names = {"GetID", "GetGameControllerID", "GetAttachedGameControllerType"}, forms = { form({}, number, -1) } },
  { names = {"GetLinkedMOsAuriumChargeAndCapacity", "GetFocusPoint", "AimPoint", "MoveVector"},
    forms = { form({}, vector) } },
  { names = {"ResetOnRespawn", "DeleteAllUIBars", "SchedClear", "SimBtn_ReleaseAllPressed"}, forms = { form({}, none) } },
  { names = {
    "GetIsPlayerOrRemoteControlled", "GetIsHumanAndPlayingOnThisComputer", "GetIsMenuController", "GetCanAtomize",
    "GetCanAssemble", "GetWannaRespawn", "GetAssemblyIsAlive", "HasGameControllerAttached", "GetIsRemoteControlling",
    "GetIsRemoteControlled", "RemoteControlDisconnectAll", "GetMenuVisible", "HasCheatedResources", "HasCheatedBPs",
    "JustCheatedPosition", "GetSimulatedInputOnly", "SchedIsEmpty",
    "AnyButtonPressed", "AnyButtonPressedExceptMovement", "AnyButtonHeld", "AnyButtonHeldExceptMovement",
    "AnyDeviceButtonPressed",
  }, forms = { form({}, boolean, false) } },
  { names = {"SetIsMenuController", "SetCanAtomize", "SetCanAssemble", "SetSimulatedInputOnly"},
    forms = { form({false}, none) } },
  { names = {"SetCameraPosition", "SetCameraPositionTarget"}, forms = { form(function() return { V(), 0.5 } end, none) } },
  { names = {"SetCameraZoom", "SetCameraZoomTarget"}, forms = { form({1.28}, none) } },
  { names = {"GetCameraZoom"}, forms = { form({}, number, 1) } },
  { names = {"SetCameraRelativeOffsetTarget", "SetFocusPoint"}, forms = { form(function() return { V() } end, none) } },
  { names = {"GetPlacingConstruct", "GetAimingAtConstruct"}, forms = { form({}, {"Construct|nil"}, "nil") } },
  { names = {"GetAssemblingAssembly", "GetAssemblyLinked"}, forms = { form({}, {"Assembly|nil"}, "nil") } },
  { names = {
    "GetAtomizedResources", "GetBlueprints", "GetPartialBlueprints", "GetRemoteControllingControllers", "GetAllUIBars"
  }, forms = { form({}, {"table|nil"}, "nil") } },
  { names = {"LinkAssembly", "RemoteControlConnect", "RemoteControlDisconnect", "Assemble", "DeleteUIBar"},
    forms = { nilArg(boolean, false) } },
  { names = {"UnlinkAssembly"}, forms = { form({}, boolean, false) }, last = "unlinks the fixture's assembly" },
  { names = {"GetHowLongIsDead", "GetResMetals", "GetResCarbon", "GetResWater", "GetResSilicon", "GetAurium",
    "GetResMax", "GetResCharge", "GetResChargeMax", "GetResChargeFree", "GetButtonHoldTimeMinimum"},
    forms = { form({}, number, 0) } },
  { names = {"AddBlueprintToMenu"}, forms = { form(function() return { "Nothing", V(), false } end, boolean, false) } },
  { names = {"AddBlueprintToMenuPartlyScanned"}, forms = {
    form(function() return { "Nothing", V(), false, 0.5 } end, boolean, false),
    form(function() return { "Nothing", V(), false, 0.5, false } end, boolean, false),
  } },
  { names = {"AddBlueprintToMenuNoEffect"}, forms = {
    form({"Nothing", true}, boolean, false), form({"Nothing", true, 0.5}, boolean, false),
    form({"Nothing", true, false}, boolean, false),
  } },
  { names = {"AddMassScannedToBPInMenu", "AddPercScannedToBPInMenu"}, forms = {
    form({"Nothing", 0.5}, none), form(function() return { "Nothing", 0.5, V() } end, none),
  } },
  { names = {"HasBlueprint", "HasBlueprintFullyScanned", "HasAnyBlueprint"}, forms = { form({"Nothing"}, boolean, false) } },
  { names = {"GetBlueprintsWithTag"}, forms = { form({"tag"}, {"table|nil"}, "nil") } },
  { names = {"GetBlueprintsWithTags"}, forms = {
    form({"a", "b"}, number, 0), form({"a", "b", "c"}, number, 0), form({"a", "b", "c", "d"}, number, 0),
  } },
  { names = {"GetRemoteController", "GetDirectRemoteController"}, forms = { form({}, {"Controller|nil"}, "nil") } },
  { names = {"GetRemoteControllingCount"}, forms = { form({}, number, 0) } },
  { names = {"GetRemoteControlling"}, forms = { form({0}, {"Controller|nil"}, "nil") } },
  { names = {"AddConstruct"}, forms = { form(function() return { V(), "" } end, number, -1) } },
  { names = {"AddUIBar"}, forms = { form({}, {"UIBar|nil"}, "nil") } },
  { names = {"GetUIBarByID"}, forms = { form({0}, {"UIBar|nil"}, "nil") } },
  { names = {"DeleteUIBarByID"}, forms = { form({7}, boolean, false) } },
  { names = {"SetResMetals", "SetResCarbon", "SetResWater", "SetResSilicon", "SetResAurium",
    "AddResMetals", "AddResCarbon", "AddResWater", "AddResSilicon", "AddResAurium", "SchedWait"},
    forms = { form({5}, none) } },
  { names = {"ConsumeMetals", "ConsumeCarbon", "ConsumeWater", "ConsumeSilicon", "ConsumeAurium"},
    forms = { form({1}, number, 0) } },
}

-- The camera is a class of its own registration; its row runs once it is there.
rows[#rows + 1] = { names = {"GetCamera"}, forms = Camera and { form({}, {"Camera|nil"}, "nil") } or {} }

-- Blinks: readers of each stock's timers and the tools' empty warnings.
local blinkReaders, blinkStarters = {}, {}
for _, stock in ipairs({"Metals", "Carbon", "Water", "Silicon"}) do
  for _, kind in ipairs({"Full", "Empty", "Change", "Any"}) do blinkReaders[#blinkReaders + 1] = "GetBlink" .. kind .. "Of" .. stock end
end
for _, name in ipairs({"EmptyOfAurium", "ChangeOfAurium", "AnyOfAurium", "FullOfCharge", "EmptyOfCharge",
    "EmptyOfChargeSomeMO", "ChangeOfCharge", "AnyOfCharge"}) do
  blinkReaders[#blinkReaders + 1] = "GetBlink" .. name
end
for _, name in ipairs({"Metals", "Carbon", "Water", "Silicon", "Aurium", "Charge", "ChargeSomeMO"}) do
  blinkStarters[#blinkStarters + 1] = "BlinkToolEmptyOf" .. name
end
rows[#rows + 1] = { names = blinkReaders, forms = { form({}, boolean, false) } }
rows[#rows + 1] = { names = blinkStarters, forms = { form({}, none) } }

-- Readers: the four directions have every form; the aim actions, Jump,
-- Prone, the tools and Inventory to Pause every form but _Repeat; Pickup,
-- Jetpack, ZoomIn and ZoomOut only the held reader and the two edges.
local held, times, writers = {}, {}, {}
local function readers(actions, suffixes)
  for _, action in ipairs(actions) do
    for _, suffix in ipairs(suffixes) do
      local name = "Btn_" .. action .. suffix
      if suffix == "_HoldTime" then times[#times + 1] = name else held[#held + 1] = name end
    end
  end
end
readers({"Up", "Down", "Left", "Right"}, {"", "_Press", "_Tap", "_Repeat", "_Release", "_Hold", "_HoldTime"})
readers({"AimUp", "AimDown", "AimLeft", "AimRight", "Jump", "Prone", "Tool1", "Tool2",
  "Inventory", "EnterExit", "Mount", "Shield", "Help", "Reset", "Pause"}, {"", "_Press", "_Tap", "_Release", "_Hold", "_HoldTime"})
readers({"Pickup", "Jetpack", "ZoomIn", "ZoomOut"}, {"", "_Press", "_Release"})
-- Simulated and scheduled buttons: every action but Reset, Pause and the zooms.
for _, action in ipairs({"Up", "Down", "Left", "Right", "AimUp", "AimDown", "AimLeft", "AimRight", "Jump", "Prone",
    "Tool1", "Tool2", "Pickup", "Jetpack", "EnterExit", "Mount", "Inventory", "Shield", "Help"}) do
  for _, name in ipairs({"SimBtn_" .. action .. "_Press", "SimBtn_" .. action .. "_Release", "SchedBtn_" .. action .. "_Press",
      "SchedBtn_" .. action .. "_Release", "SchedBtn_" .. action .. "_Click"}) do
    writers[#writers + 1] = name
  end
end
rows[#rows + 1] = { names = held, forms = { form({}, boolean, false) } }
rows[#rows + 1] = { names = times, forms = { form({}, number, 0) } }
rows[#rows + 1] = { names = writers, forms = { form({}, none) } }

return {
  class = "Controller",
  object = "controller",
  empty = function(f) return f.nocontroller end,
  deleted = function(f) return f.deadcontroller end,
  deletedText = "attempt to dereference a nil Controller object",
  deletedOncePerCall = true,
  rows = rows,
}
