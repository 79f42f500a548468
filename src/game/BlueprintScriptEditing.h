// The editing of the edited blueprint's script, owned by the game: what
// happens when the script changes on disk (chosen on the edit page), and the
// external Lua editors started for it.
#pragma once

#include <string>

#include "foundation/BasicArray.h"
#include "platform/luaide/LuaIde.h"

namespace SLV {

class Scene;

class BlueprintScriptEditing
{
public:
    // The text comes %XX-escaped from the edit page.
    void SetExtraScript(const std::string& text);
    // Opens the scene's edited blueprint's script in the external Lua IDE.
    void StartExternalEditor(Scene* scene);
    // Reaps the editors that ended on their own, so none stays a zombie.
    void CollectClosedEditors();
    // Ends every external script editor started so far.
    void TerminateExternalEditors();

    // The reactions to a change of the script on disk.
    bool mSaveBlueprint = false;
    bool mResetScene = false;
    bool mRunScript = false;
    std::string mExtraScript;
    // One record per external editor start, kept for the game's life.
    BasicArray<luaide::ProcessInfo> mExternalProcesses;
};

}  // namespace SLV
