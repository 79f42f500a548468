// The global "scene" as scripts see it in the game scene's Lua state: it
// answers for whichever scene is current, neutrally without one, and its
// methods on the scene's state, objects, edited PS, selected terrain
// objects, layers and spawning keep the rules the editor pages rely on.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "assembly/Assembly.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "editor/SceneEditorCalls.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/settings/SLVConfig.h"
#include "gameplay/SceneContent.h"
#include "gameplay/SceneCopies.h"
#include "gameplay/SceneServices.h"
#include "gameplay/SceneUpdate.h"
#include "particles/PS.h"
#include "persistence/BlueprintFileIO.h"
#include "persistence/BlueprintUndo.h"
#include "physics/Joint.h"
#include "physics/MO.h"
#include "physics/materials/Material.h"
#include "physics/materials/MaterialMan.h"
#include "platform/win/WinApi.h"
#include "script/LuaMan.h"
#include "world/LayerList.h"
#include "world/Light.h"
#include "world/SceneCameras.h"
#include "world/SceneDayLight.h"
#include "world/SceneDrawing.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"
#include "world/SceneFields.h"
#include "world/SceneHTMLElements.h"
#include "world/SceneIdentity.h"
#include "world/SceneLists.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneStep.h"
#include "world/SceneTerrain.h"
#include "world/SceneWorldCalls.h"
#include "world/TO.h"

namespace SLV {
namespace {

// Compares pointers, so an equal copy of the item does not count as held.
template <typename T>
bool Holds(const BasicArray<T*>& list, const T* item)
{
    for (int32_t i = 0; i < list.count; ++i)
        if (list.data[i] == item)
            return true;
    return false;
}

// Works on the shared game rather than a fresh one. SetUp notes how many terrain objects exist,
// and TearDown returns to that number and makes the game scene current again, even when an
// assertion ended the test early.
class SceneScriptObject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        mScene = &mGame->mGameScene;
        // The hooks point into this fixture, so they hold only as long as the fixture lives.
        // TearDown takes them back.
        SetSceneEditorHooks(&mCalls);
        mTOsBefore = Part<SceneTerrain>().mTOs.count;
    }
    void TearDown() override
    {
        // A test may have set the current scene to null or to the menu scene.
        mGame->mCurrentScene = &mGame->mGameScene;
        // Deletes from the end, so the objects that were there before keep their indices. This
        // relies on tests adding theirs after them.
        while (Part<SceneTerrain>().mTOs.count > mTOsBefore)
            Part<SceneTerrain>().DeleteTO(Part<SceneTerrain>().mTOs.count - 1);
        Part<SceneTerrain>().mTOs.selected = -1;
        // mCalls is destroyed with the fixture, and the pointer to it must not stay behind.
        SetSceneEditorHooks(nullptr);
    }

    // The text the chunk returns; "(error) ..." when it raised one.
    std::string Run(const std::string& chunk)
    {
        // Uses the game scene's Lua state whichever scene is current. That lets a test switch
        // mCurrentScene, or set it to null, and still run chunks.
        LuaMan& lua = *RuntimeOf(Core()).mLuaMan;
        std::string text = "(failed)";
        if (lua.RunString(chunk, true))
            text = lua_isnil(lua.mLuaState, -1) ? "nil" : luaL_tolstring(lua.mLuaState, -1, nullptr);
        else if (lua_isstring(lua.mLuaState, -1))
            text = std::string("(error) ") + lua_tostring(lua.mLuaState, -1);
        lua.ClearStack();
        return text;
    }

    // Sets only the object's own selected flag. The primary object is a separate index,
    // mTOs.selected, which a test sets itself when it needs one.
    TO* AddTO(bool selected)
    {
        TO* to = Part<SceneTerrain>().AddTO();
        PutInScene(*to, NamesOf(test::CoreOf(*mScene)));
        to->mSelected = selected;
        return to;
    }

    SLVGame* mGame = nullptr;
    Scene* mScene = nullptr;
    SceneCore& Core() const { return test::CoreOf(*mScene); }
    template <class Owner>
    Owner& Part() const { return test::OwnerOf<Owner>(*mScene); }
    SceneEditorCalls mCalls;
    // Number of terrain objects before the test. The ones beyond it belong to the test and go in
    // TearDown.
    int32_t mTOsBefore = 0;
};

