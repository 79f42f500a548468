/*
 * Carries out the small editing switches by changing state kept elsewhere: the game's clock and
 * shader request, the current scene's particle selection, and the global options. Of what these
 * methods use, only the click count lives in the object itself. Option getters answer false and
 * option setters do nothing while gSLVOptions is null, and the particle edits do nothing without a
 * current scene.
 */
#include "game/EditingSwitches.h"

#include <algorithm>
#include <cmath>

#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "game/FrameClock.h"
#include "game/SLVGame.h"
#include "particles/PS.h"
#include "world/SceneEditorState.h"
#include "world/scene/Scene.h"
#include "gameplay/SceneCopies.h"

namespace SLV {

namespace {

// Running time within which the hidden user-info clicks must come.
constexpr float SavePathClickWindow = 5.0f;
constexpr int SavePathClicksNeeded = 10;

}  // namespace

void EditingSwitches::OnBlueprintSavePathClick()
{
    if (mGame.mClock.mRunningTime > SavePathClickWindow)
    {
        // A late click rewinds the game clock's own running time, so the window restarts here and
        // this click counts as the first. At 6.0 the time becomes 0 and the count 1; nine more
        // clicks are then needed while the time is at most 5.0.
        mGame.mClock.mRunningTime = 0.0f;
        mSavePathClicks = 0;
    }
    ++mSavePathClicks;
    if (mSavePathClicks >= SavePathClicksNeeded && gSLVOptions)
        gSLVOptions->mDoShowUserInfo = true;
}

bool EditingSwitches::GetDoShowUserInfo() const
{
    return gSLVOptions && gSLVOptions->mDoShowUserInfo;
}

void EditingSwitches::GoEditChildPSInTree(int index)
{
    Scene* scene = mGame.mCurrentScene;
    if (!scene)
        return;
    // The index runs over the whole tree from its root: a selected child
    // stands for the system being edited.
    if (PS* edited = scene->Copies().GetSelectedPS())
        if (PS* member = PS::GetPSInTree(edited->GetRoot(), index))
            scene->EditorState().mEditChildPS = member;
    // Raised even when nothing is selected or the index finds no member; mEditChildPS then keeps
    // its value.
    scene->EditorState().mPSEditViewRefresh = true;
}

void EditingSwitches::GoEditParentPS()
{
    if (mGame.mCurrentScene)
        mGame.mCurrentScene->Copies().SelectParentPS();
}

float EditingSwitches::GetTimeSpeed() const
{
    return std::round(mGame.mClock.mTimeScale * 100.0f);
}

void EditingSwitches::SetTimeSpeed(float percent)
{
    // Clamping lets a NaN through, and it would stop the clock for good.
    if (!std::isfinite(percent))
    {
        SLVLogger::Warning("SetTimeSpeed: the speed is not a finite number; 0 used.");
        percent = 0.0f;
    }
    // A request of 250 becomes a scale of 2.5. The 0 put in place of a non-finite number ends at
    // 0.05, so the clock keeps running at 5 percent.
    mGame.mClock.mTimeScale = std::clamp(percent * 0.01f, 0.05f, 5.0f);
}

void EditingSwitches::SetShowBPDebugWiresInGameMode(bool on)
{
    if (gSLVOptions)
        gSLVOptions->mShowBPDebugWiresInGameMode = on;
}

bool EditingSwitches::GetShowBPDebugWiresInGameMode() const
{
    return gSLVOptions && gSLVOptions->mShowBPDebugWiresInGameMode;
}

void EditingSwitches::SetShowAllRadars(bool on)
{
    if (gSLVOptions)
        gSLVOptions->mShowAllRadars = on;
}

bool EditingSwitches::GetShowAllRadars() const
{
    return gSLVOptions && gSLVOptions->mShowAllRadars;
}

bool EditingSwitches::TakeShaderReloadRequest()
{
    const bool requested = mGame.mReloadShadersRequested;
    mGame.mReloadShadersRequested = false;
    return requested;
}

}  // namespace SLV
