/*
 * Starts external Lua editors for the edited blueprint's script and tracks them in
 * mExternalProcesses. Collecting and ending both work on that whole list, so a start has to go
 * through a record in it.
 */
#include "game/BlueprintScriptEditing.h"

#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/Strings.h"
#include "foundation/settings/SLVConfig.h"
#include "world/SceneEditMode.h"
#include "world/scene/Scene.h"

namespace SLV {

namespace {

// A grace period long enough for an editor to save and close its files.
constexpr int EditorEndGraceMs = 2000;

}  // namespace

void BlueprintScriptEditing::SetExtraScript(const std::string& text)
{
    mExtraScript = PercentDecode(text);
}

void BlueprintScriptEditing::StartExternalEditor(Scene* scene)
{
    if (gSLVOptions)
        gSLVOptions->mLastActionString = "Editing Blueprint Script";
    Assembly* blueprint = scene ? scene->mMode->mEditAssembly : nullptr;
    if (!blueprint || blueprint->mScriptObject.mScriptPath.empty())
        return;
    // The record comes from the list itself, so StartEditor fills in the entry that the later
    // calls read.
    luaide::ProcessInfo* record = mExternalProcesses.AddZeroed();
    if (!record)
        return;
    const std::u16string script = ResolvePath(u"DATA:" + blueprint->mScriptObject.mScriptPath);
    if (script.empty())
        return;
    luaide::StartEditor(script, *record);
}

void BlueprintScriptEditing::CollectClosedEditors()
{
    luaide::CollectEndedEditors(mExternalProcesses.data, mExternalProcesses.count);
}

void BlueprintScriptEditing::TerminateExternalEditors()
{
    // All records are handed over together with one grace value of 2000 ms, or 2 seconds.
    luaide::EndEditors(mExternalProcesses.data, mExternalProcesses.count, EditorEndGraceMs);
}

}  // namespace SLV