// Sets up state the methods could read or change, removes the current scene, then checks that
// getters give neutral values and setters leave the scene as it was.
TEST_F(SceneScriptObject, WithoutCurrentSceneEveryMethodAnswersNeutrally)
{
    const std::string name = NamesOf(Core()).mName;
    const VectorF centre = Part<SceneFields>().mGravityCenter;
    // This object is visible, selected and primary. STO_GetVisible answering false below therefore
    // comes from the missing scene and not from a missing object.
    TO* to = AddTO(true);
    Part<SceneTerrain>().mTOs.selected = Part<SceneTerrain>().mTOs.count - 1;
    // Taken while the scene is still current, for comparison after the setters have run.
    const struct
    {
        ColorRGBA mFadeEnd;
        int32_t mTexts;
        bool mUseCamera;
    } before{Part<SceneDrawing>().mFullScrFadeEndColor, Part<SceneHTMLElements>().mScreenTexts.count, Part<SceneCameras>().mUseCamera};
    mGame->mCurrentScene = nullptr;

    struct Case
    {
        const char* chunk;
        const char* expected;
    };
    // The neutral answer follows the kind of result: empty text, 0, false, nil or an empty table.
    // The free controller search answers -1 instead, since 0 is itself an index that
    // GetGameControllerType takes.
    const Case cases[] = {
        {"return scene:type()", "Scene"},
        {"return scene:GetName()", ""},
        {"return scene:GetTagsListArray()", ""},
        {"return scene:GetUserListArray()", ""},
        {"local p = scene:GetGravityPoint() return p.mX .. ',' .. p.mY", "0,0"},
        {"local c = scene:GetDayLayersColorInPreviewPic() return c.mRed + c.mGreen + c.mBlue + c.mAlpha", "0"},
        {"return scene:GetPaused()", "false"},
        {"return scene:GetPausedIcoFN()", ""},
        {"return scene:GetGeneralTime()", "0"},
        {"return scene:STO_GetVisible()", "false"},
        {"return scene:STO_GetRingSegments()", "0"},
        {"local c = scene:STO_GetFillColor() return c.mRed + c.mAlpha", "0"},
        {"return scene:LayerGetParallaxFadeOuterZoomLimit()", "0"},
        {"return scene:GetLayersListArray()", ""},
        {"return scene:SAS()", "nil"},
        {"return scene:SPS()", "nil"},
        {"return scene:AddLight(VectorF(1, 1), 5)", "nil"},
        {"return scene:BoomPS('x', VectorF(1, 1))", "nil"},
        {"return scene:SelectJointByIndex(0)", "false"},
        {"return scene:GetSelectedJointIndex()", "0"},
        {"return #scene:GetTags()", "0"},
        {"return scene:GetControllersCount()", "0"},
        {"return scene:AddController(nil, true, true, 0)", "nil"},
        {"return #scene:GetHumanControllers() + #scene:GetGameControllers()", "0"},
        {"return scene:GetGameControllerType(0)", "0"},
        {"return scene:GetFreeGameControllerWithActiveInput()", "-1"},
        {"return scene:GetBPsAddedToControllers()", "nil"},
        {"local g = scene:GetGravityAtPoint(VectorF(1, 1)) return g.x .. ',' .. g.y", "0,0"},
        {"return scene:RotateAngleForGravity(1, VectorF(1, 1))", "0"},
        {"return scene:GetSceneRect('x').mP2.x", "0"},
        {"return scene:GetUseCamera() or scene:IsMenuScene() or scene:GetSceneExists('x')", "false"},
        {"return #scene:GetBlueprintsWithTag('x')", "0"},
        {"return scene:SetSceneUserTagValue('a', 'b', 'c')", "false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.chunk), c.expected) << c.chunk;

    // Setters change nothing and write no message.
    EXPECT_EQ(Run("scene:SetName('Other') scene:SetGravityPoint(VectorF(3, 3)) scene:Pause() "
                  "scene:STO_SetVisible(false) scene:LayerSetLightingType(1) scene:CleanUp() "
                  "scene:FullScrFadeTo(ColorRGBA(1, 2, 3, 4), 0) scene:WriteToScreen('t', VectorF(1, 1), true) "
                  "scene:SetUseCamera(true, false) return 0"),
              "0");
    // These checks read the C++ members directly. The script getters would answer neutrally here
    // and could not show a change.
    EXPECT_EQ(Part<SceneDrawing>().mFullScrFadeEndColor, before.mFadeEnd);
    EXPECT_EQ(Part<SceneHTMLElements>().mScreenTexts.count, before.mTexts);
    EXPECT_EQ(Part<SceneCameras>().mUseCamera, before.mUseCamera);
    EXPECT_EQ(NamesOf(Core()).mName, name);
    EXPECT_EQ(Part<SceneFields>().mGravityCenter, centre);
    EXPECT_FALSE(StepOf(Core()).mPaused);
    // STO_SetVisible(false) ran above with this object selected and primary, yet it is still
    // visible.
    EXPECT_TRUE(to->mVisible);
    // The getters and setters above ran without adding an entry to the error list.
    EXPECT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorCount(), 0);
}

// Gives the two scenes different names, so that the answer tells which of them the global reaches
// after mCurrentScene is switched.
TEST_F(SceneScriptObject, FollowsTheCurrentSceneAndItsPlayState)
{
    Scene& menuHolder = mGame->mMenuScene;
    SceneCore& menu = test::CoreOf(menuHolder);
    NamesOf(menu).mName = "The Menu";
    NamesOf(Core()).mName = "The Game";
    EXPECT_EQ(Run("return scene:GetName()"), "The Game");
    // Only the pointer changes. The chunk still runs in the game scene's Lua state, but the same
    // global now answers for the menu.
    mGame->mCurrentScene = &menuHolder;
    EXPECT_EQ(Run("return scene:GetName()"), "The Menu");
    EXPECT_EQ(Run("return scene == scene"), "true");

    // The menu scene never pauses.
    StepOf(menu).mIsMenuScene = true;
    // Starts out paused, so the call has to clear the flag and not merely leave it alone.
    StepOf(menu).mPaused = true;
    Run("scene:Pause()");
    EXPECT_FALSE(StepOf(menu).mPaused);
    mGame->mCurrentScene = mScene;

    // Play on a running scene neither steps nor counts down.
    StepOf(Core()).mStepOnce = false;
    // Together with mStepOnce this gives known starting values, so that a change made by Play
    // would show.
    StepOf(Core()).mResumeFrames = 0;
    Run("scene:Play()");
    EXPECT_FALSE(StepOf(Core()).mStepOnce);
    EXPECT_EQ(StepOf(Core()).mResumeFrames, 0);
    // The icon stands for the present state: the play picture while running, the pause picture
    // while paused.
    EXPECT_EQ(Run("return scene:GetPausedIcoFN()"), "Editor\\btn_play.png");
    Run("scene:Pause()");
    EXPECT_EQ(Run("return scene:GetPausedIcoFN()"), "Editor\\btn_pause.png");
    Run("scene:Play()");
    EXPECT_FALSE(StepOf(Core()).mPaused);
    // Unlike the call on the running scene above, Play after a pause asks for one step and sets
    // the resume count to 3.
    EXPECT_TRUE(StepOf(Core()).mStepOnce);
    EXPECT_EQ(StepOf(Core()).mResumeFrames, 3);
    // Cleared by hand, so that the shared scene does not carry the step or the countdown into
    // later tests.
    StepOf(Core()).mStepOnce = false;
    StepOf(Core()).mResumeFrames = 0;
}

TEST_F(SceneScriptObject, TagsAreTrimmedAndTheSelectionFollowsRemovals)
{
    StringArray& tags = Part<SceneIdentity>().mTags;
    // Starts from an empty list, so the indices and the array text below depend on this test's
    // tags alone.
    Run("scene:RemoveAllTags()");
    EXPECT_EQ(Run("return scene:AddTag(' Red ')"), "true");
    // A tag is stored trimmed, so the same text again is a duplicate and is refused, as is an
    // empty tag.
    EXPECT_EQ(Run("return scene:AddTag(' Red ')"), "false");
    EXPECT_EQ(Run("return scene:AddTag('')"), "false");
    // HasTag does not trim what it is given: ' Red ' is not found although 'Red' is.
    EXPECT_EQ(Run("return tostring(scene:HasTag(' Red ')) .. tostring(scene:HasTag('Red'))"), "falsetrue");
    EXPECT_EQ(Run("return scene:GetTagsListArray()"), "['Red']");

    // The only tag, selected, removed: no selection.
    Run("scene:TagsSelect(0) scene:RemoveTag('Red')");
    EXPECT_EQ(tags.selected, -1);

    // The first of three removed while the third is selected: the new last.
    Run("scene:AddTag('a') scene:AddTag('b') scene:AddTag('c') scene:TagsSelect(2) scene:RemoveTag('a')");
    // Index 2 was 'c'. With 'a' gone the list is b, c, so the selection has moved to 1 and still
    // means 'c'.
    EXPECT_EQ(Run("return scene:TagsGetSelectedIndex()"), "1");
    // Two tags remain, so 0 and 1 are valid and both of these indices fall outside.
    for (const char* index : {"-5", "2"})
    {
        // Selects a valid tag again before each index, so that the -1 has to come from the call
        // under test.
        Run("scene:TagsSelect(1)");
        Run(std::string("scene:TagsSelect(") + index + ")");
        EXPECT_EQ(tags.selected, -1) << index;
    }
    Run("scene:RemoveAllTags()");
}

// Drives the day timer by hand for the time queries, then fills the author statistics to check
// that the user option decides whether scripts see them.
TEST_F(SceneScriptObject, TimeOfDayAndTheAuthorsText)
{
    Timer& day = Part<SceneDayLight>().mDayLight.mDayTimer;
    const Timer saved = day;
    const bool radial = Part<SceneFields>().mRadialGravity;
    // With radial gravity off the point makes no difference, so GetTimeAtPoint must match
    // GetGeneralTime in each case.
    Part<SceneFields>().mRadialGravity = false;
    struct Case
    {
        float time;
        float period;
        const char* expected;
    };
    // The answer is the time divided by the period, held to at most 1: 30/120 gives 0.25 and
    // 130/120 gives 1. A period of 0 gives 0.
    const Case cases[] = {{30.0f, 120.0f, "0.25"}, {120.0f, 120.0f, "1"}, {130.0f, 120.0f, "1"},
                          {5.0f, 0.0f, "0"}};
    for (const Case& c : cases)
    {
        day.mTime = c.time;
        day.mTimeLimit = c.period;
        EXPECT_EQ(Run("return scene:GetGeneralTime()"), c.expected) << c.time << "/" << c.period;
        EXPECT_EQ(Run("return scene:GetTimeAtPoint(VectorF(7, 9))"), c.expected) << c.time << "/" << c.period;
    }
    // The whole timer is put back, together with the gravity mode, because both belong to the
    // shared scene.
    day = saved;
    Part<SceneFields>().mRadialGravity = radial;

    SceneIdentity& identity = Part<SceneIdentity>();
    // A save of an earlier case may have credited its user already.
    identity.ClearAuthorStatistics();
    // The three lists run in parallel, one entry per author at the same index, so one entry goes
    // into each.
    identity.mAuthors.Add("Ann");
    identity.mAuthorEditCounts.Add(4);
    identity.mAuthorEditSeconds.Add(10.0f);
    ASSERT_NE(gSLVOptions, nullptr);
    // With the option off, the list and the current user's text stay empty although an author is
    // recorded.
    gSLVOptions->mDoShowUserInfo = false;
    EXPECT_EQ(Run("return scene:GetUserListArray()"), "[]");
    EXPECT_EQ(Run("return scene:GetCurrentUserInfo()"), "");
    gSLVOptions->mDoShowUserInfo = true;
    // The text is percent-encoded: %20 is a space and %23 a number sign, so this reads "Ann # 4 "
    // with the 4 edits from above. Only the first 16 characters are compared.
    EXPECT_EQ(Run("return scene:GetUserListArray()").substr(0, 16), "['Ann%20%23%204%");
    gSLVOptions->mDoShowUserInfo = false;
    identity.ClearAuthorStatistics();
}

TEST_F(SceneScriptObject, LightsJointsAndAssembliesByIndex)
{
    // A radius of 0 is raised to 0.1. The value is a float, so printing it with a double's digits
    // gives 0.10000000149012.
    EXPECT_EQ(Run("local l = scene:AddLight(VectorF(5, 6), 0) return l:GetRadius()"), "0.10000000149012");
    // The new light is found as the last one in the list.
    Light* small = ListsOf(Core()).mLights.mLights.data[ListsOf(Core()).mLights.GetCount() - 1];
    // The light is also filed in layer 0 and is not marked for inclusion in the scene.
    EXPECT_TRUE(Holds(ListsOf(Core()).mLayers.GetLayer(0)->mLights, small));
    EXPECT_FALSE(small->mIncludeInScene);
    Run("scene:AddLight(VectorF(5, 6), 80)");
    Light* large = ListsOf(Core()).mLights.mLights.data[ListsOf(Core()).mLights.GetCount() - 1];
    EXPECT_FLOAT_EQ(large->mRadius, 80.0f);
    Part<SceneContent>().DeleteLight(large);
    Part<SceneContent>().DeleteLight(small);

    std::vector<Joint*> joints;
    for (int i = 0; i < 3; ++i)
        joints.push_back(ListsOf(Core()).mJoints.Add());
    // Asked from the list and not assumed to be 2, since the scene may already hold joints.
    const int32_t third = ListsOf(Core()).mJoints.IndexOf(joints[2]);
    // Both methods act on the joint list, the first one too, despite its name.
    for (const char* method : {"SelectTOByIndex", "SelectJointByIndex"})
    {
        // No selection, and joint editing switched on, so both changes checked below must come
        // from the call.
        ListsOf(Core()).mJoints.selected = -1;
        EditModeOf(Core()).mBlueprintEditJointsOn = true;
        EXPECT_EQ(Run(std::string("return scene:") + method + "(" + std::to_string(third) + ")"), "true");
        EXPECT_EQ(ListsOf(Core()).mJoints.selected, third) << method;
        EXPECT_FALSE(EditModeOf(Core()).mBlueprintEditJointsOn) << method;
        // The count is one past the last index. The call answers false and the earlier selection
        // stays.
        EXPECT_EQ(
            Run(std::string("return scene:") + method + "(" + std::to_string(ListsOf(Core()).mJoints.count) + ")"),
            "false");
        EXPECT_EQ(ListsOf(Core()).mJoints.selected, third) << method;
    }
    for (Joint* joint : joints)
        Part<SceneContent>().DeleteJoint(joint);

    // The selected assembly's MO selection keeps a valid index, else takes 0.
    Assembly* assembly = ListsOf(Core()).mAssemblies.Add();
    ASSERT_NE(assembly, nullptr);
    PutInScene(*assembly, NamesOf(test::CoreOf(*mScene)));
    for (int i = 0; i < 3; ++i)
    {
        MO* mo = Part<SceneContent>().AddMO(false);
        mo->mAssemblyLinked = assembly;
        assembly->mMOs.Add(mo);
    }
    // SAS_SelectMO works on the selected assembly, so the new one, last in the list, is made the
    // selected one.
    ListsOf(Core()).mAssemblies.selected = ListsOf(Core()).mAssemblies.count - 1;
    struct Case
    {
        int32_t before;
        int32_t after;
    };
    // Three MOs allow the indices 0 to 2. An earlier selection of 2 therefore stays, while 5 falls
    // back to 0.
    for (const Case& c : {Case{2, 2}, Case{5, 0}})
    {
        assembly->mSelectedMO = c.before;
        EditModeOf(Core()).mBlueprintEditMOsOn = true;
        Run("scene:SAS_SelectMO(7)");
        EXPECT_EQ(assembly->mSelectedMO, c.after) << c.before;
        // The scene has its own MO selection, counted over the whole scene. It must point at the
        // same object as the assembly's local index.
        EXPECT_EQ(ListsOf(Core()).mMOs.selected, ListsOf(Core()).mMOs.IndexOf(assembly->mMOs.data[c.after]))
            << c.before;
        EXPECT_FALSE(EditModeOf(Core()).mBlueprintEditMOsOn);
    }
    // Looks the assembly up by its ID and compares IDs, which shows that both calls reach the same
    // one.
    EXPECT_EQ(Run("return scene:SAS():GetID() == scene:GetAssemblyByID(" + std::to_string(assembly->mID) +
                  "):GetID()"),
              "true");
    // Copied now, because the assembly may not be read after its deletion.
    const int32_t id = assembly->mID;
    Part<SceneContent>().DeleteAssembly(assembly);
    // The ID of a deleted assembly, a negative one and a very large one all give nil, and the
    // check after the loop shows that no error was recorded.
    for (const std::string& arg : {std::to_string(id), std::string("-1"), std::string("100000")})
        EXPECT_EQ(Run("return scene:GetAssemblyByID(" + arg + ")"), "nil") << arg;
    EXPECT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorCount(), 0);
}

