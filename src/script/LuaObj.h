// The script binding of one engine object. The object's Lua variable (in the
// table of its class, e.g. Blueprints.Obj3) holds its script handle; its
// hooks are functions of its preset's table, called with that variable.
// Everything reaches Lua through short generated texts, each compiled once
// per state (LuaMan::RunKeptString), so a hook call allocates nothing.
#pragma once

#include <cstdint>
#include <string>

namespace SLV {

class LuaMan;
class LuaPreset;
struct LuaClassRecord;

class LuaObj
{
public:
    LuaObj() = default;
    ~LuaObj();
    LuaObj(const LuaObj&) = delete;
    LuaObj& operator=(const LuaObj&) = delete;

    // Creates the object's Lua variable and finds (or makes) its preset; an
    // empty preset name takes a new "AutoPreset" one. The script is not loaded.
    void Register(void* owner, const std::string& className, const std::string& presetName);
    void Unregister();
    // Run the hook of the preset's table; false when it failed or nothing ran.
    // A failure's message stays for the caller's LuaMan::CollectErrors.
    bool CallBuild();
    bool CallUpdate();
    bool CallAssembled();
    // Calls the function of that name on the object's own variable.
    bool CallFunction(const std::string& name);
    // The preset's inline script; empty without a preset.
    std::string GetScript() const;
    // Sets the preset's inline script and reloads it.
    void SetScript(const std::string& text);
    void SetScriptPath(const std::u16string& path) { mScriptPath = path; }
    // Whether the script file ("DATA:" + mScriptPath) differs from the
    // preset's inline script; kept in mScriptFileChanged.
    bool CheckScriptChanged();

    LuaMan* mLuaMan = nullptr;  // set by the owner before registration
    bool mRegistered = false;
    void* mOwner = nullptr;
    uint64_t mSerial = 0;  // the registration's number for the casts; new for each registration
    std::string mClassName;
    std::string mPresetName;
    LuaClassRecord* mClass = nullptr;
    LuaPreset* mPreset = nullptr;  // shared, not owned
    std::string mVarName;          // class + "s." + mObjName
    std::string mObjName;
    std::u16string mScriptPath;  // below "DATA:"; empty for none
    bool mScriptFileChanged = false;
    // The script came with a downloaded item: its runs are marked (DownloadedRun).
    bool mDownloaded = false;

private:
    enum Hook
    {
        HookBuild,
        HookUpdate,
        HookAssembled,
        HookCount
    };
    bool CallHook(Hook hook);
    bool CanCall() const;
    void ForgetHookTexts();

    // The hook texts, built for one preset table and variable.
    std::string mHookTexts[HookCount];
    std::string mHookTable;
    std::string mHookVar;
};

// Whether a path (below the data folder, "DATA:" allowed) lies in a folder
// that the workshop mirroring fills: "Blueprints\Workshop",
// "Blueprints\Downloaded", "Scenes\Workshop" or "Scenes\Downloaded".
bool IsDownloadedItemPath(const std::u16string& path);

// The number of the object registered last (Lua GetCurrentlyScriptedObject):
// its registration's serial, 0 for none. Scripts get a number, never an
// address, and the casts look it up.
uint64_t GetCurrentlyScriptedObject();

// The owner registered under that number with that class; null for any other
// number (one of an object unregistered since among them), so a script's cast
// never reaches an object through a number that names none.
void* ScriptedObjectOf(uint64_t number, const std::string& className);

}  // namespace SLV
