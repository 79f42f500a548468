// Makes the demo scene "Roduriv" shipped as data/Scenes/Roduriv.png, with the
// blueprints its activity places carried inside it, the map scene the game
// opens on ("Zeredodu Dudu Z79E.png"), the blueprint library every scene
// builds from (data/Blueprints: the standard player, the rover, parts to
// build with and bodies to atomize) and the material-PS file
// data/Material PSs/Shards.png. Everything goes through the engine's own save
// operations: the tool draws its pictures, builds the blueprints and the
// scene in a set-up scene, saves them into its own data drive (the folder it
// runs from) and copies the finished files into the data folder.
//
//   make_demo_scene <data folder>

#include "assembly/Activity.h"
#include "assembly/ActivityBlueprint.h"
#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/PackedFile.h"
#include "foundation/SLVLogger.h"
#include "game/MaterialsFile.h"
#include "gameplay/SceneContent.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/FileLibrary.h"
#include "persistence/SceneFileIO.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"
#include "render/Picture.h"
#include "render/PictureMan.h"
#include "render/TextureMan.h"
#include "script/LuaClassMan.h"
#include "script/LuaPresetMan.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDrawing.h"
#include "world/SceneFields.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneTerrain.h"
#include "world/TO.h"
#include "world/scene/Scene.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace SLV;

namespace {

namespace fs = std::filesystem;

// Turns the degrees used for places on the ground into radians, and points the rover's exhaust and
// the thruster's flame.
constexpr float Pi = 3.14159265f;
// The world's centre (the default gravity point) and its ground radius.
const VectorF Centre{512.0f, 512.0f};
// In world units. The planet is drawn 2 x 20 = 40 wide, and OnGround adds its heights to this
// radius, so the ground, the halo, the glow and the placed blueprints move together when it
// changes.
constexpr float GroundRadius = 20.0f;
constexpr float TOPixelsPerUnit = 45.0f;
// MakeScene loads the scene again as u"Roduriv" and main copies "Scenes\\Roduriv.png", both spelt
// out there, so a new name has to be put in those places too.
const char* const SceneName = "Roduriv";
// The reload in MakeMapScene and the copy in main both build their file name from this constant,
// so here a rename needs no other change in the tool.
const char* const MapSceneName = "Zeredodu Dudu Z79E";
// Holds the scene's own Kelvan and rover, apart from the library's. MakeScene places them by file
// name ("Kelvan.png", "Roduriv Rover.png"), so they have to be saved here before it runs.
const std::u16string BlueprintFolder = u"Blueprints\\Scenes\\Roduriv";

// The scripts shipped with the blueprints and scenes: only the Lua API.
const char* const PlayerScript = R"lua(-- Kelvan: A and D walk (with Shift he runs), W jumps, Q fires the jetpack,
-- he faces where he aims, E picks up what lies by him and puts it down, F
-- gets into a vehicle beside him and out again. The Atomizer (left button)
-- and the Assembler (right button) are the engine's; his bars show what
-- they gathered. The scene's scripts can read his step counts.
local Walk, Run, JumpSpeed, JetPush, Reach, SeatReach = 4.0, 7.0, 7.5, 32.0, 2.5, 5.0
local kelvans = {}

local function Dot(a, b) return a.x * b.x + a.y * b.y end

local BarNames = {"Metals", "Carbon", "Water", "Silicon", "Aurium"}
local BarColors = {ColorRGBA(170, 185, 210, 255), ColorRGBA(90, 90, 95, 255), ColorRGBA(80, 160, 255, 255),
                   ColorRGBA(225, 205, 140, 255), ColorRGBA(255, 200, 60, 255)}

local function Amount(c, i)
  if i == 1 then return c:GetResMetals() elseif i == 2 then return c:GetResCarbon()
  elseif i == 3 then return c:GetResWater() elseif i == 4 then return c:GetResSilicon() end
  return c:GetAurium()
end

local function MakeBars(k, c)
  c:DeleteAllUIBars()
  k.bars = {}
  for i, name in ipairs(BarNames) do
    local bar = c:AddUIBar()
    if bar then
      bar:SetUseRelativePosition(false)
      bar:SetPosition(VectorF(200, 770 - 22 * i))
      bar:SetSize(VectorF(120, 10))
      bar:SetMaxValue(1)
      bar:SetColorBar(BarColors[i])
      bar:SetLabel(name)
      bar:SetLabelVisible(true)
      bar:SetLabelPosition(VectorF(-130, -4))
      k.bars[i] = bar
    end
  end
end

local function UpdateBars(k, c)
  local most = c:GetResMax()
  if most <= 0 then most = 1 end
  for i, bar in pairs(k.bars) do
    local amount = Amount(c, i)
    bar:SetValue(math.min(amount / most, 1))
    bar:SetLabel(string.format("%s %.1f", BarNames[i], amount))
  end
end

-- The nearest other assembly in reach, a vehicle or a loose thing.
local function Nearest(a, vehicle)
  local reach = vehicle and SeatReach or Reach
  local list = scene:GetAssembliesInRange(a:GetApproxPos(), reach)
  local best, bestD = nil, reach * reach
  for _, other in pairs(list or {}) do
    if other:GetID() ~= a:GetID() and not other:HasTag("Kelvan") and other:HasTag("Vehicle") == vehicle then
      local d = (other:GetApproxPos() - a:GetApproxPos()):GetLengthSquared()
      if d < bestD then best, bestD = other, d end
    end
  end
  return best
end

function Blueprint.Build(a)
  roduriv_kelvan_builds = (roduriv_kelvan_builds or 0) + 1
  kelvans[a:GetID()] = {jumpWait = 0}
end

function Blueprint.Update(a)
  roduriv_kelvan_updates = (roduriv_kelvan_updates or 0) + 1
  local k = kelvans[a:GetID()]
  if not k then k = {jumpWait = 0} kelvans[a:GetID()] = k end
  local c = a:GetController()
  if not c then return end
  if not k.ready then
    k.ready = true
    c:SetCanAtomize(true)
    c:SetCanAssemble(true)
    MakeBars(k, c)
  end
  UpdateBars(k, c)
  local body = a:GetMasterMO()
  if not body then return end
  local dt = a:GetDeltaTime()
  local right = a:RotateVectorForGravity(VectorF(1, 0))
  local up = a:RotateVectorForGravity(VectorF(0, 1))
  -- He keeps upright against the local gravity.
  local lean = math.atan2(up.y, up.x) - math.pi / 2 - body:GetOrientation()
  lean = (lean + math.pi) % (2 * math.pi) - math.pi
  body:SetAngularVelocity(lean * 20)

  -- In a vehicle the vehicle reads the keys; F gets him out.
  if c:GetIsRemoteControlling() then
    if c:Btn_EnterExit_Press() then c:RemoteControlDisconnectAll() end
    return
  end
  if c:Btn_EnterExit_Press() then
    local vehicle = Nearest(a, true)
    if vehicle then
      local driven = vehicle:GetController() or scene:AddController(vehicle, false, true, 0)
      if driven then c:RemoteControlConnect(driven) end
      return
    end
  end

  local v = body:GetVelocity()
  local along, rising = Dot(v, right), Dot(v, up)
  local wanted = 0
  if c:Btn_Right() then wanted = wanted + 1 end
  if c:Btn_Left() then wanted = wanted - 1 end
  wanted = wanted * (c:Btn_Shield() and Run or Walk)
  -- His feet push only on the ground, and only so hard: blocked, he stays.
  if math.abs(rising) < 1.5 then
    local push = (wanted - along) * math.min(1, 12 * dt)
    a:AddVelocity(right * math.max(-0.2, math.min(0.2, push)))
  end

  k.jumpWait = math.max(0, k.jumpWait - dt)
  if c:Btn_Jump_Press() and k.jumpWait <= 0 and math.abs(rising) < 1.5 then
    a:AddVelocity(up * JumpSpeed)
    k.jumpWait = 0.6
  end
  if c:Btn_Jetpack() then a:AddAcceleration(up * JetPush) end

  -- He faces the way he walks, standing he faces his aim; a turn takes a
  -- moment, so that an aim near him does not flip him to and fro.
  local facing = wanted
  if facing == 0 then
    local aim = Dot(c:AimPoint() - a:GetApproxPos(), right)
    if math.abs(aim) > 1 then facing = aim end
  end
  k.turnWait = math.max(0, (k.turnWait or 0) - dt)
  if k.turnWait <= 0 and ((facing < 0 and not a:IsMirrored()) or (facing > 0 and a:IsMirrored())) then
    a:Mirror()
    k.turnWait = 0.3
  end

  -- E picks up and puts down; what he holds floats before him.
  if c:Btn_Pickup_Press() then
    if k.held then k.held = nil else k.held = Nearest(a, false) end
  end
  if k.held then
    if not k.held:IsAlive() then k.held = nil return end
    local side = a:IsMirrored() and -1 or 1
    local hold = a:GetApproxPos() + right * (1.1 * side) + up * 0.4
    k.held:SetVelocity((hold - k.held:GetApproxPos()) * 8 + v, 0)
  end
end
)lua";

// The names in Axles have to match the joints MakeRover adds. Right gives -1 and left +1, so both
// held cancel to 0 and no force is asked for. Without a controller that is remote controlled the
// drive stays 0 too, so an empty rover just rolls.
const char* const RoverScript = R"lua(-- The rover drives on its wheels' motors while a player sits in it: right
-- and left (D, A) turn the wheels, nothing held lets them roll. The scene's
-- scripts can read its step counts.
local Axles = {"Axle L", "Axle R"}