TEST_F(SceneScriptObject, BlueprintEditingModes)
{
    ASSERT_NE(gSLVOptions, nullptr);
    // A reference to the mode itself, so the test can set the starting value and read the result
    // without going through a script.
    int32_t& mode = Part<BlueprintUndo>().mBlueprintEdit.mEditWhat;
    struct Case
    {
        const char* call;
        int32_t modeBefore;
        uint8_t tool;
        int32_t modeAfter;
    };
    // Modes 5 and -1 are refused and become 0. They start from 2, so the change shows. The second
    // method keeps the mode only when it is 1 and the tool is 5: with tool 4, or from mode 0, the
    // new mode is taken.
    const Case cases[] = {
        {"SetBlueprintEditingWhat(3)", 0, 0, 3},
        {"SetBlueprintEditingWhat(5)", 2, 0, 0},
        {"SetBlueprintEditingWhat(-1)", 2, 0, 0},
        {"SetBlueprintEditingWhatIfNotInJoints3DView(2)", 1, 5, 1},  // the turned joint view stays
        {"SetBlueprintEditingWhatIfNotInJoints3DView(2)", 1, 4, 2},
        {"SetBlueprintEditingWhatIfNotInJoints3DView(4)", 0, 5, 4},
    };
    for (const Case& c : cases)
    {
        mode = c.modeBefore;
        gSLVOptions->mBPJointTool = c.tool;
        Run(std::string("scene:") + c.call);
        EXPECT_EQ(mode, c.modeAfter) << c.call << " from " << c.modeBefore;
    }
    // The options are global and the scene is shared, so both values go back to 0 for later tests.
    gSLVOptions->mBPJointTool = 0;
    mode = 0;
}

