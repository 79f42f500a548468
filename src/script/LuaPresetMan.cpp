/*
 * Keeps the script presets and the Lua tables their scripts fill. GetPreset finds or makes a
 * preset and registers it, which creates an empty table; LoadScript then runs the script and puts
 * the result in that table's place. Unregister removes the table but keeps the record with its
 * names and script, so a later GetPreset can register it again.
 */
#include "script/LuaPresetMan.h"

#include "foundation/SLVLogger.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"

namespace SLV {

LuaPresetMan* gLuaPresetMan = nullptr;

void LuaPreset::Register(const std::string& className, const std::string& presetName)
{
    if (!mLuaMan)
    {
        SLVLogger::Error("LuaPreset has no LuaMan linked");
        return;
    }
    if (mRegistered || className.empty() || presetName.empty())
        return;
    LuaClassRecord* record = gLuaClassMan ? gLuaClassMan->FindClass(className) : nullptr;
    if (!record)
        return;
    mClass = record;
    mClassName = className;
    mPresetName = presetName;
    // A new name for each registration, which lets LuaObj notice that its hook texts are stale.
    mTableName = className + "s." + mLuaMan->GetNewPresetName();
    mLuaMan->RunString("if not " + className + "s then " + className + "s = {} end " + mTableName + " = {}", false);
    mLuaMan->CollectErrors("register preset error. preset name: " + presetName, -1, false);
    mRegistered = true;
}

void LuaPreset::Unregister()
{
    if (!mLuaMan)
    {
        SLVLogger::Error("LuaPreset has no LuaMan linked");
        return;
    }
    if (!mRegistered || mClassName.empty() || mPresetName.empty() || mTableName.empty())
        return;
    mLuaMan->RunString(mTableName + " = nil;", false);
    mLuaMan->CollectErrors("unregister preset error. preset name: " + mPresetName, -1, false);
    // Class and preset name stay, since GetPreset matches on them.
    mTableName.clear();
    mRegistered = false;
}

void LuaPreset::LoadScript(const std::u16string& path)
{
    mScriptPath = path;
    if (!mLuaMan)
    {
        SLVLogger::Error("LuaPreset has no LuaMan linked");
        return;
    }
    if (!mRegistered)
        return;
    LuaMan& man = *mLuaMan;
    // Scripts define their functions in the global named after the class. A fresh table for each
    // load keeps one preset's functions out of another's.
    man.RunString(mClassName + " = {}", false);
    std::string fileText;
    // The text read here serves only the emptiness test; RunFile gets the path.
    if (!path.empty() && ReadScriptFile(u"DATA:" + path, fileText))
    {
        man.RunFile(u"DATA:" + path);
        mEmptyScript = man.IsEmptyScript(fileText);
    }
    else if (!path.empty() && mScript.empty())
    {
        // Nothing to run; the emptiness stays as it was.
    }
    else
    {
        man.RunString(mScript, false);
        mEmptyScript = man.IsEmptyScript(mScript);
    }
    const std::string source = "register script with preset: " + mPresetName;
    man.CollectErrors(source, -1, false);
    // For class "Blueprint" this is "Blueprints.Pre1 = Blueprint": the preset keeps the table just
    // filled, even when the next load replaces the global. It runs after a script error too, with
    // whatever was defined by then.
    man.RunString(mTableName + " = " + mClassName, false);
    man.CollectErrors(source, -1, false);
}

LuaPresetMan::LuaPresetMan()
{
    gLuaPresetMan = this;
}

LuaPresetMan::~LuaPresetMan()
{
    // Each LuaObj holds a plain pointer to its preset, so none may use it after this.
    mPresets.DeleteAll();
    if (gLuaPresetMan == this)
        gLuaPresetMan = nullptr;
}

LuaPreset* LuaPresetMan::GetPreset(const std::string& className, const std::string& presetName, LuaMan* man)
{
    if (className.empty() || presetName.empty() || !man)
        return nullptr;
    for (int32_t i = mPresets.count - 1; i >= 0; --i)
    {
        LuaPreset* preset = mPresets.data[i];
        if (preset->mLuaMan == man && preset->mClassName == className && preset->mPresetName == presetName)
        {
            // Found again after UnregisterAll: it gets a new, empty table, which stays empty until
            // LoadScript runs.
            if (!preset->mRegistered)
                preset->Register(className, presetName);
            return preset;
        }
    }
    LuaPreset* preset = AddPreset();
    if (!preset)
        return nullptr;
    preset->mLuaMan = man;
    preset->Register(className, presetName);
    return preset;
}

std::string LuaPresetMan::GetNewAutoPresetName()
{
    return "AutoPreset " + std::to_string(mAutoPresetCounter++);
}

LuaPreset* LuaPresetMan::AddPreset()
{
    return mPresets.AddNew();
}

void LuaPresetMan::UnregisterAll(LuaMan* man)
{
    // Unregister leaves the list as it is, so the indexes hold during the walk.
    for (int32_t i = mPresets.count - 1; i >= 0; --i)
        if (mPresets.data[i]->mLuaMan == man)
            mPresets.data[i]->Unregister();
}

}  // namespace SLV
