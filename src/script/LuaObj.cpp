/*
 * Ties an engine object to a variable in a Lua state and runs script functions on it. Register
 * lists the object under a number in a table shared by the registered objects, then a generated
 * text casts that number into the handle the variable holds; ScriptedObjectOf leads from number
 * back to owner. Hook and function calls pass CanCall first, so they do nothing before Register,
 * without a preset or while its script counts as empty. Unregister undoes the binding, after which
 * the object can be registered again under a new number.
 */
#include "script/LuaObj.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/ObjectSerial.h"
#include "foundation/SLVLogger.h"
#include "foundation/Strings.h"
#include "script/LuaClassMan.h"
#include "script/LuaMan.h"
#include "script/LuaPresetMan.h"

namespace SLV {

namespace {

uint64_t gCurrentlyScriptedObject = 0;

// The registered objects by number; the casts trust nothing else.
std::unordered_map<uint64_t, const LuaObj*>& Registered()
{
    // Allocated once and never deleted, so a LuaObj destroyed during program exit still finds a
    // live map.
    static auto* registered = new std::unordered_map<uint64_t, const LuaObj*>;
    return *registered;
}

// An object without a registration has serial 0, which is never a key here, so calling this twice
// is harmless.
void Forget(const LuaObj& object)
{
    auto found = Registered().find(object.mSerial);
    if (found != Registered().end() && found->second == &object)
        Registered().erase(found);
    if (gCurrentlyScriptedObject == object.mSerial)
        gCurrentlyScriptedObject = 0;
}

}  // namespace

void* ScriptedObjectOf(uint64_t number, const std::string& className)
{
    if (number == 0)
        return nullptr;
    auto found = Registered().find(number);
    // The class must match exactly, so a number of one class can't be cast to another.
    if (found == Registered().end() || found->second->mClassName != className)
        return nullptr;
    return found->second->mOwner;
}

LuaObj::~LuaObj()
{
    // Drops only the number and runs no Lua; removing the variable is left to Unregister.
    Forget(*this);
}

uint64_t GetCurrentlyScriptedObject()
{
    return gCurrentlyScriptedObject;
}

void LuaObj::Register(void* owner, const std::string& className, const std::string& presetName)
{
    if (!mLuaMan)
    {
        SLVLogger::Error("LuaObj has no LuaMan linked");
        return;
    }
    if (mRegistered || !owner || className.empty())
        return;
    LuaClassRecord* record = gLuaClassMan ? gLuaClassMan->FindClass(className) : nullptr;
    if (!record)
        return;
    mClass = record;
    mClassName = className;
    mOwner = owner;
    // Far above any number a script writes by hand, and still a whole
    // number that a Lua double holds exactly.
    mSerial = NewObjectSerial() | (uint64_t(1) << 52);
    // The text run below asks for the current number and casts it at once, so class name, owner,
    // map entry and current number must all be set before it.
    Registered()[mSerial] = this;
    gCurrentlyScriptedObject = mSerial;
    mObjName = mLuaMan->GetNewObjectName();
    mVarName = className + "s." + mObjName;
    // For class "Blueprint" and name "Obj3" this runs "if not Blueprints then Blueprints = {} end
    // Blueprints.Obj3 = ToBlueprint(GetCurrentlyScriptedObject()) ".
    mLuaMan->RunString("if not " + className + "s then " + className + "s = {} end " + mVarName + " = To" +
                           className + "(GetCurrentlyScriptedObject()) ",
                       false);
    mLuaMan->CollectErrors("register object error. class name: " + className + "; preset name: " + presetName, -1,
                           false);
    mPresetName = presetName.empty() && gLuaPresetMan ? gLuaPresetMan->GetNewAutoPresetName() : presetName;
    mPreset = gLuaPresetMan ? gLuaPresetMan->GetPreset(className, mPresetName, mLuaMan) : nullptr;
    mRegistered = true;
}

void LuaObj::Unregister()
{
    if (!mLuaMan)
    {
        SLVLogger::Error("LuaObj has no LuaMan linked");
        return;
    }
    if (!mRegistered || mClassName.empty() || mVarName.empty())
        return;
    if (mPreset)
    {
        // The shared table falls back to the file script, or to nothing.
        mPreset->mScript.clear();
        mPreset->LoadScript(mScriptPath);
    }
    ForgetHookTexts();
    mLuaMan->RunString("if " + mClassName + "s then " + mVarName + " = nil end ", false);
    mLuaMan->CollectErrors("unregister object error. class name: " + mClassName + "; preset name: " + mPresetName,
                           -1, false);
    // Must come before mSerial is zeroed, since the map entry is found by it.
    Forget(*this);
    mSerial = 0;
    mOwner = nullptr;
    mClass = nullptr;
    mClassName.clear();
    mRegistered = false;
}

bool LuaObj::CanCall() const
{
    if (!mLuaMan)
    {
        SLVLogger::Error("LuaObj has no LuaMan linked");
        return false;
    }
    return mRegistered && mPreset && !mPreset->mEmptyScript;
}

void LuaObj::ForgetHookTexts()
{
    // Clearing the table and variable names along with the texts makes the next CallHook build
    // them anew.
    for (std::string& text : mHookTexts)
    {
        if (!text.empty() && mLuaMan)
            mLuaMan->ForgetKeptString(text);
        text.clear();
    }
    mHookTable.clear();
    mHookVar.clear();
}

bool LuaObj::CallHook(Hook hook)
{
    if (!CanCall())
        return false;
    const std::string& table = mPreset->mTableName;
    // Built once per preset table and variable; a reopened state gives the
    // preset a new table name and so new texts.
    if (mHookTable != table || mHookVar != mVarName)
    {
        ForgetHookTexts();
        // Same order as the Hook enum, whose values index the texts. For table "Blueprints.Pre1"
        // and variable "Blueprints.Obj3" the second text is "if Blueprints.Pre1.Update then
        // Blueprints.Pre1.Update(Blueprints.Obj3) end ". It looks the table up by name on each
        // run, so a reloaded script needs no new text.
        static const char* const names[HookCount] = {"Build", "Update", "Assembled"};
        for (int i = 0; i < HookCount; ++i)
            mHookTexts[i] = "if " + table + "." + names[i] + " then " + table + "." + names[i] + "(" + mVarName +
                            ") end ";
        mHookTable = table;
        mHookVar = mVarName;
    }
    // A named local, so it lives until the run below has returned.
    DownloadedRun mark(mLuaMan, mDownloaded);
    return mLuaMan->RunKeptString(mHookTexts[hook]);
}

bool LuaObj::CallBuild()
{
    return CallHook(HookBuild);
}

bool LuaObj::CallUpdate()
{
    return CallHook(HookUpdate);
}

bool LuaObj::CallAssembled()
{
    return CallHook(HookAssembled);
}

bool LuaObj::CallFunction(const std::string& name)
{
    if (name.empty() || !CanCall())
        return false;
    DownloadedRun mark(mLuaMan, mDownloaded);
    // Unlike a hook, the function is looked up on the object's variable and gets no arguments; if
    // it is missing, the text does nothing.
    return mLuaMan->RunString("if " + mVarName + "." + name + " then " + mVarName + "." + name + "() end ", false);
}

std::string LuaObj::GetScript() const
{
    return mPreset ? mPreset->mScript : std::string();
}

void LuaObj::SetScript(const std::string& text)
{
    if (!mPreset)
        return;
    // Set before LoadScript, which reads it; a readable file at mScriptPath still wins over this
    // text. The reload reaches every object that shares the preset.
    mPreset->mScript = text;
    DownloadedRun mark(mLuaMan, mDownloaded);
    mPreset->LoadScript(mScriptPath);
}

bool IsDownloadedItemPath(const std::u16string& path)
{
    std::u16string p = ToLowerW(path);
    // "DATA:/Blueprints/Workshop/a" becomes "data:\blueprints\workshop\a" here, then loses "data:"
    // and the leading backslash and matches the first folder.
    std::replace(p.begin(), p.end(), u'/', u'\\');
    if (p.rfind(u"data:", 0) == 0)
        p.erase(0, 5);
    while (!p.empty() && p[0] == u'\\')
        p.erase(0, 1);
    for (const char16_t* folder :
         {u"blueprints\\workshop\\", u"blueprints\\downloaded\\", u"scenes\\workshop\\", u"scenes\\downloaded\\"})
        if (p.rfind(folder, 0) == 0)
            return true;
    return false;
}

bool LuaObj::CheckScriptChanged()
{
    std::string text;
    // No preset, no path or an unreadable file all count as unchanged.
    mScriptFileChanged = mPreset && !mScriptPath.empty() && ReadScriptFile(u"DATA:" + mScriptPath, text) &&
                         text != mPreset->mScript;
    return mScriptFileChanged;
}

}  // namespace SLV