// Covers two states in which a script asks too early or too late: terrain waiting for its rebuild,
// and an object already deleted.
TEST_F(SceneScriptObject, TerrainQueriesWaitForTheRebuildAndDeadArgumentsReport)
{
    // While the flag is set the query answers false. The test lowers it again by hand.
    EditModeOf(Core()).mTerrainRebuildPending = true;
    EXPECT_EQ(Run("return scene:IsInsideTerrain(VectorF(512, 512))"), "false");
    EditModeOf(Core()).mTerrainRebuildPending = false;

    MO* mo = Part<SceneContent>().AddMO(false);
    ASSERT_NE(mo, nullptr);
    // Lua tables start at 1, so the count is the key of the last MO, the one just added. Being a
    // global, kept outlives the chunk and can be used after the deletion.
    const std::string keep = "kept = scene:GetMOs()[" + std::to_string(ListsOf(Core()).mMOs.count) + "]";
    Run(keep);
    Part<SceneContent>().DeleteMO(mo);
    const int32_t joints = ListsOf(Core()).mJoints.count;
    // The chunk still reaches its return, so a dead or nil argument is reported without stopping
    // the script.
    EXPECT_EQ(Run("scene:DeleteMO(kept) scene:DeleteJoint(nil) scene:ExplodeMO(kept) return 0"), "0");
    EXPECT_EQ(ListsOf(Core()).mJoints.count, joints);
    // Three calls were made, but the list holds one entry. This is an ASSERT because the next line
    // reads entry 0.
    ASSERT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorCount(), 1);
    EXPECT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorEntry(0).mText, "attempt to dereference a nil MO object");
    // A query given the dead object answers nil.
    EXPECT_EQ(Run("return scene:GetMOLinkedAssembly(kept)"), "nil");
    // The Lua state is shared, so the global must not keep the dead object for later tests.
    Run("kept = nil");
}

TEST_F(SceneScriptObject, MaterialSelectionAndItsHistory)
{
    // The scene's material calls act on this local manager, as the checks on its selection show.
    // It has to live until the last of them.
    MaterialMan materials;
    for (const char* name : {"Rock", "Wood", "Ice"})
        materials.AddNew()->mName = name;
    // Index 1 is "Wood", the second of the three added.
    materials.selected = 1;
    MO* mo = Part<SceneContent>().AddMO(false);
    ASSERT_NE(mo, nullptr);
    ListsOf(Core()).mMOs.selected = ListsOf(Core()).mMOs.IndexOf(mo);
    EditModeOf(Core()).mBlueprintEditMOsOn = false;

    // An index of -1 changes nothing in the manager. The page takes over the manager's own
    // selection, which is 1.
    Run("scene:SelectPhysicsMaterial(-1)");
    EXPECT_EQ(materials.selected, 1);
    EXPECT_EQ(Part<SceneServices>().mSelectedMaterial, 1);
    EXPECT_EQ(Run("return scene:SM_GetWhere()"), "one of basic materials");
    // The material on the page comes from the basic list, so there is no MO it belongs to.
    EXPECT_EQ(Run("return scene:SMMO()"), "nil");
    Run("scene:SelectPhysicsMaterial(2)");
    EXPECT_EQ(materials.selected, 2);

    // The selected MO's own material is not the page's: nil, the MO still selected.
    Run("scene:SelectObjectMaterial()");
    // Without a physics material of its own the MO has nothing to show, so SM gives nil and the
    // place text says so.
    mo->SetUsePhysicsMaterial(false);
    EXPECT_EQ(Run("return scene:SM()"), "nil");
    EXPECT_EQ(Run("return scene:SMO():GetID()"), std::to_string(mo->mID));
    EXPECT_EQ(Run("return scene:SM_GetWhere()"), "! NULL MATERIAL !");
    mo->SetUsePhysicsMaterial(true);
    // The MO now points at a material held by the local manager. It is deleted at the end of the
    // test, before the manager goes out of scope.
    mo->mPhysicsMaterial = materials.data[0];
    EXPECT_EQ(Run("return scene:SM_GetWhere()"), "material of obj. in simulation");
    EXPECT_EQ(Run("return scene:SMMO():GetID()"), std::to_string(mo->mID));

    // Redo needs a snapshot two past the current one.
    EXPECT_EQ(Run("return scene:MaterialsCanRedoNow()"), "false");
    // Saving snapshots without stepping back leaves nothing to redo.
    materials.UndoAutoSave("one");
    materials.UndoAutoSave("two");
    EXPECT_EQ(Run("return scene:MaterialsCanRedoNow()"), "false");
    // The selection is stored in the shared scene and would otherwise outlast the local materials.
    Part<SceneServices>().mSelectedMaterial = -1;
    Part<SceneContent>().DeleteMO(mo);
}

