// The game object's start state, frame clock and scene switching.
#include "game/SLVGame.h"
#include "game/FrameClock.h"

#include <filesystem>
#include <system_error>

#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "game/BlueprintScriptEditing.h"
#include "game/GameInput.h"
#include "platform/win/WinApi.h"
#include "render/PictureMan.h"
#include "world/Scene.h"

namespace SLV {

namespace {

// A build label is a line or two; a larger file is not one.
constexpr uintmax_t MaxBuildLabelSize = 4096;

}  // namespace

bool ReadBuildLabel(const std::u16string& drivePath, std::string& label)
{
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

void SLVGame::InitStartState()
{
    if (gSLVOptions)
        ReadBuildLabel(u"DATA:Build.txt", gSLVOptions->mBuildLabel);
    mClock.ResetHistory();
    mScriptEditing->mExtraScript =
        "\n-- you can write here a script that is run after blueprint's script change was detected. It is not "
        "recommended to use scene:SaveBlueprint() function here, use checkbox above instead \n\n\n";
    mUserName = GetUserNameString();
    mComputerName = GetComputerNameString();
    mConfigName = mUserName + "-" + mComputerName;
}

void SLVGame::SetPhysicsFrequency(int32_t frequency)
{
    mClock.mUpdateFrequency = frequency;
    if (gSLVOptions)
        gSLVOptions->mPhysicsFrequency = frequency;
    if (mCurrentScene)
        mCurrentScene->SetPhysicsFrequency(frequency);
}

void SLVGame::DoSceneReset(bool)
{
    mResetting = true;
    if (gGameInput)
        gGameInput->ClearAll();
    if (mCurrentScene)
        mCurrentScene->mFrame = 0;
    mClock.mTimeSpeed = 1.0f;
    // The user interface's pictures stay in memory.
    if (gPictureMan)
    {
        gPictureMan->PreloadFolder(u"Textures\\UI");
        gPictureMan->PreloadFolder(u"Textures\\UI\\Blueprint");
    }
    ApplyFileChanges();
    mResetting = false;
}

void SLVGame::SetCurrentScene(Scene* scene, bool)
{
    if (scene)
        mCurrentScene = scene;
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
