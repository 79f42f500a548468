// The edit pages' clipboards: sound sets and their lists, the by-weight
// values, the scene's activity and the edited blueprint's poses, and the
// terrain-object placing settings, on the game's current scene.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assembly/Activity.h"
#include "assembly/Assembly.h"
#include "assembly/Blueprint.h"
#include "audio/SoundSet.h"
#include "common/LuaClassTables.h"
#include "common/Paths.h"
#include "common/PrivateCopy.h"
#include "common/SharedGame.h"
#include "common/SharedOwners.h"
#include "editor/EditorFrame.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "persistence/SceneUndo.h"
#include "physics/materials/MaterialMan.h"
#include "script/LuaMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneRuntime.h"

namespace SLV {
namespace {

// Runs the editor clipboards on the shared game from two sides: directly in C++ through Clips(),
// and as Lua chunks through Run(), which executes them on the current scene's Lua state. SetUp
// hooks mFrame into the game, so a script's slv calls reach the same clipboards that the C++ side
// reads. gtest builds a new fixture for each case, so the clipboards begin empty, but the game,
// its scene and the global options outlast the case. Whatever a case changes there has to be put
// back, partly by TearDown and partly by the case itself.
class EditorClipboardsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = &test::SharedGame();
        mGame->SetShellHooks(&mFrame, nullptr, nullptr);
        // The global config is pointed at a member of this fixture, so the old pointer is kept for
        // TearDown; otherwise it would dangle once the case is over.
        mSavedConfig = gUserConfig;
        gUserConfig = &mConfig;
        mSavedEdited = EditModeOf(test::CoreOf(*mGame->mCurrentScene)).mEditAssembly;
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed. The scene must let go of mAssembly here,
        // and the game of mFrame and the config just below, while all of them still exist.
        EditModeOf(test::CoreOf(*mGame->mCurrentScene)).mEditAssembly = mSavedEdited;
        mGame->SetShellHooks(nullptr, nullptr, nullptr);
        gUserConfig = mSavedConfig;
    }
    EditorClipboards& Clips() { return mFrame.mClipboards; }
    // Runs a chunk and gives its top result as text, so a boolean is compared as "true" or
    // "false". A failure comes back as "(error) ..." or "(failed)" and does not fail the case by
    // itself; a caller that drops the result will not notice it.
    std::string Run(const std::string& chunk)
    {
        LuaMan& lua = *RuntimeOf(test::CoreOf(*mGame->mCurrentScene)).mLuaMan;
        std::string text = "(failed)";
        if (lua.RunString(chunk, true))
            text = lua_isnil(lua.mLuaState, -1) ? "nil" : luaL_tolstring(lua.mLuaState, -1, nullptr);
        else if (lua_isstring(lua.mLuaState, -1))
            text = std::string("(error) ") + lua_tostring(lua.mLuaState, -1);
        // The text has been copied by now. luaL_tolstring leaves its string on the stack and its
        // pointer holds only while that string lives, so the stack must not be cleared earlier.
        lua.ClearStack();
        return text;
    }
    // An edited blueprint whose joints have the given poses, each "name=angle".
    Blueprint& Edited(const std::vector<std::pair<std::string, std::vector<std::string>>>& joints)
    {
        // Replacing the assembly destroys the one from the previous call, so a Blueprint reference
        // returned earlier must not be used after this.
        mAssembly = std::make_unique<Assembly>();
        for (const auto& [name, poses] : joints)
        {
            BlueprintJoint* joint = mAssembly->mBlueprint.mJoints.AddNew();
            joint->mName = name;
            for (const std::string& pose : poses)
            {
                JointPose* p = joint->mPoses.AddNew();
                // "Walk=10" becomes the name "Walk" and the angle 10. The '=' is required: without
                // it the search gives npos, npos + 1 wraps to 0, and stof is handed the whole
                // string, which throws for a plain name.
                p->mName = pose.substr(0, pose.find('='));
                p->mAngle = std::stof(pose.substr(pose.find('=') + 1));
            }
        }
        EditModeOf(test::CoreOf(*mGame->mCurrentScene)).mEditAssembly = mAssembly.get();
        return mAssembly->mBlueprint;
    }
    // Writes one joint's poses in list order, such as "Idle 1=0,Walk=10", so one string comparison
    // checks names, order and angles together. The %g format prints 10.0f as 10.
    static std::string Poses(const Blueprint& blueprint, int32_t joint)
    {
        const PoseList& poses = blueprint.mJoints.data[joint]->mPoses;
        std::string text;
        for (int32_t i = 0; i < poses.GetCount(); ++i)
        {
            char angle[32];
            std::snprintf(angle, sizeof(angle), "%g", poses.GetAngleAt(i));
            text += (i ? "," : "") + poses.GetName(i) + "=" + angle;
        }
        return text;
    }