// Follows one tree, a root with two children, through copying, adding and deleting children,
// filing under layers and saving to the library.
TEST_F(SceneScriptObject, EditedPSCopyPasteAndTree)
{
    PS* root = Part<SceneContent>().AddBlueprintPS("Root", nullptr, "", 0, false);
    ASSERT_NE(root, nullptr);
    root->AddChildPS()->mName = "one";
    root->AddChildPS()->mName = "two";
    // The new root is last in the list. Making it the selected system lets the script calls below
    // work on it.
    ListsOf(Core()).mPSs.mPSs.selected = ListsOf(Core()).mPSs.mPSs.count - 1;
    EditModeOf(Core()).mBlueprintEditPSsOn = false;
    // Empties the clipboard, which may still hold properties from an earlier test.
    Part<SceneCopies>().mPSPropsClipboard.Clear();

    // Nothing to paste yet.
    root->mBounceOffTerrain = false;
    Run("scene:PastePSPropsToSelected(true)");
    EXPECT_EQ(root->mChildPSs.count, 2);

    Run("scene:CopySelectedPSProps()");
    // Copying took the value false. The flag is now flipped to true, so the paste has to set it
    // back to false, the value kept in copied.
    root->mBounceOffTerrain = !root->mBounceOffTerrain;
    const bool copied = !root->mBounceOffTerrain;
    // With false the paste changes the root's own properties, while both children stay in place
    // and keep their names.
    Run("scene:PastePSPropsToSelected(false)");
    EXPECT_EQ(root->mBounceOffTerrain, copied);
    ASSERT_EQ(root->mChildPSs.count, 2);
    EXPECT_EQ(root->mChildPSs.data[1]->mName, "two");

    // No child is being edited yet, so there is nothing to delete and both children stay.
    Run("scene:EditDelChildPS()");
    EXPECT_EQ(root->mChildPSs.count, 2);
    Run("scene:EditAddChildPS()");
    EXPECT_EQ(root->mChildPSs.count, 3);
    // The new child, third in the list, becomes the edited one. The next delete removes that child
    // and goes back to the root.
    EXPECT_EQ(test::OwnerOf<SceneEditorState>(*mScene).mEditChildPS, root->mChildPSs.data[2]);
    Run("scene:EditDelChildPS()");
    EXPECT_EQ(root->mChildPSs.count, 2);
    EXPECT_EQ(test::OwnerOf<SceneEditorState>(*mScene).mEditChildPS, root);

    // The tree is filed under the layers its systems name; a child's handle
    // changes nothing.
    const int32_t filed = root->mLayerIndex;
    root->mLayer = filed + 1;
    // While a child is edited, SPS gives the child, so the root stays where it is filed.
    test::OwnerOf<SceneEditorState>(*mScene).mEditChildPS = root->mChildPSs.data[0];
    Run("scene:PSLayerChange(scene:SPS())");
    EXPECT_EQ(root->mLayerIndex, filed);
    // With no edited child SPS gives the root, and the whole tree is filed again, each child under
    // its own layer.
    test::OwnerOf<SceneEditorState>(*mScene).mEditChildPS = nullptr;
    Run("scene:PSLayerChange(scene:SPS())");
    EXPECT_EQ(root->mLayerIndex, filed + 1);
    EXPECT_EQ(root->mChildPSs.data[0]->mLayerIndex, root->mChildPSs.data[0]->mLayer);

    EditModeOf(Core()).mBlueprintEditPSsOn = true;
    // One past the last index: the call is refused, and the editing mode is not switched off
    // either.
    EXPECT_EQ(Run("return scene:SelectPSByIndex(" + std::to_string(ListsOf(Core()).mPSs.mPSs.count) + ")"), "false");
    EXPECT_TRUE(EditModeOf(Core()).mBlueprintEditPSsOn);
    EditModeOf(Core()).mBlueprintEditPSsOn = false;
    test::OwnerOf<SceneEditorState>(*mScene).mEditChildPS = nullptr;

    // The edited tree goes to the library under its root's name; an unnamed root saves nothing.
    SceneCopies& copies = Part<SceneCopies>();
    copies.mSaveBPRequested = false;
    // A child is being edited during both saves, yet the root's name decides: empty saves nothing,
    // "Root" names the blueprint.
    test::OwnerOf<SceneEditorState>(*mScene).mEditChildPS = root->mChildPSs.data[1];
    root->mName.clear();
    Run("scene:SaveSelectedPSToPSLib()");
    EXPECT_FALSE(copies.mSaveBPRequested);
    root->mName = "Root";
    Run("scene:SaveSelectedPSToPSLib()");
    // The call leaves a request and a pending assembly behind. The test checks both and then
    // removes them, so neither outlasts it.
    EXPECT_TRUE(copies.mSaveBPRequested);
    EXPECT_EQ(copies.GetPSSaveFolder(), u"Particle Systems");
    Assembly* pending = copies.GetPSSaveAssembly();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->mBlueprint.mName, "Root");
    Part<SceneContent>().DeleteAssembly(pending);
    copies.mSaveBPRequested = false;
    test::OwnerOf<SceneEditorState>(*mScene).mEditChildPS = nullptr;
    Part<SceneContent>().DeletePS(root);
}

