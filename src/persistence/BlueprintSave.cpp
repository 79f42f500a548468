// Saving the blueprint being edited. Blueprint files are not written yet; the
// save writes what the blueprint has of its own so far, its script.
#include "assembly/Assembly.h"
#include "foundation/SLVLogger.h"
#include "foundation/settings/UserConfig.h"
#include "world/Scene.h"

namespace SLV {

bool Scene::SaveEditedBlueprint()
{
    Assembly* blueprint = mBlueprintEditAssembly;
    if (!blueprint)
        return false;
    LogLine("Saving blueprint " + blueprint->mBlueprintFile);
    bool ok = true;
    if (!blueprint->mScript.mScriptFile.empty())
    {
        // Our own write of the script must not count as the user's edit.
        blueprint->mOwnSave = 1;
        ok = blueprint->mScript.SaveScriptFile();
        if (!ok)
        {
            blueprint->mOwnSave = 0;
            SLVLogger::Error("Blueprint script could not be saved: " + blueprint->mBlueprintFile);
        }
    }
    if (ok && gUserConfig)
        gUserConfig->mLastBlueprint = blueprint->mBlueprintFile;
    return ok;
}

}  // namespace SLV
