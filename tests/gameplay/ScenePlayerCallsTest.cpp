// The scene's script calls on players, game controllers, cameras and
// gravity, through real Lua on the program's one set-up scene, with pads as
// SDL's virtual joysticks known to the real input manager.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>
#include <memory>
#include <string>

#include "PlayersInputFixture.h"
#include "app/JoystickState.h"
#include "assembly/Assembly.h"
#include "common/SharedOwners.h"
#include "gameplay/Controller.h"
#include "gameplay/ControllerList.h"
#include "gameplay/SceneCameraFraming.h"
#include "gameplay/SceneContent.h"
#include "gameplay/ScenePlayers.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/grid/WorldGrid.h"
#include "script/LuaMan.h"
#include "script/bind/CurrentScene.h"
#include "script/bind/LuaFields.h"
#include "world/PileScene.h"
#include "world/SceneCameras.h"
#include "world/SceneEditMode.h"
#include "world/SceneFields.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"

namespace SLV {
namespace {

// Runs Lua scripts against the shared scene and checks both what they return and what they change
// in the C++ objects. Global hands a C++ object to Lua, Run demands that a script succeeds, and
// Eval turns an expression into text for comparison. Results and failure messages come back
// through the same channel, which Text reads. Lua globals outlive a single script, so a handle
// stored by one Run is used by later calls, even after its object has been deleted. Tests put back
// the shared state they change, partly in TearDown.
class ScenePlayerCallsTest : public test::PlayersInputTest
{
protected:
    void SetUp() override
    {
        PlayersInputTest::SetUp();
        mCurrent = std::make_unique<CurrentScene>(*NamesOf(mCore)->mScene);
        // A message left by an earlier test would otherwise be taken for the outcome of this one's
        // first script.
        RuntimeOf(mCore)->mLuaMan->ClearErrors();
    }
    void TearDown() override
    {
        mCurrent.reset();
        // Gravity belongs to the shared scene, so both the strength and the radial flag are put
        // back for the tests that follow.
        test::Shared<SceneFields>().ResetGravity();
        ListsOf(mCore)->mWorldGrid.mRadialGravity = false;
        PlayersInputTest::TearDown();
    }

    lua_State* State() const { return RuntimeOf(mCore)->mLuaMan->mLuaState; }
    template <typename T>
    void Global(const char* name, T* object)
    {
        // The globals table is pushed as the target and popped at the end, which leaves the Lua
        // stack at its former height.
        lua_pushglobaltable(State());
        SetLuaField(State(), -1, name, object);
        lua_pop(State(), 1);
    }
    // A failed assertion leaves only this helper, not the calling test, so the lines after a
    // failed Run are still executed.
    void Run(const std::string& script) { ASSERT_TRUE(RuntimeOf(mCore)->mLuaMan->RunString(script, true)) << Text(); }
    // The text a failing script left, or the value a script returned.
    std::string Text()
    {
        std::string text;
        RuntimeOf(mCore)->mLuaMan->GetError(text);
        return text;
    }
    // Going through tostring lets nil, booleans and numbers be compared as text. Success is not
    // asserted: a failing expression returns its error message, which then shows up in the
    // comparison.
    std::string Eval(const std::string& expression)
    {
        RuntimeOf(mCore)->mLuaMan->RunString("return tostring(" + expression + ")", true);
        return Text();
    }
    // A bodiless assembly for the queries, tagged "Kelvan" unless said otherwise.
    Assembly* Body(VectorF at, int32_t frame, const std::string& tag = "Kelvan")
    {
        Assembly* a = test::Shared<SceneContent>().LoadAssemblyFromLibrary({});
        EXPECT_NE(a, nullptr);
        if (!a)
            return nullptr;
        // There are no MOs to give a position, so it is set by hand and marked as valid for the
        // distance queries.
        a->mApproxPos = at;
        a->mApproxPosValid = true;
        // Frame 0 serves as a body from the scene file, a later frame as one built in play.
        a->mCreationFrame = frame;
        a->mBlueprint.mTags.Add(tag);
        return a;
    }