function Blueprint.Build(a)
  roduriv_rover_builds = (roduriv_rover_builds or 0) + 1
  for _, name in ipairs(Axles) do
    local j = a:GetJointByName(name)
    if j then
      j:SetMotorEnabled(true)
      j:SetMotorPower(1500)
      j:SetMotorMaxSpeed(14)
    end
  end
end

function Blueprint.Update(a)
  roduriv_rover_updates = (roduriv_rover_updates or 0) + 1
  local c = a:GetController()
  local drive = 0
  if c and c:GetIsRemoteControlled() then
    if c:Btn_Right() then drive = drive - 1 end
    if c:Btn_Left() then drive = drive + 1 end
  end
  if drive ~= 0 then
    for _, name in ipairs(Axles) do
      local j = a:GetJointByName(name)
      if j then j:DoMotorForce(drive) end
    end
  end
end
)lua";

// The push is the world vector from the body's centre to its local point (0, 1), a direction that
// turns with the body, times 25. "Flame" has to match the particle system MakeThruster adds.
// thruster_off is one global table shared by the thrusters and keyed by assembly ID; the "or {}"
// keeps the entries when another thruster loads the script.
const char* const ThrusterScript = R"lua(-- A thruster pushes along its nozzle and shows its flame while it burns:
-- always, unless a script switches it off with thruster_off[id] = true.
thruster_off = thruster_off or {}

function Blueprint.Build(a)
  local flame = a:GetPSByName("Flame")
  if flame then flame:SwitchONParticleEmitting() end
end

function Blueprint.Update(a)
  local body = a:GetMasterMO()
  if not body then return end
  local on = not thruster_off[a:GetID()]
  local flame = a:GetPSByName("Flame")
  if flame and on ~= flame:GetParticleEmitting() then
    if on then flame:SwitchONParticleEmitting() else flame:SwitchOFFParticleEmitting() end
  end
  if on then
    local push = body:GetWorldPointFromLocalPoint(VectorF(0, 1)) - body:GetPosition()
    body:AddAcceleration(push * 25)
  end
end
)lua";

// Restore runs once, in the first update that finds a player, and before the first Save, or the
// kept amounts would be overwritten by those of a fresh start. Parts are counted on each 30th
// step: a changed count saves at once, otherwise the 420th step does. The count starts as nil, so
// the first check saves without printing. Only name and position are kept, as in
// "Plank,512.000,533.000", and the names in Built must be library blueprints.
const char* const RodurivScript = R"lua(-- Roduriv keeps what its player gathered and built: his resources and the
-- parts he put up are written to the user's settings every few seconds and
-- as soon as a part is built or goes, and come back when the scene starts again.
local Key = "Roduriv "
local Built = {"Plank", "Wheel", "Hinge", "Lamp", "Thruster"}
local restored, wait, count = false, 0, nil

local function Player()
  for _, c in pairs(scene:GetControllers() or {}) do
    if c:GetIsHumanAndPlayingOnThisComputer() and c:GetAssemblyLinked() then return c end
  end
end

local function IsBuilt(name)
  for _, b in ipairs(Built) do if b == name then return true end end
  return false
end

-- What he built, as "Plank,x,y;...".
local function BuiltText()
  local things = {}
  for _, a in pairs(scene:GetAssemblies() or {}) do
    local name = a:GetName()
    if IsBuilt(name) and not a:GetBeingConstructed() then
      local p = a:GetApproxPos()
      things[#things + 1] = string.format("%s,%.3f,%.3f", name, p.x, p.y)
    end
  end
  return table.concat(things, ";"), #things
end

local function Save(c, built)
  if not cfg then return end
  cfg:SetFloat(Key .. "Metals", c:GetResMetals())
  cfg:SetFloat(Key .. "Carbon", c:GetResCarbon())
  cfg:SetFloat(Key .. "Water", c:GetResWater())
  cfg:SetFloat(Key .. "Silicon", c:GetResSilicon())
  cfg:SetFloat(Key .. "Aurium", c:GetAurium())
  cfg:SetString(Key .. "Built", built)
end

local function Restore(c)
  if not cfg then return end
  c:SetResMetals(cfg:GetFloat(Key .. "Metals"))
  c:SetResCarbon(cfg:GetFloat(Key .. "Carbon"))
  c:SetResWater(cfg:GetFloat(Key .. "Water"))
  c:SetResSilicon(cfg:GetFloat(Key .. "Silicon"))
  c:SetResAurium(cfg:GetFloat(Key .. "Aurium"))
  for name, x, y in string.gmatch(cfg:GetString(Key .. "Built"), "([^,;]+),([-%d.]+),([-%d.]+)") do
    if IsBuilt(name) then scene:AddAssembly(name, VectorF(tonumber(x), tonumber(y))) end
  end
end

function Activity.Build(act)
  restored, wait, count = false, 0, nil
end

function Activity.Update(act)
  local c = Player()
  if not c then return end
  if not restored then
    restored = true
    Restore(c)
    for _, name in ipairs(Built) do c:AddBlueprintToMenuNoEffect(name, false) end
  end
  -- About every two seconds of play, and at once when a part is built or goes.
  wait = wait + 1
  if wait % 30 ~= 0 then return end
  local built, n = BuiltText()
  if wait >= 420 or n ~= count then
    if count and n ~= count then print("Roduriv: kept " .. n .. " built parts") end
    wait, count = 0, n
    Save(c, built)
  end
end
)lua";

// Activity.Update only sets go or quit; the wrapped slv_update.update acts on them after calling
// the hook that was there before. calm starts at 61, above CalmSteps, so keys count from the first
// step, while edit mode puts it back to 0 and 61 steps have to pass again. Planet is the C++
// Centre, and Radius 4.2 is a little more than the 4 of the planet MakeMapScene draws. Hovering
// changes only the text: a click elsewhere starts the game as well.
const char* const MenuScript = R"lua(-- The way in. The planet lights up under the pointer; a click, E, Enter,
-- Space or any other key goes down to Roduriv; Esc leaves the game; F1 opens
-- the help. The texts say so.
local Planet, Radius = VectorF(512, 512), 4.2
local menu, hover, go, quit = nil, false, false, false
local CalmSteps = 60
local calm = CalmSteps + 1

local function MenuController()
  for _, c in pairs(scene:GetControllers() or {}) do
    if c:GetIsMenuController() then return c end
  end
  -- Not a player: the camera stays on the planet.
  local c = scene:AddController(nil, false, true, 0)
  if c then c:SetIsMenuController(true) end
  return c
end

function Activity.Build(act)
  menu, hover, go, quit = nil, false, false, false
end

function Activity.Update(act)
  menu = menu or MenuController()
  if not menu then return end
  hover = (menu:AimPoint() - Planet):GetLength() < Radius
  -- Esc and F1 are keys too: they keep their own meaning. So is the key
  -- that takes the editor in or out (F2): no key plays while edit mode is
  -- on, nor for half a second of steps after it, when that key is let go.
  if scene:EditModeNow() then calm = 0 else calm = calm + 1 end
  local keysPlay = calm > CalmSteps
  if menu:Btn_Pause_Press() then
    quit = keysPlay
  elseif keysPlay and (menu:Btn_Tool1_Press() or menu:Btn_Jump_Press() or
                       (menu:AnyDeviceButtonPressed() and not menu:Btn_Help())) then
    go = true
  end
  local white, gold, dark = ColorRGBA(255, 255, 255, 255), ColorRGBA(255, 210, 90, 255), ColorRGBA(0, 0, 0, 255)
  scene:WriteToScreenRel("ZEREDODU DUDU", VectorF(0.5, 0.86), true, gold, dark, 32)
  scene:WriteToScreenByWorldPos(hover and "> PLAY <" or "PLAY", Planet, VectorF(0, 0), true, hover and gold or white,
                                dark, 24)
  scene:WriteToScreenRel("Click or press any key to play", VectorF(0.5, 0.16), true, white, dark, 16)
  scene:WriteToScreenRel("Esc quits   F1 help", VectorF(0.5, 0.12), true, white, dark, 12)
end

-- Leaving and switching are asked for from the per-step hook.
local step = slv_update.update
function slv_update.update(part)
  if step then step(part) end
  if go and scene:EditModeNow() then
    go = false
  elseif go then
    go = false
    slv:SetNoFadeInOnNextSwitchToGameScene()
    slv:SwitchToGameScene()
  elseif quit then
    slv:QuitGameNow()
  end
end
)lua";

// The lamp's up vector is compared with the direction against gravity. A cosine above 0.4, a tilt
// of up to about 66 degrees, counts as standing, and so does having no gravity, which also avoids
// dividing by zero. When it lies, each step draws a new random number and lights the lamp if that
// is above 0.3. "Lamp Light" has to match MakeLamp.
const char* const LampScript = R"lua(-- A lamp glows while it stands; knocked over, it flickers.
function Blueprint.Update(a)
  local body = a:GetMasterMO()
  local light = a:GetLightByName("Lamp Light")
  if not body or not light then return end
  local up = body:GetWorldPointFromLocalPoint(VectorF(0, 1)) - body:GetPosition()
  local g = body:GetGravityVector()
  local standing = g:GetLength() <= 0 or -(up.x * g.x + up.y * g.y) / g:GetLength() > 0.4
  light:SetSwitchedOn(standing or a:GetRandomF(0, 1) > 0.3)