// Uses three selected objects of different kinds to show that getters read the primary one and
// setters reach the whole selection, apart from the objects a rule excludes.
TEST_F(SceneScriptObject, SelectedTerrainObjectsReadThePrimaryAndWriteAll)
{
    struct Default
    {
        const char* getter;
        const char* expected;
    };
    // The answers with a scene but no selected object. They differ from those without a scene:
    // visible is true instead of false, and the ring has 1 segment instead of 0.
    const Default defaults[] = {
        {"STO_GetVisible", "true"},          {"STO_GetRingSegments", "1"},     {"STO_GetHeatingMin", "-1"},
        {"STO_GetVectorBorderMinAlpha", "128"}, {"STO_GetTextureWrapX", "1"}, {"STO_GetLayer", "0"},
        {"STO_GetBlender", "0"},
    };
    for (const Default& d : defaults)
        EXPECT_EQ(Run(std::string("return scene:") + d.getter + "()"), d.expected) << d.getter;
    // The four channels add up to 1020, which is 4 times 255, an opaque white.
    EXPECT_EQ(Run("local c = scene:STO_GetFillColor() return c.mRed + c.mGreen + c.mBlue + c.mAlpha"), "1020");

    TO* plain = AddTO(true);
    TO* ring = AddTO(true);
    TO* zone = AddTO(true);
    // Not selected, and last in the list, so the last object is not the primary one here.
    AddTO(false);
    ring->mRingPolygon = true;
    zone->mZoneName = "pit";
    // Counted from the end, the last is the unselected object, then come zone and ring. The
    // primary object is therefore ring, not the first selected one.
    Part<SceneTerrain>().mTOs.selected = Part<SceneTerrain>().mTOs.count - 3;

    ring->mHeating = 2.0f;
    Run("scene:STO_SetHeating(5)");
    for (TO* to : {plain, ring, zone})
        EXPECT_FLOAT_EQ(to->mHeating, 5.0f);
    // Only plain changes. Reading still gives 5, which comes from ring, the primary object.
    plain->mHeating = 1.0f;
    EXPECT_EQ(Run("return scene:STO_GetHeating()"), "5");

    for (TO* to : {plain, ring, zone})
        to->mCollisions = false;
    // Collisions can be switched on for plain alone. The ring polygon and the object with a zone
    // name keep them off.
    Run("scene:STO_SetCollisions(true)");
    EXPECT_TRUE(plain->mCollisions);
    EXPECT_FALSE(ring->mCollisions);
    EXPECT_FALSE(zone->mCollisions);

    // A heating change while editing waits for the timer.
    EditModeOf(Core()).mEditMode = true;
    Timer& heating = Part<SceneFields>().mHeatingTimer;
    // Paused and part of the way through, so the call must both start the timer and set it back to
    // 0.
    heating.mPaused = true;
    heating.mTime = 0.4f;
    Run("scene:STO_SetHeatingMax(3)");
    EXPECT_FALSE(heating.mPaused);
    EXPECT_FLOAT_EQ(heating.mTime, 0.0f);
    EditModeOf(Core()).mEditMode = false;

    // The text arrives percent-encoded, so %20 becomes a space. In the second text the escape is
    // cut short, and the whole text becomes empty.
    Run("scene:STO_SetZoneText('a%20b')");
    EXPECT_EQ(plain->mZoneText, "a b");
    Run("scene:STO_SetZoneText('bad%2')");
    EXPECT_EQ(plain->mZoneText, "");

    // The radius is stored on plain although it is no ring polygon, without changing its segments
    // or turning it into one.
    const int32_t segments = plain->mRingSegments;
    Run("scene:STO_SetRingRadius(7)");
    EXPECT_FLOAT_EQ(plain->mRingRadius, 7.0f);
    EXPECT_EQ(plain->mRingSegments, segments);
    EXPECT_FALSE(plain->mRingPolygon);

    // The name is trimmed. Giving one makes each selected object a zone, which is hidden and has
    // no collisions, including plain, which had them until now.
    Run("scene:STO_SetZoneName(' pit2 ')");
    for (TO* to : {plain, ring, zone})
    {
        EXPECT_EQ(to->mZoneName, "pit2");
        EXPECT_FALSE(to->mVisible);
        EXPECT_FALSE(to->mCollisions);
    }
    EXPECT_EQ(Run("return scene:CreateTO()"), "true");
    // CreateTO only raises a request for the editor. It is withdrawn at once, so that no object is
    // created later in the shared scene.
    EXPECT_TRUE(Part<SceneEditorState>().mEditInput.mReqCreateTO);
    Part<SceneEditorState>().mEditInput.mReqCreateTO = false;
    Run("scene:STO_SetPassParticles(true) scene:STO_SetSlippery(0.5)");
    EXPECT_TRUE(zone->mPassParticles);
    EXPECT_EQ(Run("return scene:STO_GetSlippery()"), "0.5");

    // The blender of every selected object, read from the primary; each flashes again.
    for (TO* to : {plain, ring, zone})
        to->mFlashFrames = to->mFlashFramesLimit;
    Run("scene:STO_SetBlender(3)");
    for (TO* to : {plain, ring, zone})
    {
        EXPECT_EQ(to->mBlender, 3);
        EXPECT_EQ(to->mFlashFrames, 0);
    }
    EXPECT_EQ(Run("return scene:STO_GetBlender()"), "3");
    // Going back to the default material also resets the blender from 3 to 0.
    Run("scene:STO_SetDefaultMaterial()");
    EXPECT_EQ(Run("return scene:STO_GetBlender()"), "0");
}

TEST_F(SceneScriptObject, GroupsAndMetaMapObjectsThroughTheEditor)
{
    EXPECT_EQ(Run("return scene:GroupsGetName()"), "");
    // Two selected terrain objects and one that is not, so a group made from the selection must
    // hold two of the three.
    TO* a = AddTO(true);
    AddTO(true);
    AddTO(false);
    Light* light = ListsOf(Core()).mLights.AddLight(true);
    ASSERT_NE(light, nullptr);
    light->mSelected = true;
    light->mIncludeInScene = true;
    const int32_t groupsBefore = Part<SceneTerrain>().mGroups.count;
    Run("scene:GroupsAdd() scene:GroupsRename('G1')");
    ASSERT_EQ(Part<SceneTerrain>().mGroups.count, groupsBefore + 1);
    EXPECT_EQ(Run("return scene:GroupsGetName()"), "G1");
    // Decoded, the label reads "G1 (2,0,0,1)". The 2 matches the selected terrain objects and the
    // last 1 the selected light.
    EXPECT_NE(Run("return scene:GroupsGetInArray()").find("'G1%20%282%2C0%2C0%2C1%29'"), std::string::npos);
    Run("scene:GroupsSetIncludeWhenSceneIsImported(true)");
    // The include setting shows up in the colours array, where %23 is the encoded number sign
    // before the colour.
    EXPECT_NE(Run("return scene:GroupsGetColorsInArray()").find("'%231E3B2B'"), std::string::npos);
    // Taken out of the selection, so that selecting the group has to bring it back.
    a->mSelected = false;
    EXPECT_EQ(Run("return scene:GroupsSelect(" + std::to_string(Part<SceneTerrain>().mGroups.count - 1) + ")"), "true");
    EXPECT_TRUE(a->mSelected);
    EXPECT_EQ(Run("return scene:GroupsSelect(99)"), "false");
    // Removes the group but not its terrain objects, which TearDown deletes.
    Run("scene:GroupsDel()");
    EXPECT_EQ(Part<SceneTerrain>().mGroups.count, groupsBefore);
    Part<SceneContent>().DeleteLight(light);

    // A meta-map object centred on the point with the name as its zone; the last one goes first.
    DefaultMan<TO>& tos = Part<SceneTerrain>().mTOs;
    const int32_t before = tos.count;
    // An empty name creates nothing.
    Run("scene:CreateMetaMapTO('', VectorF(0, 0))");
    EXPECT_EQ(tos.count, before);
    // Two objects under one name, told apart by their position: the first at -5, the second at 5.
    Run("scene:CreateMetaMapTO('pin.png', VectorF(-5, 0)) scene:CreateMetaMapTO('pin.png', VectorF(5, 0))");
    ASSERT_EQ(tos.count, before + 2);
    EXPECT_TRUE(tos.data[tos.count - 1]->mMetaMap);
    EXPECT_EQ(tos.data[tos.count - 1]->mZoneName, "pin.png");
    Run("scene:DeleteMetaMapTO('pin.png')");
    ASSERT_EQ(tos.count, before + 1);
    // One call removes one object. The remaining one is centred at -5, so the object at 5, added
    // last, was the one deleted.
    const VectorF centre = tos.data[tos.count - 1]->GetCenter();
    EXPECT_NEAR(centre.mX, -5.0f, 1e-3f);
    EXPECT_NEAR(centre.mY, 0.0f, 1e-3f);
}

