// The game's script-editing switches as scripts reach them, and the start of
// the external editor for the edited blueprint's script.
#include "game/SLVGame.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <lua.hpp>

#include "assembly/Assembly.h"
#include "common/ScriptState.h"
#include "common/SharedOwners.h"
#include "foundation/Drives.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/SLVConfig.h"
#include "game/BlueprintScriptEditing.h"
#include "game/EditingSwitches.h"
#include "game/FrameClock.h"
#include "particles/PS.h"
#include "platform/luaide/LuaIde.h"
#include "platform/win/WinApi.h"
#include "script/LuaMan.h"
#include "ui/EditWindowMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneEditorState.h"

namespace SLV {
namespace {

namespace fs = std::filesystem;

// Checks the editing switches by calling them directly and through Lua, then starts an external
// editor on the edited blueprint's script, with small shell scripts playing the editor. Results
// are read from the game's clock, the scene's editor state, the process records and the options
// object. The options are never handed to the game, yet its switches write to them, so they act as
// shared state. In the editor tests the scene must point at a blueprint before the start, and
// running editors are ended before their folder is removed.
class ScriptEditingMethodsTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse, so logger and options exist for
    // the whole life of the game.
    SLVLogger mLogger;
    SLVConfig mOptions;
    SLVGame mGame;
};

TEST_F(ScriptEditingMethodsTest, TimeSpeedIsKeptWithinFiveToFiveHundredPercent)
{
    struct Case
    {
        float percent;
        float speed;
        float shown;
    };
    // Each row gives the percent set, the resulting time scale and the percent read back. 1000 is
    // cut to 500 and gives scale 5.0; 33.3 keeps its scale of 0.333 but reads back as 33; a NaN
    // ends at the lower limit like any value that is too small.
    const Case cases[] = {
        {1.0f, 0.05f, 5.0f},    {1000.0f, 5.0f, 500.0f}, {50.0f, 0.5f, 50.0f},
        {33.3f, 0.333f, 33.0f}, {-20.0f, 0.05f, 5.0f},   {std::numeric_limits<float>::quiet_NaN(), 0.05f, 5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.percent);
        mGame.mEditingSwitches->SetTimeSpeed(c.percent);
        // The scale comes from a decimal fraction and is compared with a tolerance; the percent
        // read back is a whole number and must match exactly.
        EXPECT_NEAR(mGame.mClock.mTimeScale, c.speed, 1e-6f);
        EXPECT_EQ(mGame.mEditingSwitches->GetTimeSpeed(), c.shown);
    }
}

TEST_F(ScriptEditingMethodsTest, TenQuickSavePathClicksShowTheUserInfo)
{
    // Nine clicks, then the five seconds run out: the count starts again.
    for (int i = 0; i < 9; ++i)
        mGame.mEditingSwitches->OnBlueprintSavePathClick();
    EXPECT_FALSE(mGame.mEditingSwitches->GetDoShowUserInfo());
    mGame.mClock.mRunningTime = 5.5f;
    mGame.mEditingSwitches->OnBlueprintSavePathClick();
    // The late click sets the clock back to zero and itself counts as the first of a new series.
    EXPECT_EQ(mGame.mClock.mRunningTime, 0.0f);
    EXPECT_FALSE(mGame.mEditingSwitches->GetDoShowUserInfo());

    // Together with the click that restarted the count these make nine, still one short.
    for (int i = 0; i < 8; ++i)
        mGame.mEditingSwitches->OnBlueprintSavePathClick();
    EXPECT_FALSE(mGame.mEditingSwitches->GetDoShowUserInfo());
    // Just inside the five seconds, so this tenth click counts and turns the display on.
    mGame.mClock.mRunningTime = 4.9f;
    mGame.mEditingSwitches->OnBlueprintSavePathClick();
    EXPECT_TRUE(mGame.mEditingSwitches->GetDoShowUserInfo());

    // It stays on.
    mGame.mClock.mRunningTime = 60.0f;
    mGame.mEditingSwitches->OnBlueprintSavePathClick();
    EXPECT_TRUE(mOptions.mDoShowUserInfo);
}

TEST_F(ScriptEditingMethodsTest, ChildSystemsAreChosenDepthFirst)
{
    // root: a (a1, a2), b
    PS root;
    // Sets the link to the parent too, which the step up to the parent follows. The returned
    // pointers are kept while more children are added, so the list must not move its elements as
    // it grows.
    auto addChild = [](PS* parent) {
        PS* child = parent->mChildPSs.AddNew();
        child->mParentPS = parent;
        return child;
    };
    PS* a = addChild(&root);
    PS* a1 = addChild(a);
    PS* a2 = addChild(a);
    PS* b = addChild(&root);
    Scene& holder = *mGame.mCurrentScene;
    SceneCore& scene = test::CoreOf(holder);
    SceneEditorState& editorState = test::OwnerOf<SceneEditorState>(holder);

    // Without a system being edited only the view is refreshed.
    mGame.mEditingSwitches->GoEditChildPSInTree(1);
    EXPECT_EQ(editorState.mEditChildPS, nullptr);
    EXPECT_TRUE(editorState.mPSEditViewRefresh);

    EditModeOf(scene).mEditedPS = &root;
    // Position in this array is the index in the tree: 0 is the root, 1 is a, then both children
    // of a, and b comes only at 4, after the whole branch of a.
    PS* const expected[] = {&root, a, a1, a2, b};
    for (int i = 0; i < 5; ++i)
    {
        // Cleared each round, so that every call has to ask for the refresh itself.
        editorState.mPSEditViewRefresh = false;
        mGame.mEditingSwitches->GoEditChildPSInTree(i);
        EXPECT_EQ(editorState.mEditChildPS, expected[i]) << i;
        EXPECT_TRUE(editorState.mPSEditViewRefresh);
    }
    // Out of range keeps the selection.
    mGame.mEditingSwitches->GoEditChildPSInTree(5);
    mGame.mEditingSwitches->GoEditChildPSInTree(-1);
    EXPECT_EQ(editorState.mEditChildPS, b);

    // Index 3 is a2. The first step up gives a, the second the root, and the third stays there
    // because the root has no parent.
    mGame.mEditingSwitches->GoEditChildPSInTree(3);
    mGame.mEditingSwitches->GoEditParentPS();
    EXPECT_EQ(editorState.mEditChildPS, a);
    mGame.mEditingSwitches->GoEditParentPS();
    mGame.mEditingSwitches->GoEditParentPS();
    EXPECT_EQ(editorState.mEditChildPS, &root);
    // The systems are locals of this test while the game lives on in the fixture, so the scene
    // must not keep pointers to them.
    EditModeOf(scene).mEditedPS = nullptr;
    editorState.mEditChildPS = nullptr;
}

TEST_F(ScriptEditingMethodsTest, ScriptsReachTheSwitchesThroughTheGameClass)
{
    test::ScriptState lua;
    lua_State* state = lua.State();
    ASSERT_NE(state, nullptr);
    lua.SetGlobal("game", &mGame);
    // The flags are gathered before the click on the save path, so the last one is still false.
    // The final four calls run with no system or blueprint set by this test and only have to
    // finish without a Lua error.
    const char* script = R"lua(
        game:SetTimeSpeed(1000)
        speed = game:GetTimeSpeed()
        game:SetBlueprintEditScriptsChangeDetectedDoSaveBlueprint(true)
        game:SetBlueprintEditScriptsChangeDetectedDoResetScene(true)
        game:SetBlueprintEditScriptsChangeDetectedDoRunScript(true)
        game:SetBlueprintEditScriptsChangeDetectedExtraScript("print(%22hi%22)%0Ascene:Reset()")
        extra = game:GetBlueprintEditScriptsChangeDetectedExtraScript()
        game:SetShowAllRadars(true)
        game:SetShowBPDebugWiresInGameMode(true)
        flags = tostring(game:GetBlueprintEditScriptsChangeDetectedDoSaveBlueprint()) ..
                tostring(game:GetBlueprintEditScriptsChangeDetectedDoResetScene()) ..
                tostring(game:GetBlueprintEditScriptsChangeDetectedDoRunScript()) ..
                tostring(game:GetShowAllRadars()) .. tostring(game:GetShowBPDebugWiresInGameMode()) ..
                tostring(game:GetDoShowUserInfo())
        game:OnBlueprintSavePathClick()
        game:GoEditChildPSInTree(0)
        game:GoEditParentPS()
        game:BlueprintEditExternalScript()
    )lua";
    // On failure the error message lies on top of the Lua stack and is printed with the assertion.
    ASSERT_EQ(luaL_dostring(state, script), 0) << lua_tostring(state, -1);
    EXPECT_EQ(lua.Global<float>("speed"), 500.0f);
    // The extra script is passed percent-encoded and read back decoded: %22 becomes a quote and
    // %0A a line break.
    EXPECT_EQ(lua.Global<std::string>("extra"), "print(\"hi\")\nscene:Reset()");
    EXPECT_EQ(lua.Global<std::string>("flags"), "truetruetruetruetruefalse");
    EXPECT_TRUE(mOptions.mShowAllRadars);
    EXPECT_TRUE(mOptions.mShowBPDebugWiresInGameMode);
    EXPECT_EQ(mOptions.mLastActionString, "Editing Blueprint Script");
}