end
)lua";

// An RGBA picture drawn pixel by pixel; row 0 is the top.
struct Art
{
    int w;
    int h;
    // Four bytes a pixel in the order red, green, blue, alpha, rows from the top down without
    // padding. It starts as zeros, which is fully transparent.
    std::vector<uint8_t> rgba;

    // The sizes are widened to size_t before they are multiplied, so the byte count is not worked
    // out in int.
    Art(int width, int height) : w(width), h(height), rgba(size_t(width) * size_t(height) * 4, 0) {}
    // The shade is asked once for each pixel, at the pixel's centre, and returns a colour packed
    // as Rgba packs it, with red in the top byte. What it returns replaces the pixel; nothing is
    // blended, so a shape has to give its own soft edge through alpha.
    void Fill(const std::function<uint32_t(float u, float v)>& shade)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // u, v in [-1, 1], v up.
                const float u = (float(x) + 0.5f) / float(w) * 2.0f - 1.0f;
                // Rows run downwards but v runs upwards, hence the flip. In a picture 256 high row
                // 0 gets v = 0.996 and row 255 gets v = -0.996, so a shade never sees exactly 1 or
                // -1.
                const float v = 1.0f - (float(y) + 0.5f) / float(h) * 2.0f;
                const uint32_t c = shade(u, v);
                uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                // Taken apart by shifts and not by copying the four bytes, so the order in memory
                // does not depend on the machine's byte order.
                p[0] = uint8_t(c >> 24);
                p[1] = uint8_t(c >> 16);
                p[2] = uint8_t(c >> 8);
                p[3] = uint8_t(c);
            }
    }
    // The engine's encoder takes rows bottom-up.
    bool Encode(File& out) const
    {
        // The flip goes into a copy because Encode is const and the picture itself stays top-down.
        std::vector<uint8_t> flipped(rgba.size());
        const size_t row = size_t(w) * 4;
        // With h = 96, row 0 of the copy is row 95 of the picture and row 95 is row 0.
        for (int y = 0; y < h; ++y)
            std::copy_n(&rgba[size_t(h - 1 - y) * row], row, &flipped[size_t(y) * row]);
        return EncodePNG(flipped.data(), VectorI(w, h), true, VectorI(), &out, nullptr);
    }
    // Takes a path on the engine's drives, such as "DATA:Textures\\...". Nothing is saved if
    // encoding fails, and a false from either step reaches the caller.
    bool Save(const std::u16string& drivePath) const
    {
        File out;
        return Encode(out) && out.Save(drivePath);
    }
};

// Packs as 0xRRGGBBAA, the layout Art::Fill takes apart. Channels outside 0 to 255 are allowed.
uint32_t Rgba(int r, int g, int b, int a)
{
    // The shades rely on this clamp: the lamp's glass has red 255 and Slab brightens by up to 1.1,
    // giving 280. Unclamped, 280 in red would wrap to 24, and in green it would spill into the red
    // byte.
    auto c = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return c(r) << 24 | c(g) << 16 | c(b) << 8 | c(a);
}

// Smooth value noise from a fixed hash, so every run draws the same pictures.
float Hash(int x, int y)
{
    // The arithmetic is unsigned on purpose: it wraps by definition, and negative lattice
    // coordinates, which Noise does pass, convert to well-defined values.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits divided by 65535 give a value from 0 to 1, both ends included.
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Blends the hashes of the four lattice points around (x, y), first along x on both rows, then
// along y. The result is a weighted mean of them, so it stays between 0 and 1, and the shades'
// colour ranges count on that.
float Noise(float x, float y)
{
    // Has to be floor and not a plain cast. For x = -0.25 floor gives cell -1 and a fraction of
    // 0.75; a cast would give cell 0 and -0.25, which reaches outside the cell and could leave the
    // range 0 to 1.
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    const float fx = x - float(ix);
    const float fy = y - float(iy);
    // The row at iy; b below is the row at iy + 1, and fy mixes the two.
    const float a = Hash(ix, iy) + (Hash(ix + 1, iy) - Hash(ix, iy)) * fx;
    const float b = Hash(ix, iy + 1) + (Hash(ix + 1, iy + 1) - Hash(ix, iy + 1)) * fx;
    return a + (b - a) * fy;
}

// Alpha of an edge at distance d inside (positive) a shape, over one pixel of width px.
int Edge(float d, float px)
{
    // The shape's outline, d = 0, comes out half covered at alpha 127. Half a pixel inside is full
    // at 255 and half a pixel outside is 0. d and px only have to share a unit: most shades pass
    // pixels, the planet passes fractions of its radius.
    const float a = d / px + 0.5f;
    return int((a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a) * 255.0f);
}

// The pictures of the library's parts and of the bodies to atomize.
struct PartPicture
{
    // Names the file, Textures\Roduriv\<name>.png, in drawing and in copying out. The Make
    // functions refer to the pictures by the same names, so a rename has to be made there too.
    const char* name;
    int w;
    int h;
    // A plain function pointer, so the lambdas in the table must not capture anything. The
    // picture's size is handed in so that edges can be measured in pixels.
    uint32_t (*shade)(float u, float v, int w, int h);
};

// A rounded slab with a grain: planks, posts and blocks.
uint32_t Slab(float u, float v, int w, int h, int r, int g, int b, float grain)
{
    // Distance to the nearest side in pixels: u covers 2 over the whole width, so (1 - |u|) * w /
    // 2. In the middle of the 192 x 24 plank this is min(96, 12) = 12.
    const float d = std::fmin((1.0f - std::fabs(u)) * float(w), (1.0f - std::fabs(v)) * float(h)) * 0.5f;
    // grain sets how many noise cells lie across the height. A plank's 12 makes v cross 24 cells
    // while u crosses 6, which draws the noise out into streaks along the plank; a low value gives
    // broad patches.
    const float n = Noise(u * 3.0f + 7.0f, v * grain + 3.0f);
    // The noise moves the brightness between 0.8 and 1.1 of the given colour, the same for the
    // three channels, so the hue stays.
    return Rgba(int(float(r) * (0.8f + 0.3f * n)), int(float(g) * (0.8f + 0.3f * n)), int(float(b) * (0.8f + 0.3f * n)),
                Edge(d, 1.0f));
}

// A lumpy round body: rocks and ore.
uint32_t Lump(float u, float v, int w, int r, int g, int b, int fleck)
{
    // The outline depends on the direction from the centre only, so each ray leaves the body once.
    const float a = std::atan2(v, u);
    // The noise is read at a point on a circle and not at the angle itself, which would leave a
    // step in the outline where the angle jumps from pi to -pi. The radius lies between 0.82 and
    // 0.94, so the lumps never touch the picture's border.
    const float edge = 0.82f + 0.12f * Noise(std::cos(a) * 2.0f + 5.0f, std::sin(a) * 2.0f + 5.0f);
    const float rr = std::sqrt(u * u + v * v);
    const float n = Noise(u * 8.0f + 11.0f, v * 8.0f + 11.0f);
    // A fleck of 0, as the rock has, switches the glints off. Otherwise they sit where a finer
    // noise passes 0.78.
    const bool glint = fleck && Noise(u * 14.0f, v * 14.0f) > 0.78f;
    const int k = glint ? fleck : 0;
    // A glint adds its full strength to red, half to green and nothing to blue: the ore's 120 adds
    // 120 and 60, which looks golden. The edge is scaled by half the width alone, so a lump's
    // picture has to be square.
    return Rgba(int(float(r) * (0.7f + 0.4f * n)) + k, int(float(g) * (0.7f + 0.4f * n)) + k / 2,
                int(float(b) * (0.7f + 0.4f * n)), Edge((edge - rr) * float(w) * 0.5f, 1.0f));
}

// DrawPictures draws this table and main copies its files out, so a new row is drawn and shipped
// without further changes. A picture that MakeBody uses must carry the body's name.
const PartPicture PartPictures[] = {
    {"Plank", 192, 24, [](float u, float v, int w, int h) { return Slab(u, v, w, h, 160, 110, 60, 12.0f); }},
    {"Post", 24, 96, [](float u, float v, int w, int h) { return Slab(u, v, w, h, 120, 120, 130, 2.0f); }},
    {"Lamp Head", 40, 32,
     [](float u, float v, int w, int h) {
         // A dark housing above and pale glass below. Both halves use the same u, v and size, so
         // they share one outline.
         return v > 0.0f ? Slab(u, v, w, h, 80, 80, 90, 2.0f) : Slab(u, v, w, h, 255, 240, 170, 1.0f);
     }},
    {"Thruster", 48, 64,
     [](float u, float v, int w, int h) {
         // The nozzle widens downwards: half its width is 0.3 at v = -0.4 and 0.6 at v = -1.
         const bool nozzle = v < -0.4f && std::fabs(u) < 0.3f - (v + 0.4f) * 0.5f;
         // Beside the nozzle the picture stays clear, colour 0. Above it v * 1.6 reaches the
         // slab's side at v = 0.625, so the topmost 12 of the 64 rows are clear as well. At v =
         // -0.4 the slab is still at -0.64, so the body meets the nozzle without a soft edge
         // between them.
         return nozzle ? Slab(u, v, w, h, 60, 60, 70, 1.0f)
                       : (v < -0.4f ? 0u : Slab(u, v * 1.6f, w, h, 200, 70, 50, 3.0f));
     }},
    {"Wood Log", 160, 48, [](float u, float v, int w, int h) { return Slab(u, v, w, h, 120, 80, 40, 20.0f); }},
    {"Ice Block", 80, 80, [](float u, float v, int w, int h) { return Slab(u, v, w, h, 190, 230, 255, 1.0f); }},
    {"Metal Scrap", 96, 64, [](float u, float v, int w, int h) { return Slab(u, v, w, h, 160, 170, 190, 0.5f); }},
    {"Rock", 96, 96, [](float u, float v, int w, int) { return Lump(u, v, w, 130, 120, 110, 0); }},
    {"Aurium Ore", 80, 80, [](float u, float v, int w, int) { return Lump(u, v, w, 110, 90, 60, 120); }},
};

// The pictures of the scene and its blueprints, below Textures\Roduriv.
bool DrawPictures()
{
    // The folder is made before the first Save below writes into it.
    CreateFolders(u"DATA:", u"Textures\\Roduriv");
    // Results are gathered with &=, which always evaluates the call, so one picture that fails
    // does not keep the others from being drawn.
    bool ok = true;
    // The planet: rock with a grassy crust.
    Art planet(256, 256);
    planet.Fill([](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // Coarse noise gives patches and fine noise specks. The weights 0.6 and 0.4 add up to 1,
        // so n stays between 0 and 1.
        const float n = Noise(u * 9.0f + 20.0f, v * 9.0f + 20.0f) * 0.6f + Noise(u * 23.0f, v * 23.0f) * 0.4f;
        // r = 1 is the ground line. One pixel of this picture is 2 / 256 of the radius, so the
        // edge is one pixel soft.
        const int a = Edge(1.0f - r, 2.0f / 256.0f);
        // The outer 7 percent is grass, which on a ground radius of 20 makes a crust 1.4 units
        // thick.
        if (r > 0.93f)
            return Rgba(int(70 + 40 * n), int(140 + 50 * n), int(60 + 20 * n), a);
        // Runs from 0 at the centre to 1 under the crust, so the rock is darkest, (40, 30, 30), in
        // the middle.
        const float depth = r / 0.93f;
        return Rgba(int((90 + 60 * n) * depth + 40), int((70 + 40 * n) * depth + 30), int((50 + 30 * n) * depth + 30),
                    a);
    });
    ok &= planet.Save(u"DATA:Textures\\Roduriv\\Planet.png");
    // The halo behind the planet, on an unlit far layer.
    Art halo(128, 128);
    halo.Fill([](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // Falls off with the square: the alpha is 200 in the middle and 50 at half the radius. The
        // test for r >= 1 is needed because the square would rise again towards the corners.
        const float glow = r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r);
        return Rgba(60, 90, 160, int(glow * 200.0f));
    });
    ok &= halo.Save(u"DATA:Textures\\Roduriv\\Halo.png");
    // Kelvan: a suit and a helmet.
    Art body(48, 96);
    body.Fill([](float u, float v) {
        const float d = std::fmin(1.0f - std::fabs(u), 1.0f - std::fabs(v)) * 24.0f;
        return Rgba(40, 150, 150 + int(40 * v), Edge(d, 1.0f));
    });
    ok &= body.Save(u"DATA:Textures\\Roduriv\\Kelvan Body.png");
    Art head(48, 48);
    head.Fill([](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // The visor is open to the right side, so the picture faces right. That agrees with the
        // player script, which takes a mirrored Kelvan as facing left.
        const bool visor = v > -0.1f && v < 0.35f && u > -0.2f;
        return visor ? Rgba(30, 40, 60, Edge((1.0f - r) * 24.0f, 1.0f))
                     : Rgba(230, 230, 220, Edge((1.0f - r) * 24.0f, 1.0f));
    });
    ok &= head.Save(u"DATA:Textures\\Roduriv\\Kelvan Head.png");
    // The rover: a chassis and two wheels.
    Art chassis(192, 64);
    chassis.Fill([](float u, float v) {
        // 96 and 32 are half the picture's width and height, which turns both distances into
        // pixels.
        const float d = std::fmin((1.0f - std::fabs(u)) * 96.0f, (1.0f - std::fabs(v)) * 32.0f);
        const int stripe = std::fabs(v) < 0.15f ? 40 : 0;
        return Rgba(220 - stripe, 120 - stripe, 30, Edge(d, 1.0f));
    });
    ok &= chassis.Save(u"DATA:Textures\\Roduriv\\Rover Chassis.png");
    Art wheel(64, 64);
    wheel.Fill([](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // A light hub inside a dark tyre.
        const int grey = r < 0.35f ? 170 : 50;
        return Rgba(grey, grey, grey + 10, Edge((1.0f - r) * 32.0f, 1.0f));
    });
    ok &= wheel.Save(u"DATA:Textures\\Roduriv\\Rover Wheel.png");
    // Particles: a soft spark and a hard shard.
    Art spark(16, 16);
    spark.Fill([](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // Plain white that fades out from the middle; SetUpSparks and SetUpBeam choose the
        // colours.
        return Rgba(255, 255, 255, int((r >= 1.0f ? 0.0f : 1.0f - r) * 255.0f));
    });
    ok &= spark.Save(u"DATA:Textures\\Roduriv\\Spark.png");
    Art shard(8, 8);
    // Cuts off the top right corner along a slant, with no soft edge, so the chip is not a plain
    // square.
    shard.Fill([](float u, float v) { return Rgba(255, 255, 255, u + v < 0.6f ? 255 : 0); });
    ok &= shard.Save(u"DATA:Textures\\Roduriv\\Shard.png");
    for (const PartPicture& part : PartPictures)
    {
        Art art(part.w, part.h);
        // The reference to part is good enough because Fill calls the lambda only before it
        // returns.
        art.Fill([&part](float u, float v) { return part.shade(u, v, part.w, part.h); });
        ok &= art.Save(u"DATA:Textures\\Roduriv\\" + win::Utf8ToUtf16(part.name) + u".png");
    }
    return ok;
}