// Checks which layer changes are refused, which values are replaced, and what the panel answers
// with no layer selected.
TEST_F(SceneScriptObject, LayerPanelRules)
{
    LayerList& layers = ListsOf(Core()).mLayers;
    DefaultMan<Layer>& list = layers.mLayers;
    ASSERT_GT(list.count, 2);
    // Layers are numbered from mLowest upward, and the main layer has number 0. If mLowest is -3,
    // it stands at position 3 in the list.
    const int32_t main = -layers.mLowest;
    const int32_t saved = list.selected;

    list.selected = main;
    EXPECT_EQ(Run("return scene:LayerSelectedIs0()"), "true");
    // The main layer takes no fixed zooming and stays at 0, while the layer after it accepts the
    // same 2.5 below.
    Run("scene:LayerSetFixedZooming(2.5)");
    EXPECT_FLOAT_EQ(list.data[main]->mFixedZooming, 0.0f);
    for (const char* type : {"7", "-1"})
    {
        // A type outside the range is replaced by 3. Starting from 1 shows that the call did
        // change it.
        list.data[main]->mLightingType = 1;
        Run(std::string("scene:LayerSetLightingType(") + type + ")");
        EXPECT_EQ(list.data[main]->mLightingType, 3) << type;
    }

    const int32_t other = main + 1;
    list.selected = other;
    const float factor = list.data[other]->mParallaxFactor;
    // An excessive parallax factor is refused and the old value stays, unlike the lighting type,
    // which gets a substitute.
    Run("scene:LayerSetParallaxFactor(200)");
    EXPECT_FLOAT_EQ(list.data[other]->mParallaxFactor, factor);
    Run("scene:LayerSetFixedZooming(2.5)");
    EXPECT_FLOAT_EQ(list.data[other]->mFixedZooming, 2.5f);
    list.data[other]->mFixedZooming = 0.0f;

    // Writes one mark per layer, so a single comparison covers the whole list. It reads the layers
    // anew on each call.
    auto visible = [&] {
        std::string marks;
        for (int32_t i = 0; i < list.count; ++i)
            marks += list.data[i]->mVisible ? '1' : '0';
        return marks;
    };
    Run("scene:LayersSetAllVisible()");
    const std::string all = visible();
    // With five layers and the chosen one at position 3 this is "00010".
    const std::string one = std::string(size_t(list.count), '0').replace(size_t(other), 1, "1");
    // The first call leaves only this layer visible. The same call again shows all of them.
    Run("scene:LayersChangeVisibleOne(" + std::to_string(other) + ")");
    EXPECT_EQ(visible(), one);
    Run("scene:LayersChangeVisibleOne(" + std::to_string(other) + ")");
    EXPECT_EQ(visible(), all);
    // Both indices lie just outside the list, and neither may change a mark.
    Run("scene:LayersChangeVisible(" + std::to_string(list.count) + ") scene:LayersChangeVisible(-1)");
    EXPECT_EQ(visible(), all);

    // Deleting the main layer or one that holds a terrain object is refused.
    const int32_t count = list.count;
    list.selected = main;
    Run("scene:LayersDel()");
    TO* to = AddTO(false);
    // The object stores the layer's number, which is not its position in the list. AddTO then
    // files it there, so that the layer is in use.
    to->mLayer = list.data[other]->mIndex;
    layers.AddTO(to);
    list.selected = other;
    Run("scene:LayersDel()");
    EXPECT_EQ(list.count, count);
    // Undoes the filing above. The object itself is deleted in TearDown.
    layers.RemoveTO(to);

    // No layer is selected, but there is a scene: the fade limit answers 10 here, where it answers
    // 0 without a current scene.
    list.selected = -1;
    EXPECT_EQ(Run("return scene:LayerGetParallaxFadeOuterZoomLimit()"), "10");
    EXPECT_EQ(Run("local c = scene:LayerGetEditColor() return c.mRed + c.mGreen + c.mBlue"), "0");
    EXPECT_EQ(Run("return scene:LayerGetTOsCount()"), "0");
    list.selected = saved;
}

TEST_F(SceneScriptObject, SpawningNamesAndTheBlueprintEditor)
{
    const int32_t assemblies = ListsOf(Core()).mAssemblies.count;
    // An unknown blueprint still gives an assembly, one with an empty name. The text is therefore
    // "true" followed by nothing.
    EXPECT_EQ(Run("local a = scene:AddAssembly('No Such Blueprint', VectorF(10, 10)) "
                  "return tostring(a ~= nil) .. a:GetName()"),
              "true");
    EXPECT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorCount(), 0);

    // Names that would leave the library folder load nothing.
    for (const char* name : {"..\\\\..\\\\secret", "C:\\\\x", "\\\\x", "a/../../b"})
    {
        const std::string quoted = std::string("'") + name + "'";
        // AddAssembly gives an object for these names too, as it does for an unknown blueprint,
        // while the calls for particle systems give nil.
        EXPECT_EQ(Run("return scene:AddAssembly(" + quoted + ", VectorF(1, 1)) ~= nil"), "true") << name;
        EXPECT_EQ(Run("return scene:AddPS(" + quoted + ", VectorF(1, 1))"), "nil") << name;
        EXPECT_EQ(Run("return scene:AddAssemblyPS(" + quoted + ", VectorF(1, 1))"), "nil") << name;
        EXPECT_EQ(Run("return scene:BoomPS(" + quoted + ", VectorF(1, 1))"), "nil") << name;
    }
    EXPECT_EQ(Run("return scene:BoomPS('', VectorF(1, 1))"), "nil");
    // Although AddAssembly returned objects, the scene's assembly list has not grown.
    EXPECT_EQ(ListsOf(Core()).mAssemblies.count, assemblies);

    // With nothing on the clipboard the paste answers false.
    Part<SceneCopies>().mPSClipboardFull = false;
    EXPECT_EQ(Run("return scene:PasteEditBlueprintPS()"), "false");
    EXPECT_EQ(Run("return scene:GetSaveBlueprintButtonLabel()"), "Save Blueprint");
    EXPECT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorCount(), 0);
}

