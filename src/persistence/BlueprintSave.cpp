// Requests to save blueprints: the game serves them in its render-dependent
// step by rendering a preview picture and writing the blueprint file.
#include "assembly/Assembly.h"
#include "foundation/Drives.h"
#include "foundation/File.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "foundation/settings/UserConfig.h"
#include "script/LuaMan.h"
#include "world/Scene.h"

namespace SLV {

bool Scene::SaveEditedBlueprint()
{
    Assembly* assembly = mEditAssembly;
    if (!assembly || assembly->mBlueprint.mName.empty())
        return false;
    LogLine("Saving blueprint " + WStringToString(assembly->mFilePath));
    LuaObj& script = assembly->mScriptObject;
    if (!script.mScriptPath.empty())
    {
        // An outside edit of the script file wins: it becomes the script
        // that is saved, rather than being overwritten.
        std::string fileText;
        if (script.CheckScriptChanged() && ReadScriptFile(u"DATA:" + script.mScriptPath, fileText))
            script.SetScript(fileText);
        // Our own write of the script must not count as the user's edit.
        assembly->mScriptFileWritten = true;
        if (ResolvePath(u"DATA:" + script.mScriptPath).empty() ||
            !WriteTextFile(u"DATA:" + script.mScriptPath, script.GetScript()))
        {
            assembly->mScriptFileWritten = false;
            SLVLogger::Error("Blueprint script could not be saved: " + WStringToString(assembly->mFilePath));
        }
    }
    assembly->mBlueprint.mScript = script.GetScript().empty() ? assembly->mBlueprint.mScript : script.GetScript();
    assembly->mBlueprintChanged = true;
    mBlueprintPhotoAssembly = assembly;
    mBlueprintPhotoRequest = true;
    if (gUserConfig)
        gUserConfig->mLastBlueprint = WStringToString(assembly->mFilePath);
    if (!mName.empty() && GetEditedBlueprintBelongsToCurrentScene())
        mBlueprintSavedFlag = true;
    return true;
}

void Scene::RequestBlueprintSave(Assembly* assembly, PS* ps, const std::u16string& path)
{
    mSaveBPRequested = assembly != nullptr;
    mSaveBPAssembly = assembly;
    mSaveBPPS = ps;
    mSaveBPPath = path;
}

}  // namespace SLV