    SLVGame* mGame = nullptr;
    EditorFrame mFrame{test::SharedGame()};
    UserConfig mConfig;
    UserConfig* mSavedConfig = nullptr;
    Assembly* mSavedEdited = nullptr;  // the scene's own, put back after the case
    // Owns the edited assembly; the scene's edit mode holds only a raw pointer to it.
    std::unique_ptr<Assembly> mAssembly;
};

// ---- Sound sets

TEST_F(EditorClipboardsTest, SoundSetsAndTheirListsPasteWhatWasCopied)
{
    EXPECT_EQ(Run("return slv:EdyCopySoundSetSaved()"), "false");
    EXPECT_EQ(Run("return slv:EdyCopySoundSetListSaved()"), "false");
    // With nothing copied yet a paste adds nothing, and a null set or null list is ignored instead
    // of counting as a copy.
    SoundSetMan empty;
    Clips().EdyPasteSoundSet(&empty);
    Clips().EdyCopySoundSet(nullptr);
    Clips().EdyPasteSoundSet(nullptr);
    EXPECT_EQ(empty.count, 0);
    EXPECT_FALSE(Clips().EdyCopySoundSetSaved());

    SoundSet source;
    source.SetName("thud");
    source.SetVolume(0.25f);
    // Copied from C++ but queried from Lua, which shows that both sides see one clipboard.
    Clips().EdyCopySoundSet(&source);
    EXPECT_EQ(Run("return slv:EdyCopySoundSetSaved()"), "true");
    // Into an empty list: the only, selected set; a second paste goes after it.
    Clips().EdyPasteSoundSet(&empty);
    // An assertion rather than an expectation, because the next lines index data[0].
    ASSERT_EQ(empty.count, 1);
    EXPECT_EQ(empty.selected, 0);
    EXPECT_EQ(empty.data[0]->mName, "thud");
    EXPECT_EQ(empty.data[0]->mVolume, 0.25f);
    Clips().EdyPasteSoundSet(&empty);
    EXPECT_EQ(empty.count, 2);
    EXPECT_EQ(empty.selected, 1);

    // The copied list holds two sets named "thud". Pasting it over a list with one set leaves two,
    // not three, so a list paste replaces the contents where a single-set paste adds to them.
    Clips().EdyCopySoundSetList(&empty);
    SoundSetMan target;
    target.Add()->SetName("other");
    Clips().EdyPasteSoundSetList(&target);
    ASSERT_EQ(target.count, 2);
    EXPECT_EQ(target.data[1]->mName, "thud");
    EXPECT_TRUE(Clips().EdyCopySoundSetListSaved());
}

// Scripts hand in checked values: nil, or a set or list already gone, counts
// as none and leaves the clipboards as they were.
TEST_F(EditorClipboardsTest, ScriptsPassCheckedSetsAndAGoneOneCountsAsNone)
{
    LuaMan& lua = *RuntimeOf(test::CoreOf(*mGame->mCurrentScene)).mLuaMan;
    // The added set is copied and pasted back into its own list, which makes two, and then the
    // whole list is copied. The globals light, sets and kept stay in the Lua state for the chunks
    // below.
    EXPECT_EQ(Run("light = scene:AddLight(VectorF(0, 0), 10)\n"
                  "sets = light:GetSoundSets()\n"
                  "kept = sets:Add() kept:SetName('hum')\n"
                  "slv:EdyCopySoundSet(kept) slv:EdyPasteSoundSet(sets) slv:EdyCopySoundSetList(sets)\n"
                  "slv:EdyCopySoundSet(nil) slv:EdyPasteSoundSet(nil)\n"
                  "return sets:GetCount()"),
              "2");
    // Passing nil is allowed and reports no error, unlike the gone values further down.
    EXPECT_EQ(lua.GetErrorCount(), 0);

    // Deleting the light takes its sound sets with it, while the Lua globals kept and sets still
    // refer to them.
    ASSERT_EQ(Run("scene:DeleteLight(light) return true"), "true");
    // Both calls get a gone value. Each one reports an error without stopping the chunk, so the
    // last statement still returns that a set is saved.
    EXPECT_EQ(Run("slv:EdyCopySoundSet(kept) slv:EdyPasteSoundSetList(sets) return slv:EdyCopySoundSetSaved()"),
              "true");
    EXPECT_EQ(lua.GetErrorCount(), 2) << "one report for each gone value";
    // The copies made before the light went are whole.
    SoundSetMan target;
    Clips().EdyPasteSoundSetList(&target);
    ASSERT_EQ(target.count, 2);
    EXPECT_EQ(target.data[0]->mName, "hum");
    Clips().EdyPasteSoundSet(&target);
    ASSERT_EQ(target.count, 3);
    EXPECT_EQ(target.data[2]->mName, "hum");
    // The Lua manager belongs to the shared scene, so the two expected errors are removed before
    // another case counts its own.
    lua.ClearErrors();
}