// A particle-system library file below a sub-folder of "Particle Systems",
// written for the case and removed after it.
TEST_F(SceneScriptObject, SpawnedSystemsComeFromTheLibrary)
{
    namespace fs = std::filesystem;
    // The process ID keeps test programs running at the same time out of each other's folder.
    const std::string sub = "h71_" + std::to_string(getpid());
    const std::string native = win::NativePath(ResolvePath(u"DATA:Particle Systems")) + "/" + sub;
    fs::create_directories(native);
    // A temporary assembly with one system, needed only to write the library file.
    Assembly* maker = ListsOf(Core()).mAssemblies.Add();
    ASSERT_NE(maker, nullptr);
    PutInScene(*maker, NamesOf(test::CoreOf(*mScene)));
    // The blueprint and its system share the name "Spark", which the scripts use to find the file
    // and then read back from the system.
    maker->mBlueprint.mName = "Spark";
    maker->mBlueprint.mPSs.AddNew()->mName = "Spark";
    ASSERT_TRUE(Part<BlueprintFileIO>().BuildAssemblyFromBlueprint(maker, {}));
    File picture;
    // The result is kept and checked after the maker is deleted, so a failed save does not leave
    // the assembly in the scene.
    const bool saved =
        Part<BlueprintFileIO>().SaveBlueprintFile(win::Utf8ToUtf16("Particle Systems\\" + sub), maker, picture, false,
                                                "Solvane Particle System", false, false, RectF());
    Part<SceneContent>().DeleteAssembly(maker);
    ASSERT_TRUE(saved);
    const int32_t assemblies = ListsOf(Core()).mAssemblies.count;
    const int32_t systems = ListsOf(Core()).mPSs.mPSs.count;
    // The backslash is doubled for Lua, which reads it as a single one between the folder and the
    // name.
    const std::string name = "'" + sub + "\\\\Spark'";

    EXPECT_EQ(Run("return scene:AddPS(" + name + ", VectorF(40, 50)):GetName()"), "Spark");
    EXPECT_EQ(Run("return scene:BoomPS(" + name + ", VectorF(40, 50)):GetName()"), "Spark");
    ASSERT_EQ(ListsOf(Core()).mPSs.mPSs.count, systems + 2);
    // AddPS ran first and BoomPS second, so the new systems stand at positions systems and systems
    // + 1.
    PS* boom = ListsOf(Core()).mPSs.mPSs.data[systems + 1];
    EXPECT_TRUE(boom->mEmitBoomRequested);
    EXPECT_TRUE(boom->mDeleteWhenEmpty);
    EXPECT_EQ(boom->GetPositionValue(), VectorF(40, 50));
    // Only the boom is removed once it is empty. The system from AddPS stays until something
    // deletes it.
    EXPECT_FALSE(ListsOf(Core()).mPSs.mPSs.data[systems]->mDeleteWhenEmpty);
    // The temporary assemblies are gone again.
    EXPECT_EQ(ListsOf(Core()).mAssemblies.count, assemblies);
    // Here the assembly itself is the result, so it stays in the list, unlike the temporary ones
    // above.
    EXPECT_EQ(Run("local a = scene:AddAssemblyPS(" + name + ", VectorF(7, 8)) return a ~= nil"), "true");
    EXPECT_EQ(ListsOf(Core()).mAssemblies.count, assemblies + 1);

    Part<SceneContent>().DeleteAssembly(ListsOf(Core()).mAssemblies.data[assemblies]);
    // Goes by the count and not by a fixed number, so it works whatever systems are left after the
    // assembly's deletion.
    while (ListsOf(Core()).mPSs.mPSs.count > systems)
        Part<SceneContent>().DeletePS(ListsOf(Core()).mPSs.mPSs.data[ListsOf(Core()).mPSs.mPSs.count - 1]);
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ignored;
    fs::remove_all(native, ignored);
    EXPECT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorCount(), 0);
}

// Keeps a terrain object in a Lua global, reads it while it is alive, and then shows what the same
// value answers after the object is deleted.
TEST_F(SceneScriptObject, TheSelectedTerrainObjectAsAScriptValue)
{
    EXPECT_EQ(Run("return scene:STO()"), "nil");

    TO* to = AddTO(true);
    // The values set here are the ones the text form must show, among them an empty zone name and
    // a file name stored as UTF-16.
    to->mLayer = 2;
    to->mPhysicsMaterialName = "Rock";
    to->mAtomizable = true;
    to->mVisible = false;
    to->mSlippery = 0.25f;
    to->mZoneName.clear();
    to->mTextureFileName = u"t.png";
    Part<SceneTerrain>().mTOs.selected = Part<SceneTerrain>().mTOs.count - 1;
    struct Case
    {
        const char* chunk;
        const char* expected;
    };
    // The order matters: the first chunk stores the global that the others read. The last one
    // passes an argument GetLayer does not take.
    const Case live[] = {
        {"kept = scene:STO() return tostring(kept)",
         "TO layer: 2; material: \"Rock\"; atomizable: Yes; visible: No; slippery: 0.25; zone name: \"\"; "
         "texture: \"t.png\""},
        {"return kept:GetLayer()", "2"},
        {"return kept:GetMainTexture()", "t.png"},
        {"return kept:GetLayer('x')", "(error) No matching overload found"},
    };
    // Compares only as many characters as are expected, so that more text may follow, as after an
    // error message.
    for (const Case& c : live)
        EXPECT_EQ(Run(c.chunk).substr(0, std::string(c.expected).size()), c.expected) << c.chunk;

    // Deleted by the editor: the kept value reads nothing of it.
    Part<SceneTerrain>().DeleteTO(Part<SceneTerrain>().mTOs.count - 1);
    // The overload error above may have left an entry. Clearing the list makes entry 0 below come
    // from the dead object.
    RuntimeOf(Core()).mLuaMan->ClearErrors();
    const Case dead[] = {
        {"return kept:GetLayer()", "0"},
        {"return kept:GetMainTexture()", ""},
    };
    for (const Case& c : dead)
    {
        // Reading the dead object gives the neutral value of its type, 0 or empty text, and
        // reports the error apart from it.
        EXPECT_EQ(Run(c.chunk), c.expected) << c.chunk;
        ASSERT_GE(RuntimeOf(Core()).mLuaMan->GetErrorCount(), 1) << c.chunk;
        EXPECT_EQ(RuntimeOf(Core()).mLuaMan->GetErrorEntry(0).mText, "attempt to dereference a nil TO object")
            << c.chunk;
    }
    // Turning the dead value into text gives an empty string instead of raising an error.
    EXPECT_EQ(Run("return tostring(kept)"), "");
    Run("kept = nil");
}

}  // namespace
}  // namespace SLV
