// The classes "Assembly", "Radar", "RadarMan", "RadarSignal", "Camera" and
// "Construct" through real Lua on the shared scene: radial gravity, a terrain
// wall with an atomizable object on its face, the assembly "Walker" (5 MOs,
// 4 joints, a PS), a second assembly whose MO stands between Walker and the
// wall, and a blueprint-editor assembly. Radars scan through the real grid.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "assembly/Assembly.h"
#include "assembly/Construct.h"
#include "common/LuaClassTables.h"
#include "common/SharedWorld.h"
#include "gameplay/Controller.h"
#include "gameplay/SceneConstructs.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "particles/PS.h"
#include "particles/PSList.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "script/LuaAPI.h"
#include "script/LuaMan.h"
#include "script/bind/ConstructWrap.h"
#include "script/bind/LuaClassNames.h"
#include "script/handles/CheckedRef.h"
#include "script/handles/Handles.h"
#include "world/BlueprintEditLists.h"
#include "world/Camera.h"
#include "world/PileScene.h"
#include "world/Radar.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"

namespace SLV::test {
namespace {

// The face stands 20 to the right of the pile's centre, where the eye is. The 40 long cones and
// the 30 long ray casts of the tests therefore reach it, while a range of 5 does not.
constexpr float kWallX = PileCentreX + 20.0f;
// Eye, legs and the second assembly's MO share this height, so a level ray from the eye meets that
// MO before the wall.
constexpr float kEyeY = PileGroundY + 6.0f;

// Plain pointers into the shared scene's lists; nothing here owns its object. BuildRadarWorld()
// makes the objects anew and refills the fields, so a pointer copied before a build must not be
// used after it.
struct RadarWorld
{
    Scene* mScene = nullptr;
    Assembly* mWalker = nullptr;
    Assembly* mSecond = nullptr;
    Assembly* mEdit = nullptr;
    MO* mEye = nullptr;      // Walker's MO the radars start from
    MO* mBetween = nullptr;  // the second assembly's MO, between the eye and the wall
    Controller* mController = nullptr;
    Construct* mConstruct = nullptr;
};

// Gives a terrain object a rectangular outline, its corners running from low to the right, up and
// back to the left. The bounds are set by hand from the same two corners and have to agree with
// the outline. low must be the lesser corner on both axes.
void SetBox(TO& to, VectorF low, VectorF high, bool atomizable)
{
    to.mOutline.mPoints.SetSize(4, 5);
    to.mOutline.mPoints.data[0] = low;
    to.mOutline.mPoints.data[1] = {high.mX, low.mY};
    to.mOutline.mPoints.data[2] = high;
    to.mOutline.mPoints.data[3] = {low.mX, high.mY};
    to.mOutlineBounds.mP1 = low;
    to.mOutlineBounds.mP2 = high;
    to.mAtomizable = atomizable;
}

// Loads an assembly at the position and overwrites its blueprint's name. A null from the load is
// passed on to the caller. It brings none of the test's MOs; callers add those themselves.
Assembly* NewAssembly(const char* name, VectorF at)
{
    Assembly* a = Shared<SceneContent>().LoadAssemblyFromLibrary({.mPosition = at});
    if (a)
        a->mBlueprint.mName = name;
    return a;
}

// The shared scene's core once built (SharedScene() itself resets it).
SceneCore* sWorldCore = nullptr;

// classof(v), as the class tables' driver has it.
int ClassOf(lua_State* state)
{
    // The name is empty for a value of no registered class, and then Lua's own type name is the
    // answer. Rows can so tell a "Radar" from a plain "table" or "nil" with one function.
    const std::string name = LuaClassOf(state, 1);
    lua_pushstring(state, name.empty() ? luaL_typename(state, 1) : name.c_str());
    return 1;
}

// A new world assembly for the rows that end or change one; a Lua function.
int FreshAssembly(lua_State* state)
{
    // It stands 30 to the left of the pile's centre, beyond Walker's last leg at 8 to the left, so
    // it is out of the way of rays cast to the right.
    Assembly* a = NewAssembly("Fresh", {PileCentreX - 30.0f, kEyeY});
    if (a)
        if (MO* mo = AddBox(*sWorldCore, {PileCentreX - 30.0f, kEyeY}, 1.0f))
            a->AddMO(mo);
    // The handle is pushed for a null assembly as well, so the Lua caller gets one value in either
    // case.
    luabind::object(state, HandleOfAssembly(a)).push(state);
    return 1;
}

// Builds the whole scene again for each test, since tests delete radars, move MOs and end the
// construct. The order matters: old lists are emptied first so that ids start over, terrain enters
// the grid before anything scans, and handles are put into Lua once their objects exist. The
// world, the wall and the ore are static because tests use them after this function has returned.
RadarWorld& BuildRadarWorld()
{
    static RadarWorld world;
    static TO wall;
    static TO ore;
    SharedWorld& shared = SharedSceneWorld();
    SceneCore& s = *shared.mCore;
    world.mScene = shared.mScene;
    sWorldCore = &s;
    // Deleting from the end leaves the indices of the remaining entries as they are, and the loop
    // does nothing on an empty list.
    while (BlueprintEditListsOf(s).mBlueprintEditAssemblies.count > 0)
        BlueprintEditListsOf(s).mBlueprintEditAssemblies.DeleteAt(
            BlueprintEditListsOf(s).mBlueprintEditAssemblies.count - 1);
    // With the list empty, the radar "R" made below gets id 0, which the tests use to find it from
    // C++.
    ListsOf(s).mRadars.Clear();
    Shared<SceneConstructs>().DeleteAllConstructs();

    // The pull comes from a point 300 below the ground, so "down" tilts with the distance from the
    // pile's centre; the camera test needs that tilt. The field is computed last, from the point
    // and the mode set before it.
    Shared<SceneFields>().SetGravityPoint({PileCentreX, PileGroundY - 300.0f});
    Shared<SceneFields>().SetRadialGravity(true);
    Shared<SceneFields>().ComputeGravityField();

    // The wall's face at kWallX; the ore block sits on it above the eye's height.
    SetBox(wall, {kWallX, PileGroundY}, {kWallX + 4.0f, PileGroundY + 30.0f}, false);
    // The block reaches from 3 to 7 above the eye's height and its left side is 18 away from the
    // eye. A ray rising at 0.2 rad is 18 * tan(0.2) = 3.6 higher there and so hits it, while a
    // level ray passes below.
    SetBox(ore, {kWallX - 2.0f, kEyeY + 3.0f}, {kWallX, kEyeY + 7.0f}, true);
    WorldGrid& grid = ListsOf(s).mWorldGrid;
    // The terrain index is emptied before the three objects go in, so a second build does not
    // enter the wall and the ore twice. The ground has to be entered again for the same reason.
    // Finishing the cells comes after the last object.
    grid.ResetTerrainIndex();
    for (TO* to : {&shared.mGround, &wall, &ore})
    {
        grid.AddTerrainObject(to);
        grid.AddTerrainObjectToCells(to);
    }
    grid.FinishTerrainCells();
    grid.mTerrainEntered = true;

    // Walker's five MOs stand 2 apart to the left of the eye: the eye at 0, "Leg1" at -2, up to
    // "Leg4" at -8. None is to its right, so rays cast that way do not meet Walker's legs.
    world.mWalker = NewAssembly("Walker", {PileCentreX, kEyeY});
    MO* mos[5] = {};
    for (int i = 0; i < 5; ++i)
    {
        mos[i] = AddBox(s, {PileCentreX - 2.0f * float(i), kEyeY}, 1.0f);
        mos[i]->mName = i == 0 ? "Eye" : "Leg" + std::to_string(i);
        world.mWalker->AddMO(mos[i]);
    }
    world.mEye = mos[0];
    // Joint i links MO i to MO i + 1, so four joints chain the five MOs; "Arm" holds the eye and
    // "Leg1". Each joint is made known to both of its MOs and to the assembly, which are separate
    // lists.
    for (int i = 0; i < 4; ++i)
    {
        Joint* joint = ListsOf(s).mJoints.Add();
        joint->mName = i == 0 ? "Arm" : "Knee" + std::to_string(i);
        joint->mMOA = mos[i];
        joint->mMOB = mos[i + 1];
        mos[i]->AddJoint(joint);
        mos[i + 1]->AddJoint(joint);
        world.mWalker->AddJoint(joint);
    }
    PS* ps = ListsOf(s).mPSs.AddPS();
    ps->mScene = NamesOf(s).mScene;
    ps->SetName("Dust");
    world.mWalker->AddPS(ps);

    // The box is 1 wide, so its left side is 9.5 from the eye; the tests check that distance as a
    // hit point.
    world.mSecond = NewAssembly("Second", {PileCentreX + 10.0f, kEyeY});
    world.mBetween = AddBox(s, {PileCentreX + 10.0f, kEyeY}, 1.0f);
    world.mSecond->AddMO(world.mBetween);

    // The editor's list gives out its own ids, so this assembly has an id that a world assembly
    // also has. AWorldAndAnEditorAssemblyOfOneIdAreUnequal needs that clash.
    world.mEdit = BlueprintEditListsOf(s).mBlueprintEditAssemblies.Add();
    PutInScene(*world.mEdit, NamesOf(s));
    world.mEdit->mSecondaryList = true;
    world.mEdit->mBlueprint.mName = "Edited";

    world.mController = shared.mController;
    SceneConstructs& constructs = Shared<SceneConstructs>();
    Construct* c = constructs.List().Add();
    constructs.mConstructIds.Add(c);
    // The id is the construct's index in the id list, so it can be set only after the Add above
    // has raised the count. For the first construct it is 1 - 1 = 0, the id the construct test
    // expects.
    c->mID = constructs.mConstructIds.count - 1;
    PutInScene(*c, NamesOf(s));
    c->mPosition = {5.0f, 6.0f};
    c->mController = world.mController;
    c->SetBlueprintFile("Crate.png");
    world.mConstruct = c;

    // Functions and fixture fields go into the scene's own Lua state on each build, because a
    // scene reset drops globals that were added to it.
    lua_State* state = RuntimeOf(s).mLuaMan->mLuaState;
    lua_register(state, "freshassembly", &FreshAssembly);
    lua_register(state, "classof", &ClassOf);
    luabind::object f = luabind::globals(state)["fixture"];
    f["walker"] = HandleOfAssembly(world.mWalker);
    // A second handle of the same assembly, kept outside the fixture. Comparing it with f.walker
    // has to go by the object, since they are two Lua values.
    luabind::globals(state)["walkeragain"] = HandleOfAssembly(world.mWalker);
    f["second"] = HandleOfAssembly(world.mSecond);
    f["edit"] = HandleOfAssembly(world.mEdit);
    f["eye"] = HandleOfMO(world.mEye);
    f["between"] = HandleOfMO(world.mBetween);
    // These two refer to the shared cameras themselves, so what a script sets through f.camera can
    // be read back from mGameCamera in C++.
    f["camera"] = RefOf(&Shared<SceneCameras>().mGameCamera, NamesOf(s).mScene);
    f["othercamera"] = RefOf(&Shared<SceneCameras>().mEditCamera, NamesOf(s).mScene);
    f["construct"] = HandleOfConstruct(c);
    // The radar count of Walker starts at 1 because of this radar, so a row that adds one more
    // expects 2.
    Radar* radar = world.mWalker->AddRadar("R");
    f["radar"] = HandleOfRadar(radar);
    f["radars"] = HandleOfRadarMan(world.mWalker);
    f["signal"] = RadarSignal{{1.0f, 2.0f}, world.mEye->mID, -1, NamesOf(s).mScene};

    // Values of objects deleted since.
    Assembly* gone = NewAssembly("Gone", {PileCentreX - 40.0f, kEyeY});
    // The handles are taken while the assembly and its radar still exist, and DeleteAssembly()
    // then makes them stale. Made afterwards, they would be built from a dangling pointer.
    f["deadassembly"] = HandleOfAssembly(gone);
    f["deadradarman"] = HandleOfRadarMan(gone);
    Radar* goneRadar = gone->AddRadar("G");
    f["deadradar"] = HandleOfRadar(goneRadar);
    Shared<SceneContent>().DeleteAssembly(gone);
    // A player's camera as scripts get it, kept past its player.
    Controller* player = Shared<ScenePlayers>().AddController(nullptr, true, true);
    // The camera is fetched by a script, through the player's handle, so the kept value is just
    // what a script would hold. The player must live until that chunk has run; it is deleted right
    // after.
    luabind::globals(state)["doomed"] = HandleOfController(player);
    const int top = lua_gettop(state);
    RuntimeOf(s).mLuaMan->RunString("fixture.deadcamera = doomed:GetCamera() doomed = nil", false);
    lua_settop(state, top);
    Shared<ScenePlayers>().DeleteController(player);
    Construct* doomed = constructs.List().Add();
    constructs.mConstructIds.Add(doomed);
    doomed->mID = constructs.mConstructIds.count - 1;
    PutInScene(*doomed, NamesOf(s));
    f["deadconstruct"] = HandleOfConstruct(doomed);
    constructs.InterruptConstruct(constructs.GetConstructIndex(doomed), false);
    // The interruption may already have taken the construct out of the list. The index is
    // therefore looked up again, and a negative one means there is nothing left to delete.
    if (constructs.GetConstructIndex(doomed) >= 0)
        constructs.DeleteConstruct(constructs.GetConstructIndex(doomed));
    // Errors filed during the build are dropped last, so a test that reads the error ring sees its
    // own.
    RuntimeOf(s).mLuaMan->ClearErrors();
    return world;
}

// Each test gets a freshly built world, and the collection after it drops the handles its chunks
// left behind. Lua() and S() go through sWorldCore, which the first build sets, so they must not
// be called before SetUp().
class LuaAssemblyRadarsTest : public ::testing::Test
{
protected:
    void SetUp() override { w = &BuildRadarWorld(); }
    void TearDown() override { Run("collectgarbage()"); }