// Every name of slv through the class-table driver: good calls give their
// results, wrong arguments are refused and change nothing. The calls save,
// load and delete through the game, so they run in a private data folder.
TEST(EditorClipboards, SlvsTableRunsInAPrivateDataFolder)
{
    // gtest skips names that begin with DISABLED_ unless told otherwise, so an ordinary run leaves
    // that case to this one. The string has to follow any renaming of the case.
    EXPECT_TRUE(test::RunInPrivateCopy("EditorClipboardsTest.DISABLED_EveryNameOfSlvHolds"));
}

TEST_F(EditorClipboardsTest, DISABLED_EveryNameOfSlvHolds)
{
    LuaMan& lua = *RuntimeOf(test::CoreOf(*mGame->mCurrentScene)).mLuaMan;
    // Builds a global table with one live object of each kind the calls need. Its name is the
    // "fixture" passed to the driver below.
    ASSERT_EQ(Run("fixture = { slv = slv, light = scene:AddLight(VectorF(0, 0), 10) }\n"
                  "fixture.sets = fixture.light:GetSoundSets() fixture.set = fixture.sets:Add()\n"
                  "return fixture.set ~= nil"),
              "true");
    const test::ClassTableResult result =
        test::RunClassTable(lua, "SLVGame", "fixture", false, test::SourceDir() + "/tests/game/lua");
    // ADD_FAILURE does not end the case, so the whole list is reported and the clean-up at the end
    // still runs.
    for (const std::string& failure : result.mFailures)
        ADD_FAILURE() << failure;
    // Errors left in the Lua manager also fail the case, even when the driver itself listed no
    // failure.
    for (int32_t i = 0; i < lua.GetErrorCount(); ++i)
        ADD_FAILURE() << lua.GetErrorEntry(i).mText;
    // The light goes first, while the table can still name it; then the table is dropped and
    // collected so no script value for it lingers in the shared state.
    Run("scene:DeleteLight(fixture.light) fixture = nil collectgarbage()");
    lua.ClearErrors();
}

TEST_F(EditorClipboardsTest, ByWeightValuesCopyUnlessNegativeAndPasteToEveryMaterial)
{
    EXPECT_EQ(Run("return slv:EdyCopySoundSetPitchBWSaved()"), "false");
    // A negative maximum means there is no value to copy, so the clipboard stays unsaved.
    SoundSet negative;
    negative.mPitchByWeightMax = -2.0f;
    Clips().EdyCopySoundSetPitchBW(&negative);
    EXPECT_FALSE(Clips().EdyCopySoundSetPitchBWSaved());

    SoundSet source;
    source.mPitchByWeightMax = 1.5f;
    source.mPitchByWeightMinWeight = 10.0f;
    source.mPitchByWeightMaxWeight = 90.0f;
    source.mVolumeByWeightMin = 0.5f;
    // Pitch and volume have separate clipboards, each with its own copy call and saved flag.
    Clips().EdyCopySoundSetPitchBW(&source);
    Clips().EdyCopySoundSetVolumeBW(&source);
    EXPECT_EQ(Run("return slv:EdyCopySoundSetPitchBWSaved()"), "true");
    EXPECT_EQ(Run("return slv:EdyCopySoundSetVolumeBWSaved()"), "true");

    // The paste-to-all calls take no list; they work on the materials of the current manager. The
    // global pointer is kept here and put back only after the local manager's scope has ended.
    MaterialMan* saved = gMaterialMan;
    {
        MaterialMan materials;
        // Two materials, so a paste that stopped after the first would show. Each gets one sound
        // set, since the checks below read data[0].
        for (int i = 0; i < 2; ++i)
            materials.AddNew()->GetSoundSets()->Add();
        Clips().EdyPasteSoundSetPitchBWToAll();
        Clips().EdyPasteSoundSetVolumeBWToAll();
        for (int i = 0; i < 2; ++i)
        {
            const SoundSet& set = *materials.data[i]->GetSoundSets()->data[0];
            EXPECT_EQ(set.mPitchByWeightMax, 1.5f);
            EXPECT_EQ(set.mPitchByWeightMaxWeight, 90.0f);
            EXPECT_EQ(set.mVolumeByWeightMin, 0.5f);
        }
    }
    gMaterialMan = saved;
}

