// Saving the blueprint being edited. Blueprint files are not written yet; the
// save writes what the blueprint has of its own so far, its script.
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
    Assembly* blueprint = mEditAssembly;
    if (!blueprint)
        return false;
    LogLine("Saving blueprint " + WStringToString(blueprint->mFilePath));
    bool ok = true;
    LuaObj& script = blueprint->mScriptObject;
    if (!script.mScriptPath.empty())
    {
        // An outside edit of the script file wins: it becomes the script
        // that is saved, rather than being overwritten.
        std::string fileText;
        if (script.CheckScriptChanged() && ReadScriptFile(u"DATA:" + script.mScriptPath, fileText))
            script.SetScript(fileText);
        // Our own write of the script must not count as the user's edit.
        blueprint->mScriptFileWritten = true;
        ok = !ResolvePath(u"DATA:" + script.mScriptPath).empty() &&
             WriteTextFile(u"DATA:" + script.mScriptPath, script.GetScript());
        if (!ok)
        {
            blueprint->mScriptFileWritten = false;
            SLVLogger::Error("Blueprint script could not be saved: " + WStringToString(blueprint->mFilePath));
        }
    }
    if (ok && gUserConfig)
        gUserConfig->mLastBlueprint = WStringToString(blueprint->mFilePath);
    return ok;
}

}  // namespace SLV