// A small preview picture: a colour swatch with a frame.
void Preview(uint32_t colour, File& out)
{
    Art art(32, 32);
    // At 32 pixels the test for 0.85 takes the outer two on each side: pixel 1 has |u| = 0.906 and
    // pixel 2 has 0.844.
    art.Fill([colour](float u, float v) {
        return std::fabs(u) > 0.85f || std::fabs(v) > 0.85f ? Rgba(20, 20, 20, 255) : colour;
    });
    art.Encode(out);
}

// Only describes a body; the real MO comes into being when BuildAssemblyFromBlueprint runs.
// Whatever the build should take into account has to be set on the returned reference before that.
// The blueprints made here name exactly one master, the MO their scripts reach with GetMasterMO.
BlueprintMO& AddMO(Blueprint& b, const char* name, const char* texture, VectorF position, bool master = false)
{
    BlueprintMO& mo = *b.mMOs.AddNew();
    mo.mName = name;
    mo.mTextureFile = texture;
    mo.mPosition = position;
    mo.mMaster = master;
    return mo;
}

// Joins two MOs by the names given to AddMO. Each anchor is in its own MO's space: for the neck
// the body at y 0 with anchor 0.42 and the head at 0.6 with anchor -0.18 both come to 0.42, so the
// joint starts without pulling.
BlueprintJoint& AddJoint(Blueprint& b, const char* name, const char* a, const char* bName, VectorF anchorA,
                         VectorF anchorB)
{
    BlueprintJoint& joint = *b.mJoints.AddNew();
    joint.mName = name;
    joint.mObjAName = a;
    joint.mObjBName = bName;
    joint.mObjAPos = anchorA;
    joint.mObjBPos = anchorB;
    // Comes before the selection, so that there is a pose for index 0 to name.
    joint.mPoses.EnsureIdlePose();
    joint.mPoses.mSelected = 0;
    return joint;
}

// Continuous emission shared by the rover's exhaust, the thruster's flame and the fountain. It
// sets the colours, the scattering and the count itself, so a caller that wants others has to set
// them after this call, as MakeThruster does.
void SetUpSparks(PS& ps, float speed, float lifeMin, float lifeMax)
{
    ps.SetTexture("Roduriv\\Spark.png");
    ps.mStartSpeed = speed;
    ps.mScattering = 0.5f;
    ps.mSizeOnStartMin = 0.08f;
    ps.mSizeOnStartMax = 0.18f;
    ps.mColor1 = ColorRGBA(255, 220, 120, 255);
    ps.mColor2 = ColorRGBA(255, 140, 40, 255);
    ps.SetEmittingInterval(0.05f, 0.08f);
    ps.mEmittingCount = 2;
    ps.mDoLifeTime = true;
    ps.mLifeTimeMin = lifeMin;
    ps.mLifeTimeMax = lifeMax;
    ps.mDoFadeAlpha = true;
    // Half the shortest life at full strength, then a fade of half the shortest to half the
    // longest. For the fountain's 1.2 to 2.0 that is 0.6 and then 0.6 to 1.0, at most 1.6, so the
    // longest-lived sparks are gone from sight before they end.
    ps.mFadeAlphaStayInMin = lifeMin * 0.5f;
    ps.mFadeAlphaStayInMax = lifeMin * 0.5f;
    ps.mFadeAlphaFadeOutMin = lifeMin * 0.5f;
    ps.mFadeAlphaFadeOutMax = lifeMax * 0.5f;
    ps.mSwitchEmittingONOnSpawn = true;
    ps.mParticleEmitting = true;
}