// ---- The activity

TEST_F(EditorClipboardsTest, TheActivityPastesTheLastCopyWithOneUndoPoint)
{
    Scene& holder = *mGame->mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneUndo& undo = test::OwnerOf<SceneUndo>(holder);
    ASSERT_TRUE(RuntimeOf(scene).mActivity);
    const std::string script = RuntimeOf(scene).mActivity->mScript;
    // Nothing has been copied yet, so this paste must leave the script alone.
    Run("slv:EdyPasteActivity()");
    EXPECT_EQ(RuntimeOf(scene).mActivity->mScript, script);

    RuntimeOf(scene).mActivity->mScript = "first";
    Run("slv:EdyCopyActivity()");
    RuntimeOf(scene).mActivity->mScript = "second";
    Run("slv:EdyCopyActivity()");
    // A third text, different from both copies, so the paste visibly changes the script and the
    // result tells which copy it used.
    RuntimeOf(scene).mActivity->mScript = "changed";
    // The shared scene may already hold undo points, so the check compares with this count instead
    // of a fixed number.
    const int32_t points = undo.mUndo.mSnapshots.count;
    Run("slv:EdyPasteActivity()");
    EXPECT_EQ(RuntimeOf(scene).mActivity->mScript, "second");
    EXPECT_EQ(undo.mUndo.mSnapshots.count, points + 1);
    EXPECT_EQ(undo.mUndoLabel, "Paste Activity");
    RuntimeOf(scene).mActivity->mScript = script;
}

// ---- Blueprint poses