    static LuaMan& Lua() { return *RuntimeOf(sWorldCore)->mLuaMan; }
    static SceneCore& S() { return *sWorldCore; }
    // The text of the chunk's one result, or "(error) ..." when it raised one.
    static std::string Run(const std::string& chunk)
    {
        // "local f = fixture" is put before the chunk, which keeps the rows short. The value on
        // top of the stack is read with luaL_tolstring, so a class's own tostring text is used.
        // The text is copied before the stack goes back to its old height. "(failed)" remains when
        // a chunk raised a value that is no string. Being static, the function can be handed to
        // ExpectRows().
        lua_State* state = Lua().mLuaState;
        const int top = lua_gettop(state);
        std::string text = "(failed)";
        if (Lua().RunString("local f = fixture " + chunk, false))
            text = lua_isnil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
        else if (lua_isstring(state, -1))
            text = std::string("(error) ") + lua_tostring(state, -1);
        lua_settop(state, top);
        return text;
    }
    // Entry 0 is the newest error; with none filed the text is empty.
    static std::string LastError() { return Lua().GetErrorCount() ? Lua().GetErrorEntry(0).mText : ""; }

    RadarWorld* w = nullptr;
};

// The world is built again for each class, because rows of one class can change or end objects
// that the next class's rows use.
TEST_F(LuaAssemblyRadarsTest, TheClassTablesHold)
{
    for (const char* name : {"Assembly", "Radar", "RadarMan", "RadarSignal", "Camera", "Construct"})
    {
        BuildRadarWorld();
        ExpectClassTable(Lua(), name, "fixture", {});
    }
}

// The API's registration runs in a state whose globals table records each new name.
void (*sRegister)(lua_State*) = nullptr;
// Lua calls __newindex only for a key the table does not hold yet, so a name is recorded when it
// is first made and not when it is assigned again. rawset stores it without calling the hook once
// more. "created" itself is made before the hook is in place and is not recorded. sRegister must
// hold the real registration before a state opens with this one.
void RegisterRecordingNames(lua_State* state)
{
    luaL_dostring(state,
                  "created = {} setmetatable(_G, {__newindex = function(t, k, v) "
                  "created[#created + 1] = k rawset(t, k, v) end})");
    lua_settop(state, 0);
    sRegister(state);
}

TEST(LuaCameraClasses, TheCameraStepCreatesItsFiveClassesInOrder)
{
    // The real registration is saved before the hook is replaced, since the recording one calls
    // it. It is put back right after Open(), ahead of the ASSERT, so a failed check cannot leave
    // the recorder in place for later tests.
    sRegister = gLuaApi.mRegister;
    gLuaApi.mRegister = &RegisterRecordingNames;
    LuaMan lua;
    lua.Open();
    gLuaApi.mRegister = sRegister;
    ASSERT_TRUE(
        lua.RunString("local at = {} for i, k in ipairs(created) do at[k] = i end "
                      "local out = {} for _, k in ipairs({'Radar', 'RadarMan', 'RadarSignal', 'Camera', "
                      "'Construct'}) do out[#out + 1] = tostring(at[k] and at[k] - at.Radar) end "
                      "return table.concat(out, ' ')",
                      false));
    // The numbers are distances from "Radar" in the order of creation. 0 to 4 means the five
    // follow one another with no other new name between them; a missing class would show as "nil".
    EXPECT_STREQ(lua_tostring(lua.mLuaState, -1), "0 1 2 3 4");
    lua.Close();
}

// The inner parentheses keep just pcall's first result, so the error text does not become the
// chunk's value.
TEST_F(LuaAssemblyRadarsTest, NoClassIsAConstructor)
{
    for (const char* name : {"Assembly", "Radar", "RadarMan", "RadarSignal", "Camera", "Construct"})
        EXPECT_EQ(Run(std::string("return (pcall(") + name + "))"), "false") << name;
}

// A Lua chunk for Run() and the text its result must have.
struct Row
{
    std::string chunk;
    std::string result;
};

// Rows run in the order given and share the world, so a row may build on what an earlier one left,
// such as a radar count. A wrong result is reported with its chunk and the later rows still run.
void ExpectRows(const std::vector<Row>& rows, std::string (*run)(const std::string&))
{
    for (const Row& row : rows)
        EXPECT_EQ(run(row.chunk), row.result) << row.chunk;
}

// Most rows compare two names of one operation on the same assembly, so a name bound to the wrong
// operation shows as "false". The sets are checked in C++ afterwards, where their filters can be
// read.
TEST_F(LuaAssemblyRadarsTest, AssemblyRowsShareTheirOperations)
{
    ExpectRows(
        {
            {"f.walker:SetHomeZone('Camp') return f.walker:GetPrivateZone()", "Camp"},
            {"return f.walker:GetApproxPos() == f.walker:GetAssemblyApproxPos()", "true"},
            {"return f.walker:GetTotalArea() == f.walker:GetArea()", "true"},
            {"return f.walker:IsMirrored() == f.walker:GetMirrored()", "true"},
            {"return f.walker:GetIsAtomizing() == f.walker:IsAtomizing()", "true"},
            {"return f.walker:GetFirstFreeMountJoint(false) == f.walker:GetFirstMountableJoint(false)", "true"},
            {"local c, m = f.walker:GetMassAndCenterOfMass() "
             "return classof(c) .. ' ' .. tostring(c == f.walker:GetCenterOfMass()) .. ' ' .. "
             "tostring(m == f.walker:GetMass())",
             "VectorF true true"},
            {"f.walker:AddTargetAssembly(f.second, 't', 'c') "
             "return f.walker:GetTargetAssemblyConnector('t') .. '|' .. "
             "f.walker:GetTargetAssemblyConnector('t', nil)",
             "c|"},
            {"return tostring(f.walker:GetMountJointIsMounted('Arm')) .. ' ' .. "
             "tostring(f.walker:GetMountJointIsMounted(f.walker:GetJointByName('Arm')))",
             "false false"},
            {"local a = f.walker:MOSet('Leg') local b = f.walker:MOSet() return classof(a) .. ' ' .. classof(b)",
             "MOsSet MOsSet"},
            {"local a = f.walker:JointSet('Arm') local b = f.walker:JointSet() return classof(a) .. ' ' .. classof(b)",
             "JointsSet JointsSet"},
            {"return tostring(f.walker.GetResourceMass) .. ' ' .. tostring(f.walker.IsUnoccupied)", "nil nil"},
            {"return tostring(f.walker)", "Assembly, name: \"Walker\"; 5 MOs, 4 joints, 1 PSs, 0 lights"},
            {"return tostring(f.walker == walkeragain) .. ' ' .. tostring(scene:GetAssembly(0) == "
             "scene:GetAssembly(0))",
             "true true"},
            {"return tostring(f.deadassembly:type())", "Assembly"},
        },
        &Run);

    // One set each: a name filters it, no name clears the filter.
    Assembly& walker = *w->mWalker;
    // The eye's name does not hold "Leg", so it stays visible, while data[4] is "Leg4" and is
    // hidden.
    Run("f.walker:MOSet('Leg'):SetInvisible(true)");
    EXPECT_EQ(walker.mMOsSet.GetFilter(), "Leg");
    EXPECT_FALSE(w->mEye->mInvisible);
    EXPECT_TRUE(walker.mMOs.data[4]->mInvisible);
    // With the filter cleared the call reaches Leg4 again. Without that, the "Leg" of the earlier
    // call would stay in force, since both calls work on the assembly's one set.
    Run("f.walker:MOSet():SetInvisible(false)");
    EXPECT_EQ(walker.mMOsSet.GetFilter(), "");
    EXPECT_FALSE(walker.mMOs.data[4]->mInvisible);
    Run("f.walker:JointSet('Arm')");
    EXPECT_EQ(walker.mJointsSet.mNameFilter, "Arm");
    Run("f.walker:JointSet()");
    EXPECT_EQ(walker.mJointsSet.mNameFilter, "");
}

// Looks up the world assembly that has the editor assembly's id and compares the two handles.
// Equality must go by the object, because the ids alone are the same.
TEST_F(LuaAssemblyRadarsTest, AWorldAndAnEditorAssemblyOfOneIdAreUnequal)
{
    Assembly* world = ListsOf(S()).mAssemblies.GetByID(w->mEdit->mID);
    ASSERT_NE(world, nullptr) << "a world assembly holds the editor assembly's id";
    luabind::globals(Lua().mLuaState)["sameid"] = HandleOfAssembly(world);
    EXPECT_EQ(Run("return tostring(sameid == f.edit) .. ' ' .. tostring(sameid:GetID() == f.edit:GetID())"),
              "false true");
}

// The first rows take AddRadar with a name, with a range and with a whole cone, and each radar
// stays for the rows after it. The ray casts then choose by flags or by ignored objects what a ray
// may hit.
TEST_F(LuaAssemblyRadarsTest, AddRadarAndTheRayCastsReachEachForm)
{
    ExpectRows(
        {
            {"local r = f.walker:AddRadar('A') return r:GetName() .. ' ' .. f.walker:GetRadars():GetRadarsCount()",
             "A 2"},
            {"local r = f.walker:AddRadar('B', 12) return tostring(r)", "Radar, name: B"},
            {"local r = f.walker:AddRadar('C', VectorF(1, 2), 0.5, -1, 9) return r:GetRaysCount()", "1"},
            {"local p = f.eye:GetPosition() "
             "return classof(f.walker:RayCastLine(p, VectorF(" +
                 std::to_string(kWallX + 1.0f) + ", p.mY)))",
             "RadarSignal"},
        },
        &Run);
    // Ids are handed out in rising order, so the last entry of the id table is the radar added
    // last, "C". Its arc of -1 must have become 0, while the range of 9 is kept.
    const Radar* c = ListsOf(S()).mRadars.GetByID(ListsOf(S()).mRadars.mIDTable.count - 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mConeArc, 0.0f) << "a negative arc";
    EXPECT_EQ(c->mConeRange, 9.0f);

    // From the eye along +x: the second assembly's MO first; ignoring it reaches the wall.
    const std::string from = "local p = f.eye:GetPosition() + VectorF(0.6, 0) local v = VectorF(30, 0) ";
    // The start is 0.6 right of the eye's centre, just outside its box, which ends at 0.5. The ray
    // ends at 30.6, past the MO at 9.5 and the wall at 20. The first flag admits MOs and the
    // second terrain: with both off the result is nil. A number in place of an object or a flag
    // fits no form and raises an error.
    ExpectRows(
        {
            {from + "local s = f.walker:RayCastVector(p, v) return tostring(s:GetMO() == f.between)", "true"},
            {from + "local s = f.walker:RayCastVector(p, v, false, true) return tostring(s:GetTO())", "true"},
            {from + "local s = f.walker:RayCastVector(p, v, f.second) return tostring(s:GetTO())", "true"},
            {from + "return tostring(f.walker:RayCastVector(p, v, false, false, nil))", "nil"},
            {from + "local s = f.walker:RayCastVector(p, v, true, true, f.between, f.second) return tostring(s)",
             "RadarSignal"},
            {from + "return (pcall(f.walker.RayCastVector, f.walker, p, v, 5))", "false"},
        },
        &Run);
}

TEST_F(LuaAssemblyRadarsTest, RadarSignalsComeInRayOrderAndByTheCheckFlags)
{
    // Three rays from the eye at -0.2, 0 and 0.2 rad: the wall low, the second
    // assembly's MO, the ore on the wall's face. "T" is terrain, "M" the MO.
    const std::string setup =
        "local r = f.radar r:SetUpCone(f.eye:GetPosition(), 0.1, 0.6, 40) r:SetRaysCount(3) r:SetUpCheck(";
    // One letter is added for each signal. A ray without an accepted hit leaves no signal, so the
    // text can be shorter than the ray count. "?" would mean a hit on some other MO, such as one
    // of Walker's own.
    const std::string kinds =
        ") local out = '' for i = 0, r:GetSignalsCount() - 1 do local s = r:GetSignal(i) "
        "out = out .. (s:GetTO() and 'T' or (s:GetMO() == f.between and 'M' or '?')) end "
        "return out";
    // The low ray has dropped 10 * tan(0.2) = 2.0 at the second assembly's MO and passes under it,
    // then meets the wall 4.1 below the eye's height, still above the ground. With the last flag
    // alone just the ore, the atomizable object, is found.
    ExpectRows(
        {
            {(setup + "true, true, true, true" + kinds), "TMT"},
            {(setup + "false, true, false, false" + kinds), "M"},
            {(setup + "true, false, false, false" + kinds), "M"},
            {(setup + "false, false, true, false" + kinds), "TT"},
            {(setup + "false, false, false, true" + kinds), "T"},
            {(setup + "false, false, false, false" + kinds), ""},
        },
        &Run);
    // The hit points: the wall's face, then the MO's left side.
    EXPECT_EQ(Run(setup +
                  "true, true, true, true) local a = r:GetSignal(0):GetPoint() local b = r:GetSignal(1):GetPoint() "
                  "return string.format('%.1f %.1f', a.mX - " +
                  std::to_string(kWallX) + ", b.mX - " + std::to_string(PileCentreX + 9.5f) + ")"),
              "0.0 0.0");
}

// The first question about signals makes the scan, and its result is kept while the step lasts.
// Moving an MO does not renew it, but setting the cone's range does, even to the value it already
// had.
TEST_F(LuaAssemblyRadarsTest, TheScanIsLazyWithinAStep)
{
    Radar* radar = ListsOf(S()).mRadars.GetByID(0);
    ASSERT_NE(radar, nullptr);
    Run("local r = f.radar r:SetUpCone(f.eye:GetPosition() + VectorF(0, 2), 0, 0, 40) r:SetRaysCount(1) "
        "r:SetUpCheck(false, true, false, false)");
    EXPECT_EQ(Run("return f.radar:GetSignalsCount()"), "0") << "the ray passes above the MO";
    Run("kept = f.radar:GetSignal(0)");
    // The MO moves into the ray: the same step keeps the first scan.
    WorldGrid& grid = ListsOf(S()).mWorldGrid;
    // The MO leaves the grid before it moves and enters again afterwards, so that the grid files
    // it under its new place. Its centre is now 2 above the eye, right on the ray; before, its top
    // was at 0.5.
    grid.DelMOObject(w->mBetween->mGridIndex);
    w->mBetween->SetPositionAndOrientation(w->mEye->mPosition + VectorF(10.0f, 2.0f), 0.0f, true);
    grid.AddMOObject(w->mBetween);
    EXPECT_EQ(Run("return f.radar:GetSignalsCount()"), "0");
    EXPECT_EQ(Run("f.radar:SetRaysCount(1) return f.radar:GetSignalsCount()"), "0") << "the ray count forces none";
    // The range is still 40, yet setting it brings a new scan, which finds the moved MO.
    EXPECT_EQ(Run("f.radar:SetConeRange(40) return f.radar:GetSignalsCount()"), "1");
    Run("kept = f.radar:GetSignal(0)");
    // A range of 5 ends before the MO's left side at 9.5, so the new scan is empty. The signal
    // taken earlier still names the MO.
    EXPECT_EQ(Run("f.radar:SetConeRange(5) f.radar:GetSignalsCount() return tostring(kept:GetMO() == f.between)"),
              "true")
        << "a signal taken is a copy";
    EXPECT_EQ(Run("f.radar:SetEnabled(false) return f.radar:GetSignalsCount() .. tostring(f.radar:GetSignal(0))"),
              "0nil");
}

// In Lua 0/0 is NaN and 1/0 is infinite. Such a point or range yields no signals, a negative ray
// count becomes 0 and 40 rays are cut to 17. The rows depend on their order: a good point is set
// again before the ranges are tried, so each zero comes from the value under test.
TEST_F(LuaAssemblyRadarsTest, BadRadarNumbersScanNothing)
{
    ExpectRows(
        {
            {"f.radar:SetRaysCount(-3) return f.radar:GetRaysCount() .. ' ' .. f.radar:GetSignalsCount()", "0 0"},
            {"f.radar:SetRaysCount(40) return f.radar:GetRaysCount()", "17"},
            {"f.radar:SetConeArc(0/0) return 1", "1"},
            {"f.radar:SetUpCheck(true, true, true, true) f.radar:SetConePoint(VectorF(0/0, 1)) "
             "return f.radar:GetSignalsCount()",
             "0"},
            {"f.radar:SetConePoint(f.eye:GetPosition()) f.radar:SetConeRange(1/0) return f.radar:GetSignalsCount()",
             "0"},
            {"f.radar:SetConeRange(-1/0) return f.radar:GetSignalsCount()", "0"},
            {"f.radar:SetConeRange(40) return tostring(f.radar:GetSignal(-1)) .. tostring(f.radar:GetSignal(99))",
             "nilnil"},
            {"return (pcall(f.radar.SetUpCone, f.radar, 1, 2, 3, 4))", "false"},
            {"return (pcall(f.walker.AddRadar, f.walker, 'R', 'x'))", "false"},
        },
        &Run);
    // The script cannot show what became of the NaN arc, so the radar is read directly. "R" has id
    // 0 because the build emptied the radar list first.
    const Radar* radar = ListsOf(S()).mRadars.GetByID(0);
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->mConeArc, 0.0f) << "a NaN arc";
    EXPECT_EQ(radar->mSweep, 0.0f);
}

// Two radars here are named "R": the fixture's at index 0 and the one the first row adds at index
// 1. The name finds the later one, and after DeleteRadar('R') it finds the first. Two handles of
// the deleted radar, equal before, are no longer equal. An index equal to the count is out of
// range and deletes nothing.
TEST_F(LuaAssemblyRadarsTest, RadarManagersAndTheirIdentities)
{
    ExpectRows(
        {
            {"local m = f.radars local a = m:AddRadar('R') a:SetConeRange(7) "
             "return m:GetRadar('R'):GetName() .. ' ' .. tostring(m:GetRadar('R') == a) .. ' ' .. m:GetRadarsCount()",
             "R true 2"},
            {"local m = f.radars return tostring(m:DeleteRadarByIndex(m:GetRadarsCount())) .. ' ' .. "
             "m:GetRadarsCount()",
             "false 2"},
            {"return tostring(f.radars)", "RadarMan, radar count: 2"},
            {"local m = f.radars local later = m:GetRadar('R') local first = m:GetRadarByIndex(0) "
             "local copy = m:GetRadarByIndex(1) local same = tostring(copy == later) "
             "m:DeleteRadar('R') "
             "return same .. ' ' .. tostring(first == m:GetRadar('R')) .. ' ' .. tostring(copy == later)",
             "true true false"},
            {"return tostring(f.walker:GetRadars() == f.walker:GetRadars()) .. ' ' .. "
             "tostring(f.walker:GetRadars() == f.second:GetRadars())",
             "true false"},
            {"return tostring(f.radar) .. '|' .. tostring(f.signal)", "Radar, name: R|RadarSignal"},
        },
        &Run);

    // The ring is cleared before each stale call, so the message read is the one that call filed
    // and not an older one.
    Lua().ClearErrors();
    EXPECT_EQ(Run("return f.deadradarman:GetRadarsCount()"), "0");
    EXPECT_EQ(LastError(), "attempt to dereference a nil RadarMan object");
    EXPECT_EQ(Run("return tostring(f.deadradarman == f.radars) .. tostring(f.radars == f.deadradarman)"), "falsefalse");
    Lua().ClearErrors();
    // A dead radar has an empty name and still hands out a RadarSignal, whereas a live one answers
    // nil for a signal it does not have.
    EXPECT_EQ(Run("return f.deadradar:GetName() .. '|' .. classof(f.deadradar:GetSignal(0))"), "|RadarSignal");
    EXPECT_EQ(LastError(), "attempt to dereference a nil Radar object");
}

TEST_F(LuaAssemblyRadarsTest, CamerasSetAndReadCopies)
{
    const VectorF p(PileCentreX + 50.0f, PileGroundY + 5.0f);
    const VectorF g = Shared<SceneFields>().GetGravityAtPoint(p);
    // Up is the gravity's direction turned by a quarter. Here the pull is about (-50, -305), whose
    // angle is -1.73; plus 1.57 that is -0.16. fmod keeps the sign, so a full turn is added, which
    // gives about 6.12, in the range from 0 to 2 pi that the camera uses.
    float up = std::fmod(std::atan2(g.mY, g.mX) + 3.14159265f * 0.5f, 6.2831853f);
    if (up < 0.0f)
        up += 6.2831853f;
    // The game camera is shared and not made anew by the build, so shakes left by an earlier test
    // would spoil the count of 2 below.
    Shared<SceneCameras>().mGameCamera.mShakes.count = 0;
    const std::string at = "local p = VectorF(" + std::to_string(p.mX) + ", " + std::to_string(p.mY) + ") ";
    // SetCurrentPosition moves the current position and leaves start and target alone. MoveTo,
    // ZoomTo and RotateTo start from the current value and set a new target; RotateTo(-1) stores 2
    // pi - 1, about 5.28. SetPosition with false keeps the orientation of 1 instead of turning the
    // camera upright.
    ExpectRows(
        {
            {"local c = f.camera c:SetCurrentPosition(VectorF(3, 4)) "
             "return tostring(c:GetPosition() == c:GetCurrentPosition()) .. ' ' .. c:GetPosition().mX .. ' ' .. "
             "tostring(c:GetPositionTarget() == VectorF(3, 4)) .. tostring(c:GetPositionStart() == VectorF(3, 4))",
             "true 3 falsefalse"},
            {at + "local c = f.camera c:SetOrientation(1) c:SetPosition(p, false) return c:GetOrientation()", "1"},
            {"local c = f.camera c:SetPosition(VectorF(1.5, -2)) return tostring(c)", "Camera, position: 1.5, -2"},
            {"local c = f.camera c:MoveTo(VectorF(9, 9)) return c:GetPositionStart().mX .. ' ' .. "
             "c:GetPositionTarget().mX",
             "1.5 9"},
            {"local c = f.camera c:SetZoom(2) c:ZoomTo(3) return c:GetZoomStart() .. ' ' .. c:GetZoomTarget()", "2 3"},
            {"local c = f.camera c:SetOrientation(0.5) c:RotateTo(-1) "
             "return c:GetOrientationStart() .. ' ' .. tostring(math.abs(c:GetOrientationTarget() - (2 * math.pi - 1)) "
             "< 1e-5)",
             "0.5 true"},
            {"local c = f.camera local n = #tostring(c) c:AddShaking(0, 1, 2) c:AddShaking(0, 1, 2, true) return n > 0",
             "true"},
            {"local c = f.camera local o = f.othercamera o:SetPosition(VectorF(7, 8), false) o:SetZoom(4) "
             "c:SetByCamera(o) return tostring(c:GetPosition() == VectorF(7, 8)) .. ' ' .. c:GetZoom()",
             "true 4"},
            {"return classof(f.camera:GetFocusArea())", "RectF"},
            {"local c = f.camera local v = VectorF(0.25, 0.75) "
             "return tostring(c:GetWorldVectorFromRelativeVector(v) == c:GetWorldPointFromRelativePoint(v))",
             "true"},
            {"local t = f.camera:GetControllerZoomedTimer() return type(t) .. ' ' .. t.timeLimit", "table 100"},
            {"local v = f.camera:GetViewportSize() v.mX = 1 return tostring(f.camera:GetViewportSize() == v)", "false"},
        },
        &Run);
    // Without the second argument, SetPosition also turns the camera upright for the gravity at p.
    // Current, start and target orientation all get the new value, so no turn is left to play out.
    Run(at + "f.camera:SetPosition(p)");
    const Camera& camera = Shared<SceneCameras>().mGameCamera;
    EXPECT_NEAR(camera.mOrientation, up, 1e-4f);
    EXPECT_NEAR(camera.mOrientationStart, up, 1e-4f);
    EXPECT_NEAR(camera.mOrientationTarget, up, 1e-4f);
    // The two shakes are the ones the rows added, in that order: the first without the last
    // argument, the second with true.
    EXPECT_EQ(camera.mShakes.count, 2);
    EXPECT_TRUE(camera.mShakes.data[1].mScaleWithZoom);
    EXPECT_FALSE(camera.mShakes.data[0].mScaleWithZoom);

    // A player's camera kept past its player.
    Lua().ClearErrors();
    // The stale camera answers with a zoom of 0 and an empty text. The timer is a plain table and
    // is still handed out.
    EXPECT_EQ(Run("return f.deadcamera:GetZoom() .. ' ' .. tostring(f.deadcamera) .. '|' .. "
                  "type(f.deadcamera:GetControllerZoomedTimer())"),
              "0 |table");
    EXPECT_EQ(LastError(), "attempt to dereference a nil Camera object");
}

// A living construct with empty slots and a construct that has ended answer differently: the first
// gives empty handles and files no error, the second gives nil for its assembly and files one. The
// test goes through both on the same handle.
TEST_F(LuaAssemblyRadarsTest, ConstructsAnswerAndEndWithTheirInterruption)
{
    ExpectRows(
        {
            {"local c = f.construct return c:GetBlueprintName() .. ' ' .. tostring(c) .. ' ' .. c:GetID()",
             "Crate Construct, BP name: Crate 0"},
            {"local p = f.construct:GetApproxPos() return p.mX .. ' ' .. p.mY .. ' ' .. tostring(f.construct:IsRed())",
             "5 6 false"},
            {"return f.construct:GetControllerWhoAddedThisConstruct():GetID() == f.controller:GetID()", "true"},
        },
        &Run);
    Lua().ClearErrors();
    EXPECT_EQ(Run("local a = f.construct:GetAssembly() local h = f.construct:GetHologramAssembly() "
                  "return classof(a) .. ' ' .. classof(h) .. ' ' .. a:GetID() .. ' ' .. h:GetID()"),
              "Assembly Assembly 0 0");
    EXPECT_EQ(Lua().GetErrorCount(), 0) << "an empty slot is an empty handle, not a dead one";
    // The link is cut in the engine, behind the script's back. The getter must still return a
    // Controller value for the null pointer, without an error.
    w->mConstruct->mController = nullptr;
    EXPECT_EQ(Run("return classof(f.construct:GetControllerWhoAddedThisConstruct())"), "Controller");
    EXPECT_EQ(Lua().GetErrorCount(), 0);

    Run("scene:InterruptConstruct(f.construct)");
    SceneConstructs& constructs = Shared<SceneConstructs>();
    // If the interruption has not removed the construct yet, it is deleted here, so f.construct is
    // stale for the check below in either case.
    if (constructs.GetConstructIndex(w->mConstruct) >= 0)
        constructs.DeleteConstruct(constructs.GetConstructIndex(w->mConstruct));
    EXPECT_EQ(Run("local c = f.construct return c:GetBlueprintName() .. '|' .. c:GetID() .. '|' .. "
                  "tostring(c:IsRed()) .. '|' .. tostring(c:GetAssembly())"),
              "|0|false|nil");
    EXPECT_EQ(LastError(), "attempt to dereference a nil Construct object");
}

// The scene hands out its script camera and the camera in use, which is the
// edit camera while editing.
TEST_F(LuaAssemblyRadarsTest, TheSceneHandsOutItsScriptCameraAndTheCameraInUse)
{
    SceneCore& s = S();
    // The edit mode belongs to the shared scene, so its old value is kept and put back at the end
    // for the tests that follow.
    const bool editing = EditModeOf(s).mEditMode;
    // Different zooms tell the cameras apart. GetCamera() gives the script camera even while
    // editing, and GetFinalCamera() follows the mode. Both values are exact in binary, so they
    // print without rounding.
    Shared<SceneCameras>().mCamera.mZoom = 3.5f;
    Shared<SceneCameras>().mEditCamera.mZoom = 7.25f;
    EditModeOf(s).mEditMode = true;
    EXPECT_EQ(Run("return scene:GetCamera():GetZoom()"), "3.5");
    EXPECT_EQ(Run("return scene:GetFinalCamera():GetZoom()"), "7.25");
    EXPECT_EQ(Run("return classof(scene:GetCamera())"), "Camera");
    EditModeOf(s).mEditMode = editing;
}

// nil and a dead handle are accepted as "no object", and the call answers false. A number is
// neither, fits no form of the method and raises an error, which pcall turns into false. Sets and
// blueprint of a dead assembly are nil.
TEST_F(LuaAssemblyRadarsTest, NilAndStaleArgumentsCountAsNone)
{
    ExpectRows(
        {
            {"return tostring(f.walker:MountToJoint(nil, f.eye, VectorF(0, 0), true))", "false"},
            {"return tostring(f.walker:UnmountAssembly(nil))", "false"},
            {"return tostring(f.walker:IsMountedToAssembly(f.deadassembly))", "false"},
            {"return tostring(f.deadassembly:MOSet()) .. ' ' .. tostring(f.deadassembly:JointSet()) .. ' ' .. "
             "tostring(f.deadassembly:GetBlueprint())",
             "nil nil nil"},
            {"return (pcall(f.walker.UnmountAssembly, f.walker, 5))", "false"},
        },
        &Run);
}

}  // namespace
}  // namespace SLV::test