// Adds an empty assembly to the scene and gives its blueprint the name, which is also the name its
// file is copied out by. The result can be null, and the Make functions test it. SaveBlueprint
// removes the assembly again; after a failed build it stays, and the run is given up.
Assembly* NewAssembly(Scene& scene, const char* name)
{
    Assembly* a = scene.mLists->mAssemblies.Add();
    if (a)
    {
        // Set before the blueprint is built.
        a->mScene = &scene;
        a->mBlueprint.mName = name;
    }
    return a;
}

// Ends the assembly's life: it is deleted whether or not the saving worked, so the caller must not
// use the pointer afterwards. That also leaves the set-up scene without it for the next one.
bool SaveBlueprint(Scene& scene, Assembly* a, const std::u16string& folder, const char* type, uint32_t colour)
{
    File preview;
    Preview(colour, preview);
    // The result is kept in a variable because the assembly has to exist while it is saved and can
    // only be deleted afterwards.
    const bool saved = scene.BlueprintFileIO().SaveBlueprintFile(folder, a, preview, false, type, false, false, RectF());
    scene.Content().DeleteAssembly(a);
    return saved;
}

// The tools' beams. Each resource has its colour; the Atomizer's beams pull
// grains from the target into the nozzle, the Assembler's and the scans lay
// them along the line out to the target.
struct ToolBeam
{
    // Goes into the blueprint as the particle system's name, and MakeKelvan finds the built one
    // again by it.
    const char* name;
    ColorRGBA color;
    // Picks the case in SetUpBeam; 4 has no case of its own and is handled by the default.
    int kind;  // 0 pulled in, 1 warm-up glints, 2 waste blown off, 3 laid out, 4 scan
};

// These are the colours of the bars in the player script, save for carbon, which is darker here.
// They have to stay above ToolBeams, whose entries copy them when the program starts.
const ColorRGBA Metals(170, 185, 210, 255);
const ColorRGBA Carbon(70, 70, 75, 255);
const ColorRGBA Water(80, 160, 255, 255);
const ColorRGBA Silicon(225, 205, 140, 255);
const ColorRGBA Aurium(255, 200, 60, 255);
const ColorRGBA Scan(120, 255, 200, 255);

// MakeKelvan adds one particle system for each entry and checks the built number against the
// table's size. Aurium has no waste entry and none for the Assembler.
const ToolBeam ToolBeams[] = {
    {"Tool Atomizer Metals", Metals, 0},
    {"Tool Atomizer Carbon", Carbon, 0},
    {"Tool Atomizer Water", Water, 0},
    {"Tool Atomizer Silicon", Silicon, 0},
    {"Tool Atomizer Aurium", Aurium, 0},
    {"Tool Atomizer Metals Warmup", Metals, 1},
    {"Tool Atomizer Carbon Warmup", Carbon, 1},
    {"Tool Atomizer Water Warmup", Water, 1},
    {"Tool Atomizer Silicon Warmup", Silicon, 1},
    {"Tool Atomizer Aurium Warmup", Aurium, 1},
    {"Tool Atomizer Metals Waste", Metals, 2},
    {"Tool Atomizer Carbon Waste", Carbon, 2},
    {"Tool Atomizer Water Waste", Water, 2},
    {"Tool Atomizer Silicon Waste", Silicon, 2},
    {"Tool Atomizer Scan", Scan, 4},
    {"Tool Assembler Metals", Metals, 3},
    {"Tool Assembler Carbon", Carbon, 3},
    {"Tool Assembler Water", Water, 3},
    {"Tool Assembler Silicon", Silicon, 3},
    {"Tool Assembler Metals Warmup", Metals, 1},
    {"Tool Assembler Carbon Warmup", Carbon, 1},
    {"Tool Assembler Water Warmup", Water, 1},
    {"Tool Assembler Silicon Warmup", Silicon, 1},
    {"Tool Assembler Scan", Scan, 4},
};

// The tools aim the beams themselves: a beam only bursts when fired.
void SetUpBeam(PS& ps, const ToolBeam& beam)
{
    // Sets what the beams have in common first; the switch at the end then overrides some of it,
    // so new common settings belong above the switch.
    ps.SetTexture("Roduriv\\Spark.png");
    ps.mColor1 = beam.color;
    ps.mColor2 = ColorRGBA(beam.color.mRed, beam.color.mGreen, beam.color.mBlue, 120);
    // Both flags are off, the opposite of SetUpSparks, or the beams would stream from the moment
    // the player appears.
    ps.mParticleEmitting = false;
    ps.mSwitchEmittingONOnSpawn = false;
    ps.mBounceOffMOs = false;
    ps.mBounceOffTerrain = false;
    ps.mSizeOnStartMin = 0.04f;
    ps.mSizeOnStartMax = 0.09f;
    ps.mDoLifeTime = true;
    ps.mLifeTimeMin = 0.2f;
    ps.mLifeTimeMax = 0.35f;
    // 0.1 at full strength and a fade of up to 0.25 make 0.35, the longest life set above.
    ps.mFadeAlphaStayInMin = ps.mFadeAlphaStayInMax = 0.1f;
    ps.mFadeAlphaFadeOutMin = 0.1f;
    ps.mFadeAlphaFadeOutMax = 0.25f;
    ps.SetDoFadeAlpha(true);
    // The size of one burst. The warm-up glints and the scan lower it below.
    ps.mEmitBoomCountMin = 6;
    ps.mEmitBoomCountMax = 10;
    ps.mParticleStartPosition = 1;  // along the line
    switch (beam.kind)
    {
    case 0:
        // Draws the grains to a point tied to the particle system's own position, the nozzle, so
        // they run from the target to the tool.
        ps.mDoGravityToPoint = true;
        ps.mGravityToPointPower = 60.0f;
        ps.mGravityToPointLinkPos = true;
        break;
    case 1:
        ps.mParticleStartPosition = 3;  // at the target
        ps.mEmitBoomCountMin = 2;
        ps.mEmitBoomCountMax = 4;
        // Two pi, a full circle: the glints leave in all directions.
        ps.mScattering = 6.2831853f;
        break;
    case 2:
        ps.mParticleStartPosition = 3;
        ps.mScattering = 6.2831853f;
        ps.mUseSceneGravity = true;
        // Waste starts at half the resource's brightness, metals at (85, 92, 105), and falls with
        // the scene's gravity, so it reads as dirt and not as gathered grains.
        ps.mColor1 = ColorRGBA(uint8_t(beam.color.mRed / 2), uint8_t(beam.color.mGreen / 2),
                               uint8_t(beam.color.mBlue / 2), 255);
        break;
    case 3:
        ps.mDoGravityToPoint = true;
        ps.mGravityToPointPower = 60.0f;
        // The same pull as in case 0, but tied to the far end of the line, so the grains travel
        // away from the tool.
        ps.mGravityToPointLinkPos = false;
        ps.mGravityToPointLinkLineEnd = true;
        break;
    default:
        // The scan uses a fixed number of smaller grains and no pull.
        ps.mEmitBoomCountMin = ps.mEmitBoomCountMax = 3;
        ps.mSizeOnStartMin = 0.03f;
        ps.mSizeOnStartMax = 0.05f;
        break;
    }
}

// The player: a suit and a helmet on a neck joint, a helmet lamp, and the
// Atomizer's and Assembler's beams out of one nozzle at the chest.
bool MakeKelvan(Scene& scene, const char* name, const std::u16string& folder)
{
    // The order here is the one the other Make functions follow as well: describe the blueprint,
    // build it, set up the particle systems and lights on the built objects, save. Settings made
    // on the built objects need the build to have run, and the save has to come last because it
    // deletes the assembly.
    Assembly* a = NewAssembly(scene, name);
    if (!a)
        return false;
    Blueprint& b = a->mBlueprint;
    // The player script leaves out assemblies with this tag when it looks for something to pick up
    // or get into.
    b.mTags.Add("Kelvan");
    AddMO(b, "Body", "Roduriv\\Kelvan Body.png", {0.0f, 0.0f}, true);
    AddMO(b, "Head", "Roduriv\\Kelvan Head.png", {0.0f, 0.6f});
    AddJoint(b, "Neck", "Body", "Head", {0.0f, 0.42f}, {0.0f, -0.18f});
    BlueprintLight& lamp = *b.mLights.AddNew();
    lamp.mName = "Helmet Lamp";
    lamp.mLinkObjName = "Head";
    for (const ToolBeam& beam : ToolBeams)
    {
        BlueprintPS& ps = *b.mPSs.AddNew();
        ps.mName = beam.name;
        ps.mLinkObjName = "Body";
        // The same point for each beam, a little to the right of the body's middle, the side the
        // picture faces.
        ps.mLinkObjPos = {0.2f, 0.15f};
    }
    b.mScript = PlayerScript;
    // A build that reports success is still counted, so a part left out stops the run here and not
    // in a shipped file. The count also makes data[0] below valid.
    if (!scene.BlueprintFileIO().BuildAssemblyFromBlueprint(a, {}) || a->mMOs.count != 2 || a->mLights.count != 1 ||
        a->mPSs.count != int32_t(std::size(ToolBeams)))
        return false;
    for (const ToolBeam& beam : ToolBeams)
    {
        // Found by name, so nothing depends on the order in which the build adds the particle
        // systems.
        PS* ps = a->GetPSByName(beam.name);
        if (!ps)
            return false;
        SetUpBeam(*ps, beam);
    }
    Light& light = *a->mLights.data[0];
    light.SetTextureFN("Lights\\light1.png");
    light.SetRadius(6.0f);
    light.SetColor(ColorRGBA(255, 250, 230, 255));
    light.SetDiscovery(true);
    return SaveBlueprint(scene, a, folder, "Solvane Blueprint", Rgba(40, 150, 170, 255));
}

