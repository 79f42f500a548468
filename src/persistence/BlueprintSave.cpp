// Requests to save blueprints: the game serves them in its render-dependent
// step by rendering a preview picture and writing the blueprint file.
#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "script/LuaMan.h"
#include "world/SceneRequests.h"
#include "world/scene/Scene.h"

namespace SLV {

bool Scene::SaveEditedBlueprint()
{
    Assembly* assembly = mEditAssembly;
    if (!assembly || assembly->mBlueprint.mName.empty())
        return false;
    LogLine("Saving blueprint " + WStringToString(assembly->mFilePath));
    // An outside edit of the script file (as last checked) is what gets
    // saved. Once imported the file equals the script, so the save's script
    // write leaves it alone and the file watcher sees no change of ours.
    assembly->ImportExternalScript();
    assembly->mBlueprintChanged = true;
    Requests().mBlueprintPhotoAssembly = assembly;
    Requests().mBlueprintPhotoRequest = true;
    if (gUserConfig)
        gUserConfig->mLastBlueprint = WStringToString(assembly->mFilePath);
    if (!mName.empty() && GetEditedBlueprintBelongsToCurrentScene())
        mBlueprintSavedFlag = true;
    return true;
}

}  // namespace SLV