    std::unique_ptr<CurrentScene> mCurrent;
};

TEST_F(ScenePlayerCallsTest, ControllersAreAddedQueriedRespawnedAndDeleted)
{
    SceneCore& s = *mCore;
    Assembly* body = Body({0.0f, 0.0f}, 0);
    Global("body", body);
    Run("c = scene:AddController(body, true, true, 7)");
    // New controllers are added at the end of the list, so the last entry is the one the script
    // just made.
    Controller* added = RuntimeOf(s).mControllers->At(RuntimeOf(s).mControllers->Count() - 1);
    EXPECT_EQ(Eval("c:GetID()"), std::to_string(added->mID));
    EXPECT_EQ(added->mAssemblyLinked, body);
    EXPECT_TRUE(added->mIsPlayer && added->mIsOnThisComputer);

    // The humans in list order: the fixture's two players, then the new one.
    Run("local t = scene:GetHumanControllers() ids = '' for i = 1, #t do ids = ids .. t[i]:GetID() .. ' ' end");
    EXPECT_EQ(Eval("ids"),
              std::to_string(mP1->mID) + " " + std::to_string(mP2->mID) + " " + std::to_string(added->mID) + " ");
    // The list holds four controllers although only three are human. GetController counts from 0,
    // unlike Lua's own tables, so 3 is the new one and 4 is past the end.
    EXPECT_EQ(Eval("scene:GetControllersCount()"), "4");
    EXPECT_EQ(Eval("scene:GetController(3):GetID()"), std::to_string(added->mID));
    EXPECT_EQ(Eval("scene:GetController(4)"), "nil");
    EXPECT_EQ(Eval("scene:GetControllerByID(-1)"), "nil");

    // Dead and living bodies split by the flag.
    Assembly* dead = Body({3.0f, 0.0f}, 0);
    dead->mDead = true;
    // Without the flag both bodies are found; true picks the living one and false the dead one.
    EXPECT_EQ(Eval("#scene:GetAssembliesByTag('Kelvan')"), "2");
    EXPECT_EQ(Eval("scene:GetAssembliesByTag('Kelvan', true)[1]:GetID()"), std::to_string(body->mID));
    EXPECT_EQ(Eval("scene:GetAssembliesByTag('Kelvan', false)[1]:GetID()"), std::to_string(dead->mID));

    // The only local human with a body: all dead once its body dies.
    mPlayers->DeleteController(mP1);
    mPlayers->DeleteController(mP2);
    // The fixture must not keep pointers to deleted controllers.
    mP1 = mP2 = nullptr;
    EXPECT_EQ(Eval("scene:GetAllHumanControllersAreDead()"), "false");
    body->mDead = true;
    EXPECT_EQ(Eval("scene:GetAllHumanControllersAreDead()"), "true");

    // A body built in play wins over a nearer one from the scene file, within the team.
    added->mTeamTag = "red";
    added->mAssemblyPosition = VectorF(0.0f, 0.0f);
    Body({1.0f, 0.0f}, 0);
    Assembly* built = Body({90.0f, 0.0f}, 40);
    Assembly* otherTeam = Body({50.0f, 0.0f}, 80);
    otherTeam->mTeamTag = "blue";
    // The frame-0 body is only 1 away and the built one 90, yet the built one is chosen. The blue
    // body is newer and nearer than that, but its team does not match "red".
    EXPECT_EQ(Eval("scene:GetAssemblyToRespawn(c):GetID()"), std::to_string(built->mID));
    EXPECT_EQ(Eval("scene:GetAssemblyToRespawn(nil)"), "nil");
    Global("other", otherTeam);
    // Respawning makes the same choice as the query above, so the controller gets the built body
    // and not the one passed in.
    EXPECT_EQ(Eval("scene:RespawnController(c, other)"), "true");
    EXPECT_EQ(added->mAssemblyLinked, built) << "the second argument is not used";

    // Every library blueprint to one controller marks it; nil does nothing.
    EXPECT_FALSE(added->mHasCheatedBPs);
    Run("scene:LoadAllBlueprintsToController(c) scene:LoadAllBlueprintsToController(nil)");
    EXPECT_TRUE(added->mHasCheatedBPs);

    // The Lua variable still holds its handle after the controller is gone. Only the first
    // deletion reports true; later calls must take the stale handle quietly, returning false or
    // nil or doing nothing.
    Run("stale = scene:AddController(nil, false, false, 0) first = scene:DeleteController(stale)");
    EXPECT_EQ(Eval("first"), "true");
    EXPECT_EQ(Eval("scene:DeleteController(stale)"), "false");
    EXPECT_EQ(Eval("scene:GetAssemblyToRespawn(stale)"), "nil");
    Run("scene:DetachGameController(stale) scene:LoadAllBlueprintsToController(stale)");

    // A number where a handle is expected matches no form.
    EXPECT_FALSE(RuntimeOf(s).mLuaMan->RunString("scene:DeleteController(3)", true));
    EXPECT_NE(Text().find("No matching overload"), std::string::npos);
    EXPECT_FALSE(RuntimeOf(s).mLuaMan->RunString("scene:AddController(5, true, true, 0)", true));
    EXPECT_NE(Text().find("No matching overload"), std::string::npos);
}

TEST_F(ScenePlayerCallsTest, TheKelvanSitsDownOnTheNearestFreeVoluntarySeat)
{
    SceneCore& s = *mCore;
    test::ClearScenePhysics(s);
    // The call under test takes no argument, so one remaining player leaves no doubt about whose
    // body is to sit down.
    mPlayers->DeleteController(mP2);
    mP2 = nullptr;
    Assembly* kelvan = Body({0.0f, 0.0f}, 0);
    MO* torso = test::AddBox(s, {0.0f, 0.0f}, 1.0f);
    ASSERT_TRUE(kelvan && torso);
    torso->mName = "Torso";
    kelvan->AddMO(torso);
    // Ties the body to the player; until then it is just another assembly in the scene.
    mP1->LinkAssembly(kelvan);

    // Two vehicles; the nearer one has a seat that is not voluntary and one that is.
    auto vehicle = [&](VectorF at) {
        Assembly* v = Body(at, 0, "Vehicle");
        MO* hull = test::AddBox(s, at, 2.0f);
        v->AddMO(hull);
        return std::make_pair(v, hull);
    };
    auto seat = [&](Assembly* v, MO* hull, VectorF local, bool voluntary) {
        Joint* j = ListsOf(s).mJoints.Add();
        // Only the A side of the joint is filled in. With no MO on the B side the seat counts as
        // free, and sitting down fills mMOB.
        j->mMOA = hull;
        j->mPointA = local;
        j->mIsMountJoint = true;
        j->mVoluntary = voluntary;
        // The joint is made known to both the hull and its assembly, besides being in the scene's
        // joint list.
        hull->AddJoint(j);
        v->AddJoint(j);
        return j;
    };
    auto [nearer, nearHull] = vehicle({5.0f, 0.0f});
    auto [farther, farHull] = vehicle({40.0f, 0.0f});
    // This seat lies at x = 5 - 0.5 = 4.5, nearer to the Kelvan at 0 than the voluntary one at
    // 5.5. Distance alone would pick it, so the test shows that the voluntary flag is applied
    // first. The third seat, at 40, is voluntary but too far to win.
    seat(nearer, nearHull, VectorF(-0.5f, 0.0f), false);
    Joint* free = seat(nearer, nearHull, VectorF(0.5f, 0.0f), true);
    seat(farther, farHull, VectorF(0.0f, 0.0f), true);

    Run("scene:PutKelvanInsideVehicle()");
    EXPECT_EQ(free->mMOB, torso);
    EXPECT_TRUE(free->mIsMountJoint);
    // The torso started at x = 0. It is compared with the seat's own world point, so the check
    // does not depend on where the vehicle stands.
    EXPECT_NEAR(torso->mPosition.mX, free->GetWorldPositionA().mX, 1e-4f) << "the Kelvan moved to its seat";
    EXPECT_NEAR(torso->mPosition.mY, free->GetWorldPositionA().mY, 1e-4f);
}

TEST_F(ScenePlayerCallsTest, GameControllersAttachAndDetach)
{
    const int32_t first = AttachPad();
    const int32_t second = AttachPad();
    ASSERT_TRUE(first > 0 && second > 0);
    Global("p1", mP1);
    Global("p2", mP2);
    Run("local t = scene:GetGameControllers() ids = '' for i = 1, #t do ids = ids .. t[i] .. ' ' end");
    // Device 0, the keyboard and mouse, comes first, followed by the pads with the newest in
    // front.
    EXPECT_EQ(Eval("ids"), "0 " + std::to_string(second) + " " + std::to_string(first) + " ");
    EXPECT_EQ(Eval("scene:IsNoGameControllerAttachedYet()"), "true");
    EXPECT_EQ(Eval("scene:GetGameControllerType(0)"), "3");
    EXPECT_EQ(Eval("scene:GetGameControllerType(" + std::to_string(first) + ")"),
              std::to_string(mInput->GetControllerType(first)));

    // The keyboard and mouse: input mode 0 becomes 3; a second controller cannot take it.
    mP1->mGameControllerType = 0;
    EXPECT_EQ(Eval("scene:AttachGameController(0, p1)"), "true");
    EXPECT_TRUE(mP1->mHasKeyboardMouse);
    EXPECT_EQ(mP1->mGameControllerType, 3);
    EXPECT_EQ(Eval("scene:AttachGameController(0, p2)"), "false");
    EXPECT_EQ(Eval("scene:GetControllerWithGameControllerAttached(0):GetID()"), std::to_string(mP1->mID));
    EXPECT_EQ(Eval("scene:IsNoGameControllerAttachedYet()"), "false");

    // A pad the input manager knows; one it does not know is refused, and so is a negative device.
    EXPECT_EQ(Eval("scene:AttachGameController(" + std::to_string(first) + ", p2)"), "true");
    EXPECT_EQ(mP2->mGameControllerID, first);
    EXPECT_EQ(Eval("scene:AttachGameController(" + std::to_string(second + 50) + ", p2)"), "false");
    EXPECT_EQ(Eval("scene:AttachGameController(-1, p2)"), "false");
    EXPECT_EQ(Eval("scene:GetControllerWithGameControllerAttached(" + std::to_string(first) + "):GetID()"),
              std::to_string(mP2->mID));

    Run("scene:DetachGameController(p1)");
    // Zero is also the device number of the keyboard and mouse, so the ID alone cannot tell
    // detached from attached to them; mHasKeyboardMouse makes the difference.
    EXPECT_EQ(mP1->mGameControllerID, 0);
    EXPECT_FALSE(mP1->mHasKeyboardMouse);
    EXPECT_EQ(mP1->mGameControllerType, 0);

    // Only while the scene's controller-input flag is on, and a free pad with input.
    mPlayers->mGameHasInput = false;
    EXPECT_EQ(Eval("scene:GetFreeGameControllerWithActiveInput()"), "-1");
    mPlayers->mGameHasInput = true;
    // The first pad is still attached to p2, which leaves this one as the only free pad with a
    // button down.
    Button(second, 0, true);
    EXPECT_EQ(Eval("scene:GetFreeGameControllerWithActiveInput()"), std::to_string(second));
    // Of two pads with input, one held by Steam comes first; the attached one is never free.
    Run("scene:DetachGameController(p2)");
    Button(first, 0, true);
    EXPECT_EQ(Eval("scene:GetFreeGameControllerWithActiveInput()"), std::to_string(second)) << "the newer pad first";
    // The handle moves the older pad ahead of the newer one. Once it is attached to p2 it is no
    // longer free, and the answer goes back to the second pad although the handle is still set.
    mInput->GetJoystick(first)->mSteamHandle = 0x51;
    EXPECT_EQ(Eval("scene:GetFreeGameControllerWithActiveInput()"), std::to_string(first));
    EXPECT_EQ(Eval("scene:AttachGameController(" + std::to_string(first) + ", p2)"), "true");
    EXPECT_EQ(Eval("scene:GetFreeGameControllerWithActiveInput()"), std::to_string(second));
    // The handle and both buttons are undone so that no pad is left with input.
    mInput->GetJoystick(first)->mSteamHandle = 0;
    Button(first, 0, false);
    Button(second, 0, false);
}

TEST_F(ScenePlayerCallsTest, CamerasFrameAssembliesAndGravityTurnsVectorsAndAngles)
{
    SceneCore& s = *mCore;
    Camera& script = test::Shared<SceneCameras>().mCamera;
    test::Shared<SceneCameraFraming>().SetUseCamera(false, true);
    // With one argument the influence is eased: the timer runs with a limit of 0.5 towards the
    // target 1. With false as the second argument, as in the later call, it is 1 at once and no
    // timer runs.
    Run("scene:SetUseCamera(true)");
    EXPECT_TRUE(script.mInfluenceTimer.GetPlaying());
    EXPECT_FLOAT_EQ(script.mInfluenceTimer.mTimeLimit, 0.5f);
    EXPECT_EQ(script.mInfluenceTarget, 1.0f);
    Run("scene:SetUseCamera(false) scene:SetUseCamera(true, false)");
    EXPECT_EQ(script.mInfluence, 1.0f);
    EXPECT_FALSE(script.mInfluenceTimer.GetPlaying());
    EXPECT_EQ(Eval("scene:GetUseCamera()"), "true");

    // The camera in use: the edit camera in edit mode, the transition camera in a transition, else the game camera.
    SceneCameras& cameras = test::Shared<SceneCameras>();
    // The cameras are shared, so their positions are kept here and restored after the loop.
    // Meanwhile x = 1, 2 or 3 tells which camera was returned.
    const VectorF kept[] = {cameras.mEditCamera.mPosition, cameras.mTransitionCamera.mPosition,
                            cameras.mGameCamera.mPosition};
    cameras.mEditCamera.mPosition = VectorF(1.0f, 0.0f);
    cameras.mTransitionCamera.mPosition = VectorF(2.0f, 0.0f);
    cameras.mGameCamera.mPosition = VectorF(3.0f, 0.0f);
    const struct
    {
        bool edit, in, out;
        const char* x;
    } finals[] = {{true, true, false, "1"}, {false, true, false, "2"}, {false, false, true, "2"}, {false, false, false, "3"}};
    for (const auto& c : finals)
    {
        EditModeOf(s).mEditMode = c.edit;
        StepOf(s).mTransitionIn = c.in;
        StepOf(s).mTransitionOut = c.out;
        EXPECT_EQ(Eval("scene:GetFinalCamera():GetPosition().x"), c.x) << c.edit << c.in << c.out;
    }
    // Besides tidying up, this makes the game camera the final one again, and the framing check
    // below reads its viewport.
    EditModeOf(s).mEditMode = StepOf(s).mTransitionIn = StepOf(s).mTransitionOut = false;
    cameras.mEditCamera.mPosition = kept[0];
    cameras.mTransitionCamera.mPosition = kept[1];
    cameras.mGameCamera.mPosition = kept[2];

    // Two boxes framed: their mean position, the gravity angle there, and a zoom from the
    // box over their outlines in the turned frame, grown by 0.1 and made symmetric.
    test::ClearScenePhysics(s);
    Assembly* a = Body({10.0f, 20.0f}, 0);
    Assembly* b = Body({30.0f, 20.0f}, 0);
    MO* boxA = test::AddBox(s, {10.0f, 20.0f}, 2.0f);
    MO* boxB = test::AddBox(s, {30.0f, 20.0f}, 4.0f);
    a->AddMO(boxA);
    b->AddMO(boxB);
    // The mean of the two positions, (10 + 30) / 2 = 20. The larger box does not pull it to its
    // side.
    const VectorF mean(20.0f, 20.0f);
    float halfW = 0.0f, halfH = 0.0f;
    for (MO* mo : {boxA, boxB})
        for (int32_t i = 0; i < mo->mOutline.count; ++i)
        {
            // The greatest distance to either side counts for both, so the frame stays centred on
            // the mean even though the boxes differ in size.
            halfW = std::max(halfW, std::fabs(mo->mOutline.data[i].mX - mean.mX));
            halfH = std::max(halfH, std::fabs(mo->mOutline.data[i].mY - mean.mY));
        }
    // The margin of 0.1 applies on each side, hence 0.2 over the full width and height.
    const float w = 2.0f * halfW + 0.2f, h = 2.0f * halfH + 0.2f;
    const VectorF view = test::Shared<SceneCameras>().GetFinalCamera().mViewportSize;
    // The box is extended to the viewport's proportions. If it is relatively wider than the view,
    // its width stays and the height follows; otherwise the height stays and the width follows.
    const float area = w / h >= view.mX / view.mY ? w * (w * view.mY / view.mX) : (h * view.mX / view.mY) * h;
    const std::string ids = std::to_string(a->mID) + ", " + std::to_string(b->mID);
    // The call takes exactly eight IDs. Here they include repeats, 9999 and -1, none of which may
    // disturb the result.
    Run("p = VectorF() az = VectorF() scene:GetCameraPositionByAssemblies(p, az, " + ids + ", 9999, " + ids +
        ", -1, -1, -1)");
    EXPECT_EQ(Eval("p.x .. ',' .. p.y"), "20,20");
    EXPECT_NEAR(std::stof(Eval("az.x")), 0.0f, 1e-6f);
    // The zoom grows with the side of a square of equal area and never falls below 0.3: an area of
    // 100 gives 0.4, while anything under 56.25 gives 0.3.
    EXPECT_NEAR(std::stof(Eval("az.y")), std::max(0.3f, 0.04f * std::sqrt(area)), 1e-4f);
    // A nil position is accepted and the second vector is still filled in, replacing its 7. The
    // same two assemblies listed once must give the same zoom as the list with repeats.
    Run("q = VectorF(7, 7) scene:GetCameraPositionByAssemblies(nil, q, " + ids + ", -1, -1, -1, -1, -1, -1)");
    EXPECT_EQ(Eval("q.y == az.y"), "true");
    // One argument short is the binding library's no-match error.
    EXPECT_FALSE(
        RuntimeOf(s).mLuaMan->RunString("scene:GetCameraPositionByAssemblies(p, az, 1, 2, 3, 4, 5, 6, 7)", true));
    EXPECT_NE(Text().find("No matching overload found, candidates:"), std::string::npos);
    EXPECT_FALSE(
        RuntimeOf(s).mLuaMan->RunString("scene:GetCameraPositionByAssemblies(p, 3, 1, 2, 3, 4, 5, 6, 7, 8)", true));
    EXPECT_NE(Text().find("No matching overload found, candidates:"), std::string::npos);

    // A stale MO makes no shards.
    Run("dead = scene:GetMOs()[1]");
    test::Shared<SceneContent>().DeleteMO(boxA);
    // The handle was stored before the MO was deleted. Run demands success, so the call has to
    // pass without a script error.
    Run("scene:EmitShards(dead, 3, 0, 1)");

    // Radial gravity: towards the centre, along +x at the centre itself.
    ListsOf(s).mWorldGrid.mRadialGravity = true;
    ListsOf(s).mWorldGrid.mGravityCentre = VectorF(100.0f, 100.0f);
    ListsOf(s).mWorldGrid.mGravityStrength = 20.0f;
    // At the centre there is no direction to follow, so the full strength of 20 goes along x and y
    // stays 0.
    EXPECT_EQ(Eval("scene:GetGravityAtPoint(VectorF(100, 100)).x"), "20");
    EXPECT_EQ(Eval("scene:GetGravityAtPoint(VectorF(100, 100)).y"), "0");
    // Each plain call is paired with its precise form at a point off the centre. The results are
    // compared as text, so they must agree in every printed digit.
    const char* pairs[][2] = {
        {"GetGravityAtPoint(VectorF(130, 80)).x", "GetGravityAtPointPrecise(VectorF(130, 80)).x"},
        {"GetGravityRotAngleAtPoint(VectorF(130, 80))", "GetGravityRotAngleAtPointPrecise(VectorF(130, 80))"},
        {"RotateVectorForGravity(VectorF(1, 2), VectorF(130, 80)).y",
         "RotateVectorForGravityPrecise(VectorF(1, 2), VectorF(130, 80)).y"}};
    for (const auto& [plain, precise] : pairs)
        EXPECT_EQ(Eval(std::string("scene:") + plain), Eval(std::string("scene:") + precise)) << precise;
    for (const char* angle : {"0", "1", "4", "-2", "9"})
    {
        // Turning an angle and turning it back at the same point must cancel out, apart from whole
        // turns.
        const std::string back = Eval(std::string("scene:UnRotateAngleForGravity(scene:RotateAngleForGravity(") +
                                      angle + ", VectorF(130, 80)), VectorF(130, 80))");
        const float start = std::stof(angle);
        // The angle comes back within one positive turn: -2 becomes about 4.283 and 9 about 2.717,
        // while 4 is unchanged. The second fmod is needed because the first keeps the sign of a
        // negative angle.
        const float expected = std::fmod(std::fmod(start, 6.2831855f) + 6.2831855f, 6.2831855f);
        EXPECT_NEAR(std::stof(back), expected, 1e-4f) << angle;
    }
}

}  // namespace
}  // namespace SLV