// A jointed body: a chassis on two wheel axles, a headlight and an exhaust.
bool MakeRover(Scene& scene, const std::u16string& folder)
{
    Assembly* a = NewAssembly(scene, "Roduriv Rover");
    if (!a)
        return false;
    Blueprint& b = a->mBlueprint;
    // The player script looks for this tag when F is pressed; without it the rover could be picked
    // up but not driven.
    b.mTags.Add("Vehicle");
    AddMO(b, "Chassis", "Roduriv\\Rover Chassis.png", {0.0f, 0.0f}, true);
    // The wheels stand where the axles' chassis anchors are, (-0.55, -0.3) and (0.55, -0.3), and
    // the axles hold them by their centres.
    AddMO(b, "Wheel L", "Roduriv\\Rover Wheel.png", {-0.55f, -0.3f});
    AddMO(b, "Wheel R", "Roduriv\\Rover Wheel.png", {0.55f, -0.3f});
    AddJoint(b, "Axle L", "Chassis", "Wheel L", {-0.55f, -0.3f}, {0.0f, 0.0f});
    AddJoint(b, "Axle R", "Chassis", "Wheel R", {0.55f, -0.3f}, {0.0f, 0.0f});
    BlueprintLight& headlight = *b.mLights.AddNew();
    headlight.mName = "Headlight";
    headlight.mLinkObjName = "Chassis";
    headlight.mLinkObjPos = {0.75f, 0.1f};
    BlueprintPS& exhaust = *b.mPSs.AddNew();
    exhaust.mName = "Exhaust";
    exhaust.mLinkObjName = "Chassis";
    exhaust.mLinkObjPos = {-0.8f, 0.1f};
    // Half a turn, so the exhaust blows backwards from the rear end at x = -0.8, away from the
    // headlight in front.
    exhaust.mLinkObjOrientation = Pi;
    b.mScript = RoverScript;
    // The joints are counted too, as the rover script drives through them.
    if (!scene.BlueprintFileIO().BuildAssemblyFromBlueprint(a, {}) || a->mMOs.count != 3 || a->mJoints.count != 2 ||
        a->mLights.count != 1 || a->mPSs.count != 1)
        return false;
    Light& light = *a->mLights.data[0];
    light.SetTextureFN("Lights\\light1.png");
    light.SetRadius(4.0f);
    light.SetColor(ColorRGBA(255, 240, 200, 255));
    SetUpSparks(*a->mPSs.data[0], 1.5f, 0.6f, 1.0f);
    return SaveBlueprint(scene, a, folder, "Solvane Blueprint", Rgba(220, 120, 30, 255));
}

// Every MO of a built assembly is of the material.
void SetMaterial(Assembly& a, const char* material)
{
    for (int32_t i = 0; i < a.mMOs.count; ++i)
    {
        // The name comes with a switch that makes the MO use it; both are set on each MO. This
        // works on built MOs, so it has to follow the build.
        a.mMOs.data[i]->SetUsePhysicsMaterial(true);
        a.mMOs.data[i]->SetPhysicsMaterialName(material);
    }
}

bool Build(Scene& scene, Assembly* a)
{
    // A false from here can mean a null assembly as well as a failed build.
    return a && scene.BlueprintFileIO().BuildAssemblyFromBlueprint(a, {});
}

const std::u16string LibraryFolder = u"Blueprints";

// A body of one picture and material, for building with or for atomizing.
bool MakeBody(Scene& scene, const char* name, const char* material, const char* tag, uint32_t colour)
{
    // One name serves as the blueprint's, the MO's and the picture's, Roduriv\<name>.png, so it
    // must have a row in PartPictures.
    Assembly* a = NewAssembly(scene, name);
    if (!a)
        return false;
    // "Part" for things to build with and "Body" for things to atomize.
    a->mBlueprint.mTags.Add(tag);
    AddMO(a->mBlueprint, name, (std::string("Roduriv\\") + name + ".png").c_str(), {0.0f, 0.0f}, true);
    if (!Build(scene, a) || a->mMOs.count != 1)
        return false;
    SetMaterial(*a, material);
    return SaveBlueprint(scene, a, LibraryFolder, "Solvane Blueprint", colour);
}

// A wheel on its own, to put on what one builds.
bool MakeWheel(Scene& scene)
{
    Assembly* a = NewAssembly(scene, "Wheel");
    if (!a)
        return false;
    a->mBlueprint.mTags.Add("Part");
    BlueprintMO& wheel = AddMO(a->mBlueprint, "Wheel", "Roduriv\\Rover Wheel.png", {0.0f, 0.0f}, true);
    // Set before the build, which reads it from the blueprint. The wheel then has a circle for its
    // shape.
    wheel.mCircleShape = true;
    if (!Build(scene, a) || a->mMOs.count != 1)
        return false;
    SetMaterial(*a, "Mechanical");
    return SaveBlueprint(scene, a, LibraryFolder, "Solvane Blueprint", Rgba(60, 60, 70, 255));
}

// Two planks on a springy hinge that swings back to straight.
bool MakeHinge(Scene& scene)
{
    Assembly* a = NewAssembly(scene, "Hinge");
    if (!a)
        return false;
    Blueprint& b = a->mBlueprint;
    b.mTags.Add("Part");
    // The planks lie side by side, their centres 1.05 to either side of the middle.
    AddMO(b, "Left", "Roduriv\\Plank.png", {-1.05f, 0.0f}, true);
    AddMO(b, "Right", "Roduriv\\Plank.png", {1.05f, 0.0f});
    AddJoint(b, "Hinge", "Left", "Right", {0.0f, 0.0f}, {0.0f, 0.0f});
    if (!Build(scene, a) || a->mMOs.count != 2 || a->mJoints.count != 1)
        return false;
    SetMaterial(*a, "Wood");
    Joint& hinge = *a->mJoints.data[0];
    // Set on the built joint. 40 gives way and swings back, while the lamp's mount uses 200 to
    // hold its head up. The angle of 0 is the straight position it returns to.
    hinge.mAngularSpringPower = 40.0f;
    hinge.mAngularSpringAngle = 0.0f;
    return SaveBlueprint(scene, a, LibraryFolder, "Solvane Blueprint", Rgba(160, 110, 60, 255));
}

// A post with a lamp on top and its light.
bool MakeLamp(Scene& scene)
{
    Assembly* a = NewAssembly(scene, "Lamp");
    if (!a)
        return false;
    Blueprint& b = a->mBlueprint;
    b.mTags.Add("Part");
    AddMO(b, "Post", "Roduriv\\Post.png", {0.0f, 0.0f}, true);
    AddMO(b, "Head", "Roduriv\\Lamp Head.png", {0.0f, 1.25f});
    // The mount sits at the post's upper end: 1.05 up the post and 0.2 below the head's centre at
    // 1.25 are the same point.
    AddJoint(b, "Mount", "Post", "Head", {0.0f, 1.05f}, {0.0f, -0.2f});
    BlueprintLight& light = *b.mLights.AddNew();
    // The lamp script switches the light by this name.
    light.mName = "Lamp Light";
    light.mLinkObjName = "Head";
    b.mScript = LampScript;
    if (!Build(scene, a) || a->mMOs.count != 2 || a->mLights.count != 1)
        return false;
    SetMaterial(*a, "Metal Dense");
    a->mJoints.data[0]->mAngularSpringPower = 200.0f;
    Light& lamp = *a->mLights.data[0];
    lamp.SetTextureFN("Lights\\light1.png");
    lamp.SetRadius(5.0f);
    lamp.SetColor(ColorRGBA(255, 230, 160, 255));
    lamp.SetLightGlow(120);
    return SaveBlueprint(scene, a, LibraryFolder, "Solvane Blueprint", Rgba(255, 230, 160, 255));
}

// A rocket body that pushes along its nozzle and shows its flame.
bool MakeThruster(Scene& scene)
{
    Assembly* a = NewAssembly(scene, "Thruster");
    if (!a)
        return false;
    Blueprint& b = a->mBlueprint;
    b.mTags.Add("Part");
    AddMO(b, "Body", "Roduriv\\Thruster.png", {0.0f, 0.0f}, true);
    BlueprintPS& flame = *b.mPSs.AddNew();
    flame.mName = "Flame";
    flame.mLinkObjName = "Body";
    // Below the body, where the picture has its nozzle. The quarter turn downwards on the next
    // line points the flame against the script's push along local up.
    flame.mLinkObjPos = {0.0f, -0.7f};
    flame.mLinkObjOrientation = -Pi / 2.0f;
    b.mScript = ThrusterScript;
    if (!Build(scene, a) || a->mMOs.count != 1 || a->mPSs.count != 1)
        return false;
    SetMaterial(*a, "Mechanical");
    PS& ps = *a->mPSs.data[0];
    // Has to come before the four settings below, which replace the colours, the scattering and
    // the count it sets.
    SetUpSparks(ps, 5.0f, 0.3f, 0.5f);
    ps.mColor1 = ColorRGBA(255, 240, 180, 255);
    ps.mColor2 = ColorRGBA(255, 90, 20, 255);
    ps.mScattering = 0.25f;
    ps.mEmittingCount = 4;
    return SaveBlueprint(scene, a, LibraryFolder, "Solvane Blueprint", Rgba(200, 70, 50, 255));
}

