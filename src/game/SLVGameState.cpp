// The game object's start state, frame clock and scene switching.
#include "game/EngineFileWatchers.h"
#include "game/SLVGame.h"
#include "assembly/Activity.h"
#include "game/FrameClock.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "foundation/settings/UserConfig.h"
#include "game/BlueprintScriptEditing.h"
#include "game/GameInput.h"
#include "game/GameUpdate.h"
#include "game/SceneSwitcher.h"
#include "game/StartupLoading.h"
#include "gameplay/SceneServices.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "script/LuaMan.h"
#include "world/SceneRuntime.h"
#include "world/SceneSetUp.h"
#include "world/SceneStep.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// A build label is a line or two; a larger file is not one.
constexpr uintmax_t MaxBuildLabelSize = 4096;

}  // namespace

bool ReadBuildLabel(const std::u16string& drivePath, std::string& label)
{
    // Optional: only a file that is there and cannot be used is said.
    const std::string problem = FileProblem(drivePath);
    if (problem == "is missing")
        return false;
    if (!problem.empty() && problem != "is empty")
    {
        SLVLogger::Error("Build label file " + WStringToString(drivePath) + " " + problem + "; not used.");
        return false;
    }
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(win::NativePath(ResolvePath(drivePath)), error);
    if (error)
        return false;
    if (size > MaxBuildLabelSize)
    {
        SLVLogger::Error("Build label file " + WStringToString(drivePath) + " is too large; not used.");
        return false;
    }
    std::string text;
    if (!ReadTextFile(drivePath, &text))
        return false;
    label = text;
    return true;
}

void SLVGame::InitEngineState()
{
    if (gSLVOptions)
        ReadBuildLabel(u"DATA:Build.txt", gSLVOptions->mBuildLabel);
    mClock.ResetHistory();
    mScriptEditing->mExtraScript =
        "\n-- you can write here a script that is run after blueprint's script change was detected. It is not "
        "recommended to use scene:SaveBlueprint() function here, use checkbox above instead \n\n\n";
    mUserName = GetUserNameString();
    mComputerName = GetComputerNameString();
    mMachineKey = mUserName + "-" + mComputerName;
}

bool SLVGame::GetLuaDebugConnected() const
{
    return mCurrentScene && mCurrentScene->mRuntime->mLuaMan && mCurrentScene->mRuntime->mLuaMan->mDebuggerConnected;
}

void SLVGame::QuitGameNow()
{
    // A scene script outside the step must not end the game behind the player's back.
    if (mInLuaUpdate)
        mQuit = true;
}

void SLVGame::DoSceneReset(bool flag)
{
    mResetting = true;
    if (gGameInput)
        gGameInput->ClearAll();
    if (mCurrentScene)
        mCurrentScene->mStep->mFrame = 0;
    mClock.mTimeScale = 1.0f;
    if (mCleanLuaResWindowOnSceneReset && mCurrentScene)
    {
        mCurrentScene->mRuntime->mLuaMan->ClearErrors();
        mUpdate->mLuaErrorsRevisionSent = -1;
    }
    // The user interface's pictures stay in memory.
    if (gPictureMan)
    {
        gPictureMan->PreloadFolder(u"Textures\\UI");
        gPictureMan->PreloadFolder(u"Textures\\UI\\Blueprint");
    }
    // The scene's reset registers the activity's script in the fresh Lua
    // state; the activity's Build hook runs after it, so its script finds
    // every assembly in place. A freshly loaded scene (the menu scene at the
    // first frame) gets its cameras only here: without it the view sits at
    // the origin.
    if (mCurrentScene)
    {
        mCurrentScene->SetUp().Reset();
        mCurrentScene->Services().SelectKelvanAssembly();
        mStartupLoading->SetStageText("Scene Reset - Activity");
        if (mCurrentScene->mRuntime->mActivity)
            mCurrentScene->mRuntime->mActivity->Restart(!flag);
        mStartupLoading->SetStageText("Scene Reset - System");
        if (!mBuildHookScript.empty())
            mCurrentScene->mRuntime->mLuaMan->RunString(mBuildHookScript, false);
    }
    mFileWatchers->ApplyChanges();
    mStartupLoading->SetStageText("");
    mResetting = false;
}

void SLVGame::SetCurrentScene(Scene* scene, bool activate)
{
    if (!scene || scene == mCurrentScene)
        return;
    mCurrentScene = scene;
    if (scene == &mMenuScene && activate)
        mSceneSwitcher->RunHookOnActivateMenuScene();
}

std::string SLVGame::GetBlendersList()
{
    std::string list = "[";
    AppendJsArrayItem(list, "normal");
    for (int i = 1; i <= 14; ++i)
        AppendJsArrayItem(list, "additive " + IntToString(i));
    for (int i = 1; i <= 4; ++i)
        AppendJsArrayItem(list, "ghost " + IntToString(i));
    CloseJsArray(list);
    return list;
}

}  // namespace SLV
