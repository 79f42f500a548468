// The blueprint script's hooks. A failing hook stops nothing: its error goes
// to the scene's ring under the hook's source, and the hooks run again next step.
#include "assembly/Assembly.h"

#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"
#include "world/SceneNames.h"
#include "world/SceneRuntime.h"
#include "world/SceneWorldLinks.h"

namespace SLV {

namespace {

bool HasEmptyScript(const LuaObj& object)
{
    return object.mPreset && object.mPreset->mEmptyScript;
}

void Collect(Assembly& assembly, const std::string& source, int32_t frame)
{
    if (SceneCore* core = assembly.GetSceneCore(assembly.mScene); core && RuntimeOf(core)->mLuaMan)
        RuntimeOf(core)->mLuaMan->CollectErrors(source, frame, false);
}

}  // namespace

void Assembly::RunBuildScript(int32_t frame)
{
    if (HasEmptyScript(mScriptObject))
        return;
    if (!mScriptObject.mRegistered)
    {
        if (!mScriptObject.mLuaMan && mScene)
            mScriptObject.mLuaMan = RuntimeOf(GetSceneCore(mScene))->mLuaMan;
        // Whatever a downloaded scene carries came with it, however it was read.
        if (mScene && IsDownloadedItemPath(NamesOf(GetSceneCore(mScene))->mFilePath))
            mScriptObject.mDownloaded = true;
        mScriptObject.Register(this, "Blueprint", mBlueprint.mName);
        if (LuaPreset* preset = mScriptObject.mPreset)
        {
            preset->mScript = mBlueprint.mScript;
            DownloadedRun mark(mScriptObject.mLuaMan, mScriptObject.mDownloaded);
            preset->LoadScript(mScriptObject.mScriptPath);
        }
    }
    mScriptObject.CallBuild();
    if (mBuildScriptSource.empty())
        mBuildScriptSource = "SCRIPT ON BUILD of blueprint: " + mBlueprint.mName;
    Collect(*this, mBuildScriptSource, frame);
}

void Assembly::RunUpdateScripts(int32_t frame)
{
    if (!mScriptObject.mPreset || HasEmptyScript(mScriptObject) || mBeingConstructed)
        return;
    if (mAssembledPending)
    {
        mAssembledPending = false;
        mScriptObject.CallAssembled();
        Collect(*this, "SCRIPT ON ASSEMBLED of blueprint: " + mBlueprint.mName, frame);
    }
    mScriptObject.CallUpdate();
    if (mUpdateScriptSource.empty())
        mUpdateScriptSource = "SCRIPT ON UPDATE of blueprint: " + mBlueprint.mName;
    Collect(*this, mUpdateScriptSource, frame);
}

}  // namespace SLV