// The library every scene builds from.
bool MakeLibrary(Scene& scene)
{
    // The first failure ends the chain and with it the run. The names have to agree with
    // LibraryBlueprints, which main uses to copy the files out; a part added only here would stay
    // in the tool's own drive.
    return MakeKelvan(scene, "Kelvan Crazy Bob", LibraryFolder) && MakeRover(scene, LibraryFolder) &&
           MakeBody(scene, "Plank", "Wood", "Part", Rgba(160, 110, 60, 255)) && MakeWheel(scene) &&
           MakeHinge(scene) && MakeLamp(scene) && MakeThruster(scene) &&
           MakeBody(scene, "Rock", "Rock", "Body", Rgba(130, 120, 110, 255)) &&
           MakeBody(scene, "Wood Log", "Wood", "Body", Rgba(120, 80, 40, 255)) &&
           MakeBody(scene, "Ice Block", "Ice", "Body", Rgba(190, 230, 255, 255)) &&
           MakeBody(scene, "Metal Scrap", "Metal Dense", "Body", Rgba(160, 170, 190, 255)) &&
           MakeBody(scene, "Aurium Ore", "Aurium Ore", "Body", Rgba(255, 200, 60, 255));
}

// What the library holds, copied out of the tool's data drive.
const char* const LibraryBlueprints[] = {"Kelvan Crazy Bob", "Roduriv Rover", "Plank",     "Wheel",
                                         "Hinge",            "Lamp",          "Thruster",  "Rock",
                                         "Wood Log",         "Ice Block",     "Metal Scrap", "Aurium Ore"};

// The shards template: grey chips that fall, bounce and fade.
bool MakeShards(Scene& scene)
{
    Assembly* a = NewAssembly(scene, "Shards");
    if (!a)
        return false;
    // The assembly consists of one particle system and has no MO.
    a->mBlueprint.mPSs.AddNew()->mName = "Shards";
    if (!scene.BlueprintFileIO().BuildAssemblyFromBlueprint(a, {}) || a->mPSs.count != 1)
        return false;
    PS& ps = *a->mPSs.data[0];
    ps.SetTexture("Roduriv\\Shard.png");
    ps.mStartSpeed = 0.0f;
    ps.mSizeOnStartMin = 0.04f;
    ps.mSizeOnStartMax = 0.09f;
    ps.mUseSceneGravity = true;
    ps.mDoLifeTime = true;
    ps.mLifeTimeMin = 1.5f;
    ps.mLifeTimeMax = 3.0f;
    ps.mDoFadeAlpha = true;
    // One unit at full strength and a fade of 0.5 to 2 add up to 1.5 to 3, the same range as the
    // life times.
    ps.mFadeAlphaStayInMin = ps.mFadeAlphaStayInMax = 1.0f;
    ps.mFadeAlphaFadeOutMin = 0.5f;
    ps.mFadeAlphaFadeOutMax = 2.0f;
    // Goes to a folder and under a type of its own, apart from the library; main fetches
    // Shards.png from there.
    return SaveBlueprint(scene, a, u"Material PSs", "Solvane Particle System", Rgba(150, 150, 150, 255));
}

// A terrain object of a picture, scaled to the given width and centred on a point.
TO* AddTerrain(Scene& scene, const char* texture, int32_t layer, float width, VectorF centre)
{
    // Null means that no object could be added or its picture did not load; the callers give the
    // scene up then.
    TO* to = scene.Terrain().AddTO();
    if (!to)
        return nullptr;
    to->mScene = &scene;
    to->mLayer = layer;
    // Set before ResolveTexturePath is asked for the path.
    to->mTextureFileName = win::Utf8ToUtf16(texture);
    if (!to->SetTexture(to->ResolveTexturePath(), true))
        return nullptr;
    // Read after the texture is set, as the object's size comes from its picture.
    const RectF bounds = to->GetQuadBounds();
    // One factor for both axes, so the picture keeps its proportions and only the width is
    // prescribed.
    const float k = width / (bounds.mP2.mX - bounds.mP1.mX);
    to->ScaleAbout({k, k}, bounds.mP1);
    // Scaling about a corner shifts the centre, so the move comes last and measures the centre
    // anew.
    to->Move(centre - to->GetCenter());
    return to;
}

// Degrees count from the right, turning anticlockwise, and 90 is the top of the planet.
// OnGround(90, 0.7) is (512, 512 + 20 + 0.7) = (512, 532.7).
VectorF OnGround(float degrees, float height)
{
    const float a = degrees * Pi / 180.0f;
    return Centre + VectorF(std::cos(a), std::sin(a)) * (GroundRadius + height);
}

bool MakeScene(Scene& scene)
{
    // Empties the set-up scene the blueprints were built in, so nothing of them gets into the
    // file.
    scene.CleanUp();
    scene.Identity().SetName(SceneName);
    scene.Identity().SetDescription("A small round world with a rover and a spark fountain.");
    scene.Identity().SetGoal("Walk around Roduriv.");
    scene.Fields().mRadialGravity = true;
    // The same point the planet is centred on, so down is towards the middle everywhere on the
    // ground.
    scene.Fields().mGravityCenter = Centre;
    scene.Fields().mGravityStrength = 20.0f;
    // Makes the file carry the blueprints its places name; the check after loading expects to find
    // them in it.
    scene.FileIO().mIncludeBlueprints = true;
    scene.Drawing().mAmbientLightColor = ColorRGBAF(0.55f, 0.55f, 0.62f, 1.0f);
    scene.mLists->mLayers.ResetToDefaults();
    const int32_t farLayer = -8;  // parallax 0.5
    if (Layer* far = scene.mLists->mLayers.GetLayer(farLayer))
        far->mLightingType = 0;

    // The disc fills its picture to the edge.
    TO* planet = AddTerrain(scene, "Roduriv\\Planet.png", 0, 2.0f * GroundRadius, Centre);
    // 120 units wide, three times the planet, so it shows around it on all sides.
    TO* halo = AddTerrain(scene, "Roduriv\\Halo.png", farLayer, 6.0f * GroundRadius, Centre);
    if (!planet || !halo)
        return false;
    planet->mName = "Roduriv Ground";
    halo->mName = "Roduriv Halo";
    // The halo reaches far above the ground where the player walks, so it must not be solid.
    halo->mCollisions = false;

    // A light over the whole world that also uncovers it, so play shows it at once.
    Light* glow = scene.Content().AddBlueprintLight("Roduriv Glow", nullptr, false, true);
    if (!glow)
        return false;
    glow->SetTextureFN("Lights\\light1.png");
    glow->SetPosition(Centre);
    // 70 units from the centre, well beyond the ground at 20.
    glow->SetRadius(3.5f * GroundRadius);
    glow->SetColor(ColorRGBA(255, 244, 225, 255));
    glow->SetDiscovery(true);
    glow->SetDiscoverForNumOfFrames(-1);

    PS* fountain = scene.Content().AddBlueprintPS("Roduriv Fountain", nullptr, "", 0, false);
    if (!fountain)
        return false;
    // Marks the fountain as part of the scene.
    fountain->mIncludeInScene = true;
    SetUpSparks(*fountain, 4.0f, 1.2f, 2.0f);
    fountain->SetPositionTree(OnGround(135.0f, 0.1f));
    // The same 135 degrees as its place on the ground, so the sparks rise straight away from the
    // planet's middle.
    fountain->mStartDirection = 135.0f * Pi / 180.0f;

    Activity& activity = *scene.mRuntime->mActivity;
    ActivityBlueprint* player = activity.AddNewBlueprint();
    ActivityBlueprint* rover = activity.AddNewBlueprint();
    if (!player || !rover)
        return false;
    // Places refer to blueprints by file name, ending included. This one and the rover are in
    // BlueprintFolder, the bodies below come from the library.
    player->mName = "Kelvan.png";
    player->mPosition = OnGround(90.0f, 0.7f);
    player->mIsPlayer = true;
    rover->mName = "Roduriv Rover.png";
    // About 3.7 units from the player, within the player script's SeatReach of 5, so F works from
    // the start.
    rover->mPosition = OnGround(80.0f, 1.2f);  // within the Atomizer's reach of the player
    // Something of each material to atomize, along the ground on the player's other side.
    const std::pair<const char*, float> bodies[] = {
        {"Rock.png", 97.0f}, {"Wood Log.png", 103.0f}, {"Ice Block.png", 109.0f}, {"Metal Scrap.png", 115.0f},
        {"Aurium Ore.png", 121.0f}};
    // The bodies stand 6 degrees apart, about 2 units along the ground, and the last one at 121
    // degrees still leaves room before the fountain at 135.
    for (const auto& [name, degrees] : bodies)
    {
        ActivityBlueprint* body = activity.AddNewBlueprint();
        if (!body)
            return false;
        body->mName = name;
        body->mPosition = OnGround(degrees, 1.2f);
    }
    activity.mScript = RodurivScript;

    // Position and target are set to the same point, and the zoom below likewise, so the camera
    // has nowhere to move to when the scene opens.
    scene.Cameras().mEditCamera.mPosition = scene.Cameras().mEditCamera.mPositionTarget = OnGround(90.0f, 2.0f);
    scene.Cameras().mEditCamera.mZoom = scene.Cameras().mEditCamera.mZoomTarget = 1.0f;
    // The file keeps terrain objects by layer.
    scene.SetUp().ComputeLayers();
    File preview;
    Preview(Rgba(70, 140, 60, 255), preview);
    if (!scene.FileIO().SaveScene(preview, false, FileTypeScene))
        return false;
    // What ships is the file as the engine saves it after loading it, so a
    // loaded and unchanged scene saves to the same bytes; it must hold all
    // that was made.
    if (!scene.FileIO().LoadScene(u"Roduriv", {.mCreateActivityAssemblies = true}))
        return false;
    // Counts only lights marked for the scene, which should be the glow alone.
    int32_t sceneLights = 0;
    for (int32_t i = 0; i < scene.mLists->mLights.GetCount(); ++i)
        sceneLights += scene.mLists->mLights.GetAt(i)->mIncludeInScene ? 1 : 0;
    // Planet and halo make 2 terrain objects. The player, the rover and 5 bodies make 7 places,
    // each with a blueprint in the file and an assembly built from it. Whoever adds or removes a
    // place has to change the three sevens.
    if (scene.Terrain().mTOs.count != 2 || sceneLights != 1 || scene.mRuntime->mActivity->GetCount() != 7 ||
        scene.FileIO().mEmbeddedBlueprints.mItems.count != 7 || scene.mLists->mAssemblies.count != 7)
    {
        std::fprintf(stderr, "make_demo_scene: the saved scene does not load back whole\n");
        return false;
    }
    return scene.FileIO().SaveScene(preview, true, FileTypeScene);
}