// The edited blueprint's script opened in an "editor" that records its arguments.
class ExternalScriptTest : public ScriptEditingMethodsTest
{
protected:
    void SetUp() override
    {
        mFolderName = "tmp_ide_" + std::to_string(getpid());
        // The folder lies under the data folder because the blueprint's script path is given
        // relative to it.
        mNative = win::NativePath(ResolvePath(u"DATA:" + win::Utf8ToUtf16(mFolderName)));
        fs::remove_all(mNative);
        fs::create_directories(mNative);
        const std::string editor = mNative + "/editor";
        std::ofstream(editor) << "#!/bin/sh\n"
                                 "dir=$(dirname \"$0\")\n"
                                 "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"$dir/argv.tmp\"\n"
                                 "mv \"$dir/argv.tmp\" \"$dir/argv.txt\"\n"
                                 "while :; do sleep 0.05; done\n";
        // A script needs execute permission to be started; the stream above is a temporary and has
        // already closed the file.
        chmod(editor.c_str(), 0755);
        luaide::SetEditorCommandForTests(editor);
        // Spaces, quotes and a semicolon would split or alter the path if a shell read it, and the
        // backslash has to become a native separator.
        mBlueprint.mScriptObject.mScriptPath = win::Utf8ToUtf16(mFolderName) + u"\\My \"Kelvan\"; rm -rf x.lua";
        EditModeOf(test::CoreOf(*mGame.mCurrentScene)).mEditAssembly = &mBlueprint;
    }
    void TearDown() override
    {
        mGame.mScriptEditing->TerminateExternalEditors();
        // mBlueprint belongs to this derived fixture and is destroyed before mGame, so the scene
        // must let go of it here.
        EditModeOf(test::CoreOf(*mGame.mCurrentScene)).mEditAssembly = nullptr;
        luaide::UnsetEditorCommandForTests();
        std::error_code ignored;
        fs::remove_all(mNative, ignored);
    }
    // Waits up to about ten seconds, 1000 rounds of 10 ms, for the renamed file. If it does not
    // appear the result is an empty string, which fails the comparison in the caller.
    std::string WaitForArguments() const
    {
        const std::string file = mNative + "/argv.txt";
        for (int i = 0; i < 1000 && !fs::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Assembly mBlueprint;
    std::string mFolderName;
    std::string mNative;
};

TEST_F(ExternalScriptTest, TheEditorGetsTheScriptsFullPathAndEndsAtExit)
{
    mGame.mScriptEditing->StartExternalEditor(mGame.mCurrentScene);
    EXPECT_EQ(mOptions.mLastActionString, "Editing Blueprint Script");
    ASSERT_EQ(mGame.mScriptEditing->mExternalProcesses.count, 1);
    // Copied now, because ending the editor sets the id in the record to zero.
    const int32_t pid = mGame.mScriptEditing->mExternalProcesses.data[0].mProcessId;
    EXPECT_GT(pid, 0);
    // The leading 1 is the argument count: the whole path arrived as a single argument, with its
    // quotes and semicolon unchanged.
    EXPECT_EQ(WaitForArguments(), "1\n" + mNative + "/My \"Kelvan\"; rm -rf x.lua");

    mGame.mScriptEditing->TerminateExternalEditors();
    EXPECT_EQ(mGame.mScriptEditing->mExternalProcesses.data[0].mProcessId, 0);
    // Signal 0 delivers nothing and only asks whether the process exists; a nonzero result means
    // it does not.
    EXPECT_NE(kill(pid, 0), 0);
    // The records stay.
    EXPECT_EQ(mGame.mScriptEditing->mExternalProcesses.count, 1);
}

TEST_F(ExternalScriptTest, AnEditorTheUserClosesIsCollectedAtTheNextFrame)
{
    const std::string quick = mNative + "/quick";
    // Unlike the editor from SetUp this one has no loop and exits as soon as it has written its
    // file.
    std::ofstream(quick) << "#!/bin/sh\necho done > \"$(dirname \"$0\")/argv.txt\"\n";
    chmod(quick.c_str(), 0755);
    luaide::SetEditorCommandForTests(quick);
    mGame.mScriptEditing->StartExternalEditor(mGame.mCurrentScene);
    ASSERT_EQ(mGame.mScriptEditing->mExternalProcesses.count, 1);
    const int32_t pid = mGame.mScriptEditing->mExternalProcesses.data[0].mProcessId;
    ASSERT_GT(pid, 0);
    // Only the wait matters here: once the file exists, the editor is known to have run.
    WaitForArguments();

    // Until collected, an ended child stays in the process table as a zombie.
    for (int i = 0; i < 1000 && mGame.mScriptEditing->mExternalProcesses.data[0].mProcessId != 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Called over and over as the frames would do; the id turns to zero once the ended process
        // has been collected.
        mGame.mScriptEditing->CollectClosedEditors();
    }
    EXPECT_EQ(mGame.mScriptEditing->mExternalProcesses.data[0].mProcessId, 0);
    EXPECT_NE(kill(pid, 0), 0);
    // ESRCH means that no such process exists, so a refusal for lack of permission is ruled out. A
    // zombie would still have let the call succeed.
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(ExternalScriptTest, NothingStartsWithoutAScriptOrAnEditor)
{
    // A failed start leaves a zeroed record.
    luaide::SetEditorCommandForTests("");
    mGame.mScriptEditing->StartExternalEditor(mGame.mCurrentScene);
    ASSERT_EQ(mGame.mScriptEditing->mExternalProcesses.count, 1);
    EXPECT_EQ(mGame.mScriptEditing->mExternalProcesses.data[0].mProcessId, 0);

    // A script path that climbs out of the data folder is not opened.
    luaide::SetEditorCommandForTests(mNative + "/editor");
    // The start is refused after a record has been added, so the count grows to 2 but the process
    // id is zero.
    mBlueprint.mScriptObject.mScriptPath = u"..\\..\\etc\\passwd";
    mGame.mScriptEditing->StartExternalEditor(mGame.mCurrentScene);
    ASSERT_EQ(mGame.mScriptEditing->mExternalProcesses.count, 2);
    EXPECT_EQ(mGame.mScriptEditing->mExternalProcesses.data[1].mProcessId, 0);

    // Without a script path, and below without an edited blueprint, not even a record is added, so
    // the count is still 2 at the end.
    mBlueprint.mScriptObject.mScriptPath.clear();
    mGame.mScriptEditing->StartExternalEditor(mGame.mCurrentScene);
    EditModeOf(test::CoreOf(*mGame.mCurrentScene)).mEditAssembly = nullptr;
    // Emptied so that the text checked below can only come from the last call, which sets it even
    // with nothing to edit.
    mOptions.mLastActionString.clear();
    mGame.mScriptEditing->StartExternalEditor(mGame.mCurrentScene);
    EXPECT_EQ(mOptions.mLastActionString, "Editing Blueprint Script");
    EXPECT_EQ(mGame.mScriptEditing->mExternalProcesses.count, 2);
    EXPECT_FALSE(fs::exists(mNative + "/argv.txt"));
}

}  // namespace
}  // namespace SLV
