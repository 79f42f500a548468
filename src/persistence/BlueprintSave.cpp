// Requests to save blueprints: the game serves them in its render-dependent
// step by rendering a preview picture and writing the blueprint file.
#include "persistence/BlueprintFileIO.h"

#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "persistence/BlueprintEditLoads.h"
#include "script/LuaMan.h"
#include "world/SceneEditMode.h"
#include "world/SceneNames.h"

namespace SLV {

bool EditedBlueprintBelongsToScene(const SceneEditMode& mode, const SceneNames& names)
{
    const Assembly* assembly = mode.mEditAssembly;
    return assembly && assembly->GetFileDir() == "Blueprints\\" + names.mName + "\\";
}

bool BlueprintFileIO::SaveEditedBlueprint()
{
    Assembly* assembly = mMode.mEditAssembly;
    if (!assembly || assembly->mBlueprint.mName.empty())
        return false;
    LogLine("Saving blueprint " + WStringToString(assembly->mFilePath));
    // An outside edit of the script file (as last checked) is what gets
    // saved. Once imported the file equals the script, so the save's script
    // write leaves it alone and the file watcher sees no change of ours.
    assembly->ImportExternalScript();
    assembly->mBlueprintChanged = true;
    mBlueprintPhotoAssembly = assembly;
    mBlueprintPhotoRequest = true;
    if (gUserConfig)
        gUserConfig->mLastBlueprint = WStringToString(assembly->mFilePath);
    if (!mNames.mName.empty() && EditedBlueprintBelongsToScene(mMode, mNames))
        mBlueprintSavedFlag = true;
    return true;
}

}  // namespace SLV