TEST_F(EditorClipboardsTest, ThePoseIndexListSelectsEachValidPoseOnce)
{
    // The case has not set up a blueprint of its own yet, and a copy takes nothing.
    Run("slv:EdyCopyBlueprintPoses('0')");
    EXPECT_TRUE(Clips().mPoseClipboard.empty());
    Edited({{"knee", {"Idle 1=0", "Walk=10", "Run=20"}}, {"hip", {"Idle 1=1"}}});
    struct Case
    {
        const char* mList;
        std::vector<int32_t> mSelection;
    };
    // Indices refer to the three poses of "knee", 0 to 2, and the selection keeps the order of the
    // list, so 2 comes before 0. In the second list the repeated 1 is dropped, 9 and -1 are out of
    // range, and " 2" with its leading space is not taken. A number too large for an integer is
    // passed over and the 0 after it still counts.
    const Case cases[] = {
        {"2,x,0,,1", {2, 0}},
        {"1,1,9,-1, 2", {1}},
        {"99999999999999999999999999,0", {0}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        Clips().EdyCopyBlueprintPoses(c.mList);
        EXPECT_EQ(Clips().mPoseClipboardSelection, c.mSelection) << c.mList;
    }
    // The last list selected nothing, yet both joints are here: the clipboard holds the angles of
    // every pose, and the selection alone says which ones a paste uses.
    ASSERT_EQ(Clips().mPoseClipboard.size(), 2u);
    // A joint with fewer poses copies 0 for the ones it lacks.
    EXPECT_EQ(Clips().mPoseClipboard[1].mAngles, (std::vector<float>{1.0f, 0.0f, 0.0f}));
    // Of the three names only "Run" matches the capital R, giving index 2. An empty search text
    // matches them all.
    Run("slv:EdyCopyBlueprintPosesByString('R')");
    EXPECT_EQ(Clips().mPoseClipboardSelection, std::vector<int32_t>{2});
    Run("slv:EdyCopyBlueprintPosesByString('')");
    EXPECT_EQ(Clips().mPoseClipboardSelection, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(EditorClipboardsTest, PastedPosesFollowTheSourceOrder)
{
    Edited({{"knee", {"Idle 1=0", "Walk=10", "Jump=15", "Run=20"}}});
    Clips().EdyCopyBlueprintPoses("0,1,2,3");
    // The target has Idle 1 and Run: Walk goes after Idle 1, Jump after
    // Walk; Idle 1 and Run take the copied angles.
    Blueprint& target = Edited({{"knee", {"Idle 1=5", "Run=30", "Sit=7"}}, {"other", {"Idle 1=2", "Run=3", "Sit=4"}}});
    // The source assembly was destroyed when the target was made, so the paste works entirely from
    // the clipboard's own copies.
    Run("slv:EdyPasteBlueprintPoses()");
    EXPECT_EQ(Poses(target, 0), "Idle 1=0,Walk=10,Jump=15,Run=20,Sit=7");
    // "other" is not in the source but still gains Walk and Jump, three poses plus two, so that
    // all joints keep the same number of poses.
    EXPECT_EQ(target.mJoints.data[1]->mPoses.GetCount(), 5);
    EXPECT_EQ(target.mJoints.selected, 0);

    // No earlier source pose in the target: after its last pose.
    Edited({{"knee", {"Idle 1=0", "Wave=9"}}});
    // Only Wave is selected. The source pose before it, Idle 1, is missing from the target, so
    // there is no place to insert after.
    Clips().EdyCopyBlueprintPoses("1");
    Blueprint& other = Edited({{"knee", {"Sit=1", "Lie=2"}}});
    Run("slv:EdyPasteBlueprintPoses()");
    EXPECT_EQ(Poses(other, 0), "Sit=1,Lie=2,Wave=9");
}

TEST_F(EditorClipboardsTest, NoOverwritePasteKeepsExistingPoses)
{
    Edited({{"knee", {"Idle 1=0", "Walk=10"}}, {"ghost", {"Idle 1=0", "Walk=1"}}});
    Clips().EdyCopyBlueprintPoses("0,1");
    // Both copied poses exist here already, so nothing may change. "ghost" has no joint in the
    // target and "hip" none in the source, and neither may upset the paste.
    Blueprint& target = Edited({{"hip", {"Idle 1=3", "Walk=4"}}, {"knee", {"Idle 1=5", "Walk=6"}}});
    // Starts on "hip", so that the move to "knee" at index 1 can be seen.
    target.mJoints.selected = 0;
    Run("slv:EdyPasteBlueprintPosesNoOverwrite()");
    EXPECT_EQ(Poses(target, 1), "Idle 1=5,Walk=6");
    EXPECT_EQ(Poses(target, 0), "Idle 1=3,Walk=4");
    // Only the selected joint moved to the pasted one.
    EXPECT_EQ(target.mJoints.selected, 1);
    EditModeOf(test::CoreOf(*mGame->mCurrentScene)).mEditAssembly = nullptr;
    Run("slv:EdyPasteBlueprintPoses() slv:EdyPasteBlueprintPosesNoOverwrite()");
}

// ---- Placing settings

TEST_F(EditorClipboardsTest, PlacingSettingsReadBackWhatThePagesSet)
{
    SLVConfig& options = *gSLVOptions;
    EXPECT_EQ(Run("slv:EdySetTOsPlacingRandom(false) return slv:EdyGetTOsPlacingRandom()"), "false");
    EXPECT_EQ(Run("slv:EdySetTOsPlacingSizeMin(VectorF(50, 60)) slv:EdySetTOsPlacingSizeMax(VectorF(150, 160)) "
                  "local a, b = slv:EdyGetTOsPlacingSizeMin(), slv:EdyGetTOsPlacingSizeMax() "
                  "return a.mX .. ',' .. a.mY .. ',' .. b.mX .. ',' .. b.mY"),
              "50,60,150,160");
    EXPECT_EQ(Run("slv:EdySetTOsPlacingOrientationMin(-30) slv:EdySetTOsPlacingOrientationMax(45) "
                  "return slv:EdyGetTOsPlacingOrientationMin() .. ',' .. slv:EdyGetTOsPlacingOrientationMax()"),
              "-30,45");
    // mBlue is the third component of the first colour and mAlpha the fourth of the second, hence
    // 3 and 8. Lua needs no space between the closing bracket and the return that follows it.
    EXPECT_EQ(Run("slv:EdySetTOsColorizeColor1(ColorRGBA(1, 2, 3, 4)) slv:EdySetTOsColorizeColor2(ColorRGBA(5, 6, 7, 8))"
                  "return slv:EdyGetTOsColorizeColor1().mBlue .. ',' .. slv:EdyGetTOsColorizeColor2().mAlpha"),
              "3,8");
    // Reads the options directly, to show that the setters wrote to the global settings and not to
    // a copy that only the getters see.
    EXPECT_FALSE(options.mTOsPlacingRandom);
    EXPECT_EQ(options.mTOsPlacingSizeMax, VectorF(150, 160));
    EXPECT_EQ(options.mTOsColorizeColor2, ColorRGBA(5, 6, 7, 8));
    // The options outlast the case, so the placing values are put back for whatever runs next.
    options.mTOsPlacingRandom = true;
    options.mTOsPlacingSizeMin = options.mTOsPlacingSizeMax = VectorF(100, 100);
    options.mTOsPlacingOrientationMin = options.mTOsPlacingOrientationMax = 0.0f;
}

}  // namespace
}  // namespace SLV