// The map the game opens on (the boot file's menu scene): Roduriv seen from
// afar, whole in the menu's view.
bool MakeMapScene(Scene& scene)
{
    // Clears away Roduriv, which MakeScene left loaded, before the map is built in the same scene
    // object.
    scene.CleanUp();
    scene.Identity().SetName(MapSceneName);
    scene.Identity().SetDescription("Roduriv and its halo.");
    scene.Fields().mRadialGravity = true;
    scene.Fields().mGravityCenter = Centre;
    // The map places no blueprints, so there are none to carry.
    scene.FileIO().mIncludeBlueprints = false;
    scene.Drawing().mAmbientLightColor = ColorRGBAF(0.55f, 0.55f, 0.62f, 1.0f);
    scene.mLists->mLayers.ResetToDefaults();
    const int32_t farLayer = -8;
    if (Layer* far = scene.mLists->mLayers.GetLayer(farLayer))
        far->mLightingType = 0;
    // 8 wide, a radius of 4, in the middle of the menu script's circle of 4.2. Changing the size
    // or the centre means changing the script's Planet and Radius too.
    TO* planet = AddTerrain(scene, "Roduriv\\Planet.png", 0, 8.0f, Centre);
    TO* halo = AddTerrain(scene, "Roduriv\\Halo.png", farLayer, 40.0f, Centre);
    Light* glow = scene.Content().AddBlueprintLight("Map Glow", nullptr, false, true);
    if (!planet || !halo || !glow)
        return false;
    planet->mName = "Roduriv";
    halo->mCollisions = false;
    scene.mRuntime->mActivity->mScript = MenuScript;
    glow->SetTextureFN("Lights\\light1.png");
    glow->SetPosition(Centre);
    glow->SetRadius(30.0f);
    glow->SetColor(ColorRGBA(255, 244, 225, 255));
    glow->SetDiscovery(true);
    glow->SetDiscoverForNumOfFrames(-1);
    scene.SetUp().ComputeLayers();
    File preview;
    Preview(Rgba(60, 90, 160, 255), preview);
    // As in MakeScene, the first save is loaded back and checked before the final one. The ||
    // chain keeps the steps in order and stops at the first that fails.
    if (!scene.FileIO().SaveScene(preview, false, FileTypeScene) ||
        !scene.FileIO().LoadScene(win::Utf8ToUtf16(MapSceneName), {.mCreateActivityAssemblies = true}) ||
        scene.Terrain().mTOs.count != 2)
        return false;
    return scene.FileIO().SaveScene(preview, true, FileTypeScene);
}

bool CopyOut(const std::u16string& drivePath, const fs::path& target)
{
    // The filesystem calls report through ec and do not throw. If the folder could not be made,
    // the copy fails in turn and sets ec again, so testing it once after the copy is enough.
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::copy_file(win::NativePath(ResolvePath(drivePath)), target, fs::copy_options::overwrite_existing, ec);
    if (ec)
        std::fprintf(stderr, "make_demo_scene: %s could not be written: %s\n", target.string().c_str(),
                     ec.message().c_str());
    return !ec;
}

}  // namespace

// Returns 2 for a wrong call, 1 when making or copying failed and 0 when the whole set was
// written.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_demo_scene <data folder>\n");
        return 2;
    }
    const fs::path data = argv[1];
    // Left-overs of an earlier run would be carried or backed up; start clean.
    std::error_code ec;
    // This empties the tool's own drive, so the data folder given has to be a different one: its
    // Scenes, with the materials file copied below, would be gone before it was read. A folder
    // that does not exist is no error to remove_all.
    for (const char16_t* folder : {u"Scenes", u"Blueprints", u"Material PSs", u"Scripts", u"Textures\\Roduriv",
                                   u"Textures\\Scenes", u"Textures\\Blueprints", u"Textures\\Material PSs"})
        fs::remove_all(win::NativePath(ResolvePath(u"DATA:" + std::u16string(folder))), ec);
    CreateFolders(u"DATA:", u"Textures\\Lights");
    CreateFolders(u"DATA:", u"Scenes");
    // The lights made here name Lights\light1.png, so it has to be in the tool's drive before they
    // are set up.
    fs::copy_file(data / "Textures/Lights/light1.png",
                  win::NativePath(ResolvePath(u"DATA:Textures\\Lights")) + "/light1.png",
                  fs::copy_options::overwrite_existing, ec);
    if (ec)
    {
        std::fprintf(stderr, "make_demo_scene: no light picture in %s\n", data.string().c_str());
        return 1;
    }

    fs::copy_file(data / "Scenes/slv_default_materials.xml",
                  win::NativePath(ResolvePath(u"DATA:Scenes")) + "/slv_default_materials.xml",
                  fs::copy_options::overwrite_existing, ec);

    // The managers and the library are declared before the scene. Locals are destroyed in reverse
    // order, so they outlive it.
    SLVLogger logger;
    PictureMan pictures;
    TextureMan textures;
    LuaClassMan classes;
    LuaPresetMan presets;
    MaterialMan materials;
    // Carried blueprints are found through the scene's own library.
    FileLibrary sceneBlueprints;
    // A global that points to a local of main, so it has to be cleared before main returns.
    gSceneBPLib = &sceneBlueprints;
    Scene scene;
    scene.Init(VectorI(1280, 800), 210, "Solvane", "make_demo_scene");
    scene.SetUp().SetUp();
    // Set before the first blueprint is saved.
    scene.Identity().mAuthorId = "solvane-demo";
    // The order matters: the materials and pictures come before the parts that name them, and both
    // sets of blueprints before MakeScene, which places them. && stops at the first step that
    // fails, and nothing is copied out then.
    const bool made = LoadMaterialsFile(materials, &scene) && DrawPictures() && MakeLibrary(scene) &&
                      MakeKelvan(scene, "Kelvan", BlueprintFolder) && MakeRover(scene, BlueprintFolder) &&
                      MakeShards(scene) && MakeScene(scene) && MakeMapScene(scene);
    // Cleared before the test below, so the failure return leaves no pointer to the library behind
    // either.
    gSceneBPLib = nullptr;
    if (!made)
    {
        std::fprintf(stderr, "make_demo_scene: the demo could not be made\n");
        return 1;
    }
    // From here on &= lets each copy be tried even after one has failed, so that CopyOut reports
    // each file that could not be written.
    bool ok = CopyOut(u"DATA:Scenes\\Roduriv.png", data / "Scenes/Roduriv.png");
    ok &= CopyOut(u"DATA:Scenes\\" + win::Utf8ToUtf16(MapSceneName) + u".png",
                  data / "Scenes" / (std::string(MapSceneName) + ".png"));
    ok &= CopyOut(u"DATA:Material PSs\\Shards.png", data / "Material PSs/Shards.png");
    for (const char* picture : {"Kelvan Body", "Kelvan Head", "Rover Chassis", "Rover Wheel", "Spark", "Shard"})
        ok &= CopyOut(u"DATA:Textures\\Roduriv\\" + win::Utf8ToUtf16(picture) + u".png",
                      data / "Textures/Roduriv" / (std::string(picture) + ".png"));
    // The same table DrawPictures went through, so the files drawn and the files copied agree.
    for (const PartPicture& part : PartPictures)
        ok &= CopyOut(u"DATA:Textures\\Roduriv\\" + win::Utf8ToUtf16(part.name) + u".png",
                      data / "Textures/Roduriv" / (std::string(part.name) + ".png"));
    // Only the names in the list are taken. The scene's own Kelvan and rover lie in a subfolder
    // and are not copied as files.
    for (const char* blueprint : LibraryBlueprints)
        ok &= CopyOut(u"DATA:Blueprints\\" + win::Utf8ToUtf16(blueprint) + u".png",
                      data / "Blueprints" / (std::string(blueprint) + ".png"));
    return ok ? 0 : 1;
}
