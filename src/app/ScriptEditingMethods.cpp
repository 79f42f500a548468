// The game's Lua-visible switches around blueprint script editing (forwarded
// to its BlueprintScriptEditing), and a few editor switches that live next to them.
#include "game/SLVGame.h"
#include "game/FrameClock.h"
#include "ui/EditWindowMan.h"

#include <algorithm>
#include <cmath>

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "game/BlueprintScriptEditing.h"
#include "particles/PS.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// Running time within which the hidden user-info clicks must come.
constexpr float SavePathClickWindow = 5.0f;
// Counted from the click that opens the window, that click included.
constexpr int SavePathClicksNeeded = 10;

}  // namespace

// The switches are kept in mScriptEditing alone, with no copy here. These accessors do not test
// the pointer, so it must be set before scripts can call them.
bool SLVGame::GetBlueprintEditScriptsChangeDetectedDoSaveBlueprint() const
{
    return mScriptEditing->mSaveBlueprint;
}

void SLVGame::SetBlueprintEditScriptsChangeDetectedDoSaveBlueprint(bool on)
{
    mScriptEditing->mSaveBlueprint = on;
}

bool SLVGame::GetBlueprintEditScriptsChangeDetectedDoResetScene() const
{
    return mScriptEditing->mResetScene;
}

void SLVGame::SetBlueprintEditScriptsChangeDetectedDoResetScene(bool on)
{
    mScriptEditing->mResetScene = on;
}

bool SLVGame::GetBlueprintEditScriptsChangeDetectedDoRunScript() const
{
    return mScriptEditing->mRunScript;
}

void SLVGame::SetBlueprintEditScriptsChangeDetectedDoRunScript(bool on)
{
    mScriptEditing->mRunScript = on;
}

std::string SLVGame::GetBlueprintEditScriptsChangeDetectedExtraScript() const
{
    return mScriptEditing->mExtraScript;
}

// Goes through a method of the editing object, where the three switches above are plain
// assignments.
void SLVGame::SetBlueprintEditScriptsChangeDetectedExtraScript(const std::string& text)
{
    mScriptEditing->SetExtraScript(text);
}

// A click after more than 5 on the running time restarts both the clock and the count, then counts
// as click 1. The clock is the game's shared mRunningTime, so other readers of it see the restart
// too.
void SLVGame::OnBlueprintSavePathClick()
{
    if (mClock.mRunningTime > SavePathClickWindow)
    {
        mClock.mRunningTime = 0.0f;
        mSavePathClicks = 0;
    }
    ++mSavePathClicks;
    if (mSavePathClicks >= SavePathClicksNeeded && gSLVOptions)
        gSLVOptions->mDoShowUserInfo = true;
}

bool SLVGame::GetDoShowUserInfo()
{
    return gSLVOptions && gSLVOptions->mDoShowUserInfo;
}

// With nothing selected, or no member at the index, the child edited so far stays; the view
// refresh is requested all the same.
void SLVGame::GoEditChildPSInTree(int index)
{
    Scene* scene = mCurrentScene;
    if (!scene)
        return;
    if (PS* edited = scene->GetSelectedPS())
        if (PS* member = PS::GetPSInTree(edited, index))
            scene->mEditChildPS = member;
    scene->mPSEditViewRefresh = true;
}

void SLVGame::GoEditParentPS()
{
    if (mCurrentScene)
        mCurrentScene->SelectParentPS();
}

// The scale as a whole percentage: a scale of 0.334 reads as 33, so a value set with a fraction
// does not come back exactly.
float SLVGame::GetTimeSpeed()
{
    return std::round(mClock.mTimeScale * 100.0f);
}

// Takes a percentage and stores a factor from 0.05 to 5. 100 gives 1.0, 1000 is cut to 5.0, and 0
// is raised to 0.05, so scripts can slow the clock but not stop it.
void SLVGame::SetTimeSpeed(float percent)
{
    // Clamping lets a NaN through, and it would stop the clock for good.
    if (!std::isfinite(percent))
    {
        SLVLogger::Warning("SetTimeSpeed: the speed is not a finite number; 0 used.");
        percent = 0.0f;
    }
    mClock.mTimeScale = std::clamp(percent * 0.01f, 0.05f, 5.0f);
}

// Without an options object the value is dropped, and the getter then answers false.
void SLVGame::SetShowBPDebugWiresInGameMode(bool on)
{
    if (gSLVOptions)
        gSLVOptions->mShowBPDebugWiresInGameMode = on;
}

bool SLVGame::GetShowBPDebugWiresInGameMode()
{
    return gSLVOptions && gSLVOptions->mShowBPDebugWiresInGameMode;
}

void SLVGame::SetShowAllRadars(bool on)
{
    if (gSLVOptions)
        gSLVOptions->mShowAllRadars = on;
}

bool SLVGame::GetShowAllRadars()
{
    return gSLVOptions && gSLVOptions->mShowAllRadars;
}

void SLVGame::BlueprintEditExternalScript()
{
    mScriptEditing->StartExternalEditor(mCurrentScene);
}

void SLVGame::CollectClosedEditors()
{
    mScriptEditing->CollectClosedEditors();
}

void SLVGame::TerminateExternalEditors()
{
    mScriptEditing->TerminateExternalEditors();
}

}  // namespace SLV
